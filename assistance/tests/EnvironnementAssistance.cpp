// The start-up and end declarations of the assistance tests, around every test of the program, as
// the console makes them around its run.
#include <gtest/gtest.h>

#include "foundation/DeclarerClasses.h"
#include "foundation/object/ClasseFinalisable.h"
#include "mail/DeclarerClassesMail.h"

namespace orv {
namespace {

class EnvironnementAssistance : public testing::Environment {
public:
  void SetUp() override {
    DeclarerClassesFondation();
    DeclarerClassesMail();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationTardive); }
};

[[maybe_unused]] testing::Environment* const gEnvironnementAssistance =
    testing::AddGlobalTestEnvironment(new EnvironnementAssistance);

}  // namespace
}  // namespace orv
