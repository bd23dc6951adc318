# The entity world: query walks over many entities and command-buffer playback, each beside a
# baseline of plain vectors doing the same work.
cardlane_benchmark(bench_ecs "${CMAKE_CURRENT_LIST_DIR}/ecs/EcsBenchmark.cpp" DEPS platform_ecs)
