// The panel's side of the developer's evaluation of its SurAccederHint
// handler: the hint a cell would show without the handler.
#include <utility>

#include "lists/panel/KBSkinListe.h"

namespace orv {

String TKBCustomSkinListe::HintAutomatiqueCellule(const TListCoord& ACellule) {
  // The handler is put back however the hint ends.
  struct TRetour {
    TSurAccederHintEvent& Evenement;
    TSurAccederHintEvent Garde;
    ~TRetour() { Evenement = std::move(Garde); }
  } retour{SurAccederHintEvt, std::move(SurAccederHintEvt)};
  SurAccederHintEvt = nullptr;
  THintInfo info;
  HintCellule(info, ACellule);
  return info.HintStr;
}

}  // namespace orv
