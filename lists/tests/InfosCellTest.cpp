/*
 * Checks the text, hint, look and numeric value a cell record gives once its fields are filled, by
 * hand or by a constructor. Most texts come from a table: a function fills a new record, which is
 * then asked for its text in one export mode. A record keeps a text per mode after the first
 * request, so a test that changes fields and asks again first calls Invalider, then sets the kind
 * anew. The last two tests compare the parser form with references built separately, one by ICU's
 * uconv, one step by step in four locale passes; the second changes the default locale and puts it
 * back.
 */
#include "lists/cells/InfosCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Locales.h"
#include "platform/rtl/Normalisation.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// A picture element: its resource name is its text in the statistics.
TElementInfo ElementTexte(StringView ATexte) { return TElementInfo::CreatePng(ATexte, u"", taVerticalCenter); }

// One row of the table: Remplir receives a fresh record, and the text asked of it in Mode must
// equal Attendu.
struct CasTexte {
  const char* Nom;
  std::function<void(TypeInfosCell&)> Remplir;
  TypeInfoCellExport Mode;
  const char16_t* Attendu;
};

// The expected texts follow French habits: a comma before the decimals and a blank between
// thousands. To add a rule, add a row; the loop at the end needs no change.
TEST(InfosCell, ToStringFollowsTheRulesOfEachKind) {
  const std::vector<CasTexte> cas = {
      {"number, thousands, 2 digits",
       [](TypeInfosCell& AC) {
         // Two digits pad the value: 1234.5 becomes 1234,50, then the separator makes it 1 234,50.
         AC.FDrawCell = dwNombre;
         AC.FValue = 1234.5;
         AC.FDigit = 2;
         AC.FThousandSep = true;
       },
       iceDefault, u"1 234,50"},
      {"number, fixed digits without thousands",
       [](TypeInfosCell& AC) {
         // FThousandSep keeps its fresh value, which means no grouping: 1234.5 with one digit
         // gives 1234,5.
         AC.FDrawCell = dwNombre;
         AC.FValue = 1234.5;
         AC.FDigit = 1;
       },
       iceDefault, u"1234,5"},
      {"number, no digit: the nearest integer, halves to even",
       [](TypeInfosCell& AC) {
         // FDigit stays at its fresh value, so no decimal is shown. 2.5 lies halfway between 2 and
         // 3 and goes to the even one, 2; rounding halves up would give 3.
         AC.FDrawCell = dwNombre;
         AC.FValue = 2.5;
       },
       iceDefault, u"2"},
      {"zero with a dash",
       [](TypeInfosCell& AC) {
         // FValue is not set: a fresh record already counts as zero, so FAffZero decides the text.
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
         // With azDefaut a zero is formatted like another number, so the two digits still count
         // and give 0,00.
         AC.FDrawCell = dwNombre;
         AC.FDigit = 2;
         AC.FAffZero = azDefaut;
       },
       iceDefault, u"0,00"},
      {"zero of a constructor with azDefaut", [](TypeInfosCell& AC) { AC.CreateNombre(0, 0, azDefaut, false); },
       iceDefault, u"0"},
      {"ten significant digits, then the general form",
       [](TypeInfosCell& AC) { AC.CreateNombre(12345678901.0, 1, azDefaut, false); }, iceDefault, u"1,23456789E10"},
      {"currency symbol and thousands blank", [](TypeInfosCell& AC) { AC.CreateMonetaire(12345000, 2, u"F", true); },
       iceDefault, u"1 234,50\u00A0F"},
      {"phone with its country",
       [](TypeInfosCell& AC) {
         // The parentheses set the country apart from the number. They appear here because both
         // are present; the next row, without a number, has none.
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
      {"xxx in the statistics too", [](TypeInfosCell& AC) { AC.CreateStd(u"abc").FXXX = true; }, iceStat, u"xxx"},
      {"xxx in the CSV export without a text of its own", [](TypeInfosCell& AC) { AC.CreateStd(u"abc").FXXX = true; },
       iceCsv, u"xxx"},
      {"the CSV text wins over xxx, trimmed",
       [](TypeInfosCell& AC) {
         // The constructor comes first because it starts from a fresh record; flags and texts set
         // before it would not last. It returns the record itself, which allows the chained
         // assignment.
         AC.CreateStd(u"abc").FXXX = true;
         // The blanks around x show that the export's own text is trimmed too.
         AC.CustomExportCSV = u" x ";
       },
       iceCsv, u"x"},
      {"HTML source in the CSV mode", [](TypeInfosCell& AC) { AC.CreateHtmlStd(u"<b>a</b>"); }, iceCsv, u"<b>a</b>"},
      {"HTML nothing by default", [](TypeInfosCell& AC) { AC.CreateHtmlStd(u"<b>a</b>"); }, iceDefault, u""},
      {"picture: its text, then its hint in the CSV mode",
       [](TypeInfosCell& AC) { AC.CreateImage(u"PNG_A", taCenter, u"le conseil", taVerticalCenter).FTexte = u"nom"; },
       iceCsv, u"nom le conseil"},
      {"picture: its text alone by default",
       [](TypeInfosCell& AC) { AC.CreateImage(u"PNG_A", taCenter, u"le conseil", taVerticalCenter).FTexte = u"nom"; },
       iceDefault, u"nom"},
      {"picture: its resource name in the statistics",
       [](TypeInfosCell& AC) { AC.CreateImage(u"PNG_A", taCenter, u"le conseil", taVerticalCenter); }, iceStat,
       u"PNG_A"},
      {"shape with text: bracketed in the CSV mode",
       [](TypeInfosCell& AC) {
         TShapeInfos forme;
         forme.FShape = csRect;
         forme.FText = u"A";
         // The hint must not reach the text: the expected result is [A] alone, whereas a picture
         // adds its hint in the same mode.
         forme.FHint = u"absent";
         AC.CreateShapeText(forme, taLeftJustify, taVerticalCenter, u"", taLeftJustify);
       },
       iceCsv, u"[A]"},
      {"value with a unit, typed text first",
       [](TypeInfosCell& AC) { AC.CreateValTexte(12, u"%", u"12%", 0, azDefaut); }, iceDefault, u"12%"},
      {"a time of day", [](TypeInfosCell& AC) { AC.CreateTime(EncodeTime(8, 5, 0, 0)); }, iceDefault, u"08:05"},
      {"a split cell's parts in the mode asked",
       [](TypeInfosCell& AC) {
         // The HTML part proves that the mode is handed down to the parts: it has a text in the
         // CSV mode and none by default, so a lost mode would give just "a".
         AC.CreateSplit({TypeInfosCell().CreateStd(u"a"), TypeInfosCell().CreateHtmlStd(u"<i>h</i>")},
                        {TypeInfoSplit::CreateRatioPerCent(50), TypeInfoSplit::CreateRatioPerCent(50)}, sHorizontal);
       },
       iceCsv, u"a <i>h</i>"},
      {"CSV text of the export",
       [](TypeInfosCell& AC) {
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"abc";
         AC.CustomExportCSV = u"x";
       },
       iceCsv, u"x"},
      {"the CSV text only in the CSV mode",
       [](TypeInfosCell& AC) {
         // Same record as in the row before, asked in another mode: the export's own text is
         // ignored and FTexte comes back.
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"abc";
         AC.CustomExportCSV = u"x";
       },
       iceDefault, u"abc"},
      {"elements and text joined by one blank, trimmed, empty ones left out",
       [](TypeInfosCell& AC) {
         // The order is left elements, text, centre elements, right elements. Here g1, then a
         // blank element that trims to nothing and adds no separator, then g2, "milieu" without
         // its outer blanks, c, and d trimmed: "g1 g2 milieu c d".
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"  milieu ";
         AC.FLeftElementInfos = {ElementTexte(u"g1"), ElementTexte(u" "), ElementTexte(u"g2")};
         AC.FCenterElementInfos = {ElementTexte(u"c")};
         AC.FRightElementInfos = {ElementTexte(u" d ")};
       },
       iceStat, u"g1 g2 milieu c d"},
      {"elements say nothing in the display text",
       [](TypeInfosCell& AC) {
         // The elements are assigned after the constructor, which would otherwise start again from
         // a fresh record.
         AC.CreateStd(u"milieu");
         AC.FLeftElementInfos = {ElementTexte(u"g1")};
       },
       iceDefault, u"milieu"},
      {"value with its unit",
       [](TypeInfosCell& AC) {
         // 3.24 is rounded to one digit, 3,2, and the unit follows after a blank.
         AC.FDrawCell = dwValTexte;
         AC.FValue = 3.24;
         AC.FDigit = 1;
         AC.FSuffix = u"kg";
       },
       iceDefault, u"3,2 kg"},
      {"a date", [](TypeInfosCell& AC) { AC.CreateDate(EncodeDate(2026, 12, 14), {dfAnnee4Digits}); }, iceDefault,
       u"14/12/2026"},
      {"no date before its origin", [](TypeInfosCell& AC) { AC.FDrawCell = dwDate, AC.FValue = -3; }, iceDefault, u""},
      {"HTML only in the CSV mode",
       [](TypeInfosCell& AC) {
         // Same content as the HTML rows above, now in the statistics mode, which gives no text
         // for it either.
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
       iceStat, u"picto texte"},
      {"xxx over everything",
       [](TypeInfosCell& AC) {
         // FXXX hides the real text: "abc" must not show through in the display text.
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"abc";
         AC.FXXX = true;
       },
       iceDefault, u"xxx"},
      {"parser form in lower case without diacritics",
       [](TypeInfosCell& AC) {
         // Capitals and accents go, blanks and the apostrophe stay: É becomes é, then e once its
         // mark is dropped.
         AC.FDrawCell = dwTexte;
         AC.FTexte = u"Élève à l'étude";
       },
       iceParseur, u"eleve a l'etude"},
      {"parser form of a letter with three marks", [](TypeInfosCell& AC) { AC.CreateStd(u"\u1F86"); }, iceParseur,
       u"\u03B1"},
      {"parser form of the two feasts", [](TypeInfosCell& AC) { AC.CreateStd(u"Été Noël"); }, iceParseur, u"ete noel"},
      {"split cell",
       [](TypeInfosCell& AC) {
         // The parts are put in directly, without ratios or orientation: the text needs neither,
         // it joins the parts' own texts with a blank.
         AC.FDrawCell = dwSplittedCell;
         AC.FSplittedCells = {TypeInfosCell().CreateStd(u"a"), TypeInfosCell().CreateStd(u"b")};
       },
       iceDefault, u"a b"},
  };
  for (const CasTexte& e : cas) {
    // Names the row in a failure message, since the assertion below is the same for the whole
    // table.
    SCOPED_TRACE(e.Nom);
    // A new record per row, so that neither a field nor a kept text passes from one row to the
    // next.
    TypeInfosCell cellule;
    e.Remplir(cellule);
    // Attendu is a bare pointer; wrapping it in a String makes the comparison one of characters,
    // not of addresses.
    EXPECT_EQ(cellule.ToString(e.Mode), String(e.Attendu));
  }
}

// A duration tool whose two forms are told apart.
class OutilDureeEssai : public TObjetInterfacable, public IOutilDureeCP {
  ORV_CLASSE(OutilDureeEssai, TObjetInterfacable, IOutilDureeCP)
public:
  // The tests create the tool with true and hand the reference to a record's FIOutilDuree.
  explicit OutilDureeEssai(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  // The duration is ignored: the fixed answer shows which of the two methods the record called,
  // not how a duration is written.
  String DureeEnChaine(const TypeDuree&) override { return u"en chaine"; }
  // The tests here turn durations into text and not back, so this leaves the duration untouched
  // and returns an empty reference.
  Ref<IErreur> TryChaineEnDuree(StringView, TypeDuree&) override { return Ref<IErreur>(); }
  String FormaterDuree(const TypeDuree&) override { return u"formatee"; }
};

// One duration record and one amount record are reused through several states. Fields not set
// again after Invalider keep their values, and the later expectations rely on that.
TEST(InfosCell, DurationsAndAmounts) {
  TypeInfosCell duree;
  duree.FDrawCell = dwDuree;
  // Not exactly zero, but so small that it counts as zero: FAffZero then gives the dash and
  // neither of the tool's texts appears.
  duree.FValue = 1e-12;
  duree.FAffZero = azTiret;
  duree.FIOutilDuree = Creer<OutilDureeEssai>(true);
  EXPECT_EQ(duree.ToString(), u"-");
  // Drops the kept text; without this the dash would come back below. The tool stays in place, as
  // the next expectation shows.
  duree.Invalider();
  duree.FDrawCell = dwDuree;
  // Durations are counted in days, so this is six hours: far enough from zero for the tool to be
  // asked.
  duree.FValue = 0.25;
  EXPECT_EQ(duree.ToString(), u"en chaine");
  duree.Invalider();
  duree.FDrawCell = dwDuree;
  // Switches from DureeEnChaine to FormaterDuree. FValue is still 0.25 from above; if Invalider
  // had cleared it, the dash would be expected here.
  duree.FAvecFormatDuree = true;
  EXPECT_EQ(duree.ToString(), u"formatee");

  TypeInfosCell montant;
  montant.FDrawCell = dwCurrency;
  // Amounts are whole numbers of ten-thousandths: 12345000 stands for 1234.5, shown with two
  // digits as 1 234,50.
  montant.FCurrency = 12345000;
  montant.FDigit = 2;
  montant.FSuffix = u"$";
  montant.FThousandSep = true;
  EXPECT_EQ(montant.ToString(), u"1 234,50\u00A0$");
  // Amount, digits and symbol remain. Just the grouping changes, so the second text differs from
  // the first by the thousands blank.
  montant.Invalider();
  montant.FDrawCell = dwCurrency;
  montant.FThousandSep = false;
  EXPECT_EQ(montant.ToString(), u"1234,50\u00A0$");
}

// Writing a field does not touch a text already computed. Code that changes a record after
// ToString must call Invalider, or the old text stays.
TEST(InfosCell, ATextIsComputedOnceUntilTheRecordIsInvalidated) {
  TypeInfosCell cellule = TypeInfosCell().CreateStd(u"avant");
  EXPECT_TRUE(cellule.Initialized());
  EXPECT_EQ(cellule.ToString(), u"avant");
  // A direct write, unseen by the record: the default mode still answers "avant", while the
  // statistics mode, not asked before, reads the new value.
  cellule.FTexte = u"après";
  EXPECT_EQ(cellule.ToString(), u"avant");
  // Each mode keeps its own.
  EXPECT_EQ(cellule.ToString(iceStat), u"après");
  cellule.Invalider();
  EXPECT_FALSE(cellule.Initialized());
  // Invalider left the record without a kind in use, so it is named again; FTexte was kept and
  // gives the new text.
  cellule.FDrawCell = dwTexte;
  EXPECT_EQ(cellule.ToString(), u"après");
}

TEST(InfosCell, AFreshRecordAndItsReset) {
  // Being const, it also shows that a text can be asked of a record that may not be modified.
  const TypeInfosCell fraiche;
  EXPECT_FALSE(fraiche.Initialized());
  EXPECT_EQ(fraiche.Borders, kBordsCelluleDefaut);
  // The fresh value is -1, not 0: a record cleared to zeros would not be a fresh one.
  EXPECT_EQ(fraiche.CustomIdEditionSplitted, -1);
  EXPECT_EQ(fraiche.FVAlign, taVerticalCenter);
  // A record never filled answers an empty text in these four modes rather than failing.
  for (TypeInfoCellExport mode : {iceDefault, iceStat, iceParseur, iceCsv}) EXPECT_EQ(fraiche.ToString(mode), u"");

  // A constructor starts from a fresh record but keeps the borders the column chose.
  TypeInfosCell cellule;
  // Hint, alignment, span and borders get values unlike the ones expected later, so that what the
  // next constructor resets or keeps can be seen.
  cellule.CreateStd(u"x", taLeftJustify, u"conseil");
  cellule.ColSpan = 3;
  cellule.Borders = TypeCellBorders{cbLeft};
  cellule.CreateNombre(4, 0, azDefaut, false);
  EXPECT_EQ(cellule.Borders, TypeCellBorders{cbLeft});
  EXPECT_EQ(cellule.ColSpan, 0);
  EXPECT_TRUE(cellule.FHint.empty());
  // Numbers are aligned right without being asked; the left alignment given to the text before
  // must not survive.
  EXPECT_EQ(cellule.FTxtHAlign, taRightJustify);
  EXPECT_EQ(cellule.ToString(), u"4");

  // The place only: the record keeps what it holds.
  cellule.DefaultsProps(Rect(1, 2, 3, 4), TListCoord{5, 6});
  EXPECT_TRUE(cellule.Initialized());
  EXPECT_EQ(cellule.FCellRect, Rect(1, 2, 3, 4));
  EXPECT_EQ(cellule.FCellPos, (TListCoord{5, 6}));
  // Also gives the place, but unlike DefaultsProps it empties the record, which is then no longer
  // initialized.
  cellule.DefaultInfoCell(Rect(0, 0, 9, 9), TListCoord{1, 1});
  EXPECT_FALSE(cellule.Initialized());
  EXPECT_EQ(cellule.FCellRect, Rect(0, 0, 9, 9));

  cellule.CreateStd(u"t");
  // Applied on top of a filled text cell: it adds the total look, bold type and right alignment in
  // one call.
  cellule.AppliquerLookTotal(tsLightTotal);
  EXPECT_EQ(cellule.FLookCell, lcTotal);
  EXPECT_EQ(cellule.FTotalStyle, tsLightTotal);
  EXPECT_EQ(cellule.FFontStyle, TFontStyles{fsBold});
  EXPECT_EQ(cellule.FTxtHAlign, taRightJustify);
}

// The CSV text differs from the display text, so a store shared by the two modes would return the
// wrong one at the second request.
TEST(InfosCell, TheDisplayTextAfterTheCsvTextIsItsOwn) {
  // One record asked for its CSV text, then for its display text.
  TypeInfosCell cellule;
  cellule.CreateStd(u"affiché");
  cellule.CustomExportCSV = u"exporté";
  EXPECT_EQ(cellule.ToString(iceCsv), u"exporté");
  EXPECT_EQ(cellule.ToString(iceDefault), u"affiché");
  // Back to the first mode: the display text computed in between has not replaced it.
  EXPECT_EQ(cellule.ToString(iceCsv), u"exporté");
}

TEST(InfosCell, HintsOfHtmlCellsAreMarked) {
  TypeInfosCell cellule;
  cellule.CreateHtmlStd(u"<b>gras</b>");
  // Without a hint of its own, an HTML cell offers its source behind a marker, by which the reader
  // of the hint can tell markup from plain text.
  EXPECT_EQ(cellule.ToHint(), u"<kerbelhtml!>[0]<b>gras</b>");
  // A hint set by hand wins and carries no marker. It takes effect without Invalider, so ToHint
  // does not keep its first answer.
  cellule.FHint = u"propre";
  EXPECT_EQ(cellule.ToHint(), u"propre");
  // The constructor clears the hint "propre", and the plain text serves as hint, this time
  // unmarked.
  cellule.CreateStd(u"texte");
  EXPECT_EQ(cellule.ToHint(), u"texte");
}

TEST(InfosCell, LooksAndSingleElements) {
  TypeInfosCell lien;
  lien.CreateLink(u"https://exemple.fr", nullptr);
  // Written straight into the field, because SetFontStyle leaves a link's style alone, as the next
  // call shows: bold is asked and underline stays.
  lien.FFontStyle = TFontStyles{fsUnderline};
  lien.SetFontStyle(TFontStyles{fsBold});
  EXPECT_EQ(lien.FFontStyle, TFontStyles{fsUnderline});
  // The link takes the total look but remains recognisable: still underlined, in its colour, and
  // aligned left, where AppliquerLookTotal aligned a text right.
  lien.ConvertToStat();
  EXPECT_TRUE(lien.FFontStyle.Contient(fsUnderline));
  EXPECT_EQ(lien.FFontColor, TColor(0xD25214));
  EXPECT_EQ(lien.FTxtHAlign, taLeftJustify);
  EXPECT_EQ(lien.FLookCell, lcTotal);

  TypeInfosCell texte;
  texte.CreateStd(u"a");
  texte.SetFontStyle(TFontStyles{fsItalic});
  EXPECT_EQ(texte.FFontStyle, TFontStyles{fsItalic});
  // A text cell has no single picture to replace, so the call is ignored and the element stays
  // pkEmpty.
  texte.SetSingleElementInfo(TElementInfo::CreatePng(u"PNG", u"", taAlignTop));
  EXPECT_EQ(texte.FSingleElementInfo.FKind, pkEmpty);
  TypeInfosCell image;
  image.CreateImage(u"PNG_A", taLeftJustify, u"", taVerticalCenter);
  // On a picture cell the same call does replace the picture; FText holds the resource name, here
  // PNG_B in place of PNG_A.
  image.SetSingleElementInfo(TElementInfo::CreatePng(u"PNG_B", u"", taAlignTop));
  EXPECT_EQ(image.FSingleElementInfo.FText, u"PNG_B");

  // Elements added to an unfilled record make it a cell drawn by them.
  TypeInfosCell vide;
  vide.AddElementsToCell({TElementInfo::CreatePng(u"P", u"conseil", taVerticalCenter)}, taRightJustify);
  EXPECT_EQ(vide.FDrawCell, dwCustom);
  // The CSV text is the element's hint, not its resource name P; the display text says nothing of
  // elements.
  EXPECT_EQ(vide.ToString(iceCsv), u"conseil");
  EXPECT_EQ(vide.ToString(iceDefault), u"");

  TypeInfosCell montant;
  montant.CreateMonetaire(25000, 2, u"€", false);
  // 25000 ten-thousandths are 2.5: the statistics get the amount itself, not the stored integer.
  EXPECT_DOUBLE_EQ(montant.GetStatDouble(), 2.5);
  TypeInfosCell coche;
  coche.CreateCoche(csCocheGriseAvecCadre, false);
  EXPECT_TRUE(coche.EstCoche());
  // A grey check counts as one and an empty box as zero, so adding the values counts the checked
  // cells.
  EXPECT_DOUBLE_EQ(coche.GetStatDouble(), 1);
  coche.CreateCoche(csCocheVideAvecCadre, false);
  EXPECT_DOUBLE_EQ(coche.GetStatDouble(), 0);
}

// What a typed or drawn text becomes, with a comma as decimal separator.
TEST(InfosCell, TypedTextsBecomeTypedCells) {
  struct Cas {
    const char16_t* Texte;
    TypeDrawCell Genre;
    double Valeur;
    int32_t Decimales;
    const char16_t* Suffixe;
    const char16_t* Prefixe;
  };
  // A dot is accepted beside the comma. A unit goes to the suffix without its blank and does not
  // scale the value: 12% stays 12. A fraction is computed, 3/4 giving 0.75 with two decimals.
  // 12h30 is 12.5 hours in days, with the typed hours kept as prefix and the minutes as suffix. An
  // empty text leaves the record without a kind.
  const Cas cas[] = {
      {u"12,5", dwNombre, 12.5, 1, u"", u""},
      {u"-1,5", dwNombre, -1.5, 1, u"", u""},
      {u"12", dwNombre, 12, 0, u"", u""},
      {u"12%", dwValTexte, 12, 0, u"%", u""},
      {u"12h30", dwDuree, 12.5 / 24, 0, u"30", u"12"},
      {u"3/4", dwValTexte, 0.75, 2, u"", u""},
      {u"12.5", dwNombre, 12.5, 1, u"", u""},
      {u"12.5 kg", dwValTexte, 12.5, 1, u"kg", u""},
      {u"abc", dwTexte, 0, 0, u"", u""},
      {u"", dwDefault, 0, 0, u"", u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    TypeInfosCell cellule;
    cellule.CreateDepuisTexte(c.Texte);
    EXPECT_EQ(cellule.FDrawCell, c.Genre);
    // A tolerance rather than equality, since 12.5 / 24 has no exact binary form.
    EXPECT_NEAR(cellule.FValue, c.Valeur, 1e-12);
    EXPECT_EQ(cellule.FDigit, c.Decimales);
    EXPECT_EQ(cellule.FSuffix, String(c.Suffixe));
    EXPECT_EQ(cellule.FPrefix, String(c.Prefixe));
  }
  TypeInfosCell date;
  date.CreateDepuisTexte(u"14/12/2026");
  EXPECT_EQ(date.FDrawCell, dwDate);
  // A date without a time is a whole number of days, so exact equality holds.
  EXPECT_EQ(date.FValue, EncodeDate(2026, 12, 14));
  EXPECT_EQ(date.FDateFormat, TypeDateTimeFormat{dfAnnee4Digits});
  TypeInfosCell heure;
  // The separator chooses the kind: a colon makes a time of day, where an h made a duration above.
  // Both are fractions of a day.
  heure.CreateDepuisTexte(u"8:30");
  EXPECT_EQ(heure.FDrawCell, dwTime);
  EXPECT_NEAR(heure.FValue, 8.5 / 24, 1e-9);
}

TEST(InfosCell, GroupingRecordsAndButtons) {
  struct Cas {
    int32_t Niveau, Max, NiveauAttendu, MaxAttendu;
  };
  // From the rows: level 0 becomes 1 when the maximum is not 0, and a maximum of 1 then becomes 2,
  // so 0/1 gives 1/2. 0/0 and 2/3 are left as they are.
  for (const Cas& c : {Cas{0, 3, 1, 3}, Cas{0, 1, 1, 2}, Cas{0, 0, 0, 0}, Cas{2, 3, 2, 3}}) {
    const TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(false, c.Niveau, c.Max, dcLigne);
    EXPECT_EQ(cumul.FLevel, c.NiveauAttendu) << c.Niveau << "/" << c.Max;
    EXPECT_EQ(cumul.FLevelMax, c.MaxAttendu) << c.Niveau << "/" << c.Max;
    EXPECT_FALSE(cumul.Initialized);
    EXPECT_EQ(cumul.OptionsCumul, TypeOptionsCumul{ocDeployable});
  }
  EXPECT_TRUE(TypeInfoCumul::CreateLevel(false, 1, 3, dcLigne).EstDeployable());
  // The escape takes exactly four hexadecimal digits, so the final 3 is a character of its own:
  // the glyph U+E95D followed by the level.
  EXPECT_EQ(TexteBoutonNiveauCumul(3), String(u"\uE95D3"));

  TypeOptionsAffichageCumul options;
  // Set to true beforehand, so that the check below proves InitCumulLigne resets it rather than
  // finding it false from the start.
  options.FEstSelectionnable = true;
  options.InitCumulLigne(true, true, 1, 2);
  EXPECT_FALSE(options.FEstSelectionnable);
  EXPECT_TRUE(options.FEstUnCumul);
  EXPECT_EQ(options.FGenreCumul, dcLigneCustom);
  EXPECT_TRUE(options.FPropagerCoche);
  EXPECT_EQ(options.FCustomColIndex, -1);
  EXPECT_TRUE(options.FAvecCouleurs);
}

// French words with accents, as typed and as shown: the search form is what
// ICU's own tool gives for lower case, the marks U+0300 to U+036F dropped.
TEST(InfosCell, TheSearchFormAgreesWithUconv) {
  if (!test::CommandeDisponible("uconv")) {
    // On a build server the absent tool is a failure, so that the comparison cannot vanish
    // unnoticed; elsewhere the test is skipped.
    if (std::getenv("CI")) FAIL() << "uconv (icu-devtools) is missing";
    GTEST_SKIP() << "uconv (icu-devtools) is missing";
  }
  const char16_t* mots[] = {u"été",       u"Noël",    u"élève",    u"à",           u"où",      u"garçon",    u"déjà",
                            u"naïf",      u"Hélène",  u"cœur",     u"français",    u"château", u"forêt",     u"île",
                            u"hôpital",   u"août",    u"maïs",     u"Zoé",         u"crème",   u"brûlé",     u"façade",
                            u"théâtre",   u"fenêtre", u"bientôt",  u"pâte",        u"rôle",    u"sûr",       u"mûre",
                            u"aïeul",     u"Citroën", u"Éric",     u"Ève",         u"Ô",       u"ÇA",        u"Œuvre",
                            u"lycée",     u"épître",  u"gîte",     u"coïncidence", u"dégoûté", u"préféré",   u"Mégève",
                            u"événement", u"Béziers", u"Besançon", u"Orléans",     u"Nîmes",   u"Gérardmer", u"Pérouse",
                            u"Égée"};
  std::string entree;
  std::vector<String> formes;
  for (const char16_t* mot : mots) {
    const String m(mot);
    // Each word as typed, in capitals, capitalised and already decomposed.
    String decompose = m;
    ASSERT_EQ(Normaliser(decompose, TFormeNormale::NFD, 64), TResultatNormalisation::Normalise);
    // From Noël come Noël, NOËL, Noël again and the decomposed spelling. Cutting after one
    // character is enough because the first letter of these words is a single UTF-16 unit.
    for (const String& f : {m, MajusculesLocale(m), MajusculesLocale(m.substr(0, 1)) + m.substr(1), decompose}) {
      formes.push_back(f);
      // One form per line, in the order of formes: the position is the sole link between a form
      // and its line in the answer.
      entree += UTF8Encode(f) + "\n";
    }
  }
  // Fifty words in four forms each. Adding a word changes this count.
  ASSERT_EQ(formes.size(), 200u);
  // The process number keeps test processes running side by side from writing to the same file.
  const std::string chemin = testing::TempDir() + "/infoscell_uconv_" + std::to_string(::getpid()) + ".txt";
  FILE* f = fopen(chemin.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(entree.data(), 1, entree.size(), f);
  fclose(f);
  std::string sortie;
  ASSERT_EQ(
      test::Executer({"uconv", "-f", "utf-8", "-t", "utf-8", "-x", "Lower; NFD; [\\u0300-\\u036F] Remove; NFC", chemin},
                     &sortie),
      0);
  std::remove(chemin.c_str());
  std::vector<std::string> lignes;
  // A line counts once its line feed is found; what follows the last one is not taken.
  for (size_t debut = 0, fin; (fin = sortie.find('\n', debut)) != std::string::npos; debut = fin + 1)
    lignes.push_back(sortie.substr(debut, fin - debut));
  // Must stop the test if it fails, because the loop below reads lignes at the indexes of formes.
  ASSERT_EQ(lignes.size(), formes.size());
  for (size_t i = 0; i < formes.size(); ++i) {
    TypeInfosCell cellule;
    cellule.CreateStd(formes[i]);
    EXPECT_EQ(UTF8Encode(cellule.ToString(iceParseur)), lignes[i]) << UTF8Encode(formes[i]);
  }
}

// The search form of texts of Latin letters, with and without combining marks
// beside them, in locales whose lower case has rules of its own (the dotless
// i, the dot kept above an accented i): the user's lower case, NFD, the marks
// U+0300 to U+036F dropped, NFC.
TEST(InfosCell, TheSearchFormOfLatinTextsInEachLocale) {
  // Follows the definition one step at a time, to compare with FormeParseur. It reads the default
  // locale through MinusculesLocale, so it must run after the locale is set.
  const auto etapes = [](StringView ATexte) {
    String t = MinusculesLocale(ATexte);
    // An expectation that lets the function go on, since an assertion that returns nothing cannot
    // stand in a function returning a String.
    EXPECT_EQ(Normaliser(t, TFormeNormale::NFD, 8 * t.size() + 8), TResultatNormalisation::Normalise);
    String sans;
    // Going by UTF-16 units is enough: the dropped marks each take one unit, and the halves of a
    // surrogate pair lie outside that range.
    for (const char16_t c : t)
      if (c < 0x0300 || c > 0x036F) sans += c;
    EXPECT_EQ(Normaliser(sans, TFormeNormale::NFC, 8 * sans.size() + 8), TResultatNormalisation::Normalise);
    return sans;
  };
  // The default locale outlives the test, so it is noted here to be restored after the loops.
  const std::string avant = LocaleParDefaut();
  // French comes back at the end, after Turkish and Lithuanian, so that a rule kept from an
  // earlier locale would show.
  for (const char* locale : {"fr_FR", "tr_TR", "lt_LT", "fr_FR"}) {
    DefinirLocaleParDefaut(locale);
    for (char16_t c = 1; c < 0x0260; ++c)
      for (const String& texte : {String(1, c), String(u"Ab") + c + u"Iz", String(1, c) + u"\u0307x",
                                  String(u"I") + c + u"\u0301", String(1, c) + u"\u1DC0"}) {
        EXPECT_EQ(FormeParseur(texte), etapes(texte)) << locale << " U+" << std::hex << int(c);
      }
  }
  DefinirLocaleParDefaut(avant);
}

}  // namespace
}  // namespace orv
