/*
 * Runs a peer process offering the security service and connects an entity whose security cache
 * has already been loaded when Demarrer returns. The peer's role bits and the cache's role
 * argument come from the same constant, which is how the cache finds its interlocutor. Tests then
 * act on FCache or the screens and check the effect through the peer's output, read one line at a
 * time by LignePair or drained by LignesPair. Both consume what they read, so the order of these
 * calls matters.
 */
#include "screens/tests/ServeurSecuriteEssai.h"

#include "administration/DeclarerClassesAdministration.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/DeclarerClasses.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/environnement/InformationApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/TournerBoucle.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace orv::test {

// Member initialisers run before the body, so FAttente, FGestion and FVerrou exist before the
// classes are registered.
ServeurSecuriteEssai::ServeurSecuriteEssai()
    : FAttente(Creer<TAttenteApplicationVcl>(true, BoucleEssais()).get()), FVerrou(Creer<TVerrouServeurEssai>()) {
  DeclarerClassesFondation();
  DeclarerClassesSysteme();
  DeclarerClassesComm();
  DeclarerClassesApplication();
  DeclarerClassesBaseDonnees();
  DeclarerClassesUtilisateurs();
  DeclarerClassesAdministration();
  DeclarerServicesServeurDonneesEssai();
  TServicesApplication::SetBouclePrincipaleEnCours(true);
}

ServeurSecuriteEssai::~ServeurSecuriteEssai() {
  // The entity goes first, while the peer is still running, and the loop then turns for its full
  // limit before the process is stopped.
  if (FServeur) LibererEntite(FServeur);
  TournerBoucleJusqua(
      BoucleEssais(), [] { return false; }, 20);
  if (FPair) FPair->Arreter();
  FGestion->Terminer();
  TServicesApplication::SetBouclePrincipaleEnCours(false);
}

// A caller's list replaces the default instead of extending it, so it has to repeat "--securite",
// "1" to keep that option. Fatal failures only leave this function; the calling test has to check
// for them itself.
void ServeurSecuriteEssai::Demarrer(std::vector<std::string> AOptions) {
  // The server's interlocutor also plays role 2, the one the security cache looks for.
  int port = 0;
  ASSERT_NO_FATAL_FAILURE(
      DemarrerFauxServeurDonnees(FPair, port, FBase.Chemin(), AOptions, 256 | kRoleInterlocuteurSecurite));
  const Ref<IInformationApplication> console = Creer<TInformationApplication>(
      true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
  FServeur = CreerPossede<TServeurAnonymeEssai>(
      Ref<IFabriqueConnecteursServicesCommunication>(
          Creer<TFabriqueConnecteursClientsSockets>(
              AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
              .get()),
      0, u"{6A2E3B51-8C4D-4F72-A019-3D5C7B9E1F25}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
      u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), HorlogeEssai,
      &FServices);
  // The connection is complete once the interlocutor exists, and the next step dereferences it, so
  // the loop is turned until then or until the limit of 20000.
  ASSERT_TRUE(TournerBoucleJusqua(
      BoucleEssais(), [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
  ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
  ASSERT_EQ(LignePair("cle"), "cle");
  Ref<IServiceEditionServeurEssai> edition;
  ASSERT_TRUE(FServeur->TryGetServiceType(edition));
  const Guid session = edition->OuvrirSession();
  ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
      PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
      Guid::Litteral("{2B0C0D0E-1111-2222-3333-444455556667}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
      kIdentAdminServeurAnonyme, 0, 0, true, 0));
  FCache = TGestionASCacheParametresSecurite::Creer(*FServeur, static_cast<int32_t>(kRoleInterlocuteurSecurite));
  FCache->Actualiser();
  // Waiting for this line shows that the request reached the peer and also removes it from the
  // output, so a test that counts calls afterwards doesn't include the initial load.
  ASSERT_EQ(LignePair("securite GetParametres"), "securite GetParametres");
}

std::string ServeurSecuriteEssai::LignePair(const std::string& APrefixe) {
  for (int i = 0; i < 200; ++i) {
    const std::string ligne = FPair->LireLigne(5000);
    if (ligne.empty()) return {};
    if (ligne.rfind(APrefixe, 0) == 0) return ligne;
  }
  return {};
}

std::vector<std::string> ServeurSecuriteEssai::LignesPair(const std::string& APrefixe) {
  std::vector<std::string> lignes;
  // Reads until one comes back empty, so a line arriving after a gap longer than the limit of 300
  // is missed. Lines with another prefix are dropped: with "securite A", "cle", "securite B"
  // waiting, the prefix "securite" returns two lines and "cle" is lost.
  for (std::string ligne = FPair->LireLigne(300); !ligne.empty(); ligne = FPair->LireLigne(300))
    if (ligne.rfind(APrefixe, 0) == 0) lignes.push_back(ligne);
  return lignes;
}

}  // namespace orv::test
