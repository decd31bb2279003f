/*
 * Builds the fixed part of a server choice screen and joins three streams of events to the
 * subclass. Address and port changes come from the embedded connection frame through callbacks and
 * go straight to the subclass's virtual methods. The entity's refreshes come through a small
 * counted observer and end in Actualiser. When an input ends, the frame only asks the entity for a
 * burst of refreshes, which come back by that same observer. Texts and the first refresh wait for
 * the skin event.
 */
#include "screens/serveurs/FrameASChoixServeur.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "platform/win/Ressources.h"
#include "screens/communs/FrameConnexionServeurAvecDecouverte.h"
#include "screens/serveurs/Chaines_ChoixServeur.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/forms/I_Saisies.h"

namespace orv {

// The frame as the entity's refresh observer: the entity holds it counted, the frame detaches it
// when it goes, after which it does nothing.
class TObservateurChoixServeur : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TObservateurChoixServeur, TObjetInterfacable, IActualisable)
public:
  explicit TObservateurChoixServeur(TFrameASChoixServeur* AFrame) : TObjetInterfacable(true), FFrame(AFrame) {}
  // The entity may keep its counted reference longer than the frame lives, so clearing the pointer
  // turns a late refresh into a no-op.
  void Detacher() { FFrame = nullptr; }
  void Actualiser() override {
    if (FFrame) FFrame->Actualiser();
  }

private:
  TFrameASChoixServeur* FFrame;
};

namespace {

// The wait and the period of the refreshes asked once an input or a search has ended.
constexpr int64_t kDureeActualisationApresSaisieMs = 4000;
// 4000 ms at one refresh every 400 ms leaves room for about ten refreshes per request.
constexpr int64_t kPeriodeActualisationApresSaisieMs = 400;

}  // namespace

TFrameASChoixServeur::TFrameASChoixServeur(TComponent* AOwner, TEntiteAdministrable& AEntite, int32_t ANombreNumeros,
                                           uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes, bool AAvecNomBase,
                                           StringView ATitre, StringView AConsigne)
    : TKBSkinFrame(AOwner), FEntite(AEntite), FObservateur(Creer<TObservateurChoixServeur>(this)) {
  SetBounds(0, 0, 562, 380);
  SetAlign(alClient);
  // The handler ends in InitialiserTextes and Actualiser, which are pure virtual here, so this
  // constructor must not call it directly.
  OnPostInitSkinData = [this](TComponent&) { PanelParametreConnexionServeurPostInitSkinData(); };
  // The destructor unsubscribes with the same reference and the same flag; keep the two calls
  // matched.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FObservateur.get()), false);

  PanelTitreChoixServeur = &Creer<TKBPanelTitre>(*this);
  PanelTitreChoixServeur->SetParent(this);
  PanelTitreChoixServeur->SetAlign(alTop);
  PanelTitreChoixServeur->SetCaption(LoadResString(RS_TitreChoixDuServeur));
  BtnDeconnecter = &Creer<TKBButton>(*this);
  BtnDeconnecter->SetParent(PanelTitreChoixServeur);
  BtnDeconnecter->SetBounds(154, 0, 129, 26);
  BtnDeconnecter->SetGroupeAlignement(taLeftJustify);
  BtnDeconnecter->SetCaption(LoadResString(RS_SeDeconnecterDuServeur));

  PanelParametreConnexionServeur = &CreerPanneauDialogue(*this, *this, alClient, 0);
  LabelAccesDirect = &Creer<TKBLabel>(*this);
  LabelAccesDirect->SetParent(PanelParametreConnexionServeur);
  LabelAccesDirect->SetAlignWithMargins(true);
  LabelAccesDirect->Margins().SetBounds(17, 14, 3, 3);
  LabelAccesDirect->SetAlign(alTop);
  LabelAccesDirect->SetCaption(LoadResString(RS_AccesDirectAuServeur));
  LabelAccesDirect->Font().SetStyle(TFontStyles{fsBold});
  pnlConfigurationControleur = &CreerPanneauDialogue(*this, *PanelParametreConnexionServeur, alNone, 0);
  // VCL stacks alTop controls by their Top, so the panel is put below the label before it is
  // aligned. A label at Top 14 and 13 high gives 47.
  pnlConfigurationControleur->SetTop(LabelAccesDirect->Top() + LabelAccesDirect->Height() + 20);
  pnlConfigurationControleur->SetAlignWithMargins(true);
  pnlConfigurationControleur->Margins().SetBounds(40, 3, 3, 3);
  pnlConfigurationControleur->SetAlign(alTop);

  // Owned by this frame: its events reach no frame that is gone.
  FConnexion = &Creer<TFrame_ConnexionServeurAvecDecouverte>(*this);
  FConnexion->ActiverRechercheUDP(ANombreNumeros, AProduitsAcceptes, AGenresAcceptes, AAvecNomBase, ATitre, AConsigne);
  FConnexion->SurChangementAdresse = [this](const String& AAdresse) { SurChangementAdresse(AAdresse); };
  FConnexion->SurChangementPort = [this](uint16_t APort) { SurChangementPort(APort); };
  // Focus goes to the disconnect button if it is shown, otherwise to the frame, otherwise it stays
  // where it is. CanFocus is asked first because the VCL raises an exception when a control that
  // cannot take the focus is given it.
  FConnexion->SurModification = [this] {
    if (BtnDeconnecter->Visible() && BtnDeconnecter->CanFocus())
      BtnDeconnecter->SetFocus();
    else if (CanFocus())
      SetFocus();
  };
  FConnexion->SurFinSaisie = [this] {
    FEntite.DemanderActualisationPendant(kDureeActualisationApresSaisieMs, kPeriodeActualisationApresSaisieMs);
  };
  FConnexion->SetParent(pnlConfigurationControleur);
  // An alTop panel keeps its own height, so it takes that of the frame it hosts.
  pnlConfigurationControleur->SetHeight(FConnexion->Height());
}

TFrameASChoixServeur::~TFrameASChoixServeur() {
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FObservateur.get()), false);
  FObservateur->Detacher();
}

// The texts come first so that the button is placed from the label's final width. With a label at
// Left 10, 120 wide, and margins of 3 on both sides, the button lands at 136.
void TFrameASChoixServeur::PanelParametreConnexionServeurPostInitSkinData() {
  InitialiserTextes();
  TKBLabel& libelle = *FConnexion->LabelRechercheUDP;
  FConnexion->BtnRechercheUDP->SetLeft(libelle.Left() + libelle.Width() + libelle.Margins().Right() +
                                       FConnexion->BtnRechercheUDP->Margins().Left());
  Actualiser();
}

void TFrameASChoixServeur::SortirSaisie() { TSingletonGestionSaisies::SortirSiEnSaisie(false); }

}  // namespace orv
