/*
 * Drives a table of numbered articles through adding, deleting, modifying, reading, sorting and
 * walking, and checks the numbers and error codes it answers with. The tests built on the fixture
 * start from an empty table, so the numbers they expect follow from the order of the calls inside
 * the test. A number freed by a deletion comes back with a later add, which means that moving a
 * call changes the values expected after it. A recording hook shows when the table asks for
 * consent and what it announces. The last test stands apart and checks field values on another
 * table type.
 */
#include "database/tables/CustomXi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/tests/XiEssais.h"
#include "foundation/serialisation/InfosChamps.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::TRestaurationOptionsXi;
using test::TXiEssai;
using test::TypeXiEssai;

TypeXiEssai ArticleXiEssai(uint32_t ACode, StringView ANom = u"") { return TypeXiEssai{ACode, String(ANom)}; }

// Some tests change the global OptionsLibrairies() and do not put it back themselves. FOptions is
// declared before FXi, so it is built first and destroyed after the table.
class CustomXiTest : public testing::Test {
protected:
  TRestaurationOptionsXi FOptions;
  std::unique_ptr<TXiEssai> FXi = CreerPossede<TXiEssai>();
};

TEST_F(CustomXiTest, NumerosReutilisesDuPlusPetitEtEtendueQuiRetrecit) {
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(10)), 1u);
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(20)), 2u);
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(30)), 3u);
  // A successful add leaves cErreurXiAjoute, not cErreurXiAucune, so the last error cannot be
  // compared with cErreurXiAucune to know whether an add worked.
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiAjoute);

  ASSERT_TRUE(FXi->SupprimerArticle(2));
  EXPECT_FALSE(FXi->ArticleExiste(2));
  EXPECT_EQ(FXi->GetNumeros(), (TNumerosArticles{1, 3}));
  // Articles 1 and 3 remain, so the gap at 2 is filled before the table grows to 4.
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(21)), 2u);

  // Here the highest number goes: the extent falls from 3 to 2, and the next add gets 3 by growing
  // again.
  ASSERT_TRUE(FXi->SupprimerArticle(3));
  EXPECT_EQ(FXi->Etendue(), 2);
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(31)), 3u);

  // The last two deleted one call at a time: the extent shrinks back to the first article.
  ASSERT_TRUE(FXi->SupprimerArticle(2));
  // Articles 1 and 3 are left at this point. Deleting 3 must also drop the free number 2 below it,
  // otherwise the extent would stop at 2 instead of 1.
  ASSERT_TRUE(FXi->SupprimerArticle(3));
  EXPECT_EQ(FXi->Etendue(), 1);
  EXPECT_EQ(FXi->NombreArticles(), 1);
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(40)), 2u);
  EXPECT_EQ(FXi->LireArticle(2).Code, 40u);
  EXPECT_EQ(FXi->LireArticle(1).Code, 10u);
}

TEST_F(CustomXiTest, SuppressionDUnNumeroInexistantNeSupprimeRien) {
  FXi->AjouterArticle(ArticleXiEssai(10));
  FXi->AjouterArticle(ArticleXiEssai(20));
  // Article 1 exists and is named first, yet it survives: one unknown number refuses the whole
  // list before anything is deleted.
  EXPECT_FALSE(FXi->SupprimerArticles({1, 99}));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiSuppressionInexistant);
  EXPECT_TRUE(FXi->ArticleExiste(1));
  EXPECT_EQ(FXi->NombreArticles(), 2);
  // A number named twice is deleted once.
  EXPECT_TRUE(FXi->SupprimerArticles({2, 2}));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiAucune);
  EXPECT_EQ(FXi->NombreArticles(), 1);
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(30)), 2u);
}

TEST_F(CustomXiTest, RangsEtNumerosDansLOrdreDeCreation) {
  for (uint32_t i = 1; i <= 6; ++i) FXi->AjouterArticle(ArticleXiEssai(i));
  ASSERT_TRUE(FXi->SupprimerArticle(2));
  ASSERT_TRUE(FXi->SupprimerArticle(5));
  // Ranks count the existing articles from 1. Without 2 and 5 the ranks 1 to 4 give 1, 3, 4 and 6,
  // and rank 5, past the last article, gives 0.
  const uint32_t numeros[] = {1, 3, 4, 6, 0};
  for (int32_t rang = 1; rang <= 5; ++rang) {
    EXPECT_EQ(FXi->NumeroDuRang(rang), numeros[rang - 1]) << "rank " << rang;
    if (numeros[rang - 1] != 0) {
      EXPECT_EQ(FXi->RangDuNumero(numeros[rang - 1]), rang);
    }
  }
  // Zero is the answer for no match in both directions: a deleted number has no rank, and rank 0
  // has no number.
  EXPECT_EQ(FXi->RangDuNumero(5), 0);
  EXPECT_EQ(FXi->NumeroDuRang(0), 0u);
  // Beyond eight free numbers the rank is found by halving.
  for (uint32_t i = 7; i <= 40; ++i) FXi->AjouterArticle(ArticleXiEssai(i));
  // The 34 adds above first refill 2 and 5, then go on from 7 to 38, so the table has no gap here.
  // Deleting the even numbers from 8 to 30 frees twelve, enough to pass the limit of eight.
  for (uint32_t n = 8; n <= 30; n += 2) ASSERT_TRUE(FXi->SupprimerArticle(n));
  const TNumerosArticles existants = FXi->GetNumeros();
  for (std::size_t i = 0; i < existants.size(); ++i) {
    EXPECT_EQ(FXi->NumeroDuRang(static_cast<int32_t>(i + 1)), existants[i]);
    EXPECT_EQ(FXi->RangDuNumero(existants[i]), static_cast<int32_t>(i + 1));
  }
}

TEST_F(CustomXiTest, ModesDeRechercheDUnNumeroSansArticle) {
  FXi->AjouterArticle(ArticleXiEssai(10, u"dix"));
  // The number just after the last one of the extent: with one article and a base of 0, that is 2.
  const uint32_t absent = FXi->GetNumeroBase() + static_cast<uint32_t>(FXi->Etendue()) + 1;
  EXPECT_EQ(FXi->GetArticle(absent, cModeArticleNil), nullptr);
  // Both default modes answer with the table's own default article, so the caller gets a pointer
  // it can read but that belongs to no number.
  EXPECT_EQ(FXi->GetArticle(absent, cModeArticleDefaut), FXi->GetArticleDefaut());
  EXPECT_EQ(FXi->GetArticle(absent, cModeArticleDefautBis), FXi->GetArticleDefaut());
  test::AttendreException<EExceptionArticleInexistant>([&] { FXi->GetArticle(absent, cModeArticleException); },
                                                       [&](const EExceptionArticleInexistant& AE) {
                                                         EXPECT_EQ(AE.Message(), u"Article inexistant");
                                                         EXPECT_EQ(AE.GetTable(), FXi.get());
                                                         EXPECT_EQ(AE.GetNumero(), absent);
                                                       });
  // The debug option puts the table's class name in front of the same message. It is read when the
  // exception is raised, since the table already existed when the option changed.
  OptionsLibrairies().debug = true;
  test::AttendreException<EExceptionArticleInexistant>([&] { FXi->GetArticle(absent, cModeArticleException); },
                                                       u"TXiEssai Article inexistant");
  test::AttendreException<EExceptionArticleInexistant>([&] { FXi->LireArticle(0); }, u"TXiEssai Article inexistant");

  // Filled beforehand so that the failed read can be seen to blank both fields. With a destination
  // given, number 0 returns false, where the call without one raises.
  TypeXiEssai lu{77, u"reste"};
  EXPECT_FALSE(FXi->LireArticle(0, &lu));
  EXPECT_EQ(lu.Code, 0u);
  EXPECT_EQ(lu.Nom, u"");
  EXPECT_FALSE(FXi->EssayerLireArticle(absent, lu));
  EXPECT_TRUE(FXi->EssayerLireArticle(1, lu));
  EXPECT_EQ(lu.Nom, u"dix");

  TypeXiEssai* pointeur = nullptr;
  EXPECT_FALSE(FXi->TrouverArticle(absent, pointeur));
  EXPECT_EQ(pointeur, nullptr);
  ASSERT_TRUE(FXi->TrouverArticle(1, pointeur));
  EXPECT_EQ(pointeur, FXi->PointeurArticle(1));
  // The pointer leads to the contents held by the table, which is how the table can go back from
  // it to the article number.
  EXPECT_EQ(FXi->NumeroDeContenu(pointeur), 1u);
  EXPECT_EQ(FXi->PointeurArticle(absent, cModeArticleNil), nullptr);
}

TEST_F(CustomXiTest, DecalageDesNumerosParTable) {
  struct Cas {
    TypeOptionDecalage Option;
    uint32_t Premier;
    uint32_t Second;
  };
  // With the fixed offset each new table starts 1000 further on: the first article of the first
  // table is 11001, that of the second 12001. Without offset both tables start at 1, so a number
  // alone does not tell the table.
  for (const Cas& cas : {Cas{cDecalageFixe, 11001, 12001}, Cas{cDecalageAucun, 1, 1}}) {
    OptionsLibrairies().xi.decalagenumeros = cas.Option;
    // The offset is chosen per table from state shared by the class. It is reset after the option
    // is set and before the tables are created, so that the first one gets the first offset.
    TCustomXi::ReinitialiserDecalageNumeros();
    auto premiere = CreerPossede<TXiEssai>();
    auto seconde = CreerPossede<TXiEssai>();
    EXPECT_EQ(premiere->AjouterArticle(ArticleXiEssai(1)), cas.Premier);
    EXPECT_EQ(seconde->AjouterArticle(ArticleXiEssai(1)), cas.Second);
    EXPECT_TRUE(premiere->ArticleExiste(cas.Premier));
    EXPECT_FALSE(premiere->ArticleExiste(cas.Premier - 1));
  }
  OptionsLibrairies().xi.decalagenumeros = cDecalageAleatoire;
  TCustomXi::ReinitialiserDecalageNumeros();
  auto aleatoire = CreerPossede<TXiEssai>();
  const uint32_t base = aleatoire->GetNumeroBase();
  // A random base is still a whole multiple of 1000, between 11000 and 109000, so the first
  // article gets a number ending in 001.
  EXPECT_EQ(base % 1000, 0u);
  EXPECT_GE(base, 11000u);
  EXPECT_LE(base, 10000u + 98u * 1000u + 1000u);
}

// Refuses what it is told to and notes what the table told it.
class THookEssaiRefus : public THookXi {
  ORV_CLASSE(THookEssaiRefus, THookXi)
public:
  using THookXi::THookXi;

  // The flags start false: a new hook accepts everything until a test sets one, and the test must
  // clear it again before the next call that has to pass.
  bool FRefuserAjout = false;
  bool FRefuserModification = false;
  bool FRefuserSuppression = false;
  std::vector<String> FAppels;

  // The question is noted before the answer is given, so a refused add leaves its AccepteAjout
  // line but no ApresAjout line.
  bool AccepteAjout(uint32_t ANumero, const void*) override {
    FAppels.push_back(u"AccepteAjout " + UIntToStr(ANumero));
    return !FRefuserAjout;
  }
  void ApresAjout(uint32_t ANumero) override { FAppels.push_back(u"ApresAjout " + UIntToStr(ANumero)); }
  bool AccepteModification(uint32_t, const void*, const void*) override { return !FRefuserModification; }
  bool AccepteSuppression(const TNumerosArticles&) override { return !FRefuserSuppression; }
  // The contents are still readable when the deletion is announced.
  void AvantSuppression(const TNumerosArticles& ANumeros) override {
    for (uint32_t n : ANumeros) {
      FAppels.push_back(u"AvantSuppression " + static_cast<const TypeXiEssai*>(GetXi()->ContenuSansControle(n))->Nom);
    }
  }
  void ApresSuppression(const TNumerosArticles& ANumeros) override {
    FAppels.push_back(u"ApresSuppression " + UIntToStr(ANumeros.size()));
  }
  // The hook keeps nothing to undo, so it hands out no transaction object and the two calls below
  // do nothing.
  std::unique_ptr<TObject> InitTrans() override { return nullptr; }
  void Rollback(TObject*) override {}
  void Commit(TObject*) override {}
};

TEST_F(CustomXiTest, UnHookQuiRefuseLaisseLaTableIntacte) {
  // The table takes ownership of both hooks, and the raw pointers serve only to look at them while
  // it lives. The first one keeps accepting, which lets the test see whether it is asked before
  // the second one refuses.
  auto* accepte = static_cast<THookEssaiRefus*>(FXi->AjouterHook(std::make_unique<THookEssaiRefus>(FXi.get())));
  auto* hook = static_cast<THookEssaiRefus*>(FXi->AjouterHook(std::make_unique<THookEssaiRefus>(FXi.get())));
  ASSERT_EQ(FXi->AjouterArticle(ArticleXiEssai(10, u"a")), 1u);
  ASSERT_EQ(FXi->AjouterArticle(ArticleXiEssai(20, u"b")), 2u);
  EXPECT_EQ(hook->FAppels, (std::vector<String>{u"AccepteAjout 1", u"ApresAjout 1", u"AccepteAjout 2", u"ApresAjout 2"}));

  hook->FRefuserAjout = true;
  // A refused add returns 0, which is no article number. The number 3 was already proposed to the
  // hooks but is not used up: the next accepted add gets it.
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(30)), 0u);
  EXPECT_EQ(FXi->NombreArticles(), 2);
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiAjoutRefuse);
  EXPECT_EQ(FXi->GetHookRefusant(), hook);
  EXPECT_EQ(accepte->FAppels.back(), u"AccepteAjout 3") << "the hooks before the refusing one were asked";
  EXPECT_EQ(hook->ToString(), u"THookEssaiRefus");
  hook->FRefuserAjout = false;
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(30, u"c")), 3u);
  EXPECT_EQ(FXi->GetHookRefusant(), nullptr);

  hook->FRefuserModification = true;
  EXPECT_FALSE(FXi->ModifierArticle(1, ArticleXiEssai(11, u"x")));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiModificationRefusee);
  EXPECT_EQ(FXi->GetHookRefusant(), hook);
  EXPECT_EQ(FXi->LireArticle(1).Nom, u"a");
  // The hook would still refuse, but number 99 does not exist: that error wins and no hook is
  // named as refusing, so the refusal of the previous call has been cleared.
  EXPECT_FALSE(FXi->ModifierArticle(99, ArticleXiEssai(11)));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiModificationInexistant);
  EXPECT_EQ(FXi->GetHookRefusant(), nullptr);
  hook->FRefuserModification = false;
  EXPECT_TRUE(FXi->ModifierArticle(1, ArticleXiEssai(11, u"x")));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiAucune);
  EXPECT_EQ(FXi->LireArticle(1).Nom, u"x");

  hook->FRefuserSuppression = true;
  EXPECT_FALSE(FXi->SupprimerArticles({1, 3}));
  EXPECT_EQ(FXi->GetDerniereErreur(), cErreurXiModificationRefusee);
  EXPECT_EQ(FXi->GetHookRefusant(), hook);
  EXPECT_EQ(FXi->GetNumeros(), (TNumerosArticles{1, 2, 3}));
  hook->FRefuserSuppression = false;
  // Drops the lines left by the adds, so that only the calls made for the deletion are compared.
  hook->FAppels.clear();
  EXPECT_TRUE(FXi->SupprimerArticles({3, 1}));
  // The announcements follow the order of the request, 3 then 1. Article 1 reads x since its
  // modification, and one closing call covers both deletions.
  EXPECT_EQ(hook->FAppels, (std::vector<String>{u"AvantSuppression c", u"AvantSuppression x", u"ApresSuppression 2"}));
  EXPECT_EQ(FXi->GetNumeros(), (TNumerosArticles{2}));
}

TEST_F(CustomXiTest, TriDesNumerosStableParNumero) {
  for (uint32_t code : {20u, 10u, 20u, 10u}) FXi->AjouterArticle(ArticleXiEssai(code));
  // Articles 1 to 4 have the codes 20, 10, 20 and 10. The request is out of order, names 3 twice
  // and includes the unknown 99.
  const TNumerosArticles demandes{4, 3, 99, 2, 1, 3};
  // Code 10 gives 2 and 4, code 20 gives 1, 3 and 3. Equal codes are ordered by number, not by
  // place in the request, where 4 came before 2. The last argument decides whether the second 3 is
  // dropped.
  EXPECT_EQ(FXi->TrierNumeros(demandes, nullptr, test::ComparerCodesXiEssai, false), (TNumerosArticles{2, 4, 1, 3, 3}));
  EXPECT_EQ(FXi->TrierNumeros(demandes, nullptr, test::ComparerCodesXiEssai, true), (TNumerosArticles{2, 4, 1, 3}));
  const TFiltreArticleXi sauf4 = [](uint32_t AN, const void*) { return AN != 4; };
  EXPECT_EQ(FXi->TrierNumeros(demandes, sauf4, test::ComparerCodesXiEssai, true), (TNumerosArticles{2, 1, 3}));
  // Filtering alone removes 99 and nothing else: the request keeps its order and its duplicate.
  EXPECT_EQ(FXi->FiltrerNumerosExistants(demandes), (TNumerosArticles{4, 3, 2, 1, 3}));
}

TEST_F(CustomXiTest, ParcoursDesNumerosQuiSupprimeEnChemin) {
  // The long name puts each text on the heap, so a walk that went on reading a deleted article
  // would be reading freed memory.
  for (uint32_t i = 1; i <= 5; ++i) FXi->AjouterArticle(ArticleXiEssai(i, u"une chaîne assez longue pour le tas"));
  ASSERT_TRUE(FXi->SupprimerArticle(2));
  std::vector<uint32_t> vus;
  for (uint32_t n : FXi->Numeros()) {
    vus.push_back(n);
    // The current article goes, and so does one ahead of the walk.
    ASSERT_TRUE(FXi->SupprimerArticle(n));
    // The walk must look for the next number from the table as it is now. It starts at 1, skips 2,
    // deletes 3 and 4 together, and so goes straight on to 5.
    if (n == 3) {
      ASSERT_TRUE(FXi->SupprimerArticle(4));
    }
  }
  EXPECT_EQ(vus, (std::vector<uint32_t>{1, 3, 5}));
  EXPECT_EQ(FXi->NombreArticles(), 0);
  EXPECT_EQ(FXi->Etendue(), 0);
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(1)), 1u);
  std::vector<uint32_t> vide;
  // A walk without a table is an empty one, so callers need no null test of their own.
  for (uint32_t n : TypeNumerosXi(nullptr)) vide.push_back(n);
  EXPECT_TRUE(vide.empty());
}

TEST_F(CustomXiTest, ViderRepartDuPremierNumero) {
  for (uint32_t i = 1; i <= 3; ++i) FXi->AjouterArticle(ArticleXiEssai(i, u"un nom qui ne tient pas dans la chaîne"));
  // Leaves a gap, so that the add after Vider can tell a real restart, which gives 1, from the
  // reuse of the free number 2.
  FXi->SupprimerArticle(2);
  FXi->Vider();
  EXPECT_EQ(FXi->NombreArticles(), 0);
  EXPECT_FALSE(FXi->ArticleExiste(1));
  EXPECT_EQ(FXi->AjouterArticle(ArticleXiEssai(9)), 1u);
  EXPECT_EQ(FXi->LireArticle(1).Code, 9u);
}

TEST_F(CustomXiTest, NiveauxDeTransactionSansChangement) {
  // Neither closing call is accepted without an open level: Commit is tried before InitTrans,
  // Rollback once the single level has been closed.
  test::AttendreException([&] { FXi->Commit(); }, RS_AucuneTransactionOuverte);
  FXi->InitTrans();
  EXPECT_EQ(FXi->GetNbTransactionsEnAttente(), 1);
  FXi->Rollback();
  EXPECT_EQ(FXi->GetNbTransactionsEnAttente(), 0);
  test::AttendreException([&] { FXi->Rollback(); }, RS_AucuneTransactionOuverte);
}

TEST(CustomXiChampsTest, VerificationDesPremiersChampsEnumeres) {
  auto xi = CreerPossede<test::TXiPlat>();
  const std::vector<TInfoChamp*> champs = xi->GetInfosChamps().GetListeChamps();
  ASSERT_EQ(champs.size(), 3u);
  test::TypeXiPlat article{1, -1, test::geXiDeux};
  EXPECT_TRUE(xi->VerifierValeursChamps(&article, champs, -1));
  // The value 5 is not accepted for Genre, the third field. A limit of -1 checks the whole list
  // and finds it, while a limit of 2 stops before reaching it.
  article.Genre = static_cast<test::TypeGenreXiEssai>(5);
  EXPECT_FALSE(xi->VerifierValeursChamps(&article, champs, -1));
  EXPECT_TRUE(xi->VerifierValeursChamps(&article, champs, 2)) << "only the first two fields are checked";
}

}  // namespace
}  // namespace orv
