// The statistics engine: the numeric table and its aggregates, the grouping
// units chosen from the cells (classes of numbers, years, months or days,
// hours, minutes or seconds, first letters), the keyed groups with their
// values, order and colours.
#include "lists/essais/MoteurStatsEssai.h"
#include "lists/tables/GenStatsObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {
namespace {

struct CellulesStats {
  std::vector<TypeInfosCell> Liste;
  // A new cell, to be made by its constructor, then placed.
  TypeInfosCell& Ajouter() { return Liste.emplace_back(); }
  // The last cell in column AColonne at level ANiveau, on its own row (from 1).
  void Placer(int32_t AColonne = 0, int32_t ANiveau = 0) {
    Liste.back().FCellPos = TListCoord{AColonne, static_cast<int32_t>(Liste.size())};
    Liste.back().Level = ANiveau;
  }
  void Nombre(double AV, int32_t APrecision = 0, int32_t AColonne = 0) {
    Ajouter().CreateNombre(AV, APrecision, azDefaut, false);
    Placer(AColonne);
  }
  void Texte(StringView AT) { Ajouter().CreateStd(AT); }
  void Date(int AA, int AM, int AJ) { Ajouter().CreateDate(EncodeDate(AA, AM, AJ), TypeDateTimeFormat{}, 0); }
  void Heure(int AH, int AN) { Ajouter().CreateTime(EncodeTime(AH, AN, 0, 0)); }
};

struct ResultatsStats {
  Ref<TMoteurStatsEssai> Moteur = Creer<TMoteurStatsEssai>();
  explicit ResultatsStats(const CellulesStats& ACellules) { Moteur->AnalyserCellules(-1, ACellules.Liste); }
  const TGroupedValues* Groupe(StringView ACle) const {
    for (const TGroupedValues& g : Moteur->GetGroupes())
      if (g.FCaption == ACle) return &g;
    return nullptr;
  }
  size_t NombreGroupes() const { return Moteur->GetGroupes().size(); }
};

TEST(GenStatsObject, GroupingUnitsAndKeys) {
  struct Cas {
    const char* nom;
    CellulesStats cellules;
    const char16_t* cle;
    double valeur;
    size_t groupes;  // 0: not checked
  };
  std::vector<Cas> cas;
  {
    // 31 distinct numbers from 0 to 50 in 40 cells: classes of width 5.
    Cas c{"classes", {}, u"10,0 < X < 15,0", 10 + 11 + 12 + 13 + 14 + 9 * 12, 0};
    for (int v = 0; v < 30; ++v) c.cellules.Nombre(v);
    c.cellules.Nombre(50);
    for (int i = 0; i < 9; ++i) c.cellules.Nombre(12);
    cas.push_back(std::move(c));
  }
  {
    // A negative value falls in the class below it: -1.5 with width 2.
    Cas c{"classe negative", {}, u"-2,0 < X < 0,0", -1.5 - 1 - 0.5, 0};
    for (int k = 0; k <= 40; ++k) c.cellules.Nombre(-1.5 + 0.5 * k, 1);
    cas.push_back(std::move(c));
  }
  {
    // 20 distinct numbers: one group per text, valued by its sum.
    Cas c{"textes de nombres", {}, u"5", 15, 20};
    for (int v = 1; v <= 20; ++v) c.cellules.Nombre(v);
    for (int v = 1; v <= 19; ++v)
      if (v != 5) c.cellules.Nombre(v);
    c.cellules.Nombre(5);
    c.cellules.Nombre(5);
    cas.push_back(std::move(c));
  }
  {
    Cas c{"35 mots", {}, u"B", 7, 5};
    for (int i = 0; i < 35; ++i) c.cellules.Texte(String(1, char16_t(u'A' + i % 5)) + IntToStr(i));
    cas.push_back(std::move(c));
  }
  {
    Cas c{"29 mots", {}, u"B1", 1, 29};
    for (int i = 0; i < 29; ++i) c.cellules.Texte(String(1, char16_t(u'A' + i % 5)) + IntToStr(i));
    cas.push_back(std::move(c));
  }
  {
    Cas c{"annees", {}, u"2022", 2, 4};
    c.cellules.Date(2021, 3, 1);
    c.cellules.Date(2022, 1, 5);
    c.cellules.Date(2022, 7, 5);
    c.cellules.Date(2023, 2, 5);
    c.cellules.Date(2024, 5, 31);
    cas.push_back(std::move(c));
  }
  {
    // November to February: three months apart, by day.
    Cas c{"jours", {}, u"15", 2, 2};
    c.cellules.Date(2023, 11, 15);
    c.cellules.Date(2024, 1, 3);
    c.cellules.Date(2024, 2, 15);
    cas.push_back(std::move(c));
  }
  {
    // Two years by month name: January of both years in one group.
    Cas c{"mois", {}, TFormatSettings::Processus().ShortMonthNames[0].c_str(), 2, 2};
    c.cellules.Date(2022, 1, 10);
    c.cellules.Date(2023, 1, 20);
    c.cellules.Date(2023, 12, 15);
    cas.push_back(std::move(c));
  }
  {
    // 10:50 to 12:05: by hour.
    Cas c{"heures", {}, u"11", 2, 3};
    c.cellules.Heure(10, 50);
    c.cellules.Heure(11, 5);
    c.cellules.Heure(11, 50);
    c.cellules.Heure(12, 5);
    cas.push_back(std::move(c));
  }
  {
    Cas c{"minutes", {}, u"5", 2, 2};
    c.cellules.Heure(10, 5);
    c.cellules.Heure(10, 5);
    c.cellules.Heure(10, 20);
    cas.push_back(std::move(c));
  }
  {
    Cas c{"coches", {}, u"<vide>", 2, 2};
    c.cellules.Ajouter().CreateCoche(csCocheVerteAvecCadre, false);
    c.cellules.Ajouter().CreateCoche(csCocheVideAvecCadre, false);
    c.cellules.Ajouter().CreateCoche(csCocheVideAvecCadre, false);
    cas.push_back(std::move(c));
  }
  {
    // HTML cells join no group.
    Cas c{"html", {}, u"a", 1, 1};
    c.cellules.Texte(u"a");
    c.cellules.Ajouter().CreateHtmlStd(u"<b>a</b>");
    cas.push_back(std::move(c));
  }
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ResultatsStats r(c.cellules);
    const TGroupedValues* g = r.Groupe(c.cle);
    ASSERT_NE(g, nullptr) << String(c.cle).size();
    EXPECT_NEAR(g->FValue, c.valeur, 1e-9);
    if (c.groupes) EXPECT_EQ(r.NombreGroupes(), c.groupes);
    // Every cell of a group is listed under its key.
    const TypeEnsemble<int32_t>* positions = r.Moteur->GetPositionsGroupes().Positions(c.cle);
    ASSERT_NE(positions, nullptr);
    EXPECT_GE(positions->Count(), 1);
  }
}

TEST(GenStatsObject, CheckedCellsAndTheOrderAndColoursOfGroups) {
  CellulesStats c;
  c.Ajouter().CreateCoche(csCocheVerteAvecCadre, false);
  for (int i = 0; i < 11; ++i)
    for (int n = 0; n <= i; ++n) c.Texte(String(1, char16_t(u'a' + i)));
  ResultatsStats r(c);
  const std::vector<TGroupedValues>& groupes = r.Moteur->GetGroupes();
  ASSERT_EQ(groupes.size(), 12u);
  // Largest first; equal values in the order their keys appeared.
  EXPECT_EQ(groupes[0].FCaption, u"k");
  EXPECT_EQ(groupes[10].FCaption, u"X");
  EXPECT_EQ(groupes[11].FCaption, u"a");
  EXPECT_EQ(groupes[10].FColor, CouleursStatistiques[0]);
  EXPECT_EQ(groupes[1].FColor, CouleursStatistiques[1]);
  EXPECT_EQ(r.Moteur->GetPositionsGroupes().Cles().front(), u"X");
  TFuncResult f;
  ASSERT_TRUE(r.Moteur->GetStatsData().CalculerFonctions(dwCoche, -1, -1, f));
  EXPECT_EQ(f[ftSum].FValue, 1);
}

TEST(GenStatsObject, Aggregates) {
  CellulesStats c;
  c.Nombre(-3);
  c.Nombre(-7);
  c.Nombre(NAN);
  c.Nombre(-3, 0, 1);
  c.Nombre(-7, 0, 1);
  ResultatsStats r(c);
  TFuncResult f;
  const TXiStatsData& data = r.Moteur->GetStatsData();
  ASSERT_TRUE(data.CalculerFonctions(dwNombre, -1, -1, f));
  EXPECT_EQ(f[ftMin].FValue, -7);
  EXPECT_EQ(f[ftMax].FValue, -3);
  // Equal values: the first cell stays.
  EXPECT_EQ(f[ftMax].FCellPos.Y, 1);
  EXPECT_EQ(f[ftMin].FCellPos.Y, 2);
  EXPECT_EQ(f[ftCnt].FValue, 4);  // the NaN row skipped
  EXPECT_EQ(f[ftSum].FValue, -20);
  EXPECT_EQ(f[ftAvg].FValue, -5);
  // Column 0 alone, not every column.
  ASSERT_TRUE(data.CalculerFonctions(dwNombre, 0, -1, f));
  EXPECT_EQ(f[ftCnt].FValue, 2);
  ASSERT_TRUE(data.CalculerFonctions(dwNombre, 1, -1, f));
  EXPECT_EQ(f[ftMin].FCellPos.Y, 5);
  EXPECT_FALSE(data.CalculerFonctions(dwNombre, 0, 3, f));
  EXPECT_FALSE(data.CalculerFonctions(dwTexte, -1, -1, f));
  EXPECT_EQ(f[ftSum].FDrawCell, dwNombre);
  EXPECT_EQ(f[ftSum].FValue, 0);
  EXPECT_EQ(data.NbCellulesParType[dwNombre], 5);
}

TEST(GenStatsObject, DurationsAddUpTheirSeconds) {
  CellulesStats c;
  for (int i = 0; i < 90; ++i) c.Ajouter().CreateDuree(40.0 / 86400, Ref<IOutilDureeCP>(), azDefaut);
  ResultatsStats r(c);
  TFuncResult f;
  ASSERT_TRUE(r.Moteur->GetStatsData().CalculerFonctions(dwDuree, -1, -1, f));
  EXPECT_NEAR(f[ftSum].FValue * 86400, 3600, 1e-6);
  EXPECT_NEAR(f[ftAvg].FValue * 86400, 40, 1e-6);
}

TEST(GenStatsObject, AggregatesOfManyNumbersMatchAnIndependentComputation) {
  // The same generator as the one the expected figures were computed with
  // (Python's statistics module, math.fsum for the sum).
  uint64_t x = 0x2545F4914F6CDD1DULL;
  CellulesStats c;
  for (int i = 0; i < 10000; ++i) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    c.Nombre(static_cast<double>(x >> 11) / 9007199254740992.0 * 2000.0 - 1000.0, 6);
  }
  ResultatsStats r(c);
  TFuncResult f;
  ASSERT_TRUE(r.Moteur->GetStatsData().CalculerFonctions(dwNombre, -1, -1, f));
  EXPECT_NEAR(f[ftMin].FValue, -999.7731786895679, 1e-9);
  EXPECT_NEAR(f[ftMax].FValue, 998.0873895462894, 1e-9);
  EXPECT_NEAR(f[ftSum].FValue, -27361.58402132383, 1e-9);
  EXPECT_NEAR(f[ftAvg].FValue, -2.736158402132383, 1e-9);
}

TEST(GenStatsObject, NumericRowsAreShownByKindColumnAndLevel) {
  // Columns and levels close together, and far apart.
  for (const int32_t ecart : {1, 1000000}) {
    SCOPED_TRACE(ecart);
    CellulesStats c;
    c.Ajouter().CreateNombre(1, 0, azDefaut, false);
    c.Placer(2 * ecart, ecart);
    c.Ajouter().CreateTime(0.5);
    c.Ajouter().CreateNombre(2, 0, azDefaut, false);
    c.Placer(ecart, 0);
    c.Ajouter().CreateNombre(3, 0, azDefaut, false);
    c.Placer(ecart, 2 * ecart);
    c.Texte(u"pas un nombre");
    // Same kind, column and level as the 2: after it, in cell order.
    c.Ajouter().CreateNombre(4, 0, azDefaut, false);
    c.Placer(ecart, 0);
    ResultatsStats r(c);
    const TXiStatsData& data = r.Moteur->GetStatsData();
    ASSERT_EQ(data.NombreArticles(), 5);
    std::vector<double> ordre;
    for (int32_t rang = 1; rang <= data.NombreArticlesIndex(); ++rang)
      ordre.push_back(data.Valeur(*data.Contenu(data.ArticleAuRang(rang))).FValue);
    EXPECT_EQ(ordre, (std::vector<double>{2, 4, 3, 1, 0.5}));
  }
}

TEST(GenStatsObject, EmptySelectionAndEmptying) {
  CellulesStats c;
  c.Texte(u"a");
  ResultatsStats r(c);
  EXPECT_EQ(r.NombreGroupes(), 1u);
  const std::vector<TypeInfosCell> vide;
  r.Moteur->AnalyserCellules(-1, vide);
  EXPECT_EQ(r.NombreGroupes(), 0u);
  EXPECT_EQ(r.Moteur->GetStatsData().NombreArticles(), 0);
  EXPECT_EQ(r.Moteur->GetPositionsGroupes().Count(), 0);
  // Without cells only the level changes.
  r.Moteur->AnalyserCellules(2, std::nullopt);
  EXPECT_EQ(r.Moteur->FiltreNiveau(), 2);
  r.Moteur->AnalyserCellules(-1, c.Liste);
  r.Moteur->Vider();
  EXPECT_TRUE(r.Moteur->GetCellules().empty());
  EXPECT_EQ(r.Moteur->GetPositionsGroupes().Count(), 0);
  EXPECT_EQ(r.NombreGroupes(), 1u);  // until the next computation
}

TEST(GenStatsObject, APageRefillingTheCellsLeavesTheNumericTableWhole) {
  CellulesStats c;
  c.Nombre(4);
  c.Nombre(6);
  ResultatsStats r(c);
  std::vector<TypeInfosCell>& cellules = r.Moteur->GetCellules();
  cellules.clear();
  cellules.emplace_back().CreateStd(u"autre");
  TFuncResult f;
  ASSERT_TRUE(r.Moteur->GetStatsData().CalculerFonctions(dwNombre, -1, -1, f));
  EXPECT_EQ(f[ftSum].FValue, 10);
  EXPECT_EQ(f[ftMax].FValue, 6);
  EXPECT_EQ(r.Moteur->GetCellules().size(), 1u);
}

TEST(GenStatsObject, AKeyIsTheStatisticsTextEvenAfterTheExportText) {
  CellulesStats c;
  c.Ajouter().CreateValTexte(12, u"%", u"", 0, azDefaut);
  c.Liste.back().CustomExportCSV = u"autre";
  (void)c.Liste.back().ToString(iceCsv);
  ResultatsStats r(c);
  ASSERT_EQ(r.NombreGroupes(), 1u);
  EXPECT_EQ(r.Moteur->GetGroupes()[0].FCaption, c.Liste.back().ToString(iceStat));
  EXPECT_NE(r.Moteur->GetGroupes()[0].FCaption, u"autre");
}

}  // namespace
}  // namespace orv
