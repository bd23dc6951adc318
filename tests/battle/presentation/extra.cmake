# The simulation's headless battle harness: its documents and battle set-ups serve these tests too.
list(APPEND sources "${CMAKE_CURRENT_SOURCE_DIR}/battle/simulation/harness/BattleHarness.cpp")
