/*
 * Derives file names by text operations alone, without looking at the disk, and writes received
 * bytes through a replacement file.
 */
#include "administration/extensions/NomsFichiersBase.h"

#include <array>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FileStream.h"

namespace orv {

namespace {

bool FinitPar(StringView ATexte, StringView AFin) {
  // The lengths are unsigned: without this test, a text shorter than the ending would make the
  // subtraction below wrap round.
  if (ATexte.size() < AFin.size()) return false;
  return MajusculesInvariant(ATexte.substr(ATexte.size() - AFin.size())) == MajusculesInvariant(AFin);
}

}  // namespace

String DossierFichierBase(StringView AFichier) { return DossierDuChemin(AFichier); }

String NomAvecExtension(StringView AFichier, StringView AExtension) {
  return CheminSansExtension(AFichier) + String(AExtension);
}

String NomBaseDecompactee(StringView AArchive, StringView AExtensionBase) {
  static constexpr std::array<StringView, 2> kDoublesExtensions = {u".arch.zip", u".sauv.zip"};
  String suffixe = ExtensionDuChemin(AArchive);
  // ExtensionDuChemin yields only the last extension, so a double one has to replace it here.
  // "Ecole.arch.zip" starts with ".zip" and ends with ".arch.zip"; cutting those 9 characters
  // leaves "Ecole", hence "Ecole_Archive" and the base's extension. Only the length of the suffix
  // is used, so its case in the archive's name does not matter.
  for (const StringView extension : kDoublesExtensions)
    if (FinitPar(AArchive, extension)) suffixe = String(extension);
  return String(AArchive.substr(0, AArchive.size() - suffixe.size())) + u"_Archive" + String(AExtensionBase);
}

String NomFichierAnneeSuivante(StringView AFichierBase) {
  return NomDuChemin(CheminSansExtension(AFichierBase)) + u"_PréparerLAnneeSuivante" + u".zip";
}

void EcrireFichierLocal(StringView AFichier, const std::vector<uint8_t>& AOctets) {
  TRemplacementFichier remplacement{String(AFichier)};
  // Empty content skips the write but not the replacement, so the target ends up as an empty file.
  if (!AOctets.empty()) remplacement.Flux().WriteBuffer(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  remplacement.Remplacer(-1);
}

}  // namespace orv
