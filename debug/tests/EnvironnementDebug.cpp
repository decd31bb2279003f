// The start-up and end declarations of the developer tools' tests, around every test of the program,
// as the console makes them around its run.
#include <gtest/gtest.h>

#include "debug/DeclarerClassesDebug.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

class EnvironnementDebug : public testing::Environment {
public:
  void SetUp() override {
    DeclarerClassesFondation();
    DeclarerClassesDebug();
    // The pictograms' font, once for the process, as the console installs it.
    DeclarerPictogrammes();
    EXPECT_NE(ChargerPolicePikt(), 0) << "la police des pictogrammes ne s'est pas installée";
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationTardive); }
};

[[maybe_unused]] testing::Environment* const gEnvironnementDebug =
    testing::AddGlobalTestEnvironment(new EnvironnementDebug);

}  // namespace
}  // namespace orv
