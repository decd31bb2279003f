// The controller client over the TCP link against the server module in the same process, on a
// loopback port, both driven by one message loop; then the service, connector and module that
// plug it into the communication stack.
#include "comm/tcp/KbClientServeur.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "comm/channels/AdresseSocket.h"
#include "comm/tcp/CommunicationTcpServeur.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "comm/tests/AbonneEssai.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// An exception after which the communication must stop.
class EKbClientArretEssai : public EExceptionSerialisable, public IArretCommunicationNecessaire {
  // Naming IArretCommunicationNecessaire here is what sets this exception apart: the client shuts
  // the link down when a subscriber throws it, while a plain Exception passes through to the
  // caller.
  ORV_EXCEPTION_SERIALISABLE(EKbClientArretEssai, EExceptionSerialisable, IArretCommunicationNecessaire)
};

// Port 0 asks the system for a free port. The real one is then read back with PortEcoute once the
// server is active.
sockaddr_storage AdresseBouclageKbClient(uint16_t APort) {
  return AdresseSocketDeTexte(kFamilleIPv4, Format(u"127.0.0.1:%d", {APort}));
}

// Keeps the title of each message it is asked to show and drops the body, so a test can tell from
// Titres whether the user would have been warned.
class TAfficheurKbClientEssai : public TObjetInterfacable, public IAfficheurMessageHtml {
  ORV_CLASSE(TAfficheurKbClientEssai, TObjetInterfacable, IAfficheurMessageHtml)
public:
  TAfficheurKbClientEssai() : TObjetInterfacable(true) {}
  void AfficherMessageHtml(StringView ATitre, StringView, int32_t) override { Titres.emplace_back(ATitre); }
  std::vector<String> Titres;
};

// A port of the loopback nobody listens on.
uint16_t PortFermeKbClient() {
  TBoucleMessages boucle;
  TCommunicationTcpServeur serveur(boucle);
  serveur.SetAdresseServeur(AdresseBouclageKbClient(0));
  serveur.Activer();
  // Read while the server still listens. The port was free a moment ago and is released just
  // after, so a connection to it is refused.
  const uint16_t port = serveur.PortEcoute();
  serveur.Desactiver();
  return port;
}

// Server and client share FBoucle and one thread, so network traffic between them advances when
// the loop turns. Tests call Tourner to let it move, and call the handlers of the module directly
// when they want an event without any traffic.
class KbClient : public ::testing::Test {
protected:
  void SetUp() override {
    FServeur = std::make_unique<TCommunicationTcpServeur>(FBoucle);
    FServeur->SetAdresseServeur(AdresseBouclageKbClient(0));
    FServeur->GenreApplication = GAI_Controleur;
    FServeur->GenreProduit = PKB_OV;
    // While the local ident is still 0, the server sends the direct ident to the other end, which
    // completes the exchange Connecter waits for. With a local ident already set it sends nothing.
    FServeur->SurCommunicationPrete = [this](TypeIdentConnexion ALocal, TypeIdentConnexion ADirect, TypeIdentConnexion,
                                             TypeIdentConnexion) {
      if (ALocal == 0) FServeur->EnvoyerIdentConnexion(ADirect, 0, ADirect, 0, 0);
    };
    // FVersionServeur is read when the description is being filled, so a test can change it before
    // connecting and pass for a server of another version.
    FServeur->OnRemplirInfosHostServeur = [this](TCommunicationTcp&, TypeIdentConnexion,
                                                 TEnvoiHostServeurMinimal& AHost) { AHost.FVersion = FVersionServeur; };
    // The copy doubles as a signal: a non-empty FHost tells Connecter that the client's
    // description has arrived.
    FServeur->OnReceptionHostClient = [this](TypeIdentConnexion, TEnvoiHostClient& AHost) { FHostClient = AHost; };
    ASSERT_TRUE(FServeur->Activer());
    const Ref<IInformationApplication> info(Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminControleur, TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
    FAfficheur = Creer<TAfficheurKbClientEssai>();
    const Ref<IGestionIncompatibiliteAvecVieuxServeur> gestion(Creer<TGestionIncompatibiliteAvecVieuxServeur>(
        true, GAI_Controleur, info, Ref<IAfficheurMessageHtml>(FAfficheur)));
    FClient = Creer<TKbClient>(FBoucle, info, nullptr, gestion);
    // The server was bound to port 0, so its port is known only after Activer. The client's
    // address therefore has to be set after the server is started.
    FClient->SetAdresseServeur(AdresseBouclageKbClient(FServeur->PortEcoute()));
    FAbonne = Creer<test::TAbonneEssai>();
  }

  // Turns the loop until AFin holds or the delay runs out, then returns AFin evaluated once more,
  // so a timeout gives false unless the condition has come true meanwhile. The timer writes to a
  // local of this frame and must be removed before returning.
  bool Tourner(const std::function<bool()>& AFin, uint64_t ADelaiMs = 5000) {
    bool delaiEcoule = false;
    const auto minuterie = FBoucle.AjouterMinuterie(ADelaiMs, [&] { delaiEcoule = true; });
    FBoucle.ExecuterJusqua([&] { return delaiEcoule || AFin(); });
    FBoucle.SupprimerMinuterie(minuterie);
    return AFin();
  }

  // Subscribes the recorder directly and connects until the server's description has arrived.
  bool Connecter() {
    // The subscriber goes in before activation, otherwise the "Activation" line that tests expect
    // first would not reach it.
    FClient->SetAbonne(Ref<IAbonneCommunication>(FAbonne));
    FClient->SetActif(true);
    const bool connecte = Tourner([&] { return !FHostClient.FHost.empty() && FClient->IdentConnexionDirecte() != 0; });
    // The server's description follows the client's.
    Tourner([] { return false; }, 100);
    // The result was taken before the extra 100 ms, so it stays true even if the client drops the
    // link on reading the server's description. VieuxControleurRefuse relies on this.
    return connecte;
  }

  // Declared first, hence destroyed last, after the server and the client that were built on it.
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  std::unique_ptr<TCommunicationTcpServeur> FServeur;
  // Recent enough for the client to keep the link. Tests that expect an active client after
  // Connecter depend on this default.
  TypeVersion FVersionServeur{2026, 1};
  TEnvoiHostClient FHostClient;
  Ref<TAfficheurKbClientEssai> FAfficheur;
  Ref<TKbClient> FClient;
  Ref<test::TAbonneEssai> FAbonne;
};

// Checks the whole nominal path: activation, exchange of descriptions and ident, one round trip of
// bytes, then deactivation.
TEST_F(KbClient, ConnexionDecritLeClientEtOuvreLeCanal) {
  ASSERT_TRUE(Connecter());
  const TypeIdentConnexion ident = FClient->IdentConnexionDirecte();
  EXPECT_TRUE(FClient->EstActif());
  // Exactly these two lines in this order: the channel is announced after the activation, under
  // the ident the server gave.
  EXPECT_EQ(FAbonne->Lignes(), (std::vector<std::string>{"Activation", "Ouverture " + std::to_string(ident)}));
  EXPECT_EQ(FHostClient.FGenreApplication, GAI_AdminControleur);
  EXPECT_EQ(FHostClient.FGenreProduit, PKB_OV);
  EXPECT_EQ(FHostClient.FVersion, (TypeVersion{2026, 4, 6, 0}));
  EXPECT_EQ(FHostClient.FIdPoste, u"{}");
  EXPECT_FALSE(FHostClient.FVersionWindows.empty());
  // Bytes of the channel reach the server as a network order, then come back.
  TBytes recus;
  // Records what arrives and echoes it to the same ident, so a single send tests both directions.
  FServeur->ExecuterOrdreReseau = [&](TCommunicationTcp&, const sockaddr_in&, TypeIdentConnexion, TBytes& AOctets) {
    recus = AOctets;
    FServeur->EnvoyerOrdreReseau(ident, AOctets);
  };
  TBytes octets{1, 2, 3};
  FClient->EnvoyerDonnees(ident, octets, 9);
  // Two separate events are awaited: the report that the send was done, then the echo, which comes
  // back as a message.
  ASSERT_TRUE(FAbonne->Attendre("Envoi"));
  ASSERT_TRUE(Tourner([&] { return FAbonne->Messages.size() == 1; }));
  EXPECT_EQ(recus, (TBytes{1, 2, 3}));
  EXPECT_EQ(FAbonne->Messages[0], (TBytes{1, 2, 3}));
  // Deactivation is announced before SetActif returns; the loop needs no further turn.
  FClient->SetActif(false);
  EXPECT_EQ(FAbonne->Lignes().back(), "Desactivation");
}

// The link is not activated here. Channel 0 and the attachment point's channel are passed over in
// silence, while an ordinary channel such as 5 gets an error carrying its number and gravity 0.
TEST_F(KbClient, EnvoiSansEffetSurLesCanauxReservesOuLeLienInactif) {
  FClient->SetAbonne(Ref<IAbonneCommunication>(FAbonne));
  struct Cas {
    THandleCanal Canal;
    std::vector<std::string> Lignes;
  };
  const Cas cas[] = {
      {0, {}},
      {kCanalPointDAttache, {}},
      {5, {"Erreur 5 0 L'envoi de données est impossible car le module de communication est inactif."}},
  };
  for (const Cas& c : cas) {
    // A new recorder for each case, so that lines from the case before cannot satisfy or spoil the
    // comparison.
    FAbonne = Creer<test::TAbonneEssai>();
    FClient->SetAbonne(Ref<IAbonneCommunication>(FAbonne));
    TBytes octets{1};
    FClient->EnvoyerDonnees(c.Canal, octets, 3);
    EXPECT_EQ(FAbonne->Lignes(), c.Lignes) << c.Canal;
  }
}

// The text starts with a phrase chosen by the kind of error, then the system code in brackets. A
// kind without its own phrase gets the general one with both numbers, so eeLookup with EINVAL
// reads "(6, 22)". Gravity follows the code: reset, aborted and refused connections are passing
// errors, while ETIMEDOUT and EPIPE are fatal.
TEST(KbClientErreursSocket, TexteEtGravite) {
  struct Cas {
    TypeErreurSocket Genre;
    int Code;
    std::u16string Debut;
    TypeGraviteErreurCommunication Gravite;
  };
  const Cas cas[] = {
      {eeConnect, ECONNREFUSED, u"Échec de la connexion (111) : ", gecPonctuelle},
      {eeReceive, ECONNRESET, u"Échec de la réception de données (104) : ", gecPonctuelle},
      {eeReceive, ETIMEDOUT, u"Échec de la réception de données (110) : ", gecFatale},
      {eeSend, ECONNABORTED, u"Échec de l'envoi de données (103) : ", gecPonctuelle},
      {eeSend, EPIPE, u"Échec de l'envoi de données (32) : ", gecFatale},
      {eeDisconnect, ETIMEDOUT, u"Déconnexion (110) : ", gecFatale},
      {eeLookup, EINVAL, u"Erreur de communication TCP (6, 22) : ", gecPonctuelle},
  };
  for (const Cas& c : cas) {
    String texte;
    // Starts at a gravity that no case expects, so a call that left it untouched would fail the
    // test.
    TypeGraviteErreurCommunication gravite = gecIncompatibilite;
    DescriptionErreurSocket(c.Genre, c.Code, texte, gravite);
    // What follows the prefix is the system's own wording, so only its presence is checked.
    EXPECT_TRUE(texte.starts_with(c.Debut) && texte.size() > c.Debut.size()) << UTF8Encode(texte);
    EXPECT_EQ(gravite, c.Gravite) << UTF8Encode(texte);
  }
}

// A refused connection has no ident yet, so the error is reported on channel 0. The client then
// goes inactive by itself.
TEST_F(KbClient, ConnexionRefuseeSignaleeSurLeCanalZeroEtLienInactif) {
  FClient->SetActif(false);
  FServeur.reset();
  FClient->SetAdresseServeur(AdresseBouclageKbClient(PortFermeKbClient()));
  FClient->SetAbonne(Ref<IAbonneCommunication>(FAbonne));
  FClient->SetActif(true);
  // The wait is on the client turning inactive, since the refusal arrives through the loop and no
  // ident will ever come.
  ASSERT_TRUE(Tourner([&] { return !FClient->EstActif(); }));
  const std::vector<std::string> lignes = FAbonne->Lignes();
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0], "Activation");
  EXPECT_TRUE(lignes[1].starts_with("Erreur 0 0 Échec de la connexion (111) : ")) << lignes[1];
  EXPECT_EQ(lignes[2], "Desactivation");
}

// Calls the module's error handler directly on the live socket, once with a passing error and once
// with a fatal one. Both close the link; the gravity only changes the reported line.
TEST_F(KbClient, ErreurDeReceptionInjecteeFermeLeLien) {
  struct Cas {
    int Code;
    TypeGraviteErreurCommunication Gravite;
  };
  for (const Cas c : {Cas{ECONNRESET, gecPonctuelle}, Cas{ETIMEDOUT, gecFatale}}) {
    FAbonne = Creer<test::TAbonneEssai>();
    ASSERT_TRUE(Connecter());
    const TypeIdentConnexion ident = FClient->IdentConnexionDirecte();
    TCommunicationTcp& module = FClient->GetModule();
    int code = c.Code;
    module.SurErreurSocket(module, *FClient->GetModuleClient().GetSocketCommunication(), eeReceive, code);
    // The code goes in by reference and comes back as 0, which marks the error as dealt with.
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(FClient->EstActif());
    const std::vector<std::string> lignes = FAbonne->Lignes();
    // The closing comes before the error, and no "Desactivation" line follows, unlike after
    // SetActif(false).
    ASSERT_EQ(lignes.size(), 4u);
    EXPECT_EQ(lignes[2], "Fermeture " + std::to_string(ident));
    const std::string debut = "Erreur " + std::to_string(ident) + " " + std::to_string(static_cast<int>(c.Gravite)) +
                              " Échec de la réception de données (" + std::to_string(c.Code) + ") : ";
    EXPECT_TRUE(lignes[3].starts_with(debut)) << lignes[3];
  }
}

// The year alone does not decide: version 2019.4 of PKB_TELMORA is accepted while 2024 of PKB_OV
// and PKB_VARDEX is refused. For PKB_OV, 2024.0.3.1 is refused and 2025.0.1 passes.
TEST_F(KbClient, VieuxControleurRefuse) {
  struct Cas {
    TypeProduitKerbel Produit;
    TypeVersion Version;
    bool Refuse;
  };
  const Cas cas[] = {
      {PKB_OV, {2024, 0, 3, 1}, true}, {PKB_VARDEX, {2024}, true},      {PKB_OV, {2025, 0, 1}, false},
      {PKB_SOLVIRE, {2025}, false},    {PKB_TELMORA, {2019, 4}, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(EstVieuxServeur(c.Produit, c.Version), c.Refuse) << c.Produit;

  // Three cases are replayed over a real connection: a refused version, a recent one of the same
  // product, and an old one of a product that is not refused.
  for (const Cas& c : {cas[0], cas[2], cas[4]}) {
    FServeur->GenreProduit = c.Produit;
    FVersionServeur = c.Version;
    // Emptied because Connecter waits for a non-empty FHost; the description from the previous
    // turn would end that part of the wait too early.
    FHostClient = {};
    FAfficheur->Titres.clear();
    FAbonne = Creer<test::TAbonneEssai>();
    ASSERT_TRUE(Connecter());
    // A refusal shows in two ways: the link is dropped and one message is displayed. An accepted
    // server gives neither.
    EXPECT_EQ(FClient->EstActif(), !c.Refuse) << c.Produit;
    EXPECT_EQ(FAfficheur->Titres,
              c.Refuse ? std::vector<String>{u"Les millésimes sont incompatibles"} : std::vector<String>{});
    // Accepted cases leave the link open, so it is closed before the server changes product and
    // version.
    FClient->SetActif(false);
  }
}

TEST_F(KbClient, OrdresDUnAutreIdentIgnoresUneFoisLIdentConnu) {
  FClient->SetAbonne(Ref<IAbonneCommunication>(FAbonne));
  TCommunicationTcp& module = FClient->GetModule();
  TBytes octets{7};
  // Before the ident exchange, any ident is the link's.
  module.ExecuterOrdreReseau(module, sockaddr_in{}, 77, octets);
  // The recorded line holds the ident, then the number of bytes: 77, and one byte.
  EXPECT_EQ(FAbonne->Lignes(), std::vector<std::string>{"Reception 77 1"});
  ASSERT_TRUE(Connecter());
  const TypeIdentConnexion ident = FClient->IdentConnexionDirecte();
  FAbonne = Creer<test::TAbonneEssai>();
  FClient->SetAbonne(Ref<IAbonneCommunication>(FAbonne));
  // Refilled before each call, because the handler takes the bytes by modifiable reference and
  // what it leaves in them is not relied on.
  octets = {7};
  // Any value other than the known ident will do. The order is dropped without a line or an error.
  module.ExecuterOrdreReseau(module, sockaddr_in{}, ident + 1, octets);
  EXPECT_TRUE(FAbonne->Lignes().empty());
  octets = {7};
  module.ExecuterOrdreReseau(module, sockaddr_in{}, ident, octets);
  EXPECT_EQ(FAbonne->Lignes(), std::vector<std::string>{"Reception " + std::to_string(ident) + " 1"});
  // A subscriber that must stop the communication makes the link inactive; any other failure goes on.
  FAbonne->Reaction = [](const std::string& ALigne) {
    if (ALigne.starts_with("Reception")) throw Exception(u"autre");
  };
  octets = {7};
  // An ordinary exception from the subscriber comes back out of the handler unchanged, and the
  // link stays active.
  test::AttendreException<Exception>([&] { module.ExecuterOrdreReseau(module, sockaddr_in{}, ident, octets); },
                                     u"autre");
  EXPECT_TRUE(FClient->EstActif());
  FAbonne->Reaction = [](const std::string& ALigne) {
    if (ALigne.starts_with("Reception")) throw EKbClientArretEssai(u"arrêt");
  };
  octets = {7};
  // Here nothing is thrown to the caller: the exception is absorbed and turned into a
  // deactivation, which the subscriber hears as its last line.
  module.ExecuterOrdreReseau(module, sockaddr_in{}, ident, octets);
  EXPECT_FALSE(FClient->EstActif());
  EXPECT_EQ(FAbonne->Lignes().back(), "Desactivation");
}

// A disconnection with ident 0 means the channel had not been announced, so it becomes an error on
// channel 0. With an ident, such as 12, it is a plain closing.
TEST_F(KbClient, DeconnexionAvantIdent) {
  FClient->SetAbonne(Ref<IAbonneCommunication>(FAbonne));
  TCommunicationTcp& module = FClient->GetModule();
  module.SurDeconnexion(0);
  module.SurDeconnexion(12);
  EXPECT_EQ(FAbonne->Lignes(),
            (std::vector<std::string>{"Erreur 0 0 Le canal de communication a été ouvert et fermé aussitôt.",
                                      "Fermeture 12"}));
}

// ---- The service, the connector and the module

class KbClientService : public KbClient {
protected:
  // The recorder is added to the connector's subscribers instead of being set on the client, so
  // events reach it by way of the service and its queue.
  Ref<TConnecteurVclCS> Connecteur() {
    Ref<TConnecteurVclCS> connecteur(
        Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FClient), Ref<IAttente>(FAttente), nullptr));
    connecteur->GetAbonne()->Ajouter(Ref<IInterface>(FAbonne), false);
    return connecteur;
  }

  // Built on the fixture's loop, the same one that drives the server and the client.
  Ref<TAttenteApplicationVcl> FAttente = Creer<TAttenteApplicationVcl>(true, FBoucle);
};

// Unlike the tests above, where the subscriber is called during the event itself, notifications
// here wait until the service runs.
TEST_F(KbClientService, NotificationsExecuteesAuTourSuivantEtEtatCorrige) {
  Ref<TConnecteurVclCS> connecteur = Connecteur();
  Ref<IServiceCommunication> service = connecteur->Service();
  connecteur->Activer(true);
  EXPECT_TRUE(connecteur->EstActif());
  ASSERT_TRUE(Tourner([&] { return FClient->IdentConnexionDirecte() != 0 && !FHostClient.FHost.empty(); }));
  // Received while no turn runs: queued, then all executed in arrival order at the next turn.
  const TypeIdentConnexion ident = FClient->IdentConnexionDirecte();
  // Baseline of what the connection already produced; the later checks count from its end.
  const std::vector<std::string> avant = FAbonne->Lignes();
  TCommunicationTcp& module = FClient->GetModule();
  // Sizes 1, 2 and 3 make the arrival order readable in the recorded lines.
  for (uint8_t n : {1, 2, 3}) {
    TBytes octets(n, n);
    module.ExecuterOrdreReseau(module, sockaddr_in{}, ident, octets);
  }
  EXPECT_EQ(FAbonne->Lignes(), avant);
  service->Executer();
  const std::vector<std::string> lignes = FAbonne->Lignes();
  ASSERT_EQ(lignes.size(), avant.size() + 3);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(lignes[avant.size() + i], "Reception " + std::to_string(ident) + " " + std::to_string(i + 1));
  // A socket error makes the link inactive on its own: announced at the next turn.
  int code = ECONNRESET;
  module.SurErreurSocket(module, *FClient->GetModuleClient().GetSocketCommunication(), eeReceive, code);
  // The client has already gone inactive, yet the connector still reports active until the
  // service's next turn corrects its state and announces it.
  EXPECT_TRUE(connecteur->EstActif());
  service->Executer();
  EXPECT_FALSE(connecteur->EstActif());
  EXPECT_EQ(FAbonne->Lignes().back(), "Desactivation");
  connecteur->Detacher();
}

// Setting a server with a usable address and port also activates the connector; an incomplete one
// is merely remembered.
TEST_F(KbClientService, ModuleDefinitLeServeurEtActive) {
  Ref<TConnecteurVclCS> connecteur = Connecteur();
  const Ref<IGestionClient> gestion = TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur));
  // Recorded, neither resolved nor activated.
  gestion->EffacerServeur();
  // An empty name with a port, then a name with port 0: each lacks one half. The last call wins,
  // as GetAdresse and GetPort show.
  gestion->DefinirServeur(u"", 4000);
  gestion->DefinirServeur(u"nom.invalide.", 0);
  EXPECT_EQ(gestion->GetAdresse(), u"nom.invalide.");
  EXPECT_EQ(gestion->GetPort(), 0);
  EXPECT_FALSE(gestion->ConnecteurActif());
  EXPECT_TRUE(gestion->GetAdresseIp().empty());

  gestion->DefinirServeur(u"127.0.0.1", FServeur->PortEcoute());
  EXPECT_TRUE(gestion->ConnecteurActif());
  // The resolved address is given as four bytes in the order they are written, and the loopback
  // counts as local.
  EXPECT_EQ(gestion->GetAdresseIp(), (TBytes{127, 0, 0, 1}));
  EXPECT_TRUE(gestion->EstAdresseReseauLocal());
  ASSERT_TRUE(Tourner([&] { return FClient->IdentConnexionDirecte() != 0; }));
  EXPECT_TRUE(gestion->PatcherDonneesRecuesNonLues());
  gestion->ReidentifierSurReconnexion();
  gestion->DesactiverConnecteur();
  EXPECT_FALSE(gestion->ConnecteurActif());
  // Deactivating alone is not what is checked for the address: once the server is cleared, the
  // resolved bytes are gone and the address no longer counts as local.
  gestion->EffacerServeur();
  EXPECT_TRUE(gestion->GetAdresseIp().empty());
  EXPECT_FALSE(gestion->EstAdresseReseauLocal());
  connecteur->Detacher();
}

}  // namespace
}  // namespace orv
