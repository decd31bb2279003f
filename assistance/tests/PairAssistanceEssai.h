// The loopback assistance service of the tests (tests/peers/assistance): started in a test's own
// folder, in plain HTTP or HTTPS with a given certificate, its answers scripted line by line and
// every request it received read back. A port of 0 says it did not start.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

class PairAssistanceEssai {
public:
  // ACertificat, ACle: PEM files for HTTPS; plain HTTP when empty. ACleForum: the key the forum's
  // route checks the signatures with.
  explicit PairAssistanceEssai(const std::filesystem::path& ADossier, const std::string& ACertificat = {},
                               const std::string& ACle = {}, const std::string& ACleForum = {});
  int Port() const { return FPort; }
  // "<scheme>://127.0.0.1:<port>" + AChemin.
  String Adresse(StringView AChemin) const;
  // Answers for the next requests, one JSON object each (see the peer's opening).
  void Script(std::initializer_list<std::string> ALignes) const;
  std::vector<nlohmann::json> Requetes() const;
  // The value of a recorded request's header, "<absent>" when missing.
  static std::string Entete(const nlohmann::json& ARequete, const std::string& ANom);

private:
  std::filesystem::path FDossier;
  bool FTls;
  ProcessusExterne FProcessus;
  int FPort = 0;
};

}  // namespace orv::test
