/*
 * Exercises the links between source columns and fields for an import, and the list of chosen
 * fields for an export. The tests build small fields with the shared helpers, link them with
 * Associer, then read the links back both ways, from column to field and from field to column. No
 * source is opened, because these rules depend on the links alone. The tests own the fields and
 * pass bare pointers, so the fields must stay alive while the correspondence is queried.
 */
#include <gtest/gtest.h>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/tests/EssaisMoteur.h"

namespace orv {
namespace {

using essai::Champs;
using essai::Composite;
using essai::Simple;

// A field that several columns may feed, as the family fields are.
class TChampMultiple : public essai::TChampTexte {
public:
  using TChampTexte::TChampTexte;
  bool AutoriseAssociationMultiple() const override { return true; }
};

TEST(CorrespondanceImportExport, AFieldFollowsItsLatestColumnUnlessItAllowsSeveral) {
  TCorrespondanceImport corresp(false);
  auto nom = Simple(u"Nom", false);
  TChampMultiple familles(u"Familles", false);
  corresp.Associer(u"A", nom.get());
  // Nom does not allow several columns, so linking it to B takes it away from A. A stays as an
  // entry without a field, hence 4 columns below but 3 linked ones.
  corresp.Associer(u"B", nom.get());
  corresp.Associer(u"C", &familles);
  corresp.Associer(u"D", &familles);
  EXPECT_EQ(corresp.GetChamp(u"A"), nullptr);
  // The column was added as "B": lookup ignores case.
  EXPECT_EQ(corresp.GetChamp(u"b"), nom.get());
  EXPECT_EQ(corresp.GetChampsSources(&familles), (std::vector<String>{u"C", u"D"}));
  EXPECT_EQ(corresp.GetNombre(), 4);
  EXPECT_EQ(corresp.GetNombreAssocies(), 3);
  EXPECT_EQ(corresp.GetChampSource(nom.get()), u"B");
  // Replacing a column's field keeps one entry.
  corresp.Associer(u"B", nullptr);
  EXPECT_EQ(corresp.GetNombre(), 4);
  EXPECT_FALSE(corresp.EstAssocie(nom.get()));
  EXPECT_EQ(corresp.GetChampSource(nom.get()), u"");
}

TEST(CorrespondanceImportExport, ColumnsListInNameOrderAndANumberedFieldIsFedByItsColumn) {
  TCorrespondanceImport corresp(true);
  auto trois = Simple(u" 3 ", false);
  // The columns sort as text, not as numbers, so "10" comes before "2".
  for (const char16_t* colonne : {u"2", u"10", u"1", u"3"}) corresp.Associer(colonne, nullptr);
  corresp.Associer(u"1", trois.get());
  EXPECT_EQ(corresp.GetChampSourceParPosition(0), u"1");
  EXPECT_EQ(corresp.GetChampSourceParPosition(1), u"10");
  EXPECT_EQ(corresp.GetChampSourceParPosition(2), u"2");
  EXPECT_EQ(corresp.GetChampSourceParPosition(9), u"");
  EXPECT_EQ(corresp.GetChampParPosition(-1), nullptr);
  // The field's name, once trimmed, is the number of column 3, and that name wins over the
  // explicit link to column 1. It comes back with its spaces.
  EXPECT_EQ(corresp.GetChampSource(trois.get()), u" 3 ");
  EXPECT_EQ(corresp.GetChampsSources(trois.get()), std::vector<String>{u" 3 "});
}

TEST(CorrespondanceImportExport, RequiredFieldsFollowMandatoryGroupsAndAlternatives) {
  // Identite (mandatory) offers two alternatives: CAS, or the group Login + Nom (both mandatory).
  auto identite = Composite(
      u"Identite", true,
      Champs(Simple(u"CAS", false), Composite(u"Compte", false, Champs(Simple(u"Login", true), Simple(u"Nom", true)))));
  auto telephone = Composite(u"Telephone", false, Champs(Simple(u"Numero", true), Simple(u"Indic", false)));
  TChampImportExport* cas = identite->GetSousChamp(u"CAS");
  TChampImportExport* compte = identite->GetSousChamp(u"Compte");
  TChampImportExport* login = identite->GetSousChamp(u"Compte~Login");
  TChampImportExport* numero = telephone->GetSousChamp(u"Numero");
  TChampImportExport* indic = telephone->GetSousChamp(u"Indic");

  TCorrespondanceImport corresp(true);
  EXPECT_TRUE(corresp.EstRequis(identite.get()));
  EXPECT_TRUE(corresp.EstRequis(cas));
  EXPECT_TRUE(corresp.EstRequis(compte));
  EXPECT_TRUE(corresp.EstRequis(login));
  // Nothing is mapped yet, so both alternatives of the mandatory group count as required and
  // missing.
  EXPECT_TRUE(corresp.EstRequisNonAssocie(cas));
  EXPECT_TRUE(corresp.EstRequisNonAssocie(compte));
  EXPECT_FALSE(corresp.EstRequis(numero));

  // One mapped alternative satisfies the others.
  corresp.Associer(u"1", cas);
  EXPECT_FALSE(corresp.EstRequisNonAssocie(cas));
  EXPECT_FALSE(corresp.EstRequisNonAssocie(compte));
  EXPECT_FALSE(corresp.EstRequisNonAssocie(login));
  // The group stops being required as soon as the other alternative, CAS, has a column.
  EXPECT_FALSE(corresp.EstRequis(compte));

  // Mapping part of an optional group makes its mandatory members required.
  corresp.Associer(u"2", indic);
  EXPECT_TRUE(corresp.EstRequis(telephone.get()));
  EXPECT_TRUE(corresp.EstRequisNonAssocie(numero));
  // Indic is optional in its group, so having a column does not make it required; Numero, which is
  // mandatory there, becomes so.
  EXPECT_FALSE(corresp.EstRequis(indic));
}

TEST(CorrespondanceImportExport, TheSavedFormHoldsOneStringPerColumn) {
  TCorrespondanceImport corresp(true);
  auto nom = Simple(u"Nom", false);
  corresp.Associer(u"2", nom.get());
  corresp.Associer(u"1", nullptr);
  TProprietes props;
  corresp.EcrireCorrespondance(props);
  EXPECT_EQ(props.NbProprietes(), 2);
  // The default "x" does not come back, which proves that a column without a field is saved as an
  // empty string and not left out.
  EXPECT_EQ(props.Get(u"1", u"x"), u"");
  EXPECT_EQ(props.Get(u"2", u""), u"Nom");
}

TEST(CorrespondanceImportExport, AnExportKeepsItsFieldsInTheOrderChosen) {
  TCorrespondanceExport corresp(u"Utilisateurs");
  auto a = Simple(u"B", false);
  auto b = Simple(u"A", false);
  corresp.Ajouter(a.get());
  corresp.Ajouter(b.get());
  // Four calls leave two entries: the null pointer adds nothing and the repeated field is not
  // listed twice.
  corresp.Ajouter(nullptr);
  corresp.Ajouter(a.get());
  ASSERT_EQ(corresp.GetNombre(), 2);
  EXPECT_EQ(corresp.GetChampSourceParPosition(0), u"A");
  EXPECT_EQ(corresp.GetChampSourceParPosition(1), u"B");
  corresp.Retirer(b.get());
  EXPECT_EQ(corresp.GetNombre(), 1);
}

}  // namespace
}  // namespace orv
