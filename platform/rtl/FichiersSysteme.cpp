/*
 * Wraps POSIX file calls so that callers pass UTF-16 paths, converted to UTF-8 on entry, and get
 * back errno values or booleans. The functions keep no state between calls. ViderFichierPrive and
 * LireFichierProtege judge a file through its open descriptor, while the link checks use lstat,
 * which does not follow the last part of a path. Output paths and contents are emptied first and
 * filled in only on success.
 */
#include "platform/rtl/FichiersSysteme.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace orv {

bool FichierExiste(StringView AChemin) {
  struct stat etat {};
  return ::stat(UTF8Encode(AChemin).c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

int CreerDossierPrive(StringView ADossierParent, StringView APrefixe, String& AChemin) {
  AChemin.clear();
  std::string modele = UTF8Encode(ADossierParent);
  // An empty parent gets no slash, which leaves the name relative to the current folder instead of
  // moving it to the root.
  if (!modele.empty() && modele.back() != '/') modele += '/';
  modele += UTF8Encode(APrefixe);
  modele += "XXXXXX";
  // mkdtemp makes the folder with mode 0700 whatever the umask allows.
  if (::mkdtemp(modele.data()) == nullptr) return errno;
  AChemin = UTF8ToString(modele);
  return 0;
}

int DossierPriveUtilisateur(StringView ADossierParent, StringView APrefixe, String& AChemin) {
  AChemin.clear();
  std::string chemin = UTF8Encode(ADossierParent);
  if (!chemin.empty() && chemin.back() != '/') chemin += '/';
  chemin += UTF8Encode(APrefixe);
  chemin += std::to_string(::getuid());
  // An existing folder is accepted here only to be examined below, since EEXIST says nothing of
  // its type, owner or mode.
  if (::mkdir(chemin.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat etat {};
  if (::lstat(chemin.c_str(), &etat) != 0) return errno;
  // lstat describes a link itself, so a link to a folder fails S_ISDIR. The mask 077 catches any
  // right of the group or others: 0750 & 077 is 050, hence EPERM.
  if (!S_ISDIR(etat.st_mode) || etat.st_uid != ::getuid() || (etat.st_mode & 077) != 0) return EPERM;
  AChemin = UTF8ToString(chemin);
  return 0;
}

int ViderFichierPrive(StringView AChemin) {
  const std::string chemin = UTF8Encode(AChemin);
  // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps a FIFO without a reader from
  // blocking the open.
  constexpr int kDrapeaux = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(chemin.c_str(), kDrapeaux, 0600);
  if (fd < 0 && errno == ELOOP) {
    struct stat etat {};
    if (::lstat(chemin.c_str(), &etat) != 0) return errno;
    // ELOOP can also come from the folders of the path, so the name itself must prove to be a link
    // before it is removed.
    if (!S_ISLNK(etat.st_mode)) return EPERM;
    if (::unlink(chemin.c_str()) != 0) return errno;
    // O_EXCL makes this fail with EEXIST if the name has been taken again since the unlink.
    fd = ::open(chemin.c_str(), kDrapeaux | O_EXCL, 0600);
  }
  if (fd < 0) return errno;
  struct stat etat {};
  int erreur = 0;
  // The mode given to open counts only for a new file and passes through the umask, so fchmod sets
  // 0600 on an existing one too.
  if (::fstat(fd, &etat) != 0)
    erreur = errno;
  else if (!S_ISREG(etat.st_mode))
    erreur = EPERM;
  else if (::fchmod(fd, 0600) != 0)
    erreur = errno;
  ::close(fd);
  return erreur;
}

bool FichierEnLectureSeule(StringView AChemin) {
  struct stat etat {};
  return ::stat(UTF8Encode(AChemin).c_str(), &etat) == 0 && (etat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool LectureRefusee(StringView AChemin, int& ACode) {
  const int fd = ::open(UTF8Encode(AChemin).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  ACode = errno;
  return ACode == EACCES || ACode == EPERM;
}

bool DossierExiste(StringView AChemin) {
  struct stat etat {};
  return ::stat(UTF8Encode(AChemin).c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

bool CheminExiste(StringView AChemin) {
  struct stat etat {};
  return !AChemin.empty() && ::stat(UTF8Encode(AChemin).c_str(), &etat) == 0;
}

bool CheminSansLienSymbolique(StringView AChemin) {
  const std::string chemin = UTF8Encode(AChemin);
  if (chemin.empty() || chemin.front() != '/' || chemin.find('\0') != std::string::npos) return false;
  std::string courant;
  // Starts after the leading slash. For "/a/b/" the parts begin at 1, 3 and 5; the last is empty
  // and ends the loop, while "/" alone has an empty part at 1 and is refused.
  size_t debut = 1;
  bool existe = true;
  while (debut <= chemin.size()) {
    size_t fin = chemin.find('/', debut);
    if (fin == std::string::npos) fin = chemin.size();
    const std::string partie = chemin.substr(debut, fin - debut);
    // A single trailing "/" is allowed.
    if (partie.empty() && fin == chemin.size() && debut > 1) break;
    if (partie.empty() || partie == "." || partie == "..") return false;
    courant += '/';
    courant += partie;
    if (existe) {
      struct stat etat {};
      if (::lstat(courant.c_str(), &etat) != 0) {
        // Once a part is missing nothing below it can exist, so later parts are checked for
        // spelling only. Another error, such as a folder that may not be searched, refuses the
        // path.
        if (errno != ENOENT) return false;
        existe = false;
      } else if (S_ISLNK(etat.st_mode)) {
        return false;
      }
    }
    debut = fin + 1;
  }
  return true;
}

bool DateModificationFichier(int AHandle, int64_t& ASecondes) {
  struct stat etat {};
  if (::fstat(AHandle, &etat) != 0) return false;
  ASecondes = static_cast<int64_t>(etat.st_mtime);
  return true;
}

int CreerFichierVide(StringView AChemin) {
  const int fd = ::open(UTF8Encode(AChemin).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int CreerFichierPriveUnique(StringView ADossier, StringView APrefixe, StringView ASuffixe, std::string_view AContenu,
                            String& AChemin) {
  AChemin.clear();
  const std::string suffixe = UTF8Encode(ASuffixe);
  // mkostemps needs the suffix length in UTF-8 bytes to find the six X in front of it.
  std::string chemin = UTF8Encode(ADossier) + "/" + UTF8Encode(APrefixe) + "XXXXXX" + suffixe;
  // mkostemps opens with O_CREAT | O_EXCL and mode 0600.
  const int fd = ::mkostemps(chemin.data(), static_cast<int>(suffixe.size()), O_CLOEXEC);
  if (fd < 0) return errno;
  int erreur = 0;
  size_t ecrit = 0;
  while (ecrit < AContenu.size()) {
    const ssize_t n = ::write(fd, AContenu.data() + ecrit, AContenu.size() - ecrit);
    if (n < 0) {
      if (errno == EINTR) continue;
      erreur = errno;
      break;
    }
    ecrit += static_cast<size_t>(n);
  }
  // close can report a delayed write error, which counts unless an earlier one is kept. EINTR is
  // ignored because Linux has released the descriptor by then.
  if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
  if (erreur != 0) {
    ::unlink(chemin.c_str());
    return erreur;
  }
  AChemin = UTF8ToString(chemin);
  return 0;
}

int SupprimerDossierVide(StringView AChemin) { return ::rmdir(UTF8Encode(AChemin).c_str()) == 0 ? 0 : errno; }

int SupprimerFichierOrdinaire(StringView AChemin) {
  const std::string chemin = UTF8Encode(AChemin);
  struct stat etat {};
  if (::lstat(chemin.c_str(), &etat) != 0) return errno;
  if (!S_ISREG(etat.st_mode)) return EPERM;
  return ::unlink(chemin.c_str()) == 0 ? 0 : errno;
}

bool SynchroniserFichier(int AHandle) {
  while (::fsync(AHandle) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool SynchroniserDonneesFichier(int AHandle) {
  while (::fdatasync(AHandle) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool SynchroniserDossier(StringView AChemin) {
  // An empty path stands for the current folder, as for a file named without a folder.
  const std::string chemin = AChemin.empty() ? std::string(".") : UTF8Encode(AChemin);
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool reussi = SynchroniserFichier(fd);
  ::close(fd);
  return reussi;
}

bool FichierAccessible(int AHandle) {
  struct stat etat {};
  struct statfs systeme {};
  return ::fstat(AHandle, &etat) == 0 && ::fstatfs(AHandle, &systeme) == 0;
}

bool EmpreinteFichier(StringView AChemin, TEmpreinteFichier& AEmpreinte) {
  AEmpreinte = {};
  struct stat etat {};
  if (AChemin.empty() || ::stat(UTF8Encode(AChemin).c_str(), &etat) != 0) return false;
  // 2 s and 5 ns give 2000000005.
  AEmpreinte.ModificationNs = static_cast<int64_t>(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
  AEmpreinte.Inode = static_cast<uint64_t>(etat.st_ino);
  return true;
}

int LireFichierProtege(StringView AChemin, size_t ATailleMax, TBytes& AContenu) {
  AContenu.clear();
  const int fd = ::open(UTF8Encode(AChemin).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return errno;
  // Closes the descriptor on every return below; the errno returned is read before this destructor
  // runs.
  struct Fermeture {
    int Fd;
    ~Fermeture() { ::close(Fd); }
  } fermeture{fd};
  struct stat etat {};
  if (::fstat(fd, &etat) != 0) return errno;
  if (!S_ISREG(etat.st_mode)) return EPERM;
  if (etat.st_uid != 0 && etat.st_uid != ::geteuid()) return EPERM;
  if ((etat.st_mode & (S_IWGRP | S_IWOTH)) != 0) return EPERM;
  if (static_cast<uint64_t>(etat.st_size) > ATailleMax) return EFBIG;
  // The size read is the limit too: a file that grows while it is read is cut there, never
  // read past ATailleMax.
  TBytes contenu(static_cast<size_t>(etat.st_size));
  size_t lu = 0;
  while (lu < contenu.size()) {
    const ssize_t n = ::read(fd, contenu.data() + lu, contenu.size() - lu);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // The file has become shorter since fstat; the resize below drops the unread tail.
    if (n == 0) break;
    lu += static_cast<size_t>(n);
  }
  contenu.resize(lu);
  AContenu = std::move(contenu);
  return 0;
}

bool CloseHandle(int AHandle) { return ::close(AHandle) == 0; }

}  // namespace orv
