/*
 * Checks TKBCustomForm from the outside: its state after creation, its border and position
 * setters, closing, resizing, help button, toasts, dragging, fading and painting. A test builds a
 * form, sends it input with the Simuler functions, lets TraiterEvenements handle what is queued
 * and moves timers on with AvancerTemps, then reads properties, counters or a captured picture.
 * The small classes stand behind the form's interfaces and write each request into a journal that
 * the assertions compare. The main form, the page service and the toast factory are shared by the
 * whole process, so the tests that install them take them out again before ending.
 */
#include "ui/forms/KBForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {
namespace {

// A form of the console that writes down its creation steps and lets the
// tests press keys on it directly.
class FicheJournalEssai : public TKBCustomForm {
public:
  // The handler is set in the constructor body, so it can be heard only if OnCreate is raised once
  // construction is over. The journal is the test's own vector, held by reference, which lets the
  // test read it without going through the form.
  FicheJournalEssai(TComponent* AOwner, std::vector<std::string>& AJournal)
      : TKBCustomForm(AOwner), FJournal(AJournal) {
    OnCreate = [this](TComponent&) { FJournal.push_back("OnCreate"); };
  }
  using TKBCustomForm::KeyDown;

protected:
  void ApresCreation() override { FJournal.push_back("ApresCreation"); }

private:
  std::vector<std::string>& FJournal;
};

TEST(TKBCustomForm, CreatedFixedBorderedKeyPreviewedAndApresCreationAfterOnCreate) {
  TComponent proprietaire(nullptr);
  std::vector<std::string> journal;
  // Creer builds the form and also runs its creation steps: both entries must be in the journal by
  // the time it returns.
  auto& fiche = Creer<FicheJournalEssai>(proprietaire, journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"OnCreate", "ApresCreation"}));
  EXPECT_TRUE(fiche.KeyPreview());
  EXPECT_EQ(fiche.Position(), poDesigned);
  EXPECT_EQ(fiche.FormStyle(), fsNormal);
  EXPECT_EQ(fiche.BorderWidth(), 1);
  EXPECT_FALSE(fiche.AutoScroll());
  EXPECT_EQ(fiche.BorderStyle(), bsSingle);
  EXPECT_EQ(fiche.BorderIcons(), TBorderIcons{biSystemMenu});
  EXPECT_EQ(fiche.Constraints().MinWidth(), 100);
  EXPECT_TRUE(fiche.IdAide().empty());
  EXPECT_EQ(fiche.ShowCaptionHAlign(), taCenter);
  EXPECT_EQ(fiche.ShowCaptionVAlign(), taVerticalCenter);
  EXPECT_EQ(fiche.ShowCaptionFormat(), pcfDefault);
  EXPECT_EQ(fiche.PopupParent(), nullptr);
}

// The same constructor argument gives two owners. Without a main form the application stays the
// owner and there is no popup parent; once a main form is set, it takes the application's place in
// both roles.
TEST(TKBCustomForm, TheApplicationAsOwnerGivesTheFormToTheMainFormAndAnOwnerFormIsThePopupParent) {
  TForm principale(nullptr);
  TKBCustomForm sansPrincipale(&ComposantApplication());
  EXPECT_EQ(sansPrincipale.Owner(), &ComposantApplication());
  EXPECT_EQ(sansPrincipale.PopupParent(), nullptr);
  Application()->SetMainForm(&principale);
  // Made with new because its owner, principale, deletes it. The dialogue below is a local
  // declared later than principale, so it is gone before the form that owns it.
  auto* fiche = new TKBCustomForm(&ComposantApplication());
  EXPECT_EQ(fiche->Owner(), &principale);
  EXPECT_EQ(fiche->PopupParent(), &principale);
  TKBCustomForm dialogue(fiche);
  EXPECT_EQ(dialogue.PopupParent(), fiche);
  // principale is about to leave scope, and the application must not keep pointing at it in the
  // tests that follow.
  Application()->SetMainForm(nullptr);
}

TEST(TKBCustomForm, PositionBorderAndFrameSetters) {
  TKBCustomForm fiche(nullptr);
  // Each pair is the position asked for and the one read back. The three default positions fall
  // back to poDesigned and the desktop centre becomes the screen centre, while the two form
  // centres are kept.
  const std::vector<std::pair<TPosition, TPosition>> positions = {
      {poDefault, poDesigned},           {poDefaultPosOnly, poDesigned},         {poDefaultSizeOnly, poDesigned},
      {poDesktopCenter, poScreenCenter}, {poOwnerFormCenter, poOwnerFormCenter}, {poMainFormCenter, poMainFormCenter},
  };
  for (const auto& [demandee, obtenue] : positions) {
    fiche.SetPosition(demandee);
    EXPECT_EQ(fiche.Position(), obtenue) << static_cast<int>(demandee);
  }
  // The last pair left the form on poMainFormCenter, so reading that value again shows the setter
  // kept the old position.
  fiche.SetPosition(static_cast<TPosition>(poOwnerFormCenter + 1));
  EXPECT_EQ(fiche.Position(), poMainFormCenter) << "beyond the last value: ignored";

  fiche.SetResizeable(true);
  EXPECT_EQ(fiche.BorderStyle(), bsSizeable);
  EXPECT_EQ(fiche.BorderIcons(), TBorderIcons{biSystemMenu});
  fiche.SetMaximiser(true);
  EXPECT_EQ(fiche.BorderIcons(), (TBorderIcons{biSystemMenu, biMaximize}));
  // Having no border wins over being resizeable, whichever is set last. The resizeable flag is
  // still recorded meanwhile: it is cleared while borderless, so the border that comes back is
  // bsSingle and not bsSizeable.
  fiche.SetSansBordure(true);
  EXPECT_EQ(fiche.BorderStyle(), bsNone);
  fiche.SetResizeable(false);
  EXPECT_EQ(fiche.BorderStyle(), bsNone) << "a borderless form keeps no border";
  fiche.SetSansBordure(false);
  EXPECT_EQ(fiche.BorderStyle(), bsSingle);

  // The frame needs 2 pixels on each side, and the setter raises only the sides that have less: 5,
  // 0, 1, 3 becomes 5, 2, 2, 3.
  fiche.Padding().SetBounds(5, 0, 1, 3);
  fiche.SetCadre(true);
  EXPECT_EQ(fiche.Padding().Left(), 5);
  EXPECT_EQ(fiche.Padding().Top(), 2);
  EXPECT_EQ(fiche.Padding().Right(), 2);
  EXPECT_EQ(fiche.Padding().Bottom(), 3);
}

TEST(TKBCustomForm, EscapeClosesAShownTopLevelFormUnlessOnKeyDownConsumedIt) {
  std::vector<std::string> journal;
  TComponent proprietaire(nullptr);
  auto& fiche = Creer<FicheJournalEssai>(proprietaire, journal);
  fiche.SetBounds(30, 30, 200, 120);
  fiche.Show();
  TraiterEvenements();
  SimulerTouche(VK_ESCAPE);
  TraiterEvenements();
  EXPECT_FALSE(fiche.Visible());

  // The event runs before the form's own handling of Escape. Setting the key to 0 leaves the form
  // nothing to recognise, so it stays open.
  fiche.OnKeyDown = [](TComponent&, Word& AKey, TShiftState) {
    if (AKey == VK_ESCAPE) AKey = 0;
  };
  fiche.Show();
  TraiterEvenements();
  SimulerTouche(VK_ESCAPE);
  TraiterEvenements();
  EXPECT_TRUE(fiche.Visible());
}

TEST(TKBCustomForm, AFormPlacedInAPanelBecomesAChildAndIgnoresEscape) {
  TForm hote(nullptr);
  hote.SetBounds(10, 10, 300, 200);
  auto* panneau = new TPanel(&hote);
  panneau->SetParent(&hote);
  panneau->SetBounds(0, 0, 300, 200);
  std::vector<std::string> journal;
  auto* fiche = &Creer<FicheJournalEssai>(hote, journal);
  // The bounds and the position are set before the parent on purpose: SetParent must bring the
  // form to 0, 0 and poDesigned, yet keep its width of 120.
  fiche->SetBounds(40, 50, 120, 80);
  fiche->SetPosition(poScreenCenter);
  fiche->SetParent(panneau);
  EXPECT_EQ(fiche->BorderWidth(), 0);
  EXPECT_EQ(fiche->BorderStyle(), bsNone);
  EXPECT_EQ(fiche->Position(), poDesigned);
  EXPECT_EQ(fiche->DefaultMonitor(), dmDesktop);
  EXPECT_EQ(fiche->Constraints().MinWidth(), 0);
  EXPECT_EQ(fiche->Left(), 0);
  EXPECT_EQ(fiche->Top(), 0);
  EXPECT_EQ(fiche->Width(), 120);
  fiche->SetResizeable(true);
  EXPECT_EQ(fiche->BorderStyle(), bsNone) << "a child window keeps no border";
  hote.Show();
  fiche->Show();
  TraiterEvenements();
  // KeyDown is called directly, through the using declaration of the test class, to see the key
  // afterwards. It must come back unchanged: a child form neither closes on Escape nor consumes
  // it. The simulated key then checks the same through the real input path.
  Word touche = VK_ESCAPE;
  fiche->KeyDown(touche, {});
  EXPECT_EQ(touche, VK_ESCAPE);
  SimulerTouche(VK_ESCAPE);
  TraiterEvenements();
  EXPECT_TRUE(fiche->Visible());
  EXPECT_TRUE(hote.Visible());
}

TEST(TKBCustomForm, AForcedCloseSkipsTheCloseQueryUntilTheNextShow) {
  TKBCustomForm fiche(nullptr);
  int questions = 0;
  // This handler refuses each close, so a form that hides has skipped the question. The counter
  // tells a skipped question from a refused one.
  fiche.OnCloseQuery = [&](TComponent&, bool& APeutFermer) {
    ++questions;
    APeutFermer = false;
  };
  fiche.Show();
  fiche.Close();
  EXPECT_TRUE(fiche.Visible());
  EXPECT_EQ(questions, 1);
  IKBForm& interfaceFiche = fiche;
  interfaceFiche.SetFermetureForcee(true);
  EXPECT_TRUE(interfaceFiche.GetFermetureForcee());
  fiche.Close();
  EXPECT_FALSE(fiche.Visible());
  EXPECT_EQ(questions, 1);
  // Show clears the forced flag, so a form used again asks its question again: the next Close is
  // refused and the count goes from 1 to 2.
  fiche.Show();
  EXPECT_FALSE(interfaceFiche.GetFermetureForcee());
  fiche.Close();
  EXPECT_TRUE(fiche.Visible());
  EXPECT_EQ(questions, 2);
  // The modal state, through the form's interface.
  bool modalePendant = false;
  // The refused Close left the form visible, and a modal showing has to start from a hidden form.
  fiche.Hide();
  // Posted before ShowModal because that call does not return until the form closes. The function
  // runs inside the modal loop, reads the state there, then sets the result that ends the loop.
  BoucleEssais().Poster([&] {
    modalePendant = interfaceFiche.EstModale();
    fiche.SetModalResult(mrOk);
  });
  // The refusing handler would also be asked when the modal form closes, and would keep it open.
  fiche.OnCloseQuery = nullptr;
  fiche.ShowModal();
  EXPECT_TRUE(modalePendant);
  EXPECT_FALSE(interfaceFiche.EstModale());
}

TEST(TKBCustomForm, ABurstOfResizesIsAnnouncedOnceAndAHiddenFormsAtItsShow) {
  TKBCustomForm fiche(nullptr);
  int annonces = 0;
  fiche.OnPostResize = [&](TComponent&) { ++annonces; };
  fiche.Show();
  TraiterEvenements();
  AvancerTemps(0);
  // The first showing may have announced a size of its own. The counter starts from zero after it,
  // so that it counts just the burst below.
  annonces = 0;
  // Six widths, from 200 to 250, with no time passing between them. The announcement waits for the
  // timer, hence 0 right after the loop and 1 once time moves.
  for (int largeur = 200; largeur < 260; largeur += 10) fiche.SetWidth(largeur);
  EXPECT_EQ(annonces, 0);
  AvancerTemps(1);
  EXPECT_EQ(annonces, 1);
  AvancerTemps(20);
  EXPECT_EQ(annonces, 1);

  fiche.Hide();
  for (int hauteur = 100; hauteur < 150; hauteur += 10) fiche.SetHeight(hauteur);
  // The sizes changed while hidden are announced by Show itself, before time moves, and the later
  // advance must not announce them a second time.
  fiche.Show();
  EXPECT_EQ(annonces, 2);
  AvancerTemps(5);
  EXPECT_EQ(annonces, 2);
}

// The form pages service, as the help button reaches it.
class ServicePagesEssai : public TObjetInterfacable, public IMonsieurFiche {
  ORV_CLASSE(ServicePagesEssai, TObjetInterfacable, IMonsieurFiche)
public:
  using TObjetInterfacable::TObjetInterfacable;
  int32_t AfficherFiche(StringView ANom) override {
    Pages.emplace_back(ANom);
    return 1;
  }
  String TitreFiche(StringView) override { return u""; }
  // Forwards to the first method, so a request lands in Pages whichever of the two the form calls.
  int32_t AfficherFiche2(StringView ANom) override { return AfficherFiche(ANom); }
  String TitreFiche2(StringView) override { return u""; }
  std::vector<String> Pages;
};

TEST(TKBCustomForm, TheHelpButtonShowsTheFormsPageElseRaisesItsEvent) {
  TKBCustomForm fiche(nullptr);
  fiche.SetBounds(20, 20, 200, 100);
  auto* bouton = new TKBFlatBoutonImage(&fiche);
  bouton->SetParent(&fiche);
  bouton->SetBounds(170, 4, 20, 20);
  int evenements = 0;
  fiche.OnBoutonAideTitreClick = [&](TComponent& ASender) {
    EXPECT_EQ(&ASender, bouton);
    ++evenements;
  };
  // Gives the button the page to open and also dresses it: automatic size and pictogram. Its size
  // may therefore differ from the 20 by 20 set above, which is why the clicks below aim at the
  // middle of the current width and height.
  fiche.DefinirAide(u"fiche-horaires", bouton);
  EXPECT_TRUE(bouton->Autosize());
  EXPECT_EQ(bouton->PictoPrincipal().CodeChar(), 0xF128);
  EXPECT_EQ(bouton->PictoPrincipal().FontColor, clNone);
  fiche.Show();
  TraiterEvenements();

  Ref<ServicePagesEssai> service = Creer<ServicePagesEssai>(true);
  // The service is registered after DefinirAide, so the form has to look it up at the time of the
  // click and not when the help is set.
  TSingletonDictionnaireExtensions::AjouterExtensions({IMonsieurFiche::IID},
                                                      Ref<IInterface>(static_cast<IMonsieurFiche*>(service.get())));
  SimulerClic(*bouton, TPoint{bouton->Width() / 2, bouton->Height() / 2});
  EXPECT_EQ(service->Pages, std::vector<String>{u"fiche-horaires"});
  EXPECT_EQ(evenements, 0);

  // With the service gone, the same button falls back to the event. The service object is still
  // alive here through its Ref, so an unchanged page count shows that it was not called.
  TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID);
  SimulerClic(*bouton, TPoint{bouton->Width() / 2, bouton->Height() / 2});
  EXPECT_EQ(evenements, 1);
  EXPECT_EQ(service->Pages.size(), 1u);
}

// A toast that writes down what it is asked, and its factory.
class ToastFicheEssai : public TObjetInterfacable, public IToast {
  ORV_CLASSE(ToastFicheEssai, TObjetInterfacable, IToast)
public:
  using TObjetInterfacable::TObjetInterfacable;
  void Afficher(uint8_t, StringView ATexte, bool) override {
    Journal.push_back(u"Afficher " + String(ATexte));
    Visible = true;
  }
  void Masquer() override {
    Journal.emplace_back(u"Masquer");
    Visible = false;
  }
  // The form has to time the toast itself, with Afficher and later Masquer. A call here would hand
  // the delay to the toast, and fails the test.
  void AfficherToastTemporaire(uint8_t, StringView, bool, int32_t) override { ADD_FAILURE() << "not the form's road"; }
  bool EstVisible() override { return Visible; }
  std::vector<String> Journal;
  bool Visible = false;
};

class FabriqueToastFicheEssai : public TObjetInterfacable, public IInstanciateurToast {
  ORV_CLASSE(FabriqueToastFicheEssai, TObjetInterfacable, IInstanciateurToast)
public:
  using TObjetInterfacable::TObjetInterfacable;
  // Hands out the same toast at each call, so the count alone shows whether the form asked again
  // instead of keeping the one it had.
  Ref<IToast> CreerToast(TControl* AControle) override {
    ++Creations;
    Controle = AControle;
    return Ref<IToast>(Toast.get());
  }
  Ref<ToastFicheEssai> Toast = Creer<ToastFicheEssai>(true);
  int Creations = 0;
  TControl* Controle = nullptr;
};

TEST(TKBCustomForm, TheToastIsMadeOnceAndATemporaryOneHidesAfterItsDelay) {
  TKBCustomForm fiche(nullptr);
  fiche.AfficherToastTemporaire(0, u"rien", false, 100);
  EXPECT_FALSE(fiche.ToastVisible()) << "no factory, no toast";
  Ref<FabriqueToastFicheEssai> fabrique = Creer<FabriqueToastFicheEssai>(true);
  TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>(fabrique.get()));
  AvancerTemps(0);
  // Taking this call as time 0, the toast would hide at 300. The second one, at 200, moves that to
  // 500: at 499 it is still visible, and one step later it is hidden.
  fiche.AfficherToastTemporaire(2, u"Enregistré", true, 300);
  AvancerTemps(200);
  fiche.AfficherToastTemporaire(2, u"Encore", true, 300);
  EXPECT_EQ(fabrique->Creations, 1);
  EXPECT_EQ(fabrique->Controle, &fiche);
  AvancerTemps(299);
  EXPECT_TRUE(fiche.ToastVisible()) << "the second toast restarted the delay";
  AvancerTemps(1);
  EXPECT_FALSE(fiche.ToastVisible());
  EXPECT_EQ(fabrique->Toast->Journal, (std::vector<String>{u"Afficher Enregistré", u"Afficher Encore", u"Masquer"}));
  AvancerTemps(1000);
  EXPECT_EQ(fabrique->Toast->Journal.size(), 3u) << "the timer stopped";
  // An empty reference removes the factory, so that later tests start again without toasts.
  TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>());
}

TEST(TKBCustomForm, ABorderlessFormIsDraggedByItsClientArea) {
  TKBCustomForm fiche(nullptr);
  fiche.SetSansBordure(true);
  fiche.SetBounds(50, 60, 200, 100);
  // The form is dragged only because this handler asks for it. The button is passed on as
  // received, and DemarrerDeplacement itself turns down the right one.
  fiche.OnMouseDown = [&](TComponent&, TMouseButton AButton, TShiftState, int, int) {
    fiche.DemarrerDeplacement(AButton);
  };
  fiche.Show();
  TraiterEvenements();
  // Opened over no form, it was centred on its monitor: back to a known place.
  fiche.SetBounds(50, 60, 200, 100);
  SimulerSouris(fiche, ActionSouris::Appui, mbRight, TPoint{10, 10});
  SimulerSouris(fiche, ActionSouris::Deplacement, mbRight, TPoint{50, 10});
  SimulerSouris(fiche, ActionSouris::Relache, mbRight, TPoint{50, 10});
  EXPECT_EQ(fiche.Left(), 50) << "the right button moves nothing";
  SimulerSouris(fiche, ActionSouris::Appui, mbLeft, TPoint{10, 10});
  SimulerSouris(fiche, ActionSouris::Deplacement, mbLeft, TPoint{50, 10});
  // The window followed: the cursor is back over the point pressed.
  SimulerSouris(fiche, ActionSouris::Relache, mbLeft, TPoint{10, 10});
  // The press was at x 10 and the move went to x 50, so the window shifts by 40, from 50 to 90.
  // The y did not change, so the top stays at 60.
  EXPECT_EQ(fiche.Left(), 90);
  EXPECT_EQ(fiche.Top(), 60);
}

TEST(TKBCustomForm, AFadeShowsThenHidesTheForm) {
  TKBCustomForm fiche(nullptr);
  AvancerTemps(0);
  // The form counts as visible from the start of the fade in, but after a fade out it is hidden
  // only once the fade has run.
  fiche.AfficherEnFondu();
  EXPECT_TRUE(fiche.Visible());
  AvancerTemps(250);
  fiche.MasquerEnFondu();
  AvancerTemps(250);
  EXPECT_FALSE(fiche.Visible());
}

// A borderless framed form with its caption centred: the frame one pixel in
// the theme's border colour on the four edges of the window.
void DessinerFicheLegendeCadre() {
  // Other fonts would draw other glyphs and make the comparison below meaningless, so the test
  // stops here. An ASSERT returns from this function only, which must therefore return void.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TKBCustomForm fiche(nullptr);
  fiche.SetSansBordure(true);
  fiche.SetCadre(true);
  fiche.SetColor(clWhite);
  fiche.SetBounds(40, 40, 220, 70);
  fiche.SetShowCaption(u"Fiche encadrée");
  fiche.Show();
  TraiterEvenements();
  // A real X server exposes and activates the window in its own time. Capturing earlier could take
  // a window that is not painted yet.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(fiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  fiche.Repaint();
  TraiterEvenements();
  const std::unique_ptr<TBitmap> image = CaptureControle(fiche);
  EXPECT_TRUE(ComparerAvecReference(*image, "forme-legende-cadre"));
  const TColor bordure = ColorToRGB(GetCouleurBordure());
  // The middle of each edge: the window is 220 by 70, so its last column is 219 and its last row
  // 69.
  for (const TPoint p : {TPoint{0, 35}, TPoint{219, 35}, TPoint{110, 0}, TPoint{110, 69}})
    EXPECT_EQ(image->Canvas().Pixels(p.X, p.Y), bordure) << p.X << ", " << p.Y;
  EXPECT_GT(fiche.ShowCaptionRect().Width(), 0);
}

TEST(TKBCustomFormReference, BorderlessFramedFormWithACentredCaption) { DessinerFicheLegendeCadre(); }

// The counterpart of the test above: same form, same size, but one letter less in the caption. If
// this picture matched too, the comparison would be too tolerant to prove anything.
TEST(TKBCustomFormReference, OneGlyphLessIsSeen) {
  TKBCustomForm fiche(nullptr);
  fiche.SetSansBordure(true);
  fiche.SetCadre(true);
  fiche.SetColor(clWhite);
  fiche.SetBounds(40, 40, 220, 70);
  fiche.SetShowCaption(u"Fiche encadre");
  fiche.Show();
  TraiterEvenements();
  EXPECT_FALSE(ComparerAvecReference(*CaptureControle(fiche), "forme-legende-cadre"));
}

// The same drawing under a suite name of its own, so that the filter used below picks exactly this
// test.
TEST(TKBCustomFormReferenceSousXvfb, BorderlessFramedFormWithACentredCaption) { DessinerFicheLegendeCadre(); }

TEST(TKBCustomFormReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBCustomFormReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches no test also ends with code 0. Looking for one passed test makes sure
  // the drawing was really run.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
