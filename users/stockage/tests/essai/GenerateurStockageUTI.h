// Runs the independent generator of the users base's stored forms
// (stockage/tests/fixtures/generer_stockage_uti.py) for the tests that compare the console's bytes
// with it. Included by test sources only: they know where the folder's test data lie.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/String.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

// The generator's lines as (name, bytes): the name is what precedes the line's space, empty for a
// line of bytes alone. Nothing when python3 is missing or the generator fails.
inline std::vector<std::pair<std::string, TBytes>> GenerateurStockageUTI(const std::vector<std::string>& AArguments) {
  std::vector<std::string> commande{"/usr/bin/python3",
                                    test::CheminDonneesEssai("/stockage/tests/fixtures/generer_stockage_uti.py")};
  commande.insert(commande.end(), AArguments.begin(), AArguments.end());
  std::string sortie;
  std::vector<std::pair<std::string, TBytes>> lignes;
  if (!CommandeDisponible("/usr/bin/python3") || Executer(commande, &sortie) != 0) return lignes;
  size_t debut = 0;
  while (debut < sortie.size()) {
    size_t fin = sortie.find('\n', debut);
    if (fin == std::string::npos) fin = sortie.size();
    const std::string ligne = sortie.substr(debut, fin - debut);
    debut = fin + 1;
    const size_t espace = ligne.rfind(' ');
    auto& [nom, octets] =
        lignes.emplace_back(espace == std::string::npos ? std::string() : ligne.substr(0, espace), TBytes());
    for (size_t i = espace == std::string::npos ? 0 : espace + 1; i + 1 < ligne.size(); i += 2)
      octets.push_back(static_cast<uint8_t>(std::stoi(ligne.substr(i, 2), nullptr, 16)));
  }
  return lignes;
}

}  // namespace orv::test
