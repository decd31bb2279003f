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

String AvecRaison(StringView texte, int code) {
  String message(texte);
  message += u" : ";
  message += SysErrorMessage(code);
  return message;
}

[[noreturn]] void EchecOuverture(const String& nom, bool creation, const String& raison) {
  String message(creation ? RS_ImpossibleCreerFichier : RS_ImpossibleOuvrirFichier);
  message.replace(message.find(u"%s"), 2, nom);
  message += u" : ";
  message += raison;
  if (creation) throw EFCreateError(std::move(message));
  throw EFOpenError(std::move(message));
}

int Verrou(uint16_t partage) {
  switch (partage) {
    case fmShareExclusive:
    case fmShareDenyRead: return LOCK_EX;
    case fmShareDenyWrite: return LOCK_SH;
    default: return 0;
  }
}

// 0, or the errno of the failure (EWOULDBLOCK when another open holds it).
int Verrouiller(int fd, int verrou, TypeVerrouPartage genre) {
  if (verrou == 0) return 0;
  if (genre == TypeVerrouPartage::vpFlock) return flock(fd, verrou | LOCK_NB) == 0 ? 0 : errno;
  struct flock zone {};
  zone.l_type = verrou == LOCK_EX ? F_WRLCK : F_RDLCK;
  zone.l_whence = SEEK_SET;
  zone.l_start = 0;
  zone.l_len = 0;  // the whole file, however it grows
  if (fcntl(fd, F_OFD_SETLK, &zone) == 0) return 0;
  return errno == EACCES || errno == EAGAIN ? EWOULDBLOCK : errno;
}

// Opens, locks as the share flag asks, and only then empties a file being
// created, so that creating never truncates a file another open has locked.
int OuvrirFichier(const String& nom, uint16_t mode, TypeVerrouPartage genre) {
  const bool creation = (mode & fmCreate) == fmCreate;
  const uint16_t acces = mode & 0x0F;
  const int verrou = Verrou(mode & 0xF0);
  int drapeaux = O_CLOEXEC;
  if (creation) drapeaux |= O_RDWR | O_CREAT;
  else if (acces == fmOpenRead) drapeaux |= O_RDONLY;
  else if (acces == fmOpenWrite) drapeaux |= O_WRONLY;
  else if (acces == fmOpenReadWrite) drapeaux |= O_RDWR;
  else EchecOuverture(nom, creation, SysErrorMessage(EINVAL));

  const std::string chemin = UTF8Encode(nom);
  if (chemin.find('\0') != std::string::npos) EchecOuverture(nom, creation, SysErrorMessage(EINVAL));
  const int fd = ::open(chemin.c_str(), drapeaux, 0666);
  if (fd < 0) EchecOuverture(nom, creation, SysErrorMessage(errno));

  int erreur = 0;
  struct stat etat;
  if (fstat(fd, &etat) != 0) erreur = errno;
  else if (S_ISDIR(etat.st_mode)) erreur = EISDIR;
  else erreur = Verrouiller(fd, verrou, genre);
  if (erreur == 0 && creation && ftruncate(fd, 0) != 0) erreur = errno;
  if (erreur != 0) {
    ::close(fd);
    EchecOuverture(nom, creation,
                   erreur == EWOULDBLOCK ? String(kFichierVerrouille) : SysErrorMessage(erreur));
  }
  return fd;
}

}  // namespace

// ---- THandleStream

int64_t THandleStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  while (total < count) {
    const ssize_t n = ::read(FHandle, static_cast<uint8_t*>(buffer) + total,
                             static_cast<size_t>(std::min(count - total, kPieceSysteme)));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError(AvecRaison(RS_ErreurLectureFlux, errno));
    }
    total += n;
  }
  return total;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  while (total < count) {
    const ssize_t n = ::write(FHandle, static_cast<const uint8_t*>(buffer) + total,
                              static_cast<size_t>(std::min(count - total, kPieceSysteme)));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
  int base;
  switch (origin) {
    case soBeginning: base = SEEK_SET; break;
    case soCurrent: base = SEEK_CUR; break;
    case soEnd: base = SEEK_END; break;
    default: throw EStreamError(RS_PositionFluxInvalide);
  }
  const off_t position = ::lseek(FHandle, offset, base);
  if (position < 0) throw EStreamError(AvecRaison(RS_PositionFluxInvalide, errno));
  return position;
}

void THandleStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError(RS_PositionFluxInvalide);
  if (::ftruncate(FHandle, size) != 0) throw EWriteError(AvecRaison(RS_ErreurEcritureFlux, errno));
  if (Position() > size) Seek(size, soBeginning);
}

// ---- TFileStream

TFileStream::TFileStream(const String& fileName, uint16_t mode, TypeVerrouPartage verrou)
    : THandleStream(OuvrirFichier(fileName, mode, verrou)), FFileName(fileName) {}

TFileStream::~TFileStream() { ::close(FHandle); }

}  // namespace orv
