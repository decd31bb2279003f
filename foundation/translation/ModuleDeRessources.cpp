#include "foundation/translation/ModuleDeRessources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/FileStream.h"

namespace orv {

namespace {

String NomSansDossier(StringView aChemin) {
  const size_t p = aChemin.rfind(u'/');
  return String(p == StringView::npos ? aChemin : aChemin.substr(p + 1));
}

std::string DossierDe(const std::string& aChemin) {
  const size_t p = aChemin.rfind('/');
  if (p == std::string::npos) return ".";
  return p == 0 ? "/" : aChemin.substr(0, p);
}

bool FichierExiste(const std::string& aChemin) {
  struct stat st {};
  return ::stat(aChemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

String Md5EnHexa(IServicesMiseAJourModuleRessources& aServices, const String& aFichier) {
  TFileStream flux(aFichier, fmOpenRead | fmShareDenyWrite);
  const TBytes empreinte = aServices.Md5Flux(flux);
  // A digest of another length is no MD5: nothing can be equal to it.
  if (empreinte.size() != 16) return {};
  return ConvertirOctetsEnHexa(empreinte, true);
}

bool EstEmpreinteMd5(StringView aTexte) {
  if (aTexte.size() != 32) return false;
  uint8_t v = 0;
  for (const char16_t c : aTexte)
    if (!ValeurChiffreHexa(c, v)) return false;
  return true;
}

bool EcrireTout(int aFd, const TBytes& aOctets) {
  size_t ecrit = 0;
  while (ecrit < aOctets.size()) {
    const ssize_t n = ::write(aFd, aOctets.data() + ecrit, aOctets.size() - ecrit);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    ecrit += static_cast<size_t>(n);
  }
  return true;
}

// A file of the module's folder that holds the download until it is checked; removed unless kept.
class TTelechargement {
public:
  explicit TTelechargement(const std::string& aCible) {
    FChemin = aCible + ".telechargement.XXXXXX";
    FFd = ::mkostemp(FChemin.data(), O_CLOEXEC);
    if (FFd < 0) FChemin.clear();
  }
  ~TTelechargement() {
    if (FFd >= 0) ::close(FFd);
    if (!FChemin.empty()) ::unlink(FChemin.c_str());
  }
  TTelechargement(const TTelechargement&) = delete;
  TTelechargement& operator=(const TTelechargement&) = delete;

  bool Ouvert() const { return FFd >= 0; }
  const std::string& Chemin() const { return FChemin; }

  // Writes the bytes and makes them durable, with the mode of the file they replace.
  bool Ecrire(const TBytes& aOctets, const std::string& aCible) {
    struct stat st {};
    const mode_t mode = ::stat(aCible.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0644;
    const bool ok = ::fchmod(FFd, mode) == 0 && EcrireTout(FFd, aOctets) && ::fsync(FFd) == 0;
    const bool ferme = ::close(FFd) == 0;
    FFd = -1;
    return ok && ferme;
  }

  bool Remplacer(const std::string& aCible) {
    if (::rename(FChemin.c_str(), aCible.c_str()) != 0) return false;
    FChemin.clear();
    const int dossier = ::open(DossierDe(aCible).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier >= 0) {
      ::fsync(dossier);
      ::close(dossier);
    }
    return true;
  }

private:
  std::string FChemin;
  int FFd = -1;
};

}  // namespace

TModuleDeRessources::TModuleDeRessources(String aNomFichier) : FNomFichier(std::move(aNomFichier)) {}

TModuleDeRessources::~TModuleDeRessources() {
  if (FDernierHandle != 0) FreeLibrary(FDernierHandle);
}

HMODULE TModuleDeRessources::Handle(bool aAppelantProprietaire) {
  if (FDernierHandle == 0) FDernierHandle = LoadLibraryDonnees(FNomFichier);
  const HMODULE h = FDernierHandle;
  if (aAppelantProprietaire) FDernierHandle = 0;
  return h;
}

void TModuleDeRessources::AttacherATousLesModules() {
  EnumModules([this](TLibModule& aModule) {
    if (aModule.ResInstance != aModule.Instance) FreeLibrary(aModule.ResInstance);
    aModule.ResInstance = Handle(true);
  });
}

bool TModuleDeRessources::MettreAJour(StringView aBaseUrl) {
  // The module carries every text and format of the interface: it is only taken from a server
  // whose identity TLS has verified.
  if (MajusculesInvariant(aBaseUrl.substr(0, 8)) != u"HTTPS://") return false;
  Ref<IServicesMiseAJourModuleRessources> services;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(services)) return false;

  const String url = String(aBaseUrl) + NomSansDossier(FNomFichier);
  TBytes corps;
  if (services->Get(url + u".md5", kUserAgentMiseAJourModule, corps) != u"200") return false;
  const String attendu = MajusculesInvariant(Rogner(TEncoding::ANSI().GetString(corps)));
  // Without the expected digest a download could not be checked.
  if (!EstEmpreinteMd5(attendu)) return false;

  const std::string cible = UTF8Encode(FNomFichier);
  if (FichierExiste(cible) && Md5EnHexa(*services, FNomFichier) == attendu) return false;

  corps.clear();
  if (services->Get(url, kUserAgentMiseAJourModule, corps) != u"200") return false;
  TTelechargement telechargement(cible);
  if (!telechargement.Ouvert() || !telechargement.Ecrire(corps, cible)) return false;
  if (Md5EnHexa(*services, UTF8ToString(telechargement.Chemin())) != attendu) return false;
  return telechargement.Remplacer(cible);
}

}  // namespace orv
