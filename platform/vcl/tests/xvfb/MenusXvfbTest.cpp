#include <gmock/gmock.h>
#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MenusEcran.h"
#include "platform/vcl/essais/AttenteMenu.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// Paints an item as the skinned menus do: a light background, the selected
// one in a pale blue, grey text when disabled, a line through the middle of
// a separator; the caption in the pinned DejaVu Sans after the check
// mark's column.
void MenusPeindreElement(TMenuItem& AElement, TCanvas& ACanvas, const TRect& AR, TOwnerDrawState AEtat) {
  const TMetriquesElementMenu m = MetriquesElementMenu(96);
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(AEtat.Contient(odSelected) ? TColor(0xF7C891) : TColor(0xF9F9F9));
  ACanvas.FillRect(AR);
  if (AElement.IsLine()) {
    ACanvas.Pen().SetColor(clGray);
    const int y = (AR.Top + AR.Bottom) / 2;
    ACanvas.MoveTo(AR.Left + m.cxLeft, y);
    ACanvas.LineTo(AR.Right - m.cxRight, y);
    return;
  }
  ACanvas.Font().SetName(u"DejaVu Sans");
  ACanvas.Font().SetHeight(-12);
  ACanvas.Font().SetColor(AEtat.Contient(odDisabled) ? clGrayText : clBlack);
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.TextOut(AR.Left + m.cxLeft + m.CoteCoche + m.cxRight, AR.Top + m.cyTop, StripHotkey(AElement.Caption()));
}

TEST(MenusSousXvfb, AnOwnerDrawnMenuWithASelectedAndADisabledItem) {
  TForm forme(nullptr);
  forme.SetBounds(60, 60, 200, 120);
  forme.Show();
  ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TPopupMenu menu(nullptr);
  menu.SetOwnerDraw(true);
  for (const char16_t* libelle : {u"Ouvrir", u"Renommer", u"-", u"Supprimer"}) {
    auto& element = Creer<TMenuItem>(menu);
    element.SetCaption(libelle);
    element.OnAdvancedDrawItem = MenusPeindreElement;
    element.OnMeasureItem = [](TMenuItem& AElement, TCanvas&, int& ALargeur, int& AHauteur) {
      ALargeur = 140;
      if (!AElement.IsLine()) AHauteur = 22;
    };
    menu.Items().Add(element);
  }
  menu.Items().Items(1)->SetEnabled(false);
  std::unique_ptr<TBitmap> capture;
  // Inside the menu's run, once the server shows it (a bounded wait): the
  // first item under the mouse, then the picture.
  QTimer::singleShot(0, qApp, [&] {
    // Bounded in real time: under load the server shows the menu late.
    if (!AttendreMenuExpose()) return;
    const std::vector<TRect> entrees = EntreesMenuOuvert();
    if (entrees.empty()) return;
    SimulerSourisMenu(ActionSouris::Deplacement,
                      TPoint{entrees[0].Left + 20, (entrees[0].Top + entrees[0].Bottom) / 2});
    capture = CaptureMenuOuvert();
    FermerMenus();
  });
  QTimer::singleShot(10000, qApp, [] { FermerMenus(); });
  menu.Popup(100, 100);
  ASSERT_TRUE(capture);
  EXPECT_TRUE(ComparerAvecReference(*capture, "menu-dessine"));
}

TEST(MenusXvfb, AnOwnerDrawnMenuUnderXvfbMatchesItsReference) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("MenusSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
