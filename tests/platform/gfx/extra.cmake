# The gallery, drawn offscreen to a PNG in the build folder for a person to look at.
add_executable(gallery_png "${PROJECT_SOURCE_DIR}/bench/gfx/GalleryPng.cpp")
target_link_libraries(gallery_png PRIVATE platform_ui)
add_test(NAME gallery_png COMMAND gallery_png "${CMAKE_BINARY_DIR}/gallery.png")
set_tests_properties(gallery_png PROPERTIES LABELS "render" ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
