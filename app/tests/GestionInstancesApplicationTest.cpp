/*
 * Checks how copies of an application count themselves through lock files: an instance number is
 * taken while its file is locked, and is free again when the holding object or process ends. Names
 * are built from application, version, country and a mode key, then escaped into file names. Locks
 * are held by this process, a shell and a forked child; a refused copy also sends the first one a
 * message, received through a message loop. Each test declares its folder before the objects that
 * lock in it, so they are destroyed before it.
 */
#include "app/coeur/GestionInstancesApplication.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/CanalLocal.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/rtl/Chemins.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/MessagesInterProcessus.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

Ref<IInformationApplication> ConsoleFrance() {
  return Ref<IInformationApplication>(Creer<TInformationApplication>(
      true, u"AdminServeurOV", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 0, 2, 5}, 1, FRANCE, 0));
}

Ref<TGestionInstancesApplication> Gestion(IInformationApplication& AInfo, StringView ACle) {
  return Ref<TGestionInstancesApplication>(Creer<TGestionInstancesApplication>(true, AInfo, false, 4, ACle));
}

TEST(GestionInstancesApplication, NomsDesInstancesEtVerrouTenuParFlockDUnAutreProcessus) {
  test::DossierExecutionEssai dossier;
  auto info = ConsoleFrance();
  auto gestion = Gestion(*info, u"LOCAL");
  EXPECT_EQ(gestion->GetNom(), u"Local\\Administration Serveur Orvalis2026.0.2.5FRLOCAL");
  EXPECT_EQ(gestion->NomInstance(2), gestion->GetNom() + u"2");
  EXPECT_EQ(gestion->NomInstance(3), gestion->GetNom() + u"3");
  // The local instances live in the user's runtime folder.
  EXPECT_EQ(gestion->FichierVerrou(gestion->GetNom()),
            UTF8ToString(DossierCanalLocal()) + u"/Administration Serveur Orvalis2026.0.2.5FRLOCAL.lock");
  // Versions are cut or extended to the number of numbers asked for.
  auto deux = Ref<TGestionInstancesApplication>(Creer<TGestionInstancesApplication>(true, *info, true, 2, u"X"));
  EXPECT_EQ(deux->GetNom(), u"Global\\Administration Serveur Orvalis2026.0FRX");
  auto six = Ref<TGestionInstancesApplication>(Creer<TGestionInstancesApplication>(true, *info, true, 6, u"X"));
  EXPECT_EQ(six->GetNom(), u"Global\\Administration Serveur Orvalis2026.0.2.5.0.0FRX");

  ASSERT_TRUE(test::CommandeDisponible("flock"));
  const std::string premier = UTF8Encode(gestion->FichierVerrou(gestion->NomInstance(1)));
  // sh takes the argument after the script as $0, quoted because the path contains spaces. The
  // word pret is printed after flock, so reading it proves the lock is held. exec replaces the
  // shell by sleep, which keeps descriptor 9 and with it the lock, so stopping that one process
  // frees it.
  test::ProcessusExterne tenant({"sh", "-c", "exec 9>\"$0\" && flock 9 && echo pret && exec sleep 600", premier});
  ASSERT_EQ(tenant.LireLigne(20000), "pret");
  EXPECT_TRUE(gestion->AutreInstanceLancee(1));
  EXPECT_TRUE(gestion->Reserver(3));
  // The second instance is now this object's: a newcomer finds it taken, the third free.
  auto autre = Gestion(*info, u"LOCAL");
  EXPECT_TRUE(autre->AutreInstanceLancee(2));
  EXPECT_TRUE(autre->Reserver(3));
  // Numbers 1, 2 and 3 are now held by the shell's process, gestion and autre, so a limit of 3
  // leaves nothing.
  EXPECT_FALSE(Gestion(*info, u"LOCAL")->Reserver(3));
  tenant.Arreter();
  // Released by the holder's end, and by the destruction of the object.
  autre = nullptr;
  EXPECT_TRUE(Gestion(*info, u"LOCAL")->Reserver(1));
}

TEST(GestionInstancesApplication, UneSecondeCopieRefuseeReveilleLaPremiereAvecSaSession) {
  test::DossierExecutionEssai dossier;
  auto info = ConsoleFrance();
  auto premiere = Gestion(*info, u"LOCAL");
  // Not empty at first, so that the check below proves a success clears it.
  String message = u"x";
  ASSERT_TRUE(premiere->VerifierInstanceUnique(1, message, true));
  EXPECT_EQ(message, u"");

  TBoucleMessages boucle;
  std::vector<std::pair<uint32_t, uint32_t>> recus;
  TRecepteurMessagesInterProcessus fenetre(boucle, [&](uint32_t AM, uint32_t AP) {
    recus.push_back({AM, AP});
    boucle.Terminer();
  });
  fenetre.Autoriser(premiere->GetMessageActivation());

  // The receiver exists before the fork, so the child's message cannot come too early. The child
  // reports through its exit status and leaves by _exit: going on would run the rest of the test
  // twice, and exit would run the parent's cleanup handlers in the copy.
  const pid_t pid = fork();
  if (pid == 0) {
    auto seconde = Gestion(*info, u"LOCAL");
    String refus;
    const bool accepte = seconde->VerifierInstanceUnique(1, refus, true);
    _exit(!accepte && refus == u"Cette application ne peut être lancée qu'une seule fois sur ce poste." ? 0 : 1);
  }
  boucle.AjouterMinuterie(20000, [&] { boucle.Terminer(); });  // in case nothing comes
  boucle.Executer();
  int statut = -1;
  waitpid(pid, &statut, 0);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  EXPECT_EQ(
      recus,
      (std::vector<std::pair<uint32_t, uint32_t>>{{premiere->GetMessageActivation(), IdentifiantSessionCourante()}}));
}

TEST(GestionInstancesApplication, LaCleDuModeSepareLesInstancesEtLeMessageDitLeNombre) {
  test::DossierExecutionEssai dossier;
  auto info = ConsoleFrance();
  auto locale = Gestion(*info, u"LOCAL");
  auto distante = Gestion(*info, u"DISTANT");
  EXPECT_TRUE(locale->Reserver(1));
  EXPECT_TRUE(distante->Reserver(1));
  EXPECT_NE(locale->GetMessageActivation(), distante->GetMessageActivation());

  auto deuxieme = Gestion(*info, u"LOCAL");
  String message;
  // The limit counts per key: locale holds number 1 of LOCAL, deuxieme takes number 2 and the next
  // is refused, while the lock of distante plays no part.
  EXPECT_TRUE(deuxieme->VerifierInstanceUnique(2, message, false));
  EXPECT_FALSE(Gestion(*info, u"LOCAL")->VerifierInstanceUnique(2, message, false));
  EXPECT_EQ(message, u"Cette application ne peut être lancée que 2 fois sur ce poste.");
}

TEST(GestionInstancesApplication, UnNomVenuDuDehorsNeChangeNiDeDossierNiDeVerrou) {
  struct Cas {
    String Nom;
    String Fichier;
  };
  // A slash becomes %2F and a dot is escaped just at the start, so ../../etc/x gives
  // %2E.%2F..%2Fetc%2Fx. The percent sign becomes %25, which keeps a%2Fb and a/b on different
  // files. Accented letters are escaped by UTF-8 byte: é is C3 A9.
  const Cas cas[] = {
      {u"Administration Serveur Orvalis2026FRLOCAL", u"Administration Serveur Orvalis2026FRLOCAL.lock"},
      {u"../../etc/x", u"%2E.%2F..%2Fetc%2Fx.lock"},
      {u"a%2Fb", u"a%252Fb.lock"},
      {u"a/b", u"a%2Fb.lock"},
      {u".cache", u"%2Ecache.lock"},
      {u"é\\\n", u"%C3%A9%5C%0A.lock"},
  };
  for (const Cas& c : cas) EXPECT_EQ(NomFichierVerrouInstance(c.Nom), c.Fichier) << UTF8Encode(c.Nom);
  // Too long for a file name: cut, and told apart by a digest of the whole name.
  const String long1(400, u'a');
  const String long2 = long1 + u"b";
  // 255 bytes is the usual limit for one file name on Linux, .lock included. The two names share
  // their first 400 characters, so a plain cut would make them collide.
  EXPECT_LE(UTF8Encode(NomFichierVerrouInstance(long1)).size(), 255u);
  EXPECT_NE(NomFichierVerrouInstance(long1), NomFichierVerrouInstance(long2));

  // A key with a separator stays in the instance folder.
  test::DossierTemporaire local;
  auto info = ConsoleFrance();
  auto g = Ref<TGestionInstancesApplication>(
      Creer<TGestionInstancesApplication>(true, *info, false, 4, u"/../../x", UTF8ToString(local.Chemin().string())));
  EXPECT_TRUE(g->Reserver(1));
  EXPECT_EQ(DossierDuChemin(g->FichierVerrou(g->GetNom())), UTF8ToString(local.Chemin().string()) + u"/");
  std::vector<std::string> fichiers;
  // The whole folder is listed, so a stray file would fail the test too. The dots of the key can
  // stay: once the slashes are %2F they no longer name a parent folder.
  for (const auto& f : std::filesystem::directory_iterator(local.Chemin())) fichiers.push_back(f.path().filename());
  EXPECT_EQ(fichiers, std::vector<std::string>{"Administration Serveur Orvalis2026.0.2.5FR%2F..%2F..%2Fx.lock"});
}

}  // namespace
}  // namespace orv
