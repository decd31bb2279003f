/*
 * Starts real programs and checks how their end or their failure to start is reported.
 * ExecuterEtAttendre folds a failed start into -1, LancerProgramme raises EOSError, and
 * DemarrerProcessus returns an errno value and hands back a descriptor. That descriptor is then
 * waited on, and the caller closes it. The tests need the usual Unix commands such as sh, test and
 * sleep.
 */
#include "platform/rtl/Processus.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

int32_t Executer(std::vector<String> AArguments) { return ExecuterEtAttendre(AArguments); }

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
                                    [](const EOSError& AE) { EXPECT_EQ(AE.ErrorCode, ENOENT); });
  test::AttendreException<EOSError>([] { LancerProgramme(std::vector<String>{}); },
                                    [](const EOSError& AE) { EXPECT_EQ(AE.ErrorCode, EINVAL); });
  LancerProgramme(std::vector<String>{u"true"});
}

TEST(ProcessusTest, AStartedProcessIsFollowedByItsDescriptor) {
  int processus = -1;
  // Exit code 7 is reached only if pwd printed the requested folder, so one number checks both the
  // working directory and the status.
  ASSERT_EQ(DemarrerProcessus(std::vector<String>{u"sh", u"-c", u"test \"$(pwd)\" = / && exit 7"}, u"/", processus), 0);
  int32_t code = -1;
  // With 0 the wait has no time limit: the process has only just been started, yet its end is
  // expected here. The 50 used below does expire.
  EXPECT_TRUE(AttendreFinProcessus(processus, 0, code));
  EXPECT_EQ(code, 7);
  close(processus);

  ASSERT_EQ(DemarrerProcessus(std::vector<String>{u"sleep", u"30"}, {}, processus), 0);
  EXPECT_FALSE(ProcessusTermine(processus, code));
  EXPECT_FALSE(AttendreFinProcessus(processus, 50, code));
  // Closing the descriptor does not end the process, so sleep is terminated first instead of
  // running on for its 30 seconds.
  TerminerProcessus(processus);
  close(processus);

  EXPECT_EQ(DemarrerProcessus(std::vector<String>{u"programme-qui-n-existe-pas"}, {}, processus), ENOENT);
  EXPECT_EQ(DemarrerProcessus(std::vector<String>{u"true"}, u"/dossier-qui-n-existe-pas", processus), ENOENT);
}

TEST(ProcessusTest, AProcessEndedByASignalGivesItsNumberAfter128) {
  int processus = -1;
  // The shell sends the signal to itself, $$ being its own process number. SIGTERM is 15, hence
  // 143 below.
  ASSERT_EQ(DemarrerProcessus(std::vector<String>{u"sh", u"-c", u"kill -TERM $$"}, {}, processus), 0);
  int32_t code = -1;
  EXPECT_TRUE(AttendreFinProcessus(processus, 0, code));
  EXPECT_EQ(code, 128 + 15);
  close(processus);
}

}  // namespace
}  // namespace orv
