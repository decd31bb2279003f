/*
 * Covers the helpers built over the DOM: laying out XML text, forcing its declared encoding,
 * loading and saving documents, and reading or writing typed values. Text functions are compared
 * with exact strings, since line ends, tabs and quotes are part of the result. The reading helpers
 * fall back on a default where a node is missing or its value does not convert, whereas
 * BooleenDepuisXsd raises an error. The date tests change the time zone of the process and put it
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// A failed parse is reported but the document is still returned, so the calling test goes on with
// whatever it holds.
Ref<IDOMDocument> ChargerXMLUtils(StringView ATexte) {
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocument();
  EXPECT_TRUE(d->loadxml(ATexte));
  return d;
}

TEST(XMLUtils, FormaterXML) {
  // A line break and one tab per level are put between elements, while <b>x</b> stays on one line
  // because its content is text.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<a><b>x</b><c/></a>"), u"<a>\r\n\t<b>x</b>\r\n\t<c/>\r\n</a>");
  const String forme =
      u"<?xml version=\"1.0\"?>\r\n<a>\r\n\t<!-- note -->\r\n\t<b>\r\n\t\t<c>texte long</c>\r\n"
      u"\t</b>\r\n\t<d><![CDATA[x<y>z]]></d>\r\n</a>";
  // The same document with uneven blanks between its tags. The formatter has to discard those and
  // leave the text, the comment and the CDATA section untouched, although the last holds "<" and
  // ">".
  const String brut =
      u"<?xml version=\"1.0\"?>\n<a>  <!-- note --><b>\n<c>texte long</c></b><d><![CDATA[x<y>z]]></d></a>\n";
  EXPECT_EQ(TXMLUtils::FormaterXML(brut), forme);
  EXPECT_EQ(TXMLUtils::FormaterXML(forme), forme) << "un texte déjà formaté ne change pas";
  EXPECT_EQ(TXMLUtils::FormaterXML(u""), u"");
  // Blanks that are an element's whole content stay: they are its value.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<r a=\"1\">\n</r>"), u"<r a=\"1\">\n</r>");
  // An element holding one blank, an empty pair of tags and a self-closed tag stay three different
  // forms; none is rewritten into another.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<a><b> </b><c></c></a>"), u"<a>\r\n\t<b> </b>\r\n\t<c></c>\r\n</a>");

  // Text that cannot be laid out raises an error naming what is wrong. An open comment has its own
  // message; an open CDATA section is reported as an open tag.
  test::AttendreException([] { TXMLUtils::FormaterXML(u"</a>"); }, u"Trop de balises fermantes");
  test::AttendreException([] { TXMLUtils::FormaterXML(u"<a><b"); }, u"Balise non fermée");
  test::AttendreException([] { TXMLUtils::FormaterXML(u"<a><!-- rien"); }, u"Commentaire non fermé");
  test::AttendreException([] { TXMLUtils::FormaterXML(u"<a><![CDATA[x</a>"); }, u"Balise non fermée");
}

// A processing instruction or a comment holding ">", "->" or "</x>" is one piece: a document
// read with one used to fail to be written back ("Trop de balises fermantes").
TEST(XMLUtils, FormaterXMLGardeEntiersInstructionsEtCommentaires) {
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<?pi a/>=\"1.0) x</ROOT>\"?><r><!-- a->b </r> --><e/></r>"),
            u"<?pi a/>=\"1.0) x</ROOT>\"?>\r\n<r>\r\n\t<!-- a->b </r> -->\r\n\t<e/>\r\n</r>");
  // The first ">" closes the inner declaration, not the DOCTYPE, so the bracketed part has to be
  // skipped as a whole.
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<!DOCTYPE r [<!ELEMENT r ANY>]><r/>"),
            u"<!DOCTYPE r [<!ELEMENT r ANY>]>\r\n<r/>");
  // An instruction ends at "?>" alone; the ">" of "</a>" does not close it.
  test::AttendreException([] { TXMLUtils::FormaterXML(u"<?pi x</a>"); }, u"Balise non fermée");
}

TEST(XMLUtils, ForcerEncodageUTF8) {
  // An existing declaration is edited in place: the encoding value is replaced, while quote style,
  // spacing and other attributes are kept. A missing encoding goes after the version and before
  // standalone, the order XML requires. Without any declaration, a full one is put in front.
  const struct {
    const char16_t* texte;
    const char16_t* attendu;
  } cas[] = {
      {u"<a/>", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>"},
      // A processing instruction other than the declaration is content: its data stays as it is.
      {u"<?Dxm encoding=\"x\"?><a/>", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?Dxm encoding=\"x\"?><a/>"},
      {u"<?xml-stylesheet href=\"s\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?xml-stylesheet href=\"s\"?><a/>"},
      {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      {u"<?xml version='1.0' encoding = 'windows-1252' standalone='yes'?><a/>",
       u"<?xml version='1.0' encoding = 'UTF-8' standalone='yes'?><a/>"},
      {u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"},
      {u"<?xml version=\"1.0\" standalone=\"no\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><a/>"},
      {u"<?xml?><a/>", u"<?xml encoding=\"UTF-8\"?><a/>"},
  };
  // The text is encoded to UTF-8 for the failure output, as the stream cannot print char16_t text
  // readably.
  for (const auto& c : cas) EXPECT_EQ(ForcerEncodageUTF8(c.texte), c.attendu) << UTF8Encode(c.texte);
}

TEST(XMLUtils, DocumentEnChaine) {
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocumentAvecRacine(u"racine");
  TXMLUtils::AjouterNoeudTexte(d->documentElement(), u"nom", u"Élève");
  // The formatted form uses CRLF and tabs and has no line break at the end; the raw form below
  // uses LF after the declaration and after the root.
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(d, true),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<racine>\r\n\t<nom>Élève</nom>\r\n</racine>");
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(d, false),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<racine><nom>Élève</nom></racine>\n");
  // The text form is declared as UTF-8 whatever encoding the document was loaded with.
  Ref<IDOMDocument> latin = ChargerXMLUtils(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>");
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(latin, true), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>");
  Ref<IDOMDocument> sans = ChargerXMLUtils(u"<a/>");
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(sans, true), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>");
}

TEST(XMLUtils, SauverDocument) {
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocumentAvecRacine(u"racine");
  // The value mixes markup characters, quotes and accents, so the file check covers escaping and
  // encoding together.
  Ref<IDOMElement> e = TXMLUtils::AjouterNoeudTexte(d->documentElement(), u"texte", u"a < b & c > d « é »");
  TXMLUtils::AffecterAttribut(e, u"note", u"\"guillemets\" & <chevrons>");

  // The process number keeps test runs going on at the same time from writing to one file.
  const std::string chemin = "/tmp/orv_xml_" + std::to_string(getpid()) + ".xml";
  TXMLUtils::SauverDocument(d, UTF8ToString(chemin));
  std::ifstream f(chemin, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The file starts with the UTF-8 byte order mark, followed by the same text as the formatted
  // string.
  EXPECT_EQ(octets.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(octets.substr(3), UTF8Encode(TXMLUtils::DocumentEnChaine(d, true)));
  EXPECT_TRUE(test::XmllintAccepte(chemin));
  std::remove(chemin.c_str());

  TBytesStream flux(TBytes{'x'});
  // Saving writes at the current position. Without this move the save would start on the "x",
  // which the expected text keeps in front.
  flux.Seek(0, soEnd);
  TXMLUtils::SauverDocument(d, flux, false);
  const TBytes ecrit = flux.Bytes();
  // Unlike the file, the stream gets no byte order mark.
  const std::string attendu = "x" + UTF8Encode(TXMLUtils::DocumentEnChaine(d, false));
  EXPECT_EQ(std::string(ecrit.begin(), ecrit.end()), attendu);
}

// A load that fails says why and keeps what the document held.
TEST(XMLUtils, ChargerDocument) {
  Ref<IDOMDocument> d = ChargerXMLUtils(u"<a/>");
  const std::string_view bon = "xx<?xml version=\"1.0\"?><b>\xC3\xA9</b>";
  TBytesStream flux(TBytes(bon.begin(), bon.end()));
  // Loading starts at the current position too, so the two leading "x" are skipped; read from the
  // start, the text would not be XML.
  flux.SetPosition(2);
  TXMLUtils::ChargerDocument(d, flux);
  EXPECT_EQ(d->xml(), u"<?xml version=\"1.0\"?>\n<b>é</b>\n");

  const std::string_view mauvais = "<r><x></r>";
  TBytesStream casse(TBytes(mauvais.begin(), mauvais.end()));
  const String prefixe = u"Document XML incorrect : ";
  // Written out instead of EXPECT_THROW because the message is examined: it must start with the
  // fixed prefix and go on with a reason.
  try {
    TXMLUtils::ChargerDocument(d, casse);
    ADD_FAILURE() << "chargement accepté";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().starts_with(prefixe)) << UTF8Encode(e.Message());
    EXPECT_GT(e.Message().size(), prefixe.size()) << "la raison de l'analyseur suit";
  }
  // Still the document loaded before the failure.
  EXPECT_EQ(d->xml(), u"<?xml version=\"1.0\"?>\n<b>é</b>\n");
  EXPECT_THROW(TXMLUtils::ChargerDocument(nullptr, casse), EDOMException);
}

TEST(XMLUtils, LecturesAvecDefaut) {
  // The children pair usable values with ones that must fail to convert: trailing letters, a
  // negative number for an unsigned read, an empty element, and text placed after a child element.
  Ref<IDOMDocument> d = ChargerXMLUtils(
      u"<r a=\"7\" b=\"TRUE\" c=\"x\"><vrai>TRUE</vrai><deux>2</deux><vide/><n>12a</n><m>-5</m>"
      u"<card>4294967295</card><grand>-9000000000</grand><mixte><x/>texte</mixte></r>");
  Ref<IDOMElement> r = d->documentElement();
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"vrai", false));
  // A value that is present but is not a true one reads as false; the default of true does not
  // apply. It does for the empty element on the next line.
  EXPECT_FALSE(TXMLUtils::ValeurBool(r, u"deux", true));
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"vide", true));
  EXPECT_FALSE(TXMLUtils::ValeurBool(r, u"absent", false));
  EXPECT_TRUE(TXMLUtils::ValeurAttributBool(r, u"b", false));
  // "12a" is refused as a whole; the digits in front are not used.
  EXPECT_EQ(TXMLUtils::ValeurInt(r, u"n", 99), 99);
  EXPECT_EQ(TXMLUtils::ValeurInt(r, u"m", 99), -5);
  // A negative value does not fit an unsigned read, so the default is returned instead of a
  // wrapped number.
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"m", 3), 3u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"card", 3), 4294967295u);
  EXPECT_EQ(TXMLUtils::ValeurInt64(r, u"grand", 0), -9000000000);
  EXPECT_EQ(TXMLUtils::ValeurTexteInt(r->selectNode(u"m"), 0), -5);
  EXPECT_EQ(TXMLUtils::ValeurAttributInt(r, u"a", 0), 7);
  EXPECT_EQ(TXMLUtils::ValeurAttributInt(r, u"c", 4), 4);
  // The text counts even though an element comes before it.
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"mixte", u"d"), u"texte");
  // An empty element gives the default, just like a missing one; NoeudExiste is what tells them
  // apart.
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"vide", u"d"), u"d");
  // The name is a path, so an attribute can be read with "@".
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"@a", u"d"), u"7");
  // A null node is accepted by the reading helpers tried here and counts as absent.
  EXPECT_EQ(TXMLUtils::ValeurTexte(nullptr, u"x", u"d"), u"d");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(nullptr, u"a"), u"");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(r, u"absent"), u"");
  EXPECT_TRUE(NoeudExiste(r, u"vide"));
  EXPECT_FALSE(NoeudExiste(nullptr, u"vide"));
  EXPECT_EQ(SelectionnerNoeuds(r, u"*").size(), 8u);
}

TEST(XMLUtils, EcrireTextesEtAttributs) {
  Ref<IDOMDocument> d = ChargerXMLUtils(u"<r><t>ancien</t><u/></r>");
  Ref<IDOMNode> t = d->documentElement()->firstChild();
  Ref<IDOMNode> u = d->documentElement()->lastChild();
  TXMLUtils::AffecterTexte(t, u"nouveau");
  EXPECT_EQ(t->xml(), u"<t>nouveau</t>");
  // An empty text removes the text node, so the element is written self-closed; on an element that
  // is already empty it changes nothing.
  TXMLUtils::AffecterTexte(t, u"");
  EXPECT_EQ(t->xml(), u"<t/>");
  TXMLUtils::AffecterTexte(u, u"");
  EXPECT_EQ(u->xml(), u"<u/>");
  TXMLUtils::AffecterBool(u, true);
  EXPECT_EQ(u->xml(), u"<u>true</u>");
  TXMLUtils::AffecterAttribut(u, u"a", u"1");
  TXMLUtils::AffecterAttributNS(u, u"urn:x", u"b", u"2");
  EXPECT_EQ(u->xml(), u"<u a=\"1\" b=\"2\">true</u>");
  // An empty value removes the attribute instead of leaving a="".
  TXMLUtils::AffecterAttribut(u, u"a", u"");
  EXPECT_EQ(u->xml(), u"<u b=\"2\">true</u>");

  Ref<IDOMElement> r = d->documentElement();
  TXMLUtils::AjouterNoeudCard(r, u"c", 4000000000u);
  TXMLUtils::AjouterNoeudInt(r, u"i", -3);
  TXMLUtils::AjouterNoeudInt64(r, u"l", -9000000000);
  TXMLUtils::AjouterNoeudBool(r, u"b", false);
  TXMLUtils::AjouterNoeudTexte(r, u"vide", u"");
  // The date 0 stands for no date and gives an empty element.
  TXMLUtils::AjouterNoeudDatetime(r, u"jamais", 0, false);
  TXMLUtils::AjouterNoeudFilsNS(r, u"urn:n", u"p:e");
  // The two original children go last, so the expected text holds just the added ones, in the
  // order of the calls.
  TXMLUtils::SupprimerNoeud(t);
  TXMLUtils::SupprimerNoeud(u);
  EXPECT_EQ(r->xml(),
            u"<r><c>4000000000</c><i>-3</i><l>-9000000000</l><b>false</b><vide/><jamais/>"
            u"<p:e xmlns:p=\"urn:n\"/></r>");
  // Writing under a null parent raises an error, unlike reading from a null node.
  EXPECT_THROW(TXMLUtils::AjouterNoeudFils(nullptr, u"x"), EDOMException);
}

// TZ belongs to the whole process, so TearDown sets the zone again after a test; otherwise later
// tests would run in the last zone tried.
class XMLUtilsDates : public ::testing::Test {
protected:
  void TearDown() override { Fuseau("Europe/Paris"); }
  // The final 1 overwrites an existing value, and tzset makes the C library take the change into
  // account.
  static void Fuseau(const char* ANom) {
    setenv("TZ", ANom, 1);
    tzset();
  }
};

TEST_F(XMLUtilsDates, AffecterDateTime) {
  Ref<IDOMDocument> d = ChargerXMLUtils(u"<r/>");
  // Without the local flag the clock time is written as it stands, followed by "Z". With it the
  // clock time is again unchanged and the zone's offset for that date is added: +01:00 in Paris in
  // January, +02:00 in July. A zero offset is written as "Z", and Kolkata covers one that is not a
  // whole hour.
  const struct {
    const char* fuseau;
    TDateTime date;
    bool locale;
    const char16_t* attendu;
  } cas[] = {
      {"Europe/Paris", EncodeDateTime(2026, 1, 1, 12, 0, 0, 0), false, u"2026-01-01T12:00:00.000Z"},
      {"Europe/Paris", EncodeDateTime(2026, 1, 1, 12, 0, 0, 0), true, u"2026-01-01T12:00:00.000+01:00"},
      {"Europe/Paris", EncodeDateTime(2026, 7, 14, 8, 30, 5, 250), true, u"2026-07-14T08:30:05.250+02:00"},
      {"America/New_York", EncodeDateTime(2026, 1, 1, 12, 0, 0, 0), true, u"2026-01-01T12:00:00.000-05:00"},
      {"Asia/Kolkata", EncodeDateTime(2026, 1, 1, 12, 0, 0, 0), true, u"2026-01-01T12:00:00.000+05:30"},
      {"UTC", EncodeDateTime(2026, 1, 1, 12, 0, 0, 0), true, u"2026-01-01T12:00:00.000Z"},
  };
  for (const auto& c : cas) {
    // The zone has to be set before the node is added, since the offset is worked out at that
    // moment.
    Fuseau(c.fuseau);
    Ref<IDOMElement> e = TXMLUtils::AjouterNoeudDatetime(d->documentElement(), u"d", c.date, c.locale);
    // An empty path reads the node itself.
    EXPECT_EQ(TXMLUtils::ValeurTexte(e, u"", u""), c.attendu) << c.fuseau;
  }
}

TEST(XMLUtils, BooleenDepuisXsd) {
  EXPECT_TRUE(BooleenDepuisXsd(u"true"));
  EXPECT_TRUE(BooleenDepuisXsd(u"1"));
  EXPECT_FALSE(BooleenDepuisXsd(u"false"));
  EXPECT_FALSE(BooleenDepuisXsd(u"0"));
  // The four accepted spellings are exact: capitals, blanks and empty text are refused, although
  // ValeurBool takes "TRUE".
  for (const char16_t* texte : {u"TRUE", u"", u" 1", u"oui"})
    EXPECT_THROW(BooleenDepuisXsd(texte), EConvertError);
  test::AttendreException<EConvertError>([] { BooleenDepuisXsd(u"True"); },
                                         u"True n'est pas une valeur correcte pour un type xsd:boolean.");
}

}  // namespace
}  // namespace orv
