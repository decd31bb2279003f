// Two processes of this test program joined by a local channel, each with its interlocutor over a
// real connector: a server that publishes the example service, a client that calls it. They
// declare their routes to each other, each sets key 1 of its end of the channel through the route
// to the other, and the client completes the worked-example call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "comm/tests/ServicesEssai.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

constexpr StringView kTubeDeuxProcessus = u"\\\\.\\pipe\\Kerbel\\Essai\\Blocs\\1.0";
constexpr uint32_t kRolesServeurDeuxProcessus = 0x54;
constexpr uint32_t kRolesClientDeuxProcessus = 0x400;
const TBytes kCle1DeuxProcessus{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'};

// Runs the loop until AFin answers true, for ADelaiMs at most.
bool TournerDeuxProcessus(TBoucleMessages& ABoucle, const std::function<bool()>& AFin, uint64_t ADelaiMs = 15000) {
  return test::TournerBoucleJusqua(ABoucle, AFin, ADelaiMs);
}

// The server process: publishes the example service, keys its end of the channel once it knows the
// client, says so on APret, serves until the client has gone. Exit code 0 when the call was served.
[[noreturn]] void ServeurDeuxProcessus(const std::string& ADossier, int APret) {
  int code = 10;
  {
    TBoucleMessages boucle;
    Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
    const Ref<TConnecteurServeurTubesNommes> connecteur =
        Creer<TConnecteurServeurTubesNommes>(attente, kTubeDeuxProcessus, nullptr, kVersionProtocoleConnecteurs,
                                             kModeOuvertureServeurAnnonces, kModeDonneesServeurAnnonces, ADossier);
    const Ref<TInterlocuteurServiceCommunication> serveur = Creer<TInterlocuteurServiceCommunication>(
        kRolesServeurDeuxProcessus, Ref<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false);
    const Ref<essais::TServiceExemple> service =
        Creer<essais::TServiceExemple>(true, *serveur->GetListeProxies(), nullptr);
    serveur->ActiverConnecteur(true);
    [[maybe_unused]] const auto ecoute = write(APret, "e", 1);
    Ref<IInterlocuteur> client;
    if (TournerDeuxProcessus(boucle, [&] {
          client = TrouverInterlocuteurParRole(serveur->Moi(), kRolesClientDeuxProcessus);
          return client != nullptr;
        })) {
      ChiffrerCanal(client, kCle1DeuxProcessus);
      client = nullptr;
      [[maybe_unused]] const auto ecrit = write(APret, "k", 1);
      TournerDeuxProcessus(boucle, [&] {
        return service->NombreAppels > 0 && !TrouverInterlocuteurParRole(serveur->Moi(), kRolesClientDeuxProcessus);
      });
      code = service->NombreAppels == 1 ? 0 : 11;
    }
    serveur->Fermer();
  }
  _exit(code);
}

TEST(CanalDeuxProcessus, LesDeclarationsSEchangentEtLAppelDeLExempleAboutitAvecLaCle1DesDeuxCotes) {
  essais::DeclarerServicesEssai();
  test::DossierTemporaire temporaire;
  const std::string dossier = temporaire.Chemin().string();
  int pret[2];
  ASSERT_EQ(pipe2(pret, O_NONBLOCK), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pret[0]);
    ServeurDeuxProcessus(dossier, pret[1]);
  }
  close(pret[1]);
  {
    TBoucleMessages boucle;
    Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
    const Ref<TFabriqueInvocateursInterlocuteurs> fabrique =
        Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
    // The server says when it listens ('e'), then when its end of the channel has its key ('k').
    std::string recu;
    auto attendreServeur = [&](char AEtape) {
      return TournerDeuxProcessus(boucle, [&] {
        char c = 0;
        while (read(pret[0], &c, 1) == 1) recu += c;
        return recu.find(AEtape) != std::string::npos;
      });
    };
    ASSERT_TRUE(attendreServeur('e'));
    const Ref<TConnecteurClientTubeNomme> connecteur = Creer<TConnecteurClientTubeNomme>(
        attente, kTubeDeuxProcessus, Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())),
        kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, kModeClientServeurDonnees, dossier);
    const Ref<TInterlocuteurServiceCommunication> client = Creer<TInterlocuteurServiceCommunication>(
        kRolesClientDeuxProcessus, Ref<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false);
    client->ActiverConnecteur(true);
    Ref<IInterlocuteur> serveur;
    TournerDeuxProcessus(boucle, [&] {
      serveur = TrouverInterlocuteurParRole(client->Moi(), kRolesServeurDeuxProcessus);
      return serveur != nullptr;
    });
    ASSERT_TRUE(serveur) << "the server's declaration never came";
    ChiffrerCanal(serveur, kCle1DeuxProcessus);
    EXPECT_TRUE(attendreServeur('k'));

    // The worked example: method 3 of the example service with "ab" and 5, answered 7 and True.
    const Ref<TInvocateurServiceInterlocuteur> invocateur = Creer<TInvocateurServiceInterlocuteur>(
        true, client->Moi(), kTypeClientTous, serveur->GetIdCible(), attente, nullptr);
    TBytes requete{0x02, 0, 0, 0, 0x61, 0x62, 0x05, 0, 0, 0};
    TBytes reponse;
    invocateur->Invoquer(reponse, essais::IServiceExemple::IID, 3, requete, 0, false);
    EXPECT_EQ(reponse, (TBytes{0x07, 0, 0, 0, 0x01}));
    serveur = nullptr;
    client->Fermer();
  }
  close(pret[0]);
  int etat = 0;
  ASSERT_EQ(waitpid(pid, &etat, 0), pid);
  EXPECT_TRUE(WIFEXITED(etat));
  EXPECT_EQ(WEXITSTATUS(etat), 0);
}

}  // namespace
}  // namespace orv
