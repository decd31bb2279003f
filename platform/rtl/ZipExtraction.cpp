// Extracting the entries of a zip archive to files: names kept inside the
// destination, no links, a size limit, each file written beside its place then
// renamed.
#include "platform/rtl/Zip.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/rtl/Chemins.h"
#include "platform/rtl/FileStream.h"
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

// A new file beside `cible`, created exclusively (never through a link).
int CreerFichierTemporaire(const std::filesystem::path& cible, std::filesystem::path& temporaire) {
  std::random_device alea;
  for (int essai = 0; essai < 100; ++essai) {
    char suffixe[32];
    snprintf(suffixe, sizeof suffixe, ".%08x.tmp", static_cast<unsigned>(alea()));
    temporaire = cible;
    temporaire += suffixe;
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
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

  fs::path temporaire;
  const int fd = CreerFichierTemporaire(cible, temporaire);
  if (fd < 0) EchecCreation(cible, errno);
  bool ferme = false;
  try {
    THandleStream sortie(fd);
    Read(Index, sortie);
    ferme = true;
    if (::close(fd) != 0) EchecCreation(cible, errno);
  } catch (...) {
    if (!ferme) ::close(fd);
    ::unlink(temporaire.c_str());
    throw;
  }
  if (::rename(temporaire.c_str(), cible.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporaire.c_str());
    EchecCreation(cible, code);
  }
  return UTF8ToString(cible.string());
}

}  // namespace orv
