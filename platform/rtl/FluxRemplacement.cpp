/*
 * Replaces a file by writing its new content to a temporary file beside it, syncing that file,
 * then renaming it over the target. Both entry points share the same helpers: CreerTemporaire
 * opens the temporary file and MettreEnPlace closes it and performs the swap. The object form lets
 * the caller write through the stream and call Valider, and its destructor discards whatever was
 * not validated. The static Remplacer does it all in one call and reports errno values instead of
 * exceptions.
 */
#include "platform/rtl/FluxRemplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// Fills the first "%s" of ATexte and appends " : " and the system's reason. ATexte must contain
// "%s", since replace throws when find returns npos.
String AvecFichierEtRaison(StringView ATexte, const String& AFichier, int ACode) {
  String message(ATexte);
  message.replace(message.find(u"%s"), 2, AFichier);
  message += u" : ";
  message += SysErrorMessage(ACode);
  return message;
}

// The temporary file shares the target's folder because rename cannot cross file systems.
std::string PrefixeTemporaire(const String& AFichier) {
  return UTF8Encode(DossierDuChemin(AFichier)) + ".~" + UTF8Encode(NomDuChemin(AFichier)) + ".";
}

// mkostemp requires these six trailing X and overwrites them; their count also serves to recognise
// leftovers.
constexpr std::string_view kSuffixeModele = "XXXXXX";

// The temporary file beside `fichier`; the descriptor, or -errno.
int CreerTemporaire(const String& AFichier, uint32_t AModeNouveau, std::string& ATemporaire) {
  const std::string cible = UTF8Encode(AFichier);
  ATemporaire = PrefixeTemporaire(AFichier) + std::string(kSuffixeModele);
  // The chosen name is written into ATemporaire itself, which is how callers know what to rename
  // or unlink.
  const int fd = ::mkostemp(ATemporaire.data(), O_CLOEXEC);
  if (fd < 0) return -errno;
  // The new file takes the mode of the one it replaces (mkostemp gives 0600).
  struct stat etat {};
  mode_t mode;
  if (::stat(cible.c_str(), &etat) == 0) {
    // Keeps the permission, set-id and sticky bits and drops the file type. An existing file's
    // mode wins over AModeNouveau.
    mode = etat.st_mode & 07777;
  } else if (AModeNouveau != TFluxRemplacementFichier::kModeSelonMasque) {
    mode = static_cast<mode_t>(AModeNouveau);
  } else {
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    mode = 0666 & ~masque;
  }
  ::fchmod(fd, mode);
  return fd;
}

// Returns 0 or errno and leaves the descriptor open. write may accept only part of the data, so
// each turn resumes at the first unwritten byte.
int EcrireTout(int AFd, std::string_view AContenu) {
  size_t ecrit = 0;
  while (ecrit < AContenu.size()) {
    const ssize_t n = ::write(AFd, AContenu.data() + ecrit, AContenu.size() - ecrit);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    ecrit += static_cast<size_t>(n);
  }
  return 0;
}

// Syncs and closes the temporary file, then renames it to `fichier` and syncs
// the folder. 0 or errno; the descriptor is closed in every case.
int MettreEnPlace(int AFd, const std::string& ATemporaire, const String& AFichier, void (*AAvantRemplacement)()) {
  // The data must be on disk before the rename, or a crash could leave the file's name on
  // incomplete content.
  int code = ::fdatasync(AFd) == 0 ? 0 : errno;
  // close runs even after a failed sync, and the first error is the one kept.
  if (::close(AFd) != 0 && code == 0) code = errno;
  if (code == 0 && AAvantRemplacement) AAvantRemplacement();
  if (code == 0 && ::rename(ATemporaire.c_str(), UTF8Encode(AFichier).c_str()) != 0) code = errno;
  if (code != 0) return code;
  // The new name itself reaches the disk with its folder.
  const String dossierDuFichier = DossierDuChemin(AFichier);
  const std::string dossier = dossierDuFichier.empty() ? "." : UTF8Encode(dossierDuFichier);
  const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened here, so a failure on the folder is not reported: the file is
  // the new one.
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return 0;
}

}  // namespace

TFluxRemplacementFichier::TFluxRemplacementFichier(const String& AFichier, uint32_t AModeNouveau)
    : THandleStream(-1), FFichier(AFichier) {
  const int fd = CreerTemporaire(AFichier, AModeNouveau, FTemporaire);
  if (fd < 0) {
    FTemporaire.clear();
    throw EFCreateError(AvecFichierEtRaison(RS_ImpossibleCreerFichier, AFichier, -fd));
  }
  FHandle = fd;
}

TFluxRemplacementFichier::~TFluxRemplacementFichier() {
  if (FHandle >= 0) ::close(FHandle);
  // Also covers a Valider that threw: FHandle is then -1 but the temporary file may still be
  // there.
  if (!FValide && !FTemporaire.empty()) ::unlink(FTemporaire.c_str());
}

bool TFluxRemplacementFichier::DefinirMode(uint32_t AMode) {
  return !FValide && FHandle >= 0 && ::fchmod(FHandle, static_cast<mode_t>(AMode & 07777)) == 0;
}

bool TFluxRemplacementFichier::DefinirGroupe(uint32_t AGid) {
  // An owner of -1 tells fchown to leave the owner unchanged.
  return !FValide && FHandle >= 0 && ::fchown(FHandle, static_cast<uid_t>(-1), static_cast<gid_t>(AGid)) == 0;
}

void TFluxRemplacementFichier::Valider() {
  const int code = MettreEnPlace(FHandle, FTemporaire, FFichier, nullptr);
  // MettreEnPlace has closed the descriptor even on failure. Forgetting it before the throw keeps
  // the destructor from closing that number again.
  FHandle = -1;
  if (code != 0) throw EWriteError(AvecFichierEtRaison(RS_ImpossibleCreerFichier, FFichier, code));
  FValide = true;
}

int TFluxRemplacementFichier::Remplacer(const String& AFichier, std::string_view AContenu, uint32_t AModeNouveau,
                                        void (*AAvantRemplacement)()) {
  std::string temporaire;
  const int fd = CreerTemporaire(AFichier, AModeNouveau, temporaire);
  if (fd < 0) return -fd;
  int code = EcrireTout(fd, AContenu);
  // Only MettreEnPlace closes the descriptor, so a failed write has to close it here.
  if (code != 0)
    ::close(fd);
  else
    code = MettreEnPlace(fd, temporaire, AFichier, AAvantRemplacement);
  if (code != 0) ::unlink(temporaire.c_str());
  return code;
}

void TFluxRemplacementFichier::SupprimerTemporairesAbandonnes(const String& AFichier) {
  const String dossierDuFichier = DossierDuChemin(AFichier);
  const std::string dossier = dossierDuFichier.empty() ? "." : UTF8Encode(dossierDuFichier);
  const std::string prefixe = ".~" + UTF8Encode(NomDuChemin(AFichier)) + ".";
  DIR* d = ::opendir(dossier.c_str());
  if (!d) return;
  while (const dirent* entree = ::readdir(d)) {
    const std::string_view nom(entree->d_name);
    // The exact length matters: for "a.txt" the prefix ".~a.txt." also begins ".~a.txt.b.XXXXXX",
    // which belongs to the file "a.txt.b".
    if (nom.size() == prefixe.size() + kSuffixeModele.size() && nom.starts_with(prefixe))
      ::unlinkat(::dirfd(d), entree->d_name, 0);
  }
  ::closedir(d);
}

}  // namespace orv
