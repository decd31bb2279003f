# Run after a test program is linked (cmake -P): lists its GoogleTest suites and writes the CTest
# declarations of one test per batch of suites, run by the program itself with a filter on them: up
# to SUITES_PAR_LOT consecutive suites of one label, the threaded suites one a test. Batches rather
# than a process per suite or per test: a test program starts in a few milliseconds normally but in
# a quarter of a second under the sanitizers, and its leak check at exit costs as much again; a
# process per suite spent a third of the sanitized run's processor time there (545 s against 373 s
# for the same tests run a program at a time). A batch is named after its first and last suites.
#
#   PROGRAMME     the test program
#   FICHIER       the declarations written
#   REPERTOIRE    the folder the tests run in
#   THREADS       the suites that start threads of their own, separated by "|": label "threads"
#   LABEL         the label of the other suites (none when empty)
#   DOSSIER       the program's top folder, a label of every test (ctest -L <folder>)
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

set(SUITES_PAR_LOT 8)
set(declarations "")
set(vues "")
set(etiquettes "")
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
  elseif(LABEL)
    set(etiquette "${LABEL}")
  else()
    set(etiquette aucune)
  endif()
  if(NOT etiquette IN_LIST etiquettes)
    list(APPEND etiquettes ${etiquette})
  endif()
  list(APPEND suites_${etiquette} "${suite}")
endforeach()

foreach(etiquette IN LISTS etiquettes)
  # The threaded suites are few and long (peers, waits): one a process, so that they spread over
  # the processors, and the start costs little beside them.
  set(par_lot ${SUITES_PAR_LOT})
  if(etiquette STREQUAL "threads")
    set(par_lot 1)
  endif()
  set(reste ${suites_${etiquette}})
  while(reste)
    list(LENGTH reste nombre)
    if(nombre GREATER par_lot)
      set(nombre ${par_lot})
      list(SUBLIST reste 0 ${nombre} lot)
      list(SUBLIST reste ${nombre} -1 reste)
    else()
      set(lot ${reste})
      set(reste "")
    endif()
    list(GET lot 0 premiere)
    list(GET lot -1 derniere)
    set(nom "${premiere}")
    if(NOT nombre EQUAL 1)
      set(nom "${premiere}..${derniere}")
    endif()
    list(TRANSFORM lot APPEND ".*")
    list(JOIN lot ":" filtre)
    string(APPEND declarations
      "add_test([==[${nom}]==] [==[${PROGRAMME}]==] [==[--gtest_filter=${filtre}]==])\n"
      "set_tests_properties([==[${nom}]==] PROPERTIES WORKING_DIRECTORY [==[${REPERTOIRE}]==]")
    set(labels ${DOSSIER})
    if(NOT etiquette STREQUAL "aucune")
      list(APPEND labels ${etiquette})
    endif()
    if(labels)
      string(APPEND declarations " LABELS \"${labels}\"")
    endif()
    string(APPEND declarations ")\n")
  endwhile()
endforeach()

if(NOT vues)
  message(FATAL_ERROR "${PROGRAMME} lists no test suite:\n${sortie}")
endif()
file(WRITE "${FICHIER}.tmp" "${declarations}")
file(RENAME "${FICHIER}.tmp" "${FICHIER}")
