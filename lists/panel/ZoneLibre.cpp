#include "lists/panel/ZoneLibre.h"

#include "lists/panel/KBSkinListe.h"

namespace orv {

void TInfosZoneLibre::SetCaption(StringView AValeur) {
  if (AValeur == FCaption) return;
  FCaption = String(Trim(AValeur));
  Notifier();
}

void TInfosZoneLibre::SetVisible(bool AValeur) {
  if (AValeur == FVisible) return;
  FVisible = AValeur;
  Notifier();
}

void TInfosZoneLibre::Notifier() {
  // Off screen the next layout takes the change.
  if (FSkinListe->HandleAllocated() && FSkinListe->Visible()) FSkinListe->Reorganiser();
}

}  // namespace orv
