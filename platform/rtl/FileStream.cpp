/*
 * Reads and writes files through unbuffered descriptors, with sharing rules kept by advisory
 * locks, and replaces a file's content by renaming a temporary one over it. OuvrirFichier and
 * VerrouillerFichierCompagnon both lock through Verrouiller, which never waits, and report
 * failures through EchecOuverture; reads, writes and replacements raise stream errors.
 * TRemplacementFichier needs its content written to its stream before Remplacer is called, and
 * without that call its destructor discards the temporary file. The locks bind only programs that
 * ask for them too.
 */
#include "platform/rtl/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// One system call moves at most this much; larger counts loop.
constexpr int64_t kPieceSysteme = int64_t(1) << 30;

// What the console has always told users when another open holds the file.
constexpr char16_t kFichierVerrouille[] =
    u"Le processus ne peut pas accéder au fichier car ce fichier est utilisé par un autre "
    u"processus.";

String AvecRaison(StringView ATexte, int ACode) {
  String message(ATexte);
  message += u" : ";
  message += SysErrorMessage(ACode);
  return message;
}

[[noreturn]] void EchecOuverture(const String& ANom, bool ACreation, const String& ARaison) {
  String message(ACreation ? RS_ImpossibleCreerFichier : RS_ImpossibleOuvrirFichier);
  // The text must hold "%s": find would otherwise give npos and replace would throw
  // std::out_of_range.
  message.replace(message.find(u"%s"), 2, ANom);
  message += u" : ";
  message += ARaison;
  if (ACreation) throw EFCreateError(std::move(message));
  throw EFOpenError(std::move(message));
}

int Verrou(uint16_t APartage) {
  switch (APartage) {
    case fmShareExclusive:
    case fmShareDenyRead: return LOCK_EX;
    case fmShareDenyWrite: return LOCK_SH;
    default: return 0;
  }
}

// 0, or the errno of the failure (EWOULDBLOCK when another open holds it).
int Verrouiller(int AFd, int AVerrou, TypeVerrouPartage AGenre) {
  if (AVerrou == 0) return 0;
  if (AGenre == TypeVerrouPartage::vpFlock) return flock(AFd, AVerrou | LOCK_NB) == 0 ? 0 : errno;
  // An fcntl write lock needs a descriptor open for writing and a read lock one open for reading,
  // else EBADF. Zeroing the structure matters: F_OFD_SETLK demands an l_pid of 0.
  struct flock zone {};
  zone.l_type = AVerrou == LOCK_EX ? F_WRLCK : F_RDLCK;
  zone.l_whence = SEEK_SET;
  zone.l_start = 0;
  zone.l_len = 0;  // the whole file, however it grows
  if (fcntl(AFd, F_OFD_SETLK, &zone) == 0) return 0;
  // A refused fcntl lock may give EACCES or EAGAIN; one value lets callers test for EWOULDBLOCK
  // alone.
  return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
}

// Opens, locks as the share flag asks, and only then empties a file being
// created, so that creating never truncates a file another open has locked.
int OuvrirFichier(const String& ANom, uint16_t AMode, TypeVerrouPartage AGenre) {
  const bool creation = (AMode & fmCreate) == fmCreate;
  // A mode of 0x21 splits into access 0x01 and share flag 0x20. When creating, the access bits are
  // ignored and the file is opened for both reading and writing.
  const uint16_t acces = AMode & 0x0F;
  const int verrou = Verrou(AMode & 0xF0);
  int drapeaux = O_CLOEXEC;
  if (creation) drapeaux |= O_RDWR | O_CREAT;
  else if (acces == fmOpenRead) drapeaux |= O_RDONLY;
  else if (acces == fmOpenWrite) drapeaux |= O_WRONLY;
  else if (acces == fmOpenReadWrite) drapeaux |= O_RDWR;
  else
    EchecOuverture(ANom, creation, SysErrorMessage(EINVAL));

  const std::string chemin = UTF8Encode(ANom);
  // c_str() would stop at an embedded NUL and open a file under a shortened name.
  if (chemin.find('\0') != std::string::npos) EchecOuverture(ANom, creation, SysErrorMessage(EINVAL));
  const int fd = ::open(chemin.c_str(), drapeaux, 0666);
  if (fd < 0) EchecOuverture(ANom, creation, SysErrorMessage(errno));

  int erreur = 0;
  struct stat etat;
  // A folder opens without error for reading, so it is turned away here.
  if (fstat(fd, &etat) != 0) erreur = errno;
  else if (S_ISDIR(etat.st_mode)) erreur = EISDIR;
  else
    erreur = Verrouiller(fd, verrou, AGenre);
  if (erreur == 0 && creation && ftruncate(fd, 0) != 0) erreur = errno;
  if (erreur != 0) {
    ::close(fd);
    EchecOuverture(ANom, creation, erreur == EWOULDBLOCK ? String(kFichierVerrouille) : SysErrorMessage(erreur));
  }
  return fd;
}

}  // namespace

// ---- THandleStream

int64_t THandleStream::Read(void* ABuffer, int64_t ACount) {
  // Loops until ACount bytes or the end of the file, so a smaller total means the end was reached.
  // A count of 2.5 GiB starts with requests of 1, 1 and 0.5 GiB if each is met in full. An error
  // raises even when some bytes have already arrived.
  int64_t total = 0;
  while (total < ACount) {
    const ssize_t n = ::read(FHandle, static_cast<uint8_t*>(ABuffer) + total,
                             static_cast<size_t>(std::min(ACount - total, kPieceSysteme)));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError(AvecRaison(RS_ErreurLectureFlux, errno));
    }
    total += n;
  }
  return total;
}

int64_t THandleStream::Write(const void* ABuffer, int64_t ACount) {
  int64_t total = 0;
  while (total < ACount) {
    const ssize_t n = ::write(FHandle, static_cast<const uint8_t*>(ABuffer) + total,
                              static_cast<size_t>(std::min(ACount - total, kPieceSysteme)));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

int64_t THandleStream::Seek(int64_t AOffset, TSeekOrigin AOrigin) {
  int base;
  switch (AOrigin) {
    case soBeginning: base = SEEK_SET; break;
    case soCurrent: base = SEEK_CUR; break;
    case soEnd: base = SEEK_END; break;
    default: throw EStreamError(RS_PositionFluxInvalide);
  }
  const off_t position = ::lseek(FHandle, AOffset, base);
  if (position < 0) throw EStreamError(AvecRaison(RS_PositionFluxInvalide, errno));
  return position;
}

void THandleStream::SetSize(int64_t ASize) {
  if (ASize < 0) throw EStreamError(RS_PositionFluxInvalide);
  if (::ftruncate(FHandle, ASize) != 0) throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
  // ftruncate leaves the position alone: after a cut from 100 bytes to 40, a position of 100
  // returns to 40, so that the next write leaves no hole of zeros.
  if (Position() > ASize) Seek(ASize, soBeginning);
}

// ---- TFileStream

TFileStream::TFileStream(const String& AFileName, uint16_t AMode, TypeVerrouPartage AVerrou)
    : THandleStream(OuvrirFichier(AFileName, AMode, AVerrou)), FFileName(AFileName) {}

TFileStream::~TFileStream() { ::close(FHandle); }

// ---- Companion lock file

int VerrouillerFichierCompagnon(const String& AChemin, bool AExclusif) {
  // The lock sits on a neighbouring file, so it stays in force when a rename puts a new file at
  // AChemin. The caller owns the returned descriptor and holds the lock as long as it is open.
  String nomVerrou = AChemin;
  nomVerrou += kExtensionFichierVerrou;
  const std::string chemin = UTF8Encode(nomVerrou);
  if (chemin.find('\0') != std::string::npos) EchecOuverture(AChemin, false, SysErrorMessage(EINVAL));
  int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  // A lock file that only others may write still takes a shared lock.
  if (fd < 0 && errno == EACCES && !AExclusif) fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) EchecOuverture(AChemin, false, SysErrorMessage(errno));
  const int erreur = Verrouiller(fd, AExclusif ? LOCK_EX : LOCK_SH, TypeVerrouPartage::vpDescription);
  if (erreur != 0) {
    ::close(fd);
    EchecOuverture(AChemin, false, erreur == EWOULDBLOCK ? String(kFichierVerrouille) : SysErrorMessage(erreur));
  }
  return fd;
}

// ---- TRemplacementFichier

namespace {

// Puts a folder's entries on disk.
int SynchroniserDossierRemplacement(const std::string& AChemin) {
  // A rename is sure to survive a crash only once its folder is synced. "a.txt" gives ".",
  // "/a.txt" gives "/" and "/d/a.txt" gives "/d".
  const size_t barre = AChemin.rfind('/');
  const std::string dossier = barre == std::string::npos ? "." : barre == 0 ? "/" : AChemin.substr(0, barre);
  const int fd = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int erreur = 0;
  while (::fsync(fd) != 0)
    if (errno != EINTR) {
      erreur = errno;
      break;
    }
  ::close(fd);
  return erreur;
}

}  // namespace

TRemplacementFichier::TRemplacementFichier(const String& AChemin) : FChemin(AChemin) {
  const std::string chemin = UTF8Encode(AChemin);
  if (chemin.empty() || chemin.find('\0') != std::string::npos) EchecOuverture(AChemin, true, SysErrorMessage(EINVAL));
  const size_t barre = chemin.rfind('/');
  const std::string dossier = barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);
  const std::string nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
  // The temporary file sits beside its target, as rename cannot cross file systems: "/d/a.txt"
  // gives "/d/.a.txt.XXXXXX".
  std::string modele = dossier + "." + nom + ".XXXXXX";
  std::vector<char> tampon(modele.begin(), modele.end());
  tampon.push_back('\0');
  FHandle = ::mkostemp(tampon.data(), O_CLOEXEC);
  if (FHandle < 0) EchecOuverture(AChemin, true, SysErrorMessage(errno));
  FCheminTemporaire = tampon.data();
  // The new content keeps the access and, when allowed, the owner of the old one.
  struct stat etat {};
  if (::stat(chemin.c_str(), &etat) == 0) {
    // Owner before mode, since changing the owner can clear the setuid and setgid bits.
    if (::fchown(FHandle, etat.st_uid, etat.st_gid) != 0) {
      // Only the owner changes hands here; the mode is what matters to the other programs.
    }
    if (::fchmod(FHandle, etat.st_mode & 07777) != 0) {
      // A constructor that throws runs no destructor of its own class, so the descriptor and the
      // file are released by hand, once errno is saved from those calls.
      const int erreur = errno;
      ::close(FHandle);
      ::unlink(FCheminTemporaire.c_str());
      EchecOuverture(AChemin, true, SysErrorMessage(erreur));
    }
  }
  FFlux = std::make_unique<THandleStream>(FHandle);
}

TRemplacementFichier::~TRemplacementFichier() {
  if (FHandle >= 0) ::close(FHandle);
  if (!FCheminTemporaire.empty()) ::unlink(FCheminTemporaire.c_str());
}

void TRemplacementFichier::Remplacer(int AHandle) {
  if (FHandle < 0) throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, EBADF));
  // The content must reach the disk before the rename, or a crash could leave the target name on
  // an incomplete file.
  while (::fsync(FHandle) != 0)
    if (errno != EINTR) throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
  const std::string chemin = UTF8Encode(FChemin);
  if (::rename(FCheminTemporaire.c_str(), chemin.c_str()) != 0)
    throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
  // The temporary name is gone from here on, and the destructor must not unlink it. A later
  // failure raises although the new content is already in place.
  FCheminTemporaire.clear();
  if (const int erreur = SynchroniserDossierRemplacement(chemin); erreur != 0)
    throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, erreur));
  if (AHandle < 0) return;
  // The descriptor keeps its number and its access, now on the new file.
  const int acces = ::fcntl(AHandle, F_GETFL);
  if (acces < 0) throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
  // Opened by name to reach the new inode, as AHandle still refers to the old file.
  const int nouveau = ::open(chemin.c_str(), (acces & O_ACCMODE) | O_CLOEXEC);
  if (nouveau < 0) throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
  const off_t position = ::lseek(AHandle, 0, SEEK_CUR);
  const int resultat = ::dup3(nouveau, AHandle, O_CLOEXEC);
  const int erreur = errno;
  ::close(nouveau);
  if (resultat < 0) throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, erreur));
  // A handle that cannot seek gave -1 and has nothing to restore.
  if (position >= 0) ::lseek(AHandle, position, SEEK_SET);
}

}  // namespace orv
