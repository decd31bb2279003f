/*
 * Brings up everything a test of the base-file screens needs and takes it down again in a fixed
 * order. The constructor prepares process-wide state: class registrations, the main-loop flag and
 * the file choosers. Demarrer then launches the peer process, connects an entity to it over a
 * local socket, keys the channel, opens a session and builds FClient on that entity. Its steps
 * depend on each other, so the first failed assertion ends it. LignePair reads the peer's output,
 * which both Demarrer and the tests use to see what the peer received.
 */
#include "screens/tests/ServeurFichierBaseEssai.h"

#include "administration/DeclarerClassesAdministration.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/essais/Environnement.h"
#include "shell/DeclarerClassesApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/TournerBoucle.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv::test {

ServeurFichierBaseEssai::ServeurFichierBaseEssai() {
  DeclarerClassesFondation();
  DeclarerClassesSysteme();
  DeclarerClassesComm();
  DeclarerClassesApplication();
  DeclarerClassesBaseDonnees();
  DeclarerClassesUtilisateurs();
  DeclarerClassesAdministration();
  DeclarerServicesServeurDonneesEssai();
  TServicesApplication::SetBouclePrincipaleEnCours(true);
  FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get());
  // One FChoix object answers for both interfaces, so a test finds local and remote choices
  // recorded in the same place.
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFabriqueChoixFichiersLocaux::IID, IFabriqueChoixFichiersADistance::IID},
      Ref<IInterface>(FChoix->CommeIInterface()));
  FFenetres = std::make_unique<TEnregistrementFenetresEcrans>();
}

ServeurFichierBaseEssai::~ServeurFichierBaseEssai() {
  if (FServeur) LibererEntite(FServeur);
  // The predicate is never true, so the loop turns until its limit of 20, letting work queued by
  // the entity's release run before the peer and FGestion stop.
  TournerBoucleJusqua(
      BoucleEssais(), [] { return false; }, 20);
  // FPair is still null when a test never called Demarrer.
  if (FPair) FPair->Arreter();
  FGestion->Terminer();
  FFenetres.reset();
  // The extension dictionary outlives the fixture, so both entries are withdrawn here; otherwise
  // the next test would find this one's FChoix.
  for (const Guid& iid : {IFabriqueChoixFichiersLocaux::IID, IFabriqueChoixFichiersADistance::IID})
    TSingletonDictionnaireExtensions::SupprimerExtension(iid);
  TServicesApplication::SetBouclePrincipaleEnCours(false);
}

void ServeurFichierBaseEssai::Demarrer(const std::vector<std::string>& AOptions) {
  std::vector<std::string> options{"--ville", "Lyon", "--fichier-base", "1"};
  options.insert(options.end(), AOptions.begin(), AOptions.end());
  int port = 0;
  // A fatal assertion returns only from the function it is in, so this wrapper is what stops
  // Demarrer before it uses a port that was never filled in.
  ASSERT_NO_FATAL_FAILURE(DemarrerFauxServeurDonnees(FPair, port, FBase.Chemin(), options));
  const Ref<IInformationApplication> console = Creer<TInformationApplication>(
      true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
  FServeur = CreerPossede<TServeurFichierBaseEcransEssai>(
      Ref<IFabriqueConnecteursServicesCommunication>(
          Creer<TFabriqueConnecteursClientsSockets>(
              AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
              .get()),
      0, u"{6A2E4C81-0B3D-4F72-8E19-5D7C3B9A1F40}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
      u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), HorlogeEssai,
      &FServices);
  ASSERT_TRUE(TournerBoucleJusqua(
      BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
  ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
  // LignePair matches a prefix, but the equality also refuses anything after it: "cle x" would be
  // returned and then fail.
  ASSERT_EQ(LignePair("cle"), "cle");
  Ref<IServiceEditionServeurEssai> edition;
  ASSERT_TRUE(FServeur->TryGetServiceType(edition));
  const Guid session = edition->OuvrirSession();
  ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
      PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
      Guid::Litteral("{3C1D0E0F-1111-2222-3333-444455556666}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
      kIdentAdminServeurAnonyme, 0, 0, true, 0));
  FClient = TGestionASFichierBase::Creer(*FServeur, FFournisseur);
}

std::string ServeurFichierBaseEssai::LignePair(const std::string& APrefixe) {
  for (int i = 0; i < 200; ++i) {
    const std::string ligne = FPair->LireLigne(5000);
    // An empty read ends the search at once, so the 200 turns bound only a peer that keeps writing
    // other lines. Lines skipped on the way are consumed and no later call sees them.
    if (ligne.empty()) return {};
    if (ligne.rfind(APrefixe, 0) == 0) return ligne;
  }
  return {};
}

}  // namespace orv::test
