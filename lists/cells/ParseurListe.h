// The type-ahead matcher of the lists: given what the user typed in a list,
// the cell records of the column the list is sorted on and the kind of its
// cells, it tells which row matches best and how. The grid reaches it
// through one replaceable function: the matching rules are installed by the
// list tables; until then no row matches. GUI thread only.
#pragma once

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

// Only the first characters typed take part in a match.
inline constexpr size_t kLongueurMaxParseur = 20;

using TParseurListe =
    std::function<TMatchParse(StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell AGenre)>;

// The best match of ATexte (cut to kLongueurMaxParseur characters) among
// ACellules, cells of kind AGenre, by the installed matcher; no match
// (Index -1) when none is installed.
TMatchParse ParserListe(StringView ATexte, const std::vector<TypeInfosCell>& ACellules, TypeDrawCell AGenre);
// Installs the matcher (empty: none); answers the one it replaces.
TParseurListe InstallerParseurListe(TParseurListe AParseur);

}  // namespace orv
