/*
 * Checks the text an HTML mail produces and the static helpers around it: content types by
 * extension, dates, and the reading of address fields. Most tests fill a mail, pass sender
 * information to EntetesEtContenu and compare the text with literals. For multipart mails,
 * Python's email package also parses the result, which gives a reading independent of the code
 * that wrote it. Where Python is absent those tests skip at that point, after their direct
 * comparisons have run.
 */
#include "mail/CourrierHtml.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "mail/ParametresSmtp.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

TypeInfoExpediteurSmtp CourrierHtmlExpediteur() {
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secretariat", u"secretariat@ecole.fr");
  info.AdresseReponse = u"reponse@ecole.fr";
  return info;
}

// A mail with every header, as the batch sender fills it.
void CourrierHtmlRemplir(TCourrierHtml& ACourrier) {
  ACourrier.SetObjet(u"R\u00e9union");
  ACourrier.SetNomMailer(u"Orvalis 2026");
  ACourrier.SetIdentifiant(u"2026121008050900012.Orvalis@poste.ecole.fr");
  ACourrier.SetDeLaPartDe(u"direction@ecole.fr");
  ACourrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(u"Anne Martin", u"anne@ecole.fr"), gdeDirect);
  // Recipients of the same kind accumulate over calls, so these two follow the one added above in
  // a single TO header. An empty name gives a bare address without quotes or angle brackets.
  ACourrier.AjouterDestinatairesDeGenre({TypeNomEtAdresseEMail::Create(u"", u"bruno@ecole.fr"),
                                         TypeNomEtAdresseEMail::Create(u"Chloe", u"chloe@ecole.fr")},
                                        gdeDirect);
  ACourrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(u"", u"copie@ecole.fr"), gdeEnCopie);
  // The hidden recipient is part of the mail, yet the expected header text further down has no
  // line for it.
  ACourrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(u"Cachee", u"cachee@ecole.fr"), gdeEnCopieCachee);
  ACourrier.AjouterEntetePersonnalise(u"X-Priorite: 1");
  ACourrier.Finaliser(u"Thu, 10 Dec 2026 08:05:09 +0100");
}

// Runs Python's email package on the mail text; returns what the script prints.
std::string CourrierHtmlLuParPython(const String& ATexte, const char* AScript) {
  test::DossierTemporaire dossier;
  const auto chemin = dossier / "mail.eml";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Python opens it. Binary mode keeps the line endings exactly as generated.
  std::ofstream(chemin, std::ios::binary) << UTF8Encode(ATexte);
  std::string sortie;
  // The fixed prologue parses the file into m, which the caller's script then uses. A nonzero exit
  // code fails the test and shows the output, but the function still returns it.
  EXPECT_EQ(test::Executer({"/usr/bin/python3", "-c",
                            std::string("import sys, email, email.policy\n"
                                        "sys.stdout.reconfigure(encoding='utf-8')\n"
                                        "m = email.message_from_bytes(open(sys.argv[1], 'rb').read(),"
                                        " policy=email.policy.default)\n") +
                                AScript,
                            chemin.string()},
                           &sortie),
            0)
      << sortie;
  return sortie;
}

TEST(CourrierHtml, MailSansPieceJointeEcritCommeSaPartieHtml) {
  TCourrierHtml courrier(u"B1");
  CourrierHtmlRemplir(courrier);
  courrier.SetContenuHtml(u"<p>R\u00e9union &amp; bilan</p>");
  EXPECT_EQ(courrier.EntetesEtContenu(CourrierHtmlExpediteur()),
            u"MIME-Version: 1.0\r\n"
            u"Content-Type: text/html;\r\n"
            u"\tcharset=\"us-ascii\"\r\n"
            u"Content-Transfer-Encoding: 7bit\r\n"
            u"From: \"Secretariat\" <secretariat@ecole.fr>\r\n"
            u"Reply-To: reponse@ecole.fr\r\n"
            u"Sender: direction@ecole.fr\r\n"
            u"TO: \"Anne Martin\" <anne@ecole.fr>,\r\n"
            u"\tbruno@ecole.fr,\r\n"
            u"\t\"Chloe\" <chloe@ecole.fr>\r\n"
            u"CC: copie@ecole.fr\r\n"
            u"Subject: =?utf-8?Q?R=C3=A9union?=\r\n"
            u"Date: Thu, 10 Dec 2026 08:05:09 +0100\r\n"
            u"X-Mailer: Orvalis 2026\r\n"
            u"Message-ID: <2026121008050900012.Orvalis@poste.ecole.fr>\r\n"
            u"X-Priorite: 1\r\n"
            u"\r\n"
            u"<p>R&eacute;union &amp; bilan</p>\r\n");
  EXPECT_FALSE(courrier.AvecAttachement());
}

TEST(CourrierHtml, LignesDesDestinatairesEtEntetesFacultatives) {
  struct Cas {
    std::vector<String> Directs;
    String Reponse;
    String Attendu;  // the lines after "From"
  };
  // A header without a value is left out entirely instead of being written empty. Several direct
  // recipients share one TO header, folded after each comma with a tab that starts the
  // continuation line.
  const Cas cas[] = {
      {{}, u"", u"Subject: S\r\n"},
      {{u"a@x.fr"}, u"", u"TO: a@x.fr\r\nSubject: S\r\n"},
      {{u"a@x.fr", u"b@x.fr"}, u"r@x.fr", u"Reply-To: r@x.fr\r\nTO: a@x.fr,\r\n\tb@x.fr\r\nSubject: S\r\n"},
  };
  for (const Cas& c : cas) {
    TCourrierHtml courrier(u"B");
    courrier.SetObjet(u"S");
    for (const String& adresse : c.Directs)
      courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(u"", adresse), gdeDirect);
    TypeInfoExpediteurSmtp info = CourrierHtmlExpediteur();
    info.AdresseReponse = c.Reponse;
    const String texte = courrier.EntetesEtContenu(info);
    // The compared slice runs from the end of the From line to the start of the Date line. The
    // mail is not finalised here, yet the Date line must still be present to close the slice.
    const size_t debut = texte.find(u"From: ");
    ASSERT_NE(debut, String::npos);
    const size_t apresFrom = texte.find(u"\r\n", debut) + 2;
    EXPECT_EQ(texte.substr(apresFrom, texte.find(u"Date: ") - apresFrom), c.Attendu) << c.Directs.size();
  }
}

TEST(CourrierHtml, PiecesJointesNommeesEnAsciiEtTypeesParExtension) {
  TCourrierHtml courrier(u"B7");
  CourrierHtmlRemplir(courrier);
  courrier.SetContenuHtml(u"<p>Rapport</p>");
  // As 7 is odd, the products modulo 256 run through all 256 byte values within the 300 entries;
  // entry 37, for example, is 259 - 256 = 3. Every byte value thus goes through the base64
  // encoding.
  std::vector<uint8_t> pdf(300);
  for (size_t i = 0; i < pdf.size(); ++i) pdf[i] = static_cast<uint8_t>(i * 7);
  // Zero, CR, LF and 0xff would be damaged by any handling of the content as text or as a
  // terminated string.
  const uint8_t final[] = {0, 0x0d, 0x0a, 0xff};
  courrier.AjouterPieceJointe(pdf, u"rapport.pdf");
  // The returned reference is read after one more attachment has been added, so adding sections
  // must not move the existing ones.
  const TObjetMime& piece = courrier.AjouterPieceJointe(final, u"rapport final.PDF");
  courrier.AjouterPieceJointe({}, u"vide.txt");
  EXPECT_TRUE(courrier.AvecAttachement());
  // The blank in the file name becomes an underscore in all three places where the name appears.
  // The upper-case extension is not recognised, hence the generic type.
  EXPECT_EQ(piece.Entetes(),
            (std::vector<String>{u"Content-Type: application/octet-stream; name=\"rapport_final.PDF\"",
                                 u"Content-Transfer-Encoding: base64", u"Content-Description: rapport_final.PDF",
                                 u"Content-Disposition: attachment; filename=\"rapport_final.PDF\""}));

  const String texte = courrier.EntetesEtContenu(CourrierHtmlExpediteur());
  const String debut =
      u"MIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n\tboundary=\"B7\"\r\nFrom: \"Secretariat\" <";
  EXPECT_EQ(texte.substr(0, debut.size()), debut);
  EXPECT_NE(texte.find(u"X-Priorite: 1\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--B7\r\n"
                       u"Content-Type: text/html;"),
            String::npos);
  EXPECT_TRUE(texte.ends_with(u"\r\n--B7--\r\n"));

  if (!test::CommandeDisponible("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  // One line per part follows the defects line, with type, file name and decoded bytes in
  // hexadecimal. A missing name still leaves its separating blank, so the multipart line ends with
  // two. The final 0d0a of the HTML part is the line break added after the content.
  std::string attendu = "defauts []\nmultipart/mixed  \ntext/html  3c703e526170706f72743c2f703e0d0a\n";
  attendu += "application/pdf rapport.pdf ";
  // Two lower-case digits per byte, high half first, as Python's hex() writes them: 7 gives "07".
  for (const uint8_t o : pdf) {
    attendu += "0123456789abcdef"[o >> 4];
    attendu += "0123456789abcdef"[o & 15];
  }
  attendu += "\napplication/octet-stream rapport_final.PDF 000d0aff\ntext/plain vide.txt \n";
  EXPECT_EQ(CourrierHtmlLuParPython(texte,
                                    "print('defauts', [type(d).__name__ for p in m.walk() for d in p.defects])\n"
                                    "for p in m.walk():\n"
                                    "    print(p.get_content_type(), p.get_filename() or '',\n"
                                    "          '' if p.is_multipart() else p.get_payload(decode=True).hex())\n"),
            attendu);
}

TEST(CourrierHtml, TypeDeContenuParExtensionExacte) {
  // The lookup is case-sensitive and takes the whole extension, so "gz" is known while "TXT" and
  // "tar.gz" fall back to the generic type, as does a name without an extension.
  const std::pair<StringView, StringView> cas[] = {
      {u"a.txt", u"text/plain"},
      {u"a.TXT", u"application/octet-stream"},
      {u"page.html", u"text/html"},
      {u"photo.jpeg", u"image/jpeg"},
      {u"archive.tar.gz", u"application/octet-stream"},  // the extension is "tar.gz"
      {u"archive.gz", u"application/x-gzip"},
      {u"feuille.xsl", u"application/xslt+xml"},
      {u"dessin.ai", u"application/postscript"},
      {u"video.rv", u"video/vnd.rn-realvideo"},
      {u"setup.exe", u"application/x-msdownload"},
      {u"sans", u"application/octet-stream"},
  };
  for (const auto& [nom, type] : cas) {
    TCourrierHtml courrier(u"B");
    const TObjetMime& piece = courrier.AjouterPieceJointe({}, nom);
    EXPECT_EQ(piece.Entetes().front(), u"Content-Type: " + String(type) + u"; name=\"" + String(nom) + u"\"")
        << UTF8Encode(nom);
  }
  // The extension starts after the first dot, not the last. No dot, or nothing after it, gives an
  // empty extension, and a leading dot counts like any other.
  const std::pair<StringView, StringView> extensions[] = {
      {u"rapport.pdf", u"pdf"}, {u"archive.tar.gz", u"tar.gz"}, {u"sans", u""}, {u"fin.", u""}, {u".cache", u"cache"}};
  for (const auto& [nom, extension] : extensions) EXPECT_EQ(TCourrierHtml::ExtraireExtension(nom), extension);
}

TEST(CourrierHtml, ContenuHtmlEnEntitesEtRelu) {
  TCourrierHtml courrier(u"B");
  const String texte = u"<p>\u00c9l\u00e8ve &amp; &lt;\u00ab\u0153uvre\u00bb \U0001D11E</p>";
  courrier.SetContenuHtml(texte);
  // Existing markup and entities pass through unchanged, so "&amp;" is not escaped twice. U+1D11E
  // takes two UTF-16 units but must give one reference, 119070, not one per unit.
  EXPECT_EQ(courrier.SectionHtml().Contenu(),
            u"<p>&Eacute;l&egrave;ve &amp; &lt;&laquo;&oelig;uvre&raquo; &#119070;</p>");
  // Reading back restores the accented characters but leaves "&amp;" and "&lt;" as entities;
  // decoding those would turn text into markup.
  EXPECT_EQ(courrier.ContenuHtml(), texte);
  EXPECT_EQ(TCourrierHtml::FinHTML(), u"  </body>\r\n</html>");
}

class CourrierHtmlDate : public ::testing::Test {
protected:
  // The C library keeps the zone it last read, so tzset has to follow the restored variable.
  // Otherwise later tests in the same process would run in the zone of the last row.
  void TearDown() override {
    FEnvironnement.Restaurer();
    tzset();
  }
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(CourrierHtmlDate, DateLocaleEtDecalageDeLaZone) {
  using namespace std::chrono;
  const system_clock::time_point hiver = system_clock::from_time_t(1796886309);  // 2026-12-10 07:05:09 UTC
  const system_clock::time_point ete = system_clock::from_time_t(1783166400);    // 2026-07-04 12:00:00 UTC
  // POSIX zone strings count west as positive, so "<+01>-1" is one hour ahead of UTC. The rows
  // cover milliseconds cut off instead of rounded, offsets with minutes, and a zone where 07:05
  // UTC falls on the previous day. The Paris row checks summer time and needs the system's time
  // zone data.
  const struct {
    const char* Zone;
    system_clock::time_point Instant;
    StringView Attendu;
  } cas[] = {
      {"<+01>-1", hiver + milliseconds(999), u"Thu, 10 Dec 2026 08:05:09 +0100"},
      {"UTC0", hiver, u"Thu, 10 Dec 2026 07:05:09 +0000"},
      {"<+0545>-5:45", hiver, u"Thu, 10 Dec 2026 12:50:09 +0545"},
      {"<-0330>3:30", hiver, u"Thu, 10 Dec 2026 03:35:09 -0330"},
      {"<-10>10", hiver, u"Wed, 09 Dec 2026 21:05:09 -1000"},
      {"Europe/Paris", ete, u"Sat, 04 Jul 2026 14:00:00 +0200"},
  };
  for (const auto& c : cas) {
    FEnvironnement.Definir("TZ", c.Zone);
    tzset();
    EXPECT_EQ(TCourrierHtml::FormaterDateRfc822(c.Instant), c.Attendu) << c.Zone;
  }
}

TEST(CourrierHtml, ChampEMailLuEnAdresses) {
  // Semicolon, comma and slash separate addresses, and empty items are skipped, so a blank field
  // is correct and yields none. Separators inside a quoted name do not split. The quoted name must
  // touch the "<", and an unquoted name before it is refused. One malformed item rejects the whole
  // field, including the valid addresses before it.
  const struct {
    StringView Email;
    bool Correct;
    std::vector<String> Adresses;
  } cas[] = {
      {u"a@b.fr; c@d.fr", true, {u"a@b.fr", u"c@d.fr"}},
      {u"a@b.fr,,c@d.fr", true, {u"a@b.fr", u"c@d.fr"}},
      {u"a@b.fr/c@d.fr", true, {u"a@b.fr", u"c@d.fr"}},
      {u"<a@b.fr>", true, {u"a@b.fr"}},
      {u"\"Nom\"<a@b.fr>", true, {u"a@b.fr"}},
      {u"\"Dupont, Anne\"<a@b.fr> ; c@d.fr", true, {u"a@b.fr", u"c@d.fr"}},
      {u"", true, {}},
      {u" ; ", true, {}},
      {u"Nom <a@b.fr>", false, {}},
      {u"\"Nom\" <a@b.fr>", false, {}},
      {u">", false, {}},
      {u"a@b.fr>", false, {}},
      {u"<a@b.fr", false, {}},
      {u"\"a@b.fr", false, {}},
      {u"<<a@b.fr>>", false, {}},
      {u"<a@b.fr;c@d.fr>", false, {}},
      {u"<a\"@b.fr>", false, {}},
      {u"<a@b.fr >", false, {}},
      {u"a@b.fr; c@d", false, {}},
  };
  for (const auto& c : cas) {
    // The list starts with a leftover entry, so both success and failure must replace the old
    // content instead of appending to it.
    TypeNomsEtAdressesEMail lus{TypeNomEtAdresseEMail::Create(u"reste", u"r@r.fr")};
    EXPECT_EQ(TCourrierHtml::TryConstruireNomsEtAdressesEMail(u" Anne ", u"Martin ", c.Email, lus), c.Correct)
        << UTF8Encode(c.Email);
    std::vector<String> adresses;
    for (const TypeNomEtAdresseEMail& lu : lus) {
      // The name comes from the two name arguments, trimmed and joined by one blank; a name quoted
      // inside the field is ignored.
      EXPECT_EQ(lu.Nom, u"Anne Martin");
      adresses.push_back(lu.Adresse);
    }
    EXPECT_EQ(adresses, c.Adresses) << UTF8Encode(c.Email);
  }
  EXPECT_EQ(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u" Martin", u"a@b.fr").front().Nom, u"Martin");
  EXPECT_EQ(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"Anne", u"", u"a@b.fr").front().Nom, u"Anne");
  // The throwing variant reports the complete field, not just the item that was refused.
  test::AttendreException([] { TCourrierHtml::ConstruireNomsEtAdressesEMail(u"A", u"B", u"a@b.fr; Nom <c@d.fr>"); },
                          u"L'adresse e-mail \"a@b.fr; Nom <c@d.fr>\" est mal form\u00e9e.");
}

// Values from users lists and imports holding line breaks: each stays on its own line.
TEST(CourrierHtml, SautsDeLigneDesValeursSansNouvelleEntete) {
  // Each value set below carries a line break followed by text shaped like a header. Written
  // unchanged, that text would start a header line of its own.
  const String injection = u"\r\nBcc: x@y.z";
  TCourrierHtml courrier(u"B9");
  courrier.SetObjet(u"Bilan" + injection);
  courrier.SetDeLaPartDe(u"d@ecole.fr" + injection);
  courrier.AjouterEntetePersonnalise(u"X-A: 1" + injection);
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(u"Anne" + injection, u"anne@ecole.fr"), gdeDirect);
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(u"", u"bruno@ecole.fr\n\tBcc: x@y.z"), gdeEnCopie);
  courrier.AjouterPieceJointe({}, u"a" + injection + u".txt");
  courrier.Finaliser(u"D");
  TypeInfoExpediteurSmtp info = CourrierHtmlExpediteur();
  // A lone CR is tested here and a lone LF in the copy address above, since either may be taken
  // for a line end by a reader.
  info.AdresseReponse = u"r@ecole.fr\rBcc: x@y.z";
  info.NomEtAdresse.Nom += injection;
  const String texte = courrier.EntetesEtContenu(info);
  // Each control character becomes one blank, so CR and LF leave two after "Bilan", and the LF and
  // tab in the copy address leave two as well.
  EXPECT_NE(texte.find(u"\r\nSubject: Bilan  Bcc: x@y.z\r\n"), String::npos);
  EXPECT_NE(texte.find(u"\r\nCC: bruno@ecole.fr  Bcc: x@y.z\r\n"), String::npos);

  if (!test::CommandeDisponible("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  // The header names of the mail, the HTML part and the attachment are listed in order, and no Bcc
  // appears among them. X-Mailer and Message-ID are present although this test sets neither.
  EXPECT_EQ(CourrierHtmlLuParPython(texte, "for p in m.walk(): print(p.keys())\n"),
            "['MIME-Version', 'Content-Type', 'From', 'Reply-To', 'Sender', 'TO', 'CC', 'Subject', 'Date', "
            "'X-Mailer', 'Message-ID', 'X-A']\n"
            "['Content-Type', 'Content-Transfer-Encoding']\n"
            "['Content-Type', 'Content-Transfer-Encoding', 'Content-Description', 'Content-Disposition']\n");
}

}  // namespace
}  // namespace orv
