/*
 * Exercises the field view over a small test table, the base import view that holds several
 * tables, the export target view, and the helpers that convert and extend field lists. The shared
 * descriptions in kChamps are matched with the fields TTableVueEssai declares, and the expected
 * labels and positions follow from that match. Each test that needs a field view builds its own
 * through Vue, so duplications and export choices made in one test do not reach another.
 */
#include <gtest/gtest.h>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/ImportExportView.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

using essai::Simple;

// Declares three plain fields and one repeatable group of two sub-fields. Together with kChamps it
// covers a field with a category, a description without a field and a group that can be copied.
class TTableVueEssai : public essai::TTableEssai {
  ORV_CLASSE(TTableVueEssai, essai::TTableEssai)
public:
  using TTableEssai::TTableEssai;
  void DeclarerChamps() override {
    AjouterChamp(Simple(u"Nom", true));
    AjouterChamp(Simple(u"Prenom", false));
    AjouterChamp(
        std::make_unique<essai::TGroupeDuplicableEssai>(u"Responsable", 0, std::vector<String>{u"RNom", u"RTel"}));
    AjouterChamp(Simple(u"Mail", false));
  }
  // Puts the copy number after a space, so RNom in copy 3 becomes "RNom 3". Group and sub-field
  // are both numbered, which gives the path "Responsable 3~RNom 3" checked below.
  String GetNomChampDuplique(StringView ANom, int32_t ANumero) const override {
    return String(ANom) + u" " + IntToStr(ANumero);
  }
};

constexpr StringView kCategorieEtatCivil = u"État civil";

// Eight descriptions yield five offered fields: "Absent" matches no field of the table,
// "Responsable" names the group and is not a field of its own, and of the two "Mail" entries the
// one labelled "Courriel" is shown.
const std::vector<TypeViewImportExportChamp> kChamps = {
    {u"Nom", u"Nom", 20},  {u"Prenom", u"Prénom", 20},  {u"Absent", u"Absent", 5}, {u"Responsable", u"Responsable", 0},
    {u"RNom", u"Nom", 20}, {u"RTel", u"Téléphone", 12}, {u"Mail", u"Mail", 0},     {u"Mail", u"Courriel", 30}};

// Only "Nom" gets an explicit category. It is passed by address, and the constant at namespace
// scope outlives any view built here.
std::unique_ptr<TViewImportExportTable> Vue() {
  return std::make_unique<TViewImportExportTable>(
      nullptr, u"Users", u"Utilisateurs", TTableVueEssai::StaticClassType(), kChamps,
      std::vector<TypeViewImportExportChampCategorie>{{u"Nom", &kCategorieEtatCivil}}, TypeContexteImportExport{},
      TypeInterfacesImportExport{});
}

// Lists the labels in position order. The true argument asks for the category prefix, as in "État
// civil - Nom"; with false the same field reads "Nom".
std::vector<String> Offerts(const TViewImportExportTable& AVue) {
  std::vector<String> libelles;
  for (int32_t i = 0; i < AVue.GetNombreChamps(); ++i) libelles.push_back(AVue.GetLibelleChampParPosition(i, true));
  return libelles;
}

TEST(ImportExportView, FieldsAreOfferedWithTheirCategories) {
  auto vue = Vue();
  EXPECT_EQ(Offerts(*vue), (std::vector<String>{u"État civil - Nom", u"Prénom", u"Responsable - Nom",
                                                u"Responsable - Téléphone", u"Courriel"}));
  EXPECT_EQ(vue->GetLibelleChampParNom(u"Nom", false), u"Nom");
  EXPECT_EQ(vue->GetNomChampParPosition(2), u"Responsable~RNom");
  // The two sub-fields of the group take positions 2 and 3, which puts "Mail" at 4.
  EXPECT_EQ(vue->GetPositionChampParNom(u"Mail"), 4);
  EXPECT_EQ(vue->GetLibelleChampParNom(u"Responsable", true), u"");
  int32_t position;
  EXPECT_TRUE(vue->EstCategorieDuplicable({u"Responsable"}, position));
  EXPECT_EQ(position, 0);
  // The single name "Responsable" designates the group; adding a second name makes the lookup fail
  // and sets the position to -1 instead of leaving the earlier 0.
  EXPECT_FALSE(vue->EstCategorieDuplicable({u"Responsable", u"x"}, position));
  EXPECT_EQ(position, -1);
}

TEST(ImportExportView, DuplicatingAGroupInsertsItsBlockAfterTheGroupAndSavesTheCount) {
  auto vue = Vue();
  // One copy is asked for by position and one more by reference, giving copies 2 and 3. The
  // unknown reference adds nothing, and "Courriel" moves from position 4 to 8.
  vue->DupliquerCategorieParPosition(0);
  vue->DupliquerCategorieParNomRef(u"Responsable", 1);
  vue->DupliquerCategorieParNomRef(u"Inconnu", 3);
  EXPECT_EQ(Offerts(*vue),
            (std::vector<String>{u"État civil - Nom", u"Prénom", u"Responsable - Nom", u"Responsable - Téléphone",
                                 u"Responsable 2 - Nom", u"Responsable 2 - Téléphone", u"Responsable 3 - Nom",
                                 u"Responsable 3 - Téléphone", u"Courriel"}));
  EXPECT_EQ(vue->GetNomChampParPosition(6), u"Responsable 3~RNom 3");
  TProprietes props;
  vue->SauvegarderCategoriesDupliques(props);
  EXPECT_EQ(props.NbProprietes(), 1);
  TypeValeurProp valeur;
  ASSERT_TRUE(props.ChercherValeur(u"Responsable", valeur));
  EXPECT_EQ(valeur.TypeProp(), tvCardinal);
  // The saved count covers the copies alone: three groups are shown, but the original is not
  // counted.
  EXPECT_EQ(valeur.EnCardinal(), 2u);

  // A new view over a table whose copies were made from the saved tree shows the same fields.
  auto relue = Vue();
  // The table receives its copies from the tree before the view loads the same tree.
  relue->GetTable()->DupliquerChamps(props);
  relue->ChargerCategoriesDupliques(props);
  EXPECT_EQ(Offerts(*relue), Offerts(*vue));
}

TEST(ImportExportView, TheExportChoiceFollowsTheDisplayOrder) {
  auto vue = Vue();
  // Position 2 is chosen before 0, 0 is given twice and 42 is out of range, yet the list holds two
  // names, sorted by display position.
  vue->SetExportChampParPosition(2);
  vue->SetExportChampParPosition(0);
  vue->SetExportChampParPosition(0);
  vue->SetExportChampParPosition(42);
  EXPECT_EQ(vue->FChampsAExporter, (std::vector<String>{u"Nom", u"Responsable~RNom"}));
  // Swapping two displayed fields also reorders the export list, without choosing the fields
  // again.
  vue->Exchange(0, 2);
  EXPECT_EQ(vue->GetNomChampParPosition(0), u"Responsable~RNom");
  EXPECT_EQ(vue->FChampsAExporter, (std::vector<String>{u"Responsable~RNom", u"Nom"}));
  // Two of the five offered fields are excluded, which leaves three to export.
  vue->SetChoixTousSauf({u"Mail", u"Prenom"});
  EXPECT_EQ(vue->GetNombreChampsAExporter(), 3);
  EXPECT_EQ(vue->GetPositionExportParNom(u"Mail"), -1);
  vue->SetChoixTous(false);
  EXPECT_EQ(vue->GetNombreChampsAExporter(), 0);
  EXPECT_THROW(vue->CreerCorrespondanceExport(), EInvalidCast);
}

class TVueImportEssai : public TViewImportBase {
public:
  TVueImportEssai() : TViewImportBase(nullptr, {true, true, true}, {}) {}
  void DeclarerTables() override {
    DeclarerTable(u"Users", u"Utilisateurs", TTableVueEssai::StaticClassType(), kChamps, u"Utilisateurs.txt");
    DeclarerTable(u"Autres", u"Autres", TTableVueEssai::StaticClassType(), {}, u"");
  }
};

TEST(ImportExportView, TheBaseViewDeclaresItsTablesOnceBuiltAndActivatesOne) {
  // A virtual call made from the base constructor would not reach the override of DeclarerTables,
  // so the view is made through CreerPossede; both tables are already there when it returns.
  auto vue = CreerPossede<TVueImportEssai>();
  EXPECT_EQ(vue->GetNombreTables(), 2);
  EXPECT_FALSE(vue->FContexte.VersionClientServeur);
  EXPECT_EQ(vue->GetTable(), nullptr);
  EXPECT_EQ(vue->GetNomFichierTableCourante(), u"");
  // An index past the two declared tables leaves the view without an active table, which is
  // position -1.
  vue->SetTableActive(5);
  EXPECT_EQ(vue->FPositionCourante, -1);
  vue->SetTableActive(0);
  ASSERT_NE(vue->GetTable(), nullptr);
  EXPECT_EQ(vue->GetNomRefTableCourante(), u"Users");
  EXPECT_EQ(vue->GetNomFichierTableCourante(), u"Utilisateurs.txt");
  EXPECT_EQ(vue->GetLibelleTableParPosition(1), u"Autres");
  EXPECT_EQ(vue->GetLibelleTableParPosition(2), u"");
  EXPECT_EQ(vue->FViewTable->GetNombreChamps(), 5);
}

TEST(ImportExportView, ExportTargetsGiveTheirExtensionAndFilter) {
  TViewExportCible cible;
  struct Cas {
    TypeCibleExport Type;
    const char16_t* Extension;
    const char16_t* Titre;
  };
  const Cas cas[] = {{tceTexteLongueurFixe, u"txt", u"Fichier texte"},
                     {tceTexteAvecSeparateur, u"txt", u"Fichier texte"},
                     {tceCSV, u"csv", u"Fichier CSV"},
                     {tceDBASE, u"dbf", u"Fichier DBASE"},
                     {tceXML, u"xml", u"Fichier XML"},
                     {tceClipboard, u"", nullptr},
                     {tceSimulation, u"", nullptr}};
  // The same target object serves all the cases, so its extension and filter have to follow each
  // change of FTypeCible. A null title marks a target that offers no file filter.
  for (const Cas& c : cas) {
    cible.FTypeCible = c.Type;
    EXPECT_EQ(cible.GetExtensionCible(), c.Extension);
    const TypeDefinitionsFiltre filtres = cible.GetFiltreCible();
    if (!c.Titre) {
      EXPECT_EQ(filtres.NombreFiltres(), 0);
      continue;
    }
    ASSERT_EQ(filtres.NombreFiltres(), 1);
    EXPECT_EQ(filtres.Get(0).Titre, c.Titre);
    EXPECT_EQ(filtres.Get(0).Extension, u"." + String(c.Extension));
    EXPECT_FALSE(filtres.FAvecFiltreTous);
  }
}

constexpr StringView kLibelleIdentifiant = u"Identifiant";
constexpr StringView kLibelleCas = u"Identifiant CAS";

TEST(ImportExportView, FieldListsAreConvertedAndExtended) {
  // A null label converts to an empty display name, while a real one takes the suffix after a
  // space: "Identifiant" with "ENT" gives "Identifiant ENT".
  const auto champs = ConvertirChampsPRS({{u"Nom", nullptr, 10}, {u"IDRapproch", &kLibelleIdentifiant, 20}}, u"ENT");
  ASSERT_EQ(champs.size(), 2u);
  EXPECT_EQ(champs[0].NomAffichage, u"");
  EXPECT_EQ(champs[1].NomAffichage, u"Identifiant ENT");
  // The suffix goes on the reference name alone, giving "NumeroPort", and the label stays as it
  // was. The new entry lands at index 1, right after "Nom".
  const auto etendus = InsererChampsApres(u"Nom", u"Port", champs, {{u"Numero", &kLibelleCas, 12}});
  ASSERT_EQ(etendus.size(), 3u);
  EXPECT_EQ(etendus[1].NomRef, u"NumeroPort");
  EXPECT_EQ(etendus[1].NomAffichage, u"Identifiant CAS");
  EXPECT_EQ(etendus[1].TailleFixe, 12);
  // When the field to insert after is not found, the list keeps its two entries and "X" is not
  // added.
  EXPECT_EQ(InsererChampsApres(u"Absent", u"", champs, {{u"X", nullptr, 1}}).size(), 2u);
}

}  // namespace
}  // namespace orv
