/*
 * Checks what TMenuKerbel puts into a menu, depending on the common option, the source of the
 * application's environment and a value in the machine's registry. The tests that fill a menu hand
 * their actions over to Configurer, then compare the items as one line of text built by
 * ApercuKerbel. The visibility tests work differently: the answer of EstVisible stays fixed for a
 * whole process, so each registry case runs in a child process and reports through its exit code.
 */
#include "app/fenetres/MenuKerbel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/rtl/String.h"
#include "platform/win/CleRegistre.h"
#include "system/environnement/InformationApplication.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// Joins the captions of the menu's direct items with '|' and adds "(x)" after a checked one;
// submenus are not entered. A separator shows as its caption "-", so a separator followed by a
// checked item A gives "-|A(x)".
std::string ApercuKerbel(const TMenuItem& AMenu) {
  std::string texte;
  for (int i = 0; i < AMenu.Count(); ++i) {
    const TMenuItem& e = *AMenu.Items(i);
    if (!texte.empty()) texte += '|';
    texte += UTF8Encode(e.Caption());
    if (e.Checked()) texte += "(x)";
  }
  return texte;
}

// Sets the common option for the test and puts it back afterwards.
class OptionMenuKerbel {
public:
  // FAvant takes the old value in the initialiser list, before the body overwrites the option.
  explicit OptionMenuKerbel(bool AVerifier) : FAvant(OptionsCommunProduits().VerifRegistreMenuKerbel) {
    OptionsCommunProduits().VerifRegistreMenuKerbel = AVerifier;
  }
  ~OptionMenuKerbel() { OptionsCommunProduits().VerifRegistreMenuKerbel = FAvant; }

private:
  bool FAvant;
};

std::unique_ptr<TActionMenuKerbel> ActionKerbel(const char16_t* ALibelle) {
  auto action = std::make_unique<TActionMenuKerbel>(nullptr);
  action->SetCaption(ALibelle);
  return action;
}

Ref<IInformationApplication> InformationEnvironnementVariable() {
  // The environment comes from the variable: the application lets the user choose it.
  return Ref<IInformationApplication>(
      Creer<TInformationApplication>(true, u"AdminServeurOV", PKB_OV, GAI_AdminServeurDonnees,
                                     TypeVersion{2026, 0, 2, 5}, 1, FRANCE, kSourceEnvironnementVariable));
}

TEST(TMenuKerbel, WithoutTheCheckTheMenuShowsItsEnvironmentsActionsAndWhatItHeld) {
  const OptionMenuKerbel option(false);
  // Cleared before the application information is created, so that a value inherited from the
  // shell running the tests cannot weigh on the environment.
  unsetenv("KB_ENVIRONNEMENT");
  TComponent fenetre(nullptr);
  TMenuItem& menu = Creer<TMenuItem>(fenetre);
  auto& propre = Creer<TMenuItem>(fenetre);
  // Already in the menu before Configurer runs: it must end up last, behind a separator of its
  // own.
  propre.SetCaption(u"Propre");
  menu.Add(propre);
  Ref<IInformationApplication> info = InformationEnvironnementVariable();
  ASSERT_TRUE(info->EnvironnementEnregistrable());
  info->SetEnvironnement(1);
  std::vector<std::unique_ptr<TActionMenuKerbel>> actions;
  actions.push_back(ActionKerbel(u"Traces"));
  actions.push_back(ActionKerbel(u"Outils"));
  ASSERT_TRUE(TMenuKerbel::Configurer(menu, info, std::move(actions)));
  // Each item's action is refreshed first, since the check marks are read from the items just
  // after.
  for (int i = 0; i < menu.Count(); ++i) menu.Items(i)->InitiateAction();
  EXPECT_EQ(ApercuKerbel(menu),
            "-|Environnement Développement|Environnement PréProduction(x)|Environnement Production|-|Traces|Outils|-|"
            "Propre");
  // The separator is hidden but remains in the menu, so the indexes below still count it: 0 is the
  // separator, 2 is PréProduction and 3 is Production.
  menu.RethinkLines();
  EXPECT_FALSE(menu.Items(0)->Visible()) << "the line at the top does not show";

  // Choosing an environment: the application takes it and the check follows.
  menu.Items(3)->Click();
  // The value is not the item's position: Production, the third environment listed, is 0, while
  // PréProduction was checked for 1.
  EXPECT_EQ(info->GetEnvironnement(), 0);
  for (int i = 0; i < menu.Count(); ++i) menu.Items(i)->InitiateAction();
  EXPECT_TRUE(menu.Items(3)->Checked());
  EXPECT_FALSE(menu.Items(2)->Checked());
  // The items free their actions with them (AddressSanitizer watches).
}

TEST(TMenuKerbel, WithoutEnvironmentChoiceOnlyTheActions) {
  const OptionMenuKerbel option(false);
  TComponent fenetre(nullptr);
  TMenuItem& menu = Creer<TMenuItem>(fenetre);
  std::vector<std::unique_ptr<TActionMenuKerbel>> actions;
  actions.push_back(ActionKerbel(u"Traces"));
  Ref<IInformationApplication> info(Creer<TInformationApplication>(true, u"AdminServeurOV", PKB_OV,
                                                                   GAI_AdminServeurDonnees, TypeVersion{2026, 0, 2, 5},
                                                                   1, FRANCE, kSourceEnvironnementAucune));
  ASSERT_TRUE(TMenuKerbel::Configurer(menu, info, std::move(actions)));
  // The menu held nothing beforehand, so no separator follows the last action.
  EXPECT_EQ(ApercuKerbel(menu), "-|Traces");
  TMenuKerbel::AjouterSeparateur(menu);
  TMenuKerbel::AjouterMenuAction(menu, ActionKerbel(u"Fin"));
  EXPECT_EQ(ApercuKerbel(menu), "-|Traces|-|Fin");
}

TEST(TMenuKerbel, WithTheCheckAndNoMachineSwitchTheMenuIsHiddenAndEmpty) {
  test::DossierTemporaire dossier;
  const OptionMenuKerbel option(true);
  TComponent fenetre(nullptr);
  TMenuItem& menu = Creer<TMenuItem>(fenetre);
  std::vector<std::unique_ptr<TActionMenuKerbel>> actions;
  actions.push_back(ActionKerbel(u"Traces"));
  // The actions are handed over even though the menu is refused; none of them may appear in it.
  EXPECT_FALSE(TMenuKerbel::Configurer(menu, InformationEnvironnementVariable(), std::move(actions)));
  EXPECT_EQ(menu.Count(), 0);
  EXPECT_FALSE(TMenuKerbel::EstVisible());
}

// The answer is read once per process: each case runs in a fresh one.
void VisibiliteAvecInterrupteur(const TValeurRegistre* AValeur) {
  test::DossierTemporaire dossier;
  if (AValeur) {
    TCleRegistre cle;
    // Codes 10 and 11 mark a failed preparation, apart from the results 1, 2 and 3, so it cannot
    // pass for an expected answer.
    if (cle.Creer(HKEY_LOCAL_MACHINE, kCleMenuKerbel, KEY_WRITE) != 0) std::_Exit(10);
    if (cle.EcrireValeur(kValeurMenuKerbel, *AValeur) != 0) std::_Exit(11);
  }
  OptionsCommunProduits().VerifRegistreMenuKerbel = true;
  const bool premiere = TMenuKerbel::EstVisible();
  // Changed afterwards: the answer stays the first one.
  TCleRegistre cle;
  // Writes the opposite of what was just answered: 0 after a visible menu, the marker after a
  // hidden one. A second reading of the registry would then change the result.
  if (cle.Creer(HKEY_LOCAL_MACHINE, kCleMenuKerbel, KEY_WRITE) == 0)
    cle.EcrireValeur(kValeurMenuKerbel, TValeurRegistre::Entier32(premiere ? 0 : kMarqueurMenuKerbel));
  // Exits with 1 for a menu that stays visible, 2 for one that stays hidden and 3 if the answer
  // changed. With the marker, premiere is true, 0 is written, the second answer is still true and
  // the code is 1.
  std::_Exit(TMenuKerbel::EstVisible() == premiere ? (premiere ? 1 : 2) : 3);
}

TEST(TMenuKerbelDeathTest, TheMachineSwitchShowsTheMenuOnlyWithTheExpectedMarker) {
  // In this style the child starts the test program again instead of continuing from a fork, so it
  // does not inherit an answer already read by an earlier test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TValeurRegistre attendu = TValeurRegistre::Entier32(kMarqueurMenuKerbel);
  const TValeurRegistre autre = TValeurRegistre::Entier32(2);
  // Covers the type as well as the number: a string value must leave the menu hidden.
  const TValeurRegistre texte = TValeurRegistre::Chaine(u"1");
  EXPECT_EXIT(VisibiliteAvecInterrupteur(&attendu), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(VisibiliteAvecInterrupteur(&autre), ::testing::ExitedWithCode(2), "");
  EXPECT_EXIT(VisibiliteAvecInterrupteur(&texte), ::testing::ExitedWithCode(2), "");
  EXPECT_EXIT(VisibiliteAvecInterrupteur(nullptr), ::testing::ExitedWithCode(2), "");
}

}  // namespace
}  // namespace orv
