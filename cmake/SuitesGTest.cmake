# Run after a test program is linked (cmake -P): lists its GoogleTest suites and writes the CTest
# declarations of one test per suite, run by the program itself with a filter on that suite. A
# process per suite rather than per test: a test program starts in a few milliseconds normally but
# in a quarter of a second under the sanitizers, which made starting processes most of the cost of
# the sanitized test runs.
#
#   PROGRAMME     the test program
#   FICHIER       the declarations written
#   REPERTOIRE    the folder the tests run in
#   THREADS       the suites that start threads of their own, separated by "|": label "threads"
#   LABEL         the label of the other suites (none when empty)
#   SEULS_THREADS when true, only the THREADS suites are declared (the ThreadSanitizer build)
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAMME}" --gtest_list_tests
                WORKING_DIRECTORY "${REPERTOIRE}"
                OUTPUT_VARIABLE sortie ERROR_VARIABLE erreurs RESULT_VARIABLE code
                TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAMME} --gtest_list_tests failed (${code}):\n${sortie}${erreurs}")
endif()

string(REPLACE "|" ";" threads "${THREADS}")
string(REPLACE ";" "\\;" sortie "${sortie}")
string(REPLACE "\n" ";" lignes "${sortie}")

set(declarations "")
set(vues "")
foreach(ligne IN LISTS lignes)
  # A suite line: its name and a dot, then for typed suites a comment on the type.
  if(NOT ligne MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  if(suite IN_LIST vues)
    continue()
  endif()
  list(APPEND vues "${suite}")
  if(suite IN_LIST threads)
    set(etiquette threads)
  elseif(SEULS_THREADS)
    continue()
  else()
    set(etiquette "${LABEL}")
  endif()
  string(APPEND declarations
    "add_test([==[${suite}]==] [==[${PROGRAMME}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${REPERTOIRE}]==]"
    " ENVIRONMENT TZ=Europe/Paris")
  if(etiquette)
    string(APPEND declarations " LABELS ${etiquette}")
  endif()
  string(APPEND declarations ")\n")
endforeach()

if(NOT vues)
  message(FATAL_ERROR "${PROGRAMME} lists no test suite:\n${sortie}")
endif()
file(WRITE "${FICHIER}.tmp" "${declarations}")
file(RENAME "${FICHIER}.tmp" "${FICHIER}")
