/*
 * Tests the services the application shares between its windows: mouse filters, input observers,
 * exception handlers, cursors, hints, top-level windows and file drops. Most tests use Services, a
 * shown form with two Cible controls that log what reaches them, and drive it by simulated input
 * or by tasks posted to the test loop. Application and Screen outlive a test, so filters,
 * handlers, cursors and monitors set on them are taken back afterwards. The remaining tests feed
 * byte buffers straight to the cursor file, URI list and WM_CLASS readers.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/FenetresEtrangeres.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/ObservateursSaisie.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/ServicesApplicationQt.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A control that writes down its presses, clicks and dropped files.
class Cible : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  std::vector<std::string> Journal;
  std::vector<String> Deposes;
  TShiftState EtatDepot;
  TPoint PointDepot;

protected:
  void MouseDown(TMouseButton, TShiftState, int, int) override { Journal.push_back("appui"); }
  void Click() override {
    Journal.push_back("clic");
    // The inherited call is what runs OnClick, which the exception tests use to throw from a
    // click.
    TCustomControl::Click();
  }
  bool FichiersEntrent(const std::vector<String>&, TShiftState, TPoint, TEffetDepot&) override {
    Journal.push_back("entrent");
    return true;
  }
  bool FichiersDeposes(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                       TEffetDepot& AEffet) override {
    Journal.push_back("déposés");
    Deposes = AFichiers;
    EtatDepot = AShift;
    PointDepot = APoint;
    // Both the effect and the returned value are answers to the caller: the drop is taken, as a
    // link.
    AEffet = dcLink;
    return true;
  }
  void FichiersSortent() override { Journal.push_back("sortent"); }
};

// A filter that swallows what happens on one control and notes all it sees.
class FiltreEssai : public TFiltreSouris {
public:
  // Null swallows nothing: events are then recorded and let through.
  TControl* Avaler = nullptr;
  std::vector<TEvenementFiltreSouris> Vus;
  // Runs in the middle of filtering, so that a test can change the list of filters while it is
  // being walked.
  std::function<void()> PendantFiltrage;
  bool Filtrer(const TEvenementFiltreSouris& AEvenement) override {
    Vus.push_back(AEvenement);
    if (PendantFiltrage) PendantFiltrage();
    // The null test matters when Avaler is null too: a press in a menu has no control, and plain
    // equality would swallow it.
    return AEvenement.Controle != nullptr && AEvenement.Controle == Avaler;
  }
};

// A shown form with two controls side by side, A and B.
class Services : public testing::Test {
protected:
  void SetUp() override {
    Forme = std::make_unique<TForm>(nullptr);
    Forme->SetBounds(40, 40, 240, 120);
    A = new Cible(Forme.get());
    A->SetParent(Forme.get());
    A->SetBounds(10, 10, 100, 80);
    B = new Cible(Forme.get());
    B->SetParent(Forme.get());
    B->SetBounds(120, 10, 100, 80);
    Forme->Show();
    TraiterEvenements();
  }
  // Withdraws the filter before its object dies with the fixture. It also runs after tests that
  // never added the filter or have already removed it.
  void TearDown() override { Application()->RetirerFiltreSouris(Filtre); }
  std::unique_ptr<TForm> Forme;
  Cible* A = nullptr;
  Cible* B = nullptr;
  FiltreEssai Filtre;
};

TEST_F(Services, AFilterSwallowsThePressesOnOneControlAndLetsTheOthersPass) {
  // A swallowed press leaves B without "appui" and without "clic", since the control never saw the
  // button go down.
  Filtre.Avaler = B;
  Application()->AjouterFiltreSouris(Filtre);
  SimulerClic(*B, TPoint{5, 5});
  EXPECT_TRUE(B->Journal.empty());
  SimulerClic(*A, TPoint{5, 5});
  EXPECT_EQ(A->Journal, (std::vector<std::string>{"appui", "clic"}));
  // A left release is not filtered; right and middle releases are.
  SimulerClic(*A, TPoint{5, 5}, mbRight);
  std::vector<std::string> vus;
  // Writes each event as button, direction and control, such as "d relâche A" for the right button
  // released on A, so that one comparison covers the order and the content.
  for (const auto& e : Filtre.Vus)
    vus.push_back(std::string(e.Bouton == mbLeft ? "g" : "d") + (e.Relache ? " relâche" : " appui") +
                  (e.Controle == A   ? " A"
                   : e.Controle == B ? " B"
                                     : " ?"));
  EXPECT_EQ(vus, (std::vector<std::string>{"g appui B", "g appui A", "d appui A", "d relâche A"}));
  EXPECT_FALSE(Filtre.Vus[0].Menu);
  const QPoint global = WidgetQt(*B).mapToGlobal(QPoint(5, 5));
  EXPECT_EQ(Filtre.Vus[0].PointEcran, (TPoint{global.x(), global.y()}));
}

TEST_F(Services, FiltersAddedOrRemovedWhileFilteringTakeEffectSafely) {
  FiltreEssai second;
  Filtre.PendantFiltrage = [&] {
    // Filtre was added first and so is called first; it removes the filter still waiting for this
    // same press, then itself. The second must not be called any more, and the press still reaches
    // A because nothing swallowed it.
    Application()->RetirerFiltreSouris(second);
    Application()->RetirerFiltreSouris(Filtre);
  };
  Application()->AjouterFiltreSouris(Filtre);
  Application()->AjouterFiltreSouris(second);
  SimulerClic(*A, TPoint{5, 5});
  EXPECT_EQ(Filtre.Vus.size(), 1u);
  EXPECT_TRUE(second.Vus.empty());
  EXPECT_EQ(A->Journal, (std::vector<std::string>{"appui", "clic"}));
}

TEST_F(Services, APressInAnOpenMenuIsReportedWithTheMenuFlag) {
  Application()->AjouterFiltreSouris(Filtre);
  QMenu menu;
  menu.addAction(QStringLiteral("Ouvrir"));
  menu.popup(QPoint(60, 60));
  TraiterEvenements();
  ASSERT_TRUE(menu.isVisible());
  // As the window system delivers it: spontaneous, through the application.
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(menu.mapToGlobal(QPoint(10, 10))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&menu, &appui);
  ASSERT_FALSE(Filtre.Vus.empty());
  // The last event is the one checked, as showing the menu may have produced earlier ones.
  EXPECT_TRUE(Filtre.Vus.back().Menu);
  EXPECT_EQ(Filtre.Vus.back().Controle, nullptr);
  bool menuListe = false;
  // While open, the menu must also be listed among the top-level windows, under the kind "#32768"
  // and not as a control.
  for (const TFenetrePremierNiveau& f : FenetresPremierNiveau())
    if (f.Genre == u"#32768") menuListe = true;
  EXPECT_TRUE(menuListe);
  menu.hide();
}

TEST_F(Services, TheWindowAtAScreenPointIsTheMenuOverTheFormThenTheFormThenNone) {
  // The form measures 240 by 120, so (200, 100) lies inside it and (-20, -20) outside.
  const TPoint dansForme = Forme->ClientToScreen(TPoint{200, 100});
  std::optional<TFenetrePremierNiveau> fenetre = FenetrePremierNiveauEn(dansForme);
  ASSERT_TRUE(fenetre.has_value());
  EXPECT_EQ(fenetre->Controle, Forme.get());
  EXPECT_FALSE(FenetrePremierNiveauEn(Forme->ClientToScreen(TPoint{-20, -20})).has_value());
  QMenu menu;
  menu.addAction(QStringLiteral("Ouvrir"));
  // Opened 5 pixels up and left of the point, so that the menu covers it and must win over the
  // form beneath.
  menu.popup(QPoint(dansForme.X - 5, dansForme.Y - 5));
  TraiterEvenements();
  ASSERT_TRUE(menu.isVisible());
  fenetre = FenetrePremierNiveauEn(dansForme);
  ASSERT_TRUE(fenetre.has_value());
  EXPECT_EQ(fenetre->Genre, u"#32768");
  EXPECT_EQ(fenetre->Controle, nullptr);
  menu.hide();
}

TEST_F(Services, AnExceptionOfAClickReachesTheHandlerOnTopAndTheLoopGoesOn) {
  int bas = 0;
  std::vector<std::string> haut;
  Application()->OnException = [&](TComponent&, std::exception_ptr) { ++bas; };
  A->OnClick = [](TComponent&) { throw EConvertError(u"valeur refusée"); };
  {
    // Handlers stack up: this one is on top for as long as the scope lasts, so OnException,
    // counted in bas, hears nothing until the closing brace.
    TPorteeGestionnaireException portee([&](std::exception_ptr AException) {
      try {
        std::rethrow_exception(AException);
      } catch (const Exception& x) {
        haut.push_back(UTF8Encode(x.Message()));
      }
    });
    SimulerClic(*A, TPoint{5, 5});
    EXPECT_EQ(haut, (std::vector<std::string>{"valeur refusée"}));
    EXPECT_EQ(bas, 0);
  }
  // The scope ended: the bottom handler takes the next one; silent aborts
  // reach nobody. (Clicks apart in time: no double click.)
  AvancerTemps(1000);
  SimulerClic(*A, TPoint{5, 5});
  EXPECT_EQ(bas, 1);
  A->OnClick = [](TComponent&) { throw EAbort(u""); };
  AvancerTemps(1000);
  SimulerClic(*A, TPoint{5, 5});
  EXPECT_EQ(bas, 1);
  // The handler refers to the local bas and must not stay on the application after the test.
  Application()->OnException = nullptr;
  // The loop still runs its tasks and the controls their clicks.
  bool tache = false;
  BoucleEssais().Poster([&] { tache = true; });
  Application()->HandleMessage();
  EXPECT_TRUE(tache);
}

TEST_F(Services, HandleMessageWaitsForAnEventAndHandsALoopTaskExceptionToTheHandler) {
  int pris = 0;
  TPorteeGestionnaireException portee([&](std::exception_ptr) { ++pris; });
  // A standard exception and not one of the library's own: the handler must get both kinds.
  BoucleEssais().Poster([] { throw std::runtime_error("tâche"); });
  Application()->HandleMessage();
  EXPECT_EQ(pris, 1);
  // A timer due later ends the wait.
  bool fait = false;
  // HandleMessage can return for some other event before the timer is due, hence the loop until
  // the flag is set.
  BoucleEssais().AjouterMinuterie(5, [&] { fait = true; });
  while (!fait) Application()->HandleMessage();
  EXPECT_TRUE(fait);
}

TEST_F(Services, ALoopTaskFailingDuringAModalRunOrProcessMessagesReachesTheHandlerAndTheRunGoesOn) {
  std::vector<std::string> pris;
  TPorteeGestionnaireException portee([&](std::exception_ptr AException) {
    try {
      std::rethrow_exception(AException);
    } catch (const std::exception& x) {
      pris.push_back(x.what());
    }
  });
  TForm dialogue(nullptr);
  dialogue.SetBounds(60, 60, 160, 100);
  bool modalePendant = false;
  // Both tasks are posted before ShowModal and so run inside its loop. The first throws; the
  // second must still run, since it alone sets the result that closes the dialog. Were the
  // exception to end the loop's work, ShowModal would not return mrOk.
  BoucleEssais().Poster([] { throw std::runtime_error("minuterie"); });
  BoucleEssais().Poster([&] {
    modalePendant = dialogue.EstModale() && dialogue.Visible();
    dialogue.SetModalResult(mrOk);
  });
  EXPECT_EQ(dialogue.ShowModal(), mrOk);
  EXPECT_EQ(pris, (std::vector<std::string>{"minuterie"}));
  EXPECT_TRUE(modalePendant);

  bool suivante = false;
  BoucleEssais().Poster([] { throw std::runtime_error("traitement"); });
  BoucleEssais().Poster([&] { suivante = true; });
  Application()->ProcessMessages();
  EXPECT_EQ(pris, (std::vector<std::string>{"minuterie", "traitement"}));
  // The following task is checked after a second call, so it may run in the same pass as the
  // failing one or in the next.
  Application()->ProcessMessages();
  EXPECT_TRUE(suivante);
}

TEST_F(Services, AnExceptionOfAKeyHandlerReachesTheHandlerOnTopAndTheNextKeyStillArrives) {
  std::vector<std::string> pris;
  TPorteeGestionnaireException portee([&](std::exception_ptr AException) {
    try {
      std::rethrow_exception(AException);
    } catch (const Exception& x) {
      pris.push_back(UTF8Encode(x.Message()));
    }
  });
  int touches = 0;
  A->OnKeyDown = [&](TComponent&, Word&, TShiftState) {
    // The first key alone throws; the second shows that the failure has not cut the control off
    // from the keyboard.
    if (++touches == 1) throw EConvertError(u"touche refusée");
  };
  A->SetFocus();
  // Keys go to the focused control, so the focus must have settled on A before they are simulated.
  TraiterEvenements();
  SimulerTouche(VK_F1);
  SimulerTouche(VK_F1);
  EXPECT_EQ(touches, 2);
  EXPECT_EQ(pris, (std::vector<std::string>{"touche refusée"}));
}

// Notes the kinds of input it hears, and the last one.
class ObservateurEssai : public IObservateurSaisie {
public:
  std::vector<TGenreSaisie> Genres;
  TEvenementSaisie Dernier;
  void SurSaisie(const TEvenementSaisie& AEvenement) override {
    // Repeats in a row are kept once: the press and the release of a click are both gsBoutonSouris
    // and leave a single entry, while Dernier still takes the latest event.
    if (Genres.empty() || Genres.back() != AEvenement.Genre) Genres.push_back(AEvenement.Genre);
    Dernier = AEvenement;
  }
};

TEST_F(Services, KeysButtonsMovesAndWheelTurnsReachTheInputObserversWithTheirScreenPoint) {
  ObservateurEssai observateur;
  {
    TInscriptionObservateurSaisie inscription(observateur);
    A->SetFocus();
    TraiterEvenements();
    // Forgets whatever the change of focus let through, so that the list holds the key alone.
    observateur.Genres.clear();
    SimulerTouche(VK_F1);
    EXPECT_EQ(observateur.Genres, (std::vector<TGenreSaisie>{gsToucheEnfoncee, gsToucheRelachee}));

    observateur.Genres.clear();
    SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{7, 9});
    ASSERT_EQ(observateur.Genres, (std::vector<TGenreSaisie>{gsMouvementSouris}));
    const QPoint global = WidgetQt(*B).mapToGlobal(QPoint(7, 9));
    EXPECT_EQ(observateur.Dernier.PointEcran, (TPoint{global.x(), global.y()}));

    observateur.Genres.clear();
    SimulerClic(*A, TPoint{5, 5}, mbRight);
    SimulerMolette(*A, 120, TPoint{6, 6});
    // A move may come before the press when the pointer was elsewhere.
    std::erase(observateur.Genres, gsMouvementSouris);
    EXPECT_EQ(observateur.Genres, (std::vector<TGenreSaisie>{gsBoutonSouris, gsMolette}));
    const QPoint molette = WidgetQt(*A).mapToGlobal(QPoint(6, 6));
    // The wheel turn came last, so Dernier holds its point and not that of the click.
    EXPECT_EQ(observateur.Dernier.PointEcran, (TPoint{molette.x(), molette.y()}));
  }
  // Once its registration ends it hears nothing more.
  observateur.Genres.clear();
  SimulerTouche(VK_F1);
  EXPECT_TRUE(observateur.Genres.empty());
}

// A cursor file of one image: directory, entry with the hot spot, PNG.
TBytes FichierCurseur(int AX, int AY, int ATaille) {
  TPngImage png;
  png.SetSize(ATaille, ATaille);
  TBytesStream flux;
  png.SaveToStream(flux);
  TBytes image = flux.Bytes();
  TBytes f{0, 0, 2, 0, 1, 0};
  // Writes 16 bits, low byte first; the 32-bit size and offset are written as two such words, low
  // word first.
  auto mot = [&](uint32_t AValeur) {
    f.push_back(static_cast<uint8_t>(AValeur));
    f.push_back(static_cast<uint8_t>(AValeur >> 8));
  };
  f.push_back(static_cast<uint8_t>(ATaille));
  f.push_back(static_cast<uint8_t>(ATaille));
  f.push_back(0);
  f.push_back(0);
  mot(static_cast<uint32_t>(AX));
  mot(static_cast<uint32_t>(AY));
  mot(static_cast<uint32_t>(image.size()));
  mot(static_cast<uint32_t>(image.size() >> 16));
  // The image starts after the 6 bytes of the directory and the 16 of its single entry: 22.
  mot(22);
  mot(0);
  f.insert(f.end(), image.begin(), image.end());
  return f;
}

TEST(Curseurs, ACursorResourceGivesItsHotSpotAndAMissingOneTheDefault) {
  // Static so that the bytes outlive the test: the declaration made from them is not withdrawn at
  // its end.
  static const TBytes fichier = FichierCurseur(3, 5, 32);
  const TRessourceIntegree ressources[] = {{u"CURSOR", u"CURSEURESSAI", 0, fichier}};
  DeclarerRessourcesModule(HInstance(), ressources);
  EXPECT_FALSE(ChargerCurseurRessource(HInstance(), u"ABSENT").has_value());
  // Before a cursor is defined under 25 there is no image, and Qt gets the plain arrow.
  EXPECT_EQ(Screen().Cursors(25).Image, nullptr);
  EXPECT_EQ(CurseurQt(25).shape(), Qt::ArrowCursor);
  const auto curseur = ChargerCurseurRessource(HInstance(), u"CURSEURESSAI");
  ASSERT_TRUE(curseur.has_value());
  Screen().DefinirCurseur(25, *curseur);
  const QCursor qt = CurseurQt(25);
  EXPECT_EQ(qt.shape(), Qt::BitmapCursor);
  EXPECT_EQ(qt.hotSpot(), QPoint(3, 5));
  EXPECT_EQ(qt.pixmap().size(), QSize(32, 32));
  // An empty cursor frees number 25 again for the tests that share the screen object.
  Screen().DefinirCurseur(25, TCurseurEcran{});
}

TEST(Curseurs, MalformedCursorFilesAreRefused) {
  const TBytes bon = FichierCurseur(3, 5, 16);
  struct Cas {
    const char* Nom;
    size_t Place;
    uint8_t Octet;
  };
  // Each case changes one byte of a good file. The hot spot at 16 is just outside an image 16
  // wide, whose columns end at 15; the width 17 contradicts the PNG; and an offset of 200 in place
  // of 22 pushes the image's end 178 bytes past the file's.
  const Cas cas[] = {{"type icône", 2, 1},
                     {"deux images", 4, 2},
                     {"point chaud hors de l'image", 10, 16},
                     {"largeur fausse", 6, 17},
                     {"image hors du fichier", 18, 200}};
  for (const Cas& c : cas) {
    TBytes f = bon;
    f[c.Place] = c.Octet;
    EXPECT_THROW(LireFichierCurseur(f), EInvalidGraphic) << c.Nom;
  }
  // One byte short of the 22 that come before the image.
  EXPECT_THROW(LireFichierCurseur(std::span<const uint8_t>(bon.data(), 21)), EInvalidGraphic);
  // The unchanged file still reads, so the refusals above come from the changed byte.
  EXPECT_EQ(LireFichierCurseur(bon).PointChaud, (TPoint{3, 5}));
}

TEST_F(Services, TheScreenCursorOverridesEveryWindowUntilSetBackToDefault) {
  A->SetCursor(crHandPoint);
  Screen().SetCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen().SetCursor(crDrag);
  // Two cursors were set, yet one return to the default must clear the override. Qt stacks its
  // override cursors, so the second has to replace the first and not be pushed on top of it.
  Screen().SetCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The control's own cursor was covered, not changed.
  EXPECT_EQ(WidgetQt(*A).cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

// A hint window of a fixed size.
class BulleFixe : public THintWindow {
public:
  using THintWindow::THintWindow;
  // Takes no account of the text or the width allowed, so that the expected positions do not
  // depend on fonts.
  TRect CalcHintRect(int, StringView, void*) override { return Rect(0, 0, 100, 40); }
};

TEST_F(Services, AHintWindowClassSetsTheSizeOfTheHintUnderTheCursor) {
  THintInfo info;
  info.HintControl = A;
  info.HintStr = u"Salle";
  // A factory and not an object: a new window can be made for every hint shown.
  info.HintWindowClass = [] { return std::make_unique<BulleFixe>(nullptr); };
  String vu;
  Application()->OnShowHint = [&](String& AHint, bool&, THintInfo&) {
    // The handler sees the control's text first and may change it; the window must carry the
    // changed one.
    vu = AHint;
    AHint = u"Salle 12";
  };
  AfficherHintApplication(info, TPoint{200, 300});
  Application()->OnShowHint = nullptr;
  THintWindow* bulle = HintWindowCourante();
  ASSERT_NE(dynamic_cast<BulleFixe*>(bulle), nullptr);
  EXPECT_EQ(vu, u"Salle");
  EXPECT_EQ(bulle->Caption(), u"Salle 12");
  EXPECT_EQ(bulle->Width(), 100);
  EXPECT_EQ(bulle->Height(), 40);
  EXPECT_EQ(bulle->Left(), 200);
  EXPECT_GT(bulle->Top(), 300);
  EXPECT_TRUE(WidgetQt(*bulle).isVisible());
  // A hint must not take the activation away from the form the user is working in.
  EXPECT_TRUE(WidgetQt(*bulle).testAttribute(Qt::WA_ShowWithoutActivating));
  Application()->CancelHint();
  EXPECT_EQ(HintWindowCourante(), nullptr);
  // Refused by the application: nothing shows.
  Application()->OnShowHint = [](String&, bool& ACanShow, THintInfo&) { ACanShow = false; };
  AfficherHintApplication(info, TPoint{200, 300});
  Application()->OnShowHint = nullptr;
  EXPECT_EQ(HintWindowCourante(), nullptr);
}

// The hint stays whole inside the work area of the cursor's monitor: a
// panel at the bottom of the first monitor, one at the top of the second.
TEST_F(Services, TheHintStaysInsideTheWorkAreaAtEveryEdge) {
  // The first work area ends at y = 560, 40 above the monitor's bottom; the second starts at x =
  // 800 and y = 30.
  RemplacerMoniteurs(std::vector<TDescriptionMoniteur>{{Rect(0, 0, 800, 600), Rect(0, 0, 800, 560), 96, true},
                                                       {Rect(800, 0, 1824, 768), Rect(800, 30, 1824, 768), 96, false}});
  THintInfo info;
  info.HintControl = A;
  info.HintStr = u"Salle";
  info.HintWindowClass = [] { return std::make_unique<BulleFixe>(nullptr); };
  struct Cas {
    TPoint Curseur;
    TPoint Attendu;
  };
  // The hint is 100 by 40 and goes 20 below the cursor. At (300, 550) it would end at 570 + 40 =
  // 610, past 560, so it goes above: 550 - 40 = 510. At x = 790 it is moved left to 800 - 100 =
  // 700. At (810, 0) it would start at 20, and the work area brings it down to 30.
  const Cas cas[] = {
      {{200, 300}, {200, 320}},   // room everywhere: below the cursor
      {{790, 100}, {700, 120}},   // right edge
      {{-6, 100}, {0, 120}},      // left edge
      {{300, 550}, {300, 510}},   // above the bottom panel: over the cursor
      {{795, 555}, {700, 515}},   // bottom right corner
      {{810, 0}, {810, 30}},      // under the top panel of the second monitor
      {{1820, 760}, {1724, 720}}  // its bottom right corner
  };
  for (const Cas& c : cas) {
    AfficherHintApplication(info, c.Curseur);
    THintWindow* bulle = HintWindowCourante();
    ASSERT_NE(bulle, nullptr);
    EXPECT_EQ((TPoint{bulle->Left(), bulle->Top()}), c.Attendu) << c.Curseur.X << ", " << c.Curseur.Y;
  }
  Application()->CancelHint();
  // Gives up the two invented monitors, which later tests would otherwise see.
  RemplacerMoniteurs(std::nullopt);
}

TEST_F(Services, ADropOfTwoFilesReachesTheControlWithBothNames) {
  // The names are just passed along: the test creates neither file, and one name holds a space.
  const std::vector<String> chemins{u"/tmp/orvalis-existe-pas/a.csv", u"/tmp/b c.txt"};
  // A control that does not take files hears nothing.
  EXPECT_FALSE(SimulerDepotFichiers(*A, chemins, TPoint{4, 6}));
  EXPECT_TRUE(A->Journal.empty());
  A->AccepterFichiersDeposes(true);
  EXPECT_TRUE(SimulerDepotFichiers(*A, chemins, TPoint{4, 6}, {ssCtrl, ssLeft}));
  EXPECT_EQ(A->Journal, (std::vector<std::string>{"entrent", "déposés"}));
  EXPECT_EQ(A->Deposes, chemins);
  EXPECT_TRUE(A->EtatDepot.Contient(ssCtrl));
  EXPECT_TRUE(A->EtatDepot.Contient(ssLeft));
  EXPECT_EQ(A->PointDepot, (TPoint{4, 6}));
  A->Journal.clear();
  // The last argument makes the drag leave without dropping, so the control hears "sortent" in
  // place of "déposés" and the call returns false.
  EXPECT_FALSE(SimulerDepotFichiers(*A, chemins, TPoint{4, 6}, {ssLeft}, false));
  EXPECT_EQ(A->Journal, (std::vector<std::string>{"entrent", "sortent"}));
}

TEST(ListeUri, OnlyLocalFilesOfBoundedNamesAreKept) {
  // With its leading slash this path has 2048 characters and is dropped; the next, one shorter at
  // 2047, is kept. The limit therefore lies between the two.
  const std::string longNom = "file:///" + std::string(2047, 'x');
  const std::string justeNom = "file:///" + std::string(2046, 'x');
  const std::string liste = "# commentaire\r\nfile:///tmp/a%20b.csv\r\nhttp://exemple.test/c.csv\r\n" + longNom +
                            "\r\n" + justeNom +
                            "\r\nfile:///tmp/%C3%A9t%C3%A9.txt\n\nfile://autre-machine/d.txt\nfile:relatif.txt\n";
  const auto fichiers =
      FichiersDeListeUri(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(liste.data()), liste.size()));
  // Dropped are the comment, the http address, the overlong name, the file of another machine and
  // the relative path. Lines may end in CR LF or LF alone, an empty one is skipped, and percent
  // escapes are decoded as UTF-8.
  ASSERT_EQ(fichiers.size(), 3u);
  EXPECT_EQ(fichiers[0], u"/tmp/a b.csv");
  EXPECT_EQ(fichiers[1].size(), 2047u);
  EXPECT_EQ(fichiers[2], u"/tmp/été.txt");
}

TEST(FenetresEtrangeres, TheClassOfAWmClassValueIsItsSecondPart) {
  struct Cas {
    std::string Valeur;
    String Classe;
  };
  // Lengths are given because the values hold null characters, at which a plain literal would
  // stop. 17 is 8 + 1 + 7 + 1 with the final null, and 16 leaves that null out. Without any
  // separator there is no second part and the class is empty. In the last case the byte E9 is read
  // as Latin-1 "é", and what follows the second null is ignored.
  const Cas cas[] = {
      {std::string("orv-pair\0OrvPair\0", 17), u"OrvPair"},
      {std::string("orv-pair\0OrvPair", 16), u"OrvPair"},
      {std::string("xterm", 5), u""},
      {std::string(), u""},
      {std::string("a\0\xe9t\xe9\0reste", 11), u"\u00e9t\u00e9"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(
        ClasseDeWmClass(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.Valeur.data()), c.Valeur.size())),
        c.Classe)
        << c.Valeur;
}

}  // namespace
}  // namespace orv
