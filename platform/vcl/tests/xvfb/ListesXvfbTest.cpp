#include <gmock/gmock.h>
#include <QWindow>

#include <memory>

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

constexpr TColor kFondChoisi = 0xE47501;  // the skin's selection blue (BGR)
constexpr TColor kCadreSurvol = 0x2020C0;

// Draws an entry as the skinned lists do: the selected one filled in the
// selection colour with white text, the hot one framed, the others on white;
// text in the pinned DejaVu Sans.
void ListesDessinerEntree(TCanvas& ACanvas, StringView ATexte, const TRect& ARect, TOwnerDrawState AEtat) {
  const bool choisie = AEtat.Contient(odSelected);
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(choisie ? kFondChoisi : clWhite);
  ACanvas.FillRect(ARect);
  if (AEtat.Contient(odHotLight)) {
    ACanvas.Brush().SetColor(kCadreSurvol);
    ACanvas.FrameRect(ARect);
  }
  ACanvas.Font().SetName(u"DejaVu Sans");
  ACanvas.Font().SetHeight(-12);
  ACanvas.Font().SetColor(choisie ? clWhite : clBlack);
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.TextOut(ARect.Left + 4, ARect.Top + 2, ATexte);
}

// Shows the form and waits (bounded) for the X server to expose it.
void ListesMontrer(TForm& AForme) {
  AForme.Show();
  // Waited for in real time, bounded: under load the X server shows the window late.
  EXPECT_TRUE(AttendreFenetreActive(AForme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
}

TEST(ListesSousXvfb, AnOwnerDrawnListWithASelectedAndAHotEntry) {
  TForm forme(nullptr);
  forme.SetBounds(100, 100, 220, 140);
  auto& liste = Creer<TListBox>(forme);
  liste.SetParent(&forme);
  liste.SetStyle(lbOwnerDrawFixed);
  liste.SetItemHeight(20);
  liste.SetBounds(10, 10, 180, 102);
  liste.Items().SetText(u"Lundi\nMardi\nMercredi\nJeudi\nVendredi\nSamedi\nDimanche");
  liste.OnDrawItem = [&](TWinControl&, int AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
    ListesDessinerEntree(liste.Canvas(), liste.Items().Strings(AIndex), ARect, AEtat);
  };
  liste.SetItemIndex(1);
  ListesMontrer(forme);
  const TRect survolee = liste.ItemRect(3);
  SimulerEntree(liste, TPoint{survolee.Left + 20, survolee.Top + 10});
  ASSERT_EQ(liste.EntreeSurvolee(), 3);
  liste.Repaint();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(liste), "liste-dessinee"));
}

TEST(ListesSousXvfb, AnOwnerDrawnClosedBox) {
  TForm forme(nullptr);
  forme.SetBounds(100, 100, 220, 80);
  auto& combo = Creer<TComboBox>(forme);
  combo.SetParent(&forme);
  combo.SetStyle(csOwnerDrawFixed);
  combo.SetItemHeight(18);
  combo.SetBounds(10, 10, 180, 0);
  combo.Items().SetText(u"Matin\nAprès-midi\nSoir");
  combo.OnDrawItem = [&](TWinControl&, int AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
    // The closed box shows the entry unselected, whatever the focus.
    if (AEtat.Contient(odComboBoxEdit)) AEtat.Exclure(odSelected);
    ListesDessinerEntree(combo.Canvas(), combo.Items().Strings(AIndex), ARect, AEtat);
  };
  combo.SetItemIndex(1);
  ListesMontrer(forme);
  combo.Repaint();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(combo), "combo-ferme"));
}

TEST(ListesXvfb, OwnerDrawnListsUnderXvfbMatchTheirReferences) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("ListesSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 2 tests")) << r.Sortie;
}

}  // namespace
}  // namespace orv
