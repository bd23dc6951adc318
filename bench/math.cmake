# Vector and rotation maths as the battle and the presentation use them, and the number formats that
# labels run every frame.
cardlane_benchmark(bench_math "${CMAKE_CURRENT_LIST_DIR}/math/MathBenchmark.cpp" DEPS platform_math platform_core)
