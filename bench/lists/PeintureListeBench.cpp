// The paint of the list grid against Qt's table view, side by side in each
// iteration:
// - "peinture": one screen of 1280 x 1024, 10 text columns, 100 000 rows,
//   the top row at 50 000. Ours lays the view out and paints it into its
//   bitmap; the anchor is a QTableView over a QAbstractTableModel holding the
//   same strings, rendered into an image of the same size.
//   "ratio_qtableview": ours over Qt's, per frame. Target: 1.0 at most.
// - "octets_par_ligne": the bytes a grid keeps for 100 000 rows of default
//   height (made, filled and painted once), less those for 10 rows, over
//   99 990; "octets_par_ligne_qtableview" the same for the table view, its
//   headers and its model's indexes (the strings themselves are shared and
//   made before). Targets: 8 at most, and no more than the table view.
//   Ten rows do not fill the screen; the paint's matrix is sized by the
//   screen, so it is the same on both sides. "octets_par_ligne_ecran_plein"
//   takes 100 rows, which fill it, as the small grid. Each is measured after
//   a first round of the same, not counted, so that the caches the process
//   shares have settled.
//   Counted through the program's own new and delete, so only without the
//   address sanitizer (which owns them): under it the counters are absent.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/CompteurAllocations.h"
#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/object/ObjetInterfacable.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/grid/InfoColonne.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

constexpr int32_t kColonnesPeinture = 10;
constexpr int32_t kLargeurEcran = 1280;
constexpr int32_t kHauteurEcran = 1024;

// The strings both sides show: row r, column c.
struct TextesPeinture {
  explicit TextesPeinture(int32_t ALignes) : Lignes(ALignes) {
    Utf16.reserve(static_cast<size_t>(ALignes) * kColonnesPeinture);
    Qt.reserve(static_cast<size_t>(ALignes) * kColonnesPeinture);
    for (int32_t r = 0; r < ALignes; ++r)
      for (int32_t c = 0; c < kColonnesPeinture; ++c) {
        Utf16.push_back(Format(u"Valeur %d-%d", {r + 1, c + 1}));
        Qt.push_back(QString::fromUtf16(Utf16.back().data(), static_cast<qsizetype>(Utf16.back().size())));
      }
  }
  const String& Texte(int32_t ALigne, int32_t AColonne) const {
    return Utf16[static_cast<size_t>(ALigne) * kColonnesPeinture + static_cast<size_t>(AColonne)];
  }
  int32_t Lignes;
  std::vector<String> Utf16;
  std::vector<QString> Qt;
};

// A text column reading the shared strings (article n is row n).
class TColonnePeintureBanc : public TInfoColonne {
public:
  TColonnePeintureBanc(StringView ANom, int32_t ALargeur, const TextesPeinture* ATextes, int32_t AIndice)
      : TInfoColonne(ANom, ALargeur, u""), FTextes(ATextes), FIndice(AIndice) {}
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) override {
    if (AArticle == 0 || static_cast<int32_t>(AArticle) > FTextes->Lignes) return false;
    AInfos.FDrawCell = dwTexte;
    AInfos.FTexte = FTextes->Texte(static_cast<int32_t>(AArticle) - 1, FIndice);
    return true;
  }

private:
  const TextesPeinture* FTextes;
  int32_t FIndice;
};

class ModelePeintureBanc : public QAbstractTableModel {
public:
  explicit ModelePeintureBanc(const TextesPeinture& ATextes) : FTextes(ATextes) {}
  int rowCount(const QModelIndex& = {}) const override { return FTextes.Lignes; }
  int columnCount(const QModelIndex& = {}) const override { return kColonnesPeinture; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return {};
    return FTextes.Qt[static_cast<size_t>(AIndex.row()) * kColonnesPeinture + static_cast<size_t>(AIndex.column())];
  }
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal) return {};
    return QStringLiteral("Colonne %1").arg(ASection + 1);
  }

private:
  const TextesPeinture& FTextes;
};

// Our grid of the strings: a title row, 10 columns sharing the width.
struct GrillePeintureBanc {
  GrillePeintureBanc(const TextesPeinture& ATextes, Ref<TInterfaceurListeEssai> AModele)
      : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(0, 0, kLargeurEcran + 20, kHauteurEcran + 40);
    Liste = CreerListe(Forme.get(), nullptr);
    Liste->SetParent(Forme.get());
    Liste->SetDimensions(1, ATextes.Lignes + 1, false);
    Liste->SetBounds(0, 0, kLargeurEcran, kHauteurEcran);
    // Each column and its line take a tenth of the screen, as the view's sections do.
    for (int32_t c = 0; c < kColonnesPeinture; ++c) {
      auto colonne =
          CreerColonne<TColonnePeintureBanc>(u"Colonne " + IntToStr(c + 1), kLargeurEcran / 10 - 1, &ATextes, c);
      colonne->TitreLong = colonne->Nom;
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(0);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(std::move(AModele)));
  }
  ~GrillePeintureBanc() { Liste->Terminer(); }
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

void ConfigurerVueBanc(QTableView& AVue, int32_t AHauteurLigne) {
  AVue.resize(kLargeurEcran, kHauteurEcran);
  AVue.verticalHeader()->hide();
  AVue.verticalHeader()->setDefaultSectionSize(AHauteurLigne);
  AVue.horizontalHeader()->setDefaultSectionSize(kLargeurEcran / 10);
}

void BM_PeintureListe(benchmark::State& AState) {
  const int32_t lignes = bench::TailleBanc(100000);
  const int32_t haut = lignes / 2;
  const TextesPeinture textes(lignes);
  GrillePeintureBanc grille(textes, Creer<TInterfaceurListeEssai>(true, lignes, nullptr));
  TKerbelListe& liste = *grille.Liste;
  liste.SetTopRow(haut);
  ModelePeintureBanc modele(textes);
  QTableView vue;
  vue.setModel(&modele);
  ConfigurerVueBanc(vue, liste.DefaultRowHeight());
  vue.scrollTo(modele.index(haut - 1, 0), QAbstractItemView::PositionAtTop);
  QImage image(kLargeurEcran, kHauteurEcran, QImage::Format_ARGB32_Premultiplied);

  auto notre = [&] {
    const double t = bench::ChronometrerCpu([&] {
      liste.DisposerPeinture();
      liste.Peindre();
    });
    if (liste.StructPaint().FNbRowsVisible < 2 || liste.BitmapPeinture().Width() != kLargeurEcran)
      AState.SkipWithError("the grid painted no screen");
    if (liste.StructPaint().FListYToRow.size() > 1 && liste.StructPaint().FListYToRow[1] != haut)
      AState.SkipWithError("the grid's top row is not the one asked");
    return t;
  };
  auto ancre = [&] {
    return bench::ChronometrerCpu([&] {
      image.fill(Qt::white);
      vue.render(&image);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"qtableview", ancre}});
  AState.counters["lignes_peintes"] = liste.StructPaint().FNbRowsVisible;
}
BENCHMARK(BM_PeintureListe)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifndef ORV_BANC_SOUS_ASAN
// The bytes still held after AFaire, counted from its start.
template <class F>
int64_t OctetsGardes(F&& AFaire) {
  bench::gOctetsAlloues.store(0);
  bench::gCompterAllocations.store(true);
  AFaire();
  bench::gCompterAllocations.store(false);
  return bench::gOctetsAlloues.load();
}

void BM_OctetsParLigne(benchmark::State& AState) {
  const int32_t grand = bench::TailleBanc(100000) < 1000 ? 1000 : 100000;
  constexpr int32_t kPetit = 10;
  const TextesPeinture textesGrand(grand);
  const TextesPeinture textesPetit(kPetit);
  // Enough rows to fill the screen: the paint's matrix of visible lines is
  // then the same on both sides of the difference.
  constexpr int32_t kEcranPlein = 100;
  const TextesPeinture textesEcran(kEcranPlein);
  double notre = 0, ancre = 0, notreEcran = 0;
  for (auto _ : AState) {
    auto grille = [&](const TextesPeinture& ATextes) {
      Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, ATextes.Lignes, nullptr);
      std::unique_ptr<GrillePeintureBanc> g;
      const int64_t octets = OctetsGardes([&] {
        g = std::make_unique<GrillePeintureBanc>(ATextes, modele);
        g->Liste->DisposerPeinture();
        g->Liste->Peindre();
      });
      return octets;
    };
    auto vue = [&](const TextesPeinture& ATextes) {
      std::unique_ptr<ModelePeintureBanc> modele;
      std::unique_ptr<QTableView> v;
      QImage image(kLargeurEcran, kHauteurEcran, QImage::Format_ARGB32_Premultiplied);
      return OctetsGardes([&] {
        modele = std::make_unique<ModelePeintureBanc>(ATextes);
        v = std::make_unique<QTableView>();
        v->setModel(modele.get());
        ConfigurerVueBanc(*v, 18);
        v->render(&image);
      });
    };
    // A first round of each, not counted: the caches the process shares (fonts, glyphs, the earlier
    // benchmark's) settle, and a cache given back during one measure no longer lowers its count.
    grille(textesGrand);
    grille(textesPetit);
    grille(textesEcran);
    vue(textesGrand);
    vue(textesPetit);
    notre = static_cast<double>(grille(textesGrand) - grille(textesPetit)) / (grand - kPetit);
    ancre = static_cast<double>(vue(textesGrand) - vue(textesPetit)) / (grand - kPetit);
    notreEcran = static_cast<double>(grille(textesGrand) - grille(textesEcran)) / (grand - kEcranPlein);
  }
  AState.counters["octets_par_ligne"] = notre;
  AState.counters["octets_par_ligne_qtableview"] = ancre;
  AState.counters["octets_par_ligne_ecran_plein"] = notreEcran;
}
BENCHMARK(BM_OctetsParLigne)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace orv
