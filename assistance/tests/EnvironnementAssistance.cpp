// The start-up and end declarations of the assistance tests, around every test of the program, as
// the console makes them around its run.
#include <gtest/gtest.h>

#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "mail/DeclarerClassesMail.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

class EnvironnementAssistance : public testing::Environment {
public:
  void SetUp() override {
    DeclarerClassesFondation();
    DeclarerClassesMail();
    // The pictograms of the forms' controls, drawn with their font.
    DeclarerPictogrammes();
    EXPECT_NE(ChargerPolicePikt(), 0) << "la police des pictogrammes ne s'est pas installée";
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationTardive); }
};

[[maybe_unused]] testing::Environment* const gEnvironnementAssistance =
    testing::AddGlobalTestEnvironment(new EnvironnementAssistance);

}  // namespace
}  // namespace orv
