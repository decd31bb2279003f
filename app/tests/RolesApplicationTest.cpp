/*
 * Checks how the entry point turns the command line into a role and the role into an application
 * object. ChoisirRole reads the arguments, CreerApplication hands the parameters to that role's
 * factory, and ExecuterPointEntree also runs the object and turns the outcome into an exit code.
 * The argument list is shared by the whole process, so tests set it before these calls and the
 * fixture empties it afterwards. Other tests launch whole programs and compare the console's
 * identity with a reference.
 */
#include "app/coeur/RolesApplication.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/tests/ProgrammesEssaiConsole.h"
#include "foundation/text/LigneDeCommande.h"
#include "shell/noyau/tests/EssaiApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

class RolesApplication : public testing::Test {
protected:
  ~RolesApplication() override { TLigneDeCommande::DefinirArguments({}); }
  static void Arguments(std::vector<String> AArguments) {
    // The program's own path comes first, as in argv, so the words of a test start at index 1.
    AArguments.insert(AArguments.begin(), u"/opt/orvalis/AdminServeurOV");
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
  }
};

TEST_F(RolesApplication, LaLigneDeCommandeChoisitLeRoleDansLOrdreDesTests) {
  struct Cas {
    std::vector<String> Arguments;
    TypeRoleApplication Role;
  };
  // CONFIG_ADMIN_WINDOWS counts in first place and exact case, and there it wins even over -maj.
  // Next comes maj with a slash or a dash, so INSTALLATION_ADMINADISTANCE followed by /maj is an
  // update. The two other words follow, and what matches nothing, such as maj alone, gives the
  // console.
  const Cas cas[] = {
      {{u"CONFIG_ADMIN_WINDOWS"}, raConfigAdminWindows},
      {{u"config_admin_windows"}, raConsole},
      {{u"x", u"CONFIG_ADMIN_WINDOWS"}, raConsole},
      {{u"maj"}, raConsole},
      {{}, raConsole},
      {{u"INSTALLATION_ADMINADISTANCE", u"/maj"}, raMiseAJour},
      {{u"FERMETUREAPPSOEURS", u"-maj"}, raMiseAJour},
      {{u"CONFIG_ADMIN_WINDOWS", u"-maj"}, raConfigAdminWindows},
      {{u"INSTALLATION_ADMINADISTANCE"}, raInstallationAdminADistance},
      {{u"FERMETUREAPPSOEURS"}, raFermetureApplicationsSoeurs},
  };
  for (const Cas& c : cas) {
    Arguments(c.Arguments);
    std::string texte;
    for (const String& a : c.Arguments) texte += UTF8Encode(a) + " ";
    EXPECT_EQ(ChoisirRole(), c.Role) << "[" << texte << "]";
  }
}

// The factories write down what each role receives.
class RolesApplicationFabriques : public RolesApplication {
protected:
  RolesApplicationFabriques() {
    for (size_t i = 0; i < kNombreRolesApplication; ++i)
      FFabriques[i] = [this](const TypeParametresRole& AParametres) -> std::unique_ptr<TApplicationKerbel> {
        // A copy is kept because the reference need not outlive the call. No object is returned,
        // so there is nothing to run.
        FRecus.push_back(AParametres);
        return nullptr;
      };
  }
  TypeFabriquesRoles FFabriques;
  std::vector<TypeParametresRole> FRecus;
};

TEST_F(RolesApplicationFabriques, ChaqueRoleRecoitSesArguments) {
  Arguments({});
  CreerApplication(FFabriques);
  Arguments({u"CONFIG_ADMIN_WINDOWS", u"parametres.xml"});
  CreerApplication(FFabriques);
  Arguments({u"-maj"});
  CreerApplication(FFabriques);
  Arguments({u"FERMETUREAPPSOEURS"});
  CreerApplication(FFabriques);
  // ASSERT, because the indexes below would read past the end of a shorter vector.
  ASSERT_EQ(FRecus.size(), 4u);

  EXPECT_EQ(FRecus[0].Role, raConsole);
  EXPECT_EQ(FRecus[0].PortsInterdits, (std::vector<uint16_t>{21200, 21201}));
  ASSERT_TRUE(FRecus[0].InformationApplication);
  EXPECT_EQ(FRecus[0].InformationApplication->GetCodeGenre(), u"ADMINSERVEUR");
  EXPECT_EQ(FRecus[0].InformationApplication->GetIdentifiant(), u"ORVALIS");

  EXPECT_EQ(FRecus[1].Role, raConfigAdminWindows);
  EXPECT_EQ(FRecus[1].Parametre, u"parametres.xml");
  EXPECT_TRUE(FRecus[1].PortsInterdits.empty());

  EXPECT_EQ(FRecus[2].Role, raMiseAJour);
  EXPECT_EQ(FRecus[2].GenreCompatible, GAI_ServeurDonnees);
  EXPECT_TRUE(FRecus[2].InformationApplication);

  EXPECT_EQ(FRecus[3].Role, raFermetureApplicationsSoeurs);
  EXPECT_FALSE(FRecus[3].InformationApplication);  // that role has none
}

// A role whose object lets a foreign exception out of Execute.
class TApplicationEchecEssai : public TApplicationKerbel {
public:
  // The flag belongs to the test and must outlive the object, whose destructor writes to it.
  explicit TApplicationEchecEssai(bool& ADetruite)
      : TApplicationKerbel(nullptr, nullptr, false), FDetruite(ADetruite) {}
  ~TApplicationEchecEssai() override { FDetruite = true; }

protected:
  void Executer() override { throw std::runtime_error("panne"); }
  // These error hooks stay silent, so the text found on the error output cannot come from them.
  void ErreurInitialisation(StringView, StringView) override {}
  void ErreurExecution(StringView, StringView) override {}
  void ErreurFinalisation(StringView, StringView) override {}

private:
  bool& FDetruite;
};

// In a child process: the end of an application object finalises the process's classes, which the
// other tests of this program still use.
TEST_F(RolesApplication, LEntreeDetruitLObjetEtRapporteCeQuiLuiParvient) {
  // Checks go through ARapport because Google Test failures recorded in a child process do not
  // reach the parent.
  test::DansUnEnfant([](test::TRapportEnfant& ARapport) {
    Arguments({});
    bool detruite = false;
    TypeFabriquesRoles fabriques;
    // Empty arguments choose the console role, so this is the one entry needed.
    fabriques[raConsole] = [&](const TypeParametresRole&) -> std::unique_ptr<TApplicationKerbel> {
      return std::make_unique<TApplicationEchecEssai>(detruite);
    };
    testing::internal::CaptureStderr();
    const int32_t code = ExecuterPointEntree(fabriques);
    // Collected before the next capture starts: Google Test allows one at a time for a stream.
    const std::string erreur = testing::internal::GetCapturedStderr();
    ARapport.Verifier(code == 1, "code " + std::to_string(code));
    ARapport.Verifier(detruite, "object destroyed");
    ARapport.Verifier(erreur.find(" : panne") != std::string::npos, "error output: " + erreur);

    testing::internal::CaptureStderr();
    // With an empty table the console role is still chosen but has no factory, which gives 3 where
    // the exception gave 1.
    const int32_t sansRole = ExecuterPointEntree(TypeFabriquesRoles{});
    const std::string texte = testing::internal::GetCapturedStderr();
    ARapport.Verifier(sansRole == 3, "code without role " + std::to_string(sansRole));
    ARapport.Verifier(texte == "Rôle non disponible\n", "error output without role: " + texte);
  });
}

TEST(ProgrammeConsole, UnRoleSansFenetreArreteParSigtermSuitSonOrdreDArretEtSortAvecZero) {
  test::ProcessusExterne role({test::ProgrammeRoleEssai()});
  ASSERT_TRUE(role.Demarre());
  ASSERT_EQ(role.LireLigne(30000), "pret");
  EXPECT_EQ(role.Arreter(), 0);
  // The lines written while the program was ending are still readable after it has stopped. Their
  // order shows that finalisation follows the end of the loop.
  EXPECT_EQ(role.LireLigne(10000), "apres boucle");
  EXPECT_EQ(role.LireLigne(10000), "finalise");
}

TEST(ProgrammeConsole, LeMotDuRoleDeConfigurationLanceCeRoleQuiRefuseUneRequeteIllisible) {
  // Not the console: the configuration role reads its request, refuses it and says why.
  std::string sortie;
  EXPECT_EQ(test::Executer({test::ProgrammeConsole(), "CONFIG_ADMIN_WINDOWS", "caw3;x;"}, &sortie), 1);
  // An exit code of 1 can have other causes, so the text is checked as well.
  EXPECT_NE(sortie.find("Paramètre incorrect"), std::string::npos) << sortie;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(InformationApplicationConsole, ChaqueAppelDonneUnNouvelObjetAuxValeursDeLaConsole) {
  const Ref<IInformationApplication> premiere = CreerInformationApplicationConsole();
  const Ref<IInformationApplication> seconde = CreerInformationApplicationConsole();
  ASSERT_TRUE(premiere && seconde);
  // Both objects are alive here, so different addresses prove two objects and not one place used
  // again.
  EXPECT_NE(premiere.get(), seconde.get());
  const Ref<IInformationApplication> reference = CreerInformationApplication();
  for (IInformationApplication* info : {premiere.get(), seconde.get()}) {
    EXPECT_EQ(info->GetProduit(), PKB_OV);
    EXPECT_EQ(info->GetGenre(), GAI_AdminServeurDonnees);
    // From here the values are compared with those of CreerInformationApplication, while product
    // and kind are fixed by the test itself.
    EXPECT_EQ(info->GetIdentifiant(), reference->GetIdentifiant());
    EXPECT_EQ(info->GetCodeGenre(), reference->GetCodeGenre());
    EXPECT_EQ(info->GetPaysDistribution(), reference->GetPaysDistribution());
  }
}

}  // namespace
}  // namespace orv
