cardlane_benchmark(bench_anim "${CMAKE_CURRENT_SOURCE_DIR}/anim/AnimBench.cpp" DEPS platform_anim)
