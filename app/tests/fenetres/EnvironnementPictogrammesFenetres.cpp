// The windows' buttons draw their pictograms as in the console: the pictograms declared and their
// font installed once, before the first test, whichever test runs alone.
#include <gtest/gtest.h>

#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

class EnvironnementPictogrammesFenetres : public testing::Environment {
public:
  void SetUp() override {
    DeclarerPictogrammes();
    EXPECT_NE(ChargerPolicePikt(), 0) << "la police des pictogrammes ne s'est pas installée";
  }
};

[[maybe_unused]] testing::Environment* const gEnvironnementPictogrammesFenetres =
    testing::AddGlobalTestEnvironment(new EnvironnementPictogrammesFenetres);

}  // namespace
}  // namespace orv
