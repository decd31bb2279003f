/*
 * Drives one administered entity through its tabs, its information text, its refreshes and its
 * extensions. A refresh that is asked becomes a deferred treatment in the entity's manager, so
 * nothing runs until the test calls Passes, and due times are judged on the manual clock
 * gMaintenantEssai, which the tests move by hand. The views stand at the far end of that path and
 * keep the tick of each refresh they receive. The entity and the views write to the same journal,
 * whose text gives the order of construction and destruction.
 */
#include "administration/entites/GestionServeurAdministre.h"

#include <gtest/gtest.h>

#include <vector>

#include "administration/entites/tests/EssaiEntites.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

// A view of an entity: counts its refreshes, notes the tick of each and says when it goes.
class TVueEssai : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TVueEssai, TObjetInterfacable, IActualisable)
public:
  // The journal is held by reference, so it has to outlive the view. Views handed to the entity
  // are built with false, and the one kept by a Ref in these tests is built with true.
  TVueEssai(bool AAutoLiberation, std::string& AJournal, char ALettre)
      : TObjetInterfacable(AAutoLiberation), FJournal(AJournal), FLettre(ALettre) {}
  // Writes the letter behind a tilde: a view made with 'A' leaves "~A;" in the journal, which is
  // how the tests see when it was destroyed.
  ~TVueEssai() override { FJournal += std::string("~") + FLettre + ";"; }
  void Actualiser() override {
    Tops.push_back(gMaintenantEssai);
    // Runs inside the refresh, after the tick is noted, so a test can act while the entity's
    // refresh guard is still held.
    if (PendantActualisation) PendantActualisation();
  }
  std::vector<uint64_t> Tops;
  std::function<void()> PendantActualisation;

private:
  std::string& FJournal;
  char FLettre;
};

// A second extension class (an entity keeps one object per class).
class TVueEssaiB : public TVueEssai {
  ORV_CLASSE(TVueEssaiB, TVueEssai)
public:
  using TVueEssai::TVueEssai;
};

// An extension that is no view.
class TObjetEssai : public TObject {
  ORV_CLASSE(TObjetEssai, TObject)
};

class EntiteAdministrable : public test::TEntitesEssai {
protected:
  // A view refreshed by complete refreshes only, owned by the entity.
  TVueEssai* VueComplete() {
    // The raw pointer is taken before release() gives the view away. It is good only as long as
    // the entity lives.
    auto vue = CreerPossede<TVueEssai>(false, FJournal, 'A');
    TVueEssai* resultat = vue.get();
    FEntite->AjouterExtension(vue.release(), true, true, true);
    return resultat;
  }
};

// The journal holds "onglets;" alone after construction. On release "~onglets;" comes before
// "~entite;", so the tabs are taken down while the entity's own destructor has not yet run.
TEST_F(EntiteAdministrable, ItsTabsAreBuiltOnceTheWholeObjectStandsAndGoBeforeItsDestructors) {
  EXPECT_EQ(FJournal, "onglets;");
  ASSERT_NE(FEntite->CollectionAffichage(), nullptr);
  LibererEntite(FEntite);
  EXPECT_EQ(FJournal, "onglets;~onglets;~entite;");
}

TEST_F(EntiteAdministrable, ItsInformationTextAndTitle) {
  struct Cas {
    const char16_t* Nom;
    const char16_t* Descriptif;
    const char16_t* Attendu;
  };
  // The name and the description are joined by two CR LF pairs. The second case expects the bare
  // name, with no line breaks left trailing behind it. Each case has an entity and a journal of
  // its own, so nothing reaches the fixture's.
  for (const Cas& cas : {Cas{u"Serveur A", u"B", u"Serveur A\r\n\r\nB"}, Cas{u"Serveur A", u"", u"Serveur A"}}) {
    std::string journal;
    auto entite = CreerPossede<test::TEntiteEssai>(FGestion, journal, cas.Nom, cas.Descriptif);
    EXPECT_EQ(entite->GetTexteInfo(), cas.Attendu);
    EXPECT_EQ(entite->GetTitre(), u"");  // no application given
    LibererEntite(entite);
  }
}

// With an end and a delay of 0 the refresh is due at the next pass but never runs inside the
// request itself, hence the empty list before Passes.
TEST_F(EntiteAdministrable, OneCompleteRefreshRunsOnceAtTheNextPass) {
  TVueEssai* vue = VueComplete();
  FEntite->SetActualisationActive(true);
  FEntite->DemanderActualisation(true, 0, 0);
  EXPECT_TRUE(vue->Tops.empty());
  Passes();
  EXPECT_EQ(vue->Tops.size(), 1u);
  // A minute on the clock shows that the treatment does not repeat: the count stays at 1 and the
  // queue is empty.
  gMaintenantEssai += 60000;
  Passes();
  EXPECT_EQ(vue->Tops.size(), 1u);
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());

  // Actualiser asks the same.
  FEntite->Actualiser();
  Passes();
  EXPECT_EQ(vue->Tops.size(), 2u);
}

// The first argument of the request tells a complete refresh from an ordinary one. The false
// request reaches only the view subscribed with false, the true request reaches both, so the
// counts go from 0 and 1 to 1 and 2.
TEST_F(EntiteAdministrable, ARefreshForTheViewsOfEveryRefreshLeavesTheCompleteOnesAlone) {
  TVueEssai* complete = VueComplete();
  Ref<TVueEssai> toujours = Creer<TVueEssai>(true, FJournal, 'T');  // not owned by the entity: auto-free
  FEntite->AbonnerActualisation(toujours, false);
  FEntite->SetActualisationActive(true);
  FEntite->DemanderActualisation(false, 0, 0);
  Passes();
  EXPECT_TRUE(complete->Tops.empty());
  EXPECT_EQ(toujours->Tops.size(), 1u);
  FEntite->DemanderActualisation(true, 0, 0);
  Passes();
  EXPECT_EQ(complete->Tops.size(), 1u);
  EXPECT_EQ(toujours->Tops.size(), 2u);
  // The entity does not own this view, so the test withdraws it before its last reference goes.
  FEntite->DesabonnerActualisation(toujours, false);
}

// 4000 ticks with one refresh every 400 make 10 at the most. The lower bound of 8 leaves room for
// the time lost between the due tick and the pass that runs it.
TEST_F(EntiteAdministrable, ARepeatedRefreshRunsEveryDelayUntilItsEnd) {
  TVueEssai* vue = VueComplete();
  FEntite->SetActualisationActive(true);
  const uint64_t debut = gMaintenantEssai;
  FEntite->DemanderActualisationPendant(4000, 400);
  // The loop goes on to 8000, twice the requested duration, so a treatment that outlived its end
  // would show as extra ticks.
  for (uint64_t t = 0; t <= 8000; t += 10) {
    Passes();
    gMaintenantEssai += 10;
  }
  EXPECT_GE(vue->Tops.size(), 8u);
  EXPECT_LE(vue->Tops.size(), 10u);
  // 4500 is the duration of 4000, one more delay of 400 and 100 ticks of slack.
  for (uint64_t top : vue->Tops) EXPECT_LE(top - debut, 4500u);
  EXPECT_GE(vue->Tops.front() - debut, 400u);  // the first one waits its delay too
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

// Unlike the neighbouring tests, this one never activates the refresh service. The request is not
// kept for later either: the queue is empty afterwards.
TEST_F(EntiteAdministrable, ARefreshAskedWhileTheServiceIsInactiveIsDropped) {
  TVueEssai* vue = VueComplete();
  FEntite->DemanderActualisation(true, 0, 0);
  Passes();
  EXPECT_TRUE(vue->Tops.empty());
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(EntiteAdministrable, ATreatmentWhoseEntityWentIsDroppedUnrun) {
  FEntite->SetActualisationActive(true);
  // The test keeps its own reference, so the treatment can still be questioned after the entity
  // and the queue have let go of it.
  Ref<TTraitementDiffereForcerActualisation> traitement = Creer<TTraitementDiffereForcerActualisation>(
      FEntite.get(), &FEntite->ServiceActualisation(), true, gMaintenantEssai + 4000, 400);
  FGestion->Ajouter(traitement, true);
  // The queued treatment subscribes to the entity's before-destruction invoker. That is how it
  // learns that its entity pointer must be cleared.
  EXPECT_EQ(FEntite->InvocateurAvantDestruction()->NombreAbonnes(), 1);
  EXPECT_EQ(traitement->GetEtatExecution(false), ETD_EnAttente);

  LibererEntite(FEntite);
  EXPECT_EQ(traitement->Entite(), nullptr);
  EXPECT_EQ(traitement->GetEtatExecution(false), ETD_AAbandonner);
  // 1000 ticks take the clock past the delay of 400, so the treatment leaves the queue because it
  // is abandoned, not because it is still waiting.
  gMaintenantEssai += 1000;
  Passes();
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  // Run anyway, it does nothing and queues nothing.
  EXPECT_TRUE(traitement->Executer());
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

// A treatment that has run must unsubscribe itself. Otherwise each refresh would leave one more
// subscriber on a long-lived entity.
TEST_F(EntiteAdministrable, ATreatmentThatRanLeavesTheEntitysSubscribers) {
  FEntite->SetActualisationActive(true);
  FEntite->DemanderActualisation(true, 0, 0);
  EXPECT_EQ(FEntite->InvocateurAvantDestruction()->NombreAbonnes(), 1);
  Passes();
  EXPECT_EQ(FEntite->InvocateurAvantDestruction()->NombreAbonnes(), 0);
}

TEST_F(EntiteAdministrable, AForcedRefreshInsideARefreshIsSkippedAndTheGuardComesBack) {
  TVueEssai* vue = VueComplete();
  FEntite->SetActualisationActive(true);
  // This treatment is never queued. The view's hook runs it by hand in the middle of the refresh
  // that the queue started.
  Ref<TTraitementDiffereForcerActualisation> interne =
      Creer<TTraitementDiffereForcerActualisation>(FEntite.get(), &FEntite->ServiceActualisation(), true, 0, 0);
  // Executer still answers true when the guard makes it skip, so the inner treatment counts as
  // done and is not retried.
  vue->PendantActualisation = [&] { EXPECT_TRUE(interne->Executer()); };
  FEntite->DemanderActualisation(true, 0, 0);
  Passes();
  EXPECT_EQ(vue->Tops.size(), 1u);
  // Entering succeeds only if the refresh gave the guard back. ASSERT stops the test here on
  // failure, so Sortir is reached only after a successful Entrer.
  ASSERT_TRUE(FEntite->ServiceActualisation().Entrer());
  FEntite->ServiceActualisation().Sortir();
}

// A is registered before B and the journal ends with "~B;~A;", both after "~entite;". Extensions
// therefore may not count on the derived entity when they are destroyed.
TEST_F(EntiteAdministrable, OwnedExtensionsGoWithTheEntityLastRegisteredFirst) {
  VueComplete();
  auto b = CreerPossede<TVueEssaiB>(false, FJournal, 'B');
  TVueEssaiB* vueB = b.get();
  FEntite->AjouterExtension(b.release(), false, false, true);
  EXPECT_EQ(FEntite->Get<TVueEssaiB>(), vueB);
  EXPECT_NE(FEntite->Get<TVueEssai>(), nullptr);
  LibererEntite(FEntite);
  EXPECT_EQ(FJournal, "onglets;~onglets;~entite;~B;~A;");
}

TEST_F(EntiteAdministrable, AnExtensionThatIsNoViewIsRegisteredAndSubscribesNothing) {
  EXPECT_EQ(FEntite->Get<TObjetEssai>(), nullptr);
  auto objet = CreerPossede<TObjetEssai>();
  TObjetEssai* pointeur = objet.get();
  // The arguments are those VueComplete uses for a view, yet an object without IActualisable is
  // simply registered and raises nothing.
  FEntite->AjouterExtension(objet.release(), true, true, true);
  EXPECT_EQ(FEntite->Get<TObjetEssai>(), pointeur);
  EXPECT_EQ(FEntite->Get<TVueEssai>(), nullptr);

  // A class already present: refused, and the object given is freed all the same.
  auto double_ = CreerPossede<TObjetEssai>();
  // release() has already given up the pointer when the call throws, so the entity has to free the
  // refused object itself. The first one stays registered.
  EXPECT_THROW(FEntite->AjouterExtension(double_.release(), false, false, true), EListError);
  EXPECT_EQ(FEntite->Get<TObjetEssai>(), pointeur);
}

TEST_F(EntiteAdministrable, ItIsShownWhileATabControlIsAttached) {
  EXPECT_FALSE(FEntite->EstAffichee());
  Ref<IControleAffichage> controle = Creer<TControleAffichageSansFenetre>();
  FEntite->SetControleAffichage(controle.get());
  EXPECT_TRUE(FEntite->EstAffichee());
  // The local reference goes at the end of the test, before the fixture's entity, so the control
  // is detached first.
  FEntite->SetControleAffichage(nullptr);
  EXPECT_FALSE(FEntite->EstAffichee());
}

}  // namespace
}  // namespace orv
