/*
 * Reads and writes whole files in binary mode, so that bytes pass unchanged, and turns text into
 * byte fixtures.
 */
#include "tests/support/Fichiers.h"

#include <fstream>
#include <iterator>

namespace orv::test {

TBytes LireFichier(const std::filesystem::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string LireFichierTexte(const std::filesystem::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void EcrireFichier(const std::filesystem::path& AFichier, std::span<const uint8_t> AOctets) {
  // A bare file name has no parent, hence no folder to create.
  if (AFichier.has_parent_path()) std::filesystem::create_directories(AFichier.parent_path());
  std::ofstream f(AFichier, std::ios::binary);
  f.write(reinterpret_cast<const char*>(AOctets.data()), std::streamsize(AOctets.size()));
}

void EcrireFichier(const std::filesystem::path& AFichier, std::string_view ATexte) {
  EcrireFichier(AFichier, std::span(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()));
}

TBytes Hex(std::string_view ATexte) {
  TBytes octets;
  // Each step skips two digits and a separator, which is not checked: "FF 00 01" has 8 characters,
  // so i takes 0, 3 and 6. A lone last digit is ignored; stoi throws on a pair that starts with no
  // digit.
  for (size_t i = 0; i + 1 < ATexte.size(); i += 3)
    octets.push_back(static_cast<uint8_t>(std::stoi(std::string(ATexte.substr(i, 2)), nullptr, 16)));
  return octets;
}

TBytes Octets(std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

}  // namespace orv::test
