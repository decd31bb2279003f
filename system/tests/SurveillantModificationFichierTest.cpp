#include "system/windows/SurveillantModificationFichier.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Thread.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uint32_t kFiltreSurveillant = FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME;

// Rewrites the file's first bytes in place with one write: one change of its last write time.
void EcrireSurveillant(const fs::path& AFichier, const std::string& ATexte) {
  const int fd = ::open(AFichier.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, ATexte.data(), ATexte.size()), static_cast<ssize_t>(ATexte.size()));
  ::close(fd);
}

// Asks until true, 5 s at most.
bool AttendreSurveillant(const std::function<bool()>& ACondition) {
  const auto limite = std::chrono::steady_clock::now() + 5s;
  while (!ACondition()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class TTraitementEssaiSurveillant : public TObjetInterfacable, public ITraitementSurModificationFichier {
  ORV_CLASSE(TTraitementEssaiSurveillant, TObjetInterfacable, ITraitementSurModificationFichier)
public:
  TTraitementEssaiSurveillant() : TObjetInterfacable(true) {}
  void FichierModifie(const String& ANomFichier) override {
    ++Modifications;
    Nom = ANomFichier;
    Thread = GetCurrentThreadId();
  }
  void ErreurSurveillance(const String&, const Exception& AErreur) override {
    ++Erreurs;
    Message = AErreur.Message();
  }

  int Modifications = 0;
  int Erreurs = 0;
  String Nom;
  String Message;
  uint32_t Thread = 0;
};

std::atomic<uint64_t> gTempsSurveillant{1000};
uint64_t HorlogeSurveillant() { return gTempsSurveillant.load(); }

// A watcher run by a message loop on the test's thread: each wake-up of the worker posts an
// invocation, as the console's loop runs its services.
class SurveillantModificationFichier : public testing::Test {
protected:
  void Demarrer(const fs::path& AFichier) {
    FTraitement = Creer<TTraitementEssaiSurveillant>();
    FSurveillant = CreerPossede<TSurveillantModificationFichier>(false, UTF8ToString(AFichier.string()),
                                                                   Ref<ITraitementSurModificationFichier>(FTraitement),
                                                                   kFiltreSurveillant, &HorlogeSurveillant);
    DefinirReveilThreadPrincipal([this] { FBoucle.Poster([this] { FSurveillant->Executer(); }); });
  }
  void TearDown() override {
    DefinirReveilThreadPrincipal(nullptr);
    FSurveillant.reset();
  }

  // Runs the loop until the condition holds (5 s at most); AAChaqueTour runs every 20 ms.
  bool Tourner(const std::function<bool()>& AFin, const std::function<void()>& AAChaqueTour = [] {}) {
    const auto limite = std::chrono::steady_clock::now() + 5s;
    const auto minuterie = FBoucle.AjouterMinuterie(20, AAChaqueTour, true);
    FBoucle.ExecuterJusqua([&] { return AFin() || std::chrono::steady_clock::now() > limite; });
    FBoucle.SupprimerMinuterie(minuterie);
    return AFin();
  }
  void TournerPendant(std::chrono::milliseconds ADuree) {
    const auto fin = std::chrono::steady_clock::now() + ADuree;
    Tourner([&] { return std::chrono::steady_clock::now() > fin; });
  }

  // The worker may start watching after the test's first writes: another file of the folder is
  // written until the first change is delivered.
  bool AttendrePremierChangement(const fs::path& AAutre) {
    const int avant = FTraitement->Modifications;
    return Tourner([&] { return FTraitement->Modifications > avant; }, [&] { EcrireSurveillant(AAutre, "x"); });
  }

  TBoucleMessages FBoucle;
  Ref<TTraitementEssaiSurveillant> FTraitement;
  std::unique_ptr<TSurveillantModificationFichier> FSurveillant;
};

TEST(ThreadNotificationsFichier, OnlyAChangeOfTheWatchedFileRaisesTheFlag) {
  test::DossierTemporaire dossier;
  EcrireSurveillant(dossier / "param.xcfg", "a");
  TThreadNotificationsFichier thread(dossier.Sous("param.xcfg"), kFiltreSurveillant);
  thread.Start();
  // The first notification counts as a change: no time was seen before.
  ASSERT_TRUE(AttendreSurveillant([&] {
    EcrireSurveillant(dossier / "autre.txt", "x");
    return thread.NombreNotifications() > 0;
  }));
  ASSERT_TRUE(AttendreSurveillant([&] { return thread.FichierModifie().exchange(false); }));

  const uint64_t avant = thread.NombreNotifications();
  EcrireSurveillant(dossier / "autre.txt", "y");
  ASSERT_TRUE(AttendreSurveillant([&] { return thread.NombreNotifications() > avant; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(thread.FichierModifie().load());

  // Deleted: a time of 0, a change after the one seen.
  fs::remove(dossier / "param.xcfg");
  EXPECT_TRUE(AttendreSurveillant([&] { return thread.FichierModifie().exchange(false); }));

  thread.Arreter();
  EXPECT_TRUE(thread.Finished());
  EXPECT_FALSE(thread.FatalException());
}

TEST_F(SurveillantModificationFichier, ChangesReachTheOwnerOnceOnTheLoopThread) {
  test::DossierTemporaire dossier;
  EcrireSurveillant(dossier / "param.xcfg", "a");
  Demarrer(dossier / "param.xcfg");
  ASSERT_TRUE(AttendrePremierChangement(dossier / "autre.txt"));
  EXPECT_EQ(FTraitement->Nom, dossier.Sous("param.xcfg"));
  EXPECT_EQ(FTraitement->Thread, GetCurrentThreadId());

  // Other files of the folder change nothing.
  EcrireSurveillant(dossier / "autre.txt", "z");
  TournerPendant(100ms);
  EXPECT_EQ(FTraitement->Modifications, 1);

  EcrireSurveillant(dossier / "param.xcfg", "b");
  ASSERT_TRUE(Tourner([&] { return FTraitement->Modifications == 2; }));
  TournerPendant(100ms);
  EXPECT_EQ(FTraitement->Modifications, 2);

  fs::remove(dossier / "param.xcfg");
  EXPECT_TRUE(Tourner([&] { return FTraitement->Modifications == 3; }));

  // Detached: the owner hears nothing more.
  FSurveillant->Detacher();
  EcrireSurveillant(dossier / "param.xcfg", "c");
  TournerPendant(100ms);
  EXPECT_EQ(FTraitement->Modifications, 3);
  EXPECT_EQ(FTraitement->Erreurs, 0);

  // The worker sleeps without a time limit: destruction wakes it at once.
  const auto debut = std::chrono::steady_clock::now();
  FSurveillant.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 1s);
}

TEST_F(SurveillantModificationFichier, ARemovedFolderIsReportedOnceAndWatchedAgainAMinuteLater) {
  test::DossierTemporaire dossier;
  fs::create_directory(dossier / "sous");
  EcrireSurveillant(dossier / "sous/param.xcfg", "a");
  gTempsSurveillant = 1000;
  Demarrer(dossier / "sous/param.xcfg");
  ASSERT_TRUE(AttendrePremierChangement(dossier / "sous/autre.txt"));

  fs::remove_all(dossier / "sous");
  ASSERT_TRUE(Tourner([&] {
    FSurveillant->Executer();
    return FTraitement->Erreurs > 0;
  }));
  EXPECT_EQ(FTraitement->Message.rfind(u"Erreur interne (IN_DELETE_SELF, 0x00000002) : ", 0), 0u)
      << UTF8Encode(FTraitement->Message);
  for (int i = 0; i < 3; ++i) FSurveillant->Executer();
  EXPECT_EQ(FTraitement->Erreurs, 1);

  // No worker until the delay has passed on the watcher's clock.
  fs::create_directory(dossier / "sous");
  EcrireSurveillant(dossier / "sous/param.xcfg", "b");
  gTempsSurveillant = 1000 + TSurveillantModificationFichier::kDelaiRedemarrageMs - 1;
  FSurveillant->Executer();
  const int modifications = FTraitement->Modifications;
  TournerPendant(50ms);
  EcrireSurveillant(dossier / "sous/param.xcfg", "c");
  TournerPendant(150ms);
  EXPECT_EQ(FTraitement->Modifications, modifications);

  gTempsSurveillant = 1000 + TSurveillantModificationFichier::kDelaiRedemarrageMs;
  FSurveillant->Executer();
  EXPECT_TRUE(AttendrePremierChangement(dossier / "sous/autre.txt"));
  EXPECT_EQ(FTraitement->Erreurs, 1);
}

}  // namespace
}  // namespace orv
