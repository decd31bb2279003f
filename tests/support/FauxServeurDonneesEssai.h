// The fake data server as the console's tests start it: on a free port, over a base folder, its
// interlocutor playing ARoles, with the administration service, the workstation key, the console's
// roles and a version, plus the options of the test. Returns once the server said it is ready and
// listens; a fatal failure of the test otherwise (callers wrap the call in ASSERT_NO_FATAL_FAILURE).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

inline void DemarrerFauxServeurDonnees(std::unique_ptr<ProcessusExterne>& APair, int& APort,
                                       const std::filesystem::path& ABase,
                                       const std::vector<std::string>& AOptions = {}, uint32_t ARoles = 256) {
  APort = PortTcpLibre();
  ASSERT_GT(APort, 0);
  std::vector<std::string> arguments{ProgrammeFauxServeurDonnees(),
                                     "--base",
                                     ABase.string(),
                                     "--roles",
                                     std::to_string(ARoles),
                                     "--administration",
                                     "1",
                                     "--cle1",
                                     "636c6520647520706f737465",
                                     "--roles-console",
                                     "1024",
                                     "--port-socket",
                                     std::to_string(APort),
                                     "--version",
                                     "2026.1.3.7"};
  arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
  APair = std::make_unique<ProcessusExterne>(arguments);
  ASSERT_TRUE(APair->Demarre() && APair->LireLigne(20000) == "pret");
  ASSERT_TRUE(AttendrePortTcp(APort, APair.get()));
}

}  // namespace orv::test
