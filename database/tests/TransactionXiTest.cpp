// Transaction levels of one table: lazy opening, backups, created and deleted articles, nesting,
// and the base transaction that recovers from an inner one left open.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "database/tables/IndexComparaison.h"
#include "database/tables/TransactionBaseMemoire.h"
#include "database/tests/BaseTransEssai.h"
#include "database/tests/IndexEssais.h"
#include "database/tests/XiEssais.h"
#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::PersonneIndex;
using test::TypePersonneIndex;

// A table of three people (numbers 1, 2, 3) with a unique index on Code and a non-unique one on
// Nom.
struct TTableTransactionXi {
  // Members are initialised in this order: the indexes are declared on Xi, so Xi must exist before
  // them, and the constructor body then fills a table that is already indexed.
  test::TRestaurationOptionsXi Options;
  std::unique_ptr<test::TXiPersonnesIndex> Xi = CreerPossede<test::TXiPersonnesIndex>();
  TIndexComparaison<TypePersonneIndex>* ParCode = Xi->DeclarerIndex(true, {u"Code"});
  TIndexComparaison<TypePersonneIndex>* ParNom = Xi->DeclarerIndex(false, {u"Nom"});

  TTableTransactionXi() {
    // The names are out of step with the codes, so the two indexes differ: 1 2 3 by code, 2 1 3 by
    // name.
    Xi->AjouterArticle(PersonneIndex(10, u"b"));
    Xi->AjouterArticle(PersonneIndex(20, u"a"));
    Xi->AjouterArticle(PersonneIndex(30, u"c"));
  }

  // Everything a rollback must restore, as one text.
  String Etat() const {
    // The table as built gives "1=10b 2=20a 3=30c | libres | code 1 2 3 | nom 2 1 3 | prochain 4".
    // Comparing this text before and after covers contents, free numbers, both index orders and
    // the next number at once.
    String texte;
    for (uint32_t numero : Xi->Numeros()) {
      const TypePersonneIndex p = Xi->LireArticle(numero);
      texte += UIntToStr(numero) + u"=" + UIntToStr(p.Code) + p.Nom + u" ";
    }
    texte += u"| libres";
    const TEnsemble_Transactionnel& libres = Xi->GetNumerosLibres();
    for (int32_t i = 0; i < libres.Count(); ++i) texte += u" " + UIntToStr(libres[i]);
    texte += u" | code";
    for (uint32_t numero : ParCode->Numeros()) texte += u" " + UIntToStr(numero);
    texte += u" | nom";
    for (uint32_t numero : ParNom->Numeros()) texte += u" " + UIntToStr(numero);
    return texte + u" | prochain " + UIntToStr(Xi->ProchainNumero());
  }
  // Both conditions are needed: an opening not yet followed by a change has no level but is
  // pending, and a level that has taken up its openings may leave none pending.
  bool SansNiveau() const { return Xi->GetInfosTransaction() == nullptr && Xi->GetNbTransactionsEnAttente() == 0; }
};

struct TypeCasTransactionXi {
  const char* Nom;
  std::function<void(TTableTransactionXi&)> Jouer;
};

// Each case receives a fresh table. An ASSERT that fails in a case leaves that function only, so
// the following cases still run.
const std::vector<TypeCasTransactionXi> kCasTransactionXi = {
    {"un ajout annulé rend son numéro au suivant",
     [](TTableTransactionXi& AT) {
       // Number 2 is freed beforehand so that the two additions take different paths: the first
       // reuses 2, the second extends the table to 4. The rollback must make 2 free again and
       // withdraw 4.
       AT.Xi->SupprimerArticle(2);
       const String avant = AT.Etat();
       AT.Xi->InitTrans();
       EXPECT_EQ(AT.Xi->GetInfosTransaction(), nullptr) << "an opening alone materialises nothing";
       EXPECT_EQ(AT.Xi->AjouterArticle(PersonneIndex(40, u"d")), 2u);
       EXPECT_EQ(AT.Xi->AjouterArticle(PersonneIndex(50, u"e")), 4u);
       ASSERT_NE(AT.Xi->GetInfosTransaction(), nullptr);
       // The first level has code 4 and one nested in it has code 8. An article's mark is the code
       // of its level plus 1 when created there or plus 2 when modified there.
       EXPECT_EQ(AT.Xi->GetInfosTransaction()->Code(), 4);
       AT.Xi->Rollback();
       EXPECT_EQ(AT.Etat(), avant);
       EXPECT_TRUE(AT.SansNiveau());
       EXPECT_EQ(AT.Xi->AjouterArticle(PersonneIndex(60, u"f")), 2u);
     }},
    {"deux modifications annulées rendent le premier contenu",
     [](TTableTransactionXi& AT) {
       const String avant = AT.Etat();
       AT.Xi->InitTrans();
       EXPECT_TRUE(AT.Xi->ModifierArticle(1, PersonneIndex(11, u"z")));
       // The second change in the same level adds no backup, so the rollback returns to 10b and
       // not to the intermediate 11z.
       EXPECT_TRUE(AT.Xi->ModifierArticle(1, PersonneIndex(12, u"0")));
       ASSERT_NE(AT.Xi->GetInfosTransaction(), nullptr);
       EXPECT_EQ(AT.Xi->GetInfosTransaction()->Backups().size(), 1u) << "one backup per article and level";
       EXPECT_EQ(AT.Xi->GetArticle(1, cModeArticleException)->FMarqueTransaction, 4 + 2);
       AT.Xi->Rollback();
       EXPECT_EQ(AT.Etat(), avant);
       EXPECT_EQ(AT.Xi->GetArticle(1, cModeArticleException)->FMarqueTransaction, 0);
     }},
    {"niveau interne annulé puis externe validé",
     [](TTableTransactionXi& AT) {
       AT.Xi->InitTrans();
       AT.Xi->ModifierArticle(1, PersonneIndex(11, u"A"));
       AT.Xi->InitTrans();
       AT.Xi->ModifierArticle(2, PersonneIndex(21, u"B"));
       AT.Xi->AjouterArticle(PersonneIndex(40, u"C"));
       ASSERT_NE(AT.Xi->GetInfosTransaction(), nullptr);
       EXPECT_EQ(AT.Xi->GetInfosTransaction()->Code(), 8);
       // Only the inner level is undone: article 2 returns to 20a and the new article 4
       // disappears, while the change of article 1 stays in the level of code 4.
       AT.Xi->Rollback();
       ASSERT_NE(AT.Xi->GetInfosTransaction(), nullptr);
       EXPECT_EQ(AT.Xi->GetInfosTransaction()->Code(), 4);
       AT.Xi->Commit();
       // Article 1 is now named A instead of b, so it comes first by name, and the withdrawn
       // number 4 is again the next one.
       EXPECT_EQ(AT.Etat(), u"1=11A 2=20a 3=30c | libres | code 1 2 3 | nom 1 2 3 | prochain 4");
       EXPECT_TRUE(AT.SansNiveau());
     }},
    {"deux ouvertures partagent le niveau du changement",
     [](TTableTransactionXi& AT) {
       const String avant = AT.Etat();
       // No change separates the two openings, so the deletion that follows creates a single level
       // for both. The commit closes one opening and must leave that level in place for the
       // rollback of the other.
       AT.Xi->InitTrans();
       AT.Xi->InitTrans();
       AT.Xi->SupprimerArticle(3);
       AT.Xi->ModifierArticle(1, PersonneIndex(11, u"x"));
       AT.Xi->Commit();
       ASSERT_NE(AT.Xi->GetInfosTransaction(), nullptr) << "the inner opening closed into the shared level";
       AT.Xi->Rollback();
       EXPECT_EQ(AT.Etat(), avant);
       EXPECT_TRUE(AT.SansNiveau());
     }},
    {"une suppression annulée revient sans avoir été libérée",
     [](TTableTransactionXi& AT) {
       const String avant = AT.Etat();
       // The address is kept to tell a restored object from a copy with equal content.
       const TypePersonneIndex* contenu = AT.Xi->PointeurArticle(2);
       AT.Xi->InitTrans();
       ASSERT_TRUE(AT.Xi->SupprimerArticle(2));
       // Rank 0 means the number is absent from the index; ranks start at 1, which is why article
       // 2 is back at rank 2 by code after the rollback.
       EXPECT_EQ(AT.ParNom->RangDuNumero(2), 0);
       EXPECT_EQ(AT.Xi->GetInfosTransaction()->Supprimes().size(), 1u);
       AT.Xi->Rollback();
       EXPECT_EQ(AT.Etat(), avant);
       EXPECT_EQ(AT.Xi->PointeurArticle(2), contenu) << "the same object is back in its slot";
       EXPECT_EQ(AT.ParCode->RangDuNumero(2), 2);
     }},
    {"créé puis supprimé dans le niveau : rendu aussitôt, une seule fois",
     [](TTableTransactionXi& AT) {
       const String avant = AT.Etat();
       AT.Xi->InitTrans();
       const uint32_t n = AT.Xi->AjouterArticle(PersonneIndex(40, u"un nom assez long pour le tas"));
       const TypePersonneIndex* objet = AT.Xi->PointeurArticle(n);
       AT.Xi->SupprimerArticle(n);
       // An article created and deleted in the same level leaves neither list with an entry, as
       // there is nothing for the rollback to undo.
       EXPECT_TRUE(AT.Xi->GetInfosTransaction()->Crees().empty());
       EXPECT_TRUE(AT.Xi->GetInfosTransaction()->Supprimes().empty());
       const uint32_t m = AT.Xi->AjouterArticle(PersonneIndex(50, u"e"));
       EXPECT_EQ(AT.Xi->PointeurArticle(m), objet) << "the object went back to the allocator at once";
       AT.Xi->Rollback();
       EXPECT_EQ(AT.Etat(), avant);
       // Released twice, the object would be handed out twice.
       const uint32_t a = AT.Xi->AjouterArticle(PersonneIndex(60, u"f"));
       const uint32_t b = AT.Xi->AjouterArticle(PersonneIndex(70, u"g"));
       EXPECT_NE(AT.Xi->PointeurArticle(a), AT.Xi->PointeurArticle(b));
       EXPECT_EQ(AT.Xi->LireArticle(a).Code, 60u);
     }},
    {"validation externe avec une transaction interne ouverte",
     [](TTableTransactionXi& AT) {
       const String avant = AT.Etat();
       // The base is built on a function that opens levels on this one table. It captures AT by
       // reference, which holds because the base does not outlive the case.
       auto base = CreerPossede<test::TBaseTransEssai>(
           [&AT](TypeTransactionBaseXi& ANiveaux) { ANiveaux.Demarrer({AT.Xi.get()}, nullptr); });
       Ref<ITransactionBase> externe = base->Demarrer();
       AT.Xi->ModifierArticle(1, PersonneIndex(11, u"A"));
       Ref<ITransactionBase> interne = base->Demarrer();
       EXPECT_EQ(interne->Niveau(), 1);
       AT.Xi->ModifierArticle(2, PersonneIndex(21, u"B"));
       // Debug output is switched on and captured just before the close and switched off just
       // after, so the other cases run without it.
       FixerSortieDebogueur(true);
       testing::internal::CaptureStderr();
       // A commit is asked for, but with the inner transaction still open it ends as a rollback of
       // both: article 1 returns to 10b in spite of the commit.
       test::AttendreException([&] { externe->Commit(); }, u"GestionOubliFinTransaction");
       const std::string trace = testing::internal::GetCapturedStderr();
       FixerSortieDebogueur(false);
       EXPECT_NE(trace.find("oubli de fermeture de commit ou rollback transaction "), std::string::npos) << trace;
       EXPECT_EQ(AT.Etat(), avant) << "both transactions rolled back";
       EXPECT_TRUE(AT.SansNiveau());
       EXPECT_FALSE(base->FCourante);
     }},
    {"fermer sans niveau ouvert lève l'erreur interne",
     [](TTableTransactionXi& AT) {
       // One complete opening and close comes first, so the errors below are raised by a table
       // that has already used a level.
       AT.Xi->InitTrans();
       AT.Xi->ModifierArticle(1, PersonneIndex(11, u"A"));
       AT.Xi->Commit();
       EXPECT_TRUE(AT.SansNiveau());
       // With no opening left, both closes must raise and leave the table alone: the code
       // committed above is still 11.
       test::AttendreException([&] { AT.Xi->Commit(); }, RS_AucuneTransactionOuverte);
       test::AttendreException([&] { AT.Xi->Rollback(); }, RS_AucuneTransactionOuverte);
       EXPECT_EQ(AT.Xi->LireArticle(1).Code, 11u);
     }},
};

TEST(TransactionXiTest, CasDesNiveauxDUneTable) {
  for (const TypeCasTransactionXi& cas : kCasTransactionXi) {
    SCOPED_TRACE(cas.Nom);
    TTableTransactionXi table;
    cas.Jouer(table);
  }
}

// Marks of the articles as levels commit into each other, and backups that move outwards.
TEST(TransactionXiTest, MarquesEtSauvegardesRemontentAuNiveauEnglobant) {
  TTableTransactionXi t;
  t.Xi->InitTrans();
  t.Xi->ModifierArticle(1, PersonneIndex(11, u"A"));  // backup in level 4
  t.Xi->InitTrans();
  t.Xi->ModifierArticle(1, PersonneIndex(12, u"A"));  // backup in level 8, dropped at commit
  t.Xi->ModifierArticle(2, PersonneIndex(21, u"B"));  // backup in level 8, moves to level 4
  const uint32_t n = t.Xi->AjouterArticle(PersonneIndex(40, u"C"));
  t.Xi->SupprimerArticle(3);
  // The mark is 9, the code 8 of the inner level plus 1 for a creation. The commit below turns it
  // into 5 by moving the article to the level of code 4.
  EXPECT_EQ(t.Xi->GetArticle(n, cModeArticleException)->FMarqueTransaction, 8 + 1);
  t.Xi->Commit();
  const TInfosTransaction* niveau = t.Xi->GetInfosTransaction();
  ASSERT_NE(niveau, nullptr);
  // There is one backup for article 1 and one for article 2. For article 1 the one of the outer
  // level stays, since a rollback there must go back to 10b and not to 11A.
  EXPECT_EQ(niveau->Backups().size(), 2u);
  EXPECT_EQ(niveau->Crees().size(), 1u);
  EXPECT_EQ(niveau->Supprimes().size(), 1u);
  EXPECT_EQ(t.Xi->GetArticle(2, cModeArticleException)->FMarqueTransaction, 4 + 2);
  EXPECT_EQ(t.Xi->GetArticle(n, cModeArticleException)->FMarqueTransaction, 4 + 1);
  const String apres = t.Etat();
  t.Xi->InitTrans();
  // Emptying reaches articles that the enclosing level already marks as created or modified, so
  // the rollback must bring back that intermediate state and not the one before the first opening.
  t.Xi->Vider();
  t.Xi->Rollback();
  EXPECT_EQ(t.Etat(), apres) << "emptying inside a level is undone too";
  t.Xi->Commit();
  // Closing the last level clears the mark of a modified article to 0, but an article created in
  // it keeps a mark of its own.
  EXPECT_EQ(t.Xi->GetArticle(n, cModeArticleException)->FMarqueTransaction, cMarqueCreationValidee);
  EXPECT_EQ(t.Xi->GetArticle(2, cModeArticleException)->FMarqueTransaction, 0);
  // Number 3 is free after the deletion and is served before the table grows, so the next number
  // is 3 and not 5.
  EXPECT_EQ(t.Etat(), u"1=12A 2=21B 4=40C | libres 3 | code 1 2 4 | nom 1 2 4 | prochain 3");
}

// Hooks keep a state object per materialised level and get it back when the level closes.
class THookEtatTransactionXi : public THookXi {
  ORV_CLASSE(THookEtatTransactionXi, THookXi)
public:
  using THookXi::THookXi;

  class TEtat : public TObject {
  public:
    explicit TEtat(int32_t AId) : FId(AId) {}
    int32_t FId;
  };

  // States are numbered from 1, so the sign in the journal can tell the closes apart: a commit
  // writes the number, a rollback its negative. Both casts rely on the table handing back the
  // object returned here.
  std::unique_ptr<TObject> InitTrans() override { return std::make_unique<TEtat>(++FOuvertures); }
  void Rollback(TObject* AEtat) override { FJournal.push_back(-static_cast<TEtat*>(AEtat)->FId); }
  void Commit(TObject* AEtat) override { FJournal.push_back(static_cast<TEtat*>(AEtat)->FId); }

  int32_t FOuvertures = 0;
  std::vector<int32_t> FJournal;
};

TEST(TransactionXiTest, EtatsDesHooksParNiveauMaterialise) {
  TTableTransactionXi t;
  // The table takes ownership of the hook. The pointer kept here is only for reading the counters
  // and is valid while the table lives.
  auto* hook =
      static_cast<THookEtatTransactionXi*>(t.Xi->AjouterHook(std::make_unique<THookEtatTransactionXi>(t.Xi.get())));
  t.Xi->InitTrans();
  t.Xi->InitTrans();  // closes without trace: never materialised on its own
  t.Xi->Commit();
  // The first change gives the outer opening its level and creates state 1. The change of article
  // 2 does the same for the second inner opening with state 2.
  t.Xi->ModifierArticle(1, PersonneIndex(11, u"A"));
  t.Xi->InitTrans();
  t.Xi->ModifierArticle(2, PersonneIndex(21, u"B"));
  t.Xi->Commit();
  t.Xi->Rollback();
  EXPECT_EQ(hook->FOuvertures, 2);
  // The inner commit gives back state 2, then the outer rollback gives back state 1 as -1. The
  // opening closed without a change appears nowhere.
  EXPECT_EQ(hook->FJournal, (std::vector<int32_t>{2, -1}));
  EXPECT_EQ(t.Xi->LireArticle(1).Code, 10u);
}

// A table destroyed with levels open rolls them back first (nothing leaks, nothing is freed twice).
TEST(TransactionXiTest, DestructionAvecNiveauxOuverts) {
  TTableTransactionXi t;
  t.Xi->InitTrans();
  // The two levels are left holding a deletion, a creation, a modification and an emptied table,
  // so the destruction has each kind of change to undo. The long names add string memory to
  // release.
  t.Xi->SupprimerArticle(1);
  t.Xi->AjouterArticle(PersonneIndex(40, u"un nom assez long pour le tas"));
  t.Xi->InitTrans();
  t.Xi->ModifierArticle(2, PersonneIndex(21, u"un autre nom assez long pour le tas"));
  t.Xi->Vider();
  // Destroying the table explicitly keeps this inside the test body, while t.Options still exists.
  // No assertion follows: the test passes if the destruction completes.
  t.Xi.reset();
}

}  // namespace
}  // namespace orv
