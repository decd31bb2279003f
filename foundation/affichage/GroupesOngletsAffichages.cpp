/*
 * Keeps a tree of tabs and pages, refreshes its state and moves the current object of each level.
 * A collection owns its objects, and an object owns the collection of its pages; the links back up
 * are plain pointers, as are the dictionaries handed down from collection to object. Update runs
 * down the tree through the handlers and passes the changes back up, while activation first asks a
 * whole chain of objects and only then alters it. Dictionaries should be assigned before objects
 * are added, since Ajouter is what copies the pointers into an object.
 */
#include "foundation/affichage/GroupesOngletsAffichages.h"

#include <algorithm>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Casse.h"

namespace orv {

namespace {
bool ToujoursVisibles() { return OptionsLibrairies().AffichagesToujoursVisibles; }
}  // namespace

// ---- TCollectionAffichage ----

TCollectionAffichage::TCollectionAffichage(TObjetAffichage* AOwner) : FOwner(AOwner) {}

TCollectionAffichage::~TCollectionAffichage() {
  // Owned dictionaries go before the display objects, so the services in the extensions can still
  // reach those objects while being released. In return, the destructor of a display object must
  // not use Objets() or Extensions().
  LibererDictionnairesPropres();
  FObjetAffichageCourant = nullptr;
  FList.clear();
}

void TCollectionAffichage::LibererDictionnairesPropres() {
  // Shared dictionaries belong to someone else and are left alone; the callers overwrite the
  // pointers themselves.
  if (!FProprietaireDictionnaires) return;
  // Emptied first, so that services held by the extensions go while the objects dictionary,
  // which they may use, still exists.
  if (FExtensionsPossedees) FExtensionsPossedees->Vider();
  FExtensionsPossedees.reset();
  FDictionnaireObjetsPossede.reset();
  FExtensions = nullptr;
  FDictionnaireObjets = nullptr;
  FProprietaireDictionnaires = false;
}

void TCollectionAffichage::AffecterDictionnaires(TDictionnaireObjetParClasse* ADictionnaireObjets,
                                                 TDictionnaireExtensions* AExtensions) {
  // The arguments must not be dictionaries this collection owns, because those are freed before
  // the new pointers are stored.
  LibererDictionnairesPropres();
  FDictionnaireObjets = ADictionnaireObjets;
  FExtensions = AExtensions;
}

void TCollectionAffichage::AffecterDictionnaires(std::unique_ptr<TDictionnaireObjetParClasse> ADictionnaireObjets,
                                                 std::unique_ptr<TDictionnaireExtensions> AExtensions) {
  LibererDictionnairesPropres();
  FDictionnaireObjetsPossede = std::move(ADictionnaireObjets);
  FExtensionsPossedees = std::move(AExtensions);
  // The plain pointers mirror the owned ones, so the accessors work the same way for owned and
  // shared dictionaries.
  FDictionnaireObjets = FDictionnaireObjetsPossede.get();
  FExtensions = FExtensionsPossedees.get();
  FProprietaireDictionnaires = true;
}

int32_t TCollectionAffichage::Ajouter(std::unique_ptr<TObjetAffichage>& AObjet) {
  // A nil object is refused with -1 as well as a duplicate. Everything set through AObjet has to
  // come before the move into the list, which empties it.
  if (!AObjet || GetItemFromID(AObjet->Identifiant())) return -1;
  AObjet->FCollection = this;
  AObjet->FDictionnaireObjets = FDictionnaireObjets;
  AObjet->FExtensions = FExtensions;
  // Pages made with their object (before it had a collection) share its dictionaries from now on.
  if (AObjet->FSousCollection) AObjet->FSousCollection->AffecterDictionnaires(FDictionnaireObjets, FExtensions);
  FList.push_back(std::move(AObjet));
  return static_cast<int32_t>(FList.size()) - 1;
}

TObjetAffichage* TCollectionAffichage::GetItemFromIndex(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Nombre()) return nullptr;
  return FList[static_cast<size_t>(AIndex)].get();
}

TObjetAffichage* TCollectionAffichage::GetItemFromID(StringView AID) const {
  const String cle = MajusculesLocale(AID);
  for (const auto& objet : FList)
    if (MajusculesLocale(objet->Identifiant()) == cle) return objet.get();
  return nullptr;
}

int32_t TCollectionAffichage::IndexOf(const TObjetAffichage* AObjetAffichage) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == AObjetAffichage) return static_cast<int32_t>(i);
  return -1;
}

int32_t TCollectionAffichage::NombreVisibles() const {
  return static_cast<int32_t>(
      std::count_if(FList.begin(), FList.end(), [](const auto& AObjet) { return AObjet->Visible; }));
}

void TCollectionAffichage::Update(TObject* AContexte, TypeChangementsUpdateCollectionAffichage& AChangements) {
  AChangements = {};
  // The handlers run while the list is being walked, so they must not add objects to this
  // collection: growing the vector would invalidate the loop.
  for (const auto& element : FList) {
    TObjetAffichage& objet = *element;
    const bool visibleAvant = objet.Visible;
    const bool actifAvant = objet.Actif;
    // Handlers write captions straight into the object, so copies are needed to detect a change
    // afterwards.
    const String libelle = objet.Libelle;
    const String libelleCourt = objet.LibelleCourt;
    const String hint = objet.Hint;

    // Visibility starts from true and not from its present value, while activity is kept. A hidden
    // object without a handler is therefore shown again by the next update.
    TypeEtatObjetAffichage etat{.Visible = true, .Actif = objet.Actif, .ChangementForce = false};
    if (objet.OnMiseAJour) {
      objet.OnMiseAJour(AContexte, objet, etat);
      if (ToujoursVisibles()) etat.Visible = etat.Actif = true;
    }
    if (objet.Libelle != libelle || objet.LibelleCourt != libelleCourt || objet.Hint != hint)
      AChangements.Inclure(CUCA_Libelles);

    TCollectionAffichage* pages = objet.SousCollection();
    // Pages of a hidden or inactive tab are not refreshed; they keep their last state until the
    // tab is shown again. Otherwise they come first, because the tab's own visibility depends on
    // how many remain visible.
    if (pages && pages->Nombre() > 0 && etat.Visible && etat.Actif) {
      TypeChangementsUpdateCollectionAffichage changementsPages;
      pages->Update(AContexte, changementsPages);
      AChangements = AChangements + changementsPages;
      // A tab none of whose pages can be shown is hidden itself.
      etat.Visible = pages->NombreVisibles() > 0;
    }

    if (etat.Visible != visibleAvant || etat.Actif != actifAvant || etat.ChangementForce) {
      AChangements.Inclure(CUCA_Structure);
      TSetupObjetAffichage::SetActif(objet, etat.Actif);
      TSetupObjetAffichage::SetVisible(objet, etat.Visible);
    }
  }
  TObjetAffichage* courant = FObjetAffichageCourant;
  if (AChangements.Contient(CUCA_Structure) && courant && !(courant->Visible && courant->Actif)) {
    // With no other object available at this level, the current one stays current although it is
    // hidden or inactive.
    if (TObjetAffichage* suivant = courant->Suivant(true)) FObjetAffichageCourant = suivant;
  }
}

// ---- TObjetAffichage ----

TObjetAffichage::TObjetAffichage(StringView AIdentifiant) : TObjetInterfacable(false), FIdentifiant(AIdentifiant) {}

TObjetAffichage::~TObjetAffichage() = default;

void TObjetAffichage::SetSousCollection(std::unique_ptr<TCollectionAffichage> ACollection) {
  // The previous pages are destroyed here. An object not yet in a collection has nil dictionaries
  // to pass on; Ajouter supplies the real ones later.
  FSousCollection = std::move(ACollection);
  if (!FSousCollection) return;
  FSousCollection->FOwner = this;
  FSousCollection->AffecterDictionnaires(FDictionnaireObjets, FExtensions);
}

int32_t TObjetAffichage::IndexDansCollection() const { return FCollection ? FCollection->IndexOf(this) : -1; }

bool TObjetAffichage::EstCourant() const { return FCollection && FCollection->ObjetAffichageCourant() == this; }

TObjetAffichage* TObjetAffichage::Proprietaire() const { return FCollection ? FCollection->Owner() : nullptr; }

bool TObjetAffichage::EstAccessible() const {
  for (const TObjetAffichage* objet = this; objet; objet = objet->Proprietaire())
    if (!objet->Visible || !objet->Actif) return false;
  return true;
}

TObjetAffichage* TObjetAffichage::Suivant(bool AMemeNiveau) const {
  const auto autreDuNiveau = [this]() -> TObjetAffichage* {
    if (!FCollection) return nullptr;
    // The search starts at the first object, not after this one: in A, B, C, all available,
    // leaving B gives A.
    for (int32_t i = 0; i < FCollection->Nombre(); ++i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (objet != this && objet->Actif && objet->Visible) return objet;
    }
    return nullptr;
  };
  TObjetAffichage* parent = Proprietaire();
  if (!parent || AMemeNiveau) return autreDuNiveau();
  // Under an inaccessible parent no sibling could be reached either, so the search moves straight
  // up a level. The recursion ends at the root, which has no parent.
  if (parent->EstAccessible()) {
    if (TObjetAffichage* objet = autreDuNiveau()) return objet;
  }
  return parent->Suivant(false);
}

// ---- TGroupeDeTravail, TSetupObjetAffichage ----

TGroupeDeTravail::TGroupeDeTravail(StringView AIdentifiant, const TJeuxCouleurs& AJeuCouleurs)
    : TObjetAffichage(AIdentifiant), FJeuCouleurs(AJeuCouleurs) {}

void TSetupObjetAffichage::SetActif(TObjetAffichage& AObjetAffichage, bool AActif) {
  // The option is read at each call, so a change of it reaches an object only when its state is
  // next set.
  AObjetAffichage.Actif = AActif || ToujoursVisibles();
}

void TSetupObjetAffichage::SetVisible(TObjetAffichage& AObjetAffichage, bool AVisible) {
  AObjetAffichage.Visible = AVisible || ToujoursVisibles();
}

// ---- Activation ----

bool ActiverObjetAffichage(TObjetAffichage* AObjet, bool AAvecParents, bool AParametre) {
  if (!AObjet) return false;
  // The chain, deepest current descendant first, then AObjet, then its ancestors up to the root.
  std::vector<TObjetAffichage*> chaine;
  // Follows the current object of each level downwards, stopping at the first level without one.
  for (TObjetAffichage* objet = AObjet; objet->SousCollection() && objet->SousCollection()->ObjetAffichageCourant();)
    chaine.push_back(objet = objet->SousCollection()->ObjetAffichageCourant());
  // For tab T, page P and its current page Q, activating P with its parents gives Q, P, T. Both
  // passes read the chain backwards: T, P, Q.
  std::reverse(chaine.begin(), chaine.end());
  chaine.push_back(AObjet);
  if (AAvecParents)
    for (TObjetAffichage* parent = AObjet->Proprietaire(); parent; parent = parent->Proprietaire())
      chaine.push_back(parent);

  // Every level may refuse before any changes: the topmost ancestor is asked first.
  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    TObjetAffichage& objet = **it;
    if (!objet.OnQueryActivation) continue;
    bool autorise = true;
    objet.OnQueryActivation(objet, AParametre, autorise);
    // No current object has been altered yet, so a refusal needs nothing undone.
    if (!autorise) return false;
  }

  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    TObjetAffichage& objet = **it;
    TCollectionAffichage* collection = objet.Collection();
    // An object outside a collection has no level to be current in, so it receives neither event
    // here.
    if (!collection) continue;
    // Each level leaves its whole current branch, so one activation can call a handler several
    // times. When T, P and Q are already current, activating them again calls OnDesactivation once
    // for T, twice for P and three times for Q.
    for (TObjetAffichage* quitte = collection->ObjetAffichageCourant(); quitte;
         quitte = quitte->SousCollection() ? quitte->SousCollection()->ObjetAffichageCourant() : nullptr) {
      if (quitte->OnDesactivation) quitte->OnDesactivation(*quitte, AParametre);
    }
    // Stored between the two events: OnDesactivation still sees the old current object, and
    // OnActivation already sees the new one.
    collection->SetObjetAffichageCourant(&objet);
    if (objet.OnActivation) objet.OnActivation(objet, AParametre, &objet == AObjet);
  }
  return true;
}

}  // namespace orv
