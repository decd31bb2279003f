#include "platform/rtl/FluxRemplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

String AvecRaison(StringView texte, const String& fichier, int code) {
  String message(texte);
  message.replace(message.find(u"%s"), 2, fichier);
  message += u" : ";
  message += SysErrorMessage(code);
  return message;
}

int CreerTemporaire(const String& fichier, std::string& temporaire) {
  const std::string cible = UTF8Encode(fichier);
  temporaire = UTF8Encode(DossierDuChemin(fichier)) + ".~" + UTF8Encode(NomDuChemin(fichier)) + ".XXXXXX";
  const int fd = ::mkostemp(temporaire.data(), O_CLOEXEC);
  if (fd < 0) return -errno;
  // The new file takes the mode of the one it replaces (mkostemp gives 0600).
  struct stat etat {};
  const mode_t masque = ::umask(0);
  ::umask(masque);
  ::fchmod(fd, ::stat(cible.c_str(), &etat) == 0 ? (etat.st_mode & 07777) : (0666 & ~masque));
  return fd;
}

}  // namespace

TFluxRemplacementFichier::TFluxRemplacementFichier(const String& AFichier)
    : THandleStream(-1), FFichier(AFichier) {
  const int fd = CreerTemporaire(AFichier, FTemporaire);
  if (fd < 0) {
    FTemporaire.clear();
    throw EFCreateError(AvecRaison(RS_ImpossibleCreerFichier, AFichier, -fd));
  }
  FHandle = fd;
}

TFluxRemplacementFichier::~TFluxRemplacementFichier() {
  if (FHandle >= 0) ::close(FHandle);
  if (!FValide && !FTemporaire.empty()) ::unlink(FTemporaire.c_str());
}

void TFluxRemplacementFichier::Valider() {
  int code = ::fdatasync(FHandle) == 0 ? 0 : errno;
  if (::close(FHandle) != 0 && code == 0) code = errno;
  FHandle = -1;
  const std::string cible = UTF8Encode(FFichier);
  if (code == 0 && ::rename(FTemporaire.c_str(), cible.c_str()) != 0) code = errno;
  if (code != 0) throw EWriteError(AvecRaison(RS_ImpossibleCreerFichier, FFichier, code));
  FValide = true;
  // The new name itself reaches the disk with its folder.
  const String dossierDuFichier = DossierDuChemin(FFichier);
  const std::string dossier = dossierDuFichier.empty() ? "." : UTF8Encode(dossierDuFichier);
  const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

}  // namespace orv
