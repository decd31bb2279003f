/*
 * Adapts the general e-mail sending frame to an administered server. Before the base frame is
 * built, two helpers take the sending service and the display options from the entity. The
 * constructor then subscribes a relay that reruns Actualiser, hands over the server's folder and
 * file choosers, and reads the modifier keys once. The destructor undoes the subscription.
 */
#include "screens/onglets/FrameAS_ConfigurationEnvoiEmailServeur.h"

#include "administration/entites/ServeurAdministre.h"
#include "platform/rtl/Exceptions.h"
#include "screens/communs/RelaisActualisation.h"
#include "users/sessions/AdminServeurAnonyme.h"

namespace orv {

namespace {

// The server's e-mail sending service; a server without one fails as any missing service does.
Ref<IServiceConfigurationSMTPServeur> ServiceEnvoiEmailsAS(TGestionServeurAdministre& AEntite) {
  Ref<IServiceConfigurationSMTPServeur> service = ServiceConfigurationSMTPServeur(AEntite);
  // Called only for the exception it raises, so that the base frame is not built on a null
  // service.
  if (!service) AEntite.GetService<IServiceConfigurationSMTPServeur>();
  return service;
}

int OptionsEnvoiEmailsAS(TGestionServeurAdministre& AEntite, bool AAvecArchives) {
  int options = kOptionEnvoiEmailImmediat | kOptionEnvoiEmailTitre;
  Ref<IDroitAdministrationServeur> droit;
  // The archives need three things: the caller asks for them, the entity yields a right, and that
  // right has bit 0. The order matters, since droit is filled by the call in the middle.
  if (AAvecArchives && AEntite.TryGetDroitAdministration(droit) && droit->DroitBit0())
    options |= kOptionEnvoiEmailArchives;
  return options;
}

}  // namespace

// The helpers receive AEntite and not FEntite, because the base class is constructed before the
// members are initialised.
TFrameASConfigurationEnvoiEmailServeur::TFrameASConfigurationEnvoiEmailServeur(
    TComponent* AOwner, TGestionServeurAdministre& AEntite, const Ref<ISessionsClientsHttp>& ASessionsHttp,
    const Ref<IAttente>& AAttente, bool AAvecArchives, const TModificateurs& AModificateurs)
    : TFrameConfigurationEnvoiEmailServeur(AOwner, AEntite.InformationApplication(), ASessionsHttp, AAttente,
                                           ServiceEnvoiEmailsAS(AEntite), OptionsEnvoiEmailsAS(AEntite, AAvecArchives)),
      FEntite(AEntite),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  SetAlign(alClient);
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  // A server of another machine without its file service leaves the browse buttons hidden.
  Ref<IGUIChoixRepertoire> repertoire;
  Ref<IGUIChoixFichier> fichier;
  try {
    repertoire = FEntite.ChoisirRepertoire(false, TOpenOptions{});
    fichier = FEntite.ChoisirFichier(false, TOpenOptions{});
  } catch (const Exception&) {
    // Both choosers are dropped together: if the folder one succeeds and the file one fails,
    // neither is kept.
    repertoire = nullptr;
    fichier = nullptr;
  }
  DefinirChoix(repertoire, fichier);
  // An empty AModificateurs means the real keyboard. Both keys must be down at the moment the
  // frame is built; pressing them later changes nothing.
  const TShiftState touches = AModificateurs ? AModificateurs() : ModificateursEnfonces();
  AfficherAnneePrecedenteToujours(touches.Contient(ssShift) && touches.Contient(ssCtrl));
}

// Asks the entity at each call instead of keeping a copy, so the answer follows the server's
// state.
bool TFrameASConfigurationEnvoiEmailServeur::ServeurEnService() { return FEntite.GetEtat() == ESA_EnService; }

TFrameASConfigurationEnvoiEmailServeur::~TFrameASConfigurationEnvoiEmailServeur() {
  // The relay's callback captures this, so it must be detached before the frame goes away.
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
}

TInstanciateurFrameConfigurationEnvoiEmailServeurOV::TInstanciateurFrameConfigurationEnvoiEmailServeurOV(
    TGestionServeurAdministre& AEntite, const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite), FSessionsHttp(ASessionsHttp), FAttente(AAttente) {}

TControl* TInstanciateurFrameConfigurationEnvoiEmailServeurOV::CreerFrame(TComponent* AOwner) {
  // The last argument is false, so a frame made here never gets the archives option, whatever the
  // administrator's rights.
  return &Creer<TFrameASConfigurationEnvoiEmailServeur>(*AOwner, FServeur, FSessionsHttp, FAttente, false);
}

}  // namespace orv
