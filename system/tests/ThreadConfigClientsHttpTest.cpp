/*
 * Exercises the thread that owns the master configuration of the HTTP clients: copies and their
 * revisions, the file it reads and writes, and the treatments it runs. Callers change the master
 * through a copy, and a copy with an old revision is refreshed instead of applied. The file is
 * shared with other programs, so the tests also write it from outside and watch what the thread
 * does with it. An exception that ends the thread is raised again in those who wait on it. File
 * effects happen on the thread's own time, so the tests poll for them.
 */
#include "system/proxyconfig/ThreadConfigClientsHttp.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/DroitsWindows.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using TListeThreadConfigHttp = std::vector<String>;

// Asks until true, 5 s at most.
bool AttendreThreadConfigHttp(const std::function<bool()>& ACondition) {
  // The condition runs on the caller's thread, at least once and possibly many times, so it must
  // bear being repeated. Some callers refresh their copy inside it.
  const auto limite = std::chrono::steady_clock::now() + 5s;
  while (!ACondition()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A worker that sleeps, then ends.
class TTravailleurEssaiConfigHttp : public TThreadTraitementConfigClientsHttp {
public:
  // Does not start the thread; the treatment that owns it calls Start.
  TTravailleurEssaiConfigHttp(TThreadConfigClientsHttp& AThreadConfig, std::chrono::milliseconds ADuree)
      : TThreadTraitementConfigClientsHttp(AThreadConfig), FDuree(ADuree) {}

protected:
  void Execute() override { std::this_thread::sleep_for(FDuree); }

private:
  std::chrono::milliseconds FDuree;
};

// Completes once its worker has ended (never without one when ASansFin).
class TTraitementEssaiConfigHttp : public TTraitementConfigClientsHttp {
public:
  // With a duration of 0 there is no worker and the first Traiter completes the treatment. With
  // one, the worker starts here and may even end before anyone waits, which Traiter handles by
  // testing its state rather than awaiting an event.
  TTraitementEssaiConfigHttp(bool AAutoLiberation, const Ref<IReveilThread>& AReveil, TThreadConfigClientsHttp& AThread,
                             std::chrono::milliseconds ADuree, bool ASansFin = false)
      : TTraitementConfigClientsHttp(AAutoLiberation, AReveil), FSansFin(ASansFin) {
    if (ADuree.count() > 0) {
      FTravailleur = std::make_unique<TTravailleurEssaiConfigHttp>(AThread, ADuree);
      FTravailleur->Start();
    }
  }
  // As every treatment: the worker ends before it goes.
  ~TTraitementEssaiConfigHttp() override {
    if (FTravailleur) FTravailleur->WaitFor();
  }
  void Traiter(TypeConfigClientsHttp& AConfig) override {
    ++FTours;
    FRevisionVue = AConfig.FRevision;
    // With a 200 ms worker, calls made during its sleep leave the treatment open and the first
    // call after its end completes it. With ASansFin no call ever does.
    if (!FSansFin && (!FTravailleur || FTravailleur->Termine())) Achever();
  }
  std::atomic<int> FTours{0};
  // Revision of the configuration passed to the last Traiter. It is atomic because the test reads
  // it from its own thread.
  std::atomic<int32_t> FRevisionVue{0};

private:
  bool FSansFin;
  std::unique_ptr<TTravailleurEssaiConfigHttp> FTravailleur;
};

class ThreadConfigClientsHttp : public ::testing::Test {
protected:
  // Prepares settings and folder but does not start the thread, so a test can first put a file in
  // place. Ports 1, 2 and 3 tell the two default addresses and the integrated one apart.
  void SetUp() override {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(u"users")), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageUrlTestParDefaut1, TValeurRegistre::Chaine(u"http://127.0.0.1:1/")), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageUrlTestParDefaut2, TValeurRegistre::Chaine(u"http://127.0.0.1:2/")), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageUrlTestIntegree, TValeurRegistre::Chaine(u"http://127.0.0.1:3/")), 0);
    std::filesystem::create_directories(FDossier / "config");
  }
  void TearDown() override {
    // Null when no thread was started. A thread already ended by its own exception also passes
    // through here.
    if (FThread) {
      FThread->DemanderArret();
      FThread.reset();
    }
  }

  String Fichier() const { return FDossier.Sous("config/ConfigClientsHttp.xcfg"); }
  // Gives an empty text as long as nothing has been written.
  std::string Contenu() const { return FDossier.Lire("config/ConfigClientsHttp.xcfg"); }

  // Writes the file as another program of the machine would.
  void EcrireCommeUnAutre(StringView AVersion1) {
    // A separate persistence object on the same path, so the running thread learns of the change
    // from the file alone.
    auto autre = TPersistanceParametresApplicatif::Create(Fichier(), nullptr, u"1");
    // The old Version1 is removed whole: a setting missing from AVersion1 disappears from the file
    // instead of keeping its former value.
    if (const Ref<IDOMNode> ancienne = autre->GetNodeRoot()->selectNode(u"Version1"))
      autre->GetNodeRoot()->removeChild(ancienne);
    const Ref<IDOMDocument> fragment = TXMLUtils::NouveauDocument();
    // A failed ASSERT leaves only this helper; the test is marked as failed but its caller goes
    // on.
    ASSERT_TRUE(fragment->loadxml(AVersion1));
    autre->GetNodeRoot()->appendChild(Ref<IDOMNode>(fragment->documentElement()));
    ASSERT_TRUE(autre->EcrireFichier());
  }

  TThreadConfigClientsHttp& Demarrer() {
    // FThread is set before the start, so it holds the thread even when AttendreFinInitialisation
    // throws because the file could not be read.
    FThread = std::make_unique<TThreadConfigClientsHttp>(FDossier.Sous("config"), u"Agent", [](const String& AFichier) {
      return Ref<IPersistanceParametresApplicatifPartages>(
          TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
    });
    FThread->Start();
    FThread->AttendreFinInitialisation();
    return *FThread;
  }

  TypeConfigClientsHttp Copie() {
    TypeConfigClientsHttp copie;
    // No master has this revision, so the copy counts as out of date and gets filled.
    copie.FRevision = -1;
    FThread->VerifierChangementConfig(copie, false);
    return copie;
  }

  // One event turn, done once the treatment completes in it.
  void UnTour() {
    auto attente = Creer<TAttenteBloquante>(true);
    auto traitement = Creer<TTraitementEssaiConfigHttp>(true, Ref<IReveilThread>(attente), *FThread, 0ms);
    AttendreTraitementConfigClientsHttp(*FThread, Ref<IAttente>(attente),
                                        Ref<ITraitementConfigClientsHttp>(traitement));
  }

  test::DossierTemporaire FDossier;
  std::unique_ptr<TThreadConfigClientsHttp> FThread;
};

TEST_F(ThreadConfigClientsHttp, StartsWithItsDefaultsAndTheSettings) {
  Demarrer();
  const TypeConfigClientsHttp copie = Copie();
  EXPECT_EQ(copie.FUserAgent, u"Agent");
  EXPECT_EQ(copie.FTabExceptionsProxiesConnues, (TListeThreadConfigHttp{u"127.0.0.1", u"<local>", u"localhost"}));
  EXPECT_EQ(copie.FTabUrlTest, (TListeThreadConfigHttp{u"http://127.0.0.1:1/", u"http://127.0.0.1:2/"}));
  // The integrated address comes first, ahead of the defaults, and is not part of FTabUrlTest.
  EXPECT_EQ(copie.GetTabUrlTestPlusBuiltIn(),
            (TListeThreadConfigHttp{u"http://127.0.0.1:3/", u"http://127.0.0.1:1/", u"http://127.0.0.1:2/"}));
  EXPECT_FALSE(copie.UrlTestModifiable(u"http://127.0.0.1:3/"));
  EXPECT_EQ(Contenu(), "");  // nothing changed: nothing written
}

TEST_F(ThreadConfigClientsHttp, AStaleCopyIsRefreshedAndTheChangeAppliesWhenAskedAgain) {
  TThreadConfigClientsHttp& thread = Demarrer();
  TypeConfigClientsHttp courante = Copie();
  // Both copies begin at the same revision; the next change moves the master and courante, and
  // leaves this one behind.
  TypeConfigClientsHttp perimee = courante;
  EXPECT_TRUE(thread.SetProxyHttpKerbel(u"p:80", courante));
  EXPECT_EQ(courante.FProxyHttpKerbel, u"p:80");

  // True here means that the copy changed, not that q:81 was applied: the copy receives p:80 and
  // the master stays as it was. The same call repeated with the refreshed copy applies q:81, and a
  // third one finds nothing to change and returns false.
  EXPECT_TRUE(thread.SetProxyHttpKerbel(u"q:81", perimee));
  EXPECT_EQ(perimee.FProxyHttpKerbel, u"p:80");
  EXPECT_EQ(Copie().FProxyHttpKerbel, u"p:80");
  EXPECT_TRUE(thread.SetProxyHttpKerbel(u"q:81", perimee));
  EXPECT_EQ(perimee.FProxyHttpKerbel, u"q:81");
  EXPECT_FALSE(thread.SetProxyHttpKerbel(u"q:81", perimee));

  // Refused names must leave no trace, so the revision has to be the same after both exceptions.
  const int32_t revision = perimee.FRevision;
  test::AttendreException([&] { thread.AjouterProxyConnu(u"a/b", perimee); }, RS_NomServeurAvecBarreOblique);
  test::AttendreException([&] { thread.RenommerProxyConnu(u"p:80", u"c/d", perimee); }, RS_NomServeurAvecBarreOblique);
  EXPECT_EQ(Copie().FRevision, revision);

  // Both proxies are known merely because they were set earlier. The rename turns q:81 into r:82
  // in the list, while the proxy in use, which was q:81, becomes empty.
  EXPECT_TRUE(thread.RenommerProxyConnu(u"q:81", u"r:82", perimee));
  EXPECT_EQ(perimee.FTabProxiesConnus, (TListeThreadConfigHttp{u"p:80", u"r:82"}));
  EXPECT_EQ(perimee.FProxyHttpKerbel, u"");
}

TEST_F(ThreadConfigClientsHttp, WritesChangesToAPrivateFileReplacedWhole) {
  TThreadConfigClientsHttp& thread = Demarrer();
  TypeConfigClientsHttp copie = Copie();
  thread.SetGenreConfigProxy(gcpConfigKerbel, copie);
  thread.SetInfoAuthProxy(
      u"p:80", TypeInfoAuthHttp{1, TypeLoginOffusque::Create(u"moi"), TypeMotDePasseOffusque::Create(u"secret")});
  // The credentials are the later of the two changes, so once they appear the file must hold the
  // proxy kind as well.
  ASSERT_TRUE(AttendreThreadConfigHttp([&] { return Contenu().find("InfoAuthProxy ") != std::string::npos; }));
  EXPECT_NE(Contenu().find("<GenreConfigProxy>gcpConfigKerbel</GenreConfigProxy>"), std::string::npos);
  EXPECT_EQ(Contenu().find("secret"), std::string::npos);

  struct stat avant {};
  ASSERT_EQ(stat(UTF8Encode(Fichier()).c_str(), &avant), 0);
  // The mask drops the file type and keeps the permission bits: read and write for owner and
  // group, nothing for others. The group is the one named in the settings.
  EXPECT_EQ(avant.st_mode & 07777, 0660u);
  EXPECT_EQ(avant.st_gid, getgrnam("users")->gr_gid);

  thread.VerifierChangementConfig(copie, false);  // the credentials moved the master
  thread.SetAnciennesVersionsTLS(true, copie);
  ASSERT_TRUE(AttendreThreadConfigHttp(
      [&] { return Contenu().find("<UtiliserVersionsTLSDuSysteme>true") != std::string::npos; }));
  struct stat apres {};
  ASSERT_EQ(stat(UTF8Encode(Fichier()).c_str(), &apres), 0);
  // Another inode under the same name shows that a new file took the old one's place instead of
  // being rewritten in place. It must carry the same permissions.
  EXPECT_NE(apres.st_ino, avant.st_ino);
  EXPECT_EQ(apres.st_mode & 07777, 0660u);
}

TEST_F(ThreadConfigClientsHttp, NamesWithASlashFromTheFileAreCleanedAndTheCleanFileWritten) {
  EcrireCommeUnAutre(
      u"<Version1><ProxiesConnus><Proxy>a/b:80</Proxy><Proxy>p:80</Proxy></ProxiesConnus>"
      u"<ExceptionsProxiesConnues><Exception>x/y</Exception></ExceptionsProxiesConnues></Version1>");
  Demarrer();
  const TypeConfigClientsHttp copie = Copie();
  EXPECT_EQ(copie.FTabProxiesConnus, TListeThreadConfigHttp{u"p:80"});
  // The list read from the file replaces the three default exceptions, and its single entry is
  // dropped for its slash, so nothing remains.
  EXPECT_TRUE(copie.FTabExceptionsProxiesConnues.empty());
  // The slash was in the file before the start, so its absence proves a rewrite. The file is
  // replaced whole, which lets the next line check the exception without another wait.
  EXPECT_TRUE(AttendreThreadConfigHttp([&] { return Contenu().find("/b:80") == std::string::npos; }));
  EXPECT_EQ(Contenu().find("x/y"), std::string::npos);
}

TEST_F(ThreadConfigClientsHttp, AChangeByAnotherProgramIsReadAndNotWrittenBack) {
  TThreadConfigClientsHttp& thread = Demarrer();
  EcrireCommeUnAutre(u"<Version1><ProxyHttpKerbel>autre:80</ProxyHttpKerbel></Version1>");
  const std::string ecrit = Contenu();
  TypeConfigClientsHttp copie = Copie();
  // The thread notices the file in its own time, so the copy is refreshed at each try until the
  // new proxy shows.
  ASSERT_TRUE(AttendreThreadConfigHttp([&] {
    thread.VerifierChangementConfig(copie, false);
    return copie.FProxyHttpKerbel == u"autre:80";
  }));
  // Forces one more turn after the reading, a chance for the thread to write; the content must
  // still be identical.
  UnTour();
  EXPECT_EQ(Contenu(), ecrit);
}

TEST_F(ThreadConfigClientsHttp, AWorkersEndMakesATurnAtOnce) {
  TThreadConfigClientsHttp& thread = Demarrer();
  auto attente = Creer<TAttenteBloquante>(true);
  auto traitement = Creer<TTraitementEssaiConfigHttp>(true, Ref<IReveilThread>(attente), thread, 200ms);
  const auto debut = std::chrono::steady_clock::now();
  AttendreTraitementConfigClientsHttp(thread, Ref<IAttente>(attente), Ref<ITraitementConfigClientsHttp>(traitement));
  // The worker needs 200 ms, so the wait must end well within this limit once its end has
  // triggered a turn.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 5s);
  EXPECT_TRUE(traitement->EstAcheve());
  EXPECT_EQ(traitement->FRevisionVue, Copie().FRevision);
}

TEST_F(ThreadConfigClientsHttp, TheDeathOfTheThreadReachesItsWaiters) {
  TThreadConfigClientsHttp& thread = Demarrer();
  auto attente = Creer<TAttenteBloquante>(true);
  // This treatment never completes, so the wait below can end only through the exception.
  auto enAttente = Creer<TTraitementEssaiConfigHttp>(true, Ref<IReveilThread>(attente), thread, 0ms, true);
  const String attendu = Format(RS_XsdBooleanIncorrect_S, {u"peut-être"});
  // The delay gives the main thread time to enter its wait, so that the failure reaches a waiter
  // already asleep.
  std::thread autre([&] {
    std::this_thread::sleep_for(100ms);
    EcrireCommeUnAutre(u"<Version1><UtiliserVersionsTLSDuSysteme>peut-être</UtiliserVersionsTLSDuSysteme></Version1>");
  });
  test::AttendreException<EConvertError>(
      [&] {
        AttendreTraitementConfigClientsHttp(thread, Ref<IAttente>(attente),
                                            Ref<ITraitementConfigClientsHttp>(enAttente));
      },
      attendu);
  // A std::thread destroyed while still joinable ends the program, so it is joined before the test
  // goes on.
  autre.join();
  // A later waiter gets it at its first test.
  auto suivant = Creer<TTraitementEssaiConfigHttp>(true, Ref<IReveilThread>(), thread, 0ms);
  test::AttendreException<EConvertError>(
      [&] {
        // The condition is tested directly, without sleeping, which is why this treatment was
        // given no waker.
        Creer<TConditionFinDAttenteTraitementConfigClientsHttp>(true, thread,
                                                                Ref<ITraitementConfigClientsHttp>(suivant))
            ->EstAtteinte(false, true);
      },
      attendu);
  // A file that does not read stops the next start before its end of initialisation.
  FThread.reset();
  // The faulty file is still on disk, so the new thread fails while loading and
  // AttendreFinInitialisation passes the error on.
  test::AttendreException<EConvertError>([&] { Demarrer(); }, attendu);
}

}  // namespace
}  // namespace orv
