/*
 * Checks the launching of external programs: the cutting and quoting of Windows command lines, the
 * launch that waits, with its limit, exit code and stop, the errors of a failed start, and the
 * handing of documents and folders to the desktop opener. The programs are real ones, either sleep
 * or shell scripts written into a temporary folder, and the scripts record their arguments in a
 * file that the test reads back. The tests that wait also check that no child process is left
 * behind. The opener fixture puts a fake xdg-open ahead of the real one in PATH, so that no
 * desktop program starts.
 */
#include "system/windows/ProcessusExternes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"
#include "system/windows/LigneDeCommandeWindows.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// True when this process has no child left, neither running nor ended and unreaped.
bool ProcessusExternesAucunEnfant() {
  // WNOHANG makes the call return at once when children are still running, and WNOWAIT leaves an
  // ended child unreaped, so the check changes nothing. ECHILD is the one outcome that means there
  // is no child at all.
  siginfo_t info{};
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
}

// ACorps is the shell text after the interpreter line. The execute permission is needed for the
// script to be started directly by name.
void ProcessusExternesScript(const std::filesystem::path& AFichier, const std::string& ACorps) {
  test::EcrireFichier(AFichier, "#!/bin/sh\n" + ACorps);
  chmod(AFichier.c_str(), 0755);
}

// The arguments a recording script received, one per line.
std::vector<String> ProcessusExternesArguments(const test::DossierTemporaire& ADossier) {
  std::vector<String> r;
  const std::string texte = ADossier.Lire("arguments");
  // The scripts end each argument with a newline, the last one included, so every search finds its
  // end: "un\ndeux trois\n" gives "un" and "deux trois". An argument holding a newline would come
  // back as two.
  size_t debut = 0;
  while (debut < texte.size()) {
    const size_t fin = texte.find('\n', debut);
    r.push_back(UTF8ToString(texte.substr(debut, fin - debut)));
    debut = fin + 1;
  }
  return r;
}

// A folder with a fake desktop opener first in PATH, which records its arguments, and no session
// bus to reach a file manager.
class ProcessusExternesOuvreur : public testing::Test {
protected:
  // The quoted "$@" passes each argument on whole, blanks included, and the single > empties the
  // file first, so a launch leaves only its own arguments. The bus address names a socket that
  // does not exist, so connecting to it fails.
  void SetUp() override {
    std::filesystem::create_directories(FDossier / "bin");
    ProcessusExternesScript(FDossier / "bin" / "xdg-open",
                            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + (FDossier / "arguments").string() +
                                "'\n");
    FEnvironnement.Definir("PATH", (FDossier / "bin").string() + ":" + std::getenv("PATH"));
    FEnvironnement.Definir("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (FDossier / "pas-de-bus").string());
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST(ProcessusExternes, WindowsCommandLinesCutAndQuoteBack) {
  struct Cas {
    StringView Ligne;
    std::vector<String> Arguments;
  };
  // Backslashes count only in front of a quote, where each pair gives one: a\\"b c" becomes a\b c,
  // the quote then opening a quoted part. Elsewhere they stay as they are, which keeps the network
  // path intact. A doubled quote inside quotes gives one quote.
  const Cas cas[] = {
      {u"  a\tb  ", {u"a", u"b"}},
      {u"\"a b\" c", {u"a b", u"c"}},
      {u"a\"b c\"d", {u"ab cd"}},
      {u"\"\" x", {u"", u"x"}},
      {u"a\\\\b c\\", {u"a\\\\b", u"c\\"}},
      {u"a\\\"b", {u"a\"b"}},
      {u"a\\\\\"b c\"", {u"a\\b c"}},
      {u"\"a\"\"b\"", {u"a\"b"}},
      {u"\\\\serveur\\partage\\Orvalis.exe", {u"\\\\serveur\\partage\\Orvalis.exe"}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(DecouperLigneDeCommandeWindows(c.Ligne), c.Arguments) << UTF8Encode(c.Ligne);
    String rebati;
    // The rebuilt line need not equal the first text, only cut into the same arguments. The empty
    // argument survives only if quoting writes it as a pair of quotes.
    for (const String& a : c.Arguments) rebati += CiterArgumentWindows(a) + u" ";
    EXPECT_EQ(DecouperLigneDeCommandeWindows(rebati), c.Arguments) << UTF8Encode(rebati);
  }
  EXPECT_EQ(CiterArgumentWindows(u"simple"), u"simple");
  EXPECT_EQ(CiterArgumentWindows(u"a b"), u"\"a b\"");
  // The last backslash is doubled because it now stands before the closing quote, which it would
  // otherwise escape.
  EXPECT_EQ(CiterArgumentWindows(u"C:\\mon dossier\\"), u"\"C:\\mon dossier\\\\\"");
  EXPECT_EQ(CiterArgumentWindows(u"dit \"oui\""), u"\"dit \\\"oui\\\"\"");
}

TEST(ProcessusExternes, AProgramPastItsLimitIsKilledWithTheTimeOutCode) {
  for (const bool avecAttente : {false, true}) {
    const Ref<IAttente> attente = avecAttente ? Ref<IAttente>(Creer<TAttenteBloquante>(true)) : nullptr;
    uint32_t code = 0;
    // Left alone, sleep would run for 30 seconds, so the limit of 200 is what ends the call. The
    // result is false, the code tells the reason, and the killed child must have been reaped.
    EXPECT_FALSE(LancerProcessusExterneEtAttendre(u"sleep", u"30", {}, u"open", true, AffichageFenetreNormale, true,
                                                  nullptr, code, attente, 200));
    EXPECT_EQ(code, CodeSortieDelaiDepasse);
    EXPECT_TRUE(ProcessusExternesAucunEnfant());
  }
}

TEST(ProcessusExternes, AProgramOfTheFolderGetsItsParametersAndGivesItsExitCode) {
  test::DossierTemporaire dossier;
  // The script writes to a relative name, so its file lands in the folder only if the program was
  // started there. Exit code 3 cannot be mistaken for the initial 0.
  ProcessusExternesScript(dossier / "outil", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > arguments\nexit 3\n");
  for (const bool avecAttente : {false, true}) {
    const Ref<IAttente> attente = avecAttente ? Ref<IAttente>(Creer<TAttenteBloquante>(true)) : nullptr;
    uint32_t code = 0;
    // By the Windows rules these parameters cut into three: the quoted pair stays together and the
    // escaped quote becomes part of the last one.
    EXPECT_TRUE(LancerProcessusExterneEtAttendre(u"outil", u"un \"deux trois\" quatre\\\"cinq", dossier.Sous(""),
                                                 {}, true, AffichageFenetreNormale, true, nullptr, code, attente, 0));
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(ProcessusExternesArguments(dossier), (std::vector<String>{u"un", u"deux trois", u"quatre\"cinq"}));
    EXPECT_TRUE(ProcessusExternesAucunEnfant());
  }
}

class ProcessusExternesAttenteArretee : public TAttenteBloquante {
public:
  using TAttenteBloquante::TAttenteBloquante;

protected:
  // Reports a wait and a stop request from the first call on, as if the application were being
  // closed.
  void EtatAttente(bool& AAttente, bool& AArret) override {
    AAttente = true;
    AArret = true;
  }
};

TEST(ProcessusExternes, AnApplicationStopDuringTheWaitKillsTheProgramSilently) {
  uint32_t code = 99;
  test::AttendreException<EAbort>(
      [&] {
        // With a limit of 0 and a program lasting 30 seconds, only the stop request can end this
        // call early.
        LancerProcessusExterneEtAttendre(u"sleep", u"30", {}, u"open", true, AffichageFenetreNormale, true, nullptr,
                                         code, Creer<ProcessusExternesAttenteArretee>(true), 0);
      },
      RS_ArretApplication);
  EXPECT_TRUE(ProcessusExternesAucunEnfant());
}

TEST(ProcessusExternes, AFailedStartIsFalseOrTheFrenchError) {
  // The last argument chooses how a failure shows: false returns false, while true, used in the
  // table below, raises the error.
  EXPECT_FALSE(LancerProcessusExterne(u"programme-qui-n-existe-pas", {}, {}, u"open", false, AffichageFenetreNormale,
                                      false));
  struct Cas {
    StringView Fichier, Verbe;
    int Code;
  };
  // A program that does not exist gives ENOENT; an existing file launched with the verbs print or
  // runas gives ENOEXEC.
  for (const Cas& c : {Cas{u"programme-qui-n-existe-pas", u"open", ENOENT}, Cas{u"/etc/hostname", u"print", ENOEXEC},
                       Cas{u"/etc/hostname", u"runas", ENOEXEC}}) {
    test::AttendreException(
        [&] { LancerProcessusExterne(c.Fichier, {}, {}, c.Verbe, false, AffichageFenetreNormale, true); },
        Format(u"Impossible de lancer %0:s (%1:d - %2:s).", {c.Fichier, c.Code, MessageErreurSysteme(c.Code)}));
  }
}

TEST_F(ProcessusExternesOuvreur, ADocumentGoesWholeToTheDesktopOpener) {
  const String document = FDossier.Sous("mon \"rapport\" final.html");
  test::EcrireFichier(FDossier / "mon \"rapport\" final.html", "<p>x</p>");
  // The name holds blanks and quotes, yet must arrive as one argument. The parameters are dropped:
  // the opener gets the document alone.
  EXPECT_TRUE(LancerProcessusExterne(document, u"ignoré", {}, u"open", true, AffichageFenetreNormale, true));
  EXPECT_EQ(ProcessusExternesArguments(FDossier), std::vector<String>{document});

  // An address, and a relative name that looks like an option.
  EXPECT_TRUE(LancerProcessusExterne(u"https://exemple.fr/a b", {}, {}, {}, false, AffichageFenetreNormale, true));
  EXPECT_EQ(ProcessusExternesArguments(FDossier), std::vector<String>{u"https://exemple.fr/a b"});
  test::EcrireFichier(FDossier / "-x.txt", "x");
  // The opener would take a leading dash for an option, so the name reaches it as "./-x.txt".
  EXPECT_TRUE(LancerProcessusExterne(u"-x.txt", {}, FDossier.Sous(""), u"open", false, AffichageFenetreNormale, true));
  EXPECT_EQ(ProcessusExternesArguments(FDossier), std::vector<String>{u"./-x.txt"});
}

TEST_F(ProcessusExternesOuvreur, TheExplorerOpensAFolderOrTheFolderOfAFile) {
  const String dossier = FDossier.Sous("mes documents/");
  std::filesystem::create_directories(FDossier / "mes documents");
  OuvrirDansExplorateur(dossier);
  EXPECT_EQ(ProcessusExternesArguments(FDossier), std::vector<String>{dossier});

  test::EcrireFichier(FDossier / "mes documents" / "base.orv", "x");
  // For a file, the opener receives its folder, with the closing slash kept.
  OuvrirDansExplorateur(dossier + u"base.orv");
  EXPECT_EQ(ProcessusExternesArguments(FDossier), std::vector<String>{dossier});
}

}  // namespace
}  // namespace orv
