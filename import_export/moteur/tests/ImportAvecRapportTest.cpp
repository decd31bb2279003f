/*
 * Checks the French summary an import gives after a run: what was created or modified, then the
 * lines ignored and in error. A small import declares its message texts, the tests run it on a
 * source in memory, and GetTexteRapport turns the counters into text. Importer clears the counters
 * when it starts, so counts set by hand must come after it, while counts made during a run survive
 * even when an exception ends it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "import_export/moteur/ImportAvecRapport.h"
#include "import_export/moteur/tests/EssaisMoteur.h"

namespace orv {
namespace {

// Singular texts are used for a count of 1; the plural ones receive the number through %d. They
// have static storage because the declaration below takes their addresses.
constexpr StringView kUtilisateurCree = u"Un utilisateur a été créé";
constexpr StringView kUtilisateursCrees = u"%d utilisateurs ont été créés";
constexpr StringView kUtilisateurModifie = u"Un utilisateur a été modifié";
constexpr StringView kUtilisateursModifies = u"%d utilisateurs ont été modifiés";
constexpr StringView kFamilleCreee = u"Une famille a été ajouté";
constexpr StringView kFamillesCreees = u"%d familles ont été ajoutées";

class TImportRapportEssai : public TImportAvecRapport {
  ORV_CLASSE(TImportRapportEssai, TImportAvecRapport)
public:
  TImportRapportEssai() : TImportAvecRapport(nullptr, {}, {}) {}
  // Familles has no texts for modifications, which lets a test count something the report cannot
  // word.
  void DeclarerChamps() override {
    DeclarerMessages(
        {{u"Utilisateurs", &kUtilisateurCree, &kUtilisateursCrees, &kUtilisateurModifie, &kUtilisateursModifies},
         {u"Familles", &kFamilleCreee, &kFamillesCreees, nullptr, nullptr}});
  }
  void Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

// Compter fills the counters of a finished run; Texte is the whole report expected, line breaks
// included.
struct CasRapport {
  const char* Nom;
  std::function<void(TImportRapportEssai&)> Compter;
  String Texte;
  int32_t TotalPrincipal;
};

TEST(ImportAvecRapport, TheReportNamesWhatARunCreatedModifiedIgnoredAndFailed) {
  const std::vector<CasRapport> cas = {
      {"nothing", [](TImportRapportEssai&) {}, u"Aucune nouvelle donnée n'a été importée", 0},
      {"users created and modified",
       [](TImportRapportEssai& AImport) {
         AImport.AjouterCreations(u"Utilisateurs", true, 1);
         // The singular and the plural are chosen per line of the report: 1 creation and 3
         // modifications give one of each. Both are counted as main, so the total is 1 + 3 = 4.
         AImport.AjouterModifications(u"Utilisateurs", true, 3);
       },
       u"\r\n- Un utilisateur a été créé\r\n- 3 utilisateurs ont été modifiés", 4},
      {"a secondary entity alone",
       [](TImportRapportEssai& AImport) { AImport.AjouterCreations(u"Familles", false, 1); },
       u"\r\n\r\n- Une famille a été ajouté", 0},
      {"main and secondary entities",
       [](TImportRapportEssai& AImport) {
         AImport.AjouterModifications(u"Utilisateurs", true, 2);
         // Families are counted twice, 2 as secondary and then 1 as main. The report merges them
         // into 3 under the secondary heading, while the main total follows the flag of each call:
         // 2 users + 1 family = 3.
         AImport.AjouterCreations(u"Familles", false, 2);
         // An entity keeps the kind it was first counted with.
         AImport.AjouterCreations(u"Familles", true, 1);
       },
       u"\r\n- 2 utilisateurs ont été modifiés\r\n\r\nAutre donnée créée ou modifiée\r\n\r\n- 3 familles ont été "
       u"ajoutées",
       3},
      {"an entity without texts",
       [](TImportRapportEssai& AImport) {
         AImport.AjouterCreations(u"Utilisateurs", true, 1);
         AImport.AjouterModifications(u"Familles", false, 1);
         // Groupes was not declared and Familles has no modification text, so each gives a line
         // with a bare dash. Two secondary entries also turn the heading into the plural.
         AImport.AjouterModifications(u"Groupes", false, 1);
       },
       u"\r\n- Un utilisateur a été créé\r\n\r\nAutres données créées ou modifiées\r\n\r\n- \r\n- ", 1},
      {"one ignored line and two in error",
       [](TImportRapportEssai& AImport) {
         // Ignored lines and lines in error are added below the sentence saying that nothing was
         // imported; they do not replace it.
         AImport.FNbLignesIgnorees = 1;
         AImport.FNbLignesEnErreur = 2;
       },
       u"Aucune nouvelle donnée n'a été importée\r\n\r\nUne ligne a été ignorée\r\n\r\n2 lignes n'ont pas été traitées "
       u"correctement",
       0},
      {"two ignored lines and one in error",
       [](TImportRapportEssai& AImport) {
         AImport.FNbLignesIgnorees = 2;
         AImport.FNbLignesEnErreur = 1;
       },
       u"Aucune nouvelle donnée n'a été importée\r\n\r\n2 lignes ont été ignorées\r\n\r\nUne ligne n'a pas été traitée "
       u"correctement",
       0},
  };
  for (const CasRapport& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new import for each case keeps the counts of one from reaching the next.
    auto import = CreerTable<TImportRapportEssai>();
    essai::TSourceEssai source({}, nullptr);
    TCorrespondanceImport corresp(true);
    import->Importer(source, corresp, nullptr);
    // The counting comes after the run on an empty source, because Importer would erase it.
    c.Compter(*import);
    EXPECT_EQ(import->GetTexteRapport(), c.Texte);
    EXPECT_EQ(import->FTotalPrincipal, c.TotalPrincipal);
  }
}

TEST(ImportAvecRapport, ANewRunForgetsTheCountsOfThePreviousOne) {
  auto import = CreerTable<TImportRapportEssai>();
  import->AjouterCreations(u"Utilisateurs", true, 5);
  import->FNbLignesEnErreur = 3;
  essai::TSourceEssai source({}, nullptr);
  TCorrespondanceImport corresp(true);
  import->Importer(source, corresp, nullptr);
  // The 5 creations and 3 errors set before the run are gone, so the report is that of an import
  // that did nothing.
  EXPECT_EQ(import->GetTexteRapport(), u"Aucune nouvelle donnée n'a été importée");
}

// Counts a created user per line, as a concrete import does while it imports.
class TImportInterrompuEssai : public TImportRapportEssai {
public:
  // Called by the run for a line that was read, so the counter shows exactly how far the run went.
  bool ImporterLigne(int32_t, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
    AjouterCreations(u"Utilisateurs", true, 1);
    return true;
  }
};

TEST(ImportAvecRapport, ARunStoppedByAnExceptionKeepsTheCountsOfWhatItDid) {
  auto import = CreerTable<TImportInterrompuEssai>();
  // The third of four lines throws. The first two have been counted by then and the fourth is not
  // reached, which gives the 2 users of the report.
  essai::TSourceEssai source(
      {{{}, nullptr}, {{}, nullptr}, {{}, [] { throw std::runtime_error("lecture"); }}, {{}, nullptr}}, nullptr);
  TCorrespondanceImport corresp(true);
  // A standard exception is not one the engine turns into a line report, so it leaves Importer and
  // reaches the caller.
  EXPECT_THROW(import->Importer(source, corresp, nullptr), std::runtime_error);
  EXPECT_EQ(import->GetTexteRapport(), u"\r\n- 2 utilisateurs ont été créés");
}

}  // namespace
}  // namespace orv
