/*
 * Drives reports through a recording target and scripted printables, then compares the page texts,
 * the journal and the counters with what the script should give. A test builds the report with its
 * target already in place, adds printables, then sources where it needs them, and runs
 * GenererPages or Lancer. GenererPages leaves pages and documents to be read afterwards, while
 * Lancer also hands the run to the target and renews the list of sources. The report owns
 * printables and sources, so the tests hold them only as references or raw pointers.
 */
#include "foundation/serialisation/tests/ProgressionEssai.h"
#include "printing/rapport/Rapport.h"

#include <gtest/gtest.h>

#include "foundation/properties/Proprietes.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/tests/RapportEssai.h"

namespace orv {
namespace {

using essai::ElementScript;
using essai::ImprimableScripte;
using essai::RapportEnregistre;
using essai::TextesPage;

using Textes = std::vector<String>;

// The journal's entries that name pages, turns and page ends, in order.
Textes Evenements(const std::vector<String>& AJournal) {
  // The two dropped entries mark the release and the launch of a run. Without them a test can
  // compare the exact page sequence however often the report releases its target.
  Textes evenements;
  for (const String& entree : AJournal) {
    if (entree != u"liberer" && entree != u"lancer") evenements.push_back(entree);
  }
  return evenements;
}

// Both printables fit on a single page, yet B opens page 2: a printable does not continue on the
// page of the one before it. With no source at all, each still runs once.
TEST(Rapport, WithoutSourcesEachPrintablePrintsOnceFromItsOwnPage) {
  RapportEnregistre r;
  auto& a = CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(3));
  auto& b = CreerImprimable<ImprimableScripte>(r.Rapport, u"B", std::vector<ElementScript>(2));
  EXPECT_TRUE(a.InitialiserAppele);
  r.Rapport.GenererPages();

  EXPECT_EQ(r.Rapport.NumeroDernierePage(), 2);
  EXPECT_EQ(TextesPage(r.Rapport, 1), (Textes{u"A1", u"A2", u"A3"}));
  EXPECT_EQ(TextesPage(r.Rapport, 2), (Textes{u"B1", u"B2"}));
  EXPECT_EQ(a.Executions, 1);
  EXPECT_EQ(b.Terminaisons, 1);
  EXPECT_EQ(Evenements(r.Journal), (Textes{u"page portrait", u"fin 1", u"page portrait", u"fin 2"}));
  // Blocks side by side from the top-left margin, a 1 cm gutter between them.
  const auto& enregistrements = r.Rapport.GetPageApercu(1)->Enregistrements();
  ASSERT_EQ(enregistrements.size(), 3u);
  // 1 cm at 600 dpi is 600 / 2.54 = 236.2, so 236 pixels, used both as margin and as gutter. The
  // second block starts at 236 + 1000 + 236 = 1472.
  EXPECT_EQ(enregistrements[0].Points.at(0), (TPoint{236, 236}));
  EXPECT_EQ(enregistrements[1].Points.at(0), (TPoint{236 + 1000 + 236, 236}));

  // Validation gives up the drawing canvases but keeps the recorded pages, so page 2 can still be
  // read. Page 3 is past the last one and gives null.
  r.Rapport.ValiderGenerationPage();
  EXPECT_EQ(r.Rapport.GetCanvasApercu(1), nullptr);
  EXPECT_NE(r.Rapport.GetPageApercu(2), nullptr);
  EXPECT_EQ(r.Rapport.GetPageApercu(3), nullptr);
}

// Skipping is asked for through the indicators, before any drawing. It differs from an element
// that is laid out and then answers False from ImprimerBloc.
TEST(Rapport, APrintableThatSkipsEverythingLeavesNoDataAndNoPage) {
  RapportEnregistre r;
  ElementScript saute;
  saute.Indicateurs = TypeIndicateursBloc{ibSauter};
  CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(4, saute));
  try {
    r.Rapport.GenererPages();
    // Reached only when GenererPages returns normally, so a run that wrongly succeeds cannot pass
    // unnoticed.
    FAIL() << "no data expected";
  } catch (const EExceptionImpressionAucuneDonnee& e) {
    EXPECT_EQ(e.Message(), u"Aucune donnée à imprimer !");
  }
  EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0);
  // Even a run that ends by exception has the target release its printing as the last journal
  // entry.
  EXPECT_EQ(r.Journal.back(), u"liberer");
}

TEST(Rapport, ALastBlockLeftUntouchedOnAFreshPageTakesThatPageAway) {
  // The paper less a 236 pixel margin on each side: 4800 - 472 = 4328 and 6800 - 472 = 6328. One
  // such block fills the page, so whatever follows must open another.
  const ElementScript pleinePage{TSize{4328, 6328}};
  ElementScript rien;
  rien.Dessine = false;
  // A run with the full block alone serves as the reference for the layout position expected once
  // the extra page is withdrawn.
  RapportEnregistre seul;
  CreerImprimable<ImprimableScripte>(seul.Rapport, u"A", std::vector<ElementScript>{pleinePage});
  seul.Rapport.GenererPages();

  RapportEnregistre r;
  CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>{pleinePage, rien});
  r.Rapport.GenererPages();
  EXPECT_EQ(r.Rapport.NumeroDernierePage(), 1);
  // The second page was opened but has no "fin 2": it is dropped without being recorded by the
  // target.
  EXPECT_EQ(Evenements(r.Journal), (Textes{u"page portrait", u"fin 1", u"page portrait"}));
  // Dropping the page must also restore the free line and block position of page 1, or later
  // blocks would be placed as if the page were still there.
  EXPECT_EQ(r.Rapport.PosLigneLibreY(), seul.Rapport.PosLigneLibreY());
  EXPECT_EQ(r.Rapport.PosBlocLibre(), seul.Rapport.PosBlocLibre());
}

// Each source gives one page, an odd count, so a blank one follows: 1 + 1 + 1 + 1 = 4. The second
// source then starts on page 3, a front side.
TEST(Rapport, DuplexPutsABlankPageAfterASourceOfOddPageCount) {
  RapportEnregistre r;
  r.Rapport.Options().GestionRectoVerso = true;
  CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  r.Rapport.GenererPages();

  // This has to stop the test on failure, since TextesPage also returns an empty list for a page
  // that does not exist and would make the blank page checks meaningless.
  ASSERT_EQ(r.Rapport.NumeroDernierePage(), 4);
  EXPECT_EQ(TextesPage(r.Rapport, 1), Textes{u"A1"});
  EXPECT_TRUE(TextesPage(r.Rapport, 2).empty());
  EXPECT_EQ(TextesPage(r.Rapport, 3), Textes{u"A1"});
  EXPECT_TRUE(TextesPage(r.Rapport, 4).empty());

  // One document per resource: no blank pages.
  RapportEnregistre parRessource;
  parRessource.Rapport.Options().GestionRectoVerso = true;
  parRessource.Cible->Options().SetUnDocumentParRessource(true);
  CreerImprimable<ImprimableScripte>(parRessource.Rapport, u"A", std::vector<ElementScript>(1));
  parRessource.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  parRessource.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  parRessource.Rapport.GenererPages();
  EXPECT_EQ(parRessource.Rapport.NumeroDernierePage(), 2);
}

TEST(Rapport, TheFilterListKeepsOnlyItsSourcesForPrintingAndEstimating) {
  RapportEnregistre r;
  auto& a = CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  auto& b = CreerImprimable<ImprimableScripte>(r.Rapport, u"B", std::vector<ElementScript>(1));
  r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  TSourceImprimable* premiere = r.Rapport.SourcesImprimable()[0].get();
  TSourceImprimable* seconde = r.Rapport.SourcesImprimable()[1].get();
  b.SourcesRefusees = {seconde};
  // Two printables times two sources make 4, less the one that B refuses: 3.
  EXPECT_EQ(r.Rapport.NombreDocumentEstime(), 3);

  // The filter combines with the printables' own refusals: only the second source is left, B
  // refuses it, and A alone prints one document.
  r.Rapport.FiltresSources() = {seconde};
  EXPECT_EQ(r.Rapport.NombreDocumentEstime(), 1);
  r.Rapport.GenererPages();
  EXPECT_EQ(r.Rapport.NumeroDernierePage(), 1);
  EXPECT_EQ(TextesPage(r.Rapport, 1), Textes{u"A1"});
  EXPECT_EQ(a.Executions, 1);
  EXPECT_EQ(a.SourceCourante(), seconde);
  EXPECT_NE(a.SourceCourante(), premiere);

  RapportEnregistre sansSource;
  CreerImprimable<ImprimableScripte>(sansSource.Rapport, u"A", std::vector<ElementScript>(1));
  EXPECT_EQ(sansSource.Rapport.NombreDocumentEstime(), 1);
}

// The turn must come after the end of the portrait page and before the landscape one is created,
// because the target sizes a new page from its current orientation. The landscape page is
// therefore 6800 wide.
TEST(Rapport, ALandscapePrintableAfterAPortraitOneTurnsTheTargetBeforeItsPage) {
  RapportEnregistre r;
  CreerImprimable<ImprimableScripte>(r.Rapport, u"P", std::vector<ElementScript>(1), poPortrait);
  CreerImprimable<ImprimableScripte>(r.Rapport, u"L", std::vector<ElementScript>(1), poLandscape);
  r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  r.Rapport.GenererPages();

  EXPECT_EQ(Evenements(r.Journal), (Textes{u"page portrait", u"fin 1", u"vers paysage", u"page paysage", u"fin 2"}));
  EXPECT_EQ(TextesPage(r.Rapport, 2), Textes{u"L1"});
  EXPECT_EQ(r.Rapport.GetPageApercu(2)->Width(), essai::kPapierPortrait.cy);
  // The flag concerns the first page of the source, which is portrait here, although its second is
  // landscape.
  EXPECT_FALSE(r.Rapport.SourcesImprimable()[0]->PremierePagePaysage);
  // The run gives the options their orientation back.
  EXPECT_EQ(r.Rapport.Options().Orientation, poPortrait);
}

TEST(Rapport, AUserStopEndsTheRunWithItsMessage) {
  RapportEnregistre r;
  Ref<test::TProgressionEssai> progression = Creer<test::TProgressionEssai>();
  r.Rapport.SetProgression(progression);
  auto& a = CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(3));
  // Progress is reported from inside the drawing, once per block, which gives 3 for the first run
  // and lets a stop arrive in the middle of a page.
  a.AuDessin = [&](TBlocImpression&) { r.Rapport.Progresser(1); };

  r.Rapport.GenererPages();
  EXPECT_EQ(progression->FValeur, 3);

  progression->FInterrompue = true;
  try {
    r.Rapport.GenererPages();
    FAIL() << "stop expected";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), u"Interruption impression utilisateur");
  }
  // The stopped run leaves none of its pages, nor those of the earlier successful run.
  EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0);
  // One for each run: the printable is told to finish even when the user stops.
  EXPECT_EQ(a.Terminaisons, 2);
}

// A letter's source that hands over its successor.
class SourceCourrier : public TSourceImprimable, public ISourceImprimableCourrier {
  ORV_CLASSE(SourceCourrier, TSourceImprimable, ISourceImprimableCourrier)
public:
  void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) override { ADestinataire.Nom = u"Dupont"; }
  std::unique_ptr<TObject> GetSourceSuivante() override {
    auto suivante = std::make_unique<TSourceImprimable>();
    // The address is noted while the pointer still owns the object. Ownership then goes to the
    // caller, and a test that does not need the address leaves Suivante null.
    if (Suivante) *Suivante = suivante.get();
    return suivante;
  }
  // Where the successor is told (it outlives this source).
  TSourceImprimable** Suivante = nullptr;
};

// After a launch the letter is replaced by its successor and the plain source, having none,
// disappears. This happens even though the target throws.
TEST(Rapport, LancerKeepsOnlyTheLettersSuccessorsAndFreesThePagesWhenTheTargetFails) {
  RapportEnregistre r;
  CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  TSourceImprimable* suivante = nullptr;
  auto courrier = std::make_unique<SourceCourrier>();
  courrier->Suivante = &suivante;
  r.Rapport.AjouterSourceImprimable(std::move(courrier));
  r.Rapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  r.Cible->EchecLancer = true;

  EXPECT_THROW(r.Rapport.Lancer(), EExceptionImpression);
  EXPECT_EQ(r.Rapport.NumeroDernierePage(), 0);
  EXPECT_EQ(r.Journal.back(), u"liberer");
  EXPECT_EQ(r.Cible->Documents().Count(), 0);
  ASSERT_EQ(r.Rapport.SourcesImprimable().size(), 1u);
  // The letter itself is gone by now, which is why its successor's address was written to a local
  // of the test.
  EXPECT_EQ(r.Rapport.SourcesImprimable()[0].get(), suivante);

  r.Cible->EchecLancer = false;
  EXPECT_TRUE(r.Rapport.Lancer());
  // The successor is a plain source with no successor of its own, so the second launch empties the
  // list.
  EXPECT_TRUE(r.Rapport.SourcesImprimable().empty());
}

TEST(Rapport, TheRecipientsOfThePageComeFromTheLettersSource) {
  RapportEnregistre r;
  CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  r.Rapport.AjouterSourceImprimable(std::make_unique<SourceCourrier>());
  // GenererPages is used rather than Lancer so that the target's documents are still there to
  // inspect.
  r.Rapport.GenererPages();
  const TDocument& document = r.Cible->Documents().Items(0);
  ASSERT_EQ(document.Destinataires().size(), 1u);
  EXPECT_EQ(document.Destinataires()[0].Nom, u"Dupont");
}

TEST(Rapport, OptionsGoToOneTreePerPrintableInOrder) {
  TProprietes arbre;
  {
    // The writing report is destroyed at the end of this block, so what is read later can come
    // only from the tree.
    RapportEnregistre r;
    r.Rapport.Options().AvecPied = false;
    CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1)).Options().Police.SetNom(u"Un");
    CreerImprimable<ImprimableScripte>(r.Rapport, u"B", std::vector<ElementScript>(1)).Options().Police.SetNom(u"Deux");
    ASSERT_TRUE(r.Rapport.EcrireOptions(arbre));
  }
  EXPECT_TRUE(arbre.ProprieteExiste(u"OptionsRapport"));
  EXPECT_TRUE(arbre.ProprieteExiste(u"Imprimable1.OptionsImprimable"));
  EXPECT_TRUE(arbre.ProprieteExiste(u"Imprimable2.OptionsImprimable"));

  RapportEnregistre lu;
  auto& un = CreerImprimable<ImprimableScripte>(lu.Rapport, u"A", std::vector<ElementScript>(1));
  auto& deux = CreerImprimable<ImprimableScripte>(lu.Rapport, u"B", std::vector<ElementScript>(1));
  // Set to the opposite of the written value, so that the False checked below proves the option
  // was read.
  lu.Rapport.Options().AvecPied = true;
  EXPECT_TRUE(lu.Rapport.LireOptions(arbre));
  EXPECT_FALSE(lu.Rapport.Options().AvecPied);
  EXPECT_EQ(un.Options().Police.Nom(), u"Un");
  EXPECT_EQ(deux.Options().Police.Nom(), u"Deux");

  // A third printable has no tree to read.
  CreerImprimable<ImprimableScripte>(lu.Rapport, u"C", std::vector<ElementScript>(1));
  EXPECT_THROW(lu.Rapport.LireOptions(arbre), EExceptionProprieteInexistante);
}

TEST(Rapport, APrintableLeavesItsReportWhenDestroyed) {
  RapportEnregistre r;
  auto& a = CreerImprimable<ImprimableScripte>(r.Rapport, u"A", std::vector<ElementScript>(1));
  auto& b = CreerImprimable<ImprimableScripte>(r.Rapport, u"B", std::vector<ElementScript>(1));
  // The reference a is dangling from here on. B moves down to index 0, and index 1, now out of
  // range, gives null.
  a.Detruire();
  ASSERT_EQ(r.Rapport.NombreImprimables(), 1);
  EXPECT_EQ(r.Rapport.GetImprimable(0), &b);
  EXPECT_EQ(r.Rapport.GetImprimable(1), nullptr);
}

}  // namespace
}  // namespace orv
