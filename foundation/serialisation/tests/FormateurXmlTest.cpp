/*
 * Checks the XML formatter on a memory stream, then the functions that turn an object or an
 * interface into text or XML for inspection. The first test writes a document, compares its exact
 * bytes, then rewinds the same stream and reads it with a second formatter. The inspection test
 * uses two small classes: one adds two elements to what its base class writes, the other makes the
 * inspection fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/serialisation/FormateurXml.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

class TFicheInspection : public TObjetSerialisable {
  ORV_CLASSE(TFicheInspection, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    // The base class writes first: its NomMetaInfo element precedes Nom and Age in the expected
    // texts.
    TObjetSerialisable::Serialiser(AFormateur, AFormat);
    AFormateur.DebutEcritureElement(u"Nom");
    // The value holds markup characters, to show that the text form leaves them alone and the XML
    // form escapes them.
    AFormateur.WriteString(u"A & <B>");
    AFormateur.FinEcritureElement();
    AFormateur.DebutEcritureElement(u"Age");
    AFormateur.WriteLongInt(42);
    AFormateur.FinEcritureElement();
  }
};

class TSansMetaInfoInspection : public TObjetInterfacable {
  ORV_CLASSE(TSansMetaInfoInspection, TObjetInterfacable)
public:
  using TObjetInterfacable::TObjetInterfacable;
};

std::string OctetsFormateurXml(TBytesStream& AFlux) {
  return std::string(reinterpret_cast<const char*>(AFlux.Memory()), static_cast<size_t>(AFlux.Size()));
}

TEST(FormateurXml, EcritureEtRelecture) {
  TBytesStream flux;
  {
    auto f = CreerPossede<TFormateurXml>(&flux, false, String(u"gardée"));
    EXPECT_EQ(f->Chaine(), u"gardée");
    f->DebutEcritureElement(u"r");
    f->DebutEcritureElement(u"texte");
    f->WriteString(u"x<y & z>é");
    f->FinEcritureElement();
    f->DebutEcritureElement(u"nombre");
    f->WriteLongInt(-7);
    f->FinEcritureElement();
    f->DebutEcritureElement(u"vide");
    f->FinEcritureElement();
    f->DebutEcritureElement(u"reel");
    f->WriteDouble(0.5);
    f->FinEcritureElement();
    f->FinEcritureElement();
    // A closing without its opening is an error here, whereas TFormateurTexte lets it pass. The
    // refused call adds nothing to the document compared below.
    test::AttendreException([&] { f->FinEcritureElement(); },
                            u"Des balises XML ouvrantes et fermantes ne concordent pas.");
  }
  EXPECT_EQ(
      OctetsFormateurXml(flux),
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><texte>x&lt;y &amp; z&gt;\xC3\xA9</texte>"
      "<nombre>-7</nombre><vide></vide><reel>0.5</reel></r>");

  // Writing left the position at the end of the stream; the reader starts from the current
  // position.
  flux.SetPosition(0);
  auto f = CreerPossede<TFormateurXml>(&flux, false, String());
  f->DebutLectureElement(u"r");
  f->DebutLectureElement(u"texte");
  EXPECT_EQ(f->ReadString(), u"x<y & z>é");
  f->FinLectureElement();
  f->DebutLectureElement(u"nombre");
  EXPECT_EQ(f->ReadLongInt(), -7);
  // The element nombre was not closed by FinLectureElement: opening the next one moves past its
  // end tag.
  f->DebutLectureElement(u"vide");
  EXPECT_EQ(f->ReadString(), u"") << "pas de texte : jeton vide, la position reste";
  // A name that does not match throws without consuming the node: the element reel is still there
  // for the next call.
  test::AttendreException([&] { f->DebutLectureElement(u"autre"); }, u"Type de noeud inattendu");
  f->DebutLectureElement(u"reel");
  EXPECT_EQ(f->ReadDouble(), 0.5);
  // The text was consumed by ReadDouble, so a second read finds only the end tag and gives an
  // empty token.
  EXPECT_EQ(f->ReadString(), u"");
  test::AttendreException([&] { f->DebutLectureElement(u"r"); }, u"Type de noeud inattendu");
}

TEST(FormateurXml, FluxQuiNEstPasDuXml) {
  TBytesStream flux(TBytes{'n', 'o', 'n'});
  // Construction does not look at the content; the malformed document shows on the first read.
  auto f = CreerPossede<TFormateurXml>(&flux, false, String());
  test::AttendreException([&] { f->ReadString(); }, u"XML mal formé");
}

TEST(FormateurXml, TextesDInspection) {
  auto objet = CreerPossede<TFicheInspection>(false);
  EXPECT_EQ(ObjetEnTexte(objet.get()),
            u"Objet\r\n  NomMetaInfo\r\n    TFICHEINSPECTION\r\n  Nom\r\n    A & <B>\r\n  Age\r\n    42\r\n");
  EXPECT_EQ(InterfaceEnTexte(objet->CommeIInterface()), ObjetEnTexte(objet.get()));
  EXPECT_EQ(ObjetEnXml(objet.get()),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>TFICHEINSPECTION</NomMetaInfo>"
            u"<Nom>A &amp; &lt;B&gt;</Nom><Age>42</Age></Objet>");
  // A null interface is not an error: it is described by the name NIL.
  EXPECT_EQ(InterfaceEnXml(nullptr),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Objet><NomMetaInfo>NIL</NomMetaInfo></Objet>");

  auto sansMetaInfo = CreerPossede<TSansMetaInfoInspection>(false);
  // The failure does not reach the caller as an exception: its message is returned in place of the
  // text.
  const String message = InterfaceEnTexte(sansMetaInfo->CommeIInterface());
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message.find(u"Objet"), String::npos) << "le message de l'exception, pas un texte partiel";
}

}  // namespace
}  // namespace orv
