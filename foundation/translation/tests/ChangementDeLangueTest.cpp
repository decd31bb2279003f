/*
 * Exercises the choice made while a TChangementDeLangue is constructed: the module file named by
 * the language file, the language forced on the process, and the languages offered. The
 * constructor reads the language file, the registry and the command line, so each case prepares
 * them first. Results are then read from the object and from the forced languages, which are
 * shared state and must be cleared between cases. Loading the chosen module is a separate call,
 * and it depends on the module's version matching the program's.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/Version.h"
#include "foundation/translation/ChangementDeLangue.h"
#include "foundation/translation/tests/EnvironnementTraduction.h"

namespace orv {
namespace {

class ChangementDeLangue : public test::EnvironnementTraduction {
protected:
  // The module still holds one French string, so that its file exists and its CHAINES resource can
  // be enumerated.
  void ModuleVide(const std::string& ANom, StringView AVersion = u"1.0.0.0") {
    EcrireModule(ANom, {{12, {{1, u"Cle", u"Texte"}}}}, AVersion);
  }
  // The language the process was given (first of the forced languages).
  static uint16_t LangueForcee() {
    // An empty list answers 0, which the tests read as no forced language.
    const TypeLanguesPreferees l = LanguesThread();
    return l.empty() ? 0 : l.front();
  }
};

TEST_F(ChangementDeLangue, FirstModuleSectionWhoseFileExistsOrFirstOneWhenUpdating) {
  ModuleVide("b.zip");
  struct Cas {
    const char* Langue;
    std::vector<String> Arguments;
    const char* Module;
    const char16_t* MiseAJour;
  };
  // Only b.zip exists here. With an update address the first module section wins even though a.zip
  // is absent, since it could still be downloaded; with updates switched off, the search goes on
  // to a section whose file is there. [Autre] names an existing file but is passed over because of
  // its section name.
  const std::string sections =
      "[Configuration]\nCheminMiseAJour=https://maj.exemple/modules/\n"
      "[Autre]\nFichier=b.zip\n"
      "[Module_A]\nFichier=a.zip\n"
      "[module_C]\nFichier=b.zip\n"
      "[Module_B]\nFichier=b.zip\n";
  const Cas cas[] = {
      {"[Module_A]\nFichier=a.zip\n[Module_B]\nFichier=b.zip\n", {}, "b.zip", u""},
      {sections.c_str(), {}, "a.zip", u"https://maj.exemple/modules/"},
      {sections.c_str(), {u"-MettreAJourDll", u"faux"}, "b.zip", u""},
      {sections.c_str(), {u"-MettreAJourDll", u"vrai"}, "a.zip", u"https://maj.exemple/modules/"},
  };
  for (const Cas& c : cas) {
    EcrireFichierLangue(c.Langue);
    Arguments(c.Arguments);
    const TChangementDeLangue choix;
    EXPECT_EQ(choix.NomFichierDll(), Chemin(c.Module)) << c.Langue;
    EXPECT_EQ(choix.CheminMiseAJour(), c.MiseAJour);
  }
}

TEST_F(ChangementDeLangue, NoQualifyingSectionIsAnErrorAndNoLanguageFileMeansTheFrenchModule) {
  // [Modules] names a file that does exist, the language file itself, so only its section name
  // rules it out; [Module_A] fails for want of its file.
  EcrireFichierLangue("[Module_A]\nFichier=absent.zip\n[Modules]\nFichier=console.lng\n");
  try {
    TChangementDeLangue choix;
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Module de ressource introuvable");
  }
  std::filesystem::remove(FDossier / "console.lng");
  const TChangementDeLangue choix;
  // The default name is answered without the file being there: this test writes no module at all.
  EXPECT_EQ(choix.NomFichierDll(), Chemin("Ressources_fr.zip"));
  ASSERT_EQ(choix.DefinitionsLangues().size(), 1u);
  EXPECT_EQ(choix.DefinitionsLangues()[0].Description, u"Français");
}

TEST_F(ChangementDeLangue, LanguageFromTheCommandLineThenTheUserThenTheMachineThenTheFile) {
  ModuleVide("a.zip");
  EcrireFichierLangue("[Module_A]\nFichier=a.zip\nLangues=1036,2057\nLangueParDefaut=3082\n");
  const String programme = CheminProgramme();
  struct Cas {
    std::vector<String> Arguments;
    uint32_t Utilisateur;
    uint32_t Machine;
    uint16_t Attendue;
  };
  // Each case removes the source that decided before it: the command line gives 2057, an
  // unreadable "abc" falls back to the user's 1031, a user without a choice to the machine's 1040,
  // and then the file's 3082. Neither 1031 nor 3082 has to be among the listed languages.
  const Cas cas[] = {
      {{u"-Locale", u"2057"}, 1031, 1040, 2057},
      {{u"/Locale", u"abc"}, 1031, 1040, 1031},
      {{}, 0, 1040, 1040},
      {{}, 0, 0, 3082},
  };
  for (const Cas& c : cas) {
    // The previous case left its language forced on the process, and it must not be taken for the
    // result of this one.
    FixerLanguesForcees({});
    for (const auto& [ruche, langue] :
         {std::pair{HKEY_CURRENT_USER, c.Utilisateur}, std::pair{HKEY_LOCAL_MACHINE, c.Machine}}) {
      TCleRegistre cle;
      ASSERT_EQ(cle.Creer(ruche, kCleRegistreLocales, KEY_ALL_ACCESS), 0);
      // A choice of 0 is stored as an empty text value, so the reader meets a value that is
      // present but holds no number.
      ASSERT_EQ(cle.EcrireValeur(programme,
                                 langue ? TValeurRegistre::Entier32(langue) : TValeurRegistre::Chaine(u"")),
                0);
    }
    Arguments(c.Arguments);
    const TChangementDeLangue choix;
    EXPECT_EQ(LangueForcee(), c.Attendue);
    EXPECT_EQ(LanguesUtilisateurPreferees().front(), c.Attendue);
  }
  // Nothing chosen anywhere: no forced language.
  EcrireFichierLangue("[Module_A]\nFichier=a.zip\n");
  // Writing 0 stands for no choice, so neither hive has a language to offer.
  TChangementDeLangue::EcrireLocale(HKEY_CURRENT_USER, programme, 0);
  TChangementDeLangue::EcrireLocale(HKEY_LOCAL_MACHINE, programme, 0);
  Arguments({});
  FixerLanguesForcees({});
  const TChangementDeLangue choix;
  EXPECT_EQ(LangueForcee(), 0);
  EXPECT_TRUE(choix.DefinitionsLangues().empty());
}

TEST_F(ChangementDeLangue, ChoiceWrittenByTheUserIsReadAtTheNextStart) {
  ModuleVide("a.zip");
  EcrireFichierLangue("[Module_A]\nFichier=a.zip\nLangues=1036,2057\nLangueParDefaut=1036\n");
  // The stored choice differs from the file's default (1036), so finding 2057 forced shows that
  // the registry was read.
  TChangementDeLangue::EcrireLocale(HKEY_CURRENT_USER, CheminProgramme(), 2057);
  const TChangementDeLangue choix;
  EXPECT_EQ(LangueForcee(), 2057);
  ASSERT_EQ(choix.DefinitionsLangues().size(), 2u);
  EXPECT_FALSE(choix.DefinitionsLangues()[0].Actif);
  EXPECT_TRUE(choix.DefinitionsLangues()[1].Actif);
}

TEST_F(ChangementDeLangue, DescriptionsNameTheCountryOnlyBetweenVariants) {
  ModuleVide("a.zip");
  EcrireFichierLangue("[Module_A]\nFichier=a.zip\nLangues=1036, 2057,1033\nLangueParDefaut=2057\n");
  const TChangementDeLangue choix;
  const TypeDefinitionsLangues& d = choix.DefinitionsLangues();
  ASSERT_EQ(d.size(), 3u);
  // The neutral language is the low ten bits of the identifier: 2057 is 0x0809 and 1033 is 0x0409,
  // both giving 9, so each needs its country; 1036 is 0x040C, giving 12, which no other entry
  // shares.
  const struct {
    uint16_t Id, Neutre;
    bool Seule;
    const char16_t* Description;
    bool Actif;
  } attendues[] = {{1036, 12, true, u"Français", false},
                   {2057, 9, false, u"English (United Kingdom)", true},
                   {1033, 9, false, u"English (United States)", false}};
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].IdLangue, attendues[i].Id);
    EXPECT_EQ(d[i].IdLangueNeutre, attendues[i].Neutre);
    EXPECT_EQ(d[i].SeuleLangueDeCetteLangueNeutre, attendues[i].Seule);
    EXPECT_EQ(d[i].Description, attendues[i].Description);
    EXPECT_EQ(d[i].Actif, attendues[i].Actif);
  }
  EcrireFichierLangue("[Module_A]\nFichier=a.zip\nLangues=1036,30000\n");
  // One identifier unknown to the system makes the whole construction fail; the entry is not
  // skipped.
  EXPECT_THROW(TChangementDeLangue(), EOSError);
}

TEST_F(ChangementDeLangue, ModuleOfAnotherVersionIsNotLoadedUnlessUpdatesAreOff) {
  EcrireFichierLangue("[Module_A]\nFichier=a.zip\n");
  ModuleVide("a.zip", u"9.8.7.6");
  {
    TChangementDeLangue choix;
    EXPECT_FALSE(choix.ChargerModuleDeRessources());
    // After a refusal the program is still its own resource instance.
    EXPECT_EQ(FindResourceHInstance(HInstance()), HInstance());
  }
  // The program's own version, whatever its last number.
  ModuleVide("a.zip", TypeVersion(VersionExecutable(), 3, true).EnChaine() + u".77");
  {
    TChangementDeLangue choix;
    EXPECT_TRUE(choix.ChargerModuleDeRessources());
  }
  // The load just made attached a module to the program, which would hide whether the next one
  // works.
  Reinitialiser();
  ModuleVide("a.zip", u"9.8.7.6");
  Arguments({u"-MettreAJourDll", u"faux"});
  TChangementDeLangue choix;
  EXPECT_TRUE(choix.ChargerModuleDeRessources());
  const HMODULE ressources = FindResourceHInstance(HInstance());
  EXPECT_NE(ressources, HInstance());
  // Enumerating the languages shows that the attached handle really gives access to the module's
  // resources.
  std::vector<uint16_t> langues;
  EXPECT_TRUE(EnumResourceLanguages(ressources, RT_RCDATA, u"CHAINES", langues));
}

TEST(VersionModule, VersionOneServesEveryProgramElseTheFirstThreeNumbersMatch) {
  struct Cas {
    TypeVersion Module, Programme;
    bool Compatible;
  };
  const Cas cas[] = {
      {{1, 0, 0, 0}, {2026, 4, 6, 0}, true},
      {{1}, {3, 1}, true},
      {{2026, 4, 6, 9}, {2026, 4, 6, 0}, true},
      {{2026, 4}, {2026, 4, 0, 7}, true},
      {{2026, 4, 6}, {2026, 4, 7}, false},
      {{1, 0, 0, 1}, {2026, 4, 6}, false},
      {{}, {0, 0, 0, 5}, true},
  };
  for (const Cas& c : cas) EXPECT_EQ(VersionModuleCompatible(c.Module, c.Programme), c.Compatible);
}

}  // namespace
}  // namespace orv
