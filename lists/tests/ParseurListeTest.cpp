#include "lists/cells/ParseurListe.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orv
