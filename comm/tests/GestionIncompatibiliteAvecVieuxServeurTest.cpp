/*
 * Checks how a mismatch between application versions is reported and judged. The first test fills
 * in an old server's host record by hand and has it turned, with the console's own information,
 * into an HTML list that a fake display records. The second compares two application descriptions
 * under given criteria and reads the verdict and its reason.
 */
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"

#include <gtest/gtest.h>

#include "comm/tcp/EnvoiHost.h"
#include "system/environnement/InformationApplication.h"

namespace orv {

namespace {

// Only version and kind vary between the applications made here; the product is the same, so it
// never decides a verdict.
Ref<IInformationApplication> InfoVieuxServeur(TypeVersion AVersion, TypeGenreApplicationKerbel AGenre) {
  return Ref<IInformationApplication>(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, AGenre, AVersion,
                                                                     uint8_t{1}, FRANCE, uint8_t{0}));
}

// Keeps the last message and counts the calls, so a case that should show nothing can be told from
// one that repeats the same text.
class TAfficheurVieuxServeurTest : public TObjetInterfacable, public IAfficheurMessageHtml {
  ORV_CLASSE(TAfficheurVieuxServeurTest, TObjetInterfacable, IAfficheurMessageHtml)
public:
  TAfficheurVieuxServeurTest() : TObjetInterfacable(true) {}
  void AfficherMessageHtml(StringView ATitre, StringView ADetails, int32_t AGenre) override {
    Titre = ATitre;
    Details = ADetails;
    Genre = AGenre;
    ++Appels;
  }
  String Titre, Details;
  int32_t Genre = 0;
  int Appels = 0;
};

TEST(GestionIncompatibiliteAvecVieuxServeur, TellsBothYearsUnderTheTitle) {
  auto afficheur = Creer<TAfficheurVieuxServeurTest>();
  TEnvoiHostServeurAncien host;
  host.FGenreProduit = PKB_OV;
  host.FGenreApplication = GAI_Controleur;
  host.FVersion = TypeVersion{2025, 1, 3};
  auto console = InfoVieuxServeur({2026, 4, 6, 0}, GAI_AdminServeurDonnees);

  // Only the first two numbers are shown: {2026, 4, 6, 0} gives 2026.4 and {2025, 1, 3} gives
  // 2025.1. The label follows the kind passed here, not the host's: the next call says Serveur
  // although host still holds GAI_Controleur.
  Creer<TGestionIncompatibiliteAvecVieuxServeur>(true, GAI_Controleur, console,
                                                 Ref<IAfficheurMessageHtml>(afficheur))
      ->SignalerIncompatibilite(host);
  EXPECT_EQ(afficheur->Titre, u"Les millésimes sont incompatibles");
  EXPECT_EQ(afficheur->Details,
            u"<ul><li>Client : Orvalis 2026.4</li>\r\n<li>Contrôleur : Orvalis 2025.1</li></ul>");
  EXPECT_EQ(afficheur->Genre, 2);

  Creer<TGestionIncompatibiliteAvecVieuxServeur>(true, GAI_ServeurDonnees, console,
                                                 Ref<IAfficheurMessageHtml>(afficheur))
      ->SignalerIncompatibilite(host);
  EXPECT_EQ(afficheur->Details, u"<ul><li>Client : Orvalis 2026.4</li>\r\n<li>Serveur : Orvalis 2025.1</li></ul>");
  // Without a message interface nothing is shown.
  Creer<TGestionIncompatibiliteAvecVieuxServeur>(true, GAI_Controleur, console, nullptr)->SignalerIncompatibilite(host);
  EXPECT_EQ(afficheur->Appels, 2);
}

TEST(GestionIncompatibiliteAvecVieuxServeur, VerdictFromTheRemoteApplicationsInformation) {
  TypeCriteresCompatibilite criteres;
  criteres.NombreNumeros = 3;
  // Accepted products and kinds are bit masks, with one bit per enumeration value.
  criteres.ProduitsAcceptes = 1u << PKB_OV;
  criteres.GenresAcceptes = 1u << GAI_ServeurDonnees;
  auto locale = InfoVieuxServeur({2025, 0, 5}, GAI_AdminServeurDonnees);
  auto distante = InfoVieuxServeur({2025, 0, 7}, GAI_ServeurDonnees);
  uint8_t raison = 0;
  // The versions differ by 7 - 5 = 2 in the third number. A gap of 2 is tolerated, so updating is
  // merely possible; with 1 it becomes mandatory.
  criteres.EcartPlus = 2;
  EXPECT_EQ(CompatibiliteAvecApplication(*locale, *distante, criteres, raison), CA_MiseAJourPossible);
  criteres.EcartPlus = 1;
  EXPECT_EQ(CompatibiliteAvecApplication(*locale, *distante, criteres, raison), CA_MiseAJourObligatoire);
  EXPECT_EQ(raison, kRaisonVersions);
  // The version gap is still too large here, yet the kind is the reason given: an unaccepted kind
  // takes precedence over versions.
  auto client = InfoVieuxServeur({2025, 0, 7}, GAI_Client);
  EXPECT_EQ(CompatibiliteAvecApplication(*locale, *client, criteres, raison), CA_ApplicationsIncompatibles);
  EXPECT_EQ(raison, kRaisonGenreNonAccepte);
}

}  // namespace

}  // namespace orv
