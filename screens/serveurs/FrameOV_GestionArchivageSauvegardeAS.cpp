/*
 * Binds the inherited backup and archive settings view to one administered server. Once the
 * controls exist, ApresCreation fetches the entity's backup client, subscribes it and then a relay
 * to the entity's refreshes, and hands the client to the base frame. The destructor withdraws both
 * subscriptions. The maker at the end builds a new frame on each call for the entity it was given.
 */
#include "screens/serveurs/FrameOV_GestionArchivageSauvegardeAS.h"

#include "administration/entites/ServeurAdministre.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/serveurs/EcrListeSauvegardesEtArchivesAS.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {

TFrameOVGestionArchivageSauvegardeAS::TFrameOVGestionArchivageSauvegardeAS(TComponent* AOwner,
                                                                           TGestionServeurAdministre& AEntite,
                                                                           THorloge AMaintenant)
    : TFicheCPArchivageEtSauvegarde(AOwner, std::move(AMaintenant)),
      FEntite(AEntite),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {}

void TFrameOVGestionArchivageSauvegardeAS::ApresCreation() {
  // 1.
  TFicheCPArchivageEtSauvegarde::ApresCreation();
  SetAlign(alClient);
  // 2. and 3.
  FGestionArchivage = FEntite.Get<TGestionASArchivageEtSauvegarde>();
  // The entity may give no backup client: the frame then stays without a source, and the
  // destructor tests the same pointer before unsubscribing.
  if (FGestionArchivage) {
    FEntite.AbonnerActualisation(Ref<IActualisable>(FGestionArchivage), true);
    FGestionArchivage->Actualiser();
    // 4.
    DefinirGestion(Ref<IAdminGestionArchivageSauvegarde>(FGestionArchivage));
  }
  // 5.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  // 6.
  BtnRestaurerBase->OnClick = [this](TComponent&) { AfficherListeSauvegardesEtArchives(FEntite); };
  DefinirActivationDansTitres(true);
  // 7. A server of another machine without its file service leaves the browse buttons idle.
  try {
    DefinirChoixRepertoire(FEntite.ChoisirRepertoire(false, TOpenOptions{}));
  } catch (const Exception&) {
    DefinirChoixRepertoire(nullptr);
  }
}

TFrameOVGestionArchivageSauvegardeAS::~TFrameOVGestionArchivageSauvegardeAS() {
  // The relay calls back into this frame, so it is withdrawn and cut before the frame goes. The
  // flags repeat those of the subscriptions: false for the relay, true for the client.
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
  if (FGestionArchivage) FEntite.DesabonnerActualisation(Ref<IActualisable>(FGestionArchivage), true);
}

TInstanciateurFrameOVGestionArchivageEtSauvegarde::TInstanciateurFrameOVGestionArchivageEtSauvegarde(
    TGestionServeurAdministre& AEntite)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite) {}

TControl* TInstanciateurFrameOVGestionArchivageEtSauvegarde::CreerFrame(TComponent* AOwner) {
  return &Creer<TFrameOVGestionArchivageSauvegardeAS>(*AOwner, FServeur);
}

}  // namespace orv
