/*
 * Runs drags between two lists with a simulated mouse and checks what the lists hear, which cursor
 * and picture show, and when the drag object is freed. In the fixture, a press in A followed by a
 * long enough move makes OnStartDrag supply the object; lists under the mouse then get DragOver,
 * an accepted release brings DragDrop, and the source gets DoEndDrag last. Both lists write to one
 * Journal, so the order between them can be compared as a single sequence. Tests call Commencer
 * before they use Objet, which is set when the drag starts.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/DragObjectQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A drag object that says when it is freed and answers its own cursors,
// as the console's lists' objects do.
class ObjetGlisseEssai : public TDragControlObjectEx {
public:
  // Keeps a reference to the caller's flag, which must therefore outlive the object.
  ObjetGlisseEssai(TControl& AControl, bool& ALibere) : TDragControlObjectEx(AControl), FLibere(ALibere) {}
  // The flag lies outside the object, so it can still be read once the drag has freed it.
  ~ObjetGlisseEssai() override { FLibere = true; }
  // Falls back on the base class's answer until CurseursPropres is set. 39 and 38 then tell an
  // accepting target from a refusing one, and neither can be mistaken for crHandPoint or crNoDrop.
  TCursor GetDragCursor(bool AAccepted, int AX, int AY) override {
    if (!CurseursPropres) return TDragControlObjectEx::GetDragCursor(AAccepted, AX, AY);
    return AAccepted ? 39 : 38;
  }
  bool CurseursPropres = false;

private:
  bool& FLibere;
};

// A list that writes down what the drag tells it, and shows two images
// under the cursor: red with magenta (see-through) corners, then blue.
class ListeGlissee : public TCustomControl {
public:
  // The journal is held by reference and shared by the lists, so it must outlive them.
  ListeGlissee(TComponent* AOwner, std::string ANom, std::vector<std::string>& AJournal)
      : TCustomControl(AOwner), FNom(std::move(ANom)), FJournal(AJournal) {
    Images.SetWidth(20);
    Images.SetHeight(10);
    TBitmap rouge;
    rouge.SetSize(20, 10);
    rouge.Canvas().Brush().SetColor(clRed);
    rouge.Canvas().FillRect(Rect(0, 0, 20, 10));
    for (TPoint coin : {TPoint{0, 0}, TPoint{19, 0}, TPoint{0, 9}, TPoint{19, 9}})
      rouge.Canvas().SetPixels(coin.X, coin.Y, clFuchsia);
    // Pixels in the mask colour become see-through, here the four corners. The blue image below
    // contains none of that colour and so stays opaque right into its corners, which a test relies
    // on.
    Images.AddMasked(rouge, clFuchsia);
    TBitmap bleu;
    bleu.SetSize(20, 10);
    bleu.Canvas().Brush().SetColor(clBlue);
    bleu.Canvas().FillRect(Rect(0, 0, 20, 10));
    Images.AddMasked(bleu, clFuchsia);
    // Image 0 is the one shown at the start of a drag, with its hot spot at (2, 3).
    Images.SetDragImage(0, 2, 3);
  }

  // Refuses by default; the fixture turns it on for B alone, so A stands for a target that does
  // not want the drop.
  bool Accepte = false;
  TDragImageList Images;
  // The last drag object heard. Once the drag is over it has been freed, so the pointer serves for
  // comparison and must not be followed.
  TDragObject* Recu = nullptr;

  // Hears the drag object as each DragOver and DragDrop comes (its state; -1 for the drop).
  std::function<void(TDragObject& AObjet, int AEtat)> Noter;

  void DragOver(TDragObject& ASource, int AX, int AY, TDragState AState, bool& AAccept) override {
    // Indexed by the state's numeric value, so the order must be that of TDragState: enter, leave,
    // over.
    static const char* const kEtats[] = {"entre", "sort", "survole"};
    FJournal.push_back(FNom + " " + kEtats[AState]);
    Recu = &ASource;
    (void)AX;
    (void)AY;
    // The entry and the answer are both set before Noter runs, so they stand even when Noter
    // throws.
    AAccept = Accepte;
    if (Noter) Noter(ASource, AState);
  }
  void DragDrop(TDragObject& ASource, int AX, int AY) override {
    FJournal.push_back(FNom + " dépose " + std::to_string(AX) + "," + std::to_string(AY));
    Recu = &ASource;
    if (Noter) Noter(ASource, -1);
  }
  TDragImageList* GetDragImages() override { return &Images; }

protected:
  void DoEndDrag(TControl* ATarget, int, int) override {
    // A null target, or one that is not such a list, makes the cast give null and is written as
    // "-". The tests read that as a drag that ended without a drop.
    auto* cible = dynamic_cast<ListeGlissee*>(ATarget);
    FJournal.push_back(FNom + " fin " + (cible ? cible->FNom : std::string("-")));
  }

private:
  std::string FNom;
  std::vector<std::string>& FJournal;
};

// A shown form with two lists side by side: A, the source, and B, which
// takes what is dropped on it.
class Glissement : public testing::Test {
protected:
  void SetUp() override {
    Forme = std::make_unique<TForm>(nullptr);
    Forme->SetBounds(40, 40, 300, 140);
    A = new ListeGlissee(Forme.get(), "A", Journal);
    A->SetParent(Forme.get());
    A->SetBounds(10, 10, 100, 100);
    B = new ListeGlissee(Forme.get(), "B", Journal);
    B->SetParent(Forme.get());
    B->SetBounds(150, 10, 100, 100);
    B->Accepte = true;
    A->SetDragMode(dmAutomatic);
    // Creates a new object for each drag and keeps a plain pointer to it in Objet, so a test can
    // question the object while the drag runs.
    A->OnStartDrag = [this](TComponent&, TDragObject*& AObjet) {
      auto objet = std::make_unique<ObjetGlisseEssai>(*A, Libere);
      Objet = objet.get();
      AObjet = objet.release();  // the drag frees it
    };
    Forme->Show();
    TraiterEvenements();
  }
  // The switch for drag images is reset since it is not a member of the fixture and could reach
  // the next test. A drag still running is ended without a drop while the form and Libere exist. A
  // is null when a test has freed it.
  void TearDown() override {
    DefinirSansSupportDragImageList(false);
    if (A) A->EndDrag(false);
  }

  // Presses in A and moves past the threshold: the drag runs over A.
  void Commencer() {
    // Far enough from any earlier press not to make a double click.
    AvancerTemps(1000);
    // Moves 10 pixels across, past the threshold; a move of 3 by 2 pixels, as another test shows,
    // starts nothing.
    SimulerSouris(*A, ActionSouris::Appui, mbLeft, TPoint{20, 20});
    SimulerSouris(*A, ActionSouris::Deplacement, mbLeft, TPoint{30, 20});
    // A failed ASSERT leaves this helper but not the test that called it, which goes on.
    ASSERT_NE(DragObjetCourant(), nullptr);
  }
  // Goes from client to screen coordinates, in which DragPos and the edges of the picture are
  // given.
  static QPoint PointEcran(TControl& AControle, TPoint APoint) {
    return WidgetQt(AControle).mapToGlobal(QPoint(APoint.X, APoint.Y));
  }

  // Declared before Forme, so it is destroyed after it: the lists belong to the form and hold a
  // reference to this journal.
  std::vector<std::string> Journal;
  std::unique_ptr<TForm> Forme;
  ListeGlissee* A = nullptr;
  ListeGlissee* B = nullptr;
  // Can be followed only while a drag runs; afterwards it is good for comparison alone.
  ObjetGlisseEssai* Objet = nullptr;
  // Set by the object's destructor and not cleared by a new drag, so a test that runs two drags
  // resets it in between.
  bool Libere = false;
};

TEST_F(Glissement, OverBAndBackThenADropOnBHeardOnceAndTheObjectFreed) {
  Commencer();
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{25, 22});
  SimulerSouris(*A, ActionSouris::Deplacement, mbLeft, TPoint{40, 40});
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{30, 30});
  EXPECT_EQ(Objet->DragTarget(), B);
  EXPECT_TRUE(Objet->DragTargetAccepted());
  // DragPos is in screen coordinates, although the lists receive theirs relative to themselves.
  EXPECT_EQ(Objet->DragPos(), (TPoint{PointEcran(*B, {30, 30}).x(), PointEcran(*B, {30, 30}).y()}));
  EXPECT_TRUE(A->Dragging());
  SimulerSouris(*B, ActionSouris::Relache, mbLeft, TPoint{30, 30});
  // Going from one list to the other gives a leave and then an enter; a second move within B gives
  // "survole". The release comes at the last point reached, so it adds no move: B hears the leave,
  // then the drop, and A the end.
  EXPECT_EQ(Journal, (std::vector<std::string>{"A entre", "A sort", "B entre", "B survole", "B sort", "A entre",
                                               "A sort", "B entre", "B sort", "B dépose 30,30", "A fin B"}));
  // The lists hear the drag object the source gave.
  EXPECT_EQ(B->Recu, Objet);
  EXPECT_TRUE(Libere);
  EXPECT_FALSE(A->Dragging());
  EXPECT_EQ(DragObjetCourant(), nullptr);
  // The mouse is the controls' again.
  std::vector<std::string> avant = Journal;
  // Once the drag is over, a plain move over B must reach neither DragOver nor the journal.
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{40, 40});
  EXPECT_EQ(Journal, avant);
}

TEST_F(Glissement, TheTargetIsKnownAsItEntersAndTheEndSaysCancelledOrDropped) {
  std::vector<std::string> vus;
  B->Noter = [&](TDragObject& AObjet, int AEtat) {
    static const char* const kEtats[] = {"entre", "sort", "survole"};
    // The drop comes as -1, so it is told apart before the state is used as an index.
    vus.push_back(std::string(AEtat < 0 ? "dépose" : kEtats[AEtat]) + (AObjet.DragTarget() == B ? " B" : " ?") +
                  (AObjet.Cancelling() ? " annulé" : "") + (AObjet.Dropped() ? " déposé" : ""));
  };
  Commencer();
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  SimulerTouche(VK_ESCAPE);
  // DragTarget is already B while B hears the enter, and still B in the leave, where Cancelling is
  // set too.
  EXPECT_EQ(vus, (std::vector<std::string>{"entre B", "sort B annulé"}));
  vus.clear();
  Commencer();
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  SimulerSouris(*B, ActionSouris::Relache, mbLeft, TPoint{20, 20});
  // Dropped is already set in the leave that comes before the drop, so a list can tell this leave
  // from one caused by moving away.
  EXPECT_EQ(vus, (std::vector<std::string>{"entre B", "sort B déposé", "dépose B déposé"}));
}

TEST_F(Glissement, AHandlerThatRaisesGoesToTheApplicationAndTheDragRunsOn) {
  int erreurs = 0;
  // Counts the exceptions handed to the application's handler instead of letting them escape into
  // the test.
  TPorteeGestionnaireException portee([&](std::exception_ptr) { ++erreurs; });
  B->Noter = [](TDragObject&, int AEtat) {
    // Throws on the enter alone, so the moves that follow run normally and the count must stay at
    // 1.
    if (AEtat == dsDragEnter) throw Exception(u"refusé");
  };
  Commencer();
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  EXPECT_EQ(erreurs, 1);
  EXPECT_NE(DragObjetCourant(), nullptr);
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{24, 20});
  SimulerSouris(*B, ActionSouris::Relache, mbLeft, TPoint{24, 20});
  EXPECT_EQ(DragObjetCourant(), nullptr);
  // B had accepted before its handler threw, so the drop goes to it all the same.
  EXPECT_EQ(Journal.back(), "A fin B");
}

TEST_F(Glissement, EscapeOrTheRightButtonCancelsWithoutADrop) {
  for (const bool parEchap : {true, false}) {
    SCOPED_TRACE(parEchap ? "Échap" : "bouton droit");
    Journal.clear();
    // The fixture is set up once for both rounds, so the flag from the first would otherwise
    // satisfy the check in the second.
    Libere = false;
    Commencer();
    SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
    if (parEchap)
      SimulerTouche(VK_ESCAPE);
    else
      SimulerSouris(*B, ActionSouris::Appui, mbRight, TPoint{20, 20});
    // The list under the mouse is told that the drag leaves, no "dépose" follows, and the source
    // gets an end without a target.
    EXPECT_EQ(Journal, (std::vector<std::string>{"A entre", "A sort", "B entre", "B sort", "A fin -"}));
    EXPECT_TRUE(Libere);
    EXPECT_EQ(DragObjetCourant(), nullptr);
    // The release that follows neither drops nor starts anything.
    SimulerSouris(*B, ActionSouris::Relache, parEchap ? mbLeft : mbRight, TPoint{20, 20});
    // In this round the left button is still down after the right one was pressed and released, so
    // it needs a release of its own, which must not drop either.
    if (!parEchap) SimulerSouris(*B, ActionSouris::Relache, mbLeft, TPoint{20, 20});
    EXPECT_EQ(Journal.back(), "A fin -");
  }
}

TEST_F(Glissement, AReleaseBeforeTheThresholdIsAClickAndNoDrag) {
  AvancerTemps(1000);
  int clics = 0;
  A->OnClick = [&](TComponent&) { ++clics; };
  SimulerSouris(*A, ActionSouris::Appui, mbLeft, TPoint{20, 20});
  SimulerSouris(*A, ActionSouris::Deplacement, mbLeft, TPoint{23, 22});
  // Dragging is true as soon as the press is waiting for the threshold, while the drag object
  // exists only once it is passed.
  EXPECT_TRUE(A->Dragging());
  EXPECT_EQ(DragObjetCourant(), nullptr);
  SimulerSouris(*A, ActionSouris::Relache, mbLeft, TPoint{23, 22});
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(A->Dragging());
  // Empty also means that A heard no end: a drag that has not started has none to announce.
  EXPECT_TRUE(Journal.empty());
}

TEST_F(Glissement, TheCursorIsTheDragObjectsAnswerAndComesBackAfter) {
  // The base GetDragCursor answers this cursor over a list that accepts, and crNoDrop over one
  // that refuses.
  A->SetDragCursor(crHandPoint);
  Commencer();
  // Over A, which refuses: no drop here.
  EXPECT_EQ(CurseurGlissement(), crNoDrop);
  EXPECT_EQ(Screen().Cursor(), crNoDrop);
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  EXPECT_EQ(CurseurGlissement(), crHandPoint);
  Objet->CurseursPropres = true;
  // The object is asked for its cursor as the mouse moves, so one pixel is enough to bring in the
  // new answer.
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{21, 20});
  EXPECT_EQ(CurseurGlissement(), 39);
  SimulerSouris(*A, ActionSouris::Deplacement, mbLeft, TPoint{21, 20});
  EXPECT_EQ(CurseurGlissement(), 38);
  SimulerTouche(VK_ESCAPE);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

// The colour of the follower window's picture at (AX, AY), alpha included.
QRgb PixelFenetreGlissee(int AX, int AY) {
  QWidget* fenetre = FenetreImageGlissee();
  // The value given without a window has an alpha of 222, so it meets neither the checks for an
  // opaque pixel nor those for a see-through one.
  if (!fenetre) return 0xDEADBEEF;
  // The conversion to ARGB32 gives colours not multiplied by alpha, comparable directly with
  // qRgba.
  return fenetre->grab().toImage().convertToFormat(QImage::Format_ARGB32).pixel(AX, AY);
}

TEST_F(Glissement, TheFirstImageFollowsTheCursorAndIsReplacedAtOnce) {
  TDragImageList autre;
  EXPECT_FALSE(autre.DefinirImageCurseur(0, 0, 0)) << "no drag runs";
  Commencer();
  ASSERT_TRUE(ImageGlisseeVisible());
  QWidget* fenetre = FenetreImageGlissee();
  // The picture's window must not take the activation from the form when it appears.
  EXPECT_TRUE(fenetre->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(fenetre->isActiveWindow());
  const QPoint curseur = PointEcran(*A, {30, 20});
  // The first image, its hot spot (2, 3) on the cursor, its corners see-through.
  EXPECT_EQ(BordsImageGlissee(), Rect(curseur.x() - 2, curseur.y() - 3, curseur.x() + 18, curseur.y() + 7));
  EXPECT_EQ(PixelFenetreGlissee(5, 5), qRgba(255, 0, 0, 255));
  EXPECT_EQ(qAlpha(PixelFenetreGlissee(0, 0)), 0);
  EXPECT_EQ(qAlpha(PixelFenetreGlissee(19, 9)), 0);
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  const QPoint surB = PointEcran(*B, {20, 20});
  EXPECT_EQ(BordsImageGlissee().Left, surB.x() - 2);

  // The second image, below and right of the cursor, before any move.
  EXPECT_TRUE(A->Images.DefinirImageCurseur(1, -5, -5));
  EXPECT_EQ(PixelFenetreGlissee(0, 0), qRgba(0, 0, 255, 255));
  EXPECT_EQ(BordsImageGlissee().Left, surB.x() + 5);
  EXPECT_EQ(BordsImageGlissee().Top, surB.y() + 5);
  // The list holds images 0 and 1, so index 2 is refused.
  EXPECT_FALSE(A->Images.DefinirImageCurseur(2, 0, 0)) << "no such image";

  // A list hides the image while it paints under it.
  Objet->HideDragImage();
  EXPECT_FALSE(ImageGlisseeVisible());
  Objet->ShowDragImage();
  EXPECT_TRUE(ImageGlisseeVisible());
  SimulerSouris(*B, ActionSouris::Relache, mbLeft, TPoint{20, 20});
  // The end of the drag removes the window altogether; hiding it would not be enough for this
  // check.
  EXPECT_EQ(FenetreImageGlissee(), nullptr);
}

TEST_F(Glissement, WithoutDragImagesNoWindowShowsAndOnlyTheCursorTellsTheState) {
  // Set before the drag starts, since the picture's window would otherwise appear with it;
  // TearDown sets it back.
  DefinirSansSupportDragImageList(true);
  Commencer();
  Objet->CurseursPropres = true;
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  EXPECT_EQ(FenetreImageGlissee(), nullptr);
  EXPECT_FALSE(ImageGlisseeVisible());
  // Refused although a drag runs and image 1 exists, in contrast to the test with images.
  EXPECT_FALSE(A->Images.DefinirImageCurseur(1, 0, 0));
  EXPECT_EQ(FenetreImageGlissee(), nullptr);
  EXPECT_EQ(CurseurGlissement(), 39);
  SimulerSouris(*A, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  EXPECT_EQ(CurseurGlissement(), 38);
  SimulerSouris(*A, ActionSouris::Relache, mbLeft, TPoint{20, 20});
  // A does not accept, so a release over it ends the drag without a drop.
  EXPECT_EQ(Journal.back(), "A fin -");
}

TEST_F(Glissement, ATargetOrASourceFreedDuringTheDragEndsItCleanly) {
  Commencer();
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  delete B;
  B = nullptr;
  // The drag must forget a target that is freed, or the next move would tell a list that no longer
  // exists that it is being left.
  EXPECT_EQ(Objet->DragTarget(), nullptr);
  SimulerSouris(*A, ActionSouris::Relache, mbLeft, TPoint{20, 20});
  EXPECT_EQ(Journal.back(), "A fin -");
  // Nothing more to the freed list; the release, away from the last point, moves over A first.
  EXPECT_EQ(Journal, (std::vector<std::string>{"A entre", "A sort", "B entre", "A entre", "A sort", "A fin -"}));
  EXPECT_TRUE(Libere);

  // The source goes: the drag ends without a word to it; the list under the
  // cursor hears it leave, cancelled.
  B = new ListeGlissee(Forme.get(), "B", Journal);
  B->SetParent(Forme.get());
  B->SetBounds(150, 10, 100, 100);
  TraiterEvenements();
  Libere = false;
  Commencer();
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  bool annule = false;
  B->Noter = [&](TDragObject& AObjet, int AEtat) {
    if (AEtat == dsDragLeave) annule = AObjet.Cancelling();
  };
  // The drag must end within the delete itself: the checks below run with no event in between.
  delete A;
  // TearDown tests this pointer before it ends a drag, so it must not keep the freed address.
  A = nullptr;
  EXPECT_EQ(DragObjetCourant(), nullptr);
  EXPECT_TRUE(Libere);
  EXPECT_TRUE(annule);
}

TEST(GlissementSansObjet, WithoutAnObjectOfItsOwnTheDragCarriesTheControl) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 200, 100);
  // Both controls are local variables declared after the form, so they are destroyed before it.
  TCustomControl source(&forme);
  source.SetParent(&forme);
  source.SetBounds(0, 0, 100, 100);
  TCustomControl cible(&forme);
  cible.SetParent(&forme);
  cible.SetBounds(100, 0, 100, 100);
  TControl* porte = nullptr;
  TControl* fin = nullptr;
  cible.OnDragOver = [](TComponent&, TDragObject&, int, int, TDragState, bool&) {};
  cible.OnDragDrop = [&](TComponent&, TDragObject& ASource, int, int) {
    // The cast succeeds only if the drag carries an object of the kind made around a control;
    // porte stays null otherwise.
    if (auto* c = dynamic_cast<TDragControlObject*>(&ASource)) porte = c->Control();
  };
  source.OnEndDrag = [&](TComponent&, TControl* ACible, int, int) { fin = ACible; };
  forme.Show();
  TraiterEvenements();
  SimulerSouris(source, ActionSouris::Appui, mbLeft, TPoint{10, 10});
  // Starts the drag at once, with no threshold to pass. No OnStartDrag is set, so the object is
  // one the toolkit supplies itself.
  source.BeginDrag(true);
  EXPECT_NE(DragObjetCourant(), nullptr);
  SimulerSouris(cible, ActionSouris::Deplacement, mbLeft, TPoint{10, 10});
  // An OnDragOver that says nothing accepts.
  EXPECT_TRUE(DragObjetCourant()->DragTargetAccepted());
  SimulerSouris(cible, ActionSouris::Relache, mbLeft, TPoint{10, 10});
  EXPECT_EQ(porte, &source);
  EXPECT_EQ(fin, &cible);
}

}  // namespace
}  // namespace orv
