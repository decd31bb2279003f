# The platform is the only door to the third-party libraries it wraps (ICU, libxml2, PCRE2, zlib,
# OpenSSL, libcurl): they are PRIVATE dependencies of its targets, and no folder above may include
# their headers. Linking PRIVATE keeps their include folders away from the folders above, but some
# of these headers sit in the compiler's own search path (/usr/include/unicode, /usr/include/zlib.h,
# ...), where nothing stops an include. So the platform also writes, under the build folder, a
# stand-in for each of their headers that stops the compilation with a message, and every folder
# above the platform puts these stand-ins first in its include path. scripts/verifier-portes.sh
# checks the same rule (and the system headers) on the sources.
#
# orv_fermer_portes(<library name> <include root> <patterns...>)
#   Called by platform/CMakeLists.txt for each wrapped library, with the folder its headers are
#   included from and the patterns of those headers relative to it ("unicode/*.h").
#
# orv_portes_fermees()
#   Called first in the CMakeLists.txt of every folder above the platform: every target of the
#   folder (libraries, tests, tools) then finds the stand-ins before the real headers.

function(orv_fermer_portes bibliotheque racine)
  if(NOT racine OR NOT IS_DIRECTORY "${racine}")
    return()
  endif()
  foreach(motif IN LISTS ARGN)
    file(GLOB entetes RELATIVE "${racine}" "${racine}/${motif}")
    foreach(entete IN LISTS entetes)
      file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/portes-fermees/${entete}"
           CONTENT "#error \"<${entete}> (${bibliotheque}) is reached only through platform/: include the platform wrapper instead\"\n")
    endforeach()
  endforeach()
endfunction()

function(orv_portes_fermees)
  include_directories(BEFORE ${CMAKE_BINARY_DIR}/portes-fermees)
endfunction()
