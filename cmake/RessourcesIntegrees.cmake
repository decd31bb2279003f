# orv_ressources_integrees(<target> FONCTION <name> FICHIERS <type>:<name>:<file>...)
#   Builds files into the program as resources: adds to <target> a generated source defining
#     std::span<const orv::TRessourceIntegree> orv::<name>();
#   the table of the files' bytes, each under its resource type ("RCDATA", "BITMAP", a decimal
#   number or a type name such as "JPEG" or "PNG") and name, language 0 (neutral). Files are
#   relative to the calling folder. The folder that owns the table declares it in a header of its
#   own and hands it to DeclarerRessourcesModule from its start-up function (platform/win/Ressources.h);
#   <target> links orv_win.

function(orv_ressources_integrees target)
  cmake_parse_arguments(ARG "" "FONCTION" "FICHIERS" ${ARGN})
  set(types)
  set(noms)
  set(fichiers)
  foreach(entree IN LISTS ARG_FICHIERS)
    if(NOT entree MATCHES "^([A-Za-z0-9_#]+):([A-Za-z0-9_.#+-]+):(.+)$")
      message(FATAL_ERROR "orv_ressources_integrees: '${entree}' is not <type>:<name>:<file>")
    endif()
    list(APPEND types ${CMAKE_MATCH_1})
    list(APPEND noms ${CMAKE_MATCH_2})
    get_filename_component(fichier "${CMAKE_MATCH_3}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND fichiers ${fichier})
  endforeach()
  set(sortie ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FONCTION}.cpp)
  string(REPLACE ";" "|" liste_types "${types}")
  string(REPLACE ";" "|" liste_noms "${noms}")
  string(REPLACE ";" "|" liste_fichiers "${fichiers}")
  add_custom_command(
    OUTPUT ${sortie}
    COMMAND ${CMAKE_COMMAND} -DSORTIE=${sortie} -DFONCTION=${ARG_FONCTION} "-DTYPES=${liste_types}"
            "-DNOMS=${liste_noms}" "-DFICHIERS=${liste_fichiers}"
            -P ${CMAKE_SOURCE_DIR}/cmake/TableRessourcesIntegrees.cmake
    DEPENDS ${fichiers} ${CMAKE_SOURCE_DIR}/cmake/TableRessourcesIntegrees.cmake
    COMMENT "Resources built into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${sortie})
endfunction()

# orv_images_nommees(<variable> <folder>)
#   Sets <variable> to the FICHIERS entries of the pictures of <folder> (relative to the calling
#   folder), each named after its file without extension: a PNG as "RCDATA", a JPEG as "JPEG".
function(orv_images_nommees variable dossier)
  file(GLOB fichiers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${dossier}/*.png ${dossier}/*.jpg)
  list(SORT fichiers)
  set(entrees)
  foreach(fichier IN LISTS fichiers)
    get_filename_component(nom ${fichier} NAME_WE)
    if(fichier MATCHES "\\.jpg$")
      list(APPEND entrees JPEG:${nom}:${fichier})
    else()
      list(APPEND entrees RCDATA:${nom}:${fichier})
    endif()
  endforeach()
  set(${variable} ${entrees} PARENT_SCOPE)
endfunction()
