// The vocabulary every list of the console shares: the enumerations and sets
// the grid, its panel and the column descriptors pass to each other (with the
// bit placement the lists store and pass them with), a cell coordinate, the
// grid's error, its geometry record, the grouped-row and column-group records
// and the paint matrix's band limits. Plain values, no window.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "ui/drawing/EtatDessin.h"

namespace orv {

class TComponent;
class TControl;
class TDrawButton;

inline constexpr char16_t RS_IndexGrilleHorsLimites[] = u"Index de grille hors limites";
// The grid's width and height setters say "Indice", the extents "Index".
inline constexpr char16_t RS_IndiceGrilleHorsLimites[] = u"Indice de grille hors limites";
inline constexpr char16_t RS_TropDeLignesSupprimees[] = u"Trop de lignes ou colonnes supprimées";
inline constexpr char16_t RS_GrilleTropGrande[] = u"Grille trop grande pour l'opération";
inline constexpr char16_t RS_ErreurCelluleLong[] = u"Erreur";
inline constexpr char16_t RS_ErreurCelluleCourt[] = u"X";

ORV_ENUMERATION(TypeCellSelectKind, uint8_t, ctkRow, ctkCol, ctkCell, ctkNoSelection);
ORV_ENUMERATION(TypePartieColonne, uint8_t, pcLeft, pcLeftCenter, pcRight);
ORV_ENUMERATION(TypePartieLigne, uint8_t, plTopFixed, plTopFixedCenter, plBottomFixed);
ORV_ENUMERATION(TypeVisible, uint8_t, vComplete, vPartielle);
ORV_ENUMERATION(TypeCadranMatrix, uint8_t, cmLeftFixed, cmTopFixed, cmRightFixed, cmBottomFixed, cmHorzNormal,
                cmVertNormal);
ORV_ENUMERATION(TypeLimite, uint8_t, lDebut, lFin);
ORV_ENUMERATION(TypeCadran, uint8_t, cCentral, cRight, cBottom, cFooter);
ORV_ENUMERATION(TypeCellBorder, uint8_t, cbLeft, cbTop, cbRight, cbBottom);
using TypeCellBorders = KbSet<TypeCellBorder, cbLeft, cbBottom>;

ORV_ENUMERATION(TListOption, uint8_t, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goCellSelect, goThumbTracking);
// Two bytes: bit n of the 16-bit word is option n.
using TListOptions = KbSet<TListOption, goFixedVertLine, goThumbTracking>;
// The grid's options as built: the four kinds of lines and thumb tracking (4111).
inline constexpr TListOptions kOptionsListeDefaut{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                  goThumbTracking};

ORV_ENUMERATION(TZiZOption, uint8_t, AvecMultiSelec, AvecDragMulti, AvecCreation, AvecSuppression, AvecModification,
                SansSelection, AvecDragDrop, AvecSelectionFixedCol);
using TZiZOptions = KbSet<TZiZOption, AvecMultiSelec, AvecSelectionFixedCol>;

// TZiZDrawState and its set TListZiZDrawState are the drawing layer's (EtatDessin.h).

ORV_ENUMERATION(TypeFixedCellKind, uint8_t, fckFixedRow, fckFixedBottomRow, fckFixedRightCol, fckFooter);
ORV_ENUMERATION(TDropTargetInfo, uint8_t, dtiExchangePos, dtiReceiveDrop, dtiOuterDrop);
ORV_ENUMERATION(TPicTextPosition, uint8_t, ptpLeftPicCenterTxt, ptpRightPicCenterTxt, ptpCenterPicLeftTxt,
                ptpCenterPicRightTxt);
ORV_ENUMERATION(TypeDessinCumul, uint8_t, dcLigne, dcLigneCustom, dcTitre, dcCellule, dcCustom);
ORV_ENUMERATION(TypeCelluleCumul, uint8_t, ccNonDefinie, ccPremiereCelluleDeNiveau, ccRepetition);
ORV_ENUMERATION(TypeGestionFlecheSansFils, uint8_t, gfssInvisible, gfssGrisee, gfssACalculer);
ORV_ENUMERATION(TypeOptionCumul, uint8_t, ocSelectionnable, ocEditable, ocDeployable, ocDraggable);
// ocSelectionnable 1, ocEditable 2, ocDeployable 4, ocDraggable 8.
using TypeOptionsCumul = KbSet<TypeOptionCumul, ocSelectionnable, ocDraggable>;
ORV_ENUMERATION(TypeBoutonCumul, uint8_t, bcPlus);
ORV_ENUMERATION(TElementInfoKind, uint8_t, pkEmpty, pkPikt, pkShapePF, pkShapeTxt, pkPng, pkDrawCtrl);
ORV_ENUMERATION(TypeDrawCell, uint8_t, dwDefault, dwTexte, dwNombre, dwCurrency, dwDate, dwPeriode, dwTime, dwImage,
                dwShapeTxt, dwPiktFont, dwHtml, dwDuree, dwCoche, dwValTexte, dwCustom, dwTel, dwMail, dwLink,
                dwDrawCtrl, dwNote, dwNoteBareme, dwCoeff, dwBareme, dwBonus, dwSplittedCell);
ORV_ENUMERATION(TypeDrawCtrlKind, uint8_t, dckInnerCells, dckInnerCellsOverlay, dckFixedBottomCells, dckFixedRightCells,
                dckFixedCellsOverlay);
ORV_ENUMERATION(TypeLookCell, uint8_t, lcStd, lcTotal);
ORV_ENUMERATION(TypeBrushHatch, uint8_t, cbhNot, cbhBDiagonal, cbhDiagCross);
ORV_ENUMERATION(TypeSens, uint8_t, sVertical, sHorizontal);
ORV_ENUMERATION(TypeSelectRectDrawing, uint8_t, srdCellOverlay, srdLeftColOverlay, srdLeftColFixedDraw);
ORV_ENUMERATION(TypeActionEdition, uint8_t, aeDblClick, aeClick, aeAucune);
ORV_ENUMERATION(TypeInfoCellExport, uint8_t, iceDefault, iceStat, iceParseur, iceCsv);
ORV_ENUMERATION(TypeTotalStyle, uint8_t, tsDarkTotal, tsLightTotal, tsAverage);
ORV_ENUMERATION(TypeAffichageZero, uint8_t, azVide, azDefaut, azTiret);
ORV_ENUMERATION(TypeCocheSelec, uint8_t, csPasDeCoche, csCocheVerteAvecCadre, csCocheGriseAvecCadre,
                csCocheVideAvecCadre, csCocheVerteInactiveAvecCadre, csCocheGriseInactiveAvecCadre,
                csCocheVideInactiveAvecCadre);

// A cell of the grid: X the column, Y the row; -1 in either part is no cell.
struct TListCoord {
  int32_t X = 0;
  int32_t Y = 0;
  static constexpr TListCoord Create(int32_t AX, int32_t AY) { return TListCoord{AX, AY}; }
  friend constexpr bool operator==(const TListCoord&, const TListCoord&) = default;
};

// Raised by the grid on an impossible operation on its rows or columns.
class EInvalidListOperation : public Exception {
public:
  using Exception::Exception;
};

// The grid's geometry as last computed: line widths, the boundaries of the
// fixed, fully visible and drawn parts, and the first and last index of each
// band of columns and rows (-1 when the band is empty).
struct TListZiZDrawInfo {
  int32_t EffectiveHorzLineWidth = 0;
  int32_t EffectiveVertLineWidth = 0;
  int32_t FixedBoundaryX = 0;
  int32_t FixedBoundaryY = 0;
  int32_t FullVisBoundaryX = 0;
  int32_t FullVisBoundaryY = 0;
  int32_t ListBoundaryX = 0;
  int32_t ListBoundaryY = 0;
  int32_t CoinFixeDroitX = 0;
  int32_t CoinFixeDroitY = 0;
  int32_t ListHeight = 0;
  int32_t ListWidth = 0;
  std::array<std::array<int32_t, 2>, 3> FTabIndexCol{};  // [TypePartieColonne][TypeVisible]
  std::array<std::array<int32_t, 2>, 3> FTabIndexRow{};  // [TypePartieLigne][TypeVisible]
  int32_t FSumFixedRight = 0;
  int32_t FSumFixedBottom = 0;

  int32_t GetIndexCol(TypePartieColonne APartie, TypeVisible AVisible) const { return FTabIndexCol[APartie][AVisible]; }
  int32_t GetIndexRow(TypePartieLigne APartie, TypeVisible AVisible) const { return FTabIndexRow[APartie][AVisible]; }
  void ReinitialiserColonnes();
  void ReinitialiserRows();
};

// First and last matrix position of each band of the paint matrix (-1: none).
struct TypeDelimiteurCadranMatrix {
  std::array<std::array<int32_t, 2>, 6> FTabLimitesCadransMatrix{};  // [TypeCadranMatrix][TypeLimite]

  void Reinitialiser();
  void SetLimites(TypeCadranMatrix ACadran, int32_t ADebut, int32_t AFin);
  int32_t GetLimite(TypeCadranMatrix ACadran, TypeLimite ALimite) const {
    return FTabLimitesCadransMatrix[ACadran][ALimite];
  }
};

// What the data model says of a grouped row (a row that heads a group of
// articles rather than an article of its own).
struct TypeInfoCumul {
  bool FEstDeploye = false;
  int32_t FLevel = 0;
  int32_t FLevelMax = 0;
  TypeCelluleCumul FCelluleCumul = ccNonDefinie;
  String Texte;
  TypeDessinCumul DessinCumul = dcLigne;
  TypeOptionsCumul OptionsCumul;
  int32_t CustomColIndex = -1;
  int32_t CustomIndentNegatif = 0;                // levels taken off the level when indenting in a custom column
  int32_t CustomLastLevelOrRepetitionIndent = 0;  // arrow widths a detail or repeated cell is indented by
  TypeGestionFlecheSansFils GestionFlecheSansFils = gfssInvisible;
  bool Initialized = false;
  std::vector<TypeBoutonCumul> BoutonsCumul;
  bool AvecCouleurs = false;
  uint32_t NumeroArticle = 0;

  // A group row of ALevel out of ALevelMax, expanded or not, expandable, no
  // custom column, with the level colours; level 0 of a list with levels is
  // level 1 of at least 2. Initialized is the caller's to set.
  static TypeInfoCumul CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax, TypeDessinCumul ADessinCumul);
  // A row of the first of two levels.
  static TypeInfoCumul CreateLigneSeule(bool AEstDeploye, TypeDessinCumul ADessinCumul);
  void DeclarerTypeCellule(TypeCelluleCumul ATypeCelluleCumul) { FCelluleCumul = ATypeCelluleCumul; }
  // The row may be expanded and collapsed. The grid decides from the option
  // alone: its data models give their deepest groups the deepest level.
  bool EstDeployable() const { return OptionsCumul.Contient(ocDeployable); }
};

// A group of columns under a title of its own, in a title row of the grid.
struct TGroupeColonne {
  int32_t ID = 0;
  int32_t Index = 0;
  String Titre;
  TRect Rect;
  // The group's drawn buttons: borrowed, owned by the grid's drawn-control lists.
  TDrawButton* BtnParametres = nullptr;
  TDrawButton* BtnAction = nullptr;
  TDrawButton* BtnPopup = nullptr;
  TypeEnsemble<String> NomsColonnes;
  int32_t Row = 0;
  bool PeintureOk = false;
  std::any Data;
  int64_t Tag = 0;
  int32_t Numero = 0;
};

// The list's events whose parameters every side agrees on; Sender is the
// panel unless said otherwise.
using TSizeEvent = std::function<void(TComponent& ASender, int32_t ANumero)>;
using TMovedEvent = std::function<void(TComponent& ASender, int32_t AFromIndex, int32_t AToIndex)>;
using TCountEvent = std::function<void(TComponent& ASender)>;
using TTopLeftEvent = std::function<void(TComponent& ASender, TListCoord AOldTopLeft, TListCoord ANewTopLeft)>;
using TZiZDrawCellEvent =
    std::function<void(TComponent& ASender, int32_t ACol, int32_t ARow, TRect& ARect, TListZiZDrawState AState)>;
// Sender: the grid.
using TOnCalcColWidth = std::function<void(TComponent& ASender, int32_t ACol, int32_t& AColWidth, bool& AAccept)>;
using TRequeteEvent = std::function<bool(TComponent& ASender, const TListCoord& ACellule)>;
using TCreationEvent = std::function<bool(TComponent& ASender)>;
using TParseurEvent = std::function<int32_t(TComponent& ASender, StringView AChaine)>;
using TChaineEvent = std::function<String(TComponent& ASender, int32_t ACol, int32_t ARow)>;
using TDeploiementEvent = std::function<void(TComponent& ASender, bool ADeployer)>;
using TAutoriserSizeEvent = std::function<void(TComponent& ASender, int32_t ACol, bool& AAccept)>;
using TAutoriserMoveEvent = std::function<bool(TComponent& ASender, int32_t ACol, int32_t APosColDest)>;
using TDragCreateEvent = std::function<bool(TControl& ASender, const TListCoord& AOrigin, bool ACustomDragCtrl)>;

}  // namespace orv
