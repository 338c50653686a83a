# One static library per source folder: engine_<name> / game_<name>, built from every .cpp in it.
# With clang the fuzz targets are libFuzzer programs, and libFuzzer only sees the code that reports
# its coverage: the libraries they link are built with -fsanitize=fuzzer-no-link when
# RH_FUZZ_COVERAGE is on (the clang-debug preset). The programs that link them (the game, the
# tests) get the sanitizer runtime's empty coverage callbacks and run as before.
#
# clang 14 cannot assemble a coroutine that is a free function when both -fsanitize=function and
# coverage are on ("Cannot represent a difference across sections", first in
# engine/scene/Component.cpp's DelayedCall). -fsanitize=function puts before every non-member
# function a word holding the distance from the function to its type's RTTI proxy; the coroutine
# split copies that word, still measured from the original function, in front of the .resume and
# .destroy clones, and coverage moves the original into a section of its own (a comdat that keeps
# its counters with it), so the copied distance spans two sections and cannot be written. The
# function check (calls through a pointer of the wrong function type) is therefore left out of
# the instrumented libraries; GCC's sanitizers, which the debug preset uses, never had it.
option(RH_FUZZ_COVERAGE "Build the libraries with libFuzzer's coverage instrumentation (clang)" OFF)
function(rh_fuzz_coverage target)
  if(RH_FUZZ_COVERAGE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize=function)
  endif()
endfunction()

function(rh_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    rh_fuzz_coverage(${target})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder; each test case becomes a ctest entry.
function(rh_test_suite name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE RH_RESOURCES_DIR="${RH_RESOURCES_DIR}"
                                             RH_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             RH_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(TARGET rh_unlock_index)  # the booted game reads the unlock index from the generated content
    add_dependencies(${name} rh_unlock_index)
  endif()
  if(TARGET rh_platform_sdl)  # a game booted in a window loads its window backend
    add_dependencies(${name} rh_platform_sdl)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()
