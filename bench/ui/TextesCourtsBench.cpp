// Short texts in cells, the hot path of the list grid and of every caption:
// 100 000 runs of 8 to 40 characters (French words with accents, always the same
// draw) drawn in 200 x 16 cells on one line with an ellipsis, the same with a
// halo, and through DrawTextW with word break in 200 x 48, against the
// toolkit eliding and drawing the same strings in the same rectangles (nine
// draws for the halo). "ratio_qpainter" is our time over the toolkit's.
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/CompteurAllocations.h"
#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/ComparaisonImagesBanc.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {
namespace {

// Times short texts drawn by our text routines and by QPainter over the same grid of cells.
// MesurerTextes builds a TBancTextes, which owns one surface per side and the same strings in both
// string types, then clears both surfaces, draws the first cells on each and compares them. Only
// if they agree do the timed passes run, followed by the allocation counts. The timed passes go
// round the grid without clearing, so texts pile up in the cells; the comparison therefore has to
// come first, on fresh surfaces.
constexpr int kLargeurCelluleTexte = 200;
constexpr int kColonnesTextes = 4;
constexpr int kLignesTextes = 16;
constexpr int kTextes = 100000;

// A fixed set of texts of 8 to 40 characters made of French words.
std::vector<String> TextesFrancais(int ANombre) {
  static const char16_t* const kMots[] = {u"élève",    u"professeur", u"salle",         u"été",    u"année", u"cours",
                                          u"réunion",  u"français",   u"mathématiques", u"emploi", u"du",    u"temps",
                                          u"groupe",   u"matière",    u"créneau",       u"début",  u"fin",   u"lundi",
                                          u"mercredi", u"général",    u"option",        u"très",   u"déjà",  u"où",
                                          u"à",        u"théâtre",    u"forêt",         u"naïf",   u"Noël",  u"cœur",
                                          u"complète", u"prévue"};
  constexpr int kNombreMots = sizeof(kMots) / sizeof(kMots[0]);
  // The constant seed makes each variant and each run draw the same texts.
  std::mt19937 alea(20261216);
  std::uniform_int_distribution<int> longueur(8, 40);
  std::uniform_int_distribution<int> mot(0, kNombreMots - 1);
  std::vector<String> textes;
  textes.reserve(static_cast<size_t>(ANombre));
  for (int i = 0; i < ANombre; ++i) {
    const size_t voulue = static_cast<size_t>(longueur(alea));
    String texte;
    // Words are added until the wanted length is reached or passed, then the text is cut to it,
    // often inside a word: for 8, "élève salle" becomes "élève sa".
    while (texte.size() < voulue) {
      if (!texte.empty()) texte += u' ';
      texte += kMots[mot(alea)];
    }
    texte.resize(voulue);
    // A cut just after a word would leave a trailing space; an x replaces it and keeps the length,
    // so "professeur " at 11 becomes "professeurx". The text is never empty here, the shortest
    // length being 8.
    if (texte.back() == u' ') texte.back() = u'x';
    textes.push_back(std::move(texte));
  }
  return textes;
}

enum class TVariante { UneLigne, Halo, DrawText };

constexpr QRgb kFond = 0xFFC0C0C0;  // a grey ground shows the white halo

// The two drawing surfaces and the texts of one variant. Notre draws on Bitmap and Ancre on Image,
// both placing text i in Cellule(i).
struct TBancTextes {
  explicit TBancTextes(TVariante AVariante)
      : Variante(AVariante), HauteurCellule(AVariante == TVariante::DrawText ? 48 : 16) {
    Bitmap.SetPixelFormat(pf32bit);
    // Four columns by sixteen rows: 800 x 256 pixels, or 800 x 768 for the taller DrawText cells.
    Bitmap.SetSize(kColonnesTextes * kLargeurCelluleTexte, kLignesTextes * HauteurCellule);
    TCanvas& canvas = Bitmap.Canvas();
    canvas.Font().SetColor(clBlack);
    // With a clear brush the texts are drawn without a ground of their own.
    canvas.Brush().SetStyle(bsClear);
    Image = QImage(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
    // Taken from the canvas's font, so that both sides draw with the same one.
    Police = PoliceQt(canvas.Font());
    for (const String& t : TextesFrancais(bench::TailleBanc(kTextes))) {
      Textes.push_back(t);
      // Converted once here, so the anchor's timing holds no string conversion.
      TextesQt.push_back(QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())));
    }
  }

  // Cells are filled row by row and reused after 64 texts: index 70 gives k = 6, so x = 400 and y
  // = 16 with cells 16 high.
  TRect Cellule(size_t AI) const {
    const int k = static_cast<int>(AI % (kColonnesTextes * kLignesTextes));
    const int x = (k % kColonnesTextes) * kLargeurCelluleTexte;
    const int y = (k / kColonnesTextes) * HauteurCellule;
    return TRect{x, y, x + kLargeurCelluleTexte, y + HauteurCellule};
  }

  void Effacer() {
    TCanvas& canvas = Bitmap.Canvas();
    canvas.Brush().SetStyle(bsSolid);
    // Masking drops the alpha byte. QRgb and TColor order red and blue differently, which does not
    // matter for a grey with three equal components; another ground would need its bytes swapped.
    canvas.Brush().SetColor(static_cast<TColor>(kFond & 0xFFFFFF));
    canvas.FillRect(TRect{0, 0, Bitmap.Width(), Bitmap.Height()});
    // Back to the clear brush the constructor set, which Notre relies on.
    canvas.Brush().SetStyle(bsClear);
    Image.fill(kFond);
  }

  // Draws the texts from ADebut up to but not including AFin. Ancre takes the same range, so the
  // timing and the allocation count treat both sides alike.
  void Notre(size_t ADebut, size_t AFin) {
    TCanvas& canvas = Bitmap.Canvas();
    for (size_t i = ADebut; i < AFin; ++i) {
      TRect r = Cellule(i);
      switch (Variante) {
        case TVariante::UneLigne:
          DessinerTexteDansRect(canvas, r, Textes[i], atGauche, {}, TypeOptionsTexte{otUneLigne}, clNone);
          break;
        case TVariante::Halo:
          DessinerTexteDansRect(canvas, r, Textes[i], atGauche, {}, TypeOptionsTexte{otUneLigne, otHalo}, clWhite);
          break;
        case TVariante::DrawText: DrawTextW(canvas, Textes[i], r, DT_WORDBREAK | DT_NOPREFIX); break;
      }
    }
  }

  void Ancre(size_t ADebut, size_t AFin) {
    // The painter, its font and the metrics are set up once per call, inside the measured time.
    QPainter peintre(&Image);
    peintre.setFont(Police);
    const QFontMetrics mesures(Police);
    for (size_t i = ADebut; i < AFin; ++i) {
      const TRect c = Cellule(i);
      const QRect r(c.Left, c.Top, c.Width(), c.Height());
      // Wrapped text is not elided, so this variant skips the ellipsis and the halo.
      if (Variante == TVariante::DrawText) {
        peintre.setPen(Qt::black);
        peintre.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, TextesQt[i]);
        continue;
      }
      // Elided once per text, then reused by all the draws of the halo.
      const QString coupe = mesures.elidedText(TextesQt[i], Qt::ElideRight, r.width());
      const int drapeaux = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
      if (Variante == TVariante::Halo) {
        peintre.setPen(Qt::white);
        // Eight white copies, one pixel away in each direction, must come before the black text,
        // which would otherwise be covered.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) peintre.drawText(r.translated(dx, dy), drapeaux, coupe);
      }
      peintre.setPen(Qt::black);
      peintre.drawText(r, drapeaux, coupe);
    }
  }

  TVariante Variante;
  int HauteurCellule;
  TBitmap Bitmap;
  QImage Image;
  QFont Police;
  std::vector<String> Textes;
  std::vector<QString> TextesQt;
};

// The calls to new per text in the steady state (after a first pass).
template <class F>
double AllocationsParTexte(F&& ADessiner, size_t ANombre) {
  // The uncounted first pass lets caches fill, so only what each later pass still allocates is
  // counted. ANombre must not be 0, since it divides the result.
  ADessiner(0, ANombre);
  bench::gAppelsAllocation = 0;
  bench::gCompterAllocations = true;
  ADessiner(0, ANombre);
  bench::gCompterAllocations = false;
  return static_cast<double>(bench::gAppelsAllocation.load()) / static_cast<double>(ANombre);
}

void MesurerTextes(benchmark::State& AState, TVariante AVariante) {
  TBancTextes banc(AVariante);
  // One screenful of cells on each side, compared before any timing.
  const size_t cellules = std::min<size_t>(kColonnesTextes * kLignesTextes, banc.Textes.size());
  // Clears both surfaces, so the comparison sees only the texts of the next two calls.
  banc.Effacer();
  banc.Notre(0, cellules);
  banc.Ancre(0, cellules);
  bench::TEcartImages ecart;
  // A mismatch ends the whole program with code 3, so no figures are given for sides that drew
  // different things.
  if (!bench::ImagesConcordent(ImageQt(banc.Bitmap), banc.Image, kFond, 96, 0.25, &ecart)) {
    std::fprintf(stderr, "Les deux côtés n'ont pas dessiné les mêmes textes : %ld pixels différents sur %ld.\n",
                 ecart.Differents, ecart.Encre);
    std::exit(3);
  }
  const size_t n = banc.Textes.size();
  const bench::Mesure notre = [&] { return bench::ChronometrerCpu([&] { banc.Notre(0, n); }); };
  const bench::Mesure qpainter = [&] { return bench::ChronometrerCpu([&] { banc.Ancre(0, n); }); };
  bench::MesurerContreAncres(AState, notre, {{"qpainter", qpainter}});
#ifndef ORV_BANC_SOUS_ASAN
  // At most 2000 texts are enough for an average per text and keep the two extra passes short.
  const size_t echantillon = std::min<size_t>(n, 2000);
  AState.counters["new_par_texte"] = AllocationsParTexte([&](size_t a, size_t b) { banc.Notre(a, b); }, echantillon);
  AState.counters["new_par_texte_qpainter"] =
      AllocationsParTexte([&](size_t a, size_t b) { banc.Ancre(a, b); }, echantillon);
#endif
  // Counts texts rather than passes, so the reported rate is in texts per second.
  AState.SetItemsProcessed(AState.iterations() * static_cast<int64_t>(n));
}

void BM_TextesCourts_100000(benchmark::State& AState) { MesurerTextes(AState, TVariante::UneLigne); }
void BM_TextesCourtsHalo_100000(benchmark::State& AState) { MesurerTextes(AState, TVariante::Halo); }
void BM_TextesCourtsDrawText_100000(benchmark::State& AState) { MesurerTextes(AState, TVariante::DrawText); }
// With manual time the library reports the durations handed to it, not the time of its own loop,
// which runs both sides.
BENCHMARK(BM_TextesCourts_100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextesCourtsHalo_100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextesCourtsDrawText_100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
