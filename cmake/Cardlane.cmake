# One library per source directory: every .cpp below it, includes rooted at src/.
set(CARDLANE_SRC "${PROJECT_SOURCE_DIR}/src")
# Static for the shipped client; shared in sanitizer trees, where each of some forty test programs
# would otherwise carry its own copy of the instrumented client (hundreds of megabytes apiece).
if(CARDLANE_SHARED_LIBS)
  set(CARDLANE_LIBRARY_KIND SHARED)
else()
  set(CARDLANE_LIBRARY_KIND STATIC)
endif()
set(CARDLANE_PORTABLE_TARGETS "" CACHE INTERNAL "")

# cardlane_library(target [PORTABLE] DEPS lib... [DEFINES def...])
function(cardlane_library target)
  cmake_parse_arguments(ARG "PORTABLE" "" "DEPS;DEFINES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${target} ${CARDLANE_LIBRARY_KIND} ${sources})
    target_include_directories(${target} PUBLIC "${CARDLANE_SRC}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${target} PUBLIC ${ARG_DEFINES})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CARDLANE_SRC}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
  endif()
  if(ARG_PORTABLE)
    set(CARDLANE_PORTABLE_TARGETS ${CARDLANE_PORTABLE_TARGETS} ${target} CACHE INTERNAL "")
  endif()
endfunction()

# Linked into every test program: headless drivers and the data folder, before main runs. An
# object library, so that its static initialiser is not dropped by the linker as unreferenced.
add_library(cardlane_test_support OBJECT "${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp")
target_link_libraries(cardlane_test_support PUBLIC GTest::gmock GTest::gtest_main)
target_compile_definitions(cardlane_test_support PRIVATE CARDLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# cardlane_tests(dir library [PORTABLE] [LABELS label...] [DEPS lib...])
# Every .cpp in tests/<dir> becomes one test program; its cases are discovered by ctest.
function(cardlane_tests dir library)
  cmake_parse_arguments(ARG "PORTABLE" "" "LABELS;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  # A folder may add tests of its own kind (end-to-end, cross-implementation) in extra.cmake.
  include("${CMAKE_CURRENT_SOURCE_DIR}/${dir}/extra.cmake" OPTIONAL)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${library} ${ARG_DEPS} cardlane_test_support)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE CARDLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # One label per test: this CMake splits a list given in PROPERTIES. ctest -L takes a regular
  # expression, so "unit,portable" answers to both -L unit and -L portable. The program's name
  # comes last, so that a tree that built only some programs can run just theirs.
  set(label unit)
  if(ARG_LABELS)
    string(REPLACE ";" "," label "${ARG_LABELS}")
  endif()
  if(ARG_PORTABLE)
    string(APPEND label ",portable")
    set(CARDLANE_PORTABLE_TARGETS ${CARDLANE_PORTABLE_TARGETS} ${name} CACHE INTERNAL "")
  endif()
  string(APPEND label ",program:${name}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "${label}")
endfunction()

# cardlane_benchmark(name source... DEPS lib...)
function(cardlane_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE CARDLANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
