# The app itself, started headless: the wiring, the title scene and a second of frames, then a clean
# exit.
add_test(NAME app_headless_start
         COMMAND $<TARGET_FILE:cardlane> --headless --seconds 1 --data-dir "${CMAKE_CURRENT_BINARY_DIR}/app_headless_start")
set_tests_properties(app_headless_start PROPERTIES LABELS unit TIMEOUT 120
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;CARDLANE_DATA_ROOT=${PROJECT_SOURCE_DIR}/data")
