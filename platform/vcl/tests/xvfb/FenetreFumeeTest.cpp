#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <gmock/gmock.h>

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"

namespace orv {
namespace {

QFont PoliceOrvalis() {
  QFont police(QStringLiteral("DejaVu Sans"));
  police.setPixelSize(13);
  return police;
}

// Width of "Orvalis" in DejaVu Sans at 13 pixels with the pinned fonts and
// settings: the same on every run and on every Qt platform.
constexpr double kLargeurOrvalis = 45.1875;

// A top-level window with colour bands and the product's name.
class FenetreFumee : public QWidget {
public:
  FenetreFumee() { setFixedSize(240, 80); }
  int Peintures = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    ++Peintures;
    QPainter p(this);
    const QColor bandes[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    for (int i = 0; i < 6; ++i) p.fillRect(i * 40, 0, 40, 40, bandes[i]);
    p.fillRect(0, 40, 240, 40, Qt::white);
    p.setPen(Qt::black);
    p.setFont(PoliceOrvalis());
    p.drawText(12, 64, QStringLiteral("Orvalis"));
  }
};

// The same bands and name painted through our canvas by a control of ours in a form, so that the
// controls' own windows are drawn by the real X server too.
class ControleFumee : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Peintures = 0;

protected:
  void Paint() override {
    ++Peintures;
    TCanvas& c = Canvas();
    const TColor bandes[] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};
    for (int i = 0; i < 6; ++i) {
      c.Brush().SetColor(bandes[i]);
      c.FillRect(Rect(i * 40, 0, i * 40 + 40, 40));
    }
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 40, 240, 80));
    c.Brush().SetStyle(bsClear);
    c.Font().SetName(u"DejaVu Sans");
    c.Font().SetHeight(-13);
    c.Font().SetColor(clBlack);
    c.SetTextAlign(TA_BASELINE);
    c.TextOut(12, 64, u"Orvalis");
  }
};

// Runs the loop until AFini or 10 s have passed; false past the limit.
bool FenetreAttendre(const std::function<bool()>& AFini) { return AttendreServeurX(AFini); }

bool ProcessusDisparu(pid_t APid) { return kill(APid, 0) < 0 && errno == ESRCH; }

TEST(FenetreFumeeXvfb, OffscreenRenderMatchesTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  FenetreFumee fenetre;
  EXPECT_TRUE(ComparerAvecReference(fenetre.grab().toImage(), "fenetre-fumee"));
  EXPECT_EQ(QFontMetricsF(PoliceOrvalis()).horizontalAdvance(QStringLiteral("Orvalis")), kLargeurOrvalis);
}

// Run by the next test, in a program of its own under Xvfb.
TEST(FenetreFumeeSousXvfb, ScreenshotMatchesTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  FenetreFumee fenetre;
  fenetre.move(100, 100);
  fenetre.show();
  ASSERT_TRUE(FenetreAttendre([&] {
    return fenetre.windowHandle() && fenetre.windowHandle()->isExposed() && fenetre.Peintures > 0;
  })) << "la fenêtre n'a été ni exposée ni peinte en 10 s";
  EXPECT_TRUE(ComparerAvecReference(CaptureEcran(fenetre), "fenetre-fumee"));
  EXPECT_EQ(QFontMetricsF(PoliceOrvalis()).horizontalAdvance(QStringLiteral("Orvalis")), kLargeurOrvalis);
}

TEST(FenetreFumeeSousXvfb, FormWithACustomControlMatchesTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  TForm forme(nullptr);
  forme.SetBounds(100, 200, 240, 80);
  auto* controle = new ControleFumee(&forme);
  controle->SetParent(&forme);
  controle->SetBounds(0, 0, 240, 80);
  forme.Show();
  const QWidget& widget = WidgetQt(*controle);
  ASSERT_TRUE(FenetreAttendre([&] {
    const QWidget* fenetre = widget.window();
    return fenetre->windowHandle() && fenetre->windowHandle()->isExposed() && controle->Peintures > 0;
  })) << "la forme n'a été ni exposée ni peinte en 10 s";
  EXPECT_TRUE(ComparerAvecReference(CaptureEcran(widget), "fenetre-fumee"));
}

TEST(FenetreFumeeSousXvfb, FailsOnPurpose) { ADD_FAILURE() << "échec voulu"; }

TEST(FenetreFumeeXvfb, ScreenshotUnderXvfbMatchesTheReferenceAndTheServerIsGoneAfter) {
  pid_t pid;
  {
    SessionXvfb session;
    pid = session.Pid();
    SessionXvfb::Resultat r = session.ExecuterEssai(
        "FenetreFumeeSousXvfb.ScreenshotMatchesTheReference:"
        "FenetreFumeeSousXvfb.FormWithACustomControlMatchesTheReference");
    EXPECT_EQ(r.Code, 0) << r.Sortie;
    EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 2 tests")) << r.Sortie;
  }
  EXPECT_TRUE(ProcessusDisparu(pid));
}

TEST(FenetreFumeeXvfb, ServerIsStoppedWhenTheTestFailsOrThrows) {
  pid_t pid;
  std::filesystem::path prise;
  ino_t inodePrise = 0;
  {
    SessionXvfb session;
    pid = session.Pid();
    prise = "/tmp/.X11-unix/X" + std::to_string(session.Affichage());
    EXPECT_TRUE(std::filesystem::exists(prise));
    struct stat etat {};
    ASSERT_EQ(::stat(prise.c_str(), &etat), 0);
    inodePrise = etat.st_ino;
    SessionXvfb::Resultat r = session.ExecuterEssai("FenetreFumeeSousXvfb.FailsOnPurpose");
    EXPECT_EQ(r.Code, 1);
    EXPECT_THAT(r.Sortie, testing::HasSubstr("échec voulu"));
  }
  EXPECT_TRUE(ProcessusDisparu(pid));
  // Another test run may start its own server on the freed display number at once: only our socket must be gone.
  struct stat apres {};
  EXPECT_TRUE(::stat(prise.c_str(), &apres) != 0 || apres.st_ino != inodePrise) << prise << " est resté";

  try {
    SessionXvfb session;
    pid = session.Pid();
    throw std::logic_error("essai interrompu");
  } catch (const std::logic_error&) {
  }
  EXPECT_TRUE(ProcessusDisparu(pid));
}

TEST(FenetreFumeeXvfb, ServerThatCannotStartFailsWithAClearMessage) {
  struct Cas {
    const char* Programme;
    const char* Message;
  };
  for (const Cas& c : {Cas{"orv-xvfb-absent", "« orv-xvfb-absent » n'a pas pu être lancé : No such file"},
                       Cas{"false", "« false » s'est arrêté sans annoncer d'écran"}}) {
    try {
      SessionXvfb session(c.Programme);
      ADD_FAILURE() << c.Programme << " a démarré";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.Message));
    }
  }
}

}  // namespace
}  // namespace orv
