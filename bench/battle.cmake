# The battle's shared helpers that the tick rules call for every unit pair, and the test-only
# full-state hash, on worlds of battle size.
cardlane_benchmark(bench_battle "${CMAKE_CURRENT_LIST_DIR}/battle/BattleBenchmark.cpp" DEPS battle_simulation)
