#include "ui/html/RapportImages.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/BalisesPikt.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A windowed control that draws what it is told: a pictogram, the cached green check, a text.
class ControleDessinant : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  bool Pictogramme = false;
  bool Image = false;
  String Texte;

protected:
  void Paint() override {
    TCanvas& c = Canvas();
    if (Pictogramme)
      DessinerPictogramme(c, TRect{0, 0, 20, 20}, TypeInfoChar::CreateBasic(C_icon_bug, clBlack, efsNormal, rNormal),
                          taCenter, taVerticalCenter, clNone);
    if (Image) c.Draw(20, 0, *GetImageCache(u"CocheVerte"));
    if (!Texte.empty()) DessinerTextePikt(c, TRect{40, 0, 100, 20}, Texte, taLeftJustify, taAlignTop, clNone, clNone);
  }
};

class RapportImages : public testing::Test {
protected:
  void SetUp() override {
    DeclarerRessourcesDessin();
    DeclarerPictogrammes();
    ChargerPolicePikt();
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID}, Ref<IInterface>(FCache.get()));
    TDebuggerListeImage::SetActif(true);
    FForme->SetBounds(20, 20, 200, 100);
    // The drawing control sits in a panel: the report reaches the window's children's children.
    auto* panneau = new TCustomControl(FForme.get());
    panneau->SetParent(FForme.get());
    panneau->SetBounds(0, 0, 150, 40);
    FControle = new ControleDessinant(FForme.get());
    FControle->SetParent(panneau);
    FControle->SetBounds(0, 0, 120, 30);
    FForme->Show();
    TraiterEvenements();
  }
  void TearDown() override {
    FForme.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TDebuggerListeImage::SetActif(false);
    TDebuggerListeImage::Reset();
  }
  Ref<IGestionCacheImages> FCache = Creer<TGestionCacheImages>(true);
  std::unique_ptr<TForm> FForme = std::make_unique<TForm>(nullptr);
  ControleDessinant* FControle = nullptr;
};

TEST_F(RapportImages, NothingTracedGivesNothing) {
  String rapport = u"ancien";
  RapportImagesTracees(rapport, *FForme, true);
  EXPECT_EQ(rapport, u"");
}

// One pictogram, one cached image and one text: a header row per kind in the trace's order, the
// rows, the table around them; the traced text escaped.
TEST_F(RapportImages, ThreeKindsInOrder) {
  FControle->Pictogramme = true;
  FControle->Image = true;
  FControle->Texte = u"<b>x</b>";
  String rapport;
  RapportImagesTracees(rapport, *FForme, false);
  const String attendu =
      u"<table border=\"1\"><tr><th>PiktFont</th></tr><tr><td>#F188</td><td> C_icon_bug</td><td>" +
      ConstruireBalisePiktSimple(C_icon_bug, clBlack, u"", 0, u"") +
      u"</td></tr><tr><th>PngImage</th></tr><tr><td>CocheVerte</td><td>" +
      GetBaliseImgCache(u"CocheVerte", TRect{}, u"", u"") +
      u"</td><td style=\"text-align: right;\">&nbsp;16</td><td style=\"text-align: center;\">x</td><td>16&nbsp;</td>"
      u"</tr><tr><th>Texte brut</th></tr><tr><td>&lt;b&gt;x&lt;/b&gt;</td></tr></table>";
  EXPECT_EQ(rapport, attendu);

  // With pictures: inline PNG data in place of the tags.
  RapportImagesTracees(rapport, *FForme, true);
  EXPECT_NE(rapport.find(u"<tr><th>PiktFont</th></tr><tr><td>#F188</td><td> C_icon_bug</td><td><img"), String::npos);
  EXPECT_NE(rapport.find(u"<td>CocheVerte</td><td><img"), String::npos);
  EXPECT_NE(rapport.find(u"data:image/png;base64,"), String::npos);
}

}  // namespace
}  // namespace orv
