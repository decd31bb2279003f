// The type-ahead matcher of the lists: given what the user typed in a list,
// the cell records of the column the list is sorted on and the kind of its
// cells, it tells which row matches best and how. Texts are compared in the
// search form of the cell records (lower case, no diacritics), values by
// value in a column taken as ascending. The grid reaches it through one
// replaceable function, which the lists' start-up declaration sets to
// TParseurListeKerbel; until then no row matches. GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/String.h"

namespace orv {

// How a row matched, from the closest kind to the fallback.
ORV_ENUMERATION(TypeMethodeParseur, uint8_t, apValeur, apValeurPresque, apValeurTexte, apValeurTextePresque,
                apStartsWith, apOrd, apPire);

// One match: how (Methode) and how strongly (Ponderation: 4 exact or
// prefix, 3 next greater value, 1 fallback, 0 none), the grid row of the
// matching cell (Index, -1: none), how far it is (Distance), and for an
// ordering match the position of the first differing character
// (Profondeur, from 1) and whether the typed text sorts before it (Avant).
struct TMatchParse {
  TypeMethodeParseur Methode = apPire;
  uint8_t Ponderation = 0;
  int32_t Index = -1;
  double Distance = 0;
  int32_t Profondeur = 0;
  bool Avant = true;
  TypeDrawCell TypeCell = dwDefault;
};

// Only the first characters typed (in search form) take part in a match.
inline constexpr size_t kLongueurMaxParseur = 20;

using TParseurListe =
    std::function<TMatchParse(StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell AGenre)>;

// The best match of ATexte among ACellules, cells of kind AGenre, by the
// installed matcher; no match (Index -1) when none is installed. What the
// matcher is handed is bounded: a few times kLongueurMaxParseur units.
TMatchParse ParserListe(StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell AGenre);
// Installs the matcher (empty: none); answers the one it replaces.
TParseurListe InstallerParseurListe(TParseurListe AParseur);

// The lists' matcher. One object per search: it keeps the candidates, at
// most one per method, and chooses among them.
class TParseurListeKerbel {
public:
  static TMatchParse ParserListe(StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell AGenre);

  // Adds the candidate of AMethode, or improves the one there is: a deeper,
  // then a closer one, then one that does not sort before wins.
  void AjouterCorrespondance(TypeMethodeParseur AMethode, uint8_t APonderation, int32_t AIndex, TypeDrawCell ATypeCell,
                             double ADistance, int32_t AProfondeur, bool AAvant);
  // True, with a prefix candidate, when ATexteCellule begins with ATexteTape;
  // else, when AApproche, the candidate of where the two first differ.
  bool ComparerTextes(int32_t AIndex, TypeDrawCell ATypeCell, StringView ATexteCellule, StringView ATexteTape,
                      uint8_t APonderation, bool AApproche);
  const std::vector<TMatchParse>& Correspondances() const { return FCorrespondances; }

private:
  // The first pass over a column of texts; answers the row of the typed text's kind that the
  // pass kept, if any (the last one before the decisive row).
  const TypeInfosCell* PremierePasseTextes(const std::vector<TypeInfosCell>& ACellules, StringView ATape,
                                           TypeDrawCell AGenreTape);
  bool APonderation4() const;
  TMatchParse Choisir(size_t ANombreCellules) const;

  std::vector<TMatchParse> FCorrespondances;
  // Where each method's candidate stands in the list; -1: none yet.
  std::array<int8_t, 7> FPlaces{-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace orv
