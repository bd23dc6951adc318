# Cross-implementation check: protobufjs (the test server's library) and our classes must agree on
# the bytes of every message. The tool has a main of its own, so it stays out of the gtest program.
list(FILTER sources EXCLUDE REGEX "/protocol/crosscheck/")
add_executable(protocol_crosscheck
  "${CMAKE_CURRENT_SOURCE_DIR}/protocol/crosscheck/CrossCheckTool.cpp"
  "${CMAKE_CURRENT_SOURCE_DIR}/protocol/support/SampleMessages.cpp")
target_link_libraries(protocol_crosscheck PRIVATE protocol)
target_include_directories(protocol_crosscheck PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")

find_program(CARDLANE_NODE node)
if(CARDLANE_NODE)
  add_test(NAME protocol.NodeCrossCheck
    COMMAND "${CARDLANE_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/protocol/crosscheck/crosscheck.js"
      "$<TARGET_FILE:protocol_crosscheck>"
      "${PROJECT_SOURCE_DIR}/proto/protocol.proto"
      "${CMAKE_CURRENT_SOURCE_DIR}/server/node_modules"
      "${CMAKE_CURRENT_BINARY_DIR}/protocol_crosscheck_samples")
  # Not in-process, so not "unit": it runs with the whole suite, not again under the sanitizers.
  set_tests_properties(protocol.NodeCrossCheck PROPERTIES LABELS "node" SKIP_RETURN_CODE 77)
else()
  message(STATUS "node not found: the protobufjs cross-check is left out")
endif()
