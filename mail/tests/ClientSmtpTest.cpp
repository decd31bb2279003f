// The SMTP session engine: the trace form of lines, continuation lines, the cutting of received
// bytes into lines, what an EHLO reply records and the method chosen from it, and whole sessions
// against real peers (tests/peers/smtp/serveur_smtp.py over aiosmtpd or scripted replies, and
// openssl s_server) for greetings, time-outs, interruptions and implicit TLS.
#include "mail/smtp/ClientSmtp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/object/ObjetInterfacable.h"
#include "mail/Chaines_Messagerie.h"
#include "mail/smtp/Chaines_ClientSmtp.h"
#include "mail/smtp/TachesClientSmtp.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/MagasinCertificats.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// ---------------------------------------------------------------------------------------------
// Lines.

TEST(ClientSmtpLignes, TraceFormAndContinuationLines) {
  const struct {
    StringView Texte;
    StringView Trace;
  } traces[] = {
      {u"250 OK\r\n", u"250 OK<cr><lf>"},
      {u"AUTH LOGIN\r\nabc\r\n", u"AUTH LOGIN<cr><lf>\r\nabc<cr><lf>"},
      {u"a\rb\nc", u"a<cr>b<lf>\r\nc"},
      {u"", u""},
  };
  for (const auto& cas : traces) EXPECT_EQ(TClientSmtp::TexteTrace(cas.Texte), cas.Trace) << UTF8Encode(cas.Texte);

  const struct {
    StringView Ligne;
    int Position;
  } suites[] = {
      {u"250-PIPELINING\r\n", 4}, {u"250 OK\r\n", 0}, {u"-250\r\n", 0},
      {u"abc-def\r\n", 0},        {u"2-x\r\n", 2},    {u"250 a-b\r\n", 0},
  };
  for (const auto& cas : suites) EXPECT_EQ(EstLigneDeSuite(cas.Ligne), cas.Position) << UTF8Encode(cas.Ligne);
}

TEST(ClientSmtpLignes, ReceivedBytesAreCutAtCrLf) {
  Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
  TClientSmtp client(ConfigClientSmtpEssai(25), Ref<ICallBackClientSmtp>(rappel.get()), false);
  auto recevoir = [&](std::string_view AOctets) { client.RecevoirDonnees(TBytes(AOctets.begin(), AOctets.end())); };

  // A line in pieces, a lone CR, then two lines at once.
  recevoir("220 a");
  EXPECT_EQ(client.ExtraireLigne(), u"");
  recevoir("b\rc\r");
  EXPECT_EQ(client.ExtraireLigne(), u"");
  recevoir("\n250 x\r\n251 y\r\n");
  EXPECT_EQ(client.ExtraireLigne(), u"220 ab\rc\r\n");
  EXPECT_EQ(client.ExtraireLigne(), u"250 x\r\n");
  EXPECT_EQ(client.ExtraireLigne(), u"251 y\r\n");
  EXPECT_EQ(client.ExtraireLigne(), u"");
  EXPECT_EQ(rappel->Commencant("T << ").size(), 3u);
  EXPECT_EQ(rappel->Position("T << 220 ab<cr>c<cr><lf>"), 3) << rappel->Tout();

  // The secrets of an authentication never reach the trace; the byte counts do.
  client.EnvoyerCommande(u"AUTH PLAIN AHVzZXIAc2VjcmV0\r\n");
  recevoir("334 \r\n");
  EXPECT_EQ(client.ExtraireLigne(), u"334 \r\n");
  client.EnvoyerCommande(u"c2VjcmV0\r\n");
  recevoir("235 ok\r\n");
  client.ExtraireLigne();
  client.EnvoyerCommande(u"MAIL FROM: <a@b.test>\r\n");
  EXPECT_EQ(rappel->Commencant("T >> "),
            (std::vector<std::string>{"T >> AUTH PLAIN ********<cr><lf>", "T >> ********<cr><lf>",
                                      "T >> MAIL FROM: <a@b.test><cr><lf>"}));

  // ASCII replaces the bytes above 127 until SMTPUTF8 is announced; UTF-8 afterwards.
  recevoir("250 \xc3\xa9\r\n");
  EXPECT_EQ(client.ExtraireLigne().find(u'é'), String::npos);
  client.TraiterExtensionEhlo(u"SMTPUTF8\r\n");
  recevoir("250 \xc3\xa9\r\n");
  EXPECT_EQ(client.ExtraireLigne(), u"250 é\r\n");
}

TEST(ClientSmtpLignes, RepliesAreBoundedPerLineAndPerReply) {
  Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
  TClientSmtp client(ConfigClientSmtpEssai(25), Ref<ICallBackClientSmtp>(rappel.get()), false);
  auto recevoir = [&](const std::string& AOctets) { client.RecevoirDonnees(TBytes(AOctets.begin(), AOctets.end())); };
  auto extraireTout = [&] {
    size_t n = 0;
    while (!client.ExtraireLigne().empty()) ++n;
    return n;
  };
  const std::string suite = "250-x\r\n";

  // A reply of 1 000 lines, a line of exactly 64 KiB (CR LF included), then a reply that goes
  // one line further.
  std::string reponse;
  for (size_t i = 1; i < kLignesMaxReponseSmtp; ++i) reponse += suite;
  recevoir(reponse + "250 fin\r\n");
  EXPECT_EQ(extraireTout(), kLignesMaxReponseSmtp);
  recevoir("250 " + std::string(kTailleMaxLigneSmtp - 6, 'a') + "\r\n");
  EXPECT_EQ(extraireTout(), 1u);
  recevoir(reponse + suite + suite);
  EXPECT_THROW(extraireTout(), EReponseSmtpHorsLimites);

  // A line without its end, one byte too long, in pieces: refused without waiting for the rest.
  TClientSmtp autre(ConfigClientSmtpEssai(25), Ref<ICallBackClientSmtp>(rappel.get()), false);
  const std::string moitie(kTailleMaxLigneSmtp / 2, 'b');
  autre.RecevoirDonnees(TBytes(moitie.begin(), moitie.end()));
  EXPECT_EQ(autre.ExtraireLigne(), u"");
  autre.RecevoirDonnees(TBytes(moitie.begin(), moitie.end()));
  EXPECT_EQ(autre.ExtraireLigne(), u"");
  autre.RecevoirDonnees(TBytes{'\r'});
  EXPECT_THROW(autre.ExtraireLigne(), EReponseSmtpHorsLimites);
}

// ---------------------------------------------------------------------------------------------
// What the server offers, and the method chosen.

TEST(ClientSmtpExtensions, AnnouncementsAndMethodChoice) {
  enum Auth { Aucune, MotDePasse, OAuth };
  const struct {
    Auth Genre;
    std::vector<StringView> Lignes;
    uint8_t Supportees;
    int Choix;  // -1: refused
  } cas[] = {
      {MotDePasse, {u"AUTH=LOGIN PLAIN\r\n"}, 3, masPlain},
      {MotDePasse, {u"AUTH LOGIN\r\n", u"AUTH PLAIN\r\n"}, 3, masPlain},
      {MotDePasse, {u"SIZE 1000\r\n"}, 0, masPlain},
      {MotDePasse, {u"AUTH LOGINX PLAINX\r\n"}, 0, masPlain},
      {MotDePasse, {u"AUTH XOAUTH2\r\n"}, 8, -1},
      {OAuth, {u"AUTH PLAIN LOGIN XOAUTH2 OAUTHBEARER\r\n"}, 15, masOauthBearer},
      {OAuth, {u"AUTH PLAIN\r\n"}, 1, -1},
      {OAuth, {}, 0, -1},
      {Aucune, {u"AUTH PLAIN LOGIN\r\n"}, 0, -1},
  };
  for (const auto& c : cas) {
    TypeConfigSmtp config = ConfigClientSmtpEssai(25);
    if (c.Genre != Aucune) {
      config.AvecAuthentification = true;
      config.Identifiant = TypeLoginOffusque::Create(u"utilisateur");
      config.GenreAuthentification = c.Genre == OAuth ? gasOAuth : gasIdentifiantMotDePasse;
      config.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
      config.ConfigOAuth.PointTermJeton = u"https://jeton.test";
      config.ConfigOAuth.PointTermAutorisation = u"https://autorisation.test";
      config.ConfigOAuth.Etendue = u"smtp";
      config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client");
      config.ConfigOAuth.AvecJetons = true;
      config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"jeton");
    }
    Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
    TClientSmtp client(config, Ref<ICallBackClientSmtp>(rappel.get()), false);
    for (StringView ligne : c.Lignes) client.TraiterExtensionEhlo(ligne);
    const std::string nom = c.Lignes.empty() ? std::string("-") : UTF8Encode(c.Lignes.front());
    EXPECT_EQ(client.MethodesAuthSupportees().Octets()[0], c.Supportees) << nom;
    if (c.Choix >= 0)
      EXPECT_EQ(client.ChoisirMethodeAuth(), static_cast<TypeMethodeAuthSmtp>(c.Choix)) << nom;
    else
      test::AttendreException<Exception>([&] { client.ChoisirMethodeAuth(); }, RS_MethodeAuthSmtpNonSupportee);
  }
}

TEST(ClientSmtpExtensions, CapabilitiesAreExactAndDiscoveryAdjustsTheSettings) {
  Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
  {
    TClientSmtp client(ConfigClientSmtpEssai(25), Ref<ICallBackClientSmtp>(rappel.get()), false);
    for (StringView ligne : {u"pipelining\r\n", u"STARTTLS \r\n", u"SMTPUTF8"}) client.TraiterExtensionEhlo(ligne);
    EXPECT_FALSE(client.SupportePipeLining() || client.SupporteStartTLS() || client.SupporteSmtpUtf8());
    for (StringView ligne : {u"PIPELINING\r\n", u"STARTTLS\r\n", u"SMTPUTF8\r\n"}) client.TraiterExtensionEhlo(ligne);
    EXPECT_TRUE(client.SupportePipeLining() && client.SupporteStartTLS() && client.SupporteSmtpUtf8());
    EXPECT_EQ(client.Encodage().GetType(), TEncoding::Type::UTF8);
    EXPECT_FALSE(client.AjusterConfigDecouverte());
  }
  // Outside discovery mode incomplete settings are refused; in it they are taken as they are.
  TypeConfigSmtp incomplete = ConfigClientSmtpEssai(465);
  incomplete.Confirmes = false;
  test::AttendreException<Exception>([&] { TClientSmtp(incomplete, Ref<ICallBackClientSmtp>(rappel.get()), false); },
                                     RS_ParametresEnvoiEMailsIncomplets);
  const struct {
    uint16_t Port;
    bool SansChiffrement, TLSImplicite;
  } ports[] = {{465, false, true}, {587, false, false}, {25, true, false}};
  for (const auto& p : ports) {
    TypeConfigSmtp config = incomplete;
    config.PortTcpServeur = p.Port;
    TClientSmtp client(config, Ref<ICallBackClientSmtp>(rappel.get()), true);
    EXPECT_EQ(client.ConfigSmtp().SansChiffrement, p.SansChiffrement) << p.Port;
    EXPECT_EQ(client.ConfigSmtp().TLSImplicite, p.TLSImplicite) << p.Port;
    EXPECT_EQ(client.MethodesAuthAcceptees().Octets()[0], 15);
  }
  // Only OAuth announced: authentication on, and by OAuth.
  TClientSmtp client(incomplete, Ref<ICallBackClientSmtp>(rappel.get()), true);
  EXPECT_TRUE(client.AjusterConfigDecouverte());
  EXPECT_FALSE(client.ConfigSmtp().AvecAuthentification);
  client.TraiterExtensionEhlo(u"AUTH XOAUTH2\r\n");
  EXPECT_TRUE(client.AjusterConfigDecouverte());
  EXPECT_TRUE(client.ConfigSmtp().AvecAuthentification);
  EXPECT_EQ(client.ConfigSmtp().GenreAuthentification, gasOAuth);
}

// ---------------------------------------------------------------------------------------------
// The opening and closing tasks, line by line.

TEST(ClientSmtpTaches, GreetingSimpleCommandEhloAndQuit) {
  Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
  const String echec = String(RS_EchecEchangeServeurMessagerie) + u"\r\n";
  const struct {
    std::vector<StringView> Lignes;
    bool ESmtp, Terminee;
    StringView Erreur;  // raised by the last line
  } accueils[] = {
      {{u"220 mx ESMTP pret\r\n"}, true, true, u""},
      {{u"220 mx pret\r\n"}, false, true, u""},
      {{u"220-mx\r\n", u"220 pret\r\n"}, true, true, u""},
      {{u"220 Relais PROXY\r\n"}, false, false, u""},
      {{u"220 proxy\r\n", u"220 mx ESMTP\r\n"}, true, true, u""},
      {{u"554 non\r\n"}, false, true, u"554 non\r\n"},
  };
  for (const auto& c : accueils) {
    TClientSmtp client(ConfigClientSmtpEssai(25), Ref<ICallBackClientSmtp>(rappel.get()), false);
    TTacheAnnonceServeur tache(client);
    for (size_t i = 0; i + 1 < c.Lignes.size(); ++i) tache.TraiterMessage(String(c.Lignes[i]));
    const String derniere(c.Lignes.back());
    if (c.Erreur.empty())
      tache.TraiterMessage(derniere);
    else
      test::AttendreException<Exception>([&] { tache.TraiterMessage(derniere); }, echec + String(c.Erreur));
    EXPECT_EQ(client.ESmtp(), c.ESmtp) << UTF8Encode(c.Lignes[0]);
    EXPECT_EQ(tache.GetTerminee(), c.Terminee) << UTF8Encode(c.Lignes[0]);
    EXPECT_EQ(tache.GetMessageAEnvoyer(), u"");
  }

  TClientSmtp client(ConfigClientSmtpEssai(25), Ref<ICallBackClientSmtp>(rappel.get()), false);
  // A refused reply carries the continuation lines before it; a cancelled command still consumes
  // its reply without raising; a command not sent yet is simply dropped.
  TTacheSimpleClientSmtp simple(client, u"NOOP\r\n", u"250 ");
  EXPECT_EQ(simple.GetMessageAEnvoyer(), u"NOOP\r\n");
  EXPECT_EQ(simple.GetMessageAEnvoyer(), u"");
  simple.TraiterMessage(u"250-a\r\n");
  EXPECT_FALSE(simple.GetTerminee());
  test::AttendreException<Exception>([&] { simple.TraiterMessage(u"550 non\r\n"); }, echec + u"250-a\r\n550 non\r\n");
  TTacheSimpleClientSmtp annulee(client, u"NOOP\r\n", u"250 ");
  annulee.GetMessageAEnvoyer();
  annulee.Annuler(false);
  EXPECT_FALSE(annulee.GetTerminee());
  annulee.TraiterMessage(u"550 non\r\n");
  EXPECT_TRUE(annulee.GetTerminee());
  EXPECT_GE(rappel->Position("T [Info] Message ignoré car la tâche est annulée"), 0);
  TTacheSimpleClientSmtp nonEnvoyee(client, u"NOOP\r\n", u"250 ");
  nonEnvoyee.Annuler(false);
  EXPECT_TRUE(nonEnvoyee.GetTerminee());

  // HELO without ESMTP, once; the EHLO after STARTTLS is dropped when STARTTLS was not offered.
  TTacheEhlo helo(client, false);
  EXPECT_EQ(helo.GetMessageAEnvoyer(), u"HELO poste.test\r\n");
  EXPECT_EQ(helo.GetMessageAEnvoyer(), u"");
  helo.TraiterMessage(u"250-mx\r\n");
  helo.TraiterMessage(u"250 SMTPUTF8\r\n");
  EXPECT_TRUE(helo.GetTerminee());
  EXPECT_TRUE(client.SupporteSmtpUtf8());
  TTacheEhlo apres(client, true);
  EXPECT_TRUE(apres.GetTerminee());

  // QUIT stays pending through a cancellation without disconnection and marks the session.
  TTacheQuit quit(client);
  quit.Annuler(false);
  EXPECT_FALSE(quit.GetTerminee());
  EXPECT_FALSE(client.ApresQuit());
  EXPECT_EQ(quit.GetMessageAEnvoyer(), u"QUIT\r\n");
  EXPECT_TRUE(client.ApresQuit());
  quit.Annuler(true);
  quit.TraiterMessage(u"500 non\r\n");
  EXPECT_TRUE(quit.GetTerminee());
}

// ---------------------------------------------------------------------------------------------
// Whole sessions against the peer.

TEST(ClientSmtpSession, GreetingsAndRepliesAsTheyArrive) {
  const struct {
    const char* Mode;
    std::vector<std::string> Suite;  // events that follow one another, in order
  } cas[] = {
      {"normal", {"T << 220 mx.test ESMTP aiosmtpd", "T >> EHLO poste.test<cr><lf>"}},
      {"proxy", {"T << 220 Proxy SMTP", "T <- ", "T << 220 mx.test ESMTP pret", "T >> EHLO poste.test"}},
      {"decoupe", {"T <- 2 octets", "T <- 8 octets", "T <- 14 octets", "T << 220 mx.test ESMTP pret<cr><lf>"}},
      // Two replies in one packet: both handled in the same reception; EHLO already has its reply.
      {"double", {"T <- 37 octets", "T << 220 mx.test", "T << 250 mx.test", "T >> QUIT<cr><lf>"}},
  };
  for (const auto& c : cas) {
    PairSmtpClientSmtpEssai pair(c.Mode);
    ASSERT_NE(pair.Port(), 0) << c.Mode;
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(ConfigClientSmtpEssai(pair.Port()));
    EXPECT_TRUE(rappel->Erreurs().empty()) << c.Mode << "\n" << rappel->Tout();
    const int debut = rappel->Position(c.Suite.front());
    ASSERT_GE(debut, 0) << c.Mode << "\n" << rappel->Tout();
    for (size_t i = 1; i < c.Suite.size(); ++i)
      EXPECT_EQ(rappel->Evenements[debut + i].Texte.rfind(c.Suite[i], 0), 0u) << c.Mode << "\n" << rappel->Tout();
    EXPECT_EQ(rappel->Commencant("T << 220 mx.test").size(), 1u) << c.Mode;
    EXPECT_GE(rappel->Position("T << 221"), 0) << c.Mode << "\n" << rappel->Tout();
  }
}

TEST(ClientSmtpSession, SilentServersAndTheWaitAfterQuit) {
  // Never greets, or stops after the first line of its greeting: an error after the time-out,
  // counted from the start of the awaited reply, and nothing sent.
  for (const char* mode : {"muet", "suite-muette"}) {
    PairSmtpClientSmtpEssai pair(mode);
    ASSERT_NE(pair.Port(), 0);
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(ConfigClientSmtpEssai(pair.Port(), 1500));
    ASSERT_EQ(rappel->Erreurs(), std::vector<std::string>{"E " + UTF8Encode(RS_DelaiAttenteServeurSmtpDepasse)})
        << mode << "\n"
        << rappel->Tout();
    const int64_t ms = rappel->Evenements[rappel->Position("E ")].Ms;
    EXPECT_GE(ms, 1400) << mode;
    EXPECT_LE(ms, 3500) << mode;
    EXPECT_TRUE(rappel->Commencant("T >> ").empty()) << mode;
  }
  {
    // Answers QUIT, then one more line, and keeps the connection: cut a second after QUIT left,
    // with the late line and the time-out only traced.
    PairSmtpClientSmtpEssai pair("quit-ouvert");
    ASSERT_NE(pair.Port(), 0);
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(ConfigClientSmtpEssai(pair.Port()));
    EXPECT_TRUE(rappel->Erreurs().empty()) << rappel->Tout();
    const int quit = rappel->Position("T >> QUIT");
    const int delai = rappel->Position("T " + UTF8Encode(RS_DelaiAttenteServeurSmtpDepasse));
    ASSERT_GE(quit, 0) << rappel->Tout();
    ASSERT_GT(delai, quit) << rappel->Tout();
    EXPECT_GE(rappel->Position("T [Info] Message reçu alors que les tâches sont terminées"), 0) << rappel->Tout();
    const int64_t attente = rappel->Evenements[delai].Ms - rappel->Evenements[quit].Ms;
    EXPECT_GE(attente, 950) << rappel->Tout();
    EXPECT_LE(attente, 2600) << rappel->Tout();
  }
}

// The resident memory of the test process, in bytes.
int64_t MemoireResidenteClientSmtpEssai() {
  std::ifstream statut("/proc/self/status");
  for (std::string ligne; std::getline(statut, ligne);)
    if (ligne.rfind("VmRSS:", 0) == 0) return std::stoll(ligne.substr(6)) * 1024;
  return 0;
}

TEST(ClientSmtpSession, ServersThatNeverEndTheirReply) {
  const std::string ligne = "E " + UTF8Encode(Format(RS_LigneSmtpTropLongue, {static_cast<int>(kTailleMaxLigneSmtp)}));
  const std::string reponse =
      "E " + UTF8Encode(Format(RS_ReponseSmtpTropLongue,
                               {static_cast<int>(kTailleMaxReponseSmtp), static_cast<int>(kLignesMaxReponseSmtp)}));
  const std::string delai = "E " + UTF8Encode(RS_DelaiAttenteServeurSmtpDepasse);
  const struct {
    const char* Mode;
    const std::string& Erreur;
    int64_t MsMin;  // the wait of the settings, when it is what ends the session
  } cas[] = {
      {"sans-fin", ligne, 0},  {"ligne-enorme", ligne, 0},     {"suites-sans-fin", reponse, 0},
      {"goutte", delai, 1400}, {"suites-lentes", delai, 1400},
  };
  for (const auto& c : cas) {
    PairSmtpClientSmtpEssai pair(c.Mode);
    ASSERT_NE(pair.Port(), 0) << c.Mode;
    const int64_t avant = MemoireResidenteClientSmtpEssai();
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(ConfigClientSmtpEssai(pair.Port(), 1500));
    EXPECT_LT(MemoireResidenteClientSmtpEssai() - avant, 64 << 20) << c.Mode;
    ASSERT_EQ(rappel->Erreurs(), std::vector<std::string>{c.Erreur}) << c.Mode << "\n"
                                                                     << rappel->Tout().substr(0, 4000);
    const int64_t ms = rappel->Evenements[rappel->Position("E ")].Ms;
    EXPECT_GE(ms, c.MsMin) << c.Mode;
    EXPECT_LE(ms, 4000) << c.Mode;
    // The cause reaches the trace as well, and nothing more is said to such a server.
    if (c.MsMin == 0) EXPECT_GE(rappel->Position("T " + c.Erreur.substr(2)), 0) << c.Mode;
    EXPECT_LT(rappel->Position("T >> QUIT"), 0) << c.Mode;
  }
}

TEST(ClientSmtpSession, ServersThatCloseOrRefuse) {
  // Hung up at once or after the greeting: one error that says so, at once, and the trace says it
  // too.
  const std::string fermee = UTF8Encode(RS_ConnexionFermeeParServeurSmtp);
  for (const char* mode : {"ferme", "ferme-accueil"}) {
    PairSmtpClientSmtpEssai pair(mode);
    ASSERT_NE(pair.Port(), 0) << mode;
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(ConfigClientSmtpEssai(pair.Port(), 1500));
    ASSERT_EQ(rappel->Erreurs(), std::vector<std::string>{"E " + fermee}) << mode << "\n" << rappel->Tout();
    EXPECT_GE(rappel->Position("T " + fermee), 0) << mode;
    EXPECT_LT(rappel->Evenements[rappel->Position("E ")].Ms, 1400) << mode;
  }
  // Nobody listens: the refusal alone, without a second error about a closed channel.
  const int port = test::PortTcpLibre();
  ASSERT_NE(port, 0);
  Ref<TCallBackClientSmtpEssai> rappel =
      SessionClientSmtpEssai(ConfigClientSmtpEssai(static_cast<uint16_t>(port), 1500));
  ASSERT_EQ(rappel->Erreurs().size(), 1u) << rappel->Tout();
  EXPECT_EQ(rappel->Erreurs()[0].find("canal de communication fermé"), std::string::npos) << rappel->Tout();
}

// Time runs twenty times faster than the system clock.
uint64_t TickCountAccelereClientSmtpEssai() { return HorlogeMonotoneMs() * 20; }

TEST(ClientSmtpSession, SettingsWithoutTimeOutWaitTheDefault) {
  PairSmtpClientSmtpEssai pair("muet");
  ASSERT_NE(pair.Port(), 0);
  TypeConfigSmtp config = ConfigClientSmtpEssai(pair.Port(), 0);
  DefinirSourceTickCount(TickCountAccelereClientSmtpEssai);
  Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(config);
  DefinirSourceTickCount(nullptr);
  ASSERT_EQ(rappel->Erreurs(), std::vector<std::string>{"E " + UTF8Encode(RS_DelaiAttenteServeurSmtpDepasse)})
      << rappel->Tout();
  // 60000 ms of the fast clock are 3 s: not the first check, a second after the start.
  EXPECT_GE(rappel->Evenements[rappel->Position("E ")].Ms, 2800) << rappel->Tout();
  EXPECT_EQ(config.TimeOut, 0);
}

TEST(ClientSmtpInterruption, ActsAtTheNextReceptionAndStillQuits) {
  PairSmtpClientSmtpEssai pair("lent");
  ASSERT_NE(pair.Port(), 0);
  Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
  TClientSmtp client(ConfigClientSmtpEssai(pair.Port()), Ref<ICallBackClientSmtp>(rappel.get()), false);
  std::thread autre([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    client.DemanderInterruption(u"arrêt demandé");
  });
  client.EnvoyerTout();
  autre.join();
  const std::string message = "E " + UTF8Encode(Format(RS_EnvoiCourriersInterrompu, {String(u"arrêt demandé")}));
  ASSERT_EQ(rappel->Erreurs(), std::vector<std::string>{message}) << rappel->Tout();
  const int accueil = rappel->Position("T << 220");
  const int erreur = rappel->Position("E ");
  ASSERT_GE(accueil, 0) << rappel->Tout();
  EXPECT_GT(erreur, accueil);
  EXPECT_GE(rappel->Evenements[erreur].Ms, 1200) << rappel->Tout();
  EXPECT_EQ(rappel->Evenements[erreur + 1].Texte, "T >> QUIT<cr><lf>") << rappel->Tout();
  EXPECT_EQ(rappel->Position("T >> EHLO"), -1);
}

// ---------------------------------------------------------------------------------------------
// Implicit TLS.

TEST_F(ClientSmtpTls, ImplicitTlsWithATrustedCertificate) {
  Approuver();
  PairSmtpClientSmtpEssai pair("tls", FCertificat, FCle);
  ASSERT_NE(pair.Port(), 0);
  Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(Config(pair.Port()));
  EXPECT_TRUE(rappel->Erreurs().empty()) << rappel->Tout();
  const int negociation = rappel->Position("T (Négociation TLS)");
  const int info = rappel->Position("T Info TLS : TLS 1.3, TLS_");
  ASSERT_GE(negociation, 0) << rappel->Tout();
  ASSERT_GT(info, negociation) << rappel->Tout();
  EXPECT_NE(rappel->Evenements[info].Texte.find(" (0x13"), std::string::npos) << rappel->Tout();
  EXPECT_GT(rappel->Position("T << 220 mx.test"), info);
  EXPECT_GT(rappel->Position("T (Fin TLS)"), rappel->Position("T << 221"));
}

TEST_F(ClientSmtpTls, UntrustedCertificateAndOldVersions) {
  // Not in a store, then only in the machine's "CA" store (authorities that complete chains, never
  // trusted themselves): the TLS error, and nothing written in clear.
  for (const bool dansCa : {false, true}) {
    if (dansCa) Approuver(u"CA");
    PairSmtpClientSmtpEssai pair("tls", FCertificat, FCle);
    ASSERT_NE(pair.Port(), 0);
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(Config(pair.Port()));
    ASSERT_EQ(rappel->Erreurs().size(), 1u) << rappel->Tout();
    EXPECT_EQ(rappel->Erreurs()[0].rfind("E Impossible de sécuriser l'échange avec TLS (0x", 0), 0u) << rappel->Tout();
    EXPECT_TRUE(rappel->Commencant("T >> ").empty()) << rappel->Tout();
  }
  // A server limited to TLS 1.1: refused unless old versions are allowed.
  Approuver();
  const int port = test::PortTcpLibre();
  test::ProcessusExterne serveur({"openssl", "s_server", "-www", "-accept", "127.0.0.1:" + std::to_string(port),
                                  "-cert", FCertificat, "-key", FCle, "-tls1_1", "-cipher", "DEFAULT:@SECLEVEL=0"});
  ASSERT_TRUE(test::AttendrePortTcp(port, &serveur));
  for (bool anciennes : {false, true}) {
    TypeConfigSmtp config = Config(static_cast<uint16_t>(port));
    config.AccepterAnciennesVersionsTLS = anciennes;
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(config);
    ASSERT_FALSE(rappel->Erreurs().empty()) << rappel->Tout();
    if (anciennes) {
      // s_server never greets: the session waits, then gives up.
      EXPECT_GE(rappel->Position("T Info TLS : TLS 1.1, "), 0) << rappel->Tout();
      EXPECT_EQ(rappel->Erreurs()[0], "E " + UTF8Encode(RS_DelaiAttenteServeurSmtpDepasse));
    } else {
      EXPECT_EQ(rappel->Erreurs()[0].rfind("E Impossible de sécuriser l'échange avec TLS (0x", 0), 0u)
          << rappel->Tout();
      EXPECT_EQ(rappel->Position("T Info TLS"), -1);
    }
  }
}

}  // namespace
}  // namespace orv
