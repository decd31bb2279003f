/*
 * Drives a form's menu bar with simulated mouse and keyboard input on a real X server and checks
 * which items ran. The first test does the work and needs a display; the second starts an Xvfb
 * session and runs the first in it as a separate program. Each step waits for the server, since
 * windows and menus appear asynchronously.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/AttenteMenu.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

TEST(BarreMenusSousXvfb, TheBarAnswersTheMouseAndTheKeyboardOfARealServer) {
  TMainMenu menu(nullptr);
  std::vector<std::string> journal;
  auto ajouter = [&](TMenuItem& AParent, const char16_t* ALibelle) -> TMenuItem& {
    auto& element = Creer<TMenuItem>(menu);
    element.SetCaption(ALibelle);
    // Bar items log their clicks too, so the expected journal also shows that opening a menu does
    // not run its bar item's handler.
    element.OnClick = [&journal, ALibelle](TComponent&) { journal.push_back(UTF8Encode(ALibelle)); };
    AParent.Add(element);
    return element;
  };
  TMenuItem& fichier = ajouter(menu.Items(), u"&Fichier");
  ajouter(fichier, u"Ouvrir");
  ajouter(fichier, u"Quitter");
  TMenuItem& edition = ajouter(menu.Items(), u"&Edition");
  ajouter(edition, u"Copier");
  TForm forme(nullptr);
  forme.SetBounds(60, 60, 300, 160);
  forme.SetMenu(&menu);
  forme.Show();
  ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  const std::vector<EntreeBarreMenus> barre = EntreesBarreMenus(forme);
  ASSERT_EQ(barre.size(), 2u);

  // The mouse: "Edition" opens its menu, "Copier" is chosen.
  const TRect& r = barre[1].Rect;
  SimulerClic(forme, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  ASSERT_TRUE(AttendreMenuExpose()) << "le menu n'a pas été exposé en 10 s";
  // The open menu shows an accelerator that the caption was not given, while the journal keeps the
  // plain label captured above.
  EXPECT_EQ(TextesMenuOuvert(), (std::vector<String>{u"&Copier"}));
  const std::vector<TRect> entrees = EntreesMenuOuvert();
  ASSERT_EQ(entrees.size(), 1u);
  const TPoint p{(entrees[0].Left + entrees[0].Right) / 2, (entrees[0].Top + entrees[0].Bottom) / 2};
  SimulerSourisMenu(ActionSouris::Deplacement, p);
  SimulerSourisMenu(ActionSouris::Appui, p);
  SimulerSourisMenu(ActionSouris::Relache, p);
  // Waits for the menu to close as well, so that the keyboard part starts from a closed bar.
  EXPECT_TRUE(AttendreServeurX([&] { return journal.size() == 1 && !MenuOuvert(); }));

  // The keyboard: Alt+F opens "Fichier" on its first item, Down, Enter.
  ASSERT_TRUE(AttendreFenetreActive(forme));
  SimulerTouche('F', {ssAlt});
  ASSERT_TRUE(AttendreMenuExpose()) << "le menu n'a pas été exposé en 10 s";
  // Moves from "Ouvrir", selected on opening, to "Quitter".
  SimulerTouche(VK_DOWN);
  SimulerTouche(VK_RETURN);
  EXPECT_TRUE(AttendreServeurX([&] { return journal.size() == 2 && !MenuOuvert(); }));
  EXPECT_EQ(journal, (std::vector<std::string>{"Copier", "Quitter"}));
}

TEST(BarreMenusXvfb, TheMenuBarUnderXvfb) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("BarreMenusSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough: a filter that matches no test can also end with 0.
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
