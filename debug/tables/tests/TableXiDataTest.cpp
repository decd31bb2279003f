/*
 * Checks the copy of a source table that the overview displays: how a value's kind is chosen, what
 * a copied row holds, how a cell becomes text, and how rows are grouped, sorted and filtered. The
 * tests fill a TXiEssaiApercu, pass it to ChargerTable, then read rows through ArticleAuRang,
 * which turns a display rank into a row number. After a change to grouping or filter marks,
 * visibility and then the index are recomputed before ranks are read again.
 */
#include "debug/tables/TableXiData.h"

#include <gtest/gtest.h>

#include <tuple>

#include "debug/tables/tests/TableEssaiApercu.h"

namespace orv {
namespace {

// The data rows in display order: the texts of cell ACellule, group rows as "[text]" with their
// depth as leading spaces.
std::vector<String> Affichage(TAffichageTableXi& AXi, int32_t ACellule) {
  // Visibility goes first, then the index, so that the ranks read below follow the grouping, sort
  // or filter set just before the call.
  AXi.RecalculerVisibilite();
  AXi.ActualiserIndex();
  std::vector<String> lignes;
  for (int32_t r = 1; r <= AXi.NombreArticlesIndex(); ++r) {
    const uint32_t numero = AXi.ArticleAuRang(r);
    const TypeLigneTable& l = *AXi.Contenu(numero);
    String retrait;
    // Climbs to the root, where the parent number is 0, adding one space per ancestor: a row under
    // a name group and an age group gets two, as in "  30".
    for (uint32_t p = l.FNumeroPere; p != 0; p = AXi.Contenu(p)->FNumeroPere) retrait += u" ";
    lignes.push_back(retrait + (l.FEstUnPere ? u"[" + l.FTitle.Champ + u"]" : l.GetStrChamp(ACellule)));
  }
  return lignes;
}

// The declared type name refines the kind: Cardinal and TColor leave the sInt that Integer and
// Word get. Kinds without a display of their own, such as records and sets, fall to sOther.
TEST(TableXiData, TheKindOfAValueComesFromItsDeclaredTypeAndKind) {
  const std::vector<std::tuple<TTypeKind, StringView, TypeAffichable>> cas = {{tkInteger, u"Cardinal", sUInt},
                                                                              {tkInteger, u"TColor", sColor},
                                                                              {tkInteger, u"Integer", sInt},
                                                                              {tkInteger, u"Word", sInt},
                                                                              {tkFloat, u"TDate", sDate},
                                                                              {tkFloat, u"TDateTime", sDate},
                                                                              {tkFloat, u"TTime", sTime},
                                                                              {tkFloat, u"TypeDuree", sDuree},
                                                                              {tkFloat, u"Double", sFloat},
                                                                              {tkInt64, u"UInt64", sUInt64},
                                                                              {tkInt64, u"Int64", sInt64},
                                                                              {tkUString, u"string", sString},
                                                                              {tkWChar, u"Char", sString},
                                                                              {tkDynArray, u"TBytes", sDynArray},
                                                                              {tkPointer, u"", sPointer},
                                                                              {tkClassRef, u"", sPointer},
                                                                              {tkEnumeration, u"Boolean", sOther},
                                                                              {tkRecord, u"TypeX", sOther},
                                                                              {tkSet, u"", sOther},
                                                                              {tkUnknown, u"", sOther},
                                                                              {tkMRecord, u"", sOther}};
  for (const auto& [genre, nom, attendu] : cas) {
    SCOPED_TRACE(UTF8Encode(NomGenreType(genre)) + " " + UTF8Encode(nom));
    EXPECT_EQ(TypeAffichableDeType(genre, nom), attendu);
  }
  // No field descriptor means cell 0, the article number, which is unsigned; the next test finds
  // the same kind in the copied row.
  EXPECT_EQ(TypeAffichableDeChamp(nullptr), sUInt);
}

TEST(TableXiData, ACopiedRowHoldsEachFieldAsItsKindsValueAndText) {
  TXiEssaiApercu source;
  TypeEssaiApercu a;
  a.Nom = u"Zoé";
  a.Age = -7;
  // Values are picked to need their own type: 4000000000 is above the int32_t maximum of
  // 2147483647, -5000000000 needs 64 bits, and 18000000000000000000 is above the int64_t maximum,
  // so a copy through a narrower field would change them.
  a.Options = 4000000000u;
  a.Quand = 46005.5;
  a.Moyenne = 12.25;
  a.Couleur = 0x0080FF;
  a.Grand = -5000000000;
  a.Enorme = 18000000000000000000ull;
  a.Duree = 0.25;
  a.Heure = 0.5;
  a.Role = roleAuteur;
  a.Photo = {1, 2};
  const uint32_t numero = source.AjouterArticle(a);

  EXPECT_EQ(ListeNomsChamps(source),
            (std::vector<String>{u"Numero", u"Nom", u"Age", u"Options", u"Quand", u"Moyenne", u"Couleur", u"Grand",
                                 u"Enorme", u"Duree", u"Heure", u"Role", u"Photo"}));
  TAffichageTableXi xi;
  xi.ChargerTable(&source);
  ASSERT_EQ(xi.NombreArticles(), 1);
  TypeLigneTable l;
  ASSERT_TRUE(xi.GetLigneDonnee(xi.ArticleAuRang(1), l));
  // The copied row keeps the source's article number apart from its own number in xi.
  EXPECT_EQ(l.FNumeroDistant, numero);
  // One cell for the article number plus the twelve fields, so the enum's indexes start at 1 and
  // end with cPhoto at 12.
  ASSERT_EQ(l.Champs.size(), 13u);
  const auto genre = [&](int32_t AIndex) { return l.Champs[static_cast<size_t>(AIndex)].TypeAff; };
  EXPECT_EQ(genre(0), sUInt);
  EXPECT_EQ(l.Champs[0].UIntValue, numero);
  EXPECT_EQ(l.Champs[0].Champ, UIntToStr(numero));
  EXPECT_EQ(genre(cNom), sString);
  EXPECT_EQ(l.Champs[cNom].Champ, u"Zoé");
  EXPECT_EQ(genre(cAge), sInt);
  EXPECT_EQ(l.Champs[cAge].IntValue, -7);
  EXPECT_EQ(genre(cOptions), sUInt);
  EXPECT_EQ(l.Champs[cOptions].UIntValue, 4000000000u);
  EXPECT_EQ(genre(cQuand), sDate);
  EXPECT_EQ(l.Champs[cQuand].Value, 46005.5);
  EXPECT_EQ(genre(cMoyenne), sFloat);
  EXPECT_EQ(l.Champs[cMoyenne].Value, 12.25);
  EXPECT_EQ(genre(cCouleur), sColor);
  EXPECT_EQ(l.Champs[cCouleur].IntValue, 0x0080FF);
  EXPECT_EQ(genre(cGrand), sInt64);
  EXPECT_EQ(l.Champs[cGrand].Int64Value, -5000000000);
  EXPECT_EQ(genre(cEnorme), sUInt64);
  EXPECT_EQ(l.Champs[cEnorme].UInt64Value, 18000000000000000000ull);
  EXPECT_EQ(genre(cDuree), sDuree);
  EXPECT_EQ(l.Champs[cDuree].Value, 0.25);
  EXPECT_EQ(genre(cHeure), sTime);
  EXPECT_EQ(genre(cRole), sOther);
  EXPECT_EQ(l.Champs[cRole].Champ, u"roleAuteur");
  EXPECT_EQ(genre(cPhoto), sDynArray);
  // Past the last cell.
  EXPECT_EQ(l.GetStrChamp(13), u"#ErrField");
  // An index below zero gets the same error text as one past the end.
  EXPECT_EQ(l.GetStrChamp(-1), u"#ErrField");
  EXPECT_FALSE(l.GetRefInvalide(13));
}

TEST(TableXiData, CellsAreDrawnByKindAndDatesShowTheirTimeFromOneMillisecond) {
  const double milliseconde = 1.0 / 86400000.0;
  // The same integer goes into the four integer fields, so a cell read from the wrong one shows:
  // -42 becomes 4294967254 in UIntValue, not the -42 an sInt cell must draw.
  const auto cellule = [](TypeAffichable AGenre, double AValeur, int64_t AEntier = 0, StringView ATexte = u"") {
    TChampInfo c;
    c.TypeAff = AGenre;
    c.Value = AValeur;
    c.IntValue = static_cast<int32_t>(AEntier);
    c.Int64Value = AEntier;
    c.UIntValue = static_cast<uint32_t>(AEntier);
    c.UInt64Value = static_cast<uint64_t>(AEntier);
    c.Champ = String(ATexte);
    return c;
  };
  // One millisecond past midnight is enough to add the time, though it still reads 00:00:00
  // because seconds are the smallest unit shown. Colours print the integer's six hex digits in
  // order, floats get two decimals and a comma, and arrays and enumerations are not drawn.
  const std::vector<std::tuple<TChampInfo, bool, String>> cas = {
      {cellule(sDate, 46005), true, u"14/12/2025"},
      {cellule(sDate, 46005 + milliseconde), true, u"14/12/2025 à 00:00:00"},
      {cellule(sDate, 46005.5), true, u"14/12/2025 à 12:00:00"},
      {cellule(sColor, 0, 0x0080FF), true, u"#0080FF"},
      {cellule(sFloat, 1234.5), true, u"1234,50"},
      {cellule(sInt, 0, -42), true, u"-42"},
      {cellule(sString, 0, 0, u"abc"), true, u"abc"},
      {cellule(sDynArray, 0, 0, u"[1,2]"), false, u""},
      {cellule(sOther, 0, 0, u"roleAuteur"), false, u""}};
  for (const auto& [valeur, dessine, texte] : cas) {
    SCOPED_TRACE(UTF8Encode(texte));
    TypeInfosCell infos;
    ASSERT_EQ(TTableXiData::RemplirCellule(valeur, infos), dessine);
    if (dessine) EXPECT_EQ(infos.ToString(iceCsv), texte);
  }
}

TEST(TableXiData, AnEmptyTableGivesNoRowAndNoProgress) {
  TXiEssaiApercu source;
  int32_t rapports = 0;
  // Counts the progress reports; with no row there must be none, not even the closing one.
  TAffichageTableXi xi([&](StringView, int32_t, int32_t) { ++rapports; });
  xi.ChargerTable(&source);
  EXPECT_EQ(xi.NombreArticles(), 0);
  EXPECT_EQ(xi.NombreArticlesIndex(), 0);
  EXPECT_EQ(rapports, 0);

  source.Ajouter(u"a", 1);
  source.Ajouter(u"b", 2);
  std::vector<std::tuple<String, int32_t, int32_t>> journal;
  TAffichageTableXi suivie([&](StringView ATexte, int32_t ACourant, int32_t ATotal) {
    journal.emplace_back(String(ATexte), ACourant, ATotal);
  });
  suivie.ChargerTable(&source);
  // Two rows give one report for the serialisation, then the splitting from 0 to 2, then an empty
  // text with -1 that ends the progress.
  EXPECT_EQ(journal, (std::vector<std::tuple<String, int32_t, int32_t>>{{u"Sérialisation table...", 0, 2},
                                                                        {u"Découpage des données...", 0, 2},
                                                                        {u"Découpage des données...", 1, 2},
                                                                        {u"Découpage des données...", 2, 2},
                                                                        {u"", -1, 2}}));
}

// Five rows loaded in a fixed order, ungrouped and unfiltered when a test starts. source is
// declared before xi and so destroyed after it, which matters because the field descriptors handed
// to xi come from source.
class AffichageTableXi : public testing::Test {
protected:
  void SetUp() override {
    // Names and ages; two names differ only by case.
    for (const auto& [nom, age] : std::vector<std::pair<StringView, int32_t>>{
             {u"Durand", 30}, {u"martin", 30}, {u"Martin", 41}, {u"Durand", 41}, {u"Petit", 30}})
      source.Ajouter(nom, age);
    xi.ChargerTable(&source);
  }
  TInfoChamp* Champ(StringView ANom) { return source.GetInfosChamps().GetInfoChamp(ANom); }
  TXiEssaiApercu source;
  TAffichageTableXi xi;
};

TEST_F(AffichageTableXi, GroupingNestsAndAGroupingRepeatedRestoresTheRows) {
  xi.SetColonneTri(cNom);
  const std::vector<String> avant = Affichage(xi, cNom);
  EXPECT_EQ(avant, (std::vector<String>{u"Durand", u"Durand", u"martin", u"Martin", u"Petit"}));

  // The same call adds the grouping the first time and removes it the second. Names that differ
  // only by case get separate groups, martin and Martin.
  xi.BasculerGroupBy(Champ(u"Nom"), cNom);
  EXPECT_TRUE(xi.EstGroupBy(Champ(u"Nom")));
  // One level per grouping plus one for the data rows.
  EXPECT_EQ(xi.NombreNiveaux(), 2);
  EXPECT_EQ(Affichage(xi, cNom), (std::vector<String>{u"[Durand]", u" Durand", u" Durand", u"[martin]", u" martin",
                                                      u"[Martin]", u" Martin", u"[Petit]", u" Petit"}));
  // The second grouping goes inside each group of the first.
  xi.BasculerGroupBy(Champ(u"Age"), cAge);
  EXPECT_EQ(xi.NombreNiveaux(), 3);
  EXPECT_EQ(Affichage(xi, cAge),
            (std::vector<String>{u"[Durand]", u" [30]", u"  30", u" [41]", u"  41", u"[martin]", u" [30]", u"  30",
                                 u"[Martin]", u" [41]", u"  41", u"[Petit]", u" [30]", u"  30"}));
  // A group row counts its direct children; its level is its field's place.
  for (const uint32_t numero : xi.GetNumeros()) {
    const TypeLigneTable& l = *xi.Contenu(numero);
    if (!l.FEstUnPere) continue;
    EXPECT_EQ(l.FCntFils, xi.NombreFils(numero));
    TypeInfoCumul cumul;
    ASSERT_TRUE(xi.GetInfosCumul(numero, cumul));
    // The outer field is level 1, the inner one level 2, and the data rows below make the maximum
    // 3.
    EXPECT_EQ(cumul.FLevel, l.FGroupByChamp == Champ(u"Nom") ? 1 : 2);
    EXPECT_EQ(cumul.FLevelMax, 3);
  }
  TypeLigneTable groupe;
  EXPECT_FALSE(xi.GetLigneDonnee(xi.ArticleAuRang(1), groupe)) << "a group row is no data row";

  // The five rows each had their own age group, so five groups remain, three of 30 and two of 41;
  // equal titles are not merged.
  xi.BasculerGroupBy(Champ(u"Nom"), cNom);
  // Ungrouping the outer field moves the inner groups up as they are: one per outer group.
  EXPECT_EQ(Affichage(xi, cAge),
            (std::vector<String>{u"[30]", u" 30", u"[30]", u" 30", u"[30]", u" 30", u"[41]", u" 41", u"[41]", u" 41"}));
  xi.BasculerGroupBy(Champ(u"Age"), cAge);
  EXPECT_EQ(Affichage(xi, cNom), avant);
  EXPECT_EQ(xi.NombreArticles(), 5);
  EXPECT_EQ(xi.NombreNiveaux(), 1);
}

TEST_F(AffichageTableXi, RowsSortOnTheChosenCellByValueInEitherDirection) {
  xi.SetColonneTri(cAge);
  const std::vector<String> ages = Affichage(xi, cAge);
  EXPECT_EQ(ages, (std::vector<String>{u"30", u"30", u"30", u"41", u"41"}));
  // This state makes the next sort run downwards; martin and Martin swap places too, so the names
  // come out in exact reverse order.
  xi.Interfaceur()->SetEtatTri(0x01FF);
  xi.SetColonneTri(cNom);
  EXPECT_EQ(Affichage(xi, cNom), (std::vector<String>{u"Petit", u"Martin", u"martin", u"Durand", u"Durand"}));
}

TEST_F(AffichageTableXi, FilteredRowsAreHiddenUntilTheFilterIsCancelled) {
  // Marks the three rows aged 30 and leaves the two aged 41.
  for (const uint32_t numero : xi.GetNumeros())
    if (xi.Contenu(numero)->Champs[cAge].IntValue < 40) xi.MarquerFiltre(numero, true);
  xi.RecalculerVisibilite();
  xi.ActualiserIndex();
  EXPECT_EQ(xi.NombreArticlesIndex(), 2);
  xi.AnnulerFiltre();
  xi.RecalculerVisibilite();
  xi.ActualiserIndex();
  EXPECT_EQ(xi.NombreArticlesIndex(), 5);
  // A group row is never marked.
  xi.BasculerGroupBy(Champ(u"Age"), cAge);
  // Called for its recomputation only: it puts the age groups in the index, so rank 1 is a group
  // row.
  Affichage(xi, cAge);
  const uint32_t groupe = xi.ArticleAuRang(1);
  ASSERT_TRUE(xi.Contenu(groupe)->FEstUnPere);
  xi.MarquerFiltre(groupe, true);
  EXPECT_FALSE(xi.Contenu(groupe)->FFiltre);
}

}  // namespace
}  // namespace orv
