// The SMTP commands that authenticate and send: the envelope form of addresses, the data made
// transparent, the reports of mails failed or sent when a session is cut, and whole sessions
// against the aiosmtpd peer (authentication in its four methods, mail after mail with RSET,
// STARTTLS, a server whose STARTTLS was removed, addresses that would inject commands). No trace
// of any of these sessions holds a credential, in clear or in Base64.
#include "mail/smtp/TachesEnvoiSmtp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/text/Base64Ansi.h"
#include "foundation/text/Hexa.h"
#include "mail/CourrierHtml.h"
#include "mail/smtp/Chaines_ClientSmtp.h"
#include "mail/smtp/TachesClientSmtp.h"
#include "mail/tests/SessionSmtpEssai.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The accented letter takes two octets in UTF-8, so the sessions also show in which encoding the
// password is sent.
constexpr StringView kMotDePasseEnvoiSmtp = u"secrét";
constexpr StringView kJetonEnvoiSmtp = u"jeton-1";

// A mail with one direct recipient and data that are already complete, headers included. The
// identifier is the name under which the callback reports the mail, as in "S m1" or "X m1 | ".
TypeCourrierSmtp CourrierEnvoiSmtp(StringView AIdentifiant, StringView ADestinataire,
                                   StringView ADonnees = u"Subject: essai\r\n\r\nbonjour\r\n") {
  TypeDestinatairesEMail destinataires;
  destinataires[gdeDirect].push_back(TypeNomEtAdresseEMail::Create(u"", ADestinataire));
  return TypeCourrierSmtp::Create(AIdentifiant, TypeNomEtAdresseEMail::Create(u"", u"expediteur@ecole.test"),
                                  destinataires, u"essai", false, ADonnees, u"");
}

// Both a password and an access token are filled in, so AGenre alone decides which of them a
// session uses. The token is supplied ready-made, and the OAuth end points are names of the
// reserved .test domain, from which nothing could be fetched.
TypeConfigSmtp ConfigEnvoiSmtp(uint16_t APort, TypeGenreAuthentificationSmtp AGenre = gasIdentifiantMotDePasse) {
  TypeConfigSmtp config = ConfigClientSmtpEssai(APort);
  config.AvecAuthentification = true;
  config.GenreAuthentification = AGenre;
  config.Identifiant = TypeLoginOffusque::Create(u"marie");
  config.MotDePasse = TypeMotDePasseOffusque::Create(kMotDePasseEnvoiSmtp);
  config.ConfigOAuth.PointTermJeton = u"https://jeton.test";
  config.ConfigOAuth.PointTermAutorisation = u"https://autorisation.test";
  config.ConfigOAuth.Etendue = u"smtp";
  config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client");
  config.ConfigOAuth.AvecJetons = true;
  config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(kJetonEnvoiSmtp);
  return config;
}

std::string HexEnvoiSmtp(const std::string& AOctets) {
  static constexpr char kChiffres[] = "0123456789abcdef";
  std::string hex;
  // The octets are read as unsigned: with a signed char, 0xff >> 4 would be negative and index
  // outside the digits. For example '.' (0x2e) gives "2e".
  for (unsigned char c : AOctets) {
    hex += kChiffres[c >> 4];
    hex += kChiffres[c & 15];
  }
  return hex;
}

std::string Base64EnvoiSmtp(const std::string& AOctets) {
  return UTF8Encode(
      EncoderBase64(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(AOctets.data()), AOctets.size())));
}

// No trace holds the password, the token or one of their Base64 forms.
void VerifierSansSecretEnvoiSmtp(const TCallBackClientSmtpEssai& ARappel, uint16_t APort) {
  const std::string motDePasse = UTF8Encode(kMotDePasseEnvoiSmtp);
  const std::string jeton = UTF8Encode(kJetonEnvoiSmtp);
  // Beside the clear forms come the Base64 answers of PLAIN, of the two steps of LOGIN, of XOAUTH2
  // and of OAUTHBEARER. The length 7 is needed because "\0marie\0" starts with a NUL and would
  // otherwise give an empty string. The octal \001 stops after three digits, whereas \x01 would
  // swallow the "a" of "auth". The user name is looked for in Base64 only, as it is no secret by
  // itself.
  const std::vector<std::string> secrets = {
      motDePasse,
      jeton,
      Base64EnvoiSmtp(std::string("\0marie\0", 7) + motDePasse),
      UTF8Encode(EncoderBase64Ansi(kMotDePasseEnvoiSmtp)),
      UTF8Encode(EncoderBase64Ansi(u"marie")),
      Base64EnvoiSmtp("user=marie\001auth=Bearer " + jeton + "\001\001"),
      Base64EnvoiSmtp("n,a=marie,\001host=127.0.0.1\001port=" + std::to_string(APort) + "\001auth=Bearer " + jeton +
                      "\001\001"),
  };
  for (const auto& e : ARappel.Evenements)
    for (const auto& secret : secrets) EXPECT_EQ(e.Texte.find(secret), std::string::npos) << e.Texte;
}

// The lines of the peer's log that start with one of the commands, in order.
std::vector<std::string> CommandesEnvoiSmtp(const std::vector<std::string>& AJournal) {
  // Other lines of the log, such as the data or the answers given during AUTH LOGIN, are left out.
  // No command in the list is the start of another, so a line is added at most once; substr(2)
  // drops the "C " mark.
  std::vector<std::string> commandes;
  for (const auto& ligne : AJournal)
    for (const char* commande :
         {"C EHLO", "C HELO", "C STARTTLS", "C AUTH", "C MAIL", "C RCPT", "C DATA", "C RSET", "C QUIT"})
      if (ligne.rfind(commande, 0) == 0) commandes.push_back(ligne.substr(2));
  return commandes;
}

// Looks anywhere in the line, unlike CommandesEnvoiSmtp, which wants the command at its start.
bool ContientEnvoiSmtp(const std::vector<std::string>& ALignes, const std::string& ATexte) {
  for (const auto& ligne : ALignes)
    if (ligne.find(ATexte) != std::string::npos) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------

TEST(EnvoiSmtpFormes, EnvelopeAddressesAndTransparentData) {
  const struct {
    StringView Adresse;
    bool SmtpUtf8;
    StringView Forme;  // empty: refused
  } adresses[] = {
      {u"a@b.fr", false, u"<a@b.fr>"},
      {u"Jean@B.FR", true, u"<Jean@B.FR>"},
      {u"postmaster", false, u"<postmaster>"},
      {u"élève@x.fr", false, u"<xn--lve-6lad@x.fr>"},
      {u"Élève@X.FR", false, u"<xn--lve-6lad@x.fr>"},
      {u"jean.élève@école.fr", false, u"<jean.xn--lve-6lad@xn--cole-9oa.fr>"},
      {u"a@b@élève.fr", false, u"<a@b@xn--lve-6lad.fr>"},
      {u"élève@x.fr", true, u"<élève@x.fr> SMTPUTF8"},
      {u"élève.x.fr", false, u""},
      {u"a@b.fr>\r\nRCPT TO:<x@evil.test", false, u""},
      {u"a@b.fr>\r\nRCPT TO:<x@evil.test", true, u""},
      {u"a\tb@c.fr", false, u""},
      {u"<a@b.fr>", false, u""},
      {u"é\u0085@x.fr", true, u""},
  };
  // A refusal is an exception whose message quotes the address as it was given.
  for (const auto& c : adresses) {
    if (c.Forme.empty())
      test::AttendreException<Exception>([&] { FormaterAdresseSmtp(c.Adresse, c.SmtpUtf8); },
                                         Format(RS_AdresseEMailIncorrecte, {String(c.Adresse)}));
    else
      EXPECT_EQ(FormaterAdresseSmtp(c.Adresse, c.SmtpUtf8), c.Forme) << UTF8Encode(c.Adresse);
  }
  // This form leaves out the SMTPUTF8 parameter that FormaterAdresseSmtp appends to the same
  // address.
  EXPECT_EQ(EcrireAdresseSmtp(u"élève@x.fr", true), u"<élève@x.fr>");

  // A dot is doubled at the start of the data and after CR LF, so ".a", "." and "..b" become
  // "..a", ".." and "...b". The receiver takes one dot away and cannot mistake a line of the mail
  // for the end. A lone CR or LF does not start a line, so the dots of the third case stay single.
  // The closing dot line follows the last CR LF directly.
  const struct {
    StringView Donnees, Envoi;
  } donnees[] = {
      {u"a\r\nb\r\n", u"a\r\nb\r\n.\r\n"},
      {u".a\r\n.\r\n..b\r\n", u"..a\r\n..\r\n...b\r\n.\r\n"},
      {u"a\n.b\r.c\r\n", u"a\n.b\r.c\r\n.\r\n"},
  };
  for (const auto& c : donnees)
    EXPECT_EQ(TTacheEnvoiCourriers::DonneesTransparentes(c.Donnees), c.Envoi) << UTF8Encode(c.Donnees);
}

// The sending task line by line: a mail is reported once, sent or failed, even when the session
// is cut right after its last reply, after its failure, or while the next mail cannot be written.
TEST(EnvoiSmtpTaches, EachMailIsReportedOnce) {
  // A mail refused by the server is reported with this sentence and then the reply itself; a mail
  // that was merely cut off has no text after the bar.
  const String echec = String(RS_EchecEchangeServeurMessagerie) + u"\r\n";
  // A mail accepted in full takes four replies: to MAIL FROM, to RCPT TO, to DATA and to the data.
  // The number of replies therefore sets where the cut falls: two end with a refused recipient,
  // four with m1 accepted, one in the middle of the envelope. The third case adds a second
  // recipient whose address cannot be written.
  const struct {
    const char* Nom;
    StringView Destinataire2;
    std::vector<StringView> Lignes;  // the replies before the cancellation
    std::vector<std::string> Rapports;
  } cas[] = {
      {"refused, then cut",
       u"d@x.fr",
       {u"250 ok\r\n", u"550 non\r\n"},
       {"X m1 | " + UTF8Encode(echec) + "550 non\r\n", "X m2 | "}},
      {"cut after its last reply",
       u"d@x.fr",
       {u"250 ok\r\n", u"250 ok\r\n", u"354 go\r\n", u"250 pris\r\n"},
       {"S m1", "X m2 | "}},
      {"cut after its last reply, the next one not written",
       u"d@x.fr>\r\nRSET",
       {u"250 ok\r\n", u"250 ok\r\n", u"354 go\r\n", u"250 pris\r\n"},
       {"S m1", "X m2 | "}},
      {"cut while waiting", u"d@x.fr", {u"250 ok\r\n"}, {"X m1 | ", "X m2 | "}},
  };
  // No server is involved: the test plays its part by handing the replies to the task list, which
  // makes the moment of the cut exact.
  for (const auto& c : cas) {
    Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
    rappel->Courriers = {CourrierEnvoiSmtp(u"m1", u"d@x.fr"), CourrierEnvoiSmtp(u"m2", c.Destinataire2)};
    TClientSmtp client(ConfigClientSmtpEssai(25), Ref<ICallBackClientSmtp>(rappel.get()), false);
    TListeTachesClientSmtp liste(client, false);
    liste.Ajouter(std::make_unique<TTacheEnvoiCourriers>(client));
    ASSERT_FALSE(liste.GetTerminee());
    for (StringView ligne : c.Lignes) {
      // The output is asked for before each reply, as in a session, but its text is not looked at
      // here.
      liste.GetMessageAEnvoyer();
      liste.TraiterMessage(String(ligne));
    }
    // Cancelling twice, with both values of the argument, must neither throw nor report a mail a
    // second time.
    EXPECT_NO_THROW(liste.Annuler(false)) << c.Nom;
    EXPECT_NO_THROW(liste.Annuler(true)) << c.Nom;
    EXPECT_TRUE(liste.GetTerminee());
    // The sent mails are put before the failed ones, so the comparison checks the order within
    // each group but not between the two.
    std::vector<std::string> rapports = rappel->Commencant("S ");
    for (const auto& x : rappel->Commencant("X ")) rapports.push_back(x);
    EXPECT_EQ(rapports, c.Rapports) << c.Nom << "\n" << rappel->Tout();
  }
}

// Without any AUTH announced PLAIN is tried anyway, but only where the settings accept clear text.
TEST(EnvoiSmtpTaches, PlainIsNotTriedBlindlyInClear) {
  Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
  // No session has run, so the client knows of no mechanism offered by a server. The setting is
  // then the only thing that differs: PLAIN when clear text is accepted, an exception otherwise.
  for (bool sansChiffrement : {true, false}) {
    TypeConfigSmtp config = ConfigEnvoiSmtp(25);
    config.SansChiffrement = sansChiffrement;
    TClientSmtp client(config, Ref<ICallBackClientSmtp>(rappel.get()), false);
    if (sansChiffrement)
      EXPECT_EQ(client.ChoisirMethodeAuth(), masPlain);
    else
      test::AttendreException<Exception>([&] { client.ChoisirMethodeAuth(); }, RS_MethodeAuthSmtpNonSupportee);
  }
}

// ---------------------------------------------------------------------------------------------
// Whole sessions.

TEST(EnvoiSmtpSession, MailAfterMailWithARefusedRecipient) {
  // Three of the four lines start with a dot, so the mail arrives intact only if the dots are
  // doubled by the client and removed by the peer.
  const std::string donnees = ".debut\r\nligne\r\n.point\r\n..deux\r\n";
  // The peer answers the first address with 550 and the second with 251. The latter is a success
  // code in SMTP, yet the client treats it as a failure of the mail just like the former.
  for (const char* refuse : {"refus@x.fr", "transfert@x.fr"}) {
    PairSmtpClientSmtpEssai pair("envoi");
    ASSERT_NE(pair.Port(), 0);
    Ref<TCallBackClientSmtpEssai> rappel =
        SessionClientSmtpEssai(ConfigEnvoiSmtp(pair.Port()), false,
                               {CourrierEnvoiSmtp(u"m1", UTF8ToString(refuse)),
                                CourrierEnvoiSmtp(u"m2", u"dest@x.fr", UTF8ToString(donnees))});
    const std::vector<std::string> journal = pair.Journal();
    EXPECT_TRUE(rappel->Erreurs().empty()) << rappel->Tout();
    const std::vector<std::string> echecs = rappel->Commencant("X ");
    ASSERT_EQ(echecs.size(), 1u) << rappel->Tout();
    // Only the start is compared, up to the codes, since the wording after them belongs to the
    // server. The first letter of the address tells which of the two replies to expect.
    EXPECT_EQ(echecs[0].rfind("X m1 | " + UTF8Encode(RS_EchecEchangeServeurMessagerie) + "\r\n" +
                                  (refuse[0] == 'r' ? "550 5.1.1" : "251 2.1.5"),
                              0),
              0u)
        << echecs[0];
    EXPECT_EQ(rappel->Commencant("S "), std::vector<std::string>{"S m2"}) << rappel->Tout();
    // The refused mail gets no DATA: RSET clears its envelope, and the second mail then starts
    // from MAIL FROM within the same authenticated session. The é of the password is sent as the
    // UTF-8 octets c3 a9.
    EXPECT_EQ(CommandesEnvoiSmtp(journal),
              (std::vector<std::string>{
                  "EHLO poste.test", "AUTH PLAIN " + Base64EnvoiSmtp(std::string("\0marie\0", 7) + "secr\xc3\xa9t"),
                  "MAIL FROM: <expediteur@ecole.test>", "RCPT TO: <" + std::string(refuse) + ">", "RSET",
                  "MAIL FROM: <expediteur@ecole.test>", "RCPT TO: <dest@x.fr>", "DATA", "QUIT"}));
    // The data arrive as they were given.
    EXPECT_TRUE(ContientEnvoiSmtp(journal, "D " + HexEnvoiSmtp(donnees))) << rappel->Tout();
    // MAIL FROM and RCPT TO leave in one write.
    EXPECT_GE(rappel->Position("T >> MAIL FROM: <expediteur@ecole.test><cr><lf>\r\nRCPT TO: <dest@x.fr><cr><lf>"), 0)
        << rappel->Tout();
    // The trace is searched after a session that really authenticated, so the password did pass
    // through the client.
    VerifierSansSecretEnvoiSmtp(*rappel, pair.Port());
  }
}

// A 3 000-character HTML line and a 300-word accented subject: the server takes the mail (it
// refuses lines over 1 000 octets), and Python's email package reads back the same subject, the same
// page and the same attachment.
TEST(EnvoiSmtpSession, LongLinesAndLongSubjectsReachTheServerIntact) {
  // Words 0, 3, 6 and so on are "élève", the others "réunion", each with its number, so a word
  // lost, repeated or moved while folding the header would show.
  String objet;
  for (int i = 0; i < 300; ++i)
    objet += (i ? u" " : u"") + String(i % 3 ? u"r\u00e9union" : u"\u00e9l\u00e8ve") + IntToStr(i);
  String ligne = u"<p>";
  // A single line, with no break where it could be cut: only the transfer encoding can make it
  // short enough. The tabs, and the space before the closing tag, must survive that encoding.
  for (int i = 0; ligne.size() < 3000; ++i) ligne += u"cellule=" + IntToStr(i) + u" \u00e9t\u00e9\t";
  ligne += u" </p>";
  TCourrierHtml courrier(u"B5");
  courrier.SetObjet(objet);
  // The second line starts with a dot, so the page also depends on the dots being doubled and
  // removed on the way.
  courrier.SetContenuHtml(ligne + u"\r\n.<p>fin</p>");
  // A zero, an octet that is not valid UTF-8 and a CR LF: treating the attachment as text would
  // change it.
  const uint8_t piece[] = {'a', 0, 0xff, '\r', '\n'};
  courrier.AjouterPieceJointe(piece, u"notes.bin");
  // A fixed date is passed in; the data are read only after the mail has been finalised.
  courrier.Finaliser(u"Thu, 10 Dec 2026 08:05:09 +0100");
  TypeInfoExpediteurSmtp expediteur;
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secr\u00e9tariat", u"expediteur@ecole.test");
  const String donnees = courrier.EntetesEtContenu(expediteur);
  // Measures each line without its CR LF: for "ab\r\nc\r\n" the lengths are 2, then 1. The limit
  // of 78 is the one recommended for mail lines, far below the 1 000 octets at which the peer
  // refuses.
  for (size_t debut = 0, fin; (fin = donnees.find(u"\r\n", debut)) != String::npos; debut = fin + 2)
    ASSERT_LE(fin - debut, 78u) << UTF8Encode(donnees.substr(debut, fin - debut));
  // An encoded word may take 75 characters, its delimiters included. The search for the end starts
  // at p + 10, after the 10 characters of the opening: a text that begins with "=C3" would
  // otherwise form a false "?=" with the last question mark of that opening. The 2 counts the
  // closing mark.
  for (size_t p = donnees.find(u"=?utf-8?Q?"); p != String::npos; p = donnees.find(u"=?utf-8?Q?", p + 1))
    EXPECT_LE(donnees.find(u"?=", p + 10) + 2 - p, 75u);

  PairSmtpClientSmtpEssai pair("envoi");
  ASSERT_NE(pair.Port(), 0);
  TypeCourrierSmtp envoi = CourrierEnvoiSmtp(u"m1", u"dest@x.fr", donnees);
  Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(ConfigEnvoiSmtp(pair.Port()), false, {envoi});
  EXPECT_TRUE(rappel->Erreurs().empty()) << rappel->Tout().substr(0, 4000);
  EXPECT_EQ(rappel->Commencant("S "), std::vector<std::string>{"S m1"}) << rappel->Tout().substr(0, 4000);
  std::string recu;
  for (const std::string& l : pair.Journal())
    if (l.rfind("D ", 0) == 0) recu = l.substr(2);
  ASSERT_FALSE(recu.empty());
  // Two hexadecimal digits per octet, so the buffer is half the length of the text.
  std::string octets(recu.size() / 2, '\0');
  ASSERT_TRUE(HexaEnOctets(UTF8ToString(recu), reinterpret_cast<uint8_t*>(octets.data()), octets.size()));

  test::DossierTemporaire dossier;
  // The files are written in binary, so line ends reach Python exactly as they are. The stream is
  // a temporary, closed at the end of the statement and hence before Python runs.
  std::ofstream(dossier / "courrier.eml", std::ios::binary) << octets;
  std::ofstream(dossier / "objet.txt", std::ios::binary) << UTF8Encode(objet);
  std::ofstream(dossier / "page.txt", std::ios::binary) << UTF8Encode(courrier.SectionHtml().Contenu());
  std::string sortie;
  // Python does the decoding, so an error made alike in the C++ encoder and a C++ decoder could
  // not hide. The page is decoded as ASCII, which fails if an accent was left as a raw octet, and
  // the line ends after it are ignored. A second line is printed only when the subjects differ, to
  // show what was read.
  ASSERT_EQ(
      test::Executer({"/usr/bin/python3", "-c",
                      "import sys, email, email.policy\n"
                      "d = sys.argv[1] + '/'\n"
                      "m = email.message_from_bytes(open(d + 'courrier.eml', 'rb').read(),"
                      " policy=email.policy.default)\n"
                      "lire = lambda n: open(d + n, encoding='utf-8', newline='').read()\n"
                      "page = m.get_body(('html',))\n"
                      "pieces = list(m.iter_attachments())\n"
                      "print([type(x).__name__ for p in m.walk() for x in p.defects],\n"
                      "      m['Subject'] == lire('objet.txt'),\n"
                      "      page['Content-Transfer-Encoding'],\n"
                      "      page.get_payload(decode=True).decode('ascii').rstrip('\\r\\n') == lire('page.txt'),\n"
                      "      pieces[0].get_content().hex())\n"
                      "if m['Subject'] != lire('objet.txt'): print(repr(m['Subject'][:300]), m.get_all('Subject'))\n",
                      dossier.Chemin().string()},
                     &sortie),
      0)
      << sortie;
  // No defect found by the parser, same subject, quoted-printable page, same page, and the five
  // octets of the attachment: 61 00 ff 0d 0a.
  EXPECT_EQ(sortie, "[] True quoted-printable True 6100ff0d0a\n");
}

TEST(EnvoiSmtpSession, OAuthAnswers) {
  // In the second case OAUTHBEARER is named after the colon of the peer's mode, and the client
  // turns to XOAUTH2. The two answers differ: only the first names the host and the port.
  const struct {
    const char* Mode;
    const char* Mecanisme;
    std::string Reponse;  // %d: the port
  } cas[] = {
      {"envoi", "OAUTHBEARER", "n,a=marie,\001host=127.0.0.1\001port=%d\001auth=Bearer jeton-1\001\001"},
      {"envoi:OAUTHBEARER", "XOAUTH2", "user=marie\001auth=Bearer jeton-1\001\001"},
  };
  for (const auto& c : cas) {
    PairSmtpClientSmtpEssai pair(c.Mode);
    ASSERT_NE(pair.Port(), 0);
    Ref<TCallBackClientSmtpEssai> rappel =
        SessionClientSmtpEssai(ConfigEnvoiSmtp(pair.Port(), gasOAuth), false, {CourrierEnvoiSmtp(u"m1", u"d@x.fr")});
    std::string reponse = c.Reponse;
    // The port is known only once the peer is running, so it is put into the expected answer here.
    if (const size_t p = reponse.find("%d"); p != std::string::npos) reponse.replace(p, 2, std::to_string(pair.Port()));
    const std::vector<std::string> journal = pair.Journal();
    // The peer logs the decoded answer in hexadecimal after "O ", which makes the \001 separators
    // visible in the comparison.
    EXPECT_TRUE(ContientEnvoiSmtp(journal, std::string("O ") + c.Mecanisme + " " + HexEnvoiSmtp(reponse)))
        << c.Mode << "\n"
        << rappel->Tout();
    EXPECT_EQ(rappel->Commencant("S "), std::vector<std::string>{"S m1"}) << rappel->Tout();
    // The trace keeps the name of the mechanism and shows stars in place of the answer.
    EXPECT_GE(rappel->Position(std::string("T >> AUTH ") + c.Mecanisme + " ********<cr><lf>"), 0) << rappel->Tout();
    VerifierSansSecretEnvoiSmtp(*rappel, pair.Port());
  }
}

TEST(EnvoiSmtpSession, EnvelopeAddresses) {
  // The same recipient is sent to a peer without SMTPUTF8 and to one that offers it. The parameter
  // goes on MAIL FROM although the accents are in the recipient, because it applies to the whole
  // mail. The peer's log shows octets outside ASCII as \x escapes, hence the doubled backslashes.
  const struct {
    const char* Mode;
    StringView Destinataire;
    const char* Mail;  // the MAIL FROM received
    const char* Rcpt;  // the RCPT TO received
  } cas[] = {
      {"envoi", u"élève@x.fr", "MAIL FROM: <expediteur@ecole.test>", "RCPT TO: <xn--lve-6lad@x.fr>"},
      {"envoi-utf8", u"élève@x.fr", "MAIL FROM: <expediteur@ecole.test> SMTPUTF8",
       "RCPT TO: <\\xc3\\xa9l\\xc3\\xa8ve@x.fr>"},
  };
  for (const auto& c : cas) {
    PairSmtpClientSmtpEssai pair(c.Mode);
    ASSERT_NE(pair.Port(), 0);
    Ref<TCallBackClientSmtpEssai> rappel =
        SessionClientSmtpEssai(ConfigEnvoiSmtp(pair.Port()), false, {CourrierEnvoiSmtp(u"m1", c.Destinataire)});
    const std::vector<std::string> commandes = CommandesEnvoiSmtp(pair.Journal());
    EXPECT_TRUE(ContientEnvoiSmtp(commandes, c.Mail)) << c.Mode << "\n" << rappel->Tout();
    EXPECT_TRUE(ContientEnvoiSmtp(commandes, c.Rcpt)) << c.Mode << "\n" << rappel->Tout();
    EXPECT_EQ(rappel->Commencant("S "), std::vector<std::string>{"S m1"}) << c.Mode << "\n" << rappel->Tout();
  }

  // An address that cannot be written ends the session before any MAIL FROM: that mail and the
  // next are failed without an error of their own.
  for (StringView adresse : {StringView(u"élève.x.fr"), StringView(u"a@b.fr>\r\nRCPT TO:<x@evil.test")}) {
    PairSmtpClientSmtpEssai pair("envoi");
    ASSERT_NE(pair.Port(), 0);
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(
        ConfigEnvoiSmtp(pair.Port()), false, {CourrierEnvoiSmtp(u"m1", adresse), CourrierEnvoiSmtp(u"m2", u"d@x.fr")});
    const std::vector<std::string> journal = pair.Journal();
    // A single error for the session, with the address quoted in it; the two mails are then
    // reported without any text.
    EXPECT_EQ(rappel->Erreurs(),
              std::vector<std::string>{"E " + UTF8Encode(Format(RS_AdresseEMailIncorrecte, {String(adresse)}))})
        << rappel->Tout();
    EXPECT_EQ(rappel->Commencant("X "), (std::vector<std::string>{"X m1 | ", "X m2 | "})) << rappel->Tout();
    EXPECT_FALSE(ContientEnvoiSmtp(journal, "C MAIL")) << rappel->Tout();
    // No part of the second address has reached the peer, not even as a separate line.
    EXPECT_FALSE(ContientEnvoiSmtp(journal, "evil")) << rappel->Tout();
  }
}

TEST(EnvoiSmtpSession, NoStartTlsOffered) {
  PairSmtpClientSmtpEssai pair("envoi");
  ASSERT_NE(pair.Port(), 0);
  TypeConfigSmtp config = ConfigEnvoiSmtp(pair.Port());
  // The helper's settings accept clear text; this asks for STARTTLS, which the peer in this mode
  // does not offer.
  config.SansChiffrement = false;
  {
    // STARTTLS asked and not offered: nothing that authenticates or sends leaves in clear.
    Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(config, false, {CourrierEnvoiSmtp(u"m1", u"d@x.fr")});
    EXPECT_EQ(rappel->Erreurs(), std::vector<std::string>{"E " + UTF8Encode(RS_StartTlsNonPropose)}) << rappel->Tout();
    EXPECT_EQ(rappel->Commencant("X "), std::vector<std::string>{"X m1 | "}) << rappel->Tout();
    // QUIT comes straight after the greeting: without TLS the session ends before AUTH, although a
    // password is configured.
    EXPECT_EQ(CommandesEnvoiSmtp(pair.Journal()), (std::vector<std::string>{"EHLO poste.test", "QUIT"}));
  }
  {
    // Discovery learns what the server offers, in clear, without authenticating or sending.
    Ref<TCallBackClientSmtpEssai> rappel = Creer<TCallBackClientSmtpEssai>();
    rappel->Courriers = {CourrierEnvoiSmtp(u"m1", u"d@x.fr")};
    // The last argument, true here and false in the other sessions, selects discovery. The missing
    // STARTTLS is then no error.
    TClientSmtp client(config, Ref<ICallBackClientSmtp>(rappel.get()), true);
    client.EnvoyerTout();
    EXPECT_TRUE(rappel->Erreurs().empty()) << rappel->Tout();
    // The same peer serves both sessions, and only the commands of the second are expected, so
    // Journal() must not return those of the first again.
    EXPECT_EQ(CommandesEnvoiSmtp(pair.Journal()), (std::vector<std::string>{"EHLO poste.test", "QUIT"}));
    EXPECT_TRUE(client.ConfigSmtp().AvecAuthentification);
    // A mail was available, yet it is reported neither as sent nor as failed: discovery leaves it
    // alone.
    EXPECT_TRUE(rappel->Commencant("S ").empty() && rappel->Commencant("X ").empty());
  }
}

// ---------------------------------------------------------------------------------------------
// STARTTLS.

class EnvoiSmtpTls : public ClientSmtpTls {};

TEST_F(EnvoiSmtpTls, StartTlsThenLoginInOneWrite) {
  Approuver();
  // PLAIN is named after the colon of the mode, and the client logs in with LOGIN, the method
  // whose exchange has several steps.
  PairSmtpClientSmtpEssai pair("envoi-starttls:PLAIN", FCertificat, FCle);
  ASSERT_NE(pair.Port(), 0);
  TypeConfigSmtp config = ConfigEnvoiSmtp(pair.Port());
  // A TLS client compares the certificate with the server name it was given, so the name is set
  // here instead of keeping the helper's address.
  config.NomServeur = u"localhost";
  config.SansChiffrement = false;
  Ref<TCallBackClientSmtpEssai> rappel = SessionClientSmtpEssai(config, false, {CourrierEnvoiSmtp(u"m1", u"d@x.fr")});
  EXPECT_TRUE(rappel->Erreurs().empty()) << rappel->Tout();
  EXPECT_EQ(rappel->Commencant("S "), std::vector<std::string>{"S m1"}) << rappel->Tout();
  // EHLO is sent again after STARTTLS, because what the server announced in clear no longer counts
  // once the channel is encrypted. AUTH comes only after this second greeting. The user name and
  // password are absent from the list, as their lines start with no command.
  EXPECT_EQ(CommandesEnvoiSmtp(pair.Journal()),
            (std::vector<std::string>{"EHLO poste.test", "STARTTLS", "EHLO poste.test", "AUTH LOGIN",
                                      "MAIL FROM: <expediteur@ecole.test>", "RCPT TO: <d@x.fr>", "DATA", "QUIT"}));
  // TLS details appear in the trace only after the command that starts it.
  EXPECT_GT(rappel->Position("T Info TLS : "), rappel->Position("T >> STARTTLS"));
  // The three lines of LOGIN in one write, their answers hidden.
  EXPECT_GE(rappel->Position("T >> AUTH LOGIN<cr><lf>\r\n********<cr><lf>"), 0) << rappel->Tout();
  // The server still asks twice, once for the user name and once for the password, although both
  // answers have already left with the command.
  EXPECT_EQ(rappel->Commencant("T << 334").size(), 2u) << rappel->Tout();
  VerifierSansSecretEnvoiSmtp(*rappel, pair.Port());
}

}  // namespace
}  // namespace orv
