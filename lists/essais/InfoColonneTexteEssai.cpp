#include "lists/essais/InfoColonneTexteEssai.h"

#include "platform/rtl/Format.h"

namespace orv {

TInfoColonneTexteEssai::TInfoColonneTexteEssai(StringView ANom, int32_t ALargeurDPI96, StringView ADefaultHint)
    : TAbstractInfoColonneBase(ANom, ALargeurDPI96, ADefaultHint) {
  FConstruit = true;
}

void TInfoColonneTexteEssai::InitialiserDefauts() {
  ++Initialisations;
  ToutConstruitALInitialisation = FConstruit;
}

bool TInfoColonneTexteEssai::GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) {
  const auto trouve = FTextes.find(AArticle);
  AInfos.FDrawCell = dwTexte;
  AInfos.FTexte = trouve != FTextes.end() ? trouve->second : Format(u"%s %d", {Nom, AArticle});
  return true;
}

}  // namespace orv
