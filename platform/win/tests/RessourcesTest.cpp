/*
 * Checks the strings and resources that modules carry. A table of test strings is declared for a
 * made-up module, then listed in its text form and loaded with and without a translation hook. Zip
 * archives written by the fixture are opened as data modules and searched by type, name and
 * language. The last tests follow the hook that picks a module's resource instance and the list of
 * modules. Hooks and module list are shared by the whole process, so TearDown clears the hooks and
 * unregisters the test module.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/rtl/Zip.h"
#include "platform/win/Ressources.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// A string is known by the address of its variable, which kTableEssai records, so these must stay
// named objects.
inline constexpr StringView RS_EssaiSimple = u"Texte simple";
// Holds one of each kind that the listing writes differently: line ends, quotes, tab, backslash,
// characters outside ASCII and a control character.
inline constexpr char16_t RS_EssaiEchappements[] = u"Ligne 1\r\nLigne \"2\"\t\\ é €\x01";
inline constexpr StringView RS_EssaiNonDeclaree = u"Jamais déclarée";

// A module of its own, so that the program's strings are left alone.
constexpr HMODULE kModuleEssai = 0x7E57;

// The order of the rows sets the ids, counted down from 65535: the first string is 65535, the
// second 65534. Moving a row changes the expected listing and the ids used in the hook test.
const TChaineRessource kTableEssai[] = {
    {&RS_EssaiSimple, u"Essai_RS_EssaiSimple", VueChaineRessource(RS_EssaiSimple)},
    {&RS_EssaiEchappements, u"Essai_RS_EssaiEchappements", VueChaineRessource(RS_EssaiEchappements)},
};

class Ressources : public ::testing::Test {
protected:
  void SetUp() override {
    // The path given here is the file name that the resource module hook is expected to receive.
    RegisterModule(kModuleEssai, u"/essai/module");
    DeclarerChainesRessources(kModuleEssai, kTableEssai);
  }
  void TearDown() override {
    DefinirLoadResStringHook(nullptr);
    DefinirLoadResourceModuleHook(nullptr);
    UnregisterModule(kModuleEssai);
  }

  // Writes an archive whose entry names become resource paths and returns its path. It is closed
  // before returning, so the caller can load it at once.
  String Zip(const std::string& ANom, const std::vector<std::pair<String, std::string>>& AEntrees) {
    const String chemin = UTF8ToString((FDossier / ANom).string());
    TZipFile zip;
    zip.Open(chemin, zmWrite);
    for (const auto& [nom, contenu] : AEntrees) zip.Add(TBytes(contenu.begin(), contenu.end()), nom);
    zip.Close();
    return chemin;
  }

  test::DossierTemporaire FTemporaire;
  // Initialised from FTemporaire, so it must stay declared after it.
  const std::filesystem::path FDossier = FTemporaire.Chemin();
};

TEST_F(Ressources, ListingOfAModulesStringsIsTheTranslationsByteForm) {
  const TBytes listing = ListingChainesRessources(kModuleEssai);
  // Common escapes keep their short form, and the other characters outside printable ASCII become
  // four hex digits: é gives \x00E9, € gives \x20AC and the byte 1 gives \x0001. The defines come
  // first, then the texts in the same order.
  const std::string attendu =
      "#define Essai_RS_EssaiSimple 65535\r\n"
      "#define Essai_RS_EssaiEchappements 65534\r\n"
      "\tEssai_RS_EssaiSimple,\tL\"Texte simple\"\r\n"
      "\tEssai_RS_EssaiEchappements,\tL\"Ligne 1\\r\\nLigne \\\"2\\\"\\t\\\\ \\x00E9 \\x20AC\\x0001\"\r\n";
  EXPECT_EQ(std::string(listing.begin(), listing.end()), attendu);

  // The program module holds it as its "DRC" resource; declaring the table again changes nothing.
  DeclarerChainesRessources(kModuleEssai, kTableEssai);
  TBytes drc;
  ASSERT_TRUE(TrouverRessource(kModuleEssai, RT_RCDATA, u"drc", 0, drc));
  EXPECT_EQ(drc, listing);
  ASSERT_EQ(ChainesRessourcesDeclarees(kModuleEssai).size(), 2u);
}

TEST_F(Ressources, ResourceStringsGoThroughTheHookElseKeepTheCodesText) {
  EXPECT_EQ(LoadResString(RS_EssaiSimple), u"Texte simple");
  EXPECT_EQ(LoadResString(RS_EssaiEchappements), StringView(RS_EssaiEchappements));
  EXPECT_EQ(LoadStr(65535), u"Texte simple");

  // Returning true settles the text even when it is empty: id 65534 gets an empty string here, not
  // the code's text.
  DefinirLoadResStringHook([](HMODULE AModule, uint32_t AId, String& ATexte) {
    if (AModule != kModuleEssai) return false;
    ATexte = AId == 65535 ? u"Plain text" : u"";
    return true;
  });
  EXPECT_EQ(LoadResString(RS_EssaiSimple), u"Plain text");
  EXPECT_EQ(LoadResString(RS_EssaiEchappements), u"");
  EXPECT_EQ(FmtLoadStr(65535, {}), u"Plain text");
  // A string the code never declared is not a resource string: its text as it is.
  EXPECT_EQ(LoadResString(RS_EssaiNonDeclaree), u"Jamais déclarée");
  // The same text elsewhere is another string.
  const StringView copie = RS_EssaiSimple;
  EXPECT_EQ(LoadResString(copie), u"Texte simple");
}

TEST_F(Ressources, DataModuleListsItsResourcesByTypeNameAndLanguage) {
  // CHAINES and Chaines are one resource in two languages, listed in ascending order as 9, 12. The
  // last three entries are left out: one has no type/name/language path, 99999 does not fit a
  // 16-bit language, and one has an empty name.
  const String chemin = Zip("module.zip", {{u"RCDATA/CHAINES/12", "fr"},
                                           {u"RCDATA/Chaines/9", "en"},
                                           {u"RCDATA/TFORMPRINCIPALE/0", "fiche"},
                                           {u"VERSION/1/0", "1.0.0.0"},
                                           {u"LISEZMOI.txt", "ignoré"},
                                           {u"RCDATA/X/99999", "langue invalide"},
                                           {u"RCDATA//12", "sans nom"}});
  const HMODULE h = LoadLibraryDonnees(chemin);
  ASSERT_NE(h, 0u);
  std::vector<uint16_t> langues;
  ASSERT_TRUE(EnumResourceLanguages(h, RT_RCDATA, u"CHAINES", langues));
  EXPECT_EQ(langues, (std::vector<uint16_t>{9, 12}));
  TBytes contenu;
  ASSERT_TRUE(TrouverRessource(h, RT_RCDATA, u"chaines", 9, contenu));
  EXPECT_EQ(std::string(contenu.begin(), contenu.end()), "en");
  ASSERT_TRUE(TrouverRessource(h, RT_RCDATA, u"TFormPrincipale", contenu));
  EXPECT_EQ(std::string(contenu.begin(), contenu.end()), "fiche");
  ASSERT_TRUE(TrouverRessource(h, RT_VERSION, u"1", 0, contenu));
  // 1036 is 0x40C, whose primary language is 12, yet the entry stored under 12 is not given in its
  // place: the language must match exactly.
  EXPECT_FALSE(TrouverRessource(h, RT_RCDATA, u"CHAINES", 1036, contenu));
  EXPECT_FALSE(EnumResourceLanguages(h, RT_RCDATA, u"X", langues));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_THROW(TResourceStream(h, u"DRC", RT_RCDATA), EResNotFound);
  // EXPECT_THROW cannot look at the message, so the exception is raised again and caught by hand.
  try {
    TResourceStream(h, u"DRC", RT_RCDATA);
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), u"Ressource DRC introuvable");
  }

  // Each load is a handle of its own.
  const HMODULE h2 = LoadLibraryDonnees(chemin);
  EXPECT_NE(h2, h);
  EXPECT_TRUE(FreeLibrary(h));
  // A freed handle is refused the second time and finds nothing more, while h2 from the same file
  // goes on working.
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_FALSE(TrouverRessource(h, RT_RCDATA, u"CHAINES", 12, contenu));
  EXPECT_TRUE(TrouverRessource(h2, RT_RCDATA, u"CHAINES", 12, contenu));
  FreeLibrary(h2);
}

TEST_F(Ressources, UnreadableModuleFileGivesNoHandle) {
  // Cleared so that ENOENT can only come from the call below.
  errno = 0;
  EXPECT_EQ(LoadLibraryDonnees(UTF8ToString((FDossier / "absent.zip").string())), 0u);
  EXPECT_EQ(errno, ENOENT);
  // The file starts with a zip signature but holds no archive. It exists, so the error is EBADMSG
  // and not ENOENT.
  std::ofstream(FDossier / "tronque.zip", std::ios::binary) << "PK\x03\x04 pas un zip";
  EXPECT_EQ(LoadLibraryDonnees(UTF8ToString((FDossier / "tronque.zip").string())), 0u);
  EXPECT_EQ(errno, EBADMSG);
}

TEST_F(Ressources, ResourceInstanceIsAskedOfTheHookOnceByFileName) {
  // The hook is a lambda without captures and can only report through static variables. The
  // counter is reset because the test may run more than once in one process.
  static int appels;
  static String nomDemande;
  appels = 0;
  EXPECT_EQ(FindResourceHInstance(kModuleEssai), kModuleEssai);  // no hook yet
  // Drops remembered answers, so that the lookup made before the hook was set cannot stand in for
  // asking it.
  OublierResolutionsRessources();
  DefinirLoadResourceModuleHook([](StringView ANom) -> HMODULE {
    ++appels;
    nomDemande = String(ANom);
    return 0x4242;
  });
  EXPECT_EQ(FindResourceHInstance(kModuleEssai), 0x4242u);
  EXPECT_EQ(FindResourceHInstance(kModuleEssai), 0x4242u);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(nomDemande, u"/essai/module");
  EXPECT_EQ(FindResourceHInstance(0x9999), 0x9999u);  // not a module of the process
  // Makes the module its own resource instance and then forgets the answers, so that 0x4242 does
  // not outlive the test.
  EnumModules([](TLibModule& AModule) {
    if (AModule.Instance == kModuleEssai) AModule.ResInstance = AModule.Instance;
  });
  OublierResolutionsRessources();
}

TEST_F(Ressources, ProgramModuleIsFirstUnderTheProgramsPath) {
  std::vector<TLibModule> modules;
  EnumModules([&](TLibModule& AModule) { modules.push_back(AModule); });
  // At least the program itself and the fixture's test module.
  ASSERT_GE(modules.size(), 2u);
  EXPECT_EQ(modules[0].Instance, HInstance());
  // Ties the test to the name of the test executable: building it under another name fails here.
  EXPECT_TRUE(modules[0].NomFichier.ends_with(u"/platform_tests"));
  DefinirNomFichierModulePrincipal(u"/ailleurs/console");
  EnumModules([&](TLibModule& AModule) {
    if (AModule.Instance == HInstance()) {
      EXPECT_EQ(AModule.NomFichier, u"/ailleurs/console");
    }
  });
  DefinirNomFichierModulePrincipal(u"");
}

}  // namespace
}  // namespace orv
