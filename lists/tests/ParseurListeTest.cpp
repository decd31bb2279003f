#include "lists/cells/ParseurListe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace orv {
namespace {

// A column of records, each at its row (from 1, under one title row).
std::vector<TypeInfosCell> Colonne(std::vector<TypeInfosCell> ACellules) {
  int32_t ligne = 1;
  for (TypeInfosCell& c : ACellules) c.FCellPos = TListCoord{0, ligne++};
  return ACellules;
}

std::vector<TypeInfosCell> Textes(std::initializer_list<const char16_t*> ATextes) {
  std::vector<TypeInfosCell> cellules;
  for (const char16_t* t : ATextes) cellules.push_back(TypeInfosCell().CreateStd(t));
  return Colonne(std::move(cellules));
}

std::vector<TypeInfosCell> Nombres(std::initializer_list<double> AValeurs) {
  std::vector<TypeInfosCell> cellules;
  for (double v : AValeurs) cellules.push_back(TypeInfosCell().CreateNombre(v, 0, azDefaut, false));
  return Colonne(std::move(cellules));
}

TEST(ParseurListe, AnEmptyColumnMatchesNothing) {
  const TMatchParse r = TParseurListeKerbel::ParserListe(u"abc", {}, dwTexte);
  EXPECT_EQ(r.Index, -1);
  EXPECT_EQ(r.Methode, apPire);
}

TEST(ParseurListe, TextsMatchByTheirBeginningWithoutCaseOrAccents) {
  const auto cellules = Textes({u"Automne", u"Été indien", u"Été", u"Hiver"});
  const TMatchParse r = TParseurListeKerbel::ParserListe(u"ete", cellules, dwTexte);
  EXPECT_EQ(r.Index, 2);
  EXPECT_EQ(r.Methode, apStartsWith);
  EXPECT_EQ(r.Ponderation, 4);
  EXPECT_EQ(TParseurListeKerbel::ParserListe(u"ÉTÉ I", cellules, dwTexte).Index, 2);
  // Nothing begins with it: the row it would sort next to.
  const TMatchParse proche = TParseurListeKerbel::ParserListe(u"hz", cellules, dwTexte);
  EXPECT_EQ(proche.Methode, apOrd);
  EXPECT_EQ(proche.Index, 4);
  EXPECT_EQ(proche.Profondeur, 2);
}

TEST(ParseurListe, OnlyTheFirstTwentyCharactersCount) {
  const auto cellules = Textes({u"abcdefghijklmnopqrstAUTRE", u"abcdefghijklmnopqrstuvwxy"});
  // 25 typed characters match as their first 20: the first row begins with them.
  EXPECT_EQ(TParseurListeKerbel::ParserListe(u"abcdefghijklmnopqrstuvwxy", cellules, dwTexte).Index, 1);
}

// The grid empties its working records and fills them field by field: a
// record searched before answers its new text, not the one it held.
TEST(ParseurListe, AReusedRecordIsSearchedByItsNewText) {
  TypeInfosCell reutilisee = TypeInfosCell().CreateStd(u"Alpha");
  reutilisee.PreparerChaineParseur();
  reutilisee.Invalider();
  reutilisee.FDrawCell = dwTexte;
  reutilisee.FTexte = u"Zoé";
  const auto cellules = Colonne({TypeInfosCell().CreateStd(u"Beta"), reutilisee});
  const TMatchParse r = TParseurListeKerbel::ParserListe(u"zoe", cellules, dwTexte);
  EXPECT_EQ(r.Methode, apStartsWith);
  EXPECT_EQ(r.Index, 2);
}

TEST(ParseurListe, AscendingValuesFindTheNextGreaterOne) {
  const auto cellules = Nombres({5, 10, 20, 30});
  struct Cas {
    const char16_t* Tape;
    int32_t Ligne;
    TypeMethodeParseur Methode;
  };
  // "1": 5 is the next greater value, but "10" begins with what was typed.
  for (const Cas& c :
       {Cas{u"15", 3, apValeurPresque}, Cas{u"20", 3, apValeur}, Cas{u"1", 2, apStartsWith}, Cas{u"99", 4, apPire}}) {
    const TMatchParse r = TParseurListeKerbel::ParserListe(c.Tape, cellules, dwNombre);
    EXPECT_EQ(r.Index, c.Ligne) << UTF8Encode(c.Tape);
    EXPECT_EQ(r.Methode, c.Methode) << UTF8Encode(c.Tape);
  }
}

TEST(ParseurListe, ADayAndMonthTakeTheYearOfTheFirstDatedCell) {
  std::vector<TypeInfosCell> cellules;
  cellules.push_back(TypeInfosCell().CreateDate(0, {dfAnnee4Digits}));
  for (int jour : {1, 3, 9})
    cellules.push_back(TypeInfosCell().CreateDate(EncodeDate(2019, 11, jour), {dfAnnee4Digits}));
  cellules = Colonne(std::move(cellules));
  const TMatchParse r = TParseurListeKerbel::ParserListe(u"3/11", cellules, dwDate);
  EXPECT_EQ(r.Index, 3);
  EXPECT_EQ(r.Methode, apValeur);
  EXPECT_EQ(TParseurListeKerbel::ParserListe(u"5/11", cellules, dwDate).Index, 4);
}

TEST(ParseurListe, ValuesWithAUnitCompareTheirUnits) {
  std::vector<TypeInfosCell> cellules;
  cellules.push_back(TypeInfosCell().CreateValTexte(12, u"kg", u"", 0, azDefaut));
  cellules.push_back(TypeInfosCell().CreateValTexte(12, u"%", u"", 0, azDefaut));
  cellules.push_back(TypeInfosCell().CreateValTexte(40, u"%", u"", 0, azDefaut));
  cellules = Colonne(std::move(cellules));
  EXPECT_EQ(TParseurListeKerbel::ParserListe(u"12%", cellules, dwValTexte).Index, 2);
  EXPECT_EQ(TParseurListeKerbel::ParserListe(u"12", cellules, dwValTexte).Index, 1);
  const TMatchParse r = TParseurListeKerbel::ParserListe(u"20%", cellules, dwValTexte);
  EXPECT_EQ(r.Index, 3);
  EXPECT_EQ(r.Methode, apValeurTextePresque);
}

TEST(ParseurListe, CandidatesKeepTheDeepestThenTheClosest) {
  TParseurListeKerbel p;
  p.AjouterCorrespondance(apOrd, 4, 1, dwTexte, -5, 1, false);
  p.AjouterCorrespondance(apOrd, 2, 2, dwTexte, 3, 1, true);
  ASSERT_EQ(p.Correspondances().size(), 1u);
  EXPECT_EQ(p.Correspondances()[0].Index, 2);
  EXPECT_EQ(p.Correspondances()[0].Distance, 3);
  EXPECT_EQ(p.Correspondances()[0].Ponderation, 4);  // the weight stays
  p.AjouterCorrespondance(apOrd, 4, 3, dwTexte, 9, 2, true);
  EXPECT_EQ(p.Correspondances()[0].Index, 3);
  p.AjouterCorrespondance(apOrd, 4, 4, dwTexte, 1, 1, true);
  EXPECT_EQ(p.Correspondances()[0].Index, 3);
  EXPECT_FALSE(p.ComparerTextes(5, dwTexte, u"", u"a", 4, true));
  EXPECT_TRUE(p.ComparerTextes(5, dwTexte, u"abc", u"ab", 4, true));
  EXPECT_EQ(p.Correspondances().size(), 2u);
}

// A column of texts longer than the walk's look-ahead, with ties, an empty
// row, rows that are a prefix of what is typed and a row of another kind: the
// row found, how, how deep the closest one agrees, and its side.
TEST(ParseurListe, TheClosestRowOfAColumnOfTexts) {
  std::vector<TypeInfosCell> cellules;
  for (const char16_t* t : {u"abc", u"", u"abd", u"abz", u"b", u"bcd", u"bcd", u"d"})
    cellules.push_back(TypeInfosCell().CreateStd(t));
  cellules.push_back(TypeInfosCell().CreateMail(u"dy"));
  for (int i = 0; i < 40; ++i) cellules.push_back(TypeInfosCell().CreateStd(u"e"));
  cellules = Colonne(std::move(cellules));
  struct Cas {
    const char16_t* Tape;
    TypeMethodeParseur Methode;
    int32_t Index, Profondeur;
    bool Avant;
    TypeDrawCell Genre;
  };
  const Cas cas[] = {
      {u"abe", apOrd, 3, 3, false, dwTexte},        // the closer of two at the same depth
      {u"bc", apStartsWith, 6, 0, false, dwTexte},  // the first that begins with it, after closer ones
      {u"bca", apOrd, 6, 3, true, dwTexte},         // a tie after a row that sorts after it stays
      {u"d", apStartsWith, 8, 0, false, dwTexte},
      {u"dza", apOrd, 9, 2, false, dwMail},   // the mail row is compared like the others
      {u"ea", apOrd, 9, 1, false, dwMail},    // the rows "e" are prefixes of it: no candidate
      {u"zz", apOrd, 49, 1, false, dwTexte},  // ties at the same distance: the last one
  };
  for (const Cas& c : cas) {
    const TMatchParse r = TParseurListeKerbel::ParserListe(c.Tape, cellules, dwTexte);
    const std::string nom = UTF8Encode(c.Tape);
    EXPECT_EQ(r.Methode, c.Methode) << nom;
    EXPECT_EQ(r.Index, c.Index) << nom;
    EXPECT_EQ(r.Profondeur, c.Profondeur) << nom;
    EXPECT_EQ(r.Avant, c.Avant) << nom;
    EXPECT_EQ(r.TypeCell, c.Genre) << nom;
  }
  // Every row empty or a prefix of what is typed: the last row of the typed
  // text's kind before the end.
  const auto prefixes = Colonne({TypeInfosCell().CreateStd(u""), TypeInfosCell().CreateMail(u"ab")});
  const TMatchParse r = TParseurListeKerbel::ParserListe(u"abc", prefixes, dwTexte);
  EXPECT_EQ(r.Methode, apPire);
  EXPECT_EQ(r.Index, 1);
}

}  // namespace
}  // namespace orv
