// Print blocks: a printable never draws on a page directly; it asks for a block (a rectangle of the
// current page with its canvas), draws into it line by line and gives it back. Blocks are laid left
// to right in rows, rows top to bottom, with gutters between them (TPlacementBlocs, held by the
// report). Also the grid that spreads copies of a page over one sheet (TRepartiteurBloc) and the
// rectangles printables reserve for page numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/KbSet.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "printing/options/Marges.h"
#include "printing/options/PoliceImpression.h"

namespace orv {

class TCanvas;

inline constexpr StringView RS_BlocVerrouille = u"Bloc verrouillé demandé pour impression";
inline constexpr StringView RS_Page = u"Page";

// The columns of a block (a printable's own layout).
class TColonnesImprimable {
public:
  virtual ~TColonnesImprimable() = default;
  virtual int NbColonnes() const = 0;
  // X offset of a column from the block's left edge, and its width.
  virtual int GetOffsetColonne(int ANumCol) const = 0;
  virtual int GetLargeurColonne(int ANumCol) const = 0;
  int LargeurVisible() const { return FLargeurVisible; }
  virtual void SetLargeurVisible(int AValeur) { FLargeurVisible = AValeur; }

private:
  int FLargeurVisible = 0;
};

// The block of a report, reused for every block: its canvas (borrowed), its rectangle in page
// pixels and the lines drawn from a reference position.
class TBlocImpression {
public:
  TCanvas* Canvas() const { return FCanvas; }
  const TRect& Rect() const { return FRect; }
  TColonnesImprimable* Colonnes() const { return FColonnes; }
  void SetColonnes(TColonnesImprimable* AColonnes) { FColonnes = AColonnes; }
  int HauteurCellule() const { return FHauteurCellule; }
  // -1: the rest of the block (its height less the reserve and the reference position).
  void SetHauteurCellule(int AValeur);
  int NbLignesLibres() const;
  int NumLigneRef() const { return FNumLigneRef; }
  void SetNumLigneRef(int AValeur) { FNumLigneRef = AValeur; }
  int Reserve() const { return FReserve; }
  void SetReserve(int AValeur) { FReserve = AValeur; }
  int PosLigneRef() const { return FPosLigneRef; }
  void SetPosLigneRef(int AValeur) { FPosLigneRef = AValeur; }

  void Reset(TCanvas* ACanvas, const TRect& ARect);
  void InitPositions();
  void AvancerLigneRef(int ADeltaLignes, bool ANumeroSuit);
  // Lines ANumLigne to ANumLigne + ANbLignes - 1 over columns ANumCol to ANumCol + ANbCols - 1
  // (ANbCols -1: to the block's right edge). Another column than 0 or a column count other than
  // -1 needs columns (EExceptionImpression otherwise).
  TRect GetCellulesParNombre(int ANumLigne, int ANumCol, int ANbLignes, int ANbCols) const;
  TRect GetLignes(int ANumLigne, int ANbLignes) const { return GetCellulesParNombre(ANumLigne, 0, ANbLignes, -1); }
  int PremierPixelYLibre() const { return FRect.Top + FPosLigneRef; }

private:
  TCanvas* FCanvas = nullptr;
  TRect FRect;
  TSize FTaille;
  int FReserve = 0;
  int FHauteurCellule = 0;
  int FNumLigneRef = 0;
  int FPosLigneRef = 0;
  TColonnesImprimable* FColonnes = nullptr;
};

// The placement of blocks on the page of the moment; the report holds one and resets it at each page.
class TPlacementBlocs {
public:
  // A new page (or buffer page) whose drawable area starts at AOrigine and is ATaille large.
  void NouvellePage(TCanvas* ACanvas, TPoint AOrigine, TSize ATaille);

  // The reserved block, or nullptr when the block does not fit the page's free area (nothing is
  // then reserved). EExceptionImpression, nothing moved, while a block is reserved. The gutters
  // (nullptr: none) separate a block from the one left of it and from the row above.
  TBlocImpression* GetBloc(const TGouttieres* AGouttieres, TSize ATailleBloc, bool AForceAGauche);
  // Frees the block; one left untouched gives its place back.
  void ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge);
  // The next row starts right under what the block really used.
  void AppliquerBlocAdaptatif(const TBlocImpression& ABloc) { FPosLigneLibreY = ABloc.PremierPixelYLibre(); }

  // Back to positions noted earlier on the page of ACanvas (a page taken away again).
  void RestaurerPositions(TCanvas* ACanvas, TPoint APosBlocLibre, int APosLigneLibreY);

  bool BlocReserve() const { return FReserve; }
  TPoint PosBlocLibre() const { return FPosBlocLibre; }
  int PosLigneLibreY() const { return FPosLigneLibreY; }

private:
  TCanvas* FCanvas = nullptr;
  TPoint FOriginePage;
  TSize FTaillePage;
  TPoint FPosBlocLibre;
  int FPosLigneLibreY = 0;
  TPoint FAnciennePosBlocLibre;
  int FAnciennePosLigneLibreY = -1;
  TBlocImpression FBloc;
  bool FReserve = false;
};

// How many copies of a page go across and down one sheet.
class TRepartiteurBloc {
public:
  virtual ~TRepartiteurBloc() = default;
  // 2 to 64 copies on a grid (landscape turns the grids that are not square); anything else 1 x 1.
  virtual TSize RepartirBlocs(int ANbBlocTotal, TPrinterOrientation AOrientation) const;
  // The counts that fill their grid exactly.
  virtual KbSet<uint8_t, 0, 255> NbExactsPourRepartirBlocs() const;
};

// The rectangles printables reserve for page numbers, drawn at the end of a run.
class TReservationRectsNumeroPage {
public:
  struct TypeCouple {
    int NumeroPage = 0;
    TRect Rect;
  };

  TPoliceImpression Police{u"Arial", 8, 3};
  TAlignment Alignement = taRightJustify;
  TFontStyles Style;
  bool AvecPageTotale = true;
  bool LibellePage = true;
  bool AvecPageDeDocumentUnique = false;

  int Count() const { return static_cast<int>(FCouples.size()); }
  void Vider() { FCouples.clear(); }
  void Ajouter(int ANumeroPage, const TRect& ARect) { FCouples.push_back({ANumeroPage, ARect}); }
  // The last pair's rectangle (empty when none); setting it changes nothing when there is none.
  TRect DernierRect() const { return FCouples.empty() ? RectParDefaut() : FCouples.back().Rect; }
  void SetDernierRect(const TRect& ARect) {
    if (!FCouples.empty()) FCouples.back().Rect = ARect;
  }
  static TRect RectParDefaut() { return TRect{}; }
  static StringView StrPage() { return RS_Page; }
  // The first pair's rectangle for that page, else the empty rectangle.
  TRect GetRectPageNumero(int ANumeroPage) const;

private:
  std::vector<TypeCouple> FCouples;
};

}  // namespace orv
