/*
 * Builds small trees of MIME sections, writes them out as mail text and compares the result
 * character by character. The sections hold their headers and content as given; reduction of
 * single-section levels, header folding and encoding of accented headers show up only in the
 * written text. Base64 is a separate step that the caller applies to the bytes before storing
 * them. The last test writes a mail to disk and has Python's email module read it back, as an
 * independent check of the same output.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "mail/ObjetMime.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {

namespace {

// Writes the object with the given extra headers, which come after its own. With AConteneur true
// the text opens with MIME-Version, as a whole mail does; with false it starts at Content-Type.
String TexteObjetMimeVide(const TObjetMime& AObjet, std::initializer_list<String> AEntetes, bool AConteneur) {
  const std::vector<String> entetes(AEntetes);
  return AObjet.EnChaine(entetes, AConteneur);
}

// A mail of two parts, the second an attachment in base64.
std::unique_ptr<TObjetMime> MailObjetMimeAvecPieceJointe() {
  // An empty transfer encoding writes no Content-Transfer-Encoding line for that level.
  auto mail = std::make_unique<TObjetMime>(u"multipart/mixed; boundary=\"B42\"", u"");
  // The separator is given apart from the boundary in the content type. The two must agree,
  // because a reader finds the sections by the boundary the header names.
  mail->SetSeparateur(u"B42");
  TObjetMime& corps =
      mail->AjouterSection(u"multipart/related; type=\"text/html\"; boundary=\"B42_Corps\"", u"");
  corps.SetSeparateur(u"B42_Corps");
  // This level holds only the HTML section, so it vanishes when written: neither multipart/related
  // nor B42_Corps appears in the expected text.
  corps.SetReduireSiUneSeuleSection(true);
  corps.AjouterSection(u"text/html; charset=\"us-ascii\"", u"7bit").SetContenu(u"<p>Bonjour</p>");
  TObjetMime& piece = mail->AjouterSection(u"application/octet-stream; name=\"a.bin\"", u"base64");
  piece.AjouterEntete(u"Content-Disposition: attachment; filename=\"a.bin\"");
  const uint8_t octets[] = {0, 1, 2, 0xfe, 0xff};
  // The content is stored already encoded; naming base64 for the section only declares it. Here 00
  // 01 02 gives "AAEC" and fe ff gives "/v8=".
  piece.SetContenu(TObjetMime::EncoderEnBase64(octets));
  return mail;
}

}  // namespace

// Two nested levels with one section each collapse into the leaf, whose content type and encoding
// become those of the mail.
TEST(ObjetMime, NiveauxReduitsEcritsCommeLaFeuille) {
  TObjetMime mail(u"multipart/mixed; boundary=\"X\"", u"");
  mail.SetReduireSiUneSeuleSection(true);
  TObjetMime& milieu = mail.AjouterSection(u"multipart/related; boundary=\"Y\"", u"");
  milieu.SetReduireSiUneSeuleSection(true);
  TObjetMime& feuille = milieu.AjouterSection(u"text/html; charset=\"us-ascii\"", u"7bit");
  // The leading spaces are dropped on writing, and the text ends with one CRLF whether or not the
  // content brought its own.
  feuille.SetContenu(u"   <p>R&eacute;union</p>\r\n");
  EXPECT_EQ(TexteObjetMimeVide(mail, {u"From: a@b.fr", u"Subject: R\u00e9union"}, true),
            u"MIME-Version: 1.0\r\n"
            u"Content-Type: text/html;\r\n"
            u"\tcharset=\"us-ascii\"\r\n"
            u"Content-Transfer-Encoding: 7bit\r\n"
            u"From: a@b.fr\r\n"
            u"Subject: =?utf-8?Q?R=C3=A9union?=\r\n"
            u"\r\n"
            u"<p>R&eacute;union</p>\r\n");
  // Reduction touches the written text only: the tree keeps its middle level, and an index past
  // the end throws.
  ASSERT_EQ(mail.NombreSections(), 1);
  EXPECT_EQ(&mail.GetSection(0), &milieu);
  EXPECT_THROW(mail.GetSection(1), std::exception);
  // Headers are read back unfolded and in the order they were set; folding belongs to the writing.
  EXPECT_EQ(feuille.Entetes(), (std::vector<String>{u"Content-Type: text/html; charset=\"us-ascii\"",
                                                    u"Content-Transfer-Encoding: 7bit"}));
}

TEST(ObjetMime, SectionsEntreSeparateurs) {
  const auto mail = MailObjetMimeAvecPieceJointe();
  // Each section's content gets its CRLF, then an empty line before the next separator; the
  // closing one carries two more dashes.
  EXPECT_EQ(TexteObjetMimeVide(*mail, {u"Subject: Essai"}, true),
            u"MIME-Version: 1.0\r\n"
            u"Content-Type: multipart/mixed;\r\n"
            u"\tboundary=\"B42\"\r\n"
            u"Subject: Essai\r\n"
            u"\r\n"
            u"This is a multi-part message in MIME format.\r\n"
            u"\r\n"
            u"--B42\r\n"
            u"Content-Type: text/html;\r\n"
            u"\tcharset=\"us-ascii\"\r\n"
            u"Content-Transfer-Encoding: 7bit\r\n"
            u"\r\n"
            u"<p>Bonjour</p>\r\n"
            u"\r\n"
            u"--B42\r\n"
            u"Content-Type: application/octet-stream;\r\n"
            u"\tname=\"a.bin\"\r\n"
            u"Content-Transfer-Encoding: base64\r\n"
            u"Content-Disposition: attachment;\r\n"
            u"\tfilename=\"a.bin\"\r\n"
            u"\r\n"
            u"AAEC/v8=\r\n"
            u"\r\n"
            u"--B42--\r\n");
  mail->Vider();
  EXPECT_EQ(mail->NombreSections(), 0);
}

TEST(ObjetMime, PliageDesEntetes) {
  // A semicolon followed by a space ends a line, and a tab replaces the space; "a;b" stays whole.
  // In the accented row the encoding takes in the semicolon as =3B and the fold still follows it.
  // Each CR or LF inside a value becomes one space, so "\r\n" leaves two and "\n\r\n" three; the
  // \x01 also becomes a space, while the tab stays.
  const struct {
    const char16_t* Entete;
    const char16_t* Ecrit;
  } cas[] = {
      {u"X: a; b; c", u"X: a;\r\n\tb;\r\n\tc\r\n"},
      {u"X: a ; b", u"X: a ; b\r\n"},
      {u"X: a;b", u"X: a;b\r\n"},
      {u"; b", u";\r\n\tb\r\n"},
      {u" ; b", u" ;\r\n\tb\r\n"},
      {u"X: a;; b", u"X: a;;\r\n\tb\r\n"},
      {u"X: \u00e9t\u00e9; b", u"X: =?utf-8?Q?=C3=A9t=C3=A9=3B?=\r\n\tb\r\n"},
      // A line break in a value starts no header of its own.
      {u"Subject: a\r\nBcc: x@y.fr\n\r\n", u"Subject: a  Bcc: x@y.fr   \r\n"},
      {u"Subject: \u00e9\r\n\x01\tb", u"Subject: =?utf-8?Q?=C3=A9?=   \tb\r\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Entete));
    const TObjetMime objet(u"text/plain", u"");
    // The first CRLF after the header makes the empty line that closes the headers; the second is
    // the one written after the empty content.
    EXPECT_EQ(TexteObjetMimeVide(objet, {c.Entete}, false),
              u"Content-Type: text/plain\r\n" + String(c.Ecrit) + u"\r\n\r\n");
  }
}

TEST(ObjetMime, Base64EnLignesDe76) {
  // 57 bytes make 57 / 3 * 4 = 76 characters, exactly one full line, and zero bytes encode as "A".
  // The 58th byte starts a second line, "AA==". A full line is followed by CRLF even when it is
  // the last, a shorter one is not.
  const std::vector<uint8_t> octets(58, 0);
  EXPECT_EQ(TObjetMime::EncoderEnBase64({}), u"");
  EXPECT_EQ(TObjetMime::EncoderEnBase64(std::span(octets).first(57)), String(76, u'A') + u"\r\n");
  EXPECT_EQ(TObjetMime::EncoderEnBase64(octets), String(76, u'A') + u"\r\nAA==");
  EXPECT_EQ(TObjetMime::EncoderEnBase64(std::span(octets).first(3)), u"AAAA");
}

TEST(ObjetMime, LuParLeModuleEmailDePython) {
  if (!test::CommandeDisponible("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  test::DossierTemporaire dossier;
  // Binary mode keeps the CRLFs as written. The stream is a temporary, closed at the end of its
  // statement, so the file is complete before its path goes to Python.
  const auto ecrire = [&dossier](const std::string& ANom, const String& ATexte) {
    std::ofstream(dossier / ANom, std::ios::binary) << UTF8Encode(ATexte);
    return (dossier / ANom).string();
  };
  const auto mail = MailObjetMimeAvecPieceJointe();
  // Mixes accents with a run of spaces and with "=", "?" and "_", which have a meaning of their
  // own inside an encoded word, so a slip in escaping would change the subject read back.
  const String sujet = u"R\u00e9union de l'\u00e9quipe \u00e0 14 h      \u00e9t\u00e9 = ?_: \"\u00e7a\"";
  const String expediteur = u"\"H\u00e9l\u00e8ne M\u00fcller\" <h@x.fr>";
  const std::string chemin =
      ecrire("mail.eml", TexteObjetMimeVide(*mail, {u"From: " + expediteur, u"Subject: " + sujet}, true));
  std::string sortie;
  // The file is parsed twice: the default policy decodes the subject and lists the defects, while
  // the older one leaves the From header raw for decode_header.
  ASSERT_EQ(
      test::Executer({"/usr/bin/python3", "-c",
                      "import sys, email, email.header, email.policy\n"
                      "sys.stdout.reconfigure(encoding='utf-8')\n"
                      "m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)\n"
                      "brut = email.message_from_bytes(open(sys.argv[1], 'rb').read())\n"
                      "print('defauts', [type(d).__name__ for p in m.walk() for d in p.defects])\n"
                      "print('sujet', m['Subject'])\n"
                      "print('de', email.header.make_header(email.header.decode_header(brut['From'])))\n"
                      "for p in m.walk():\n"
                      "    print(p.get_content_type(), p.get_param('boundary') or p.get_filename() or '',\n"
                      "          '' if p.is_multipart() else p.get_payload(decode=True).hex())\n",
                      chemin},
                     &sortie),
      0)
      << sortie;
  // No defect is expected, and no multipart/related, since that level was reduced. The HTML ends
  // in 0d0a, the CRLF added on writing, and the attachment gives back its five original bytes.
  EXPECT_EQ(sortie,
            "defauts []\n"
            "sujet " +
                UTF8Encode(sujet) +
                "\n"
                "de " +
                UTF8Encode(expediteur) +
                "\n"
                "multipart/mixed B42 \n"
                "text/html  3c703e426f6e6a6f75723c2f703e0d0a\n"
                "application/octet-stream a.bin 000102feff\n");
}

}  // namespace orv
