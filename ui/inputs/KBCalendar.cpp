// The month calendar: its header, its grid written in HTML, its layout and
// its mouse. The date field and its drop-down are in KBEditDateCalendar.cpp.
#include "ui/inputs/KBCalendar.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBDrawingZone.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/FragmentsHtml.h"

namespace orv {

namespace {

constexpr TColor kGrisCalendrier = 0x776E6B;
constexpr TColor kGrisInterdit = 0xE2E2E2;
constexpr TColor kCadreSurvol = 0xE47501;

int AnneeDe(TDateTime ADate) {
  int a, m, j;
  DecodeDate(ADate, a, m, j);
  return a;
}

int MoisDe(TDateTime ADate) {
  int a, m, j;
  DecodeDate(ADate, a, m, j);
  return m;
}

TDateTime IncAnneeCalendrier(TDateTime ADate, int AAnnees) { return IncMonth(ADate, 12 * AAnnees); }

// The year of a bound, 0 for no bound.
int AnneeBorne(TDateTime ABorne) { return ABorne == 0 ? 0 : AnneeDe(ABorne); }

}  // namespace

// --- The header ---

bool ToucheEnteteCalendrier(TKBCustomMonthCalendar& ACalendrier, TKBEditDateCalendar* AEdit, Word& AKey) {
  // Three keys are taken, and AKey is zeroed so that no later handler acts on them. Without a date
  // field they are swallowed with no effect.
  if (AKey != VK_TAB && AKey != VK_RETURN && AKey != VK_ESCAPE) return false;
  const Word touche = AKey;
  AKey = 0;
  if (!AEdit) return true;
  switch (touche) {
    case VK_TAB:
      // Tab goes round between the month list and the year field; with the year field hidden, the
      // focus stays on the list.
      if (ACalendrier.ListeMois().Focused()) {
        if (ACalendrier.ChampAnnee().Visible()) ACalendrier.ChampAnnee().Edit().SetFocus();
      } else {
        ACalendrier.ListeMois().SetFocus();
      }
      break;
    case VK_RETURN: AEdit->FermerCalendrier(true); break;
    default: AEdit->FermerCalendrier(false); break;
  }
  return true;
}

TComboCalendar::TComboCalendar(TComponent* AOwner, TKBCustomMonthCalendar& ACalendrier, TKBEditDateCalendar* AEdit)
    : TKBComboBox(AOwner), FCalendrier(ACalendrier), FEdit(AEdit) {}

void TComboCalendar::TraiterToucheAvant(Word& AKey, TShiftState AShift) {
  if (ToucheEnteteCalendrier(FCalendrier, FEdit, AKey)) return;
  TKBComboBox::TraiterToucheAvant(AKey, AShift);
}

// Claims the three keys, which the form would otherwise use for moving the focus and for its
// default and cancel buttons.
bool TComboCalendar::WantSpecialKey(Word AKey) {
  return AKey == VK_TAB || AKey == VK_RETURN || AKey == VK_ESCAPE || TKBComboBox::WantSpecialKey(AKey);
}

TSpinEditCalendar::TSpinEditCalendar(TComponent* AOwner, TKBCustomMonthCalendar& ACalendrier,
                                     TKBEditDateCalendar* AEdit)
    : TKBSpinEdit(AOwner), FCalendrier(ACalendrier), FEdit(AEdit) {}

void TSpinEditCalendar::ToucheSpeciale(Word& AKey) {
  if (FEdit) ToucheEnteteCalendrier(FCalendrier, FEdit, AKey);
}

// --- The month calendar ---

TKBCustomMonthCalendar::TKBCustomMonthCalendar(TComponent* AOwner)
    : TKBSkinPanel(AOwner), FDocument(std::make_unique<THtmlDocument>()) {
  SetColor(kGrisCalendrier);
  // The header shows the calendar's grey, not the parent's background.
  SetParentBackground(false);
  FDocument->SetColorBack(EstModeSombre() ? clBlack : clWhite);
  FZone = new TKBDrawingZone(this);
  FZone->SetParent(this);
  FZone->OnCustomDraw = [this](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts) { DessinerZone(ACanvas); };
  FZone->OnMouseMove = [this](TComponent&, TShiftState, int AX, int AY) { SourisDeplacee(AX, AY); };
  FZone->OnMouseUp = [this](TComponent&, TMouseButton AButton, TShiftState, int AX, int AY) {
    SourisRelachee(AButton, AX, AY);
  };
  // Null when the calendar stands alone. The two header fields keep it to know whether Enter and
  // Escape have a drop-down to close.
  auto* edit = dynamic_cast<TKBEditDateCalendar*>(AOwner);
  FListeMois = new TComboCalendar(this, *this, edit);
  FListeMois->SetParent(this);
  FListeMois->SetTabStop(true);
  FListeMois->SetTabOrder(0);
  FListeMois->OnChange = [this](TComponent&) { MoisChange(); };
  FChampAnnee = new TSpinEditCalendar(this, *this, edit);
  FChampAnnee->SetParent(this);
  FChampAnnee->SetTabStop(true);
  FChampAnnee->SetTabOrder(1);
  FChampAnnee->SetValueType(vtInteger);
  FChampAnnee->SetMinValue(0);
  FChampAnnee->OnChange = [this](TComponent&) { AnneeChange(); };
  FDate = FHorloge();
  // With both bounds set from the start, MAM_TousEntreMinEtMax lists December 1900 to December
  // 2099, 199 * 12 + 1 = 2389 entries, until they are narrowed.
  FDateMin = EncodeDate(1900, 12, 31);
  FDateMax = EncodeDate(2099, 12, 28);
}

TKBCustomMonthCalendar::~TKBCustomMonthCalendar() {
  // The drawing zone paints the document: it goes first.
  FZone->OnCustomDraw = nullptr;
  FDocument.reset();
}

// Clamps to the bounds, 0 meaning none, then refreshes the header once the window exists.
// Forbidden days are not looked at here; SourisRelachee tests them before calling. A time on the
// last day goes over FDateMax and falls back to it: with a maximum of 45000, 45000.5 becomes
// 45000, the same day.
void TKBCustomMonthCalendar::SetDate(TDateTime AValue) {
  if (FDateMin != 0 && AValue < FDateMin) AValue = FDateMin;
  if (FDateMax != 0 && AValue > FDateMax) AValue = FDateMax;
  FDate = AValue;
  if (FFenetreCreee) MettreAJourEntete();
}

void TKBCustomMonthCalendar::SetDateMin(TDateTime AValue) {
  if (AValue == FDateMin) return;
  FDateMin = AValue;
  if (FDateMin != 0 && FDate < FDateMin) SetDate(FDateMin);
  LimitesChampAnnee();
  if (FFenetreCreee) MettreAJourEntete();
}

void TKBCustomMonthCalendar::SetDateMax(TDateTime AValue) {
  if (AValue == FDateMax) return;
  FDateMax = AValue;
  if (FDateMax != 0 && FDate > FDateMax) SetDate(FDateMax);
  LimitesChampAnnee();
  if (FFenetreCreee) MettreAJourEntete();
}

void TKBCustomMonthCalendar::DefinirPlage(TDateTime AMin, TDateTime AMax, TDateTime ADate) {
  // A bound left at 0 stays none: it is not taken for the smaller one.
  if (AMin != 0 && AMax != 0 && AMax < AMin) std::swap(AMin, AMax);
  // Bounds become whole days because the grid's days are whole: a minimum of 45000.6 would refuse
  // day 45000 itself.
  FDateMin = std::trunc(AMin);
  FDateMax = std::trunc(AMax);
  LimitesChampAnnee();
  SetDate(ADate);
}

void TKBCustomMonthCalendar::SetModeAffichageMois(TypeModeAffichageMois AValue) {
  if (AValue == FModeAffichageMois) return;
  FModeAffichageMois = AValue;
  // Bounds inside one year can give the same month starts in both modes but texts with or without
  // the year, so RemplirListeMois must be told to refill.
  FModeChange = true;
  if (FFenetreCreee) {
    MiseEnPage();
    MettreAJourEntete();
  }
}

void TKBCustomMonthCalendar::SetFirstDayOfWeek(TbsDaysOfWeek AValue) {
  FFirstDayOfWeek = AValue;
  if (FFenetreCreee) MettreAJourEntete();
}

void TKBCustomMonthCalendar::SetTodayDefault(bool AValue) {
  FTodayDefault = AValue;
  if (AValue) SetDate(FHorloge());
}

void TKBCustomMonthCalendar::SetBoldDays(bool AValue) {
  FBoldDays = AValue;
  FZone->Invalidate();
}

void TKBCustomMonthCalendar::SetJoursInterdits(TbsDaysOfWeeks AValue) {
  FJoursInterdits = AValue;
  FZone->Invalidate();
}

// Both bounds are themselves allowed. The grid, the hover frame and the click ask this one test,
// so a day drawn as forbidden cannot be picked.
bool TKBCustomMonthCalendar::EstDateInterdite(TDateTime ADate) const {
  return (FDateMin != 0 && ADate < FDateMin) || (FDateMax != 0 && ADate > FDateMax) ||
         JourSemaineInterdit(ADate, FJoursInterdits) || FDatesInterdites.Contient(ADate);
}

TDateTime TKBCustomMonthCalendar::PremierJourGrille() const {
  int a, m, j;
  DecodeDate(FDate, a, m, j);
  const TDateTime premier = EncodeDate(a, m, 1);
  // Steps back to the first day of the week, the + 7 keeping the remainder from going negative. A
  // month starting on Wednesday (3) in weeks starting on Monday (1) goes back (3 - 1 + 7) % 7 = 2
  // days; one starting on Sunday goes back 6.
  return premier - ((DayOfWeek(premier) - 1 - static_cast<int>(FFirstDayOfWeek) + 7) % 7);
}

String TKBCustomMonthCalendar::ConstruireHtml() const {
  const TFormatSettings& reglages = TFormatSettings::Processus();
  String lignes = u"<tr>";
  for (int i = 0; i < 7; ++i) {
    const int jour = (i + static_cast<int>(FFirstDayOfWeek)) % 7;
    const String& nom = reglages.ShortDayNames[static_cast<size_t>(jour)];
    if (FJoursInterdits.Contient(static_cast<TbsDaysOfWeek>(jour)))
      lignes += Format(u"<td style=\"color: %d;\">%s</td>", {static_cast<int>(kGrisInterdit), nom});
    else
      lignes += Format(u"<td style=\"color: black;\">%s</td>", {nom});
  }
  lignes += u"</tr>";
  const TDateTime premier = PremierJourGrille();
  const int mois = MoisDe(FDate);
  const int32_t aujourdhui = JourEntier(FHorloge());
  // Six rows hold any month: at most 6 days before the first plus 31 make 37 cells of the 42.
  for (int semaine = 0; semaine < 6; ++semaine) {
    lignes += u"<tr>";
    for (int jourSemaine = 0; jourSemaine < 7; ++jourSemaine) {
      const TDateTime jour = premier + semaine * 7 + jourSemaine;
      TColor police = clNone;
      TColor fond = clNone;
      TColor cadre = clNone;
      TFontStyles styles;
      const bool interdite = EstDateInterdite(jour);
      // Whole days compared: a date that carries a time of day (now) is
      // still the selected day.
      if (JourEntier(jour) == JourEntier(FDate) && !interdite) {
        police = clHighlightText;
        fond = GetCouleurSelection();
      } else if (interdite) {
        // Tested before the other month, so a forbidden day keeps this grey there too and gets no
        // italics.
        police = kGrisInterdit;
      } else if (MoisDe(jour) != mois) {
        police = kGrisCalendrier;
        styles.Inclure(fsItalic);
      }
      if (JourEntier(jour) == aujourdhui) cadre = kGrisCalendrier;
      int a, m, numero;
      DecodeDate(jour, a, m, numero);
      const String texte = IntToStr(numero);
      const String contenu = fond == clNone ? Format(u"<div style=\"margin: 1px;\">%s</div>", {texte})
                                            : Format(u"<div style=\"margin: 1px; background-color:%s;\">%s</div>",
                                                     {ConvertirCouleurEnCss(fond), texte});
      // The id is the day number that JourSous reads back from the cell under the mouse.
      lignes += Format(u"<td id=\"%d\" border=\"%d\" style=\"%s %s\">%s</td>",
                       {JourEntier(jour), 0, ConstruireStyleCssCouleurs(CouleursHtml(clNone, police, cadre)),
                        ConstruireStyleCssPolice(styles), contenu});
    }
    lignes += u"</tr>";
  }
  return u"<table style=\"width: 100%; text-align: center;\">" + lignes + u"</table>";
}

bool TKBCustomMonthCalendar::ChampAnneeVisible() const {
  // The year field goes away only when the list names the years itself. That takes both bounds;
  // with one missing, the list falls back to the months of the year shown.
  return !(FModeAffichageMois == MAM_TousEntreMinEtMax && FDateMin != 0 && FDateMax != 0);
}

// Sizes the panel from its content, then places the header fields and the zone in it. The text is
// measured on the canvas, so callers wait for the window, which FFenetreCreee tells.
void TKBCustomMonthCalendar::MiseEnPage() {
  FDocument->SetHTMLString(ConstruireHtml());
  FDocument->SetDefaultFont(Font().Name(), Font().Size(), Font().Style());
  TCanvas& canvas = Canvas();
  canvas.SetFont(Font());
  const int w = canvas.TextWidth(TFormatSettings::Processus().LongDayNames[0]);
  TypeDrawErrors erreurs;
  const TRect naturel =
      FDocument->Draw(canvas, TRect{0, 0, 7 * w, kTailleTamponMax}, TypeDrawOptions{doCalcSize}, erreurs);
  const int hauteurEntete = static_cast<int>(std::trunc(1.5 * HauteurSaisie(this)));
  SetBounds(Left(), Top(), static_cast<int>(std::trunc(naturel.Width() * FRapportLargeur)),
            naturel.Height() + hauteurEntete);
  TRect zone = ClientRect();
  zone.Top = hauteurEntete;
  const int largeur = zone.Width();
  const bool avecAnnee = ChampAnneeVisible();
  FChampAnnee->SetVisible(avecAnnee);
  const int y = (hauteurEntete - FListeMois->Height()) / 2;
  if (avecAnnee) {
    const int d = static_cast<int>(std::trunc(0.6 * largeur));
    const int e = static_cast<int>(std::trunc(0.3 * largeur));
    const int g = static_cast<int>(std::trunc(0.1 * largeur));
    // What the fields leave, less a small gap, is shared between the two sides. For a width of
    // 300: d = 180, e = 90, g = 30 and l = (300 - 270 - 7) / 2 = 11, so the list takes 11 to 191
    // and the year 199 to 289.
    const int l = (largeur - d - e - g / 4) / 2;
    FListeMois->SetBounds(l, y, d, FListeMois->Height());
    FChampAnnee->SetBounds(largeur - l - e, y, e, FChampAnnee->Height());
  } else {
    const int d = static_cast<int>(std::trunc(0.8 * largeur));
    FListeMois->SetBounds((largeur - d) / 2, y, d, FListeMois->Height());
  }
  FZone->SetBounds(zone.Left, zone.Top, zone.Width(), zone.Height());
}

void TKBCustomMonthCalendar::ApresCreationFenetre() {
  // Set first, since SetDate refreshes the header only when it is true.
  FFenetreCreee = true;
  MiseEnPage();
  if (FTodayDefault) SetDate(FHorloge());
  if (FListeMois->Items().Count() == 0 && RemplirListeMois()) MettreAJourEntete();
}

void TKBCustomMonthCalendar::ChangeScale(int AM, int AD) {
  TKBSkinPanel::ChangeScale(AM, AD);
  if (FFenetreCreee) MiseEnPage();
}

void TKBCustomMonthCalendar::LimitesChampAnnee() {
  FChampAnnee->SetMinValue(AnneeBorne(FDateMin));
  FChampAnnee->SetMaxValue(AnneeBorne(FDateMax));
}

// Builds the first days of the months to offer beside their texts, and replaces the list when
// those days differ or the mode changed; returns whether it did. FDebutsMois and the list's items
// must keep the same order and length, as MoisChange looks up the chosen item's index in
// FDebutsMois.
bool TKBCustomMonthCalendar::RemplirListeMois() {
  const TFormatSettings& reglages = TFormatSettings::Processus();
  std::vector<TDateTime> debuts;
  std::vector<String> textes;
  auto ajouter = [&](int AAnnee, int AMois, bool AAvecAnnee) {
    debuts.push_back(EncodeDate(AAnnee, AMois, 1));
    String texte = reglages.LongMonthNames[static_cast<size_t>(AMois - 1)];
    if (AAvecAnnee) texte += u" " + IntToStr(AAnnee);
    textes.push_back(std::move(texte));
  };
  if (!ChampAnneeVisible()) {
    int a, m, j, fa, fm;
    DecodeDate(FDateMin, a, m, j);
    DecodeDate(FDateMax, fa, fm, j);
    while (a < fa || (a == fa && m <= fm)) {
      ajouter(a, m, true);
      if (++m > 12) {
        m = 1;
        ++a;
      }
    }
  } else {
    const int annee = AnneeDe(FDate);
    // Only the year of a bound is shortened: with a minimum of 15 March 2024, 2024 starts at March
    // and 2025 at January.
    const int premier = FDateMin != 0 && AnneeDe(FDateMin) == annee ? MoisDe(FDateMin) : 1;
    const int dernier = FDateMax != 0 && AnneeDe(FDateMax) == annee ? MoisDe(FDateMax) : 12;
    for (int m = premier; m <= dernier; ++m) ajouter(annee, m, false);
  }
  if (debuts == FDebutsMois && !FModeChange) return false;
  FModeChange = false;
  FDebutsMois = std::move(debuts);
  TStrings& elements = FListeMois->Items();
  elements.BeginUpdate();
  elements.Clear();
  for (const String& texte : textes) elements.Add(texte);
  elements.EndUpdate();
  return true;
}

// Brings the year field, the month list and the grid in line with FDate. After a refill it calls
// MoisChange, which may call SetDate and so come back here; the round ends when the list is
// unchanged or its month is already the date's.
void TKBCustomMonthCalendar::MettreAJourEntete() {
  {
    TNotifyEvent garde = std::move(FChampAnnee->OnChange);
    // SetValue must not reach AnneeChange, which would set the date again. The move alone does not
    // promise an empty handler, hence the null; retablir gives the handler back on leaving the
    // block, even by an exception.
    FChampAnnee->OnChange = nullptr;
    struct Retablir {
      TSpinEditCalendar& Champ;
      TNotifyEvent& Garde;
      ~Retablir() { Champ.OnChange = std::move(Garde); }
    } retablir{*FChampAnnee, garde};
    LimitesChampAnnee();
    FChampAnnee->SetValue(AnneeDe(FDate));
  }
  const bool change = RemplirListeMois();
  if (!FDebutsMois.empty()) {
    int a, m, j;
    DecodeDate(FDate, a, m, j);
    int index = -1;
    for (size_t i = 0; i < FDebutsMois.size() && index < 0; ++i)
      if (AnneeDe(FDebutsMois[i]) == a && MoisDe(FDebutsMois[i]) == m) index = static_cast<int>(i);
    if (index < 0) {
      const int premiereAnnee = AnneeDe(FDebutsMois.front());
      // The date's month is not listed, so an end of the list is taken. For March to October 2024,
      // December 2024 gives the last entry and January 2024 the first.
      const bool dernier = premiereAnnee < a || m >= MoisDe(FDebutsMois.front());
      index = dernier ? static_cast<int>(FDebutsMois.size()) - 1 : 0;
    }
    FListeMois->SetItemIndex(index);
    if (change) MoisChange();
  }
  FZone->Invalidate();
}

void TKBCustomMonthCalendar::MoisChange() {
  const int index = FListeMois->ItemIndex();
  if (index < 0 || index >= static_cast<int>(FDebutsMois.size())) return;
  const TDateTime debut = FDebutsMois[static_cast<size_t>(index)];
  const int a = AnneeDe(FDate);
  const int m = MoisDe(FDate);
  if (AnneeDe(debut) == a && MoisDe(debut) == m) return;
  // Months first, within the same year, then years. From 31 January 2024 to November 2023, ten
  // months on gives 30 November 2024, then a year back gives 30 November 2023.
  FDate = IncMonth(FDate, MoisDe(debut) - m);
  SetDate(IncAnneeCalendrier(FDate, AnneeDe(debut) - AnneeDe(FDate)));
  FZone->Invalidate();
}

void TKBCustomMonthCalendar::AnneeChange() {
  const double valeur = FChampAnnee->Value();
  // A year being typed, such as 202 on the way to 2024, leaves the date alone.
  if (valeur < 1761 || valeur > 9999) return;
  const int ecart = static_cast<int>(std::lround(valeur)) - AnneeDe(FDate);
  if (ecart == 0) return;
  SetDate(IncAnneeCalendrier(FDate, ecart));
  FZone->Invalidate();
  FChampAnnee->Invalidate();
}

void TKBCustomMonthCalendar::DessinerZone(TCanvas& ACanvas) {
  // Rebuilt at each paint, so a setter that changes the look of the grid need only invalidate the
  // zone.
  FDocument->SetHTMLString(ConstruireHtml());
  FDocument->SetDefaultFont(Font().Name(), Font().Size(), Font().Style());
  TypeDrawErrors erreurs;
  const TRect rect = FZone->ClientRect();
  FDocument->Draw(ACanvas, rect, TypeDrawOptions{}, erreurs);
  // A line under the day names.
  for (THtmlContent* noeud : FDocument->FlatChildNodes()) {
    auto* bloc = dynamic_cast<THtmlBlock*>(noeud);
    if (!bloc || bloc->BlockType() != hbTr) continue;
    const TRect ligne = bloc->ZoneRect();
    if (ligne.Bottom <= ligne.Top) break;
    ACanvas.Pen().SetColor(kGrisCalendrier);
    ACanvas.Pen().SetStyle(psSolid);
    ACanvas.MoveTo(rect.Left, ligne.Bottom);
    ACanvas.LineTo(rect.Right, ligne.Bottom);
    break;
  }
}

// Returns 0 for no day. The day-name cells have no id, so the conversion fails on them; ARect is
// written only when a day is found.
TDateTime TKBCustomMonthCalendar::JourSous(TPoint APoint, TRect& ARect) {
  THtmlBlock* cellule = nullptr;
  if (!FDocument->HitTestBlock(APoint.X, APoint.Y, TypeHtmlsBlock{hbTd}, cellule) || !cellule) return 0;
  int32_t jour = 0;
  if (!TryStrToInt(cellule->Id(), jour) || jour == 0) return 0;
  ARect = cellule->ZoneRect();
  return jour;
}

void TKBCustomMonthCalendar::SourisDeplacee(int AX, int AY) {
  TRect cellule{};
  THtmlBlock* bloc = nullptr;
  if (!FDocument->HitTestBlock(AX, AY, TypeHtmlsBlock{hbTd}, bloc) || !bloc) return;
  // Puts the stored picture back to wipe the previous frame, before the tests below, so that a
  // forbidden day shows none.
  FZone->CopierTampon();
  const TDateTime jour = JourSous(TPoint{AX, AY}, cellule);
  if (jour == 0 || EstDateInterdite(jour)) return;
  TCanvas& canvas = FZone->CanvasEcran();
  canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(kCadreSurvol);
  canvas.Rectangle(cellule);
}

void TKBCustomMonthCalendar::SourisRelachee(TMouseButton, int AX, int AY) {
  TRect cellule{};
  const TDateTime jour = JourSous(TPoint{AX, AY}, cellule);
  if (jour == 0 || EstDateInterdite(jour)) return;
  // Set before the event, so its handler reads the new date; jour is whole, so the earlier time of
  // day is dropped.
  SetDate(jour);
  if (OnNumberClick) OnNumberClick(*this);
}

}  // namespace orv
