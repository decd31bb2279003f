#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "administration/entites/ErreursActivationDesactivationOVServeur.h"
#include "administration/entites/ErreursActivationDesactivationServeur.h"
#include "administration/entites/ExceptionsASAuthentification.h"
#include "administration/entites/ExceptionsAdministrationADistance.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/LigneDeCommande.h"

namespace orv {
namespace {

TBytes Ecrire(const std::exception& AException) {
  TBytesStream flux;
  auto ecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  EcrireException(static_cast<IBinaryFormatter&>(*ecrivain), AException);
  return flux.Bytes();
}

[[noreturn]] void LireEtRelancer(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  LireEtRelancerException(static_cast<IBinaryFormatter&>(*lecteur));
}

std::string Hexa(const TBytes& AOctets) {
  std::string texte;
  char octet[3];
  for (uint8_t o : AOctets) {
    std::snprintf(octet, sizeof octet, "%02x", o);
    texte += octet;
  }
  return texte;
}

TEST(ErreursActivation, ConnectedClientsTravelWithTheServerNameAndFiveCounts) {
  TypeDecompteSessions compte{2, 1, 3, 4, 5, 6};
  EErreurArretMiseEnServiceClientsConnectes erreur(u"Lycée", compte);
  erreur.SetMessage(u"?");
  const TBytes octets = Ecrire(erreur);
  // Pinned: the message, the title, the recoverable flag, the name, then NbClientsLourd,
  // NbServeursHttp, NbServicesWeb, NbRelais and NbServeurs (the data-exchange count stays home).
  EXPECT_EQ(Hexa(octets),
            "29000000"  // the class name, upper-cased
            "4545525245555241525245544d495345454e53455256494345434c49454e5453434f4e4e4543544553"
            "01000000"  // the message
            "3f"
            "00000000"  // no title
            "01"        // recoverable
            "06000000"  // "Lycée"
            "4c7963c3a965"
            "02000000"    // heavy clients
            "01000000"    // HTTP servers
            "03000000"    // web services
            "05000000"    // relays
            "06000000");  // servers
  try {
    LireEtRelancer(octets);
  } catch (const EErreurArretMiseEnServiceClientsConnectes& lue) {
    EXPECT_EQ(lue.ClassType(), EErreurArretMiseEnServiceClientsConnectes::StaticClassType());
    EXPECT_EQ(lue.NomServeurDonnees(), u"Lycée");
    EXPECT_EQ(lue.Message(), u"?");
    EXPECT_TRUE(lue.EstRecuperable());
    EXPECT_EQ(lue.DecompteSessions(), (TypeDecompteSessions{2, 1, 3, 0, 5, 6}));
    return;
  }
  FAIL() << "not read back as itself";
}

TEST(ErreursActivation, ThePlacementErrorTravelsWithItsBaseAndDrive) {
  EErreurMiseEnServiceEmplacementBaseInaproprie erreur(u"Base sur un disque réseau", u"base.orv", true);
  try {
    LireEtRelancer(Ecrire(erreur));
  } catch (const EErreurMiseEnServiceEmplacementBaseInaproprie& lue) {
    EXPECT_EQ(lue.Message(), u"Base sur un disque réseau");
    EXPECT_EQ(lue.NomBase(), u"base.orv");
    EXPECT_TRUE(lue.DisqueReseau());
    EXPECT_TRUE(lue.EstRecuperable());
    return;
  }
  FAIL() << "not read back as itself";
}

TEST(ErreursActivation, ThePlanningQuestionCountsWhatIsStillConnected) {
  TypeDecompteSessions compte;
  compte.NbClientsLourd = 2;
  compte.NbServeursHttp = 1;
  compte.NbClientsEchangeData = 1;
  EErreurArretMiseEnServiceClientsConnectesServeurOV erreur(u"Lycée Jean Moulin", compte);
  EXPECT_EQ(erreur.Titre(), u"Arrêt du planning Lycée Jean Moulin");
  EXPECT_EQ(erreur.Message(),
            u"2 utilisateurs sont connectés au planning\r\nLe planning est publié par Orvalis.net\r\nOrvalis.Data "
            u"est connecté\r\n\r\nConfirmez-vous l'arrêt de la mise en service ?");

  struct Cas {
    TypeDecompteSessions Compte;
    const char16_t* Attendu;
  };
  for (const Cas& cas : {Cas{{1, 0, 0, 0, 0, 0}, u"Un utilisateur est connecté au planning\r\n\r\n"},
                         Cas{{0, 0, 2, 0, 0, 0}, u"Le planning est publié par le service web\r\n\r\n"},
                         Cas{{0, 0, 0, 0, 3, 3}, u"\r\n"}})
    EXPECT_EQ(erreur.MessageQuestion(u"x", cas.Compte),
              String(cas.Attendu) + u"Confirmez-vous l'arrêt de la mise en service ?");
}

TEST(ErreursActivation, FixedTextsOfTheAdministrationExceptions) {
  EXPECT_EQ(ESAEchecAuthentification(u"").Message(), u"Identifiant ou mot de passe incorrect");
  EXPECT_EQ(ESAEchecAuthentification(u"Compte bloqué").Message(), u"Compte bloqué");
  EXPECT_EQ(ESANonAutorise(u"ignoré").Message(), u"Vos droits sont insuffisants.");
  EXPECT_EQ(ExceptionNecessiteBaseChargee(u"ignoré").Message(), u"La base doit être chargée !");
}

TEST(ErreursActivation, TheServersNamesAreKnownAndThePlanningClassIsLeftToTheConsole) {
  for (const char16_t* nom : {u"EErreurActivationDesactivationServeur",
                              u"EErreurActivationServeur",
                              u"EErreurDesactivationServeur",
                              u"EErreurRecuperableActivationServeur",
                              u"EErreurNonRecuperableActivationServeur",
                              u"EErreurRecuperableDesactivationServeur",
                              u"EErreurNonRecuperableDesactivationServeur",
                              u"EErreurMiseEnServiceEmplacementBaseInaproprie",
                              u"EErreurMiseEnServiceServeurDeconnecteDuControleur",
                              u"EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage",
                              u"EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule",
                              u"EErreurMiseEnServiceEmplacementArchivageEnLectureSeule",
                              u"EErreurMiseEnServiceBaseNonChargee",
                              u"EErreurMiseEnServiceFichierInaccessible",
                              u"EErreurMiseEnServiceBaseNonSauvee",
                              u"EErreurMiseEnServiceFichiersBaseInvalides",
                              u"EErreurMiseEnServiceFormatFichierInconnu",
                              u"EErreurMiseEnServiceArchiveOuverte",
                              u"EErreurMiseEnServiceMdPAdminNonValide",
                              u"EErreurMiseEnServiceServiceNTPresent",
                              u"EErreurMiseEnServiceServeurDonneesSansNomPublie",
                              u"EErreurMiseEnServiceParametresSecuriteIncorrects",
                              u"EErreurMiseEnServiceParametresDelegationsIncorrects",
                              u"EErreurArretMiseEnServiceClientEnModeExclusif",
                              u"EErreurArretMiseEnServiceClientsConnectes",
                              u"ExceptionNecessiteBaseChargee",
                              u"ESAEchecAuthentification",
                              u"ESANonAutorise"})
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(nom)) << UTF8Encode(nom);
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"EErreurArretMiseEnServiceClientsConnectesServeurOV"));
}

class GererErreur : public testing::Test {
protected:
  GererErreur() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
  }
  ~GererErreur() override {
    RetirerPileGestionMessageSimple();
    TLigneDeCommande::DefinirArguments({u"administration_tests"});
  }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>();
  TypeContexteActivation FActivation;
  TypeContexteDesactivation FDesactivation;
  String FIDAffichage;
};

TEST_F(GererErreur, AnActivationErrorIsShownWhenNotRecoverableAndNamesTheTabThatFixesIt) {
  struct Cas {
    std::unique_ptr<EErreurActivationServeur> Erreur;
    bool Montree;
    bool Resultat;
    const char16_t* IDAffichage;
    bool VerifierEmplacementBase;
  };
  Cas cas[5] = {
      {std::make_unique<EErreurMiseEnServiceBaseNonChargee>(u"Chargement", u"Pas de base"), true, false, u"", true},
      {std::make_unique<EErreurRecuperableActivationServeur>(u"Chargement", u"Pas de base"), false, false, u"", true},
      {std::make_unique<EErreurMiseEnServiceEmplacementBaseInaproprie>(u"Pas de base", u"b", false), true, true, u"",
       false},
      {std::make_unique<EErreurMiseEnServiceParametresDelegationsIncorrects>(u"Chargement", u"Pas de base"), true,
       false, u"DELEGUERAUTHENTIFICATION", true},
      {std::make_unique<EErreurMiseEnServiceEmplacementArchivageEnLectureSeule>(u"Chargement", u"Pas de base"), true,
       false, u"SAUVEGARDEETARCHIVAGE", true},
  };
  for (Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Erreur->ClassName()));
    const size_t avant = FMessages->Appels().size();
    FActivation = {};
    FIDAffichage.clear();
    EXPECT_EQ(c.Erreur->GererErreur(FActivation, FIDAffichage), c.Resultat);
    EXPECT_EQ(FIDAffichage, c.IDAffichage);
    EXPECT_EQ(FActivation.VerifierEmplacementBase, c.VerifierEmplacementBase);
    EXPECT_TRUE(FActivation.VerifierArchiveSauvegarde);
    ASSERT_EQ(FMessages->Appels().size(), avant + (c.Montree ? 1 : 0));
    if (!c.Montree) continue;
    const auto& appel = FMessages->Appels().back();
    EXPECT_FALSE(appel.AvecDelai);
    EXPECT_EQ(appel.Texte, u"Pas de base");
    EXPECT_EQ(appel.Titre, c.Erreur->Titre());
    EXPECT_EQ(appel.Genre, GM_Erreur);
  }
}

TEST_F(GererErreur, RunningAsTheServiceTheErrorClosesByItself) {
  TLigneDeCommande::DefinirArguments({u"serveur", u"-SVC"});
  EErreurArretMiseEnServiceClientEnModeExclusif erreur(u"Arrêt", u"Un client est en mode exclusif");
  EXPECT_FALSE(erreur.GererErreur(FDesactivation, FIDAffichage));
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  const auto& appel = FMessages->Appels()[0];
  EXPECT_TRUE(appel.AvecDelai);
  EXPECT_EQ(appel.Texte, u"Un client est en mode exclusif");
  EXPECT_EQ(appel.Titre, u"Arrêt");
  EXPECT_EQ(appel.Delai, 10000);
  EXPECT_EQ(appel.Genre, 3);
  EXPECT_EQ(appel.Boutons, 8);
  EXPECT_TRUE(appel.Modal);
  EXPECT_EQ(appel.Empilable, 0);
  EXPECT_FALSE(appel.TexteHTML);
}

TEST_F(GererErreur, TheConnectedClientsQuestionLetsTheAdministratorStopAnyway) {
  TypeDecompteSessions compte;
  compte.NbClientsLourd = 1;
  EErreurArretMiseEnServiceClientsConnectesServeurOV erreur(u"Lycée", compte);
  FMessages->Repondre({mrYes, mrNo});
  EXPECT_TRUE(erreur.GererErreur(FDesactivation, FIDAffichage));
  EXPECT_FALSE(FDesactivation.VerifierClients);
  FDesactivation = {};
  EXPECT_FALSE(erreur.GererErreur(FDesactivation, FIDAffichage));
  EXPECT_TRUE(FDesactivation.VerifierClients);
  ASSERT_EQ(FMessages->Appels().size(), 2u);
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Arrêt du planning Lycée");
  EXPECT_EQ(FMessages->Appels()[0].Texte, erreur.Message());
  EXPECT_EQ(FMessages->Appels()[0].Genre, GM_Confirmation);
}

}  // namespace
}  // namespace orv
