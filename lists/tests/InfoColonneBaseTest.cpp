#include "lists/cells/InfoColonneBase.h"

#include <gtest/gtest.h>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "platform/vcl/CanvasEnregistreur.h"

namespace orv {
namespace {

TEST(InfoColonneBase, TheFactoryCompletesAWholeDescriptor) {
  auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"Nom", 80, u"Le nom");
  EXPECT_EQ(colonne->Initialisations, 1);
  EXPECT_TRUE(colonne->ToutConstruitALInitialisation);
  EXPECT_EQ(colonne->Nom, u"Nom");
  EXPECT_EQ(colonne->FLargeurDefautDPI96, 80);
  EXPECT_EQ(colonne->HintCelluleTitre(), u"Le nom");
}

// A descriptor that overrides nothing.
class ColonneNue : public TAbstractInfoColonneBase {
public:
  ColonneNue() : TAbstractInfoColonneBase(u"Nue", 10, u"") {}
};

TEST(InfoColonneBase, TheBaseFillsNothingAndClearsTheRefreshFlag) {
  auto colonne = CreerColonne<ColonneNue>();
  TListZiZDrawState etat;
  TypeInfosCell infos;
  EXPECT_FALSE(colonne->GetInfosCell(1, etat, infos));
  EXPECT_FALSE(colonne->GetFixedInfosCell(1, fckFixedBottomRow, 0, etat, infos));
  EXPECT_FALSE(colonne->GetFixedBottomTitleInfosCell(0, etat, infos));
  EXPECT_FALSE(colonne->GetTitleInfosCellAtypique(0, etat, infos));
  EXPECT_FALSE(infos.Initialized());
  TCanvasEnregistreur canvas;
  bool rafraichir = true;
  colonne->DessinerCelluleOverlay(1, 1, Rect(0, 0, 10, 10), canvas, false, rafraichir);
  EXPECT_FALSE(rafraichir);
  EXPECT_TRUE(canvas.Enregistrements().empty());
  EXPECT_EQ(colonne->GetLargeurDefaultAuDPI(), 0);
  EXPECT_EQ(colonne->GetCanvas(), nullptr);

  colonne->ToujoursVisible = true;
  colonne->SetFixed(true);
  EXPECT_TRUE(colonne->Fixed());
  EXPECT_FALSE(colonne->ToujoursVisible);
}

}  // namespace
}  // namespace orv
