/*
 * Draws and runs a rich edit with a caption band, a status band (counter, caret position, status
 * text, spelling button), two length limits and an automatic height. Change leads the work after
 * an edit: it applies the hard limit, then, if the text's fingerprint has moved, refreshes the
 * counter and schedules the height and the spelling pass. RecalculerCadre reserves the bands that
 * PeindreBandes paints, and ClicBande passes clicks to the controls drawn there. One-shot timers
 * group bursts of edits, while FEnHauteur keeps a height change from starting another. MaxLength
 * blocks input; FLimiteTexte only colours the display and cuts GetTexteLimite.
 */
#include "ui/spelling/KBSpellRichEdit.h"

#include <algorithm>
#include <cmath>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/controls/ContenuBouton.h"
#include "ui/controls/KBInfoTypeWindow.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Liens.h"
#include "ui/drawing/Polices.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// The spelling button's pictogram.
constexpr TypeCodeChar kPictoOrthographe = 61459;

TypeInfoChar PictoOrthographe() { return TypeInfoChar::CreateBasic(kPictoOrthographe, clNone, efsNormal, rNormal); }

constexpr unsigned kDelaiHauteur = 50;
constexpr unsigned kPasBulle = 100;
// With ticks of 100 ms, the bubble goes at the 30th tick.
constexpr int kDureeBulle = 3000;

// Covers tabs, line breaks and the other control characters as well as the space, but not the
// no-break space.
bool CaractereRogne(char16_t AC) { return AC <= u' '; }

String Rogner(StringView ATexte) {
  size_t debut = 0, fin = ATexte.size();
  while (debut < fin && CaractereRogne(ATexte[debut])) ++debut;
  while (fin > debut && CaractereRogne(ATexte[fin - 1])) --fin;
  return String(ATexte.substr(debut, fin - debut));
}

// The length of a text with each CR LF counted once, as the editor counts it.
int LongueurEditeur(StringView ATexte) {
  int n = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    // The LF is stepped over and the pair counted once: "a\r\nb" has length 3.
    if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    ++n;
  }
  return n;
}

// The first ALimite characters of a text, a CR LF counting one.
String CouperEditeur(StringView ATexte, int ALimite) {
  int n = 0;
  size_t i = 0;
  // The LF of a pair is taken along with its CR, so a cut never falls between them: "ab\r\ncd"
  // limited to 3 gives "ab\r\n".
  for (; i < ATexte.size() && n < ALimite; ++i, ++n)
    if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
  // A cut just after a high surrogate would leave half a character, so that half is dropped too. A
  // letter followed by an emoji, limited to 2, gives the letter alone.
  if (i > 0 && i < ATexte.size() && ATexte[i - 1] >= 0xD800 && ATexte[i - 1] <= 0xDBFF) --i;
  return String(ATexte.substr(0, i));
}

}  // namespace

TKBSpellRichEdit::TKBSpellRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner), FCouleurTitre(GetCouleurFond()) {
  FMenuOrthographe = new TKBPopupMenu(this);
  FMenuContextuel = new TKBPopupMenu(this);
  FMenuContextuel->SetAutoHotkeys(maManual);
  SetWantReturns(true);
  SetWantTabs(false);
  SetScrollBars(ssVertical);
  SetWordWrap(true);
  SetEnableURLs(true);
  SetShowHint(true);
  SetTabStop(true);
  MargesTexte(2, 2);
  AccepterDepot(false);
  PreparerControleStandard(this, TStyleElements{seFont, seClient, seBorder});
  InitialiserPoliceStandard(&Font());
  Font().SetName(u"Segoe UI Emoji");
  OnLinkClick = [](TComponent&, const String& AURL) { OuvrirLienFiltre(AURL); };
  FBoutonOrthographe = CreerControleDessine<TDrawButton>(this, nullptr, nullptr, false, crDefault);
  FBoutonOrthographe->SetWidth(25);
  FBoutonOrthographe->FAvecCadre = false;
  FMinuterieHauteur = new TTimer(this);
  FMinuterieHauteur->SetEnabled(false);
  FMinuterieHauteur->SetInterval(kDelaiHauteur);
  FMinuterieHauteur->OnTimer = [this](TComponent&) {
    // Stopped at its first tick: the timer acts as a delay, which PlanifierHauteur starts again.
    FMinuterieHauteur->SetEnabled(false);
    CalculerHauteur(false);
  };
  FMinuterieBulle = new TTimer(this);
  FMinuterieBulle->SetEnabled(false);
  FMinuterieBulle->SetInterval(kPasBulle);
  FMinuterieBulle->OnTimer = [this](TComponent&) { TickBulle(); };
  FMinuterieVerification = new TTimer(this);
  FMinuterieVerification->SetEnabled(false);
  FMinuterieVerification->SetInterval(500);
  FMinuterieVerification->OnTimer = [this](TComponent&) {
    FMinuterieVerification->SetEnabled(false);
    PasseVerification();
  };
  FBoutonOrthographe->FOnClick = [this](TDrawControl&) { ClicBoutonOrthographe(); };
  CreerMenuContextuel();
  Ref<IKerbelSpellChecker> moteur;
  // The engine is shared, so this rescan lets a new edit see language folders added since the last
  // one, without reloading the files already read.
  if (TSpellKerbel::TryGet(moteur)) moteur->Refresh(0);
  // Called by hand now that the button and the timers exist: RecalculerCadre returned early for
  // the size and font changes made before the button was there.
  FontChanged();
  AppliquerCouleurs();
  CalculerCompteur();
}

TKBSpellRichEdit::~TKBSpellRichEdit() {
  // The timers are owned by the control and freed by the base destructor; stopping them first
  // keeps a tick from calling into a control that is partly destroyed.
  if (FMinuterieHauteur) FMinuterieHauteur->SetEnabled(false);
  if (FMinuterieBulle) FMinuterieBulle->SetEnabled(false);
  if (FMinuterieVerification) FMinuterieVerification->SetEnabled(false);
}

// --- Text ---

String TKBSpellRichEdit::GetTexte() const { return FAutoTrim ? Rogner(Text()) : Text(); }

void TKBSpellRichEdit::SetTexte(StringView AValue) {
  const String texte = FAutoTrim ? Rogner(AValue) : String(AValue);
  FTexteSauve = texte;
  SetText(texte);
}

void TKBSpellRichEdit::SetTexteSansModification(StringView AValue) {
  // The handler is taken out so that the owner is not told of a text it has set itself.
  const TNotifyEvent garde = std::move(OnChange);
  OnChange = nullptr;
  SetTexte(AValue);
  OnChange = garde;
  // Reset last, because a Change raised by the new text sets the state to 1.
  FEtatModification = 0;
}

String TKBSpellRichEdit::GetTexteLimite() const {
  const String texte = GetTexte();
  // The length is measured on the trimmed text when FAutoTrim is on, so outer blanks do not use up
  // the limit.
  if (FLimiteTexte > 0 && LongueurEditeur(texte) > FLimiteTexte) return CouperEditeur(texte, FLimiteTexte);
  return texte;
}

void TKBSpellRichEdit::SetTexteFiligrane(StringView AValue) {
  FFiligrane = String(AValue);
  Invalidate();
}

void TKBSpellRichEdit::SetAutoTrim(bool AValue) {
  FAutoTrim = AValue;
  // The text already present is trimmed at once, not only the texts set later.
  if (AValue) SetTexte(Text());
}

void TKBSpellRichEdit::SetLimiteTexte(int AValue) {
  // Zero means no limit, and a negative value counts as zero. Typing is not blocked by this limit.
  FLimiteTexte = std::max(0, AValue);
  CalculerCompteur();
  InvaliderCadre();
}

void TKBSpellRichEdit::SetTexteStatut(StringView ATexte, TColor ACouleur) {
  FTexteStatut = String(ATexte);
  FCouleurStatut = ACouleur;
  InvaliderCadre();
}

void TKBSpellRichEdit::SetCouleurFond(TColor AValue) {
  FCouleurFond = AValue;
  AppliquerCouleurs();
}

// --- Frame ---

void TKBSpellRichEdit::SetCaption(StringView AValue) {
  if (FCaption == AValue) return;
  FCaption = String(AValue);
  RecalculerCadre();
}

void TKBSpellRichEdit::SetMaxVisibleLines(int AValue) {
  FMaxVisibleLines = std::max(0, AValue);
  RecalculerCadre();
}

void TKBSpellRichEdit::SetShowBorder(bool AValue) {
  FShowBorder = AValue;
  RecalculerCadre();
}

void TKBSpellRichEdit::SetShowCaption(bool AValue) {
  FShowCaption = AValue;
  RecalculerCadre();
}

void TKBSpellRichEdit::SetShowCharCount(bool AValue) {
  FShowCharCount = AValue;
  if (AValue) SetShowHint(true);
  RecalculerCadre();
}

void TKBSpellRichEdit::SetAutoSize(bool AValue) {
  FAutoSize = AValue;
  if (AValue) {
    SetHideScrollBars(true);
    CalculerHauteur(false);
  }
}

// A font height is negative when it gives the character height, hence the absolute value: -13
// gives a band of 17 pixels.
int TKBSpellRichEdit::HauteurBande() const { return std::abs(Font().Height()) + 4; }

TRect TKBSpellRichEdit::RectBandeStatut() const {
  // The same test as in RecalculerCadre; the two must agree, or this rectangle would not match the
  // band reserved there.
  const bool montree = FShowCharCount && Height() > 3 * FHauteurLigne;
  if (!montree) return {};
  const int bordure = FShowBorder ? 1 : 0;
  const TRect texte = RectTexte();
  return Rect(bordure, texte.Bottom, Width() - bordure, Height() - bordure);
}

TRect TKBSpellRichEdit::RectBandeTitre() const {
  if (!FShowCaption) return {};
  const int bordure = FShowBorder ? 1 : 0;
  return Rect(bordure, bordure, Width() - bordure, RectTexte().Top);
}

void TKBSpellRichEdit::RecalculerCadre() {
  // Not before the construction is done (the preparation sizes the control first).
  if (!FBoutonOrthographe) return;
  const int bordure = FShowBorder ? 1 : 0;
  const int bande = HauteurBande();
  // The status band only in a control taller than three lines, and never above the text's top.
  const int disponible = std::max(0, Height() - 2 * bordure);
  // The caption is served first and the status band gets what is left. With a height of 100, a
  // border, lines of 16 and bands of 17, 98 pixels are available and each band gets its 17; at a
  // height of 40 the status band is gone, since 40 is not above 48.
  const int haut = FShowCaption ? std::min(bande, disponible) : 0;
  const int bas = FShowCharCount && Height() > 3 * FHauteurLigne ? std::min(bande, disponible - haut) : 0;
  DefinirBandes(haut, bas, bordure);
  FBoutonOrthographe->SetVisible(bas > 0 && FSpellCheckingKerbel);
  PlanifierHauteur();
  InvaliderCadre();
}

void TKBSpellRichEdit::Resize() {
  TCustomRichEdit::Resize();
  // While CalculerHauteur sets the height it recomputes the frame itself afterwards, so this is
  // skipped.
  if (!FEnHauteur) RecalculerCadre();
}

void TKBSpellRichEdit::FontChanged() {
  TCustomRichEdit::FontChanged();
  // Measured before the frame is recomputed, which compares the height with three lines.
  FHauteurLigne = HauteurLigne();
  RecalculerCadre();
}

void TKBSpellRichEdit::EnabledChanged() {
  TCustomRichEdit::EnabledChanged();
  AppliquerCouleurs();
}

void TKBSpellRichEdit::ReadOnlyChanged() {
  TCustomRichEdit::ReadOnlyChanged();
  AppliquerCouleurs();
}

// The window comes: the colours, the limit and the counter. (The editor keeps its text when its window
// goes, so there is no saved text to put back.)
void TKBSpellRichEdit::CreateWnd() {
  TCustomRichEdit::CreateWnd();
  AppliquerCouleurs();
  AppliquerLimite();
  CalculerCompteur();
  ConstruireMenuOrthographe();
  PlanifierVerification();
}

void TKBSpellRichEdit::ShowingChanged() {
  TCustomRichEdit::ShowingChanged();
  if (!Showing()) return;
  // A control that has just been shown starts with the caret at the beginning and nothing
  // selected.
  SetSelStart(0);
  SetSelLength(0);
}

void TKBSpellRichEdit::AppliquerCouleurs() {
  // clNone stands for the theme's input colour, which depends on whether the text can be edited; a
  // colour set by the owner is kept in both states.
  const TColor fond = FCouleurFond != clNone ? FCouleurFond : GetCouleurFondSaisie(ReadOnly() || !Enabled());
  SetColor(fond);
}

TColor TKBSpellRichEdit::CouleurCompteur() const {
  switch (FInfosCompteur.FCaptionClr) {
    case mfcRed: return GetCouleurRouge();
    case mfcGreen: return GetCouleurVerte();
    case mfcBlue: return GetCouleurBleue();
    case mfcOrange: return GetCouleurOrange();
    case mfcGrayed: return GetCouleurTexte(false);
    case mfcDefault: break;
  }
  return GetCouleurTexte(true);
}

void TKBSpellRichEdit::CalculerCompteur() {
  FInfosCompteur.FTxtLength = GetTextLen();
  // The hard limit, when there is one, is shown in preference to FLimiteTexte.
  const int limite = MaxLength() > 0 ? MaxLength() : FLimiteTexte;
  if (limite > 0)
    FInfosCompteur.FCaption = Format(u"%d/%d", {FInfosCompteur.FTxtLength, limite});
  else
    FInfosCompteur.FCaption = Format(u"%d", {FInfosCompteur.FTxtLength});
  // Red above nine tenths of the limit: for 100 characters, from the 91st on.
  FInfosCompteur.FCaptionClr = limite > 0 && FInfosCompteur.FTxtLength > 0.9 * limite ? mfcRed : mfcGrayed;
  FLongueurRemplacee = false;
  if (OnCountChar) {
    const int32_t avant = FInfosCompteur.FTxtLength;
    OnCountChar(*this, GetTexte(), FInfosCompteur);
    // When the owner has put its own length, a caret position beside it would count something
    // else, so PeindreBandes leaves the position out.
    FLongueurRemplacee = FInfosCompteur.FTxtLength != avant;
  }
  TCanvas& canvas = CanvasControle();
  canvas.Font().Assign(Font());
  canvas.Font().SetName(u"Arial");
  FLargeurCompteur = canvas.TextWidth(FInfosCompteur.FCaption);
  // Keeps room for the widest caret position, the limit itself, so that the line-break hint does
  // not come and go as the caret moves.
  if (limite > 0) FLargeurCompteur += canvas.TextWidth(Format(u"%d - ", {limite}));
  FLargeurSaut = WantReturns() ? 0 : canvas.TextWidth(LoadResString(RS_SautDeLigne));
}

void TKBSpellRichEdit::PeindreBandes(TCanvas& ACanvas, const TRect& AHaut, const TRect& ABas, const TRect& ACadre) {
  ACanvas.Font().Assign(Font());
  ACanvas.Font().SetName(u"Arial");
  ACanvas.Brush().SetStyle(bsSolid);
  if (AHaut.Width() > 0 && AHaut.Height() > 0) {
    ACanvas.Brush().SetColor(FCouleurTitre);
    ACanvas.FillRect(AHaut);
  }
  if (ABas.Height() > 0) {
    ACanvas.Brush().SetColor(GetCouleurFondGris());
    ACanvas.FillRect(ABas);
    ACanvas.Pen().SetColor(GetCouleurBordure());
    ACanvas.MoveTo(1, ABas.Top);
    ACanvas.LineTo(ACadre.Width() - 1, ABas.Top);
  }
  if (FShowBorder) {
    ACanvas.Brush().SetColor(GetCouleurGrisFonce());
    ACanvas.FrameRect(ACadre);
  }
  ACanvas.Brush().SetStyle(bsClear);
  if (ABas.Height() > 0) {
    const int hauteur = ABas.Height();
    int droite = ACadre.Width() - (FShowBorder ? 4 : 2);
    // The spelling button, a square of the band's height less one.
    const int cote = hauteur - 1;
    // The band is laid out from the right, droite being the edge still free. With a width of 200,
    // a border and a band of 17, the button runs from 180 to 196 and the next text ends at 178.
    // The room is kept even when the button is not shown.
    const TRect bouton = Rect(droite - cote, ABas.Top + 1, droite, ABas.Top + 1 + cote);
    droite = bouton.Left - 2;
    const auto centreY = [&](StringView ATexte) { return ABas.Top + (hauteur - ACanvas.TextHeight(ATexte)) / 2; };
    // The hint is the first to give way in a narrow band; the counter is drawn in any case.
    if (!WantReturns() && FLargeurSaut + FLargeurCompteur + 8 <= droite) {
      const String saut = LoadResString(RS_SautDeLigne);
      ACanvas.Font().SetColor(GetCouleurGrise());
      ACanvas.TextOut(droite - FLargeurSaut, centreY(saut), saut);
      droite -= FLargeurSaut + 4;
    }
    ACanvas.Font().SetColor(CouleurCompteur());
    const int largeurTexte = ACanvas.TextWidth(FInfosCompteur.FCaption);
    ACanvas.TextOut(droite - largeurTexte, centreY(FInfosCompteur.FCaption), FInfosCompteur.FCaption);
    int gaucheCompteur = droite - largeurTexte;
    const int limite = MaxLength() > 0 ? MaxLength() : FLimiteTexte;
    if (!FLongueurRemplacee && limite > 0 && SelStart() != 0) {
      const String position = Format(u"%d -", {SelStart()});
      const int largeur = ACanvas.TextWidth(position);
      const int x = gaucheCompteur - 4 - largeur;
      // Past the soft limit the caret position is drawn on red, which shows that the text from
      // there on would be cut by GetTexteLimite.
      if (FLimiteTexte > 0 && SelStart() > FLimiteTexte) {
        ACanvas.Brush().SetStyle(bsSolid);
        ACanvas.Brush().SetColor(GetCouleurRouge());
        ACanvas.FillRect(Rect(x - 1, ABas.Top + 1, x + largeur + 1, ABas.Bottom - 1));
        ACanvas.Brush().SetStyle(bsClear);
        ACanvas.Font().SetColor(EstModeSombre() ? clBlack : clWhite);
      } else {
        ACanvas.Font().SetColor(CouleurCompteur());
      }
      ACanvas.TextOut(x, centreY(position), position);
      gaucheCompteur = x;
    }
    int gauche = ABas.Left + 2;
    if (ModeRemplacement()) {
      const String remplacement = LoadResString(RS_Remplacement);
      ACanvas.Font().SetColor(GetCouleurTexte(true));
      ACanvas.TextOut(gauche, centreY(remplacement), remplacement);
      gauche += ACanvas.TextWidth(remplacement) + 4;
    }
    // The status text takes what is left between the overwrite mark and the counter, and is
    // clipped to it.
    if (!FTexteStatut.empty() && gauche < gaucheCompteur) {
      ACanvas.Font().SetColor(FCouleurStatut != clNone ? FCouleurStatut : GetCouleurTexte(Enabled()));
      ACanvas.TextRect(Rect(gauche, ABas.Top, gaucheCompteur - 4, ABas.Bottom), gauche, centreY(FTexteStatut),
                       FTexteStatut);
    }
  }
  if (ABas.Height() > 0 && FSpellCheckingKerbel) {
    // The button last: it leaves the canvas's brush as it drew.
    const int cote = ABas.Height() - 1;
    const int droite = ACadre.Width() - (FShowBorder ? 4 : 2);
    FBoutonOrthographe->SetCanvases(&ACanvas, &ACanvas);
    // Must give the same square as the one reserved above, since the bounds set here are also
    // those ClicBande tests.
    FBoutonOrthographe->SetBoundsRect(Rect(droite - cote, ABas.Top + 1, droite, ABas.Top + 1 + cote));
    FBoutonOrthographe->SetVisible(true);
    FBoutonOrthographe->DrawOn(false, TSize{ACanvas.TextWidth(u"0"), ACanvas.TextHeight(u"0")});
    // The pictogram is drawn here over the button's face: laid out by the button, inside its own
    // margins, it would be a speck in a square the height of the band.
    ACanvas.Font().SetColor(GetCouleurTexte(Enabled()));
    const TRect face = FBoutonOrthographe->GetBoundsRect();
    DessinerPictoDansRect(ACanvas, Rect(face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1),
                          PictoOrthographe(), taCenter);
    FBoutonOrthographe->SetCanvases(nullptr, nullptr);
    ACanvas.Brush().SetStyle(bsClear);
  }
  TRect titre = AHaut;
  if (AHaut.Height() > 0) {
    // The drawn controls at the right of the caption, the first the rightmost.
    int droite = AHaut.Right - 2;
    const TSize caractere{ACanvas.TextWidth(u"0"), ACanvas.TextHeight(u"0")};
    for (const auto& controle : FControlesDessines) {
      controle->SetCanvases(&ACanvas, &ACanvas);
      // Never narrower than the band is high less two, so a small control still gets a square to
      // be clicked.
      const int largeur = std::max(controle->GetWidth(), AHaut.Height() - 2);
      controle->SetBoundsRect(Rect(droite - largeur, AHaut.Top + 1, droite, AHaut.Bottom - 1));
      controle->SetVisible(true);
      controle->DrawOn(false, caractere);
      // The canvas lives only while the frame is painted.
      controle->SetCanvases(nullptr, nullptr);
      droite -= largeur + 2;
    }
    // The caption stops where the drawn controls begin; if they fill the band, its rectangle is
    // empty and not reversed.
    titre.Right = std::max(titre.Left, droite);
    ACanvas.Brush().SetStyle(bsClear);
  }
  if (titre.Height() > 0 && !FCaption.empty()) {
    ACanvas.Font().SetColor(GetCouleurTexte(Enabled()));
    ACanvas.TextRect(titre, titre.Left + 2, titre.Top + (titre.Height() - ACanvas.TextHeight(FCaption)) / 2, FCaption);
  }
  if (OnApresPeintureCadre) OnApresPeintureCadre(*this);
}

void TKBSpellRichEdit::ClicBande(TPoint APoint) {
  CacherBulle();
  const auto appuyer = [&](TDrawControl& AControle) {
    if (!AControle.Contient(APoint)) return false;
    AControle.MouseDown(TShiftState{ssLeft}, APoint.X, APoint.Y);
    AControle.Click();
    return true;
  };
  // At most one control takes the click, the spelling button being tried first.
  if (appuyer(*FBoutonOrthographe)) return;
  for (const auto& controle : FControlesDessines)
    if (appuyer(*controle)) return;
}

TDrawControl& TKBSpellRichEdit::AjouterControleDessine(PtrControleDessine<TDrawControl> AControle) {
  FControlesDessines.push_back(std::move(AControle));
  InvaliderCadre();
  return *FControlesDessines.back();
}

void TKBSpellRichEdit::PeindreVide(TCanvas& ACanvas) {
  if (FFiligrane.empty()) return;
  const TRect client = ClientRect();
  ACanvas.Font().SetName(u"Arial");
  ACanvas.Font().SetSize(8);
  ACanvas.Font().SetStyle({fsItalic});
  ACanvas.Font().SetColor(Font().Color());
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.TextRect(Rect(client.Left + 2, client.Top, client.Right - 2, client.Bottom), client.Left + 2, client.Top,
                   FFiligrane);
}

// --- Length limit ---

bool TKBSpellRichEdit::Plein() const { return MaxLength() > 0 && SelLength() == 0 && GetTextLen() >= MaxLength(); }

void TKBSpellRichEdit::KeyDown(Word& AKey, TShiftState AShift) {
  TCustomRichEdit::KeyDown(AKey, AShift);
  // Full means that MaxLength is reached with nothing selected: a selection would be replaced and
  // so makes room.
  const bool plein = Plein();
  if (AKey == VK_TAB && WantTabs() && plein) {
    MontrerBulle();
    AKey = 0;
  } else if (AKey == VK_RETURN) {
    if (WantReturns() || AShift.Contient(ssShift)) {
      if (plein && !ReadOnly()) {
        MontrerBulle();
        AKey = 0;
      } else {
        // The break is not in the text yet when the key goes down, so one more line is counted now
        // and the control grows before the caret reaches it.
        CalculerHauteur(true);
      }
    }
  } else if (AKey >= VK_LEFT && AKey <= VK_DOWN) {
    // The arrows move the caret without changing the text, and the band shows the caret's
    // position.
    InvaliderCadre();
  }
}

void TKBSpellRichEdit::KeyPress(char16_t& AKey) {
  TCustomRichEdit::KeyPress(AKey);
  // Ctrl+A, Ctrl+C, Enter, Ctrl+V, Ctrl+X and Ctrl+Z pass whatever the length.
  if (AKey == 0 || AKey == 1 || AKey == 3 || AKey == 13 || AKey == 22 || AKey == 24 || AKey == 26) return;
  if (!Plein()) {
    CacherBulle();
    return;
  }
  // Overwriting a character of the line takes no room.
  if (ModeRemplacement()) {
    const TPoint caret = CaretPos();
    const int fin = IndexPremierCaractere(caret.Y) + static_cast<int>(Lines().Strings(caret.Y).size());
    // At the end of the line overwriting would add a character, so the limit applies there as in
    // insert mode.
    if (SelStart() < fin) return;
  }
  MontrerBulle();
  AKey = 0;
}

void TKBSpellRichEdit::CollerTexte(StringView ATexte) {
  if (ReadOnly()) return;
  if (MaxLength() <= 0) return SetSelText(ATexte);
  // The selection is about to be replaced, so its length counts as free: with a maximum of 10, a
  // text of 9 and 2 selected, 3 characters fit.
  const int place = MaxLength() + SelLength() - GetTextLen();
  if (place <= 0) return MontrerBulle();
  const String texte = CouperEditeur(ATexte, place);
  SetSelText(texte);
  if (texte.size() < ATexte.size()) MontrerBulle();
}

void TKBSpellRichEdit::AppliquerLimite() {
  // Catches what KeyPress and CollerTexte do not filter, such as a text set by program. If the cut
  // below raises Change again, the text then fits and the second call returns here.
  if (MaxLength() <= 0 || GetTextLen() <= MaxLength()) return;
  // Read before the text is replaced, and held within the new length.
  const int debut = std::min(SelStart(), MaxLength());
  SetText(CouperEditeur(Text(), MaxLength()));
  SetSelStart(debut);
  MontrerBulle();
}

void TKBSpellRichEdit::MontrerBulle() {
  if (!Focused() || !Showing()) return;
  if (!FBulle) FBulle = new TInfoTipWindow(this);
  const int hauteur = FHauteurLigne;
  TPoint point = PointCurseurEcran();
  point.X += hauteur / 2;
  point.Y -= 2 * hauteur;
  TRect limites = Rect(0, 0, 1 << 15, 1 << 15);
  if (TMonitor* moniteur = Screen().MonitorFromPoint(point)) limites = moniteur->BoundsRect();
  FBulle->DisplayHint(Format(LoadResString(RS_NombreCaracteresLimite_D), {MaxLength()}), limites, point);
  const TPoint origine = ClientToScreen(TPoint{0, 0});
  // Kept relative to the control: TickBulle compares it with the present offset to see that the
  // control has moved away from under its bubble.
  FDecalageBulle = TPoint{FBulle->Left() - origine.X, FBulle->Top() - origine.Y};
  FBulleEcoule = 0;
  // Switching the timer off and on starts a full interval again, so a bubble shown anew lasts its
  // whole time.
  FMinuterieBulle->SetEnabled(false);
  FMinuterieBulle->SetEnabled(true);
}

void TKBSpellRichEdit::CacherBulle() {
  FMinuterieBulle->SetEnabled(false);
  // Only the window goes; the object is kept for the next MontrerBulle.
  if (FBulle) FBulle->ReleaseHandle();
}

void TKBSpellRichEdit::TickBulle() {
  FBulleEcoule += static_cast<int>(kPasBulle);
  const TPoint origine = ClientToScreen(TPoint{0, 0});
  const bool deplace =
      !FBulle || FBulle->Left() - origine.X != FDecalageBulle.X || FBulle->Top() - origine.Y != FDecalageBulle.Y;
  if (FBulleEcoule >= kDureeBulle || deplace || !Showing()) CacherBulle();
}

bool TKBSpellRichEdit::BulleAffichee() const { return FBulle && FBulle->Visible(); }

String TKBSpellRichEdit::TexteBulle() const { return BulleAffichee() ? FBulle->Caption() : String(); }

// --- Change, height, end of edit ---

void TKBSpellRichEdit::Change() {
  // The limit comes first, so that the fingerprint and the counter are those of the text that is
  // kept.
  AppliquerLimite();
  // Told for every edit; the fingerprint, not the text, spares a copy of a long text at each key.
  const uint64_t empreinte = EmpreinteTexte();
  if (empreinte != FDerniereEmpreinte) {
    PlanifierHauteur();
    FEtatModification = 1;
    CalculerCompteur();
    InvaliderCadre();
    FDerniereEmpreinte = empreinte;
    PlanifierVerification();
  }
  TCustomRichEdit::Change();
}

void TKBSpellRichEdit::ModeRemplacementChange() { InvaliderCadre(); }

void TKBSpellRichEdit::PlanifierHauteur() {
  if (!FMinuterieHauteur || FEnHauteur || (!FAutoSize && !OnHauteurAutomatique)) return;
  // Each new request restarts the 50 ms delay, so a run of keys leads to one computation after the
  // last of them.
  FMinuterieHauteur->SetEnabled(false);
  FMinuterieHauteur->SetEnabled(true);
}

void TKBSpellRichEdit::CalculerHauteur(bool ALigneEnPlus) {
  if (FEnHauteur || (!FAutoSize && !OnHauteurAutomatique)) return;
  int lignes = Lines().Count();
  const String texte = Text();
  // The empty line after a final line break is not in the line count: "a\n" counts one line but
  // shows two.
  if (texte.size() >= 1 && texte.back() == u'\n') ++lignes;
  if (ALigneEnPlus && !ReadOnly()) ++lignes;
  if (FMaxVisibleLines > 0) lignes = std::min(lignes, FMaxVisibleLines);
  // The minimum of three lines is applied after FMaxVisibleLines and wins over a smaller maximum.
  // Five lines of 16 with a border and a counter band of 17 give 80 + 4 + 17 = 101.
  int hauteur = std::max(3, lignes) * FHauteurLigne + (FShowBorder ? 4 : 0);
  if (FShowCharCount) hauteur += HauteurBande();
  if (!FCaption.empty()) hauteur += HauteurBande();
  // Ends the cycle: the frame recomputed after a height change schedules one more pass, which
  // finds the height already right.
  if (hauteur == Height()) return;
  FEnHauteur = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FEnHauteur};
  // Called with the flag up: a handler that resizes the control does not start another height
  // computation.
  if (OnHauteurAutomatique) OnHauteurAutomatique(*this, hauteur);
  if (FAutoSize) {
    SetHeight(hauteur);
    // Lowered before the guard does it, so that RecalculerCadre can schedule the check of the new
    // height.
    FEnHauteur = false;
    RecalculerCadre();
  }
}

void TKBSpellRichEdit::DoExit() {
  TCustomRichEdit::DoExit();
  if (OnKillFocus) OnKillFocus(*this);
  CacherBulle();
  if (FEtatModification == 1) {
    // Moved to 2 before the event, so OnEndEdit comes once for a run of changes even if its
    // handler makes the control lose the focus again. The next edit puts the state back to 1.
    FEtatModification = 2;
    if (OnEndEdit) OnEndEdit(*this);
  }
}

void TKBSpellRichEdit::ModeAnnule() {
  TCustomRichEdit::ModeAnnule();
  CacherBulle();
  // The end of an edit is told by whichever comes first, this or DoExit; the other then finds the
  // state at 2 and stays silent.
  if (FEtatModification == 1) {
    FEtatModification = 2;
    if (OnEndEdit) OnEndEdit(*this);
  }
}

}  // namespace orv
