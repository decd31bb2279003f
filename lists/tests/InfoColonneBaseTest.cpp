/*
 * Checks what a column descriptor does by itself, before it belongs to a grid. Columns are made
 * through a factory that constructs the object and then initialises it, so a derived class can put
 * its own defaults over the base's. The tests follow the title, width and visibility from the
 * constructor arguments to the finished object, then through the setters that change several of
 * them together. A bare class that overrides little more than the default width shows the base's
 * own answers.
 */
#include "lists/cells/InfoColonneBase.h"

#include <gtest/gtest.h>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "platform/rtl/Couleurs.h"
#include "platform/vcl/CanvasEnregistreur.h"

namespace orv {
namespace {

TEST(InfoColonneBase, TheFactoryCompletesAWholeDescriptor) {
  auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"Nom", 80, u"Le nom");
  // Initialisation runs once, after construction. A virtual call made from the base constructor
  // would not reach the derived class's override.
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
  ColonneNue(StringView ACourt, StringView ALong)
      : TAbstractInfoColonneBase(u"Titrée", ACourt, ALong, 40, u"conseil", true, nullptr) {}
  ColonneNue(StringView ACourt, int32_t ACaracteres)
      : TAbstractInfoColonneBase(u"Chars", ACourt, u"", u"", TLargeurEnCaracteres{ACaracteres}, false, nullptr) {}
  ColonneNue(StringView ACourt, StringView ALong, StringView ATexteLargeur)
      : TAbstractInfoColonneBase(u"Texte", ACourt, ALong, ATexteLargeur, u"", false, nullptr) {}
  // Seven pixels a character gives the tests round widths to expect, such as 70 for 10 characters.
  int32_t GetLargeurDefaultAuDPI() override { return 7 * FNombreDefaultChar; }
};

// A descriptor whose own defaults follow the base's.
class ColonneBordsGauche : public ColonneNue {
public:
  void InitialiserDefauts() override {
    // The base goes first, otherwise its defaults could replace the borders set here.
    ColonneNue::InitialiserDefauts();
    Borders = TypeCellBorders{cbLeft};
  }
};

TEST(InfoColonneBase, TheFourWaysOfMakingAColumn) {
  auto titree = CreerColonne<ColonneNue>(u"Court", u"");
  // An empty title takes the text of the other one, in both directions.
  EXPECT_EQ(titree->TitreLong, u"Court");
  EXPECT_EQ(titree->Largeur, 40);
  EXPECT_EQ(titree->FLargeurDefautDPI96, 40);
  EXPECT_TRUE(titree->ToujoursVisible);
  EXPECT_TRUE(titree->Editable());
  EXPECT_TRUE(titree->Autorisee);
  EXPECT_EQ(titree->HintCelluleTitre(), u"conseil");
  EXPECT_EQ(CreerColonne<ColonneNue>(u"", u"Long")->TitreCourt, u"Long");

  auto chars = CreerColonne<ColonneNue>(u"C", 12);
  EXPECT_EQ(chars->NombreDefaultChar(), 12);
  // A width given in characters is not turned into pixels at creation: 12 characters leave 0 here,
  // not 84.
  EXPECT_EQ(chars->Largeur, 0);
  auto texte = CreerColonne<ColonneNue>(u"T", u"Titre", u"0000-00");
  EXPECT_EQ(texte->ChaineLargeurInitialeUC, u"0000-00");
  EXPECT_EQ(texte->Largeur, 0);

  // The base's defaults, then a descriptor's own.
  EXPECT_EQ(titree->NombreMinChar, 3);
  EXPECT_EQ(titree->NombreMaxChar, 100);
  EXPECT_TRUE(titree->DrawTitleLine);
  EXPECT_EQ(titree->FTitrePicTxtPosition, ptpRightPicCenterTxt);
  EXPECT_EQ(titree->ParametresCouleursTitre.FFontColor, clNone);
  EXPECT_EQ(CreerColonne<ColonneBordsGauche>()->Borders, TypeCellBorders{cbLeft});
}

TEST(InfoColonneBase, WidthsInCharactersAndListBreakers) {
  auto colonne = CreerColonne<ColonneNue>(u"T", u"Titre", u"0000-00");
  // A negative count is stored but leaves the initial text in place. The positive one below clears
  // that text and the width at 96 DPI, then sets the width to 10 * 7 = 70.
  colonne->SetNombreDefaultChar(-2);
  EXPECT_EQ(colonne->NombreDefaultChar(), -2);
  EXPECT_EQ(colonne->ChaineLargeurInitialeUC, u"0000-00");
  colonne->SetNombreDefaultChar(10);
  EXPECT_TRUE(colonne->ChaineLargeurInitialeUC.empty());
  EXPECT_EQ(colonne->FLargeurDefautDPI96, 0);
  EXPECT_EQ(colonne->Largeur, 70);
  // A width read from the saved layout stays.
  colonne->Largeur = 55;
  colonne->SetLargeurLuePersistance(true);
  colonne->SetNombreDefaultChar(12);
  // Recomputed, the width would have been 12 * 7 = 84.
  EXPECT_EQ(colonne->Largeur, 55);

  colonne->SetIsListBreaker(false);
  EXPECT_TRUE(colonne->DrawTitleLine);
  colonne->SetIsListBreaker(true);
  EXPECT_TRUE(colonne->IsListBreaker());
  EXPECT_FALSE(colonne->DrawTitleLine);
}

TEST(InfoColonneBase, LevelBoundsOfTheStatisticsRecords) {
  auto colonne = CreerColonne<ColonneNue>();
  // The levels are out of order, so the bounds cannot be read from the first and last records.
  for (int32_t niveau : {2, 0, 3, 1}) {
    TypeInfosCell c;
    c.Level = niveau;
    colonne->FStatInfosCell.push_back(c);
  }
  int32_t mini = 0, maxi = 0;
  EXPECT_TRUE(colonne->BornesNiveauxStat(1, mini, maxi));
  EXPECT_EQ(mini, 0);
  EXPECT_EQ(maxi, 3);
  EXPECT_TRUE(colonne->BornesNiveauxStat(2, mini, maxi));
  EXPECT_EQ(mini, 1);
  // A failed search writes -1 to both bounds instead of leaving those of the call before.
  EXPECT_FALSE(colonne->BornesNiveauxStat(4, mini, maxi));
  EXPECT_EQ(mini, -1);
  EXPECT_EQ(maxi, -1);
}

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
  // Starts as true so that the clearing by the base can be seen.
  bool rafraichir = true;
  colonne->DessinerCelluleOverlay(1, 1, Rect(0, 0, 10, 10), canvas, false, rafraichir);
  EXPECT_FALSE(rafraichir);
  EXPECT_TRUE(canvas.Enregistrements().empty());
  EXPECT_EQ(colonne->GetLargeurDefaultAuDPI(), 0);
  EXPECT_EQ(colonne->GetCanvas(), nullptr);
  TypeInfoCumul cumul;
  EXPECT_TRUE(colonne->CompleterInfosCumul(1, cumul, infos));
  EXPECT_EQ(colonne->GetActionEdition(1, 1), aeDblClick);

  // Set first, to show that fixing the column takes it away.
  colonne->ToujoursVisible = true;
  colonne->SetFixed(true);
  EXPECT_TRUE(colonne->Fixed());
  EXPECT_FALSE(colonne->ToujoursVisible);
}

}  // namespace
}  // namespace orv
