// The entry points through which the console installs, removes, starts and stops a service of the
// product's: each builds the request of the system configuration screen (no display, so that the
// action runs without showing it unless Shift and Ctrl are held) and hands it to the launcher, which
// elevates when needed. True when the action was done.
#pragma once

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "system/windows/ParamConfigAdminWindows.h"
#include "system/windows/ParametresServicesNT.h"

namespace orv {

// The request of a service action; raises "Chemin de l'exécutable du service Windows non renseigné"
// for an installation without program.
TypeParamConfigAdminWindows ParamActionServiceWindows(TypeGenreActionServiceWindows AAction,
                                                      IParametresServicesNT& AParametres, StringView ANomApplication,
                                                      bool ASilencieux, bool ASansMessageReussite);
// The same for a service known by its name alone.
TypeParamConfigAdminWindows ParamActionServiceWindowsParNom(TypeGenreActionServiceWindows AAction,
                                                            StringView AIdentifiantService, bool ASilencieux,
                                                            bool ASansMessageReussite);

bool InstallerServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                             bool ASansMessageReussite, bool ADemarrerEnSuite);
bool DesinstallerServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                                bool ASansMessageReussite);
bool DesinstallerServiceWindowsParNom(StringView AIdentifiantService, bool ASilencieux, bool ASansMessageReussite);
bool DemarrerServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                            bool ASansMessageReussite);
bool GererServiceWindows(StringView AIdentifiantService, bool ASilencieux, bool ASansMessageReussite);
bool ArreterServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                           bool ASansMessageReussite);
bool ArreterServiceWindowsParNom(StringView AIdentifiantService, bool ASilencieux, bool ASansMessageReussite);

// The machine's service configuration as the administered servers and the plannings list ask for
// it, registered by the windows: each request goes to the entry points above (AOption1: silent,
// AOption2: no success message; the service's title names it in the messages).
class TConfigurationServicesWindowsConsole : public TObjetInterfacable, public IConfigurationServicesWindows {
  ORV_CLASSE(TConfigurationServicesWindowsConsole, TObjetInterfacable, IConfigurationServicesWindows)
public:
  TConfigurationServicesWindowsConsole() : TObjetInterfacable(true) {}
  void GererServiceWindows(TypeGenreActionServiceWindows AAction, const String& AIdentifiant,
                           const Ref<IParametresServicesNT>& AParametres, bool AOption1, bool AOption2,
                           const String& ATitre) override;
  void AfficherGestionServiceWindows(const String& AIdentifiant) override;
};

// The request GererServiceWindows hands over (an empty ATitre keeps the usual caption).
TypeParamConfigAdminWindows ParamConfigurationServicesWindows(TypeGenreActionServiceWindows AAction,
                                                              const String& AIdentifiant,
                                                              const Ref<IParametresServicesNT>& AParametres,
                                                              bool AOption1, bool AOption2, const String& ATitre);

}  // namespace orv
