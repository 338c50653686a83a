# One static library per source folder: engine_<name> / game_<name>, built from every .cpp in it.
function(rh_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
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
