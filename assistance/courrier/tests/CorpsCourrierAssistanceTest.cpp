/*
 * Checks the HTML body, the mail headers and the subject built from one filled request. Each test
 * starts from a fresh copy of that request and changes the fields it is about, so no state passes
 * between tests. The full body is compared line by line; the other tests look at fragments, line
 * lengths or exact header text.
 */
#include "assistance/courrier/CorpsCourrierAssistance.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Several values are chosen for the treatment they need: angle brackets and an ampersand for HTML,
// a double quote for an attribute, outer spaces for trimming, one telephone with a country code
// and one without.
TypeContenuCourrierAssistance ContenuRempli() {
  TypeContenuCourrierAssistance c;
  c.NomProduit = u"Orvalis";
  c.Gamme = u"ORVALIS";
  c.DesignationApplication = u"Orvalis <Serveur>";
  c.NumeroClient = u"16335";
  c.VersionHebergee = true;
  c.RneEtablissement = u"0751234\"A";
  c.NomEtablissement = u" Lycée Victor Hugo ";
  c.NomExpediteur = u"Marie Curie";
  c.Telephone = TypeTelephone(u"33", u"0123456789");
  c.Portable = TypeTelephone(u"", u"0612345678");
  c.TelephoneDirect = false;
  c.CodeFonction = 12;
  c.FonctionDemande = u"Emploi du temps";
  c.NumTicket = u"16335-A564";
  c.ObjetDemande = u"Sauvegarde";
  c.VersionLogicielCourte = u"2026.4.6.0";
  c.VersionLogiciel = u"2026.4.6.0 (64bit)";
  c.AvecVersionBase = true;
  c.VersionBase = u"2025.1.0.0";
  c.Plateforme = u"64bit";
  c.CodePays = u"FR";
  c.Langue = u"fr-FR";
  c.Description = u"Bonjour,\r\nla base <principale> & l'été.";
  return c;
}

// Splits at CR LF and keeps what follows the last one, so a text ending in a line end yields a
// final empty element.
std::vector<String> Lignes(const String& ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  for (size_t fin; (fin = ATexte.find(u"\r\n", debut)) != String::npos; debut = fin + 2)
    lignes.push_back(ATexte.substr(debut, fin - debut));
  lignes.push_back(ATexte.substr(debut));
  return lignes;
}

// Values are inserted without escaping: the caller passes the text as it must stand in the HTML.
String Rangee(StringView ALibelle, StringView AValeur) {
  return u"   <tr>\r\n      <td>" + String(ALibelle) + u"</td>\r\n      <td><b>" + String(AValeur) +
         u"</b></td>\r\n   </tr>\r\n";
}

// The quote in the RNE becomes an entity inside the meta attribute and stays plain in the table
// cell. Country code 33 is padded to four places, and an empty code leaves the grouped number
// alone.
TEST(CorpsCourrierAssistance, TheBodyOfAFilledRequest) {
  const String attendu =
      String(
          u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n  <head>\r\n"
          u"    <meta http-equiv=\"Content-Type\"\r\n          content=\"text/html; charset=us-ascii\">\r\n"
          u"<meta name=\"ref_client\" content=\"16335\"/>\r\n"
          u"<meta name=\"zeldirect\" content=\"False\"/>\r\n"
          u"<meta name=\"rne\" content=\"0751234&quot;A\"/>\r\n"
          u"<meta name=\"etablissement\" content=\"Lycée Victor Hugo\"/>\r\n"
          u"<meta name=\"heberge\" content=\"True\"/>\r\n"
          u"<meta name=\"logiciel_version\" content=\"2026.4.6.0\"/>\r\n"
          u"<meta name=\"plateforme\" content=\"64bit\"/>\r\n"
          u"<meta name=\"gamme\" content=\"ORVALIS\"/>\r\n"
          u"<meta name=\"pays_distribution\" content=\"FR\"/>\r\n"
          u"<meta name=\"langue_logiciel\" content=\"fr-FR\"/>\r\n"
          u"<meta name=\"fonction\" content=\"12|Emploi du temps\"/>\r\n"
          u"<meta name=\"ref_ticket\" content=\"16335-A564\"/>\r\n"
          u"    <title>Orvalis - Client : 16335 - SAV - Sauvegarde</title>\r\n  </head>\r\n  <body>\r\n"
          u"<table>\r\n") +
      Rangee(u"Numéro de ticket :", u"16335-A564") + u"</table>\r\n<br>\r\n<table>\r\n" +
      Rangee(u"N° de compte :", u"16335 (Hébergé)") + Rangee(u"RNE :", u"0751234\"A") +
      Rangee(u"Établissement :", u"Lycée Victor Hugo") + Rangee(u"Expéditeur :", u"Marie Curie") +
      Rangee(u"Ligne standard :", u"(+  33) 01 23 45 67 89") + Rangee(u"Portable :", u"06 12 34 56 78") +
      u"</table>\r\n<br><br>\r\n<p><b>Orvalis &lt;Serveur&gt;</b></p>\r\n<table>\r\n" +
      Rangee(u"Version de la base :", u"2025.1.0.0") + Rangee(u"Version du logiciel :", u"2026.4.6.0 (64bit)") +
      Rangee(u"Fonction :", u"Emploi du temps") +
      u"</table>\r\n<br><br>\r\n<p>Description du problème :</p>\r\n"
      u"<p><b>Bonjour,<br>\r\nla base &lt;principale&gt; &amp; l'&eacute;t&eacute;.</b></p>\r\n"
      u"  </body>\r\n</html>";
  const std::vector<String> obtenues = Lignes(CorpsCourrierAssistance(ContenuRempli()));
  const std::vector<String> attendues = Lignes(attendu);
  // Runs to the longer of the two lists, so a missing or surplus line is reported too, with its
  // index.
  for (size_t i = 0; i < std::max(obtenues.size(), attendues.size()); ++i)
    EXPECT_EQ(UTF8Encode(i < obtenues.size() ? obtenues[i] : u"<none>"),
              UTF8Encode(i < attendues.size() ? attendues[i] : u"<none>"))
        << "line " << i;
}

// A ticket made of spaces counts as absent, and a blank subject leaves the title ending at SAV
// with no further dash.
TEST(CorpsCourrierAssistance, WithoutTicketFunctionNorDetailsTheOptionalPartsStayOut) {
  TypeContenuCourrierAssistance c = ContenuRempli();
  c.NumTicket = u"  ";
  c.CodeFonction = 0;
  c.FonctionDemande.clear();
  c.RneEtablissement.clear();
  c.NomEtablissement.clear();
  c.AvecVersionBase = false;
  c.ObjetDemande = u" ";
  const String corps = CorpsCourrierAssistance(c);
  for (StringView absent : {u"ref_ticket", u"Numéro de ticket", u"\"fonction\"", u"Fonction :", u"\"rne\"", u"RNE :",
                            u"etablissement", u"Version de la base"})
    EXPECT_EQ(corps.find(absent), String::npos) << UTF8Encode(absent);
  EXPECT_NE(corps.find(u"<title>Orvalis - Client : 16335 - SAV</title>"), String::npos);
}

TEST(CorpsCourrierAssistance, ALongParagraphIsFoldedAtSpacesWithinTheMailLineLimit) {
  TypeContenuCourrierAssistance c = ContenuRempli();
  // Each word adds 5 characters, so the loop stops at exactly 3000. The letter changes from word
  // to word (a, f, k), which makes a lost or swapped piece visible in the comparison below.
  String paragraphe;
  while (paragraphe.size() < 3000) paragraphe += u"mot" + String(1, char16_t(u'a' + paragraphe.size() % 26)) + u" ";
  c.Description = paragraphe;
  // A one-line field that long is folded too.
  c.NomExpediteur = String(1500, u'x');
  const String corps = CorpsCourrierAssistance(c);
  for (const String& ligne : Lignes(corps)) EXPECT_LE(ligne.size(), 998u);
  const size_t debut = corps.find(u"<p><b>mot");
  ASSERT_NE(debut, String::npos);
  String recolle = corps.substr(debut, corps.find(u"</p>", debut) + 4 - debut);
  // With its tags the paragraph has 6 + 3000 + 8 = 3014 characters. Three lines of 998 hold 2994,
  // so at least four lines, and three line ends, are needed.
  EXPECT_GE(std::erase(recolle, u'\r'), 3u);
  std::erase(recolle, u'\n');
  EXPECT_EQ(recolle, u"<p><b>" + paragraphe + u"</b></p>") << "cut at spaces, nothing lost";
}

TEST(CorpsCourrierAssistance, HeadersInOrderAndTypedLineEndsMakeNoHeader) {
  TypeContenuCourrierAssistance c = ContenuRempli();
  // With code 0 the function's name is left out but its header stays, as does the header of the
  // emptied ticket.
  c.CodeFonction = 0;
  c.FonctionDemande = u"ignorée";
  c.NumTicket.clear();
  EXPECT_EQ(EntetesCourrierAssistance(c),
            (std::vector<String>{u"X-NClient: 16335", u"X-Gamme: ORVALIS", u"X-Fonction: 0|", u"X-PaysDistribution: FR",
                                 u"X-LangueLogiciel: fr-FR", u"X-NTicket : "}));
  // A typed CR LF would otherwise start a header of its own. Each of the two characters becomes a
  // space, hence the two spaces before Bcc; the subject is treated alike.
  c.NumTicket = u"12\r\nBcc: tous@example.com";
  c.ObjetDemande = u"a\r\nX-Faux: 1";
  const std::vector<String> entetes = EntetesCourrierAssistance(c);
  EXPECT_EQ(entetes.back(), u"X-NTicket : 12  Bcc: tous@example.com");
  for (const String& entete : entetes) EXPECT_EQ(entete.find_first_of(u"\r\n"), String::npos);
  EXPECT_EQ(ObjetCourrierAssistance(c), u"Orvalis - Client : 16335 - SAV - a  X-Faux: 1");
}

}  // namespace
}  // namespace orv
