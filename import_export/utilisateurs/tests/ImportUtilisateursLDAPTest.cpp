// The users import reading a directory (a private slapd): entries whose values the import cannot
// take as they are go through the simulation with their messages, and none stops the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <tuple>

#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/sources/ImportLDAP.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"
#include "tests/peers/ldap/AnnuaireEssai.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// Five entries go from a real directory through the mapping and the simulation into the view, four
// of them with a value that is unusual or missing. The test reads the outcome cell by cell from
// the view, then checks that no service was called.
TEST(ImportUtilisateursLDAP, BrokenEntriesGoThroughTheSimulationWithTheirMessages) {
  const std::string racine = test::TAnnuaireEssai::kRacine;
  // A blank line ends each LDIF entry, and "::" announces a base64 value, which lets orvOctets
  // hold raw bytes. The entry sanssn uses the class account because inetOrgPerson requires an sn
  // and the directory would refuse it without one.
  const std::string ldif = "dn: ou=autres," + racine + "\nobjectClass: organizationalUnit\nou: autres\n\n" +  //
                           "dn: uid=telephone,ou=autres," + racine +
                           "\nobjectClass: inetOrgPerson\nuid: telephone\ncn: telephone\nsn: TEL\nmobile: abc\n\n" +  //
                           "dn: uid=long,ou=autres," + racine +
                           "\nobjectClass: inetOrgPerson\nuid: long\ncn: long\nsn: " + std::string(300, 'L') +
                           "\n\n" +                                                                            //
                           "dn: uid=sanssn,ou=autres," + racine + "\nobjectClass: account\nuid: sanssn\n\n" +  //
                           "dn: uid=octets,ou=autres," + racine +
                           "\nobjectClass: inetOrgPerson\nobjectClass: orvEssai\nuid: octets\ncn: octets\nsn: OCTETS\n"
                           "orvOctets:: /wDA\n\n" +  //
                           "dn: uid=bon,ou=autres," +
                           racine + "\nobjectClass: inetOrgPerson\nuid: bon\ncn: bon\nsn: BON\nmobile: 0612345678\n\n";
  test::DossierTemporaire dossier;
  test::TAnnuaireEssai annuaire(dossier.Chemin(), ldif, false);
  if (!annuaire.Pret()) {
    if (std::getenv("CI")) FAIL() << "slapd: " << annuaire.Erreur();
    GTEST_SKIP() << "slapd: " << annuaire.Erreur();
  }
  TSourceImportLDAP source(u"", u"", u"LDAP://" + UTF8ToString(annuaire.Uri().substr(7)) + u"/",
                           UTF8ToString("ou=autres," + racine), u"(uid=*)");
  source.FAnonyme = true;
  // Each directory attribute with the import field it feeds. The raw bytes are sent to Prenom, a
  // text field, on purpose.
  const std::vector<std::pair<String, const char16_t*>> colonnes = {
      {u"uid", u"Login"}, {u"sn", u"Nom"}, {u"mobile", u"NumeroPort"}, {u"orvOctets", u"Prenom"}};
  TStringList noms;
  for (const auto& [nom, champ] : colonnes) noms.Add(nom);
  source.SetChampsSelectionnes(noms);
  std::unique_ptr<TCorrespondanceImport> corresp;
  source.InitialiserCorrespondance(corresp);

  essai::TBaseImportUTIEssai essai;
  auto import = essai.Import();
  for (const auto& [nom, champ] : colonnes) corresp->Associer(nom, import->ChercherChamp(champ));
  TViewImportSimulationLDAP vue;
  // The view receives its source and mapping before the validation and the simulation, since both
  // report into it through its handlers. It keeps the address of source, which is declared earlier
  // and so outlives it.
  vue.VueLDAP().FSource = &source;
  vue.InitSimulation(corresp.get());
  import->ValiderCorrespondance(*corresp, vue.HandlerErreurImportCorrespondance());
  auto simulation = CreerTable<TImportSimulation>(*import, *corresp, TypeContexteImportExport{});
  simulation->Simuler(source, vue, vue.HandlerErreurImportSimulation());
  // Every entry has its row (the directory's order), each cell its outcome.
  ASSERT_EQ(vue.GetNbLignes(), 5);
  // Rows are found by their uid, so the checks do not depend on the order in which the directory
  // returns its entries. Row numbers start at 1.
  std::map<String, int32_t> rangs;
  const auto cellule = [&](const char16_t* AColonne, int32_t ARang) {
    String valeur, message;
    TypeSolutionErreurImportation solution;
    vue.GetInfosChamp(AColonne, ARang, valeur, solution, &message);
    return std::make_tuple(valeur, solution, message);
  };
  for (int32_t rang = 1; rang <= 5; ++rang) rangs[std::get<0>(cellule(u"uid", rang))] = rang;
  EXPECT_EQ(cellule(u"mobile", rangs[u"bon"]), std::make_tuple(String(u"0612345678"), SEI_OK, String()));
  // The cell keeps the value as read, "abc", and the correction is only announced. An empty
  // mandatory field, in the next check, has no solution instead.
  EXPECT_EQ(cellule(u"mobile", rangs[u"telephone"]),
            std::make_tuple(String(u"abc"), SEI_Modification,
                            String(u"Les caractères non numériques de la valeur \"abc\" seront supprimés.")));
  EXPECT_EQ(cellule(u"sn", rangs[u"sanssn"]),
            std::make_tuple(String(), SEI_PasDeSolution, String(u"Le champ obligatoire \"Nom\" est vide")));
  EXPECT_EQ(cellule(u"orvOctets", rangs[u"octets"]), std::make_tuple(String(u"Chaine d'octets."), SEI_OK, String()));
  // The view shows all 300 characters: whatever limit the field has does not shorten what is
  // displayed.
  EXPECT_EQ(std::get<0>(cellule(u"sn", rangs[u"long"])), String(300, u'L'));
  EXPECT_EQ(essai.Services->NombreAppels, 0u);
}

}  // namespace
}  // namespace orv
