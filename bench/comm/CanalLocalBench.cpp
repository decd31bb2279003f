// The worked-example call Compter(S = "ab", var N = 5), answered True with N = 7, over a real local
// channel with key 1 set: a serving interlocutor behind the local channel server, a calling one
// behind its client, their communication threads and the Unix stream socket between them, in one
// process and one loop. The anchor is a ping-pong of the same frame sizes (the request's 128-byte
// channel frame, the response's 96 bytes) over a Unix stream socket pair, answered by a thread.
// "ratio_pingpong" is our latency over the anchor's; target: 3 or less.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "bench/foundation/Ancre.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"

namespace orv {

// Measures a remote call over a local channel against a bare socket exchange. The benchmark makes
// a temporary directory, starts a serving and a calling interlocutor on one message loop, and
// turns that loop until each side sees the other. It then sets the same key on both images, makes
// one checked call through a proxy, and times batches of calls and of ping-pongs. Teardown runs in
// the reverse direction: the invoker is detached, both interlocutors are closed, the loop turns
// once more, and the directory goes last.
ORV_INTERFACE_INVOCABLE(IServiceBancCanal, IInterface, "{2F7A0D93-64C1-4E8B-9B35-C0E81A4D7F26}",
                        (bool, Compter, (const, String, S), (var, int32_t, N)));

namespace {

// Calls per timed batch, on our side and on the anchor's alike: the ratio compares whole batches,
// so both loops must keep the same count.
constexpr int kAppelsCanal = 200;
constexpr size_t kTailleRequeteCanal = 128;
constexpr size_t kTailleReponseCanal = 96;
constexpr uint32_t kRolesServeurCanal = 8;
constexpr uint32_t kRolesClientCanal = 0x400;
constexpr StringView kNomCanalBanc = u"\\\\.\\pipe\\Kerbel\\Banc\\CanalLocal";
const TBytes kCle1Banc{'c', 'l', 'e', ' ', 'd', 'u', ' ', 'b', 'a', 'n', 'c'};

class TServiceBancCanal : public TServiceInvocable, public IServiceBancCanal {
  ORV_CLASSE(TServiceBancCanal, TServiceInvocable, IServiceBancCanal)
public:
  using TServiceInvocable::TServiceInvocable;
  // Adds to the caller's value instead of setting it, so N = 5 comes back as 7 only if the
  // argument really made the trip in both directions.
  bool Compter(const String& AS, int32_t& AN) override {
    AN += 2;
    return AS == u"ab";
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceBancCanal>(),
                                                         kTypeClientTous, false));
  }
};

// Turns the loop until AFin holds or 10 seconds have passed. The empty 10 ms timer wakes the loop
// so that the condition and the deadline are looked at even when no message arrives. AFin is
// evaluated once more at the end to tell success from timeout, so it must bear repeated calls.
bool TournerBancCanal(TBoucleMessages& ABoucle, const std::function<bool()>& AFin) {
  const uint64_t limite = HorlogeMonotoneMs() + 10000;
  const auto minuterie = ABoucle.AjouterMinuterie(
      10, [] {}, true);
  ABoucle.ExecuterJusqua([&] { return AFin() || HorlogeMonotoneMs() > limite; });
  ABoucle.SupprimerMinuterie(minuterie);
  return AFin();
}

bool EcrireToutBanc(int ASocket, const uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    // A stream socket may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
    // peer into an error return; otherwise SIGPIPE would end the process.
    const ssize_t n = ::send(ASocket, AOctets, ATaille, MSG_NOSIGNAL);
    if (n <= 0) return false;
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
  return true;
}

bool LireToutBanc(int ASocket, uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    const ssize_t n = ::recv(ASocket, AOctets, ATaille, 0);
    // Zero means that the peer has shut down its side: this false is what ends the answering
    // thread.
    if (n <= 0) return false;
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
  return true;
}

void BM_AppelSurCanalLocal(benchmark::State& AState) {
  // The library may run this function several times to settle the iteration count; the static
  // makes the declarations happen once per process.
  static const bool declarees = [] {
    DeclarerClassesFondation();
    DeclarerClassesComm();
    DeclarerInterfaceInvocable<IServiceBancCanal>();
    return true;
  }();
  (void)declarees;
  char modele[] = "/tmp/orv-banc-canal-XXXXXX";
  // mkdtemp writes the final name over the X's, so the template has to be a writable array.
  if (!mkdtemp(modele)) {
    AState.SkipWithError("dossier temporaire");
    return;
  }
  const std::string dossier = modele;
  {
    // Declared first in the inner scope, so it is destroyed after the objects below that use it,
    // and all of them are gone before the directory is removed.
    TBoucleMessages boucle(&HorlogeMonotoneMs);
    const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
    const Ref<TFabriqueInvocateursInterlocuteurs> fabrique =
        Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
    const Ref<IInterface> iFabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get()));
    const Ref<TConnecteurServeurTubesNommes> connecteurServeur =
        Creer<TConnecteurServeurTubesNommes>(attente, kNomCanalBanc, iFabrique, kVersionProtocoleConnecteurs,
                                             kModeOuvertureServeurAnnonces, kModeDonneesServeurAnnonces, dossier);
    const Ref<TInterlocuteurServiceCommunication> serveur = Creer<TInterlocuteurServiceCommunication>(
        kRolesServeurCanal, Ref<IConnecteurServiceCommunication>(connecteurServeur.get()), nullptr, false);
    Creer<TServiceBancCanal>(true, *serveur->GetListeProxies());
    serveur->ActiverConnecteur(true);
    const Ref<TConnecteurClientTubeNomme> connecteurClient =
        Creer<TConnecteurClientTubeNomme>(attente, kNomCanalBanc, iFabrique, kVersionProtocoleConnecteurs,
                                          kAccesClientServeurDonnees, kModeClientServeurDonnees, dossier);
    const Ref<TInterlocuteurServiceCommunication> client = Creer<TInterlocuteurServiceCommunication>(
        kRolesClientCanal, Ref<IConnecteurServiceCommunication>(connecteurClient.get()), nullptr, false);
    client->ActiverConnecteur(true);

    Ref<IInterlocuteur> imageServeur;
    Ref<IInterlocuteur> imageClient;
    // The result is ignored because the two references say the same: after a timeout at least one
    // is null and no proxy is made.
    TournerBancCanal(boucle, [&] {
      imageServeur = TrouverInterlocuteurParRole(client->Moi(), kRolesServeurCanal);
      imageClient = TrouverInterlocuteurParRole(serveur->Moi(), kRolesClientCanal);
      return imageServeur && imageClient;
    });
    Ref<TProxyGeneriqueServiceInvocable> proxy;
    if (imageServeur && imageClient) {
      ChiffrerCanal(imageServeur, kCle1Banc);
      ChiffrerCanal(imageClient, kCle1Banc);
      proxy = Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceBancCanal>(), kTypeClientTous,
                                                     false);
      proxy->SetInvocateur(Creer<TInvocateurServiceInterlocuteur>(true, client->Moi(), kTypeClientTous,
                                                                  imageServeur->GetIdCible(), attente, nullptr));
    }
    int32_t n = 5;
    // A null proxy, from a connection that never came up, stops the test before any call. This
    // first call also stays out of the timing.
    if (!proxy || !Interroger<IServiceBancCanal>(proxy)->Compter(u"ab", n) || n != 7) {
      AState.SkipWithError("l'appel sur le canal local n'aboutit pas");
    } else {
      const Ref<IServiceBancCanal> distant = Interroger<IServiceBancCanal>(proxy);
      int paire[2] = {-1, -1};
      ::socketpair(AF_UNIX, SOCK_STREAM, 0, paire);
      std::thread repondeur([&] {
        uint8_t requete[kTailleRequeteCanal];
        const uint8_t reponse[kTailleReponseCanal] = {};
        while (LireToutBanc(paire[1], requete, sizeof requete) && EcrireToutBanc(paire[1], reponse, sizeof reponse)) {
        }
      });
      auto nous = [&] {
        int32_t total = 0;
        const double t = bench::Chronometrer([&] {
          for (int i = 0; i < kAppelsCanal; ++i) {
            // Reset for each call, since Compter changes it: a good batch totals 200 x 7 = 1400.
            int32_t m = 5;
            total += distant->Compter(u"ab", m) ? m : 0;
          }
        });
        benchmark::DoNotOptimize(total);
        return t;
      };
      auto ancre = [&] {
        const uint8_t requete[kTailleRequeteCanal] = {1};
        uint8_t reponse[kTailleReponseCanal];
        return bench::Chronometrer([&] {
          for (int i = 0; i < kAppelsCanal; ++i) {
            EcrireToutBanc(paire[0], requete, sizeof requete);
            LireToutBanc(paire[0], reponse, sizeof reponse);
          }
        });
      };
      bench::MesurerContreAncres(AState, nous, {{"pingpong", ancre}});
      ::shutdown(paire[0], SHUT_RDWR);
      // The shutdown just above makes the thread's blocked recv return 0; without it this join
      // would never end. The descriptors are closed only afterwards, when the thread no longer
      // uses them.
      repondeur.join();
      ::close(paire[0]);
      ::close(paire[1]);
    }
    if (proxy) proxy->SetInvocateur(nullptr);
    client->Fermer();
    serveur->Fermer();
    // Closing is followed through by turning the loop, for 10 seconds at most, while the loop and
    // both interlocutors still exist.
    TournerBancCanal(boucle, [&] { return !connecteurClient->EstActif(); });
  }
  std::error_code erreur;
  // The overload with an error code: a directory that can't be deleted doesn't throw out of the
  // benchmark.
  std::filesystem::remove_all(dossier, erreur);
}

BENCHMARK(BM_AppelSurCanalLocal)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
