// Sort fields (ranks in an order, flat or as a tree over a parent field) and computed Boolean
// fields, all written through ordinary article changes that the table's hooks see.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "database/tables/CalculChampBool.h"
#include "database/tables/ChampTri.h"
#include "database/tables/Xi.h"
#include "database/tests/XiEssais.h"
#include "foundation/serialisation/InfosChamps.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

struct TypeArticleChampTri {
  uint32_t Code;
  uint32_t Parent;
  uint32_t Rang;
  bool Actif;
  String Nom;
};
ORV_ENREGISTREMENT(TypeArticleChampTri, Code, Parent, Rang, Actif, Nom);

class TXiChampTri : public TXi<TypeArticleChampTri> {
  ORV_CLASSE(TXiChampTri, TXi<TypeArticleChampTri>)
};

// Counts the changes the table makes, and refuses those of one number.
class THookComptageChampTri : public THookXi {
  ORV_CLASSE(THookComptageChampTri, THookXi)
public:
  using THookXi::THookXi;

  // Refusal goes by article number alone; the old and new contents are ignored.
  bool AccepteModification(uint32_t ANumero, const void*, const void*) override { return ANumero != FRefuse; }
  // Additions are not recorded here, which lets a test compare this list with the rewrites of a
  // first update without clearing it after the table is filled.
  void ApresModification(uint32_t ANumero) override { FModifies.push_back(ANumero); }
  std::unique_ptr<TObject> InitTrans() override { return nullptr; }
  void Rollback(TObject*) override {}
  void Commit(TObject*) override {}

  // Articles are numbered from 1, so 0 refuses none.
  uint32_t FRefuse = 0;
  TNumerosArticles FModifies;
};

// Compares instead of subtracting, because the difference of two unsigned codes can wrap. Equal
// codes give 0, and the field under test then settles the tie by article number: codes 5, 5, 1 get
// ranks 2, 3, 1.
int32_t ComparerCodesChampTri(const void* AA, const void* AB, int32_t) {
  const uint32_t ca = static_cast<const TypeArticleChampTri*>(AA)->Code;
  const uint32_t cb = static_cast<const TypeArticleChampTri*>(AB)->Code;
  return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

// A small table with its counting hook. The member order matters: the hook is built from the
// table, so the table comes first, and the options are declared before both so that they are
// destroyed last. The hook is handed over to the table, and the pointer kept here only borrows it.
struct TTableChampTri {
  test::TRestaurationOptionsXi Options;
  std::unique_ptr<TXiChampTri> Xi = CreerPossede<TXiChampTri>();
  THookComptageChampTri* Hook =
      static_cast<THookComptageChampTri*>(Xi->AjouterHook(std::make_unique<THookComptageChampTri>(Xi.get())));

  // Articles (code, parent), numbered 1, 2, ...
  explicit TTableChampTri(const std::vector<std::pair<uint32_t, uint32_t>>& AArticles) {
    // Ranks start at 0 while assigned ranks start at 1, so a first update has to change the rank
    // of each article it sorts.
    for (const auto& [code, parent] : AArticles) Xi->AjouterArticle(TypeArticleChampTri{code, parent, 0, false, u"x"});
  }
  std::vector<uint32_t> Rangs() const {
    std::vector<uint32_t> rangs;
    // Goes through the numbers still present, so after a deletion the positions in the result no
    // longer equal number minus one.
    for (uint32_t numero : Xi->Numeros()) rangs.push_back(Xi->LireArticle(numero).Rang);
    return rangs;
  }
};

// Expected ranks are listed by article, not by position in the order: for codes 20, 30, 10 the
// result is 2, 3, 1, because article 3 comes first.
struct TypeCasChampTri {
  const char* Nom;
  bool AvecParente;
  std::vector<std::pair<uint32_t, uint32_t>> Articles;  // (code, parent)
  std::vector<uint32_t> Rangs;                          // by number
};

// In the depth-first case, roots 1 and 2 have codes 2 and 1, so article 2 takes rank 1 and its
// child 4 rank 2. Article 1 follows with rank 3, then its child 3 with rank 4, that one's child 5
// with rank 5, and last the other child 6 with rank 6. By number this reads 3, 1, 4, 2, 5, 6.
const std::vector<TypeCasChampTri> kCasChampTri = {
    {"un seul article : rien ne change", false, {{7, 0}}, {0}},
    {"un article qui trie en tête", false, {{20, 0}, {30, 0}, {10, 0}}, {2, 3, 1}},
    {"clés égales rangées par numéro", false, {{5, 0}, {5, 0}, {1, 0}}, {2, 3, 1}},
    {"un enfant après son parent qui trie après lui", true, {{50, 0}, {10, 1}, {20, 0}}, {2, 3, 1}},
    {"ordre en profondeur", true, {{2, 0}, {1, 0}, {0, 1}, {5, 2}, {9, 3}, {1, 1}}, {3, 1, 4, 2, 5, 6}},
    {"frères égaux rangés par numéro", true, {{0, 0}, {5, 1}, {5, 1}}, {1, 2, 3}},
    {"son propre parent, parent inexistant : des racines", true, {{3, 1}, {2, 99}, {1, 0}}, {3, 2, 1}},
};

TEST(ChampTriTest, RangsPuisAucuneModificationAuSecondPassage) {
  for (const TypeCasChampTri& cas : kCasChampTri) {
    SCOPED_TRACE(cas.Nom);
    TTableChampTri t(cas.Articles);
    Ref<IChampTri> tri = cas.AvecParente ? t.Xi->CreerChampTriAvecParente(u"Rang", u"Parent", &ComparerCodesChampTri)
                                         : t.Xi->CreerChampTri(u"Rang", &ComparerCodesChampTri);
    tri->MettreAJour();
    EXPECT_EQ(t.Rangs(), cas.Rangs);
    // A table with a single article is left alone, so its rank stays 0 and no change is counted.
    EXPECT_EQ(t.Hook->FModifies.size(), cas.Articles.size() < 2 ? 0u : cas.Articles.size())
        << "every article is rewritten once";
    t.Hook->FModifies.clear();
    tri->MettreAJour();
    EXPECT_TRUE(t.Hook->FModifies.empty());
  }
}

// Uses the free creation function with a field description, where the other tests mostly go
// through the table's method with a field name. One sort field object is kept across an addition
// and a deletion, so an order remembered from an earlier update must not be reused blindly.
TEST(ChampTriTest, AjoutEnTeteApresUnPremierClassement) {
  TTableChampTri t({{20, 0}, {30, 0}});
  Ref<IChampTri> tri = CreerChampTri(t.Xi.get(), t.Xi->GetInfosChamps().GetInfoChamp(u"Rang"), &ComparerCodesChampTri);
  tri->MettreAJour();
  EXPECT_EQ(t.Rangs(), (std::vector<uint32_t>{1, 2}));
  t.Xi->AjouterArticle(TypeArticleChampTri{10, 0, 0, false, u"x"});
  t.Hook->FModifies.clear();
  tri->MettreAJour();
  EXPECT_EQ(t.Rangs(), (std::vector<uint32_t>{2, 3, 1}));
  // Every rank moved: each article rewritten once, in number order.
  EXPECT_EQ(t.Hook->FModifies, (TNumerosArticles{1, 2, 3}));
  // A deleted article: the last order no longer matches the table.
  t.Xi->SupprimerArticle(1);
  tri->MettreAJour();
  // Articles 2 and 3 remain with codes 30 and 10, so article 2 drops from rank 3 to rank 2 and
  // article 3 keeps rank 1.
  EXPECT_EQ(t.Rangs(), (std::vector<uint32_t>{2, 1}));
}

TEST(ChampTriTest, SeulsLesRangsQuiChangentSontReecrits) {
  TTableChampTri t({{20, 0}, {30, 0}, {10, 1}});
  Ref<IChampTri> tri = t.Xi->CreerChampTriAvecParente(u"Rang", u"Parent", &ComparerCodesChampTri);
  tri->MettreAJour();
  // Article 3 has the lowest code but is a child of 1, so it is placed right after its parent and
  // pushes root 2 to rank 3.
  EXPECT_EQ(t.Rangs(), (std::vector<uint32_t>{1, 3, 2}));
  // A new last root: the others keep their ranks.
  t.Xi->AjouterArticle(TypeArticleChampTri{40, 0, 0, false, u"x"});
  t.Hook->FModifies.clear();
  tri->MettreAJour();
  EXPECT_EQ(t.Rangs(), (std::vector<uint32_t>{1, 3, 2, 4}));
  EXPECT_EQ(t.Hook->FModifies, TNumerosArticles{4});
}

TEST(ChampTriTest, CycleDeParentsTermineAvecDesRangsDistincts) {
  // 1 -> 2 -> 3 -> 1: a loop of three parent links, beside a root.
  TTableChampTri t({{3, 2}, {2, 3}, {1, 1}, {4, 0}});
  Ref<IChampTri> tri = t.Xi->CreerChampTriAvecParente(u"Rang", u"Parent", &ComparerCodesChampTri);
  tri->MettreAJour();
  std::vector<uint32_t> rangs = t.Rangs();
  // Sorted before the comparison because no particular order is promised inside a loop; what
  // counts is that the update ends and gives each article its own rank.
  std::sort(rangs.begin(), rangs.end());
  EXPECT_EQ(rangs, (std::vector<uint32_t>{1, 2, 3, 4}));
}

// The refused article would get rank 2. It keeps 0, while the articles around it still receive
// ranks 3 and 1, so one refusal neither stops the update nor shifts the other ranks.
TEST(ChampTriTest, UneModificationRefuseeLaisseCetArticle) {
  TTableChampTri t({{30, 0}, {20, 0}, {10, 0}});
  t.Hook->FRefuse = 2;
  Ref<IChampTri> tri = t.Xi->CreerChampTri(u"Rang", &ComparerCodesChampTri);
  tri->MettreAJour();
  EXPECT_EQ(t.Rangs(), (std::vector<uint32_t>{3, 0, 1}));
}

// The field checks happen when the computed field is created, before any update, and the message
// ends with the name of the offending field.
TEST(ChampTriTest, ChampsInconnusOuDUnAutreType) {
  TTableChampTri t({{1, 0}});
  test::AttendreException([&] { t.Xi->CreerChampTri(u"Inconnu", &ComparerCodesChampTri); },
                          String(RS_ChampCalculeInvalide) + u"Inconnu");
  test::AttendreException([&] { t.Xi->CreerChampTriAvecParente(u"Rang", u"Nom", &ComparerCodesChampTri); },
                          String(RS_ChampCalculeInvalide) + u"Nom");
  const TInfoChamp* rang = t.Xi->GetInfosChamps().GetInfoChamp(u"Rang");
  // An integer field cannot hold a computed Boolean. The null function does not matter here, since
  // creation fails before it could be called.
  test::AttendreException([&] { CreerCalculChampBool(t.Xi.get(), rang, nullptr); },
                          String(RS_ChampCalculeInvalide) + u"Rang");
}

// The function sees all four articles, but a write happens only where its answer differs from the
// stored value. Codes 20 and 40 exceed 10, so articles 2 and 4 should change; 4 is refused the
// first time and is the only one still differing on the second pass.
TEST(CalculChampBoolTest, SeulsLesArticlesQuiChangentSontReecrits) {
  TTableChampTri t({{1, 0}, {20, 0}, {3, 0}, {40, 0}});
  t.Hook->FRefuse = 4;
  const TInfoChamp* actif = t.Xi->GetInfosChamps().GetInfoChamp(u"Actif");
  TNumerosArticles vus;
  Ref<IMajChampBool> calcul = CreerCalculChampBool(t.Xi.get(), actif, [&](uint32_t ANumero, const void* AContenu) {
    vus.push_back(ANumero);
    return static_cast<const TypeArticleChampTri*>(AContenu)->Code > 10;
  });
  calcul->MettreAJour();
  EXPECT_EQ(vus, (TNumerosArticles{1, 2, 3, 4}));
  EXPECT_EQ(t.Hook->FModifies, (TNumerosArticles{2})) << "4 was refused, 1 and 3 did not change";
  EXPECT_TRUE(t.Xi->LireArticle(2).Actif);
  EXPECT_FALSE(t.Xi->LireArticle(4).Actif);
  t.Hook->FModifies.clear();
  t.Hook->FRefuse = 0;
  calcul->MettreAJour();
  EXPECT_EQ(t.Hook->FModifies, (TNumerosArticles{4}));
}

TEST(CalculChampBoolTest, LesParentsAvantLeursEnfants) {
  // 3 is the root of 1, itself the parent of 2; 4 and 5 are each other's parent; 6 is its own.
  TTableChampTri t({{0, 3}, {0, 1}, {1, 0}, {0, 5}, {0, 4}, {0, 6}});
  // The function reads parents from the live table, so it sees the values written earlier in the
  // same pass.
  const TXiChampTri* xi = t.Xi.get();
  TNumerosArticles vus;
  // Active when its code is 1 or its parent is active: parents computed first spread it in one pass.
  Ref<IMajChampBool> calcul = CreerCalculChampBoolAvecParente(
      t.Xi.get(), t.Xi->GetInfosChamps().GetInfoChamp(u"Actif"), t.Xi->GetInfosChamps().GetInfoChamp(u"Parent"),
      [&](uint32_t ANumero, const void* AContenu) {
        vus.push_back(ANumero);
        const auto* article = static_cast<const TypeArticleChampTri*>(AContenu);
        // This mode must give null for a parent that does not exist, as for root 3 whose parent
        // number is 0.
        const TypeArticleChampTri* parent = xi->PointeurArticle(article->Parent, cModeArticleNil);
        return article->Code == 1 || (parent != nullptr && parent->Actif);
      });
  calcul->MettreAJour();
  // Numbers are taken in ascending order, with pending parents placed first: 1 needs 3, giving 3,
  // 1; then 2; 4 needs 5, giving 5, 4 although they form a loop; then 6.
  EXPECT_EQ(vus, (TNumerosArticles{3, 1, 2, 5, 4, 6}));
  std::vector<bool> actifs;
  for (uint32_t numero : t.Xi->Numeros()) actifs.push_back(t.Xi->LireArticle(numero).Actif);
  // Only article 3 has code 1. It activates 1, which activates 2; nothing in the loop or in the
  // self-parented article ever becomes active.
  EXPECT_EQ(actifs, (std::vector<bool>{true, true, true, false, false, false}));
}

}  // namespace
}  // namespace orv
