#include "platform/rtl/InstanceGlobale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <type_traits>
#include <vector>

namespace orv {
namespace {

std::atomic<int> gCreations{0};
std::atomic<int> gDestructions{0};

struct TEtat {
  TEtat() { ++gCreations; }
  ~TEtat() { ++gDestructions; }
  int Valeur = 0;
};

// No static destructor ever runs on a holder: it can serve any other static.
static_assert(std::is_trivially_destructible_v<TInstanceGlobale<TEtat>>);

TEST(InstanceGlobale, CreatedOnceWhateverTheThreadsThenReleasedAndCreatedAnew) {
  static TInstanceGlobale<TEtat> instance;
  gCreations = 0;
  gDestructions = 0;
  EXPECT_EQ(instance.Existante(), nullptr);

  std::vector<std::thread> fils;
  std::vector<TEtat*> vues(8, nullptr);
  for (size_t i = 0; i < vues.size(); ++i) fils.emplace_back([&, i] { vues[i] = &instance.Obtenir(); });
  for (std::thread& f : fils) f.join();
  EXPECT_EQ(gCreations, 1);
  for (TEtat* vue : vues) EXPECT_EQ(vue, instance.Existante());

  int fabriques = 0;
  instance.Obtenir([&] {
    ++fabriques;
    return std::make_unique<TEtat>();
  }).Valeur = 7;
  EXPECT_EQ(fabriques, 0);  // already there: the factory does not run

  std::unique_ptr<TEtat> retiree = instance.Retirer();
  ASSERT_NE(retiree, nullptr);
  EXPECT_EQ(retiree->Valeur, 7);
  EXPECT_EQ(instance.Existante(), nullptr);
  retiree.reset();
  EXPECT_EQ(gDestructions, 1);

  EXPECT_EQ(instance.Obtenir().Valeur, 0);  // a fresh one
  EXPECT_EQ(gCreations, 2);
  instance.Liberer();
  instance.Liberer();  // nothing left: nothing done
  EXPECT_EQ(gDestructions, 2);
}

}  // namespace
}  // namespace orv
