// A program's source index as the developer tools' source locator reads it, and a unit name (the
// first line of the input): whatever the bytes, the search never crashes, succeeds exactly when it
// leaves no message, and gives only absolute paths of source files (or nothing, for a unit the
// index places without one), and comment lines, as the files it would open.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "debug/contrat/LocalisateurSources.h"
#include "fuzz/Commun.h"
#include "platform/vcl/Classes.h"

namespace {

bool FichierSource(orv::StringView AChemin) {
  const orv::StringView extension = orv::ExtensionSourceUnite;
  if (AChemin.size() < extension.size() + 1 || AChemin.front() != u'/') return false;
  const orv::StringView fin = AChemin.substr(AChemin.size() - extension.size());
  for (size_t i = 0; i < fin.size(); ++i) {
    char16_t c = fin[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != extension[i]) return false;
  }
  return true;
}

bool EntreeValide(const orv::String& AEntree) {
  return AEntree.empty() || AEntree.rfind(u"//", 0) == 0 || FichierSource(AEntree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const std::string texte(reinterpret_cast<const char*>(AOctets), ATaille);
  const size_t fin = texte.find('\n');
  const String unite = UTF8ToString(texte.substr(0, fin));
  TStringList index;
  if (fin != std::string::npos) index.LoadFromBytes(std::span<const uint8_t>(AOctets + fin + 1, ATaille - fin - 1));
  TSearchPathUses r;
  const bool trouve = ResolveUnitPathIndex(index, unite, r, true);
  ORV_FUZZ_VERIFIER(trouve == r.ErrorNotFound.empty());
  ORV_FUZZ_VERIFIER(r.FilePath.empty() || FichierSource(r.FilePath));
  for (const auto* liste : {&r.UsesInterfaces, &r.UsesImplementation})
    for (const String& entree : *liste) ORV_FUZZ_VERIFIER(EntreeValide(entree));
  return 0;
}
