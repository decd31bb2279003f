/*
 * Applies the tab operations to the display model alone and resolves addresses such as
 * "onglet.page" to the object to activate. AfficherAdresse splits the address and finds the
 * visible tab, DescendreAdresse walks the levels below it, and the result decides what is
 * activated. The current object is kept by the collection, so the control holds only a pointer to
 * it and its own enabled flag.
 */
#include "foundation/affichage/ControleAffichage.h"

#include <vector>

#include "foundation/object/FabriqueurAdresseCollection.h"
#include "platform/rtl/Casse.h"

namespace orv {

TPageAdresse DescendreAdresse(TObjetAffichage& AOnglet, TCollectionAffichage& ACollection,
                              const std::vector<String>& AParties) {
  TObjetAffichage* present = &AOnglet;
  // Goes down one level with each step of present, to tell at the end whether the page is already
  // on the current chain.
  TObjetAffichage* parallele = ACollection.ObjetAffichageCourant();
  // An address with a tab alone skips the loop: Page is the tab and Atteinte stays false.
  bool atteinte = AParties.size() > 1;
  for (size_t i = 1; i < AParties.size() && atteinte; ++i) {
    TCollectionAffichage* pages = present->SousCollection();
    TObjetAffichage* suivant = nullptr;
    if (pages) {
      suivant = pages->GetItemFromID(AParties[i]);
      if (!suivant) suivant = pages->ObjetAffichageCourant();
    }
    parallele =
        parallele && parallele->SousCollection() ? parallele->SousCollection()->ObjetAffichageCourant() : nullptr;
    if (!suivant) atteinte = false;
    // Null when the level is missing, so Page may be used only if Atteinte is true.
    present = suivant;
  }
  return {present, atteinte, present != parallele};
}

TControleAffichageSansFenetre::TControleAffichageSansFenetre() : TObjetInterfacable(true) {}

void TControleAffichageSansFenetre::SetCollection(TCollectionAffichage* ACollection) {
  FCollection = ACollection;
  if (!FCollection || !FActif) return;
  const TObjetAffichage* courant = FCollection->ObjetAffichageCourant();
  if (courant && courant->Visible && courant->Actif) return;
  // When no object is visible, the current one is left as it was.
  for (int32_t i = FCollection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
    if (objet->Visible) {
      FCollection->SetObjetAffichageCourant(objet);
      return;
    }
  }
}

void TControleAffichageSansFenetre::SelectionnerOnglet(TObjetAffichage* AObjet) {
  ActiverObjetAffichage(AObjet, true, false);
}

void TControleAffichageSansFenetre::SetActif(bool AActif) {
  // Enabling only sets the flag; it makes no object current.
  FActif = AActif;
  if (!FActif && FCollection) FCollection->SetObjetAffichageCourant(nullptr);
}

void TControleAffichageSansFenetre::Rafraichir(bool) {}

TObjetAffichage* TControleAffichageSansFenetre::AfficherAdresse(StringView AAdresse, bool AForcer) {
  const std::vector<String> parties = TFabriqueurAdresseCollection::SplitAdresse(AAdresse);
  if (parties.empty() || !FCollection) return nullptr;

  // The tab: a visible object of that identifier, compared as the collection compares them.
  TObjetAffichage* onglet = FCollection->GetItemFromID(parties[0]);
  if (!onglet || !onglet->Visible) return nullptr;
  // Decided before the activation, which could change the answer. A tab already current gives null
  // and, unless forced, nothing below it is activated.
  TObjetAffichage* resultat = onglet->EstCourant() && !AForcer ? nullptr : onglet;

  const TPageAdresse page = DescendreAdresse(*onglet, *FCollection, parties);
  if (resultat) {
    // When some level leads nowhere, the tab itself is activated instead.
    if (page.Atteinte)
      ActiverObjetAffichage(page.Page, page.HorsChaineCourante, true);
    else
      ActiverObjetAffichage(onglet, true, true);
  }
  return resultat;
}

}  // namespace orv
