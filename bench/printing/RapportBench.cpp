// A long list printout through the report: 10 000 rows of 12 framed text cells laid out by a
// printable through blocks, with the page header (date, page), a footer line and a page number
// reserved on each page, recorded into landscape pages at 600 dpi; against a plain loop issuing
// the same cell calls (TextOut and Rectangle at the same places) straight into recorded pages.
// Target: at most 1.3 times the anchor. Also the memory the recorded pages keep, given for 500
// pages (target: at most 150 MB).
// The same report written by the PDF file target, unprotected and protected, against the same
// rows drawn straight on the toolkit's PDF writer, followed for the protected case by qpdf
// encrypting the file: at most 1.5 times the anchor.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "printing/cibles/CibleRapportPDF.h"

#include "bench/CompteurAllocations.h"
#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/tests/RapportEssai.h"

namespace orv {
namespace {

using bench::ChronometrerCpu;

// A hundred rows in the smoke run.
const int kLignes = bench::TailleBanc(10000);
constexpr int kColonnes = 12;
constexpr int kHauteurLigne = 200;

// The cell texts, one table for both sides.
const std::vector<String>& TextesCellules() {
  static const std::vector<String> textes = [] {
    std::vector<String> t;
    t.reserve(static_cast<size_t>(kLignes) * kColonnes);
    for (int ligne = 0; ligne < kLignes; ++ligne) {
      for (int colonne = 0; colonne < kColonnes; ++colonne) {
        t.push_back(Format(u"Élève %d, colonne %d", {ligne + 1, colonne + 1}));
      }
    }
    return t;
  }();
  return textes;
}

void DessinerLigne(TCanvas& ACanvas, const TRect& ARect, int ALigne) {
  const int largeur = ARect.Width() / kColonnes;
  const auto& textes = TextesCellules();
  for (int colonne = 0; colonne < kColonnes; ++colonne) {
    const TRect cellule{ARect.Left + colonne * largeur, ARect.Top, ARect.Left + (colonne + 1) * largeur,
                        ARect.Top + kHauteurLigne};
    ACanvas.Rectangle(cellule);
    ACanvas.TextOut(cellule.Left + 20, cellule.Top + 40,
                    textes[static_cast<size_t>(ALigne) * kColonnes + static_cast<size_t>(colonne)]);
  }
}

// One row a block; the first row of each page reserves the page number's place.
class ListeBanc : public TImprimable {
public:
  explicit ListeBanc(TRapport& ARapport) : TImprimable(ARapport) {
    Options().GouttieresBlocs.SetHorizontal(0);
    Options().GouttieresBlocs.SetVertical(0);
  }

  bool ImprimerBloc(TBlocImpression& ABloc, bool ADebutDePage) override {
    ABloc.Canvas()->Font().SetHeight(-50);
    DessinerLigne(*ABloc.Canvas(), ABloc.Rect(), FLigne);
    ABloc.SetPosLigneRef(kHauteurLigne);
    if (ADebutDePage) {
      const TRect bas{ABloc.Rect().Right - 800, Rapport().OriginePage().Y + Rapport().TaillePage().cy + 10,
                      ABloc.Rect().Right, Rapport().OriginePage().Y + Rapport().TaillePage().cy + 80};
      Rapport().ReservationRectsNumeroPage().Ajouter(Rapport().NumeroDernierePage(), bas);
    }
    return true;
  }
  TSize GetTailleBloc(bool, bool, TypeIndicateursBloc& AIndicateurs) override {
    AIndicateurs = TypeIndicateursBloc{ibAGauche};
    return TSize{Rapport().TaillePage().cx, kHauteurLigne};
  }
  void Reinitialiser() override { FLigne = 0; }
  void Avancer() override { ++FLigne; }
  bool EstTermine() override { return FLigne >= kLignes; }
  TPrinterOrientation GetOrientation() override { return poLandscape; }

private:
  int FLigne = 0;
};

struct RapportBanc {
  essai::RapportEnregistre R;

  RapportBanc() {
    TOptionsRapport& options = R.Rapport.Options();
    options.Orientation = poLandscape;
    options.AvecDate = true;
    options.AvecPage = true;
    options.AvecPied = true;
    options.Pied = {u"Liste des élèves - document interne"};
    options.PolicePied.SetTailleSouhaitee(8);
    options.MargePiedPage.SetVertical(0.3);
    R.Rapport.SetHorloge([] { return 46093.5; });
    R.Cible->Orientation = poLandscape;
    CreerImprimable<ListeBanc>(R.Rapport);
  }
};

// The same rows at the same places, page after page, without the report.
std::vector<std::unique_ptr<TMetafile>> PagesDirectes(TPoint AOrigine, TSize AZone) {
  std::vector<std::unique_ptr<TMetafile>> pages;
  std::unique_ptr<TMetafileCanvas> canvas;
  int y = AZone.cy;
  for (int ligne = 0; ligne < kLignes; ++ligne) {
    if (y + kHauteurLigne > AZone.cy) {
      auto page = std::make_unique<TMetafile>();
      page->SetWidth(essai::kPapierPortrait.cy);
      page->SetHeight(essai::kPapierPortrait.cx);
      canvas = std::make_unique<TMetafileCanvas>(*page, essai::kPpp);
      canvas->Font().SetName(u"Arial");
      canvas->Font().SetHeight(-50);
      pages.push_back(std::move(page));
      y = 0;
    }
    DessinerLigne(*canvas, TRect{AOrigine.X, AOrigine.Y + y, AOrigine.X + AZone.cx, AOrigine.Y + y + kHauteurLigne},
                  ligne);
    y += kHauteurLigne;
  }
  return pages;
}

void BM_RapportListe(benchmark::State& AState) {
  TextesCellules();
  TPoint origine;
  TSize zone;
  int pages = 0;
  const auto notre = [&] {
    RapportBanc banc;
    const double t = ChronometrerCpu([&] { banc.R.Rapport.GenererPages(); });
    origine = banc.R.Rapport.OriginePage();
    zone = banc.R.Rapport.TaillePage();
    pages = banc.R.Rapport.NumeroDernierePage();
    return t;
  };
  notre();
  const auto ancre = [&] {
    std::vector<std::unique_ptr<TMetafile>> resultat;
    const double t = ChronometrerCpu([&] { resultat = PagesDirectes(origine, zone); });
    if (static_cast<int>(resultat.size()) != pages) AState.SkipWithError("page counts differ");
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"pages_directes", ancre}});
  AState.counters["pages"] = pages;
}
BENCHMARK(BM_RapportListe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(3));

// The bytes the recorded pages keep once generated, brought to 500 pages.
void BM_MemoirePagesRapport(benchmark::State& AState) {
  TextesCellules();
  for (auto _ : AState) {
    RapportBanc banc;
    bench::gOctetsAlloues = 0;
    bench::gCompterAllocations = true;
    banc.R.Rapport.GenererPages();
    bench::gCompterAllocations = false;
    const int pages = banc.R.Rapport.NumeroDernierePage();
    AState.counters["pages"] = pages;
    AState.counters["Mo_500_pages"] =
        static_cast<double>(bench::gOctetsAlloues.load()) / pages * 500 / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_MemoirePagesRapport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The report written as one PDF file by the PDF target.
struct RapportPdfBanc {
  TRapport Rapport;
  TCibleRapportPDF* Cible = nullptr;

  RapportPdfBanc(const std::string& ADossier, bool AChiffre) {
    auto cible = CreerCibleRapport<TCibleRapportPDF>(Rapport);
    Cible = cible.get();
    Rapport.ListeCibles().AjouterCible(std::move(cible), impCiblePDF);
    Rapport.SetCibleRapport(Cible, impCiblePDF);
    TOptionsCiblePDF& pdf = Cible->GetOptionsPDF();
    pdf.SetConfirmationRepertoire(false);
    pdf.SetRepertoire(UTF8ToString(ADossier));
    pdf.SetPDFModifiable(!AChiffre);
    TOptionsRapport& options = Rapport.Options();
    options.NomDuJob = u"liste";
    options.Orientation = poLandscape;
    options.AvecPied = false;
    Rapport.SetHorloge([] { return 46093.5; });
    CreerImprimable<ListeBanc>(Rapport);
  }
};

QString QTexteBanc(const String& ATexte) {
  return QString(reinterpret_cast<const QChar*>(ATexte.data()), static_cast<qsizetype>(ATexte.size()));
}

// The rows drawn straight on the toolkit's PDF writer, as many a page as the report lays.
void PdfDirect(const std::string& AFichier, TPoint AOrigine, TSize AZone) {
  QPdfWriter ecrivain(QString::fromStdString(AFichier));
  ecrivain.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
  ecrivain.setResolution(essai::kPpp);
  QPainter peintre(&ecrivain);
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(50);
  peintre.setFont(police);
  const auto& textes = TextesCellules();
  const int largeur = AZone.cx / kColonnes;
  int y = 0;
  for (int ligne = 0; ligne < kLignes; ++ligne) {
    if (y + kHauteurLigne > AZone.cy) {
      ecrivain.newPage();
      y = 0;
    }
    for (int colonne = 0; colonne < kColonnes; ++colonne) {
      const int x = AOrigine.X + colonne * largeur;
      peintre.drawRect(x, AOrigine.Y + y, largeur - 1, kHauteurLigne - 1);
      peintre.drawText(x + 20, AOrigine.Y + y + 80,
                       QTexteBanc(textes[static_cast<size_t>(ligne) * kColonnes + static_cast<size_t>(colonne)]));
    }
    y += kHauteurLigne;
  }
}

void Chiffrer(const std::string& AEntree, const std::string& ASortie) {
  std::vector<std::string> arguments{
      "qpdf",        "--encrypt",    "",   "AZ09BY18CX", "256",  "--print=full", "--modify=none",
      "--extract=n", "--annotate=n", "--", AEntree,      ASortie};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "qpdf", nullptr, nullptr, argv.data(), environ) != 0) return;
  int etat = 0;
  waitpid(pid, &etat, 0);
}

void BM_RapportListePdf(benchmark::State& AState) {
  const bool chiffre = AState.range(0) != 0;
  TextesCellules();
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("orv-banc-pdf-" + std::to_string(getpid()));
  std::filesystem::create_directories(dossier);
  TPoint origine;
  TSize zone;
  const auto notre = [&] {
    RapportPdfBanc banc(dossier.string(), chiffre);
    const double t = ChronometrerCpu([&] { banc.Rapport.Lancer(); });
    origine = banc.Rapport.OriginePage();
    zone = banc.Rapport.TaillePage();
    return t;
  };
  notre();
  const auto ancre = [&] {
    const std::string direct = (dossier / "direct.pdf").string();
    const double t = ChronometrerCpu([&] { PdfDirect(direct, origine, zone); });
    if (!chiffre) return t;
    // qpdf is another process: its own processor time is measured by the wall clock.
    return t + bench::Chronometrer([&] { Chiffrer(direct, (dossier / "chiffre.pdf").string()); });
  };
  bench::MesurerContreAncres(AState, notre, {{chiffre ? "qpdfwriter_qpdf" : "qpdfwriter", ancre}});
  AState.counters["octets_pdf"] = static_cast<double>(std::filesystem::file_size(dossier / "liste.pdf"));
  std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_RapportListePdf)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsBanc(2));

}  // namespace
}  // namespace orv
