/*
 * Makes the services of a console that runs without windows: text messages, HTTP sessions, the
 * update client and the display of network events. The factories hand back counted interface
 * references and keep nothing themselves. The only state is a flag that pairs the installation of
 * the message service with its removal.
 */
#include "app/coeur/PartieGraphiqueConsole.h"

#include "foundation/affichage/GestionMessageSimpleTexte.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/AfficheurInformation.h"
#include "shell/miseajour/ClientBasNiveauSvcMaj.h"
#include "shell/miseajour/ClientSvcMaj.h"
#include "system/environnement/PersistanceParametresApplicatif.h"

namespace orv {

void TPartieSansFenetre::InstallerServiceMessages() {
  // A service already present is left in place and the flag stays false, so RetirerServiceMessages
  // will not remove it.
  if (TSingletonDictionnaireExtensions::Connait(IAfficheurInformation::IID)) return;
  EnregistrerPileGestionMessageSimple(Ref<IPileGestionMessageSimple>(
      Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(Creer<TGestionMessageSimpleTexte>().get())).get()));
  // Set only after registration has succeeded: if that throws, there is nothing to remove later.
  FServiceMessagesInstalle = true;
}

// A second call does nothing, as the first one clears the flag.
void TPartieSansFenetre::RetirerServiceMessages() {
  if (!FServiceMessagesInstalle) return;
  RetirerPileGestionMessageSimple();
  FServiceMessagesInstalle = false;
}

Ref<IPersistanceParametresApplicatifPartages> OuvrirParametresConfigClientsHttp(const String& AFichier) {
  return Ref<IPersistanceParametresApplicatifPartages>(
      TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1").get());
}

// The sessions receive the function OuvrirParametresConfigClientsHttp, not an opened file, so the
// file name comes from whoever calls it.
Ref<ISessionsClientsHttp> TPartieSansFenetre::CreerSessionsHttp(IInformationApplication& AInformation,
                                                                IDossierSpecial& ADossiers) {
  return Ref<ISessionsClientsHttp>(
      Creer<TSessionsClientsHttp>(true, AInformation, ADossiers, false, OuvrirParametresConfigClientsHttp).get());
}

Ref<IClientSvcMajSecondaire> TPartieSansFenetre::CreerClientSvcMaj(
    const Ref<IInformationApplication>& AInformation, const Ref<IAttente>& AAttente,
    const Ref<IPersistanceParametresApplicatif>& AFichierVersionne, const Ref<ISessionsClientsHttp>& ASessions) {
  // The low-level client comes first because the secondary client is built on it. It alone
  // receives the four services; the outer object gets nothing but this reference.
  const Ref<IClientBasNiveauSvcMaj> basNiveau(
      Creer<TClientBasNiveauSvcMajNonGraphique>(AInformation, AAttente, AFichierVersionne, ASessions,
                                                TypeParamClientSvcMaj::ParDefaut())
          .get());
  return Ref<IClientSvcMajSecondaire>(Creer<TClientSvcMajNonGraphiqueSecondaire>(basNiveau).get());
}

// The deferred treatments, the sessions and the wait service are part of the common signature, but
// the text display is built without them.
Ref<IGestionMessagesEvenementsReseau> TPartieSansFenetre::CreerAfficheurMessagesEvenementsReseau(
    const Ref<IGestionTraitementDiffere>&, const Ref<ISessionsClientsHttp>&, const Ref<IAttente>&) {
  return Ref<IGestionMessagesEvenementsReseau>(Creer<TAfficheurMessagesEvenementsReseauSimple>().get());
}

}  // namespace orv
