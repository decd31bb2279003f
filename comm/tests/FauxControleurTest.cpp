// End to end against the fake network controller, started as a separate process: over the TCP
// link (controller client, its connector and the interlocutor over it) and over a local channel,
// the console learns the controller's interlocutor, both ends set key 1 and the worked-example
// call completes.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "app/environnement/InformationApplication.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "comm/tests/ServicesEssai.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

constexpr uint32_t kRolesControleurFaux = 8;
constexpr uint32_t kRolesConsoleFauxControleur = 0x400;
constexpr char kCle1FauxControleurHex[] = "636c652064652073657373696f6e";
const TBytes kCle1FauxControleur{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'};

bool TournerFauxControleur(TBoucleMessages& ABoucle, const std::function<bool()>& AFin, uint64_t ADelaiMs = 15000) {
  const uint64_t limite = HorlogeMonotoneMs() + ADelaiMs;
  const auto minuterie = ABoucle.AjouterMinuterie(
      10, [] {}, true);
  ABoucle.ExecuterJusqua([&] { return AFin() || HorlogeMonotoneMs() > limite; });
  ABoucle.SupprimerMinuterie(minuterie);
  return AFin();
}

class TAfficheurFauxControleur : public TObjetInterfacable, public IAfficheurMessageHtml {
  ORV_CLASSE(TAfficheurFauxControleur, TObjetInterfacable, IAfficheurMessageHtml)
public:
  TAfficheurFauxControleur() : TObjetInterfacable(true) {}
  void AfficherMessageHtml(StringView ATitre, StringView, int32_t) override { Titres.emplace_back(ATitre); }
  std::vector<String> Titres;
};

class FauxControleur : public ::testing::Test {
protected:
  void SetUp() override {
    essais::DeclarerServicesEssai();
    FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
    FFabrique = Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, FAttente, nullptr);
  }

  void TearDown() override {
    if (FConsole) FConsole->Fermer();
    FConsole = nullptr;
    FClient = nullptr;
    if (FPair) {
      FPair->Arreter();
      FPair.reset();
    }
  }

  // Starts the peer with AArguments after its program and waits for it to listen.
  void DemarrerPair(std::vector<std::string> AArguments) {
    AArguments.insert(AArguments.begin(), {ORV_FAUX_CONTROLEUR, "--cle1", kCle1FauxControleurHex});
    FPair = std::make_unique<test::ProcessusExterne>(AArguments);
    ASSERT_TRUE(FPair->Demarre());
    ASSERT_EQ(FPair->LireLigne(10000), "pret");
  }

  // Starts the peer on a free port with AArguments, then the console's controller client, its
  // connector and its interlocutor, pointed at the peer.
  void ConnecterTcp(std::vector<std::string> AArguments) {
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    AArguments.insert(AArguments.begin(), {"--port", std::to_string(port)});
    ASSERT_NO_FATAL_FAILURE(DemarrerPair(AArguments));
    const Ref<IInformationApplication> info(Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminControleur, TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
    FAfficheur = Creer<TAfficheurFauxControleur>();
    const Ref<IGestionIncompatibiliteAvecVieuxServeur> gestion(Creer<TGestionIncompatibiliteAvecVieuxServeur>(
        true, GAI_Controleur, info, Ref<IAfficheurMessageHtml>(FAfficheur)));
    FClient = Creer<TKbClient>(FBoucle, info, nullptr, gestion);
    const Ref<TConnecteurVclCS> connecteur =
        Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FClient.get()), FAttente,
                                Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())));
    CreerConsole(Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get())));
    TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur.get()))
        ->DefinirServeur(u"127.0.0.1", static_cast<uint16_t>(port));
  }

  void CreerConsole(const Ref<IConnecteurServiceCommunication>& AConnecteur) {
    FConsole = Creer<TInterlocuteurServiceCommunication>(kRolesConsoleFauxControleur, AConnecteur, nullptr, false);
  }

  // Waits for the controller's interlocutor, keys the channel on both ends and makes the
  // worked-example call: method 3 with "ab" and 5, answered 7 and True; or, AEchec, raised with
  // the controller's message.
  void AppelerExemple(bool AEchec = false) {
    Ref<IInterlocuteur> controleur;
    TournerFauxControleur(FBoucle, [&] {
      controleur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux);
      return controleur != nullptr;
    });
    ASSERT_TRUE(controleur) << "the controller's declaration never came";
    ChiffrerCanal(controleur, kCle1FauxControleur);
    bool cle = false;
    ASSERT_TRUE(TournerFauxControleur(FBoucle, [&] { return cle || (cle = FPair->LireLigne(1) == "cle"); }))
        << "the controller never keyed its end";
    const Ref<TInvocateurServiceInterlocuteur> invocateur = Creer<TInvocateurServiceInterlocuteur>(
        true, FConsole->Moi(), kTypeClientTous, controleur->GetIdCible(), FAttente, nullptr);
    TBytes requete{0x02, 0, 0, 0, 0x61, 0x62, 0x05, 0, 0, 0};
    TBytes reponse;
    const auto appel = [&] { invocateur->Invoquer(reponse, essais::IServiceExemple::IID, 3, requete, 0, false); };
    if (AEchec) {
      test::AttendreException(appel, u"échec de Compter");
      return;
    }
    appel();
    EXPECT_EQ(reponse, (TBytes{0x07, 0, 0, 0, 0x01}));
  }

  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente;
  Ref<TFabriqueInvocateursInterlocuteurs> FFabrique;
  std::unique_ptr<test::ProcessusExterne> FPair;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<TKbClient> FClient;
  Ref<TAfficheurFauxControleur> FAfficheur;
};

TEST_F(FauxControleur, AppelDeLExempleSurLeLienTcp) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({}));
  AppelerExemple();
  EXPECT_NE(FClient->IdentConnexionDirecte(), 0);
}

TEST_F(FauxControleur, LExceptionDuControleurRevientALAppelant) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({"--echouer", "1"}));
  AppelerExemple(true);
}

// The controller killed outright: the console sees its channel closed and withdraws its image.
TEST_F(FauxControleur, ControleurTueRetireSonImage) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({}));
  ASSERT_TRUE(TournerFauxControleur(
      FBoucle, [&] { return TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux) != nullptr; }));
  ASSERT_EQ(kill(FPair->Pid(), SIGKILL), 0);
  EXPECT_TRUE(TournerFauxControleur(
      FBoucle, [&] { return TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux) == nullptr; }));
}

// A controller of an older year makes the link inactive with the message; the next year's passes.
TEST_F(FauxControleur, MillesimeDuControleur) {
  struct Cas {
    const char* Version;
    bool Refuse;
  };
  for (const Cas& c : {Cas{"2024.0.3.1", true}, Cas{"2025.0.1.0", false}}) {
    SCOPED_TRACE(c.Version);
    ASSERT_NO_FATAL_FAILURE(ConnecterTcp({"--version", c.Version}));
    const bool fini = TournerFauxControleur(FBoucle, [&] {
      return !FAfficheur->Titres.empty() || TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux);
    });
    EXPECT_TRUE(fini);
    EXPECT_EQ(FAfficheur->Titres,
              c.Refuse ? std::vector<String>{u"Les millésimes sont incompatibles"} : std::vector<String>{});
    EXPECT_EQ(FClient->EstActif(), !c.Refuse);
    TearDown();
  }
}

TEST_F(FauxControleur, AppelDeLExempleSurUnCanalLocal) {
  test::DossierTemporaire temporaire;
  const std::string dossier = temporaire.Chemin().string();
  constexpr StringView nom = u"\\\\.\\pipe\\Kerbel\\Essai\\FauxControleur";
  DemarrerPair({"--canal", UTF8Encode(nom), "--dossier", dossier});
  const Ref<TConnecteurClientTubeNomme> connecteur = Creer<TConnecteurClientTubeNomme>(
      FAttente, nom, Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())),
      kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, kModeClientServeurDonnees, dossier);
  CreerConsole(Ref<IConnecteurServiceCommunication>(connecteur.get()));
  FConsole->ActiverConnecteur(true);
  AppelerExemple();
}

}  // namespace
}  // namespace orv
