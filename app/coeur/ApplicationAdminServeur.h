// The application object of the administration console. Its initialisation builds, in a fixed
// order, every service of the console (deferred treatments, HTTP sessions, internet settings, the
// saved remote servers, the update client in remote administration, the registry of administered
// servers, the single instance, the console lock) and registers each in the extension dictionary,
// where the rest of the console finds it. Before the loop it checks the single instance, creates
// the main window and installs the first entity of the server bar; after the loop it undoes this,
// and the finalisation removes the services in the reverse order. The product's class says what is
// its own (personalisation, data-server maker, first entity). Windows go through the graphical part
// (TPartieSansFenetre without them). GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "administration/serveurs/GestionServeursAdministres.h"
#include "app/coeur/ApplicationCommuneKerbel.h"
#include "app/coeur/GestionInstancesApplication.h"
#include "app/coeur/PartieGraphiqueConsole.h"
#include "app/coeur/PersonnalisationConsole.h"
#include "foundation/results/RefJsonObject.h"

namespace orv {

class IVerrouillageAdministrationAuthentification;

// The remote server named on the command line: "AdminDistance" with values for "AdresseServeur"
// and "PortServeur" (read from TLigneDeCommande). A port that is not an integer raises the
// conversion error; one outside 0..65535 too.
TypeInfosAdministrationADistance LireInfosAdministrationADistance();

// The classes the console reads back from serialised data, in the order it declares them: every
// one must be known to the class registry with its maker.
const std::vector<StringView>& ClassesSerialisablesConsole();
// Raises, naming the missing ones, unless each name can be created from the class registry.
void VerifierClassesInstanciables(const std::vector<StringView>& ANoms);

class TApplicationAdminServeur : public TApplicationCommuneKerbel {
  ORV_CLASSE(TApplicationAdminServeur, TApplicationCommuneKerbel)
public:
  // APartieGraphique: the windows (TPartieSansFenetre when nil). ABoucle: see TApplicationKerbelVcl.
  // ADossierTubes, ADossierInstances: the local sockets' and the instance locks' folders (tests;
  // the machine's when empty).
  TApplicationAdminServeur(const Ref<IInformationApplication>& AInformationApplication,
                           const Ref<IContexteExecution>& AContexteExecution, std::vector<uint16_t> APortInterdits,
                           std::unique_ptr<IPartieGraphiqueConsole> APartieGraphique = nullptr,
                           TBoucleMessages* ABoucle = nullptr);
  ~TApplicationAdminServeur() override;

  // Typed look-ups of the console's services (nil when absent and AAutoriserNil).
  using TApplicationKerbel::GetExtension;
  void GetExtension(Ref<IGestionInstancesApplication>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IGestionServeursAdministres>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IStockageParametresInternet>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IVerrouillageAdministrationAuthentification>& AExtension, bool AAutoriserNil);

  bool GetADistance() const { return FADistance; }
  const TypePersonnalisationAffichage& PersonnalisationAffichage() const { return FPersonnalisationAffichage; }
  const TypeInfosAdministrationADistance& InfosAdministrationADistance() const { return FInfosADistance; }
  // For tests: the folders the registry's sockets and the instance locks go to.
  void DefinirDossiersEssai(std::string ADossierTubes, String ADossierInstances);

protected:
  void Initialiser() override;
  void AvantBouclePrincipale() override;
  void ApresBouclePrincipale() override;
  void Finaliser() override;

  // The product's display and data-server maker.
  virtual void PersonnaliserProduit(const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                                    bool AModeADistance, const Ref<IRefJsonObject>& ADescription,
                                    TypePersonnalisationAffichage& AAffichage,
                                    TypePersonnalisationInstanciationServeursAdministres& AInstanciation) = 0;
  // The first entity of the server bar; none here.
  virtual TypePersonnalisationInstanciateurServeurs InstancierPremiereEntite(
      const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente, bool AModeADistance,
      const Ref<IRefJsonObject>& ADescription);

  // Every removal of the finalisation goes through here, in its order.
  virtual void Retirer(const Guid& AGuid) { SupprimerExtension(AGuid); }

  IPartieGraphiqueConsole& PartieGraphique() { return *FPartieGraphique; }
  const Ref<IRefJsonObject>& Description() const { return FDescription; }
  // The parameter file of the application level (created at initialisation).
  const Ref<IPersistanceParametresApplicatif>& FichierApplication() const { return FFichierApplication; }

private:
  TypePersonnalisationAffichage FPersonnalisationAffichage;
  TypePersonnalisationInstanciationServeursAdministres FPersonnalisationInstanciationServeursAdministres;
  std::vector<uint16_t> FPortInterdits;
  bool FADistance = false;

  std::unique_ptr<IPartieGraphiqueConsole> FPartieGraphique;
  TypeInfosAdministrationADistance FInfosADistance;
  Ref<IRefJsonObject> FDescription;
  Ref<IPersistanceParametresApplicatif> FFichierApplication;
  Ref<IInterface> FInstanciateurFrameBandeauPremiere;
  // What the registry's entities ask of the application (IApplicationConsoleAS).
  Ref<IInterface> FServiceApplication;
  std::string FDossierTubes;
  String FDossierInstances;
};

}  // namespace orv
