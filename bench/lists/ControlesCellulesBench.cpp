// The paint of a list whose rows hold drawn controls against the same list
// of text cells, side by side in each iteration: one screen of 1280 x 1024,
// 10 columns, 100 000 rows, the top row at 50 000. In the list of controls
// three of the columns show, on every row, a check box, a button and a
// toggle switch (each column keeps one control per row on screen, as a
// column would, placed again at each paint); in the other list those three
// columns show a text. Each side lays the view out and paints it into its
// bitmap. "ratio_texte": the controls' paint over the texts'. Target: 1.5 at
// most.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/grid/InfoColonne.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

constexpr int32_t kColonnes = 10;
constexpr int32_t kLargeur = 1280;
constexpr int32_t kHauteur = 1024;
// More controls per column than rows on a screen: each row shown has its own.
constexpr size_t kControlesParColonne = 96;

// A column of texts, or of one kind of drawn control when AGenre is 1
// (check box), 2 (button) or 3 (toggle switch).
class TColonneControlesBanc : public TInfoColonne {
public:
  TColonneControlesBanc(StringView ANom, int32_t ALargeur, int32_t AIndice, int32_t AGenre)
      : TInfoColonne(ANom, ALargeur, u""), FIndice(AIndice), FGenre(AGenre) {}
  void Preparer(TKerbelListe& AListe) {
    for (size_t i = 0; i < kControlesParColonne && FGenre != 0; ++i) {
      TDrawControl* controle = nullptr;
      if (FGenre == 1)
        controle = AListe.CreerCheckbox(u"", u"Actif", u"", nullptr, dckInnerCells);
      else if (FGenre == 2)
        controle = AListe.CreerBoutonCode(u"", 0xF013, u"", nullptr, 0, 0, dckInnerCells);
      else
        controle = AListe.CreerToggleSwitch(u"", u"Non", u"Oui", u"", nullptr, dckInnerCells);
      FControles.push_back(controle);
    }
  }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) override {
    if (AArticle == 0) return false;
    AInfos.FDrawCell = dwTexte;
    if (FGenre == 0) {
      AInfos.FTexte = Format(u"Valeur %d-%d", {static_cast<int32_t>(AArticle), FIndice + 1});
      return true;
    }
    TElementInfo element;
    element.FKind = pkDrawCtrl;
    element.FDrawCtrl = FControles[AArticle % FControles.size()];
    AInfos.FLeftElementInfos = {element};
    return true;
  }

private:
  int32_t FIndice;
  int32_t FGenre;
  std::vector<TDrawControl*> FControles;
};

struct GrilleControlesBanc {
  GrilleControlesBanc(int32_t ALignes, bool AControles) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(0, 0, kLargeur + 20, kHauteur + 40);
    Liste = CreerListe(Forme.get(), nullptr);
    Liste->SetParent(Forme.get());
    Liste->SetDimensions(1, ALignes + 1, false);
    Liste->SetBounds(0, 0, kLargeur, kHauteur);
    for (int32_t c = 0; c < kColonnes; ++c) {
      const int32_t genre = AControles && c >= 2 && c <= 4 ? c - 1 : 0;
      auto colonne = CreerColonne<TColonneControlesBanc>(u"Colonne " + IntToStr(c + 1), kLargeur / 10 - 1, c, genre);
      colonne->TitreLong = colonne->Nom;
      colonne->Preparer(*Liste);
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(0);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Creer<TInterfaceurListeEssai>(true, ALignes, nullptr)));
    Liste->SetTopRow(ALignes / 2);
  }
  ~GrilleControlesBanc() { Liste->Terminer(); }
  double Peindre(benchmark::State& AState) {
    const double t = bench::ChronometrerCpu([&] {
      Liste->DisposerPeinture();
      Liste->Peindre();
    });
    if (Liste->StructPaint().FNbRowsVisible < 2) AState.SkipWithError("the grid painted no screen");
    return t;
  }
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

void BM_PeintureControlesCellules(benchmark::State& AState) {
  const int32_t lignes = bench::TailleBanc(100000);
  GrilleControlesBanc controles(lignes, true);
  GrilleControlesBanc textes(lignes, false);
  bench::MesurerContreAncres(AState, [&] { return controles.Peindre(AState); },
                             {{"texte", [&] { return textes.Peindre(AState); }}});
  int32_t places = 0;
  for (const auto& controle : controles.Liste->ControlesDessines(0)) places += controle->GetVisible();
  AState.counters["controles_places"] = places;
  if (places < 3 * 2) AState.SkipWithError("the cells placed no control");
}
BENCHMARK(BM_PeintureControlesCellules)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
