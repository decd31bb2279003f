#include "platform/rtl/FileStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
  struct flock zone {};
  zone.l_type = AVerrou == LOCK_EX ? F_WRLCK : F_RDLCK;
  zone.l_whence = SEEK_SET;
  zone.l_start = 0;
  zone.l_len = 0;  // the whole file, however it grows
  if (fcntl(AFd, F_OFD_SETLK, &zone) == 0) return 0;
  return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
}

// Opens, locks as the share flag asks, and only then empties a file being
// created, so that creating never truncates a file another open has locked.
int OuvrirFichier(const String& ANom, uint16_t AMode, TypeVerrouPartage AGenre) {
  const bool creation = (AMode & fmCreate) == fmCreate;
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
  if (chemin.find('\0') != std::string::npos) EchecOuverture(ANom, creation, SysErrorMessage(EINVAL));
  const int fd = ::open(chemin.c_str(), drapeaux, 0666);
  if (fd < 0) EchecOuverture(ANom, creation, SysErrorMessage(errno));

  int erreur = 0;
  struct stat etat;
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
  if (Position() > ASize) Seek(ASize, soBeginning);
}

// ---- TFileStream

TFileStream::TFileStream(const String& AFileName, uint16_t AMode, TypeVerrouPartage AVerrou)
    : THandleStream(OuvrirFichier(AFileName, AMode, AVerrou)), FFileName(AFileName) {}

TFileStream::~TFileStream() { ::close(FHandle); }

}  // namespace orv
