// Runs the independent generator of NetBase bytes (tests/fixtures/generer_netbase.py), written with
// Python's standard library only, so that the tests compare our bytes with bytes we did not write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

// What the generator prints for these arguments, one content per line of hexadecimal digits (none
// when python3 is missing or the generator fails).
inline std::vector<TBytes> GenerateurNetBase(const std::vector<std::string>& AArguments) {
  std::vector<std::string> arguments{"/usr/bin/python3",
                                     test::CheminDonneesEssai("/tests/fixtures/generer_netbase.py")};
  arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
  std::string sortie;
  if (!CommandeDisponible("/usr/bin/python3") || Executer(arguments, &sortie) != 0) return {};
  std::vector<TBytes> contenus(1);
  for (size_t i = 0; i < sortie.size();) {
    if (sortie[i] == '\n') {
      contenus.emplace_back();
      ++i;
      continue;
    }
    contenus.back().push_back(static_cast<uint8_t>(std::stoi(sortie.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  if (contenus.size() > 1 && contenus.back().empty()) contenus.pop_back();
  return contenus;
}

// The first content the generator prints for these arguments (empty when it cannot run).
inline TBytes GenerateurNetBaseUnique(const std::vector<std::string>& AArguments) {
  std::vector<TBytes> contenus = GenerateurNetBase(AArguments);
  return contenus.empty() ? TBytes{} : contenus.front();
}

}  // namespace orv::test
