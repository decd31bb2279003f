// End to end over TCP against the fake network controller, started as a separate process: the
// console's client of the secret service of the bases reaches the controller's service through the
// proxies of its interlocutor, under the channel's key 1; the peer writes each request it serves
// ("secret <method position> cle <key>"). A description of the service that asks for key 2 keeps
// the service out of the console's proxies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "comm/tests/ServicesEssai.h"
#include "comm/tests/ServicesPairEssai.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

constexpr uint32_t kRolesConsoleSecretTcp = 0x400;
constexpr char kCle1SecretTcpHex[] = "636c652064652073657373696f6e";
const TBytes kCle1SecretTcp{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'};

class SecretChiffrementFauxControleur : public ::testing::Test {
protected:
  // The peer also publishes the test services: the console reads their descriptions.
  void SetUp() override {
    essais::DeclarerServicesEssai();
    essais::DeclarerServicesPairEssai();
  }
  void TearDown() override {
    FClientSecret = nullptr;
    if (FConsole) FConsole->Fermer();
    FConsole = nullptr;
    FClient = nullptr;
    if (FPair) FPair->Arreter();
  }

  bool Tourner(const std::function<bool()>& AFin) {
    const uint64_t limite = HorlogeMonotoneMs() + 15000;
    const auto minuterie = FBoucle.AjouterMinuterie(
        10, [] {}, true);
    FBoucle.ExecuterJusqua([&] { return AFin() || HorlogeMonotoneMs() > limite; });
    FBoucle.SupprimerMinuterie(minuterie);
    return AFin();
  }

  // Starts the peer on a free port with AArguments, connects the console to it, keys the channel
  // on both ends, fetches the controller's proxies and builds the client of the secret service.
  void Connecter(std::vector<std::string> AArguments) {
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    AArguments.insert(AArguments.begin(),
                      {test::ProgrammeFauxControleur(), "--port", std::to_string(port), "--cle1", kCle1SecretTcpHex});
    FPair = std::make_unique<test::ProcessusExterne>(AArguments);
    ASSERT_TRUE(FPair->Demarre());
    ASSERT_EQ(FPair->LireLigne(10000), "pret");

    const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
    const auto fabrique =
        Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
    const Ref<IInformationApplication> info(Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminControleur, TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
    const Ref<IGestionIncompatibiliteAvecVieuxServeur> gestion(
        Creer<TGestionIncompatibiliteAvecVieuxServeur>(true, GAI_Controleur, info, nullptr));
    FClient = Creer<TKbClient>(FBoucle, info, nullptr, gestion);
    const Ref<TConnecteurVclCS> connecteur =
        Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FClient.get()), attente,
                                Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())));
    FConsole = Creer<TInterlocuteurServiceCommunication>(
        kRolesConsoleSecretTcp,
        Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get())), nullptr, false);
    TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur.get()))
        ->DefinirServeur(u"127.0.0.1", static_cast<uint16_t>(port));

    Ref<IInterlocuteur> controleur;
    Tourner([&] {
      controleur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesServiceSecretChiffrement);
      return controleur != nullptr;
    });
    ASSERT_TRUE(controleur) << "the controller's declaration never came";
    ChiffrerCanal(controleur, kCle1SecretTcp);
    bool cle = false;
    ASSERT_TRUE(Tourner([&] { return cle || (cle = FPair->LireLigne(1) == "cle"); }))
        << "the controller never keyed its end";
    controleur->PreparerProxies(nullptr);
    FClientSecret = Creer<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(
        true, Ref<IFournisseurInterlocuteur>(Creer<TFournisseurInterlocuteur>(FConsole->Moi()).get()),
        kRolesServiceSecretChiffrement);
  }

  // The requests the peer noted since the last look.
  std::vector<std::string> Requetes() {
    std::vector<std::string> lignes;
    for (std::string ligne = FPair->LireLigne(200); !ligne.empty(); ligne = FPair->LireLigne(200))
      lignes.push_back(ligne);
    return lignes;
  }

  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  std::unique_ptr<test::ProcessusExterne> FPair;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<TKbClient> FClient;
  Ref<TGestionChiffrementAsymSecretChiffrementSymetriqueClient> FClientSecret;
};

// The generation gives two distinct working AES ciphers and the opaque blocks; a secret made
// through the peer and written to its block opens again through the peer with the same keys.
TEST_F(SecretChiffrementFauxControleur, GenerationEtReouvertureParLeControleur) {
  ASSERT_NO_FATAL_FAILURE(Connecter({}));
  TBytes empreinte{1}, blocClient{2}, blocSAV{3};
  TypeTableauChiffreurs chiffreurs;
  FClientSecret->GenererSecretChiffrementSymetrique(kTaillesClesSecret, kTailleIVSecret, SCC_CertificatConfigure,
                                                    empreinte, chiffreurs, blocClient, blocSAV);
  EXPECT_EQ(Requetes(), std::vector<std::string>{"secret 6 cle 1"});
  EXPECT_EQ(empreinte.size(), 20u);
  EXPECT_GT(blocClient.size(), 16u);
  EXPECT_GT(blocSAV.size(), 16u);
  EXPECT_NE(blocClient, blocSAV);
  const TBytes clair{'0', '6', ' ', '1', '2'};
  for (const Ref<IChiffreur>& chiffreur : chiffreurs) {
    ASSERT_TRUE(chiffreur);
    EXPECT_NE(dynamic_cast<TChiffreurAESSerialisable*>(chiffreur.get()), nullptr);
    EXPECT_EQ(chiffreur->DechiffrerOctets(chiffreur->ChiffrerOctets(clair)), clair);
  }
  EXPECT_NE(chiffreurs[0]->ChiffrerOctets(clair), chiffreurs[1]->ChiffrerOctets(clair));

  using TGestion = TGestionSecretChiffrementSymetrique;
  const auto nouveau = TGestion::CreerGestionSecretNouveau(FClientSecret, SCC_CertificatConfigure);
  const TBytes bloc = nouveau->EcrireBloc(0, SCC_CertificatActuel, 0);
  TypeChaineChiffreeSensible valeur;
  valeur.Chiffrer(u"06 12 34 56 78", *nouveau->ChiffreurEnVigueur(SD_Sensible));
  const auto relu = TGestion::CreerGestionSecretDepuisBloc(FClientSecret, bloc, 2, nullptr);
  EXPECT_EQ(Requetes(), (std::vector<std::string>{"secret 6 cle 1", "secret 3 cle 1"}));
  EXPECT_FALSE(relu->ChiffrementModifie());
  EXPECT_EQ(valeur.Dechiffrer(*relu->ChiffreurEnVigueur(SD_Sensible)), u"06 12 34 56 78");
  EXPECT_EQ(relu->Empreinte(), nouveau->Empreinte());
}

// A controller whose description of the service asks for key 2 is not given the keys of a base:
// its proxy is refused, the call raises and nothing reaches the peer.
TEST_F(SecretChiffrementFauxControleur, DescriptionDemandantLaCle2Refusee) {
  ASSERT_NO_FATAL_FAILURE(Connecter({"--secret-cle2", "1"}));
  const Ref<IInterlocuteur> controleur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesServiceSecretChiffrement);
  ASSERT_TRUE(controleur);
  EXPECT_FALSE(controleur->GetListeProxies()->ProxyRecense(IServiceChiffrementAsymSecretChiffrementSymetrique::IID));
  TBytes empreinte, blocClient, blocSAV;
  TypeTableauChiffreurs chiffreurs;
  test::AttendreException<EProxyNonRecense_GraveNePasIgnorer>(
      [&] {
        FClientSecret->GenererSecretChiffrementSymetrique(kTaillesClesSecret, kTailleIVSecret, SCC_CertificatConfigure,
                                                          empreinte, chiffreurs, blocClient, blocSAV);
      },
      u"Service non recensé {D2FFC42D-6ACA-466C-9E6F-3410BC025190}");
  EXPECT_EQ(Requetes(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orv
