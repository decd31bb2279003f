#include "lists/cells/InfosCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/DateTime.h"

namespace orv {
namespace {

TElementInfo ElementTexte(StringView ATexte) {
  TElementInfo e;
  e.FKind = pkPikt;
  e.FText = String(ATexte);
  return e;
}

struct CasTexte {
  const char* Nom;
  std::function<void(TypeInfosCell&)> Remplir;
  TypeInfoCellExport Mode;
  const char16_t* Attendu;
};

TEST(InfosCell, ToStringFollowsTheRulesOfEachKind) {
  const std::vector<CasTexte> cas = {
      {"number, thousands, 2 digits",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwNombre;
         AC.FValue = 1234.5;
         AC.FDigit = 2;
         AC.FThousandSep = true;
       },
       iceDefault, u"1 234,50"},
      {"number, fixed digits without thousands",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwNombre;
         AC.FValue = 1234.5;
         AC.FDigit = 1;
       },
       iceDefault, u"1234,5"},
      {"number, no digit: the nearest integer, halves to even",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwNombre;
         AC.FValue = 2.5;
       },
       iceDefault, u"2"},
      {"zero with a dash",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwNombre;
         AC.FAffZero = azTiret;
       },
       iceDefault, u"-"},
      {"zero left empty",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwNombre;
         AC.FAffZero = azVide;
       },
       iceDefault, u""},
      {"zero shown",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwNombre;
         AC.FDigit = 2;
       },
       iceDefault, u"0,00"},
      {"phone with its country",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTel;
         AC.FPrefix = u"33";
         AC.FTexte = u"1 23";
       },
       iceDefault, u"(+ 33) 1 23"},
      {"phone country alone",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTel;
         AC.FPrefix = u"33";
       },
       iceDefault, u"+ 33"},
      {"green check", [](TypeInfosCell& AC) { AC.FDrawCell = dwCoche, AC.FTypeCoche = csCocheVerteAvecCadre; },
       iceDefault, u"[X]"},
      {"grey check", [](TypeInfosCell& AC) { AC.FDrawCell = dwCoche, AC.FTypeCoche = csCocheGriseInactiveAvecCadre; },
       iceDefault, u"[/]"},
      {"empty check", [](TypeInfosCell& AC) { AC.FDrawCell = dwCoche, AC.FTypeCoche = csCocheVideAvecCadre; },
       iceDefault, u""},
      {"CSV text of the export",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"abc";
         AC.CustomExportCSV = u"x";
       },
       iceCsv, u"x"},
      {"the CSV text only in the CSV mode",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"abc";
         AC.CustomExportCSV = u"x";
       },
       iceDefault, u"abc"},
      {"elements and text joined by one blank, trimmed, empty ones left out",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"  milieu ";
         AC.FLeftElementInfos = {ElementTexte(u"g1"), ElementTexte(u" "), ElementTexte(u"g2")};
         AC.FCenterElementInfos = {ElementTexte(u"c")};
         AC.FRightElementInfos = {ElementTexte(u" d ")};
       },
       iceDefault, u"g1 g2 milieu c d"},
      {"value with its unit",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwValTexte;
         AC.FValue = 3.24;
         AC.FDigit = 1;
         AC.FSuffix = u"kg";
       },
       iceDefault, u"3,2 kg"},
      {"a date", [](TypeInfosCell& AC) { AC.FDrawCell = dwDate, AC.FValue = EncodeDate(2026, 12, 14); }, iceDefault,
       u"14/12/2026"},
      {"no date before its origin", [](TypeInfosCell& AC) { AC.FDrawCell = dwDate, AC.FValue = -3; }, iceDefault, u""},
      {"HTML only in the CSV mode",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwHtml;
         AC.FTexte = u"<b>a</b>";
       },
       iceStat, u""},
      {"a picture's text after the text when right-aligned",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwPiktFont;
         AC.FTexte = u"texte";
         AC.FTxtHAlign = taRightJustify;
         AC.FSingleElementInfo = ElementTexte(u"picto");
       },
       iceDefault, u"picto texte"},
      {"xxx over everything",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"abc";
         AC.FXXX = true;
       },
       iceDefault, u"xxx"},
      {"parser form in upper case without diacritics",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"Élève à l'étude";
       },
       iceParseur, u"ELEVE A L'ETUDE"},
      {"split cell",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwSplittedCell;
         AC.FSplittedCells = {TypeInfosCell::CreateStd(u"a"), TypeInfosCell::CreateStd(u"b")};
       },
       iceDefault, u"a b"},
  };
  for (const CasTexte& e : cas) {
    SCOPED_TRACE(e.Nom);
    TypeInfosCell cellule;
    e.Remplir(cellule);
    EXPECT_EQ(cellule.ToString(e.Mode), String(e.Attendu));
  }
}

// A duration tool whose two forms are told apart.
class OutilDureeEssai : public TObjetInterfacable, public IOutilDureeCP {
  ORV_CLASSE(OutilDureeEssai, TObjetInterfacable, IOutilDureeCP)
public:
  explicit OutilDureeEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  String DureeEnChaine(const TypeDuree&) override { return u"en chaine"; }
  Ref<IErreur> TryChaineEnDuree(StringView, TypeDuree&) override { return Ref<IErreur>(); }
  String FormaterDuree(const TypeDuree&) override { return u"formatee"; }
};

TEST(InfosCell, DurationsAndAmounts) {
  TypeInfosCell duree;
  duree.FDrawCell = dwDuree;
  duree.FValue = 1e-12;
  duree.FAffZero = azTiret;
  duree.FIOutilDuree = Creer<OutilDureeEssai>(true);
  EXPECT_EQ(duree.ToString(), u"-");
  duree.Invalider();
  duree.FDrawCell = dwDuree;
  duree.FValue = 0.25;
  EXPECT_EQ(duree.ToString(), u"en chaine");
  duree.Invalider();
  duree.FDrawCell = dwDuree;
  duree.FAvecFormatDuree = true;
  EXPECT_EQ(duree.ToString(), u"formatee");

  TypeInfosCell montant;
  montant.FDrawCell = dwCurrency;
  montant.FCurrency = 1234.5;
  montant.FDigit = 2;
  montant.FSuffix = u"$";
  montant.FThousandSep = true;
  EXPECT_EQ(montant.ToString(), u"1 234,50\u00A0$");
  montant.Invalider();
  montant.FDrawCell = dwCurrency;
  montant.FThousandSep = false;
  EXPECT_EQ(montant.ToString(), u"1234,50\u00A0$");
}

TEST(InfosCell, ATextIsComputedOnceUntilTheRecordIsInvalidated) {
  TypeInfosCell cellule = TypeInfosCell::CreateStd(u"avant");
  EXPECT_TRUE(cellule.Initialized());
  EXPECT_EQ(cellule.ToString(), u"avant");
  cellule.FTexte = u"après";
  EXPECT_EQ(cellule.ToString(), u"avant");
  // Each mode keeps its own.
  EXPECT_EQ(cellule.ToString(iceStat), u"après");
  cellule.Invalider();
  EXPECT_FALSE(cellule.Initialized());
  cellule.FDrawCell = dwTexte;
  EXPECT_EQ(cellule.ToString(), u"après");
}

TEST(InfosCell, DefaultsPropsResetsTheRecordForACell) {
  TypeInfosCell cellule = TypeInfosCell::CreateStd(u"x");
  cellule.ColSpan = 3;
  EXPECT_EQ(cellule.ToString(), u"x");
  cellule.DefaultsProps(Rect(1, 2, 3, 4), TListCoord{5, 6});
  EXPECT_FALSE(cellule.Initialized());
  EXPECT_EQ(cellule.ColSpan, 0);
  EXPECT_EQ(cellule.CustomIdEditionSplitted, -1);
  EXPECT_EQ(cellule.FCellRect, Rect(1, 2, 3, 4));
  EXPECT_EQ(cellule.FCellPos, (TListCoord{5, 6}));
  EXPECT_EQ(cellule.ToString(), u"");

  cellule.AppliquerLookTotal();
  EXPECT_EQ(cellule.FLookCell, lcTotal);
  EXPECT_TRUE(cellule.FFontStyle.Contient(fsBold));
}

}  // namespace
}  // namespace orv
