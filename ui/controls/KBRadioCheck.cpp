/*
 * Builds, measures, paints and operates check boxes and radio buttons whose caption is an HTML
 * document. The caption is turned into HTML source and loaded into the document, then one drawing
 * routine serves both to size the control and to paint it through an off-screen bitmap. That
 * routine also leaves behind the caption rectangle that mouse handling tests. Moving over a link
 * remembers it, and the release then goes to that link, to the HitNode handler or to the control's
 * own action. Mouse, space bar and accelerator meet in ActionUtilisateur; a resulting state change
 * ends in Click, which calls OnClick or, without a handler, the linked action.
 */
#include "ui/controls/KBRadioCheck.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ControlActionLink.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/controls/CurseursNommes.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/Liens.h"
#include "ui/drawing/Polices.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// Remembers the accelerator letter while the caption is escaped.
constexpr char16_t kMarqueAccelerateur = u'\u255A';
constexpr StringView kPoliceCaption = u"Arial";

// The two sets differ by doCalcSize alone. An option added to one belongs in the other too, or the
// painted text would no longer match its measured size.
const TypeDrawOptions kOptionsMesure{doCalcSize, doForceFontSize, doCompactMode, doViewerMode, doDoNotEraseBkg};
const TypeDrawOptions kOptionsPeinture{doForceFontSize, doCompactMode, doViewerMode, doDoNotEraseBkg};

// Right and bottom edges are excluded, so an empty rectangle contains no point.
bool Contient(const TRect& AR, int AX, int AY) {
  return AX >= AR.Left && AX < AR.Right && AY >= AR.Top && AY < AR.Bottom;
}

// Detaches a handler for the life of the guard; it comes back also when the
// call in between raises.
class DetacherEvenement {
public:
  explicit DetacherEvenement(TNotifyEvent& AEvenement) : FEvenement(AEvenement), FGarde(std::move(AEvenement)) {
    // A moved-from function object has no guaranteed value, hence the explicit nullptr.
    FEvenement = nullptr;
  }
  // Overwrites whatever was assigned meanwhile: a handler set during the guard's life is lost. The
  // event must outlive the guard, which holds only a reference to it.
  ~DetacherEvenement() { FEvenement = std::move(FGarde); }
  DetacherEvenement(const DetacherEvenement&) = delete;
  DetacherEvenement& operator=(const DetacherEvenement&) = delete;

private:
  TNotifyEvent& FEvenement;
  TNotifyEvent FGarde;
};

}  // namespace

// HTML captions pass through untouched. In plain text the first single "&" marks the accelerator,
// "&&" stands for one "&", and other single ones are dropped: "R&D && &Co" shows as "RD & Co" with
// the D underlined.
String SourceCaptionHtml(StringView ACaption, bool AHTMLCaption) {
  if (AHTMLCaption) return String(ACaption);
  String texte(ACaption);
  bool marque = false;
  size_t i = 0;
  while (i < texte.size()) {
    if (texte[i] != u'&') {
      ++i;
      continue;
    }
    // A trailing "&" has no letter to underline, so it goes.
    if (i + 1 == texte.size()) {
      texte.erase(i, 1);
      break;
    }
    if (texte[i + 1] == u'&') {
      texte.erase(i, 1);
      // Steps over the "&" that was kept; read again, it would pass for an accelerator.
      ++i;
    } else if (!marque) {
      texte[i] = kMarqueAccelerateur;
      marque = true;
      ++i;
    } else {
      // The index stays put, since the erasure has moved the next character to this position.
      texte.erase(i, 1);
    }
  }
  // Escaping comes before the underline is inserted; the other way round, the span's own tags
  // would be escaped and shown as text.
  texte = EncoderEnHtmlAvecSautsDeLigne(texte);
  const size_t position = texte.find(kMarqueAccelerateur);
  if (position != String::npos) {
    // The letter after the mark, escaped: an entity is underlined whole; a
    // line break is no letter, the mark just goes.
    size_t fin = position + 1;
    // For a caption "&<" the text is now the mark followed by "&lt;": the mark is at 0, the
    // semicolon at 4, so fin becomes 5 and the four characters of the entity are underlined
    // together.
    if (fin < texte.size() && texte[fin] == u'&') {
      const size_t pointVirgule = texte.find(u';', fin);
      fin = pointVirgule == String::npos ? fin + 1 : pointVirgule + 1;
    } else if (fin < texte.size() && texte[fin] != u'<') {
      ++fin;
    }
    const StringView lettre = StringView(texte).substr(position + 1, fin - position - 1);
    const String souligne =
        lettre.empty() ? String() : Format(u"<span style=\"text-decoration: underline;\">%s</span>", {lettre});
    texte.replace(position, fin - position, souligne);
  }
  // The pre element keeps runs of spaces as typed. Even an empty plain caption yields this
  // wrapper, so only an HTML caption can give an empty source.
  return Format(u"<pre style=\"font-family: %s;\">%s</pre>", {kPoliceCaption, StringView(texte)});
}

// --- TKBCaseLegendeHtml ---

TKBCaseLegendeHtml::TKBCaseLegendeHtml(TComponent* AOwner)
    : TCustomControl(AOwner),
      FTailleCible(this),
      FDocument(std::make_unique<THtmlDocument>()),
      FBitmap(std::make_unique<TBitmap>()) {
  // The control tells a click from a click on a link itself, on release.
  TControlStyle style = ControlStyle();
  style.Exclure(csClickEvents);
  SetControlStyle(style);
  FLienAction =
      std::make_unique<TControlActionLink>(*this, [this](const TCustomAction& AAction) { AppliquerAction(AAction); });
  InitialiserPoliceStandard(&Font());
  PreparerControleFenetre(this, {seClient});
  SetBounds(Left(), Top(), 17, 17);
  // Left equals Right, so no point falls in the caption until a first layout has set the real
  // rectangle.
  FRectCaption = TRect{17, 0, 17, Height()};
  SetParentColor(true);
  SetParentFont(false);
  FDocument->SetDocMargin(0);
  FDocument->SetLineSpacing(lsMemo);
}

TKBCaseLegendeHtml::~TKBCaseLegendeHtml() = default;

// The order matters: the document must hold the new text before AjusterTaille measures it.
void TKBCaseLegendeHtml::SetCaption(StringView AValue) {
  if (AValue == FCaption) return;
  FCaption = String(AValue);
  ChargerCaption();
  AjusterTaille();
  Invalidate();
}

// Reloads even when the value is unchanged, because the same caption text is read differently in
// each mode.
void TKBCaseLegendeHtml::SetHTMLCaption(bool AValue) {
  FHTMLCaption = AValue;
  ChargerCaption();
  AjusterTaille();
  Invalidate();
}

void TKBCaseLegendeHtml::SetAlignment(TAlignment AValue) {
  if (AValue == FAlignment) return;
  FAlignment = AValue;
  AjusterTaille();
  Invalidate();
}

void TKBCaseLegendeHtml::SetWordWrap(bool AValue) {
  if (AValue == FWordWrap) return;
  FWordWrap = AValue;
  AjusterTaille();
  Invalidate();
}

void TKBCaseLegendeHtml::SetAutoSize(bool AValue) {
  if (AValue == FAutoSize) return;
  FAutoSize = AValue;
  // Switching it off leaves the control at its present size.
  if (AValue) AjusterTaille();
}

// A width of 0 stands for no target: measuring then uses the room left in the parent.
void TKBCaseLegendeHtml::SetTargetWidth(int32_t AValue) {
  FTailleCible.SetLargeur(AValue);
  AjusterTaille();
}

void TKBCaseLegendeHtml::SetTargetHeight(int32_t AValue) {
  FTailleCible.SetHauteur(AValue);
  AjusterTaille();
}

TBasicAction* TKBCaseLegendeHtml::Action() const { return FLienAction->Action(); }

void TKBCaseLegendeHtml::SetAction(TBasicAction* AAction) { FLienAction->SetAction(AAction); }

void TKBCaseLegendeHtml::AppliquerAction(const TCustomAction& AAction) {
  SetCaption(AAction.Caption());
  // In the check box CocherSansClic stores the state without calling Click; a state coming from
  // the action would otherwise execute that action again.
  CocherSansClic(AAction.Checked());
}

// The link is executed from here only when OnClick is empty. Detaching OnClick therefore does not
// stop Click: it sends it to the action.
void TKBCaseLegendeHtml::Click() {
  if (OnClick)
    TCustomControl::Click();
  else
    FLienAction->Execute();
}

void TKBCaseLegendeHtml::ChargerCaption() {
  // The remembered link is a node of the document about to be replaced, so it is forgotten before
  // the load.
  FLienMemorise = nullptr;
  FDocument->SetHTMLString(SourceCaptionHtml(FCaption, FHTMLCaption));
  FDocument->SetDocMargin(0);
  FDocument->SetLineSpacing(lsMemo);
}

// Takes the snapshot that the drawing routine reads. It must run before each drawing, and not from
// the base constructor, where the derived EtatValeur cannot be reached yet.
void TKBCaseLegendeHtml::MettreAJourEtat() {
  bool coche = false, grise = false;
  EtatValeur(coche, grise);
  FEtat.Coche = coche;
  FEtat.Grise = grise;
  FEtat.Actif = Enabled();
  FEtat.Survol = false;
  FEtat.NoirSurBlanc = false;
  FEtat.Genre = EstRadio() ? 1 : 0;
  FFocalise = Focused();
}

void TKBCaseLegendeHtml::AjusterTaille() {
  // Without a parent there is nothing to lay out (nor, while the control is
  // built, a value to read).
  if (ComponentState().Contient(csDestroying) || !Parent()) return;
  MettreAJourEtat();
  // With automatic sizing off this is no measuring pass: the control keeps its size and the
  // routine draws into the bitmap, which still refreshes the rectangles.
  DessinerCaseOuRadio(FBitmap->Canvas(), FAutoSize);
}

// With AMesure it lays out the caption and resizes the control without painting; without it, it
// paints at the current size. Both ways refresh FRectCase and FRectCaption. It does nothing while
// properties are being read, which is why Loaded measures again.
void TKBCaseLegendeHtml::DessinerCaseOuRadio(TCanvas& ACanvas, bool AMesure) {
  const TComponentState etat = ComponentState();
  if (etat.Contient(csReading) || etat.Contient(csDestroying) || !Parent()) return;
  const int32_t dpi = DPICourant();
  const auto E = [dpi](int32_t AX) { return EchelleDPI(AX, dpi); };
  // At 96 DPI the check box takes 11 + 5 and the radio button 12 + 4, so both captions start at 16
  // and line up when the controls are stacked.
  const int32_t B = EstRadio() ? E(12) : E(11);
  const int32_t g = EstRadio() ? E(4) : E(5);
  const int32_t M = E(17);
  const TWinControl& parent = *Parent();
  const TSize P = parent.HandleAllocated() ? TSize{parent.ClientWidth(), parent.ClientHeight()}
                                           : TSize{parent.Width(), parent.Height()};

  int32_t W = 0;
  if (Align() == alTop || Align() == alBottom) {
    if (HandleAllocated()) {
      W = Width();
    } else {
      // Before the handle exists the alignment may not have been applied, so the width is worked
      // out from the parent: 300 wide, padding of 5 and margins of 3 on each side give 300 - 10 -
      // 6 = 284.
      W = P.cx - parent.Padding().Left() - parent.Padding().Right();
      if (AlignWithMargins()) W -= Margins().Left() + Margins().Right();
    }
  } else if (!AMesure) {
    W = Width();
  } else {
    // Without a target, the room up to the parent's right edge, but no less than the present
    // width: parent 200, Left 20, no padding and Width 50 give 180.
    W = TargetWidth() != 0 ? TargetWidth() : std::max(Width(), P.cx - Left() - parent.Padding().Right());
  }
  int32_t H = 0;
  if (Align() == alLeft || Align() == alRight) {
    if (HandleAllocated()) {
      H = Height();
    } else {
      H = P.cy - parent.Padding().Top() - parent.Padding().Bottom();
      if (AlignWithMargins()) H -= Margins().Top() + Margins().Bottom();
    }
  } else if (!AMesure) {
    H = Height();
  } else {
    H = TargetHeight() != 0 ? TargetHeight() : std::max(Height(), P.cy - Top() - parent.Padding().Bottom());
  }

  ACanvas.SetFont(Font());
  // Without word wrap the layout gets a width no ordinary line should fill: 40 characters of
  // source at a font height of 13 allow 520 pixels. The height is made positive because a font's
  // Height is usually negative.
  const int32_t longueurSource = static_cast<int32_t>(FDocument->HTMLString().size());
  TRect L =
      FWordWrap ? TRect{0, 0, W, H} : TRect{0, 0, std::max(W, longueurSource * std::abs(ACanvas.Font().Height())), M};
  const TColor fond = Color();
  FDocument->SetColorFont(Font().Color());
  FDocument->SetColorBack(fond);
  FDocument->SetDefaultFont(Font().Name(), Font().Size(), Font().Style());

  TRect rectCase{0, 0, B, 0};
  // The text starts after the box and its gap. The call below then replaces L with the rectangle
  // the text really takes.
  L.Left = B + g;
  TypeDrawErrors erreurs;
  L = FDocument->Draw(ACanvas, L, kOptionsMesure, erreurs);

  const bool sourceVide = FDocument->HTMLString().empty();
  if (AMesure) {
    const int32_t largeur = sourceVide ? B : L.Right + E(2);
    const int32_t hauteur = std::max(M, 2 * E(E(1)) + L.Bottom);
    // An aligned control sets only the dimension its alignment leaves free; the other belongs to
    // the parent.
    switch (Align()) {
      case alTop:
      case alBottom: SetHeight(hauteur); break;
      case alLeft:
      case alRight: SetWidth(largeur); break;
      case alClient: break;
      case alNone: SetBounds(Left(), Top(), largeur, hauteur); break;
    }
  }
  // The caption's rectangle has a small margin around the text: at 96 DPI a text at {16, 0, 80,
  // 14} gives {14, 1, 82, 15}. An empty source gives zero width, hence no focus frame and no hit.
  TRect C = sourceVide ? TRect{L.Left, E(1), L.Left, L.Bottom + E(1)}
                       : TRect{L.Left - E(2), E(1), L.Right + E(2), L.Bottom + E(1)};
  // Here the text goes left and the box to the right edge. Width() must be read after the resize
  // above: a control 82 wide with a box of 11 puts the box at 71 to 82 and that same caption at 0
  // to 68.
  if (FAlignment == taLeftJustify) {
    rectCase.Left = Width() - B;
    rectCase.Right = Width();
    C = TRect{0, C.Top, C.Width(), C.Bottom};
  }

  if (!AMesure && (Visible() || etat.Contient(csDesigning))) {
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(fond);
    // The bitmap is reused from one paint to the next, so the former drawing must be covered
    // first.
    ACanvas.FillRect(ACanvas.ClipRect());
    // Centres the box on the first line of text, not on the whole caption. With C.Top 1, a box of
    // 11 and a text height of 14, the top is 1 + 1 = 2; a box much taller than the text stops at
    // 0.
    rectCase.Top = std::max(0, C.Top - (B - ACanvas.TextHeight(u"0")) / 2);
    rectCase.Bottom = rectCase.Top + B;
    {
      // The inner block ends the GDI+ object's life before the document draws on the same canvas,
      // as GDI and GDI+ output should not be interleaved on one device context.
      const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(ACanvas);
      if (EstRadio())
        DessinerBoutonRadio(*graphics, ACanvas, rectCase, FEtat);
      else
        DessinerCaseACocher(*graphics, ACanvas, rectCase, FEtat);
    }
    FDocument->SetVCLEnabled(FEtat.Actif);
    FDocument->Draw(ACanvas, C, kOptionsPeinture, erreurs);
    if (FFocalise && C.Width() > 0 && C.Height() > 0) {
      // A dotted frame, one pixel in two, in the text's colour.
      const TColor couleur = Font().Color();
      for (int x = C.Left; x < C.Right; x += 2) {
        ACanvas.SetPixels(x, C.Top, couleur);
        ACanvas.SetPixels(x, C.Bottom - 1, couleur);
      }
      for (int y = C.Top; y < C.Bottom; y += 2) {
        ACanvas.SetPixels(C.Left, y, couleur);
        ACanvas.SetPixels(C.Right - 1, y, couleur);
      }
    }
  }
  // Kept for the mouse methods. After a pass that did not paint, the box's rectangle has no
  // height, since its top and bottom are set only when painting.
  FRectCase = rectCase;
  FRectCaption = C;
}

void TKBCaseLegendeHtml::Paint() {
  MettreAJourEtat();
  // At least one pixel each way, so that a control shrunk to nothing still has a bitmap to draw
  // on.
  FBitmap->SetSize(std::max(1, Width()), std::max(1, Height()));
  DessinerCaseOuRadio(FBitmap->Canvas(), false);
  Canvas().Draw(0, 0, *FBitmap);
}

void TKBCaseLegendeHtml::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  // Measuring is skipped as long as there is no parent, so it is caught up here.
  if (AParent) AjusterTaille();
}

void TKBCaseLegendeHtml::Loaded() {
  TCustomControl::Loaded();
  AjusterTaille();
}

void TKBCaseLegendeHtml::ChangeScale(int AM, int AD) {
  TCustomControl::ChangeScale(AM, AD);
  AjusterTaille();
}

void TKBCaseLegendeHtml::FontChanged() {
  TCustomControl::FontChanged();
  // The document is read again in the new font.
  const String source = FDocument->HTMLString();
  FLienMemorise = nullptr;
  // The source was copied beforehand because the reset discards the document's content; the link
  // is forgotten for the same reason.
  FDocument->Reset();
  FDocument->SetHTMLString(source);
  FDocument->SetDocMargin(0);
  FDocument->SetLineSpacing(lsMemo);
  AjusterTaille();
  Invalidate();
}

void TKBCaseLegendeHtml::ColorChanged() {
  TCustomControl::ColorChanged();
  Invalidate();
}

void TKBCaseLegendeHtml::EnabledChanged() {
  TCustomControl::EnabledChanged();
  // Repainting is enough: Paint reads the enabled and focus states afresh.
  Invalidate();
}

void TKBCaseLegendeHtml::FocusRecu() {
  TCustomControl::FocusRecu();
  Invalidate();
}

void TKBCaseLegendeHtml::FocusPerdu() {
  TCustomControl::FocusPerdu();
  // Otherwise a space pressed here and released after the focus came back would still count as a
  // click.
  FEspaceEnfonce = false;
  Invalidate();
}

// --- Mouse and keys ---

bool TKBCaseLegendeHtml::DeclencherHitNode(TShiftState AShift, int AX, int AY, const THitNodeEvent& AEvenement) {
  // The answer tells whether the event was used. No handler, or nothing under the point, gives
  // false, so a left release goes on to act on the control.
  if (!AEvenement) return false;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLigne;
  FDocument->GetContentsAt(TPoint{AX, AY}, blocs, enLigne);
  if (blocs.empty() && enLigne.empty()) return false;
  return AEvenement(*this, AShift, blocs, enLigne);
}

void TKBCaseLegendeHtml::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TCustomControl::MouseDown(AButton, AShift, AX, AY);
  // Noted for every button, since TraiterClicCaption compares press and release for all of them.
  FPointAppui = TPoint{AX, AY};
  if (AButton == mbLeft) {
    FAppuiGauche = true;
    // A button takes the focus when pressed, as the user expects.
    if (CanFocus() && !Focused()) SetFocus();
  }
  DeclencherHitNode(AShift, AX, AY, HitNodeMouseDown);
}

void TKBCaseLegendeHtml::MouseMove(TShiftState AShift, int AX, int AY) {
  TCustomControl::MouseMove(AShift, AX, AY);
  SurvolerCaption(AShift, AX, AY);
}

void TKBCaseLegendeHtml::SurvolerCaption(TShiftState AShift, int AX, int AY) {
  THtmlContent* noeud = nullptr;
  if (Contient(FRectCaption, AX, AY) && FDocument->HitTest(AX, AY, noeud) && noeud) {
    if (!noeud->URL().empty()) {
      // The node hit may be an element inside the link; the enclosing anchor is preferred, and the
      // node itself serves when there is none.
      THtmlInLine* lien = THtmlDocument::GetAHrefParent(noeud);
      FLienMemorise = lien ? lien : dynamic_cast<THtmlInLine*>(noeud);
      SetCursor(crCurseurClic);
      return;
    }
    if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(noeud); enLigne && enLigne->InLineType() == hiInput) {
      SetCursor(crCurseurClic);
      return;
    }
  }
  FLienMemorise = nullptr;
  SetCursor(crDefault);
  DeclencherHitNode(AShift, AX, AY, HitNodeMouseMove);
}

// True means the caption used the click and the control must not change its state.
bool TKBCaseLegendeHtml::TraiterClicCaption(int AX, int AY, TShiftState AShift) {
  if (!Contient(FRectCaption, AX, AY)) return false;
  // A release too far from the press is no click on the caption: with a system value of 4, a shift
  // of 4 still counts and 5 does not. The answer is then false, so a left release inside the
  // control still acts on it.
  if (std::abs(AX - FPointAppui.X) > GetSystemMetrics(SM_CXDOUBLECLK) ||
      std::abs(AY - FPointAppui.Y) > GetSystemMetrics(SM_CYDOUBLECLK))
    return false;
  if (FLienMemorise && AShift.Contient(ssLeft)) {
    bool executer = true, cocher = false;
    // The handler can refuse the opening, or ask through cocher that the click also act on the
    // control. It may also change the caption, which clears the remembered link, hence the second
    // test before opening.
    if (OnBeforeBrowse) OnBeforeBrowse(*this, *FLienMemorise, executer, cocher);
    // Only web and mail addresses: a caption's text cannot start a program.
    if (executer && FLienMemorise) OuvrirLienFiltre(FLienMemorise->URL());
    return !cocher;
  }
  return DeclencherHitNode(AShift, AX, AY, HitNodeMouseUp);
}

void TKBCaseLegendeHtml::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  const bool clic = AButton == mbLeft && FAppuiGauche;
  if (AButton == mbLeft) FAppuiGauche = false;
  // The inherited call may run a handler that frees the control; the token tells so, and no member
  // may be touched once it has expired.
  const std::weak_ptr<const bool> vie = JetonVie();
  TCustomControl::MouseUp(AButton, AShift, AX, AY);
  if (vie.expired()) return;
  if (clic) {
    // The button's click: a release inside the control, unless the caption
    // used it.
    if (!Contient(ClientRect(), AX, AY) || !Enabled()) return;
    // ssLeft is passed explicitly because the shift state of a release no longer includes the
    // button just released, and links open only with it.
    if (TraiterClicCaption(AX, AY, TShiftState{ssLeft})) return;
    ActionUtilisateur();
  } else if (AButton != mbLeft) {
    // Other buttons may reach the caption but do not change the control's state.
    TraiterClicCaption(AX, AY, AShift);
  }
}

void TKBCaseLegendeHtml::KeyDown(Word& AKey, TShiftState AShift) {
  TCustomControl::KeyDown(AKey, AShift);
  // The press only arms the control; the action comes on release, so key repeat does not toggle it
  // again and again.
  if (AKey == VK_SPACE && !AShift.Contient(ssAlt) && !AShift.Contient(ssCtrl)) FEspaceEnfonce = true;
}

void TKBCaseLegendeHtml::KeyUp(Word& AKey, TShiftState AShift) {
  TCustomControl::KeyUp(AKey, AShift);
  // A release whose press went to another control is ignored.
  if (AKey == VK_SPACE && FEspaceEnfonce) {
    FEspaceEnfonce = false;
    if (Enabled()) ActionUtilisateur();
  }
}

bool TKBCaseLegendeHtml::TraiterAccelerateur(Word AKey) {
  // An HTML caption has no accelerator: its "&" start entities.
  if (FHTMLCaption || !IsAccel(AKey, FCaption) || !CanFocus()) return false;
  SetFocus();
  // Acts only if the focus really came, but the key counts as handled either way.
  if (Focused()) ActionUtilisateur();
  return true;
}

int TKBCaseLegendeHtml::HintShow(THintInfo& AHintInfo) {
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLigne;
  FDocument->GetContentsAt(AHintInfo.CursorPos, blocs, enLigne);
  String titre;
  // Inline elements come before blocks, being the more precise ones. If none has a title, the
  // control's ordinary hint stays.
  for (const THtmlInLine* noeud : enLigne) {
    titre = noeud->Title();
    if (!titre.empty()) break;
  }
  if (titre.empty()) {
    for (const THtmlBlock* noeud : blocs) {
      titre = noeud->Title();
      if (!titre.empty()) break;
    }
  }
  if (!titre.empty()) {
    AHintInfo.HintStr = titre;
    // Another element under the cursor gets its own hint.
    AHintInfo.ReshowTimeout = 300;
  }
  return TCustomControl::HintShow(AHintInfo);
}

// --- TKBCustomCheckBox ---

TKBCustomCheckBox::TKBCustomCheckBox(TComponent* AOwner) : TKBCaseLegendeHtml(AOwner) {
  SetTabStop(true);
  // Called here because EtatValeur resolves to this class only once the base part is built.
  MettreAJourEtat();
}

// Every real change clicks, also one made by code. The state is stored first, so a handler reads
// the new value, and setting the same value again stops at the first test.
void TKBCustomCheckBox::SetState(TCheckBoxState AValue) {
  if (AValue == FState) return;
  FState = AValue;
  MettreAJourEtat();
  Invalidate();
  Click();
}

void TKBCustomCheckBox::SetCheckedSansEvenement(bool AValeur) {
  // Holds back OnClick alone: a change still reaches Click, which then turns to the linked action.
  DetacherEvenement garde(OnClick);
  SetState(AValeur ? cbChecked : cbUnchecked);
}

void TKBCustomCheckBox::CocherSansClic(bool AValeur) {
  FState = AValeur ? cbChecked : cbUnchecked;
  MettreAJourEtat();
  Invalidate();
}

void TKBCustomCheckBox::EtatValeur(bool& ACoche, bool& AGrise) const {
  // The grayed state counts as checked as well.
  ACoche = FState != cbUnchecked;
  AGrise = FState == cbGrayed;
}

void TKBCustomCheckBox::ActionUtilisateur() {
  switch (FState) {
    // With the third state allowed the cycle is unchecked, grayed, checked, unchecked. A grayed
    // state set by code goes to checked even when it is not allowed.
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

// --- TKBRadioButton ---

TKBRadioButton::TKBRadioButton(TComponent* AOwner) : TKBCaseLegendeHtml(AOwner) { MettreAJourEtat(); }

void TKBRadioButton::SetChecked(bool AValue) {
  if (AValue == FChecked) return;
  FChecked = AValue;
  // The tab stop follows the check, so the Tab key enters the group at its checked button.
  SetTabStop(AValue);
  MettreAJourEtat();
  Invalidate();
  // Only checking touches the group and clicks: an unchecked radio button
  // that clicked would check itself again.
  if (!AValue) return;
  if (TWinControl* parent = Parent()) {
    // The group is the set of radio buttons with the same parent and the same FGroupeIndex.
    // Unchecking a sibling returns before this loop, so the calls do not chase each other.
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* autre = dynamic_cast<TKBRadioButton*>(parent->Controls(i));
      if (!autre || autre == this || autre->FGroupeIndex != FGroupeIndex) continue;
      // The sibling's action is unchecked along with it, or the two would disagree. If that
      // already unchecked the button, the call after it returns at once.
      if (auto* action = dynamic_cast<TCustomAction*>(autre->Action()); action && action->AutoCheck())
        action->SetChecked(false);
      autre->SetChecked(false);
    }
  }
  // Click checks the button in turn, but finds it already checked and goes straight on to the
  // event, so one change gives one click.
  if (!FSilencieux) Click();
}

void TKBRadioButton::SetCheckedSansEvenement(bool AValeur) {
  // The former value is restored rather than false, so a nested call does not end the silence of
  // the outer one.
  const bool avant = FSilencieux;
  FSilencieux = true;
  struct Fin {
    bool& Drapeau;
    bool Valeur;
    ~Fin() { Drapeau = Valeur; }
  } fin{FSilencieux, avant};
  SetChecked(AValeur);
}

void TKBRadioButton::CocherSansOnClick(bool AValeur) {
  // Unlike SetCheckedSansEvenement, this lets Click run: without a handler it executes the linked
  // action.
  DetacherEvenement garde(OnClick);
  SetChecked(AValeur);
}

void TKBRadioButton::EtatValeur(bool& ACoche, bool& AGrise) const {
  ACoche = FChecked;
  AGrise = false;
}

void TKBRadioButton::Click() {
  // A click can only check. Called on an unchecked button, it checks it and clears its siblings
  // silently, so the event below is raised once.
  SetCheckedSansEvenement(true);
  TKBCaseLegendeHtml::Click();
}

// For callers that hold only the base class. The guard covers OnClick and nothing else the change
// may set off.
void CocherSansEvenement(TKBCaseLegendeHtml& ACase, bool AValeur) {
  DetacherEvenement garde(ACase.OnClick);
  ACase.SetChecked(AValeur);
}

}  // namespace orv
