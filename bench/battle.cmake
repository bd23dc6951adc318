# The battle's shared helpers that the tick rules call for every unit pair, and the test-only
# full-state hash, on worlds of battle size.
cardlane_benchmark(bench_battle "${CMAKE_CURRENT_LIST_DIR}/battle/BattleBenchmark.cpp" DEPS battle_simulation)
# Whole battles, bot against bot, headless: battle ticks per second of CPU, with the unit count they
# reach; the plain built-in battle is the baseline of the crowded one.
cardlane_benchmark(bench_battle_ticks "${CMAKE_CURRENT_LIST_DIR}/battle/BattleTickBenchmark.cpp"
                   "${PROJECT_SOURCE_DIR}/tests/battle/simulation/harness/BattleHarness.cpp" DEPS battle_simulation)
target_include_directories(bench_battle_ticks PRIVATE "${PROJECT_SOURCE_DIR}/tests")
# The cost of single ticks through whole battles: ticks per second, and a tick at the fullest field
# as a share of a 60 fps frame, against the ticks of a nearly empty field.
cardlane_benchmark(bench_battle_tick_cost "${CMAKE_CURRENT_LIST_DIR}/battle/TickCostBenchmark.cpp"
                   "${PROJECT_SOURCE_DIR}/tests/battle/simulation/harness/BattleHarness.cpp" DEPS battle_simulation)
target_include_directories(bench_battle_tick_cost PRIVATE "${PROJECT_SOURCE_DIR}/tests")
# Fields held at 50, 100 and 200 living units: the median and the worst tick, and the peak RSS.
cardlane_benchmark(bench_battle_crowded "${CMAKE_CURRENT_LIST_DIR}/battle/CrowdedFieldBenchmark.cpp"
                   "${PROJECT_SOURCE_DIR}/tests/battle/simulation/harness/BattleHarness.cpp" DEPS battle_simulation)
target_include_directories(bench_battle_crowded PRIVATE "${PROJECT_SOURCE_DIR}/tests")
