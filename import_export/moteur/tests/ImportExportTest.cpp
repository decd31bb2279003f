/*
 * Follows an import table from its creation to the end of a run. CreerTable calls Preparer, then
 * declares the fields; a saved correspondence can then be read and validated before Importer takes
 * the lines of a source. The table writes its steps in a journal, which the source shares in some
 * tests, and a recorder keeps the reports sent to the handler. Comparing both with exact lists
 * fixes the order of the steps, which errors let the run go on and which one ends it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/ImportExport.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

using essai::Champs;
using essai::Composite;
using essai::Enregistreur;
using essai::LigneEssai;
using essai::Simple;
using essai::TSourceEssai;

// A copy of a duplicable text field, numbered after it.
class TChampDuplicable : public essai::TChampTexte {
public:
  // Number 0 is the original; copies carry 1, 2 and so on, one less than the number in their
  // names.
  TChampDuplicable(String ANom, uint32_t ANumero) : TChampTexte(std::move(ANom), false) {
    FEstDuplicable = true;
    FNumeroDuplique = ANumero;
  }
  std::unique_ptr<TChampImportExport> Dupliquer() override {
    ++FCopies;
    // The first call raises FCopies to 1 and gives "Tel 2", the second gives "Tel 3". The new
    // field carries the raised count as its own number.
    return std::make_unique<TChampDuplicable>(FNom + u" " + IntToStr(FCopies + 1), FCopies);
  }
  uint32_t FCopies = 0;
};

// Nom (mandatory), Prenom, Contact (Mail or Tel), Tel duplicable; records the steps of a run.
class TImportEssai : public essai::TTableEssai {
  ORV_CLASSE(TImportEssai, essai::TTableEssai)
public:
  using TTableEssai::TTableEssai;

  // The entry differs if fields already exist, so the journals expected below also prove that
  // Preparer runs before the declarations.
  void Preparer() override { Journal.push_back(FChamps.empty() ? "Preparer" : "Preparer apres champs"); }
  void DeclarerChamps() override {
    AjouterChamp(Simple(u"Nom", true));
    AjouterChamp(Simple(u"Prenom", false));
    AjouterChamp(
        Composite(u"Contact", false, Champs(Simple(u"Mail", false), std::make_unique<TChampDuplicable>(u"Tel", 0))));
  }
  void Debuter(TCorrespondanceImport&, const TypeHandlerImportExport&) override { Journal.push_back("Debuter"); }
  void Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) override { Journal.push_back("Terminer"); }
  void Finaliser() override { Journal.push_back("Finaliser"); }
  void ApresLigne(int32_t ANumero, int32_t ANbImportees) override {
    Journal.push_back("ApresLigne " + std::to_string(ANumero) + " " + std::to_string(ANbImportees));
  }
  bool ImporterLigne(int32_t, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
    // The cast is unchecked and relies on Nom being built by Simple, which creates a TChampTexte.
    // Returning false refuses the line, and the text "refus" is how a test asks for it.
    return static_cast<essai::TChampTexte*>(ChercherChamp(u"Nom"))->FValeur != u"refus";
  }

  std::vector<std::string> Journal;
};

std::unique_ptr<TImportEssai> Table() {
  // Creation goes through the factory because a base constructor cannot reach the overrides of a
  // derived class; Preparer and DeclarerChamps must be called once the object is complete.
  return CreerTable<TImportEssai>(nullptr, TypeContexteImportExport{}, TypeInterfacesImportExport{});
}

TEST(ImportExport, TheFactoryRunsTheDerivedDeclarationsAfterConstruction) {
  auto table = Table();
  EXPECT_EQ(table->Journal, std::vector<std::string>{"Preparer"});
  // The count covers top-level fields: Mail and Tel sit inside Contact and are not included.
  EXPECT_EQ(table->GetNombreChamps(), 3);
  // Through a class reference as well.
  std::unique_ptr<TImportExport> parClasse(TImportEssai::StaticClassType()->Creer<TImportExport>(
      nullptr, TypeContexteImportExport{}, TypeInterfacesImportExport{}));
  ASSERT_TRUE(parClasse);
  EXPECT_EQ(parClasse->GetNombreChamps(), 3);
}

TEST(ImportExport, FieldsAreFoundByNameAndByPath) {
  auto table = Table();
  // The search ignores case and goes down into composite fields.
  TChampImportExport* tel = table->ChercherChamp(u"TEL");
  ASSERT_NE(tel, nullptr);
  EXPECT_EQ(table->GetPathChamp(u"tel"), u"Contact~Tel");
  EXPECT_EQ(table->GetChampParPath(u"contact~MAIL"), table->ChercherChamp(u"Mail"));
  EXPECT_EQ(table->GetNomChampParPath(u"Contact"), u"Contact");
  EXPECT_EQ(table->GetPathChamp(u""), u"");
  // Nom exists but has no subfields, so the path as a whole finds nothing.
  EXPECT_EQ(table->GetChampParPath(u"Nom~X"), nullptr);
  EXPECT_EQ(table->GetChampImportParPath(u"Nom"), table->ChercherChamp(u"Nom"));
  // Contact is a plain composite and not a TChampImport, so asking for it as one raises instead of
  // returning null.
  EXPECT_THROW(table->GetChampImportParPath(u"Contact"), EInvalidCast);
}

TEST(ImportExport, ASavedCorrespondenceMakesItsCopiesFirstAndLeavesAFieldOnItsLastColumn) {
  auto table = Table();
  TProprietes props;
  // Asks for two copies of Tel. They must exist before the columns are resolved, because column 2
  // names "Tel 3".
  props.Ajouter(u"Duplique.Tel", uint32_t{2});
  props.Ajouter(u"1", u"Nom");
  props.Ajouter(u"2", u"Tel 3");
  // Nom is already on column 1. Reading this entry moves it to column 3 and leaves column 1
  // without a field.
  props.Ajouter(u"3", u"Nom");
  props.Ajouter(u"4", u"Inconnu");
  // The value is an integer and not a field name, so no column 5 is created.
  props.Ajouter(u"5", int32_t{4});
  TCorrespondanceImport corresp(true);
  // This earlier column must disappear: reading replaces the correspondence and does not add to
  // it.
  corresp.Associer(u"9", nullptr);
  table->LireCorrespondance(corresp, props);
  EXPECT_NE(table->ChercherChamp(u"Tel 2"), nullptr);
  ASSERT_NE(table->ChercherChamp(u"Tel 3"), nullptr);
  EXPECT_EQ(table->GetPathChamp(u"Tel 3"), u"Contact~Tel 3");
  EXPECT_EQ(corresp.GetChamp(u"2"), table->ChercherChamp(u"Tel 3"));
  EXPECT_EQ(corresp.GetChamp(u"1"), nullptr);
  EXPECT_EQ(corresp.GetChamp(u"3"), table->ChercherChamp(u"Nom"));
  // Columns 1 to 4 remain; the one naming an unknown field is kept, with no field.
  EXPECT_EQ(corresp.GetNombre(), 4);
  EXPECT_EQ(corresp.GetChampSourceParPosition(3), u"4");
}

TEST(ImportExport, AnEmptyCorrespondenceReportsEachMandatoryTopFieldThenCode11) {
  auto table = Table();
  TCorrespondanceImport corresp(true);
  Enregistreur enregistreur;
  EXPECT_FALSE(table->ValiderCorrespondance(corresp, enregistreur.Handler()));
  // Prenom and Contact are optional, so Nom alone is reported before the final code on the
  // correspondence as a whole.
  EXPECT_EQ(enregistreur.Codes(), (std::vector<int32_t>{CVIE_ChampObligatoireManquant, CVIE_CorrespondanceIncomplete}));
  EXPECT_EQ(enregistreur.Signalements[0].Sender, table->ChercherChamp(u"Nom"));
  EXPECT_EQ(enregistreur.Signalements[1].Sender, &corresp);
  corresp.Associer(u"1", table->ChercherChamp(u"Nom"));
  // A null handler is accepted when validating.
  EXPECT_TRUE(table->ValiderCorrespondance(corresp, nullptr));
}

struct CasRun {
  const char* Nom;
  std::vector<LigneEssai> Lignes;
  bool AvecHandler;
  int32_t Resultat;
  std::vector<std::string> Journal;
  std::vector<int32_t> Codes;
};

LigneEssai Ligne(const char16_t* ANom) { return {{{u"1", ANom}}, nullptr}; }
// Throws the engine's own exception type, which the run reports before going on to the next line.
LigneEssai LigneEnErreur() {
  return {{}, [] { throw EExceptionImportExport(u"Import demandé après fin des données"); }};
}

TEST(ImportExport, TheRunCallsItsStepsInOrderAndReportsEachBadLine) {
  // ApresLigne receives the line number, then the lines imported so far. It is called for bad
  // lines too: after a good line and a reading error it gets 2 and 1. An empty mandatory value
  // gives two reports, one for the field and one for the line.
  const std::vector<CasRun> cas = {
      {"no line", {}, true, 0, {"Preparer", "Debuter", "Ouvrir", "Terminer", "Fermer", "Finaliser"}, {}},
      {"a reading error",
       {Ligne(u"a"), LigneEnErreur()},
       true,
       1,
       {"Preparer", "Debuter", "Ouvrir", "ApresLigne 1 1", "ApresLigne 2 1", "Terminer", "Fermer", "Finaliser"},
       {CVIE_ErreurLectureLigne}},
      {"a missing mandatory value",
       {Ligne(u"")},
       true,
       0,
       {"Preparer", "Debuter", "Ouvrir", "ApresLigne 1 0", "Terminer", "Fermer", "Finaliser"},
       {CVIE_ChampObligatoireManquant, CVIE_ValeursObligatoiresManquantes}},
      {"a refused line",
       {Ligne(u"refus"), Ligne(u"b")},
       true,
       1,
       {"Preparer", "Debuter", "Ouvrir", "ApresLigne 1 0", "ApresLigne 2 1", "Terminer", "Fermer", "Finaliser"},
       {CVIE_LigneRefusee}},
  };
  for (const CasRun& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto table = Table();
    // Table and source write in the same journal, which shows that Debuter comes before Ouvrir and
    // Terminer before Fermer.
    TSourceEssai source(c.Lignes, &table->Journal);
    TCorrespondanceImport corresp(true);
    corresp.Associer(u"1", table->ChercherChamp(u"Nom"));
    Enregistreur enregistreur;
    EXPECT_EQ(table->Importer(source, corresp, enregistreur.Handler()), c.Resultat);
    EXPECT_EQ(table->Journal, c.Journal);
    EXPECT_EQ(enregistreur.Codes(), c.Codes);
  }
}

TEST(ImportExport, TheReportsOfARunCarryTheirSendersAndLineNumbers) {
  auto table = Table();
  TSourceEssai source({Ligne(u"a"), LigneEnErreur(), Ligne(u""), Ligne(u"refus")}, nullptr);
  TCorrespondanceImport corresp(true);
  corresp.Associer(u"1", table->ChercherChamp(u"Nom"));
  Enregistreur enregistreur;
  EXPECT_EQ(table->Importer(source, corresp, enregistreur.Handler()), 1);
  const auto& s = enregistreur.Signalements;
  // Three bad lines give four reports, because the empty one is reported for its field and then
  // for the line.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].Sender, table.get());
  EXPECT_EQ(s[0].Ligne, 2);
  EXPECT_EQ(s[0].Message, u"Import demandé après fin des données");
  // The report about the field carries no line number; the next one, sent for the line, says 3.
  EXPECT_EQ(s[1].Ligne, 0);
  EXPECT_EQ(s[2].Sender, &source);
  EXPECT_EQ(s[2].Ligne, 3);
  EXPECT_EQ(s[3].Code, CVIE_LigneRefusee);
  EXPECT_EQ(s[3].Ligne, 4);
  EXPECT_EQ(table->FNbLignesRefusees, 1);

  // Without a handler a refused line is not counted.
  TSourceEssai encore({Ligne(u"refus")}, nullptr);
  EXPECT_EQ(table->Importer(encore, corresp, nullptr), 0);
  // The counter stood at 1 after the first run, so 0 also shows that a new run resets it.
  EXPECT_EQ(table->FNbLignesRefusees, 0);
}

TEST(ImportExport, AnotherExceptionLeavesTheRunAfterClosingWithoutTerminer) {
  auto table = Table();
  TSourceEssai source({Ligne(u"a"), {{}, [] { throw std::runtime_error("disque"); }}, Ligne(u"b")}, &table->Journal);
  TCorrespondanceImport corresp(true);
  corresp.Associer(u"1", table->ChercherChamp(u"Nom"));
  EXPECT_THROW(table->Importer(source, corresp, nullptr), std::runtime_error);
  // Fermer and Finaliser still run when the exception passes through, so the source is closed;
  // Terminer is kept for runs that reach their end.
  EXPECT_EQ(table->Journal,
            (std::vector<std::string>{"Preparer", "Debuter", "Ouvrir", "ApresLigne 1 1", "Fermer", "Finaliser"}));
}

TEST(ImportExport, ValuesCompareTrimmedWithoutCase) {
  // Surrounding spaces and case are ignored, while a different letter still counts.
  EXPECT_TRUE(TImportExport::ValeursEgales(u"  Dupont ", u"DUPONT"));
  EXPECT_FALSE(TImportExport::ValeursEgales(u"Dupont", u"Dupond"));
}

}  // namespace
}  // namespace orv
