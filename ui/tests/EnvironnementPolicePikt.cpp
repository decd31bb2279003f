#include "ui/tests/EnvironnementPolicePikt.h"

#include <gtest/gtest.h>

#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

HFONTMEMOIRE gPolicePiktDemarrage = 0;

// The program's start-up order: the pictograms declared, then their font installed right after,
// once, for the whole process (never removed).
class EnvironnementPolicePikt : public testing::Environment {
public:
  void SetUp() override {
    DeclarerPictogrammes();
    gPolicePiktDemarrage = ChargerPolicePikt();
    EXPECT_NE(gPolicePiktDemarrage, 0) << "la police des pictogrammes ne s'est pas installée";
  }
};

[[maybe_unused]] testing::Environment* const gEnvironnementPolicePikt =
    testing::AddGlobalTestEnvironment(new EnvironnementPolicePikt);

}  // namespace

HFONTMEMOIRE PolicePiktDemarrage() { return gPolicePiktDemarrage; }

}  // namespace orv
