/*
 * Exercises a file object that is opened in one of several sharing modes, holds its lock on a
 * companion ".verrou" file, and can replace a file's content through a temporary name or copy a
 * whole stream. The sharing rules are checked between processes: a test opens the file, forks a
 * child that tries its own opening, and reads the verdict from the child's exit status. The parent
 * must hand the child the descriptors to close, since inherited ones would keep the lock held.
 * Contents are read back from disk, so what counts is what another reader of the folder would see.
 */
#include "comm/channels/FichierReseau.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/FileStream.h"
#include "system/windows/Fichiers.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The caller owns the result; when it is discarded, the file closes at the end of that statement,
// which the children and the one-line replacement below rely on.
std::unique_ptr<TFichierReseau> OuvrirFichierReseau(const String& ANom, TypeModeOuvertureFichier AMode,
                                                   bool ACreer, bool ARemplacer, bool AReessayer = false) {
  return CreerPossede<TFichierReseau>(ANom, AMode, ACreer, ARemplacer, AReessayer);
}

// The exit status of a child process.
int StatutFichierReseau(pid_t APid) {
  int etat = 0;
  waitpid(APid, &etat, 0);
  // WEXITSTATUS means something only after a normal exit. A child ended by a signal gives -1,
  // which matches none of the statuses the children return.
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// The files of the folder other than ANom and its lock file.
std::vector<fs::path> AutresFichiersReseau(const fs::path& ADossier, const std::string& ANom) {
  std::vector<fs::path> autres;
  // For "base.orv", both "base.orv" and "base.orv.verrou" are skipped: the lock file stays after a
  // close and would otherwise count as a leftover temporary file.
  for (const auto& entree : fs::directory_iterator(ADossier))
    if (entree.path().filename() != ANom && entree.path().filename() != ANom + ".verrou")
      autres.push_back(entree.path());
  return autres;
}

TEST(FichierReseau, AMissingFileIsNamedWithItsFullPathUnlessCreatedWithItsFolders) {
  // A fresh GUID names a folder that does not exist, and the path is relative so that the expected
  // message proves it was completed with the current folder.
  const String relatif = u"absent-" + TKBFactoryGUID::CreateGUID() + u"/base.orv";
  const String complet = UTF8ToString((fs::current_path() / UTF8Encode(relatif)).string());
  test::AttendreException<EFCreateError>([&] { OuvrirFichierReseau(relatif, GOF_LectureEcriture, false, false); },
                                         u"Impossible de créer le fichier " + complet);

  test::DossierTemporaire dossier;
  {
    auto fichier = OuvrirFichierReseau(dossier.Sous("a/b/base.orv"), GOF_LectureEcriture, true, false);
    // IFormatter is the owned formatter, whose references count on the file object.
    Ref<IFormatter> formateur = Interroger<IFormatter>(fichier.get());
    ASSERT_TRUE(formateur);
    // The owned file object starts without references, so this 1 is the one held by formateur. It
    // is declared after fichier and therefore released before the file is destroyed.
    EXPECT_EQ(fichier->RefCount(), 1);
    formateur->WriteString(u"é");
  }
  // Read after the block, once the file is closed. The length prefix counts UTF-8 bytes, not
  // characters: "é" is one character but gives 2, little-endian on four bytes, then C3 A9.
  EXPECT_EQ(test::LireFichier(dossier / "a/b/base.orv"), test::Hex("02 00 00 00 C3 A9"));
}

TEST(FichierReseau, AnExclusiveOpeningKeepsOtherProcessesOutUntilItCloses) {
  test::DossierTemporaire dossier;
  const String nom = dossier.Sous("base.orv");
  auto fichier = OuvrirFichierReseau(nom, GOF_LectureEcritureExclusive, true, false);
  // Both descriptors are taken before any fork so that each child can close its own copies by
  // number.
  const int descripteur = dynamic_cast<THandleStream&>(*fichier->Formateur().GetFlux()).Handle();
  const int verrou = fichier->DescripteurVerrou();

  // Each child tries once, or with retries, and tells by its status: 0 opened, 1 refused. It
  // closes the descriptors it inherits, which would keep the lock alive as long as it lives.
  auto essayer = [&](TypeModeOuvertureFichier AMode, bool AReessayer) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    close(descripteur);
    close(verrou);
    int statut = 0;
    try {
      OuvrirFichierReseau(nom, AMode, false, false, AReessayer);
    } catch (const EFOpenError&) {
      statut = 1;
    } catch (...) {
      // Kept apart from 1, so that a failure of another kind cannot pass for a refusal.
      statut = 2;
    }
    // Ends the child here: returning would run the rest of the test a second time and destroy its
    // copies of fichier and dossier.
    _exit(statut);
  };
  EXPECT_EQ(StatutFichierReseau(essayer(GOF_LectureSeuleExclusive, false)), 1);
  EXPECT_EQ(StatutFichierReseau(essayer(GOF_LectureEcriture, false)), 1);
  // Plain reading gets in even against an exclusive holder; the two modes above are refused.
  EXPECT_EQ(StatutFichierReseau(essayer(GOF_LectureSeule, false)), 0);

  const pid_t patient = essayer(GOF_LectureEcriture, true);
  std::this_thread::sleep_for(300ms);
  int etat = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs. An opening that gave up or
  // succeeded within the 300 ms would return the pid instead.
  EXPECT_EQ(waitpid(patient, &etat, WNOHANG), 0) << "the retried opening did not wait";
  fichier.reset();
  EXPECT_EQ(StatutFichierReseau(patient), 0);
}

TEST(FichierReseau, AReplacedFileSurvivesACrashUnderItsTemporaryName) {
  test::DossierTemporaire dossier;
  const String nom = dossier.Sous("base.orv");
  test::EcrireFichier(dossier / "base.orv", "ancien contenu");

  // The child sends one byte once its content is written, so the parent cannot kill it too early.
  int pret[2];
  ASSERT_EQ(pipe(pret), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pret[0]);
    std::unique_ptr<TFichierReseau> fichier;  // still open when the process dies
    try {
      fichier = OuvrirFichierReseau(nom, GOF_LectureEcriture, true, true);
      fichier->Formateur().WriteBuffer("nou", 3);
    } catch (...) {
      _exit(2);
    }
    char octet = 1;
    if (write(pret[1], &octet, 1) != 1) _exit(2);
    pause();
    _exit(3);
  }
  // Without this close, the read below would block for ever if the child died before writing,
  // instead of returning 0 at end of file.
  close(pret[1]);
  char octet = 0;
  ASSERT_EQ(read(pret[0], &octet, 1), 1);
  close(pret[0]);
  // SIGKILL cannot be caught, so no destructor runs in the child and the replacement stays
  // unfinished.
  kill(pid, SIGKILL);
  StatutFichierReseau(pid);

  // The new content already stands under the real name, while the old one waits whole under a
  // temporary name with the same extension.
  EXPECT_EQ(dossier.Lire("base.orv"), "nou");
  const std::vector<fs::path> autres = AutresFichiersReseau(dossier.Chemin(), "base.orv");
  ASSERT_EQ(autres.size(), 1u);
  EXPECT_EQ(autres[0].extension(), ".orv");
  EXPECT_EQ(test::LireFichierTexte(autres[0]), "ancien contenu");

  // Destroyed normally: only the new content is left, with the access of the old.
  fs::permissions(dossier / "base.orv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The temporary object is destroyed at the end of this statement, which completes the
  // replacement before the checks.
  OuvrirFichierReseau(nom, GOF_LectureEcriture, true, true)->Formateur().WriteBuffer("neuf", 4);
  EXPECT_EQ(dossier.Lire("base.orv"), "neuf");
  EXPECT_EQ(fs::status(dossier / "base.orv").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The list still holds the one file left by the killed process: a later replacement adds nothing
  // and does not remove it.
  EXPECT_EQ(AutresFichiersReseau(dossier.Chemin(), "base.orv"), autres);
}

TEST(FichierReseau, ACopyHoldsTheWholeSourceAndOnlyFilesAreReachable) {
  test::DossierTemporaire dossier;
  // 3,145,745 bytes: 17 more than three blocks of 1 MiB, so a copy made in such blocks must also
  // handle a short last one.
  TBytes octets(3 * 1048576 + 17);
  // The product is taken before the shift. Byte 0 is 0, byte 1 is 187, and a byte 1 MiB further on
  // differs by 128, so neighbouring blocks are not alike.
  for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  auto source = CreerPossede<TFichierReseau>(new TBytesStream(octets), true);
  // The copy must start from the beginning of the source, wherever its position stands.
  source->Formateur().GetFlux()->SetPosition(12345);
  {
    auto copie = TFichierReseau::CreerCopie(&source->Formateur(), dossier.Sous("copie.orv"), GOF_LectureEcriture,
                                            true, false, false);
    EXPECT_TRUE(copie->EstAccessible());
  }
  EXPECT_EQ(test::LireFichier(dossier / "copie.orv"), octets);
  // The source lives in a memory stream, with no file that could be reached.
  EXPECT_FALSE(source->EstAccessible());
}

// Whether a child process can open the file in AMode (the parent's descriptors closed in it).
bool EnfantOuvreFichierReseau(const String& ANom, TypeModeOuvertureFichier AMode, std::initializer_list<int> AFermer) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (int d : AFermer) close(d);
    int statut = 0;
    try {
      OuvrirFichierReseau(ANom, AMode, false, false);
    } catch (...) {
      statut = 1;
    }
    _exit(statut);
  }
  // An exception (1) and a child ended by a signal (-1) both count as not opened.
  return StatutFichierReseau(pid) == 0;
}

TEST(FichierReseau, TheLockIsOnTheCompanionFileAndOneWriterAtATime) {
  test::DossierTemporaire dossier;
  const String nom = dossier.Sous("base.orv");
  // Tenu is the mode held by the parent, Demande the one the child asks for. Writers exclude each
  // other and exclusive readers, exclusive readers share, and plain reading neither blocks nor is
  // blocked.
  struct Cas {
    TypeModeOuvertureFichier Tenu, Demande;
    bool Ouvre;
  } cas[] = {
      {GOF_LectureEcriture, GOF_LectureEcriture, false},
      {GOF_LectureEcriture, GOF_LectureSeuleExclusive, false},
      {GOF_LectureEcriture, GOF_LectureSeule, true},
      {GOF_LectureSeuleExclusive, GOF_LectureSeuleExclusive, true},
      {GOF_LectureSeuleExclusive, GOF_LectureEcriture, false},
      {GOF_LectureSeule, GOF_LectureEcritureExclusive, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Tenu) << " puis " << int(c.Demande));
    // Created by the first case and reopened by the following ones. The object dies at the end of
    // each turn, which frees the lock for the next pair.
    auto fichier = OuvrirFichierReseau(nom, c.Tenu, true, false);
    const int descripteur = dynamic_cast<THandleStream&>(*fichier->Formateur().GetFlux()).Handle();
    EXPECT_EQ(EnfantOuvreFichierReseau(nom, c.Demande, {descripteur, fichier->DescripteurVerrou()}), c.Ouvre);
  }
  EXPECT_TRUE(fs::exists(dossier / "base.orv.verrou"));
}

TEST(FichierReseau, AReplacedContentKeepsTheLockOrLeavesTheOldContentWhole) {
  test::DossierTemporaire dossier;
  const String nom = dossier.Sous("base.orv");
  test::EcrireFichier(dossier / "base.orv", "ancien");
  fs::permissions(dossier / "base.orv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  auto fichier = OuvrirFichierReseau(nom, GOF_LectureEcriture, false, false);
  const int descripteur = dynamic_cast<THandleStream&>(*fichier->Formateur().GetFlux()).Handle();

  // The writer fails after four bytes. Its exception must come out unchanged, with the old content
  // intact and no temporary file left.
  EXPECT_THROW(fichier->RemplacerContenu([](TStream& AFlux) {
    AFlux.WriteBuffer("moit", 4);
    throw EWriteError(u"disque plein");
  }),
               EWriteError);
  EXPECT_EQ(dossier.Lire("base.orv"), "ancien");
  EXPECT_TRUE(AutresFichiersReseau(dossier.Chemin(), "base.orv").empty());

  fichier->RemplacerContenu([](TStream& AFlux) { AFlux.WriteBuffer("nouveau", 7); });
  EXPECT_EQ(dossier.Lire("base.orv"), "nouveau");
  EXPECT_EQ(fs::status(dossier / "base.orv").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(AutresFichiersReseau(dossier.Chemin(), "base.orv").empty());
  // The stream now reads and writes the new file, under the same lock.
  TStream& flux = *fichier->Formateur().GetFlux();
  flux.Seek(0, soEnd);
  flux.WriteBuffer("!", 1);
  EXPECT_EQ(dossier.Lire("base.orv"), "nouveau!");
  // A second writer is still refused, so exchanging the file under its name did not release the
  // lock.
  EXPECT_FALSE(EnfantOuvreFichierReseau(nom, GOF_LectureEcriture, {descripteur, fichier->DescripteurVerrou()}));
}

}  // namespace
}  // namespace orv
