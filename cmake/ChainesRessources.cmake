# Resource strings of the code and the French resource module built from them.
#
# orv_chaines_ressources(<target> FONCTION <name> DIRS <folders...>)
#   Scans the headers of the folders for resource strings, declared as
#     inline constexpr StringView RS_Nom = u"…";   or   inline constexpr char16_t RS_Nom[] = u"…";
#   and adds to <target> a generated source defining
#     std::span<const orv::TChaineRessource> <name>();
#   which lists each of them under the name "<header>_<constant>". The source includes the headers
#   and takes the constants themselves, so the texts are the code's, as the compiler reads them.
#
# orv_module_ressources(<generator target> <output file>)
#   Runs the generator (a program that declares the resource strings and writes the module) at
#   build time so that the module beside the programs always matches their code.

function(orv_chaines_ressources target)
  cmake_parse_arguments(ARG "" "FONCTION" "DIRS" ${ARGN})
  set(entetes)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB trouves CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND entetes ${trouves})
  endforeach()
  list(SORT entetes)
  set(sortie ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FONCTION}.cpp)
  string(REPLACE ";" "|" liste "${entetes}")
  add_custom_command(
    OUTPUT ${sortie}
    COMMAND ${CMAKE_COMMAND} -DSORTIE=${sortie} -DFONCTION=${ARG_FONCTION} -DRACINE=${CMAKE_SOURCE_DIR}
            -DENTETES=${liste} -P ${CMAKE_SOURCE_DIR}/cmake/TableChainesRessources.cmake
    DEPENDS ${entetes} ${CMAKE_SOURCE_DIR}/cmake/TableChainesRessources.cmake
    COMMENT "Resource strings of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${sortie})
endfunction()

function(orv_module_ressources generateur fichier)
  get_filename_component(nom ${fichier} NAME_WE)
  add_custom_command(
    OUTPUT ${fichier}
    COMMAND ${generateur} ${fichier}
    DEPENDS ${generateur}
    COMMENT "Resource module ${fichier}"
    VERBATIM)
  add_custom_target(${generateur}_${nom} ALL DEPENDS ${fichier})
endfunction()
