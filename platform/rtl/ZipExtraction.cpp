// Extracting the entries of a zip archive to files: names kept inside the
// destination, no links, a size limit, each file written beside its place then
// renamed (TFluxRemplacementFichier).
#include "platform/rtl/Zip.h"

#include <filesystem>

#include "platform/rtl/Chemins.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ZipInterne.h"

namespace orv {

using namespace zip_interne;

namespace {

std::filesystem::path CheminSysteme(StringView AS) { return std::filesystem::path(UTF8Encode(AS)); }

// The name checked is the one the file is written under.
void VerifierEntree(const TZipFile& AZip, const TZipHeader& AH, const String& AImposee) {
  const String nom = AImposee.empty() ? AZip.HeaderFileName(AH) : AImposee;
  if (!TZipFile::IsSafeEntryName(nom))
    throw EZipException(Format(RS_ZipEntreeHorsDestination_S, {nom}));
  if (TZipFile::IsSymLink(AH)) throw EZipException(Format(RS_ZipEntreeLienSymbolique_S, {nom}));
  if (AH.UncompressedSize64() > uint64_t(AZip.MaxExtractSize))
    throw EZipException(Format(RS_ZipTailleExtraction_D, {AZip.MaxExtractSize}));
}

[[noreturn]] void EchecCreation(const std::filesystem::path& AChemin, int ACode) {
  String message = Format(RS_ImpossibleCreerFichier, {UTF8ToString(AChemin.string())});
  message += u" : ";
  message += SysErrorMessage(ACode);
  throw EFCreateError(std::move(message));
}

}  // namespace

// ---- Extraction

void TZipFile::CheckExtract(std::span<const int> AIndexes) {
  CheckReadable();
  uint64_t total = 0;
  for (int index : AIndexes) {
    const TZipHeader& h = FileInfo(index);
    VerifierEntree(*this, h, {});
    total += h.UncompressedSize64();
    if (total > uint64_t(MaxExtractSize))
      throw EZipException(Format(RS_ZipTailleExtraction_D, {MaxExtractSize}));
  }
}

String TZipFile::Extract(int AIndex, const String& APath, bool ACreateSubdirs, const String& AImposedName) {
  namespace fs = std::filesystem;
  CheckReadable();
  const TZipHeader& h = FileInfo(AIndex);
  VerifierEntree(*this, h, AImposedName);
  String relatif = AvecSeparateursSlash(AImposedName.empty() ? HeaderFileName(h) : AImposedName);
  const bool repertoire = relatif.ends_with(u'/');
  if (!ACreateSubdirs) {
    if (repertoire) return APath;
    relatif = NomDuChemin(relatif);
  }
  const fs::path cible = (CheminSysteme(APath) / CheminSysteme(relatif)).lexically_normal();
  std::error_code erreur;
  if (repertoire) {
    fs::create_directories(cible, erreur);
    if (erreur) EchecCreation(cible, erreur.value());
    return UTF8ToString(cible.string());
  }
  fs::create_directories(cible.parent_path(), erreur);
  if (erreur) EchecCreation(cible.parent_path(), erreur.value());

  // Written beside its place (an interrupted extraction leaves no half file),
  // then put in place whole.
  const String nomCible = UTF8ToString(cible.string());
  TFluxRemplacementFichier sortie(nomCible);
  Read(AIndex, sortie);
  try {
    sortie.Valider();
  } catch (const EWriteError& e) {
    // Extraction reports every failure to make the file as a creation error.
    throw EFCreateError(e.Message());
  }
  return nomCible;
}

}  // namespace orv
