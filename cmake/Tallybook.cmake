# Build helpers shared by every folder: programs, libraries and test executables.

# tb_library(NAME SOURCES... [DEPS libs...]) builds a static library whose headers are found
# from the project root (#include "platform/dos/dos.h", "library/ZHSYSCTL.h").
function(tb_library name)
  cmake_parse_arguments(TB "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${TB_SOURCES} ${TB_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(TB_DEPS)
    target_link_libraries(${name} PUBLIC ${TB_DEPS})
  endif()
endfunction()

# tb_program(NAME SOURCES... [DEPS libs...]) builds a program into build/bin under NAME.
function(tb_program name)
  cmake_parse_arguments(TB "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${TB_SOURCES} ${TB_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(TB_DEPS)
    target_link_libraries(${name} PRIVATE ${TB_DEPS})
  endif()
endfunction()

# tb_gtest(NAME SOURCES... [DEPS libs...]) builds a GoogleTest executable into build/tests/bin
# (apart from the test folders, so a test may bear its folder's name) and registers its tests
# with CTest. Tests find the built programs through TB_BIN_DIR.
function(tb_gtest name)
  cmake_parse_arguments(TB "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT TB_TIMEOUT)
    set(TB_TIMEOUT 120)
  endif()
  add_executable(${name} ${TB_SOURCES} ${TB_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TB_BIN_DIR="${TB_BIN_DIR}"
                                             TB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${TB_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${TB_TIMEOUT})
endfunction()
