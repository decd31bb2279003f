/*
 * Builds the borderless message boxes and decides when each one appears. The base constructor
 * makes the title band, the caption and the background, and each kind then applies its own colour,
 * pictogram and stacking flag through InitialiserGenre. Afficher reads that flag: a stackable box
 * goes to the shared pending queue, another is shown at once, and boxes still waiting are then
 * released. The band's colour also serves for the frame drawn by Paint, and a press on the band or
 * on the body starts a move.
 */
#include "ui/messages/KBMessages.h"

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/messages/PileMessagesEnAttente.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

namespace {

// TColor holds blue, green and red from the high byte down, so 0x65941B is red 0x1B, green 0x94
// and blue 0x65: a green.
constexpr TColor kCouleurInformation = 0x65941B;
constexpr TColor kCouleurConfirmation = 0x5555E5;
constexpr TColor kCouleurMrFiche = 0x198FF3;
constexpr TypeCodeChar kPictoInformation = 0xF05A;
constexpr TypeCodeChar kPictoConfirmation = 0xF06A;
constexpr TypeCodeChar kPictoMrFiche = 0xF059;

String TitreAvecApplication(StringView AGenre) { return String(AGenre) + u" - " + TitreApplication(); }

Ref<IMonsieurFiche> ServicePagesFiches() {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IMonsieurFiche>(true);
}

}  // namespace

// The registered name is used even when it is empty; the file name serves only when the service is
// missing, so a program file Console.exe gives "Console".
String TitreApplication() {
  const Ref<IInformationApplication> info =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(true);
  if (info) return info->GetNomApplication();
  return CheminSansExtension(NomDuChemin(UTF8ToString(CheminExecutableProcessusCourant())));
}

// --- The message box base ---

TKBCustomMessage::TKBCustomMessage(TComponent* AOwner, TKBBDBoutons ABoutons, StringView ATitre, TControl* AControle)
    : TKBCustomBoiteDeDialogue(AOwner, ABoutons, ATitre, AControle) {
  // The base built no band: this class's header comes now, with its title.
  CreerEntete();
  SetTitre(ATitre);
  OnShow = [this](TComponent&) { SurAffichage(); };
  // Inside this constructor the virtual call reaches only this class's version, so each kind calls
  // InitialiserGenre again from its own constructor.
  InitialiserGenre();
  SetColor(GetCouleurFondClair());
  PanelBoutons()->SetColor(GetCouleurFondClair());
  if (TControl* controle = Controle()) controle->SetParentColor(true);
  SetBorderWidth(FEpaisseurBordure);
  SetSansBordure(true);
  SetStyleElements({});
  OnMouseDown = [this](TComponent&, TMouseButton AButton, TShiftState, int, int) { AppuiSouris(AButton); };
}

void TKBCustomMessage::CreerEntete() {
  if (FPanelTitre) return;
  FPanelTitre = new TKBPanelTitre(this);
  FPanelTitre->SetParent(this);
  FPanelTitre->SetAlignWithMargins(false);
  FPanelTitre->SetAlign(alTop);
  FPanelTitre->Font().SetSize(9);
  FPanelTitre->Font().SetColor(clWhite);
  FPanelTitre->SetCouleurTitre(clWhite);
  FPanelTitre->SetStyleTitre({fsBold});
  FPanelTitre->SetBouton(TKBCustomPanelTitre::kBoutonAide, false);
  FPanelTitre->SetBouton(TKBCustomPanelTitre::kBoutonConfiguration, false);
  FPanelTitre->OnAideClick = [this](TComponent& ASender) { ClicAide(ASender); };
  FPanelTitre->OnMouseDown = [this](TComponent&, TMouseButton AButton, TShiftState, int, int) { AppuiSouris(AButton); };
}

// With a border of 3, a band at top 3, 30 high and with no bottom margin, the result is 3 - 3 + 30
// + 0 = 30.
int TKBCustomMessage::HauteurEntete() {
  if (!FPanelTitre) return 0;
  // The border lies inside the client area here: the band's top counts from
  // its inner edge.
  return FPanelTitre->Top() - BorderWidth() + FPanelTitre->Height() + FPanelTitre->Margins().Bottom();
}

void TKBCustomMessage::SetTitre(StringView ATitre) {
  if (FPanelTitre) FPanelTitre->SetCaption(ATitre);
}

void TKBCustomMessage::SetCouleurTitre(TColor ACouleur) {
  if (FPanelTitre) FPanelTitre->SetColor(ACouleur);
  // Paint draws the frame in the band's colour, so the whole box is redrawn and not just the band.
  Invalidate();
}

void TKBCustomMessage::DefinirPictogramme(const TypeInfoChar& AInfo) {
  if (FPanelTitre) FPanelTitre->SetPictogramme(AInfo);
}

void TKBCustomMessage::MettreAJourAide() {
  if (!FPanelTitre) return;
  const Ref<IMonsieurFiche> service = IdAide().empty() ? Ref<IMonsieurFiche>() : ServicePagesFiches();
  if (service) {
    FPanelTitre->SetBouton(TKBCustomPanelTitre::kBoutonAide, true);
    FPanelTitre->SetHintBouton(TKBCustomPanelTitre::kBoutonAide, service->TitreFiche(IdAide()));
  } else {
    if (FPanelTitre->Bouton(TKBCustomPanelTitre::kBoutonAide))
      FPanelTitre->SetHintBouton(TKBCustomPanelTitre::kBoutonAide, u"");
    FPanelTitre->SetBouton(TKBCustomPanelTitre::kBoutonAide, false);
  }
}

// Looks the service up at click time instead of keeping what MettreAJourAide found. Without an
// identifier or a service, the click passes to the band's own OnClick if one is set.
void TKBCustomMessage::ClicAide(TComponent& ASender) {
  const Ref<IMonsieurFiche> service = IdAide().empty() ? Ref<IMonsieurFiche>() : ServicePagesFiches();
  if (service) {
    service->AfficherFiche(IdAide());
    return;
  }
  if (FPanelTitre && FPanelTitre->OnClick) FPanelTitre->OnClick(ASender);
}

void TKBCustomMessage::AppuiSouris(TMouseButton ABouton) { DemarrerDeplacement(ABouton); }

void TKBCustomMessage::SurAffichage() { FocaliserBoutonParDefaut(); }

// The close button gets the focus only when it is alone: {KBBFermer, KBBYes} focuses KBBYes, and a
// set matching neither case leaves the focus as it is.
void TKBCustomMessage::FocaliserBoutonParDefaut() {
  if (Boutons() == TKBBDBoutons{KBBFermer})
    FocaliserBouton(KBBFermer);
  else if (Boutons().Contient(KBBYes))
    FocaliserBouton(KBBYes);
}

void TKBCustomMessage::Paint() {
  TKBCustomBoiteDeDialogue::Paint();
  if (!FPanelTitre) return;
  // The frame covers the outer border - 1 pixels of the border on all four
  // sides alike (a pen w wide draws from o = (w - 1) / 2 before the line).
  const int b = BorderWidth();
  const int w = b - 1;
  if (w <= 0) return;
  const int o = (w - 1) / 2;
  TCanvas& canvas = Canvas();
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(FPanelTitre->Color());
  canvas.Pen().SetWidth(w);
  canvas.Brush().SetStyle(bsClear);
  // Rectangle leaves out its right and bottom edges. With a border of 3, w is 2 and o is 0: in a
  // box 100 wide the right edge is passed as 99, the line falls on 98 and the pen covers 98 and
  // 99, just as it covers 0 and 1 on the left.
  canvas.Rectangle(o, o, Width() - w + 1 + o, Height() - w + 1 + o);
}

void TKBCustomMessage::Afficher(bool AModal) {
  TPileMessagesEnAttente& pile = TSingletonPileMessagesEnAttente::Pile();
  if (FEmpilable) {
    pile.Empiler(*this);
    if (!AModal) {
      // The caller does not wait, so the box frees itself on closing. This replaces an OnClose set
      // earlier, and the caller must not use its pointer after the close.
      OnClose = [](TComponent&, TCloseAction& AAction) { AAction = caFree; };
      return;
    }
    TApplication* application = Application();
    // Keeps messages flowing until the queue reports no visible box, which may mean waiting for
    // boxes other than this one; the end of the application also stops the wait.
    while (application && !application->Boucle().EstTermine()) {
      TKBCustomMessage* affiche = pile.DernierAfficheVisible();
      if (!affiche) break;
      // A modal result alone does not hide a box here, since this loop stands in for the modal
      // one; the next pass then looks for another visible box.
      if (affiche->ModalResult() != mrNone) affiche->Hide();
      application->HandleMessage();
    }
  } else {
    pile.AfficherMaintenant(*this);
  }
  // Reached after a modal wait and after an immediate display, but not after the early return
  // above, whose box is left to the queue.
  if (pile.ContientEnAttente()) pile.AfficherTout();
}

// --- The three kinds ---

TKBInformation::TKBInformation(TComponent* AOwner, TControl* AControle)
    : TKBCustomMessage(AOwner, TKBBDBoutons{KBBFermer}, TitreAvecApplication(LoadResString(RS_KBMessageInformation)),
                       AControle) {
  InitialiserGenre();
}

// The flag set here replaces the false left by the base constructor and sends the box through the
// queue; a later SetEmpilable still wins.
void TKBInformation::InitialiserGenre() {
  SetCouleurTitre(kCouleurInformation);
  DefinirPictogramme(TypeInfoChar::CreateBasic(kPictoInformation, clWhite, efsNormal, rNormal));
  FEmpilable = true;
}

TKBConfirmation::TKBConfirmation(TComponent* AOwner, TKBBDBoutons ABoutons, TControl* AControle)
    : TKBCustomMessage(AOwner, ABoutons, TitreAvecApplication(LoadResString(RS_KBMessageConfiramtion)), AControle) {
  InitialiserGenre();
}

void TKBConfirmation::InitialiserGenre() {
  SetCouleurTitre(kCouleurConfirmation);
  DefinirPictogramme(TypeInfoChar::CreateBasic(kPictoConfirmation, clWhite, efsNormal, rNormal));
  FEmpilable = false;
}

TKBMrFiche::TKBMrFiche(TComponent* AOwner, StringView ATitre, TControl* AControle)
    : TKBCustomMessage(AOwner, TKBBDBoutons{KBBFermer}, ATitre, AControle) {
  InitialiserGenre();
}

void TKBMrFiche::InitialiserGenre() {
  SetCouleurTitre(kCouleurMrFiche);
  DefinirPictogramme(TypeInfoChar::CreateBasic(kPictoMrFiche, clWhite, efsNormal, rNormal));
  FEmpilable = false;
}

}  // namespace orv
