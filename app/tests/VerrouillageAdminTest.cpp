/*
 * Exercises the shared lock logic through a small subclass whose entities are plain booleans, so
 * that a test can read and set the state directly. Each test takes its lock from the fixture,
 * which also subscribes to it: FNotifie then gains a V for a lock and a D for an unlock, in order.
 * Avancer moves the time and FGestion->ExecuterTraitement runs the queued work, so inactivity is
 * played step by step.
 */
#include "app/coeur/ImplVerrouillageAdmin.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/EssaiVerrouillage.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

// A lock over entities that are only flags: the current one first, then the others.
class TVerrouDrapeaux : public TCustomVerrouillageAdmin {
public:
  using TCustomVerrouillageAdmin::TCustomVerrouillageAdmin;

  // Answers for the first entity alone: {true, false} reads as locked here while EstToutVerrouille
  // still says no, and the monitor keeps counting on that difference.
  bool GetVerrouille() override { return Entites[0]; }
  std::vector<bool> Entites{false, false};
  bool EchecEtat = false;

protected:
  void SetEtatVerrouillage(bool AVerrouille, bool ATous) override {
    // Thrown before the loop, so a failed change leaves the flags as they were.
    if (EchecEtat) throw Exception(u"entité injoignable");
    // Without ATous the bound is 1 and just the current entity changes, so Entites must hold at
    // least one entry.
    for (size_t i = 0; i < (ATous ? Entites.size() : 1); ++i) Entites[i] = AVerrouille;
  }
  bool EstToutVerrouille() override {
    for (const bool verrouillee : Entites)
      if (!verrouillee) return false;
    return true;
  }
};

class VerrouillageAdmin : public test::TVerrouillageEssai {
protected:
  Ref<TVerrouDrapeaux> Verrou() {
    Ref<TVerrouDrapeaux> verrou =
        Creer<TVerrouDrapeaux>(true, Persistance(), nullptr, [this] { return FichePrincipale(); });
    // Subscribed before the lock is handed out, so that no change made by a test is missing from
    // FNotifie.
    Ecouter(*verrou);
    return verrou;
  }
};

TEST_F(VerrouillageAdmin, LockingOneEntityNotifiesAndTheMonitorCountsWhileSomethingIsLeftUnlocked) {
  const Ref<TVerrouDrapeaux> verrou = Verrou();
  EXPECT_EQ(verrou->GetDelai(), 180);
  EXPECT_FALSE(verrou->Controleur()->EstActif());

  verrou->SetVerrouille(true);
  EXPECT_EQ(verrou->Entites, (std::vector<bool>{true, false}));
  EXPECT_TRUE(verrou->Controleur()->EstActif());
  EXPECT_EQ(FNotifie, "V");
  // Already so: nothing, not even a notification.
  verrou->SetVerrouille(true);
  EXPECT_EQ(FNotifie, "V");

  verrou->Entites[1] = true;
  verrou->SetVerrouille(false);
  // The flags go from {false, true} to {true, true}: nothing is left to lock, so the monitor
  // stops.
  verrou->AppliquerVerrouillage(true);
  EXPECT_FALSE(verrou->Controleur()->EstActif());
  EXPECT_EQ(FNotifie, "VDV");

  // A failure still reaches the subscribers, and then the caller.
  verrou->EchecEtat = true;
  EXPECT_THROW(verrou->AppliquerVerrouillage(false), Exception);
  EXPECT_EQ(FNotifie, "VDVD");
}

TEST_F(VerrouillageAdmin, InactivityLocksEverythingOnceNoWindowIsOpenAndNothingIsAwaited) {
  const Ref<TVerrouDrapeaux> verrou = Verrou();
  verrou->ActiverControle(true);
  FServicesFiches->FichesRestees = true;
  // The default delay of 180 s, in milliseconds. The count stops once it has run out, and the
  // locking itself waits in the queue.
  Avancer(180'000);
  EXPECT_FALSE(verrou->Controleur()->EstActif());
  // Asked at once to leave the input and close the windows, the main form kept.
  ASSERT_EQ(FServicesFiches->Fiches.size(), 1u);
  EXPECT_EQ(FServicesFiches->Fiches[0], FichePrincipale());

  // A pass that finds a window still open, or something awaited, must leave the work queued: the
  // third pass below has nothing else to run.
  FGestion->ExecuterTraitement(false);
  EXPECT_EQ(FNotifie, "");
  FServicesFiches->FichesRestees = false;
  FAttente->EnAttente = true;
  FGestion->ExecuterTraitement(false);
  EXPECT_EQ(FNotifie, "");
  FAttente->EnAttente = false;
  FGestion->ExecuterTraitement(false);
  EXPECT_EQ(FNotifie, "V");
  // Inactivity locks both entities, where SetVerrouille(true) locks the current one.
  EXPECT_EQ(verrou->Entites, (std::vector<bool>{true, true}));
  EXPECT_FALSE(verrou->Controleur()->EstActif());
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());

  // Unlocking the current entity starts the count again: its end locks once more.
  verrou->SetVerrouille(false);
  EXPECT_TRUE(verrou->Controleur()->EstActif());
  Avancer(180'000);
  FGestion->ExecuterTraitement(false);
  EXPECT_EQ(FNotifie, "VDV");
}

TEST_F(VerrouillageAdmin, TheButtonIsSetUpWithItsHintsAndFollowsTheCurrentEntity) {
  const Ref<TVerrouDrapeaux> verrou = Verrou();
  const Ref<test::TBoutonVerrouEssai> bouton = Creer<test::TBoutonVerrouEssai>();
  verrou->InitialiserBouton(*bouton);
  EXPECT_EQ(
      bouton->IndicationEnfonce,
      u"Verrouiller l'accès à l'application.\r\nClic droit pour paramétrer le délais de verrouillage automatique.");
  EXPECT_EQ(bouton->IndicationRelache,
            u"Déverrouiller l'accès à l'application.\r\nClic droit pour paramétrer le "
            u"délais de verrouillage automatique.");
  EXPECT_EQ(bouton->Caractere, 0xF023);
  EXPECT_EQ(bouton->Surimpression, 0xF09C);
  EXPECT_EQ(bouton->GroupIndex, 1);
  EXPECT_TRUE(bouton->AllowAllUp);
  EXPECT_TRUE(bouton->Visible);
  EXPECT_TRUE(bouton->ShowHint);
  EXPECT_FALSE(bouton->DrawButtonFace);
  EXPECT_FALSE(bouton->TabStop);
  // Pressed means unlocked, which is why the pressed hint offers to lock.
  EXPECT_TRUE(bouton->Enfonce);
  verrou->SetVerrouille(true);
  verrou->ActualiserBouton(*bouton);
  EXPECT_FALSE(bouton->Enfonce);
  bouton->SurAppui = nullptr;  // the lock is held by the button's handler
}

TEST_F(VerrouillageAdmin, TheDelayMenuOpensBelowTheButtonWhileUnlockedAndAChoiceSavesTheNewDelay) {
  // Written before the lock is created. 240 s is 4 min, which the menu does not offer, so no entry
  // carries the star at first.
  EcrireDelai(240);
  test::TPresentateurMenusEssai presentateur;
  const Ref<TVerrouDrapeaux> verrou = Verrou();
  const Ref<test::TBoutonVerrouEssai> bouton = Creer<test::TBoutonVerrouEssai>();
  verrou->InitialiserBouton(*bouton);

  // A left press is the main window's click; a right press while locked opens nothing.
  bouton->SurAppui(false);
  verrou->SetVerrouille(true);
  bouton->SurAppui(true);
  EXPECT_TRUE(presentateur.Menus.empty());

  verrou->SetVerrouille(false);
  bouton->SurAppui(true);
  ASSERT_EQ(presentateur.Menus.size(), 1u);
  EXPECT_EQ(presentateur.Points[0], (TPoint{120, 48}));
  TPopupMenu& menu = *presentateur.Menus[0];
  EXPECT_EQ(test::ElementsMenu(menu),
            (std::vector<std::string>{"3 min", "5 min", "10 min", "20 min", "30 min", "60 min"}));
  for (int i = 0; i < menu.Items().Count(); ++i) EXPECT_EQ(menu.Items().Items(i)->Tag(), kDelaisVerrouillage[i]);

  // Spends 100 s of the running count before the choice. A count still measured from the unlocking
  // would end 500 s after the click, not 600.
  Avancer(100'000);
  menu.Items().Items(2)->Click();
  EXPECT_EQ(verrou->GetDelai(), 600);
  EXPECT_EQ(test::ElementsMenu(menu),
            (std::vector<std::string>{"3 min", "5 min", "10 min*", "20 min", "30 min", "60 min"}));
  // Saved, and the countdown counts the new delay from now.
  EXPECT_NE(FDossier.Lire("console.xcfg").find("<Delai>600</Delai>"), std::string::npos);
  Avancer(599'999);
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  Avancer(1);
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());

  // The checked one changes nothing: nothing saved, the countdown left alone.
  verrou->SetVerrouille(true);
  verrou->SetVerrouille(false);
  // Emptied so that any save would show as new content.
  test::EcrireFichier(FDossier / "console.xcfg", "");
  TMenuItem* coche = menu.Items().Items(2);
  coche->Click();
  // Still the same item object, so the click did not rebuild the menu.
  EXPECT_EQ(menu.Items().Items(2), coche);
  EXPECT_EQ(FDossier.Lire("console.xcfg"), "");
  bouton->SurAppui = nullptr;
}

}  // namespace
}  // namespace orv
