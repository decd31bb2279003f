#include "app/fenetres/KBFenetrePrincipaleCommune.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/RichEdit.h"
#include "system/threads/MessagesInterProcessus.h"
#include "system/windows/OutilsSysteme.h"
#include "ui/forms/I_Saisies.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {

TKBFenetrePrincipaleCommune::TKBFenetrePrincipaleCommune(TComponent* AOwner, SourceTickCount AHorloge)
    : TForm(AOwner), FHorloge(AHorloge ? AHorloge : &LireTickCount) {
  // The instance manager the application registered on this thread, when there is one.
  FGestionInstances =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionInstancesApplication>(true);
  FMessageAmenerAuPremierPlan = FGestionInstances ? FGestionInstances->GetMessageActivation() : 0;
  // The stop request every copy of this program file understands.
  FMessageArret = EnregistrerMessageInterProcessus(UTF8ToString(CheminExecutableProcessusCourant()), OIP_ArretDemande);
}

TKBFenetrePrincipaleCommune::~TKBFenetrePrincipaleCommune() {
  // A window freed while registered would leave the idle trigger a dangling service.
  TServicesApplication::Enlever(Ref<IServiceKerbel>(static_cast<IServiceKerbel*>(this)));
}

HRESULT TKBFenetrePrincipaleCommune::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IServiceKerbel::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IServiceKerbel*>(this);
    return S_OK;
  }
  if (AIid == IServiceKerbelEcheance::IID) {
    *AObj = static_cast<IServiceKerbelEcheance*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

bool TKBFenetrePrincipaleCommune::Executer() {
  ExecuterService();
  return true;
}

bool TKBFenetrePrincipaleCommune::Entrer() {
  // A nested loop inside the periodic work does not run it again.
  if (FCompteurExecution != 0) return false;
  FCompteurExecution = 1;
  return true;
}

std::optional<uint64_t> TKBFenetrePrincipaleCommune::ProchaineEcheanceMs() {
  if (!FServiceActif) return std::nullopt;
  // The work runs once the clock is past the tick kept.
  return FProchaineExecution == 0 ? 0 : FProchaineExecution + 1;
}

void TKBFenetrePrincipaleCommune::ExecuterService() {
  const uint64_t maintenant = FHorloge();
  if (FProchaineExecution != 0 && FProchaineExecution >= maintenant) return;
  FProchaineExecution = maintenant + kIntervalleTachePeriodiqueMs;
  ExecuterTachePeriodique();
}

void TKBFenetrePrincipaleCommune::AmenerAuPremierPlan() {
  if (WindowState() == wsMinimized) SetWindowState(wsNormal);
}

void TKBFenetrePrincipaleCommune::TraiterMessageInterProcessus(uint32_t AMessage, uint32_t AParametre) {
  if (FMessageAmenerAuPremierPlan != 0 && AMessage == FMessageAmenerAuPremierPlan) {
    // Only a console of this login session may bring the window forward.
    if (AParametre != IdentifiantSessionCourante()) return;
    AmenerAuPremierPlan();
    ActiverFenetre(*this);
  } else if (AMessage == FMessageArret) {
    if (TApplication* application = Application()) application->Terminate();
  }
}

void TKBFenetrePrincipaleCommune::CreateWnd() {
  TForm::CreateWnd();
  TApplication* application = Application();
  if (!application) return;
  // The two messages are let through to this window; any other is dropped
  // (the channel itself accepts only processes of the same user, or root).
  FRecepteur = std::make_unique<TRecepteurMessagesInterProcessus>(
      application->Boucle(),
      [this](uint32_t AMessage, uint32_t AParametre) { TraiterMessageInterProcessus(AMessage, AParametre); });
  const uint32_t messages[] = {FMessageAmenerAuPremierPlan, FMessageArret};
  AutoriserMessagesInterProcessus(*FRecepteur, messages);
}

void TKBFenetrePrincipaleCommune::DestroyWnd() {
  FRecepteur.reset();
  TForm::DestroyWnd();
}

void TKBFenetrePrincipaleCommune::VisibleChanging() {
  TForm::VisibleChanging();
  if (!Visible()) AvantAffichage();
}

bool TKBFenetrePrincipaleCommune::FinSessionDemandee() {
  if (!TForm::FinSessionDemandee()) return false;
  if (TApplication* application = Application()) application->Terminate();
  return true;
}

bool TKBFenetrePrincipaleCommune::IsShortCut(Word AKey, TShiftState AShift) {
  if (TraiterRaccourciAvant(AKey, AShift)) return true;
  if (TSingletonGestionSaisies::EstEnSaisie() || !Visible()) return false;
  // The key goes to the field the user types in.
  if (EstControleSaisie(Screen().ActiveControl())) return false;
  if (TraiterRaccourciApres(AKey, AShift)) return true;
  return TForm::IsShortCut(AKey, AShift);
}

bool TKBFenetrePrincipaleCommune::EstControleSaisie(TControl* AControl) {
  return dynamic_cast<TCustomEdit*>(AControl) || dynamic_cast<TCustomMemo*>(AControl) ||
         dynamic_cast<TCustomRichEdit*>(AControl) || dynamic_cast<TCustomComboBox*>(AControl) ||
         dynamic_cast<TCustomListBox*>(AControl) || dynamic_cast<TKBHTMLViewer*>(AControl);
}

void TKBFenetrePrincipaleCommune::DeplacerFenetre(TMouseButton AButton) {
  if (BorderStyle() != bsNone || AButton != mbLeft) return;
  SendCancelMode(this);
  SysCommand(SC_DRAGMOVE);
}

}  // namespace orv
