/*
 * Checks spell checking from the user's dictionary file up to the engine that reports errors in a
 * text. The dictionary tests write files byte by byte, so that encoding and header can be compared
 * after a load and a save. The engine tests share a fixture that prepares a spelling folder in a
 * temporary directory, sets French as the thread's language and registers a message recorder. They
 * also need the French dictionaries installed on the system. The engine holder, the language and
 * the message handler outlive the objects that set them, so the tests clear them again.
 */
#include "ui/spelling/I_SpellKerbel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/properties/RestrictionsApiWindows.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"
#include "ui/spelling/KBWineKerbelSpellChecker.h"

namespace orv {
namespace {

// A user dictionary as the system writes it: UTF-16 little endian with its mark, the header
// line first ("#LID 1036"), then the words "orvalis" and "xyzzy", each line ended by CR LF.
constexpr uint8_t kDicoAvecEntete[] = {0xFF, 0xFE, '#', 0, 'L', 0, 'I',  0, 'D',  0, ' ',  0, '1',  0,
                                       '0',  0,    '3', 0, '6', 0, '\r', 0, '\n', 0, 'o',  0, 'r',  0,
                                       'v',  0,    'a', 0, 'l', 0, 'i',  0, 's',  0, '\r', 0, '\n', 0,
                                       'x',  0,    'y', 0, 'z', 0, 'z',  0, 'y',  0, '\r', 0, '\n', 0};
// Without header, in UTF-8 without mark: "été", "Kerbel".
constexpr uint8_t kDicoSansEntete[] = {0xC3, 0xA9, 't', 0xC3, 0xA9, '\r', '\n', 'K',
                                       'e',  'r',  'b', 'e',  'l',  '\r', '\n'};

// Creates the parent folders first, since opening a stream does not. Binary mode keeps CR LF and
// zero bytes as given, an earlier file is truncated, and the unnamed stream closes at the end of
// its statement, so the bytes can be read back as soon as this returns.
void EcrireDico(const std::filesystem::path& AChemin, std::span<const uint8_t> AOctets) {
  std::filesystem::create_directories(AChemin.parent_path());
  std::ofstream(AChemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(AOctets.data()), static_cast<std::streamsize>(AOctets.size()));
}

// Reads raw bytes, without any line end conversion. A file that cannot be opened gives an empty
// string, which then fails the comparison in the caller.
std::string LireDico(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Builds the string from a range and not from a C string, so the zero bytes of UTF-16 text are
// kept.
std::string Octets(std::span<const uint8_t> AOctets) { return std::string(AOctets.begin(), AOctets.end()); }

std::vector<String> Mots(const TFileDicObj& ADico) {
  std::vector<String> mots;
  for (int i = 0; i < ADico.FileLines->Count(); ++i) mots.push_back(ADico.FileLines->Strings(i));
  return mots;
}

TEST(TFileDicObj, TheHeaderLineIsKeptApartAndTheEncodingReadIsWrittenBack) {
  test::DossierTemporaire dossier;
  const auto fichier = dossier / "fr-FR/default.dic";
  EcrireDico(fichier, kDicoAvecEntete);
  TFileDicObj dico;
  EXPECT_TRUE(dico.RepertoireDicoIdentifie);
  dico.FilePath = dossier.Sous("fr-FR/default.dic");
  ASSERT_TRUE(dico.DicIsPresent());
  dico.LoadDic();
  // Three lines in the file give one header and two words: the header must not show up in
  // FileLines, where it would count as a word.
  EXPECT_EQ(dico.DicFileHeaderLangID, u"#LID 1036");
  EXPECT_EQ(Mots(dico), (std::vector<String>{u"orvalis", u"xyzzy"}));
  // The caller puts the header back before saving: the same bytes.
  dico.FileLines->Insert(0, dico.DicFileHeaderLangID);
  // SaveDic has to reuse the encoding and the mark found by LoadDic, otherwise the bytes compared
  // below would differ although the words are the same.
  dico.SaveDic();
  EXPECT_EQ(LireDico(fichier), Octets(kDicoAvecEntete));

  // Without header: every line is a word, and UTF-8 stays UTF-8.
  EcrireDico(fichier, kDicoSansEntete);
  TFileDicObj sans;
  sans.FilePath = dico.FilePath;
  sans.LoadDic();
  EXPECT_EQ(sans.DicFileHeaderLangID, u"");
  EXPECT_EQ(Mots(sans), (std::vector<String>{u"été", u"Kerbel"}));
  sans.SaveDic();
  // The same 15 bytes come back: no mark is added to a file that had none.
  EXPECT_EQ(LireDico(fichier), Octets(kDicoSansEntete));

  // An empty file: no words, no header.
  EcrireDico(fichier, std::span<const uint8_t>());
  TFileDicObj vide;
  vide.FilePath = dico.FilePath;
  vide.LoadDic();
  EXPECT_EQ(vide.FileLines->Count(), 0);
  EXPECT_EQ(vide.DicFileHeaderLangID, u"");

  // A missing file keeps the words already held.
  sans.FilePath = dossier.Sous("fr-BE/default.dic");
  EXPECT_FALSE(sans.DicIsPresent());
  // Loading neither throws nor clears the list here, so the two words from the earlier load are
  // still there.
  sans.LoadDic();
  EXPECT_EQ(Mots(sans), (std::vector<String>{u"été", u"Kerbel"}));
  // Written for the first time: UTF-16 little endian with its mark.
  std::filesystem::create_directories(dossier / "fr-BE");
  TFileDicObj nouveau;
  nouveau.FilePath = sans.FilePath;
  nouveau.FileLines->Add(u"été");
  nouveau.SaveDic();
  const std::string ecrit = LireDico(dossier / "fr-BE/default.dic");
  ASSERT_GE(ecrit.size(), 4u);
  // The length 4 is passed because the literal contains a zero byte, which would end it early. FF
  // FE is the mark and E9 00 is "é", low byte first.
  EXPECT_EQ(ecrit.substr(0, 4), std::string("\xFF\xFE\xE9\x00", 4));
}

TEST(TFileDicObj, AFileLargerThanTheListsLimitIsRefusedAndTheWordsStay) {
  test::DossierTemporaire dossier;
  const auto fichier = dossier / "default.dic";
  EcrireDico(fichier, kDicoSansEntete);
  // Grows the file to one byte over the limit without writing that much data. The start of the
  // file is still a valid word list, so its size is what makes the load fail.
  std::filesystem::resize_file(fichier, static_cast<uintmax_t>(TStrings::kTailleMaxFichier) + 1);
  TFileDicObj dico;
  dico.FileLines->Add(u"gardé");
  dico.FilePath = dossier.Sous("default.dic");
  // The refusal must come before the list is touched: the word added above is checked after the
  // exception.
  EXPECT_THROW(dico.LoadDic(), EReadError);
  EXPECT_EQ(Mots(dico), (std::vector<String>{u"gardé"}));
}

TEST(TSpellKerbel, TheHolderGivesTheEngineItHoldsAndNothingBeforeOrAfter) {
  Ref<IKerbelSpellChecker> c;
  // The holder is static and may keep an engine from other code run in this process, so the test
  // starts by emptying it.
  TSpellKerbel::SetNil();
  EXPECT_FALSE(TSpellKerbel::TryGet(c));
  EXPECT_FALSE(c);
  const Ref<IKerbelSpellChecker> inerte = Creer<TWineKerbelSpellChecker>();
  TSpellKerbel::Init(inerte);
  EXPECT_TRUE(TSpellKerbel::TryGet(c));
  EXPECT_EQ(c.get(), inerte.get());
  TSpellKerbel::SetNil();
  // At this point c still refers to the engine from the successful call, so the check that follows
  // proves that a failing TryGet also empties its output.
  EXPECT_FALSE(TSpellKerbel::TryGet(c));
  EXPECT_FALSE(c);
}

TEST(TGenHTML, TheMessageJoinsItsThreeSentencesWithTwoBreaks) {
  // The first argument becomes the language name between the quotation marks, the second the
  // target of the link.
  EXPECT_EQ(TGenHTML::SpellCheckerNotSupported(u"français", u"x"),
            u"Le chargement du correcteur pour la langue « français » a échoué.<br />"
            u"Soit la langue a été installée sans son module de correcteur orthographique soit des mises à jour "
            u"sont en attente.<br />"
            u"Rendez-vous dans les <a href=\"x\">Paramètres des langues</a> du système pour régler le problème.");
  // A name read from a folder is text, not markup.
  EXPECT_NE(TGenHTML::SpellCheckerNotSupported(u"<b>", u"x").find(u"« &lt;b&gt; »"), String::npos);
}

// A spelling folder of the test, French of France as the preferred language, and a recording
// message handler.
class MoteurOrthographe : public testing::Test {
protected:
  // FMessages has an initializer in the class, so it exists before this body hands it to the
  // handler stack. The fixture keeps its own reference in order to read the recorded calls later.
  MoteurOrthographe() {
    FixerLanguesThread({1036});
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  // Runs before the members are destroyed, so the handler is withdrawn while the recorder still
  // exists. Clearing the language keeps the next test from inheriting French.
  ~MoteurOrthographe() override {
    RetirerPileGestionMessageSimple();
    FixerLanguesThread({});
  }
  // Gives the path without creating the folder. A test that does not call Langue therefore runs
  // the engine with no spelling folder at all.
  String Orthographe() const { return FDossier.Sous("Spelling/"); }
  // Adds a language folder named after the tag. With AAvecDico false the folder exists but has no
  // default.dic, which the engine treats differently from a folder with words.
  void Langue(const std::string& ATag, bool AAvecDico = true) {
    std::filesystem::create_directories(FDossier / "Spelling" / ATag);
    if (AAvecDico) EcrireDico(FDossier / "Spelling" / ATag / "default.dic", kDicoSansEntete);
  }
  // Builds a new engine on each call, so folders that it should find from the start must be laid
  // out with Langue beforehand.
  Ref<TMSKerbelSpellChecker> Moteur() { return Creer<TMSKerbelSpellChecker>(Orthographe()); }
  static std::vector<String> Noms(TMSKerbelSpellChecker& AMoteur) {
    TListeDicos* liste = nullptr;
    EXPECT_TRUE(AMoteur.GetDictionaries(liste));
    std::vector<String> noms;
    for (const auto& d : *liste) noms.push_back(d->UIName);
    return noms;
  }
  // Returns the first error on that word, or null if there is none. The pointer leads into the
  // caller's list and must not be used after another Check has refilled it.
  static const TSpellingErrorRec* Erreur(const TListeErreursOrthographe& AErreurs, StringView AMot) {
    const auto it = std::find_if(AErreurs.begin(), AErreurs.end(), [&](const auto& e) { return e.Word == AMot; });
    return it == AErreurs.end() ? nullptr : &*it;
  }

  test::DossierTemporaire FDossier;
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

TEST_F(MoteurOrthographe, ChecksFindUnknownAndRepeatedWordsAtTheEditorsOffsets) {
  const Ref<TMSKerbelSpellChecker> m = Moteur();
  ASSERT_TRUE(m->IsLoaded());
  // With no folder the tag comes from the preferred language in capitals. Once a folder exists,
  // the tag is spelled as the folder is, "fr-FR" in a later test.
  EXPECT_EQ(m->GetLanguage(), u"FR-FR") << "la langue préférée, sans dossier";
  EXPECT_EQ(m->GetLanguageUIName(), u"français");
  TListeErreursOrthographe erreurs;
  ASSERT_TRUE(m->Check(u"abc\r\nxyz", erreurs));
  const TSpellingErrorRec* xyz = Erreur(erreurs, u"xyz");
  ASSERT_NE(xyz, nullptr);
  // In the string "xyz" begins at index 5, but CR LF counts as one character in the reported
  // offsets: 3 letters and 1 line break give 4.
  EXPECT_EQ(xyz->Start, 4u);
  EXPECT_EQ(xyz->Length, 3u);
  EXPECT_EQ(xyz->CorrectiveAction, CORRECTIVE_ACTION_GET_SUGGESTIONS);

  // The second "le" is reported at 3 although its case differs from the first. The list still held
  // the errors of the previous text, so a size of 1 also shows that Check replaces its content.
  ASSERT_TRUE(m->Check(u"Le le chat dort, dort.", erreurs));
  ASSERT_EQ(erreurs.size(), 1u) << "« dort, dort » n'est pas une répétition";
  EXPECT_EQ(erreurs[0].Start, 3u);
  EXPECT_EQ(erreurs[0].Length, 2u);
  EXPECT_EQ(erreurs[0].CorrectiveAction, CORRECTIVE_ACTION_DELETE);
  EXPECT_EQ(erreurs[0].Word, u"le");

  std::vector<String> suggestions;
  EXPECT_TRUE(m->Suggest(u"fenêtte", suggestions));
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"fenêtre"), suggestions.end());
}

TEST_F(MoteurOrthographe, TheUnknownWordsOfATextAreThoseOfHunspellsOwnCommandLine) {
  ASSERT_TRUE(test::CommandeDisponible("hunspell")) << "paquet hunspell (scripts/setup.sh)";
  const std::string texte =
      "Les élèves révisent leurs leçons dans la salle de l'école pendant que le professeur corrige les "
      "copies.\r\nCe texxte contient quelques fôtes et un mot inconnnu, aujourd'hui même.\r\n"
      "Le directeur a validé l'emploi du temps de la semaine prochainne et les salles sont réservées.";
  // With -l, hunspell prints the misspelled words of its input, one per line.
  const test::ResultatExecution r = test::ExecuterAvecEntree({"hunspell", "-d", "fr_FR", "-l"}, texte, 30000);
  ASSERT_EQ(r.Code, 0) << r.Erreur;
  std::set<String> attendus;
  // Splits the output at line feeds. A last line without one runs to the end of the text, and
  // empty lines are skipped. For "a\nb", fin is 1 and then 3, and debut reaches 4, which ends the
  // loop.
  for (size_t debut = 0, fin; debut < r.Sortie.size(); debut = fin + 1) {
    fin = r.Sortie.find('\n', debut);
    if (fin == std::string::npos) fin = r.Sortie.size();
    if (fin > debut) attendus.insert(UTF8ToString(r.Sortie.substr(debut, fin - debut)));
  }
  // The text contains four planted errors: "texxte", "fôtes", "inconnnu" and "prochainne". Without
  // this count, two empty sets would pass as equal.
  ASSERT_EQ(attendus.size(), 4u);
  const Ref<TMSKerbelSpellChecker> m = Moteur();
  TListeErreursOrthographe erreurs;
  ASSERT_TRUE(m->Check(UTF8ToString(texte), erreurs));
  std::set<String> trouves;
  for (const auto& e : erreurs) trouves.insert(e.Word);
  EXPECT_EQ(trouves, attendus);
}

TEST_F(MoteurOrthographe, TheFoldersGiveTheLanguagesWithNamesMadeUnique) {
  Langue("fr-FR");
  Langue("fr-BE");
  Langue("zz", false);
  const Ref<TMSKerbelSpellChecker> m = Moteur();
  // Both folders have the language name "français", so the tag is added to tell them apart. A
  // language that is alone keeps the plain name.
  EXPECT_EQ(Noms(*m), (std::vector<String>{u"français (fr-FR)", u"français (fr-BE)"}))
      << "la langue par défaut en tête, zz sans nom ni fichier absent";
  EXPECT_EQ(m->GetLanguage(), u"fr-FR");
  // The user's words are known.
  TListeErreursOrthographe erreurs;
  ASSERT_TRUE(m->Check(u"Kerbel a été là", erreurs));
  EXPECT_TRUE(erreurs.empty());

  m->SetLanguage(u"FR-BE");
  EXPECT_EQ(m->GetLanguage(), u"fr-FR") << "la casse compte";
  m->SetLanguage(u"fr-BE");
  EXPECT_EQ(m->GetLanguage(), u"fr-BE");

  // The current language's folder goes: the default language comes back.
  std::filesystem::remove_all(FDossier / "Spelling/fr-BE");
  // The removed language stays in the list, marked by RepertoireDicoIdentifie, while the current
  // language moves back to the default.
  m->Refresh(0);
  EXPECT_EQ(m->GetLanguage(), u"fr-FR");
  TListeDicos* liste = nullptr;
  m->GetDictionaries(liste);
  ASSERT_EQ(liste->size(), 2u);
  EXPECT_FALSE((*liste)[1]->RepertoireDicoIdentifie);
  EXPECT_TRUE((*liste)[0]->RepertoireDicoIdentifie);
}

TEST_F(MoteurOrthographe, IgnoredAndAddedWordsAreNoLongerReported) {
  // Starts without a default.dic, so that AddWord has to create the file.
  Langue("fr-FR", false);
  const Ref<TMSKerbelSpellChecker> m = Moteur();
  TListeErreursOrthographe erreurs;
  // Places the word in the middle of a sentence of known words and tells whether it is reported.
  const auto signale = [&](StringView AMot) {
    EXPECT_TRUE(m->Check(u"le mot " + String(AMot) + u" ici", erreurs));
    return Erreur(erreurs, AMot) != nullptr;
  };
  EXPECT_TRUE(signale(u"xyz"));
  m->IgnoreWords({u"xyz"});
  EXPECT_FALSE(signale(u"xyz"));
  // Refresh(2) forgets the ignored words, so "xyz" is an error again.
  m->Refresh(2);
  EXPECT_TRUE(signale(u"xyz"));

  EXPECT_TRUE(signale(u"xyzzy"));
  // The word counts at once in this engine and is also written to disk, as the separate
  // TFileDicObj below confirms.
  m->AddWord(u"xyzzy");
  EXPECT_FALSE(signale(u"xyzzy"));
  TFileDicObj relu;
  relu.FilePath = FDossier.Sous("Spelling/fr-FR/default.dic");
  relu.LoadDic();
  EXPECT_EQ(Mots(relu), (std::vector<String>{u"xyzzy"}));
  // A new engine reads it from the file.
  const Ref<TMSKerbelSpellChecker> autre = Moteur();
  EXPECT_TRUE(autre->Check(u"le mot xyzzy ici", erreurs));
  EXPECT_EQ(Erreur(erreurs, u"xyzzy"), nullptr);
}

TEST_F(MoteurOrthographe, WithoutDictionariesTheProbeSendsTheConsoleToTheInertEngine) {
  const std::string absent = (FDossier / "aucun").string();
  EXPECT_THROW(Creer<TMSKerbelSpellChecker>(Orthographe(), std::vector<std::string>{absent}), EOSError);
  TypeRestrictionsApiWindows& restrictions = RestrictionsApiWindows();
  // A copy, while restrictions is a reference to the shared flags that the probe changes. Putting
  // the copy back lets the second probe start from the state before the first.
  const TypeRestrictionsApiWindows avant = restrictions;
  SonderCorrecteurSysteme({(FDossier / "aucun").string()});
  EXPECT_TRUE(restrictions.SpellCheckerFactoryNonRecense);
  EXPECT_TRUE(restrictions.SpellCheckerFactoryErreurCOM);
  restrictions = avant;
  SonderCorrecteurSysteme();
  EXPECT_FALSE(restrictions.SpellCheckerFactoryNonRecense) << "les dictionnaires du système sont là";

  const Ref<IKerbelSpellChecker> inerte = Creer<TWineKerbelSpellChecker>();
  // The inert engine refuses activation: it stays inactive and shows one message, which reaches
  // the recorder registered by the fixture.
  inerte->SetActive(true);
  EXPECT_FALSE(inerte->GetActive());
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Le correcteur orthographique n'est pas activable sur votre système.");
  // The list is filled beforehand to show that the inert Check returns false and leaves it as it
  // was.
  TListeErreursOrthographe erreurs{{1, 2, 1, u"gardé"}};
  EXPECT_FALSE(inerte->Check(u"xyz", erreurs));
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_EQ(erreurs[0].Word, u"gardé");
  TListeDicos* liste = nullptr;
  EXPECT_FALSE(inerte->GetDictionaries(liste));
  EXPECT_EQ(liste, nullptr);
}

}  // namespace
}  // namespace orv
