#include "platform/rtl/Processus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "tests/support/AttendreException.h"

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

TEST(ProcessusTest, AProgramThatCannotBeStartedRaisesTheSystemError) {
  test::AttendreException<EOSError>([] { LancerProgramme(std::vector<String>{u"programme-qui-n-existe-pas"}); },
                                    [](const EOSError& e) { EXPECT_EQ(e.ErrorCode, ENOENT); });
  test::AttendreException<EOSError>([] { LancerProgramme(std::vector<String>{}); },
                                    [](const EOSError& e) { EXPECT_EQ(e.ErrorCode, EINVAL); });
  LancerProgramme(std::vector<String>{u"true"});
}

}  // namespace
}  // namespace orv
