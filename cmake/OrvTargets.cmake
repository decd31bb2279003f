# Helpers shared by every folder: one static library per folder (sources found
# under the listed sub-folders) and one GoogleTest executable for its tests/.

# Standard headers nearly every unit of the libraries includes, precompiled once per build (in the
# target orv_entetes_standard) and reused by every library. Only standard headers go here: a header of
# ours would let a layer see what it must not include. Test programs take none: their own code is
# built without optimisation (below), where a header precompiled for the optimised libraries does
# not apply, and measured, a header with the test framework in it saved nothing.
option(ORV_PCH "Precompile the standard headers of the libraries" ON)
if(ORV_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/orv_entetes_standard.cpp
       CONTENT "// Carries the libraries' precompiled header.\n")
  add_library(orv_entetes_standard OBJECT ${CMAKE_BINARY_DIR}/orv_entetes_standard.cpp)
  target_precompile_headers(orv_entetes_standard PRIVATE
    <algorithm> <atomic> <cstddef> <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional>
    <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
endif()

function(orv_entetes_precompilees target)
  if(ORV_PCH)
    target_precompile_headers(${target} REUSE_FROM orv_entetes_standard)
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
    orv_entetes_precompilees(${target})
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
  # The tests' own code is compiled without optimisation in the test builds: most of its compile
  # time went to optimising test bodies, whose speed does not matter (the libraries stay optimised).
  target_compile_options(${target} PRIVATE $<$<CONFIG:Essais,Sanitaire>:-O0>)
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
