/*
 * Prints scripted reports through the printer target on a private CUPS queue that writes a PDF,
 * then reads that PDF and the queue's job listing with command-line tools. The fixture ties a
 * portrait report to the target and records messages, answering No by default. Printing goes on
 * after the launch returns, so a test launches the report, waits for the queue to drain and then
 * looks at the result. The last test does without the queue and checks how a paper is chosen from
 * a list.
 */
#include "printing/cibles/CibleRapportImprimante.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/tests/CupsEssai.h"
#include "printing/tests/RapportEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using essai::ElementScript;
using essai::ImprimableScripte;
using essai::SortieProgramme;

// A whole page of the queue's A4 at 600 dpi within 1 cm margins.
const ElementScript kPleinePage{TSize{3800, 5600}};

// A report printing on the private queue.
class CibleRapportImprimanteEssai : public testing::Test {
protected:
  // A skip leaves before the message stack is registered, yet TearDown still runs; FPile tells it
  // whether there is a stack to remove.
  void SetUp() override {
    ORV_EXIGER_CUPS(FCups);
    if (!test::CommandeDisponible("pdfinfo")) GTEST_SKIP() << "pdfinfo missing (poppler-utils)";
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    FPile = true;
    Printer().Rafraichir();
    Printer().SetPrinterIndex(-1);
    auto cible = CreerCibleRapport<TCibleRapportImprimante>(FRapport);
    // The raw pointer is taken before the move, since the report's list owns the target from then
    // on.
    FCible = cible.get();
    FRapport.ListeCibles().AjouterCible(std::move(cible), impCibleImprimante);
    FRapport.SetCibleRapport(FCible, impCibleImprimante);
    FRapport.Options().Orientation = poPortrait;
    FRapport.Options().AvecDate = false;
    FRapport.Options().AvecPied = false;
    FRapport.Options().NomDuJob = u"Job";
  }
  void TearDown() override {
    if (FPile) RetirerPileGestionMessageSimple();
    Printer().Rafraichir();
  }

  // The jobs the queue has done, waited for until none is left to do.
  std::string TravauxTermines() {
    const std::string serveur = FCups.Serveur();
    // At most 200 waits of 100 ms, about 20 seconds plus the time of the calls. After that the
    // completed jobs are listed even if some are still pending.
    for (int essai = 0; essai < 200; ++essai) {
      if (SortieProgramme({"lpstat", "-h", serveur, "-o"}).empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return SortieProgramme({"lpstat", "-h", serveur, "-W", "completed", "-l", "-o"});
  }

  // Declared first so that it is destroyed last, after the report and the target that print on its
  // queue.
  test::DemonCupsEssai FCups;
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrNo);
  bool FPile = false;
  TRapport FRapport;
  TCibleRapportImprimante* FCible = nullptr;
};

TEST_F(CibleRapportImprimanteEssai, APageRangePrintsThosePagesOnly) {
  // Two elements of 3800 x 5600 fit neither side by side nor one under the other on this sheet, so
  // six elements make six pages, marked P1 to P6.
  CreerImprimable<ImprimableScripte>(FRapport, u"P", std::vector<ElementScript>(6, kPleinePage));
  FCible->Options().SetLimiteNumeroPremierePage(3);
  FCible->Options().SetLimiteNumeroDernierePage(4);
  ASSERT_TRUE(FRapport.Lancer());
  // Called for its wait alone: the job may still be printing when Lancer returns, and the output
  // is read next.
  TravauxTermines();
  const std::string sortie = FCups.FichierSortie();
  ASSERT_TRUE(fs::exists(sortie));
  EXPECT_NE(SortieProgramme({"pdfinfo", sortie}).find("Pages:           2"), std::string::npos)
      << SortieProgramme({"pdfinfo", sortie});
  const std::string texte = SortieProgramme({"pdftotext", sortie, "-"});
  EXPECT_NE(texte.find("P3"), std::string::npos) << texte;
  EXPECT_NE(texte.find("P4"), std::string::npos);
  EXPECT_EQ(texte.find("P5"), std::string::npos);
  EXPECT_EQ(texte.find("P2"), std::string::npos);
}

TEST_F(CibleRapportImprimanteEssai, OneJobPerDocumentTitledAfterTheJobAndTheDocument) {
  auto dupont = std::make_unique<TSourceImprimable>();
  auto durand = std::make_unique<TSourceImprimable>();
  auto& a = CreerImprimable<ImprimableScripte>(FRapport, u"Dupont", std::vector<ElementScript>{kPleinePage});
  auto& b = CreerImprimable<ImprimableScripte>(FRapport, u"Durand", std::vector<ElementScript>{kPleinePage});
  a.NomDocument = u"Dupont";
  b.NomDocument = u"Durand";
  // Each printable refuses the other's source, so each source yields one document. The pointers
  // are read before the sources move into the report; the objects themselves stay where they are,
  // so the pointers remain valid.
  a.SourcesRefusees = {durand.get()};
  b.SourcesRefusees = {dupont.get()};
  FRapport.AjouterSourceImprimable(std::move(dupont));
  FRapport.AjouterSourceImprimable(std::move(durand));
  FCible->Options().SetUnDocumentParRessource(true);
  ASSERT_TRUE(FRapport.Lancer());
  const std::string travaux = TravauxTermines();
  // The title may turn up in the job listing or in the server's page log, and one of them is
  // enough. The log is read after the wait, once the jobs have had time to finish; a log that
  // cannot be opened gives an empty text.
  std::ifstream lu(fs::path(FCups.FichierSortie()).parent_path().parent_path() / "log/page_log");
  const std::string journal((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(travaux.find("Job_Dupont") != std::string::npos || journal.find("Job_Dupont") != std::string::npos)
      << travaux << journal;
  EXPECT_TRUE(travaux.find("Job_Durand") != std::string::npos || journal.find("Job_Durand") != std::string::npos)
      << travaux << journal;
}

TEST_F(CibleRapportImprimanteEssai, ThePageCountAlertAsksAndNoStopsBeforeAnyJob) {
  CreerImprimable<ImprimableScripte>(FRapport, u"P", std::vector<ElementScript>(6, kPleinePage));
  FCible->Options().SetDeclencherAlerteCible(true);
  // Six pages exceed the limit of 5, so the question is asked, and the recorder's default No
  // becomes the interruption that leaves Lancer.
  FCible->Options().SetLimiteAlerteCible(5);
  try {
    FRapport.Lancer();
    FAIL() << "interruption expected";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), u"Interruption impression utilisateur");
  }
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte,
            u"Vous avez lancé une impression de 6 pages. Confirmez-vous cette impression ?");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Attention !");
  // No job in the listing and no output file: the question comes before anything reaches the
  // queue.
  EXPECT_EQ(TravauxTermines().find("orv-essai-"), std::string::npos);
  EXPECT_FALSE(fs::exists(FCups.FichierSortie()));
}

TEST_F(CibleRapportImprimanteEssai, ThePaperListComesFromTheDriverInItsOrder) {
  bool change = false;
  FCible->LireParametresPeripherique(change);
  std::vector<int16_t> numeros;
  for (const auto& papier : FCible->OptionsImprimante().FormatPapierDisponible()) numeros.push_back(papier.second);
  EXPECT_EQ(numeros, (std::vector<int16_t>{kPapierA4, kPapierA3, kPapierLettre}));
  EXPECT_EQ(FCible->OptionsImprimante().FormatPapierDisponible().front().first, u"A4");
  EXPECT_EQ(FCible->OptionsImprimante().FormatPapier(), kPapierA4);
  // In tenths of a millimetre, one off the nominal 2100 x 2970 in each direction.
  EXPECT_EQ(FRapport.TaillePapier(), (TSize{2099, 2971}));

  // 256: the user's own size.
  FCible->OptionsImprimante().SetFormatPapier(kPapierPersonnalise);
  FCible->Parametres().PapierPersonnalise10eMm = TSize{1000, 1500};
  // The size comes back in device pixels, for which the target's converter is installed: 100 mm /
  // 25.4 x 600 = 2362, and 150 mm gives 3543. The shared converter is reset right after the call
  // so that later tests do not inherit this one.
  RemplacerConvertisseurImpression(FCible->CreerConvertisseur());
  TSize papier;
  FCible->GetTaillePapier(papier);
  RemplacerConvertisseurImpression(nullptr);
  EXPECT_EQ(papier, (TSize{2362, 3543}));
}

TEST_F(CibleRapportImprimanteEssai, ALandscapePageOnThePortraitSheetLiesWithinIt) {
  CreerImprimable<ImprimableScripte>(FRapport, u"Paysage", std::vector<ElementScript>{ElementScript{TSize{5000, 3000}}},
                                     poLandscape);
  // The job stays portrait whatever the pages.
  FRapport.Options().Orientation = poLandscape;
  // The pages are recorded in landscape before the job is set to portrait. Lancer then finds pages
  // already there and prints them instead of generating new ones, which is how the two
  // orientations come to differ.
  FRapport.GenererPages();
  FCible->Parametres().Orientation = poPortrait;
  ASSERT_TRUE(FRapport.Lancer());
  TravauxTermines();
  const std::string boites = SortieProgramme({"pdftotext", "-bbox", FCups.FichierSortie(), "-"});
  const size_t page = boites.find("<page width=\"");
  ASSERT_NE(page, std::string::npos) << boites;
  double largeur = 0;
  double hauteur = 0;
  std::sscanf(boites.c_str() + page, "<page width=\"%lf\" height=\"%lf\"", &largeur, &hauteur);
  EXPECT_LT(largeur, hauteur) << "a portrait sheet";
  const size_t mot = boites.find("Paysage1");
  ASSERT_NE(mot, std::string::npos) << boites;
  // The coordinates stand in the tag that opens before the word, hence the backward search. They
  // start at -1, so a tag that cannot be parsed fails the checks below.
  const size_t debut = boites.rfind("<word", mot);
  double x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  std::sscanf(boites.c_str() + debut, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0, &x1, &y1);
  EXPECT_GE(x0, 0);
  EXPECT_GE(y0, 0);
  EXPECT_LE(x1, largeur);
  EXPECT_LE(y1, hauteur);
  EXPECT_GT(y1 - y0, x1 - x0) << "the page is turned: its line runs along the sheet's height";
}

TEST(CibleRapportImprimante, AChosenPaperMissingFromTheListFallsBack) {
  using Papiers = std::vector<TOptionsCibleImprimante::TypePapier>;
  const Papiers avecA4{{u"A3", kPapierA3}, {u"A4", kPapierA4}};
  const Papiers sansA4{{u"Letter", kPapierLettre}, {u"A3", kPapierA3}};
  // A listed choice is kept; otherwise A4 is taken, then the first paper of the list. With an
  // empty list there is nothing to fall back on and the choice stays as it is.
  EXPECT_EQ(TCibleRapportImprimante::PapierRetenu(kPapierA3, avecA4), kPapierA3);
  EXPECT_EQ(TCibleRapportImprimante::PapierRetenu(kPapierA5, avecA4), kPapierA4);
  EXPECT_EQ(TCibleRapportImprimante::PapierRetenu(kPapierA5, sansA4), kPapierLettre);
  EXPECT_EQ(TCibleRapportImprimante::PapierRetenu(kPapierA5, Papiers{}), kPapierA5);
}

}  // namespace
}  // namespace orv
