/*
 * Checks the tree of import fields: finding a field by its path, deciding which mandatory values
 * are missing, and grafting a copied group. Each test builds a small tree from composite and
 * simple fields, writes values straight into the leaves, then runs a check with a recorder as its
 * handler. The recorder keeps the reports in the order they arrive, so the tests can compare
 * codes, senders and lists of missing paths one by one.
 */
#include <gtest/gtest.h>

#include "import_export/moteur/ImportExportGenerique.h"
#include "import_export/moteur/tests/EssaisMoteur.h"

namespace orv {
namespace {

using essai::Champs;
using essai::Composite;
using essai::Enregistreur;
using essai::Simple;
using essai::TChampTexte;

// The cast is unchecked, so AChamp must really be a TChampTexte; the callers here pass only leaves
// built by Simple, never a composite. The value is stored directly, without going through the
// conversion of a source text.
void Renseigner(TChampImportExport* AChamp, const char16_t* AValeur) {
  static_cast<TChampTexte*>(AChamp)->FValeur = AValeur;
}

// Nom and nom differ only by case, so a lookup that ignores case matches both and has to return
// the second. An empty path gives the field itself, and a name missing at the end or in the middle
// of the path gives nullptr.
TEST(ChampImportExport, PathsJoinNamesAndSubFieldsAreFoundWithoutCaseTheLastWinning) {
  auto famille =
      Composite(u"Famille", false,
                Champs(Composite(u"Responsable", false, Champs(Simple(u"Nom", false), Simple(u"nom", false))),
                       Simple(u"Adresse", false)));
  TChampImportExport* responsable = famille->GetListeSousChamps()[0];
  TChampImportExport* second = responsable->GetListeSousChamps()[1];
  // A full path starts with the root's own name, whereas GetSousChamp takes a path relative to the
  // field it is called on, so Famille does not appear in the lookups below.
  EXPECT_EQ(second->GetPath(), u"Famille~Responsable~nom");
  EXPECT_EQ(famille->GetSousChamp(u"responsable~NOM"), second);
  EXPECT_EQ(famille->GetSousChamp(u""), famille.get());
  EXPECT_EQ(famille->GetSousChamp(u"Responsable~Prenom"), nullptr);
  EXPECT_EQ(famille->GetSousChamp(u"Absent~Nom"), nullptr);
  EXPECT_EQ(second->FPereComposite, responsable);
}

// Neither CAS nor Login is mandatory on its own, so no single field can be blamed when both are
// empty: the composite itself is the sender. A value in Login alone is then enough.
TEST(ChampImportExport, AMandatoryCompositeOfAlternativesPassesOnceOneHasAValue) {
  auto composite = Composite(u"Identite", true, Champs(Simple(u"CAS", false), Simple(u"Login", false)));
  Enregistreur enregistreur;
  EXPECT_FALSE(composite->ObligationsValeursValidees(enregistreur.Handler()));
  ASSERT_EQ(enregistreur.Codes(), std::vector<int32_t>{CVIE_ChampObligatoireManquant});
  EXPECT_EQ(enregistreur.Signalements[0].Sender, composite.get());

  Renseigner(composite->GetListeSousChamps()[1], u"dupont");
  // The recorder accumulates, so it is emptied first; otherwise the report of the failed check
  // would still be there.
  enregistreur.Signalements.clear();
  EXPECT_TRUE(composite->ObligationsValeursValidees(enregistreur.Handler()));
  EXPECT_TRUE(enregistreur.Signalements.empty());
}

TEST(ChampImportExport, EachEmptyMandatorySubFieldIsReportedOnce) {
  auto composite =
      Composite(u"Responsable", true,
                Champs(Simple(u"Nom", true), Simple(u"Prenom", true), Simple(u"Civilite", false),
                       Composite(u"Telephone", true, Champs(Simple(u"Numero", true), Simple(u"Indicatif", true)))));
  Enregistreur enregistreur;
  EXPECT_FALSE(composite->ObligationsValeursValidees(enregistreur.Handler()));
  const auto sous = composite->GetListeSousChamps();
  // Nom, Prenom and Telephone give one report each. Civilite, at index 2, is optional and gives
  // none, which is why the senders jump from sous[1] to sous[3].
  ASSERT_EQ(enregistreur.Signalements.size(), 3u);
  EXPECT_EQ(enregistreur.Signalements[0].Sender, sous[0]);
  EXPECT_EQ(enregistreur.Signalements[1].Sender, sous[1]);
  // The inner composite is reported as a whole, not its two fields again.
  EXPECT_EQ(enregistreur.Signalements[2].Sender, sous[3]);
  // Without a handler the result is the same.
  EXPECT_FALSE(composite->ObligationsValeursValidees(nullptr));
}

// A mandatory Numero counts only under a mandatory Telephone. Without a parent the two kinds
// differ: a mandatory simple field counts, a mandatory composite does not.
TEST(ChampImportExport, TheEffectiveMandatoryOfAFieldDependsOnItsParent) {
  auto optionnel = Composite(u"Telephone", false, Champs(Simple(u"Numero", true)));
  auto obligatoire = Composite(u"Telephone", true, Champs(Simple(u"Numero", true)));
  EXPECT_FALSE(optionnel->GetListeSousChamps()[0]->EstObligatoireEffectif());
  EXPECT_TRUE(obligatoire->GetListeSousChamps()[0]->EstObligatoireEffectif());
  EXPECT_TRUE(Simple(u"Nom", true)->EstObligatoireEffectif());
  EXPECT_FALSE(obligatoire->EstObligatoireEffectif());
}

// One row of the dependency table. Construire puts the tree in the caller's pointer, which must
// outlive the raw field it returns. Listes runs parallel to Codes: entry i holds the paths
// expected with report i, empty when that report carries none.
struct CasDependances {
  const char* Nom;
  // Builds the tree, fills it and gives the field to check.
  std::function<TChampImportExport*(std::unique_ptr<TChampImportExport>&)> Construire;
  bool Resultat;
  std::vector<int32_t> Codes;
  std::vector<std::vector<String>> Listes;
};

TEST(ChampImportExport, DependencyChecksReportInTheirOrder) {
  const std::vector<CasDependances> cas = {
      {"empty alternative of a mandatory composite",
       [](std::unique_ptr<TChampImportExport>& AArbre) {
         // X is optional, but P is mandatory and wholly empty, so checking X reports the empty
         // composite and then the missing mandatory value.
         AArbre = Composite(u"P", true, Champs(Simple(u"X", false), Simple(u"Y", false)));
         return AArbre->GetListeSousChamps()[0];
       },
       false,
       {CVIE_ObligatoireCompositeVide, CVIE_ChampObligatoireManquant},
       {{}, {}}},
      {"filled alternative",
       [](std::unique_ptr<TChampImportExport>& AArbre) {
         // The field checked is X, still empty; the value in Y satisfies P for both.
         AArbre = Composite(u"P", true, Champs(Simple(u"X", false), Simple(u"Y", false)));
         Renseigner(AArbre->GetListeSousChamps()[1], u"y");
         return AArbre->GetListeSousChamps()[0];
       },
       true,
       {},
       {}},
      {"filled field of an optional group missing its mandatory one",
       [](std::unique_ptr<TChampImportExport>& AArbre) {
         // P is optional, but a value in S means the group is being used, so its mandatory M
         // becomes necessary and P~M is listed.
         AArbre = Composite(u"P", false, Champs(Simple(u"M", true), Simple(u"S", false)));
         Renseigner(AArbre->GetListeSousChamps()[1], u"s");
         return AArbre->GetListeSousChamps()[1];
       },
       false,
       {CVIE_CompositeIncomplet},
       {{u"P~M"}}},
      {"the missing paths grow over the ancestors",
       [](std::unique_ptr<TChampImportExport>& AArbre) {
         // S is filled, so Q lacks M and the first list is G~Q~M. One level up, G keeps that path
         // and adds its own missing ones, G~Q~M again and G~Z, so the repeated path is expected.
         // The final report carries no list.
         AArbre = Composite(
             u"G", true,
             Champs(Composite(u"Q", true, Champs(Simple(u"M", true), Simple(u"S", false))), Simple(u"Z", true)));
         TChampImportExport* s = AArbre->GetSousChamp(u"Q~S");
         Renseigner(s, u"s");
         return s;
       },
       false,
       {CVIE_CompositeIncomplet, CVIE_CompositeIncomplet, CVIE_ChampObligatoireManquant},
       {{u"G~Q~M"}, {u"G~Q~M", u"G~Q~M", u"G~Z"}, {}}},
      {"empty mandatory field of a mandatory group",
       [](std::unique_ptr<TChampImportExport>& AArbre) {
         // Unlike the first row, P has a mandatory sub-field, and it is the one checked; the two
         // codes are nevertheless the same.
         AArbre = Composite(u"P", true, Champs(Simple(u"M", true), Simple(u"S", false)));
         return AArbre->GetListeSousChamps()[0];
       },
       false,
       {CVIE_ObligatoireCompositeVide, CVIE_ChampObligatoireManquant},
       {{}, {}}},
      {"empty optional field of a group",
       [](std::unique_ptr<TChampImportExport>& AArbre) {
         // The same tree as above, but S is both empty and optional: nothing is reported for it,
         // although M is missing too.
         AArbre = Composite(u"P", true, Champs(Simple(u"M", true), Simple(u"S", false)));
         return AArbre->GetListeSousChamps()[1];
       },
       true,
       {},
       {}},
  };
  for (const CasDependances& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Declared inside the loop and before champ, so each case has its own tree, alive until its
    // last expectation.
    std::unique_ptr<TChampImportExport> arbre;
    TChampImportExport* champ = c.Construire(arbre);
    Enregistreur enregistreur;
    // The 7 is a line number handed in so that the loop below can find it again in each report.
    EXPECT_EQ(champ->VerificationDependances(enregistreur.Handler(), 7), c.Resultat);
    EXPECT_EQ(enregistreur.Codes(), c.Codes);
    // Bounded by both sizes: a failed comparison of codes does not stop the test, and a missing
    // report must not be read past the end.
    for (size_t i = 0; i < c.Listes.size() && i < enregistreur.Signalements.size(); ++i) {
      EXPECT_EQ(enregistreur.Signalements[i].Liste, c.Listes[i]);
      EXPECT_EQ(enregistreur.Signalements[i].Sender, champ);
      EXPECT_EQ(enregistreur.Signalements[i].Ligne, 7);
    }
  }
}

TEST(ChampImportExport, AddingAFieldWithAParentGraftsItsParentOnlyWhenMissing) {
  auto arbre = Composite(u"Famille", false, Champs(Simple(u"Nom", false)));
  // A copy of a group holding a field: the group is grafted, once.
  auto groupe = Composite(u"Responsable 2", false, Champs(Simple(u"Nom", false)));
  TChampImportExport* nom = groupe->GetListeSousChamps()[0];
  // nom already has a parent, so the whole group is grafted, not the field alone. The assertion
  // leaves the test before release() if that fails, while groupe still owns its tree.
  ASSERT_TRUE(arbre->AddSousChamp(nom));
  // The tree owns the group from here on; keeping it in groupe too would destroy it twice.
  groupe.release();
  EXPECT_EQ(arbre->GetSousChamp(u"Responsable 2~Nom"), nom);

  auto autre = Composite(u"Responsable 2", false, Champs(Simple(u"Prenom", false)));
  // A group of that name is already there, so nothing is grafted and autre keeps its tree. The
  // count stays at two: Nom and Responsable 2.
  EXPECT_FALSE(arbre->AddSousChamp(autre->GetListeSousChamps()[0]));
  EXPECT_EQ(arbre->GetListeSousChamps().size(), 2u);
}

}  // namespace
}  // namespace orv
