/*
 * Checks how an in-place edit is tracked and ended, how a control shapes the editor over it, how
 * secondary windows are closed, and how lower layers reach these services. The registered editor
 * and the edit state are static and shared by the whole program, so the fixtures reset them on the
 * way out. Menus and modal forms block in their own message loop; the tests therefore post the
 * closures that click or close before starting that loop. Results are gathered in locals and
 * checked once the loop has returned.
 */
#include "ui/forms/I_Saisies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/affichage/ServicesFiches.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/FenetresEtrangeres.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/PairFenetresEtrangeres.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/forms/FermetureFenetres.h"
#include "ui/forms/KBForm.h"
#include "ui/forms/KBForwardEvent.h"
#include "ui/forms/ServicesFichesConsole.h"

namespace orv::test {
const char* ProgrammePairFenetresX11();
}  // namespace orv::test

namespace orv {
namespace {

// An in-place editor as the lists open one: an edit that registers itself.
class EditeurSaisieEssai : public TEdit, public IControleDynamiqueSaisie {
public:
  using TEdit::TEdit;
  // Follows the control's visibility, which is what lets a hidden editor count as no edit.
  bool EstVisible() override { return Visible(); }
  TWinControl* GetHandle() override { return this; }
  bool EstVide() override { return Text().empty(); }
};

// A shown form with two buttons that count their clicks, a combo box and an
// editor over them.
class GestionSaisies : public testing::Test {
protected:
  // The form is shown once its children are in place, and pending events are run so that the first
  // simulated click meets a window already on screen.
  GestionSaisies() {
    Forme.SetBounds(60, 60, 420, 260);
    BoutonA.SetParent(&Forme);
    BoutonA.SetBounds(10, 10, 100, 30);
    BoutonA.OnClick = [this](TComponent&) { ++ClicsA; };
    BoutonB.SetParent(&Forme);
    BoutonB.SetBounds(120, 10, 100, 30);
    BoutonB.OnClick = [this](TComponent&) { ++ClicsB; };
    Combo.SetParent(&Forme);
    Combo.SetStyle(csDropDownList);
    Combo.SetBounds(10, 60, 160, 0);
    for (const char16_t* texte : {u"lundi", u"mardi", u"mercredi", u"jeudi"}) Combo.Items().Add(texte);
    Editeur.SetParent(&Forme);
    Editeur.SetBounds(10, 120, 200, 24);
    Forme.Show();
    TraiterEvenements();
  }
  ~GestionSaisies() override {
    // These three settings outlive the fixture. They are put back here because the destructor body
    // runs before the members are destroyed, so the registration lets go of Editeur while it still
    // exists.
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    TSingletonGestionSaisies::DefinirQuestionEnSaisie(nullptr);
  }

  // In the control's own coordinates: a 100 by 30 button gives (50, 15).
  static TPoint Centre(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

  // Must stay the first member: the controls below are created with it in their initialisers,
  // which run in declaration order.
  TForm Forme{nullptr};
  TButton& BoutonA = Creer<TButton>(Forme);
  TButton& BoutonB = Creer<TButton>(Forme);
  TComboBox& Combo = Creer<TComboBox>(Forme);
  EditeurSaisieEssai& Editeur = Creer<EditeurSaisieEssai>(Forme);
  int ClicsA = 0;
  int ClicsB = 0;
};

TEST_F(GestionSaisies, AClickOnAnotherControlEndsTheEditAndDoesNothingElse) {
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&Editeur);
  EXPECT_TRUE(TSingletonGestionSaisies::EstEnSaisie());
  // Registering an editor starts the edit without touching the state; the state changes when
  // something ends the edit.
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);

  // Inside the editor: the edit goes on, the editor takes the click.
  SimulerClic(Editeur, Centre(Editeur));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);

  // Every button's press and double click, and the releases of the right
  // and middle buttons, end the edit and go no further.
  for (TMouseButton bouton : {mbLeft, mbRight, mbMiddle}) {
    SCOPED_TRACE(static_cast<int>(bouton));
    // Put back before each action, so that every check judges one action and not what an earlier
    // one left.
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    SimulerSouris(BoutonB, ActionSouris::Appui, bouton, Centre(BoutonB));
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    SimulerSouris(BoutonB, ActionSouris::Relache, bouton, Centre(BoutonB));
    // The left release alone is let through and leaves esInit, while a right or middle release
    // ends the edit just as a press does.
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), bouton == mbLeft ? esInit : esValidationParClickAilleurs);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
    SimulerSouris(BoutonB, ActionSouris::DoubleClic, bouton, Centre(BoutonB));
    SimulerSouris(BoutonB, ActionSouris::Relache, bouton, Centre(BoutonB));
    EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
    // Moves the clock on so that the next button's press is not paired with this one as a double
    // click.
    AvancerTemps(1000);
  }
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  SimulerClic(BoutonA, Centre(BoutonA));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
  // The presses and double clicks above were swallowed as well as this last click, so both
  // counters are still at zero.
  EXPECT_EQ(ClicsA, 0);
  EXPECT_EQ(ClicsB, 0);

  // Unregistered: the buttons hear their clicks again, the state stays.
  // (Past the double-click time: a user's next click.)
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  AvancerTemps(1000);
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  SimulerClic(BoutonA, Centre(BoutonA));
  SimulerClic(BoutonB, Centre(BoutonB));
  EXPECT_EQ(ClicsA, 1);
  EXPECT_EQ(ClicsB, 1);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClickAilleurs);
}

TEST_F(GestionSaisies, ALineOfAnOpenDropDownListOrAMenuItemLeavesTheEditRunning) {
  // Opened by the user before the edit: the editor's own lists open the same way.
  SimulerClic(Combo, Centre(Combo));
  // Registered after the click that opened the list, so that click is not itself judged as one
  // made outside the editor.
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&Editeur);
  ASSERT_TRUE(Combo.DroppedDown());
  const TRect ligne = Combo.Liste().ItemRect(2);
  const TPoint centreLigne{(ligne.Left + ligne.Right) / 2, (ligne.Top + ligne.Bottom) / 2};
  // The pointer enters the line before the click, as a real mouse would.
  SimulerEntree(Combo.Liste(), centreLigne);
  SimulerClic(Combo.Liste(), centreLigne);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
  EXPECT_FALSE(Combo.DroppedDown());
  EXPECT_EQ(Combo.ItemIndex(), 2) << "the line was chosen";

  TPopupMenu menu(&Forme);
  int choix = 0;
  auto element = std::make_unique<TMenuItem>(nullptr);
  element->SetCaption(u"Copier");
  element->OnClick = [&](TComponent&) { ++choix; };
  menu.Items().Add(std::move(element));
  bool ouvert = false;
  // OnPopup comes before the menu is on screen, so the work is posted instead of done here.
  menu.OnPopup = [&](TComponent&) {
    // Run by the menu's own turn of the loop once it shows; closed in any case.
    BoucleEssais().Poster([&] {
      ouvert = MenuOuvert();
      const std::vector<TRect> entrees = EntreesMenuOuvert();
      // Without this test a menu that failed to open would be read past its end; ouvert and choix
      // then report the failure.
      if (!entrees.empty()) {
        const TPoint p{(entrees[0].Left + entrees[0].Right) / 2, (entrees[0].Top + entrees[0].Bottom) / 2};
        SimulerSourisMenu(ActionSouris::Deplacement, p);
        SimulerSourisMenu(ActionSouris::Appui, p);
        SimulerSourisMenu(ActionSouris::Relache, p);
      }
      FermerMenus();
    });
  };
  menu.Popup(200, 200);
  // Runs whatever is still queued while the locals captured by reference are alive.
  TraiterEvenements();
  EXPECT_TRUE(ouvert);
  // The item acted on the click while the state stayed esInit: the menu took it, and the edit did
  // not count it as a click elsewhere.
  EXPECT_EQ(choix, 1);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
}

TEST_F(GestionSaisies, WithAModalDialogOverTheEditorsFormItsClicksPass) {
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&Editeur);
  TForm dialogue(nullptr);
  dialogue.SetBounds(100, 100, 200, 120);
  auto& ok = Creer<TButton>(dialogue);
  ok.SetParent(&dialogue);
  ok.SetBounds(10, 10, 80, 30);
  int clicsOk = 0;
  ok.OnClick = [&](TComponent&) {
    ++clicsOk;
    dialogue.SetModalResult(mrOk);
  };
  // Ends the modal run after 10 seconds if the click never gets through. mrAbort differs from the
  // mrOk expected below, so the test then fails instead of hanging.
  auto garde = BoucleEssais().AjouterMinuterie(10000, [&] { dialogue.SetModalResult(mrAbort); });
  // Posted beforehand because ShowModal does not return until the dialog is closed; the closure
  // runs inside its loop.
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    SimulerClic(ok, Centre(ok));
  });
  EXPECT_EQ(dialogue.ShowModal(), mrOk);
  // The timer's closure refers to the dialog, so it must be gone before the dialog is.
  BoucleEssais().SupprimerMinuterie(garde);
  EXPECT_EQ(clicsOk, 1);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
}

TEST_F(GestionSaisies, SortirSiEnSaisieAnswersWhetherAnEditRanAndEndsIt) {
  // A state other than the initial one, so that an unwanted reset to esInit would show.
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParClavier) << "no edit: the state stays";

  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&Editeur);
  // The argument picks how the edit ends: false validates it, true cancels it.
  EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  // True a second time, since the first call changed the state but left the editor registered.
  // Whoever opened the editor still has to unregister it.
  EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esAnnulation);

  // A hidden editor edits nothing; the question can be replaced.
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  Editeur.Hide();
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
  // The replacement answers for the whole edit test: EstEnSaisie is now true although the
  // registered editor is hidden.
  TSingletonGestionSaisies::DefinirQuestionEnSaisie([] { return true; });
  EXPECT_TRUE(TSingletonGestionSaisies::EstEnSaisie());
}

TEST(GestionSaisiesVie, AnEditorFreedWithoutUnregisteringCountsAsNone) {
  TForm forme(nullptr);
  // Created with new and owned by the form, so that it can be freed early while still registered.
  auto* editeur = new EditeurSaisieEssai(&forme);
  editeur->SetParent(&forme);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(editeur);
  EXPECT_TRUE(TSingletonGestionSaisies::EstEnSaisie());
  Liberer(editeur);
  // The registration must turn to null by itself when the control dies; otherwise the next
  // question would go through a dangling pointer.
  EXPECT_EQ(TSingletonGestionSaisies::ControleDynamiqueSaisie(), nullptr);
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
}

// A control that shapes the editor opened over it.
class ControleEditionEssai : public TCustomControl, public ISaisieCustomEdition {
public:
  using TCustomControl::TCustomControl;
  // Moves the left edge in by 2 and the bottom down by 4: the proposal (10, 20, 110, 40) becomes
  // (12, 20, 110, 44).
  void AjusterRectangle(TRect& ARect, const TRect& APropose) override {
    ARect = Rect(APropose.Left + 2, APropose.Top, APropose.Right, APropose.Bottom + 4);
  }
  int32_t GetTailleFonte() override { return 13; }
};

TEST(SaisieCustomEdition, TheControlShapesItsEditorElseTheProposalHolds) {
  TForm forme(nullptr);
  auto& simple = Creer<TCustomControl>(forme);
  auto& personnalise = Creer<ControleEditionEssai>(forme);
  const TRect propose = Rect(10, 20, 110, 40);
  // A control that does not implement ISaisieCustomEdition, and a null one, both get the proposal
  // back unchanged.
  EXPECT_EQ(AjusterRectangleSaisie(&simple, propose), propose);
  EXPECT_EQ(AjusterRectangleSaisie(nullptr, propose), propose);
  EXPECT_EQ(AjusterRectangleSaisie(&personnalise, propose), Rect(12, 20, 110, 44));
  EXPECT_EQ(TailleFonteSaisie(&simple, 9), 9);
  // The control's own 13 wins over the proposed 9, which the plain control above keeps.
  EXPECT_EQ(TailleFonteSaisie(&personnalise, 9), 13);
}

// --- Closing the secondary windows ---

// The console's main form, a modeless secondary form that refuses to close
// and a message box that refuses too.
class FermetureFenetres : public testing::Test {
protected:
  FermetureFenetres() {
    Principale.SetBounds(20, 20, 500, 300);
    Application()->SetMainForm(&Principale);
    Principale.Show();
    Secondaire.SetBounds(80, 80, 200, 120);
    // Answers no to every ordinary close, so a form that does go away was closed by force.
    Secondaire.OnCloseQuery = [](TComponent&, bool& AFermer) { AFermer = false; };
    Boite.SetBounds(120, 120, 220, 100);
    Boite.OnCloseQuery = [](TComponent&, bool& AFermer) { AFermer = false; };
    TraiterEvenements();
  }
  ~FermetureFenetres() override {
    // The application must forget the main form before the member Principale is destroyed.
    Application()->SetMainForm(nullptr);
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }

  TForm Principale{nullptr};
  TKBCustomForm Secondaire{nullptr};
  TKBCustomForm Boite{nullptr};
};

TEST_F(FermetureFenetres, FromInsideAMessageBoxTheMenuTheBoxAndTheSecondaryFormCloseWhateverTheyAnswer) {
  EXPECT_FALSE(FermerFenetresEtSortirSaisie(nullptr)) << "nothing open, no edit";

  Secondaire.Show();
  TPopupMenu menu(&Principale);
  menu.Items().Add(std::make_unique<TMenuItem>(nullptr)).SetCaption(u"Copier");
  // The first three start at the opposite of what is expected, so a closure that never ran makes
  // the test fail.
  bool menuPendant = false, menuApres = true, resultat = false, boiteVisibleApres = true;
  menu.OnPopup = [&](TComponent&) {
    // Runs three levels deep: the box's modal loop runs the menu's loop, which runs this closure.
    // The call under test must therefore close windows whose loops are still on the stack.
    BoucleEssais().Poster([&] {
      menuPendant = MenuOuvert();
      resultat = FermerFenetresEtSortirSaisie(nullptr);
      menuApres = MenuOuvert();
      boiteVisibleApres = Boite.Visible();
      // Lets the menu's loop end even if the call above failed to close it.
      FermerMenus();
    });
  };
  // A failing test must not hang in the modal run.
  auto garde = BoucleEssais().AjouterMinuterie(10000, [&] {
    // Forced, because the box's close query refuses every ordinary close.
    Boite.SetFermetureForcee(true);
    Boite.SetModalResult(mrAbort);
  });
  // Posted so that the menu opens from inside the box's modal run, started on the next line.
  BoucleEssais().Poster([&] { menu.Popup(150, 150); });
  const TModalResult reponse = Boite.ShowModal();
  BoucleEssais().SupprimerMinuterie(garde);

  EXPECT_TRUE(menuPendant);
  EXPECT_FALSE(menuApres);
  EXPECT_TRUE(resultat);
  // mrCancel comes from the closing under test; the guard timer would have given mrAbort.
  EXPECT_EQ(reponse, mrCancel);
  EXPECT_TRUE(boiteVisibleApres) << "the modal run ends at its next turn, not inside the call";
  EXPECT_FALSE(Boite.Visible());
  EXPECT_FALSE(Secondaire.Visible());
  EXPECT_TRUE(Principale.Visible());

  // Shown again, the secondary form asks its close query again.
  Secondaire.Show();
  // An ordinary close is refused again: the forced closing was for that one time and did not stick
  // to the form.
  Secondaire.Close();
  EXPECT_TRUE(Secondaire.Visible());
  // Hiding does not ask the close query. With no secondary window left and no edit, the call below
  // has nothing to do and answers false.
  Secondaire.Hide();
  EXPECT_FALSE(FermerFenetresEtSortirSaisie(nullptr));
}

TEST_F(FermetureFenetres, AnEditAloneIsLeftCancelledAndTheGivenFormStays) {
  auto& editeur = Creer<EditeurSaisieEssai>(Principale);
  editeur.SetParent(&Principale);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
  // True with no window to close: ending an edit is enough for the call to report that it did
  // something.
  EXPECT_TRUE(FermerFenetresEtSortirSaisie(nullptr));
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esAnnulation);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);

  Secondaire.Show();
  // The edit was unregistered above, so nothing but the form given could have made this true.
  EXPECT_FALSE(FermerFenetresEtSortirSaisie(&Secondaire)) << "the form given is not above itself";
  EXPECT_TRUE(Secondaire.Visible());
}

TEST(FermetureFenetresClasses, UtilitiesOfOtherSoftwareAreNeverClosed) {
  struct Cas {
    const char16_t* Classe;
    bool Retenue;
  };
  // Names are compared whole, not by their beginning: adding a final "2" to an excluded name makes
  // the window eligible again, and so does dropping a final underscore.
  for (const Cas& c : {Cas{u"TForm", true}, Cas{u"#32768", true}, Cas{u"OrvPairPossedee", true},
                       Cas{u"Internet Explorer_Hidden", false}, Cas{u"TeamViewer_", false},
                       Cas{u"TeamViewer_TitleBarButtonClass", false}, Cas{u"TeamViewer", true},
                       Cas{u"NviewButtonWnd", false}, Cas{u"UltraMonWndExtInproc", false},
                       Cas{u"CaptionButton_Floating_Window", false}, Cas{u"CaptionButton_Floating_Window2", true}}) {
    EXPECT_EQ(ClasseFenetreRetenue(c.Classe), c.Retenue) << UTF8Encode(c.Classe);
  }
}

// Run by the test below, in a program of its own under Xvfb: another program maps a window
// transient for our main form, one owned by nobody and a utility window transient for ours.
TEST(FermetureFenetresEtrangeresSousXvfb, OnlyTheWindowOursOwnIsAskedToCloseAndOnlyByItsCloseRequest) {
  TForm principale(nullptr);
  principale.SetBounds(100, 100, 200, 120);
  Application()->SetMainForm(&principale);
  principale.Show();
  // The other program's windows are tied to this form's, so it must really be on the server's
  // screen first.
  ASSERT_TRUE(AttendreFenetreExposee(principale)) << "la fenêtre n'a pas été exposée en 10 s";
  {
    PairFenetresEtrangeres pair(test::ProgrammePairFenetresX11(), principale);
    // Three windows are mapped but two are listed: the one owned by nobody is left out from the
    // start.
    EXPECT_EQ(FenetresEtrangeresPossedees().size(), 2u) << "the owned window and the utility";
    EXPECT_TRUE(FermerFenetresEtSortirSaisie(nullptr));
    // The utility is listed as ours yet receives nothing; the owned window gets one polite request
    // and is not destroyed outright.
    EXPECT_EQ(pair.MessagesRecus(), (std::vector<std::string>{"WM_DELETE_WINDOW possedee"}));
  }
  EXPECT_TRUE(principale.Visible());
  Application()->SetMainForm(nullptr);
}

TEST(FermetureFenetresEtrangeres, UnderARealServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("FermetureFenetresEtrangeresSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches no test also exits with 0, so the summary must show that one test really
  // ran and passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

// --- The form services the lower layers ask ---

TEST_F(FermetureFenetres, TheRegisteredServicesAnswerTheLowerLayers) {
  EXPECT_FALSE(SortirDeSaisieEtFermerFiches(nullptr)) << "nothing registered: no window";
  // The reference is kept because the test later replaces one of the services' questions through
  // it.
  const Ref<TServicesFichesConsole> services = EnregistrerServicesFiches();
  // Withdraws the services however the body is left, so that later tests start with nothing
  // registered.
  struct Retrait {
    ~Retrait() { RetirerServicesFiches(); }
  } retrait;

  // The forms in front of the one given close; it and the main form stay.
  Secondaire.Show();
  // Shown after Secondaire, and so in front of it.
  TForm devant(nullptr);
  devant.SetBounds(200, 200, 100, 80);
  devant.Show();
  TraiterEvenements();
  EXPECT_TRUE(FermerMenusEtFichesAuDessus(&Secondaire));
  EXPECT_FALSE(devant.Visible());
  EXPECT_TRUE(Secondaire.Visible());
  // False this time: nothing is left above the form, and the form itself does not count.
  EXPECT_FALSE(FermerMenusEtFichesAuDessus(&Secondaire));

  // From a control of the main form: every secondary window.
  auto& combo = Creer<TComboBox>(Principale);
  combo.SetParent(&Principale);
  combo.SetBounds(10, 10, 150, 0);
  combo.Items().Add(u"un");
  // The combo box leads to its form, the main one, so Secondaire now counts as above it and is
  // closed despite its refusal.
  EXPECT_TRUE(SortirDeSaisieEtFermerFiches(&combo));
  EXPECT_FALSE(Secondaire.Visible());
  EXPECT_FALSE(SortirDeSaisieEtFermerFiches(&combo));

  ActiverFenetre(Principale);
  combo.SetFocus();
  TraiterEvenements();
  EXPECT_FALSE(ListeDeroulanteOuverte());
  combo.SetDroppedDown(true);
  TraiterEvenements();
  EXPECT_TRUE(ListeDeroulanteOuverte());
  // An open list is closed with the other windows, through its combo box.
  EXPECT_TRUE(SortirDeSaisieEtFermerFiches(nullptr));
  EXPECT_FALSE(combo.DroppedDown());

  EXPECT_FALSE(MessageEnAttenteAffiche());
  // Until a question is supplied the answer is false, as checked just before.
  services->DefinirQuestionMessageEnAttente([] { return true; });
  EXPECT_TRUE(MessageEnAttenteAffiche());

  EXPECT_FALSE(FenetrePrincipaleReduite());
  Principale.SetWindowState(wsMinimized);
  EXPECT_TRUE(FenetrePrincipaleReduite());
  Principale.SetWindowState(wsNormal);
}

// --- Forwarded events ---

TEST(EvenementRelais, TheClosureHearsTheSenderAndGoesWithItsOwner) {
  // Counts the copies of the closure's captured state still alive.
  auto temoin = std::make_shared<int>(0);
  auto proprietaire = std::make_unique<TComponent>(nullptr);
  TComponent emetteur(nullptr);
  std::vector<TComponent*> entendus;
  const TNotifyEvent evenement =
      CreerEvenementRelais(*proprietaire, [temoin, &entendus](TComponent& ASender) { entendus.push_back(&ASender); });
  EXPECT_EQ(proprietaire->ComponentCount(), 1);
  // One reference here and one in the closure. Were the state also copied into evenement, the
  // count would be 3: the event merely leads to a closure that the owner keeps.
  EXPECT_EQ(temoin.use_count(), 2);
  evenement(emetteur);
  EXPECT_EQ(entendus, (std::vector<TComponent*>{&emetteur}));

  // Destroys the owner while evenement is still held, which is the case the last lines check.
  proprietaire.reset();
  EXPECT_EQ(temoin.use_count(), 1) << "the closure went with its owner";
  evenement(emetteur);
  EXPECT_EQ(entendus.size(), 1u) << "an event kept past its owner does nothing";
}

}  // namespace
}  // namespace orv
