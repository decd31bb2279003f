// The small types of the dialogue between a selection list and its content: check states, edit
// modes, validation states, the options of a list, and the records through which a content says how
// a cell, a title or a cell picture is drawn and which buttons a cell carries.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"
#include "ui/drawing/EtatDessin.h"

namespace orv {

class TKerbelListe;
class TPopupMenu;

// Check state of a row or of the general check box; the pseudo states are drawn like checked and
// mixed.
ORV_ENUMERATION(TypeEtatCoche, uint8_t, cEtatDecoche, cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte);
using TypeEtatsCoche = KbSet<TypeEtatCoche, cEtatDecoche, cEtatPseudoMixte>;
// Why a cell is edited: one cell, the cells of a row in turn, the creation row.
ORV_ENUMERATION(TypeModeEditionSelec, uint8_t, cEditSelecCellule, cEditSelecLigne, cEditSelecNouveau);
// The kind offered to GererExceptionEdition for a deletion: one past the edit modes.
inline constexpr int32_t cEditSelecSuppression = cEditSelecNouveau + 1;
ORV_ENUMERATION(TypeEtatValidation, uint8_t, cValidationDebut, cValidationEnAttente, cValidationAbort, cValidationOk);
ORV_ENUMERATION(TypeGenreBoutonCellule, uint8_t, GB_Action, GB_Parametre, GB_Popup, GB_Autre);
ORV_ENUMERATION(TypeAffichageCellule, uint8_t, caa_Standard, caa_Shade, caa_Total, caa_Deactivated, caa_Cumul,
                caa_Couleur);

ORV_ENUMERATION(TypeOptionListeSelec, uint8_t, cSelecAvecMultiSelection, cSelecAvecCheck, cSelecAvecLigneNouveau,
                cSelecCentrer, cSelecSansSeparateurColonne, cSelecSansParseur, cSelecEditableDoubleClic,
                cSelecEditableCrayon, cSelecEditionPure, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome,
                cSelecSupprSansInfoFantome, cSelecDropAvecInfoFantome, cSelecSansColorierSelection,
                cSelecSelectionCellule, cSelecToujoursValidable, cSelecSelectionVideNonValidable, cSelecItererCreation,
                cSansAjusterLargeurAuto, cSelecLectureSeule, cSelecSansScrollBars, cSelecAvecBoutonsFleches,
                cSelecSansBoutonRecherche, cSelecAvecColonnesManuelles, cSelecAdapterHauteurLignes,
                cSelecSansCocheGenerale, cSelecAvecDocumentHtml, cSelecParseurSurColonneDeTri);
using TypeOptionsListeSelec = KbSet<TypeOptionListeSelec, cSelecAvecMultiSelection, cSelecParseurSurColonneDeTri>;

// A title row: negative, -1 for the last title row.
using TypeLigneTitre = int32_t;

// The colour that says a cell has no font colour of its own.
inline constexpr TColor cCouleurPoliceNonDefinie = static_cast<TColor>(0x1FFFFFFF);

// One button drawn in a cell or a title.
struct TypeBoutonCellule {
  String Nom;  // also the caption of an action button
  String Image5Etats;
  TypeGenreBoutonCellule GenreBouton = GB_Action;
  TypeInfoChar InfoChar;
  TypeCodeChar PiktFont{};
  TPopupMenu* PopupMenu = nullptr;  // borrowed
  bool Btn3Pts = false;
  String Hint;
  TNotifyEvent OnClick;
  TPicTextPosition Pos{};
};

// How a data cell is drawn.
struct TypeOptionsAffichageCellule {
  int32_t FRang = 0;
  TKerbelListe* FListe = nullptr;  // borrowed, for the alternating colours
  bool FFixedCell = false;
  TypeAffichageCellule FTypeCellule = caa_Standard;
  bool FAfficherEnHtml = false;
  bool FConserverFondCelluleHtml = false;
  TColor FCouleur = 0;
  bool FEstSelectionne = false;
  TypeTotalStyle FTotalStyle{};
  std::vector<TypeBoutonCellule> FBoutonsCellule;
  bool AlternerCouleurs = false;
  bool EstEditable = false;
  bool FusionLigneEntiere = false;
  std::vector<int32_t> ColsContenuAFusionner;
  int32_t RowsViewAFusionner[2] = {0, 0};
  TAlignment HAlign{};
  TVerticalAlignment VAlign{};
  TFontStyles FontStyles{};
  TColor FontColor = 0;
  bool FontColorMemeSurSelection = false;
  TBrushStyle BrushStyle{};
  int32_t Indentation = 0;
  int32_t MargeGauche = 0;
  int32_t MargeDroite = 0;
  int32_t DecalageDroiteTexte = 0;
  bool AppliquerHauteurLigneDefaut = false;
  TypeInfoCumul InfosCumul;
  TypeInfosCell SpecialiserCell;

  static TypeOptionsAffichageCellule Create(TKerbelListe* AListe, int32_t ARang, bool AFixedCell);
  void InitStandard();
  void InitTotal(TypeTotalStyle ATotalStyle);
  void InitCumul(int32_t ALvl, bool AEditable);
  void AfficherHtml(bool AConserverFondCellule);
  TListZiZDrawState GetState() const;
};

// How a title cell is drawn.
struct TypeOptionsAffichageTitre {
  bool FCelluleFusionnee = false;
  std::vector<int32_t> FColsContenuFusion;
  TypeLigneTitre FBottomRowFusion = 0;
  TypeLigneTitre FTopRowFusion = 0;
  std::vector<TypeBoutonCellule> FBoutonsCellule;
  bool FAfficherCoche = false;
  TypeCocheSelec FEtatCocheSelec{};
  String FTitreColBtnCle;
  TBrushStyle BrushStyle{};

  static TypeOptionsAffichageTitre Create() { return {}; }
  void FusionnerCellules(const std::vector<int32_t>& AColonnes, TypeLigneTitre ATopRow, TypeLigneTitre ABottomRow);
  void AjouterBoutonParametres(StringView AHint, TNotifyEvent AOnClick);
  void AjouterBoutonPopup(TPopupMenu* APopupMenu, StringView AHint, TNotifyEvent AOnClick);
};

// How a picture is placed in a cell.
struct TypeOptionsAffichageImageCellule {
  TAlignment HAlign = taCenter;
  TVerticalAlignment VAlign = taVerticalCenter;
  bool TextePourExportCSVUniquement = false;
  TColor FontColor = 0;
  String Hint;

  static TypeOptionsAffichageImageCellule Create() { return {}; }
};

}  // namespace orv
