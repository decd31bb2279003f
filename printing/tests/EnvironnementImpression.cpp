// Around every test of the printing program: the pictograms declared and their font installed,
// and printing's texts and pictures declared, once for the process, as the console does at
// start-up, so that the windows show them.
#include <gtest/gtest.h>

#include "printing/DeclarerClassesImpression.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

class EnvironnementImpression : public testing::Environment {
public:
  void SetUp() override {
    DeclarerPictogrammes();
    DeclarerClassesImpression();
    EXPECT_NE(ChargerPolicePikt(), 0) << "la police des pictogrammes ne s'est pas installée";
  }
};

[[maybe_unused]] testing::Environment* const gEnvironnementImpression =
    testing::AddGlobalTestEnvironment(new EnvironnementImpression);

}  // namespace
}  // namespace orv
