// The attribute selection of a directory or database source: the rows by class with their checks
// and marks, the clicks on the title and on the rows with their effect on the class rows, and the
// source's new columns in row order, classes left out.
#include "import_export/fenetres/SelectionChampsImport.h"

#include <gtest/gtest.h>

#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/sources/ImportSourceAvecSelection.h"

namespace orv {
namespace {

// A source that offers attributes and reads no line.
class TSourceSelectionEssai : public TSourceImportAvecSelection {
public:
  TSourceSelectionEssai(TTableChampSelection ASelection, std::initializer_list<StringView> AChoisis) {
    FSelection = std::move(ASelection);
    TStringList choisis;
    for (StringView nom : AChoisis) choisis.Add(nom);
    SetChampsSelectionnes(choisis);
  }
  void Ouvrir() override {}
  bool LigneSuivante() override { return false; }
  void LireLigne(TCorrespondanceImport&) override {}
  void GetLigneCourante(TStrings&) const override {}
  int32_t GetNumeroLigne() const override { return 0; }
};

// The rows as "[x] name" / "[ ] name", a class's name in capitals with its box's state, an
// unmapped attribute followed by "~".
std::vector<std::string> Rangs(const TSelectionChampsImport& ASelection) {
  std::vector<std::string> rangs;
  for (size_t i = 0; i < ASelection.Lignes().size(); ++i) {
    const TypeChampAffiche& l = ASelection.Lignes()[i];
    std::string rang = l.EstGroupe ? std::string("+") + "xp "[ASelection.EtatGroupe(i)] + " " : (l.Coche ? "x " : "  ");
    rang += UTF8Encode(l.Nom);
    if (!l.Associe) rang += "~";
    rangs.push_back(rang);
  }
  return rangs;
}

const TTableChampSelection kAnnuaire = {{u"person", u"cn"},
                                        {u"person", u"sn"},
                                        {u"inetOrgPerson", u"mail"},
                                        {u"inetOrgPerson", u"uid"},
                                        {u"posixAccount", u"uidNumber"}};

TEST(SelectionChampsImport, ADirectoryShowsItsClassesWithTheirAttributesCheckedAsTheSourceHoldsThem) {
  TSourceSelectionEssai source(kAnnuaire, {u"cn", u"sn", u"MAIL", u"uidNumber"});
  auto nom = essai::Simple(u"Nom", false);
  TCorrespondanceImport correspondance(true);
  correspondance.Associer(u"cn", nom.get());
  correspondance.Associer(u"uid", nullptr);
  TSelectionChampsImport selection;
  selection.Preparer(tsiLDAP, source, &correspondance);
  EXPECT_EQ(Rangs(selection), (std::vector<std::string>{"+x person", "x cn", "x sn~", "+p inetOrgPerson", "x mail~",
                                                        "  uid~", "+x posixAccount", "x uidNumber~"}));
  EXPECT_FALSE(selection.ToutCoche());
  EXPECT_FALSE(selection.AucunCoche());

  // Without correspondence every attribute counts as mapped; a database has no classes.
  selection.Preparer(tsiSQL, source, nullptr);
  EXPECT_EQ(Rangs(selection), (std::vector<std::string>{"x cn", "x sn", "x mail", "  uid", "x uidNumber"}));
  selection.Preparer(tsiTexteAvecSeparateur, source, nullptr);
  EXPECT_TRUE(selection.Lignes().empty());
}

TEST(SelectionChampsImport, ClicksOnRowsAndTitleKeepTheClassesAndBothStatesRight) {
  TSourceSelectionEssai source(kAnnuaire, {u"cn", u"sn", u"mail", u"uidNumber"});
  TSelectionChampsImport selection;
  selection.Preparer(tsiLDAP, source, nullptr);

  // The only checked attribute of a class unchecked: its class row too.
  selection.CliquerLigne(7);
  EXPECT_EQ(Rangs(selection)[6], "+  posixAccount");
  // Checking the missing attribute checks its class again; everything is checked but uidNumber.
  selection.CliquerLigne(5);
  EXPECT_EQ(Rangs(selection)[3], "+x inetOrgPerson");
  EXPECT_FALSE(selection.ToutCoche());
  // A class row passes its state to its attributes: now everything is checked.
  selection.CliquerLigne(6);
  EXPECT_EQ(Rangs(selection)[7], "x uidNumber");
  EXPECT_TRUE(selection.ToutCoche());
  EXPECT_FALSE(selection.AucunCoche());

  // The title: all off (none checked), then all on.
  selection.CliquerTitre();
  EXPECT_TRUE(selection.AucunCoche());
  EXPECT_FALSE(selection.ToutCoche());
  EXPECT_TRUE(selection.ChampsChoisis().empty());
  selection.CliquerTitre();
  EXPECT_TRUE(selection.ToutCoche());
  EXPECT_FALSE(selection.AucunCoche());

  // Unchecking every attribute one by one ends with none checked.
  for (size_t rang : {1u, 2u, 4u, 5u}) selection.CliquerLigne(rang);
  EXPECT_FALSE(selection.AucunCoche());
  selection.CliquerLigne(7);
  EXPECT_TRUE(selection.AucunCoche());
}

TEST(SelectionChampsImport, ValidationGivesTheSourceTheCheckedAttributesInRowOrder) {
  TSourceSelectionEssai source(kAnnuaire, {u"uidNumber", u"cn"});
  TSelectionChampsImport selection;
  selection.Preparer(tsiLDAP, source, nullptr);
  selection.CliquerLigne(4);  // mail
  selection.Appliquer(source);
  const TStrings& colonnes = source.GetChampsSelectionnes();
  ASSERT_EQ(colonnes.Count(), 3);
  EXPECT_EQ(colonnes.Strings(0), u"cn");
  EXPECT_EQ(colonnes.Strings(1), u"mail");
  EXPECT_EQ(colonnes.Strings(2), u"uidNumber");
}

}  // namespace
}  // namespace orv
