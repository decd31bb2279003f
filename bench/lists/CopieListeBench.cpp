// The copy of a whole list as text against a plain tab-separated writer of
// the same cells with the same quoting, side by side in each iteration:
// 100 000 rows of 10 text columns. The list draws each cell onto its
// recording canvas and keeps what it wrote; the writer formats the same
// texts straight from the data. "ratio_ecrivain": the copy over the
// writer. Target: 15 at most.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/grid/InfoColonne.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

constexpr int32_t kColonnesCopie = 10;

String TexteCellule(uint32_t AArticle, int32_t AColonne) {
  return Format(u"Valeur %d-%d", {static_cast<int32_t>(AArticle), AColonne + 1});
}

class TColonneCopieBanc : public TInfoColonne {
public:
  TColonneCopieBanc(StringView ANom, int32_t ALargeur, int32_t AIndice)
      : TInfoColonne(ANom, ALargeur, u""), FIndice(AIndice) {}
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) override {
    if (AArticle == 0) return false;
    AInfos.FDrawCell = dwTexte;
    AInfos.FTexte = TexteCellule(AArticle, FIndice);
    return true;
  }

private:
  int32_t FIndice;
};

// The anchor: each cell formatted, quoted when it holds a quote, a tab or a
// character up to the blank, joined by tabs, each line ended by CR LF.
String EcrireTabulations(int32_t ALignes) {
  String texte;
  for (int32_t c = 0; c < kColonnesCopie; ++c) {
    if (c > 0) texte.push_back(u'\t');
    texte.append(u"Colonne" + IntToStr(c + 1));
  }
  texte.append(u"\r\n");
  for (int32_t l = 1; l <= ALignes; ++l) {
    for (int32_t c = 0; c < kColonnesCopie; ++c) {
      if (c > 0) texte.push_back(u'\t');
      const String cellule = TexteCellule(static_cast<uint32_t>(l), c);
      bool guillemets = false;
      for (const char16_t ch : cellule) guillemets = guillemets || ch == u'"' || (ch >= 1 && ch <= 0x20);
      if (!guillemets) {
        texte.append(cellule);
        continue;
      }
      texte.push_back(u'"');
      for (const char16_t ch : cellule) {
        if (ch == u'"') texte.push_back(u'"');
        texte.push_back(ch);
      }
      texte.push_back(u'"');
    }
    texte.append(u"\r\n");
  }
  return texte;
}

void BM_CopieListe(benchmark::State& AState) {
  const int32_t lignes = bench::TailleBanc(100000);
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 1300, 1000);
  TKerbelListe* liste = CreerListe(forme.get(), nullptr);
  liste->SetParent(forme.get());
  liste->SetDimensions(1, lignes + 1, false);
  liste->SetBounds(0, 0, 1280, 960);
  for (int32_t c = 0; c < kColonnesCopie; ++c) {
    auto colonne = CreerColonne<TColonneCopieBanc>(u"Colonne" + IntToStr(c + 1), 127, c);
    colonne->TitreLong = colonne->Nom;
    liste->AjouterColonne(std::move(colonne));
  }
  liste->SetFixedCols(0);
  liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Creer<TInterfaceurListeEssai>(true, lignes, nullptr)));
  String copie, ancre;
  bench::MesurerContreAncres(
      AState,
      [&] {
        return bench::ChronometrerCpu(
            [&] { copie = TKerbelListe::TexteLignes(liste->ExtraireLignesTexte(u'\t', false, -1, false, false)); });
      },
      {{"ecrivain", [&] { return bench::ChronometrerCpu([&] { ancre = EcrireTabulations(lignes); }); }}});
  if (copie != ancre) AState.SkipWithError("the copy and the writer disagree");
  liste->Terminer();
}
BENCHMARK(BM_CopieListe)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
