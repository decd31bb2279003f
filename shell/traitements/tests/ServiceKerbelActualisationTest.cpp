/*
 * Tests a service that refreshes its subscribed views from the application's idle pass. Each view
 * appends its letter to one shared journal, which therefore shows who was refreshed and in what
 * order. The service gets an interval of 10 seconds and a clock that the tests move by hand before
 * PasseInactivite runs one idle pass. Some tests call Rafraichir directly instead, without waiting
 * for a due time.
 */
#include "shell/traitements/ServiceKerbelActualisation.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Exceptions.h"
#include "shell/traitements/tests/EssaiTraitements.h"

namespace orv {
namespace {

// A view that writes its letter when asked to refresh, and raises what the test set.
class TVueJournal : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TVueJournal, TObjetInterfacable, IActualisable)
public:
  TVueJournal(std::string& AJournal, char ALettre) : TObjetInterfacable(true), FJournal(AJournal), FLettre(ALettre) {}
  void Actualiser() override {
    // The letter goes in before either raise, so a view that fails still shows that it was called.
    FJournal += FLettre;
    if (Abandon) throw EAbort(u"");
    if (Echec) throw Exception(u"boum");
  }
  bool Abandon = false;
  bool Echec = false;

private:
  std::string& FJournal;
  char FLettre;
};

class ServiceKerbelActualisation : public test::TBoucleTraitementsEssai {
protected:
  Ref<TVueJournal> Vue(char ALettre, bool ATous = true) {
    // Tests may drop the returned Ref and still expect the letter, so the subscription itself has
    // to keep the view alive.
    Ref<TVueJournal> vue = Creer<TVueJournal>(FJournal, ALettre);
    FService->Abonner(vue, ATous);
    return vue;
  }
  void PasseInactivite() { TServicesApplication::Invoquer(dsiIdle); }

  // Declared before FService and so destroyed after it, because subscribed views write here by
  // reference.
  std::string FJournal;
  std::unique_ptr<TServiceKerbelActualisation> FService =
      CreerPossede<TServiceKerbelActualisation>(10, test::HorlogeEssai);
};

TEST_F(ServiceKerbelActualisation, RefreshesAtTheFirstIdleCallAfterActivationThenEveryInterval) {
  Vue('A');
  PasseInactivite();
  EXPECT_EQ(FJournal, "");  // inactive
  EXPECT_EQ(FService->ProchaineEcheanceMs(), std::nullopt);

  FService->SetActif(true);
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), test::gMaintenantEssai);
  PasseInactivite();
  EXPECT_EQ(FJournal, "A");
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), test::gMaintenantEssai + 10000);
  // One millisecond short of the 10 000 leaves the view alone; the next one makes it due, so the
  // limit itself counts.
  test::gMaintenantEssai += 9999;
  PasseInactivite();
  EXPECT_EQ(FJournal, "A");
  test::gMaintenantEssai += 1;
  PasseInactivite();
  EXPECT_EQ(FJournal, "AA");

  // Switched off and on again: at once.
  FService->SetActif(false);
  FService->SetActif(true);
  PasseInactivite();
  EXPECT_EQ(FJournal, "AAA");
}

TEST_F(ServiceKerbelActualisation, AViewSubscribedTwiceRefreshesOnce) {
  Ref<TVueJournal> a = Vue('A');
  FService->Abonner(a, true);
  Vue('B', false);
  FService->SetActif(true);
  // True reaches both lists, A then B; false, below, reaches only the views subscribed with false,
  // hence one more B.
  FService->Rafraichir(true);
  EXPECT_EQ(FJournal, "AB");
  FService->Rafraichir(false);
  EXPECT_EQ(FJournal, "ABB");
  // One removal undoes both subscriptions of A, leaving B alone to add its letter.
  FService->Desabonner(a, true);
  FService->Rafraichir(true);
  EXPECT_EQ(FJournal, "ABBB");
}

TEST_F(ServiceKerbelActualisation, AnAbortStopsTheRestOfItsListOnly) {
  struct Cas {
    bool Abandon;
    std::string Attendu;
  };
  // B writes its letter and raises. EAbort skips C, the rest of the same list, but D is in the
  // other list and still runs: ABD. An ordinary exception skips nothing: ABCD.
  for (const Cas& c : {Cas{true, "ABD"}, Cas{false, "ABCD"}}) {
    FJournal.clear();
    FService = CreerPossede<TServiceKerbelActualisation>(10, test::HorlogeEssai);
    Vue('A');
    Ref<TVueJournal> b = Vue('B');
    (c.Abandon ? b->Abandon : b->Echec) = true;
    Vue('C');
    Vue('D', false);
    FService->SetActif(true);
    FService->Rafraichir(true);
    EXPECT_EQ(FJournal, c.Attendu) << c.Abandon;
  }
}

TEST_F(ServiceKerbelActualisation, AnOpenDropDownListDefersTheRefreshButTheDueTimeMovesOn) {
  Ref<test::TServicesFichesScriptes> fiches = Creer<test::TServicesFichesScriptes>();
  fiches->ListeOuverte = true;
  TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID}, Ref<IInterface>(fiches));
  Vue('A');
  FService->SetActif(true);
  PasseInactivite();
  EXPECT_EQ(FJournal, "");
  // The due time advances though nothing was refreshed, so closing the list brings no refresh
  // until the next 10 seconds are up.
  EXPECT_EQ(FService->ProchaineEcheanceMs(), test::gMaintenantEssai + 10000);
  fiches->ListeOuverte = false;
  test::gMaintenantEssai += 10000;
  PasseInactivite();
  EXPECT_EQ(FJournal, "A");
  TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
}

TEST_F(ServiceKerbelActualisation, ItsOwnerMayFreeItDuringAnIdlePass) {
  Vue('A');
  FService->SetActif(true);
  // An earlier service of the same pass frees it, as a deferred treatment frees an entity.
  Ref<IServiceKerbel> liberateur = Creer<test::TServiceEssai>([this] {
    FService.reset();
    return true;
  });
  // psiEnPremier puts the liberator ahead of the service, so the pass has to cope with an entry
  // destroyed after it began.
  TServicesApplication::Ajouter(liberateur, dsiIdle, psiEnPremier, true);
  PasseInactivite();
  TServicesApplication::Enlever(liberateur);
  EXPECT_EQ(FService, nullptr);
  EXPECT_EQ(FJournal, "");
  PasseInactivite();
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), std::nullopt);
}

TEST_F(ServiceKerbelActualisation, ArreterLeavesTheIdleServices) {
  Vue('A');
  FService->SetActif(true);
  FService->Arreter();
  EXPECT_FALSE(FService->GetActif());
  PasseInactivite();
  EXPECT_EQ(FJournal, "");
  FService->Arreter();
}

}  // namespace
}  // namespace orv
