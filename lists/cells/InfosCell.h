// The cell record: what a column descriptor says of one cell at paint time
// (its kind, texts, values, pictures, alignments, colours and elements), and
// the texts the lists take from it for a hint, a copy, the statistics, the
// type-ahead search and the CSV export. The grid never stores cells: it fills
// one record per cell as it paints, copies or searches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "foundation/text/Note.h"
#include "foundation/time/GestionFormatDuree.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

class THtmlDocument;
class TDrawControl;

// One element beside or inside a cell's text: a pictogram, a shape, a
// picture or a drawn control, with its own text.
struct TElementInfo {
  TypeInfoChar FInfoChar;
  TShapeInfos FInfoShape;
  String FText;
  String FHintPng;
  TElementInfoKind FKind = pkEmpty;
  TVerticalAlignment FVAlign = taVerticalCenter;
  TDrawControl* FDrawCtrl = nullptr;  // borrowed: the grid's drawn-control lists own it

  // The element's own text: FText, else the text of its shape.
  String Texte() const;
};

// A sub-cell of a split cell: its reference text and its share of the cell.
struct TypeInfoSplit {
  String FChaineRef;
  int32_t FRatioPerCent = 0;
};

struct TypeInfosCell {
  TypeDrawCell FDrawCell = dwDefault;
  THtmlDocument* FHtmlDoc = nullptr;  // borrowed: the grid's shared HTML document
  TypeTotalStyle FTotalStyle = tsDarkTotal;
  TypeLookCell FLookCell = lcStd;
  // The cell shows "xxx" whatever else it holds (a value kept from the user).
  bool FXXX = false;
  String FTexte;
  String FHint;
  String FNomRes;  // picture resource
  double FValue = 0;
  double FStopValue = 0;  // end of a period of dates
  TypeAffichageZero FAffZero = azDefaut;
  int32_t FDigit = 0;
  bool FThousandSep = false;
  double FCurrency = 0;
  String FSuffix;  // unit after a value; the symbol of an amount
  String FPrefix;  // country code of a phone number
  String FDateFormat = u"dd/mm/yyyy";
  Ref<IOutilDureeCP> FIOutilDuree;
  bool FAvecFormatDuree = false;
  // Grades, scales and coefficients.
  TypeNote FNote = 0;
  TypeNote FBareme = 0;
  TypeNote FBaremeGeneral = 0;
  TypeCoefficient FCoefficient = 0;
  bool FAvecZero = false;
  int32_t FNbDecimalesASaisir = 0;
  bool FAvecFelicitations = false;
  bool FAuFormatIDNB = false;
  bool FAfficherDecimale = false;
  bool FAuFormatSIDI = false;
  TAlignment FTxtHAlign = taLeftJustify;
  TVerticalAlignment FVAlign = taVerticalCenter;
  TypeSens FSens = sVertical;
  TFontStyles FFontStyle;
  TColor FFontColor = 0;       // 0: automatic
  TColor FCustomBkgColor = 0;  // 0: none
  std::function<void(uint32_t AArticle, StringView ATexte)> FLinkProc;
  TAlignment FSinglePicHAlign = taCenter;
  TElementInfo FSingleElementInfo;
  std::vector<TElementInfo> FLeftElementInfos;
  std::vector<TElementInfo> FCenterElementInfos;
  std::vector<TElementInfo> FRightElementInfos;
  bool FCocheFille = false;
  TypeCocheSelec FTypeCoche = csPasDeCoche;
  TRect FCellRect;
  TListCoord FCellPos;
  std::vector<TypeInfosCell> FSplittedCells;
  std::vector<TypeInfoSplit> FInfosSplit;
  String FontName;
  bool Alterne = false;
  bool NonEditable = false;
  int32_t Level = 0;
  TypeCellBorders Borders;
  int32_t ColSpan = 0;  // 0 and 1: the cell alone
  String CustomExportCSV;
  TypeBrushHatch BrushHatch = cbhNot;
  TColor HatchColor = 0;
  int32_t CustomIdEditionSplitted = -1;

  // A record with every default, for the cell of ARect at APos.
  void DefaultsProps(const TRect& ARect, TListCoord APos);
  // True once a descriptor filled the record.
  bool Initialized() const { return FDrawCell != dwDefault; }
  // Back to unfilled; the texts kept by ToString are forgotten.
  void Invalider();
  // The look of a total: the total band, bold.
  void AppliquerLookTotal();
  // A plain text cell.
  static TypeInfosCell CreateStd(StringView ATexte);
  String ToHint() const { return FHint; }
  // The cell's text for AMode, computed on the first call for that mode and
  // kept: a descriptor that changes the record afterwards calls Invalider.
  // iceParseur gives the text in upper case without diacritics.
  const String& ToString(TypeInfoCellExport AMode = iceDefault) const;
  const String& StringForParseur() const { return ToString(iceParseur); }
  // Computes the search text now, so that the record handed on carries it.
  void PreparerChaineParseur() const { ToString(iceParseur); }

private:
  String Calculer(TypeInfoCellExport AMode) const;
  String TextePrincipal(TypeInfoCellExport AMode) const;

  mutable std::array<std::optional<String>, 4> FToString;
};

}  // namespace orv
