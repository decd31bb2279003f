#include "lists/panel/ZoneLibre.h"

#include "lists/panel/KBSkinListe.h"

namespace orv {

namespace {

// Without the leading and trailing characters up to the blank (codes 0 to 32).
String SansBlancs(StringView AValeur) {
  size_t debut = 0, fin = AValeur.size();
  while (debut < fin && AValeur[debut] <= u' ') ++debut;
  while (fin > debut && AValeur[fin - 1] <= u' ') --fin;
  return String(AValeur.substr(debut, fin - debut));
}

}  // namespace

void TInfosZoneLibre::SetCaption(StringView AValeur) {
  if (AValeur == FCaption) return;
  FCaption = SansBlancs(AValeur);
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
