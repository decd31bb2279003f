/*
 * Checks the path proposed when a base file is to be chosen: the last opened base, else a mask in
 * its folder, else a mask in a subfolder of the user's documents. The list of last bases is a stub
 * registered in the process-wide extension dictionary, and the home folder is redirected to a
 * temporary one, so the results depend only on what each test sets up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "foundation/logging/CheminParDefautDerniereBase.h"
#include "foundation/object/InterfaceExtensible.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Stands in for the list of recent bases, with fixed contents; the setters do nothing.
class TDernieresBases : public TObjetInterfacable, public IGestionDernieresBasesOuvertes {
  ORV_CLASSE(TDernieresBases, TObjetInterfacable, IGestionDernieresBasesOuvertes)
public:
  TDernieresBases(bool AA, std::vector<String> ABases) : TObjetInterfacable(AA), FBases(std::move(ABases)) {}
  int32_t GetMaxBasesOuvertesVisibles() override { return 4; }
  void SetMaxBasesOuvertesVisibles(int32_t) override {}
  int32_t GetMaxBasesOuvertesMemorisees() override { return 9; }
  int32_t GetNombreBasesOuvertes() override { return static_cast<int32_t>(FBases.size()); }
  String GetBaseOuverte(int32_t AI) override { return FBases.at(static_cast<size_t>(AI)); }
  // It has to return a reference and there is no object to give, so an unexpected call ends the
  // program at once.
  TInvocateurEvenementsBasesOuvertes& GetInvocateurEvenements() override { std::abort(); }
  void Reserve() override {}
  std::vector<String> FBases;
};

class CheminParDefaut : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(FDossier.Chemin() / "bases");
    // Writing an empty string still creates the file, and its existence is what the tests rely on.
    std::ofstream(FDossier.Chemin() / "bases" / "ecole.orv") << "";
    // Redirected so that the documents folder is looked for under the temporary folder and not in
    // the account that runs the tests.
    FEnvironnement.Definir("HOME", (FDossier.Chemin() / "maison").string());
    FEnvironnement.Definir("XDG_CONFIG_HOME", (FDossier.Chemin() / "config").string());
  }
  void TearDown() override {
    // The dictionary outlives the fixture; without this the stub would stay registered for later
    // tests.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionDernieresBasesOuvertes::IID);
  }
  void Bases(std::vector<String> ABases) {
    // The previous stub is removed first, so a test can call Bases several times and have just the
    // latest list in force.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionDernieresBasesOuvertes::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionDernieresBasesOuvertes::IID},
                                                        Creer<TDernieresBases>(true, std::move(ABases)));
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(CheminParDefaut, FromTheLastBase) {
  const String orv = FDossier.Sous("bases/ecole.orv");
  Bases({orv});
  // An existing base of another extension is proposed unchanged.
  EXPECT_EQ(CheminParDefautDerniereBase(u".sauvs", u"", false), orv);
  // The extension is compared without regard to case: .ORV accepts ecole.orv.
  EXPECT_EQ(CheminParDefautDerniereBase(u".ORV", u"", true), orv);
  // A base that is gone: a mask in its folder, or in no folder when that is gone too.
  Bases({FDossier.Sous("bases/partie.orv")});
  EXPECT_EQ(CheminParDefautDerniereBase(u".sauvs", u"", false), FDossier.Sous("bases/*.sauvs"));
  // With true as the last argument no mask is proposed: the answer is an existing file or an empty
  // string.
  EXPECT_EQ(CheminParDefautDerniereBase(u".sauvs", u"", true), u"");
  Bases({FDossier.Sous("disparu/partie.orv")});
  EXPECT_EQ(CheminParDefautDerniereBase(u".sauvs", u"", false), u"*.sauvs");
}

TEST_F(CheminParDefaut, FromTheDocumentsWithoutABase) {
  Bases({});
  fs::create_directories(FDossier.Chemin() / "maison" / "Documents" / "Orvalis");
  // With no recent base, the second argument names a subfolder of the documents. It is used only
  // if it exists; otherwise the mask stands alone, as the next check shows.
  EXPECT_EQ(CheminParDefautDerniereBase(u".orv", u"Orvalis/", false), FDossier.Sous("maison/Documents/Orvalis/*.orv"));
  EXPECT_EQ(CheminParDefautDerniereBase(u".orv", u"Absent/", false), u"*.orv");
  EXPECT_EQ(CheminParDefautDerniereBase(u".orv", u"Orvalis/", true), u"");
}

}  // namespace
}  // namespace orv
