# Helpers shared by every folder: one static library per folder (sources found
# under the listed sub-folders) and one GoogleTest executable for its tests/.

# Standard headers nearly every unit includes, compiled once per target into a precompiled header.
# Only standard and test-framework headers go here: a header of ours would let a layer see what it
# must not include.
set(ORV_ENTETES_STANDARD
  <algorithm> <atomic> <cstddef> <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional>
  <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
set(ORV_ENTETES_ESSAIS ${ORV_ENTETES_STANDARD} <gtest/gtest.h> <gmock/gmock.h>)
option(ORV_PCH "Precompile the standard headers of each target" ON)

function(orv_entetes_precompilees target)
  if(ORV_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# orv_library(<target> DIRS <sub-folders...> [DEPS <libraries...>])
function(orv_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    orv_entetes_precompilees(${target} ${ORV_ENTETES_STANDARD})
  else()
    # Header-only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orv_tests(<target> DIRS <test folders...> DEPS <libraries...> [THREADS <test suites...>])
# Each test folder may hold a main.cpp; when none does, GoogleTest's own main is used.
# The suites listed under THREADS start threads of their own: their tests get the CTest label
# "threads", and they alone are built and run by the ThreadSanitizer build (ORV_TSAN).
function(orv_tests target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;THREADS" ${ARGN})
  if(ORV_TSAN AND NOT ARG_THREADS)
    return()
  endif()
  set(sources)
  set(has_main FALSE)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/main.cpp)
      set(has_main TRUE)
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock)
  if(NOT has_main)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest)
  endif()
  target_compile_definitions(${target} PRIVATE ORV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  orv_entetes_precompilees(${target} ${ORV_ENTETES_ESSAIS})
  if(NOT ARG_THREADS)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TZ=Europe/Paris")
    return()
  endif()
  list(TRANSFORM ARG_THREADS APPEND ".*")
  list(JOIN ARG_THREADS ":" filtre)
  if(NOT ORV_TSAN)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${filtre}"
                         PROPERTIES ENVIRONMENT "TZ=Europe/Paris")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${filtre}"
                       PROPERTIES ENVIRONMENT "TZ=Europe/Paris" LABELS threads)
  # The ThreadSanitizer build builds this target (and so only what it links) and nothing else.
  if(NOT TARGET essais_threads)
    add_custom_target(essais_threads)
  endif()
  add_dependencies(essais_threads ${target})
endfunction()
