// The one column of the tree view: inside each node's row (a grouped row of the grid, indented by
// level with its expand arrow) it draws the check mark, the pictures, the plain or HTML caption,
// the pictures on the right and an optional count; its title cell shows the path of the selected
// node; its editor edits a caption in place. GUI thread only.
#pragma once

#include <cstdint>

#include "lists/grid/InfoColonne.h"

namespace orv {

class TKBTreeviewListe;
struct TypeTreeNode;

class TInfoColonneTreeList : public TAbstractInfoColonne {
public:
  // The column "0" of ATreeview (which owns the view; the grid owns the column).
  explicit TInfoColonneTreeList(TKBTreeviewListe& ATreeview);

  bool DessinerCumulPersonnalise(uint32_t AArticle, const TRect& ARectTexte, const TRect& ARectBande,
                                 TListZiZDrawState AEtat, TypeInfoCumul& AInfo) override;
  bool CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;
  bool EditableAvecProcedureEdition() override { return true; }
  String NomClasse() const override { return u"TInfoColonneTreeList"; }

  // The title's path of the node ANumero: the first lines of the captions from the top-level
  // ancestor down, joined by "\"; ACourt cuts the ancestors' segments over 12 characters.
  String CheminNoeud(uint32_t ANumero, bool ACourt) const;
  // The checked and the checkable descendants of ANumero, at any depth.
  void CompterCoches(uint32_t ANumero, int32_t& ACoches, int32_t& ACochables) const;
  // The text's left edge in a row whose content starts at AX: after the check box and the left
  // pictures (as many as the tree's widest row has, unless VariableIconSpacing).
  int32_t DebutTexte(const TypeTreeNode& ANode, int32_t AX, int32_t AHauteur) const;

private:
  // The dotted connectors of a row: through it, the line of each ancestor's level that goes on to
  // a later sibling; its own level's line down to its middle (on below when a sibling follows)
  // and the tick towards its text.
  void DessinerConnecteurs(uint32_t AArticle, const TypeTreeNode& ANode, int32_t AHaut, int32_t ABas);

  TKBTreeviewListe& FTreeview;
};

}  // namespace orv
