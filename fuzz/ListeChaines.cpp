// Texts of string lists from outside (a dictionary or candidates file, a delimited text): whatever
// the bytes, reading never crashes nor leaks, and what was read reads back the same from what the
// list writes (the file in the encoding its mark chose, the delimited text with its quotes).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/Commun.h"
#include "platform/vcl/Classes.h"

namespace {

bool MemesEntrees(const orv::TStrings& AA, const orv::TStrings& AB) {
  if (AA.Count() != AB.Count()) return false;
  for (int i = 0; i < AA.Count(); ++i)
    if (AA.Strings(i) != AB.Strings(i)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const std::span<const uint8_t> octets(AOctets, ATaille);
  TStringList fichier;
  fichier.LoadFromBytes(octets);
  TStringList relu;
  relu.LoadFromBytes(fichier.SaveToBytes());
  ORV_FUZZ_VERIFIER(MemesEntrees(fichier, relu));

  // The first byte chooses the delimiter and the strictness, the rest is the delimited text.
  if (ATaille < 1) return 0;
  TStringList delimitee;
  delimitee.SetDelimiter(AOctets[0] & 1 ? u' ' : u';');
  delimitee.SetStrictDelimiter((AOctets[0] & 2) != 0);
  delimitee.SetDelimitedText(TEncoding::UTF8().GetString(octets.subspan(1)));
  TStringList relue;
  relue.SetDelimiter(delimitee.Delimiter());
  relue.SetStrictDelimiter(delimitee.StrictDelimiter());
  relue.SetDelimitedText(delimitee.DelimitedText());
  ORV_FUZZ_VERIFIER(MemesEntrees(delimitee, relue));
  return 0;
}
