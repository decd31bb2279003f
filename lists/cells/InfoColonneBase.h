// The column descriptor's base: what a list knows of one of its columns
// (name, number, widths, titles, rights, fixed side, title look, statistics
// records, drawn rectangle) and the operations through which the grid asks
// the column to fill, draw, hint and edit its cells. The base fills nothing
// and draws nothing; the descriptors of the lists override what they show.
// Descriptors are made through CreerColonne, which completes them once they
// are whole. Owned by their grid; GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

// The key that ends the edit of a cell; declared with the editors.
enum TypeToucheDeValidation : uint8_t;

class TAbstractInfoColonneBase {
public:
  virtual ~TAbstractInfoColonneBase();
  TAbstractInfoColonneBase(const TAbstractInfoColonneBase&) = delete;
  TAbstractInfoColonneBase& operator=(const TAbstractInfoColonneBase&) = delete;

  // The defaults of a column, run by CreerColonne once the whole descriptor
  // exists (so a descriptor's own defaults apply): 3 to 100 characters, every
  // border, a title line, the picture right of a centred title, no title
  // pictogram, shape, style or colours.
  virtual void InitialiserDefauts();
  // The canvas the column draws on: the list's; none outside a list.
  virtual TCanvas* GetCanvas() { return nullptr; }
  virtual bool GetEditable() const { return FEditable; }
  // A fixed column is never always visible.
  virtual void SetFixed(bool AFixed);
  // The width of the column at the list's resolution when nothing else says
  // it; 0 here.
  virtual int32_t GetLargeurDefaultAuDPI() { return 0; }
  virtual bool TraitVerticalCumul(uint32_t AArticle, int32_t AColonne, const TypeInfoCumul& ACumul);
  virtual bool TraitHorizontalCumul(uint32_t AArticle, int32_t AColonne, const TypeInfoCumul& ACumul);
  // Takes from AObjets (by class name) what the column needs; nothing here.
  virtual void RecupererObjets(const std::map<String, TObject*>& /*AObjets*/) {}
  virtual String HintCelluleTitre() { return FDefaultHintCelluleTitre; }
  // The four fillers of a cell record: False when the column fills nothing.
  virtual bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos);
  virtual bool GetFixedInfosCell(uint32_t AArticle, TypeFixedCellKind AKind, int32_t ARow, TListZiZDrawState& AEtat,
                                 TypeInfosCell& AInfos);
  virtual bool GetFixedBottomTitleInfosCell(int32_t ARow, TListZiZDrawState& AEtat, TypeInfosCell& AInfos);
  virtual bool GetTitleInfosCellAtypique(int32_t ARow, TListZiZDrawState& AEtat, TypeInfosCell& AInfos);
  virtual void DessinerCellule(int32_t /*ACol*/, int32_t /*ARow*/, const TRect& /*ARect*/,
                               TListZiZDrawState /*AEtat*/) {}
  // Whether the column drew the grouped row itself.
  virtual bool DessinerCumulPersonnalise(uint32_t AArticle, const TRect& ARectTexte, const TRect& ARectBande,
                                         TListZiZDrawState AEtat, TypeInfoCumul& AInfo);
  // Completes a grouped row's record; True here: the row keeps the grouped look.
  virtual bool CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos);
  // ARafraichir: whether the overlay must be drawn again; cleared here.
  virtual void DessinerCelluleOverlay(int32_t ACol, int32_t ARow, const TRect& ARect, TCanvas& ACanvas,
                                      bool ASurLigneCreation, bool& ARafraichir);
  virtual void DessinerCelluleTitre(int32_t /*ACol*/, int32_t /*ARow*/, const TRect& /*ARect*/) {}
  // The column's cell in the creation row (its caption is the grid's).
  virtual void DessinerCelluleCreation(int32_t /*ACol*/, int32_t /*ARow*/, const TRect& /*ARect*/,
                                       TListZiZDrawState /*AEtat*/) {}
  // Run the column's editor: the key that ended it and whether editing goes on.
  virtual bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                         bool& AContinuer);
  virtual bool AppliquerProcedureEditionInfosCell(uint32_t AArticle, const TypeInfosCell& ACellule,
                                                  TypeToucheDeValidation& AResultat, bool& AContinuer);
  virtual bool EditableAvecProcedureEdition() { return false; }
  virtual TypeActionEdition GetActionEdition(uint32_t /*AArticle*/, int32_t /*ALigne*/) { return aeDblClick; }
  virtual void DessinerFixedBottomRow(int32_t /*ACol*/, int32_t /*ABottomRow*/, const TRect& /*ARect*/,
                                      TListZiZDrawState /*AEtat*/) {}
  // A double click on this column's cell of fixed bottom row ABottomRow.
  virtual void DoubleClickFixedBottomRow(int32_t /*ACol*/, int32_t /*ABottomRow*/) {}
  virtual String HintFixedBottomRow(int32_t /*ARow*/) { return String(); }
  virtual TCursor GetFixedBottomCursor() { return crDefault; }
  virtual TCursor GetFixedRightCursor() { return crDefault; }

  bool Editable() const { return GetEditable(); }
  bool Fixed() const { return FFixed; }
  void SetLargeurLuePersistance(bool AValeur) { FLargeurLuePersistance = AValeur; }
  const TRect& DisplayRect() const { return FRect; }
  void SetDisplayRect(const TRect& ARect) { FRect = ARect; }
  bool IsListBreaker() const { return FIsListBreaker; }
  int32_t NombreDefaultChar() const { return FNombreDefaultChar; }

  // Both titles; an empty one takes the other's text.
  void DefinirTitres(StringView ATitreCourt, StringView ATitreLong);
  // A width of AValue characters (when positive) replaces the default in
  // pixels and the width text; a width read from the saved layout stays.
  void SetNombreDefaultChar(int32_t AValue);
  // A column that breaks the list draws no title line.
  void SetIsListBreaker(bool AValue);
  // The smallest and largest Level of the statistics records from AIndex on
  // (-1 and -1 without any); True when the smallest is at least 0.
  bool BornesNiveauxStat(int32_t AIndex, int32_t& AMin, int32_t& AMax) const;
  void ParametrerImageTitre(std::shared_ptr<TGraphic> AImage, TPicTextPosition APosition);
  void ParametrerPiktFontTitre(const TypeInfoChar& APiktFontTitre, TPicTextPosition APosition);
  void ParametrerShapeTitre(const TShapeInfos& AShapeInfosTitre, TPicTextPosition APosition);

  String Nom;
  int32_t Numero = 0;
  int32_t Largeur = 0;
  int32_t LargeurMM = 0;  // millimetres, for printing
  String TitreCourt;
  String TitreLong;
  bool Autorisee = true;
  bool ToujoursVisible = false;
  bool FEditable = false;
  TypeCellBorders Borders = kBordsCelluleDefaut;  // the sides it wants lines on
  bool DrawTitleLine = true;
  bool Highlighted = false;
  bool Selected = false;
  bool FFixed = false;
  std::shared_ptr<TGraphic> FImage;  // title picture
  int32_t FLargeurImage = 0;
  TypeInfoChar FPiktFontTitre;
  TShapeInfos FShapeInfosTitre;
  TPicTextPosition FTitrePicTxtPosition = ptpRightPicCenterTxt;
  TCtrlColors ParametresCouleursTitre;
  TFontStyles StylePolice;
  bool TitrePersonnalise = false;  // the title takes the column's colours and style
  // A sample record: when filled, the width of its text in the column's font
  // style is the column's reference width.
  TypeInfosCell ChaineTypeCol;
  int32_t NombreMinChar = 3;
  int32_t NombreMaxChar = 100;
  int32_t FNombreDefaultChar = 0;
  int32_t FLargeurDefautDPI96 = 0;
  String ChaineLargeurInitialeUC;
  bool FLargeurLuePersistance = false;
  bool FIsListBreaker = false;
  TypeDrawCell FStatTypeCell = dwDefault;
  // The column's cell records, collected by the grid for the statistics and
  // the grouping levels.
  std::vector<TypeInfosCell> FStatInfosCell;
  String FDefaultHintCelluleTitre;
  TypeCadran FCadran = cCentral;
  TRect FRect;

protected:
  // The four ways a column is made, each through CreerColonne; each column is
  // allowed and central, and editable but for the first way's, which the
  // lists' grids make read-only and look so.
  // ANom, ALargeurDPI96 pixels wide at 96 DPI, its title cell hinting
  // ADefaultHint; no title.
  TAbstractInfoColonneBase(StringView ANom, int32_t ALargeurDPI96, StringView ADefaultHint);
  // Titles and a width in pixels at 96 DPI.
  TAbstractInfoColonneBase(StringView ANom, StringView ATitreCourt, StringView ATitreLong, int32_t ALargeur,
                           StringView AHint, bool AToujoursVisible, std::shared_ptr<TGraphic> AImage);
  // Titles and a width in characters.
  struct TLargeurEnCaracteres {
    int32_t Nombre;
  };
  TAbstractInfoColonneBase(StringView ANom, StringView ATitreCourt, StringView ATitreLong, StringView AHint,
                           TLargeurEnCaracteres ANombreDefaultChar, bool AToujoursVisible,
                           std::shared_ptr<TGraphic> AImage);
  // Titles and a text whose width is the column's first width.
  TAbstractInfoColonneBase(StringView ANom, StringView ATitreCourt, StringView ATitreLong,
                           StringView AChaineLargeurInitiale, StringView AHint, bool AToujoursVisible,
                           std::shared_ptr<TGraphic> AImage);
};

// Makes a descriptor and completes it: the constructor of the whole class
// has run when InitialiserDefauts does.
template <class T, class... A>
requires std::is_base_of_v<TAbstractInfoColonneBase, T> std::unique_ptr<T> CreerColonne(A&&... AArguments) {
  std::unique_ptr<T> colonne(new T(std::forward<A>(AArguments)...));
  colonne->InitialiserDefauts();
  return colonne;
}

}  // namespace orv
