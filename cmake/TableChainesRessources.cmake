# Script of orv_chaines_ressources (ChainesRessources.cmake): writes SORTIE, the table of the
# resource strings declared in the headers ENTETES ("|"-separated), as the function FONCTION.
string(REPLACE "|" ";" entetes "${ENTETES}")
set(inclusions "")
set(entrees "")
foreach(entete IN LISTS entetes)
  file(READ ${entete} texte)
  string(REGEX MATCHALL "inline[ \t\r\n]+constexpr[ \t\r\n]+(StringView|char16_t)[ \t\r\n]+RS_[A-Za-z0-9_]+"
         declarations "${texte}")
  if(NOT declarations)
    continue()
  endif()
  file(RELATIVE_PATH relatif ${RACINE} ${entete})
  get_filename_component(unite ${entete} NAME_WE)
  string(APPEND inclusions "#include \"${relatif}\"\n")
  foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "RS_[A-Za-z0-9_]+$" nom "${declaration}")
    string(APPEND entrees "    {&${nom}, u\"${unite}_${nom}\", VueChaineRessource(${nom})},\n")
  endforeach()
endforeach()
if(entrees STREQUAL "")
  set(entrees "    {nullptr, {}, {}},\n")
  set(taille 0)
else()
  set(taille "std::size(kChaines)")
endif()
set(contenu "// Generated at build time from the headers that declare resource strings: do not edit.
#include <iterator>
#include <span>

#include \"platform/win/Ressources.h\"
${inclusions}
namespace orv {

namespace {

const TChaineRessource kChaines[] = {
${entrees}};

}  // namespace

std::span<const TChaineRessource> ${FONCTION}() { return std::span(kChaines, ${taille}); }

}  // namespace orv
")
# Rewritten only when it changes, so that nothing is compiled again for nothing.
if(EXISTS ${SORTIE})
  file(READ ${SORTIE} ancien)
  if(ancien STREQUAL contenu)
    return()
  endif()
endif()
file(WRITE ${SORTIE} "${contenu}")
