# Helpers shared by every folder: one static library per folder or per layer of
# a folder (sources found under the listed sub-folders) and one GoogleTest
# executable for its tests.
#
# Include paths are written from the repository root ("foundation/object/Interface.h"),
# but a library does not get the repository root as its include path: it gets a
# view, a folder of the build tree holding links to its own sub-folders only
# (vues/<target>/foundation/object -> the sources' foundation/object). A library
# therefore sees the headers of its own sub-folders and of the libraries it links,
# nothing else: an include of a layer above it, or of a folder it does not link,
# fails to compile ("No such file or directory").

# The view of <target>: links to its sub-folders; a sub-folder "." (the folder's
# root) links the root's headers one by one, so that the sub-folders stay hidden.
function(_orv_vue target vue)
  set(racine ${CMAKE_BINARY_DIR}/vues/${target})
  file(REMOVE_RECURSE ${racine})
  foreach(dir IN LISTS ARGN)
    get_filename_component(source ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ABSOLUTE)
    file(RELATIVE_PATH relatif ${CMAKE_SOURCE_DIR} ${source})
    if(dir STREQUAL ".")
      file(MAKE_DIRECTORY ${racine}/${relatif})
      file(GLOB entetes CONFIGURE_DEPENDS ${source}/*.h)
      foreach(entete IN LISTS entetes)
        get_filename_component(nom ${entete} NAME)
        file(CREATE_LINK ${entete} ${racine}/${relatif}/${nom} SYMBOLIC)
      endforeach()
    else()
      get_filename_component(parent ${racine}/${relatif} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${source} ${racine}/${relatif} SYMBOLIC)
    endif()
  endforeach()
  set(${vue} ${racine} PARENT_SCOPE)
endfunction()

# The view of a library of units: a link to each unit's header, at its path.
function(_orv_vue_unites target vue)
  set(racine ${CMAKE_BINARY_DIR}/vues/${target})
  file(REMOVE_RECURSE ${racine})
  foreach(unite IN LISTS ARGN)
    get_filename_component(entete ${CMAKE_CURRENT_SOURCE_DIR}/${unite}.h ABSOLUTE)
    file(RELATIVE_PATH relatif ${CMAKE_SOURCE_DIR} ${entete})
    get_filename_component(parent ${racine}/${relatif} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${entete} ${racine}/${relatif} SYMBOLIC)
  endforeach()
  set(${vue} ${racine} PARENT_SCOPE)
endfunction()

# Standard headers nearly every unit of the libraries includes, precompiled once per build (in the
# target orv_entetes_standard) and reused by every library. Only standard headers go here: a header of
# ours would let a layer see what it must not include. Test programs do not reuse it: their own code
# is built without optimisation (below), where a header precompiled for the optimised libraries does
# not apply; they take one of their own with clang only (orv_tests).
option(ORV_PCH "Precompile the standard headers of the libraries" ON)
if(ORV_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/orv_entetes_standard.cpp
       CONTENT "// Carries the libraries' precompiled header.\n")
  add_library(orv_entetes_standard OBJECT ${CMAKE_BINARY_DIR}/orv_entetes_standard.cpp)
  target_precompile_headers(orv_entetes_standard PRIVATE
    <algorithm> <atomic> <cstddef> <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional>
    <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
endif()

# orv_entetes_precompilees(<target> [<headers...>])
# The shared header of standard headers; a target that names headers of its own (Qt, the test
# framework) precompiles them with the standard ones in a header of its own instead, with clang only:
# g++ spends longer writing such a header (9 to 18 CPU s for Qt's) than the one to four units of
# those targets save by loading it (65 CPU s of such headers for 14 units of 2 to 17 s each).
function(orv_entetes_precompilees target)
  if(NOT ORV_PCH)
    return()
  endif()
  if(ARGN AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(ARGN)
    get_target_property(standard orv_entetes_standard PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${standard} ${ARGN})
  else()
    _orv_reutiliser_entetes(${target} orv_entetes_standard)
  endif()
endfunction()

# A precompiled header serves only a unit compiled with the options it was compiled with: clang refuses
# it otherwise ("is pie differs in PCH file vs. current file"). The one option that the targets reusing
# a header may get and their carrier not is position-independent code: Qt's targets give -fPIC to
# whatever links them directly (the windows' benchmarks), and a target may ask for it
# (POSITION_INDEPENDENT_CODE). Which options a target gets is known once every folder has linked its
# targets: the reuses are recorded here and settled at the end of the configuration, where a target
# whose position independence differs from its carrier's precompiles the carrier's headers itself,
# with its own options (with clang; g++, for which such a header costs more than it saves, does
# without). scripts/verifier-entetes-precompilees.py compiles one unit of each kind of reuse.
function(_orv_reutiliser_entetes target porteur)
  set_property(GLOBAL APPEND PROPERTY ORV_REUTILISATIONS_ENTETES "${target}>${porteur}")
endfunction()

# The position independence a target's own units are compiled with: "" (the compiler's default),
# "pic" (-fPIC from itself or from the usage requirements of what it links, not through
# $<LINK_ONLY:>) or "pie" (POSITION_INDEPENDENT_CODE on an executable).
function(_orv_independance_position target resultat)
  set(genre "")
  # What POSITION_INDEPENDENT_CODE gives the target.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(demande pie)
  else()
    set(demande pic)
  endif()
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  if(pic)
    set(genre ${demande})
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(a_voir ${target} LINK_LIBRARIES)
  set(vus ${target})
  while(TRUE)
    if("${options}" MATCHES "-f(PIC|pic)")
      set(genre pic)
    elseif("${options}" MATCHES "-f(PIE|pie)" AND NOT genre STREQUAL "pic")
      set(genre pie)
    endif()
    set(options "")
    set(suivants)
    foreach(dependance IN LISTS a_voir)
      if(dependance MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET "${dependance}")
        continue()
      endif()
      get_target_property(reel ${dependance} ALIASED_TARGET)
      if(reel)
        set(dependance ${reel})
      endif()
      if(dependance IN_LIST vus)
        continue()
      endif()
      list(APPEND vus ${dependance})
      get_target_property(interface ${dependance} INTERFACE_COMPILE_OPTIONS)
      if(interface)
        list(APPEND options ${interface})
      endif()
      get_target_property(pic ${dependance} INTERFACE_POSITION_INDEPENDENT_CODE)
      if(pic AND NOT genre STREQUAL "pic")
        set(genre ${demande})
      endif()
      get_target_property(liens ${dependance} INTERFACE_LINK_LIBRARIES)
      if(liens)
        list(APPEND suivants ${liens})
      endif()
    endforeach()
    if(NOT suivants AND NOT options)
      break()
    endif()
    set(a_voir ${suivants})
  endwhile()
  set(${resultat} "${genre}" PARENT_SCOPE)
endfunction()

function(_orv_regler_entetes_reutilises)
  get_property(reutilisations GLOBAL PROPERTY ORV_REUTILISATIONS_ENTETES)
  foreach(reutilisation IN LISTS reutilisations)
    string(REPLACE ">" ";" paire "${reutilisation}")
    list(GET paire 0 target)
    list(GET paire 1 porteur)
    _orv_independance_position(${target} genre)
    _orv_independance_position(${porteur} genre_porteur)
    if(genre STREQUAL genre_porteur)
      target_precompile_headers(${target} REUSE_FROM ${porteur})
    elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      get_target_property(entetes ${porteur} PRECOMPILE_HEADERS)
      target_precompile_headers(${target} PRIVATE ${entetes})
    endif()
  endforeach()
endfunction()
if(ORV_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _orv_regler_entetes_reutilises)
endif()

# orv_library(<target> DIRS <sub-folders...> [DEPS <libraries...>] [PRIVE <libraries...>]
#             [ENTETES <headers...>] [SAUF <units...>])
# orv_library(<target> UNITES <units...> [DEPS ...] [PRIVE ...] [ENTETES ...])
# PRIVE: libraries the target uses without showing them to its users (Qt under platform/);
# ENTETES: headers of those libraries precompiled with the standard ones.
# A unit is a path without extension ("vcl/Classes"): its .h and, when there is one, its .cpp.
# UNITES builds a library of some units of a folder, whose view holds their headers only; SAUF
# leaves those units out of a library of the whole folder, which links the other one.
function(orv_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVE;ENTETES;UNITES;SAUF" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(unite IN LISTS ARG_SAUF)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${unite}.cpp)
  endforeach()
  foreach(unite IN LISTS ARG_UNITES)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${unite}.cpp)
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${unite}.cpp)
    endif()
  endforeach()
  if(ARG_UNITES)
    _orv_vue_unites(${target} vue ${ARG_UNITES})
  else()
    _orv_vue(${target} vue ${ARG_DIRS})
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${vue})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVE})
    orv_entetes_precompilees(${target} ${ARG_ENTETES})
    orv_unite(${target} ${ORV_UNITE_BIBLIOTHEQUES})
  else()
    # Header-only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${vue})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orv_couches(<folder target> COUCHES <layers, bottom first...> [DEPS <libraries...>])
# A folder whose sub-folders are layers: one library <folder target>_<layer> per
# layer, each linking the layer just below it (the bottom layer links DEPS), so
# that a layer sees its own headers and those of the layers under it only. The
# folder target itself is built from the folder's root sources (what sits above
# every layer, such as its start-up declarations) and links the top layer: the
# later folders link it and see the whole folder.
function(orv_couches target)
  cmake_parse_arguments(ARG "" "" "COUCHES;DEPS" ${ARGN})
  set(dessous ${ARG_DEPS})
  foreach(couche IN LISTS ARG_COUCHES)
    orv_library(${target}_${couche} DIRS ${couche} DEPS ${dessous})
    set(dessous ${target}_${couche})
  endforeach()
  orv_library(${target} DIRS . DEPS ${dessous})
endfunction()

# The sources of a test program that the ThreadSanitizer build compiles: its main.cpp, if any, and
# the files that define tests of the threaded suites (TEST, TEST_F or TEST_P of one of them), so
# that this build compiles the libraries and a few test files rather than every test.
function(_orv_sources_threads resultat suites)
  list(JOIN suites "|" alternatives)
  set(retenues)
  foreach(source IN LISTS ARGN)
    # A test added to an existing file reconfigures this build.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    get_filename_component(nom ${source} NAME)
    file(STRINGS ${source} definitions REGEX "^TEST(_F|_P)?\\((${alternatives}),")
    # A file without tests is a helper of the others (peers, fixtures): it is kept.
    file(STRINGS ${source} essais REGEX "^TEST(_F|_P)?\\(")
    if(nom STREQUAL "main.cpp" OR definitions OR NOT essais)
      list(APPEND retenues ${source})
    endif()
  endforeach()
  set(${resultat} ${retenues} PARENT_SCOPE)
endfunction()

# orv_suites_ctest(<test program> [LABEL <label>] [THREADS <test suites...>])
# Declares to CTest one test per GoogleTest suite of the program, found once it is linked. The
# THREADS suites are labelled "threads" and are the only ones the ThreadSanitizer build declares
# and builds (target essais_threads); the others get <label>, if given.
set(_ORV_SCRIPT_SUITES ${CMAKE_CURRENT_LIST_DIR}/SuitesGTest.cmake)
function(orv_suites_ctest target)
  cmake_parse_arguments(ARG "" "LABEL" "THREADS" ${ARGN})
  set(declarations ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  list(JOIN ARG_THREADS "|" threads)
  set(seuls_threads OFF)
  if(ORV_TSAN)
    set(seuls_threads ON)
  endif()
  # Every test also carries its top folder's name as a label: "ctest -L lists" runs that folder's.
  file(RELATIVE_PATH chemin ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" dossier "${chemin}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "PROGRAMME=$<TARGET_FILE:${target}>" -D "FICHIER=${declarations}"
            -D "REPERTOIRE=${CMAKE_CURRENT_BINARY_DIR}" -D "THREADS=${threads}" -D "LABEL=${ARG_LABEL}"
            -D "DOSSIER=${dossier}" -D "SEULS_THREADS=${seuls_threads}" -P ${_ORV_SCRIPT_SUITES}
    BYPRODUCTS ${declarations}
    VERBATIM)
  # A change of the script relinks the program, which writes its declarations again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_ORV_SCRIPT_SUITES})
  set(inclusion ${CMAKE_CURRENT_BINARY_DIR}/${target}_inclure.cmake)
  file(WRITE ${inclusion}
    "if(EXISTS [==[${declarations}]==])\n"
    "  include([==[${declarations}]==])\n"
    "else()\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "  set_tests_properties([==[${target}_NOT_BUILT]==] PROPERTIES LABELS ${dossier})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${inclusion})
  if(ARG_THREADS)
    if(NOT TARGET essais_threads)
      add_custom_target(essais_threads)
    endif()
    add_dependencies(essais_threads ${target})
  endif()
endfunction()

# Libraries and test programs are unity builds: about <size> files of one target compiled as one
# unit, so that the headers they share are parsed, and the templates they share instantiated and
# compiled, once a unit (ORV_UNITE_BIBLIOTHEQUES for the libraries, ORV_UNITE_ESSAIS for the tests; 0
# turns it off). Every file therefore names its file-level helpers its own way
# (scripts/verifier-noms-essais.py checks it, per test program and per library). A file's unit is
# chosen by a digest of its path among a number of units per target that changes only when the target
# doubles: adding or changing a file recompiles its own unit, not every unit after it as batches in
# name order would.
# The units are written here rather than by CMake's UNITY_BUILD, whose units include each file by its
# absolute path: a unit then differed from one clone to the next and the compiler cache had to
# preprocess it to find it again. These include each file by its path from the unit, the same in
# every clone whose build folder sits at the same place in it (build, build-asan, build-tsan).
function(orv_unite target taille_unite)
  if(NOT taille_unite GREATER 0)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources nombre)
  set(unites 1)
  math(EXPR taille "${taille_unite}")
  while(taille LESS nombre)
    math(EXPR unites "${unites} * 2")
    math(EXPR taille "${unites} * ${taille_unite}")
  endwhile()
  set(groupes)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relatif ${CMAKE_SOURCE_DIR} ${source})
    string(MD5 empreinte "${relatif}")
    string(SUBSTRING "${empreinte}" 0 6 empreinte)
    math(EXPR numero "0x${empreinte} % ${unites}")
    list(APPEND groupes ${numero})
    list(APPEND _groupe_${numero} ${source})
  endforeach()
  list(REMOVE_DUPLICATES groupes)
  set(dossier_unites ${CMAKE_CURRENT_BINARY_DIR}/unites/${target})
  set(fichiers_unites)
  foreach(groupe IN LISTS groupes)
    set(contenu "// Generated by the build: files of ${target} compiled as one unit.\n")
    foreach(source IN LISTS _groupe_${groupe})
      file(RELATIVE_PATH chemin ${dossier_unites} ${source})
      string(APPEND contenu "#include \"${chemin}\"\n")
    endforeach()
    set(fichier ${dossier_unites}/unity_${target}_${groupe}.cpp)
    # Written only when it changes, so that configuring again rebuilds nothing.
    set(ancien "")
    if(EXISTS ${fichier})
      file(READ ${fichier} ancien)
    endif()
    if(NOT ancien STREQUAL contenu)
      file(WRITE ${fichier} "${contenu}")
    endif()
    list(APPEND fichiers_unites ${fichier})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${fichiers_unites})
endfunction()

# orv_chemins_construits(<target> <function> <path> [<function> <path>...])
# Paths of the clone a target needs at run time (a test program's data folder, the programs and
# scripts it starts) are returned by functions (<function>, qualified: orv::test::DossierDonneesEssai)
# of one small unit generated here. Given as compile definitions they would enter the compile command
# of every unit of the target, and no unit of it would then be found again in the compiler cache by
# another clone (CI's). <path> may hold generator expressions ($<TARGET_FILE:...>).
function(orv_chemins_construits target)
  set(contenu "// Generated by the build: paths of this build that ${target} needs at run time.\n")
  set(arguments ${ARGN})
  while(arguments)
    list(POP_FRONT arguments fonction chemin)
    if(NOT fonction MATCHES "^(.+)::([A-Za-z_][A-Za-z0-9_]*)$")
      message(FATAL_ERROR "orv_chemins_construits: ${fonction} is not a qualified function name")
    endif()
    string(REPLACE "\\" "\\\\" chemin "${chemin}")
    string(REPLACE "\"" "\\\"" chemin "${chemin}")
    string(APPEND contenu "namespace ${CMAKE_MATCH_1} {\nconst char* ${CMAKE_MATCH_2}() { return \"${chemin}\"; }\n}\n")
  endwhile()
  # One unit a call: a target may be given paths by several calls. Its name is the same in every
  # clone (the fingerprints of scripts/empreintes.py name the units).
  string(REPLACE "${CMAKE_BINARY_DIR}" "<construction>" nom "${ARGN}")
  string(REPLACE "${CMAKE_SOURCE_DIR}" "<sources>" nom "${nom}")
  string(MD5 empreinte "${nom}")
  set(fichier ${CMAKE_CURRENT_BINARY_DIR}/chemins/${target}_${empreinte}.cpp)
  file(GENERATE OUTPUT ${fichier} CONTENT "${contenu}")
  target_sources(${target} PRIVATE ${fichier})
  set_source_files_properties(${fichier} TARGET_DIRECTORY ${target} PROPERTIES GENERATED ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The test programs' precompiled header (clang): the test framework and the standard headers they
# use most, built once with the options every test program's own code gets in orv_tests below.
function(_orv_entetes_essais)
  if(TARGET orv_entetes_essais)
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/orv_entetes_essais.cpp
       CONTENT "// Carries the test programs' precompiled header.\n")
  add_library(orv_entetes_essais OBJECT ${CMAKE_BINARY_DIR}/orv_entetes_essais.cpp)
  target_link_libraries(orv_entetes_essais PRIVATE GTest::gmock)
  if(ORV_FUZZ)
    target_compile_options(orv_entetes_essais PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  target_compile_options(orv_entetes_essais PRIVATE $<$<CONFIG:Essais,Sanitaire>:-O0>)
  target_precompile_headers(orv_entetes_essais PRIVATE <gtest/gtest.h> <gmock/gmock.h> <functional> <map>
                            <memory> <string> <vector>)
endfunction()

# orv_tests(<target> DIRS <test folders...> DEPS <libraries...> [THREADS <test suites...>])
# Each test folder may hold a main.cpp; when none does, GoogleTest's own main is used.
# The suites listed under THREADS start threads of their own: their tests get the CTest label
# "threads", and they alone (the files that define them) are built and run by the ThreadSanitizer
# build (ORV_TSAN).
# Tests sit above everything they test and see the whole repository, the
# test-support library (tests/support) included.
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
  if(ORV_TSAN)
    _orv_sources_threads(sources "${ARG_THREADS}" ${sources})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  orv_unite(${target} ${ORV_UNITE_ESSAIS})
  # Under AddressSanitizer a test program spends most of its start relocating itself, and a test
  # program starts once a suite: linked at a fixed address it starts in about half the time.
  if(ORV_SANITIZE)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  # In the fuzzing build the libraries carry the fuzzer's coverage counters; the tests' own code
  # needs none (they cost a fifth of its compile time).
  if(ORV_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  # With clang the test framework is precompiled (a fifth less per test unit, measured), once for
  # every test program: they are compiled with the same options (their definitions of their own
  # differ, which clang accepts). g++ loads its much larger precompiled header for about what the
  # parse costs.
  if(ORV_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    _orv_entetes_essais()
    _orv_reutiliser_entetes(${target} orv_entetes_essais)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} orv_test_support GTest::gmock)
  if(NOT has_main)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest)
  endif()
  orv_chemins_construits(${target} orv::test::DossierDonneesEssai "${CMAKE_CURRENT_SOURCE_DIR}")
  # The tests' own code is compiled without optimisation in the test builds: most of its compile
  # time went to optimising test bodies, whose speed does not matter (the libraries stay optimised).
  target_compile_options(${target} PRIVATE $<$<CONFIG:Essais,Sanitaire>:-O0>)
  orv_suites_ctest(${target} THREADS ${ARG_THREADS})
endfunction()
