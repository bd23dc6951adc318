cardlane_benchmark(bench_gfx "${CMAKE_CURRENT_SOURCE_DIR}/gfx/SoftwareRendererBench.cpp" DEPS platform_ui)
