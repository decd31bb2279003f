// A text column for the grid's tests: each cell shows its column's name and
// its article ("Nom 3"), or a text a test gives for that article, over the
// span a test gives; or raises, when a test asks.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "lists/grid/InfoColonne.h"

namespace orv {

class TInfoColonneTexteEssai : public TInfoColonne {
public:
  TInfoColonneTexteEssai(StringView ANom, int32_t ALargeurDPI96, StringView ADefaultHint = u"");

  void InitialiserDefauts() override;
  String NomClasse() const override { return u"TInfoColonneTexteEssai"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;
  void DefinirTexte(uint32_t AArticle, StringView ATexte) { FTextes[AArticle] = String(ATexte); }
  // The span its cell of an article gives; none for the others.
  std::map<uint32_t, int32_t> ColSpans;
  // When set, completes each record after the text (kind, elements, looks...).
  std::function<void(uint32_t AArticle, TypeInfosCell& AInfos)> Remplir;
  // Its cells raise an Exception instead of filling their records.
  bool Lever = false;
  // When set, its cells fill no record: the column draws them itself with it.
  std::function<void(int32_t ARow, const TRect& ARect)> Dessiner;
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  // The creation rows it was asked to draw, in order.
  std::vector<int32_t> LignesCreation;
  void DessinerCelluleCreation(int32_t, int32_t ARow, const TRect&, TListZiZDrawState) override {
    LignesCreation.push_back(ARow);
  }
  // Whether its grid was marked collecting while it filled a record.
  bool CollecteVue = false;
  // Completes the grouped rows (none without).
  std::function<bool(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos)> SurCompleterCumul;
  bool CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) override;
  // How many times InitialiserDefauts ran, and whether the whole descriptor
  // existed then.
  int32_t Initialisations = 0;
  bool ToutConstruitALInitialisation = false;

private:
  std::map<uint32_t, String> FTextes;
  bool FConstruit = false;
};

}  // namespace orv
