// The TCP link module against its server side in the same process, on a loopback port, both
// driven by one message loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/ExceptionsReseau.h"
#include "comm/channels/TramesCanal.h"
#include "comm/tcp/CommunicationTcpClient.h"
#include "comm/tcp/CommunicationTcpServeur.h"
#include "comm/tests/AbonneEssai.h"
#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/loop/BoucleMessages.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// The time the client reads, moved by hand so that a long silence costs no waiting. The loop keeps
// the real clock, so its timers do not follow this value.
uint64_t gHorlogeTcpEssai = 1000;
uint64_t HorlogeTcpEssai() { return gHorlogeTcpEssai; }

// Port 0 lets the system pick a free port; PortEcoute then tells which one, once the server is
// active.
sockaddr_storage AdresseBouclageTcp(uint16_t APort) {
  return AdresseSocketDeTexte(kFamilleIPv4, Format(u"127.0.0.1:%d", {APort}));
}

// Both ends share FBoucle, so what depends on loop events advances only while Tourner runs it. The
// loop is declared first and therefore destroyed last, after the client and the server built on
// it.
class CommunicationTcpEssai : public ::testing::Test {
protected:
  void SetUp() override {
    FServeur = std::make_unique<TCommunicationTcpServeur>(FBoucle);
    FServeur->SetAdresseServeur(AdresseBouclageTcp(0));
    // The server program's part: each connection gets its ident record.
    FServeur->SurCommunicationPrete = [this](TypeIdentConnexion ALocal, TypeIdentConnexion ADirect,
                                             TypeIdentConnexion, TypeIdentConnexion) {
      // Without this answer the client would never get its ident, and ConnecterClient would run
      // until its delay. Nothing is sent when ALocal is not 0.
      if (ALocal == 0) FServeur->EnvoyerIdentConnexion(ADirect, 0, ADirect, 0, 0);
    };
    FServeur->OnReceptionHostClient = [this](TypeIdentConnexion, TEnvoiHostClient& AHost) {
      FHostsRecus.push_back(AHost.FGenreApplication);
    };
    ASSERT_TRUE(FServeur->Activer());
    FClient = std::make_unique<TCommunicationTcpClient>(FBoucle, &HorlogeTcpEssai);
    FClient->SetAdresseServeur(AdresseBouclageTcp(FServeur->PortEcoute()));
    FAbonne = Ref<test::TAbonneEssai>(Creer<test::TAbonneEssai>());
    FClient->AbonneCommunication = FAbonne;
    FClient->OnReceptionHostServeur = [this](TypeIdentConnexion, const sockaddr_in&, TEnvoiHostServeurMinimal&) {
      ++FHostsServeur;
      return true;
    };
  }

  // The timer wakes the loop even when no traffic comes, so a condition that stays false costs
  // ADelaiMs and no more. AFin is asked repeatedly and once more at the end, so a condition met
  // right at the deadline still counts; it must bear being called again.
  bool Tourner(const std::function<bool()>& AFin, uint64_t ADelaiMs = 5000) {
    bool delaiEcoule = false;
    const auto minuterie = FBoucle.AjouterMinuterie(ADelaiMs, [&] { delaiEcoule = true; });
    FBoucle.ExecuterJusqua([&] { return delaiEcoule || AFin(); });
    FBoucle.SupprimerMinuterie(minuterie);
    return AFin();
  }

  // Waits for the ident and for the server's description. FHostsServeur is not reset, so on a
  // second connection within one test the ident alone decides.
  bool ConnecterClient() {
    return FClient->Activer() && Tourner([&] { return FClient->IdentConnexionDirecte() != 0 && FHostsServeur > 0; });
  }

  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  std::unique_ptr<TCommunicationTcpServeur> FServeur;
  std::unique_ptr<TCommunicationTcpClient> FClient;
  Ref<test::TAbonneEssai> FAbonne;
  std::vector<TypeGenreApplicationKerbel> FHostsRecus;
  int FHostsServeur = 0;
};

TEST_F(CommunicationTcpEssai, IdentRecuPuisDescriptionsEchangees) {
  ASSERT_TRUE(ConnecterClient());
  const TypeIdentConnexion ident = FClient->IdentConnexionDirecte();
  EXPECT_NE(ident, 0u);
  EXPECT_EQ(FHostsRecus.size(), 1u);
  EXPECT_EQ(FAbonne->Lignes(), std::vector<std::string>{"Ouverture " + std::to_string(ident)});
  // A second record for this connection opens nothing more.
  FServeur->EnvoyerIdentConnexion(ident, 0, ident, 0, 0);
  // The client answers an ident record with its description, so a second description at the server
  // proves that the repeated record was handled before the openings are counted.
  Tourner([&] { return FHostsRecus.size() == 2; });
  EXPECT_EQ(FAbonne->Lignes().size(), 1u);
}

TEST_F(CommunicationTcpEssai, AdresseFigeeTantQueActif) {
  ASSERT_TRUE(FClient->Activer());
  const sockaddr_storage avant = FClient->AdresseServeur();
  // Activation alone freezes the address: the loop has not run yet and no ident has come.
  test::AttendreException<Exception>([&] { FClient->SetAdresseServeur(AdresseBouclageTcp(1)); },
                                     u"Impossible de modifier l'adresse après avoir activé la communication");
  EXPECT_EQ(std::memcmp(&avant, &FClient->AdresseServeur(), sizeof avant), 0);
}

TEST_F(CommunicationTcpEssai, ConfigReseauFixeLeTamponDeReception) {
  test::DossierTemporaire dossier;
  std::ofstream(dossier / "ConfigReseau.ini") << "[sockets]\r\nrcvbuf=64\r\n";
  // Set before the connection is made, since the receive size is expected on the socket that it
  // opens.
  FClient->DossierParametres = dossier.Sous("");
  ASSERT_TRUE(ConnecterClient());
  int32_t reception = 0;
  int32_t envoi = 0;
  FClient->GetTailleBuffersSocket(reception, envoi);
  // The file counts in units of 1024 bytes: 64 * 1024 = 65536.
  EXPECT_EQ(reception, 65536);
  int32_t r = 0;
  int32_t e = 0;
  // A folder without the file is no error: both sizes stay at 0.
  LireConfigReseau(dossier.Sous("absent"), r, e);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(e, 0);
}

TEST_F(CommunicationTcpEssai, SurveillanceLitAuSecondPassage) {
  ASSERT_TRUE(ConnecterClient());
  // An order the loop does not get to: it waits on the socket.
  int ordres = 0;
  FClient->ExecuterOrdreReseau = [&](TCommunicationTcp&, const sockaddr_in&, TypeIdentConnexion, TBytes&) { ++ordres; };
  const uint8_t octets[] = {1, 2, 3};
  FServeur->EnvoyerOrdreReseau(FClient->IdentConnexionDirecte(), octets);
  // Waits for the bytes by sleeping, 200 times 5 ms at most, because running the loop would read
  // the order and leave nothing for the surveillance to find.
  for (int i = 0; i < 200 && FClient->GetSocketCommunication()->OctetsEnAttente() == 0; ++i) usleep(5000);
  gHorlogeTcpEssai += 300001;
  // The first pass answers true and only notes the silence; the second reads the waiting order
  // itself, without the loop, and answers false.
  EXPECT_TRUE(FClient->SurveillerDerniereLectureSocket());
  EXPECT_EQ(ordres, 0);
  EXPECT_FALSE(FClient->SurveillerDerniereLectureSocket());
  EXPECT_EQ(ordres, 1);
}

TEST_F(CommunicationTcpEssai, RelaisEtConnexionsRelayees) {
  // Has to be in place before connecting: the genre travels in the description sent during the
  // handshake, and the server accepts the relayed idents below on the strength of it.
  FClient->OnRemplirInfosHostClient = [](TCommunicationTcp&, TypeIdentConnexion, TEnvoiHostClient& AHost) {
    AHost.FGenreApplication = GAI_Relais;
  };
  ASSERT_TRUE(ConnecterClient());
  ASSERT_TRUE(Tourner([&] { return FHostsRecus.size() == 1; }));
  std::vector<TypeIdentConnexion> supprimees;
  FServeur->SurSuppressionInfosDistant = [&](TypeIdentConnexion AIdent, TypeIdentConnexion) {
    supprimees.push_back(AIdent);
  };
  FClient->DemanderIdentConnexion(7, u"relayé 7", sockaddr_in{});
  FClient->DemanderIdentConnexion(8, u"relayé 8", sockaddr_in{});
  // The relay's own connection counts too: 1 direct and 2 relayed make 3.
  ASSERT_TRUE(Tourner([&] { return FServeur->TableClientConnecte()->Nombre() == 3; }));
  // The end of an unknown relayed client changes nothing.
  const int32_t inconnu = 999;
  FClient->EnvoyerOrdreRecord(FClient->IdentConnexionDirecte(), CM_NOTIFDECONNEXIONCLIENTPASSERELLE, &inconnu, 4);
  // A condition that is never met simply runs the loop for 200 ms, time for the server to handle
  // the order before the table is checked.
  Tourner([] { return false; }, 200);
  EXPECT_EQ(FServeur->TableClientConnecte()->Nombre(), 3u);
  EXPECT_TRUE(FClient->Connecte());
  FClient->Desactiver();
  ASSERT_TRUE(Tourner([&] { return FServeur->TableClientConnecte()->Nombre() == 0; }));
  // Losing the direct connection removes the two relayed clients with it, one notification each.
  // The total of 3 also shows that the unknown ident 999 notified nothing.
  EXPECT_EQ(supprimees.size(), 3u);
}

// Same request as in the relay test, but the client has not presented itself as a relay: the
// server ends the connection and keeps no entry.
TEST_F(CommunicationTcpEssai, OrdreDeRelaisRefuseHorsRelais) {
  ASSERT_TRUE(ConnecterClient());
  FClient->DemanderIdentConnexion(7, u"relayé 7", sockaddr_in{});
  ASSERT_TRUE(Tourner([&] { return !FClient->Actif(); }));
  EXPECT_EQ(FServeur->TableClientConnecte()->Nombre(), 0u);
  // Nothing is sent for an ident the server does not know.
  const uint8_t octets[] = {1};
  FServeur->EnvoyerOrdreReseau(12345, octets);
}

TEST_F(CommunicationTcpEssai, TrameSequenceurAccepteeUneFoisParLeClient) {
  ASSERT_TRUE(ConnecterClient());
  auto trameSequenceur = [] {
    // 8 bytes of signature with the version, 8 bytes of length, then 3 bytes of content left at
    // zero. The length field holds the size multiplied by kMultiplicateurLongueurTrame, not the
    // bare 3.
    TBytes trame(16 + 3, 0);
    const uint64_t signature = kSignatureKerbNet | kVersionTrameSequenceur;
    const uint64_t longueur = 3ULL * kMultiplicateurLongueurTrame;
    std::memcpy(trame.data(), &signature, 8);
    std::memcpy(trame.data() + 8, &longueur, 8);
    return trame;
  };
  TBufferDynamique* buffer = TBufferDynamique::Create();
  TPtrBufferDynamique tenu(buffer);
  buffer->Put(trameSequenceur());
  // The buffer is handed over directly, so the client needs no socket traffic to see the frame.
  FClient->TraiterBufferReception(*buffer, sockaddr_in{}, 0);
  EXPECT_TRUE(FAbonne->Attendre("Reception 1073741824 3"));
  // The bytes are identical to the first frame, so the refusal comes from what the client
  // remembers of it, not from the content.
  buffer->Put(trameSequenceur());
  try {
    FClient->TraiterBufferReception(*buffer, sockaddr_in{}, 0);
    ADD_FAILURE();
  } catch (const EMauvaisFormatEchangeDonneesException& e) {
    EXPECT_NE(e.Message().find(u"Tentative de connexion depuis une version plus récente."), String::npos);
  }
}

// A raw peer of the server sends AOctets once connected and reads whatever comes: whether the
// server closed its connection (bounded).
bool ServeurFermePairBrutEssai(TBoucleMessages& ABoucle, uint16_t APort, const TBytes& AOctets,
                               const std::function<bool(const std::function<bool()>&)>& ATourner) {
  // The callbacks are set before Ouvrir so that no event is missed. Received bytes are read and
  // dropped: only the closing matters, and it is seen through SurDeconnexion while ATourner runs
  // the loop.
  TSocketClient pair(ABoucle);
  pair.Adresse = u"127.0.0.1";
  pair.Port = APort;
  bool ferme = false;
  pair.SurDeconnexion = [&](TConnexionSocket&) { ferme = true; };
  pair.SurConnexion = [&](TConnexionSocket& ASocket) {
    ASocket.Envoyer(AOctets.data(), static_cast<int32_t>(AOctets.size()));
  };
  pair.SurLecture = [](TConnexionSocket& ASocket) {
    uint8_t tampon[4096];
    ASocket.Recevoir(tampon, sizeof tampon);
  };
  pair.Ouvrir();
  return ATourner([&] { return ferme; });
}

TEST_F(CommunicationTcpEssai, ServeurRefuseLaTrameSequenceur) {
  // A raw peer of the channel framing: the server closes its connection.
  TBytes trame(16 + 3, 0);
  const uint64_t signature = kSignatureKerbNet | kVersionTrameSequenceur;
  const uint64_t longueur = 3ULL * kMultiplicateurLongueurTrame;
  std::memcpy(trame.data(), &signature, 8);
  std::memcpy(trame.data() + 8, &longueur, 8);
  // The fixture's Tourner is passed as a lambda because the helper is a free function and cannot
  // reach it.
  EXPECT_TRUE(ServeurFermePairBrutEssai(FBoucle, FServeur->PortEcoute(), trame,
                                        [&](const std::function<bool()>& AFin) { return Tourner(AFin); }));
  EXPECT_EQ(FServeur->TableClientConnecte()->Nombre(), 0u);
}

// A frame header alone, announcing ALongueur bytes of content.
TBytes EnTeteTrameTcpEssai(int32_t ALongueur) {
  // Signature at offset 0, flag at 8, content length on 4 bytes at 9. No content follows, so a
  // receiver must either refuse the announced length or wait.
  TBytes entete(kTailleEnTeteTrameTcp, 0);
  const uint64_t signature = kSignatureKerbNet | kVersionPaquetTcp;
  std::memcpy(entete.data(), &signature, 8);
  entete[8] = kDrapeauContenuZlib;
  std::memcpy(entete.data() + 9, &ALongueur, 4);
  return entete;
}

TEST_F(CommunicationTcpEssai, TrameAnnonceeTropGrandePendantLaPoigneeDeMainRefusee) {
  // The client before its ident: a large announced frame is refused at once, not waited for.
  TBufferDynamique* buffer = TBufferDynamique::Create();
  TPtrBufferDynamique tenu(buffer);
  TypeIdentConnexion ident = 0;
  int32_t ordre = 0;
  TBytes donnees;
  buffer->Put(EnTeteTrameTcpEssai(kTailleMaxTrameAvantIdent + 1));
  test::AttendreException<EMauvaisFormatEchangeDonneesException>(
      [&] { FClient->ExtraireTrame(*buffer, 0, ident, ordre, donnees); },
      u"Les données reçues ont un format incorrect (Exception (Taille erronée !) pendant le décodage de l'ordre)");
  // The refusal also discards the header, so the second half of the test starts from an empty
  // buffer.
  EXPECT_TRUE(buffer->EstVide());
  // Once the handshake is over, the same frame is waited for.
  ASSERT_TRUE(ConnecterClient());
  buffer->Put(EnTeteTrameTcpEssai(kTailleMaxTrameAvantIdent + 1));
  // False means an incomplete frame: the header stays in the buffer to be read again when more
  // bytes come.
  EXPECT_FALSE(FClient->ExtraireTrame(*buffer, 0, ident, ordre, donnees));
  EXPECT_EQ(buffer->Taille(), static_cast<int64_t>(kTailleEnTeteTrameTcp));

  // The server, from a peer that sent no host description: the connection ends.
  EXPECT_TRUE(ServeurFermePairBrutEssai(FBoucle, FServeur->PortEcoute(), EnTeteTrameTcpEssai(kTailleMaxTrameTcp),
                                        [&](const std::function<bool()>& AFin) { return Tourner(AFin); }));
}

// The failed activation has to leave the second server inactive as well as throw.
TEST_F(CommunicationTcpEssai, PortOccupeActivationImpossible) {
  TCommunicationTcpServeur second(FBoucle);
  second.SetAdresseServeur(AdresseBouclageTcp(FServeur->PortEcoute()));
  EXPECT_THROW(second.Activer(), EActivationImpossible);
  EXPECT_FALSE(second.Actif());
}

// Refuses whatever address it is asked about, so the result does not depend on where the client
// connects from.
class FiltreTcpEssai : public IFiltreSockets {
public:
  bool AccepterAdresse(const sockaddr_storage&) override { return false; }
};

TEST_F(CommunicationTcpEssai, FiltreRefusePasDIdent) {
  auto filtre = std::make_shared<FiltreTcpEssai>();
  FServeur->Desactiver();
  // The filter is given at construction, hence a new server. It listens on a newly chosen port, so
  // the client's address has to be set again.
  FServeur = std::make_unique<TCommunicationTcpServeur>(FBoucle, filtre);
  FServeur->SetAdresseServeur(AdresseBouclageTcp(0));
  ASSERT_TRUE(FServeur->Activer());
  FClient->SetAdresseServeur(AdresseBouclageTcp(FServeur->PortEcoute()));
  int deconnexions = 0;
  FClient->SurDeconnexion = [&](TypeIdentConnexion) { ++deconnexions; };
  // Activation still succeeds: the refusal reaches the client afterwards, as a disconnection seen
  // by the loop.
  ASSERT_TRUE(FClient->Activer());
  EXPECT_TRUE(Tourner([&] { return deconnexions == 1; }));
  EXPECT_EQ(FClient->IdentConnexionDirecte(), 0u);
  EXPECT_EQ(FServeur->TableClientConnecte()->Nombre(), 0u);
}

TEST_F(CommunicationTcpEssai, ExceptionDuServeurInscriteAuJournal) {
  test::DossierTemporaire dossier;
  auto journal = Ref<TAdminServeurJournalEvenement>(Creer<TAdminServeurJournalEvenement>(true, dossier.Sous("")));
  // The server finds the journal through this shared dictionary, not through a parameter. The
  // entry is taken out again once the loop has run, so that later tests do not log into this
  // test's folder.
  TSingletonDictionnaireExtensions::AjouterExtensions({IAdminJournalEvenement::IID}, journal);
  FServeur->ExecuterOrdreReseau = [](TCommunicationTcp&, const sockaddr_in&, TypeIdentConnexion, TBytes&) {
    throw Exception(u"boum");
  };
  ASSERT_TRUE(ConnecterClient());
  const uint8_t octets[] = {1};
  FClient->EnvoyerOrdreReseau(FClient->IdentConnexionDirecte(), octets);
  // The exception must not come out of the loop, which also runs the client; the client only sees
  // its connection end.
  const bool ferme = Tourner([&] { return !FClient->Actif(); });
  TSingletonDictionnaireExtensions::SupprimerExtension(IAdminJournalEvenement::IID);
  // The connection whose notification raised is closed, and the event recorded.
  EXPECT_TRUE(ferme);
  std::stringstream contenu;
  contenu << std::ifstream(UTF8Encode(journal->NomFichierCourant())).rdbuf();
  // Each element is searched for separately, so their order and the rest of the event, such as its
  // time, do not matter.
  for (const char* attendu : {"<CATEGORIE>BASE</CATEGORIE>", "<STATUT>0</STATUT>",
                              "<MESSAGE>GestionExceptionErreurCommunication - Exception Exception : boum</MESSAGE>"})
    EXPECT_NE(contenu.str().find(attendu), std::string::npos) << attendu << "\n" << contenu.str();
}

TEST_F(CommunicationTcpEssai, TamponDEmissionTropPleinFermeLeSocket) {
  // The server's loop does not run while the client writes: what the system does not take waits
  // in the emission buffer, beyond the limit the socket is closed.
  struct Cas {
    int64_t Limite;
    bool Ferme;
  };
  for (const Cas& cas : {Cas{1 << 20, true}, Cas{kTailleMaxBufferEmission, false}}) {
    SCOPED_TRACE(cas.Limite);
    // The first case closes the client, so the second has to connect again.
    if (!FClient->Actif()) {
      ASSERT_TRUE(ConnecterClient());
    }
    FClient->TailleMaxBufferEmission = cas.Limite;
    const TBytes gros(32 << 20, 0x5A);
    FClient->EnvoyerOrdreReseau(FClient->IdentConnexionDirecte(), gros);
    // Checked without running the loop in between: when the limit is passed, the closing happens
    // inside the send itself.
    EXPECT_EQ(FClient->Actif(), !cas.Ferme);
    EXPECT_EQ(FClient->Connecte(), !cas.Ferme);
  }
}

}  // namespace
}  // namespace orv
