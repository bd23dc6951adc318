# The gallery, drawn offscreen to a PNG in the build folder for a person to look at.
add_executable(gallery_png "${PROJECT_SOURCE_DIR}/bench/gfx/GalleryPng.cpp")
target_link_libraries(gallery_png PRIVATE platform_ui)
add_test(NAME gallery_png COMMAND gallery_png "${CMAKE_BINARY_DIR}/gallery.png")
set_tests_properties(gallery_png PROPERTIES LABELS "render" ENVIRONMENT "SDL_VIDEODRIVER=offscreen")

# The same gallery in a real window under a virtual X server, where one is installed.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME gallery_window COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
           $<TARGET_FILE:cardlane> --gallery --seconds 1)
  set_tests_properties(gallery_window PROPERTIES LABELS "render" ENVIRONMENT "SDL_VIDEODRIVER=x11"
                       TIMEOUT 60)
endif()
