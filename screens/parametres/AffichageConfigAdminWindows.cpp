/*
 * Decides in which process the configuration screen runs. The launcher completes a copy of the
 * request, then either passes it to an elevated process and judges its exit code, or shows the
 * dialog in this process. What depends on the machine goes through a structure of functions, which
 * DuSysteme fills with the real ones. The default runner waits either by blocking or through the
 * application's wait service, and gives both endings as one exit code.
 */
#include "screens/parametres/AffichageConfigAdminWindows.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Processus.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/rtl/ToucheModificatrice.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ConfigAdminWindows.h"
#include "screens/parametres/FicheConfigAdminWindowsSkinnee.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "system/windows/Handle.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/ProcessusExternes.h"

namespace orv {

namespace {

// Returns the exit code of the process, with -1 kept for one that did not start or whose wait was
// broken off by the application stopping.
int32_t ExecuterEtAttendreSysteme(std::span<const String> AArguments, const Ref<IAttente>& AAttente) {
  int descripteur = -1;
  if (DemarrerProcessus(AArguments, u"", descripteur) != 0) return -1;
  // Without a wait service the calling thread blocks until the process ends.
  if (!AAttente) {
    int32_t code = 0;
    AttendreFinProcessus(descripteur, 0, code);
    return code;
  }
  const Ref<IHandle> processus = CreerHandle(descripteur);
  const Ref<TConditionAttenteFinProcessus> condition = Creer<TConditionAttenteFinProcessus>(true, processus, 0);
  // The token opens a wait that must be closed with the same token on both ways out, the normal
  // one and the exception.
  const Ref<IInterface> jeton = AAttente->DebutAttente();
  try {
    AAttente->Attendre(condition, 1000);
  } catch (...) {
    AAttente->FinAttente(jeton);
    throw;
  }
  AAttente->FinAttente(jeton);
  // The application stopping during the wait has killed the role: not a success.
  if ((condition->Resultat() >> 40) & 0xFF) return -1;
  // The low 32 bits hold the exit code and bits 40 to 47 the stop mark tested above. A result of
  // 126 has no mark and returns 126; 0x10000000000 has mark 1 and has already returned -1.
  return static_cast<int32_t>(condition->Resultat() & 0xFFFFFFFF);
}

// Takes the first name that is not empty, from the most readable to the technical identifier.
String NomService(const TypeParamGestionServiceWindows& AService) {
  if (!AService.Titre.empty()) return AService.Titre;
  if (!AService.NomApplication.empty()) return AService.NomApplication;
  return AService.Identifiant;
}

}  // namespace

TypeEnvironnementConfigAdminWindows TypeEnvironnementConfigAdminWindows::DuSysteme() {
  TypeEnvironnementConfigAdminWindows environnement;
  environnement.EstAdministrateur = [] { return UtilisateurEstAdministrateur(); };
  environnement.ExecuterEtAttendre = &ExecuterEtAttendreSysteme;
  environnement.AfficherDialogue = &AfficherDialogueConfigAdminWindows;
  // Alt is tested as well, so that Shift+Ctrl+Alt does not count as the shortcut.
  environnement.ShiftCtrlEnfonces = [] {
    return ToucheModificatriceEnfoncee(tmMaj) && ToucheModificatriceEnfoncee(tmCtrl) &&
           !ToucheModificatriceEnfoncee(tmAlt);
  };
  environnement.Executable = UTF8ToString(CheminExecutableProcessusCourant());
  return environnement;
}

// The order is fixed by pkexec, which takes the program to run and then that program's arguments.
// The request stays one element, so spaces or quotes in it need no escaping.
std::vector<String> ArgumentsConfigAdminWindowsEleve(StringView AExecutable,
                                                     const TypeParamConfigAdminWindows& AParam) {
  return {String(kProgrammeElevation), String(AExecutable), String(kRoleConfigAdminWindows),
          ParamConfigAdminWindowsEnTexte(AParam)};
}

bool LancerConfigAdminWindows(TWinControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                              const Ref<ISessionsClientsHttp>& ASessions) {
  return LancerConfigAdminWindows(AOwner, AParam, ASessions, TypeEnvironnementConfigAdminWindows::DuSysteme());
}

bool LancerConfigAdminWindows(TWinControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                              const Ref<ISessionsClientsHttp>& ASessions,
                              const TypeEnvironnementConfigAdminWindows& AEnvironnement) {
  Ref<IAttente> attente;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(attente);
  // The wait service is used for the process only when there is an owner window; otherwise the
  // runner receives null and blocks. The dialog receives the service in both cases.
  const Ref<IAttente> attenteProcessus = AOwner != nullptr ? attente : nullptr;

  // A copy, because the request is completed below and both the elevated role and the local dialog
  // must receive the same completed version.
  TypeParamConfigAdminWindows param = AParam;
  // Worked out here and carried in the request, since the elevated role is another process with
  // its own extensions.
  param.SignalementSvcMiseAJour = TSingletonDictionnaireExtensions::Connait(IClientSvcMaj::IID);
  // This function may be left empty, which means the keys are not held; EstAdministrateur is
  // called without such a test and must be set.
  if (AEnvironnement.ShiftCtrlEnfonces && AEnvironnement.ShiftCtrlEnfonces())
    param.Affichages = TypeAffichagesConfigAdminWindows{cawServeurHttp, cawServices};

  if (!AEnvironnement.EstAdministrateur()) {
    const std::vector<String> arguments = ArgumentsConfigAdminWindowsEleve(AEnvironnement.Executable, param);
    const int32_t code = AEnvironnement.ExecuterEtAttendre(arguments, attenteProcessus);
    // These three codes mean that the role did not run, so control falls through to the local
    // dialog. Any other code is the role's own answer and is final: 0 returns true, and 1 returns
    // false without opening a second screen.
    const bool demarre = code != -1 && code != kSortieElevationRefusee && code != kSortieElevationImpossible;
    if (demarre) {
      if (code != 0 && param.ModeSilencieux && param.ServiceWindows.Action != GASW_Aucune)
        AfficherErreur(Format(LoadResString(RS_OperationServiceImpossible_S), {NomService(param.ServiceWindows)}));
      return code == 0;
    }
  }
  // An administrator, or a refused elevation: the screen here, read-only without the rights.
  return AEnvironnement.AfficherDialogue(AOwner, param, ASessions, attente);
}

}  // namespace orv
