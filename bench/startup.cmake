# Cold start of the client, a fresh process each time, to the end of the title's first frame:
# headless, and in a window when a display is at hand.
cardlane_benchmark(bench_startup "${CMAKE_CURRENT_LIST_DIR}/startup/StartupBenchmark.cpp"
                   DEPS screens battle_presentation app)
