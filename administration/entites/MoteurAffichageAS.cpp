/*
 * Links an entity's tabs to the entity itself: a user's change of display goes through the
 * entity's unlocking, and each refresh updates the tab collection, then redraws the control if
 * something changed. A tab cuts its icon into three pictures once, in SetIcone, and afterwards
 * just picks one from the tab's and the strip's state. Pictures come from a provider found in the
 * process-wide dictionary, on the main thread.
 */
#include "administration/entites/MoteurAffichageAS.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Thread.h"

namespace orv {

namespace {

// The parts are numbered normal 0, inactive 1, active 2, which is not the order of
// TypeImageOngletAS (active 1, inactive 2), so an enum value cannot serve as a part number.
constexpr int32_t kNombreEtatsIcone = 3;

Ref<IFournisseurImagesOngletsAS> FournisseurImages() {
  // Off the main thread the provider is not even looked up; SetIcone then records the name and
  // loads nothing.
  if (GetCurrentThreadId() != MainThreadID()) return nullptr;
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IFournisseurImagesOngletsAS>(true);
}

}  // namespace

TInstanciateurFrameAS::TInstanciateurFrameAS(TEntiteAdministrable* AEntite)
    : TObjetInterfacable(true), FEntite(AEntite) {}

TAffichageAS::TAffichageAS(StringView AIdentifiant, TEntiteAdministrable* AEntite,
                           const Ref<IInstanciateurFrameAS>& AInstanciateur)
    : TObjetAffichage(AIdentifiant), FInstanciateur(AInstanciateur), FEntite(AEntite) {
  // AAutorise is written just for a user's change on a display that has an entity; otherwise the
  // value the caller put there stands.
  OnQueryActivation = [this](TObjetAffichage&, bool AParUtilisateur, bool& AAutorise) {
    if (AParUtilisateur && FEntite != nullptr) AAutorise = FEntite->Deverrouiller();
  };
}

TOngletAS::TOngletAS(StringView AIdentifiant, TEntiteAdministrable* AEntite,
                     const Ref<IInstanciateurFrameAS>& AInstanciateur)
    : TAffichageAS(AIdentifiant, AEntite, AInstanciateur) {
  SetSousCollection(std::make_unique<TCollectionAffichage>(this));
}

void TOngletAS::SetIcone(StringView ANom) {
  // The name is stored before any loading, so Icone() gives the new name even when loading then
  // fails.
  FIcone = String(ANom);
  if (ANom.empty()) {
    FImageNormale = nullptr;
    FImageInactive = nullptr;
    FImageActive = nullptr;
    return;
  }
  const Ref<IFournisseurImagesOngletsAS> fournisseur = FournisseurImages();
  if (!fournisseur) return;
  const Ref<IImageOngletAS> complete = fournisseur->ChargerImage(ANom);
  // The three parts go to locals first: if one copy raises, no member has changed and the tab does
  // not mix old and new pictures.
  Ref<IImageOngletAS> normale = fournisseur->CopierEtat(*complete, 0, kNombreEtatsIcone);
  Ref<IImageOngletAS> inactive = fournisseur->CopierEtat(*complete, 1, kNombreEtatsIcone);
  Ref<IImageOngletAS> active = fournisseur->CopierEtat(*complete, 2, kNombreEtatsIcone);
  FImageNormale = std::move(normale);
  FImageInactive = std::move(inactive);
  FImageActive = std::move(active);
}

Ref<IImageOngletAS> TOngletAS::Image(TypeImageOngletAS AImage) const {
  switch (AImage) {
    case IOA_Active: return FImageActive;
    case IOA_Inactive: return FImageInactive;
    default: return FImageNormale;
  }
}

Ref<IImageOngletAS> TOngletAS::ImageAffichee(bool ABandeActive, bool ASurvole) const {
  return Image(ChoisirImageOngletAS(Actif, ABandeActive, EstCourant(), ASurvole));
}

// ---- TGestionActualisationMoteurAffichage

TGestionActualisationMoteurAffichage::TGestionActualisationMoteurAffichage(TEntiteAdministrable& AEntite)
    : TObjetInterfacable(false), FEntite(AEntite) {}

TGestionActualisationMoteurAffichage* TGestionActualisationMoteurAffichage::Creer(TEntiteAdministrable& AEntite) {
  std::unique_ptr<TGestionActualisationMoteurAffichage> objet =
      CreerPossede<TGestionActualisationMoteurAffichage>(AEntite);
  // The pointer is read before release() empties the unique_ptr; it stays valid as long as the
  // entity keeps its extension.
  TGestionActualisationMoteurAffichage* resultat = objet.get();
  AEntite.AjouterExtension(objet.release(), true, false, true);
  return resultat;
}

void TGestionActualisationMoteurAffichage::Actualiser() {
  TCollectionAffichage* onglets = FEntite.CollectionAffichage();
  IControleAffichage* controle = FEntite.ControleAffichage();
  if (!FEntite.EstAffichee() || onglets == nullptr || controle == nullptr) return;
  TypeChangementsUpdateCollectionAffichage changements;
  onglets->Update(&FEntite, changements);
  // The tabs are rebuilt from the objects: a tab whose object became visible or active (the
  // controller's tabs once logged in) is shown and can be clicked, one now hidden goes.
  if (!changements.EstVide()) controle->Rafraichir(false);
}

}  // namespace orv
