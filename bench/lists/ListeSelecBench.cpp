// The selection list's layout of a users-like list of 2 000 rows x 10 plain-text columns: the
// columns fitted to the frame's width, then every row's height fitted to its cell texts. The
// anchor measures the same texts at the same widths with Qt's font metrics (a wrapping bounding
// rectangle per cell), side by side in each iteration. "ratio_qfontmetrics": ours over Qt's;
// target 1.5 at most.
#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <memory>
#include <set>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {
namespace {

constexpr int32_t kLignesSelec = 2000;
constexpr int32_t kColonnesSelec = 10;

class TContenuSelecBanc : public TContenuSelec {
public:
  TContenuSelecBanc() : TContenuSelec(false) {
    for (int32_t l = 0; l < kLignesSelec; ++l)
      for (int32_t c = 0; c < kColonnesSelec; ++c) FTextes.push_back(Texte(c, l));
  }
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ANombre = kLignesSelec;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  // The texts are the records' own, read as a content reads them.
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    return FTextes[static_cast<size_t>(ALigne * kColonnesSelec + AColonne)];
  }
  static String Texte(int32_t AColonne, int32_t ALigne) {
    // One cell in seven is long enough to wrap.
    if ((ALigne + AColonne) % 7 == 0)
      return Format(u"Utilisateur %d du groupe %d, salle B%d", {ALigne, AColonne, ALigne % 40});
    return Format(u"u%d-%d", {ALigne, AColonne});
  }

private:
  std::vector<String> FTextes;
};

void BM_HauteursLignesSelection(benchmark::State& AState) {
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 1200, 800);
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  std::vector<int32_t> colonnes, largeurs;
  for (int32_t c = 0; c < kColonnesSelec; ++c) {
    colonnes.push_back(c);
    largeurs.push_back(100);
  }
  liste->SetColonnes(colonnes, largeurs, {}, {});
  TContenuSelecBanc contenu;
  liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAdapterHauteurLignes});
  TKerbelListe& grille = liste->Grille();
  grille.AppliquerPoliceCellule();
  const QFont police = PoliceQt(grille.GetCanvasDessin().Font());
  std::vector<QString> textes;
  for (int32_t l = 0; l < kLignesSelec; ++l)
    for (int32_t c = 0; c < kColonnesSelec; ++c) {
      const String t = TContenuSelecBanc::Texte(c, l);
      textes.push_back(QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())));
    }
  int32_t largeur = 1000;
  auto notre = [&] {
    largeur = largeur == 1000 ? 1100 : 1000;
    return bench::Chronometrer([&] {
      liste->AjusterLargeurColonnes(largeur, false, 0);
      liste->MettreAJourHauteursLignes();
    });
  };
  auto ancre = [&] {
    int64_t total = 0;
    const double t = bench::Chronometrer([&] {
      const QFontMetrics mesures(police);
      for (size_t i = 0; i < textes.size(); ++i) {
        const int w = std::abs(liste->GetLargeurColonne(static_cast<int32_t>(i % kColonnesSelec)));
        total += mesures.boundingRect(QRect(0, 0, w, 10000), Qt::TextWordWrap, textes[i]).height();
      }
    });
    benchmark::DoNotOptimize(total);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"qfontmetrics", ancre}});
}
BENCHMARK(BM_HauteursLignesSelection)->UseManualTime()->Unit(benchmark::kMillisecond);

// A check click in a 50 000-row check list: the toggle, the selection handling and the count of
// the selection label. The anchor does what any check list must: one pass over 50 000 check states
// counting the checked rows, plus one set insertion. "ratio_compte": ours over the anchor; target
// 3 at most, and under 5 ms a click.
constexpr int32_t kLignesCoches = 50000;

class TContenuCochesBanc : public TContenuSelec {
public:
  TContenuCochesBanc() : TContenuSelec(false) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  // The content counts its checked rows once, as it fills.
  bool Remplir(TListeSelec& AListe, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ANombre = kLignesCoches;
    FNombreCochees = 0;
    for (int32_t l = 0; l < kLignesCoches; ++l) FNombreCochees += GetEtatCoche(AListe, l) != cEtatDecoche;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  // One row in three is checked by the content.
  TypeEtatCoche GetEtatCoche(TListeSelec&, int32_t ALigne) override {
    return ALigne % 3 == 0 ? cEtatCoche : cEtatDecoche;
  }
  int32_t GetNombreLignesCocheesContenu(TListeSelec&) override { return FNombreCochees; }
  // The states never change.
  uint64_t GetVersionEtatsCoches(TListeSelec&) override { return 1; }
  int32_t FNombreCochees = 0;
  String GetTexteCellule(TListeSelec&, int32_t, int32_t ALigne) override { return IntToStr(ALigne); }
};

void BM_ClicCocheSelection(benchmark::State& AState) {
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 600);
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  TContenuCochesBanc contenu;
  liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck});
  std::vector<uint8_t> etats(kLignesCoches);
  for (int32_t l = 0; l < kLignesCoches; ++l) etats[static_cast<size_t>(l)] = l % 3 == 0;
  std::set<int32_t> ensemble;
  int32_t ligne = 1;
  auto notre = [&] {
    ligne = (ligne + 7919) % kLignesCoches;
    return bench::Chronometrer([&] {
      liste->ClicCellule(-1, ligne, false, false, 0);
      benchmark::DoNotOptimize(liste->GetLibelleSelectionAvecCheck());
    });
  };
  auto ancre = [&] {
    int64_t total = 0;
    const double t = bench::Chronometrer([&] {
      etats[static_cast<size_t>(ligne)] ^= 1;
      ensemble.insert(ligne);
      for (const uint8_t e : etats) total += e;
    });
    benchmark::DoNotOptimize(total);
    return t;
  };
  bench::MesurerContreAncres(AState, notre, {{"compte", ancre}});
}
BENCHMARK(BM_ClicCocheSelection)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
