/*
 * Builds and paints the borderless assistance window. The constructor works in one pass: it sets
 * the width, creates the header, three groups and the footer, fetches the provider's actions,
 * makes a control for those not invisible, then computes the heights from the number of buttons. A
 * control holds a raw pointer to its action and the action points back through FControl; a click
 * runs the action's Execute. The window keeps the action lists as members, and the controls rely
 * on them.
 */
#include "assistance/fenetres/FicheAssistance.h"

#include <algorithm>

#include "foundation/object/InterfaceExtensible.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBFlowPanel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBDrawingZone.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/skin/KBSkinData.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The width is final and the button widths derive from it; the height is a starting value,
// recomputed at the end of the constructor.
constexpr int kLargeurFicheAssistance = 879;
constexpr int kHauteurFicheAssistance = 552;
// Gives the big buttons their height; AjusterGroupe later replaces the group's own height.
constexpr int kHauteurGroupe = 144;
constexpr int kHauteurTitreGroupe = 26;
// A big button's left plus right margin.
constexpr int kMargesBouton = 16;
// Equals the 5 buttons per row given to the questions group, so the questions fit on one row.
// Change both together.
constexpr size_t kQuestionsMontrees = 5;
constexpr TColor kCouleurTitres = static_cast<TColor>(0x00595451);

// Returns null when no image cache is registered, so callers must test the result. They keep the
// pointer without freeing it.
TKBPngImage* ImageCache(StringView ANom) {
  Ref<IGestionCacheImages> cache;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(cache) || !cache) return nullptr;
  return cache->GetImage(ANom);
}

// Falls back to a general light colour when the form has no skin data.
TColor CouleurMoyenSkin(TKBSkinForm& AFiche) {
  const TKBSkinData* donnees = AFiche.GetKBSkinData();
  return donnees ? donnees->JeuCouleurs().CouleurMoyen : GetCouleurFondClair();
}

// The window's own colour, under the white title and pictograms.
TColor CouleurSombreSkin(TKBSkinForm& AFiche) {
  const TKBSkinData* donnees = AFiche.GetKBSkinData();
  return donnees ? donnees->JeuCouleurs().CouleurSombre : GetCouleurGrisFonce();
}

}  // namespace

// The inherited click runs first, then the action. A button without an action does nothing more.
void TFlatBoutonAssistance::Click() {
  TKBFlatBoutonImage::Click();
  if (FActionAssistance) FActionAssistance->Execute();
}

void TLabelLienAssistance::Click() {
  TKBLabel::Click();
  if (FActionAssistance) FActionAssistance->Execute();
}

TFicheAssistance::TFicheAssistance(TComponent* AOwner, const Ref<IFournisseurActionsAssistance>& AFournisseur)
    : TKBSkinForm(AOwner, 1) {
  SetSansBordure(true);
  SetCadre(true);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({});
  Padding().SetBounds(1, 1, 1, 1);
  // Set before the groups exist, because BoutonGroupe divides the group's client width to size its
  // buttons.
  DefinirTailleClient(*this, kLargeurFicheAssistance, kHauteurFicheAssistance);
  if (AFournisseur) FLogo = ImageCache(AFournisseur->GetNomLogo());
  SetAutoScroll(false);
  HorzScrollBar().SetVisible(false);
  VertScrollBar().SetVisible(false);
  SetColor(CouleurSombreSkin(*this));
  // seClient is left out, so a visual style does not paint over the colour set above.
  SetStyleElements(TStyleElements{seFont, seBorder});

  DZHeader = new TKBDrawingZone(this);
  DZHeader->SetParent(this);
  DZHeader->SetAlign(alTop);
  DZHeader->SetHeight(66);
  DZHeader->SetColor(Color());
  DZHeader->OnCustomDraw = [this](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts) { DessinerEntete(ACanvas); };
  // Without a border there is no title bar to drag, so a press on the header starts the move.
  DZHeader->OnMouseDown = [this](TComponent&, TMouseButton AButton, TShiftState, int, int) {
    DemarrerDeplacement(AButton);
  };

  // Makes one coloured group, its title strip added first so that the buttons flow beneath it.
  const auto groupe = [this](TColor ACouleur, TypeCodeChar APicto, StringView ATitre) -> TKBFlowPanel& {
    auto* flow = new TKBFlowPanel(this);
    flow->SetParent(this);
    flow->SetAlign(alTop);
    flow->SetHeight(kHauteurGroupe);
    flow->SetParentColor(false);
    flow->SetColor(ACouleur);
    TitreGroupe(*flow, APicto, ATitre);
    return *flow;
  };
  FlowQuestions = &groupe(CouleurMoyenSkin(*this), 0xF06A, RS_FA_EnCeMoment);
  FlowReponses = &groupe(clWhite, 0xE979, RS_FA_Reponses);
  FlowService = &groupe(GetCouleurFondClair(), 0xF2BD, RS_FA_ServicePersonnalise);
  // Controls aligned to the top stack by their Top value. The loop gives 2000, 3000, 4000 and
  // 5000, which fixes the order header, questions, answers, services.
  int haut = 1000;
  for (TControl* c : std::initializer_list<TControl*>{DZHeader, FlowQuestions, FlowReponses, FlowService})
    c->SetTop(haut += 1000);

  PanelFooter = &CreerPanneauDialogue(*this, *this, alBottom, 43);
  PanelFooter->Padding().SetBounds(6, 6, 6, 6);
  PanelFooter->SetParentColor(false);
  PanelFooter->SetColor(Color());
  ImgFooter = new TKBDrawingZone(this);
  ImgFooter->SetParent(PanelFooter);
  ImgFooter->SetAlign(alClient);
  ImgFooter->SetColor(PanelFooter->Color());
  TKBPngImage* logoPied = ImageCache(kLogoPiedAssistance);
  // The image pointer is captured by value and may be null, in which case the footer keeps its
  // plain colour.
  ImgFooter->OnCustomDraw = [logoPied](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts) {
    if (logoPied) ACanvas.Draw(0, 0, *logoPied);
  };
  // The 12 is the 6-pixel padding above and below: a logo 31 high gives 43, the panel's initial
  // height.
  if (logoPied) PanelFooter->SetHeight(logoPied->Height() + 12);

  BtnClose = new TKBFlatBoutonImage(this);
  BtnClose->SetParent(this);
  BtnClose->SetAutosize(false);
  BtnClose->SetBounds(0, 0, 20, 20);
  BtnClose->DefinirPicto(0xE98A, clWhite);
  BtnClose->SetFaceColor(Color());
  BtnClose->OnClick = [this](TComponent&) { Close(); };

  // Without a provider the lists stay empty and the window opens with its frame, titles and close
  // button.
  if (AFournisseur) {
    FQuestions = AFournisseur->GetQuestions();
    FReponses = AFournisseur->GetReponses();
    FServices = AFournisseur->GetServices();
    FFooter = AFournisseur->GetActionsFooter();
  }
  // 144 - 2 * 26 = 92 pixels for a question or answer button.
  const int hauteurGrande = kHauteurGroupe - 2 * kHauteurTitreGroupe;
  FlowQuestions->SetVisible(!FQuestions.empty());
  size_t nombreQuestions = 0;
  // Starts at the last five: with 8 questions, i runs from 3 to 7. The test also prevents an
  // unsigned subtraction below zero when there are fewer. An invisible question among those five
  // is not replaced by an older one.
  for (size_t i = FQuestions.size() > kQuestionsMontrees ? FQuestions.size() - kQuestionsMontrees : 0;
       i < FQuestions.size(); ++i)
    if (FQuestions[i]->Visibilite() != GVAA_Invisible) {
      BoutonGroupe(*FlowQuestions, *FQuestions[i], 5, hauteurGrande, ftlBottom, TKBFlatBoutonImage::fsRoundRect,
                   GetCouleurFondClair());
      ++nombreQuestions;
    }
  // Based on the full list, invisible answers included. The value is a divisor in BoutonGroupe and
  // AjusterGroupe, and the latter runs even for an empty list, so it must be at least 1 for a size
  // of 0.
  const int parLigne = BoutonsParLigneReponses(FReponses.size());
  size_t nombreReponses = 0;
  for (const auto& reponse : FReponses)
    if (reponse->Visibilite() != GVAA_Invisible) {
      BoutonGroupe(*FlowReponses, *reponse, parLigne, hauteurGrande, ftlBottom, TKBFlatBoutonImage::fsRoundRect,
                   CouleurMoyenSkin(*this));
      ++nombreReponses;
    }
  // Service buttons carry their text beside the pictogram, so three lines of text in the form's
  // font are high enough.
  const int hauteurService = 3 * Canvas().TextHeight(u"0");
  size_t nombreServices = 0;
  for (const auto& service : FServices)
    if (service->Visibilite() != GVAA_Invisible) {
      BoutonGroupe(*FlowService, *service, 3, hauteurService, ftlRight, TKBFlatBoutonImage::fsRounded,
                   GetCouleurFondClair());
      ++nombreServices;
    }
  for (const auto& action : FFooter)
    if (action->Visibilite() != GVAA_Invisible) ControleFooter(*action);
  // Flat buttons first, then links, each group in creation order, from the right.
  std::vector<TControl*> ordre;
  for (TControl* c : FControlesFooter)
    if (dynamic_cast<TFlatBoutonAssistance*>(c)) ordre.push_back(c);
  for (TControl* c : FControlesFooter)
    if (dynamic_cast<TLabelLienAssistance*>(c)) ordre.push_back(c);
  OrdonnerControlesAlignes(ordre);

  // The buttons per row must match those given to BoutonGroupe above, or the group's height will
  // not fit its rows. The counts leave out invisible actions, which take no place.
  AjusterGroupe(*FlowQuestions, hauteurGrande, 5, nombreQuestions);
  AjusterGroupe(*FlowReponses, hauteurGrande, parLigne, nombreReponses);
  AjusterGroupe(*FlowService, hauteurService, 3, nombreServices);
  // The 2 is the form's one-pixel padding at top and bottom.
  int hauteur = 2 + DZHeader->Height() + PanelFooter->Height();
  // A hidden questions group adds nothing, so the window closes up without a gap.
  for (TKBFlowPanel* flow : {FlowQuestions, FlowReponses, FlowService})
    if (flow->Visible()) hauteur += flow->Height();
  DefinirTailleClient(*this, kLargeurFicheAssistance, hauteur);
  // Placed from the form's final size. With a width of 879 and a 20-pixel button, left is 839 and
  // top is 20, which leaves 20 pixels on the right.
  BtnClose->SetBounds(Width() - 2 * BtnClose->Width(), BtnClose->Height(), BtnClose->Width(), BtnClose->Height());
  // The button shares the form with the header zone and lies over it, so it must be in front to be
  // seen and clicked.
  BtnClose->BringToFront();
}

// Members are destroyed before the base class part of the form, so the footer controls drop their
// action pointers while both sides still exist.
TFicheAssistance::~TFicheAssistance() {
  // The controls point at the actions: they go first.
  for (TControl* c : FControlesFooter)
    if (auto* b = dynamic_cast<TFlatBoutonAssistance*>(c))
      b->FActionAssistance = nullptr;
    else if (auto* l = dynamic_cast<TLabelLienAssistance*>(c))
      l->FActionAssistance = nullptr;
}

TKBSkinPanel& TFicheAssistance::TitreGroupe(TKBFlowPanel& AGroupe, TypeCodeChar APicto, StringView ATitre) {
  TKBSkinPanel& titre = CreerPanneauDialogue(*this, AGroupe, alNone, kHauteurTitreGroupe);
  // As wide as the group inside the form's padding, 879 - 2 = 877, so the title fills a row and
  // the first button starts on the next.
  titre.SetWidth(kLargeurFicheAssistance - 2);
  auto* image = new TKBFlatBoutonImage(this);
  image->SetParent(&titre);
  image->SetAutosize(false);
  image->SetBounds(0, 3, 35, 20);
  image->DefinirPicto(APicto, clNone);
  // The button serves as a picture here: no face is drawn and the keyboard skips it.
  image->SetDrawButtonFace(false);
  image->SetTabStop(false);
  auto* libelle = new TKBLabel(this);
  libelle->SetParent(&titre);
  libelle->SetCaption(LoadResString(ATitre));
  libelle->Font().SetSize(12);
  libelle->Font().SetStyle(TFontStyles{fsBold});
  libelle->Font().SetColor(kCouleurTitres);
  // Just past the pictogram, which ends at 35.
  libelle->SetLeft(38);
  libelle->SetTop(3);
  return titre;
}

TFlatBoutonAssistance& TFicheAssistance::BoutonGroupe(TKBFlowPanel& AGroupe, TActionAssistance& AAction, int AParLigne,
                                                      int AHauteur, TypeFlatTextLayout ADisposition,
                                                      TKBFlatBoutonImage::TypeFaceStyle AFace, TColor ACouleurFace) {
  auto* bouton = new TFlatBoutonAssistance(this);
  bouton->SetParent(&AGroupe);
  bouton->SetAlignWithMargins(true);
  // Left and right add up to kMargesBouton and the 6 below is the one AjusterGroupe counts; change
  // them together.
  bouton->Margins().SetBounds(8, 0, 8, 6);
  bouton->SetAutosize(false);
  bouton->DefinirPicto(AAction.FImgAssistance, clNone);
  bouton->SetCaption(AAction.FCaption);
  bouton->SetCaptionLineCount(2);
  bouton->SetCaptionLayout(ADisposition);
  bouton->SetFaceStyle(AFace);
  bouton->SetFaceColor(ACouleurFace);
  bouton->SetTabStop(false);
  bouton->Font().SetSize(10);
  bouton->Font().SetStyle(TFontStyles{fsBold});
  // Shares out the width left by the margins, less one spare pixel. For 877 and 5 per row: (877 -
  // 80 - 1) / 5 = 159, and 5 * (159 + 16) = 875 still fits. A wider button would push the last one
  // to a new row.
  bouton->SetBounds(0, 0, (AGroupe.ClientWidth() - AParLigne * kMargesBouton - 1) / AParLigne, AHauteur);
  // The link goes both ways without ownership: the action must stay alive as long as the button
  // can be clicked.
  bouton->FActionAssistance = &AAction;
  AAction.FControl = bouton;
  return *bouton;
}

void TFicheAssistance::ControleFooter(TActionFooter& AAction) {
  TControl* controle = nullptr;
  if (AAction.FCtrlFooter == TActionFooter::cfFlat) {
    auto* bouton = new TFlatBoutonAssistance(this);
    bouton->SetParent(PanelFooter);
    bouton->SetAlign(alRight);
    bouton->SetAlignWithMargins(true);
    bouton->Margins().SetBounds(3, 0, 0, 0);
    bouton->DefinirPicto(AAction.FImgAssistance, clWhite);
    // This style shows a pictogram without text, so the caption becomes the hint.
    bouton->SetHint(AAction.FCaption);
    bouton->SetDrawButtonFace(false);
    bouton->SetTabStop(false);
    bouton->FActionAssistance = &AAction;
    controle = bouton;
  } else {
    // Every style other than cfFlat becomes a text link, with its caption visible.
    auto* lien = new TLabelLienAssistance(this);
    lien->SetParent(PanelFooter);
    lien->SetAlign(alRight);
    lien->SetAlignWithMargins(true);
    lien->Margins().SetBounds(3, 0, 3, 0);
    lien->SetLblStyle(lHyperText);
    lien->SetLayout(tlCenter);
    lien->Font().SetColor(clWhite);
    lien->Font().SetSize(9);
    lien->SetCaption(AAction.FCaption);
    lien->FActionAssistance = &AAction;
    controle = lien;
  }
  // GVAA_VisibleDisabled keeps the control in the footer but greyed; the caller has already
  // skipped invisible actions.
  controle->SetEnabled(AAction.Visibilite() != GVAA_VisibleDisabled);
  AAction.FControl = controle;
  // Recorded in creation order, which the constructor uses to arrange the footer and the
  // destructor to clear the pointers.
  FControlesFooter.push_back(controle);
}

void TFicheAssistance::AjusterGroupe(TKBFlowPanel& AGroupe, int AHauteurBouton, int AParLigne, size_t ANombre) {
  // Division rounded up: 7 buttons at 3 per row give (7 + 2) / 3 = 3 rows, and no button gives 0,
  // which leaves the title and a small gap.
  const int lignes = static_cast<int>((ANombre + static_cast<size_t>(AParLigne) - 1) / static_cast<size_t>(AParLigne));
  // One row of 92-pixel buttons with text 16 high gives 26 + 98 + 8 + 4 = 136.
  AGroupe.SetHeight(kHauteurTitreGroupe + lignes * (AHauteurBouton + 6) + Canvas().TextHeight(u"0") / 2 + 4);
}

void TFicheAssistance::DessinerEntete(TCanvas& ACanvas) {
  const TRect zone = DZHeader->ClientRect();
  ACanvas.Brush().SetColor(DZHeader->Color());
  ACanvas.FillRect(zone);
  ACanvas.Font().SetColor(clWhite);
  ACanvas.Font().SetSize(16);
  ACanvas.Font().SetStyle(TFontStyles{fsBold});
  // Measured after the font is set, because the gaps around the title scale with its digit width.
  const int w = ACanvas.TextWidth(u"0");
  TRect titre = zone;
  // Reserves room for the logo and two digit widths, so the title is centred in what remains and
  // does not run under the logo.
  titre.Right -= (FLogo ? FLogo->Width() : 0) + 2 * w;
  const TRect dessine =
      DessinerTexteCentreDansRect(ACanvas, titre, LoadResString(RS_FA_Bienvenue), atCentre, TypeOptionsTexte{}, clNone);
  if (!FLogo) return;
  // Begins one digit width after the drawn text, hence the need for the rectangle the drawing call
  // returns.
  const TRect place{dessine.Right + w, zone.Top, zone.Right, zone.Bottom};
  // A logo that fits keeps its size and is centred vertically: 40 high in 66 starts 13 down. A
  // larger one is stretched to the whole space, without keeping its proportions.
  if (FLogo->Width() <= place.Width() && FLogo->Height() <= place.Height())
    ACanvas.Draw(place.Left, place.Top + (place.Height() - FLogo->Height()) / 2, *FLogo);
  else
    ACanvas.StretchDraw(place, *FLogo);
}

}  // namespace orv
