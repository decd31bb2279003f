#include <gmock/gmock.h>
#include <QProcess>
#include <QWindow>

#include <functional>
#include <string>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/FenetresEtrangeres.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"

namespace orv::test {
const char* ProgrammePairFenetresX11();
}  // namespace orv::test

namespace orv {
namespace {

// Runs the loop until AFini or 10 s have passed; false past the limit.
bool AttendreEtrangeres(const std::function<bool()>& AFini) { return AttendreServeurX(AFini); }

// The peer program's next line, waited for 10 s at most; empty when none came.
std::string LignePair(QProcess& APair) {
  while (!APair.canReadLine())
    if (!APair.waitForReadyRead(10000)) return {};
  std::string ligne = APair.readLine().toStdString();
  if (!ligne.empty() && ligne.back() == '\n') ligne.pop_back();
  return ligne;
}

bool FenetreExposee(const QWidget& AWidget) {
  const QWindow* fenetre = AWidget.window()->windowHandle();
  return fenetre && fenetre->isExposed();
}

// Run by the test below, in a program of its own under Xvfb.
TEST(FenetresEtrangeresSousXvfb, OnlyTheWindowTransientForOursIsListedAndOnlyItIsAskedToClose) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  TForm forme(nullptr);
  forme.SetBounds(100, 100, 200, 120);
  forme.Show();
  ASSERT_TRUE(AttendreEtrangeres([&] { return FenetreExposee(WidgetQt(forme)); }));
  EXPECT_TRUE(FenetresEtrangeresPossedees().empty());

  QProcess pair;
  pair.start(QString::fromUtf8(test::ProgrammePairFenetresX11()),
             {QString::number(static_cast<qulonglong>(WidgetQt(forme).winId()))});
  ASSERT_TRUE(pair.waitForStarted(10000));
  const std::string pret = LignePair(pair);
  unsigned possedee = 0, libre = 0;
  ASSERT_EQ(std::sscanf(pret.c_str(), "pret %u %u", &possedee, &libre), 2) << pret;

  const std::vector<TFenetreEtrangere> fenetres = FenetresEtrangeresPossedees();
  ASSERT_EQ(fenetres.size(), 1u);
  EXPECT_EQ(fenetres[0].Identifiant, possedee);
  EXPECT_EQ(fenetres[0].Classe, u"OrvPairPossedee");
  EXPECT_EQ(fenetres[0].Titre, u"Fenêtre possédée");

  // The free window is no one's to close: nothing is sent to it.
  EXPECT_FALSE(DemanderFermetureFenetreEtrangere(TFenetreEtrangere{libre, u"OrvPairLibre", u"Fenêtre libre"}));
  EXPECT_TRUE(DemanderFermetureFenetreEtrangere(fenetres[0]));
  EXPECT_EQ(LignePair(pair), "WM_DELETE_WINDOW possedee");
  ASSERT_TRUE(pair.waitForFinished(10000));
  EXPECT_EQ(pair.exitCode(), 0);
}

// Counts its paints, so that the test knows when the screen shows it.
class BulleComptee : public THintWindow {
public:
  using THintWindow::THintWindow;
  int Peintures = 0;

protected:
  void Paint() override {
    THintWindow::Paint();
    ++Peintures;
  }
};

TEST(BulleAideSousXvfb, ATwoLineHintMatchesTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  BulleComptee bulle(nullptr);
  const String texte = u"Salle 12 : sciences\nBâtiment B, 2e étage";
  const TRect taille = bulle.CalcHintRect(0, texte, nullptr);
  bulle.ActivateHint(Rect(100, 100, 100 + taille.Right, 100 + taille.Bottom), texte);
  ASSERT_TRUE(AttendreEtrangeres([&] { return FenetreExposee(WidgetQt(bulle)) && bulle.Peintures > 0; }))
      << "la bulle n'a été ni exposée ni peinte en 10 s";
  EXPECT_TRUE(ComparerAvecReference(CaptureEcran(WidgetQt(bulle)), "bulle-aide"));
}

TEST(FenetresEtrangeresXvfb, ForeignWindowsAndTheHintWindowUnderARealServer) {
  // Off X11 there are none, and nothing is sent.
  EXPECT_TRUE(FenetresEtrangeresPossedees().empty());
  EXPECT_FALSE(DemanderFermetureFenetreEtrangere(TFenetreEtrangere{1, u"x", u"x"}));

  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("FenetresEtrangeresSousXvfb.*:BulleAideSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 2 tests")) << r.Sortie;
}

}  // namespace
}  // namespace orv
