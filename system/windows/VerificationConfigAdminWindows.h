// What the elevated configuration role accepts of a request that an unprivileged process wrote:
// the product's own services (those the service manager describes "Kerbel - "), programs that are
// real executable files of the installation folder, configuration folders below the product's data
// root reached without any symbolic link, and URL prefixes that split with a port. Everything else
// is refused with a French text before anything is done. Reads the service manager only.
#pragma once

#include "platform/rtl/String.h"
#include "platform/win/GestionnaireServices.h"
#include "system/windows/ParamConfigAdminWindows.h"

namespace orv {

inline constexpr StringView RS_ServiceNonProduit_S = u"Le service %s n'est pas un service Kerbel.";
inline constexpr StringView RS_ExecutableNonInstalle_S =
    u"Le programme %s n'est pas un serveur installé sur ce poste : il ne peut pas être installé comme service.";
inline constexpr StringView RS_DossierConfigRefuse_S =
    u"Le dossier %s n'est pas un dossier de données du produit : ses droits ne peuvent pas être modifiés.";
inline constexpr StringView RS_PrefixeUrlRefuse_S = u"Le préfixe d'URL %s n'est pas valide.";

// The places the elevated role may touch.
struct TypeLimitesConfigAdminWindows {
  // The programs that may run as services (the console's own folder unless set).
  String DossierInstallation;
  // The product's data, under which configuration folders may be opened to the product's users.
  String RacineDonnees;

  // The system's: the installation folder of the service manager, and "Kerbel" in the common data.
  static TypeLimitesConfigAdminWindows DuSysteme();
};

// Raises with a French text when the request asks for what the role must not do: a service that
// exists but is not one of the maker's, an installation whose identifier is no valid name, would
// replace a unit of the system's, or whose program is not a real executable file of the
// installation folder; a configuration folder outside the product's data root or reached through a
// symbolic link; an URL prefix that does not split or has no port.
void VerifierRequeteConfigAdminWindows(const TypeParamConfigAdminWindows& AParam,
                                       const TypeLimitesConfigAdminWindows& ALimites,
                                       IGestionnaireServices& AGestionnaire);

}  // namespace orv
