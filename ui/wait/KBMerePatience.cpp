/*
 * Shows a borderless window during a long operation on the GUI thread, and keeps it alive by
 * processing messages between the operation's steps. The setters store texts, options and values,
 * then two methods push the stored state out: MettreAJourAffichage for the texts, button and
 * animation, MettreAJourJauge for the bounds and position. Showing starts the gauge and, when due,
 * disables the other forms; hiding undoes both. The interrupt button only raises a flag, which the
 * operation has to ask for through EstInterrompue.
 */
#include "ui/wait/KBMerePatience.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/KBSkinData.h"
#include "ui/wait/Chaines_Patience.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {

namespace {

// The theme's dark grey of texts and frames ($4B4B4B in the light theme).
TColor CouleurGrisTexte() { return GetCouleurPictogramme(true); }

// The height an aligned child takes in its parent's column.
int HauteurAlignee(const TControl& AControle) {
  int h = AControle.Height();
  if (AControle.AlignWithMargins()) h += AControle.Margins().Top() + AControle.Margins().Bottom();
  return h;
}

}  // namespace

// The window's content is built here, at 96 pixels per inch: a client area of
// 280 x 280 inside the border width, so that the gauge gets 168 x 168.
TKBMerePatience::TKBMerePatience(TComponent* AOwner, Ref<IDesactivateurFenetres> ADesactivateur,
                                 Ref<IFabriqueMerePatience> AFabrique, const Guid& AIdentifiant, StringView ACaption,
                                 TKBPatienceOptions AOptions)
    : TKBSkinForm(AOwner, 1),
      FDesactivateur(std::move(ADesactivateur)),
      FFabrique(std::move(AFabrique)),
      FIdentifiant(AIdentifiant),
      FCaptionInitiale(ACaption.empty() ? String(RS_KBPatienceTraitementEnCours) : String(ACaption)),
      FOptions(AOptions) {
  // Without a disabler from the caller, the window makes its own and applies it at its first show.
  // One handed in is left alone that first time, since a deferred creation has already disabled
  // the forms.
  if (!FDesactivateur) {
    FDesactivateur = CreerDesactivateurFenetres();
    FDesactiverAuAffichage = true;
  }
  SetCaption(u"BoiteDeDialogue");
  SetSansBordure(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  SetDefaultMonitor(dmDesktop);
  SetBorderWidth(1);
  Padding().SetBounds(2, 2, 2, 2);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  // The gauge's 168 x 168 results from the numbers below. Width: 280 less 4 of padding and 2 * 54
  // of margins. Height: 276 less 48 for the title, 28 for the button's panel and 20 for the wait
  // text leaves 180, less 2 * 6 of margins. Changing one of them resizes the gauge.
  SetBounds(Left(), Top(), 280 + 2, 280 + 2);

  FLabelTitre = new TKBLabel(this);
  FLabelTitre->SetParent(this);
  FLabelTitre->SetAutoSize(false);
  FLabelTitre->SetBounds(3, 3, 270, 42);
  FLabelTitre->SetAlign(alTop);
  FLabelTitre->SetAlignWithMargins(true);
  FLabelTitre->SetAlignment(taCenter);
  FLabelTitre->SetLayout(tlCenter);
  FLabelTitre->SetWordWrap(true);
  FLabelTitre->Font().SetSize(9);

  // The panel keeps the button's place: only the button is ever hidden, so the texts and the gauge
  // do not move when an operation cannot be interrupted.
  FPanelPlaceBoutonStatique = new TKBSkinPanel(this);
  FPanelPlaceBoutonStatique->SetParent(this);
  FPanelPlaceBoutonStatique->SetBounds(60, 251, 156, 22);
  FPanelPlaceBoutonStatique->SetAlign(alBottom);
  FPanelPlaceBoutonStatique->SetAlignWithMargins(true);
  FPanelPlaceBoutonStatique->Margins().SetBounds(60, 3, 60, 3);

  FBoutonInterrompre = new TKBButton(FPanelPlaceBoutonStatique);
  FBoutonInterrompre->SetParent(FPanelPlaceBoutonStatique);
  FBoutonInterrompre->SetAutoSize(false);
  FBoutonInterrompre->SetBounds(0, 0, 156, 22);
  FBoutonInterrompre->SetAlign(alBottom);

  FLabelPatientez = new TKBLabel(this);
  FLabelPatientez->SetParent(this);
  FLabelPatientez->SetAutoSize(false);
  FLabelPatientez->SetBounds(3, 231, 270, 14);
  FLabelPatientez->SetAlign(alBottom);
  FLabelPatientez->SetAlignWithMargins(true);
  FLabelPatientez->SetAlignment(taCenter);
  FLabelPatientez->SetWordWrap(true);

  FJaugeInfinie = new TKBGaugeInfinie(this);
  FJaugeInfinie->SetParent(this);
  FJaugeInfinie->SetAlign(alClient);
  FJaugeInfinie->SetAlignWithMargins(true);
  FJaugeInfinie->Margins().SetBounds(54, 6, 54, 6);
  FJaugeInfinie->SetAnimationType(at3CarresAdmin);
  FJaugeInfinie->SetProgressCaptions({});
  FJaugeInfinie->SetStartAuto(false);

  OnCreate = [this](TComponent&) { KBSkinFormCreate(); };
}

// The order matters: the flag stops MettreAJourAffichage, the factory then drops its pointer to
// this window, and the child controls go while the window's own members still exist.
TKBMerePatience::~TKBMerePatience() {
  FEnDestruction = true;
  if (FFabrique) FFabrique->RetirerMerePatience(FIdentifiant);
  DestroyComponents();
  FJaugeInfinie = nullptr;
  FDesactivateur = nullptr;
}

void TKBMerePatience::BeforeDestruction() {
  // Raised before the base class begins its teardown, so that a text or option set from there is
  // stored without touching the controls.
  FEnDestruction = true;
  TKBSkinForm::BeforeDestruction();
}

void TKBMerePatience::KBSkinFormCreate() {
  FLabelTitre->Font().SetColor(CouleurGrisTexte());
  FLabelPatientez->Font().SetColor(CouleurGrisTexte());
  // White in the light theme; the dark theme's counterpart keeps its texts
  // readable there.
  SetColor(GetCouleurBlanche());
}

void TKBMerePatience::DoCreate() {
  TKBSkinForm::DoCreate();
  SetBorderStyle(bsNone);
  SetDefaultMonitor(dmMainForm);
  FInterrompue = false;
  // There is no title bar to drag, so a press on the window, the gauge or either label moves it.
  const TMouseEvent glisser = [this](TComponent&, TMouseButton AButton, TShiftState, int, int) {
    SourisAppuyee(AButton);
  };
  OnMouseDown = glisser;
  FJaugeInfinie->OnMouseDown = glisser;
  FLabelTitre->OnMouseDown = glisser;
  FLabelPatientez->OnMouseDown = glisser;
  // A visible window refuses to close, so Alt+F4 cannot take it away in the middle of the
  // operation; it has to be hidden first.
  OnCloseQuery = [this](TComponent&, bool& ACanClose) { ACanClose = !Visible(); };
  FValeurMin = 0;
  FValeurMax = 100;
  FValeur = 0;
  FLabelTitre->Font().SetSize(9);
  SetTitre(FCaptionInitiale);
  FLabelPatientez->SetCaption(RS_KBPatienceVeuillezPatienter);
  FBoutonInterrompre->SetCaption(RS_Interrompre);
  FBoutonInterrompre->OnClick = [this](TComponent&) { FInterrompue = true; };
  MettreAJourAffichage();
}

void TKBMerePatience::SourisAppuyee(TMouseButton AButton) { DemarrerDeplacement(AButton); }

void TKBMerePatience::Paint() {
  TKBSkinForm::Paint();
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(CouleurGrisTexte());
  // A window without a border has no edge, so one is drawn inside the client area, after the base
  // painting so as not to be covered by it.
  canvas.FrameRect(ClientRect());
}

// --- Display ---

void TKBMerePatience::MettreAJourAffichage() {
  // Works out the whole display from the stored state, not from what changed, so the setters can
  // call it in any order.
  if (FEnDestruction || !FJaugeInfinie) return;
  bool change = false;
  TProgressCaptions legendes;
  // An endless operation shows no figures. Otherwise the count wins over the percentage when both
  // options are set.
  if (!FOptions.Contient(KBPOInfinie)) {
    if (FOptions.Contient(KBPOChiffreProgression))
      legendes.Inclure(pcMinMax);
    else if (FOptions.Contient(KBPOPourcentageProgression))
      legendes.Inclure(pcPerCent);
  }
  FJaugeInfinie->SetProgressCaptions(legendes);

  String texte = FTexteTitre;
  if (FOptions.Contient(KBPOInfoSecondaire)) texte += u"\r\n" + FTexteInfo;
  if (texte != FLabelTitre->Caption()) {
    FLabelTitre->SetCaption(texte);
    change = true;
  }
  const bool bouton = FOptions.Contient(KBPOAvecInterruption);
  if (bouton != FBoutonInterrompre->Visible()) {
    FBoutonInterrompre->SetVisible(bouton);
    change = true;
  }
  // The type and colours go in before the SynchroniserProprietes below: the gauge merely stores
  // new colours, and a running animation receives them there.
  if (TKBSkinData* skin = GetKBSkinData()) {
    FJaugeInfinie->SetAnimationType(skin->TypeAnimation());
    FJaugeInfinie->SetJeuCouleur(skin->JeuCouleursAnimation());
    if (skin->TypeAnimation() == at3CarresAdmin) MiseEnPageCompacte();
  } else {
    FJaugeInfinie->SetAnimationType(atComboPapillon);
    FJaugeInfinie->SetJeuCouleur(JeuCouleursNeutre());
  }
  FJaugeInfinie->SynchroniserProprietes();
  if (change && Visible()) Invalidate();
}

// The bar of at3CarresAdmin is 22 high where the other animations are 168:
// the window shrinks around it, its texts left-justified.
void TKBMerePatience::MiseEnPageCompacte() {
  FLabelTitre->SetAlignment(taLeftJustify);
  FLabelPatientez->SetAlignment(taLeftJustify);
  FLabelTitre->Margins().SetTop(0);
  FLabelTitre->Margins().SetBottom(AdapterAuDPIEcran(1));
  const int bas = FLabelTitre->Margins().Bottom();
  FJaugeInfinie->Margins().SetTop(0);
  FJaugeInfinie->Margins().SetBottom(bas);
  FLabelPatientez->Margins().SetTop(0);
  FLabelPatientez->Margins().SetBottom(bas);
  FPanelPlaceBoutonStatique->Margins().SetTop(0);
  FPanelPlaceBoutonStatique->Margins().SetBottom(0);
  // The window has no edge of its own here: the border width is inside its
  // bounds, so its outer width is the one given.
  SetWidth(AdapterAuDPIEcran(360));
  FJaugeInfinie->Margins().SetLeft(FLabelTitre->Margins().Left());
  FJaugeInfinie->Margins().SetRight(FLabelTitre->Margins().Right());
  // The sum includes the gauge at its present height, which is taken off again below to put 22 in
  // its place, so a second pass gives the same result. At 96 DPI the children built by the
  // constructor give 6 of padding and border, 43 for the title, 15 for the wait text, 22 for the
  // panel, 1 of gauge margin and 22 for the bar: 109.
  int besoin = Padding().Top() + Padding().Bottom() + 2 * BorderWidth();
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl& c = *Controls(i);
    if (c.Align() == alTop || c.Align() == alBottom || c.Align() == alClient) besoin += HauteurAlignee(c);
  }
  const int minimum = besoin + AdapterAuDPIEcran(22) - FJaugeInfinie->Height();
  // The constraint comes first: a larger one left from before would keep the window from
  // shrinking.
  Constraints().SetMinHeight(minimum);
  SetHeight(minimum);
}

void TKBMerePatience::MettreAJourJauge() {
  if (!FJaugeInfinie) return;
  // Counting up, the remaining work is the maximum less the value: 30 of 100 shows 70. Counting
  // down, the value is already what remains.
  const bool restant = FOptions.Contient(KBPOAfficherRestant) && !FOptions.Contient(KBPODecroissant);
  FJaugeInfinie->DefinirProgression(FValeurMin, FValeurMax, restant ? FValeurMax - FValeur : FValeur);
}

// --- Values ---

void TKBMerePatience::TraiterMessages() {
  // Messages processed here can run code that sets a value again and comes back to this method;
  // the flag stops that nesting. It is lowered on an exception too, or no message would be
  // processed here afterwards.
  if (FTraitementMessages || !Application()) return;
  FTraitementMessages = true;
  try {
    Application()->ProcessMessages();
  } catch (...) {
    FTraitementMessages = false;
    throw;
  }
  FTraitementMessages = false;
}

void TKBMerePatience::TraiterMessagesSelonOptions() {
  // Processing messages lets other events run in the middle of the operation, so it is done only
  // when a button waits for a click or the caller forces it.
  if (FOptions.Contient(KBPOAvecInterruption) || FOptions.Contient(KBPOForcerProcessMessage)) TraiterMessages();
}

void TKBMerePatience::SetValeur(int32_t AValeur) {
  if (AValeur == FValeur) return;
  FValeur = AValeur;
  MettreAJourJauge();
  // The value is stored as given, since the gauge holds its own position inside the bounds.
  // Messages are not processed at either end.
  if (AValeur != FValeurMax && AValeur != FValeurMin) TraiterMessagesSelonOptions();
}

void TKBMerePatience::SetValeurMin(int32_t AValeur) {
  FValeurMin = AValeur;
  // Counting up, setting the minimum restarts the value there, even when the minimum is unchanged.
  // Counting down, a new maximum does that in SetValeurMax.
  if (!FOptions.Contient(KBPODecroissant)) FValeur = AValeur;
  MettreAJourJauge();
}

void TKBMerePatience::SetValeurMax(int32_t AValeur) {
  if (AValeur == FValeurMax) return;
  FValeurMax = AValeur;
  if (FOptions.Contient(KBPODecroissant)) FValeur = AValeur;
  MettreAJourJauge();
}

void TKBMerePatience::Avancer(int32_t APas) {
  // In 64 bits: a large step near the ends of the range cannot wrap.
  int64_t v = FValeur;
  // Counting down, a step takes at most what is left above zero: 3 with a step of 5 gives 0, not
  // -2.
  if (FOptions.Contient(KBPODecroissant))
    v -= std::min<int64_t>(std::max<int64_t>(v, 0), APas);
  else
    v += APas;
  // 98 with a step of 5 in 0..100 stops at 100. Should the bounds cross, the maximum wins, being
  // tested last.
  if (v < FValeurMin) v = FValeurMin;
  if (v > FValeurMax) v = FValeurMax;
  FValeur = static_cast<int32_t>(v);
  MettreAJourJauge();
  // An endless operation has no end to reach, so it processes messages at the maximum as well.
  if (FOptions.Contient(KBPOInfinie) || FValeur != FValeurMax) TraiterMessagesSelonOptions();
}

void TKBMerePatience::SetOptions(TKBPatienceOptions AOptions) {
  FOptions = AOptions;
  MettreAJourAffichage();
}

void TKBMerePatience::SetTitre(const String& ATexte) {
  FTexteTitre = ATexte;
  MettreAJourAffichage();
}

void TKBMerePatience::SetTexteInfo(const String& ATexte) {
  FTexteInfo = ATexte;
  MettreAJourAffichage();
}

// --- IProgressable ---

void TKBMerePatience::Commencer(int32_t AMax) {
  // The options of an earlier use still apply to these three calls. If they count down,
  // SetValeurMax puts the value at AMax and SetValeurMin leaves it there; SetValeur(0) then brings
  // it to the start. Clearing the options makes the new run count up.
  SetValeurMax(AMax);
  SetValeurMin(0);
  SetValeur(0);
  SetOptions({});
  Afficher();
}

void TKBMerePatience::Progresser(int32_t APas, int32_t AAjoutMax) {
  // The maximum grows before the step, or the step would be held to the old one: at 100 of 100,
  // adding 20 and advancing 5 gives 105 of 120.
  if (AAjoutMax != 0) SetValeurMax(FValeurMax + AAjoutMax);
  Avancer(APas);
  // Done whatever the options are: Commencer clears them, and Avancer would then process no
  // messages.
  TraiterMessages();
}

// The cursor is set on Screen, so it applies to all the program's windows and not just this one.
void TKBMerePatience::SetSablier(bool AActif) { Screen().SetCursor(AActif ? crHourGlass : crDefault); }

// --- Show and hide ---

void TKBMerePatience::Afficher() {
  // A click left from an earlier showing must not interrupt the new operation.
  FInterrompue = false;
  MettreAJourAffichage();
  MettreAJourJauge();
  if (WindowState() == wsMinimized) SetWindowState(wsNormal);
  Show();
  Invalidate();
}

void TKBMerePatience::DoShow() {
  TKBSkinForm::DoShow();
  // The form is not on the screen yet: the gauge's window is made now so that
  // its animation can start.
  FJaugeInfinie->HandleNeeded();
  FJaugeInfinie->Demarrer();
  // Starting the gauge puts its position back to the start.
  MettreAJourJauge();
  CentrerSur(PopupParent());
  if (FDesactiverAuAffichage) FDesactivateur->Desactiver();
}

void TKBMerePatience::Masquer() { Hide(); }

void TKBMerePatience::DoHide() {
  if (FJaugeInfinie) FJaugeInfinie->Arreter();
  // The other forms are enabled before the window goes, because Windows does not hand the focus
  // back to a disabled one.
  if (FDesactivateur) FDesactivateur->Reactiver();
  // From now on each show disables the forms itself; the disabling done ahead by a deferred
  // creation served only for the first.
  FDesactiverAuAffichage = true;
  TKBSkinForm::DoHide();
}

void TKBMerePatience::PositionnerFiche() {
  // Centring the window on itself would leave it where it is, so it does not count as the active
  // form.
  TCustomForm* active = Screen().ActiveForm();
  if (active == this) active = nullptr;
  // Without an active form, CentrerSur takes the main form when it is
  // visible, else the work area of the window's monitor.
  CentrerSur(active);
}

bool TKBMerePatience::EstInterrompue() {
  // A click on the button is only a pending message until this call processes it, so an operation
  // that asks regularly can be stopped. The caller must expect other events to run meanwhile. Once
  // the flag is up, it is returned without processing more.
  if (!FInterrompue) TraiterMessages();
  return FInterrompue;
}

}  // namespace orv
