// Fuzz target of the SDDL text reader: any text it accepts is written back, and the text written
// reads as the same descriptor, which the binary form can always hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/win/DescripteurAutoRelatif.h"
#include "platform/win/Sddl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AData), ASize));
  TypeDescripteurSecurite lu;
  if (LireSddl(texte, lu) != 0) return 0;
  const String ecrit = EcrireSddl(lu);
  TypeDescripteurSecurite relu;
  if (LireSddl(ecrit, relu) != 0 || !(relu == lu) || EcrireSddl(relu) != ecrit) std::abort();
  std::vector<uint8_t> octets;
  if (EcrireDescripteurAutoRelatif(lu, octets) != 0) std::abort();
  return 0;
}
