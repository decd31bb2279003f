/*
 * Checks a first-in, first-out queue that owns the objects pushed into it through unique_ptr.
 * Numbered actions make the order visible, and an optional counter shows when they are destroyed.
 */
#include "foundation/object/PileObjetsEmpilables.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

// The counter is a borrowed pointer incremented by the destructor, so the int it points to must
// outlive the action.
struct Action : TObjetEmpilable {
  Action(int AN, int* ADetruits = nullptr) : numero(AN), compteur(ADetruits) {}
  ~Action() override {
    if (compteur) ++*compteur;
  }
  int numero;
  int* compteur;
};

std::vector<int> Depiler(TPileObjetsEmpilables& APile) {
  std::vector<int> numeros;
  std::unique_ptr<TObjetEmpilable> objet;
  while (APile.TryDepiler(objet)) numeros.push_back(static_cast<Action&>(*objet).numero);
  return numeros;
}

TEST(PileObjetsEmpilables, PremierEntrePremierSortiEtTransfert) {
  TPileObjetsEmpilables pile;
  TPileObjetsEmpilables autre;
  EXPECT_TRUE(pile.EstVide());
  pile.Empiler(std::make_unique<Action>(1));
  // A null push adds no entry: Depiler dereferences whatever it takes out, and the final sequence
  // shows no gap between 1 and 2.
  pile.Empiler(nullptr);
  pile.Empiler(std::make_unique<Action>(2));
  for (int n : {3, 4, 5}) autre.Empiler(std::make_unique<Action>(n));
  pile.TransfererDepuis(autre);
  EXPECT_TRUE(autre.EstVide());
  // Here pile holds 1 to 5 and autre is empty. Moving everything there and back must keep the
  // order.
  autre.TransfererDepuis(pile);  // into an empty queue
  pile.TransfererDepuis(autre);
  EXPECT_EQ(Depiler(pile), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(pile.EstVide());
  // The queue still works once emptied.
  pile.Empiler(std::make_unique<Action>(6));
  EXPECT_EQ(Depiler(pile), (std::vector<int>{6}));
}

TEST(PileObjetsEmpilables, TryDepilerRefuseQuandLaTeteEstAPasLui) {
  TPileObjetsEmpilables pile;
  auto premier = std::make_unique<Action>(1);
  const TObjetEmpilable* tete = premier.get();
  pile.Empiler(std::move(premier));
  pile.Empiler(std::make_unique<Action>(2));

  auto garde = std::make_unique<Action>(9);
  std::unique_ptr<TObjetEmpilable> sortie = std::move(garde);
  const TObjetEmpilable* avant = sortie.get();
  // The second argument names an object that must not be taken. It is the current head, so the
  // call fails and sortie keeps action 9.
  EXPECT_FALSE(pile.TryDepiler(sortie, tete));
  EXPECT_EQ(sortie.get(), avant);  // left unchanged

  Action autre(7);
  EXPECT_TRUE(pile.TryDepiler(sortie, &autre));
  EXPECT_EQ(sortie.get(), tete);
  EXPECT_EQ(Depiler(pile), (std::vector<int>{2}));
}

TEST(PileObjetsEmpilables, LibereCeQuiResteAlaDestruction) {
  int detruits = 0;
  {
    TPileObjetsEmpilables pile;
    for (int n = 0; n < 3; ++n) pile.Empiler(std::make_unique<Action>(n, &detruits));
    pile.Vider();
    EXPECT_EQ(detruits, 3);
    EXPECT_TRUE(pile.EstVide());
    // Vider freed three actions; this fourth one is left for the queue's destructor at the end of
    // the block, which brings the count to 4.
    pile.Empiler(std::make_unique<Action>(4, &detruits));
  }
  EXPECT_EQ(detruits, 4);
}

}  // namespace
}  // namespace orv
