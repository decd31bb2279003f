#include "app/coeur/ApplicationCommuneKerbel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "app/coeur/RolesApplication.h"
#include "comm/services/InterlocuteursPublies.h"
#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/logging/JournalEvenementsWindows.h"
#include "platform/win/CleRegistre.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "system/windows/SurchargeRepertoires.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// An XML library with one fault at a time, over the real one: a writer that leaves out the XML
// declaration, or prefixed selections that find nothing.
class TDocumentDefaillant : public TObjetInterfacable, public IDOMDocument {
  ORV_CLASSE(TDocumentDefaillant, TObjetInterfacable, IDOMDocument, IDOMNode)
public:
  // One fault per object: the first value changes saveToStream alone and the second changes
  // selectNode alone. Everything else goes to the real document, so a failed check can be put down
  // to that single difference.
  enum TypeDefaut { SansDeclaration, SelectionPrefixeeVide };
  explicit TDocumentDefaillant(TypeDefaut ADefaut) : TObjetInterfacable(true), FDefaut(ADefaut) {}

  void saveToStream(TStream& AFlux) override {
    if (FDefaut != SansDeclaration) return FDocument->saveToStream(AFlux);
    // The real document writes into memory first, so that the front can be cut before the caller's
    // stream receives anything. The view below reads that memory directly, so the buffer has to
    // live until the final Write.
    TMemoryStream complet;
    FDocument->saveToStream(complet);
    std::string_view octets(reinterpret_cast<const char*>(complet.Memory()), static_cast<size_t>(complet.Size()));
    // Cuts up to and including the end of the declaration. With <?xml version="1.0"?><a/> the mark
    // is found at 19, 21 bytes are removed and <a/> remains. This relies on the real writer having
    // put a declaration there.
    octets.remove_prefix(octets.find("?>") + 2);
    AFlux.Write(octets.data(), static_cast<int64_t>(octets.size()));
  }
  Ref<IDOMNode> selectNode(StringView AXPath) override {
    // Paths that use the prefix "truc:" find nothing, while the others still reach the real
    // document, so the XML check can get as far as its prefixed selection. The test has to use
    // this very prefix for the fault to show.
    if (FDefaut == SelectionPrefixeeVide && AXPath.find(u"truc:") != StringView::npos) return nullptr;
    return FDocument->selectNode(AXPath);
  }

  TypeNoeudDOM nodeType() override { return FDocument->nodeType(); }
  String nodeName() override { return FDocument->nodeName(); }
  String localName() override { return FDocument->localName(); }
  String namespaceURI() override { return FDocument->namespaceURI(); }
  String nodeValue() override { return FDocument->nodeValue(); }
  void setNodeValue(StringView AValeur) override { FDocument->setNodeValue(AValeur); }
  Ref<IDOMNode> parentNode() override { return FDocument->parentNode(); }
  Ref<IDOMNode> firstChild() override { return FDocument->firstChild(); }
  Ref<IDOMNode> lastChild() override { return FDocument->lastChild(); }
  Ref<IDOMNode> previousSibling() override { return FDocument->previousSibling(); }
  Ref<IDOMNode> nextSibling() override { return FDocument->nextSibling(); }
  TListeNoeudsDOM childNodes() override { return FDocument->childNodes(); }
  bool hasChildNodes() override { return FDocument->hasChildNodes(); }
  // Gives the real document and not this wrapper, so calls made through the result do not meet the
  // fault.
  Ref<IDOMDocument> ownerDocument() override { return FDocument; }
  // Nodes pass through unchanged: those made by the create methods here already belong to the real
  // document, which can therefore accept them.
  Ref<IDOMNode> appendChild(const Ref<IDOMNode>& ANouveau) override { return FDocument->appendChild(ANouveau); }
  Ref<IDOMNode> insertBefore(const Ref<IDOMNode>& ANouveau, const Ref<IDOMNode>& AReference) override {
    return FDocument->insertBefore(ANouveau, AReference);
  }
  Ref<IDOMNode> removeChild(const Ref<IDOMNode>& AAncien) override { return FDocument->removeChild(AAncien); }
  String xml() override { return FDocument->xml(); }
  String text() override { return FDocument->text(); }
  TListeNoeudsDOM selectNodes(StringView AXPath) override { return FDocument->selectNodes(AXPath); }
  Ref<IDOMElement> documentElement() override { return FDocument->documentElement(); }
  Ref<IDOMElement> createElement(StringView ANom) override { return FDocument->createElement(ANom); }
  Ref<IDOMElement> createElementNS(StringView AEspace, StringView ANom) override {
    return FDocument->createElementNS(AEspace, ANom);
  }
  Ref<IDOMNode> createTextNode(StringView ATexte) override { return FDocument->createTextNode(ATexte); }
  Ref<IDOMNode> createComment(StringView ATexte) override { return FDocument->createComment(ATexte); }
  Ref<IDOMNode> createProcessingInstruction(StringView ACible, StringView ADonnees) override {
    return FDocument->createProcessingInstruction(ACible, ADonnees);
  }
  void setSelectionNamespaces(StringView ADeclarations) override { FDocument->setSelectionNamespaces(ADeclarations); }
  bool loadxml(StringView ATexte) override { return FDocument->loadxml(ATexte); }
  bool loadFromStream(TStream& AFlux) override { return FDocument->loadFromStream(AFlux); }
  String parseErrorReason() override { return FDocument->parseErrorReason(); }

private:
  TypeDefaut FDefaut;
  // Each wrapper has a real document of its own, created with it, so nothing carries over from one
  // case to the next.
  Ref<IDOMDocument> FDocument = NouveauDocumentDOM();
};

// Turns the outcome into one string that can be compared. Success gives a text of its own, so a
// fault that goes unnoticed shows up as a mismatch and not as an empty message.
String MessageDeTesterMsxml(const TypeFabriqueDocumentDOM& AFabrique) {
  try {
    TesterMsxml(AFabrique);
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(réussi)";
}

TEST(ApplicationCommuneKerbel, LEssaiXmlPasseAvecLaBibliothequeEtChaqueDefautDonneSonCode) {
  // Without an argument the check uses its default factory, which proves that the installed
  // library passes before the faults are tried.
  EXPECT_NO_THROW(TesterMsxml());
  // The part common to the three messages; the code of the case is added at the end, so the
  // comparison covers the full text.
  const String debut =
      u"Microsoft XML Core Services (MSXML) est introuvable ou trop ancien.\r\nVeuillez effectuer les mises à jour "
      u"Windows, y compris les mises à jour facultatives, ou téléchargez une version plus récente de MSXML depuis "
      u"https://www.debian.org.\r\nCode = ";
  struct Cas {
    TypeFabriqueDocumentDOM Fabrique;
    StringView Code;
  };
  // Code 1 answers to the missing declaration, 2 to the empty prefixed selection and 0 to a
  // factory that throws before there is a document. The last lambda states its return type because
  // a body that only throws would be deduced as returning void.
  const Cas cas[] = {
      {[] { return Ref<IDOMDocument>(Creer<TDocumentDefaillant>(TDocumentDefaillant::SansDeclaration)); }, u"1"},
      {[] { return Ref<IDOMDocument>(Creer<TDocumentDefaillant>(TDocumentDefaillant::SelectionPrefixeeVide)); }, u"2"},
      {[]() -> Ref<IDOMDocument> { throw Exception(u"aucune bibliothèque"); }, u"0"},
  };
  for (const Cas& c : cas) EXPECT_EQ(MessageDeTesterMsxml(c.Fabrique), debut + String(c.Code));
}

// A collation manager that tells whether it was asked.
class TGestionIcuAbsente : public TObjetInterfacable, public IGestionIcu {
  ORV_CLASSE(TGestionIcuAbsente, TObjetInterfacable, IGestionIcu)
public:
  // Passes false where the document class above passes true: this object is a local variable of
  // the test, while that one is made with Creer.
  TGestionIcuAbsente() : TObjetInterfacable(false) {}
  bool EstCharge() override {
    // Counts the question and answers that the library is absent, so a version that requires it
    // must end in the error.
    ++Questions;
    return false;
  }
  Ref<IComparateurChaines> CreerComparateur(int32_t, uint32_t) override { return nullptr; }
  Ref<IComparateurChaines> CreerComparateur(int32_t, StringView) override { return nullptr; }
  int Questions = 0;
};

TEST(ApplicationCommuneKerbel, LaBibliothequeIcuNEstExigeeQuAuDelaDeLaVersion2025) {
  struct Cas {
    TypeVersion Version;
    bool Exigee;
  };
  // The limit lies just after 2025 written alone. A version with more numbers counts as later,
  // even when the added number is zero: {2025} does not require the library but {2025, 0} does.
  // {2024, 3} stays below because its first number decides.
  const Cas cas[] = {
      {{2024, 3}, false}, {{2025}, false}, {{2025, 0}, true}, {{2025, 0, 1}, true}, {{2026, 0, 2, 5}, true},
  };
  for (const Cas& c : cas) {
    // A new manager for each row, so the count of questions starts again from zero.
    TGestionIcuAbsente gestion;
    String message;
    try {
      VerifierIcu(c.Version, gestion);
    } catch (const Exception& e) {
      message = e.Message();
    }
    SCOPED_TRACE(UTF8Encode(c.Version.EnChaine()));
    // For the older versions the library must not even be asked, so its absence cannot disturb
    // them; for the others one question is enough.
    EXPECT_EQ(gestion.Questions, c.Exigee ? 1 : 0);
    // The message stays empty when nothing was thrown, which is the expected result for a version
    // that does not require the library.
    EXPECT_EQ(message,
              c.Exigee ? u"La bibliothèque ICU (International Components for Unicode) n'est pas chargée." : u"");
  }
}

// The common base on a loop over the manual clock, which notes in the loop which services the
// dictionary holds and ends the loop at once.
class TApplicationCommuneEssai : public TApplicationCommuneKerbel {
public:
  explicit TApplicationCommuneEssai(TBoucleMessages& ABoucle)
      : TApplicationCommuneKerbel(CreerInformationApplication(), nullptr, false, &ABoucle) {}
  bool ServicesPendantLaBoucle = false;
  String Erreur;

protected:
  void AvantBouclePrincipale() override {
    // All three must be present at the same moment. The answer is kept in a field because the
    // dictionary is emptied of them before the test can look again.
    ServicesPendantLaBoucle = TSingletonDictionnaireExtensions::Connait(IGestionnaireInterlocuteurs::IID) &&
                              TSingletonDictionnaireExtensions::Connait(IAdminJournalEvenement::IID) &&
                              TSingletonDictionnaireExtensions::Connait(IJournalEvenements::IID);
    Terminer();
  }
  // Keeps the message of a failed initialisation so that the test can include it in its report;
  // the first argument is not used.
  void ErreurInitialisation(StringView, StringView AMessage) override { Erreur = AMessage; }
};

TEST(ApplicationCommuneKerbel, LesTroisServicesSontLaApresLInitialisationEtPartisApresLaFin) {
  test::DossierTemporaire dossier;
  TCleRegistre cle;
  // The data folder is redirected before the child starts, so the journal created by the
  // application goes into the temporary folder and can be searched for there.
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(dossier.Sous("donnees"))), 0);
  test::DansUnEnfant([&dossier](test::TRapportEnfant& ARapport) {
    test::gMaintenantEssai = 0;
    TBoucleMessages boucle{test::HorlogeEssai};
    test::TPiloteEssai pilote{boucle};
    {
      // The application is destroyed at the end of this block. The search for leftover services
      // comes after it and so covers the complete end.
      TApplicationCommuneEssai application{boucle};
      application.DefinirPilote(&pilote);
      application.Execute();
      // An initialisation error is reported first and with its text, since it would also explain a
      // failure of the next check.
      ARapport.Verifier(application.Erreur.empty(), "initialisation: " + UTF8Encode(application.Erreur));
      ARapport.Verifier(application.ServicesPendantLaBoucle, "the three services during the loop");
      ARapport.Verifier(application.TexteComplementaire().empty(), "no complementary text");
    }
    for (const Guid& iid : {IGestionnaireInterlocuteurs::IID, IAdminJournalEvenement::IID, IJournalEvenements::IID})
      ARapport.Verifier(!TSingletonDictionnaireExtensions::Connait(iid), "a service left after the end");
    // The journal of operations lives in the application's data folder.
    bool journal = false;
    // Looks through all levels, because the check concerns the presence of the folder and not its
    // exact place. Once found, the flag stays true. If the application's folder was not created at
    // all, the iterator throws.
    for (const auto& entree : std::filesystem::recursive_directory_iterator(dossier / "donnees/Kerbel/ORVALIS"))
      journal = journal || entree.path().filename() == "JournalOperations";
    ARapport.Verifier(journal, "the journal's folder in the application's data folder");
  });
}

}  // namespace
}  // namespace orv
