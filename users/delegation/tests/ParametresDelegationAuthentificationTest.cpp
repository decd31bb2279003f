/*
 * Exercises a set of delegated-authentication parameters through its XML form, its binary form,
 * its comparisons and its decorations. The helpers at the top build an empty set or an XML
 * element, and small doubles stand in for the spaces accessor and the attached parts. XML tests
 * either compare the exact text that EcrireXML gives or feed text through TLectureXmlDelegation to
 * LireXML with a format version from 1 to 3. The size limit of that reader is static, so the test
 * that lowers it has to put it back for the tests that run after it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"
#include "users/delegation/FabriqueDelegationAuthentification.h"
#include "users/delegation/ParametresDelegationAuthentification.h"

namespace orv {

namespace {

// The Id and the source differ in every field, so a reading that swaps them or stores one in both
// places fails the comparisons.
constexpr Guid kParamsDelegIdEssai = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");
constexpr Guid kParamsDelegSourceEssai = Guid::Litteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
constexpr Guid kParamsDelegDecorationEssai = Guid::Litteral("{0B3A4B44-3C39-4C1E-9E0B-7D7C4D3B2A10}");

// Spaces named "E<ordinal>"; any other name is refused by raising.
class TAccesseurEspacesParamsDelegEssai : public TObjetInterfacable, public IAccesseurEspacesModesDeLogin {
  ORV_CLASSE(TAccesseurEspacesParamsDelegEssai, TObjetInterfacable, IAccesseurEspacesModesDeLogin)
public:
  TAccesseurEspacesParamsDelegEssai() : TObjetInterfacable(true) {}
  // std::to_string takes the ordinal as an int, so 7 gives "E7" and not the character of code 7.
  String GetNomEspace(uint8_t AOrdinal) override { return u"E" + UTF8ToString(std::to_string(AOrdinal)); }
  uint8_t GetOrdinalEspace(StringView ANom) override {
    // The length is tested first, so that ANom[0] is not read from an empty name. "zz" from the
    // Espaces test ends here.
    if (ANom.size() < 2 || ANom[0] != u'E') throw EConvertError(u"espace inconnu");
    // Expects digits from 0 to 255 after the E: "E200" gives 200.
    return static_cast<uint8_t>(std::stoi(UTF8Encode(ANom.substr(1))));
  }
};

// A decoration that writes one attribute and counts its readings.
class TDecorationParamsDelegEssai : public TDecorateurParametresDelegationAuthentification {
  ORV_CLASSE(TDecorationParamsDelegEssai, TDecorateurParametresDelegationAuthentification)
public:
  explicit TDecorationParamsDelegEssai(String AValeur) : FValeur(std::move(AValeur)) {}
  void EcrireXML(const Ref<IDOMElement>& AElement) override {
    // The value goes into a child element, so "un" comes out as <Deco>un</Deco> after the children
    // already present.
    TXMLUtils::AjouterNoeudTexte(AElement, u"Deco", FValeur);
  }
  // The element is ignored: only the number of calls matters to the test.
  void LireXML(const Ref<IDOMElement>&) override { ++FLectures; }
  bool EstPersistante() override { return true; }
  int FLectures = 0;

private:
  String FValeur;
};

// An interface object that cannot be attached to a container.
class TSansConteneurParamsDelegEssai : public IDecorationParametresDelegationAuthentification {
public:
  // Answers for three identifiers only. IAvecConteneur is not among them, which is what makes
  // AjouterDecoration ignore this object. The output pointer is cleared first, so a refusal leaves
  // null and not a stale address.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override {
    *AObj = nullptr;
    if (AIid != IInterface::IID && AIid != IDecorationParametresDelegationAuthentification::IID &&
        AIid != kParamsDelegDecorationEssai)
      return E_NOINTERFACE;
    *AObj = static_cast<IDecorationParametresDelegationAuthentification*>(this);
    // A successful query hands the caller a reference of its own, to be given back with _Release.
    _AddRef();
    return S_OK;
  }
  int32_t _AddRef() override { return ++FCompte; }
  // Does not delete at zero: the test declares the object as a local variable, and its scope ends
  // its life.
  int32_t _Release() override { return --FCompte; }
  void EcrireXML(const Ref<IDOMElement>&) override {}
  void LireXML(const Ref<IDOMElement>&) override {}
  // Starts at 1 for the variable itself, so balanced calls by the code under test bring it back to
  // 1.
  int32_t FCompte = 1;
};

// Without an accessor the set has no way to turn ordinals into names, and the Espaces attribute is
// neither written nor read.
Ref<TParametresDelegationAuthentification> ParamsDelegNouveau(Ref<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr) {
  return Creer<TParametresDelegationAuthentification>(true, std::move(AAccesseur));
}

// The element "Parametres" of a new document.
Ref<IDOMElement> ParamsDelegElement(Ref<IDOMDocument>& ADocument) {
  // The document goes out through the parameter, so the caller holds it for as long as it uses the
  // returned element.
  ADocument = NouveauDocumentDOM();
  Ref<IDOMElement> e = ADocument->createElement(u"Parametres");
  ADocument->appendChild(e);
  return e;
}

Ref<IDOMElement> ParamsDelegCharger(Ref<IDOMDocument>& ADocument, StringView AXml) {
  // Uses the same reader as the one under test for outside text, so its size limit applies here
  // too. A document already held by ADocument is replaced.
  ADocument = TLectureXmlDelegation::ChargerTexte(AXml);
  return ADocument->documentElement();
}

}  // namespace

// Compares the whole text, so the order of attributes is part of what is checked: Protocole, Id,
// Nom, Actif, Espaces, Modes, and then the source and the forced id as children.
TEST(ParametresDelegationXml, WritesAttributesThenChildrenInOrder) {
  const String id = kParamsDelegIdEssai.ToString();
  const String source = kParamsDelegSourceEssai.ToString();
  const String attributs = u"<Parametres Protocole=\"daSAML\" Id=\"" + id + u"\" Nom=\"Fed\"";
  const String enfants =
      u"<IdSourceIdentifiant>" + source + u"</IdSourceIdentifiant><EntityIdForce Actif=\"true\">urn:x</EntityIdForce>";
  // The modes come out in the order of their values, not in the order given: the test passes
  // ML_VieScolaire first and still expects ML_ModeEnseignant first.
  const String modes = u" Modes=\"ML_ModeEnseignant ML_VieScolaire\"";
  struct Cas {
    const char* nom;
    bool actif, complet, accesseur;
    String attendu;
  };
  // The first three cases have no accessor, so their text has no Espaces attribute although
  // ordinals are set on the set in every case. The last one is both inactive and in summary form,
  // which leaves Espaces and Modes after the name.
  const Cas cas[] = {
      {"complete and active", true, true, false,
       attributs + u" Actif=\"true\"" + modes + u">" + enfants + u"</Parametres>"},
      {"inactive: no Actif", false, true, false, attributs + modes + u">" + enfants + u"</Parametres>"},
      {"summary: no child", true, false, false, attributs + u" Actif=\"true\"" + modes + u"/>"},
      {"with an accessor: Espaces ascending", false, false, true,
       attributs + u" Espaces=\"E0 E7 E255\"" + modes + u"/>"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto p = ParamsDelegNouveau(
        c.accesseur ? Ref<IAccesseurEspacesModesDeLogin>(Creer<TAccesseurEspacesParamsDelegEssai>()) : nullptr);
    p->Initialiser(kParamsDelegIdEssai, u"Fed", kParamsDelegSourceEssai);
    p->SetProtocole(daSAML);
    p->SetActif(c.actif);
    p->SetModes(TypeModesDeLogin{ML_VieScolaire, ML_ModeEnseignant});
    // Given out of order and with both ends of the uint8_t range: {255, 0, 7} has to be written as
    // "E0 E7 E255".
    TypeOrdinauxEspaces espaces{255, 0, 7};
    p->SetEspaces(espaces);
    p->SetEntityIdForce(u"urn:x");
    Ref<IDOMDocument> document;
    Ref<IDOMElement> e = ParamsDelegElement(document);
    p->EcrireXML(e, c.complet);
    EXPECT_EQ(UTF8Encode(e->xml()), UTF8Encode(c.attendu));
  }
}

// An empty name, a false Actif and empty sets leave no attribute, whereas the kind daAucune and
// the two null Guids are written in full.
TEST(ParametresDelegationXml, EmptyValuesAreNotWrittenAndAnInactiveForcedIdIsMarkedFalse) {
  auto p = ParamsDelegNouveau();
  p->SetEntityIdForce(u"urn:a");
  // The empty value only clears the active flag. "urn:a" stays stored, which is why the element is
  // still written, with Actif="false".
  p->SetEntityIdForce(u"");
  Ref<IDOMDocument> document;
  Ref<IDOMElement> e = ParamsDelegElement(document);
  p->EcrireXML(e, true);
  EXPECT_EQ(UTF8Encode(e->xml()),
            "<Parametres Protocole=\"daAucune\" Id=\"{00000000-0000-0000-0000-000000000000}\">"
            "<IdSourceIdentifiant>{00000000-0000-0000-0000-000000000000}</IdSourceIdentifiant>"
            "<EntityIdForce Actif=\"false\">urn:a</EntityIdForce></Parametres>");
}

// The version passed to LireXML decides which parts of the same markup count. Version 3 takes Id,
// source and Actif as written, version 1 ignores the source and Actif, and version 2 ignores Actif
// and moves the Id attribute to the source.
TEST(ParametresDelegationXml, ReadsEachVersionAsItWasWritten) {
  const String id = kParamsDelegIdEssai.ToString();
  const String source = kParamsDelegSourceEssai.ToString();
  struct Cas {
    const char* nom;
    String xml;
    int32_t version;
    TypeDelegationAuthentification protocole;
    Guid id, source;
    bool actif;
    String entity;
    uint8_t modes;
  };
  // The MD5 of the bytes "abc" is 900150983CD24FB0D6963F7D28E17F72. The first three fields of a
  // Guid are read low byte first, so 90015098 becomes 98500190, 3CD2 becomes D23C and 4FB0 becomes
  // B04F. Hashing the UTF-16 text would give another Id.
  const Guid md5abc = Guid::Litteral("{98500190-D23C-B04F-D696-3F7D28E17F72}");
  // Besides the versions, the rows fix the tolerance of the reading: "dasaml" matches daSAML
  // whatever the case, the unknown mode "xyz" is skipped, and blanks around a mode name do no
  // harm. A forced id counts as active when its Actif is absent or "TRUE", and as inactive when it
  // is "0".
  const Cas cas[] = {
      {"version 2: Id from the name's MD5, the Id attribute is the source",
       u"<P Protocole=\"daCAS\" Id=\"" + source + u"\" Nom=\"abc\" Actif=\"true\"><IdSourceIdentifiant>" + id +
           u"</IdSourceIdentifiant></P>",
       2, daCAS, md5abc, kParamsDelegSourceEssai, false, u"", 0},
      {"version 3: source child and active flag",
       u"<P Protocole=\"dasaml\" Id=\"" + id +
           u"\" Nom=\"abc\" Actif=\"true\" Modes=\"ML_VieScolaire xyz\">"
           u"<IdSourceIdentifiant>" +
           source + u"</IdSourceIdentifiant></P>",
       3, daSAML, kParamsDelegIdEssai, kParamsDelegSourceEssai, true, u"", 0b100},
      {"version 1: neither source nor active flag",
       u"<P Protocole=\"daWsFed\" Id=\"" + id +
           u"\" Actif=\"true\" Modes=\"  ML_ModeAdministratif  \">"
           u"<IdSourceIdentifiant>" +
           source + u"</IdSourceIdentifiant></P>",
       1, daWsFed, kParamsDelegIdEssai, Guid(), false, u"", 0b001},
      {"forced id without Actif: active",
       u"<P Protocole=\"daCAS\" Id=\"" + id + u"\"><EntityIdForce>u</EntityIdForce></P>", 3, daCAS, kParamsDelegIdEssai,
       Guid(), false, u"u", 0},
      {"forced id Actif TRUE",
       u"<P Protocole=\"daCAS\" Id=\"" + id + u"\"><EntityIdForce Actif=\"TRUE\">u</EntityIdForce></P>", 3, daCAS,
       kParamsDelegIdEssai, Guid(), false, u"u", 0},
      {"forced id Actif 0",
       u"<P Protocole=\"daCAS\" Id=\"" + id + u"\"><EntityIdForce Actif=\"0\">u</EntityIdForce></P>", 3, daCAS,
       kParamsDelegIdEssai, Guid(), false, u"", 0},
      {"empty source text keeps the source", u"<P Protocole=\"daCAS\" Id=\"" + id + u"\"><IdSourceIdentifiant/></P>", 3,
       daCAS, kParamsDelegIdEssai, Guid(), false, u"", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A new set for each row, because LireXML adds to the modes already present and a shared set
    // would carry them from row to row.
    auto p = ParamsDelegNouveau();
    Ref<IDOMDocument> document;
    EXPECT_FALSE(p->LireXML(ParamsDelegCharger(document, c.xml), c.version));
    EXPECT_EQ(p->GetProtocole(), c.protocole);
    EXPECT_EQ(p->GetId(), c.id);
    EXPECT_EQ(p->GetIdSourceIdentifiant(), c.source);
    EXPECT_EQ(p->GetActif(), c.actif);
    EXPECT_EQ(p->GetEntityIdForce(), c.entity);
    // The set is compared as its bit mask: ML_ModeAdministratif is bit 0, giving 0b001, and
    // ML_VieScolaire is bit 2, giving 0b100.
    EXPECT_EQ(p->GetModes().Octets()[0], c.modes);
  }
}

// Reading is not undone on failure. Values are stored as they are read, in the order kind, Id,
// name, source child, so the fields that changed show how far it went.
TEST(ParametresDelegationXml, AnUnknownKindOrABadGuidStopsTheReadingWhereItIs) {
  auto p = ParamsDelegNouveau();
  p->Initialiser(kParamsDelegIdEssai, u"Avant", kParamsDelegSourceEssai);
  p->SetProtocole(daCAS);
  Ref<IDOMDocument> document;
  // An unknown kind does not raise: the kind falls back to daAucune and reading ends there,
  // leaving the earlier Id, name and modes.
  p->LireXML(ParamsDelegCharger(document,
                                u"<P Protocole=\"daXYZ\" Id=\"{00000000-0000-0000-0000-000000000001}\" "
                                u"Nom=\"Apres\" Modes=\"ML_VieScolaire\"/>"),
             3);
  EXPECT_EQ(p->GetProtocole(), daAucune);
  EXPECT_EQ(p->GetId(), kParamsDelegIdEssai);
  EXPECT_EQ(p->GetNom(), u"Avant");
  EXPECT_TRUE(p->GetModes().EstVide());

  // The set is still at daAucune from the previous step, so finding daSAML afterwards proves that
  // the kind was stored before the Id raised.
  Ref<IDOMElement> e = ParamsDelegCharger(document, u"<P Protocole=\"daSAML\" Id=\"pas un guid\" Nom=\"Apres\"/>");
  EXPECT_THROW(p->LireXML(e, 3), EConvertError);
  EXPECT_EQ(p->GetProtocole(), daSAML) << "read before the failure";
  EXPECT_EQ(p->GetNom(), u"Avant");
  // Here the Id is valid and the source is not, so the name has already changed to "Apres" when
  // the exception leaves.
  e = ParamsDelegCharger(document, u"<P Protocole=\"daSAML\" Id=\"" + kParamsDelegIdEssai.ToString() +
                                       u"\" Nom=\"Apres\"><IdSourceIdentifiant>x</IdSourceIdentifiant></P>");
  EXPECT_THROW(p->LireXML(e, 3), EConvertError);
  EXPECT_EQ(p->GetNom(), u"Apres");
}

// The accessor raises on "zz". LireXML must drop that name alone and go on, or E200 after it would
// be lost.
TEST(ParametresDelegationXml, SpacesGoThroughTheAccessorAndSetsAreAddedTo) {
  Ref<IDOMDocument> document;
  const StringView xml =
      u"<P Protocole=\"daCAS\" Id=\"{11111111-2222-3333-4444-555555555555}\" "
      u"Espaces=\"E3 zz E200\" Modes=\"ML_ModeEnseignant\"/>";
  auto sans = ParamsDelegNouveau();
  sans->LireXML(ParamsDelegCharger(document, xml), 3);
  EXPECT_TRUE(sans->GetEspaces().EstVide()) << "no accessor: Espaces is not read";

  auto p = ParamsDelegNouveau(Creer<TAccesseurEspacesParamsDelegEssai>());
  // Ordinal 1 and ML_VieScolaire are set beforehand and are absent from the XML. They must
  // survive: {1} with 3 and 200 gives {1, 3, 200}.
  p->SetEspaces(TypeOrdinauxEspaces{1});
  p->SetModes(TypeModesDeLogin{ML_VieScolaire});
  p->LireXML(ParamsDelegCharger(document, xml), 3);
  EXPECT_EQ(p->GetEspaces(), (TypeOrdinauxEspaces{1, 3, 200}));
  EXPECT_EQ(p->GetModes(), (TypeModesDeLogin{ML_ModeEnseignant, ML_VieScolaire}));
}

// The document declares an external entity and an internal one. Loading it must not raise, since
// no exception is expected here, and the checks then look for "root", a word the external file
// holds on Unix platforms.
TEST(ParametresDelegationXml, OutsideTextIsBoundedAndNeverExpandsEntities) {
  Ref<IDOMDocument> document;
  const StringView xxe =
      u"<?xml version=\"1.0\"?><!DOCTYPE P [<!ENTITY e SYSTEM \"file:///etc/passwd\"><!ENTITY i \"interne\">]>"
      u"<P Protocole=\"daCAS\" Id=\"{11111111-2222-3333-4444-555555555555}\" Nom=\"&i;\">"
      u"<EntityIdForce>&e;</EntityIdForce></P>";
  auto p = ParamsDelegNouveau();
  p->LireXML(ParamsDelegCharger(document, xxe), 3);
  EXPECT_EQ(p->GetNom().find(u"root"), String::npos);
  EXPECT_EQ(p->GetEntityIdForce().find(u"root"), String::npos);

  // The limit is shared by the whole process. It is kept here to be restored below; otherwise
  // later tests would still be held to 16 bytes.
  const int64_t avant = TLectureXmlDelegation::TailleMaximale();
  EXPECT_EQ(avant, 4 * 1024 * 1024);
  TLectureXmlDelegation::SetTailleMaximale(16);
  // The limit counts UTF-8 bytes, not characters: the text has 20 characters, but "é" takes two
  // bytes, hence the 21 in the message.
  test::AttendreException([] { TLectureXmlDelegation::ChargerTexte(u"<P Nom=\"é\">12345</P>"); },
                          u"Le document XML des paramètres de délégation est trop volumineux (21 octets, limite 16).");
  TMemoryStream flux;
  // Eight filler bytes and nine of XML. From position 8 the 9 remaining bytes fit in the limit of
  // 16; from position 0 all 17 count and exceed it.
  flux.WriteBuffer("xxxxxxxx<P>12</P>", 17);
  flux.SetPosition(8);
  EXPECT_NO_THROW(TLectureXmlDelegation::ChargerFlux(flux)) << "only the bytes from the position count";
  flux.SetPosition(0);
  EXPECT_THROW(TLectureXmlDelegation::ChargerFlux(flux), Exception);
  TLectureXmlDelegation::SetTailleMaximale(avant);
  // Three bytes pass under the limit, so the exception comes from the element that is not closed.
  EXPECT_THROW(TLectureXmlDelegation::ChargerTexte(u"<P>"), Exception);
}

// The stored value and its active flag are separate. The first non-empty value stays, later calls
// change only the flag, and GetEntityIdForce gives "" while the flag is off.
TEST(ParametresDelegation, ForcedEntityIdKeepsTheFirstValueAndFollowsTheLastForItsFlag) {
  auto p = ParamsDelegNouveau();
  struct Etape {
    const char16_t* valeur;
    bool resultat;
    const char16_t* attendu;
  };
  // SetEntityIdForce returns the new state of the flag. "b" returns true but leaves "a" in place,
  // "" turns the flag off without losing "a", and "c" turns it on again, so "a" reappears.
  const Etape etapes[] = {{u"a", true, u"a"}, {u"b", true, u"a"}, {u"", false, u""}, {u"c", true, u"a"}};
  for (const Etape& e : etapes) {
    SCOPED_TRACE(UTF8Encode(e.valeur));
    EXPECT_EQ(p->SetEntityIdForce(e.valeur), e.resultat);
    EXPECT_EQ(p->GetEntityIdForce(), e.attendu);
  }

  // CopierDepuis: the own value when there is one, the other's flag.
  auto vide = ParamsDelegNouveau();
  vide->CopierDepuis(p);
  EXPECT_EQ(vide->GetEntityIdForce(), u"a");
  auto autre = ParamsDelegNouveau();
  autre->SetEntityIdForce(u"z");
  // The new set has no active forced id, so its flag hides "z" without erasing it. The next copy,
  // from an active set, brings "z" back and not "a".
  autre->CopierDepuis(ParamsDelegNouveau());
  EXPECT_EQ(autre->GetEntityIdForce(), u"");
  autre->CopierDepuis(p);
  EXPECT_EQ(autre->GetEntityIdForce(), u"z");
}

// Only the kind, the Id, the name, the source and the forced id travel. Actif, the modes and the
// spaces are set on purpose, to show that they come back at their defaults.
TEST(ParametresDelegation, SerialisedFormCarriesKindIdentityAndActiveForcedId) {
  auto p = ParamsDelegNouveau();
  p->Initialiser(kParamsDelegIdEssai, u"Fé", kParamsDelegSourceEssai);
  p->SetProtocole(daWsFed);
  p->SetActif(true);
  p->SetModes(TypeModesDeLogin{ML_VieScolaire});
  p->SetEspaces(TypeOrdinauxEspaces{4});
  p->SetEntityIdForce(u"urn:x");

  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  p->Serialiser(f, TFSTout::Classe());
  // A string is a 4-byte length followed by its UTF-8 bytes, so "Fé" takes 4 + 3 and "urn:x" 4 +
  // 5. With the kind and two Guids of 16 bytes the total is 52.
  const TBytes octets = flux.Bytes();
  // Kind 2 as Int32, the Id, "Fé", the source, "urn:x".
  ASSERT_EQ(octets.size(), 4u + 16 + 4 + 3 + 16 + 4 + 5);
  // The Int32 is stored low byte first, so the value 2 shows in the first byte and the raw Guid
  // starts at offset 4.
  EXPECT_EQ(octets[0], 2);
  EXPECT_EQ(std::memcmp(octets.data() + 4, kParamsDelegIdEssai.ToBytes().data(), 16), 0);

  // Writing left the position at the end, and the formatter reads from the current position of the
  // same stream.
  flux.SetPosition(0);
  auto lu = ParamsDelegNouveau();
  lu->Deserialiser(f, TFSTout::Classe());
  EXPECT_EQ(lu->GetProtocole(), daWsFed);
  EXPECT_EQ(lu->GetId(), kParamsDelegIdEssai);
  EXPECT_EQ(lu->GetNom(), u"Fé");
  EXPECT_EQ(lu->GetIdSourceIdentifiant(), kParamsDelegSourceEssai);
  EXPECT_EQ(lu->GetEntityIdForce(), u"urn:x");
  EXPECT_FALSE(lu->GetActif());
  EXPECT_TRUE(lu->GetModes().EstVide());
  EXPECT_TRUE(lu->GetEspaces().EstVide());

  // Deactivated by an empty value: travels as "".
  p->SetEntityIdForce(u"");
  // Without this the size checked below would count the first record as well.
  flux.Clear();
  p->Serialiser(f, TFSTout::Classe());
  const TBytes inactif = flux.Bytes();
  // 47 bytes: the 52 of the first record less the five of "urn:x". The last byte belongs to the
  // zero length of the empty string.
  EXPECT_EQ(inactif.size(), 4u + 16 + 4 + 3 + 16 + 4);
  EXPECT_EQ(inactif.back(), 0);
  flux.SetPosition(0);
  auto relu = ParamsDelegNouveau();
  relu->Deserialiser(f, TFSTout::Classe());
  EXPECT_EQ(relu->GetEntityIdForce(), u"");

  // A kind out of range is refused.
  flux.Clear();
  // The kind is the first value read, so nothing has to follow it in the stream.
  f.WriteLongInt(9);
  flux.SetPosition(0);
  EXPECT_THROW(relu->Deserialiser(f, TFSTout::Classe()), Exception);
}

// A different kind is an error for EstIdentique, which raises, but a plain false for
// ConcerneLeMemeFournisseur. Between two sets of the same kind, the differing name has no
// influence here.
TEST(ParametresDelegation, ComparisonsByKind) {
  auto cas = ParamsDelegNouveau();
  cas->SetProtocole(daCAS);
  auto saml = ParamsDelegNouveau();
  saml->SetProtocole(daSAML);
  auto cas2 = ParamsDelegNouveau();
  cas2->SetProtocole(daCAS);
  cas2->SetNom(u"autre");
  EXPECT_TRUE(cas->EstIdentique(cas2));
  EXPECT_TRUE(cas->ConcerneLeMemeFournisseur(cas2));
  EXPECT_FALSE(cas->ConcerneLeMemeFournisseur(saml));
  // The message gives the kind of the object called first, then that of the argument; the call
  // below swaps them.
  test::AttendreException([&] { cas->EstIdentique(saml); }, u"Protocole incorrect :daCAS <> daSAML");
  // Through the interface, as a host calls them.
  Ref<IParametresDelegationAuthentification> i = Interroger<IParametresDelegationAuthentification>(saml);
  test::AttendreException([&] { i->EstIdentique(cas); }, u"Protocole incorrect :daSAML <> daCAS");
  EXPECT_FALSE(i->GetAccesInvite());
  EXPECT_FALSE(i->EstLoginDirect());
  EXPECT_FALSE(i->Supprimer());
}

TEST(ParametresDelegation, DecorationsAreAttachedWrittenAndReadInOrder) {
  auto p = ParamsDelegNouveau();
  TSansConteneurParamsDelegEssai sans;
  p->AjouterDecoration(kParamsDelegDecorationEssai, Ref<IInterface>(static_cast<IInterface*>(&sans)));
  EXPECT_TRUE(p->Decorations().empty()) << "no IAvecConteneur: ignored";

  Ref<TDecorationParamsDelegEssai> d1 = Creer<TDecorationParamsDelegEssai>(u"un");
  // A plain pointer for reading the counter later. It stays valid because the set keeps the part
  // after d1 is released.
  TDecorationParamsDelegEssai* premier = d1.get();
  p->AjouterDecoration(IDecorationParametresDelegationAuthentification::IID, d1);
  d1 = nullptr;
  Ref<TDecorationParametresAvecEntityId> entity = Creer<TDecorationParametresAvecEntityId>(u"urn:e");
  p->AjouterDecoration(IDecorationParametresAvecEntityId::IID, entity);
  entity = nullptr;
  // The same GUID again: listed twice, the part attached first answers for it.
  p->AjouterDecoration(IDecorationParametresDelegationAuthentification::IID,
                       Creer<TDecorationParamsDelegEssai>(u"deux"));
  EXPECT_EQ(p->Decorations(), (std::vector<Guid>{IDecorationParametresDelegationAuthentification::IID,
                                                 IDecorationParametresAvecEntityId::IID,
                                                 IDecorationParametresDelegationAuthentification::IID}));

  // A query on the set itself reaches the attached part, so a caller finds the entity id without
  // knowing about decorations.
  Ref<IDecorationParametresAvecEntityId> trouvee = Interroger<IDecorationParametresAvecEntityId>(p);
  ASSERT_TRUE(trouvee);
  EXPECT_EQ(trouvee->GetEntityId(), u"urn:e");
  EXPECT_FALSE(Supports<IDecorationParametresAvecEntityId>(ParamsDelegNouveau()));

  Ref<IDOMDocument> document;
  Ref<IDOMElement> e = ParamsDelegElement(document);
  p->EcrireXML(e, false);
  EXPECT_EQ(e->xml().find(u"Deco"), String::npos) << "summary form: no decoration";
  // A new element, since the summary form has already filled the previous one.
  e = ParamsDelegElement(document);
  p->EcrireXML(e, true);
  // Writing goes through the list of GUIDs and asks the set for each part. The repeated GUID
  // resolves to the first part both times, so "un" appears twice and "deux" does not.
  EXPECT_NE(e->xml().find(u"<Deco>un</Deco><Deco>un</Deco></Parametres>"), String::npos) << UTF8Encode(e->xml());

  p->LireXML(e, 3);
  // Reading reaches the first part only once, although its GUID is listed twice and writing used
  // it twice.
  EXPECT_EQ(premier->FLectures, 1);
}

TEST(ParametresDelegation, ANewSetIsZeroed) {
  auto p = ParamsDelegNouveau();
  EXPECT_EQ(p->GetProtocole(), daAucune);
  EXPECT_TRUE(p->GetId().IsNull());
  EXPECT_TRUE(p->GetIdSourceIdentifiant().IsNull());
  EXPECT_EQ(p->GetNom(), u"");
  EXPECT_EQ(p->GetEntityIdForce(), u"");
  EXPECT_FALSE(p->GetActif());
  EXPECT_TRUE(p->GetEspaces().EstVide());
  EXPECT_TRUE(p->GetModes().EstVide());
  EXPECT_TRUE(p->Decorations().empty());
  // 32 bytes are 256 bits, one for each value of a uint8_t ordinal. The modes fit in one byte,
  // which lets the reading test compare Octets()[0] alone.
  static_assert(sizeof(TypeOrdinauxEspaces) == 32);
  static_assert(sizeof(TypeModesDeLogin) == 1);
  static_assert(sizeof(TypeDelegationAuthentification) == 1);
}

}  // namespace orv
