/*
 * Tests the life, events, hints, messages, layout and focus of controls on real Qt widgets. Qt
 * events are sent directly to a widget and their effect is read from small probe controls that
 * record what reached them; painting, posted messages and time-outs need the message loop to run
 * before anything is checked. Most input and hint tests share a fixture that shows a form with one
 * probe on it. The current hint window, the screen resolution and the mouse cursor are global, so
 * tests that change the last two put them back.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <vector>

#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// Counts the destructions of the controls it is given to.
struct ControlesCompteur {
  int Detruits = 0;
};

// Holds the counter by reference and touches it in the destructor, so the counter must outlive the
// control. That is why the test declares it outside the block that holds the form.
class ControlesFeuille : public TGraphicControl {
public:
  ControlesFeuille(TComponent* AOwner, ControlesCompteur& ACompteur) : TGraphicControl(AOwner), FCompteur(ACompteur) {}
  ~ControlesFeuille() override { ++FCompteur.Detruits; }

private:
  ControlesCompteur& FCompteur;
};

// The windowed counterpart, needed because the test gives it children. It reports to the same
// counter, which makes the final total cover both kinds.
class ControlesConteneur : public TWinControl {
public:
  ControlesConteneur(TComponent* AOwner, ControlesCompteur& ACompteur) : TWinControl(AOwner), FCompteur(ACompteur) {}
  ~ControlesConteneur() override { ++FCompteur.Detruits; }

private:
  ControlesCompteur& FCompteur;
};

TEST(TComponent, OwnerAndParentFreeWhatTheyHoldAndEarlyDestructionLeavesThem) {
  ControlesCompteur compteur;
  {
    TForm forme(nullptr);
    auto& panneau = Creer<ControlesConteneur>(forme, compteur);
    panneau.SetParent(&forme);
    // Owned by the form, shown in the panel.
    Creer<ControlesFeuille>(forme, compteur).SetParent(&panneau);
    // Without owner: the parent frees it.
    auto orphelin = std::make_unique<ControlesFeuille>(nullptr, compteur);
    orphelin->SetParent(&panneau);
    // From here the parent is responsible for it. Keeping the pointer in the unique_ptr would free
    // the control twice.
    orphelin.release();
    // Destroyed before its owner: it leaves the owner's list and its parent.
    auto& precoce = Creer<ControlesFeuille>(forme, compteur);
    precoce.SetParent(&panneau);
    // The owner counts the panel, the owned sheet and the early one, but not the orphan. The panel
    // counts its three children, whoever owns them.
    EXPECT_EQ(forme.ComponentCount(), 3);
    EXPECT_EQ(panneau.ControlCount(), 3);
    delete &precoce;
    EXPECT_EQ(compteur.Detruits, 1);
    EXPECT_EQ(forme.ComponentCount(), 2);
    EXPECT_EQ(panneau.ControlCount(), 2);
  }
  // The early one, the panel, the owned sheet and the orphan make 4. The owned sheet has both an
  // owner and a parent, and is still destroyed only once.
  EXPECT_EQ(compteur.Detruits, 4);
}

// Paints a fixed picture and counts its paints.
class ControlesPeint : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Peintures = 0;

protected:
  void Paint() override {
    ++Peintures;
    TCanvas& c = Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, Width(), Height()));
    c.Brush().SetColor(clRed);
    c.Pen().SetColor(clBlue);
    c.Rectangle(Rect(4, 4, 30, 20));
    c.Brush().SetColor(clLime);
    c.Ellipse(Rect(34, 4, 56, 26));
  }
};

// Runs several passes, so that work posted during one pass, such as a repaint, can be handled in a
// later one.
void ControlesTraiter() {
  for (int i = 0; i < 3; ++i) ApplicationEssais().ProcessMessages();
}

TEST(TCustomControl, InvalidateGivesOnePaintAndWhatPaintDrawsIsInTheWindow) {
  TForm forme(nullptr);
  auto& controle = Creer<ControlesPeint>(forme);
  controle.SetParent(&forme);
  controle.SetBounds(10, 10, 60, 30);
  forme.Show();
  ControlesTraiter();
  // Showing the form has painted the control already; only what the two invalidations cause is to
  // be counted.
  controle.Peintures = 0;
  controle.Invalidate();
  controle.Invalidate();
  ControlesTraiter();
  EXPECT_EQ(controle.Peintures, 1);
  // Grabbing a widget may paint it again, so the picture is compared after the paints have been
  // counted.
  EXPECT_TRUE(ComparerAvecReference(WidgetQt(controle).grab().toImage(), "ControlePeint"));
}

// Records what reaches its events and notifications.
class ControlesSonde : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<int> Roulette;
  int Entrees = 0, Sorties = 0;
  std::vector<TPoint> PositionsHint;
  // Left empty, the text proposed to HintShow stays as it is. Likewise a LargeurHint of 0 keeps
  // the proposed maximum width, whereas the two time-outs are written even when they are 0.
  String NouveauHint;
  int ResultatHint = 0;
  int LargeurHint = 0;
  int ReaffichageHint = 0;
  int MasquageHint = 0;
  // Left empty, hints still appear, in a window of the default kind. A test sets it to supply its
  // own window class.
  std::function<std::unique_ptr<THintWindow>()> FenetreHint;

protected:
  // Returns true to claim the movement as handled.
  bool DoMouseWheel(TShiftState, int ADelta, TPoint) override {
    Roulette.push_back(ADelta);
    return true;
  }
  void MouseEnter() override { ++Entrees; }
  void MouseLeave() override { ++Sorties; }
  int HintShow(THintInfo& AInfo) override {
    // Recorded before the result is given, so a hint that is then refused still counts as asked
    // for.
    PositionsHint.push_back(AInfo.CursorPos);
    if (!NouveauHint.empty()) AInfo.HintStr = NouveauHint;
    AInfo.HintColor = clWhite;
    if (LargeurHint > 0) AInfo.HintMaxWidth = LargeurHint;
    AInfo.ReshowTimeout = ReaffichageHint;
    AInfo.HideTimeout = MasquageHint;
    AInfo.HintWindowClass = FenetreHint;
    return ResultatHint;
  }
};

// The form is declared before the probe because the probe is created from it, and it owns the
// probe. Showing the form and running the loop in the constructor gives each test a visible widget
// ready for events.
struct ControlesFixture : testing::Test {
  ControlesFixture() {
    Sonde.SetParent(&Forme);
    Sonde.SetBounds(20, 30, 100, 50);
    Forme.Show();
    ControlesTraiter();
  }
  // Delivery is synchronous, so the effect can be checked on the next line. The event is not
  // handed over to Qt, which lets callers pass a temporary.
  void Envoyer(QEvent&& AEvenement) { QCoreApplication::sendEvent(&WidgetQt(Sonde), &AEvenement); }

  TForm Forme{nullptr};
  ControlesSonde& Sonde = Creer<ControlesSonde>(Forme);
};

TEST_F(ControlesFixture, MouseButtonsWheelKeysEnterAndLeaveReachTheControl) {
  // Starts as the other button, so finding mbLeft later proves that the handler wrote it.
  TMouseButton bouton = mbRight;
  TShiftState etat;
  TPoint point;
  Sonde.OnMouseDown = [&](TComponent&, TMouseButton AButton, TShiftState AShift, int AX, int AY) {
    bouton = AButton, etat = AShift, point = TPoint{AX, AY};
  };
  const QPointF local(5, 7);
  Envoyer(QMouseEvent(QEvent::MouseButtonPress, local, WidgetQt(Sonde).mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier));
  EXPECT_EQ(bouton, mbLeft);
  EXPECT_TRUE(etat.Contient(ssCtrl));
  EXPECT_FALSE(etat.Contient(ssShift));
  EXPECT_EQ(point, (TPoint{5, 7}));
  int clics = 0;
  Sonde.OnClick = [&](TComponent&) { ++clics; };
  // The click comes from this release together with the press sent above at the same place, so the
  // two events belong together. No button is held any more, hence the empty button state.
  Envoyer(QMouseEvent(QEvent::MouseButtonRelease, local, WidgetQt(Sonde).mapToGlobal(local), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier));
  EXPECT_EQ(clics, 1);

  // Qt counts 120 for one notch of an ordinary wheel. Both signs must reach the control unchanged
  // and in order.
  for (int cran : {120, -120})
    Envoyer(QWheelEvent(local, WidgetQt(Sonde).mapToGlobal(local), QPoint(), QPoint(0, cran), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false));
  EXPECT_EQ(Sonde.Roulette, (std::vector<int>{120, -120}));

  Word touche = 0;
  TShiftState etatTouche;
  Sonde.OnKeyDown = [&](TComponent&, Word& AKey, TShiftState AShift) { touche = AKey, etatTouche = AShift; };
  Envoyer(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier));
  EXPECT_EQ(touche, VK_LEFT);
  EXPECT_TRUE(etatTouche.Contient(ssCtrl));

  // Counted from here: the real cursor may have entered the control already.
  int entrees = 0;
  Sonde.OnMouseEnter = [&](TComponent&) { ++entrees; };
  const int entreesAvant = Sonde.Entrees, sortiesAvant = Sonde.Sorties;
  Envoyer(QEnterEvent(local, local, WidgetQt(Sonde).mapToGlobal(local)));
  Envoyer(QEvent(QEvent::Leave));
  EXPECT_EQ(entrees, 1);
  EXPECT_EQ(Sonde.Entrees - entreesAvant, 1);
  EXPECT_EQ(Sonde.Sorties - sortiesAvant, 1);
}

TEST_F(ControlesFixture, AControlFreedByItsClickHandlerGetsNoReleaseAfter) {
  // Owned by the form, but deleted by its own click handler. A plain pointer is used since nothing
  // here may free it a second time.
  auto* victime = new ControlesSonde(&Forme);
  victime->SetParent(&Forme);
  victime->SetBounds(0, 0, 40, 20);
  int relachements = 0;
  victime->OnMouseUp = [&](TComponent&, TMouseButton, TShiftState, int, int) { ++relachements; };
  // The delete also destroys this very lambda, which the control holds, so nothing captured may be
  // used after it. The event code must likewise notice that the control is gone before it goes on
  // to OnMouseUp.
  victime->OnClick = [&](TComponent&) { delete victime; };
  SimulerClic(*victime, {5, 5});
  EXPECT_EQ(relachements, 0);
  // Only the probe of the fixture remains, so the deleted control has left its parent.
  EXPECT_EQ(Forme.ControlCount(), 1);
}

TEST_F(ControlesFixture, TooltipAsksHintShowWithTheClientCursorAndShowsItsTextInTheHintWindow) {
  Sonde.SetHint(u"Premier");
  Sonde.SetShowHint(true);
  // Differs from the hint set on the control, so the caption shows whether the text changed by
  // HintShow is the one used.
  Sonde.NouveauHint = u"Valeur changée";
  const QPoint local(12, 9);
  Envoyer(QHelpEvent(QEvent::ToolTip, local, WidgetQt(Sonde).mapToGlobal(local)));
  ASSERT_EQ(Sonde.PositionsHint, (std::vector<TPoint>{{12, 9}}));
  const THintWindow* bulle = HintWindowCourante();
  ASSERT_NE(bulle, nullptr);
  EXPECT_EQ(bulle->Caption(), u"Valeur changée");
  EXPECT_EQ(bulle->Color(), clWhite);
  EXPECT_EQ(ControleHintCourant(), &Sonde);
  EXPECT_TRUE(WidgetQt(*bulle).isVisible());
  EXPECT_EQ(bulle->Left(), WidgetQt(Sonde).mapToGlobal(local).x());
  EXPECT_GT(bulle->Top(), WidgetQt(Sonde).mapToGlobal(local).y());
  // Kept as a yardstick, because the real height depends on the font.
  const int hauteurUneLigne = bulle->Height();

  // Lines are broken between words to stay within the maximum width.
  Sonde.LargeurHint = 1;
  Envoyer(QHelpEvent(QEvent::ToolTip, local, WidgetQt(Sonde).mapToGlobal(local)));
  ASSERT_NE(HintWindowCourante(), nullptr);
  // A maximum width of 1 puts each of the two words on its own line. One and a half times the
  // single line separates the two cases without relying on exact font sizes.
  EXPECT_GT(HintWindowCourante()->Height(), hauteurUneLigne * 3 / 2);

  // A non-zero result shows nothing.
  Sonde.ResultatHint = 1;
  Envoyer(QHelpEvent(QEvent::ToolTip, local, WidgetQt(Sonde).mapToGlobal(local)));
  // One request for each of the three tooltip events, including the one that was refused.
  EXPECT_EQ(Sonde.PositionsHint.size(), 3u);
  EXPECT_EQ(HintWindowCourante(), nullptr);
}

// A hint window that stays while keys are typed.
class BulleObstinee : public THintWindow {
public:
  using THintWindow::THintWindow;
  bool ShouldHideHint() override { return false; }
};

TEST_F(ControlesFixture, TheHintGoesWhenTheCursorLeavesAKeyOrButtonIsPressedOrItsTimeIsUp) {
  Sonde.SetHint(u"Valeur");
  Sonde.SetShowHint(true);
  const QPoint local(12, 9);
  // Each case below dismisses the hint, so it has to be requested afresh. The return value lets a
  // case stop at once if there is no hint to dismiss.
  const auto montrer = [&] {
    Envoyer(QHelpEvent(QEvent::ToolTip, local, WidgetQt(Sonde).mapToGlobal(local)));
    return HintWindowCourante() != nullptr;
  };
  ASSERT_TRUE(montrer());
  Envoyer(QEvent(QEvent::Leave));
  EXPECT_EQ(HintWindowCourante(), nullptr) << "cursor left";

  ASSERT_TRUE(montrer());
  QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  // Sent to the form and not to the control that has the hint, since a key going elsewhere must
  // dismiss it too.
  QCoreApplication::sendEvent(&WidgetQt(Forme), &touche);
  EXPECT_EQ(HintWindowCourante(), nullptr) << "key pressed in another window";

  ASSERT_TRUE(montrer());
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(WidgetQt(Forme).mapToGlobal(QPoint(1, 1))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&WidgetQt(Forme), &appui);
  EXPECT_EQ(HintWindowCourante(), nullptr) << "button pressed";

  Sonde.MasquageHint = 30;
  ASSERT_TRUE(montrer());
  bool expire = false;
  // Ends the wait if the hint never goes. The loop then returns, and the check that follows fails
  // instead of the test hanging.
  const auto garde = BoucleEssais().AjouterMinuterie(2000, [&] { expire = true; });
  BoucleEssais().ExecuterJusqua([&] { return HintWindowCourante() == nullptr || expire; });
  // The timer refers to a local variable, so it must not outlive this scope.
  BoucleEssais().SupprimerMinuterie(garde);
  EXPECT_EQ(HintWindowCourante(), nullptr) << "time-out";

  // A window that refuses to go stays for a key, but not once its control is gone.
  auto autre = std::make_unique<ControlesSonde>(nullptr);
  autre->SetParent(&Forme);
  autre->SetBounds(0, 0, 10, 10);
  autre->SetHint(u"Autre");
  autre->SetShowHint(true);
  autre->FenetreHint = [] { return std::make_unique<BulleObstinee>(nullptr); };
  QHelpEvent demande(QEvent::ToolTip, QPoint(2, 2), WidgetQt(*autre).mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(&WidgetQt(*autre), &demande);
  // The cast proves that the window came from the factory given to the control and is not the
  // default one.
  ASSERT_NE(dynamic_cast<BulleObstinee*>(HintWindowCourante()), nullptr);
  QCoreApplication::sendEvent(&WidgetQt(Forme), &touche);
  EXPECT_NE(HintWindowCourante(), nullptr) << "its window keeps it";
  autre.reset();
  EXPECT_EQ(HintWindowCourante(), nullptr) << "control destroyed";
}

TEST_F(ControlesFixture, AfterTheReshowTimeOutTheHintIsAskedAgainWhereTheCursorIs) {
  Sonde.SetHint(u"Valeur");
  Sonde.SetShowHint(true);
  Sonde.ReaffichageHint = 30;
  QWidget& widget = WidgetQt(Sonde);
  const QPoint depart(12, 9), arrivee(40, 20);
  Envoyer(QHelpEvent(QEvent::ToolTip, depart, widget.mapToGlobal(depart)));
  ASSERT_NE(HintWindowCourante(), nullptr);
  // The events are simulated, so Qt has not marked the widget as being under the mouse; this
  // attribute is what underMouse() reads.
  widget.setAttribute(Qt::WA_UnderMouse, true);
  // The cursor goes back where it was: left over the place later tests' windows take, it
  // would make their controls hot.
  struct RemiseCurseur {
    // Read when the object is built, so it must be declared before the cursor is moved. The
    // destructor then restores the position even when a failed assertion leaves the test early.
    QPoint Avant = QCursor::pos();
    ~RemiseCurseur() { QCursor::setPos(Avant); }
  } remiseCurseur;
  // Both the real cursor and a move event give the new place, so the two sources agree when the
  // hint is asked for again.
  QCursor::setPos(widget.mapToGlobal(arrivee));
  Envoyer(QMouseEvent(QEvent::MouseMove, QPointF(arrivee), QPointF(widget.mapToGlobal(arrivee)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier));
  EXPECT_EQ(Sonde.PositionsHint.size(), 1u);  // not before the time-out
  bool expire = false;
  const auto garde = BoucleEssais().AjouterMinuterie(2000, [&] { expire = true; });
  BoucleEssais().ExecuterJusqua([&] { return Sonde.PositionsHint.size() == 2 || expire; });
  BoucleEssais().SupprimerMinuterie(garde);
  ASSERT_EQ(Sonde.PositionsHint.size(), 2u);
  // The second request carries the place the cursor moved to, not the 12, 9 of the first.
  EXPECT_EQ(Sonde.PositionsHint[1], (TPoint{40, 20}));
}

// Records the private messages it is given and runs the loop inside the first.
class ControlesMessages : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<unsigned> Recus;
  // Profondeur rises on entry and falls on exit, so ProfondeurMax goes above 1 only if a message
  // is delivered while another is being handled.
  int Profondeur = 0, ProfondeurMax = 0;

protected:
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override {
    ++Profondeur;
    ProfondeurMax = std::max(ProfondeurMax, Profondeur);
    Recus.push_back(AId);
    // The parameters follow from the identifier, so a mix-up between messages shows: message 2
    // must carry 20 and -2.
    EXPECT_EQ(AWParam, WPARAM{AId} * 10);
    EXPECT_EQ(ALParam, -LPARAM{AId});
    // The second message is already waiting at this point. Running the loop here would deliver it
    // inside the first if nothing prevented that.
    if (Recus.size() == 1) ControlesTraiter();
    --Profondeur;
  }
};

TEST(PostMessage, DeliversInOrderAfterTheHandlerNeverReentrantlyAndNothingToADestroyedControl) {
  auto controle = std::make_unique<ControlesMessages>(nullptr);
  // Posting from inside the loop shows that PostMessage only queues: nothing has arrived when the
  // handler ends.
  BoucleEssais().Poster([&] {
    PostMessage(*controle, 1, 10, -1);
    PostMessage(*controle, 2, 20, -2);
    EXPECT_TRUE(controle->Recus.empty());
  });
  ControlesTraiter();
  EXPECT_EQ(controle->Recus, (std::vector<unsigned>{1, 2}));
  EXPECT_EQ(controle->ProfondeurMax, 1);

  PostMessage(*controle, 3, 30, -3);
  // Destroyed while its message is still queued, so the next run of the loop has to drop that
  // message.
  controle.reset();
  ControlesTraiter();  // AddressSanitizer would catch a delivery to the freed control
}

TEST(TWinControl, AlignmentWithMarginsAndScaling) {
  TWinControl parent(nullptr);
  parent.SetBounds(0, 0, 200, 100);
  auto& bas = Creer<TGraphicControl>(parent);
  bas.SetHeight(20);
  bas.Margins().SetBounds(5, 0, 7, 1);
  bas.SetAlignWithMargins(true);
  bas.SetParent(&parent);
  bas.SetAlign(alBottom);
  // With margins of 5, 0, 7 and 1 in a parent of 200 x 100, the control spans 5 to 200 - 7 = 193
  // and ends at 100 - 1 = 99. Its height of 20 puts the top at 79.
  EXPECT_EQ(bas.BoundsRect(), Rect(5, 79, 193, 99));
  auto& client = Creer<TGraphicControl>(parent);
  client.SetParent(&parent);
  client.SetAlign(alClient);
  // The client area takes what the bottom control leaves, which ends at 79 because that control
  // has no top margin.
  EXPECT_EQ(client.BoundsRect(), Rect(0, 0, 200, 79));
  parent.SetHeight(60);
  // The new parent height is enough to align again: 60 - 1 = 59 at the bottom, 39 at the top.
  EXPECT_EQ(bas.BoundsRect(), Rect(5, 39, 193, 59));

  auto& libre = Creer<TGraphicControl>(parent);
  libre.SetParent(&parent);
  libre.SetBounds(10, 20, 30, 40);
  libre.ChangeScale(2, 1);
  // Position and size are both multiplied by 2 / 1: the corner goes to 20, 40 and the size to 60 x
  // 80, hence the edges at 80 and 120.
  EXPECT_EQ(libre.BoundsRect(), Rect(20, 40, 80, 120));
}

TEST(TScreen, AChangeOfResolutionRescalesTheForms) {
  TForm forme(nullptr);
  auto& enfant = Creer<TGraphicControl>(forme);
  enfant.SetParent(&forme);
  enfant.SetBounds(10, 20, 30, 40);
  const int avant = Screen().PixelsPerInch();
  Screen().SetPixelsPerInch(avant * 2);
  EXPECT_EQ(enfant.BoundsRect(), Rect(20, 40, 80, 120));
  // The screen is shared by the whole process, so the resolution must be put back for later tests.
  // Halving the doubled bounds also gives the first ones back exactly.
  Screen().SetPixelsPerInch(avant);
  EXPECT_EQ(enfant.BoundsRect(), Rect(10, 20, 40, 60));
}

TEST(TWinControl, SetFocusOnAHiddenControlRaises) {
  TForm forme(nullptr);
  auto& controle = Creer<TCustomControl>(forme);
  controle.SetParent(&forme);
  // The control itself is not hidden; its form has not been shown yet, and that is enough to
  // refuse the focus.
  EXPECT_FALSE(controle.CanFocus());
  EXPECT_THROW(controle.SetFocus(), EInvalidOperation);
  forme.Show();
  EXPECT_TRUE(controle.CanFocus());
}

}  // namespace
}  // namespace orv
