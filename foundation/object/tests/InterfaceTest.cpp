/*
 * Follows the reference count through Ref, the counting pointer for interfaces. Two stack objects
 * expose their count, which is read after each copy, move, reset, detach or adoption. Both must be
 * back at 0 once the inner block ends.
 */
#include "foundation/object/Interface.h"

#include <gtest/gtest.h>

#include <utility>

namespace orv {
namespace {

class IEssai : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3F6A0F2B-94D1-4C57-8E0B-5A7C2D19E6F3}");
};

// A bare counted implementation, to watch what Ref does to the count.
class TCompteur : public IEssai {
public:
  // Refuses every identifier, so the later conversion of r3 to Ref<IInterface> cannot rest on a
  // query.
  HRESULT QueryInterface(const Guid&, void** AObj) override {
    *AObj = nullptr;
    return E_NOINTERFACE;
  }
  int32_t _AddRef() override { return ++FCompte; }
  // Never deletes, so the stack objects can reach 0 and still be read.
  int32_t _Release() override { return --FCompte; }
  int32_t FCompte = 0;
};

TEST(Ref, CopyMoveResetAndCompareKeepTheCountExact) {
  TCompteur a, b;
  {
    Ref<IEssai> r1(&a);
    EXPECT_EQ(a.FCompte, 1);
    Ref<IEssai> r2 = r1;
    EXPECT_EQ(a.FCompte, 2);
    Ref<IEssai> r3 = std::move(r2);
    EXPECT_EQ(a.FCompte, 2);
    EXPECT_FALSE(r2);
    EXPECT_TRUE(r2 == nullptr);
    EXPECT_TRUE(r1 == r3);

    r3 = Ref<IEssai>(&b);
    EXPECT_EQ(a.FCompte, 1);
    EXPECT_EQ(b.FCompte, 1);
    EXPECT_TRUE(r1 != r3);
    // Self-assignment, as an alias makes it, changes nothing.
    Ref<IEssai>& alias = r1;
    r1 = alias;
    EXPECT_EQ(a.FCompte, 1);
    r1 = std::move(alias);
    EXPECT_EQ(a.FCompte, 1);
    EXPECT_EQ(r1.get(), &a);

    Ref<IInterface> base = r3;  // conversion to a base interface
    EXPECT_EQ(b.FCompte, 2);
    base.reset();
    EXPECT_EQ(b.FCompte, 1);
    // Takes a up and lets b go: a from 1 to 2, b from 1 to 0.
    r3.reset(&a);
    EXPECT_EQ(b.FCompte, 0);
    EXPECT_EQ(a.FCompte, 2);

    IEssai* detache = r3.Detacher();
    EXPECT_EQ(a.FCompte, 2) << "given up without release";
    Ref<IEssai> adopte = Ref<IEssai>::Adopter(detache);
    EXPECT_EQ(a.FCompte, 2) << "adopted without a new reference";
    r1 = nullptr;
    EXPECT_EQ(a.FCompte, 1);
  }
  EXPECT_EQ(a.FCompte, 0);
  EXPECT_EQ(b.FCompte, 0);
}

}  // namespace
}  // namespace orv
