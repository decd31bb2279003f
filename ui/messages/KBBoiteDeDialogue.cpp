/*
 * Builds a dialog around one borrowed control and a row of standard buttons, and turns the way it
 * was closed into a modal result. The constructor adopts the control and creates the row;
 * ApresCreation then centres and sizes the window through AjusterTaille, which SetTailleControle
 * also uses. A click or Escape records a button in FBoutonClique and asks the window to close, and
 * ShowModal translates that field once the modal loop ends. Captions, enabled states and handlers
 * live in arrays indexed by button ordinal, so they outlast a rebuild of the row.
 */
#include "ui/messages/KBBoiteDeDialogue.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBFrame.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kHauteurRangee = 32;
// Counted with the row's height when the dialog is sized: 32 + 4 = 36 pixels under the content.
constexpr int kMargeHauteRangee = 4;
constexpr int kEcartBoutons = 6;

// Keeps the difference between outer and client width: at 316 outside and 300 inside, asking for
// 400 sets 416.
void DefinirLargeurCliente(TControl& AControle, int ALargeur) {
  AControle.SetWidth(AControle.Width() - AControle.ClientWidth() + ALargeur);
}

void DefinirHauteurCliente(TControl& AControle, int AHauteur) {
  AControle.SetHeight(AControle.Height() - AControle.ClientHeight() + AHauteur);
}

// KBBAucun and KBBInfo have no caption here and get an empty string.
String LibelleBouton(TKBBDBouton ABouton) {
  switch (ABouton) {
    case KBBYes: return LoadResString(RS_Oui);
    case KBBYesToAll: return LoadResString(RS_OuiTous);
    case KBBNo: return LoadResString(RS_Non);
    case KBBNoToAll: return LoadResString(RS_NonTous);
    case KBBCancel: return LoadResString(RS_Annuler);
    case KBBOK: return LoadResString(RS_Valider);
    case KBBRetry: return LoadResString(RS_Reessayer);
    case KBBVoirDonnees: return LoadResString(RS_VoirDonnees);
    case KBBExtraireDonnees: return LoadResString(RS_ExtraireDonnees);
    case KBBFermer: return LoadResString(RS_Fermer);
    case KBBCreer: return LoadResString(RS_Creer);
    case KBBInterrompre: return LoadResString(RS_Interrompre);
    case KBBExporter: return LoadResString(RS_Exporter);
    case KBBRappErr: return LoadResString(RS_RappErr);
    case KBBSuppression: return LoadResString(RS_ConfirmerSuppression);
    case KBBAucun:
    case KBBInfo: break;
  }
  return {};
}

}  // namespace

// Several buttons share an answer, so code that must tell Fermer from OK, or Suppression from Yes,
// has to read BoutonClique instead.
TModalResult ModalResultDuBouton(TKBBDBouton ABouton) {
  switch (ABouton) {
    case KBBYes: return mrYes;
    case KBBYesToAll: return 14;
    case KBBNo: return mrNo;
    case KBBNoToAll: return 13;
    case KBBCancel: return mrCancel;
    case KBBOK: return mrOk;
    case KBBRetry: return 4;
    case KBBVoirDonnees:
    case KBBExtraireDonnees:
    case KBBFermer:
    case KBBExporter:
    case KBBRappErr: return 1;
    case KBBSuppression: return mrYes;
    case KBBCreer:
    case KBBInterrompre:
    case KBBAucun:
    case KBBInfo: break;
  }
  return mrNone;
}

TKBCustomBoiteDeDialogue::TKBCustomBoiteDeDialogue(TComponent* AOwner, TKBBDBoutons ABoutons, StringView ATitre,
                                                   TControl* AControle)
    : TKBSkinForm(AOwner, SansRessource{}, ATitre, 1), FControle(AControle) {
  SetDefaultMonitor(dmDesktop);
  SetKeyPreview(true);
  OnKeyDown = [this](TComponent&, Word& AKey, TShiftState) { ToucheEnfoncee(AKey); };
  if (FControle) {
    // The control belongs to someone else and may die before the dialog; this token is how
    // Controle() notices.
    FVieControle = FControle->JetonVie();
    // Cleared before the change of parent, otherwise an aligned control would be stretched to this
    // window and the size recorded below would be wrong.
    FControle->SetAlign(alNone);
    FControle->SetParent(this);
    FTailleContenu = TPoint{FControle->Width(), FControle->Height()};
    const int gauche = EchelleDPI(5, PixelsPerInch());
    FControle->Margins().SetBounds(gauche, EchelleDPI(10, PixelsPerInch()), gauche, gauche);
  }
  FEpaisseurBordure = 3;
  FLargeurAuto = true;
  // Filled before SetBoutons runs, because CreerBoutons reads each button's caption and enabled
  // state from these arrays.
  for (int i = 0; i < kNombreBoutonsDialogue; ++i) {
    const auto bouton = static_cast<TKBBDBouton>(i);
    FBoutonsActifs[i] = bouton != KBBAucun;
    FLibellesBoutons[i] = LibelleBouton(bouton);
  }
  FPanelBoutons = new TKBSkinPanel(this);
  FPanelBoutons->SetParent(this);
  FPanelBoutons->Margins().SetBounds(0, kMargeHauteRangee, 0, 0);
  FPanelBoutons->SetHeight(kHauteurRangee);
  FPanelBoutons->SetBorderWidth(0);
  FPanelBoutons->SetBevelOuter(bvNone);
  FPanelBoutons->SetBevelInner(bvNone);
  FPanelBoutons->SetParentColor(false);
  FPanelBoutons->SetAlign(alBottom);
  // Without this the alignment would ignore the margin above the row.
  FPanelBoutons->SetAlignWithMargins(true);
  SetColor(GetCouleurFond());
  FPanelBoutons->SetColor(GetCouleurFond());
  // This class's own steps: a descendant's header and title come from its
  // constructor, once it exists.
  CreerEntete();
  SetTitre(ATitre);
  if (!ABoutons.EstVide())
    SetBoutons(ABoutons);
  else
    FPanelBoutons->SetVisible(false);
}

// A control already destroyed or moved to another parent is left alone; one that has no owner, or
// is owned by the dialog, stays inside and goes with it.
TKBCustomBoiteDeDialogue::~TKBCustomBoiteDeDialogue() {
  // A control its owner frees is handed back before the window takes its
  // children with it.
  if (TControl* controle = Controle();
      controle && controle->Parent() == this && controle->Owner() && controle->Owner() != this)
    controle->SetParent(nullptr);
}

TControl* TKBCustomBoiteDeDialogue::Controle() const { return FVieControle.expired() ? nullptr : FControle; }

void TKBCustomBoiteDeDialogue::SetTitre(StringView ATitre) { SetCaption(ATitre); }

// The base version waits whatever AModal says and drops the result; callers read BoutonClique
// afterwards.
void TKBCustomBoiteDeDialogue::Afficher(bool /*AModal*/) { ShowModal(); }

// --- Buttons ---

void TKBCustomBoiteDeDialogue::SetBoutons(TKBBDBoutons ABoutons) {
  FBoutons = TKBBDBoutons{};
  FLargeursBoutons.fill(0);
  // The slots must be cleared as well as freed: CreerBoutons fills only those of the new set,
  // while PlacerBoutons and SetBoutonActif take a non-null slot for a live button.
  for (TKBButton*& bouton : FBoutonsCrees) {
    Liberer(bouton);
    bouton = nullptr;
  }
  // Copying ordinals 1 to 16 drops KBBAucun and the values 17 to 31, which the set type can hold
  // but the arrays have no slot for.
  for (int i = KBBYes; i <= KBBInfo; ++i)
    if (ABoutons.Contient(static_cast<TKBBDBouton>(i))) FBoutons.Inclure(static_cast<TKBBDBouton>(i));
  FPanelBoutons->SetVisible(!FBoutons.EstVide());
  if (FPanelBoutons->Visible()) {
    CreerBoutons();
    PlacerBoutons();
  }
  // Also needed for an empty set, to lift the minimum left by the previous buttons.
  DefinirLargeurMinimale();
}

void TKBCustomBoiteDeDialogue::CreerBoutons() {
  for (int i = KBBInfo; i >= KBBYes; --i) {
    if (!FBoutons.Contient(static_cast<TKBBDBouton>(i))) continue;
    auto* bouton = new TKBButton(FPanelBoutons);
    bouton->SetParent(FPanelBoutons);
    // PlacerBoutons positions the buttons once; the right anchor then keeps them at the right edge
    // when the row changes width.
    bouton->SetAnchors({akTop, akRight});
    bouton->SetCaption(FLibellesBoutons[i]);
    bouton->OnClick = [this](TComponent& ASender) { ClicBouton(ASender); };
    bouton->SetEnabled(FBoutonsActifs[i]);
    FBoutonsCrees[i] = bouton;
    FLargeursBoutons[i] = bouton->Width();
  }
  // A second pass, because a tab position is relative to the siblings, which must all exist first.
  for (int i = KBBYes; i <= KBBInfo; ++i)
    if (FBoutonsCrees[i]) FBoutonsCrees[i]->SetTabOrder(i);
}

// Works from the right edge towards the left, highest ordinal first. In a row 400 wide with Yes
// and No each 90 wide, No starts at 400 - 6 - 90 = 304 and Yes at 304 - 6 - 90 = 208.
void TKBCustomBoiteDeDialogue::PlacerBoutons() {
  int x = FPanelBoutons->Width() - kEcartBoutons;
  for (int i = KBBInfo; i >= KBBYes; --i) {
    TKBButton* bouton = FBoutonsCrees[i];
    if (!bouton) continue;
    bouton->SetBounds(x - bouton->Width(), (FPanelBoutons->Height() - bouton->Height()) / 2, bouton->Width(),
                      bouton->Height());
    x = bouton->Left() - kEcartBoutons;
  }
}

// Sums the widths noted when the buttons were created. Two buttons of 90 need 1 + 180 = 181 with a
// skin, or 211 without one at 15 more each, plus the dialog's own left and right margins.
void TKBCustomBoiteDeDialogue::DefinirLargeurMinimale() {
  if (FBoutons.EstVide()) {
    Constraints().SetMinWidth(0);
    return;
  }
  int largeur = 1;
  const bool sansSkin = GetKBSkinData() == nullptr;
  for (int i = KBBYes; i <= KBBInfo; ++i)
    if (FBoutons.Contient(static_cast<TKBBDBouton>(i))) largeur += FLargeursBoutons[i] + (sansSkin ? 15 : 0);
  Constraints().SetMinWidth(largeur + Margins().Left() + Margins().Right());
}

void TKBCustomBoiteDeDialogue::AvantAjustement() {
  TKBSkinForm::AvantAjustement();
  DefinirLargeurMinimale();
}

void TKBCustomBoiteDeDialogue::SetBoutonActif(TKBBDBouton ABouton, bool AActif) {
  // Ordinals above KBBInfo would index past the arrays.
  if (ABouton == KBBAucun || ABouton > KBBInfo) return;
  // Kept even when the button does not exist, so that a later SetBoutons creates it in this state.
  FBoutonsActifs[ABouton] = AActif;
  if (FBoutonsCrees[ABouton]) FBoutonsCrees[ABouton]->SetEnabled(AActif);
}

void TKBCustomBoiteDeDialogue::SetEvenementBouton(TKBBDBouton ABouton, TEvenementBouton AEvenement) {
  if (ABouton == KBBAucun || ABouton > KBBInfo) return;
  // Independent of the button's existence, and kept when the row is rebuilt.
  FEvenementsBoutons[ABouton] = std::move(AEvenement);
}

void TKBCustomBoiteDeDialogue::FocaliserBouton(TKBBDBouton ABouton) {
  // The range is tested before the slot is read. The slot of KBBAucun stays null, so it leads to
  // the row.
  TWinControl* cible =
      ABouton <= KBBInfo && FBoutonsCrees[ABouton] ? static_cast<TWinControl*>(FBoutonsCrees[ABouton]) : FPanelBoutons;
  try {
    cible->SetFocus();
  } catch (const Exception&) {
    // A hidden or disabled control keeps the focus where it was.
  }
}

void TKBCustomBoiteDeDialogue::ClicBouton(TComponent& ASender) {
  TKBBDBouton bouton = KBBAucun;
  for (int i = 0; i < kNombreBoutonsDialogue; ++i)
    if (FBoutonsCrees[i] == &ASender) bouton = static_cast<TKBBDBouton>(i);
  // Recorded before the handler runs, so that the handler can already read BoutonClique. KBBInfo
  // is neither recorded nor closes the dialog: it just runs its handler.
  if (bouton != KBBInfo) FBoutonClique = bouton;
  if (FBoutons.Contient(bouton) && FEvenementsBoutons[bouton]) FEvenementsBoutons[bouton](ASender);
  if (bouton != KBBInfo) SysCommand(SC_CLOSE);
}

void TKBCustomBoiteDeDialogue::ToucheEnfoncee(Word& AKey) {
  if (AKey != VK_ESCAPE) return;
  // Escape takes the most cautious answer on offer: Yes, No and Cancel give Cancel (2), Yes and No
  // give No (7). With none of the three, Fermer (1) is recorded even if the row has no such
  // button. The button's handler is not called.
  if (FBoutons.Contient(KBBCancel))
    FBoutonClique = KBBCancel;
  else if (FBoutons.Contient(KBBNoToAll))
    FBoutonClique = KBBNoToAll;
  else if (FBoutons.Contient(KBBNo))
    FBoutonClique = KBBNo;
  else
    FBoutonClique = KBBFermer;
  // Consumed: the form's own Escape would close a second time.
  AKey = 0;
  SysCommand(SC_CLOSE);
}

// --- Size ---

void TKBCustomBoiteDeDialogue::SetTailleControle(int ALargeur, int AHauteur) {
  if (TControl* controle = Controle()) controle->SetBounds(controle->Left(), controle->Top(), ALargeur, AHauteur);
  FTailleContenu = TPoint{ALargeur, AHauteur};
  // Must precede the sizing, which would otherwise measure the control instead of taking the size
  // just stored.
  FLargeurAuto = false;
  AjusterTaille(false);
}

// Chooses the content size in steps: the control's current or fixed size, the measured children
// and caption in automatic mode, the optional minimum, then the control's maximum height. The
// window is then fitted around the result.
void TKBCustomBoiteDeDialogue::AjusterTaille(bool AAvecMinimum) {
  const int bordure = BorderWidth();
  const int rangee = FPanelBoutons->Visible() ? FPanelBoutons->Height() + FPanelBoutons->Margins().Top() : 0;
  TControl* controle = Controle();
  // No control, or one already destroyed: a default area of 300 x 100 at the screen's resolution.
  // At 96 DPI with no border or header and a 36-pixel row, the client area is 300 x 136.
  if (!controle) {
    FTailleContenu = TPoint{0, 0};
    const int dpiEcran = Screen().PixelsPerInch();
    DefinirLargeurCliente(*this, 2 * bordure + EchelleDPI(300, dpiEcran));
    DefinirHauteurCliente(*this, EchelleDPI(100, dpiEcran) + HauteurEntete() + rangee);
    return;
  }
  controle->SetVisible(true);
  TPoint contenu{controle->Width(), controle->Height()};
  if (!FLargeurAuto) contenu = FTailleContenu;
  if (FLargeurAuto) {
    auto* conteneur = dynamic_cast<TWinControl*>(controle);
    // A frame or form is measured by what it contains; an empty one keeps its present size.
    if ((dynamic_cast<TKBCustomFrame*>(controle) || dynamic_cast<TKBCustomForm*>(controle)) &&
        conteneur->ControlCount() > 0)
      contenu = CalculerTailleContenu(conteneur, true);
    // Leaves room for the caption in the title bar. A size fixed by SetTailleControle skips this
    // step.
    contenu.X =
        std::max(contenu.X, Canvas().TextWidth(Caption()) + GetSystemMetricsForDpi(SM_CXMINIMIZED, PixelsPerInch()));
  }
  if (AAvecMinimum) {
    contenu.X = std::max(contenu.X, EchelleDPI(450, PixelsPerInch()));
    contenu.Y = std::max(contenu.Y, EchelleDPI(80, PixelsPerInch()));
  }
  // Applied last, so the control's maximum wins over the minimum: 80 asked with a maximum of 60
  // gives 60. Zero means no maximum.
  if (controle->Constraints().MaxHeight() != 0) contenu.Y = std::min(contenu.Y, controle->Constraints().MaxHeight());
  FTailleContenu = contenu;
  const TMargins& marges = controle->Margins();
  // The border lies inside the client area here: the control starts after it
  // on the left as on the top, and the width given below keeps as much room on
  // its right.
  controle->SetBounds(bordure + marges.Left(), bordure + marges.Top() + HauteurEntete(), contenu.X, contenu.Y);
  // With a border of 3, a content of 450 x 80, margins 5, 10, 5, 5, no header and a 36-pixel row,
  // the client area is 6 + 450 + 10 = 466 by 6 + 80 + 15 + 36 = 137.
  DefinirLargeurCliente(*this, 2 * bordure + contenu.X + marges.Left() + marges.Right());
  DefinirHauteurCliente(*this, 2 * bordure + contenu.Y + marges.Top() + marges.Bottom() + HauteurEntete() + rangee);
}

void TKBCustomBoiteDeDialogue::ApresCreation() {
  TKBSkinForm::ApresCreation();
  SetPosition(poOwnerFormCenter);
  // Done here and not in the constructor, where the virtual HauteurEntete would still be the
  // base's and a descendant's header would not be counted.
  AjusterTaille(false);
}

TModalResult TKBCustomBoiteDeDialogue::ShowModal() {
  // Ties the window to its owner form so that it stays above it.
  if (auto* proprietaire = dynamic_cast<TCustomForm*>(Owner())) SetPopupParent(proprietaire);
  TKBSkinForm::ShowModal();
  // The platform's own result is ignored; FBoutonClique is still KBBAucun, hence 0, if no button
  // or Escape set it.
  return ModalResultDuBouton(FBoutonClique);
}

void TKBCustomBoiteDeDialogue::ChangeScale(int AM, int AD) {
  TKBSkinForm::ChangeScale(AM, AD);
  // MulDiv rounds to the nearest: 3 going from 96 to 144 DPI becomes 5.
  FEpaisseurBordure = MulDiv(FEpaisseurBordure, AM, AD);
}

// --- General dialog ---

TKBBoiteDeDialogueGenerale::TKBBoiteDeDialogueGenerale(TComponent* AOwner, TKBBDBoutons ABoutons, StringView ATitre,
                                                       TControl* AControle)
    : TKBCustomBoiteDeDialogue(AOwner, ABoutons, ATitre, AControle) {
  SetBorderStyle(bsSingle);
}

void TKBBoiteDeDialogueGenerale::Paint() {
  if (BorderStyle() != bsNone) return;
  TCanvas& canvas = Canvas();
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(GetCouleurBordure());
  // A clear brush makes Rectangle draw the outline alone, without filling over the background.
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(ClientRect());
}

TKBCustomBoiteDeDialogue* BoiteDeDialogueDe(TControl* AControle) {
  // The search starts at the parent, so a dialog passed in is not its own answer, and the nearest
  // enclosing dialog wins.
  for (TControl* c = AControle ? AControle->Parent() : nullptr; c; c = c->Parent())
    if (auto* boite = dynamic_cast<TKBCustomBoiteDeDialogue*>(c)) return boite;
  return nullptr;
}

}  // namespace orv
