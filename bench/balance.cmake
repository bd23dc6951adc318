# The balance document: reading and parsing the built-in copy (what a load does on its worker),
# beside the bare JSON parse as a baseline, and the record copy that a card lookup hands out.
cardlane_benchmark(bench_balance "${CMAKE_CURRENT_LIST_DIR}/balance/BalanceBenchmark.cpp" DEPS foundation)
