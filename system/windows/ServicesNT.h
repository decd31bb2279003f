// Installing, listing, querying, starting, stopping and removing the product's servers as system
// services, the way the configuration screens ask for it. The services are systemd units reached
// through the platform's service manager (platform/win/GestionnaireServices.h); the maker's
// services are those whose display name begins with "Kerbel - ". Each operation opens the
// system's manager itself, or takes one already open (the fake in the tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/object/Attente.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"
#include "platform/win/GestionnaireServices.h"
#include "system/crypto/Offuscation.h"

namespace orv {

inline constexpr StringView RS_PrefixeServicesKerbel = u"Kerbel - ";

inline constexpr StringView RS_ServiceNTArrete = u"Arrêté";
inline constexpr StringView RS_ServiceNTDemarrageEnCours = u"Démarrage en cours";
inline constexpr StringView RS_ServiceNTArretEnCours = u"Arrêt en cours";
inline constexpr StringView RS_ServiceNTDemarre = u"Démarré";
inline constexpr StringView RS_ServiceNTRedemarrageEnCours = u"Redémarrage en cours";
inline constexpr StringView RS_ServiceNTVaEtreSuspendu = u"Va être suspendu";
inline constexpr StringView RS_ServiceNTSuspendu = u"Suspendu";
inline constexpr StringView RS_ServiceNTAutomatique = u"Automatique";
inline constexpr StringView RS_ServiceNTManuel = u"Manuel";
inline constexpr StringView RS_ServiceNTDesactive = u"Désactivé";

// Shown by the configuration screens around these operations.
inline constexpr StringView RS_ArreterServiceWindowsAssocie = u"Arrêter le service Windows associé";
inline constexpr StringView RS_SupprimerServiceWindowsAssocie = u"Supprimer le service Windows associé";
inline constexpr StringView RS_ServiceWindowsDesinstalle = u"Le service Windows %s a bien été désinstallé.";
inline constexpr StringView RS_ServiceWindowsInstalle =
    u"Le service Windows %s a bien été installé. Vous pouvez le démarrer.";
inline constexpr StringView RS_RenouvelerOperationPlusTard = u"Veuillez renouveler l'opération plus tard.";

// The report lines of DesinstallerServicesKerbel, by the state the service had.
inline constexpr StringView RS_DesinstallationServiceSupprime =
    u"Le service %s a été supprimé, il n'est plus enregistré comme service Windows.";
inline constexpr StringView RS_DesinstallationServiceArrete =
    u"Le service %s est arrêté, vous devez fermer le gestionnaire des services Windows et recommencer l'opération "
    u"ou redémarrer Windows.";
inline constexpr StringView RS_DesinstallationServiceDemarrage = u"Le service %s est en cours de démarrage ...";
inline constexpr StringView RS_DesinstallationServiceArret = u"Le service %s est en cours d'arrêt ...";
inline constexpr StringView RS_DesinstallationServiceLance = u"Le service %s est lancé ...";
inline constexpr StringView RS_DesinstallationServiceRedemarrage = u"Le service %s est en cours de redémarrage ...";
inline constexpr StringView RS_DesinstallationServiceVaEtreSuspendu = u"Le service %s va être suspendu ...";
inline constexpr StringView RS_DesinstallationServiceSuspendu = u"Le service %s est suspendu ...";

// The states of a service, as the screens number them.
inline constexpr uint32_t kEtatServiceNTInconnu = 0;  // also: deleted, when asked of ChangerEtatServiceNT
inline constexpr uint32_t kEtatServiceNTArrete = 1;
inline constexpr uint32_t kEtatServiceNTDemarrageEnCours = 2;
inline constexpr uint32_t kEtatServiceNTArretEnCours = 3;
inline constexpr uint32_t kEtatServiceNTDemarre = 4;
inline constexpr uint32_t kEtatServiceNTRedemarrageEnCours = 5;
inline constexpr uint32_t kEtatServiceNTVaEtreSuspendu = 6;
inline constexpr uint32_t kEtatServiceNTSuspendu = 7;
// Start types: 2 automatic, 3 manual, 4 disabled; 5 not read.
inline constexpr uint32_t kModeDemarrageNonLu = 5;

struct TypeInfosServiceNT {
  String Ident;
  String Titre;
  String Description;
  // Of our own programs only: the system's executables carry no version.
  TypeVersion Version;
  // The program between double quotes, then its arguments.
  String Executable;
  uint32_t Etat = kEtatServiceNTInconnu;
  uint32_t ModeDemarrage = kModeDemarrageNonLu;
};

// What a unit's state and file state give: active 4, activating 2, deactivating 3, inactive and
// failed 1, reloading 4, anything else 0; enabled 2, disabled 3, masked 4, anything else 5.
uint32_t EtatServiceNTDeUnite(StringView AActiveState);
uint32_t ModeDemarrageServiceNTDeUnite(StringView AUnitFileState);

String LibelleEtatServiceNT(const TypeInfosServiceNT& AInfos);
String LibelleModeDemarrageServiceNT(const TypeInfosServiceNT& AInfos);

// What an installation asks for; the password is taken but never used (systemd takes none).
struct TypeInstallationServiceNT {
  String Identifiant;
  String Titre;
  String Description;
  String Executable;
  String ParametresLigneDeCommande;  // Windows command-line rules
  TypeLoginOffusque NomCompte;
  TypeMotDePasseOffusque MotDePasse;
  std::vector<String> Dependances;
  bool AjouterPrefixe = false;
  bool DemarrageDiffere = false;
};

// Whether the text is a unit name that the installation accepts: letters, digits, "_", "-" and
// ".", 1 to 200 characters.
bool IdentifiantServiceNTValide(StringView AIdentifiant);

// The unit file of an installation; empty when a value cannot be written safely (an identifier or
// dependency that is no valid name, a control character, a text ending with a backslash, an
// account that is no system user name) or when the executable is not an absolute path inside
// ADossierInstallation.
std::optional<std::string> TexteUniteServiceNT(const TypeInstallationServiceNT& AInstallation,
                                               StringView ADossierInstallation);

// The description a unit file keeps for the information call ("X-Kerbel-Description="); reads
// outside input (any file named by the manager), bounded; empty when absent.
String DescriptionDansUniteServiceNT(std::string_view AContenu);

class TServiceControlManager : public TClasseNonInstanciable {
public:
  // The folder whose programs may be installed as services: the console's own folder unless set.
  static String DossierInstallation();
  static void DefinirDossierInstallation(String ADossier);

  static bool InstallerServiceNT(const String& AIdentifiant, const String& ATitre, const String& ADescription,
                                 const String& AExecutable, const String& AParametresLigneDeCommande,
                                 const TypeLoginOffusque& ANomCompte, const TypeMotDePasseOffusque& AMotDePasse,
                                 const std::vector<String>& ADependances, bool AAjouterPrefixe, bool ADemarrageDiffere);
  static bool InstallerServiceNT(IGestionnaireServices& AGestionnaire, const TypeInstallationServiceNT& AInstallation);

  static bool DesinstallerServiceNT(const String& AIdentService);
  static bool DesinstallerServiceNT(IGestionnaireServices& AGestionnaire, const String& AIdentService);

  // Lines joined by "\r\n".
  static void DesinstallerServicesKerbel(const String& ACritereTitre, String& AMessage);
  static void DesinstallerServicesKerbel(IGestionnaireServices& AGestionnaire, const String& ACritereTitre,
                                         String& AMessage);

  static std::vector<TypeInfosServiceNT> ListerServicesKerbel(const String& ACritereTitre,
                                                              const String& AFiltreExecutable, bool AAvecVersion);
  static std::vector<TypeInfosServiceNT> ListerServicesKerbel(IGestionnaireServices& AGestionnaire,
                                                              const String& ACritereTitre,
                                                              const String& AFiltreExecutable, bool AAvecVersion);

  static bool GetInfosServiceNT(const String& AIdentifiantServiceNT, TypeInfosServiceNT& AInfosServiceNT);
  static bool GetInfosServiceNT(IGestionnaireServices& AGestionnaire, const String& AIdentifiantServiceNT,
                                TypeInfosServiceNT& AInfosServiceNT, bool AAvecVersion);

  static uint32_t EtatDuServiceNT(const String& AIdentService);
  static uint32_t EtatDuServiceNT(IGestionnaireServices& AGestionnaire, const String& AIdentService);
  static bool ServiceNTEstInstalle(const String& AIdentService);

  // AEtatDemande: 0 deleted, 1 stopped, 4 running. Waits through AAttente while the service is
  // pending, at most its wait hint (10000 ms when none) after its last progress. Raises
  // "Erreur interne (<call>, 0x…) : …" naming the call that failed.
  static bool ChangerEtatServiceNT(const String& AIdentService, uint32_t AEtatDemande, const Ref<IAttente>& AAttente,
                                   uint32_t& AEtatObtenu, int32_t& AExitCodeSpecifique);
  static bool ChangerEtatServiceNT(IGestionnaireServices& AGestionnaire, const String& AIdentService,
                                   uint32_t AEtatDemande, const Ref<IAttente>& AAttente, uint32_t& AEtatObtenu,
                                   int32_t& AExitCodeSpecifique);
};

}  // namespace orv
