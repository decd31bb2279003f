/*
 * Checks how keys, typed characters and focus travel between a form and its controls, by
 * simulating input and comparing what small probe controls write down. The probes and buttons of a
 * test hold a reference to one journal, declared before the form so that it outlives them. A test
 * typically places its controls, shows the form through ClavierMontrer, clears the entries that
 * showing it produced, sends keys and compares the whole journal, so an extra or misplaced entry
 * fails as surely as a missing one. Direct focus changes are followed by TraiterEvenements before
 * their result is read.
 */
#include <gtest/gtest.h>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

using ClavierJournal = std::vector<std::string>;

// A focusable control that writes down, as "name:what", what the keyboard
// and the focus tell it; it may consume Enter first, keep a key for itself
// and drop letters.
class ClavierSonde : public TCustomControl {
public:
  ClavierSonde(TComponent* AOwner, ClavierJournal& AJournal, std::string ANom)
      : TCustomControl(AOwner), FJournal(AJournal), FNom(std::move(ANom)) {
    SetTabStop(true);
  }
  // Setting the key to 0 in TraiterToucheAvant ends its road: neither the previewing form nor
  // KeyDown hears it. Only Enter is affected.
  bool ConsommeEntreeAvant = false;
  // The one key for which WantSpecialKey answers true; 0 stands for none.
  Word Gardee = 0;
  String Caracteres;

protected:
  void TraiterToucheAvant(Word& AKey, TShiftState) override {
    Noter("avant");
    if (ConsommeEntreeAvant && AKey == VK_RETURN) AKey = 0;
  }
  // Leaves no journal entry. A kept key still comes to KeyDown; what it no longer does is click
  // the form's default or cancel button.
  bool WantSpecialKey(Word AKey) override { return AKey == Gardee; }
  void KeyDown(Word& AKey, TShiftState AShift) override {
    Noter("touche");
    TCustomControl::KeyDown(AKey, AShift);
  }
  // Characters go to Caracteres and not to the journal, so a test that compares key entries is not
  // disturbed by the text typed along with them.
  void KeyPress(char16_t& AKey) override { Caracteres += AKey; }
  // DoEnter and DoExit follow the active control within a form, and containers get them too;
  // FocusRecu and FocusPerdu follow the keyboard focus itself. The tests depend on the two pairs
  // being logged under different words.
  void DoEnter() override {
    Noter("entrée");
    TCustomControl::DoEnter();
  }
  void DoExit() override {
    Noter("sortie");
    TCustomControl::DoExit();
  }
  void FocusRecu() override { Noter("reçu"); }
  void FocusPerdu() override { Noter("perdu"); }

private:
  void Noter(const char* AQuoi) { FJournal.push_back(FNom + ":" + AQuoi); }
  ClavierJournal& FJournal;
  std::string FNom;
};

// A control whose editing is the platform's line edit inside it; its
// KeyPress drops letters.
class ClavierEdition : public TWinControl {
public:
  explicit ClavierEdition(TComponent* AOwner) : TWinControl(AOwner), Ligne(new QLineEdit(FWidget.get())) {
    SetTabStop(true);
    // Focus given to the control's own window is handed on to the line edit, which does the actual
    // editing.
    FWidget->setFocusProxy(Ligne);
  }
  QLineEdit* Ligne;  // a child of the control's window, which frees it
  std::vector<char16_t> Recus;

protected:
  // Records the character before filtering it, so Recus also holds the dropped ones. Zeroing the
  // key keeps it from the line edit; digits and control characters pass unchanged.
  void KeyPress(char16_t& AKey) override {
    Recus.push_back(AKey);
    if ((AKey >= u'a' && AKey <= u'z') || (AKey >= u'A' && AKey <= u'Z')) AKey = 0;
    TWinControl::KeyPress(AKey);
  }
  void Resize() override { Ligne->setGeometry(0, 0, Width(), Height()); }
};

// A button whose Click only logs its name, whichever way it was reached: Enter, Escape or an
// accelerator. APoussoir decides what EstBoutonPoussoir answers, and so whether the button takes
// Enter for itself while focused.
class ClavierBouton : public TButtonControl {
public:
  ClavierBouton(TComponent* AOwner, ClavierJournal& AJournal, std::string ANom, bool APoussoir = true)
      : TButtonControl(AOwner), FJournal(AJournal), FNom(std::move(ANom)), FPoussoir(APoussoir) {}

protected:
  void Click() override { FJournal.push_back(FNom); }
  bool EstBoutonPoussoir() const override { return FPoussoir; }

private:
  ClavierJournal& FJournal;
  std::string FNom;
  bool FPoussoir;
};

class ClavierLibelle : public TCustomLabel {
public:
  using TCustomLabel::TCustomLabel;
};

// Builds a control with AParent passed first to Creer, then parents it and gives it a fixed 40 by
// 24 box at top 10; the other arguments go on to its constructor. Order of the calls matters:
// unless a test sets tab orders, controls are tabbed through in the order they were placed, and
// the first that can take the focus gets it when the form is shown.
template <class T, class... Args>
T& ClavierPlacer(TWinControl& AParent, int AGauche, Args&&... AArgs) {
  T& controle = Creer<T>(AParent, std::forward<Args>(AArgs)...);
  controle.SetParent(&AParent);
  controle.SetBounds(AGauche, 10, 40, 24);
  return controle;
}

// Events must run after Show, because the tests read the focused control and clear the journal
// right after this returns.
void ClavierMontrer(TCustomForm& AForme) {
  AForme.Show();
  TraiterEvenements();
}

// Placed as a, b, c, the controls are reordered to b, c, a, so that following the creation order
// instead of the tab order would fail.
TEST(Clavier, TabFollowsTheTabOrderRoundTheFormAndSkipsControlsWithoutTabStop) {
  ClavierJournal journal;
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 120);
  auto& a = ClavierPlacer<ClavierSonde>(forme, 10, journal, "a");
  auto& b = ClavierPlacer<ClavierSonde>(forme, 60, journal, "b");
  auto& c = ClavierPlacer<ClavierSonde>(forme, 110, journal, "c");
  a.SetTabOrder(2);
  b.SetTabOrder(0);
  c.SetTabOrder(1);
  EXPECT_EQ(b.TabOrder(), 0);
  EXPECT_EQ(c.TabOrder(), 1);
  EXPECT_EQ(a.TabOrder(), 2);

  // Shown without a focused control, the form starts on its first control in tab order.
  ClavierMontrer(forme);
  EXPECT_TRUE(b.Focused());
  EXPECT_EQ(Screen().ActiveControl(), &b);

  a.SetFocus();
  TraiterEvenements();
  journal.clear();
  SimulerTouche(VK_TAB);
  EXPECT_TRUE(b.Focused()) << "du dernier au premier";
  // The key is heard in full by the old control before the focus moves; then the old one loses the
  // focus and exits before the new one enters and receives it.
  EXPECT_EQ(journal, (ClavierJournal{"a:avant", "a:touche", "a:perdu", "a:sortie", "b:entrée", "b:reçu"}));
  // Backwards from the first place wraps to the last: b is 0 and a is 2.
  SimulerTouche(VK_TAB, {ssShift});
  EXPECT_TRUE(a.Focused());

  // With c out of the round, the first Tab goes from a to b and the second passes over c back to
  // a.
  c.SetTabStop(false);
  SimulerTouche(VK_TAB);
  SimulerTouche(VK_TAB);
  EXPECT_TRUE(a.Focused()) << "b, puis a : c est sauté";
  c.SetTabStop(true);
  b.SetEnabled(false);
  SimulerTouche(VK_TAB);
  EXPECT_TRUE(c.Focused()) << "un contrôle désactivé est sauté";

  // A place set moves the others by one; out of the list, it is brought within.
  a.SetTabOrder(0);
  // From b, c, a, moving a to place 0 pushes b to 1 and c to 2.
  EXPECT_EQ((std::vector<int>{a.TabOrder(), b.TabOrder(), c.TabOrder()}), (std::vector<int>{0, 1, 2}));
  c.SetTabOrder(99);
  EXPECT_EQ(c.TabOrder(), 2);
  c.SetParent(nullptr);
  // Without a parent a control has no place, hence -1; b keeps 1 since c stood after it.
  EXPECT_EQ(c.TabOrder(), -1);
  EXPECT_EQ(b.TabOrder(), 1);
}

// The container is itself a probe, so its own enter and exit show in the journal. Its tab stop is
// turned off to let the initial focus land on the first control inside it.
TEST(Clavier, FocusMovingOutOfAContainerLeavesEachParentUpToTheOneBothShare) {
  ClavierJournal journal;
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 120);
  auto& cadre = ClavierPlacer<ClavierSonde>(forme, 10, journal, "cadre");
  cadre.SetBounds(10, 10, 120, 60);
  cadre.SetTabStop(false);
  auto& dedans = ClavierPlacer<ClavierSonde>(cadre, 5, journal, "dedans");
  auto& voisin = ClavierPlacer<ClavierSonde>(cadre, 60, journal, "voisin");
  auto& dehors = ClavierPlacer<ClavierSonde>(forme, 200, journal, "dehors");
  ClavierMontrer(forme);
  EXPECT_TRUE(dedans.Focused());
  journal.clear();

  voisin.SetFocus();
  TraiterEvenements();
  // Both controls sit in the same container, so it neither exits nor enters.
  EXPECT_EQ(journal, (ClavierJournal{"dedans:perdu", "dedans:sortie", "voisin:entrée", "voisin:reçu"}));
  journal.clear();
  dehors.SetFocus();
  TraiterEvenements();
  // Exits run from the inside out: voisin, then cadre. The container logs no "perdu", as it never
  // held the keyboard focus itself.
  EXPECT_EQ(journal, (ClavierJournal{"voisin:perdu", "voisin:sortie", "cadre:sortie", "dehors:entrée", "dehors:reçu"}));
  journal.clear();
  dedans.SetFocus();
  TraiterEvenements();
  // Entering runs the other way, from the outside in: cadre, then dedans, and only dedans receives
  // the focus.
  EXPECT_EQ(journal, (ClavierJournal{"dehors:perdu", "dehors:sortie", "cadre:entrée", "dedans:entrée", "dedans:reçu"}));
}

// One key press and who hears it: the probe first, the previewing form, the
// probe's KeyDown, then the form's buttons.
struct ClavierRoute {
  Word Touche;
  // Becomes the form's KeyPreview. Without it the form's OnKeyDown stays silent, so FormeConsomme
  // has an effect only when this is true.
  bool Apercu;
  bool ConsommeAvant;
  bool Gardee;
  bool FormeConsomme;
  // The complete journal of the key press, in order; a button's name at the end means that it was
  // clicked.
  ClavierJournal Attendu;
};

TEST(Clavier, EnterAndEscapeReachTheFormsButtonsOnlyWhenNobodyConsumedOrKeptThem) {
  // Rows differ in who stops the key. In the third, for instance, the probe keeps Enter: it logs
  // "avant" and "touche", but "défaut" is missing. In the fifth the form zeroes the key after
  // "avant", so not even the probe's KeyDown runs.
  const std::vector<ClavierRoute> routes = {
      {VK_RETURN, false, false, false, false, {"sonde:avant", "sonde:touche", "défaut"}},
      {VK_RETURN, false, true, false, false, {"sonde:avant"}},
      {VK_RETURN, false, false, true, false, {"sonde:avant", "sonde:touche"}},
      {VK_RETURN, true, false, false, false, {"sonde:avant", "forme", "sonde:touche", "défaut"}},
      {VK_RETURN, true, false, false, true, {"sonde:avant", "forme"}},
      {VK_RETURN, true, true, false, false, {"sonde:avant"}},
      {VK_ESCAPE, false, false, false, false, {"sonde:avant", "sonde:touche", "annuler"}},
      {VK_ESCAPE, true, false, true, false, {"sonde:avant", "forme", "sonde:touche"}},
      {VK_ESCAPE, true, false, false, true, {"sonde:avant", "forme"}},
  };
  for (const ClavierRoute& route : routes) {
    // The row's index, shown when an expectation fails. The subtraction works because route is a
    // reference into the vector; a copy would give a meaningless number.
    SCOPED_TRACE(std::to_string(&route - routes.data()));
    ClavierJournal journal;
    TForm forme(nullptr);
    forme.SetBounds(30, 30, 300, 120);
    auto& sonde = ClavierPlacer<ClavierSonde>(forme, 10, journal, "sonde");
    auto& defaut = ClavierPlacer<ClavierBouton>(forme, 60, journal, "défaut");
    defaut.SetDefault(true);
    auto& annuler = ClavierPlacer<ClavierBouton>(forme, 110, journal, "annuler");
    annuler.SetCancel(true);
    forme.SetKeyPreview(route.Apercu);
    forme.OnKeyDown = [&](TComponent&, Word& AKey, TShiftState) {
      journal.push_back("forme");
      if (route.FormeConsomme) AKey = 0;
    };
    sonde.ConsommeEntreeAvant = route.ConsommeAvant;
    sonde.Gardee = route.Gardee ? route.Touche : 0;
    ClavierMontrer(forme);
    ASSERT_TRUE(sonde.Focused());
    // Showing the form has logged the probe's enter and focus entries, which are no part of the
    // key's route.
    journal.clear();
    SimulerTouche(route.Touche);
    EXPECT_EQ(journal, route.Attendu);
  }
}

TEST(Clavier, AFocusedPushButtonAnswersEnterInTheDefaultButtonsPlace) {
  ClavierJournal journal;
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 120);
  // Not a push button, so Enter pressed on it falls through to the default button.
  auto& coche = ClavierPlacer<ClavierBouton>(forme, 10, journal, "coche", false);
  auto& defaut = ClavierPlacer<ClavierBouton>(forme, 60, journal, "défaut");
  defaut.SetDefault(true);
  auto& autre = ClavierPlacer<ClavierBouton>(forme, 110, journal, "autre");
  ClavierMontrer(forme);
  ASSERT_TRUE(coche.Focused());
  SimulerTouche(VK_RETURN);
  autre.SetFocus();
  TraiterEvenements();
  SimulerTouche(VK_RETURN);
  // A default button that cannot take the focus is none.
  autre.SetEnabled(false);
  defaut.SetVisible(false);
  coche.SetFocus();
  TraiterEvenements();
  SimulerTouche(VK_RETURN);
  // The journal is never cleared, so two entries for three presses show that the last one clicked
  // nothing: the default button was hidden and the focused control is no push button.
  EXPECT_EQ(journal, (ClavierJournal{"défaut", "autre"}));
}

TEST(Clavier, TypedCharactersPassTheFiltersBeforeThePlatformEditingAndLeftKeysGoToTheForm) {
  ClavierJournal journal;
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 120);
  auto& edition = ClavierPlacer<ClavierEdition>(forme, 10);
  edition.SetWidth(120);
  auto& defaut = ClavierPlacer<ClavierBouton>(forme, 150, journal, "défaut");
  defaut.SetDefault(true);
  auto& suivant = ClavierPlacer<ClavierSonde>(forme, 200, journal, "suivant");
  ClavierMontrer(forme);
  ASSERT_TRUE(edition.Focused());

  SimulerCaracteres(u"12a");
  // The "a" was zeroed by the control's KeyPress before the line edit could insert it.
  EXPECT_EQ(edition.Ligne->text(), QStringLiteral("12"));
  edition.Recus.clear();
  Clipboard().Clear();  // what an earlier test copied would be pasted
  SimulerTouche('V', {ssCtrl});
  // Ctrl with a letter arrives as a control character, the letter's rank in the alphabet: V is the
  // 22nd. It is no letter to the filter, so it would go on to paste.
  EXPECT_EQ(edition.Recus, (std::vector<char16_t>{22}));

  // The form previews the characters: one it drops never reaches the control.
  forme.SetKeyPreview(true);
  forme.OnKeyPress = [](TComponent&, char16_t& AKey) {
    if (AKey == u'1') AKey = 0;
  };
  SimulerCaracteres(u"31");
  // "12" was there already; of "31" the form drops the 1, which leaves "123".
  EXPECT_EQ(edition.Ligne->text(), QStringLiteral("123"));

  // The line edit leaves Enter and Tab: the default button, then the next control.
  Word relachee = 0;
  edition.OnKeyUp = [&](TComponent&, Word& AKey, TShiftState) { relachee = AKey; };
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(journal, (ClavierJournal{"défaut"}));
  // Enter clicked the default button on the way down, yet its release still reaches the control
  // that has the focus.
  EXPECT_EQ(relachee, VK_RETURN);
  SimulerTouche(VK_TAB);
  EXPECT_TRUE(defaut.Focused());
  SimulerTouche(VK_TAB);
  EXPECT_TRUE(suivant.Focused());
}

TEST(Clavier, AltAndTheAcceleratorLetterClicksTheButtonOrFocusesTheLabelsControl) {
  struct Cas {
    const char16_t* Libelle;
    Word Touche;
    bool Accelerateur;
  };
  // Case does not matter, and a doubled ampersand is a literal one: "A && B" has no accelerator,
  // while "&&&B" is a literal ampersand followed by the accelerator B. An ampersand at the end
  // marks nothing.
  const std::vector<Cas> table = {{u"&Oui", 'O', true},    {u"&oui", 'O', true},    {u"&Réessayer", 'R', true},
                                  {u"A && B", 'B', false}, {u"A && B", 'A', false}, {u"&&&B", 'B', true},
                                  {u"Oui&", 'O', false},   {u"&Oui", 'U', false}};
  for (const Cas& cas : table) EXPECT_EQ(IsAccel(cas.Touche, cas.Libelle), cas.Accelerateur) << &cas - table.data();

  ClavierJournal journal;
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 120);
  auto& sonde = ClavierPlacer<ClavierSonde>(forme, 10, journal, "sonde");
  auto& oui = ClavierPlacer<ClavierBouton>(forme, 60, journal, "oui");
  oui.SetCaption(u"&Oui");
  auto& et = ClavierPlacer<ClavierBouton>(forme, 110, journal, "et");
  et.SetCaption(u"A && B");
  auto& cible = ClavierPlacer<ClavierSonde>(forme, 160, journal, "cible");
  auto& libelle = ClavierPlacer<ClavierLibelle>(forme, 210);
  libelle.SetCaption(u"&Nom");
  libelle.SetFocusControl(&cible);
  ClavierMontrer(forme);
  ASSERT_TRUE(sonde.Focused());
  journal.clear();

  SimulerTouche('O', {ssAlt});
  SimulerTouche('B', {ssAlt});
  // The focused probe hears both keys first. Alt+O then clicks "oui"; Alt+B finds no taker, as the
  // only caption with a B has a doubled ampersand.
  EXPECT_EQ(journal, (ClavierJournal{"sonde:avant", "sonde:touche", "oui", "sonde:avant", "sonde:touche"}));
  SimulerTouche('N', {ssAlt});
  EXPECT_TRUE(cible.Focused());
  EXPECT_EQ(sonde.Caracteres, u"") << "Alt avec une lettre ne tape rien";

  // A disabled button's accelerator does nothing; a label whose control is gone neither.
  sonde.SetFocus();
  TraiterEvenements();
  journal.clear();
  oui.SetEnabled(false);
  SimulerTouche('O', {ssAlt});
  EXPECT_EQ(journal, (ClavierJournal{"sonde:avant", "sonde:touche"}));
  Liberer(&cible);
  // The label drops its pointer when the control it names is freed, so Alt+N has nothing to focus.
  // The reference cible must not be used from here on.
  EXPECT_EQ(libelle.FocusControl(), nullptr);
  SimulerTouche('N', {ssAlt});
  EXPECT_TRUE(sonde.Focused());
}

TEST(Clavier, LosingTheFocusToAnotherWindowIsAFocusLossWithoutExit) {
  ClavierJournal journal;
  TForm premiere(nullptr);
  premiere.SetBounds(30, 30, 200, 100);
  auto& x = ClavierPlacer<ClavierSonde>(premiere, 10, journal, "x");
  TForm seconde(nullptr);
  seconde.SetBounds(260, 30, 200, 100);
  auto& y = ClavierPlacer<ClavierSonde>(seconde, 10, journal, "y");
  ClavierMontrer(premiere);
  ASSERT_TRUE(x.Focused());
  journal.clear();

  ClavierMontrer(seconde);
  EXPECT_TRUE(y.Focused());
  // x loses the focus but does not exit, since it stays the active control of its own form. y does
  // enter, because it becomes active in the second form for the first time.
  EXPECT_EQ(journal, (ClavierJournal{"x:perdu", "y:entrée", "y:reçu"}));
  EXPECT_EQ(Screen().ActiveControl(), &y);
  EXPECT_EQ(premiere.ActiveControl(), &x);

  journal.clear();
  ActiverFenetre(premiere);
  TraiterEvenements();
  EXPECT_TRUE(x.Focused());
  // Coming back, x only receives the focus: it never exited, so it does not enter again.
  EXPECT_EQ(journal, (ClavierJournal{"y:perdu", "x:reçu"}));
  EXPECT_EQ(Screen().ActiveControl(), &x);
}

// Frees its form when Enter is pressed on it.
class ClavierDestructeur : public TCustomControl {
public:
  // Keeps a reference to the test's own pointer, not to the form, so that KeyDown can empty it.
  ClavierDestructeur(TComponent* AOwner, std::unique_ptr<TForm>& AForme) : TCustomControl(AOwner), FForme(AForme) {
    SetTabStop(true);
  }

protected:
  void KeyDown(Word& AKey, TShiftState) override {
    // release() empties the test's pointer first, so the form is not deleted a second time when
    // the test ends. The form holds this very control, so nothing here may touch a member after
    // the call.
    if (AKey == VK_RETURN) Liberer(FForme.release());
  }

private:
  std::unique_ptr<TForm>& FForme;
};

TEST(Clavier, AFocusedControlOrAFormFreedOnTheWayEndsTheKeysRoad) {
  ClavierJournal journal;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(30, 30, 300, 120);
  auto& premier = ClavierPlacer<ClavierSonde>(*forme, 10, journal, "premier");
  auto& destructeur = ClavierPlacer<ClavierDestructeur>(*forme, 60, forme);
  auto& defaut = ClavierPlacer<ClavierBouton>(*forme, 110, journal, "défaut");
  defaut.SetDefault(true);
  ClavierMontrer(*forme);
  ASSERT_EQ(forme->ActiveControl(), &premier);
  Liberer(&premier);
  TraiterEvenements();
  // Freeing the active control does not pass the activity to the next one: form and screen both
  // report none until a control is focused again.
  EXPECT_EQ(forme->ActiveControl(), nullptr);
  EXPECT_EQ(Screen().ActiveControl(), nullptr);

  destructeur.SetFocus();
  TraiterEvenements();
  journal.clear();
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(forme, nullptr);
  // The default button would have answered Enter, but the key stops with the form. The references
  // to its controls are no longer usable here.
  EXPECT_EQ(journal, (ClavierJournal{}));
}

TEST(Clavier, AShortcutOfTheFormsMenuOrActionsRunsBeforeTheFocusedControlHearsTheKey) {
  ClavierJournal journal;
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 120);
  auto& sonde = ClavierPlacer<ClavierSonde>(forme, 10, journal, "sonde");
  auto& menu = Creer<TMainMenu>(forme);
  auto& sousMenu = Creer<TMenuItem>(forme);
  auto& enregistrer = Creer<TMenuItem>(forme);
  enregistrer.SetShortCut(TShortCut(scCtrl | 'S'));
  enregistrer.OnClick = [&](TComponent&) { journal.push_back("menu"); };
  // Nested one level down on purpose: the shortcut search has to go into sub-menus to find this
  // item.
  sousMenu.Add(enregistrer);
  menu.Items().Add(sousMenu);
  auto& liste = Creer<TActionList>(forme);
  auto& action = Creer<TAction>(forme);
  // The action is found through the list it belongs to; creating it on the form is not what links
  // the two.
  action.SetActionList(&liste);
  action.SetShortCut(TShortCut(scShift | VK_F1));
  action.OnExecute = [&](TComponent&) { journal.push_back("action"); };
  ClavierMontrer(forme);
  ASSERT_TRUE(sonde.Focused());
  journal.clear();

  struct Cas {
    Word Touche;
    TShiftState Etat;
    ClavierJournal Attendu;
  };
  // The modifiers must match exactly: Ctrl+Shift+S does not run the item set to Ctrl+S and goes to
  // the probe like a plain S. When a shortcut runs, the probe logs nothing, not even "avant".
  const Cas cas[] = {
      {'S', {ssCtrl}, {"menu"}},                   // an item of a sub-menu
      {VK_F1, {ssShift}, {"action"}},              // an action of the form's list
      {'S', {}, {"sonde:avant", "sonde:touche"}},  // no shortcut: the control hears it
      {'S', {ssCtrl, ssShift}, {"sonde:avant", "sonde:touche"}},
  };
  for (const Cas& c : cas) {
    SimulerTouche(c.Touche, c.Etat);
    EXPECT_EQ(journal, c.Attendu) << c.Touche;
    journal.clear();
  }
  // A disabled item or action is no shortcut that ran: the control hears the key.
  enregistrer.SetEnabled(false);
  action.SetEnabled(false);
  SimulerTouche('S', {ssCtrl});
  SimulerTouche(VK_F1, {ssShift});
  EXPECT_EQ(journal, (ClavierJournal{"sonde:avant", "sonde:touche", "sonde:avant", "sonde:touche"}));
}

// The counter adds up over its lifetime, so the second expectation is 2; the argument changes
// nothing in the count.
TEST(Clavier, MessageBeepSoundsOnceACall) {
  CompteurBips bips;
  MessageBeep(0);
  EXPECT_EQ(bips.Nombre(), 1);
  MessageBeep(0x30);
  EXPECT_EQ(bips.Nombre(), 2);
}

}  // namespace
}  // namespace orv
