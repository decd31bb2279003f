// A text typed in a list (or drawn by a column), read as a typed cell and
// matched against a column of fifty cells of mixed kinds by the lists'
// type-ahead matcher: whatever the text holds (lone surrogates, combining
// marks, digits and separators in any order, huge numbers, impossible dates),
// nothing fails, the match is a row of the column or none, and the same text
// gives the same answer twice. Input: the text, as UTF-16 code units (pairs of
// bytes, low byte first), so that any unit, a lone surrogate too, comes in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/Commun.h"
#include "lists/cells/ParseurListe.h"
#include "platform/rtl/DateTime.h"

namespace {

using namespace orv;

std::vector<TypeInfosCell> ColonneMixte() {
  std::vector<TypeInfosCell> cellules;
  const char16_t* textes[] = {u"Été", u"Noël", u"abc", u"12h30", u"Zoé", u"-1,5", u"3/4", u"x"};
  for (int i = 0; i < 50; ++i) {
    TypeInfosCell c;
    switch (i % 8) {
      case 0: c.CreateStd(textes[(i / 8) % 8]); break;
      case 1: c.CreateNombre(i * 1.5 - 20, i % 3, azVide, i % 2 == 0); break;
      case 2: c.CreateDate(EncodeDate(2020, 1 + i % 12, 1 + i % 28), {dfAnnee4Digits}); break;
      case 3: c.CreateTime((i % 24) / 24.0); break;
      case 4: c.CreateDuree(i / 48.0, Ref<IOutilDureeCP>(), azTiret); break;
      case 5: c.CreateValTexte(i, i % 2 ? u"%" : u"kg", u"", 1, azDefaut); break;
      case 6: c.CreateDepuisTexte(textes[i % 8]); break;
      default: c.CreateMail(u"élève@exemple.fr"); break;
    }
    c.FCellPos = TListCoord{0, i + 1};
    c.PreparerChaineParseur();
    cellules.push_back(c);
  }
  return cellules;
}

bool Egaux(const TMatchParse& AA, const TMatchParse& AB) {
  return AA.Methode == AB.Methode && AA.Ponderation == AB.Ponderation && AA.Index == AB.Index &&
         (AA.Distance == AB.Distance || (AA.Distance != AA.Distance && AB.Distance != AB.Distance)) &&
         AA.Profondeur == AB.Profondeur && AA.Avant == AB.Avant && AA.TypeCell == AB.TypeCell;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orv::fuzz::Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  static const std::vector<TypeInfosCell> colonne = ColonneMixte();
  String texte(ASize / 2, u'\0');
  for (size_t i = 0; i < texte.size(); ++i)
    texte[i] = static_cast<char16_t>(AData[2 * i] | (static_cast<unsigned>(AData[2 * i + 1]) << 8));
  TypeInfosCell a, b;
  a.CreateDepuisTexte(texte);
  b.CreateDepuisTexte(texte);
  if (a.FDrawCell != b.FDrawCell || a.ToString() != b.ToString() || a.ToString(iceParseur) != b.ToString(iceParseur))
    std::abort();
  for (TypeDrawCell genre : {dwTexte, dwNombre, dwDate, dwTime, dwDuree, dwValTexte}) {
    const TMatchParse r1 = TParseurListeKerbel::ParserListe(texte, colonne, genre);
    const TMatchParse r2 = TParseurListeKerbel::ParserListe(texte, colonne, genre);
    if (!Egaux(r1, r2)) std::abort();
    if (r1.Index != -1 && (r1.Index < 1 || r1.Index > static_cast<int32_t>(colonne.size()))) std::abort();
  }
  return 0;
}
