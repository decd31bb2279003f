/*
 * Exercises the XML event journal on real files in a temporary folder: archiving the older half
 * once the file is too long or too big, paging and filtering, recovery from damaged content,
 * hooks, event objects and the support attachment. A test that needs a given state writes the
 * journal file by hand, opens the journal on it, acts, then parses the files again from disk. That
 * order matters, since opening the journal already reads the file and may rewrite it. Many
 * messages are numbered e1, e2 and so on, so that a list of messages shows which events moved and
 * which stayed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/logging/FichierJointJournalEvenement.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A journal file as the program writes it, with events numbered from APremier.
std::string FichierJournal(int ANombre, int APremier = 1, const std::string& AJournaux = "",
                           const std::string& AIndiceMax = " INDICEMAX=\"0\"", size_t ATailleMessage = 0) {
  // AIndiceMax is the whole attribute with its leading blank, so an empty string leaves the
  // attribute out altogether.
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT><JOURNAUXPRECEDENTS" + AIndiceMax +
                    ">" + AJournaux + "</JOURNAUXPRECEDENTS><EVENTS>";
  // FichierJournal(3, 5) gives e5, e6 and e7; a count of 0 gives an empty EVENTS element. Without
  // filling characters the messages equal those of Numerotes.
  for (int i = APremier; i < APremier + ANombre; ++i)
    xml += "<EVENT><CATEGORIE>BASE</CATEGORIE><STATUT>0</STATUT><MESSAGE>e" + std::to_string(i) +
           std::string(ATailleMessage, 'x') + "</MESSAGE><DATE>2026-01-01T00:00:00.000+01:00</DATE></EVENT>";
  return xml + "</EVENTS></ROOT>";
}

// Entries come out in the order given. The journal lists its newest archive first, so callers pass
// descending numbers.
std::string Journaux(std::initializer_list<int> ANumeros) {
  std::string xml;
  for (int n : ANumeros) xml += "<JOURNAL>JournalOperations_" + std::to_string(n) + ".xml</JOURNAL>";
  return xml;
}

// googletest builds a new fixture for each test, so none sees the files of another. The helpers
// agree on one place, donnees/Journaux/JournalOperations, where the journal opened by Ouvrir
// writes.
class JournalEvenement : public ::testing::Test {
protected:
  fs::path Dossier() const { return FDossier.Chemin() / "donnees" / "Journaux" / "JournalOperations"; }
  fs::path Fichier(const std::string& ANom = "JournalOperations.xml") const { return Dossier() / ANom; }
  void Ecrire(const std::string& AContenu, const std::string& ANom = "JournalOperations.xml") {
    fs::create_directories(Dossier());
    // Binary mode keeps the CR LF pairs as given. The stream is a temporary closed at the end of
    // the statement, so the file is complete when a journal is opened next.
    std::ofstream(Fichier(ANom), std::ios::binary) << AContenu;
  }
  // Only the data folder is given; the journal finds the subfolders and the file name itself. Call
  // it after Ecrire when a test needs existing content.
  Ref<TAdminServeurJournalEvenement> Ouvrir() {
    return Creer<TAdminServeurJournalEvenement>(true, FDossier.Sous("donnees"));
  }
  static Ref<IDOMDocument> Lire(const fs::path& AFichier) {
    Ref<IDOMDocument> d = TXMLUtils::NouveauDocument();
    // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
    EXPECT_TRUE(d->loadxml(UTF8ToString(test::LireFichierTexte(AFichier)))) << AFichier;
    return d;
  }
  // The messages of the events of a document or page, in order.
  static std::vector<String> Messages(const Ref<IDOMNode>& ANoeud) {
    std::vector<String> messages;
    // The text is read from the first child, so the events read here need a non-empty message.
    for (const auto& m : SelectionnerNoeuds(ANoeud, u"//EVENT/MESSAGE"))
      messages.push_back(m->firstChild()->nodeValue());
    return messages;
  }
  // Both bounds are included: Numerotes(501, 1000) has 500 entries.
  static std::vector<String> Numerotes(int APremier, int ADernier) {
    std::vector<String> v;
    for (int i = APremier; i <= ADernier; ++i) v.push_back(u"e" + IntToStr(i));
    return v;
  }
  // Every XML file of the folder passes another reader.
  void TousAcceptesParXmllint() {
    for (const auto& f : fs::directory_iterator(Dossier()))
      EXPECT_TRUE(test::XmllintAccepte(f.path().string())) << f.path();
  }

  test::DossierTemporaire FDossier;
};

// The accents, angle brackets and ampersand of the message come back whole only if it is encoded
// and escaped on its way to the file.
TEST_F(JournalEvenement, FirstEventCreatesTheJournal) {
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE", u"RESEAU"}, 2, u"Connexion perdue : délai dépassé <5 s> & plus");
  EXPECT_EQ(journal->NomFichierCourant(), UTF8ToString(Fichier().string()));
  auto d = Lire(Fichier());
  EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(d, u"/ROOT/JOURNAUXPRECEDENTS"), u"INDICEMAX"), u"0");
  EXPECT_EQ(SelectionnerNoeuds(d, u"/ROOT/*").size(), 2u);
  const auto evenement = SelectionnerNoeud(d, u"/ROOT/EVENTS/EVENT");
  std::vector<String> enfants;
  for (const auto& e : evenement->childNodes()) enfants.push_back(e->nodeName() + u"=" + e->firstChild()->nodeValue());
  // Two categories, a status, a message and a date make five children. The check is fatal because
  // the lines below reach for the fifth.
  ASSERT_EQ(enfants.size(), 5u);
  EXPECT_EQ(std::vector<String>(enfants.begin(), enfants.begin() + 4),
            (std::vector<String>{u"CATEGORIE=BASE", u"CATEGORIE=RESEAU", u"STATUT=2",
                                 u"MESSAGE=Connexion perdue : délai dépassé <5 s> & plus"}));
  // The time of writing is not known in advance, so only its form is checked: milliseconds, then Z
  // or an offset.
  EXPECT_THAT(UTF8Encode(enfants[4]),
              testing::MatchesRegex("DATE=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[.][0-9]{3}"
                                    "(Z|[+-][0-9]{2}:[0-9]{2})"));
  TousAcceptesParXmllint();
}

// From 998 events, the 999th leaves the file alone and the 1000th triggers the archiving: e1 to
// e500 go to archive 1, e501 to e1000 stay. The event being added counts towards the limit.
TEST_F(JournalEvenement, TheThousandthEventRotates) {
  Ecrire(FichierJournal(998));
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE"}, 0, u"e999");
  EXPECT_FALSE(fs::exists(Fichier("JournalOperations_1.xml")));
  journal->AjouterEvenement({u"BASE"}, 0, u"e1000");
  const auto archive = Lire(Fichier("JournalOperations_1.xml"));
  EXPECT_EQ(Messages(archive), Numerotes(1, 500));
  // The list of earlier files belongs to the current file; the archive is written without one.
  EXPECT_FALSE(NoeudExiste(archive, u"//JOURNAUXPRECEDENTS"));
  const auto courant = Lire(Fichier());
  EXPECT_EQ(Messages(courant), Numerotes(501, 1000));
  EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(courant, u"//JOURNAUXPRECEDENTS"), u"INDICEMAX"), u"1");
  EXPECT_EQ(TXMLUtils::ValeurTexte(courant, u"//JOURNAUXPRECEDENTS/JOURNAL", u""), u"JournalOperations_1.xml");
  EXPECT_EQ(SelectionnerNoeuds(courant, u"//JOURNAL").size(), 1u);
  TousAcceptesParXmllint();
}

// Here the size decides, not the count: 301 messages with 1900 filling characters exceed 571,900
// bytes, while 302 events are far from 1000. The 302 events split into 151 archived and 151 kept.
TEST_F(JournalEvenement, ALargeFileArchivesItsOlderHalf) {
  Ecrire(FichierJournal(301, 1, "", " INDICEMAX=\"0\"", 1900));
  ASSERT_GE(fs::file_size(Fichier()), 512000u);
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE"}, 0, u"e302");
  EXPECT_EQ(Messages(Lire(Fichier("JournalOperations_1.xml"))).size(), 151u);
  const auto gardes = Messages(Lire(Fichier()));
  ASSERT_EQ(gardes.size(), 151u);
  EXPECT_EQ(gardes.back(), u"e302");
}

// With 49 archives listed, the rotation creates number 50, puts it first and drops the last entry,
// number 1, together with its file. The list then runs from 50 down to 2, which is 49 entries
// again.
TEST_F(JournalEvenement, ArchiveListStaysAtFortyNine) {
  std::vector<int> numeros;
  for (int n = 49; n >= 1; --n) {
    numeros.push_back(n);
    // The archives exist on disk as well as in the list, so that the deletion of the oldest can be
    // observed.
    Ecrire(FichierJournal(1, n), "JournalOperations_" + std::to_string(n) + ".xml");
  }
  std::string liste;
  for (int n : numeros) liste += Journaux({n});
  Ecrire(FichierJournal(999, 1, liste, " INDICEMAX=\"49\""));
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE"}, 0, u"e1000");
  const auto courant = Lire(Fichier());
  const auto entrees = SelectionnerNoeuds(courant, u"//JOURNAL");
  ASSERT_EQ(entrees.size(), 49u);
  EXPECT_EQ(entrees.front()->firstChild()->nodeValue(), u"JournalOperations_50.xml");
  EXPECT_EQ(entrees.back()->firstChild()->nodeValue(), u"JournalOperations_2.xml");
  EXPECT_FALSE(fs::exists(Fichier("JournalOperations_1.xml")));
  EXPECT_TRUE(fs::exists(Fichier("JournalOperations_50.xml")));
}

// Without INDICEMAX the next number follows the highest one listed: 12 and 3 give 13. Counting the
// entries instead would give 3, a number already taken.
TEST_F(JournalEvenement, LostArchiveIndexIsRebuiltFromTheList) {
  Ecrire(FichierJournal(999, 1, Journaux({12, 3}), ""));
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE"}, 0, u"e1000");
  EXPECT_TRUE(fs::exists(Fichier("JournalOperations_13.xml")));
  const auto courant = Lire(Fichier());
  EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(courant, u"//JOURNAUXPRECEDENTS"), u"INDICEMAX"), u"13");
}

// Page 0 is the current file and page n the nth entry of the archive list: with {2, 1}, page 1 is
// archive 2 (e2) and page 2 is archive 1 (e1). Going to the next page therefore means going back
// in time.
TEST_F(JournalEvenement, PagesFilteredOnCategoriesWithTheirNeighbours) {
  Ecrire(FichierJournal(1, 1), "JournalOperations_1.xml");
  Ecrire(FichierJournal(1, 2), "JournalOperations_2.xml");
  Ecrire(FichierJournal(0, 0, Journaux({2, 1}), " INDICEMAX=\"2\""));
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE"}, 0, u"a");
  journal->AjouterEvenement({u"RESEAU", u"BASE"}, 1, u"b");
  journal->AjouterEvenement({u"IMPRESSION"}, 2, u"c");
  journal->AjouterEvenement({u"RESEAU"}, 2, u"d");
  journal->AjouterEvenement({u"TRACE"}, 2, u"e");

  auto page = journal->GetJournal({u"BASE", u"RESEAU"}, 0);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->nodeName(), u"ROOT");
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"JOURNALPRECEDENT", u""), u"false");
  EXPECT_EQ(TXMLUtils::ValeurTexte(page, u"JOURNALSUIVANT", u""), u"true");
  // An event is kept when one of its categories is asked for; b has both and still appears once.
  EXPECT_EQ(Messages(page), (std::vector<String>{u"a", u"b", u"d"}));
  // This name selects the same events as BASE: the punctuation inside it neither breaks the query
  // nor changes its result.
  EXPECT_EQ(Messages(journal->GetJournal({u"B/A.S\"E"}, 0)), (std::vector<String>{u"a", u"b"}));
  // An empty category list means no filter, not an empty page.
  EXPECT_EQ(Messages(journal->GetJournal({}, 0)), (std::vector<String>{u"a", u"b", u"c", u"d", u"e"}));
  // The query changed nothing of the journal.
  EXPECT_EQ(Messages(Lire(Fichier())).size(), 5u);

  auto archive = journal->GetJournal({}, 1);
  EXPECT_EQ(TXMLUtils::ValeurTexte(archive, u"JOURNALPRECEDENT", u""), u"true");
  EXPECT_EQ(TXMLUtils::ValeurTexte(archive, u"JOURNALSUIVANT", u""), u"true");
  EXPECT_EQ(Messages(archive), (std::vector<String>{u"e2"}));
  auto derniere = journal->GetJournal({}, 2);
  EXPECT_EQ(TXMLUtils::ValeurTexte(derniere, u"JOURNALSUIVANT", u""), u"false");
  EXPECT_EQ(Messages(derniere), (std::vector<String>{u"e1"}));
  // Two archives make page 2 the last one. Beyond it the node is null and the text form is an
  // empty string.
  EXPECT_FALSE(journal->GetJournal({}, 3));
  EXPECT_EQ(journal->GetJournalXml({}, 3), u"");
  EXPECT_THAT(UTF8Encode(journal->GetJournalXml({u"TRACE"}, 0)),
              testing::StartsWith("<ROOT><JOURNALPRECEDENT>false</JOURNALPRECEDENT>"));
  auto document = journal->GetDocumentJournal({u"TRACE"}, 0);
  ASSERT_TRUE(document);
  EXPECT_EQ(Messages(document->documentElement()), (std::vector<String>{u"e"}));
}

// Names read back from the journal are ours or nothing: no file outside the
// folder is read or deleted.
TEST_F(JournalEvenement, ForeignArchiveNamesReachNoFile) {
  fs::create_directories(FDossier.Chemin() / "etc");
  fs::create_directories(FDossier.Chemin() / "donnees");
  // The files outside the folder hold well-formed journals, so a name that did lead to one would
  // give a filled page instead of failing on its content.
  std::ofstream(FDossier.Chemin() / "etc" / "x") << FichierJournal(1, 7);
  std::ofstream(FDossier.Chemin() / "donnees" / "JournalOperations_3.xml") << FichierJournal(1, 8);
  std::string liste;
  // Three levels up from the journal folder is the temporary folder itself, so this name points at
  // the etc/x written above. With the two names that follow, the list has 62 entries, more than
  // the 49 kept.
  for (int i = 0; i < 60; ++i) liste += "<JOURNAL>../../../etc/x</JOURNAL>";
  liste += "<JOURNAL>../../JournalOperations_3.xml</JOURNAL><JOURNAL>JournalOperations_007.xml</JOURNAL>";
  Ecrire(FichierJournal(3, 1, liste, " INDICEMAX=\"7\""));
  Ecrire(FichierJournal(1, 9), "JournalOperations_007.xml");
  auto journal = Ouvrir();
  EXPECT_FALSE(journal->GetJournal({}, 1));
  EXPECT_FALSE(journal->GetJournal({}, 61));
  EXPECT_FALSE(journal->GetJournal({}, 62));
  // The constructor trimmed the list to 49 entries without touching the files.
  EXPECT_EQ(SelectionnerNoeuds(Lire(Fichier()), u"//JOURNAL").size(), 49u);
  EXPECT_TRUE(fs::exists(FDossier.Chemin() / "etc" / "x"));
  EXPECT_TRUE(fs::exists(FDossier.Chemin() / "donnees" / "JournalOperations_3.xml"));
  EXPECT_TRUE(fs::exists(Fichier("JournalOperations_007.xml")));
}

TEST_F(JournalEvenement, UnreadableJournalIsReplacedByAnEmptyOne) {
  // Three kinds of damage: XML cut short, a different root element, and the right root without its
  // two parts.
  for (const std::string contenu : {"<ROOT><EVENTS><EVENT>", "<AUTRE><EVENTS/></AUTRE>", "<ROOT/>"}) {
    Ecrire(contenu);
    // Opening is enough to replace the file; no event is added before it is read again.
    auto journal = Ouvrir();
    const auto d = Lire(Fichier());
    EXPECT_TRUE(NoeudExiste(d, u"/ROOT/JOURNAUXPRECEDENTS[@INDICEMAX='0']")) << contenu;
    EXPECT_TRUE(NoeudExiste(d, u"/ROOT/EVENTS")) << contenu;
    EXPECT_TRUE(Messages(d).empty());
  }
}

// Marks what passes through it, an attribute on the element and a prefix on the message, so that
// the test can tell which events the hooks reached.
class TPersonnaliseur : public TObjetInterfacable, public IPersonnaliseurJournalEvenement {
  ORV_CLASSE(TPersonnaliseur, TObjetInterfacable, IPersonnaliseurJournalEvenement)
public:
  using TObjetInterfacable::TObjetInterfacable;
  void PersonnaliserEvenement(const Ref<IDOMElement>& AE) override { AE->setAttribute(u"poste", u"P1"); }
  // The message comes by reference: the text left in it is what the journal writes.
  void PersonnaliserMessage(String& AM) override { AM = u"[P1] " + AM; }
};

TEST_F(JournalEvenement, FirstMessageAndHooks) {
  auto journal = Creer<TAdminServeurJournalEvenement>(true, FDossier.Sous("donnees/Journaux"), u"Démarrage",
                                                       u"JournalOperations", u"JournalOperations_%d.xml",
                                                       u"JournalOperations.xml", 500, 50, 512000);
  journal->SetPersonnaliseur(Ref<IPersonnaliseurJournalEvenement>(Creer<TPersonnaliseur>(true)));
  journal->AjouterEvenement({u"TRACE"}, 2, u"Erreur lors de la génération PDF : disque plein");
  const auto d = Lire(Fichier());
  // The opening message comes first, in category HIST, and without the prefix; the event added
  // after the hooks were set carries it.
  EXPECT_EQ(Messages(d), (std::vector<String>{u"Démarrage", u"[P1] Erreur lors de la génération PDF : disque plein"}));
  EXPECT_EQ(TXMLUtils::ValeurTexte(d, u"//EVENT[1]/CATEGORIE", u""), u"HIST");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(SelectionnerNoeud(d, u"//EVENT[2]"), u"poste"), u"P1");
  EXPECT_EQ(journal->Encadrer(u"t"), u"<*t*>");
  EXPECT_EQ(journal->Extraire({u"x"}), u"");
}

// An event that stores its own data, one attribute and one child element, and supplies the message
// through GetTexte. The names used for writing and reading must stay the same in both methods.
class TEvenementConnexion : public TObjetSerialisable, public IEvenementJournal {
  ORV_CLASSE(TEvenementConnexion, TObjetSerialisable, IFSSerialisableXml, IEvenementJournal)
public:
  using TObjetSerialisable::TObjetSerialisable;
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); }
  void SerialiserDansXml(const Ref<IDOMNode>& ANoeud) override {
    TXMLUtils::AffecterAttribut(ANoeud, u"Serveur", FServeur);
    TXMLUtils::AffecterTexte(TXMLUtils::AjouterNoeudFils(ANoeud, u"Code"), FCode);
  }
  void DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) override {
    FServeur = TXMLUtils::ValeurAttribut(ANoeud, u"Serveur");
    FCode = TXMLUtils::ValeurTexte(ANoeud, u"Code", u"");
  }
  String GetTexte() override { return u"Connexion impossible à srv-1"; }
  String FServeur = u"srv-1", FCode = u"12029";
};

TEST_F(JournalEvenement, EventObjectsWriteThemselvesIntoTheirElement) {
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE"}, 2, Ref<IEvenementJournal>(Creer<TEvenementConnexion>(true)));
  journal->AjouterEvenement({u"BASE"}, 0, u"après");
  const auto d = Lire(Fichier());
  const auto evenement = SelectionnerNoeud(d, u"//EVENT[1]");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(evenement, u"metainfo"), u"TEVENEMENTCONNEXION");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(evenement, u"Serveur"), u"srv-1");
  std::vector<String> enfants;
  for (const auto& e : evenement->childNodes()) enfants.push_back(e->nodeName());
  // Code comes first because the object writes itself before the journal adds its usual children.
  EXPECT_EQ(enfants, (std::vector<String>{u"Code", u"CATEGORIE", u"STATUT", u"MESSAGE", u"DATE"}));
  EXPECT_EQ(Messages(d), (std::vector<String>{u"Connexion impossible à srv-1", u"après"}));
  TousAcceptesParXmllint();

  // Read back from its element the same way.
  DeclarerClasseSerialisable<TEvenementConnexion>();
  // The metainfo attribute carries the class name in capitals, and the class has to be declared
  // before an object can be made from it. The journal's own children do no harm, as the object
  // asks for its data by name.
  Ref<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(evenement);
  // A borrowed pointer: objet must stay alive while lu is used.
  auto* lu = dynamic_cast<TEvenementConnexion*>(objet.get());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->FServeur, u"srv-1");
  EXPECT_EQ(lu->FCode, u"12029");
}

// Events of two categories are added, and both must be in the attachment: it applies no category
// filter. The bytes are decoded as UTF-8 and parsed again, which shows that the content stands as
// a document by itself.
TEST_F(JournalEvenement, SupportAttachmentCarriesTheWholeJournal) {
  auto journal = Ouvrir();
  journal->AjouterEvenement({u"BASE"}, 0, u"a");
  journal->AjouterEvenement({u"RESEAU"}, 1, u"b");
  Ref<IPieceJointeCourrierAssistance> piece =
      Creer<TPieceJointeJournalEvenement>(true, Ref<ISourceJournalEvenements>(journal));
  EXPECT_TRUE(piece->EstCochee());
  EXPECT_EQ(piece->GetLibelle(), u"Joindre le journal d'évènements");
  EXPECT_EQ(piece->GetNomFichier(), u"JournalEvenements.xml");
  TBytesStream flux;
  ASSERT_TRUE(piece->EcrireContenu(flux));
  const TBytes octets = flux.Bytes();
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocument();
  ASSERT_TRUE(d->loadxml(UTF8ToString(std::string(octets.begin(), octets.end()))));
  EXPECT_EQ(d->documentElement()->nodeName(), u"ROOT");
  EXPECT_EQ(Messages(d), (std::vector<String>{u"a", u"b"}));
}

}  // namespace
}  // namespace orv
