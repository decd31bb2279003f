// A planning's launch from this workstation and its system service: the check made before a
// planning is started here (in use elsewhere, or last started on another workstation or other
// addresses), the service requests (install, start, stop, remove) handed to the machine's service
// configuration, and the deferred administration that installs and starts the service when needed
// and then switches the console to the planning. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/serveurs/ParametresConnexionServiceNTClient.h"
#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "lists/affichages/TableAffServeurDonnees.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

// This workstation as the launch check compares it: its DNS name and its addresses.
struct TypePosteLocal {
  String NomDns;
  std::vector<String> Adresses;
};
TypePosteLocal PosteLocalDuSysteme();

// What the service requests and the deferred administration of one planning work with.
struct TypePlanningALancer {
  Ref<IGestionBaseUtilisateurs> GestionBase;
  Ref<IParametresConnexionServiceNTClient> ParametresConnexion;
  Ref<IInstanciateurParametresServiceNT> Instanciateur;
  Ref<IInvocateurMultiple> Invocateur;
  // The data server's (InformationApplicationServeurDonnees).
  Ref<IInformationApplication> InformationApplication;
  String CheminExecutableServeur;
  String GUID;
  String Nom;
  String NomPublie;
  // The system's service manager when nil.
  TLecteurEtatServiceNT EtatService;
};

// True when planning ANumero may be launched here, after the questions: in use elsewhere, the
// countdown "Cette publication est en cours d'utilisation." and false; last started on another
// workstation or other addresses, or listening on an address not of this workstation, the
// question, whose Yes clears that association on the controller (a refusal of the controller is
// not fatal to the launch).
bool ConfirmerLancementSurCePoste(IGestionBaseUtilisateurs& AGestionBase, uint32_t ANumero,
                                  const TypePosteLocal& APoste);

// The data server's application information, as the planning's service runs it: the product,
// country and environment of AConsole (the console's), the kind of the data server.
Ref<IInformationApplication> InformationApplicationServeurDonnees(const Ref<IInformationApplication>& AConsole);

// The planning's server parameter file: "<server program>.xcfg" in the server folder of the
// planning's GUID (the folder is created). Raises on a GUID that is not one folder name.
String FichierParametresServeurPlanning(const Ref<IInformationApplication>& AInformationApplication,
                                        StringView ACheminExecutableServeur, StringView AGUID);
// Writes that file: the remote-administration section (name ANom, description ANomPublie, no
// TCP), then the service connection section with the connected user's login and obfuscated
// password through AParametresConnexion (which closes the file to the machine's other accounts).
// Without a connected user or AParametresConnexion, no login is written.
void EcrireParametresServeurPlanning(const Ref<IInformationApplication>& AInformationApplication,
                                     const Ref<IParametresConnexionServiceNTClient>& AParametresConnexion,
                                     IGestionBaseUtilisateurs& AGestionBase, StringView ACheminExecutableServeur,
                                     StringView AGUID, StringView ANom, StringView ANomPublie);
// Once the service is gone: the login and password taken out of that file (nothing when absent).
void EffacerIdentifiantsServeurPlanning(const Ref<IInformationApplication>& AInformationApplication,
                                        StringView ACheminExecutableServeur, StringView AGUID);

// The identifier of the planning's service, and its state (0: not installed).
String IdentifiantServicePlanning(const TypePlanningALancer& APlanning);
uint32_t EtatServicePlanning(const TypePlanningALancer& APlanning, const String& AIdentifiant);

// The requests to the machine's service configuration (nothing without one): the parameter file
// written, then install and start silently; or remove, and once the service is gone the login
// taken out of the file; start; stop, then a forced refresh of AEntite.
void InstallerOuSupprimerServiceWindows(const TypePlanningALancer& APlanning, bool AInstaller);
void DemarrerServiceWindowsPlanning(const TypePlanningALancer& APlanning);
void ArreterServiceWindowsPlanning(TEntiteAdministrable& AEntite, const TypePlanningALancer& APlanning);

// The administration of a planning once the current input is over: the service installed when it
// is not, started when stopped, then the console switched to it.
class TTraitementDiffereInstallerServiceServeurDonnees : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereInstallerServiceServeurDonnees, TTraitementDiffere)
public:
  explicit TTraitementDiffereInstallerServiceServeurDonnees(TypePlanningALancer APlanning);
  bool Executer() override;

private:
  TypePlanningALancer FPlanning;
};

}  // namespace orv
