#include "screens/parametres/FrameConfigMaj.h"

#include <cmath>

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/time/CustomTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/GestionnaireServices.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ConfigMaj.h"
#include "screens/parametres/Fiche_JournalEvenements.h"
#include "system/windows/ServicesNT.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/SaisieDuree.h"

namespace orv {

namespace {

constexpr TColor kRougeMaj = 0x0000FF;
constexpr TColor kOrangeMaj = 0x00A5FF;
constexpr TColor kVertMaj = 0x008000;

bool ShiftCtrlSeulsMaj(TShiftState AEtat) { return AEtat == TShiftState{ssShift, ssCtrl}; }

TKBSkinPanel& CreerPanneauMaj(TComponent& AProprietaire, TWinControl& AParent, int AHauteur) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(alTop);
  panneau.SetHeight(AHauteur);
  return panneau;
}

}  // namespace

TFrameConfigMaj::TFrameConfigMaj(TComponent* AOwner, TModificateurs AModificateurs, IGestionnaireServices* AServices)
    : TKBSkinFrame(AOwner),
      FModificateurs(AModificateurs ? std::move(AModificateurs) : TModificateurs(&ModificateursEnfonces)),
      FServices(AServices) {
  FModeExpert = ShiftCtrlSeulsMaj(FModificateurs());
  SetBounds(0, 0, 520, 274);
  Padding().SetBounds(10, 0, 10, 0);
  // Aligned to the top: each new one goes above the others, so they are made bottom first.
  const auto libelle = [this](int AHaut) {
    TKBLabel& l = CreerLibelleDialogue(*this, *this, u"", 0, AHaut);
    l.SetAlign(alTop);
    l.SetWordWrap(true);
    l.Margins().SetBounds(0, AHaut, 0, 0);
    l.SetAlignWithMargins(true);
    return &l;
  };
  const auto caseACocher = [this](TWinControl& AParent) {
    TKBCheckBox& c = Creer<TKBCheckBox>(*this);
    c.SetParent(&AParent);
    c.SetHeight(21);
    c.SetAlign(alTop);
    c.OnClick = [this](TComponent&) { SurModifMajAutomatique(); };
    return &c;
  };
  LabelMeilleureVersion = libelle(0);
  LabelMeilleureVersion->Font().SetColor(kRougeMaj);
  PanelBoutons = &CreerPanneauMaj(*this, *this, 41);
  btnRechercherMaj =
      &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_btnRechercherMaj), mrNone, alNone, TRect{}, 0, 10);
  btnRechercherMaj->SetWidth(220);
  btnRechercherMaj->OnClick = [this](TComponent&) { btnRechercherMajClick(); };
  btnJournal =
      &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_btnJournal), mrNone, alNone, TRect{}, 228, 10);
  btnJournal->SetWidth(219);
  btnJournal->OnClick = [this](TComponent&) { btnJournalClick(); };
  cbMajDemarrage = caseACocher(*this);
  cbMajDesQuePossible = caseACocher(*this);
  // The box says only whether the update is automatic.
  cbMajDesQuePossible->SetCaption(LoadResString(RS_gbMajAutomatique));
  PanelMajHeureFixe = &CreerPanneauMaj(*this, *this, 41);
  cbMajHeureFixe = caseACocher(*PanelMajHeureFixe);
  cbMajHeureFixe->SetAlign(alNone);
  cbMajHeureFixe->SetBounds(0, 10, 255, 21);
  cbMajHeureFixe->SetCaption(LoadResString(RS_rbMajHeureFixe));
  gbMajAutomatique = &Creer<TKBCheckBoxGroupBox>(*this);
  gbMajAutomatique->SetParent(this);
  gbMajAutomatique->SetAlign(alTop);
  gbMajAutomatique->SetHeight(81);
  gbMajAutomatique->SetAlignWithMargins(true);
  gbMajAutomatique->Margins().SetBounds(0, 10, 0, 0);
  gbMajAutomatique->SetCaption(LoadResString(RS_gbMajAutomatique));
  gbMajAutomatique->SetCBCheckedSansEvenement(true);
  gbMajAutomatique->OnCBClick() = [this](TComponent&) { SurModifMajAutomatique(); };
  rbMajHeureFixe = &Creer<TKBRadioButton>(*this);
  rbMajHeureFixe->SetParent(gbMajAutomatique);
  rbMajHeureFixe->SetBounds(12, 24, 265, 21);
  rbMajHeureFixe->SetCaption(LoadResString(RS_rbMajHeureFixe));
  rbMajDesQuePossible = &Creer<TKBRadioButton>(*this);
  rbMajDesQuePossible->SetParent(gbMajAutomatique);
  rbMajDesQuePossible->SetBounds(12, 50, 300, 21);
  rbMajDesQuePossible->SetCaption(LoadResString(RS_rbMajDesQuePossible));
  rbMajDesQuePossible->SetCheckedSansEvenement(true);
  for (TKBRadioButton* r : {rbMajHeureFixe, rbMajDesQuePossible})
    r->OnClick = [this](TComponent&) { SurModifMajAutomatique(); };
  hlAction = libelle(0);
  hlAction->SetLblStyle(lHyperText);
  hlAction->SetCaption(LoadResString(RS_ServiceMajDemarrer));
  hlAction->OnClick = [this](TComponent&) { DemarrerServiceMaj(); };
  LabelConnecte = libelle(10);
  edHeureMaj = &Creer<TKBPanelEdit>(*this);
  edHeureMaj->SetWidth(49);
  edHeureMaj->OnClick = [this](TComponent&) { edHeureMajClick(); };
  PlacerHeure();
}

TFrameConfigMaj::~TFrameConfigMaj() = default;

void TFrameConfigMaj::PlacerHeure() {
  // Beside the control that says "fixed hour", centred on it.
  TControl* controle = FModeExpert ? static_cast<TControl*>(rbMajHeureFixe) : cbMajHeureFixe;
  edHeureMaj->SetParent(controle->Parent());
  edHeureMaj->SetBounds(controle->Left() + controle->Width() + 5,
                        controle->Top() + controle->Height() / 2 - edHeureMaj->Height() / 2, 49, edHeureMaj->Height());
}

void TFrameConfigMaj::OrdonnerLignes() {
  // A line that changed height while the frame had no parent may have been aligned above the
  // others: each line, taken in order, is dropped below those already placed.
  int place = 0;
  for (TControl* ligne :
       std::initializer_list<TControl*>{LabelConnecte, hlAction, gbMajAutomatique, PanelMajHeureFixe,
                                        cbMajDesQuePossible, cbMajDemarrage, PanelBoutons, LabelMeilleureVersion})
    ligne->SetTop(place++ * 10000);
}

void TFrameConfigMaj::Initialiser(const Ref<IClientSvcMaj>& AClient) {
  FClient = AClient;
  if (!FClient) return;
  const Ref<IInformationApplication> information = FClient->GetInformationApplication();
  FNomApplication = information ? information->GetNomApplication() : String();
  FClient->AttendreConnexionServiceMaj();
  hlAction->SetVisible(false);
  btnRechercherMaj->SetEnabled(true);
  btnJournal->SetEnabled(true);

  TypeInfosServiceNT service;
  const bool existe =
      FServices ? TServiceControlManager::GetInfosServiceNT(*FServices, String(kServiceMiseAJour), service, false)
                : TServiceControlManager::GetInfosServiceNT(String(kServiceMiseAJour), service);
  if (existe && service.Etat == kEtatServiceNTArrete) {
    LabelConnecte->Font().SetColor(kRougeMaj);
    LabelConnecte->SetCaption(LoadResString(RS_ServiceMajArrete));
    LabelConnecte->SetVisible(true);
    hlAction->SetVisible(true);
  } else if (FClient->EstConnecte()) {
    LabelConnecte->SetVisible(true);
    if (!FClient->ServiceTelechargementAccessible()) {
      LabelConnecte->Font().SetColor(kOrangeMaj);
      LabelConnecte->SetCaption(Format(LoadResString(RS_TelechargementInaccessible_S), {FNomApplication}));
    } else if (FModeExpert) {
      LabelConnecte->Font().SetColor(kVertMaj);
      LabelConnecte->SetCaption(Format(LoadResString(RS_Connecte_S), {FNomApplication}));
    } else {
      LabelConnecte->SetVisible(false);
    }
  } else {
    LabelConnecte->Font().SetColor(kRougeMaj);
    LabelConnecte->SetCaption(Format(LoadResString(RS_NonConnecte_S), {FNomApplication}));
    btnRechercherMaj->SetEnabled(false);
    btnJournal->SetEnabled(false);
  }
  AfficherParam(FClient->GetParam());
  if (!FDerniereVersion && FClient->GetMeilleureVersion() == TypeVersion()) {
    btnRechercherMaj->SetVisible(false);
    btnJournal->SetLeft(btnRechercherMaj->Left());
  }
  AfficherMeilleureVersion();
  OrdonnerLignes();
  PlacerHeure();
  SetHeight(LabelMeilleureVersion->Top() + LabelMeilleureVersion->Height());
}

void TFrameConfigMaj::AfficherParam(const TypeParamClientSvcMaj& AParam) {
  FHeureFixe = AParam.OptionsMaj.Contient(osmMajHeureFixe);
  FDerniereVersion = AParam.OptionsMaj.Contient(osmDerniereVersion);
  const bool automatique = AParam.OptionsMaj.Contient(osmMajAutomatique);
  gbMajAutomatique->SetVisible(FModeExpert);
  PanelMajHeureFixe->SetVisible(FHeureFixe && !FModeExpert);
  cbMajDesQuePossible->SetVisible(!FHeureFixe && !FModeExpert);
  cbMajDemarrage->SetVisible(FModeExpert || (FHeureFixe && FDerniereVersion));
  gbMajAutomatique->SetCBCheckedSansEvenement(automatique);
  rbMajHeureFixe->SetCheckedSansEvenement(FHeureFixe);
  rbMajDesQuePossible->SetCheckedSansEvenement(!FHeureFixe);
  cbMajHeureFixe->SetCheckedSansEvenement(automatique);
  cbMajDesQuePossible->SetCheckedSansEvenement(automatique);
  cbMajDemarrage->SetCaption(FDerniereVersion ? Format(LoadResString(RS_cbMajDemarragePrincipal_S), {FNomApplication})
                                              : LoadResString(RS_cbMajDemarrageSecondaire));
  FHeureMaj = AParam.HeureMaj;
  edHeureMaj->SetCaption(TCustomTime::FormatHeure(static_cast<double>(FHeureMaj) / 1440.0));
  cbMajDemarrage->SetCheckedSansEvenement(AParam.MajDemarrage);
  ActualiserEtats();
}

TypeParamClientSvcMaj TFrameConfigMaj::LireParam() const {
  TypeParamClientSvcMaj param;
  if (FModeExpert) {
    if (gbMajAutomatique->CBChecked()) {
      param.OptionsMaj.Inclure(osmMajAutomatique);
      if (rbMajHeureFixe->Checked()) param.OptionsMaj.Inclure(osmMajHeureFixe);
    }
  } else if (FHeureFixe) {
    param.OptionsMaj.Inclure(osmMajHeureFixe);
    if (cbMajHeureFixe->Checked()) param.OptionsMaj.Inclure(osmMajAutomatique);
  } else if (cbMajDesQuePossible->Checked()) {
    param.OptionsMaj.Inclure(osmMajAutomatique);
  }
  if (FDerniereVersion) param.OptionsMaj.Inclure(osmDerniereVersion);
  param.HeureMaj = FHeureMaj;
  param.MajDemarrage = cbMajDemarrage->Checked();
  return param;
}

void TFrameConfigMaj::ActualiserEtats() {
  if (FModeExpert) {
    const bool automatique = gbMajAutomatique->CBChecked();
    rbMajHeureFixe->SetEnabled(automatique);
    rbMajDesQuePossible->SetEnabled(automatique);
    edHeureMaj->SetEnabled(automatique && rbMajHeureFixe->Checked());
  } else if (FHeureFixe) {
    edHeureMaj->SetEnabled(cbMajHeureFixe->Checked());
  }
}

void TFrameConfigMaj::SurModifMajAutomatique() {
  ActualiserEtats();
  if (FClient) FClient->SetParam(LireParam());
}

void TFrameConfigMaj::edHeureMajClick() {
  if (!edHeureMaj->Enabled()) return;
  TypeToucheDeValidation touche{};
  TypeDuree heure = static_cast<double>(FHeureMaj) / 1440.0;
  String texte;
  if (SaisirDureeSurPlace(edHeureMaj, touche, heure, texte)) SaisirHeureMaj(heure, texte);
}

void TFrameConfigMaj::SaisirHeureMaj(double AFractionJour, StringView ATexte) {
  edHeureMaj->SetCaption(ATexte);
  FHeureMaj = static_cast<int32_t>(std::lround(AFractionJour * 1440.0));
  if (FClient) FClient->SetParam(LireParam());
}

void TFrameConfigMaj::btnRechercherMajClick() {
  if (!FClient) return;
  try {
    if (!FClient->MettreAJour()) AfficherMeilleureVersion();
  } catch (const EAbort&) {
    // The client is not connected: nothing to say.
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

void TFrameConfigMaj::btnJournalClick() {
  if (!FClient) return;
  TFicheModaleJournalEvenements fiche(nullptr);
  const TypeCategories categories = ShiftCtrlSeulsMaj(FModificateurs()) ? TypeCategories{} : TypeCategories{u"HIST"};
  fiche.Initialiser(Ref<ISourceJournalEvenements>(FClient.get()), categories, {});
}

void TFrameConfigMaj::AfficherMeilleureVersion() {
  const Ref<IInformationApplication> information = FClient ? FClient->GetInformationApplication() : nullptr;
  const TypeVersion meilleure = FClient ? FClient->GetMeilleureVersion() : TypeVersion();
  if (information && meilleure > information->GetVersion())
    LabelMeilleureVersion->SetCaption(Format(LoadResString(RS_MajDisponible_S),
                                             {information->LibelleVersionDe(meilleure, 4, kLibelleVersionSansNom)}));
  else
    LabelMeilleureVersion->SetCaption(u"");
}

void TFrameConfigMaj::DemarrerServiceMaj() {
  const Ref<IConfigurationServicesWindows> configuration =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IConfigurationServicesWindows>(true);
  if (configuration)
    configuration->GererServiceWindows(GASW_Demarrage, String(kServiceMiseAJour), nullptr, false, false);
  Initialiser(FClient);
}

}  // namespace orv
