/*
 * Follows a translated string from the module file to the text the program gets. Most tests write
 * a language file and a module beside a test program, have the dictionary created, then ask for
 * texts by constant, by key or by resource identifier. Files and command line are set before
 * creation, which reads them, whereas the environment's language is worked out again at each
 * request and can change under a living dictionary. The code's own French text stands in for
 * strings the module lacks. Other tests cover refused modules, threads, personalised texts and
 * forms.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "foundation/text/ChainesStd.h"
#include "foundation/translation/Chaines_Traduction.h"
#include "foundation/translation/DictionnaireTraductions.h"
#include "foundation/translation/tests/EnvironnementTraduction.h"
#include "platform/rtl/Zip.h"

namespace orv {
namespace {

using test::EnvironnementTraduction;

// These keys must be spelled as the generated table names the constants, unit first and then
// constant. Otherwise the module's texts would not be tied to them and the code's texts would come
// back.
constexpr char kCleDoublon[] = "Chaines_Traduction_RS_CleTraductionEnDoublon_S";
constexpr char kCleIntrouvable[] = "Chaines_Traduction_RS_ModuleRessourceIntrouvable";

String UDictionnaireTraductions(const char* ATexte) { return UTF8ToString(ATexte); }

class DictionnaireTraductions : public EnvironnementTraduction {
protected:
  // A module of French and English, beside the program, chosen by the language file.
  void ModuleFrancaisAnglais() {
    // The file lists full identifiers while the module is keyed by neutral ones: 1036 belongs to
    // 12 and 2057 to 9. The English text of Accueil is empty on purpose, to tell an empty
    // translation from a missing one.
    EcrireFichierLangue("[Module_Tous]\nFichier=tous.zip\nLangues=1036,2057\n");
    EcrireModule("tous.zip",
                 {{12,
                   {{1, UDictionnaireTraductions(kCleIntrouvable), u"Module de ressources introuvable (traduit)"},
                    {2, u"Accueil", u"Bienvenue"}}},
                  {9, {{1, UDictionnaireTraductions(kCleIntrouvable), u"Resource module not found"}, {0, u"Accueil", u""}}}});
  }

  Ref<IDictionnaireTraductions> Dictionnaire() {
    // Checking first makes a failed creation reach the test as an exception; the singleton alone
    // would just answer an empty reference.
    VerifierDictionnaireTraductions();
    return TSingletonDictionnaireTraductions::GetDictionnaire();
  }
};

TEST_F(DictionnaireTraductions, BuiltModuleBesideTheProgramGivesTheCodesTextsByteForByte) {
  // The program as the build leaves it: its own folder, no language file.
  DefinirNomFichierModulePrincipal(u"");
  FEnvironnement.Definir("LANGUAGE", "fr");
  ASSERT_NO_THROW(VerifierDictionnaireTraductions());
  const Ref<IDictionnaireTraductions> d = TSingletonDictionnaireTraductions::GetDictionnaire();
  // The built module holds French only, so nothing else is listed.
  EXPECT_EQ(d->GetLangues(), TypeLanguesPreferees{12});

  const auto chaines = ChainesRessourcesDeclarees(HInstance());
  ASSERT_FALSE(chaines.empty());
  for (const TChaineRessourceDeclaree& c : chaines) {
    EXPECT_EQ(d->GetTraductionRessource(HInstance(), c.Identifiant), c.Chaine.Texte)
        << UTF8Encode(c.Chaine.Nom);
    // The default passed is "?" and not the constant's text, so equality proves that the address
    // led to a translation.
    EXPECT_EQ(LoadResStringAdresse(c.Chaine.Adresse, u"?"), c.Chaine.Texte);
  }
  EXPECT_EQ(LoadResString(RS_InstallationIncorrecte),
            u"Installation incorrecte : impossible de charger le module de ressources.");
  // Format placeholders come back unexpanded, with their argument indexes intact.
  EXPECT_EQ(LoadResString(RS_ErreurInterne_DSS), u"Erreur interne (%2:s, 0x%0:.8x) : %1:s");
}

TEST_F(DictionnaireTraductions, UserLanguagesChooseTheTextAndFrenchStandsIn) {
  ModuleFrancaisAnglais();
  struct Cas {
    const char* Variable;
    const char* Valeur;
    const char16_t* Introuvable;
    const char16_t* Accueil;
  };
  // German and the unknown xx have no text in the module, so French stands in. In "de:en" the
  // second choice is tried before French, giving English. The empty English Accueil is answered as
  // it is and does not fall back to "Bienvenue".
  const Cas cas[] = {
      {"LANG", "en_GB.UTF-8", u"Resource module not found", u""},
      {"LANG", "fr_FR.UTF-8", u"Module de ressources introuvable (traduit)", u"Bienvenue"},
      {"LANG", "de_DE.UTF-8", u"Module de ressources introuvable (traduit)", u"Bienvenue"},
      {"LANGUAGE", "xx_YY", u"Module de ressources introuvable (traduit)", u"Bienvenue"},
      {"LANGUAGE", "de:en", u"Resource module not found", u""},
  };
  const Ref<IDictionnaireTraductions> d = Dictionnaire();
  EXPECT_EQ(d->GetLangues(), (TypeLanguesPreferees{9, 12}));
  for (const Cas& c : cas) {
    // Both variables are cleared, since one left by an earlier case could decide the language in
    // place of the one under test.
    FEnvironnement.Retirer("LANG");
    FEnvironnement.Retirer("LANGUAGE");
    FEnvironnement.Definir(c.Variable, c.Valeur);
    EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), c.Introuvable) << c.Valeur;
    // The key was written as "Accueil": lookup ignores case.
    EXPECT_EQ(d->GetTraduction(u"ACCUEIL"), c.Accueil) << c.Valeur;
    // Strings the module does not hold take the text of the code, in any language.
    EXPECT_EQ(LoadResString(RS_CleTraductionEnDoublon_S), u"La clé de traduction %s est en doublon.");
  }
  FEnvironnement.Retirer("LANGUAGE");
  FEnvironnement.Definir("LANG", "en_GB.UTF-8");
  // The evaluated languages are those the module can serve for this user, so German yields French
  // and not an empty list.
  EXPECT_EQ(d->GetLanguesEvaluees(), TypeLanguesPreferees{9});
  FEnvironnement.Definir("LANG", "de_DE.UTF-8");
  EXPECT_EQ(d->GetLanguesEvaluees(), TypeLanguesPreferees{12});
  EXPECT_TRUE(d->EstCharge());
}

TEST_F(DictionnaireTraductions, LanguageChosenInTheConsoleWinsOverTheUsersLanguages) {
  ModuleFrancaisAnglais();
  FEnvironnement.Definir("LANG", "fr_FR.UTF-8");
  Arguments({u"-Locale", u"2057"});
  // Creation has to come after the arguments are set, because that is when the language of the
  // command line is forced on the process.
  Dictionnaire();
  EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), u"Resource module not found");
}

TEST_F(DictionnaireTraductions, TranslationTextIsReadAsTheModuleWritesIt) {
  EcrireFichierLangue("[Module_Fr]\nFichier=fr.zip\n");
  // Entities are decoded in keys as well, so "A&B" is found as "a&b". The raw line feed between l1
  // and l2 is read as carriage return and line feed, while the one written as a reference stays a
  // lone line feed.
  const std::string chaines =
      "\xEF\xBB\xBF<chaines>\r\n"
      "<chaine numero=\"7\" cle=\"A&amp;B\">  l1\nl2 &lt;x&gt; &eacute;&#233;&apos;&#10;  </chaine>\r\n"
      "<chaine cle=\"Sans numero\">texte</chaine>\r\n"
      "<chaine cle=\"Blancs\">\r\n\t&#32;entre espaces&#32; \r\n</chaine>\r\n"
      "<chaine numero=\"8\" cle=\"" +
      std::string(kCleDoublon) +
      "\"/>\r\n"
      "<chaine cle=\"Apres vide\">suite</chaine>\r\n"
      "</chaines>";
  EcrireZip("fr.zip", {{u"RCDATA/CHAINES/12", Octets(chaines)}});

  const Ref<IDictionnaireTraductions> d = Dictionnaire();
  // Blanks are trimmed as written; those written as entities belong to the text.
  EXPECT_EQ(d->GetTraduction(u"a&b"), u"l1\r\nl2 <x> éé'\n");
  EXPECT_EQ(d->GetTraduction(u"Blancs"), u" entre espaces ");
  EXPECT_EQ(d->GetTraduction(u"Sans numero"), u"texte");
  // The entry before this one closes at once; finding this text shows that the reader went on
  // correctly after it.
  EXPECT_EQ(d->GetTraduction(u"Apres vide"), u"suite");
  // Closed at once: the text is empty, and the code's text no longer stands in.
  EXPECT_EQ(LoadResString(RS_CleTraductionEnDoublon_S), u"");
  // A key never seen is entered empty.
  EXPECT_EQ(d->GetTraduction(u"Inconnue"), u"");
}

TEST_F(DictionnaireTraductions, NumbersBeforeTextsWithTwoLanguagesOrMore) {
  Arguments({u"-NumerosClesTraduction"});
  EcrireFichierLangue("[Module_Tous]\nFichier=tous.zip\n");
  // X_RS_SP_Y has number 55 but is answered without it. It exists in French only, so its French
  // text is used under an English environment.
  EcrireModule("tous.zip", {{12, {{1234, u"Cle", u"texte"}, {55, u"X_RS_SP_Y", u"sans numéro"}}},
                            {9, {{1234, u"Cle", u"text"}}}});
  FEnvironnement.Definir("LANG", "en_US.UTF-8");
  const Ref<IDictionnaireTraductions> d = Dictionnaire();
  EXPECT_EQ(d->GetTraduction(u"Cle"), u"1234 text");
  EXPECT_EQ(d->GetTraduction(u"X_RS_SP_Y"), u"sans numéro");
  // Strings of the code that the module does not number have none.
  EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), u"Module de ressource introuvable");

  Reinitialiser();
  // The option is still on the command line, as resetting the translation leaves the arguments
  // alone. With a single language the number is dropped all the same.
  EcrireModule("tous.zip", {{12, {{1234, u"Cle", u"texte"}}}});
  EXPECT_EQ(Dictionnaire()->GetTraduction(u"Cle"), u"texte");
}

TEST_F(DictionnaireTraductions, ModuleWithoutFrenchGetsFrenchFromTheCode) {
  EcrireFichierLangue("[Module_En]\nFichier=en.zip\n");
  EcrireModule("en.zip", {{9, {{1, UDictionnaireTraductions(kCleIntrouvable), u"Resource module not found"}}}});
  FEnvironnement.Definir("LANG", "de_DE.UTF-8");
  Ref<IDictionnaireTraductions> d = Dictionnaire();
  EXPECT_EQ(d->GetLangues(), (TypeLanguesPreferees{9, 12}));
  // This is the code's wording, which differs from the module's, so the added French can be told
  // apart from a translation.
  EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), u"Module de ressource introuvable");
  FEnvironnement.Definir("LANG", "en_GB.UTF-8");
  EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), u"Resource module not found");
  d = nullptr;
  Reinitialiser();
  // Created directly, outside the singleton, to ask the object itself whether it added French from
  // the code.
  EXPECT_TRUE(CreerPossede<TDictionnaireTraductions>(false)->LangueDevAjoutee());
}

TEST_F(DictionnaireTraductions, ListingOfAnotherModuleTiesItsStringsAndRefusesANameTwice) {
  EcrireFichierLangue("[Module_Fr]\nFichier=fr.zip\n");
  EcrireModule("fr.zip", {{12, {{1, u"Autre_RS_Traduite", u"Traduite"}}}});
  // A module of the process with its own listing.
  const std::string listing =
      "#define Autre_RS_Traduite 00100\r\n"
      "#define Autre_RS_Echappee 00101\r\n"
      "\tAutre_RS_Traduite,\tL\"ignorée\"\r\n"
      "\tAutre_RS_Echappee,\tL\"  a\\r\\nb\\t\\\"c\\\" \\x20AC\\\\ \xE9t\xE9  \"\r\n";
  EcrireZip("autre.zip", {{u"RCDATA/DRC/0", Octets(listing)}});
  const HMODULE autre = LoadLibraryDonnees(Chemin("autre.zip"));
  ASSERT_NE(autre, 0u);
  // The module must be registered before the dictionary is created, since creation is when the
  // listings of the process's modules are read.
  RegisterModule(autre, Chemin("autre.zip"));

  const Ref<IDictionnaireTraductions> d = Dictionnaire();
  EXPECT_EQ(d->GetTraductionRessource(autre, 100), u"Traduite");
  // Escapes are decoded, x20AC giving the euro sign, and the blanks at both ends are dropped.
  EXPECT_EQ(d->GetTraductionRessource(autre, 101), u"a\r\nb\t\"c\" €\\ été");
  // No string has this identifier, and the answer is an empty text, not an error.
  EXPECT_EQ(d->GetTraductionRessource(autre, 102), u"");

  // The program's strings listed a second time.
  Reinitialiser();
  // Another module now carries the program's own listing, so every name in it turns up twice.
  EcrireZip("autre.zip", {{u"RCDATA/DRC/0", ListingChainesRessources(HInstance())}});
  // Unregistered before it is freed, so that the list of modules does not keep a handle that is no
  // longer valid.
  UnregisterModule(autre);
  FreeLibrary(autre);
  const HMODULE doublon = LoadLibraryDonnees(Chemin("autre.zip"));
  RegisterModule(doublon, Chemin("autre.zip"));
  try {
    Creer<TDictionnaireTraductions>(true);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_THAT(UTF8Encode(e.Message()),
                ::testing::MatchesRegex("La clé de traduction .* est en doublon\\."));
  }
  EXPECT_FALSE(TSingletonDictionnaireTraductions::GetDictionnaire());
  UnregisterModule(doublon);
  FreeLibrary(doublon);
}

// Appends to the text it receives, so a second pass over its own result would show two marks.
// English (9) gets the mark alone, other languages a space before it.
struct Exclamation : TObjetInterfacable, IPersonnalisationTraductions {
  ORV_CLASSE(Exclamation, TObjetInterfacable, IPersonnalisationTraductions)
  Exclamation() : TObjetInterfacable(true) {}
  void PersonnaliserTraduction(uint16_t AIdLangue, String& ATexte) override { ATexte += AIdLangue == 9 ? u"!" : u" !"; }
};

TEST_F(DictionnaireTraductions, PersonalisationStartsFromTheModulesTextEachTime) {
  ModuleFrancaisAnglais();
  FEnvironnement.Definir("LANG", "en_GB.UTF-8");
  const Ref<IDictionnaireTraductions> d = Dictionnaire();
  const Ref<IPersonnalisationTraductions> p = Creer<Exclamation>();
  d->PersonnaliserTraductions(p, 2057);  // the neutral language's texts
  d->PersonnaliserTraductions(p, 2057);
  EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), u"Resource module not found!");
  // French is personalised while English is in use; its text is checked once the environment
  // changes.
  d->PersonnaliserTraductions(p, 1036);
  FEnvironnement.Definir("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(d->GetTraduction(u"Accueil"), u"Bienvenue !");
}

TEST_F(DictionnaireTraductions, MissingModuleStopsTheStartWithTheInstallationError) {
  // Three ways of having no module: no language file and no default module, a section whose file
  // is absent, and no module section. The null case comes first because a language file, once
  // written, stays for the following rounds.
  const char* langues[] = {nullptr, "[Module_A]\nFichier=absent.zip\n", "[Autre]\nFichier=x\n"};
  for (const char* fichierLangue : langues) {
    // A failed creation is remembered, so without this reset the next round would not try at all.
    Reinitialiser();
    if (fichierLangue) EcrireFichierLangue(fichierLangue);
    try {
      VerifierDictionnaireTraductions();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Installation incorrecte : impossible de charger le module de ressources.");
    }
    // Not tried again: resource strings keep the code's texts.
    EXPECT_FALSE(TSingletonDictionnaireTraductions::GetDictionnaire());
    EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), u"Module de ressource introuvable");
  }
}

TEST_F(DictionnaireTraductions, ModuleWithoutTranslationsIsRefused) {
  EcrireFichierLangue("[Module_A]\nFichier=vide.zip\n");
  // The module exists and has a version but no language, so loading succeeds and enumerating its
  // languages is what fails.
  EcrireModule("vide.zip", {});
  try {
    Creer<TDictionnaireTraductions>(true);
    ADD_FAILURE() << "no error";
  } catch (const EOSError& e) {
    EXPECT_THAT(UTF8Encode(e.Message()), ::testing::StartsWith("EnumResourceLanguages"));
  }
}

TEST_F(DictionnaireTraductions, OnlyTheMainThreadCreatesTheDictionary) {
  ModuleFrancaisAnglais();
  FEnvironnement.Definir("LANG", "en_GB.UTF-8");
  String texte;
  // Starts true so that the false checked below can only come from the thread.
  bool dictionnaire = true;
  std::thread([&] {
    texte = LoadResString(RS_ModuleRessourceIntrouvable);
    dictionnaire = static_cast<bool>(TSingletonDictionnaireTraductions::GetDictionnaire());
  }).join();
  EXPECT_EQ(texte, u"Module de ressource introuvable");
  EXPECT_FALSE(dictionnaire);

  EXPECT_EQ(LoadResString(RS_ModuleRessourceIntrouvable), u"Resource module not found");
  // Once the main thread has created the dictionary, other threads get its translations.
  std::thread([&] { texte = LoadResString(RS_ModuleRessourceIntrouvable); }).join();
  EXPECT_EQ(texte, u"Resource module not found");
}

TEST_F(DictionnaireTraductions, FormsAreReadFromTheResourceInstance) {
  EcrireFichierLangue("[Module_Fr]\nFichier=fr.zip\n");
  const std::string fiche = "object TFichePrincipale";
  // The entry name is in capitals while the form is asked for in mixed case.
  EcrireZip("fr.zip", {{u"RCDATA/CHAINES/12", TexteChaines({{1, u"Cle", u"Texte"}})},
                       {u"RCDATA/TFICHEPRINCIPALE/0", Octets(fiche)}});
  TBytes contenu;
  // No dictionary was asked for beforehand: reading a form through the program's own handle is
  // enough to bring in the chosen module.
  ASSERT_TRUE(LireRessourceFiche(HInstance(), u"TFichePrincipale", contenu));
  EXPECT_EQ(std::string(contenu.begin(), contenu.end()), fiche);
  EXPECT_FALSE(LireRessourceFiche(HInstance(), u"TFicheAbsente", contenu));
}

TEST(ChaineMultilingue, SingleLanguageAnswersItsTextAsItIs) {
  TChaineMultilingue c(1);
  // With one language the prefix is ignored, even when numbers are asked for: the answer is "seul"
  // and not "12 seul".
  c.SetPrefixe(u"12 ");
  c.SetTraductionDeLangue(0, u"seul");
  EXPECT_EQ(c.GetTraduction({12}, 0, true), u"seul");
  EXPECT_EQ(TChaineMultilingue::LanguesEvaluees({12}, 0), TypeLanguesPreferees{12});
  String valeur;
  // A language whose text was never set answers false, which keeps it distinct from an empty
  // translation.
  EXPECT_FALSE(TChaineMultilingue(2).GetTraductionDeLangue(1, valeur));
  // Only the first call answers true, so a caller can tell a first reference from a repeated one.
  EXPECT_TRUE(c.Referencer());
  EXPECT_FALSE(c.Referencer());
}

}  // namespace
}  // namespace orv
