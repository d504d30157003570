# Helpers shared by every folder: one library per src/ folder, one test
# program per tests/ folder, strict warnings on our own code only.

function(darts_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
    $<$<BOOL:${DARTS_WERROR}>:-Werror>)
endfunction()

# darts_library(NAME SOURCES... [DEPS libs...])
function(darts_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  darts_warnings(${name})
endfunction()

# darts_test(NAME SOURCES... [DEPS libs...]): a GoogleTest program whose
# cases CTest runs one by one, each in its own process.
function(darts_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE DARTS_DATA_DIR="${DARTS_DATA_DIR}")
  darts_warnings(${name})
  if(EMSCRIPTEN)
    darts_node_program(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "DARTS_DATA_DIR=${DARTS_DATA_DIR}")
endfunction()
