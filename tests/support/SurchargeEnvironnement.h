// Environment variables changed for the life of the object: each variable it
// sets or removes gets its former state back (its old value, or absent) when
// the object goes, the last changed first. Tests use it for the variables the
// console reads (language, registry hives, runtime folder, PATH, HOME, TZ).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

class SurchargeEnvironnement {
public:
  SurchargeEnvironnement() = default;
  ~SurchargeEnvironnement();
  SurchargeEnvironnement(const SurchargeEnvironnement&) = delete;
  SurchargeEnvironnement& operator=(const SurchargeEnvironnement&) = delete;

  void Definir(const std::string& ANom, const std::string& AValeur);
  void Retirer(const std::string& ANom);
  // Puts every variable back now, as the destructor does.
  void Restaurer();

private:
  void Sauver(const std::string& ANom);

  std::vector<std::pair<std::string, std::optional<std::string>>> FAnciennes;
};

}  // namespace orv::test
