/*
 * Exercises the XML parameter file on a real folder: opening, writing, sections, corruption, dated
 * copies, locks and competing writers. The fixture directs the lock folder to a temporary place,
 * then each call to Ouvrir builds a fresh object on the same file, as another reader or writer
 * would. An object keeps its document in memory and touches the file when it writes, so the tests
 * compare the two sides. Forked children play the other programs and report through exit codes,
 * and the test waits for them before it looks at the file.
 */
#include "system/environnement/PersistanceParametresApplicatif.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/VerrouFichier.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {

namespace {

// The three bytes of the UTF-8 byte order mark. Written files start with them, so a test that
// parses the raw content skips three bytes first.
constexpr char kPersistanceBom[] = "\xEF\xBB\xBF";

// Counts the external-change notices it receives.
class TAbonnePersistanceTest : public TObjetInterfacable, public ITraitementModifExternePersistanceApplicatif {
  ORV_CLASSE(TAbonnePersistanceTest, TObjetInterfacable, ITraitementModifExternePersistanceApplicatif)
public:
  TAbonnePersistanceTest() : TObjetInterfacable(true) {}
  // The flag tells a change found while writing from one found by a check, and each kind has its
  // own counter.
  void SurModificationExterne(const Ref<IPersistanceParametresApplicatif>&, bool AEcritureEnCours) override {
    (AEcritureEnCours ? FEcritures : FLectures)++;
  }
  int FEcritures = 0;
  int FLectures = 0;
};

// Offers a model document with one section, Defaut, at version 7, and counts the writes it is told
// of.
class TModelePersistanceTest : public TObjetInterfacable, public IFournisseurModeleParametresApplicatif {
  ORV_CLASSE(TModelePersistanceTest, TObjetInterfacable, IFournisseurModeleParametresApplicatif)
public:
  TModelePersistanceTest() : TObjetInterfacable(true) {}
  Ref<IDOMDocument> GetDocumentModele() override {
    auto document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
    TXMLUtils::AffecterAttribut(TXMLUtils::AjouterNoeudFils(document->documentElement(), u"Defaut"), u"VERSION", u"7");
    return document;
  }
  void DocumentEcrit(const Ref<IDOMDocument>&) override { ++FEcritures; }
  int FEcritures = 0;
};

// Gives each test its own folder, lock folder and file path; the file itself does not exist until
// a test writes it.
class PersistanceParametresApplicatifTest : public testing::Test {
protected:
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    // The setting must be in place before the first Ouvrir, since opening already takes the file's
    // lock.
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    FFichier = FDossier.Sous("config.xcfg");
  }

  Ref<TPersistanceParametresApplicatif> Ouvrir(const Ref<IFournisseurModeleParametresApplicatif>& AModele = nullptr) {
    return TPersistanceParametresApplicatif::Create(FFichier, AModele, u"2026.4.6.0");
  }
  std::string Contenu(const std::string& ANom = "config.xcfg") { return FDossier.Lire(ANom); }
  static uint32_t ModePersistance(const String& AChemin) {
    struct stat etat {};
    EXPECT_EQ(::stat(UTF8Encode(AChemin).c_str(), &etat), 0);
    // The mask keeps the permission bits and the sticky bit, and drops the file type that st_mode
    // also holds.
    return etat.st_mode & 07777;
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  String FFichier;
};

TEST_F(PersistanceParametresApplicatifTest, NoFileThenWrite) {
  auto p = Ouvrir();
  EXPECT_FALSE(p->GetCorrompu());
  EXPECT_EQ(p->GetNodeRoot()->nodeName(), u"ROOT");
  EXPECT_FALSE(p->GetNodeRoot()->hasChildNodes());
  EXPECT_EQ(p->GetDocument()->firstChild()->nodeName(), u"xml");
  // Opening a missing file builds an empty document in memory and creates nothing on disk.
  EXPECT_FALSE(FichierExiste(FFichier));
  EXPECT_EQ(p->GetNiveauDossierSpecial(), NDS_Societe);

  p->AjouterNoeud(u"Section", 0, false);
  EXPECT_TRUE(p->EcrireFichier());
  const std::string contenu = Contenu();
  EXPECT_EQ(contenu.rfind(std::string(kPersistanceBom) + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u)
      << contenu;
  EXPECT_TRUE(test::XmllintAccepte(UTF8Encode(FFichier)));
  // The version given at creation is written to the file: a fresh reader finds the four numbers of
  // 2026.4.6.0.
  EXPECT_EQ(Ouvrir()->GetVersion(), (TypeVersion{2026, 4, 6, 0}));

  p->GetNodeRoot()->setAttribute(u"VERSION", u"2026.x");
  // The version is parsed when it is asked for, so a bad attribute set afterwards fails here and
  // not at opening.
  EXPECT_THROW(p->GetVersion(), EConvertError);

  // The lock folder is shared by every user; a file of the user's own home is his alone.
  EXPECT_EQ(ModePersistance(FDossier.Sous("verrous")), 01777u);
  // HOME now points at the temporary folder, which makes perso/perso.xcfg a file of the user's
  // home and calls for the private modes.
  FEnvironnement.Definir("HOME", FDossier.Chemin().string());
  auto perso = TPersistanceParametresApplicatif::Create(FDossier.Sous("perso/perso.xcfg"), nullptr, u"1");
  ASSERT_TRUE(perso->EcrireFichier());
  EXPECT_EQ(ModePersistance(FDossier.Sous("perso/perso.xcfg")), 0600u);
  EXPECT_EQ(ModePersistance(FDossier.Sous("perso")), 0700u);
}

TEST_F(PersistanceParametresApplicatifTest, RootNameAndCorruption) {
  test::EcrireFichier(FDossier / "config.xcfg", "<?xml version=\"1.0\"?><root VERSION=\"1\"><S/></root>");
  auto p = Ouvrir();
  EXPECT_FALSE(p->GetCorrompu());
  // The root name is accepted whatever its case and keeps the spelling of the file.
  EXPECT_EQ(p->GetNodeRoot()->nodeName(), u"root");
  EXPECT_TRUE(p->GetNodeRoot()->hasChildNodes());

  struct Cas {
    std::string Contenu;
    std::string Raison;
  };
  // Two corruptions in a row: the newer corrupt copy replaces the older.
  const Cas cas[] = {{"<CONFIG><S/></CONFIG>", "root invalide"},
                     {"<ROOT><non fermé></ROOT>", "Erreur lecture fichier XML"}};
  // Each round must leave the same picture: the bad file moved aside byte for byte, its reason in
  // a .txt beside it, and an empty ROOT in memory.
  for (const Cas& c : cas) {
    test::EcrireFichier(FDossier / "config.xcfg", c.Contenu);
    auto corrompu = Ouvrir();
    EXPECT_TRUE(corrompu->GetCorrompu());
    EXPECT_FALSE(corrompu->GetNodeRoot()->hasChildNodes());
    EXPECT_EQ(corrompu->GetNodeRoot()->nodeName(), u"ROOT");
    EXPECT_FALSE(FichierExiste(FFichier));
    EXPECT_EQ(Contenu("config.corrompu.xcfg"), c.Contenu);
    EXPECT_EQ(Contenu("config.corrompu.xcfg.txt"), kPersistanceBom + c.Raison);
  }
  // The corrupt copy is reported by every later reader until it is cleared.
  auto suivant = Ouvrir();
  // The main file is gone by now, so the corrupt state comes from the copy on disk; that is why
  // clearing it must delete the copy.
  EXPECT_TRUE(suivant->GetCorrompu());
  suivant->EffacerCorruption();
  EXPECT_FALSE(suivant->GetCorrompu());
  EXPECT_FALSE(FichierExiste(FDossier.Sous("config.corrompu.xcfg")));
  EXPECT_FALSE(Ouvrir()->GetCorrompu());
}

TEST_F(PersistanceParametresApplicatifTest, Sections) {
  auto modele = Creer<TModelePersistanceTest>();
  auto p = Ouvrir(Ref<IFournisseurModeleParametresApplicatif>(modele));
  p->AjouterNoeud(u"Listes", 0, false);
  p->AjouterNoeud(u"Listes", 0, false);
  // Adding a section that exists, without asking for replacement, leaves one section and not two.
  EXPECT_EQ(p->GetNodeRoot()->selectNodes(u"Listes").size(), 1u);
  Ref<IDOMNode> noeud;
  bool duModele = true;
  int32_t version = 0;
  ASSERT_TRUE(p->AtteindreNoeud(u"Listes", noeud, duModele, version));
  EXPECT_FALSE(duModele);
  // The section was added with version 0 and reads back as 1.
  EXPECT_EQ(version, 1);
  TXMLUtils::AjouterNoeudFils(noeud, u"Contenu");

  // With true the section is replaced: its child Contenu disappears and the version becomes 3.
  p->AjouterNoeud(u"Listes", 3, true);
  const auto sections = p->GetNodeRoot()->selectNodes(u"Listes");
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_FALSE(sections[0]->hasChildNodes());
  ASSERT_TRUE(p->AtteindreNoeud(u"Listes", noeud, duModele, version));
  EXPECT_EQ(version, 3);

  ASSERT_TRUE(p->AtteindreNoeud(u"Defaut", noeud, duModele, version));
  // A section missing from the file is taken from the model, and duModele says so.
  EXPECT_TRUE(duModele);
  EXPECT_EQ(version, 7);
  EXPECT_FALSE(p->AtteindreNoeud(u"Absente", noeud, duModele, version));
  // On failure the outputs are reset as well: the node still held Defaut and the flag was true
  // from the call before.
  EXPECT_FALSE(noeud);
  EXPECT_FALSE(duModele);

  EXPECT_TRUE(p->EcrireFichier());
  EXPECT_EQ(modele->FEcritures, 1);
}

TEST_F(PersistanceParametresApplicatifTest, DatedCopyOncePerMinute) {
  auto p = Ouvrir();
  p->AjouterNoeud(u"Ancienne", 0, false);
  p->EcrireFichier();
  const std::string avant = Contenu();
  // Taken before the first reset, so that the expected name carries the minute of the first copy.
  const TDateTime moment = Now();
  p->ReInitialiserDocument(true);
  p->AjouterNoeud(u"Nouvelle", 0, false);
  p->EcrireFichier();
  p->ReInitialiserDocument(true);
  const String copie = NomFichierCopieDatee(FFichier, moment);
  // Copy names stop at the minute. If it changed meanwhile, the second reset may have made a
  // second copy and the counts below would mean nothing.
  if (copie != NomFichierCopieDatee(FFichier, Now())) GTEST_SKIP() << "the minute changed during the test";
  // The second reset must not overwrite the copy of the first: it still holds Ancienne, not
  // Nouvelle.
  EXPECT_EQ(test::LireFichierTexte(UTF8Encode(copie)), avant);
  int copies = 0;
  for (const auto& entree : std::filesystem::directory_iterator(FDossier.Chemin()))
    copies += entree.path().filename().string().starts_with("config_");
  EXPECT_EQ(copies, 1);
  EXPECT_FALSE(Ouvrir()->GetNodeRoot()->hasChildNodes());
}

TEST_F(PersistanceParametresApplicatifTest, LockNames) {
  const String nom = NomVerrouParametresApplicatif(u"/var/lib/Kerbel/Config.xcfg");
  EXPECT_EQ(nom.size(), 7u + 32u);
  EXPECT_EQ(nom.substr(0, 7), u"Global\\");
  // Case is ignored, so two spellings of one path share one lock.
  EXPECT_EQ(nom, NomVerrouParametresApplicatif(u"/VAR/LIB/kerbel/config.XCFG"));
  EXPECT_NE(nom, NomVerrouParametresApplicatif(u"/var/lib/Kerbel/Config2.xcfg"));
  EXPECT_EQ(NomFichierCorrompu(u"/d/config.xcfg"), u"/d/config.corrompu.xcfg");
  // The seconds are dropped: 01:07:30 gives 01_07.
  EXPECT_EQ(NomFichierCopieDatee(u"/d/config.xcfg", EncodeDateTime(2026, 12, 13, 1, 7, 30, 0)),
            u"/d/config_2026_12_13_01_07.xcfg");
}

// Another process writes the file: our next write is skipped and the subscriber is told.
TEST_F(PersistanceParametresApplicatifTest, WriterInAnotherProcess) {
  auto p = Ouvrir();
  auto abonne = Creer<TAbonnePersistanceTest>();
  p->SetTraitementModifExterne(Ref<ITraitementModifExternePersistanceApplicatif>(abonne));
  p->AjouterNoeud(u"Mien", 0, false);
  EXPECT_TRUE(p->EcrireFichier());

  const pid_t fils = ::fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) {
    // An exception leaves the code at 1 and a refused write gives 2. Leaving by _exit keeps the
    // child from returning into the test runner.
    int code = 1;
    try {
      auto autre = Ouvrir();
      autre->AjouterNoeud(u"Autre", 0, false);
      code = autre->EcrireFichier() ? 0 : 2;
    } catch (...) {
    }
    ::_exit(code);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(fils, &statut, 0), fils);
  ASSERT_TRUE(WIFEXITED(statut));
  ASSERT_EQ(WEXITSTATUS(statut), 0);

  EXPECT_FALSE(p->EcrireFichier());
  EXPECT_EQ(abonne->FEcritures, 1);
  EXPECT_NE(Contenu().find("Autre"), std::string::npos);
  // Told once: the next write goes through.
  EXPECT_TRUE(p->EcrireFichier());
  // The second write replaces the other program's file: the document in memory never took in its
  // section Autre.
  EXPECT_EQ(Contenu().find("Autre"), std::string::npos);

  // A change seen by the check rather than by a write.
  Ouvrir()->EcrireFichier();
  p->VerifierModifExterne();
  // The second check finds nothing new, so the count stays at 1.
  p->VerifierModifExterne();
  EXPECT_EQ(abonne->FLectures, 1);
}

// A writer killed at any moment leaves the old file or the new one, whole.
TEST_F(PersistanceParametresApplicatifTest, KilledWriterLeavesAWholeFile) {
  auto p = Ouvrir();
  // Thousands of sections make each write long enough for a kill to land in the middle of it.
  for (int i = 0; i < 3000; ++i) p->AjouterNoeud(u"S" + IntToStr(i), i + 1, false);
  ASSERT_TRUE(p->EcrireFichier());
  std::string reference = Contenu();
  // The fixed seed repeats the same series of delays, from 0 to 19999 microseconds, on each run.
  std::mt19937 hasard(42);
  for (int essai = 0; essai < 50; ++essai) {
    const pid_t fils = ::fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      auto autre = Ouvrir();
      autre->AjouterNoeud(u"Nouveau" + IntToStr(essai), 0, false);
      // The child writes without end; the signal is what stops it.
      for (;;) autre->EcrireFichier();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(hasard() % 20000));
    ::kill(fils, SIGKILL);
    int statut = 0;
    // Once the child has been waited for, the file can no longer change under the reads below.
    ASSERT_EQ(::waitpid(fils, &statut, 0), fils);
    const std::string contenu = Contenu();
    // Same bytes as before: the child died before a write of its own took effect.
    if (contenu == reference) continue;
    // The new file: whole, with the writer's section.
    auto document = TXMLUtils::NouveauDocument();
    ASSERT_TRUE(document->loadxml(UTF8ToString(contenu.substr(3)))) << "attempt " << essai;
    ASSERT_TRUE(document->documentElement()->selectNode(u"Nouveau" + IntToStr(essai))) << "attempt " << essai;
    // The next child starts from this file, so it becomes the old version to compare with.
    reference = contenu;
  }
  EXPECT_TRUE(test::XmllintAccepte(UTF8Encode(FFichier)));
  auto relu = Ouvrir();
  EXPECT_FALSE(relu->GetCorrompu());
  // The 3000 first sections must have survived all the kills; the successful writers have added
  // theirs.
  EXPECT_GE(relu->GetNodeRoot()->selectNodes(u"*").size(), 3000u);

  // The temporary copies the killed writers left go with the next write, and only they.
  std::ofstream(UTF8Encode(FDossier.Sous(".~config.xcfg.AbC123"))) << "abandon";
  // The same name pattern for another file: cleaning must match the whole file name, not just the
  // .~ prefix.
  std::ofstream(UTF8Encode(FDossier.Sous(".~autre.xcfg.AbC123"))) << "autre fichier";
  ASSERT_TRUE(relu->EcrireFichier());
  std::vector<std::string> restes;
  for (const auto& entree : std::filesystem::directory_iterator(FDossier.Chemin()))
    if (entree.path().filename().string().rfind(".~", 0) == 0) restes.push_back(entree.path().filename().string());
  EXPECT_EQ(restes, std::vector<std::string>{".~autre.xcfg.AbC123"});
}

// A file this process may not read is no corrupt file: it stays where it is, untouched, and the
// error says why.
TEST_F(PersistanceParametresApplicatifTest, UnreadableFileIsLeftInPlace) {
  const std::string contenu = std::string(kPersistanceBom) + "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"><A/></ROOT>";
  std::ofstream(UTF8Encode(FFichier), std::ios::binary) << contenu;
  ASSERT_EQ(::chmod(UTF8Encode(FFichier).c_str(), 0), 0);
  // Root reads whatever the mode: the reader is then a child that has become "nobody".
  ASSERT_EQ(::chmod(FDossier.Chemin().c_str(), 0755), 0);
  DossierVerrousParametresApplicatif();  // made now, open to every user
  const pid_t fils = ::fork();
  ASSERT_GE(fils, 0);
  if (fils == 0) {
    int code = 1;
    // Without root the mode 0 already stops this user, so no change of account is needed. With
    // root the group goes first, because setuid gives up the right to change it.
    if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
      try {
        Ouvrir();
        code = 2;
      } catch (const EFOpenError& e) {
        const String attendu = Format(RS_FichierParametresIllisible, {FFichier, SysErrorMessage(EACCES)});
        code = e.Message() == attendu ? 0 : 3;
      } catch (...) {
        code = 4;
      }
    }
    ::_exit(code);
  }
  int statut = 0;
  ASSERT_EQ(::waitpid(fils, &statut, 0), fils);
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0) << "1: no other user, 2: read, 3: other text, 4: other error";
  // The owner needs the read permission back before the content can be compared.
  ASSERT_EQ(::chmod(UTF8Encode(FFichier).c_str(), 0600), 0);
  EXPECT_EQ(Contenu(), contenu);
  EXPECT_FALSE(FichierExiste(FDossier.Sous("config.corrompu.xcfg")));
}

// Time runs a thousand times faster than the system clock.
uint64_t TickCountAcceleree() { return HorlogeMonotoneMs() * 1000; }

// Another program that keeps the lock of the file stops the wait after 30 s with an error.
TEST_F(PersistanceParametresApplicatifTest, TheWaitForTheLockIsBounded) {
  Ouvrir()->EcrireFichier();
  // Must be the very path the object locks, otherwise the tenant would hold an unrelated file and
  // Ouvrir would not wait.
  const String verrou = DossierVerrousParametresApplicatif() + u"/" + NomVerrouParametresApplicatif(FFichier);
  test::ProcessusTenant tenant([&](const std::function<void()>& ATenu) {
    TVerrouFichier autre(verrou);
    autre.Prendre();
    ATenu();
  });
  // The tenant reports after Prendre has returned, so from here on the lock is held.
  ASSERT_TRUE(tenant.Tient());
  // The 30 s limit is 30000 ticks, which the faster clock runs through in about 30 ms of real
  // time.
  DefinirSourceTickCount(TickCountAcceleree);
  const uint64_t debut = LireTickCount();
  test::AttendreException([&] { Ouvrir(); }, Format(RS_FichierParametresVerrouille, {FFichier, 30}));
  const uint64_t attente = LireTickCount() - debut;
  // The faster source is removed before the checks, so that later waits are not cut short.
  DefinirSourceTickCount(nullptr);
  EXPECT_GE(attente, 30000u);
  EXPECT_EQ(tenant.Liberer(), 0);
  // Once the tenant has let go the file opens normally: the failed wait has not marked it corrupt.
  EXPECT_FALSE(Ouvrir()->GetCorrompu());
}

}  // namespace

}  // namespace orv
