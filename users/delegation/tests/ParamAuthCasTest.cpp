/*
 * Pins down how the CAS parameter record is written and read as XML, and how the parameter set
 * carries that XML in its binary form. Most tests start from a freshly initialised record, change
 * it or read a fragment over it, and compare the result. Three starting points must be kept apart:
 * the defaults of a new record, the values given to missing elements, and the values already in
 * the record, which some readings leave alone. The last two tests work on exact byte offsets, so
 * they depend on the order and size of the fields before the text.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"
#include "users/delegation/ParamAuthCas.h"
#include "users/delegation/ParametresDelegationCas.h"

namespace orv {

namespace {

// A new record's XML, written by hand from the record's table of defaults.
constexpr char kParamCasNouveauXml[] =
    "<Cas><Version>1</Version><IDModeleConfig>0</IDModeleConfig>"
    "<ModelePersonnalisee>false</ModelePersonnalisee><LoginDirect>false</LoginDirect>"
    "<AccesInviteSansCAS>false</AccesInviteSansCAS><LoginDirectToutLeTemps>true</LoginDirectToutLeTemps>"
    "<LoginDirectPasDeReponse>false</LoginDirectPasDeReponse><ConfigStandard>true</ConfigStandard>"
    "<UrlServeurCas/><UrlLoginCas/><UrlValidationCas/>"
    "<ModePremiereConnexion>ChercherParIdentite</ModePremiereConnexion>"
    "<UtiliserAttributLogin>false</UtiliserAttributLogin>"
    "<NomAttributLogin>login</NomAttributLogin><NomAttributCategories>categories</NomAttributCategories>"
    "<NomAttributNom>nom</NomAttributNom><NomAttributPrenom>prenom</NomAttributPrenom>"
    "<NomAttributDateNaissance>dateNaissance</NomAttributDateNaissance>"
    "<NomAttributCodePostal>codePostal</NomAttributCodePostal><NomAttributIdProduit>idNorvane</NomAttributIdProduit>"
    "<IdentifiantIntegrateur>Aucun</IdentifiantIntegrateur>"
    "<FiltresInconnu/><FiltresProfesseurs><Valeur>National_3</Valeur></FiltresProfesseurs>"
    "<FiltresEleves><Valeur>National_1</Valeur></FiltresEleves>"
    "<FiltresParents><Valeur>National_2</Valeur></FiltresParents><FiltresMaitresDeStage/>"
    "<FiltresInspecteurs><Valeur>National_7</Valeur></FiltresInspecteurs>"
    "<FiltresPersonnelsAdministratifs><Valeur>National_4</Valeur><Valeur>National_5</Valeur>"
    "<Valeur>National_6</Valeur></FiltresPersonnelsAdministratifs><FiltresPersonnelsTechinques/>"
    "<ActiverEMail>false</ActiverEMail><AdresseEMail/>"
    "<ErreursAEnvoyer>"
    "<TypeErreurCAS>eCAS_AucunTrouve_IdCAS_sansSAML</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_AucunTrouve_IdCAS_avecSAML</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_AucunTrouve_Identite</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_AucunTrouve_Identite_errIdCAS</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_AucunTrouve_IdNorvane</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_AucunTrouve_URLEspace</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_AucunTrouve_AccesRefuse</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_Plusieurs_IdCAS</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_Plusieurs_Identite_Espaces</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_Plusieurs_Identite_Homonymes</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_Plusieurs_Identite_CP_Espaces</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_Plusieurs_Identite_CP_Homonymes</TypeErreurCAS>"
    "<TypeErreurCAS>eCAS_Plusieurs_IdNorvane</TypeErreurCAS>"
    "</ErreursAEnvoyer></Cas>";

// The record as InitialiserParamAuthCas leaves it, which is not the same as a record read from an
// empty element: for instance its filters are already filled.
TypeParamAuthCas ParamCasNouveau() {
  TypeParamAuthCas p;
  InitialiserParamAuthCas(p);
  return p;
}

// Gives the root element alone, without XML declaration or final newline; the set's serialised
// text has both.
String ParamCasEcrire(const TypeParamAuthCas& AParam) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  EcrireParamAuthCas(AParam, document->documentElement());
  return document->documentElement()->xml();
}

// The record read from the root element of AXml into AParam.
void ParamCasLireDocument(TypeParamAuthCas& AParam, StringView AXml, std::vector<String>* AJournal = nullptr) {
  // A null AJournal means that unknown error names are not reported. The reading works on AParam
  // as it stands, so its earlier content matters for what the XML leaves unchanged.
  Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(AXml);
  LireParamAuthCas(AParam, document->documentElement(), AJournal);
}

// Wraps the children in a root element so that a case needs to spell out only the elements it is
// about.
void ParamCasLire(TypeParamAuthCas& AParam, StringView AEnfants, std::vector<String>* AJournal = nullptr) {
  ParamCasLireDocument(AParam, u"<Cas>" + String(AEnfants) + u"</Cas>", AJournal);
}

// Writes the content of the set without its class name, so the first byte belongs to the set's own
// fields and offsets can be counted from there.
TBytes ParamCasSerialiser(TParametresDelegationCas& AParametres) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  AParametres.Serialiser(f, TFSTout::Classe());
  return flux.Bytes();
}

// Reads into an existing set, which lets a test check what becomes of the values it had before.
void ParamCasDeserialiser(const TBytes& AOctets, TParametresDelegationCas& AParametres) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  AParametres.Deserialiser(f, TFSTout::Classe());
}

}  // namespace

TEST(ParamAuthCas, ANewRecordWritesTheGoldenXmlAndReadsBackEqual) {
  const TypeParamAuthCas nouveau = ParamCasNouveau();
  // The mask has bits 11 to 17 and 24 to 29 set, that is 7 + 6 = 13 errors, as many as the
  // TypeErreurCAS elements of the expected XML.
  EXPECT_EQ(ValeurListeErreurs(nouveau.ErreursAEnvoyer), 0x3F03F800u);
  // The comparison is on the whole text: a changed default, tag or order of elements makes it
  // fail.
  EXPECT_EQ(UTF8Encode(ParamCasEcrire(nouveau)), kParamCasNouveauXml);

  // Left as declared, without InitialiserParamAuthCas, so the reading itself has to bring it to
  // the state of a new record.
  TypeParamAuthCas lu;
  ParamCasLireDocument(lu, UTF8ToString(kParamCasNouveauXml));
  EXPECT_TRUE(lu == nouveau);
}

TEST(ParamAuthCas, EveryFieldRoundTripsAndFiltersKeepTheirWrittenOrder) {
  TypeParamAuthCas p = ParamCasNouveau();
  // Greater than 2147483647, the largest signed 32-bit value, so a passage through a signed number
  // would show.
  p.IDModeleConfig = 4000000000u;
  p.ModelePersonnalisee = p.LoginDirect = p.AccesInviteSansCAS = p.DirectPasDeReponse = true;
  p.DirectToutLeTemps = p.ConfigStandard = false;
  p.UrlServeurCas = u"https://cas.exemple/cas";
  // Contains characters that XML reserves, so it only comes back intact if it is escaped on
  // writing.
  p.UrlLoginCas = u"https://cas.exemple/login?a=1&b=<2>";
  p.UrlValidationCas = u"https://cas.exemple/valider";
  p.ModePremiereConnexion = mpcRefuserAcces;
  p.UtiliserAttributLogin = true;
  p.NomsAttributs[aucNom] = u"sn";
  p.IdentifiantIntegrateur = DEIP_Kosmos;
  // Deliberately not in alphabetical order: the record keeps filters as they were written, while
  // DecouperFiltres sorts those it cuts from a text.
  p.FiltresCategories[pucInconnu].Valeurs = {u"z", u"a", u"é"};
  // A new record has three filters here. An emptied list must come back empty and not regain them.
  p.FiltresCategories[pucPersonnelsAdministratifs].Valeurs.clear();
  p.FiltresCategories[pucPersonnelsTechniques].Valeurs = {u"T2", u"T1"};
  p.ActiverEMail = true;
  p.AdresseEMail = u"admin@exemple.fr";
  p.ErreursAEnvoyer = TypeListeErreursAuthentification{eCAS_IdentifiantSujet, eCAS_ErreurFormatDateNaissance};

  TypeParamAuthCas lu;
  ParamCasLireDocument(lu, ParamCasEcrire(p));
  EXPECT_TRUE(lu == p) << UTF8Encode(ParamCasEcrire(lu));
  EXPECT_EQ(lu.FiltresCategories[pucInconnu].Valeurs, (std::vector<String>{u"z", u"a", u"é"}));
}

// Each case reads a fragment over a new record, so a value that differs from the new record's
// shows that the reading set it even when the element was absent.
TEST(ParamAuthCas, ReadingFallsBackAndMatchesTextsExactly) {
  struct Cas {
    const char* nom;
    const char16_t* xml;
    void (*verifier)(const TypeParamAuthCas&);
  };
  const Cas cas[] = {
      {"nothing: the missing-element defaults", u"",
       [](const TypeParamAuthCas& AP) {
         EXPECT_EQ(AP.IDModeleConfig, 0u);
         // A new record has true here: the value for a missing element is not the value for a new
         // record. ConfigStandard is true in both.
         EXPECT_FALSE(AP.DirectToutLeTemps);
         EXPECT_TRUE(AP.ConfigStandard);
         EXPECT_EQ(AP.NomsAttributs[aucIdProduit], u"idNorvane");
         // The filters of the new record are removed when their elements are missing, unlike the
         // errors to send, which return to their default.
         for (const auto& f : AP.FiltresCategories.Elements) EXPECT_TRUE(f.Valeurs.empty());
         EXPECT_EQ(ValeurListeErreurs(AP.ErreursAEnvoyer), 0x3F03F800u);
       }},
      {"mode in another case", u"<ModePremiereConnexion>doubleauth</ModePremiereConnexion>",
       [](const TypeParamAuthCas& AP) { EXPECT_EQ(AP.ModePremiereConnexion, mpcChercherParIdentite); }},
      {"mode", u"<ModePremiereConnexion>DoubleAuth</ModePremiereConnexion>",
       [](const TypeParamAuthCas& AP) { EXPECT_EQ(AP.ModePremiereConnexion, mpcDoubleAuth); }},
      {"integrator in another case", u"<IdentifiantIntegrateur>kosmos</IdentifiantIntegrateur>",
       [](const TypeParamAuthCas& AP) { EXPECT_EQ(AP.IdentifiantIntegrateur, DEIP_Aucun); }},
      {"model not a number", u"<IDModeleConfig>abc</IDModeleConfig>",
       [](const TypeParamAuthCas& AP) { EXPECT_EQ(AP.IDModeleConfig, 0u); }},
      {"Booleans: any case or 1",
       u"<LoginDirect>TRUE</LoginDirect><ActiverEMail>1</ActiverEMail>"
       u"<ConfigStandard>oui</ConfigStandard>",
       [](const TypeParamAuthCas& AP) {
         EXPECT_TRUE(AP.LoginDirect);
         EXPECT_TRUE(AP.ActiverEMail);
         // A missing element gives true for this field, so false shows that the text "oui" was
         // read and taken as not true.
         EXPECT_FALSE(AP.ConfigStandard);
       }},
      {"older administrative filter", u"<FiltresPersonnels><Valeur>P2</Valeur><Valeur>P1</Valeur></FiltresPersonnels>",
       [](const TypeParamAuthCas& AP) {
         // The older element fills the administrative category because the newer one is absent and
         // left it empty. The order P2, P1 is kept.
         EXPECT_EQ(AP.FiltresCategories[pucPersonnelsAdministratifs].Valeurs, (std::vector<String>{u"P2", u"P1"}));
       }},
      {"older filter only when the new one is empty",
       u"<FiltresPersonnelsAdministratifs><Valeur>A</Valeur></FiltresPersonnelsAdministratifs>"
       u"<FiltresPersonnels><Valeur>P</Valeur></FiltresPersonnels>",
       [](const TypeParamAuthCas& AP) {
         // Here the newer element supplied a value, so the older one is ignored and not merged
         // with it.
         EXPECT_EQ(AP.FiltresCategories[pucPersonnelsAdministratifs].Valeurs, (std::vector<String>{u"A"}));
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeParamAuthCas p = ParamCasNouveau();
    ParamCasLire(p, c.xml);
    c.verifier(p);
  }
}

TEST(ParamAuthCas, ErrorsToSendAreReadByNameAndUnknownNamesAreLogged) {
  // Bit 18, which is not in the default mask. The starting list can thus be told from the default
  // and from an empty list, the three outcomes the cases distinguish.
  const TypeListeErreursAuthentification avant{eCAS_Conf_RNE};
  struct Cas {
    const char* nom;
    const char16_t* xml;
    // Needs 64 bits: the last case expects bit 37, hence the 1ull in its mask.
    uint64_t attendu;
    std::vector<String> journal;
  };
  // A missing element gives the default, and an element without children changes nothing. As soon
  // as there is a child the old list is dropped, even if no name is recognised. In the last case
  // two names give bits 37 and 1, and the empty third one is logged with nothing after the colon.
  const Cas cas[] = {
      {"missing: the default", u"", 0x3F03F800u, {}},
      {"empty: unchanged", u"<ErreursAEnvoyer/>", 1u << 18, {}},
      {"only an unknown name: emptied",
       u"<ErreursAEnvoyer><TypeErreurCAS>xyz</TypeErreurCAS></ErreursAEnvoyer>",
       0,
       {u"TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : xyz"}},
      {"exactly the named ones",
       u"<ErreursAEnvoyer><TypeErreurCAS>eCAS_ErreurFormatDateNaissance</TypeErreurCAS>"
       u"<TypeErreurCAS>eCAS_IdentifiantSAML</TypeErreurCAS><TypeErreurCAS/></ErreursAEnvoyer>",
       (1ull << 37) | 2u,
       {u"TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : "}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeParamAuthCas p = ParamCasNouveau();
    p.ErreursAEnvoyer = avant;
    std::vector<String> journal;
    ParamCasLire(p, c.xml, &journal);
    EXPECT_EQ(ValeurListeErreurs(p.ErreursAEnvoyer), c.attendu);
    EXPECT_EQ(journal, c.journal);
    // The first reading may have changed the list, so it is restored before the same XML is read
    // again with no log to write to.
    p.ErreursAEnvoyer = avant;
    EXPECT_NO_THROW(ParamCasLire(p, c.xml)) << "without a log";
  }
}

TEST(ParamAuthCas, FiltersAreCutTrimmedAndSorted) {
  struct Cas {
    const char16_t* texte;
    std::vector<String> attendu;
  };
  // The text is cut at semicolons; pieces lose their outer spaces and tabs, empty pieces and
  // duplicates disappear, and the rest is sorted. In the third case four pieces hold National_4
  // twice, which leaves three. In the last, the space inside "b c" stays.
  const Cas cas[] = {
      {u"", {}},
      {u" ; ;", {}},
      {u"National_6; National_4 ;National_5;National_4", {u"National_4", u"National_5", u"National_6"}},
      {u"\tb c ;a", {u"a", u"b c"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(DecouperFiltres(c.texte), c.attendu) << UTF8Encode(c.texte);
}

// The qualified name is the namespace setting followed directly by the attribute's name in the
// record, so the setting has to end with its own separator.
TEST(ParamAuthCas, QualifiedAttributeNamesFollowTheNamespaceSetting) {
  TypeParamAuthCas p = ParamCasNouveau();
  EXPECT_EQ(NomAttributCasQualifie(p, aucCategories), u"http://localhost/products/cas/categories");
  TEspaceDeNomsCas::SetValeur(u"http://cas.exemple/products/cas/");
  EXPECT_EQ(NomAttributCasQualifie(p, aucLogin), u"http://cas.exemple/products/cas/login");
  // The setting is static and would otherwise carry over to later tests. EXPECT_EQ lets the test
  // continue after a failure, so a mismatch above does not skip this line.
  TEspaceDeNomsCas::SetValeur(TEspaceDeNomsCas::kParDefaut);
}

TEST(ParametresDelegationCasSerialise, ANewSetTravelsAsTheGoldenDocumentText) {
  Ref<TParametresDelegationCas> p = Creer<TParametresDelegationCas>(true);
  p->Initialiser(Guid(), u"C", Guid());
  const TBytes octets = ParamCasSerialiser(*p);
  // Kind, Id, "C", source, no forced entity id, then the text.
  const size_t entete = 4 + 16 + 5 + 16 + 4;
  const std::string attendu = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kParamCasNouveauXml + "\n";
  // Must hold before the text is extracted below, as the iterators assume that the header and the
  // length are there.
  ASSERT_EQ(octets.size(), entete + 4 + attendu.size());
  EXPECT_EQ(octets[0], daCAS);
  EXPECT_EQ(std::string(octets.begin() + entete + 4, octets.end()), attendu);

  Ref<TParametresDelegationCas> lu = Creer<TParametresDelegationCas>(true);
  TypeParamAuthCas autre = lu->GetParamAuthCas();
  // A value the stream does not contain, so equality after the reading shows that the old record
  // was replaced.
  autre.UrlServeurCas = u"https://avant";
  lu->SetParamAuthCas(autre);
  ParamCasDeserialiser(octets, *lu);
  EXPECT_TRUE(lu->GetParamAuthCas() == p->GetParamAuthCas());
  EXPECT_EQ(lu->GetNom(), u"C");
  // Writing the set again must give the same bytes, which also covers the fields not compared one
  // by one.
  EXPECT_EQ(ParamCasSerialiser(*lu), octets);
}

TEST(ParametresDelegationCasSerialise, ATextThatIsNotWellFormedFailsAndKeepsTheRecord) {
  Ref<TParametresDelegationCas> p = Creer<TParametresDelegationCas>(true);
  TBytes octets = ParamCasSerialiser(*p);
  // The closing tag and newline are 7 bytes; the eighth is the ">" of the closing ErreursAEnvoyer
  // tag.
  octets.resize(octets.size() - 8);  // cuts "</Cas>\n" and one more byte
  // The name is empty in this set, so the fields before the text take 44 bytes and its length 4
  // more: the text starts at offset 48.
  const uint32_t longueur = static_cast<uint32_t>(octets.size() - (4 + 16 + 4 + 16 + 4 + 4));
  // Writes the shortened length over the old one, low byte first. Without this the reading would
  // run past the end of the stream and fail before the XML was ever parsed.
  for (int i = 0; i < 4; ++i) octets[4 + 16 + 4 + 16 + 4 + i] = static_cast<uint8_t>(longueur >> (8 * i));
  Ref<TParametresDelegationCas> lu = Creer<TParametresDelegationCas>(true);
  TypeParamAuthCas avant = lu->GetParamAuthCas();
  // Marks the record with a value of its own, so that a reset to the defaults would be noticed as
  // well as a partial reading.
  avant.AdresseEMail = u"garde@exemple.fr";
  lu->SetParamAuthCas(avant);
  test::AttendreException([&] { ParamCasDeserialiser(octets, *lu); },
                          [](const Exception& AE) {
                            // rfind with position 0 can only match at the start, so this tests the
                            // beginning of the message and leaves the parser's detail after it
                            // free.
                            EXPECT_EQ(AE.Message().rfind(u"Document XML incorrect : ", 0), 0u)
                                << UTF8Encode(AE.Message());
                          });
  // The text is parsed before the record is touched: a failed reading leaves all its values as
  // they were.
  EXPECT_TRUE(lu->GetParamAuthCas() == avant);
}

}  // namespace orv
