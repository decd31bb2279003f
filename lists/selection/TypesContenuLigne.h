// The row record of the tree-shaped selection lists (families and sub-families, rights of a
// modification profile, user templates, profiles per planning): a row's kind and the reference of
// the object it shows, its level, what the user may do with it, the check state it starts with and
// the user's change to that state. The display table keeps the first eight fields.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "lists/selection/TypesListeSelec.h"
#include "platform/rtl/String.h"

namespace orv {

// The kind of a row, the subclass's choice; -1 is a special row, shown before all others.
using TypeGenreLigne = int32_t;
inline constexpr TypeGenreLigne cGenreLigneSpeciale = -1;
// The level of a row: 0 for a top row, 1 under a level-0 row, and so on.
using TypeIndentation = int32_t;

// What the user may do with a row (flag n is bit n of 16).
ORV_ENUMERATION(TypeFlagCliquabiliteLigne, uint8_t, cNonSelectionnable, cNonMultiSelectionnable, cCategorie,
                cCategorieNonMasquee, cDeployee, cSansEffetSurToutDeployer, cCumulableSiCheck, cEchoSelectionVersFils,
                cColonneCocheRecuperable, cElementMasque, cSelectionImposee, cSpecialeNonExclusive);
using TypeCliquabiliteLigne = KbSet<TypeFlagCliquabiliteLigne, cNonSelectionnable, cSpecialeNonExclusive>;
static_assert(sizeof(TypeCliquabiliteLigne) == 2);

// The user's change to a row's initial check: chosen, removed, or none.
ORV_ENUMERATION(TypeSelectionLigne, uint8_t, cSelectionPlus, cSelectionMoins, cSelectionInitiale);

// Free data of a subclass; the integer 0 on a new row.
using TypeInfosLibres = std::variant<std::monostate, int64_t, double, bool, String>;

struct TypeContenuLigne {
  // Kept by the display table.
  uint32_t FValeurTri = 0;
  bool FEstVisible = false;
  uint32_t FChampParente = 0;
  bool FEstDeploye = false;
  bool FEstDeployable = false;
  int32_t FOrdreCreation = 0;
  String FStringTri;
  bool FCumulSansEsclave = false;
  // The row's reference (kind, number, complement, complement text) and its behaviour.
  TypeGenreLigne GenreLigne = 0;
  uint32_t NumeroRef = 0;
  uint32_t ComplementRef = 0;
  String ChaineComplementRef;
  TypeIndentation Indentation = 0;
  TypeCliquabiliteLigne Cliquabilite{};
  TypeSelectionLigne Selection = cSelectionInitiale;
  TypeEtatCoche CheckInitiale = cEtatDecoche;
  TypeInfosLibres InfosLibres{int64_t{0}};
  int32_t NbSousNoeudsSelectionnables = 0;

  // Same reference: the four reference fields equal, the text compared exactly.
  bool MemeRefQue(const TypeContenuLigne& AA) const {
    return GenreLigne == AA.GenreLigne && NumeroRef == AA.NumeroRef && ComplementRef == AA.ComplementRef &&
           ChaineComplementRef == AA.ChaineComplementRef;
  }
  bool A(TypeFlagCliquabiliteLigne AFlag) const { return Cliquabilite.Contient(AFlag); }
};
// The free data is the subclass's alone: it is copied with the record, never compared or stored by
// field.
ORV_ENREGISTREMENT(TypeContenuLigne, FValeurTri, FEstVisible, FChampParente, FEstDeploye, FEstDeployable,
                   FOrdreCreation, FStringTri, FCumulSansEsclave, GenreLigne, NumeroRef, ComplementRef,
                   ChaineComplementRef, Indentation, Cliquabilite, Selection, CheckInitiale,
                   NbSousNoeudsSelectionnables);

// The reference of a row, kept across a rebuild of the rows.
struct TypeInfoSelectionBalaise {
  uint32_t NumeroRef = 0;
  TypeGenreLigne GenreLigne = 0;
  uint32_t ComplementRef = 0;
  String ChaineComplementRef;
};

// The text of a cell; told that a row was expanded or collapsed; completes a search key made of a
// reference number; the sort text of a row and the index of its prefix; a row comparison.
using TypeMethodeGetTexteChamp =
    std::function<String(uint32_t ANumeroArticle, const TypeContenuLigne& ALigne, int32_t ACol)>;
using TypeMethodeSurDeploiementArticle =
    std::function<void(uint32_t ANumeroArticle, const TypeContenuLigne& ALigne, bool AValeur)>;
using TypeMethodeRemplirContenuRef = std::function<void(TypeContenuLigne& ALigne, uint32_t ANumeroRef)>;
using TypeMethodeGetString = std::function<String(const TypeContenuLigne& ALigne, uint8_t& AIndicePrefixe)>;
using TComparaisonContenuLigne =
    std::function<int32_t(const TypeContenuLigne& AA, const TypeContenuLigne& AB, int32_t ACol)>;

}  // namespace orv
