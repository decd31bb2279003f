// One resource module file beside the program: loading it as data, attaching it to the program's
// modules as their resource instance, and bringing it up to date from the update address of the
// language file.
//
// The update goes through the application's HTTP client and digest service
// (IServicesMiseAJourModuleRessources, found among the application's extensions): without them,
// no update is tried.
#pragma once

#include "foundation/object/Interface.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"
#include "platform/win/Ressources.h"

namespace orv {

inline constexpr StringView kUserAgentMiseAJourModule = u"MiseAJourModuleDeRessources";

// What the module update needs of the application, registered in the application's extension
// dictionary under this identifier.
class IServicesMiseAJourModuleRessources : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{013FD85C-6A8A-4689-B90C-A5BF5C75F16C}");

  // The MD5 digest (16 bytes) of the whole stream.
  virtual TBytes Md5Flux(TStream& AFlux) = 0;
  // Sends a GET of aUrl (HTTP/1.1, user agent aUserAgent, the system's TLS versions, the server's
  // certificate verified) and answers the status code as text ("200" on success) with the body.
  // Raises on a network, TLS or proxy failure; an HTTP error status is no failure.
  virtual String Get(StringView AUrl, StringView AUserAgent, TBytes& ACorps) = 0;

protected:
  ~IServicesMiseAJourModuleRessources() = default;
};

class TModuleDeRessources {
public:
  explicit TModuleDeRessources(String ANomFichier);
  // Frees the handle loaded and not handed over.
  ~TModuleDeRessources();
  TModuleDeRessources(const TModuleDeRessources&) = delete;
  TModuleDeRessources& operator=(const TModuleDeRessources&) = delete;

  // The module loaded as data (0 when the file cannot be loaded). With aAppelantProprietaire the
  // caller takes the handle over, and the next call loads the file again.
  HMODULE Handle(bool AAppelantProprietaire);
  // Every module of the process gets its own load of the file as its resource instance (the
  // previous one freed when it was not the module itself).
  void AttacherATousLesModules();
  // Brings the file up to date from aBaseUrl + its file name; true when a new module was installed.
  // Only over HTTPS. The address + ".md5" gives the expected digest (hexadecimal); an up-to-date
  // file is left alone; otherwise the module is downloaded into a temporary file of the same folder,
  // checked against that digest, then put in place by a rename, so that the file is always either
  // the old module or the whole new one.
  bool MettreAJour(StringView ABaseUrl);

  const String& NomFichier() const { return FNomFichier; }

private:
  String FNomFichier;
  HMODULE FDernierHandle = 0;
};

}  // namespace orv
