// The configuration role of the console's program ("CONFIG_ADMIN_WINDOWS" and a "CAW3" request):
// the process the console starts elevated to change the machine's HTTP server settings and the
// product's services. It decodes the request, refuses what it must not do (a service that is not
// the maker's, a program outside the installation folder, a folder outside the product's data), then
// shows the configuration screen as its main window, or, when nothing is to show, does the work and
// ends. When the console asks for it, the role is also a client of the machine's update service
// while it runs, so that an update can stop it. Its exit code tells the console the outcome: 0
// done, 1 refused or failed. GUI thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/affichage/GestionMessageSimple.h"
#include "screens/parametres/ActionsConfigAdminWindows.h"
#include "screens/parametres/FrameConfigAdminWindows.h"
#include "shell/miseajour/ClientBasNiveauSvcMaj.h"
#include "shell/noyau/ApplicationKerbelVcl.h"

namespace orv {

class TFicheConfigAdminWindows;

class TApplicationConfigAdminWindows : public TApplicationKerbelVcl {
  ORV_CLASSE(TApplicationConfigAdminWindows, TApplicationKerbelVcl)
public:
  struct TypeOptions {
    // Windows can be shown (a toolkit application exists); without, only requests that show
    // nothing are carried out.
    bool AvecFenetres = false;
    // Nil services: the system's manager. Unset administrator: asked of the system.
    IGestionnaireServices* Services = nullptr;
    std::optional<bool> Administrateur;
    std::optional<TypeLimitesConfigAdminWindows> Limites;
    // The local channel's folder for the stop request (the user's runtime folder when empty).
    std::string DossierCanal;
    // The update client's settings file (the program's name + ".xcfg" beside the program when
    // empty: the role runs with the installation's rights, never writing into a user's files) and
    // where its pipe is (the machine's by default).
    String FichierParametresMaj;
    TEnvironnementClientSvcMaj EnvironnementMaj;
  };

  TApplicationConfigAdminWindows(const Ref<IInformationApplication>& AInformationApplication, String AParam,
                                 TypeOptions AOptions, TBoucleMessages* ABoucle = nullptr);
  ~TApplicationConfigAdminWindows() override;

  const TypeParamConfigAdminWindows& Param() const { return FParam; }
  // The update client while the role runs with one, else nil.
  const Ref<IClientSvcMaj>& ClientSvcMaj() const { return FClientSvcMaj; }

protected:
  void Initialiser() override;
  void AvantBouclePrincipale() override;
  void ApresBouclePrincipale() override;
  void Finaliser() override;
  void ErreurInitialisation(StringView AClasse, StringView AMessage) override;
  void ErreurExecution(StringView AClasse, StringView AMessage) override;

private:
  void ExecuterSansFenetre();
  IGestionnaireServices* Gestionnaire();

  String FParamStr;
  TypeParamConfigAdminWindows FParam;
  TypeOptions FOptions;
  TypeMachineConfigAdminWindows FMachine;
  std::unique_ptr<IGestionnaireServices> FServicesSysteme;
  Ref<ISessionsClientsHttp> FSessions;
  Ref<IPileGestionMessageSimple> FPileMessages;
  Ref<IClientSvcMaj> FClientSvcMaj;
  TFicheConfigAdminWindows* FFicheConfig = nullptr;
  bool FSucces = true;
};

}  // namespace orv
