/*
 * Follows letters through the postal target, from the launch of the report to the XML object meant
 * for the service. A scripted report supplies one letter for each of three addressees, and a
 * derived target replaces the exchanges with the service by counters and maps. A launch sorts out
 * the addressees, asks for confirmation and keeps the letters' PDFs; a later deferred call matches
 * archived documents with those letters and writes the objects. The message recorder answers No
 * unless a test queues another answer. The final test writes a single object directly and compares
 * it whole.
 */
#include "printing/cibles/CibleRapportMailEva.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/DateTime.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/tests/RapportEssai.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using essai::ElementScript;
using essai::ImprimableScripte;
using essai::SortieProgramme;

// A letter to one addressee, named after it.
class SourceLettre : public TSourceImprimable, public ISourceImprimableCourrier {
  ORV_CLASSE(SourceLettre, TSourceImprimable, ISourceImprimableCourrier)
public:
  explicit SourceLettre(String ANom) : Nom(std::move(ANom)) {}
  void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) override { ADestinataire.Nom = Nom; }
  // Nothing follows this source, so each source stands for a single letter.
  std::unique_ptr<TObject> GetSourceSuivante() override { return nullptr; }

  String Nom;
};

// A one-page letter whose document is named after its addressee.
class LettreEssai : public ImprimableScripte {
public:
  explicit LettreEssai(TRapport& ARapport) : ImprimableScripte(ARapport, u"Lettre", std::vector<ElementScript>(1)) {}
  int GetNomDocument(int, String& ANom) override {
    // With no current source, or one of another type, the cast gives nullptr and the document name
    // is empty.
    const auto* source = dynamic_cast<const SourceLettre*>(SourceCourante());
    ANom = source ? source->Nom : String();
    return 0;
  }
};

// A report whose letters are archived and whose addressees live where the test says.
class RapportCourrier : public TRapport {
public:
  bool Archive = true;
  bool AdressesEnPanne = false;
  std::map<String, String> Pays;

  bool EstImpressionArchivee() override { return Archive; }
  TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier& ADestinataire, int32_t,
                                                   bool) override {
    // GetChampsIndividuMaileva may raise this when an address cannot be given. The launch is
    // expected to turn it into a message and a false result, not to let it out.
    if (AdressesEnPanne) throw EExceptionImpression(u"adresse incomplète");
    TypeDestinataireMaileva champs;
    champs.Civ = u"M.";
    champs.Nom = ADestinataire.Nom;
    champs.Prenom = u"Jean";
    champs.AdresseLigne1 = u"1 rue de l'École";
    champs.CodePostal = u"75005";
    champs.Ville = u"Paris";
    // operator[] adds an empty country for a name the map lacks, as happens for Dupont, and an
    // empty country is among the accepted ones.
    champs.Pays = Pays[ADestinataire.Nom];
    return champs;
  }
};

// The service's side, as a test sees it.
class CibleCourrierEssai : public TCibleRapportMailEva {
public:
  explicit CibleCourrierEssai(TRapport& ARapport) : TCibleRapportMailEva(ARapport) {}

  // Filled by the overrides below in place of real sending and recording, so that a test can count
  // the sendings and look at the objects and refusals.
  int Envois = 0;
  std::map<String, TBytes> Objets;
  std::vector<std::pair<String, TypeRefusEnvoiVersMaileva>> RefusEnregistres;

  void TerminerArchivage(const Ref<IProgression>&) override {}

protected:
  void GetIdentifiantPli(String& AIdPli, uint32_t ACle, const TypeDestinataireMaileva& AChamps) override {
    // Both the key and the name go into the identifier, which lets a check see which document was
    // paired with which addressee: key 1 with Dupont gives PLI-1-Dupont.
    AIdPli = Format(u"PLI-%d-%s", {static_cast<int>(ACle), AChamps.Nom});
  }
  void EnregistrerRefus(StringView AIdPli, TypeRefusEnvoiVersMaileva ARaison) override {
    RefusEnregistres.emplace_back(String(AIdPli), ARaison);
  }
  void EnvoyerObjets(const std::map<String, TBytes>& AObjets) override { Objets = AObjets; }
  bool Envoyer() override {
    ++Envois;
    return true;
  }
  // Ten times the key, so that the letter's number cannot be mistaken for the key itself: key 1
  // appears as 10 in the object.
  int32_t GetIdLettre(uint32_t ACle) override { return static_cast<int32_t>(ACle) * 10; }
  // Left empty, in which case the object is expected to carry the job's name, Bulletins, as
  // NomLettre.
  void GetNomLettre(String& ANom, uint32_t) override { ANom.clear(); }
  bool PeutEnvoyer() override { return true; }
  // The list is left as it came, so this target reports no addressee as already served.
  void GetDestinatairesDejaEnvoyes(std::vector<TypeDestinataireImpressionCourrier>&) override {}
};

class CibleRapportMailEvaEssai : public testing::Test {
protected:
  CibleRapportMailEvaEssai() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    auto cible = CreerCibleRapport<CibleCourrierEssai>(FRapport);
    // Kept as a borrowed pointer because the next line hands ownership to the report's list.
    FCible = cible.get();
    FRapport.ListeCibles().AjouterCible(std::move(cible), impCibleMaileva);
    FRapport.SetCibleRapport(FCible, impCibleMaileva);
    FRapport.Options().Orientation = poPortrait;
    FRapport.Options().NomDuJob = u"Bulletins";
    // A fixed clock makes the sending time predictable. A TDateTime counts in days, so 14:05:07 is
    // added as its seconds divided by 86400.
    FRapport.SetHorloge([] { return EncodeDate(2026, 3, 12) + (14 * 3600 + 5 * 60 + 7) / 86400.0; });
    CreerImprimable<LettreEssai>(FRapport);
    for (const char16_t* nom : {u"Dupont", u"Martin", u"Durand"}) {
      FRapport.AjouterSourceImprimable(std::make_unique<SourceLettre>(nom));
    }
    // Two of the three addressees live outside the accepted countries; Dupont has no entry and
    // passes.
    FRapport.Pays = {{u"Martin", u"Belgique"}, {u"Durand", u"Belgique"}};
  }
  // The destructor's body runs before the members are destroyed, so the stack is removed while the
  // recorder is still held here.
  ~CibleRapportMailEvaEssai() override { RetirerPileGestionMessageSimple(); }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrNo);
  RapportCourrier FRapport;
  CibleCourrierEssai* FCible = nullptr;
};

TEST(CibleRapportMailEva, CountriesOfThePostageZones) {
  // Case and accents make no difference, and an absent country passes. Spaces are not trimmed,
  // though: FRANCE followed by a space is refused in the list below.
  for (StringView pays : {u"", u"FRANCE", u"RÉUNION", u"reunion", u"Réunion", u"Guyane française", u"mayotte"}) {
    EXPECT_TRUE(TCibleRapportMailEva::PaysAccepte(pays)) << String(pays).size();
  }
  for (StringView pays : {u"Belgique", u"FRANCE ", u"Suisse"}) {
    EXPECT_FALSE(TCibleRapportMailEva::PaysAccepte(pays)) << String(pays).size();
  }
}

TEST_F(CibleRapportMailEvaEssai, RefusedAddresseesAreListedAndTheRestConfirmedThenSentLater) {
  // Replaces the recorder's default No for the confirmation, without which the launch would return
  // false and keep no letter.
  FMessages->Repondre({mrYes});
  ASSERT_TRUE(FRapport.Lancer());
  EXPECT_EQ(FCible->Envois, 1);
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  const String& texte = FMessages->Appels()[0].Texte;
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Envoi par Maileva");
  EXPECT_TRUE(FMessages->Appels()[0].TexteHTML);
  // One page is announced because the two Belgian letters are left out. The address page added for
  // a landscape letter is not in this figure, although NombrePages below includes it and reads 2.
  const String attendu =
      u"Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera facturé sur la base de "
      u"l'affranchissement " +
      StrAffranchissementMaileva(FCible->Affranchissement) +
      u".<br />Certains documents sont au format paysage, Maileva ajoutera des pages porte adresses "
      u"<strong>facturées</strong> pour chaque document au format paysage.<br />"
      u"<strong>Les courriers de 2 destinataires ne seront pas envoyés :</strong><br />"
      u"Pays hors affranchissements disponibles :<br />- M. Martin Jean (Belgique)<br />"
      u"- M. Durand Jean (Belgique)<br /><br /> <br />Confirmez-vous l'envoi ?";
  EXPECT_EQ(texte, attendu);
  ASSERT_EQ(FCible->DestinatairesAEnvoyer().size(), 1u);
  const TypeDestinataireImpressionCourrier dupont = FCible->DestinatairesAEnvoyer()[0];
  EXPECT_TRUE(dupont.ChampsMaileva.AjoutPageDeGarde);
  EXPECT_EQ(dupont.ChampsMaileva.NombrePages, 2u);

  const String* pdf = FCible->PDFLettre(dupont);
  ASSERT_NE(pdf, nullptr);
  // The PDF is kept as base64 text on a single line, since it is written as it stands between the
  // PDF tags of the object.
  EXPECT_EQ(pdf->find_first_of(u"\r\n"), String::npos);

  // Later, the archived documents: one object for Dupont, a refusal kept for each of the others.
  std::vector<TDocument> archives(3);
  // The map holds addresses of elements of the vector, whose size is fixed beforehand; adding a
  // document later could move them and leave these pointers dangling. Keys run from 1 in the order
  // of the names.
  std::map<uint32_t, const TDocument*> documents;
  for (size_t rang = 0; rang < archives.size(); ++rang) {
    archives[rang].Destinataires().emplace_back();
    archives[rang].Destinataires().back().Nom = std::vector<String>{u"Dupont", u"Martin", u"Durand"}[rang];
    documents[static_cast<uint32_t>(rang + 1)] = &archives[rang];
  }
  // The documents carry just a key and an addressee's name, and that is enough to find Dupont's
  // letter again and to record the two refusals, each under the identifier built from its key and
  // name.
  FCible->EnvoyerDiffere(u"Administrateur", documents);
  EXPECT_EQ(FCible->RefusEnregistres, (std::vector<std::pair<String, TypeRefusEnvoiVersMaileva>>{
                                          {u"PLI-2-Martin", 101}, {u"PLI-3-Durand", 101}}));
  ASSERT_EQ(FCible->Objets.size(), 1u);
  const TBytes& objet = FCible->Objets.at(u"PLI-1-Dupont");
  const std::string xml(objet.begin(), objet.end());
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.substr(0, 60);
  EXPECT_NE(
      xml.find("<ObjMaileva Version=\"1.0\" IDPliProduit=\"PLI-1-Dupont\" IDLettreEnvoyee=\"10\" "
               "NomLettre=\"Bulletins\" DateTimeEnvoi=\"12/03/2026 14:05:07:000\" Utilisateur=\"Administrateur\">"),
      std::string::npos)
      << xml;
  // The elements in their order, Booleans as words, no country when there is none.
  std::string noms;
  // Walks from one opening bracket to the next after the addressee's tag, skips closing tags and
  // collects the element names up to the PDF. A name ends at a space, a slash or a closing
  // bracket, so self-closed elements are read as well. Pays is missing from the expected list
  // because Dupont has no country; when present it comes between Ville and Coul.
  for (size_t fin = 0, debut = xml.find("<Destinataire>"); (debut = xml.find('<', debut + 1)) != std::string::npos;) {
    if (xml[debut + 1] == '/') continue;
    fin = xml.find_first_of(" />", debut + 1);
    noms += xml.substr(debut + 1, fin - debut - 1) + " ";
    if (xml.compare(debut, 4, "<PDF") == 0) break;
  }
  EXPECT_EQ(noms,
            "Civ Nom Prenom Civ2 Nom2 Prenom2 NomEntite AdrLigne1 AdrLigne2 AdrLigne3 AdrLigne4 CP Ville Coul Reduc "
            "FPaysage RV PND Affranchissement AjusterAffranchissement AjoutPageGarde NPages Email "
            "Destinataire2AAfficherEnPremier PDF ");
  EXPECT_NE(xml.find("<AjoutPageGarde>true</AjoutPageGarde>"), std::string::npos);
  EXPECT_NE(xml.find("<Coul>false</Coul>"), std::string::npos);
  EXPECT_NE(xml.find("<NPages>2</NPages>"), std::string::npos);
  EXPECT_NE(xml.find("<AdrLigne1>1 rue de l'École</AdrLigne1>"), std::string::npos);

  test::DossierTemporaire dossier;
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // xmllint opens it.
  std::ofstream(dossier / "objet.xml", std::ios::binary).write(xml.data(), static_cast<std::streamsize>(xml.size()));
  int code = -1;
  SortieProgramme({"xmllint", "--noout", (dossier / "objet.xml").string()}, &code);
  EXPECT_EQ(code, 0);
  // 5 is the length of the opening tag. The text up to the closing tag must decode to a document
  // whose pages pdfinfo can count, which shows that the PDF went through the object undamaged.
  const size_t debutPdf = xml.find("<PDF>") + 5;
  const std::string base64 = xml.substr(debutPdf, xml.find("</PDF>") - debutPdf);
  TBytes octets;
  ASSERT_TRUE(DecoderBase64(UTF8ToString(base64), octets));
  std::ofstream(dossier / "lettre.pdf", std::ios::binary)
      .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  EXPECT_NE(SortieProgramme({"pdfinfo", (dossier / "lettre.pdf").string()}).find("Pages:"), std::string::npos);
}

TEST_F(CibleRapportMailEvaEssai, NothingGoesWithoutArchivingOrAddressesOrConsent) {
  struct Cas {
    const char* Nom;
    bool Archive, AdressesEnPanne;
    const char16_t* Titre;
  };
  // The first two cases stop before the question and end in the same failure message. The third
  // gets as far as the confirmation, where the default No applies because no answer was queued. In
  // each case Lancer returns false instead of raising.
  for (const Cas& cas : {Cas{"not archived", false, false, u"L'envoi via Maileva a échoué."},
                         Cas{"no address", true, true, u"L'envoi via Maileva a échoué."},
                         Cas{"answered No", true, false, u"Envoi par Maileva"}}) {
    SCOPED_TRACE(cas.Nom);
    FRapport.Archive = cas.Archive;
    FRapport.AdressesEnPanne = cas.AdressesEnPanne;
    // The recorder keeps its calls from one case to the next, so the check is on one more message
    // than before, not on a total.
    const size_t avant = FMessages->Appels().size();
    EXPECT_FALSE(FRapport.Lancer());
    EXPECT_EQ(FCible->Envois, 0);
    EXPECT_TRUE(FCible->DestinatairesAEnvoyer().empty());
    ASSERT_EQ(FMessages->Appels().size(), avant + 1);
    EXPECT_EQ(FMessages->Appels().back().Titre, cas.Titre);
    if (!cas.Archive || cas.AdressesEnPanne) {
      EXPECT_EQ(FMessages->Appels().back().Texte,
                u"Veuillez vérifier que tous les destinataires ont une adresse postale complète et que l'archivage "
                u"des courriers et impressions est activé (Paramètres > Communication).");
    }
  }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Canonical XML sorts the attributes; their written order is checked on the object itself.
constexpr std::string_view kObjetCanonique =
    R"XML(<ObjMaileva DateTimeEnvoi="12/03/2026 09:30:00:000" IDLettreEnvoyee="70" IDPliProduit="PLI-7" NomLettre="Bulletins" Utilisateur="Administrateur" Version="1.0">
  <Destinataire>
    <Civ>Mme</Civ>
    <Nom>Léger</Nom>
    <Prenom>Anne</Prenom>
    <Civ2></Civ2>
    <Nom2></Nom2>
    <Prenom2></Prenom2>
    <NomEntite></NomEntite>
    <AdrLigne1>3 place d'Armes</AdrLigne1>
    <AdrLigne2></AdrLigne2>
    <AdrLigne3></AdrLigne3>
    <AdrLigne4></AdrLigne4>
    <CP>97400</CP>
    <Ville>Saint-Denis</Ville>
    <Pays>RÉUNION</Pays>
    <Coul>false</Coul>
    <Reduc>false</Reduc>
    <FPaysage>false</FPaysage>
    <RV>true</RV>
    <PND>false</PND>
    <Affranchissement>2</Affranchissement>
    <AjusterAffranchissement>false</AjusterAffranchissement>
    <AjoutPageGarde>false</AjoutPageGarde>
    <NPages>3</NPages>
    <Email>a.leger@exemple.fr</Email>
    <Destinataire2AAfficherEnPremier>false</Destinataire2AAfficherEnPremier>
  </Destinataire>
  <PDF>JVBERi0=</PDF>
</ObjMaileva>)XML";

// The object as the service reads it, pinned in canonical form.
TEST(CibleRapportMailEva, TheLetterObjectMatchesItsCanonicalForm) {
  // Fields left unset appear in the expected text as empty elements or as false. The country is
  // the exception: it is written here because it is set, and omitted in the launch test, where it
  // is empty.
  TypeDestinataireMaileva champs;
  champs.Civ = u"Mme";
  champs.Nom = u"Léger";
  champs.Prenom = u"Anne";
  champs.AdresseLigne1 = u"3 place d'Armes";
  champs.CodePostal = u"97400";
  champs.Ville = u"Saint-Denis";
  champs.Pays = u"RÉUNION";
  champs.RectoVerso = true;
  champs.Affranchissement = AMKB_LETTRE_VERTE;
  champs.NombrePages = 3;
  champs.Email = u"a.leger@exemple.fr";
  const TDateTime envoi = EncodeDate(2026, 3, 12) + (9 * 3600 + 30 * 60) / 86400.0;
  // Called without a report or a target: everything in the object comes from these arguments. 70
  // and PLI-7 become attributes, the fields become elements in a fixed order and the PDF text is
  // copied unchanged.
  const TBytes objet =
      TCibleRapportMailEva::EcrireObjMaileva(u"PLI-7", 70, u"Bulletins", envoi, u"Administrateur", champs, u"JVBERi0=");
  test::DossierTemporaire dossier;
  std::ofstream(dossier / "objet.xml", std::ios::binary)
      .write(reinterpret_cast<const char*>(objet.data()), static_cast<std::streamsize>(objet.size()));
  int code = -1;
  // Canonical form drops the XML declaration and writes empty elements as a pair of tags, which
  // explains the shape of the expected text. It keeps the indentation, so a change in white space
  // between elements fails the comparison too.
  const std::string canonique = SortieProgramme({"xmllint", "--c14n", (dossier / "objet.xml").string()}, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(canonique, kObjetCanonique);
}

}  // namespace
}  // namespace orv
