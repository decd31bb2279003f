// A mount table read for the network shares the remote explorer offers, and the server paths the
// explorer cuts and joins: whatever the text, every share read names a server and a share, and the
// folder and name parts of a path put back together give the path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "screens/serveurs/CheminsADistance.h"
#include "screens/serveurs/MontagesReseau.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  for (const TypeMontageReseau& montage : LireMontagesReseau(texte)) {
    if (RacineUNC(montage.Partage).empty() || montage.Partage.find(u'/') != String::npos) std::abort();
  }
  const String dossier = PartieRepertoireADistance(texte);
  if (dossier + PartieNomADistance(texte) != texte) std::abort();
  const String racine = RacineUNC(texte);
  if (!racine.empty() && !StringView(texte).starts_with(racine)) std::abort();
  const String avec = AvecDelimiteurFinalADistance(texte);
  if (!texte.empty() && !EstDelimiteurADistance(avec.back())) std::abort();
  return 0;
}
