// Fuzz target of the reader of stored self-relative descriptors: any bytes it accepts are written
// back, and the bytes written read as the same descriptor, as does its SDDL text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/win/DescripteurAutoRelatif.h"
#include "platform/win/Sddl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  using namespace orv;
  TypeDescripteurSecurite lu;
  if (LireDescripteurAutoRelatif(std::span(AData, ASize), lu) != 0) return 0;
  std::vector<uint8_t> octets;
  if (EcrireDescripteurAutoRelatif(lu, octets) != 0) std::abort();
  TypeDescripteurSecurite relu;
  if (LireDescripteurAutoRelatif(octets, relu) != 0 || !(relu == lu)) std::abort();
  TypeDescripteurSecurite texte;
  if (LireSddl(EcrireSddl(lu), texte) != 0 || !(texte == lu)) std::abort();
  return 0;
}
