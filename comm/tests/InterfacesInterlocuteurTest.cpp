/*
 * Checks the functions that search, link and unlink interlocutors, and the provider built on the
 * search. The tests run on fake interlocutors whose linked list, activity flag and route table are
 * plain fields, so a test sets the situation there, calls the function with Moi(), and reads the
 * result back from the same fields.
 */
#include "comm/interlocutor/InterfacesInterlocuteur.h"

#include <gtest/gtest.h>

#include "comm/tests/FauxInterlocuteur.h"

namespace orv {
namespace {

using essais::TFauxInterlocuteur;

TEST(InterfacesInterlocuteur, RoleSearchWalksLinkedInterlocutorsInOrder) {
  auto centre = Creer<TFauxInterlocuteur>(0x1);
  auto b = Creer<TFauxInterlocuteur>(0x6);
  auto c = Creer<TFauxInterlocuteur>(0x4);
  // b holds both 0x4 and 0x2 while c holds 0x4 as well, so a search for 0x4 tells whether the list
  // order decides: b comes first and must win.
  centre->Relies = {b->Moi(), c->Moi()};
  // 0x1 is the centre's own role and still finds nothing, because the search covers the linked
  // interlocutors and not its starting point. An empty mask matches nobody.
  const struct {
    uint32_t Roles;
    TFauxInterlocuteur* Attendu;
  } cas[] = {{0x4, b.get()}, {0x2, b.get()}, {0x8, nullptr}, {0x0, nullptr}, {0x1, nullptr}};
  for (const auto& c_ : cas) {
    SCOPED_TRACE(c_.Roles);
    const Ref<IInterlocuteur> trouve = TrouverInterlocuteurParRole(centre->Moi(), c_.Roles);
    EXPECT_EQ(trouve.get(), c_.Attendu ? c_.Attendu->Moi().get() : nullptr);
    if (!c_.Attendu) {
      try {
        GetInterlocuteurParRole(centre->Moi(), c_.Roles);
        ADD_FAILURE() << "no exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Interlocuteur non trouvé.");
      }
    }
  }
  // A null starting point gives an empty result, even with every role bit asked for.
  EXPECT_FALSE(TrouverInterlocuteurParRole(nullptr, 0xFFFFFFFF));

  // The provider answers its own interlocutor first, then searches the linked ones.
  auto fournisseur = Creer<TFournisseurInterlocuteur>(centre->Moi());
  EXPECT_EQ(fournisseur->GetInterlocuteur(0x1).get(), centre->Moi().get());
  EXPECT_EQ(fournisseur->GetInterlocuteur(0x4).get(), b->Moi().get());
  EXPECT_FALSE(fournisseur->TrouverInterlocuteur(0));
  EXPECT_THROW(fournisseur->GetInterlocuteur(0x80), Exception);
}

TEST(InterfacesInterlocuteur, LinkingGivesEachTheOthersRoutesAndUnlinkingTakesThemBack) {
  auto a = Creer<TFauxInterlocuteur>(1);
  auto b = Creer<TFauxInterlocuteur>(2);
  RelierInterlocuteurs(a->Moi(), b->Moi());
  ASSERT_TRUE(a->Routes.contains(b->GetId()));
  ASSERT_TRUE(b->Routes.contains(a->GetId()));
  // The route learned through the link carries the step through the other interlocutor.
  ASSERT_EQ(a->Routes[b->GetId()].InfoItineraire.size(), 1u);
  EXPECT_EQ(a->Routes[b->GetId()].InfoItineraire[0].IDInterlocuteur, b->GetId());
  DelierInterlocuteurs(a->Moi(), b->Moi());
  EXPECT_TRUE(a->Routes.empty());
  EXPECT_TRUE(b->Routes.empty());
}

TEST(InterfacesInterlocuteur, LinkingWithAnInactiveSideChangesNothing) {
  // Each pass leaves exactly one side inactive, so both argument positions are covered.
  for (bool aActif : {false, true}) {
    auto a = Creer<TFauxInterlocuteur>(1);
    auto b = Creer<TFauxInterlocuteur>(2);
    a->Actif = aActif;
    b->Actif = !aActif;
    RelierInterlocuteurs(a->Moi(), b->Moi());
    EXPECT_TRUE(a->Routes.empty());
    EXPECT_TRUE(b->Routes.empty());
  }
}

TEST(InterfacesInterlocuteur, WhenBRefusesARoutesALosesBsRoutes) {
  auto a = Creer<TFauxInterlocuteur>(1);
  auto b = Creer<TFauxInterlocuteur>(2);
  // The refusal must reach the caller, and a must not keep routes to a b that did not take its
  // own.
  b->RefuserRoutes = true;
  try {
    RelierInterlocuteurs(a->Moi(), b->Moi());
    ADD_FAILURE() << "the refusal did not go on";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"routes refusées");
  }
  EXPECT_TRUE(a->Routes.empty());
}

}  // namespace
}  // namespace orv
