/*
 * Serialises processes through flock on lock files, in two styles. One object opens its file once,
 * is then locked and released on demand, and raises on failure; the other locks for its whole life
 * and reports an errno. Both wait again when a signal interrupts them. The folder functions
 * prepare the places for such files and answer 0 or an errno.
 */
#include "platform/rtl/VerrouFichier.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

namespace {
// flock has no timed wait: the lock is asked again at this pace.
constexpr int kPauseVerrouMs = 20;
}  // namespace

TVerrouFichier::TVerrouFichier(const String& AFichier) : FFichier(AFichier) {
  const std::string chemin = UTF8Encode(AFichier);
  FHandle = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  // A file that cannot be opened for writing may still be locked, as flock does not ask for write
  // access on a local file. O_NOFOLLOW makes both attempts fail on a symbolic link.
  if (FHandle < 0) FHandle = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (FHandle < 0) {
    // Saved first, because building the message may overwrite errno.
    const int erreur = errno;
    throw EFOpenError(Format(String(RS_ImpossibleOuvrirFichier) + u" : %s", {AFichier, SysErrorMessage(erreur)}));
  }
  // Opened by another user later: the umask must not keep them out.
  struct stat etat {};
  // With a umask of 022 the 0666 asked of open becomes 0644; the owner widens it again.
  if (::fstat(FHandle, &etat) == 0 && etat.st_uid == ::geteuid() && (etat.st_mode & 0777) != 0666)
    ::fchmod(FHandle, 0666);
}

TVerrouFichier::~TVerrouFichier() {
  if (FHandle >= 0) ::close(FHandle);
}

void TVerrouFichier::Prendre() {
  while (::flock(FHandle, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int erreur = errno;
    throw EFOpenError(Format(String(RS_ImpossibleOuvrirFichier) + u" : %s", {FFichier, SysErrorMessage(erreur)}));
  }
}

bool TVerrouFichier::Prendre(int64_t ADelaiMs) {
  // A negative delay counts as 0, which still gives one attempt.
  const uint64_t limite = LireTickCount() + static_cast<uint64_t>(std::max<int64_t>(ADelaiMs, 0));
  for (;;) {
    if (::flock(FHandle, LOCK_EX | LOCK_NB) == 0) return true;
    const int erreur = errno;
    if (erreur == EINTR) continue;
    if (erreur != EWOULDBLOCK)
      throw EFOpenError(Format(String(RS_ImpossibleOuvrirFichier) + u" : %s", {FFichier, SysErrorMessage(erreur)}));
    // Tested after a failed attempt: with a delay of 50 ms the attempts fall near 0, 20, 40 and 60
    // ms, and the last one gives up.
    if (LireTickCount() >= limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseVerrouMs));
  }
}

void TVerrouFichier::Rendre() noexcept { ::flock(FHandle, LOCK_UN); }

int PreparerDossierVerrousPartage(StringView ADossier) {
  const std::string chemin = UTF8Encode(ADossier);
  std::error_code erreur;
  const std::filesystem::path dossier(chemin);
  if (dossier.has_parent_path()) std::filesystem::create_directories(dossier.parent_path(), erreur);
  // mkdir's mode passes through the umask, so a folder just created gets its full mode from the
  // chmod that follows.
  if (::mkdir(chemin.c_str(), 01777) == 0) {
    ::chmod(chemin.c_str(), 01777);
    return 0;
  }
  if (errno != EEXIST) return errno;
  struct stat etat {};
  // lstat looks at the name itself, so a symbolic link to a folder ends as ENOTDIR.
  if (::lstat(chemin.c_str(), &etat) != 0) return errno;
  if (!S_ISDIR(etat.st_mode)) return ENOTDIR;
  // The sticky bit is required too: a folder in mode 0777 is repaired by its owner and refused for
  // others.
  if ((etat.st_mode & 01777) == 01777) return 0;
  if (etat.st_uid == ::geteuid() && ::chmod(chemin.c_str(), 01777) == 0) return 0;
  return EACCES;
}

TVerrouExclusifStore::TVerrouExclusifStore(const std::string& AChemin, unsigned AMode) {
  FFd = ::open(AChemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, static_cast<mode_t>(AMode));
  if (FFd < 0) {
    FCode = errno;
    return;
  }
  // On failure the descriptor stays open until the destructor, and the lock is not held: callers
  // must test Code() before touching the store.
  while (::flock(FFd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      FCode = errno;
      return;
    }
  }
}

TVerrouExclusifStore::~TVerrouExclusifStore() {
  if (FFd >= 0) ::close(FFd);  // releases the lock
}

int CreerDossiersAvecMode(const std::string& ADossier, unsigned AMode) {
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 skips a leading slash: "/a/b" creates "/a", then "/a/b" once no slash
    // is left. Folders already there are accepted.
    pos = ADossier.find('/', pos + 1);
    const std::string partiel = ADossier.substr(0, pos);
    if (partiel.empty()) continue;
    if (::mkdir(partiel.c_str(), static_cast<mode_t>(AMode)) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

}  // namespace orv
