// The cell record: what a column descriptor says of one cell at paint time
// (its kind, texts, values, pictures, alignments, colours and elements), and
// the texts the lists take from it for a hint, a copy, the statistics, the
// type-ahead search and the CSV export. The grid never stores cells: it fills
// one record per cell as it paints, copies or searches. A record is also
// made from a text a column drew or the user typed (CreateDepuisTexte),
// which reads numbers, fractions, dates, times, durations and values with a
// unit in the user's number conventions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "foundation/text/Note.h"
#include "foundation/time/FormatsDate.h"
#include "foundation/time/GestionFormatDuree.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Polices.h"

namespace orv {

class THtmlDocument;
class TDrawControl;

// One element beside or inside a cell's text: a pictogram, a shape, a
// picture or a drawn control, with its own text.
struct TElementInfo {
  TypeInfoChar FInfoChar;
  TShapeInfos FInfoShape;
  String FText;  // resource name of a picture
  String FHintPng;
  TElementInfoKind FKind = pkEmpty;
  TVerticalAlignment FVAlign = taVerticalCenter;
  TDrawControl* FDrawCtrl = nullptr;  // borrowed: the grid's drawn-control lists own it

  static TElementInfo CreatePng(StringView AResName, StringView AHintPng, TVerticalAlignment AVAlign);
  static TElementInfo CreatePiktFont(const TypeInfoChar& AInfoChar, TVerticalAlignment AVAlign);
  static TElementInfo CreateShapeText(const TShapeInfos& AInfoShape, TVerticalAlignment AVAlign);
  static TElementInfo CreateShapePiktFont(const TShapeInfos& AInfoShape, const TypeInfoChar& AInfoChar,
                                          TVerticalAlignment AVAlign);
  static TElementInfo CreateDrawControl(TDrawControl* ADrawCtrl, TVerticalAlignment AVAlign);
  // Replaces the pictogram of a pictogram or shape-with-pictogram element only.
  void SetInfoChar(const TypeInfoChar& AInfoChar);

  // The element's own text: FText, else the text of its shape.
  String Texte() const;
  // What the element says in a statistics table or a CSV export (nothing in
  // the other modes).
  String TexteExport(TypeInfoCellExport AMode) const;
};

// What a drawn control in a cell says when exported: "[caption]" per pressed
// button of a group, the squares and circles of check boxes and radio
// buttons, the text of a combo box, the caption of a switch's side. One part
// per button; nothing for any other control.
std::vector<String> TextesControleDessine(TDrawControl* AControle);

// A sub-cell of a split cell: its reference text or its share of the cell.
struct TypeInfoSplit {
  String FChaineRef;
  int32_t FRatioPerCent = 0;

  static TypeInfoSplit CreateChaineRef(StringView ARef);
  static TypeInfoSplit CreateRatioPerCent(int32_t ARatio);
};

// Every side of a cell: the borders of a fresh record and of a new column.
inline constexpr TypeCellBorders kBordsCelluleDefaut{cbLeft, cbTop, cbRight, cbBottom};

// An amount with four decimals, as 64-bit integer ten-thousandths.
using TypeMonetaire = int64_t;
inline constexpr int64_t kEchelleMonetaire = 10000;

struct TypeInfosCell {
  // Fresh: every text, list and reference empty, every value zero, but the
  // vertical centring, all four borders and no edited split part.
  TypeInfosCell() = default;

  // The constructors of the kinds. Each resets the record first (keeping its
  // Borders, which the column chose) and answers it, so that a column refills
  // the same record cell after cell.
  TypeInfosCell& DefaultInfoCell(const TRect& ARect, TListCoord APos);
  TypeInfosCell& CreateStd(StringView ATexte, TAlignment ATxtAlign = taLeftJustify, StringView AHint = {});
  TypeInfosCell& CreateNombre(double AValue, int32_t APrecision, TypeAffichageZero AZero, bool AAvecSeparateurMilliers);
  TypeInfosCell& CreateMonetaire(TypeMonetaire AValue, int32_t APrecision, StringView ASuffix,
                                 bool AAvecSeparateurMilliers);
  TypeInfosCell& CreateDate(TDateTime ADate, TypeDateTimeFormat AFormat, TDateTime ADateFin = 0);
  TypeInfosCell& CreateTime(TDateTime ATime);
  TypeInfosCell& CreateDuree(double ADuree, const Ref<IOutilDureeCP>& AIOutilDuree, TypeAffichageZero AZero);
  TypeInfosCell& CreateDureeAvecFormat(double ADuree, const Ref<IOutilDureeCP>& AIOutilDuree,
                                       TypeFormatDureeEnChaine AFormat, TypeAffichageZero AZero);
  TypeInfosCell& CreateImage(StringView ANomRessource, TAlignment APicHAlign, StringView AHint,
                             TVerticalAlignment APicVAlign);
  TypeInfosCell& CreatePiktFontInfos(const TypeInfoChar& AInfoChar, TAlignment APicHAlign,
                                     TVerticalAlignment APicVAlign);
  TypeInfosCell& CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign, TVerticalAlignment APicVAlign,
                                 StringView ATexte, TAlignment ATxtHAlign);
  TypeInfosCell& CreateHtmlStd(StringView AHTML);
  TypeInfosCell& CreateHtmlCache(THtmlDocument* ADoc);
  TypeInfosCell& CreateValTexte(double AValue, StringView ASuffix, StringView AOrigin, int32_t APrecision,
                                TypeAffichageZero AZero);
  TypeInfosCell& CreateNote(IParametresNotes* AParametresNotes, TypeNote ANote, bool AAvecZero, bool AAuFormatIDNB,
                            bool AAfficherDecimale, bool AAuFormatSIDI);
  TypeInfosCell& CreateNoteBareme(IParametresNotes* AParametresNotes, TypeNote ANote, TypeNote ABareme);
  TypeInfosCell& CreateCoefficient(IParametresNotes* AParametresNotes, TypeCoefficient ACoefficient, bool AAvecZero);
  TypeInfosCell& CreateBareme(IParametresNotes* AParametresNotes, TypeNote ABareme, bool AAfficherDecimale);
  TypeInfosCell& CreateBonus(IParametresNotes* AParametresNotes, TypeNote ABonus);
  TypeInfosCell& CreateSplit(std::vector<TypeInfosCell> ASplitCells, std::vector<TypeInfoSplit> AInfosSplit,
                             TypeSens ASens);
  // ATelNum shown masked ("xxx") when AMasque.
  TypeInfosCell& CreateTel(StringView AInd, StringView ATelNum, bool AMasque);
  TypeInfosCell& CreateMail(StringView AMail);
  TypeInfosCell& CreateLink(StringView ALink, std::function<void(uint32_t, StringView)> ALinkProc);
  TypeInfosCell& CreateCoche(TypeCocheSelec ACoche, bool AFille);
  TypeInfosCell& CreateDrawControl(TDrawControl* ADC, TAlignment AHAlign, TVerticalAlignment AVAlign);

  // Appends elements at the left, the right or the centre; an unfilled
  // record becomes a cell drawn by its elements.
  void AddElementsToCell(const std::vector<TElementInfo>& AElementInfos, TAlignment AHAlign);
  // The cell's place; the grid calls it on every record it receives.
  void DefaultsProps(const TRect& ARect, TListCoord APos);
  // True once a descriptor filled the record.
  bool Initialized() const { return FDrawCell != dwDefault; }
  // Back to unfilled, the look reset and the composed texts forgotten (the
  // grid refills its working records after it).
  void Invalider();
  // The look of a total: bold, right-aligned, in the total shade AStyle.
  void AppliquerLookTotal(TypeTotalStyle AStyle = tsDarkTotal);
  // The look of a cell in a statistics table.
  void ConvertToStat();
  // Not on telephone, mail and link cells, whose look is their own.
  void SetFontStyle(TFontStyles AStyle);
  void SetFontColor(TColor AColor) { FFontColor = AColor; }
  void SetCustomBkgColor(TColor AColor) { FCustomBkgColor = AColor; }
  // Only on picture, pictogram and drawn-control cells.
  void SetSingleElementInfo(const TElementInfo& AElement);
  // The record typed from a drawn or typed text: a number, a fraction, a date,
  // a time, a duration ("12h30"), a value with a unit ("12%", "12,5 kg"),
  // else a text; an empty text gives an unfilled record. Never raises.
  void CreateDepuisTexte(StringView ATexte);
  // A check-mark cell with a mark, or a drawn check box, radio button or
  // switch that is on.
  bool EstCoche() const;
  // The cell's number in the statistics.
  double GetStatDouble() const;

  // The hint: FHint, else an HTML cell's marked source, else the text.
  String ToHint() const;
  // The cell's text for AMode, composed on the first call for that mode and
  // kept (one text per purpose). iceParseur gives it in the user's lower case
  // without diacritics, the form both sides of a search compare in.
  const String& ToString(TypeInfoCellExport AMode = iceDefault) const;
  const String& StringForParseur() const { return ToString(iceParseur); }
  // Computes the search text now, so that the record handed on carries it.
  void PreparerChaineParseur() const { ToString(iceParseur); }
  // The first kUnitesDebutParseur units of the search text (all of it when
  // shorter), held inside the record: what is typed counts only up to that
  // many, so a walk over a long column compares these and reads nothing else
  // of the record's memory.
  static constexpr size_t kUnitesDebutParseur = 20;
  StringView DebutParseur() const {
    if (!FDebutParseur.Garde) ToString(iceParseur);
    return StringView(FDebutParseur.Unites.data(), FDebutParseur.Longueur);
  }
  // For walks over many records: asks the processor for the beginning of the
  // search text a few records ahead. Changes nothing.
  void PrechargerDebutParseur() const { __builtin_prefetch(&FDebutParseur); }

  TypeDrawCell FDrawCell = dwDefault;
  THtmlDocument* FHtmlDoc = nullptr;  // borrowed: the grid's shared HTML document
  TypeTotalStyle FTotalStyle = tsDarkTotal;
  TypeLookCell FLookCell = lcStd;
  String FTexte;
  String FSuffix;  // unit after a value; the symbol of an amount; the minutes of a typed duration
  String FPrefix;  // country code of a phone number; the hours of a typed duration
  String FHint;
  String FNomRes;  // picture resource
  double FValue = 0;
  double FStopValue = 0;  // end of a period of dates
  TypeMonetaire FCurrency = 0;
  TypeAffichageZero FAffZero = azVide;
  TypeDateTimeFormat FDateFormat;
  int32_t FDigit = 0;
  TAlignment FTxtHAlign = taLeftJustify;
  TVerticalAlignment FVAlign = taVerticalCenter;
  bool FThousandSep = false;
  TypeSens FSens = sVertical;
  TypeNote FNote = 0;
  bool FAvecZero = false;
  int32_t FNbDecimalesASaisir = 0;
  TypeNote FBaremeGeneral = 0;
  bool FAvecFelicitations = false;
  bool FAuFormatIDNB = false;
  bool FAfficherDecimale = false;
  bool FAuFormatSIDI = false;
  TypeNote FBareme = 0;
  TypeCoefficient FCoefficient = 0;
  Ref<IOutilDureeCP> FIOutilDuree;
  bool FAvecFormatDuree = false;
  TypeFormatDureeEnChaine FFormatDuree = fdcHeuresMinutes;
  std::vector<TElementInfo> FLeftElementInfos;
  std::vector<TElementInfo> FRightElementInfos;
  std::vector<TElementInfo> FCenterElementInfos;
  bool FCocheFille = false;
  TypeCocheSelec FTypeCoche = csPasDeCoche;
  TRect FCellRect;
  TListCoord FCellPos;
  TFontStyles FFontStyle;
  TColor FFontColor = 0;       // 0: automatic
  TColor FCustomBkgColor = 0;  // 0: none
  std::function<void(uint32_t AArticle, StringView ATexte)> FLinkProc;
  TAlignment FSinglePicHAlign = taLeftJustify;
  TElementInfo FSingleElementInfo;
  std::vector<TypeInfosCell> FSplittedCells;
  std::vector<TypeInfoSplit> FInfosSplit;
  // The cell shows "xxx" whatever else it holds (a value kept from the user).
  bool FXXX = false;
  bool Alterne = false;
  bool NonEditable = false;
  TypeFontName FontName = fontDefault;
  int32_t Level = 0;
  TypeCellBorders Borders = kBordsCelluleDefaut;
  int32_t ColSpan = 0;  // 0 and 1: the cell alone
  String CustomExportCSV;
  TypeBrushHatch BrushHatch = cbhNot;
  TColor HatchColor = 0;
  int32_t CustomIdEditionSplitted = -1;

private:
  // A fresh record in place, the Borders kept.
  TypeInfosCell& Reinitialiser();
  // The grading parameters' decimals and, with AAvecBareme, general scale and
  // congratulations; nothing without parameters.
  void LireParametresNotes(IParametresNotes* AParametresNotes, bool AAvecBareme);
  String Composer(TypeInfoCellExport AMode) const;
  void PartiesPrincipales(TypeInfoCellExport AMode, String& ATexte) const;
  bool TexteZero(String& ATexte, bool AEstZero) const;

  mutable std::array<std::optional<String>, 4> FToString;
  // Kept with the search text, on a cache line of its own.
  struct alignas(64) TDebutParseur {
    std::array<char16_t, kUnitesDebutParseur> Unites{};
    uint8_t Longueur = 0;
    bool Garde = false;
  };
  mutable TDebutParseur FDebutParseur;
};

// The search form of a text, in which a cell's text and what the user typed
// are compared: the user's lower case, decomposed, the combining marks
// U+0300 to U+036F dropped, composed again. Never raises: a text whose
// decomposition cannot be had keeps its marks.
String FormeParseur(StringView ATexte);

// The caption of a grouping-level button in the pictogram font: the level
// glyph followed by the level's number.
String TexteBoutonNiveauCumul(int32_t ANiveau);

// A position in a selection list: its column and its row.
struct TypeCoordListeSelec {
  int32_t Colonne = 0;
  int32_t Rang = 0;
  static constexpr TypeCoordListeSelec Create(int32_t AColonne, int32_t ARang) {
    return TypeCoordListeSelec{AColonne, ARang};
  }
  friend constexpr bool operator==(const TypeCoordListeSelec&, const TypeCoordListeSelec&) = default;
  friend constexpr auto operator<=>(const TypeCoordListeSelec&, const TypeCoordListeSelec&) = default;
};

// How a selection list shows a row as a grouping row.
struct TypeOptionsAffichageCumul {
  bool FEstSelectionnable = false;
  bool FEstUnCumul = false;
  TypeDessinCumul FGenreCumul = dcLigne;
  bool FEstDeploye = false;
  int32_t FNiveau = 0;
  int32_t FNiveauMax = 0;
  int32_t FCustomIndentNegatif = 0;
  bool FAvecCouleurs = true;
  int32_t FCustomColIndex = -1;
  bool FPropagerCoche = false;
  bool FEstCheckCumul = false;
  std::vector<TypeBoutonCumul> FBoutonsCumul;

  // Nothing on but the grouping colours; no custom column.
  void Initialiser() { *this = TypeOptionsAffichageCumul(); }
  // A grouping row of ANiveau out of ANiveauMax whose checks spread to its
  // rows; not selectable.
  void InitCumulLigne(bool AEstDeploye, bool APersonnaliser, int32_t ANiveau, int32_t ANiveauMax);
  // The same drawn as a cell of the row rather than across it.
  void InitCumulCellule(int32_t ANiveau, int32_t ANiveauMax, bool AEstDeploye, bool APersonnaliser);
  // The row drawn by its list rather than by the grid.
  void PersonnaliserAffichage();
};

// The list events of the rows' grouping buttons and of the keys (the panel
// declares its hint events).
using TProcBoutonClick =
    std::function<void(TComponent& ASender, uint32_t ANumero, TypeBoutonCumul ABouton, const TRect& ABoundsRect)>;
using TFuncBoutonHint = std::function<String(uint32_t ANumero, TypeBoutonCumul ABouton)>;
using TKeyDownEvent = std::function<void(TComponent& ASender, uint16_t& AKey, TShiftState AShift)>;

}  // namespace orv
