/*
 * Runs a panel that keeps and draws its own caption, takes its colours from skin data and follows
 * files dragged over it. The skin data is initialised late, when a parent is set or the background
 * is first erased. A resize raises one event at once and arms a timer, which raises the second
 * when the burst ends. During a drag, entering settles whether a drop can be accepted, and each
 * move recomputes the veil. The veil's rectangle and colour live in fields that painting reads, so
 * they must be set before a repaint.
 */
#include "ui/controls/KBSkinPanel.h"

#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// The post-resize timer waits for the end of a burst of resizes: one
// millisecond lets the pending resizes of the burst come first.
constexpr unsigned kDelaiPostResize = 1;

// Only the all-zero rectangle counts as empty: (5, 5, 5, 9) has no width but is still taken as a
// veil.
constexpr bool RectVide(const TRect& ARect) { return ARect == TRect{}; }

// Neither being read, destroyed nor designed.
bool EtatOrdinaire(TComponentState AEtat) {
  for (TComponentStateFlag f : {csLoading, csReading, csDestroying, csDesigning})
    if (AEtat.Contient(f)) return false;
  return true;
}

}  // namespace

// The lambda looks up OnPostInitSkinData when it is called, so a handler assigned after
// construction is still reached. Enabling is not passed on to the descendants until
// FGestionActivation is turned on.
TKBCustomSkinPanel::TKBCustomSkinPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  FGestionActivation = false;
  FTransmetteurActivation = std::make_unique<TKBTransmetteurActivation>(this);
  FKBSkinInformations = std::make_unique<TKBCustomSkinnable>(this);
  FKBSkinInformations->SetOnInitialiseSkinData([this](TKBSkinData* ASkinData) { DoPostInitSkinData(ASkinData); });
  OnPostInitSkinData = nullptr;
  PreparerControleFenetre(this, {});
  InitialiserPoliceStandard(&Font());
  SetColor(GetCouleurFond());
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  SetBevelWidth(1);
  SetBorderStyle(bsNone);
  SetBorderWidth(0);
  SetParentFont(false);
  SetShowCaption(false);
  SetParentColor(true);
  TCustomPanel::SetCaption(u"");
  FCaption.clear();
  FLabelRect = TRect{};
  // After the font's initialisation, which is no font change of the user's.
  FCaptionFormat = pcfDefault;
}

// The helpers go while the panel is still whole, since the timer and skin callbacks hold its
// address. The forwarding methods test their pointer, so a call arriving after a reset does
// nothing or answers a default.
TKBCustomSkinPanel::~TKBCustomSkinPanel() {
  FToast.Liberer();
  FTimerPostResize.reset();
  FKBSkinInformations.reset();
  FTransmetteurActivation.reset();
}

void TKBCustomSkinPanel::SetCaption(StringView AValue) {
  // The inherited caption is emptied on every call, even when the text is unchanged: the text is
  // held in FCaption and drawn by Paint, and must not be drawn twice.
  TCustomPanel::SetCaption(u"");
  // A value equal to the component's name is ignored, so naming the panel does not make its name
  // appear as caption.
  if (AValue == FCaption || (!Name().empty() && AValue == Name())) return;
  FCaption = String(AValue);
  Invalidate();
}

void TKBCustomSkinPanel::SetCaptionFormat(TypePCaptionFormat AValue) {
  FCaptionFormat = AValue;
  Invalidate();
}

void TKBCustomSkinPanel::FontChanged() {
  // Any font change turns the format to customized, so a caller wanting a predefined format must
  // set it after the font. It is set before the inherited call, so what that call triggers sees
  // the new format.
  FCaptionFormat = pcfCustomized;
  TCustomPanel::FontChanged();
}

void TKBCustomSkinPanel::CreateWnd() {
  TCustomPanel::CreateWnd();
  // A window can be destroyed and created again during the panel's life; the font copy and
  // ApresCreationFenetre run for the first one only.
  if (FFenetreCreee) return;
  FFenetreCreee = true;
  Canvas().Font().Assign(Font());
  ApresCreationFenetre();
}

void TKBCustomSkinPanel::SetParent(TWinControl* AParent) {
  TCustomPanel::SetParent(AParent);
  // While the panel is loading, being destroyed or designed, the skin is left alone; the first
  // background erase initialises it if it is still needed.
  if (EtatOrdinaire(ComponentState()) && FKBSkinInformations) FKBSkinInformations->InitSiNecessaire();
}

bool TKBCustomSkinPanel::EffacerArrierePlan(TCanvas& ACanvas) {
  // Must precede the inherited erase, so that the first background is already painted with the
  // skin's data.
  InitSkinSiNecessaire();
  return TCustomPanel::EffacerArrierePlan(ACanvas);
}

void TKBCustomSkinPanel::InitSkinSiNecessaire() {
  if (FKBSkinInformations && !FKBSkinInformations->IsInitialized()) FKBSkinInformations->Init();
}

void TKBCustomSkinPanel::EnabledChanged() {
  TCustomPanel::EnabledChanged();
  if (FGestionActivation && FTransmetteurActivation) FTransmetteurActivation->MAJActivationDesDescandants(Enabled());
}

void TKBCustomSkinPanel::DoPostInitSkinData(TKBSkinData* ASkinData) {
  if (OnPostInitSkinData && ASkinData) OnPostInitSkinData(*ASkinData);
}

// --- Resizes ---

void TKBCustomSkinPanel::Resize() {
  const bool enLecture = ComponentState().Contient(csLoading);
  // Raised for each resize of a burst, unlike DoPostResize. While loading, neither event is raised
  // and no timer is armed.
  if (!enLecture) DoPreResize();
  TCustomPanel::Resize();
  if (enLecture) return;
  if (!FTimerPostResize)
    FTimerPostResize = MinuterieArretee(kDelaiPostResize, [this](TComponent&) { FinRedimensionnement(); });
  // Stopping then starting restarts the delay: three resizes arriving before it expires give three
  // DoPreResize and one DoPostResize.
  FTimerPostResize->SetEnabled(false);
  FTimerPostResize->SetEnabled(true);
}

void TKBCustomSkinPanel::FinRedimensionnement() {
  // The timer is stopped before the handler runs, so that it fires once and a handler that resizes
  // the panel can arm it again.
  FTimerPostResize->SetEnabled(false);
  DoPostResize();
}

void TKBCustomSkinPanel::VisibleChanged() {
  TCustomPanel::VisibleChanged();
  // A panel shown with a post-resize still pending gets it now rather than after the delay. Hiding
  // leaves the timer running.
  if (Visible() && FTimerPostResize && FTimerPostResize->Enabled()) FinRedimensionnement();
}

void TKBCustomSkinPanel::DoPreResize() {
  if (OnPreResize) OnPreResize(*this);
}

void TKBCustomSkinPanel::DoPostResize() {
  if (OnPostResize) OnPostResize(*this);
  // The caption is placed within the client rectangle, so a new size moves it; without a caption
  // no repaint is asked for here.
  if (ShowCaption()) Invalidate();
}

// --- Toast ---

void TKBCustomSkinPanel::AfficherToast(uint8_t AGenre, StringView ATexte, bool AEnBas) {
  FToast.Afficher(AGenre, ATexte, AEnBas);
}

void TKBCustomSkinPanel::AfficherToastTemporaire(uint8_t AGenre, StringView ATexte, bool AEnBas, int32_t ADelai) {
  FToast.AfficherTemporaire(AGenre, ATexte, AEnBas, ADelai);
}

void TKBCustomSkinPanel::MasquerToast() { FToast.Masquer(); }

bool TKBCustomSkinPanel::ToastVisible() { return FToast.Visible(); }

// --- Debugging ---

std::unique_ptr<TypeDicoDebug> TKBCustomSkinPanel::GetInfosDebug() {
  auto dico = std::make_unique<TypeDicoDebug>();
  if (!FKBSkinInformations)
    dico->Ajouter(dgErreur, FormaterErreurDebug(u"KBSkinInformations NIL"));
  else if (!FKBSkinInformations->GetKBSkinData())
    dico->Ajouter(dgErreur, FormaterErreurDebug(u"KBSkinInformations.KBSkinData NIL"));
  else
    dico->Ajouter(dgInfos,
                  Format(u"<div>JeuCouleur: %s</div>", {FKBSkinInformations->GetKBSkinData()->JeuCouleurs().Nom}));
  // This is the rectangle of the last paint, so it can lag behind a caption or size changed since.
  if (ShowCaption()) dico->Ajouter(dgInfos, u"LabelRect: " + RectEnChaine(FLabelRect));
  return dico;
}

std::unique_ptr<TDbgCommandList> TKBCustomSkinPanel::GetCommandesDebug() {
  auto liste = std::make_unique<TDbgCommandList>();
  // One handler serves both commands, the tag carrying the value: 1 shows the caption, 0 hides it.
  // It captures the panel, which must outlive the list.
  const auto montrer = [this](const TDbgCommand& ACmd) { SetShowCaption(ACmd.Tag > 0); };
  liste->AjouterCommande(u"ShowCaption := True", montrer, 1);
  liste->AjouterCommande(u"ShowCaption := False", montrer, 0);
  return liste;
}

// --- Interfaces forwarded ---

TNotifyEvent TKBCustomSkinPanel::GetSurActivation() {
  return FTransmetteurActivation ? FTransmetteurActivation->GetSurActivation() : TNotifyEvent();
}

void TKBCustomSkinPanel::SetSurActivation(TNotifyEvent AEvent) {
  if (FTransmetteurActivation) FTransmetteurActivation->SetSurActivation(std::move(AEvent));
}

void TKBCustomSkinPanel::MAJActivationDesDescandants(bool AActivation) {
  if (FTransmetteurActivation) FTransmetteurActivation->MAJActivationDesDescandants(AActivation);
}

TKBSkinData* TKBCustomSkinPanel::GetKBSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetKBSkinData() : nullptr;
}

void TKBCustomSkinPanel::SetKBSkinData(TKBSkinData* ASkinData) {
  if (FKBSkinInformations) FKBSkinInformations->SetKBSkinData(ASkinData);
}

bool TKBCustomSkinPanel::IsInitialized() { return TKBCustomSkinnable::EstInitialise(FKBSkinInformations.get()); }

TEventInitSkinData TKBCustomSkinPanel::GetOnInitialiseSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetOnInitialiseSkinData() : TEventInitSkinData();
}

void TKBCustomSkinPanel::SetOnInitialiseSkinData(TEventInitSkinData AEvent) {
  if (FKBSkinInformations) FKBSkinInformations->SetOnInitialiseSkinData(std::move(AEvent));
}

bool TKBCustomSkinPanel::GetUseSkinFont() { return FKBSkinInformations && FKBSkinInformations->GetUseSkinFont(); }

void TKBCustomSkinPanel::SetUseSkinFont(bool AValue) {
  if (FKBSkinInformations) FKBSkinInformations->SetUseSkinFont(AValue);
}

void TKBCustomSkinPanel::ResetSkinData(bool ATraiteControleFils) {
  if (FKBSkinInformations) FKBSkinInformations->ResetSkinData(ATraiteControleFils);
}

// --- Painting ---

void TKBCustomSkinPanel::Paint() {
  TCustomPanel::Paint();
  if (ShowCaption())
    FLabelRect = DessinerCaption(Canvas(), Color(), ClientRect(), FCaption, static_cast<int>(Alignment()),
                                 static_cast<int>(VerticalAlignment()), FCaptionFormat);
  else
    FLabelRect = TRect{};
  if (OnPaint) OnPaint(*this);
  // The drop veil over everything the panel drew, so that a repaint during
  // the drag keeps it.
  if (!RectVide(FRectVoile)) DessinerVoileColore(Canvas(), FRectVoile, FDepotAccepte ? 1 : 0);
}

// --- Files dropped from the desktop ---

bool TKBCustomSkinPanel::CollecterFichiers(const std::vector<String>& AFichiers) {
  // Each call replaces the former list. Names that do not exist are dropped: three names with one
  // existing file leave a list of one and answer true, none existing answers false.
  FFichiersDeposes.clear();
  for (const String& fichier : AFichiers)
    if (FichierExiste(fichier)) FFichiersDeposes.push_back(fichier);
  return !FFichiersDeposes.empty();
}

bool TKBCustomSkinPanel::DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor) {
  ACursor = dcCopy;
  // Without a handler the files are accepted as a copy. The cursor is preset, so a handler need
  // only change it for another effect; the drop and move methods below follow the same rule.
  return OnFileDragEnter ? OnFileDragEnter(*this, AShiftState, AMousePos, ACursor) : true;
}

bool TKBCustomSkinPanel::DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor) {
  ACursor = dcCopy;
  return OnFileDrop ? OnFileDrop(*this, AShiftState, AMousePos, ACursor) : true;
}

// The unnamed last parameter is the caller's wish to show the veil; leaving it untouched keeps the
// veil shown.
bool TKBCustomSkinPanel::DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor, bool&) {
  ACursor = dcCopy;
  return OnFileDragOver ? OnFileDragOver(*this, AShiftState, AMousePos, ACursor) : true;
}

bool TKBCustomSkinPanel::DoFileDragLeave() { return OnFileDragLeave ? OnFileDragLeave(*this) : true; }

bool TKBCustomSkinPanel::FichiersEntrent(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                                         TEffetDepot& AEffet) {
  if (!CollecterFichiers(AFichiers)) {
    FDepotAccepte = FEntreeAcceptee = false;
    return false;
  }
  // Kept for the whole drag: a refusal on entry cannot be undone by a later move.
  FEntreeAcceptee = DoFileDragEnter(AShift, APoint, AEffet);
  FDepotAccepte = FEntreeAcceptee;
  // The drag is followed even when refused: the red veil tells the user
  // so while the files hover, and each move answers the refusal.
  return true;
}

bool TKBCustomSkinPanel::FichiersSurvolent(TShiftState AShift, TPoint APoint, TEffetDepot& AEffet) {
  bool afficherVoile = true;
  // The move handler is called first, so it runs even when the entry was refused. With the entry
  // refused and the move answering true, the result is false and the veil takes colour 0.
  const bool accepte = DoFileDragOver(AShift, APoint, AEffet, afficherVoile) && FEntreeAcceptee;
  if (afficherVoile) {
    // The veil covers the whole panel unless OnFileCustomDrag changes the rectangle, for instance
    // to mark one drop zone.
    TRect voile = Rect(0, 0, Width(), Height());
    if (OnFileCustomDrag) OnFileCustomDrag(*this, APoint, voile);
    // Moves come in great numbers, so the panel is repainted only when the rectangle or the answer
    // changes. Both fields are stored before Repaint because Paint reads them.
    if (voile != FRectVoile || accepte != FDepotAccepte) {
      FRectVoile = voile;
      FDepotAccepte = accepte;
      Repaint();
    }
  } else if (!RectVide(FRectVoile)) {
    RetirerVoile();
  }
  // Needed after RetirerVoile too, which resets the answer to false although the drop may still be
  // accepted without a veil.
  FDepotAccepte = accepte;
  return accepte;
}

bool TKBCustomSkinPanel::FichiersDeposes(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                                         TEffetDepot& AEffet) {
  // No leave follows a drop: the veil goes here, whatever the handler does.
  struct Fin {
    // Being a destructor, it runs on every way out, an exception included, and only after the drop
    // handler has returned: the veil stays visible while the handler works.
    TKBCustomSkinPanel& Panneau;
    ~Fin() {
      if (!RectVide(Panneau.FRectVoile)) Panneau.RetirerVoile();
    }
  } fin{*this};
  if (!CollecterFichiers(AFichiers)) return false;
  return DoFileDrop(AShift, APoint, AEffet);
}

void TKBCustomSkinPanel::FichiersSortent() {
  // The handler's answer is not used: the veil goes in either case.
  DoFileDragLeave();
  if (!RectVide(FRectVoile)) RetirerVoile();
}

void TKBCustomSkinPanel::RetirerVoile() {
  // Emptied before Repaint, since Paint draws the veil for as long as this rectangle is not empty.
  FRectVoile = TRect{};
  FDepotAccepte = false;
  Repaint();
}

TKBSkinPanel& CreerPanneauMiseEnPage(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  auto& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  // Set last, so the panel takes its place in the parent with its bevel and caption already off.
  panneau.SetAlign(AAlign);
  return panneau;
}

}  // namespace orv
