/*
 * Checks that a loaded style reaches the Qt widgets inside the controls, and that the system look
 * returns afterwards. A style is first loaded from a module resource, which gives its name, and
 * then made active by that name. The tests compare palettes and fonts read from the Qt widgets
 * before and after these steps. The last test feeds style texts straight to the parser, good and
 * bad, without activating anything.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>

#include <functional>
#include <memory>
#include <string_view>

#include "platform/vcl/Button.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/TrackBar.h"
#include "platform/vcl/tests/ImagesEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {

namespace {

class Themes : public testing::Test {
protected:
  // Runs once before the first test of the suite: the resources must be declared for the module
  // before a style can be loaded from it by name.
  static void SetUpTestSuite() { DeclarerRessourcesModule(HInstance(), ImagesEssai()); }
  // The active style is shared by the whole process, so it is put back after each test, even one
  // that failed halfway.
  void TearDown() override { TStyleManager::DefinirActif(kNomStyleSysteme); }
};

TEST_F(Themes, TheDarkStyleSetsThePaletteOfPlatformWidgetsAndTheSystemStyleComesBack) {
  EXPECT_TRUE(IsThemeActive());
  EXPECT_TRUE(TStyleManager::EstStyleSysteme());
  // Read before any style is active, as the reference for the return to the system style at the
  // end.
  const QColor baseSysteme = QLineEdit().palette().color(QPalette::Base);

  const String nom = TStyleManager::ChargerDepuisRessource(HInstance(), u"THEME_KBSOMBRE", u"VCLSTYLE");
  EXPECT_EQ(nom, u"Orvalis sombre");
  EXPECT_TRUE(TStyleManager::EstStyleSysteme()) << "chargé n'est pas encore actif";
  TStyleManager::DefinirActif(nom);
  EXPECT_EQ(TStyleManager::StyleActif(), u"Orvalis sombre");
  EXPECT_FALSE(TStyleManager::EstStyleSysteme());
  // This widget is made after the activation, so it shows that new widgets receive the style's
  // colours too.
  QLineEdit saisie;
  EXPECT_EQ(saisie.palette().color(QPalette::Base), QColor(0x1E, 0x1E, 0x1E));
  EXPECT_EQ(saisie.palette().color(QPalette::Text), QColor(0xE6, 0xE6, 0xE6));

  // The resource type is written in lower case here and in capitals above, and both are found.
  // This also goes from one loaded style to another without passing through the system style.
  TStyleManager::DefinirActif(TStyleManager::ChargerDepuisRessource(HInstance(), u"theme_kb", u"vclstyle"));
  EXPECT_EQ(QLineEdit().palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
  TStyleManager::DefinirActif(kNomStyleSysteme);
  EXPECT_EQ(QLineEdit().palette().color(QPalette::Base), baseSysteme);
  EXPECT_TRUE(IsThemeActive());
}

TEST_F(Themes, APlatformWidgetWithoutTheClientElementKeepsTheSystemBackground) {
  TScrollBar avec(nullptr);
  TScrollBar sans(nullptr);
  EXPECT_EQ(sans.StyleElements(), (TStyleElements{seFont, seClient, seBorder}));
  // The client element is taken away before the style becomes active, so this bar must keep the
  // system button colour.
  sans.SetStyleElements({seFont, seBorder});
  const QColor boutonSysteme = QApplication::palette().color(QPalette::Button);
  TStyleManager::DefinirActif(TStyleManager::ChargerDepuisRessource(HInstance(), u"THEME_KBSOMBRE", u"VCLSTYLE"));
  // Reads the inner Qt scroll bar, since its palette is what can differ from that of the control's
  // outer widget.
  auto bouton = [](const TScrollBar& ABarre) {
    return WidgetQt(ABarre).findChild<QScrollBar*>()->palette().color(QPalette::Button);
  };
  EXPECT_EQ(WidgetQt(avec).palette().color(QPalette::Button), QColor(0x3A, 0x3A, 0x3D));
  EXPECT_EQ(bouton(avec), QColor(0x3A, 0x3A, 0x3D));
  EXPECT_EQ(bouton(sans), boutonSysteme);
  // Giving the element back while the style is active recolours the widget at once, with no new
  // activation.
  sans.SetStyleElements({seFont, seClient, seBorder});
  EXPECT_EQ(bouton(sans), QColor(0x3A, 0x3A, 0x3D));
}

// The platform widget inside keeps the control's font, with or without the
// style's font, and follows it when it changes afterwards.
TEST_F(Themes, PlatformWidgetsKeepTheControlsFontAcrossAChangeOfStyleElements) {
  struct Cas {
    const char* Nom;
    std::function<std::unique_ptr<TWinControl>()> Creer;
    // Finds the Qt widget inside the control. The pointer is borrowed and valid only while the
    // control lives.
    std::function<QWidget*(TWinControl&)> Widget;
  };
  const Cas cas[] = {
      {"bouton", [] { return std::make_unique<TButton>(nullptr); },
       [](TWinControl& AC) -> QWidget* { return WidgetQt(AC).findChild<QAbstractButton*>(); }},
      {"barre", [] { return std::make_unique<TScrollBar>(nullptr); },
       [](TWinControl& AC) -> QWidget* { return WidgetQt(AC).findChild<QScrollBar*>(); }},
      {"glissière", [] { return std::make_unique<TTrackBar>(nullptr); },
       [](TWinControl& AC) -> QWidget* { return WidgetQt(AC).findChild<QSlider*>(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::unique_ptr<TWinControl> controle = c.Creer();
    QWidget* widget = c.Widget(*controle);
    ASSERT_NE(widget, nullptr);
    controle->Font().SetName(u"DejaVu Sans Mono");
    // A negative height is a character height in pixels, so -17 must come out as a Qt pixel size
    // of 17.
    controle->Font().SetHeight(-17);
    // The font element is first left out and then put back: each change reapplies the look and
    // must not lose the control's own font.
    for (TStyleElements elements : {TStyleElements{seClient, seBorder}, TStyleElements{seFont, seClient, seBorder}}) {
      controle->SetStyleElements(elements);
      EXPECT_EQ(widget->font().family(), PoliceQt(controle->Font()).family());
      EXPECT_EQ(widget->font().pixelSize(), 17);
    }
    // Changed after the style elements were set, to show that the widget still follows the
    // control's font.
    controle->Font().SetHeight(-13);
    EXPECT_EQ(widget->font().pixelSize(), 13);
  }
}

TEST_F(Themes, AStyleThatCannotBeReadRaisesAndLeavesTheActiveOne) {
  // Each step fails with its own exception: opening a file, finding a resource, activating a name
  // that was never loaded. None of them changes the active style.
  EXPECT_THROW(TStyleManager::ChargerDepuisFichier(u"/nonexistent/orvalis.style"), EFOpenError);
  EXPECT_THROW(TStyleManager::ChargerDepuisRessource(HInstance(), u"THEME_ABSENT", u"VCLSTYLE"), EResNotFound);
  EXPECT_THROW(TStyleManager::DefinirActif(u"Jamais chargé"), EStyleNonValide);
  EXPECT_TRUE(TStyleManager::EstStyleSysteme());
}

TEST(TexteStyle, ReadsNameColoursAndSheetAndRefusesWhatItDoesNotKnow) {
  // One text gathers the accepted variations: a UTF-8 byte order mark, a comment, spaces around
  // the equals sign, both line endings and blank lines.
  const std::string_view bon =
      "\xEF\xBB\xBF# commentaire\n[Style]\nNom = Essai \xC3\xA9t\xC3\xA9\r\n[Palette]\nBase=#102030\n\n"
      "[Feuille]\nQLineEdit { border: 0; }\n[Pas une section]\n";
  const TDonneesStyle style = LireTexteStyle(std::span(reinterpret_cast<const uint8_t*>(bon.data()), bon.size()));
  EXPECT_EQ(style.Nom, u"Essai été");
  ASSERT_EQ(style.Palette.size(), 1u);
  EXPECT_EQ(style.Palette[0].Role, TRolePalette::Base);
  EXPECT_EQ(style.Palette[0].Couleur, RGB(0x10, 0x20, 0x30));
  // Once the sheet section begins, everything down to the end belongs to it, even a line in
  // brackets that looks like a section.
  EXPECT_EQ(style.Feuille, u"QLineEdit { border: 0; }\n[Pas une section]\n");

  // In order: an empty text, no style section, a key before any section, an unknown section, an
  // unknown key, an unknown role, a digit that is not hexadecimal, a colour without its #, and a
  // line without an equals sign.
  for (std::string_view mauvais :
       {std::string_view(""), std::string_view("[Palette]\nBase=#000000\n"), std::string_view("Nom=x\n"),
        std::string_view("[Style]\nNom=x\n[Autre]\n"), std::string_view("[Style]\nNom=x\nCouleur=1\n"),
        std::string_view("[Style]\nNom=x\n[Palette]\nFond=#000000\n"),
        std::string_view("[Style]\nNom=x\n[Palette]\nBase=#00000G\n"),
        std::string_view("[Style]\nNom=x\n[Palette]\nBase=000000\n"),
        std::string_view("[Style]\nNom=x\n[Palette]\nBase\n")})
    EXPECT_THROW(LireTexteStyle(std::span(reinterpret_cast<const uint8_t*>(mauvais.data()), mauvais.size())),
                 EStyleNonValide)
        << mauvais;
  // One byte over the limit. The message is compared as well, because other faults in a text raise
  // the same exception type and would hide which check refused it.
  const std::vector<uint8_t> long_(kTailleMaxTexteStyle + 1, ' ');
  test::AttendreException<EStyleNonValide>([&] { LireTexteStyle(long_); }, u"Style non valide : texte trop long");
}

}  // namespace
}  // namespace orv
