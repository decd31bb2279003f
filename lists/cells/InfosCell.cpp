/*
 * Turns list cells into typed records and those records into text for display, hints, search,
 * statistics and CSV. A Create method resets the cell, stores its kind in FDrawCell and fills just
 * the fields that kind needs; CreateDepuisTexte picks the kind by trying to read a text. ToString
 * asks Composer for the text once per mode and keeps it in FToString, so fields must be set before
 * the first call for a mode, or the cell reset. Composer joins left elements, main content, centre
 * and right elements, with PartiesPrincipales choosing the main content by kind. Search text is
 * also lower-cased and stripped of accents, by a per-thread table for Latin text or by full
 * Unicode normalisation.
 */
#include "lists/cells/InfosCell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "foundation/text/Chaine.h"
#include "foundation/time/CustomTime.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Locales.h"
#include "platform/rtl/Normalisation.h"
#include "ui/controls/DrawControlsSimples.h"
#include "ui/controls/DrawGroupButtons.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/TexteHtml.h"
#include "ui/inputs/DrawCombobox.h"
#include "ui/inputs/DrawToggleSwitch.h"

namespace orv {
namespace {

// A duration of at most one millisecond is shown as a zero.
constexpr double kDureeNulle = 1.1574074074074074e-08;
// Significant digits of the number texts.
constexpr int kPrecisionNombre = 10;
// Significant digits of the amounts, whose four decimals are exact.
constexpr int kPrecisionMonetaire = 18;
// The colour of mail addresses and links in a statistics table (red 20,
// green 82, blue 210).
constexpr TColor kCouleurLienStat = 0xD25214;

// The user's number conventions with an ordinary blank between thousands
// when the cell asks for one, none otherwise.
TFormatSettings ReglagesNombre(bool AMilliers) {
  // This is a copy, so changing the separator here leaves the process-wide settings alone.
  TFormatSettings reglages = TFormatSettings::Processus();
  reglages.ThousandSeparator = AMilliers ? u' ' : u'\0';
  return reglages;
}

// Puts a text in the search form (see FormeParseur), in place.
void MettreEnFormeParseur(String& ATexte);

// Appends one part of a cell's text: trimmed, dropped when empty, after a
// single blank.
void Joindre(String& ATexte, StringView APartie) {
  // Joining " b " to "a" gives "a b", and joining it to an empty text gives "b". APartie must not
  // be a view into ATexte: appending the blank can reallocate the buffer before the part is
  // copied.
  const StringView partie = Rogner(APartie);
  if (partie.empty()) return;
  if (!ATexte.empty()) ATexte += u' ';
  ATexte += partie;
}

// Elements have a text only for statistics and CSV. In the other modes nothing is added, so hints
// and searches see the main content alone.
void JoindreElements(String& ATexte, const std::vector<TElementInfo>& AElements, TypeInfoCellExport AMode) {
  if (AMode != iceStat && AMode != iceCsv) return;
  for (const TElementInfo& e : AElements) Joindre(ATexte, e.TexteExport(AMode));
}

// A whole number written with digits only, after an optional "-".
bool LireEntier(StringView ATexte, int64_t& AValeur) {
  // Index of the first digit: 1 after a minus sign, otherwise 0.
  size_t i = !ATexte.empty() && ATexte[0] == u'-' ? 1 : 0;
  // Refuses an empty text and a lone "-". The limit of 15 digits keeps v far from int64 overflow
  // and lets the result convert exactly to a double, which the fraction reading relies on. On any
  // refusal AValeur is left untouched.
  if (i == ATexte.size() || ATexte.size() - i > 15) return false;
  int64_t v = 0;
  for (size_t j = i; j < ATexte.size(); ++j) {
    if (!EstChiffre(ATexte[j])) return false;
    v = v * 10 + (ATexte[j] - u'0');
  }
  AValeur = i == 1 ? -v : v;
  return true;
}

}  // namespace

// --- Elements ---

TElementInfo TElementInfo::CreatePng(StringView AResName, StringView AHintPng, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = pkPng;
  // FText carries the resource name here, so Texte and the statistics export return that name,
  // while the CSV export returns the hint.
  e.FText = String(AResName);
  e.FHintPng = String(AHintPng);
  e.FVAlign = AVAlign;
  return e;
}

TElementInfo TElementInfo::CreatePiktFont(const TypeInfoChar& AInfoChar, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = pkPikt;
  e.FInfoChar = AInfoChar;
  e.FVAlign = AVAlign;
  return e;
}

TElementInfo TElementInfo::CreateShapeText(const TShapeInfos& AInfoShape, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = pkShapeTxt;
  e.FInfoShape = AInfoShape;
  e.FVAlign = AVAlign;
  return e;
}

TElementInfo TElementInfo::CreateShapePiktFont(const TShapeInfos& AInfoShape, const TypeInfoChar& AInfoChar,
                                               TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = pkShapePF;
  e.FInfoShape = AInfoShape;
  e.FInfoChar = AInfoChar;
  e.FVAlign = AVAlign;
  return e;
}

// The element refers to the control and copies none of its state. Its text is read from the
// control when an export is composed, not when the element is created.
TElementInfo TElementInfo::CreateDrawControl(TDrawControl* ADrawCtrl, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = pkDrawCtrl;
  e.FDrawCtrl = ADrawCtrl;
  e.FVAlign = AVAlign;
  return e;
}

// Ignored for kinds that carry no font character, so a picture or a plain shape cannot pick up a
// stray one.
void TElementInfo::SetInfoChar(const TypeInfoChar& AInfoChar) {
  if (FKind == pkPikt || FKind == pkShapePF) FInfoChar = AInfoChar;
}

// FText wins when it is set; the shape's own text is the fallback for the two shape kinds. Other
// kinds without FText give an empty string.
String TElementInfo::Texte() const {
  if (!FText.empty()) return FText;
  if (FKind == pkShapeTxt || FKind == pkShapePF) return FInfoShape.FText;
  return String();
}

// Statistics and CSV read different fields of the same element: an icon gives its characters to
// statistics and its hint to CSV. A shape with text "A" gives its hint to statistics and "[A]" to
// CSV, where the hint serves only when the shape has no text. Other modes get an empty string.
String TElementInfo::TexteExport(TypeInfoCellExport AMode) const {
  const bool stat = AMode == iceStat;
  if (!stat && AMode != iceCsv) return String();
  switch (FKind) {
    case pkPikt:
    case pkShapePF: return stat ? FInfoChar.CharsString() : FInfoChar.HintPiktFont;
    case pkShapeTxt:
      if (stat || FInfoShape.FText.empty()) return FInfoShape.FHint;
      return u"[" + FInfoShape.FText + u"]";
    case pkPng: return stat ? FText : FHintPng;
    case pkDrawCtrl: {
      String texte;
      for (const String& partie : TextesControleDessine(FDrawCtrl)) Joindre(texte, partie);
      return texte;
    }
    case pkEmpty: break;
  }
  return String();
}

// Finds the control's real type by dynamic_cast, so a null pointer or an unlisted type gives an
// empty list. A button group gives one part per checked button: with A and C checked the parts are
// "[A]" and "[C]", which callers join with a blank.
std::vector<String> TextesControleDessine(TDrawControl* AControle) {
  std::vector<String> parties;
  if (auto* groupe = dynamic_cast<TDrawGroupButtons*>(AControle)) {
    for (int i = 0; i < groupe->Count(); ++i)
      if (groupe->GetChecked(i)) parties.push_back(Format(u"[%s]", {groupe->GetCaption(i)}));
  } else if (auto* coche = dynamic_cast<TDrawCheckbox*>(AControle)) {
    // The white square stands for the checked box.
    parties.push_back(coche->FChecked != 0 ? u"\u25A1" : u"\u25A0");
  } else if (auto* radio = dynamic_cast<TDrawRadioButton*>(AControle)) {
    parties.push_back(radio->FChecked != 0 ? u"\u25CF" : u"\u25CB");
  } else if (auto* combo = dynamic_cast<TDrawCombobox*>(AControle)) {
    parties.push_back(combo->GetItemText());
  } else if (auto* bascule = dynamic_cast<TDrawToggleSwitch*>(AControle)) {
    parties.push_back(bascule->FChecked ? bascule->FTexteGauche : bascule->FTexteDroite);
  }
  return parties;
}

// Sets the reference text and leaves the ratio at 0; CreateRatioPerCent does the reverse, with an
// empty text.
TypeInfoSplit TypeInfoSplit::CreateChaineRef(StringView ARef) { return TypeInfoSplit{String(ARef), 0}; }
TypeInfoSplit TypeInfoSplit::CreateRatioPerCent(int32_t ARatio) { return TypeInfoSplit{String(), ARatio}; }

// --- Constructors ---

TypeInfosCell& TypeInfosCell::Reinitialiser() {
  // The borders are the one thing that survives a reset. Hint, rectangle, position and kept texts
  // all go back to their defaults, so anything a caller wants to add must be set after the Create
  // call. The strings go too: a StringView argument of a Create method must not point into this
  // same cell, since it is read after the reset.
  const TypeCellBorders bords = Borders;
  *this = TypeInfosCell();
  Borders = bords;
  return *this;
}

TypeInfosCell& TypeInfosCell::DefaultInfoCell(const TRect& ARect, TListCoord APos) {
  Reinitialiser();
  FCellRect = ARect;
  FCellPos = APos;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateStd(StringView ATexte, TAlignment ATxtAlign, StringView AHint) {
  Reinitialiser();
  FDrawCell = dwTexte;
  FTexte = String(ATexte);
  FTxtHAlign = ATxtAlign;
  FHint = String(AHint);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateNombre(double AValue, int32_t APrecision, TypeAffichageZero AZero,
                                           bool AAvecSeparateurMilliers) {
  Reinitialiser();
  FDrawCell = dwNombre;
  FValue = AValue;
  FDigit = APrecision;
  FAffZero = AZero;
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = taRightJustify;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateMonetaire(TypeMonetaire AValue, int32_t APrecision, StringView ASuffix,
                                              bool AAvecSeparateurMilliers) {
  Reinitialiser();
  FDrawCell = dwCurrency;
  // The amount stays in its scaled form; it is divided by kEchelleMonetaire only when a text or a
  // statistic is made.
  FCurrency = AValue;
  FDigit = APrecision;
  FSuffix = String(ASuffix);
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = taRightJustify;
  return *this;
}

// An ADateFin of 0 means a single date. A positive one makes the text an interval from ADate to
// ADateFin.
TypeInfosCell& TypeInfosCell::CreateDate(TDateTime ADate, TypeDateTimeFormat AFormat, TDateTime ADateFin) {
  Reinitialiser();
  FDrawCell = dwDate;
  FValue = ADate;
  FDateFormat = AFormat;
  FStopValue = ADateFin;
  FTxtHAlign = AFormat.Contient(dfPrefixeNomJour) || AFormat.Contient(dfPrefixeNomJourLong) ? taLeftJustify : taCenter;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateTime(TDateTime ATime) {
  Reinitialiser();
  FDrawCell = dwTime;
  FValue = ATime;
  FTxtHAlign = taRightJustify;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateDuree(double ADuree, const Ref<IOutilDureeCP>& AIOutilDuree,
                                          TypeAffichageZero AZero) {
  Reinitialiser();
  FDrawCell = dwDuree;
  FValue = ADuree;
  FIOutilDuree = AIOutilDuree;
  FAffZero = AZero;
  // Tells PartiesPrincipales to use the tool's DureeEnChaine; CreateDureeAvecFormat turns it on to
  // get FormaterDuree instead.
  FAvecFormatDuree = false;
  FTxtHAlign = taRightJustify;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateDureeAvecFormat(double ADuree, const Ref<IOutilDureeCP>& AIOutilDuree,
                                                    TypeFormatDureeEnChaine AFormat, TypeAffichageZero AZero) {
  // Must come first: CreateDuree resets the whole cell and clears FAvecFormatDuree, so the two
  // fields below would be lost if set before it.
  CreateDuree(ADuree, AIOutilDuree, AZero);
  FFormatDuree = AFormat;
  FAvecFormatDuree = true;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateImage(StringView ANomRessource, TAlignment APicHAlign, StringView AHint,
                                          TVerticalAlignment APicVAlign) {
  Reinitialiser();
  FDrawCell = dwImage;
  FNomRes = String(ANomRessource);
  FSingleElementInfo = TElementInfo::CreatePng(ANomRessource, AHint, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreatePiktFontInfos(const TypeInfoChar& AInfoChar, TAlignment APicHAlign,
                                                  TVerticalAlignment APicVAlign) {
  Reinitialiser();
  FDrawCell = dwPiktFont;
  FSingleElementInfo = TElementInfo::CreatePiktFont(AInfoChar, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign,
                                              TVerticalAlignment APicVAlign, StringView ATexte, TAlignment ATxtHAlign) {
  Reinitialiser();
  FDrawCell = dwShapeTxt;
  FSingleElementInfo = TElementInfo::CreateShapeText(AInfoShape, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  // A caption beside the shape. FTxtHAlign also decides its place in the text: before the shape
  // when left-aligned, after it otherwise.
  FTexte = String(ATexte);
  FTxtHAlign = ATxtHAlign;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateHtmlStd(StringView AHTML) {
  Reinitialiser();
  FDrawCell = dwHtml;
  FTexte = String(AHTML);
  return *this;
}

// FTexte stays empty here. ToHint reads the markup from the document at the moment a hint is asked
// for.
TypeInfosCell& TypeInfosCell::CreateHtmlCache(THtmlDocument* ADoc) {
  Reinitialiser();
  FDrawCell = dwHtml;
  FHtmlDoc = ADoc;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateValTexte(double AValue, StringView ASuffix, StringView AOrigin, int32_t APrecision,
                                             TypeAffichageZero AZero) {
  // Borrows the number's reset and right alignment, then changes the kind. The lines below must
  // follow it, or the reset would wipe them.
  CreateNombre(AValue, APrecision, azDefaut, false);
  FDrawCell = dwValTexte;
  FSuffix = String(ASuffix);
  // When not empty, this text is shown as it stands in place of the formatted value, while FValue
  // still feeds the statistics.
  FTexte = String(AOrigin);
  FVAlign = taVerticalCenter;
  FAffZero = AZero;
  return *this;
}

// Copies the grading settings into the cell, so later texts need no access to AParametresNotes. A
// null pointer leaves the defaults in place. It has to run after Reinitialiser, and AAvecBareme is
// false for coefficients and scales, whose texts use only the number of decimals.
void TypeInfosCell::LireParametresNotes(IParametresNotes* AParametresNotes, bool AAvecBareme) {
  if (!AParametresNotes) return;
  FNbDecimalesASaisir = AParametresNotes->GetNbDecimalesASaisir();
  if (!AAvecBareme) return;
  FBaremeGeneral = AParametresNotes->GetBaremeGeneral();
  FAvecFelicitations = AParametresNotes->GetAvecFelicitations();
}

TypeInfosCell& TypeInfosCell::CreateNote(IParametresNotes* AParametresNotes, TypeNote ANote, bool AAvecZero,
                                         bool AAuFormatIDNB, bool AAfficherDecimale, bool AAuFormatSIDI) {
  Reinitialiser();
  FDrawCell = dwNote;
  FNote = ANote;
  FAvecZero = AAvecZero;
  FAuFormatIDNB = AAuFormatIDNB;
  FAfficherDecimale = AAfficherDecimale;
  FAuFormatSIDI = AAuFormatSIDI;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes, true);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateNoteBareme(IParametresNotes* AParametresNotes, TypeNote ANote, TypeNote ABareme) {
  Reinitialiser();
  FDrawCell = dwNoteBareme;
  FNote = ANote;
  FBareme = ABareme;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes, true);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateCoefficient(IParametresNotes* AParametresNotes, TypeCoefficient ACoefficient,
                                                bool AAvecZero) {
  Reinitialiser();
  FDrawCell = dwCoeff;
  FCoefficient = ACoefficient;
  FAvecZero = AAvecZero;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes, false);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateBareme(IParametresNotes* AParametresNotes, TypeNote ABareme,
                                           bool AAfficherDecimale) {
  Reinitialiser();
  FDrawCell = dwBareme;
  FBareme = ABareme;
  FAfficherDecimale = AAfficherDecimale;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes, false);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateBonus(IParametresNotes* AParametresNotes, TypeNote ABonus) {
  Reinitialiser();
  FDrawCell = dwBonus;
  FNote = ABonus;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes, true);
  return *this;
}

// Both lists come by value and are moved in after the reset, so a caller may pass copies of this
// cell's own sub-cells. ToString later joins the texts of the sub-cells in list order.
TypeInfosCell& TypeInfosCell::CreateSplit(std::vector<TypeInfosCell> ASplitCells,
                                          std::vector<TypeInfoSplit> AInfosSplit, TypeSens ASens) {
  Reinitialiser();
  FDrawCell = dwSplittedCell;
  FSplittedCells = std::move(ASplitCells);
  FInfosSplit = std::move(AInfosSplit);
  FSens = ASens;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateTel(StringView AInd, StringView ATelNum, bool AMasque) {
  Reinitialiser();
  FDrawCell = dwTel;
  FPrefix = String(AInd);
  FTexte = String(ATelNum);
  // A masked number stays in FTexte, but Composer writes "xxx" in place of it.
  FXXX = AMasque;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateMail(StringView AMail) {
  Reinitialiser();
  FDrawCell = dwMail;
  FTexte = String(AMail);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateLink(StringView ALink, std::function<void(uint32_t, StringView)> ALinkProc) {
  Reinitialiser();
  FDrawCell = dwLink;
  FTexte = String(ALink);
  FLinkProc = std::move(ALinkProc);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateCoche(TypeCocheSelec ACoche, bool AFille) {
  Reinitialiser();
  FDrawCell = dwCoche;
  FTypeCoche = ACoche;
  FCocheFille = AFille;
  FTxtHAlign = taCenter;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateDrawControl(TDrawControl* ADC, TAlignment AHAlign, TVerticalAlignment AVAlign) {
  Reinitialiser();
  FDrawCell = dwDrawCtrl;
  FSingleElementInfo = TElementInfo::CreateDrawControl(ADC, AVAlign);
  FSinglePicHAlign = AHAlign;
  FVAlign = AVAlign;
  return *this;
}

// --- Operations ---

void TypeInfosCell::AddElementsToCell(const std::vector<TElementInfo>& AElementInfos, TAlignment AHAlign) {
  // Any alignment other than left or right goes to the centre list. New elements are added after
  // those already there; AElementInfos must not be the target list itself, because a vector cannot
  // insert a range of its own elements.
  std::vector<TElementInfo>& cible = AHAlign == taLeftJustify    ? FLeftElementInfos
                                     : AHAlign == taRightJustify ? FRightElementInfos
                                                                 : FCenterElementInfos;
  cible.insert(cible.end(), AElementInfos.begin(), AElementInfos.end());
  // An untyped cell becomes a custom one once it has elements; a cell that already has a kind
  // keeps it and shows them around its content.
  if (FDrawCell == dwDefault) FDrawCell = dwCustom;
}

// Places the cell without touching its content, unlike DefaultInfoCell, which resets it first.
// This suits a cell already filled by a Create method, whose reset clears the rectangle and
// position.
void TypeInfosCell::DefaultsProps(const TRect& ARect, TListCoord APos) {
  FCellRect = ARect;
  FCellPos = APos;
}

// A lighter reset than Reinitialiser: it goes back to the default kind and drops the lists, but
// FTexte, FValue, FHint and the rectangle keep their old contents. The borders, which
// Reinitialiser preserves, go back to the default here.
void TypeInfosCell::Invalider() {
  FDrawCell = dwDefault;
  CustomIdEditionSplitted = -1;
  Borders = kBordsCelluleDefaut;
  FTxtHAlign = taLeftJustify;
  FVAlign = taVerticalCenter;
  FFontColor = 0;
  FLeftElementInfos.clear();
  FRightElementInfos.clear();
  FCenterElementInfos.clear();
  FSplittedCells.clear();
  FInfosSplit.clear();
  FLookCell = lcStd;
  NonEditable = false;
  // The grid refills its working records field by field after this: a text
  // kept from the previous cell would be answered for the new one.
  for (auto& texte : FToString) texte.reset();
  // The kept start of the search text belongs to the previous content too, so it has to be dropped
  // along with the full texts.
  FDebutParseur.Garde = false;
}

void TypeInfosCell::AppliquerLookTotal(TypeTotalStyle AStyle) {
  FTotalStyle = AStyle;
  FLookCell = lcTotal;
  FFontColor = 0;
  FFontStyle = TFontStyles{fsBold};
  FVAlign = taVerticalCenter;
  FTxtHAlign = taRightJustify;
}

void TypeInfosCell::ConvertToStat() {
  // The common look comes first; the cases below then adjust alignment, colour and style for
  // certain kinds.
  AppliquerLookTotal(tsDarkTotal);
  Alterne = false;
  NonEditable = false;
  ColSpan = 0;
  switch (FDrawCell) {
    case dwNombre:
    case dwValTexte:
      FTxtHAlign = taRightJustify;
      FFontColor = 0;
      break;
    case dwDuree:
    case dwDate:
    case dwTime:
      FTxtHAlign = taLeftJustify;
      FFontColor = 0;
      break;
    case dwMail:
    case dwLink:
      // Added to the bold set by AppliquerLookTotal, so mail addresses and links end up both bold
      // and underlined.
      FFontStyle.Inclure(fsUnderline);
      FTxtHAlign = taLeftJustify;
      FFontColor = kCouleurLienStat;
      break;
    default: break;
  }
}

void TypeInfosCell::SetFontStyle(TFontStyles AStyle) {
  // Phone numbers, mail addresses and links keep their own style whatever the caller asks for.
  if (FDrawCell == dwTel || FDrawCell == dwMail || FDrawCell == dwLink) return;
  FFontStyle = AStyle;
}

void TypeInfosCell::SetSingleElementInfo(const TElementInfo& AElement) {
  if (FDrawCell == dwImage || FDrawCell == dwPiktFont || FDrawCell == dwDrawCtrl) FSingleElementInfo = AElement;
}

bool TypeInfosCell::EstCoche() const {
  if (FDrawCell == dwCoche)
    return FTypeCoche == csCocheVerteAvecCadre || FTypeCoche == csCocheGriseAvecCadre ||
           FTypeCoche == csCocheVerteInactiveAvecCadre || FTypeCoche == csCocheGriseInactiveAvecCadre;
  // For a drawn control the state is read live from the control. A null pointer fails both casts
  // and counts as unchecked.
  if (FDrawCell != dwDrawCtrl) return false;
  TDrawControl* controle = FSingleElementInfo.FDrawCtrl;
  if (auto* cbrb = dynamic_cast<TDrawCBRB*>(controle)) return cbrb->FChecked != 0;
  if (auto* bascule = dynamic_cast<TDrawToggleSwitch*>(controle)) return bascule->FChecked;
  return false;
}

// The number a statistic uses for this cell. Numbers, dates, times, durations and values with a
// text share FValue, which is why they need no case of their own.
double TypeInfosCell::GetStatDouble() const {
  switch (FDrawCell) {
    case dwCurrency: return static_cast<double>(FCurrency) / kEchelleMonetaire;
    case dwCoche:
    case dwDrawCtrl: return EstCoche() ? 1 : 0;
    case dwNote:
    case dwBonus: return FNote;
    // With a general scale of 20, 8 out of 10 counts as 8 * 20 / 10 = 16. A grade that
    // EstNoteValide refuses, or a scale that is not positive, comes back unconverted, which also
    // avoids a division by zero.
    case dwNoteBareme:
      // A grade out of its own scale, counted out of the general scale.
      if (EstNoteValide(FNote) && FBareme > 0 && FBaremeGeneral > 0) return FNote * FBaremeGeneral / FBareme;
      return FNote;
    case dwCoeff: return FCoefficient;
    case dwBareme: return FBareme;
    default: return FValue;
  }
}

// An explicit hint wins. HTML is handled apart because PartiesPrincipales gives it no text in the
// default mode.
String TypeInfosCell::ToHint() const {
  if (!FHint.empty()) return FHint;
  if (FDrawCell == dwHtml) return MarquerTexteHtml(FHtmlDoc ? FHtmlDoc->HTMLString() : FTexte, 0);
  return ToString(iceDefault);
}

// --- Texts ---

const String& TypeInfosCell::ToString(TypeInfoCellExport AMode) const {
  // One slot per mode, filled on first use even though the method is const. The returned reference
  // points into this slot, so it must not be used after Reinitialiser or Invalider.
  std::optional<String>& garde = FToString[AMode];
  if (!garde) {
    garde = Composer(AMode);
    if (AMode == iceParseur) {
      // Keeps a copy of the first units of the search text in a fixed array. The length goes into
      // a uint8_t, so kUnitesDebutParseur must not exceed 255 or the size of Unites.
      const size_t n = std::min(garde->size(), kUnitesDebutParseur);
      std::copy_n(garde->data(), n, FDebutParseur.Unites.data());
      FDebutParseur.Longueur = static_cast<uint8_t>(n);
      FDebutParseur.Garde = true;
    }
  }
  return *garde;
}

String TypeInfosCell::Composer(TypeInfoCellExport AMode) const {
  String texte;
  // A custom CSV text replaces everything, the side elements and the "xxx" mask included.
  if (AMode == iceCsv && !CustomExportCSV.empty()) {
    Joindre(texte, CustomExportCSV);
    return texte;
  }
  JoindreElements(texte, FLeftElementInfos, AMode);
  if (FXXX)
    Joindre(texte, u"xxx");
  else
    PartiesPrincipales(AMode, texte);
  JoindreElements(texte, FCenterElementInfos, AMode);
  JoindreElements(texte, FRightElementInfos, AMode);
  // Both sides of a search compare in this form: the user's lower case, the
  // marks of accented letters dropped.
  if (AMode == iceParseur) MettreEnFormeParseur(texte);
  return texte;
}

// The zero of numbers, values and durations: nothing, a dash, or (false) the
// value formatted like any other.
bool TypeInfosCell::TexteZero(String& ATexte, bool AEstZero) const {
  if (!AEstZero) return false;
  switch (FAffZero) {
    // True with the text left empty means "finished": the caller stops formatting, and Joindre
    // then drops the empty part.
    case azVide: return true;
    case azTiret: ATexte = u"-"; return true;
    case azDefaut: return false;
  }
  // Reached only when FAffZero holds none of the three values above; the number is then formatted
  // as usual.
  return false;
}

// Cases that build a single text put it in partie and break to the Joindre at the end. Cases with
// several parts, or with a text ready to use, append to ATexte themselves and return; breaking
// there would do no more than join an empty partie.
void TypeInfosCell::PartiesPrincipales(TypeInfoCellExport AMode, String& ATexte) const {
  String partie;
  switch (FDrawCell) {
    case dwTexte:
    case dwMail:
    case dwLink: Joindre(ATexte, FTexte); return;
    case dwNombre:
      // The test is on the exact value, not the rounded one: 0.004 with two decimals is not a
      // zero, so it is printed with its decimals rather than left blank or shown as a dash.
      if (TexteZero(partie, FValue == 0)) break;
      // Without separators or decimals the value is rounded to a whole number; in the default
      // rounding mode 2.5 gives "2" and 3.5 gives "4". The finite test and the 9.2e18 bound keep
      // the cast within int64, whose maximum is about 9.22e18; beyond that the general format
      // takes over.
      if (FThousandSep)
        partie = FloatToStrF(FValue, ffNumber, kPrecisionNombre, FDigit, ReglagesNombre(true));
      else if (FDigit > 0)
        partie = FloatToStrF(FValue, ffFixed, kPrecisionNombre, FDigit, ReglagesNombre(false));
      else if (std::isfinite(FValue) && std::fabs(FValue) < 9.2e18)
        partie = IntToStr(static_cast<int64_t>(std::nearbyint(FValue)));
      else
        partie = FloatToStrF(FValue, ffGeneral, kPrecisionNombre, 0, ReglagesNombre(false));
      break;
    case dwCurrency: {
      TFormatSettings reglages = ReglagesNombre(FThousandSep);
      // The suffix takes the place of the currency sign, so the currency format of the settings
      // decides where it stands.
      reglages.CurrencyString = FSuffix;
      partie = FloatToStrF(static_cast<double>(FCurrency) / kEchelleMonetaire, ffCurrency, kPrecisionMonetaire, FDigit,
                           reglages);
      break;
    }
    case dwDate:
      // Written as a negation so that a NaN, like zero or a negative date, gives an empty text.
      if (!(FValue > 0)) break;
      partie = FStopValue > 0 ? FormaterIntervalleDates(FValue, FStopValue, FDateFormat)
                              : FormaterDateSelonOptions(FValue, FDateFormat);
      break;
    case dwTime: partie = FormaterHeureSelonLocale(FValue, TypeDateTimeFormat{}); break;
    case dwImage:
    case dwShapeTxt:
    case dwPiktFont:
      // In CSV, a shape "A" with the caption "Total" gives "Total [A]" when the caption is
      // left-aligned, and "[A] Total" otherwise.
      if (FTxtHAlign == taLeftJustify) Joindre(ATexte, FTexte);
      Joindre(ATexte, FSingleElementInfo.TexteExport(AMode));
      if (FTxtHAlign != taLeftJustify) Joindre(ATexte, FTexte);
      return;
    case dwHtml:
      if (AMode == iceCsv) partie = FTexte;
      break;
    case dwDuree:
      // Durations are in days, so the tolerance absorbs rounding left by sums and differences, and
      // fabs lets a tiny negative remainder count as zero as well.
      if (TexteZero(partie, std::fabs(FValue) <= kDureeNulle)) break;
      if (!FIOutilDuree)
        partie = FormaterDureeEnHeures(FValue, TypeDateTimeFormat{});
      else
        partie = FAvecFormatDuree ? FIOutilDuree->FormaterDuree(FValue) : FIOutilDuree->DureeEnChaine(FValue);
      break;
    case dwCoche:
      switch (FTypeCoche) {
        case csCocheVerteAvecCadre:
        case csCocheVerteInactiveAvecCadre: partie = u"[X]"; break;
        case csCocheGriseAvecCadre:
        case csCocheGriseInactiveAvecCadre: partie = u"[/]"; break;
        default: break;
      }
      break;
    case dwValTexte:
      if (TexteZero(partie, FValue == 0)) break;
      // The original text comes first: a cell read from "3/4" shows "3/4" although its value is
      // 0.75.
      if (!FTexte.empty()) {
        partie = FTexte;
        break;
      }
      // The inner call builds the pattern and the outer one applies it: with FDigit at 2, "%%.%df"
      // becomes "%.2f". A value of 12 with the suffix "kg" then reads "12.00 kg", with the user's
      // decimal separator.
      partie = Format(Format(u"%%.%df", {FDigit}), {FValue}, TFormatSettings::Processus());
      if (!FSuffix.empty()) partie += u' ' + FSuffix;
      break;
    // Prefix "12" with number "345" gives "(+ 12) 345", the prefix alone gives "+ 12", and the
    // number alone is shown as it is.
    case dwTel:
      if (!FPrefix.empty() && !FTexte.empty())
        partie = Format(u"(+ %s) %s", {FPrefix, FTexte});
      else if (!FPrefix.empty())
        partie = Format(u"+ %s", {FPrefix});
      else
        partie = FTexte;
      break;
    case dwDrawCtrl:
      if (AMode == iceStat || AMode == iceCsv)
        for (const String& texte : TextesControleDessine(FSingleElementInfo.FDrawCtrl)) Joindre(ATexte, texte);
      return;
    case dwNote:
      partie = TUtilitaireNoteString::NoteToStr(FNote, FAvecZero, FNbDecimalesASaisir, FBaremeGeneral,
                                                FAvecFelicitations, FAuFormatIDNB, FAfficherDecimale, FAuFormatSIDI);
      break;
    case dwNoteBareme:
      partie = TUtilitaireNoteString::NoteToStrBareme(FNote, FBareme, FNbDecimalesASaisir, FBaremeGeneral,
                                                      FAvecFelicitations);
      break;
    case dwCoeff: partie = TUtilitaireNoteString::CoefficientToStr(FCoefficient, FAvecZero, FNbDecimalesASaisir); break;
    case dwBareme: partie = TUtilitaireNoteString::BaremeToStr(FBareme, FAfficherDecimale, FNbDecimalesASaisir); break;
    case dwBonus:
      partie = TUtilitaireNoteString::BonusToStr(FNote, FNbDecimalesASaisir, FBaremeGeneral, FAvecFelicitations);
      break;
    // Uses Composer rather than ToString, so the sub-cells' own kept texts are not filled. Asking
    // for the default mode instead of the search one changes nothing but the folding, as both
    // leave the elements out.
    case dwSplittedCell:
      // The parser form is folded once, on the whole text.
      for (const TypeInfosCell& sous : FSplittedCells)
        Joindre(ATexte, sous.Composer(AMode == iceParseur ? iceDefault : AMode));
      return;
    // These kinds have no main text; what they show comes from their side elements.
    case dwDefault:
    case dwPeriode:
    case dwCustom: break;
  }
  Joindre(ATexte, partie);
}

// --- Typed cell from a text ---

void TypeInfosCell::CreateDepuisTexte(StringView ATexte) {
  // Tries the readings from the strictest to the loosest: number, fraction, date, time of day,
  // then a value with a unit or foreign separator. The order matters, because a text may fit
  // several of them and the first match wins.
  if (ATexte.empty()) {
    Reinitialiser();
    return;
  }
  // This is the fallback: any later return without another Create call leaves the plain text cell.
  CreateStd(ATexte, taLeftJustify, {});
  // Only a text starting with a digit or a minus sign can be a value, so ordinary words skip all
  // the parsing.
  if (!EstChiffre(ATexte[0]) && ATexte[0] != u'-') return;
  const TFormatSettings& reglages = TFormatSettings::Processus();
  const String texte(ATexte);

  // A number in the user's conventions.
  if (double v; TryStrToFloat(texte, v, reglages)) {
    int32_t decimales = 0;
    // A whole value gets no decimals even if some were typed. Otherwise the digits after the
    // separator are counted: for "12.50" with a point as separator, 5 - (2 + 1) = 2. Two is the
    // fallback when a fractional value contains no separator.
    if (v != std::trunc(v)) {
      const size_t p = texte.find(reglages.DecimalSeparator);
      decimales = p == String::npos ? 2 : static_cast<int32_t>(texte.size() - (p + 1));
    }
    CreateNombre(v, decimales, azDefaut, false);
    return;
  }

  // A fraction: "3/4".
  const size_t barre = texte.find(u'/');
  if (barre != String::npos && barre > 0 && barre + 1 < texte.size() && EstChiffre(texte[barre - 1]) &&
      EstChiffre(texte[barre + 1])) {
    // Tried before the date, so "1/2" is the fraction 0.5 and not a day and month. A date such as
    // "01/02/2024" passes through, because the part after the first slash, "02/2024", is not all
    // digits. A zero denominator is refused.
    int64_t numerateur = 0, denominateur = 0;
    if (LireEntier(StringView(texte).substr(0, barre), numerateur) &&
        LireEntier(StringView(texte).substr(barre + 1), denominateur) && denominateur > 0) {
      CreateValTexte(static_cast<double>(numerateur) / static_cast<double>(denominateur), u"", texte, 2, azDefaut);
      return;
    }
  }

  if (TDateTime date; TryStrToDate(texte, date, reglages)) {
    CreateDate(date, TypeDateTimeFormat{dfAnnee4Digits}, 0);
    return;
  }
  // A time of day alone: no date part.
  if (TDateTime heure; TryStrToDateTime(texte, heure, reglages) && heure >= 0 && heure < 1) {
    CreateTime(heure);
    return;
  }

  // A value with a unit or a separator of its own: the user's thousands
  // separator is left out, then the first character that is no digit (after
  // the first one) says which.
  String t;
  t.reserve(texte.size());
  for (const char16_t c : texte)
    if (c != reglages.ThousandSeparator) t += c;
  size_t p1 = String::npos;
  // Starts at 1 so that a leading minus sign is not taken for the separator.
  for (size_t i = 1; i < t.size(); ++i)
    if (!EstChiffre(t[i])) {
      p1 = i;
      break;
    }
  // Nothing but digits after the first character: no unit or separator to interpret, so the text
  // cell stays.
  if (p1 == String::npos) return;
  size_t p2 = t.size();
  for (size_t i = p1 + 1; i < t.size(); ++i)
    if (!EstChiffre(t[i])) {
      p2 = i;
      break;
    }

  if (p1 + 1 == t.size()) {
    // "12%": the last character is the unit.
    if (double v; TryStrToFloat(StringView(t).substr(0, p1), v, reglages))
      CreateValTexte(v, StringView(t).substr(p1, 1), texte, 0, azDefaut);
    return;
  }
  if (t[p1] == CaractereHeure) {
    // "12h30": hours and minutes.
    int32_t heures = 0, minutes = 0;
    // Both halves must be whole numbers, otherwise the text cell stays. "12h30" gives 12 / 24 + 30
    // / 1440 = 0.5208 of a day.
    if (TryStrToInt(StringView(t).substr(0, p1), heures) && TryStrToInt(StringView(t).substr(p1 + 1), minutes)) {
      const String prefixe = t.substr(0, p1), suffixe = t.substr(p1 + 1);
      CreateDuree(heures / 24.0 + minutes / 1440.0, Ref<IOutilDureeCP>(), azDefaut);
      // Set after CreateDuree, whose reset would clear them.
      FPrefix = prefixe;
      FSuffix = suffixe;
    }
    return;
  }
  // Any other character separates the decimals: "12.5", "12.5 kg".
  TFormatSettings separateur = reglages;
  // Works on a copy of the settings, so that "12.5" can be read even where the user's decimal
  // separator is a comma. The user's thousands separator was already taken out of t.
  separateur.DecimalSeparator = t[p1];
  separateur.ThousandSeparator = u'\0';
  double v = 0;
  if (!TryStrToFloat(StringView(t).substr(0, p2), v, separateur)) return;
  // For "12.5 kg", p1 is 2 (the point) and p2 is 4 (the blank): the value read is 12.5, the
  // decimals are 4 - 2 - 1 = 1 and the suffix is "kg". When p2 is the end of the text there is no
  // unit and the cell is a plain number.
  const int32_t decimales = static_cast<int32_t>(p2 - p1 - 1);
  if (p2 == t.size())
    CreateNombre(v, decimales, azDefaut, false);
  else
    CreateValTexte(v, Rogner(StringView(t).substr(p2)), texte, decimales, azDefaut);
}

namespace {

// The search form by the library's steps, for any text.
void FormerParLesEtapes(String& ATexte) {
  ATexte = MinusculesLocale(ATexte);
  // A character decomposes into at most four code points (U+1F86 does), each
  // of at most two units. A text that cannot be decomposed is left as it is
  // (the normalisation leaves it untouched on failure).
  if (Normaliser(ATexte, TFormeNormale::NFD, 8 * ATexte.size() + 8) != TResultatNormalisation::Normalise) return;
  // The marks go in place, without a branch per unit (they are frequent in
  // French text).
  char16_t* d = ATexte.data();
  // n counts the units kept and never passes the reading position, so writing into the same buffer
  // cannot overwrite a unit still to be read.
  size_t n = 0;
  for (const char16_t c : ATexte) {
    d[n] = c;
    // Advances only past units outside U+0300 to U+036F; a mark is overwritten by the next unit.
    // The 16-bit cast makes lower characters wrap round: "e" (0x0065) becomes 0xFD65 and is kept,
    // while U+0301 becomes 1 and is dropped.
    n += static_cast<char16_t>(c - 0x0300) > 0x006F;
  }
  ATexte.resize(n);
  // Puts back together what the decomposition split without using those marks, such as Korean
  // syllables.
  Normaliser(ATexte, TFormeNormale::NFC, 8 * ATexte.size() + 8);
}

// The search form of each character of the Latin blocks (below U+0250) in the
// user's locale, made by the steps above once per locale. A text made only of
// characters whose form is one such character has their forms side by side as
// its form: these lower-case without context (the rules that look at a
// neighbour need a combining mark or a Greek letter), and Latin letters
// without marks compose with nothing. Most cells' texts are such texts; any
// other takes the steps.
class TFormesLatines {
public:
  // Puts ATexte in its search form when every character has one here.
  bool Former(String& ATexte) {
    // The table must match the current locale before it is read, since lower-casing depends on it.
    Actualiser();
    // The whole text is checked before anything is written, so a refusal leaves ATexte intact for
    // FormerParLesEtapes. The bound is tested first because it protects the array index.
    for (const char16_t c : ATexte)
      if (c >= kFin || FFormes[c] == kSansForme) return false;
    for (char16_t& c : ATexte) c = FFormes[c];
    return true;
  }

private:
  static constexpr char16_t kFin = 0x0250;
  // Cannot be mistaken for a real form, since the forms kept in the table are below kFin.
  static constexpr char16_t kSansForme = 0xFFFF;

  void Actualiser() {
    std::string locale = LocaleParDefaut();
    // Called for each text, so the table is rebuilt only on first use or after a change of locale.
    if (FPret && locale == FLocale) return;
    for (char16_t c = 0; c < kFin; ++c) {
      String forme(1, c);
      FormerParLesEtapes(forme);
      // "É" becomes "é", then "e" plus a mark, then "e": one character below kFin, so it is kept.
      // A form that is empty, longer or outside the table sends the texts containing that
      // character through the full steps.
      FFormes[c] = forme.size() == 1 && forme[0] < kFin ? forme[0] : kSansForme;
    }
    FLocale = std::move(locale);
    FPret = true;
  }

  // Separate from FLocale so that an unbuilt table is not taken for one made for a locale with an
  // empty name.
  bool FPret = false;
  std::string FLocale;
  std::array<char16_t, kFin> FFormes{};
};

void MettreEnFormeParseur(String& ATexte) {
  // One table per thread: the locale is the process's, the table is not shared.
  thread_local TFormesLatines formes;
  if (!formes.Former(ATexte)) FormerParLesEtapes(ATexte);
}

}  // namespace

// The same folding that ToString applies in search mode. A search term has to pass through here
// before it is compared with a cell's search text, or capitals and accents would prevent a match.
String FormeParseur(StringView ATexte) {
  String texte(ATexte);
  MettreEnFormeParseur(texte);
  return texte;
}

// U+E95D lies in Unicode's private use area, so it shows properly only in a font that defines it.
// The level number follows it directly.
String TexteBoutonNiveauCumul(int32_t ANiveau) { return Format(u"%s%d", {String(1, char16_t(0xE95D)), ANiveau}); }

// --- Selection lists' grouping rows ---

void TypeOptionsAffichageCumul::InitCumulLigne(bool AEstDeploye, bool APersonnaliser, int32_t ANiveau,
                                               int32_t ANiveauMax) {
  // Must come first, so that no option from an earlier use of the record survives.
  Initialiser();
  FEstUnCumul = true;
  FGenreCumul = APersonnaliser ? dcLigneCustom : dcLigne;
  FNiveau = ANiveau;
  FNiveauMax = ANiveauMax;
  FEstDeploye = AEstDeploye;
  FPropagerCoche = true;
  FEstCheckCumul = true;
}

void TypeOptionsAffichageCumul::InitCumulCellule(int32_t ANiveau, int32_t ANiveauMax, bool AEstDeploye,
                                                 bool APersonnaliser) {
  // Shares the row's set-up and then replaces the kind, which is why false is passed for the
  // customised flag. The two methods take their arguments in different orders, and since bool and
  // int convert silently, a mix-up would still compile.
  InitCumulLigne(AEstDeploye, false, ANiveau, ANiveauMax);
  FGenreCumul = APersonnaliser ? dcCustom : dcCellule;
}

void TypeOptionsAffichageCumul::PersonnaliserAffichage() {
  // Keeps the distinction between cell and row: the two cell kinds become dcCustom, anything else
  // dcLigneCustom. Calling it twice changes nothing more.
  FGenreCumul = FGenreCumul == dcCellule || FGenreCumul == dcCustom ? dcCustom : dcLigneCustom;
}

}  // namespace orv
