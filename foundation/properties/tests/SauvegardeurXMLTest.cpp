/*
 * Checks the XML form of a property tree: one element per property, named after its type, with
 * nested trees as Proprietes elements. The tests write a tree and compare the text, or parse a
 * text, read it into a tree and look at the values. The round trip goes through a complete
 * document text, and has the saved file judged by a separate XML program. The last two tests fix
 * what the reader refuses and how deep a tree may go.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/properties/SauvegardeurXML.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The properties go directly under the root r, which carries no information of its own; the
// expected texts below therefore start and end with it.
String EcrireSauvegardeurXML(const TProprietes& AP) {
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  TSauvegardeurXML::EcrireXML(&AP, d->documentElement());
  return d->documentElement()->xml();
}

// Callers use the element after the local reference to its document is gone. A text that fails to
// parse is reported with its content, which tells the calls apart.
Ref<IDOMElement> RacineSauvegardeurXML(StringView AXml) {
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocument();
  EXPECT_TRUE(d->loadxml(AXml)) << UTF8Encode(AXml);
  return d->documentElement();
}

// Same paths and equal values (Doubles, written with 15 digits, compare within
// the values' tolerance).
void ExpectMemesValeurs(const TProprietes& AA, const TProprietes& AB) {
  std::vector<TProprietes::TypeCoupleEnumere> feuillesA, feuillesB;
  for (const auto& f : AA) feuillesA.push_back(f);
  for (const auto& f : AB) feuillesB.push_back(f);
  // The sizes must match before the loop indexes both lists with one counter. A fatal check leaves
  // only this helper, and the calling test goes on.
  ASSERT_EQ(feuillesA.size(), feuillesB.size());
  for (size_t i = 0; i < feuillesA.size(); ++i) {
    EXPECT_EQ(feuillesA[i].PathProp, feuillesB[i].PathProp);
    EXPECT_TRUE(feuillesA[i].ValeurProp == feuillesB[i].ValeurProp) << UTF8Encode(feuillesA[i].PathProp);
  }
}

// The text follows the order of the names and not of insertion, with the unnamed property first
// and without a nom attribute. True is written as -1, blobs and sets as hexadecimal, and an empty
// text as an element without content.
TEST(SauvegardeurXML, FormeDesElements) {
  TProprietes p;
  p.Ajouter(u"actif", true);
  p.Ajouter(u"a.b", 5);
  p.Ajouter(u"c", uint32_t{4000000000u});
  p.Ajouter(u"d", 0.1);
  p.Ajouter(u"e", 1E20);
  p.Ajouter(u"dt", TypeValeurProp::DepuisDateTime(46023.5));
  p.Ajouter(u"l", int64_t{-9000000000});
  p.Ajouter(u"s", u"x < y");
  p.Ajouter(u"vide", u"");
  // The two bytes stand for elements 0 and 15, the lowest bit of a byte being its first element. A
  // set is written at its full 32 bytes, so 64 digits, however few were given.
  p.AjouterSet(u"set", "\x01\x80", 2);
  p.AjouterBlob(u"blob", "\xAB\x01", 2);
  p.Ajouter(u"", 1);
  EXPECT_EQ(EcrireSauvegardeurXML(p),
            u"<r><Integer val=\"1\"/>"
            u"<Proprietes nom=\"a\"><Integer nom=\"b\" val=\"5\"/></Proprietes>"
            u"<Boolean nom=\"actif\" val=\"-1\"/>"
            u"<Blob nom=\"blob\">AB01</Blob>"
            u"<Cardinal nom=\"c\" val=\"4000000000\"/>"
            u"<Double nom=\"d\" val=\"0.1\"/>"
            u"<TDateTime nom=\"dt\" val=\"46023.5\"/>"
            u"<Double nom=\"e\" val=\"1E20\"/>"
            u"<Int64 nom=\"l\" val=\"-9000000000\"/>"
            u"<String nom=\"s\">x &lt; y</String>"
            u"<Set nom=\"set\">0180000000000000000000000000000000000000000000000000000000000000</Set>"
            u"<String nom=\"vide\"/></r>");
}

TEST(SauvegardeurXML, AllerRetour) {
  TProprietes p;
  p.Ajouter(u"age", 42);
  // The accent and the CR LF pair have to come through the text form unchanged; an XML parser
  // turns line ends into a single LF, so the reader has to restore the pair.
  p.Ajouter(u"nom", u"Élodie\r\nligne 2");
  p.Ajouter(u"sous.x", true);
  p.Ajouter(u"sous.profond.c", uint32_t{7});
  p.Ajouter(u"d", 1.0 / 3);
  p.Ajouter(u"dt", TypeValeurProp::DepuisDateTime(46023.123456789));
  p.Ajouter(u"l", int64_t{1} << 62);
  p.AjouterSet(u"set", TypeByteSet{uint8_t{0}, uint8_t{200}});
  p.AjouterBlob(u"blob", "\x00\x10\xFF", 3);
  p.Ajouter(u"vide", TypeValeurProp::CreateBlobVide());
  p.Ajouter(u"texteVide", u"");

  // Through the saved text, as a file would hold it.
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  TSauvegardeurXML::EcrireXML(&p, d->documentElement());
  const String texte = TXMLUtils::DocumentEnChaine(d, true);
  Ref<IDOMDocument> relu = TXMLUtils::NouveauDocument();
  ASSERT_TRUE(relu->loadxml(texte));
  TProprietes lu;
  // Has to be gone after the reading, which empties the tree before filling it.
  lu.Ajouter(u"reste", 1);
  EXPECT_EQ(TSauvegardeurXML::LireXML(lu, relu->documentElement()), 0);
  EXPECT_FALSE(lu.ProprieteExiste(u"reste"));
  ExpectMemesValeurs(lu, p);

  // The file written is well-formed for another XML reader.
  const std::string chemin = "/tmp/orv_proprietes_" + std::to_string(getpid()) + ".xml";
  TXMLUtils::SauverDocument(d, UTF8ToString(chemin));
  // Not a fatal check, so that the file is removed even when it fails.
  EXPECT_TRUE(test::XmllintAccepte(chemin));
  std::remove(chemin.c_str());
}

// Forms the writer doesn't produce but the reader accepts: Extended becomes a Double, a Boolean
// may be a word or a number, and a lone LF in a text becomes CR LF.
TEST(SauvegardeurXML, LectureDesFormesAdmises) {
  TProprietes p;
  TSauvegardeurXML::LireXML(
      p, RacineSauvegardeurXML(u"<r><Extended nom=\"x\" val=\"1.5\"/><Boolean nom=\"b1\" val=\"True\"/>"
                u"<Boolean nom=\"b2\" val=\"0\"/><Cardinal nom=\"c\" val=\"4294967297\"/>"
                u"<String nom=\"s\">a\nb</String><String nom=\"v\"/><Set nom=\"e\">FF01</Set>"
                u"<Blob nom=\"vide\"/><Blob nom=\"impair\">ABC</Blob></r>"));
  EXPECT_EQ(p.GetAvecException(u"x").TypeProp(), tvDouble);
  EXPECT_EQ(p.GetAvecException(u"x").EnDouble(), 1.5);
  EXPECT_TRUE(p.Get(u"b1", false));
  EXPECT_FALSE(p.Get(u"b2", true));
  // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1.
  EXPECT_EQ(p.GetAvecException(u"c").EnCardinal(), 1u) << "lu en Int64, coupé à 32 bits";
  EXPECT_EQ(p.Get(u"s", u""), u"a\r\nb");
  // The default differs from the expected result, which proves that the empty element created a
  // property holding an empty text.
  EXPECT_EQ(p.Get(u"v", u"?"), u"");
  // FF gives elements 0 to 7 and 01 gives element 8; the bytes missing from the short text count
  // as zero.
  EXPECT_EQ(p.GetAvecException(u"e").EnByteSet(), (TypeByteSet{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(p.GetAvecException(u"vide").TypeProp(), tvBlob);
  EXPECT_TRUE(p.GetBlob(u"vide").empty());
  // Digits are taken in pairs: AB makes one byte and the lone C is dropped without an error.
  EXPECT_EQ(p.GetBlob(u"impair"), TBytes{0xAB});
}

// Three sources of failure are told apart by the exception: the format itself for an unknown
// element, the conversions for a malformed value, and the list for a duplicate name.
TEST(SauvegardeurXML, Erreurs) {
  TProprietes p;
  test::AttendreException<EExceptionSauvegardeurXML>(
      [&] {
        TSauvegardeurXML::LireXML(p, RacineSauvegardeurXML(u"<r><Integer nom=\"a\" val=\"1\"/><Float nom=\"f\" val=\"1\"/></r>"));
      },
      u"Tag de type inconnu : Float");
  EXPECT_EQ(p.Get(u"a", 0), 1) << "ce qui précède l'erreur reste lu";

  EXPECT_THROW(TSauvegardeurXML::LireXML(p, RacineSauvegardeurXML(u"<r><Integer nom=\"a\" val=\"1,5\"/></r>")),
               EConvertError);
  EXPECT_THROW(TSauvegardeurXML::LireXML(p, RacineSauvegardeurXML(u"<r><Boolean nom=\"a\" val=\"oui\"/></r>")),
               EConvertError);
  EXPECT_THROW(TSauvegardeurXML::LireXML(p, RacineSauvegardeurXML(u"<r><Blob nom=\"a\">ZZ</Blob></r>")), EConvertError);
  // The names a and A collide, since names are compared without regard to case.
  EXPECT_THROW(TSauvegardeurXML::LireXML(
                   p, RacineSauvegardeurXML(u"<r><Integer nom=\"a\" val=\"1\"/><Integer nom=\"A\" val=\"2\"/></r>")),
               EListError);
  // A comment is a child node like the others, and it is refused instead of being skipped.
  EXPECT_THROW(TSauvegardeurXML::LireXML(p, RacineSauvegardeurXML(u"<r><!-- note --></r>")), EExceptionSauvegardeurXML);
}

// A dotted name nests a tree a level a dot: a file could name a tree deeper than its own elements,
// and written back it nested deeper than the XML reader reads, so that the file was lost at the next
// reading. Past kProfondeurMax levels (those of the elements and of the names together) the
// reading refuses it.
TEST(SauvegardeurXML, ProfondeurBornee) {
  // Builds a path of ANiveaux names, so 3 gives n.n.n: two nested trees and the property itself.
  const auto chemin = [](int ANiveaux) {
    String nom = u"n";
    for (int i = 1; i < ANiveaux; ++i) nom += u".n";
    return nom;
  };
  const int max = TSauvegardeurXML::kProfondeurMax;
  TProprietes p;
  TSauvegardeurXML::LireXML(p, RacineSauvegardeurXML(u"<r><Integer nom=\"" + chemin(max) + u"\" val=\"7\"/></r>"));
  TProprietes relue;
  // The dotted name has now been written as real nested elements, so this second reading reaches
  // the same limit through elements instead of through the name.
  TSauvegardeurXML::LireXML(relue, RacineSauvegardeurXML(EcrireSauvegardeurXML(p)));
  EXPECT_EQ(relue.Get(chemin(max), 0), 7);

  // One level more, by the name or by an enclosing tree, is refused.
  for (const String& xml :
       {u"<r><Integer nom=\"" + chemin(max + 1) + u"\" val=\"7\"/></r>",
        u"<r><Proprietes nom=\"a\"><Integer nom=\"" + chemin(max) + u"\" val=\"7\"/></Proprietes></r>"}) {
    test::AttendreException<EExceptionSauvegardeurXML>(
        [&] { TSauvegardeurXML::LireXML(p, RacineSauvegardeurXML(xml)); },
        u"Propriétés imbriquées sur plus de 128 niveaux : le fichier ne pourrait pas être relu.");
  }
}

}  // namespace
}  // namespace orv
