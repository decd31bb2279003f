// Random changes of a table with three indexes, in nested index transactions, against a sorted
// model of (key, mode, number).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "database/tables/IndexComparaison.h"
#include "database/tests/IndexEssais.h"
#include "database/tests/XiEssais.h"

namespace orv {
namespace {

using test::PersonneIndex;
using test::TypePersonneIndex;

// What the model knows of one index: its key as comparable values and the mode of an article.
struct TypeModeleIndexDiff {
  TIndexComparaison<TypePersonneIndex>* Index;
  bool Unique;
  bool Filtre;  // on Actif
  int32_t Cle;  // 0: Code, 1: (Nom, Code), 2: Valeur

  // All three keys share one tuple type so that the same code sorts and compares them. An index on
  // a number alone leaves the string empty, which makes that part equal for all its articles.
  std::tuple<String, uint32_t> Clef(const TypePersonneIndex& AP) const {
    switch (Cle) {
      case 0: return {String(), AP.Code};
      case 1: return {AP.Nom, AP.Code};
      default: return {String(), AP.Valeur};
    }
  }
  TypeModeIndexation Mode(const TypePersonneIndex& AP) const {
    // An inactive article is left out of the filtered index altogether: it is neither expected in
    // the order nor able to conflict with another one.
    if (Filtre && !AP.Actif) return modeNonIndexe;
    return Unique ? modeUnique : modeNonUnique;
  }
  // Rebuilds the expected order from the table's present content at each call. The name decides
  // before the code in the second index, so ("a", 30) comes before ("ab", 4).
  TNumerosArticles Attendus(const test::TXiPersonnesIndex& AXi) const {
    std::vector<std::tuple<std::tuple<String, uint32_t>, uint8_t, uint32_t>> lignes;
    for (uint32_t numero : AXi.Numeros()) {
      const TypePersonneIndex p = AXi.LireArticle(numero);
      if (Mode(p) != modeNonIndexe) lignes.emplace_back(Clef(p), static_cast<uint8_t>(Mode(p)), numero);
    }
    std::sort(lignes.begin(), lignes.end());
    TNumerosArticles numeros;
    for (const auto& ligne : lignes) numeros.push_back(std::get<2>(ligne));
    return numeros;
  }
  // Another unique-mode article of the same key.
  bool EnConflit(const test::TXiPersonnesIndex& AXi, const TypePersonneIndex& AP, uint32_t ANumero) const {
    // The article's own number is skipped below, so a change that keeps its key is no conflict.
    // ANumero is 0 for an article not yet in the table.
    if (Mode(AP) != modeUnique) return false;
    for (uint32_t numero : AXi.Numeros()) {
      const TypePersonneIndex autre = AXi.LireArticle(numero);
      if (numero != ANumero && Mode(autre) == modeUnique && Clef(autre) == Clef(AP)) return true;
    }
    return false;
  }
};

// One change to undo: an added article is deleted again, a changed one gets Avant back. Avant
// stays empty for an addition. Deletions have no record here.
struct TypeAnnulationDiff {
  bool Ajout;  // an added article, else a changed one
  uint32_t Numero;
  TypePersonneIndex Avant;
};

// An open transaction level. How it will end is drawn when it opens, because deletions must be
// avoided from the start in a level that will be rolled back.
struct TypeNiveauDiff {
  bool Annule;
  std::vector<TypeAnnulationDiff> Annulations;
};

class IndexDifferentielTest : public testing::Test {
protected:
  void SetUp() override {
    // The random reads rely on this order: FModeles[0] is the index on Code and FModeles[1] the
    // one on Nom and Code.
    FModeles.push_back({FXi->DeclarerIndex(true, {u"Code"}), true, false, 0});
    FModeles.push_back({FXi->DeclarerIndex(false, {u"Nom", u"Code"}), false, false, 1});
    FModeles.push_back({FXi->DeclarerIndex(true, {u"Valeur"}, -1, u"Actif"), true, true, 2});
  }

  // The ranges are small so that keys collide often: 40 codes and 25 values against unique
  // indexes. Names share prefixes, and about one article in three is inactive.
  TypePersonneIndex Aleatoire() {
    static const char16_t* const noms[] = {u"a", u"b", u"ab", u"ba", u"c", u"abc"};
    return PersonneIndex(FAlea() % 40, noms[FAlea() % 6], u"", FAlea() % 3 != 0, FAlea() % 25);
  }
  uint32_t NumeroAuHasard() {
    const TNumerosArticles numeros = FXi->GetNumeros();
    return numeros.empty() ? 0 : numeros[FAlea() % numeros.size()];
  }
  // A conflict in a single index is enough for the table to refuse the whole article.
  bool Refuse(const TypePersonneIndex& AP, uint32_t ANumero) const {
    return std::any_of(FModeles.begin(), FModeles.end(),
                       [&](const TypeModeleIndexDiff& AM) { return AM.EnConflit(*FXi, AP, ANumero); });
  }
  void VerifierModeles(int32_t AEtape) {
    for (const TypeModeleIndexDiff& m : FModeles) {
      const TNumerosArticles attendus = m.Attendus(*FXi);
      ASSERT_EQ(m.Index->Numeros(), attendus) << "step " << AEtape << " index " << m.Cle;
      ASSERT_EQ(m.Index->Nombre(), static_cast<int32_t>(attendus.size()));
      ASSERT_NO_THROW(m.Index->VerifierOrdre()) << "step " << AEtape << " index " << m.Cle;
    }
  }
  void Annuler(const std::vector<TypeAnnulationDiff>& AAnnulations) {
    // The latest change is undone first. If one article went from code 5 to 6 and another then
    // took 5, giving 5 back to the first one before undoing the second would be refused as a
    // duplicate.
    for (auto it = AAnnulations.rbegin(); it != AAnnulations.rend(); ++it) {
      if (it->Ajout) {
        ASSERT_TRUE(FXi->SupprimerArticle(it->Numero));
      } else {
        ASSERT_TRUE(FXi->ModifierArticle(it->Numero, it->Avant));
      }
    }
  }

  test::TRestaurationOptionsXi FOptions;
  std::unique_ptr<test::TXiPersonnesIndex> FXi = CreerPossede<test::TXiPersonnesIndex>();
  std::vector<TypeModeleIndexDiff> FModeles;
  std::vector<TypeNiveauDiff> FNiveaux;
  // The fixed seed repeats the same sequence of draws, so a step number in a failure message can
  // be reached again.
  std::mt19937 FAlea{20261213};
};

TEST_F(IndexDifferentielTest, ChangementsAleatoiresEtTransactions) {
  for (int32_t etape = 0; etape < 2500; ++etape) {
    // One level due for rollback anywhere in the stack counts, since it will also undo what the
    // levels nested in it committed.
    const bool dansAnnule =
        std::any_of(FNiveaux.begin(), FNiveaux.end(), [](const TypeNiveauDiff& AN) { return AN.Annule; });
    const uint32_t tirage = FAlea() % 100;
    // With four levels open, a draw below 4 falls through to the next branch and closes one
    // instead. With none open, draws below 8 become additions.
    if (tirage < 4 && FNiveaux.size() < 4) {
      FNiveaux.push_back({FAlea() % 2 == 0, {}});
      for (const TypeModeleIndexDiff& m : FModeles) EXPECT_EQ(m.Index->InitTrans(), nullptr);
    } else if (tirage < 8 && !FNiveaux.empty()) {
      TypeNiveauDiff niveau = std::move(FNiveaux.back());
      FNiveaux.pop_back();
      if (niveau.Annule) {
        // The table's content is put back while the level is still open in the indexes; only then
        // are they told to roll back.
        Annuler(niveau.Annulations);
        for (const TypeModeleIndexDiff& m : FModeles) m.Index->Rollback(nullptr);
      } else {
        for (const TypeModeleIndexDiff& m : FModeles) m.Index->Commit(nullptr);
        if (!FNiveaux.empty()) {
          auto& parent = FNiveaux.back().Annulations;
          // The parent may still be rolled back, so it takes over the committed changes. They go
          // after its own, which keeps the time order that Annuler walks backwards.
          parent.insert(parent.end(), niveau.Annulations.begin(), niveau.Annulations.end());
        }
      }
    } else if (tirage < 45) {
      const TypePersonneIndex p = Aleatoire();
      // The model must answer before the addition, because it reads the table as it stands.
      // AjouterArticle then gives 0 exactly when a conflict was foreseen.
      const bool refuse = Refuse(p, 0);
      const uint32_t numero = FXi->AjouterArticle(p);
      ASSERT_EQ(numero == 0, refuse) << etape;
      if (numero != 0 && !FNiveaux.empty()) FNiveaux.back().Annulations.push_back({true, numero, {}});
    } else if (tirage < 75) {
      const uint32_t numero = NumeroAuHasard();
      if (numero == 0) continue;
      TypePersonneIndex p = FXi->LireArticle(numero);
      const TypePersonneIndex avant = p;
      // Each case disturbs different indexes: a new Code touches the first two, a new Nom the
      // second, and Actif only moves the article in or out of the filtered one.
      switch (FAlea() % 4) {
        case 0: p.Code = FAlea() % 40; break;
        case 1: p.Nom = Aleatoire().Nom; break;
        case 2: p.Actif = !p.Actif; break;
        default: p = Aleatoire(); break;
      }
      const bool refuse = Refuse(p, numero);
      ASSERT_EQ(FXi->ModifierArticle(numero, p), !refuse) << etape;
      if (!refuse && !FNiveaux.empty()) FNiveaux.back().Annulations.push_back({false, numero, avant});
    } else if (tirage < 88) {
      // A deletion leaves nothing to undo it with, so none is made while a level is due for
      // rollback.
      if (dansAnnule) continue;
      const uint32_t numero = NumeroAuHasard();
      if (numero != 0) {
        ASSERT_TRUE(FXi->SupprimerArticle(numero));
      }
    } else {
      // Reads against the model.
      const TypePersonneIndex p = Aleatoire();
      const TypeModeleIndexDiff& codes = FModeles[0];
      const uint32_t trouve = codes.Index->Chercher(p);
      const TNumerosArticles tous = codes.Index->Numeros();
      const auto it =
          std::find_if(tous.begin(), tous.end(), [&](uint32_t AN) { return FXi->LireArticle(AN).Code == p.Code; });
      ASSERT_EQ(trouve, it == tous.end() ? 0u : *it);
      const TypeModeleIndexDiff& noms = FModeles[1];
      // Only the first key field, Nom, is compared, so every article of that name is expected
      // whatever its Code, in index order.
      const TNumerosArticles parNom = noms.Index->ChercherArticles(&p, 1);
      const TNumerosArticles attendus = noms.Attendus(*FXi);
      TNumerosArticles memeNom;
      std::copy_if(attendus.begin(), attendus.end(), std::back_inserter(memeNom),
                   [&](uint32_t AN) { return FXi->LireArticle(AN).Nom == p.Nom; });
      ASSERT_EQ(parNom, memeNom);
      for (const TypeModeleIndexDiff& m : FModeles) {
        const TNumerosArticles ordre = m.Attendus(*FXi);
        for (int32_t essai = 0; essai < 3 && !ordre.empty(); ++essai) {
          const std::size_t i = FAlea() % ordre.size();
          ASSERT_EQ(m.Index->NumeroDuRang(static_cast<int32_t>(i + 1)), ordre[i]);
          ASSERT_EQ(m.Index->RangDuNumero(ordre[i]), static_cast<int32_t>(i + 1));
        }
        // A walk by rank, one rank after the other, after whatever changed since the last one.
        const std::size_t debut = ordre.empty() ? 0 : FAlea() % ordre.size();
        // The walk stops at the last article: with 10 articles and debut 8, it reads ranks 9 and
        // 10 only.
        for (std::size_t i = debut; i < std::min(ordre.size(), debut + 4); ++i)
          ASSERT_EQ(m.Index->NumeroDuRang(static_cast<int32_t>(i + 1)), ordre[i]);
      }
    }
    // Checking about one step in three lets several changes pile up between two full comparisons.
    if (FAlea() % 3 == 0) VerifierModeles(etape);
  }
  while (!FNiveaux.empty()) {
    TypeNiveauDiff niveau = std::move(FNiveaux.back());
    FNiveaux.pop_back();
    Annuler(niveau.Annulations);
    for (const TypeModeleIndexDiff& m : FModeles) m.Index->Rollback(nullptr);
  }
  VerifierModeles(-1);
}

TEST_F(IndexDifferentielTest, LotDeMilleAjoutsNonUniques) {
  test::TVerificationIndexes verification;
  // Code and Valeur differ for every i, so neither unique index refuses an article, while the six
  // names repeat heavily in the index under test.
  for (int32_t i = 0; i < 1000; ++i) FXi->AjouterArticle(PersonneIndex(1000 + i, Aleatoire().Nom, u"", true, i));
  const TypeModeleIndexDiff& noms = FModeles[1];
  EXPECT_EQ(noms.Index->Nombre(), 1000);
  EXPECT_EQ(noms.Index->Numeros(), noms.Attendus(*FXi));
}

}  // namespace
}  // namespace orv
