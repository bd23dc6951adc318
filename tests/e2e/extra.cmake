# End-to-end runs against the test game server: ctest starts one server process as a fixture and
# stops it after; each test makes a game instance of its own on it, so the tests may run in
# parallel. Run by hand, the test program starts a server of its own.
find_program(CARDLANE_NODE node)
set(e2e_server_file "${CMAKE_CURRENT_BINARY_DIR}/e2e_server.json")
set(e2e_server "${CMAKE_CURRENT_SOURCE_DIR}/server/server.js")

# The screenshot tool has a main of its own; it shares the end-to-end tests' app session.
list(FILTER sources EXCLUDE REGEX "/e2e/shots/")
set(e2e_frames "${CMAKE_CURRENT_BINARY_DIR}/e2e_frames")

if(NOT sources)
  return()
endif()
add_executable(test_e2e ${sources})
target_link_libraries(test_e2e PRIVATE net app battle_presentation screens cardlane_test_support)
target_include_directories(test_e2e PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_definitions(test_e2e PRIVATE CARDLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  CARDLANE_NODE="$<$<BOOL:${CARDLANE_NODE}>:${CARDLANE_NODE}>" CARDLANE_E2E_FRAMES="${e2e_frames}")

# scripts/shots: PNG files of the screens and of a battle, drawn by the client as main builds it.
add_executable(cardlane_shots "${CMAKE_CURRENT_SOURCE_DIR}/e2e/shots/Shots.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/e2e/support/AppSession.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/e2e/support/TestServer.cpp")
target_link_libraries(cardlane_shots PRIVATE net app battle_presentation screens)
target_include_directories(cardlane_shots PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_definitions(cardlane_shots PRIVATE CARDLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  CARDLANE_NODE="$<$<BOOL:${CARDLANE_NODE}>:${CARDLANE_NODE}>")

if(CARDLANE_NODE)
  add_test(NAME e2e.ServerStart
    COMMAND "${CARDLANE_NODE}" "${e2e_server}" --daemon --port-file "${e2e_server_file}" --quiet --lifetime 3600)
  set_tests_properties(e2e.ServerStart PROPERTIES FIXTURES_SETUP game_server LABELS e2e)
  add_test(NAME e2e.ServerStop COMMAND "${CARDLANE_NODE}" "${e2e_server}" --stop --port-file "${e2e_server_file}")
  set_tests_properties(e2e.ServerStop PROPERTIES FIXTURES_CLEANUP game_server LABELS e2e)
  # The server checked on its own, with a bare client: its answers are what the tests rely on.
  add_test(NAME e2e.ServerSelfTest COMMAND "${CARDLANE_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/server/selftest.js")
  set_tests_properties(e2e.ServerSelfTest PROPERTIES LABELS node)
  add_test(NAME e2e.ServerGameTest COMMAND "${CARDLANE_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/server/gametest.js")
  set_tests_properties(e2e.ServerGameTest PROPERTIES LABELS node)
endif()

gtest_discover_tests(test_e2e DISCOVERY_TIMEOUT 120
  PROPERTIES LABELS e2e FIXTURES_REQUIRED game_server ENVIRONMENT "CARDLANE_TEST_SERVER_FILE=${e2e_server_file}")

# Declared here with its fixture; the generic declaration has nothing left to do.
set(sources "")
