// Text fitting of list printouts, the hot spot of a long printout: 10 000 cells of 5 to 200
// characters in DejaVu Sans at 600 dpi, cut to 30 % of their width (CouperTexte), written fitted
// into such a cell (EcrireTexteAjuste) and word-wrapped at three widths (DecomposerTexte), against
// the toolkit's own eliding (QFontMetricsF::elidedText) and line breaking (QTextLayout) of the same
// strings at the same widths. Target: at most 1.5 times the anchor. The cuts and wraps are first
// checked equal to the one-character-at-a-time cut and the word-by-word wrap.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <random>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/dessin/ImpressionDessin.h"
#include "printing/tests/reference/DecoupeReference.h"

namespace orv {
namespace {

using bench::ChronometrerCpu;

// Builds one set of random texts and hands it to three benchmarks, each of which gives
// MesurerContreAncres two closures returning a processor time: ours on the recording canvas, the
// anchor on Qt. The set is built on first use and shared, so the canvas and its font carry over
// from one benchmark to the next. The cutting and wrapping benchmarks compare results with the
// reference functions before any timing and give up on the first difference. Index i names the
// same cell in the texts, their Qt copies and their widths.
constexpr int kCellules = 10000;
constexpr int kHauteurPolice = 83;  // 10 points at 600 dpi

// The seed is fixed, so every run with the same standard library draws the same texts and timings
// stay comparable.
std::vector<String> Cellules() {
  static const char16_t* const kMots[] = {u"élève",   u"classe", u"Dupont",     u"mathématiques", u"salle",
                                          u"B12",     u"lundi",  u"professeur", u"option",        u"Terminale",
                                          u"anglais", u"groupe", u"AVANT",      u"œuvre",         u"Wagner"};
  std::mt19937 aleatoire(20260315);
  std::uniform_int_distribution<int> longueur(5, 200);
  std::uniform_int_distribution<size_t> mot(0, std::size(kMots) - 1);
  std::vector<String> cellules;
  cellules.reserve(kCellules);
  for (int i = 0; i < kCellules; ++i) {
    const size_t voulue = static_cast<size_t>(longueur(aleatoire));
    String texte;
    // Words are added until the length is reached or passed, then the surplus is cut: for 10,
    // "élève classe" (12) becomes "élève clas". A text may therefore end inside a word or on a
    // space.
    while (texte.size() < voulue) {
      if (!texte.empty()) texte += u' ';
      texte += kMots[mot(aleatoire)];
    }
    texte.resize(voulue);
    cellules.push_back(std::move(texte));
  }
  return cellules;
}

QFont PoliceAncre() {
  QFont police(QStringLiteral("DejaVu Sans"));
  police.setPixelSize(kHauteurPolice);
  // Qt kerns by default; without it, pairs such as the "AV" of "AVANT" keep their plain advances.
  police.setKerning(false);
  return police;
}

// Both sides hold UTF-16, so the units are reinterpreted, not converted; this QString constructor
// copies them, and the result does not depend on ATexte's lifetime.
QString VersQ(const String& ATexte) {
  return QString(reinterpret_cast<const QChar*>(ATexte.data()), static_cast<qsizetype>(ATexte.size()));
}

struct Jeu {
  std::vector<String> Textes;
  std::vector<QString> TextesQ;
  std::vector<int> Largeurs;  // 30 % of each text's width
  TCanvasEnregistreur Canvas{600};
  QFont Police = PoliceAncre();

  Jeu() : Textes(Cellules()) {
    Canvas.Font().SetName(u"DejaVu Sans");
    // A negative height asks for the character height without internal leading, which matches
    // setPixelSize(83) on the Qt side. The font must be set before the loop below measures with
    // it.
    Canvas.Font().SetHeight(-kHauteurPolice);
    for (const String& texte : Textes) {
      TextesQ.push_back(VersQ(texte));
      // Multiplying first keeps the integer arithmetic right: a width of 1001 gives 3003 / 10 =
      // 300, whereas 3 / 10 alone would be 0.
      Largeurs.push_back(Canvas.TextWidth(texte) * 3 / 10);
    }
  }
};

Jeu& JeuPartage() {
  // Built at the first call, from a running benchmark, hence after main has prepared the toolkit
  // that QFont needs.
  static Jeu jeu;
  return jeu;
}

void BM_CouperTexte(benchmark::State& AState) {
  Jeu& jeu = JeuPartage();
  for (int i = 0; i < kCellules; ++i) {
    if (TDessinImp::CouperTexte(jeu.Canvas, jeu.Largeurs[i], jeu.Textes[i], u".") !=
        test::CouperTexteUnParUn(jeu.Canvas, jeu.Largeurs[i], jeu.Textes[i], u".")) {
      AState.SkipWithError("la coupe cherchée diffère de la coupe caractère par caractère");
      // SkipWithError only marks the state; the return is what prevents the measurement.
      return;
    }
  }
  const QFontMetricsF mesures(jeu.Police);
  auto notre = [&] {
    return ChronometrerCpu([&] {
      for (int i = 0; i < kCellules; ++i) {
        benchmark::DoNotOptimize(TDessinImp::CouperTexte(jeu.Canvas, jeu.Largeurs[i], jeu.Textes[i], u"."));
      }
    });
  };
  auto ancre = [&] {
    return ChronometrerCpu([&] {
      for (int i = 0; i < kCellules; ++i) {
        benchmark::DoNotOptimize(mesures.elidedText(jeu.TextesQ[i], Qt::ElideRight, jeu.Largeurs[i]));
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"elidedText", ancre}});
}
BENCHMARK(BM_CouperTexte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EcrireTexteAjuste(benchmark::State& AState) {
  Jeu& jeu = JeuPartage();
  const QFontMetricsF mesures(jeu.Police);
  auto notre = [&] {
    // Emptied before the clock starts, so each run records onto a blank canvas and the clearing is
    // not counted.
    jeu.Canvas.Vider();
    return ChronometrerCpu([&] {
      for (int i = 0; i < kCellules; ++i) {
        TDessinImp::EcrireTexteAjuste(jeu.Canvas, TRect{0, 0, jeu.Largeurs[i], 2 * kHauteurPolice}, jeu.Textes[i], 40,
                                      taLeftJustify, taCenter, true, u".");
      }
    });
  };
  auto ancre = [&] {
    return ChronometrerCpu([&] {
      for (int i = 0; i < kCellules; ++i) {
        // The anchor only elides and draws nothing, so the ratio also carries our side's recording
        // of the text.
        benchmark::DoNotOptimize(mesures.elidedText(jeu.TextesQ[i], Qt::ElideRight, jeu.Largeurs[i]));
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"elidedText", ancre}});
  // The canvas lives until the process ends; this drops the last run's records.
  jeu.Canvas.Vider();
}
BENCHMARK(BM_EcrireTexteAjuste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Word wrap at 600, 1 200 and 2 400 pixels (1, 2 and 4 inches).
void BM_DecomposerTexte(benchmark::State& AState) {
  Jeu& jeu = JeuPartage();
  const int largeurs[] = {600, 1200, 2400};
  std::vector<String> lignes;
  std::vector<String> reference;
  for (int largeur : largeurs) {
    // Every seventh cell is compared, 1429 per width; the timed loops below take all 10 000.
    for (int i = 0; i < kCellules; i += 7) {
      lignes.clear();
      reference.clear();
      TDessinImp::DecomposerTexte(jeu.Canvas, jeu.Textes[i], largeur, u" ", &lignes, true);
      test::DecomposerTexteUnParUn(jeu.Canvas, jeu.Textes[i], largeur, u" ", &reference, true);
      if (lignes != reference) {
        AState.SkipWithError("le découpage cherché diffère du découpage mot par mot");
        return;
      }
    }
  }
  auto notre = [&] {
    return ChronometrerCpu([&] {
      for (int largeur : largeurs) {
        for (int i = 0; i < kCellules; ++i) {
          // Clearing keeps the vector's capacity, so later cells reuse its storage.
          lignes.clear();
          TDessinImp::DecomposerTexte(jeu.Canvas, jeu.Textes[i], largeur, u" ", &lignes, true);
          benchmark::DoNotOptimize(lignes.data());
        }
      }
    });
  };
  auto ancre = [&] {
    return ChronometrerCpu([&] {
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      for (int largeur : largeurs) {
        for (int i = 0; i < kCellules; ++i) {
          QTextLayout disposition(jeu.TextesQ[i], jeu.Police);
          disposition.setTextOption(option);
          disposition.beginLayout();
          while (true) {
            QTextLine ligne = disposition.createLine();
            // createLine returns an invalid line once the text is used up. The width set below
            // decides how much text the line takes, so it must come before the next createLine.
            if (!ligne.isValid()) break;
            ligne.setLineWidth(largeur);
          }
          disposition.endLayout();
          benchmark::DoNotOptimize(disposition.lineCount());
        }
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QTextLayout", ancre}});
}
// One run wraps 30 000 texts a side, 10 000 at each of three widths.
BENCHMARK(BM_DecomposerTexte)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace orv
