// The rows of the event journal viewer over a journal source that serves written pages: the first
// loading reads pages 0 and 1, a refresh only what was added, an earlier start of the period the
// older pages, the categories chosen and met later, the sort by level, the group of an unknown
// category, the message of a serialised event, and a page of too many events refused with the
// rows kept; then the viewer's frame and window over the same pages, driven by clicks: the period
// in the date fields, the category choice and its label, the grouping, the sort by level, a refresh.
#include <gtest/gtest.h>

#include <span>

#include "foundation/DeclarerClasses.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/KBSelec.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Fiche_JournalEvenements.h"
#include "screens/parametres/FrameJournalEvenements.h"
#include "screens/parametres/TableAffEvenement.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/ImagesJournalEvenementsEssai.h"
#include "shell/miseajour/EvenementsSvcMaj.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBCalendar.h"

namespace orv {

namespace {

// The journal's creation day: 2 March 2026.
constexpr TDateTime kJourJournal = 46083;

// One event as a page writes it. Categorie is the code (HIST), not the label the viewer shows
// (Historique), and Statut is the level as text.
struct TypeEvenementEssai {
  const char* Date;  // local time
  const char* Categorie;
  const char* Statut;
  const char* Message;
};

// Builds the XML of one page. ASuivante fills the element that says whether an older page exists,
// and AAutre is put in as it stands after the written events, for events whose shape the structure
// cannot express. Nothing is escaped, so a message may carry a character reference such as &#13;
// but no bare markup.
String PageJournal(const std::vector<TypeEvenementEssai>& AEvenements, bool ASuivante, StringView AAutre = u"") {
  std::string xml = "<ROOT><JOURNALSUIVANT>" + std::string(ASuivante ? "true" : "false") + "</JOURNALSUIVANT><EVENTS>";
  // Each event carries two CATEGORIE elements. The tests expect the label of the second one, and
  // APPLICATION never shows up among the categories.
  for (const TypeEvenementEssai& e : AEvenements)
    xml += std::string("<EVENT><CATEGORIE>APPLICATION</CATEGORIE><CATEGORIE>") + e.Categorie + "</CATEGORIE><STATUT>" +
           e.Statut + "</STATUT><MESSAGE>" + e.Message + "</MESSAGE><DATE>" + e.Date + "</DATE></EVENT>";
  return UTF8ToString(xml) + String(AAutre) + u"</EVENTS></ROOT>";
}

// Pages written in advance; each request is noted.
class TSourceJournalEssai : public TObjetInterfacable, public ISourceJournalEvenements {
  ORV_CLASSE(TSourceJournalEssai, TObjetInterfacable, ISourceJournalEvenements)
public:
  TSourceJournalEssai() : TObjetInterfacable(true) {}
  // Serves page AIndiceJournal, or null when no such page was prepared. A new document is parsed
  // at each call, so a test that replaces an entry of Pages changes what the next reading sees.
  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories& ACategories, int AIndiceJournal) override {
    // Noted before the range check, so that a request for a page that does not exist shows in the
    // list too.
    Demandes.push_back(AIndiceJournal);
    Categories = ACategories;
    if (AIndiceJournal < 0 || static_cast<size_t>(AIndiceJournal) >= Pages.size()) return nullptr;
    Ref<IDOMDocument> document = NouveauDocumentDOM();
    EXPECT_TRUE(document->loadxml(Pages[static_cast<size_t>(AIndiceJournal)]));
    return document;
  }
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>&) override { return nullptr; }

  std::vector<String> Pages;
  // The page numbers in the order they were asked. Tests clear it between two steps to see only
  // the reads of the second one.
  std::vector<int> Demandes;
  // The categories of the latest request only, as each call overwrites them.
  TypeCategories Categories;
};

// Three pages: the current one, an older one, the oldest (which says no page is older).
std::vector<String> PagesEssai() {
  // Pages go from newest to oldest, but the events inside one go from oldest to newest. The
  // expected row lists therefore run through each page backwards. In all there are six events,
  // from 1 February to 2 March 2026, of which the first two pages hold five.
  return {
      PageJournal({{"2026-03-01T08:00:00", "HIST", "0", "Démarrage"},
                   {"2026-03-02T09:00:00", "SAUVEGARDE", "2", "Sauvegarde en échec"},
                   {"2026-03-02T10:00:00", "HIST", "1", "Base presque pleine"}},
                  true),
      PageJournal({{"2026-02-20T08:00:00", "HIST", "0", "Arrêt"}, {"2026-02-21T08:00:00", "BASE", "2", "Base"}}, true),
      PageJournal({{"2026-02-01T08:00:00", "SECURITE", "1", "Adresse suspendue"}}, false),
  };
}

class JournalEvenements : public testing::Test {
protected:
  JournalEvenements() {
    DeclarerClassesFondation();
    DeclarerEvenementsSvcMaj();
    // FSource already exists here, because member initialisers run before the constructor's body.
    FSource->Pages = PagesEssai();
  }

  // A new table over the shared source. Its clock is fixed at noon on 2 March, so the end of the
  // period does not depend on the day the tests run.
  std::unique_ptr<TTableAffEvenement> Table(TypeCategories ACategories = {}) {
    return std::make_unique<TTableAffEvenement>(Ref<ISourceJournalEvenements>(FSource.get()), std::move(ACategories),
                                                std::vector<String>{}, nullptr, [] { return kJourJournal + 0.5; });
  }
  // The messages of the rows in display order ("+" before a group row's label).
  static std::vector<std::string> Lignes(TTableAffEvenement& ATable) {
    // Reads the rows through the index, whose ranks start at 1, and leaves out those marked as not
    // visible. With grouping on, a header of category Base would give "+Base" and its event just
    // "Base".
    std::vector<std::string> lignes;
    for (int32_t rang = 1; rang <= ATable.NombreArticlesIndex(); ++rang) {
      const TypeAffEvenement* ligne = ATable.Contenu(ATable.ArticleAuRang(rang));
      if (ligne->FVisible)
        lignes.push_back(ligne->FEstUnCumul ? "+" + UTF8Encode(ligne->Categorie) : UTF8Encode(ligne->Msg));
    }
    return lignes;
  }

  Ref<TSourceJournalEssai> FSource = Creer<TSourceJournalEssai>();
};

TEST_F(JournalEvenements, TheFirstLoadingReadsTwoPagesAndARefreshOnlyWhatWasAdded) {
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  EXPECT_EQ(FSource->Demandes, (std::vector<int>{0, 1}));
  // Newest first across both pages: the three events of page 0 reversed, then the two of page 1
  // reversed.
  EXPECT_EQ(Lignes(*table),
            (std::vector<std::string>{"Base presque pleine", "Sauvegarde en échec", "Démarrage", "Base", "Arrêt"}));
  EXPECT_EQ(table->DebutPeriode(), 46073) << "20 February";
  // The clock says 46083.5, and the period keeps the whole day only.
  EXPECT_EQ(table->FinPeriode(), kJourJournal);
  EXPECT_FALSE(table->ToutCharge());
  // Labels in alphabetical order. Sécurité is missing because its only event is on page 2, which
  // has not been read.
  EXPECT_EQ(table->GetCategories(), (std::vector<String>{u"Base", u"Historique", u"Sauvegarde"}));
  EXPECT_EQ(table->GetCategoriesSelectionnees(), table->GetCategories());

  // Two events written to the current page: the refresh reads page 0 only and adds those two.
  FSource->Demandes.clear();
  // The first three events are the ones already loaded. The refresh has to recognise them, or the
  // count below would be 10 instead of 7.
  FSource->Pages[0] = PageJournal({{"2026-03-01T08:00:00", "HIST", "0", "Démarrage"},
                                   {"2026-03-02T09:00:00", "SAUVEGARDE", "2", "Sauvegarde en échec"},
                                   {"2026-03-02T10:00:00", "HIST", "1", "Base presque pleine"},
                                   {"2026-03-02T11:00:00", "HIST", "0", "Utilisateur connecté"},
                                   {"2026-03-02T11:00:00", "IMPORT", "0", "Import terminé&#13;\nsans erreur"}},
                                  true);
  table->Raffraichir();
  EXPECT_EQ(FSource->Demandes, (std::vector<int>{0}));
  // Five rows and two new ones. The import event shows although its category was unknown until
  // now, since every category was chosen before the refresh.
  EXPECT_EQ(table->NombreEvenementsVisibles(), 7);
  const std::vector<std::string> lignes = Lignes(*table);
  ASSERT_EQ(lignes.size(), 7u);
  // Both events are dated 11:00:00, so the order in the page decides and the last one written
  // comes first. Its carriage return and line feed have become a single space.
  EXPECT_EQ(lignes[0], "Import terminé sans erreur") << "the later of two events of one second";
  EXPECT_EQ(lignes[1], "Utilisateur connecté");
  // Reading page 0 again does not lower the highest page loaded, from which an earlier period
  // would continue.
  EXPECT_EQ(table->PageMaxChargee(), 1);
}

TEST_F(JournalEvenements, AnEarlierStartLoadsTheOlderPagesUntilTheJournalEnds) {
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  FSource->Demandes.clear();
  // 46000 lies before 20 February, so the table goes on with page 2, the first one not read yet.
  // That page says no older one exists, which ends the loading although the date asked for was not
  // reached.
  table->AfficherLesEvements(46000, kJourJournal);
  EXPECT_EQ(FSource->Demandes, (std::vector<int>{2}));
  EXPECT_TRUE(table->ToutCharge());
  EXPECT_EQ(table->DebutPeriode(), 46054) << "raised to 1 February, the first day loaded";
  EXPECT_EQ(table->NombreEvenementsVisibles(), 6);
  // A period inside what is loaded reads nothing and shows only its days.
  FSource->Demandes.clear();
  // Both ends count as whole days: 46073 is 20 February and 46074 is 21 February, and the event of
  // 08:00 on the last day is still shown.
  table->AfficherLesEvements(46073, 46074);
  EXPECT_TRUE(FSource->Demandes.empty());
  EXPECT_EQ(Lignes(*table), (std::vector<std::string>{"Base", "Arrêt"}));
}

TEST_F(JournalEvenements, ChosenCategoriesHideTheOthersAndOnesMetLaterStayHidden) {
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  // The choice is made with labels, not codes, and its order does not matter: the rows stay sorted
  // by date.
  table->ChoisirCategories({u"Sauvegarde", u"Base"});
  EXPECT_EQ(Lignes(*table), (std::vector<std::string>{"Sauvegarde en échec", "Base"}));
  FSource->Pages[0] = PageJournal({{"2026-03-01T08:00:00", "HIST", "0", "Démarrage"},
                                   {"2026-03-02T09:00:00", "SAUVEGARDE", "2", "Sauvegarde en échec"},
                                   {"2026-03-02T10:00:00", "HIST", "1", "Base presque pleine"},
                                   {"2026-03-02T12:00:00", "ANTIVIRUS", "1", "Virus"},
                                   {"2026-03-02T12:30:00", "NOUVEAU", "1", "Inconnu"}},
                                  true);
  table->Raffraichir();
  // The three labels of the first loading, then Antivirus and an empty label, because the code
  // NOUVEAU has none. The empty label sorts first.
  EXPECT_EQ(table->GetCategories().size(), 5u) << "Antivirus and the empty label of an unknown code";
  EXPECT_EQ(table->GetCategories()[0], u"");
  // The two new categories are known but not chosen, so their events are loaded without being
  // shown. This differs from a refresh made while all categories are chosen, where a new one shows
  // at once.
  EXPECT_EQ(table->GetCategoriesSelectionnees().size(), 2u);
  EXPECT_EQ(Lignes(*table).size(), 2u);

  // Grouped: a header per chosen category, in label order.
  table->ChoisirCategories(table->GetCategories());
  table->SetGroupeParCategorie(true);
  const std::vector<std::string> lignes = Lignes(*table);
  // One header per category, including the one whose label is empty.
  EXPECT_EQ(std::count_if(lignes.begin(), lignes.end(), [](const std::string& ALigne) { return ALigne[0] == '+'; }), 5);
  ASSERT_FALSE(lignes.empty());
  // The header of the empty label is the bare mark, followed by the event of the unknown code.
  EXPECT_EQ(lignes.front(), "+");
  EXPECT_EQ(lignes[1], "Inconnu");
}

TEST_F(JournalEvenements, SortingByLevelTwiceReversesTheLevelsAndKeepsNewerFirstInsideOne) {
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  // Levels rise from information to error. Inside one level the newer event stays first: Démarrage
  // of 1 March comes before Arrêt of 20 February.
  table->DefinirColonneTri(colNiveau);
  EXPECT_EQ(Lignes(*table),
            (std::vector<std::string>{"Démarrage", "Arrêt", "Base presque pleine", "Sauvegarde en échec", "Base"}));
  // The reversed order is set directly in the sort state, and the index is then rebuilt by hand
  // before the rows are read.
  table->Interfaceur()->SetEtatTri(0x01FF);
  table->ActualiserIndex();
  // Only the levels are reversed. Sauvegarde en échec of 2 March still precedes Base of 21
  // February, so this is not the previous list read backwards.
  EXPECT_EQ(Lignes(*table),
            (std::vector<std::string>{"Sauvegarde en échec", "Base", "Base presque pleine", "Démarrage", "Arrêt"}));
  // The refused column leaves the earlier sort in force instead of clearing it.
  table->DefinirColonneTri(colMessage);
  EXPECT_EQ(table->ColonneTri(), colNiveau) << "the message is never a sort column";
}

TEST_F(JournalEvenements, AnEmptyOrMissingJournalGivesNoRowAndASerialisedEventShowsItsOwnText) {
  // A valid page with no event and no word about an older page.
  FSource->Pages = {u"<ROOT><EVENTS/></ROOT>"};
  auto vide = Table();
  vide->AfficherLesPremiersEvenements();
  EXPECT_EQ(vide->NombreArticlesIndex(), 0);
  EXPECT_TRUE(vide->GetCategories().empty());
  // Zero stands for no start date, as there is no event to take one from.
  EXPECT_EQ(vide->DebutPeriode(), 0);

  // A document whose root is not the expected one counts as a journal without events, and raises
  // no error.
  FSource->Pages = {u"<AUTRE/>"};
  auto autre = Table();
  autre->AfficherLesPremiersEvenements();
  EXPECT_EQ(autre->NombreArticlesIndex(), 0);

  // Two events with a class name in metainfo. The known class supplies its own text in place of
  // "texte brut", while the unknown one falls back on its MESSAGE element, so an event of an
  // unknown class still gets a row.
  FSource->Pages = {PageJournal({}, false,
                                u"<EVENT metainfo='TEVENEMENTPERTINTER'><CATEGORIE>TRACE</CATEGORIE><STATUT>2</STATUT>"
                                u"<MESSAGE>texte brut</MESSAGE><DATE>2026-03-02T08:00:00</DATE></EVENT>"
                                u"<EVENT metainfo='TCLASSEINCONNUE'><CATEGORIE>TRACE</CATEGORIE><STATUT>9</STATUT>"
                                u"<MESSAGE>repli</MESSAGE><DATE>2026-03-02T07:00:00</DATE></EVENT>")};
  auto table = Table({u"TRACE"});
  table->AfficherLesPremiersEvenements();
  // The requested code reaches the source unchanged.
  EXPECT_EQ(FSource->Categories, (TypeCategories{u"TRACE"}));
  EXPECT_EQ(Lignes(*table), (std::vector<std::string>{"Pas de connexion internet.", "repli"}));
  // Rank 2 is the event of 07:00, the older one. Its status 9 matches no level.
  EXPECT_EQ(table->Contenu(table->ArticleAuRang(2))->Niveau, neAucun);
}

TEST_F(JournalEvenements, APageOfTooManyEventsIsRefusedAndTheRowsShownStay) {
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  String trop = u"<ROOT><JOURNALSUIVANT>true</JOURNALSUIVANT><EVENTS>";
  // The bound is included in the loop, which writes one event more than a page may hold: the
  // smallest page that must be refused.
  for (int32_t i = 0; i <= kNombreMaxEvenementsPage; ++i) trop += u"<EVENT/>";
  FSource->Pages[0] = trop + u"</EVENTS></ROOT>";
  // Caught by hand rather than with EXPECT_THROW, because the text of the message is checked too.
  // The failure line is reached only when nothing was thrown.
  try {
    table->Raffraichir();
    ADD_FAILURE() << "the page was read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"La page 0 du journal des évènements contient trop d'évènements (plus de 100000) : elle n'est pas lue.");
  }
  // The five rows of the first loading are still there, so a refused page does not empty the list.
  EXPECT_EQ(table->NombreEvenementsVisibles(), 5);
}

// Codes are compared with their exact case: "RlBC" is known as written, whereas "hist" gives the
// empty label just like an empty code.
TEST(JournalEvenementsTextes, CategoryCodesAndStatusesAsThePagesWriteThem) {
  for (const auto& [code, libelle] :
       {std::pair{u"HIST", u"Historique"}, std::pair{u"RlBC", u"Remplacement base courante"},
        std::pair{u"SECURITE", u"Sécurité"}, std::pair{u"SNAPSHOT", u"Snapshot"}, std::pair{u"hist", u""},
        std::pair{u"", u""}})
    EXPECT_EQ(TTableAffEvenement::LibelleCategorie(code), libelle);
  EXPECT_EQ(TTableAffEvenement::NiveauDeStatut(u"0"), neInformation);
  EXPECT_EQ(TTableAffEvenement::NiveauDeStatut(u"1"), neAvertissement);
  EXPECT_EQ(TTableAffEvenement::NiveauDeStatut(u"2"), neErreur);
  EXPECT_EQ(TTableAffEvenement::NiveauDeStatut(u"3"), neAucun);
  // The status is compared as a whole text, without trimming: a leading space is enough to lose
  // the level.
  EXPECT_EQ(TTableAffEvenement::NiveauDeStatut(u" 0"), neAucun);
}

// ---- The frame and the window

TDateTime MaintenantJournal() { return kJourJournal + 0.5; }

// Puts the journal frame in a shown form over the same three pages. The constructor loads nothing:
// a test may still replace the pages, then calls Initialiser, which does the first loading.
class FrameJournal : public test::EcransEssai {
protected:
  FrameJournal() {
    DeclarerClassesFondation();
    // The pictures are declared before the frame that draws them is created.
    DeclarerRessourcesModule(HInstance(), ImagesJournalEvenementsEssai());
    FSource->Pages = PagesEssai();
    FForme.SetBounds(0, 0, 720, 300);
    // The frame gets a fixed clock, like the tables above, so the dates and the reference pictures
    // do not change from day to day.
    FFrame = &Creer<TFrameJournalDesEvenements>(FForme, &MaintenantJournal);
    FFrame->SetParent(&FForme);
    FFrame->SetAlign(alClient);
    FForme.Show();
    TraiterEvenements();
  }
  ~FrameJournal() override { FForme.Hide(); }

  // Loads the journal as the program would and lets the pending messages run, so that the labels
  // and dates are up to date when it returns.
  void Initialiser(TypeCategories ACategories = {}) {
    FFrame->Initialiser(Ref<ISourceJournalEvenements>(FSource.get()), std::move(ACategories), {});
    TraiterEvenements();
  }
  String Extraction() const { return FFrame->ListeEvenements->LibelleExtraction().Caption(); }
  // The message of data row ARang as the list orders it.
  String Message(int32_t ARang) const {
    // Gives "?" when no row has that rank, so a wrong rank fails the comparison instead of reading
    // through a null pointer.
    const TTableAffEvenement& table = *FFrame->Table();
    const TypeAffEvenement* ligne = table.Contenu(table.ArticleAuRang(ARang));
    return ligne ? ligne->Msg : String(u"?");
  }
  // Clicks the middle of a column's title. The name gives the column's number, then its displayed
  // rank, which is where the title really is on screen.
  void CliquerTitre(StringView ANomColonne) {
    TKerbelListe& liste = FFrame->ListeEvenements->Liste();
    const int32_t rang = FFrame->ListeEvenements->RangAfficheColonne(liste.NumeroColonne(ANomColonne));
    // The displayed rank starts at 1 and the grid's columns at 0. Row 0 is the title row.
    const TRect titre = liste.CellRect(rang - 1, 0, false);
    // Time moves on before the click, so that two calls in a row are not two clicks at the same
    // moment.
    AvancerTemps(2000);
    SimulerClic(liste, TPoint{(titre.Left + titre.Right) / 2, (titre.Top + titre.Bottom) / 2});
    TraiterEvenements();
  }

  Ref<TSourceJournalEssai> FSource = Creer<TSourceJournalEssai>();
  TForm FForme{nullptr};
  TFrameJournalDesEvenements* FFrame = nullptr;
};

TEST_F(FrameJournal, TheFirstPagesShowWithTheirPeriodAndAllCategoriesAndARefreshAddsTheNewEvents) {
  Initialiser();
  EXPECT_EQ(FSource->Demandes, (std::vector<int>{0, 1}));
  EXPECT_EQ(FFrame->LabelCat->Caption(), u"Catégories (Toutes)");
  EXPECT_TRUE(FFrame->PanelCat->Visible());
  // The hint lists the chosen labels one per line, in label order.
  EXPECT_EQ(FFrame->PanelCat->Hint(), u"Base\r\nHistorique\r\nSauvegarde");
  EXPECT_EQ(Extraction(), u"5");
  EXPECT_EQ(FFrame->DCDu->Date(), 46073) << "20 February, the first day loaded";
  EXPECT_EQ(FFrame->DCAu->Date(), kJourJournal);
  EXPECT_TRUE(FFrame->DCDu->Enabled() && FFrame->DCAu->Enabled());
  EXPECT_TRUE(FFrame->ListeEvenements->Liste().ColonneAffichee(u"colCategorie"));
  EXPECT_FALSE(FFrame->BtnAssistance->Visible()) << "no assistance installed";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "journal-evenements"));

  FSource->Demandes.clear();
  FSource->Pages[0] = PageJournal({{"2026-03-01T08:00:00", "HIST", "0", "Démarrage"},
                                   {"2026-03-02T09:00:00", "SAUVEGARDE", "2", "Sauvegarde en échec"},
                                   {"2026-03-02T10:00:00", "HIST", "1", "Base presque pleine"},
                                   {"2026-03-02T11:00:00", "HIST", "0", "Utilisateur connecté"},
                                   {"2026-03-02T11:30:00", "HIST", "0", "Utilisateur déconnecté"}},
                                  true);
  AvancerTemps(2000);
  SimulerClic(*FFrame->BtnRafraichir, TPoint{10, 10});
  TraiterEvenements();
  EXPECT_EQ(FSource->Demandes, (std::vector<int>{0}));
  // The five events of the first loading and the two added at 11:00 and 11:30.
  EXPECT_EQ(Extraction(), u"7");
  EXPECT_EQ(Message(1), u"Utilisateur déconnecté");
}

TEST_F(FrameJournal, AnEarlierStartDateLoadsTheOlderPagesAndTheStartStopsAtTheFirstDayLoaded) {
  Initialiser();
  FSource->Demandes.clear();
  // 8 January 2026, older than any event of the journal.
  FFrame->DCDu->SetDate(46030);
  TraiterEvenements();
  EXPECT_EQ(FSource->Demandes, (std::vector<int>{2}));
  // Once everything is loaded, the field is moved from the date typed to the first day that has an
  // event, and that day becomes its lower limit.
  EXPECT_EQ(FFrame->DCDu->Date(), 46054) << "1 February, the oldest event";
  EXPECT_EQ(FFrame->DCDu->DateMin(), 46054) << "the whole journal is loaded";
  EXPECT_EQ(Extraction(), u"6");
}

TEST_F(FrameJournal, TwoOfThreeCategoriesChosenInTheChoiceWindowAndTheGroupingHidesTheCategoryColumn) {
  Initialiser();
  // Registered before the click, because the choice window is modal and the click would otherwise
  // wait for an answer. The handler plays the user: it changes a tick, then closes with OK.
  test::QuandModale([](TCustomForm& AFenetre) {
    auto* choix = dynamic_cast<TKBSelec*>(&AFenetre);
    ASSERT_NE(choix, nullptr);
    // All three categories start ticked, so inverting the first one leaves two of three.
    choix->Liste().InverserCoche(0, 0);  // "Base", the first label in order
    choix->Fermer(mrOk);
  });
  SimulerClic(*FFrame->BtnCategorie, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(FFrame->LabelCat->Caption(), u"Catégories (2/3)");
  EXPECT_EQ(FFrame->PanelCat->Hint(), u"Historique\r\nSauvegarde");
  // Five events less the single one of category Base that is loaded.
  EXPECT_EQ(Extraction(), u"4");

  AvancerTemps(2000);
  TKBFlatBoutonImage& grouper = FFrame->ListeEvenements->GetBoutonInterne(bCumulEnListe);
  SimulerClic(grouper, TPoint{5, 5});
  TraiterEvenements();
  ASSERT_TRUE(grouper.EstEnfonce());
  // The group rows already carry the category's label, so the column is hidden while grouping is
  // on.
  EXPECT_FALSE(FFrame->ListeEvenements->Liste().ColonneAffichee(u"colCategorie"));
  EXPECT_TRUE(FFrame->ListeEvenements->GetBoutonInterne(bDeploiement).Enabled());
  EXPECT_EQ(FFrame->Table()->NombreArticlesIndex(), 6) << "two group rows and their four events";
  EXPECT_EQ(Extraction(), u"4") << "group rows are not counted";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FForme), "journal-evenements-groupes"));
}

TEST_F(FrameJournal, SortingByLevelFromTheTitleAndTheMessageNeverSorts) {
  Initialiser();
  CliquerTitre(u"colNiveau");
  EXPECT_EQ(FFrame->Table()->ColonneTri(), colNiveau);
  EXPECT_EQ(Message(1), u"Démarrage");
  // A second click on the same title reverses the levels.
  CliquerTitre(u"colNiveau");
  EXPECT_EQ(Message(1), u"Sauvegarde en échec") << "errors first, the newer one first";
  EXPECT_EQ(Message(2), u"Base");
  // The frame's own answer to the list is asked directly: the message column refuses sorting, the
  // date column accepts it.
  EXPECT_FALSE(FFrame->ListeEvenementsSurAutoriserTri(u"colMessage"));
  EXPECT_TRUE(FFrame->ListeEvenementsSurAutoriserTri(u"colDate"));
}

TEST_F(FrameJournal, AnEmptyJournalOfOneRequestedCategoryHasNoCategoryColumnNoPanelAndNoDates) {
  FSource->Pages = {u"<ROOT><EVENTS/></ROOT>"};
  // With a single category requested, there is nothing to tell apart or choose.
  Initialiser({u"SECURITE"});
  EXPECT_EQ(FSource->Categories, (TypeCategories{u"SECURITE"}));
  // The column does not exist at all here, whereas grouping only hides it.
  EXPECT_EQ(FFrame->ListeEvenements->Liste().InfoColonneParNom(u"colCategorie"), nullptr);
  EXPECT_FALSE(FFrame->PanelCat->Visible());
  EXPECT_EQ(FFrame->LabelCat->Caption(), u"Catégories (Toutes)");
  // Both fields must be disabled: one of them enabled would make the expression true.
  EXPECT_FALSE(FFrame->DCDu->Enabled() || FFrame->DCAu->Enabled());
  EXPECT_EQ(Extraction(), u"0");
}

// The window builds its own frame, so this test uses only the source and the clock of the fixture.
// Charger must come before the width is compared, since the columns are those of the loaded list.
TEST_F(FrameJournal, TheJournalWindowTakesTheWidthOfItsColumns) {
  TFicheModaleJournalEvenements fiche(nullptr, &MaintenantJournal);
  fiche.Charger(Ref<ISourceJournalEvenements>(FSource.get()), {}, {});
  EXPECT_EQ(fiche.Caption(), u"Journal des événements");
  EXPECT_EQ(fiche.BtnFermer->Caption(), u"Fermer");
  EXPECT_EQ(fiche.BtnFermer->ModalResult(), mrOk);
  // The window is never narrower than its minimum.
  EXPECT_EQ(fiche.ClientWidth(), std::max(600, fiche.Frame->ListeEvenements->LargeurTotale()));
  EXPECT_EQ(fiche.Frame->Table()->NombreEvenementsVisibles(), 5);
}

}  // namespace
}  // namespace orv
