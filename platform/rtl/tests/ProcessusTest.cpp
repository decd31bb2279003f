#include "platform/rtl/Processus.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

int32_t Executer(std::vector<String> arguments) { return ExecuterEtAttendre(arguments); }

TEST(ProcessusTest, StatusOfTheProgram) {
  EXPECT_EQ(Executer({u"true"}), 0);
  EXPECT_EQ(Executer({u"false"}), 1);
  EXPECT_EQ(Executer({u"programme-qui-n-existe-pas"}), -1);
  EXPECT_EQ(Executer({}), -1);
}

TEST(ProcessusTest, ArgumentsReachTheProgramUnparsed) {
  // Through a shell the first one would be two commands and the second a glob.
  EXPECT_EQ(Executer({u"test", u"a; false", u"=", u"a; false"}), 0);
  EXPECT_EQ(Executer({u"test", u"*", u"=", u"*"}), 0);
  EXPECT_EQ(Executer({u"test", u"é $(x)", u"=", u"é $(x)"}), 0);
}

}  // namespace
}  // namespace orv
