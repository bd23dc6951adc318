cardlane_benchmark(bench_audio "${CMAKE_CURRENT_SOURCE_DIR}/audio/AudioBench.cpp" DEPS platform_audio)
