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

std::filesystem::path CheminSysteme(StringView s) { return std::filesystem::path(UTF8Encode(s)); }

// The name checked is the one the file is written under.
void VerifierEntree(const TZipFile& zip, const TZipHeader& h, const String& imposee) {
  const String nom = imposee.empty() ? zip.HeaderFileName(h) : imposee;
  if (!TZipFile::IsSafeEntryName(nom))
    throw EZipException(Format(RS_ZipEntreeHorsDestination_S, {nom}));
  if (TZipFile::IsSymLink(h)) throw EZipException(Format(RS_ZipEntreeLienSymbolique_S, {nom}));
  if (h.UncompressedSize64() > uint64_t(zip.MaxExtractSize))
    throw EZipException(Format(RS_ZipTailleExtraction_D, {zip.MaxExtractSize}));
}

[[noreturn]] void EchecCreation(const std::filesystem::path& chemin, int code) {
  String message = Format(RS_ImpossibleCreerFichier, {UTF8ToString(chemin.string())});
  message += u" : ";
  message += SysErrorMessage(code);
  throw EFCreateError(std::move(message));
}

}  // namespace

// ---- Extraction


void TZipFile::CheckExtract(std::span<const int> Indexes) {
  CheckReadable();
  uint64_t total = 0;
  for (int index : Indexes) {
    const TZipHeader& h = FileInfo(index);
    VerifierEntree(*this, h, {});
    total += h.UncompressedSize64();
    if (total > uint64_t(MaxExtractSize))
      throw EZipException(Format(RS_ZipTailleExtraction_D, {MaxExtractSize}));
  }
}

String TZipFile::Extract(int Index, const String& Path, bool CreateSubdirs, const String& ImposedName) {
  namespace fs = std::filesystem;
  CheckReadable();
  const TZipHeader& h = FileInfo(Index);
  VerifierEntree(*this, h, ImposedName);
  String relatif = AvecSeparateursSlash(ImposedName.empty() ? HeaderFileName(h) : ImposedName);
  const bool repertoire = relatif.ends_with(u'/');
  if (!CreateSubdirs) {
    if (repertoire) return Path;
    relatif = NomDuChemin(relatif);
  }
  const fs::path cible = (CheminSysteme(Path) / CheminSysteme(relatif)).lexically_normal();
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
  Read(Index, sortie);
  try {
    sortie.Valider();
  } catch (const EWriteError& e) {
    // Extraction reports every failure to make the file as a creation error.
    throw EFCreateError(e.Message());
  }
  return nomCible;
}

}  // namespace orv
