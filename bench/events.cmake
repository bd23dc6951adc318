# Game events: a raise to many method and lambda listeners, as the battle raises them every tick,
# beside a plain vector of callbacks as the baseline, and a raise whose listeners change the list.
cardlane_benchmark(bench_events "${CMAKE_CURRENT_LIST_DIR}/events/EventBenchmark.cpp" DEPS foundation)
