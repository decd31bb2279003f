// The search words typed in a list panel, looked for in a cell's text as
// drawn: whatever both texts hold (lone surrogates, combining marks with no
// letter, letters whose upper case is longer), every hit lies inside the
// text, is not empty, and starts and ends on a whole character (never
// inside a surrogate pair). Input: the typed search, a line feed, the
// cell's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/Commun.h"
#include "lists/grid/KerbelListe.h"
#include "lists/grid/SurlignageRecherche.h"

namespace {

// Whether position APos of the text cuts a surrogate pair.
bool CoupePaire(orv::StringView ATexte, size_t APos) {
  return APos > 0 && APos < ATexte.size() && ATexte[APos - 1] >= 0xD800 && ATexte[APos - 1] <= 0xDBFF &&
         ATexte[APos] >= 0xDC00 && ATexte[APos] <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const orv::String tout = orv::fuzz::TexteUtf16(AData, ASize);
  const size_t saut = tout.find(u'\n');
  const orv::String saisie = saut == orv::String::npos ? orv::String() : tout.substr(0, saut);
  const orv::String texte = saut == orv::String::npos ? tout : tout.substr(saut + 1);
  const std::vector<orv::String> mots = orv::TKerbelListe::MotsDeRecherche(saisie);
  for (const auto& [debut, fin] : orv::PlagesMotsRecherche(texte, mots)) {
    if (!(debut < fin && fin <= texte.size())) std::abort();
    if (CoupePaire(texte, debut) || CoupePaire(texte, fin)) std::abort();
  }
  return 0;
}
