/*
 * Runs the import simulation and the saving of import formats over small texts held in memory. A
 * fixture builds a table with known fields, a simulation view on a stream and the source of a run.
 * Each simulation test maps columns by their number, makes the grid, then reads cells back by
 * column and row, rows counted from 1 with the header line included. The format tests write the
 * views and the correspondence into a property tree and check the tree, or read it into a second
 * fixture.
 */
#include <gtest/gtest.h>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/simulation/ImportExportSauvegardeFormat.h"
#include "import_export/simulation/ImportExportSimulation.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

// Nom (mandatory, at most 5), Prenom (mandatory), Ville; a duplicable group Contact (Tel) with one
// default copy.
class TTableSimulation : public essai::TTableEssai {
  ORV_CLASSE(TTableSimulation, essai::TTableEssai)
public:
  using TTableEssai::TTableEssai;
  // The limit of 5 on Nom is what makes "Dupontel" too long below, and the two mandatory fields
  // give the missing and empty cases. Contact starts with one copy, so a second Tel exists only
  // after a test duplicates the group.
  void DeclarerChamps() override {
    AjouterChamp(std::make_unique<TChampImportString>(u"Nom", true, 5));
    AjouterChamp(std::make_unique<TChampImportString>(u"Prenom", true));
    AjouterChamp(std::make_unique<TChampImportString>(u"Ville", false));
    AjouterChamp(std::make_unique<essai::TGroupeDuplicableEssai>(u"Contact", 0, std::vector<String>{u"Tel"}, 1));
  }
  // The number is appended after a space: copy 2 of Tel is found as "Tel 2", the name used by the
  // format tests.
  String GetNomChampDuplique(StringView ANom, int32_t ANumero) const override {
    return String(ANom) + u" " + IntToStr(ANumero);
  }
};

// The second text is the label shown to the user. Prenom differs from its label by the accent, so
// a message that says "Prénom" proves that it was built from the label and not from the field's
// name.
const std::vector<TypeViewImportExportChamp> kChampsSimulation = {{u"Nom", u"Nom", 20},
                                                                  {u"Prenom", u"Prénom", 20},
                                                                  {u"Ville", u"Ville", 20},
                                                                  {u"Contact", u"Contact", 0},
                                                                  {u"Tel", u"Téléphone", 12}};

class TVueBaseSimulation : public TViewImportBase {
public:
  TVueBaseSimulation() : TViewImportBase(nullptr, {}, {}) {}
  void DeclarerTables() override {
    DeclarerTable(u"Users", u"Utilisateurs", TTableSimulation::StaticClassType(), kChampsSimulation,
                  u"Utilisateurs.txt");
  }
};

// A simulation over a text: the user maps the columns given, then the grid is made.
struct Simulation {
  std::unique_ptr<TVueBaseSimulation> Base = CreerPossede<TVueBaseSimulation>();
  TViewImportSimulation Vue{tsiTexteAvecSeparateur};
  std::unique_ptr<TMemoryStream> Flux = std::make_unique<TMemoryStream>();
  // Members are destroyed in reverse order, so the correspondence and the source go before the
  // stream and the views they were made from. Keep these two declared last.
  std::unique_ptr<TSourceImport> Source;
  std::unique_ptr<TCorrespondanceImport> Corresp;

  // The text goes through the same path as a file given by the user: stream, view, source, then
  // one unmapped column per column found. The tests call Associer only after this, since the
  // correspondence exists from here on.
  explicit Simulation(std::string_view ATexte) {
    Base->SetTableActive(0);
    Flux->WriteBuffer(ATexte.data(), static_cast<int64_t>(ATexte.size()));
    Vue.SetFichier(Flux.get(), u"essai.csv");
    Vue.FViewTable = Base->FViewTable.get();
    Source = Vue.InitSourceImport(true);
    Source->InitialiserCorrespondance(Corresp);
  }
  TImport& Table() { return static_cast<TImport&>(*Base->GetTable()); }
  void Associer(const char16_t* AColonne, const char16_t* AChamp) {
    Corresp->Associer(AColonne, Table().ChercherChamp(AChamp));
  }
  // The order matters. The view first receives the correspondence, then the check of the mapping
  // reports missing mandatory fields to the view, and only then does the run make the rows, which
  // have to show those reports.
  void Simuler() {
    Vue.InitSimulation(Corresp.get());
    Table().ValiderCorrespondance(*Corresp, Vue.HandlerErreurImportCorrespondance());
    auto simulation = CreerTable<TImportSimulation>(Table(), *Corresp, TypeContexteImportExport{});
    simulation->Simuler(*Source, Vue, Vue.HandlerErreurImportSimulation());
  }
  // Row from 1.
  std::pair<TypeSolutionErreurImportation, String> Cellule(const char16_t* AColonne, int32_t ARow) const {
    String valeur, message;
    TypeSolutionErreurImportation solution;
    // Remedy and message come back as a pair so that a test compares both at once; the value read
    // is dropped.
    Vue.GetInfosChamp(AColonne, ARow, valeur, solution, &message);
    return {solution, message};
  }
};

// The view's default of one header line applies, so row 1 is kept in the grid with its text but
// marked as not handled, and the first data line is row 2.
TEST(ImportExportSimulation, TheHeaderLineIsShownAndIgnored) {
  Simulation s("Nom;Prenom\nDupont;Jean\n");
  s.Associer(u"1", u"Nom");
  s.Associer(u"2", u"Prenom");
  s.Simuler();
  ASSERT_EQ(s.Vue.GetNbLignes(), 2);
  String valeur;
  TypeSolutionErreurImportation solution;
  String message;
  s.Vue.GetInfosChamp(u"1", 1, valeur, solution, &message);
  EXPECT_EQ(valeur, u"Nom");
  EXPECT_EQ(solution, SEI_NonTraite);
  EXPECT_EQ(message, u"Première ligne ignorée");
  EXPECT_EQ(s.Cellule(u"2", 2), std::make_pair(SEI_OK, String()));
}

// Nothing is mapped, so both mandatory fields are named in one message, by label. The problem
// belongs to the line, which is why column 2 shows it on rows 2 and 3, while the header row keeps
// its own state.
TEST(ImportExportSimulation, UnmappedMandatoryFieldsMakeTheImportImpossibleOnEveryDataRow) {
  Simulation s("Nom;Prenom\nDupont;Jean\nDurand;Marie\n");
  s.Simuler();
  ASSERT_EQ(s.Vue.GetNbLignes(), 3);
  EXPECT_EQ(s.Cellule(u"1", 1).first, SEI_NonTraite);
  for (int32_t row : {2, 3})
    EXPECT_EQ(s.Cellule(u"2", row),
              std::make_pair(SEI_ImportImpossible,
                             String(u"Les champs obligatoires \"Nom\", \"Prénom\" ne sont pas spécifiés")));
}

// Two kinds of problem are told apart: one of a single column, which leaves its neighbours alone,
// and one of the whole line, which hides what the columns hold.
TEST(ImportExportSimulation, AValueTooLongShowsItsMessageOnItsColumn) {
  Simulation s("Nom;Prenom;Ville\nDupontel;Jean;Lyon\nDu;;Paris\n");
  s.Associer(u"1", u"Nom");
  s.Associer(u"2", u"Prenom");
  s.Associer(u"3", u"Ville");
  s.Simuler();
  // "Dupontel" has 8 characters against the 5 allowed by Nom, so the remedy is a modification and
  // the message quotes both numbers.
  EXPECT_EQ(s.Cellule(u"1", 2),
            std::make_pair(SEI_Modification,
                           String(u"La valeur \"Dupontel\" est trop longue (8 caractères pour 5 caractères maximum)")));
  EXPECT_EQ(s.Cellule(u"3", 2).first, SEI_OK);
  // An empty mandatory value: the line cannot be imported, which every column of the row shows.
  EXPECT_EQ(s.Cellule(u"3", 3), std::make_pair(SEI_PasDeSolution, String(u"Le champ obligatoire \"Prénom\" est vide")));
}

// The third line holds 2 097 152 characters, over the source's line limit, so reading it throws
// before any field receives a value. The row must still be made, and the line after it must import
// normally: four rows in all, with the fourth one clean.
TEST(ImportExportSimulation, ALineWhoseReadingFailedShowsNoRemedyOnEveryColumn) {
  Simulation s(std::string("Nom;Prenom\nDupont;Jean\n") + std::string(2 * 1024 * 1024, 'x') + "\nRoux;Marie\n");
  s.Associer(u"1", u"Nom");
  s.Associer(u"2", u"Prenom");
  s.Simuler();
  ASSERT_EQ(s.Vue.GetNbLignes(), 4);
  for (const char16_t* colonne : {u"1", u"2"}) EXPECT_EQ(s.Cellule(colonne, 3).first, SEI_PasDeSolution);
  EXPECT_EQ(s.Cellule(u"1", 4).first, SEI_OK);
}

// The accented letter checks the passage through UTF-8, and the blob type checks that the value is
// not kept as text.
TEST(ImportExportSimulation, EncipheredValuesRoundTripAndTamperedOnesReadEmpty) {
  TViewImportSimulation vue(tsiTexteAvecSeparateur);
  TProprietes props;
  vue.EcrireValeurChiffree(props, u"Table.MotDePasse", u"s3cret é");
  TypeValeurProp valeur;
  ASSERT_TRUE(props.ChercherValeur(u"Table.MotDePasse", valeur));
  EXPECT_EQ(valeur.TypeProp(), tvBlob);
  EXPECT_EQ(vue.LireValeurChiffree(props, u"Table.MotDePasse"), u"s3cret é");
  TBytes abime = valeur.EnBlob();
  // Changing one byte is enough for the value to be refused; it reads as empty, like an absent
  // one, and nothing is thrown.
  abime.back() ^= 0x5A;
  props.Supprimer(u"Table.MotDePasse", false);
  props.AjouterBlob(u"Table.MotDePasse", abime.data(), static_cast<int32_t>(abime.size()));
  EXPECT_EQ(vue.LireValeurChiffree(props, u"Table.MotDePasse"), u"");
  EXPECT_EQ(vue.LireValeurChiffree(props, u"Table.Absent"), u"");
  // Writing an empty value removes the property instead of storing an enciphered empty text.
  vue.EcrireValeurChiffree(props, u"Table.MotDePasse", u"");
  EXPECT_FALSE(props.ProprieteExiste(u"Table.MotDePasse"));
}

TEST(ImportExportSimulation, FileFiltersOfATextSource) {
  TViewImportSimulation vue(tsiTexteAvecSeparateur);
  EXPECT_EQ(vue.GetExtensionSource(), u"txt");
  const TypeDefinitionsFiltre filtres = vue.GetFiltreSource();
  ASSERT_EQ(filtres.NombreFiltres(), 3);
  EXPECT_EQ(filtres.Get(0).TitreRegroupement, u"Fichier texte ou CSV");
  EXPECT_EQ(filtres.Get(2).Titre, u"Autre format texte");
  // The preferred extension comes first in the list. A clipboard source has no file, hence no
  // filter at all.
  EXPECT_EQ(vue.GetFiltreSource(u".csv").Get(0).Extension, u".csv");
  EXPECT_EQ(TViewImportSimulation(tsiClipboard).GetFiltreSource().NombreFiltres(), 0);
}

// With a null correspondence no column is written: the root holds just GENERAL and Users, and
// Users holds just the last file.
TEST(ImportExportSauvegardeFormat, AFormatWithoutCorrespondenceHoldsTheGeneralTreeAndTheLastFile) {
  Simulation s("a;b\n");
  s.Base->FViewTable->FNomFichier = u"/tmp/eleves.csv";
  s.Vue.GetViewSourceTxt()->FSeparateurChamps = u';';
  TProprietes contenu;
  TImportExportSauvegardeFormat::CollecterLesParametresDImport(s.Base.get(), &s.Vue, nullptr, contenu);
  EXPECT_EQ(contenu.NbProprietes(), 2);
  // 59 is the character code of the semicolon set above; the separator is saved as a number.
  EXPECT_EQ(contenu.Get(u"GENERAL.SEPARATEUR", int32_t{0}), 59);
  EXPECT_EQ(contenu.Get(u"GENERAL.TYPEFORMAT", u""), u"Texte");
  EXPECT_EQ(contenu.Get(u"GENERAL.LIGNESENTETE", int32_t{0}), 1);
  EXPECT_TRUE(contenu.Get(u"GENERAL.AVECENTETE", false));
  EXPECT_EQ(contenu.Get(u"Users.DernierFichier.Nom", u""), u"/tmp/eleves.csv");
  TypeValeurProp table;
  ASSERT_TRUE(contenu.ChercherValeur(u"Users", table));
  EXPECT_EQ(table.EnProprietes()->NbProprietes(), 1);
}

// Two fixtures over the same four columns: the first writes the format, the second starts unmapped
// and must end with the same mapping, including a copy of the group that it did not have before
// reading.
TEST(ImportExportSauvegardeFormat, ASavedFormatReadsBackIntoTheViewsAndTheCorrespondence) {
  Simulation s("a;b;c;d\n1;2;3;4\n");
  s.Associer(u"1", u"Nom");
  s.Associer(u"3", u"Ville");
  // Duplicating comes before the mapping of column 4, since "Tel 2" does not exist until the
  // second copy of Contact is made.
  s.Base->FViewTable->DupliquerCategorieParPosition(0);
  s.Associer(u"4", u"Tel 2");
  s.Vue.GetViewSourceTxt()->FNombreLignesASimuler = -1;
  TProprietes contenu;
  TImportExportSauvegardeFormat::CollecterLesParametresDImport(s.Base.get(), &s.Vue, s.Corresp.get(), contenu);
  EXPECT_EQ(contenu.Get(u"Users.3", u"x"), u"Ville");
  // The default "x" tells a stored empty text from an absent key: an unmapped column is written,
  // with an empty field name.
  EXPECT_EQ(contenu.Get(u"Users.2", u"x"), u"");
  // The -1 set above, no limit on the lines to simulate, is saved as this flag and comes back as
  // -1 below.
  EXPECT_TRUE(contenu.Get(u"GENERAL.TOUTVOIR", false));
  // An older format kept the last file as a plain text; a field may be named in other letters.
  contenu.Affecter(u"Users.1", u"NOM");
  contenu.Supprimer(u"GENERAL.SEPARATEUR", false);

  Simulation relue("a;b;c;d\n1;2;3;4\n");
  TImportExportSauvegardeFormat::InitialiserLesParametresDImport(&contenu, relue.Base.get(), &relue.Vue,
                                                                 relue.Corresp.get());
  // The separator was removed from the tree, so the reading falls back on the tab.
  EXPECT_EQ(relue.Vue.GetViewSourceTxt()->FSeparateurChamps, u'\t');
  EXPECT_EQ(relue.Vue.GetViewSourceTxt()->FNombreLignesASimuler, -1);
  // The tree now says "NOM", yet the field Nom is found: names are compared without regard to
  // case.
  EXPECT_EQ(relue.Corresp->GetChamp(u"1"), relue.Table().ChercherChamp(u"Nom"));
  EXPECT_EQ(relue.Corresp->GetChamp(u"4"), relue.Table().ChercherChamp(u"Tel 2"));
  EXPECT_EQ(relue.Corresp->GetChamp(u"2"), nullptr);
  EXPECT_EQ(relue.Corresp->GetNombre(), 4);
  // Nom, Prenom and Ville, plus one Tel for each of the two copies of Contact: 3 + 2 = 5.
  EXPECT_EQ(relue.Base->FViewTable->GetNombreChamps(), 5);

  // Without the table's tree: the correspondence is emptied and the groups take their default copies.
  TProprietes sansTable;
  Simulation defaut("a;b\n1;2\n");
  TImportExportSauvegardeFormat::InitialiserLesParametresDImport(&sansTable, defaut.Base.get(), &defaut.Vue,
                                                                 defaut.Corresp.get());
  EXPECT_EQ(defaut.Corresp->GetNombre(), 0);
  EXPECT_EQ(defaut.Base->FViewTable->FListeCategoriesDuplicables[0].NombreDuplication, 1u);
  // Reading adds the GENERAL tree to the properties it was given when they lack it, so the
  // argument is not left untouched.
  EXPECT_TRUE(sansTable.ProprieteExiste(u"GENERAL"));
}

// The key held a plain text and must become a tree with a Nom inside; the write has to replace the
// old value for the path below it to exist.
TEST(ImportExportSauvegardeFormat, AnOlderPlainLastFileIsReplacedOnWrite) {
  Simulation s("a\n");
  TProprietes contenu;
  contenu.Affecter(u"Users.DernierFichier", u"ancien.txt");
  s.Base->FViewTable->FNomFichier = u"nouveau.txt";
  s.Base->EcrireOptions(contenu, s.Corresp.get());
  EXPECT_EQ(contenu.Get(u"Users.DernierFichier.Nom", u""), u"nouveau.txt");
}

}  // namespace
}  // namespace orv
