# The engine kernel: a frame over many components, routines and timers, instantiation churn and
# the main-thread hand-over, each beside a plain baseline where one makes sense.
cardlane_benchmark(bench_engine "${CMAKE_CURRENT_LIST_DIR}/engine/EngineBenchmark.cpp" DEPS platform_engine)
