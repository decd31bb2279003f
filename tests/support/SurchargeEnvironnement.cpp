/*
 * Definir and Retirer record a variable's former state in FAnciennes through Sauver before they
 * touch the environment; Restaurer plays that list back and empties it, so a second call does
 * nothing.
 */
#include "tests/support/SurchargeEnvironnement.h"

#include <algorithm>
#include <cstdlib>

namespace orv::test {

SurchargeEnvironnement::~SurchargeEnvironnement() { Restaurer(); }

void SurchargeEnvironnement::Definir(const std::string& ANom, const std::string& AValeur) {
  Sauver(ANom);
  setenv(ANom.c_str(), AValeur.c_str(), 1);
}

void SurchargeEnvironnement::Retirer(const std::string& ANom) {
  Sauver(ANom);
  unsetenv(ANom.c_str());
}

void SurchargeEnvironnement::Restaurer() {
  for (auto it = FAnciennes.rbegin(); it != FAnciennes.rend(); ++it) {
    if (it->second)
      setenv(it->first.c_str(), it->second->c_str(), 1);
    else
      unsetenv(it->first.c_str());
  }
  FAnciennes.clear();
}

// Only the state before the first change is kept: that is the one to give back.
void SurchargeEnvironnement::Sauver(const std::string& ANom) {
  if (std::any_of(FAnciennes.begin(), FAnciennes.end(), [&](const auto& AA) { return AA.first == ANom; })) return;
  const char* valeur = std::getenv(ANom.c_str());
  // The value is copied because a later setenv may invalidate getenv's pointer; nullopt tells an
  // absent variable from an empty one.
  FAnciennes.emplace_back(ANom, valeur ? std::optional<std::string>(valeur) : std::nullopt);
}

}  // namespace orv::test
