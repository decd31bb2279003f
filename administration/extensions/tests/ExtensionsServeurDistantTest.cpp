// The connection and publication clients against the fake data server over TCP. Connection: the
// server's link read through its service, a new port reaching the server and showing after the
// quick refreshes, and a connection the server answers with its question about the planning's
// former machine, which crosses the wire as a notification, waits for the main loop, and connects
// with the confirmation once answered yes. Publication: the server's refusal of the base's place
// rebuilt here as its own error, the retry with the check skipped, the backup failure it notifies on
// the way, and the stop it refuses while clients are connected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASConnexionServeur.h"
#include "administration/extensions/GestionASPublicationServeur.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/win/GestionnaireServices.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/FauxServeurDonneesEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

using TServeurConnexionEssai = test::TServeurAnonymeEssai;

// The administrator types Jean.Dupont and his password each time he is asked.
class TDialogueLoginDistantEssai : public TObjetInterfacable, public IDialogueLoginAS {
  ORV_CLASSE(TDialogueLoginDistantEssai, TObjetInterfacable, IDialogueLoginAS)
public:
  TDialogueLoginDistantEssai() : TObjetInterfacable(true) {}
  bool DemanderLoginEtMotDePasse(StringView, StringView, StringView, String& ALogin, String& AMotDePasse) override {
    ++FOuvertures;
    ALogin = u"Jean.Dupont";
    AMotDePasse = u"Secret!42";
    return true;
  }
  int FOuvertures = 0;
};

class ExtensionsServeurDistant : public test::TBoucleTraitementsEssai {
protected:
  ExtensionsServeurDistant() {
    gMaintenantEssai = 100000;
    test::DeclarerServicesServeurDonneesEssai();
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    TSingletonDictionnaireExtensions::AjouterExtensions({IDialogueLoginAS::IID},
                                                        Ref<IInterface>(FDialogue->CommeIInterface()));
  }
  ~ExtensionsServeurDistant() override {
    LibererEntite(FServeur);
    FGestion->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IDialogueLoginAS::IID);
    RetirerPileGestionMessageSimple();
  }

  // The fake server with its connection and publication services on a free port, an entity
  // connected to it, unlocked as after a login, and its connection client.
  void Demarrer() {
    int port = 0;
    ASSERT_NO_FATAL_FAILURE(test::DemarrerFauxServeurDonnees(
        FPair, port, FDossier.Chemin(), {"--ville", "Lyon", "--connexion-controleur", "1", "--publication", "1"}));
    const Ref<IInformationApplication> console = Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1, 0, 5}, 1, FRANCE, 0);
    FServeur = CreerPossede<TServeurConnexionEssai>(
        Ref<IFabriqueConnecteursServicesCommunication>(
            Creer<TFabriqueConnecteursClientsSockets>(
                AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(port))))
                .get()),
        0, u"{5C2E8A41-7B3D-4F60-9A1E-2D4C6B8E0F13}", FVerrou, FGestion, console, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console), test::HorlogeEssai,
        &FServices);
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    // The channel keyed on both sides and the session the server opened for this connection: what
    // the login gives, which this fake server leaves to its options and its edit service.
    ChiffrerCanal(FServeur->InterlocuteurServeur(), TBytes{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'p', 'o', 's', 't', 'e'});
    ASSERT_EQ(LignePair("cle"), "cle");
    Ref<test::IServiceEditionServeurEssai> edition;
    ASSERT_TRUE(FServeur->TryGetServiceType(edition));
    const Guid session = edition->OuvrirSession();
    ASSERT_TRUE(FServeur->GestionSessions()->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true, session,
        Guid::Litteral("{1A0B0C0D-1111-2222-3333-444455556666}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0));
    FServeur->SetVerrouille(false);
    FClient = TGestionASConnexionServeurOV::Creer(*FServeur);
  }

  // The peer's next line that starts with APrefixe (bounded).
  std::string LignePair(const std::string& APrefixe) {
    for (int i = 0; i < 200; ++i) {
      const std::string ligne = FPair->LireLigne(5000);
      if (ligne.empty()) return {};
      if (ligne.rfind(APrefixe, 0) == 0) return ligne;
    }
    return {};
  }
  // The tabs shown, in order.
  std::vector<String> Onglets() const {
    std::vector<String> onglets;
    for (const test::TypeAppelControleAffichage& appel : FControle->Appels)
      if (appel.Operation == test::TypeAppelControleAffichage::OA_Adresse) onglets.push_back(appel.Adresse);
    return onglets;
  }
  // Runs the queued treatments, the quick refreshes included (the manual clock moved past them).
  void Passes() {
    for (int i = 0; i < 200 && FGestion->ExisteTraitementsEnAttente(); ++i) {
      gMaintenantEssai += 100;
      FGestion->ExecuterTraitement(true);
    }
  }

  test::DossierTemporaire FDossier;
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente{Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get()};
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  Ref<TDialogueLoginDistantEssai> FDialogue = Creer<TDialogueLoginDistantEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  Ref<test::TControleAffichageEnregistreur> FControle = Creer<test::TControleAffichageEnregistreur>();
  std::unique_ptr<test::ProcessusExterne> FPair;
  std::unique_ptr<TServeurConnexionEssai> FServeur;
  TGestionASConnexionServeurOV* FClient = nullptr;
};

TEST_F(ExtensionsServeurDistant, ANewPortReachesTheServerAndShowsAfterTheQuickRefreshes) {
  Demarrer();
  FClient->Actualiser();
  EXPECT_EQ(FClient->GetEtatConnexion(), 0);
  EXPECT_EQ(FClient->GetPort(), 21200);
  EXPECT_FALSE(FClient->EstActif());

  FClient->SetPort(21201);
  EXPECT_EQ(LignePair("connexion SetPortTCP"), "connexion SetPortTCP 21201");
  Passes();
  EXPECT_EQ(FClient->GetPort(), 21201);
  EXPECT_EQ(LignePair("connexion GetParametresConnexion"), "connexion GetParametresConnexion");
}

TEST_F(ExtensionsServeurDistant, TheServersQuestionCrossesTheWireAndAYesConnects) {
  Demarrer();
  FClient->Actualiser();
  FClient->BasculerConnexion();
  EXPECT_EQ(LignePair("connexion SeConnecter"), "connexion SeConnecter Jean.Dupont mdp 00");
  // The question arrives as a notification and waits for the main loop (the quick refreshes run
  // meanwhile).
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau,
      [&] {
        FGestion->ExecuterTraitement(true);
        gMaintenantEssai += 100;
        return !FMessages->Appels().empty();
      },
      20000));
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_TRUE(FMessages->Appels()[0].AvecDelai);
  EXPECT_EQ(FMessages->Appels()[0].Texte,
            u"Lors de son dernier lancement ce planning était associé à un autre poste.\r\nLe lancement depuis ce "
            u"poste aura pour effet de réinitialiser le nom et l'adresse IP du poste associé (ancien nom = \"A\", "
            u"nouveau nom = \"B\" et ancienne IP = \"10.0.0.1\", nouvelle IP = \"10.0.0.2\").\r\nConfirmez-vous le "
            u"lancement ?");
  // The yes asked the login again and connected with the confirmation.
  EXPECT_EQ(FDialogue->FOuvertures, 2);
  EXPECT_EQ(LignePair("connexion SeConnecter"), "connexion SeConnecter Jean.Dupont mdp 10");
  Passes();
  EXPECT_EQ(FClient->GetEtatConnexion(), 2);
  EXPECT_TRUE(FClient->EstActif());

  FClient->BasculerConnexion();
  EXPECT_EQ(LignePair("connexion SeDeconnecter"), "connexion SeDeconnecter");
  Passes();
  EXPECT_EQ(FClient->GetEtatConnexion(), 0);
}

TEST_F(ExtensionsServeurDistant, PuttingInServiceRetriesWithoutThePlaceCheckAndTheBackupFailureShowsItsTab) {
  Demarrer();
  FServeur->SetControleAffichage(FControle.get());
  TGestionASPublicationServeurOV* publication = TGestionASPublicationServeurOV::Creer(*FServeur);
  publication->MettreEnService();
  EXPECT_EQ(LignePair("publication MettreEnService"), "publication MettreEnService 11");
  EXPECT_EQ(LignePair("publication MettreEnService"), "publication MettreEnService 01");
  // The refusal came back as its own error, which showed its message and skipped the check.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"La base est sur un lecteur réseau.");
  EXPECT_TRUE(publication->InfosEtatServeur().Actif);
  EXPECT_EQ(publication->InfosEtatServeur().IdentServeurDonnees, 77u);

  // The backup failure, notified on the way, shows its tab once the console is idle and the
  // putting in service is over (the wait of the remote call runs the idle treatments too), so
  // that the publication tab does not cover it.
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau,
      [&] {
        FGestion->ExecuterTraitement(false);
        return Onglets().size() == 2;
      },
      20000));
  EXPECT_EQ(Onglets(), (std::vector<String>{u"PARAMETRESCONNEXION", u"SAUVEGARDEETARCHIVAGE"}));

  // Clients connected: the administrator says no, nothing more is asked of the server.
  FMessages->Repondre({mrNo});
  publication->ArreterMiseEnService();
  EXPECT_EQ(LignePair("publication ArreterMiseEnService"), "publication ArreterMiseEnService 3 1");
  ASSERT_EQ(FMessages->Appels().size(), 2u);
  EXPECT_EQ(FMessages->Appels()[1].Genre, GM_Confirmation);
  EXPECT_TRUE(publication->InfosEtatServeur().Actif);
}

}  // namespace
}  // namespace orv
