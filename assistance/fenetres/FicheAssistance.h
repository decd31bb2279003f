// The assistance window: a borderless modal window opened by the main window's "Assistance"
// button, with a welcome header carrying the provider's logo (dragged to move the window), three
// groups of big buttons (the questions of the moment, the answers, the personal services) and a
// footer of small actions. Each button runs its action; the window owns the actions and frees them
// when it goes. GUI thread.
#pragma once

#include "ui/controls/ActionAssistance.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBDrawingZone;
class TKBFlowPanel;
class TKBSkinPanel;

inline constexpr StringView RS_FA_EnCeMoment = u"EN CE MOMENT";
inline constexpr StringView RS_FA_Reponses = u"LES RÉPONSES À MES QUESTIONS";
inline constexpr StringView RS_FA_ServicePersonnalise = u"SERVICE PERSONNALISÉ";
inline constexpr StringView RS_FA_Bienvenue = u"BIENVENUE DANS LE SERVICE D'ASSISTANCE";
// The maker's logo of the footer, in the image cache.
inline constexpr StringView kLogoPiedAssistance = u"AssistanceLogoKerbel";

// A big or footer button running its action after its click.
class TFlatBoutonAssistance : public TKBFlatBoutonImage {
public:
  using TKBFlatBoutonImage::TKBFlatBoutonImage;
  void Click() override;
  TActionAssistance* FActionAssistance = nullptr;  // not owned
};

// A footer link running its action after its click.
class TLabelLienAssistance : public TKBLabel {
public:
  using TKBLabel::TKBLabel;
  void Click() override;
  TActionAssistance* FActionAssistance = nullptr;  // not owned
};

class TFicheAssistance : public TKBSkinForm {
public:
  TFicheAssistance(TComponent* AOwner, const Ref<IFournisseurActionsAssistance>& AFournisseur);
  ~TFicheAssistance() override;

  // The buttons per row of the answers group for that many answers.
  static int BoutonsParLigneReponses(size_t ANombre) { return ANombre == 7 ? 7 : 6; }

  TKBDrawingZone* DZHeader = nullptr;
  TKBFlowPanel* FlowQuestions = nullptr;
  TKBFlowPanel* FlowReponses = nullptr;
  TKBFlowPanel* FlowService = nullptr;
  TKBFlatBoutonImage* BtnClose = nullptr;
  TKBSkinPanel* PanelFooter = nullptr;
  TKBDrawingZone* ImgFooter = nullptr;

private:
  // The group's title panel (pictogram and caption).
  TKBSkinPanel& TitreGroupe(TKBFlowPanel& AGroupe, TypeCodeChar APicto, StringView ATitre);
  TFlatBoutonAssistance& BoutonGroupe(TKBFlowPanel& AGroupe, TActionAssistance& AAction, int AParLigne, int AHauteur,
                                      TypeFlatTextLayout ADisposition, TKBFlatBoutonImage::TypeFaceStyle AFace,
                                      TColor ACouleurFace);
  void ControleFooter(TActionFooter& AAction);
  void DessinerEntete(TCanvas& ACanvas);
  // The group fits its rows of buttons under its title.
  void AjusterGroupe(TKBFlowPanel& AGroupe, int AHauteurBouton, int AParLigne, size_t ANombre);

  TKBPngImage* FLogo = nullptr;  // the image cache's
  TActionsQuestions FQuestions;
  TActionsReponses FReponses;
  TActionsServices FServices;
  TActionsFooter FFooter;
  std::vector<TControl*> FControlesFooter;
};

}  // namespace orv
