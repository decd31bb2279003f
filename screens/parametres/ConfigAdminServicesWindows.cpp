/*
 * Turns each request to act on a Windows service into a TypeParamConfigAdminWindows and passes it
 * to LancerConfigAdminWindows. Two builders share the work: one copies the full description of the
 * service out of IParametresServicesNT, the other knows its identifier alone. Both start from
 * ParamCommun, and the entry points differ by the action they choose and the builder they use.
 * TConfigurationServicesWindowsConsole joins the same path through
 * ParamConfigurationServicesWindows, which picks the builder. Nothing is kept between calls.
 */
#include "screens/parametres/ConfigAdminServicesWindows.h"

#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/AffichageConfigAdminWindows.h"
#include "screens/parametres/Chaines_ConfigAdminWindows.h"

namespace orv {

namespace {

// Sets what both builders have in common: the two message flags, the usual caption and the action.
// The description of the service is left at its defaults, for the builder to fill in.
TypeParamConfigAdminWindows ParamCommun(TypeGenreActionServiceWindows AAction, bool ASilencieux,
                                        bool ASansMessageReussite) {
  TypeParamConfigAdminWindows param;
  param.ModeSilencieux = ASilencieux;
  param.SansMessageReussite = ASansMessageReussite;
  param.Titre = LoadResString(RS_GestionServicesWindows);
  param.ServiceWindows.Action = AAction;
  return param;
}

// Uses the main form as the first argument of the launcher. Without an application object that
// argument is null, so the call is still made when no main form can be found.
bool Lancer(const TypeParamConfigAdminWindows& AParam) {
  TApplication* application = Application();
  TCustomForm* principale = application != nullptr ? application->MainForm() : nullptr;
  return LancerConfigAdminWindows(principale, AParam, nullptr);
}

}  // namespace

// Reads the description once, when the request is built, so the request holds what the parameters
// returned at that moment. ANomApplication comes from the caller and not from AParametres.
TypeParamConfigAdminWindows ParamActionServiceWindows(TypeGenreActionServiceWindows AAction,
                                                      IParametresServicesNT& AParametres, StringView ANomApplication,
                                                      bool ASilencieux, bool ASansMessageReussite) {
  TypeParamConfigAdminWindows param = ParamCommun(AAction, ASilencieux, ASansMessageReussite);
  TypeParamGestionServiceWindows& service = param.ServiceWindows;
  service.NomApplication = String(ANomApplication);
  service.Identifiant = AParametres.Identifiant();
  service.Titre = AParametres.Titre();
  service.Description = AParametres.Description();
  service.Executable = AParametres.Executable();
  service.LigneDeCommande = AParametres.ParametresLigneDeCommande();
  service.Dependances = AParametres.Dependances();
  // The program is required for the two creation actions alone. With an empty Executable,
  // GASW_Creation raises here, before anything is launched, while GASW_Arret or GASW_Suppression
  // goes through, as the service is then found by its identifier.
  if ((AAction == GASW_Creation || AAction == GASW_CreationDemarrage) && service.Executable.empty())
    throw Exception(LoadResString(RS_CheminExecutableServiceVide));
  return param;
}

// Fills in the identifier and nothing else about the service: program, command line, title and
// dependencies stay at their defaults. There is no check of the program here, so this builder
// suits actions on a service that already exists.
TypeParamConfigAdminWindows ParamActionServiceWindowsParNom(TypeGenreActionServiceWindows AAction,
                                                            StringView AIdentifiantService, bool ASilencieux,
                                                            bool ASansMessageReussite) {
  TypeParamConfigAdminWindows param = ParamCommun(AAction, ASilencieux, ASansMessageReussite);
  param.ServiceWindows.Identifiant = String(AIdentifiantService);
  return param;
}

// Installing and starting travel as one request, GASW_CreationDemarrage, rather than two, so there
// is a single launch and a single result. An empty program raises before the launch.
bool InstallerServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                             bool ASansMessageReussite, bool ADemarrerEnSuite) {
  return Lancer(ParamActionServiceWindows(ADemarrerEnSuite ? GASW_CreationDemarrage : GASW_Creation, AParametres,
                                          ANomApplication, ASilencieux, ASansMessageReussite));
}

bool DesinstallerServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                                bool ASansMessageReussite) {
  return Lancer(
      ParamActionServiceWindows(GASW_Suppression, AParametres, ANomApplication, ASilencieux, ASansMessageReussite));
}

bool DesinstallerServiceWindowsParNom(StringView AIdentifiantService, bool ASilencieux, bool ASansMessageReussite) {
  return Lancer(
      ParamActionServiceWindowsParNom(GASW_Suppression, AIdentifiantService, ASilencieux, ASansMessageReussite));
}

bool DemarrerServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                            bool ASansMessageReussite) {
  return Lancer(
      ParamActionServiceWindows(GASW_Demarrage, AParametres, ANomApplication, ASilencieux, ASansMessageReussite));
}

// Despite its general name, this starts the service: it is the counterpart by name of
// DemarrerServiceWindows.
bool GererServiceWindows(StringView AIdentifiantService, bool ASilencieux, bool ASansMessageReussite) {
  return Lancer(
      ParamActionServiceWindowsParNom(GASW_Demarrage, AIdentifiantService, ASilencieux, ASansMessageReussite));
}

bool ArreterServiceWindows(IParametresServicesNT& AParametres, StringView ANomApplication, bool ASilencieux,
                           bool ASansMessageReussite) {
  return Lancer(ParamActionServiceWindows(GASW_Arret, AParametres, ANomApplication, ASilencieux, ASansMessageReussite));
}

bool ArreterServiceWindowsParNom(StringView AIdentifiantService, bool ASilencieux, bool ASansMessageReussite) {
  return Lancer(ParamActionServiceWindowsParNom(GASW_Arret, AIdentifiantService, ASilencieux, ASansMessageReussite));
}

// When AParametres is set it wins: AIdentifiant is not read, the identifier comes from the
// parameters, and their title also serves as the application name. AIdentifiant counts only when
// AParametres is null.
TypeParamConfigAdminWindows ParamConfigurationServicesWindows(TypeGenreActionServiceWindows AAction,
                                                              const String& AIdentifiant,
                                                              const Ref<IParametresServicesNT>& AParametres,
                                                              bool AOption1, bool AOption2, const String& ATitre) {
  TypeParamConfigAdminWindows param =
      AParametres ? ParamActionServiceWindows(AAction, *AParametres, AParametres->Titre(), AOption1, AOption2)
                  : ParamActionServiceWindowsParNom(AAction, AIdentifiant, AOption1, AOption2);
  // Applied last, so that it replaces the caption set by ParamCommun. It changes the caption of
  // the request, not ServiceWindows.Titre.
  if (!ATitre.empty()) param.Titre = ATitre;
  return param;
}

// The interface returns nothing, so the result of the launch is dropped here. A caller that needs
// to know whether the action was done should use the entry points that return bool.
void TConfigurationServicesWindowsConsole::GererServiceWindows(TypeGenreActionServiceWindows AAction,
                                                               const String& AIdentifiant,
                                                               const Ref<IParametresServicesNT>& AParametres,
                                                               bool AOption1, bool AOption2, const String& ATitre) {
  Lancer(ParamConfigurationServicesWindows(AAction, AIdentifiant, AParametres, AOption1, AOption2, ATitre));
}

// The one request here that names a display: it carries no action, and cawServices asks for the
// services page. Both flags are false, so messages are not held back.
void TConfigurationServicesWindowsConsole::AfficherGestionServiceWindows(const String& AIdentifiant) {
  TypeParamConfigAdminWindows param = ParamActionServiceWindowsParNom(GASW_Aucune, AIdentifiant, false, false);
  param.Affichages = TypeAffichagesConfigAdminWindows{cawServices};
  Lancer(param);
}

}  // namespace orv
