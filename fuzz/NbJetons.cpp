// The token counts of a data server read from a peer's bytes (one byte per kind, ten or seven of
// them). Whatever the bytes, reading never crashes, every count read is 0 to 255, and the counts
// written back give the same bytes.
#include <cstddef>
#include <cstdint>

#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Stream.h"
#include "users/schema/GenreJeton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  const bool sept = (AOctets[0] & 1) != 0;
  const TBytes entree(AOctets + 1, AOctets + ATaille);
  TypeNbJetons jetons{};
  size_t lus = 0;
  try {
    TBytesStream flux(entree);
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    IFormatter& lecture = static_cast<IBinaryFormatter&>(*formateur);
    sept ? LireNbJetons7(lecture, jetons) : LireNbJetons(lecture, jetons);
    lus = static_cast<size_t>(flux.Position());
  } catch (const std::exception&) {
    return 0;
  }
  for (int32_t nombre : jetons.Elements) ORV_FUZZ_VERIFIER(nombre >= 0 && nombre <= 255);
  TBytesStream sortie;
  {
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &sortie, false);
    IFormatter& ecriture = static_cast<IBinaryFormatter&>(*formateur);
    sept ? EcrireNbJetons7(ecriture, jetons) : EcrireNbJetons(ecriture, jetons);
  }
  ORV_FUZZ_VERIFIER(sortie.Bytes() == TBytes(entree.begin(), entree.begin() + static_cast<std::ptrdiff_t>(lus)));
  return 0;
}
