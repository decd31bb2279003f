// The socket components on a loopback port, driven by one message loop.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/loop/BoucleMessages.h"
#include "platform/win/ComposantsSocket.h"

namespace orv {
namespace {

// Servers and clients of a test share this one loop, so nothing is accepted, received or notified
// unless the loop is run.
class ComposantsSocketEssai : public ::testing::Test {
protected:
  // Runs the loop until AFin holds or five seconds have passed, so a missing event fails the test
  // instead of hanging it. The result is AFin itself, not the timer: a condition met at the last
  // moment still counts.
  bool TournerSocket(const std::function<bool()>& AFin) {
    bool delaiEcoule = false;
    const auto minuterie = FBoucle.AjouterMinuterie(5000, [&] { delaiEcoule = true; });
    FBoucle.ExecuterJusqua([&] { return delaiEcoule || AFin(); });
    // The timer's callback refers to a local variable, so it must not outlive this call.
    FBoucle.SupprimerMinuterie(minuterie);
    return AFin();
  }

  TBoucleMessages FBoucle;
};

TEST_F(ComposantsSocketEssai, EchecsDeConnexionSignalesDepuisLaBoucle) {
  // Each case pairs an address with the stage that must fail and its code: a name that cannot be
  // resolved or is empty fails at lookup, while localhost resolves and is then refused at
  // connection.
  struct Cas {
    const char16_t* Adresse;
    TypeErreurSocket Genre;
    int Code;
  };
  // A port nobody listens on: the listener is closed before the client dials it.
  uint16_t portLibre = 0;
  {
    TSocketServeur serveur(FBoucle);
    serveur.Adresse = u"127.0.0.1";
    serveur.Ouvrir();
    portLibre = serveur.PortEcoute();
  }
  // A name with a space is refused by the resolver without asking any name server.
  for (const Cas& cas :
       {Cas{u"127.0.0.1", eeConnect, ECONNREFUSED}, Cas{u"controleur invalide", eeLookup, EHOSTUNREACH},
        Cas{u"", eeLookup, EINVAL}, Cas{u"localhost", eeConnect, ECONNREFUSED}}) {
    TSocketClient client(FBoucle);
    client.Adresse = cas.Adresse;
    client.Port = portLibre;
    bool erreur = false;
    bool connecte = false;
    client.SurConnexion = [&](TConnexionSocket&) { connecte = true; };
    client.SurErreur = [&](TConnexionSocket&, TypeErreurSocket AGenre, int& ACode) {
      erreur = true;
      EXPECT_EQ(AGenre, cas.Genre);
      EXPECT_EQ(ACode, cas.Code);
    };
    client.Ouvrir();
    EXPECT_FALSE(erreur);  // never from within Ouvrir
    EXPECT_TRUE(TournerSocket([&] { return erreur; }));
    EXPECT_FALSE(connecte);
  }
}

TEST_F(ComposantsSocketEssai, NomDHoteResoluPuisComposeSansBloquerLaBoucle) {
  TSocketServeur serveur(FBoucle);
  serveur.Adresse = u"127.0.0.1";
  serveur.Ouvrir();
  TSocketClient client(FBoucle);
  client.Adresse = u"localhost";
  client.Port = serveur.PortEcoute();
  client.TailleTamponReception = 65536;
  bool connecte = false;
  client.SurConnexion = [&](TConnexionSocket&) { connecte = true; };
  client.Ouvrir();
  // Resolving: active, no descriptor yet.
  EXPECT_TRUE(client.Actif());
  ASSERT_TRUE(TournerSocket([&] { return connecte; }));
  EXPECT_EQ(client.Connexion()->TexteAdresseDistante(), u"127.0.0.1");
  int32_t reception = 0;
  int32_t envoi = 0;
  EXPECT_EQ(client.Connexion()->LireTaillesTampons(reception, envoi), 0);
  // Linux keeps double the size asked for a receive buffer; the figure expected here is the one
  // requested.
  EXPECT_EQ(reception, 65536);
  // Closed while the name resolves: the answer is dropped, nothing is told.
  TSocketClient abandonne(FBoucle);
  abandonne.Adresse = u"localhost";
  abandonne.Port = serveur.PortEcoute();
  bool notifie = false;
  abandonne.SurConnexion = [&](TConnexionSocket&) { notifie = true; };
  abandonne.SurErreur = [&](TConnexionSocket&, TypeErreurSocket, int&) { notifie = true; };
  abandonne.Ouvrir();
  abandonne.Fermer();
  EXPECT_FALSE(abandonne.Actif());
  bool fini = false;
  // Runs the loop for another 200 ms, to give a late answer the time to arrive and be caught by
  // the two callbacks.
  FBoucle.AjouterMinuterie(200, [&] { fini = true; });
  TournerSocket([&] { return fini; });
  EXPECT_FALSE(notifie);
  // Only the first client is counted; the abandoned one never reached the server.
  EXPECT_EQ(serveur.NombreConnexions(), 1u);
}

TEST_F(ComposantsSocketEssai, LectureNotifieeDeNouveauApresReception) {
  TSocketServeur serveur(FBoucle);
  serveur.Adresse = u"127.0.0.1";
  serveur.Ouvrir();
  // Filled in by the acceptance callback while the loop runs, and needed because the server's side
  // of the connection does the receiving.
  TConnexionSocket* accepte = nullptr;
  serveur.SurAcceptation = [&](TConnexionSocket& ASocket) { accepte = &ASocket; };
  int lectures = 0;
  serveur.SurLectureClient = [&](TConnexionSocket&) { ++lectures; };
  bool deconnecte = false;
  serveur.SurDeconnexionClient = [&](TConnexionSocket&) { deconnecte = true; };
  TSocketClient client(FBoucle);
  client.Adresse = u"127.0.0.1";
  client.Port = serveur.PortEcoute();
  client.SurConnexion = [](TConnexionSocket& ASocket) { ASocket.Envoyer("abc", 3); };
  client.Ouvrir();
  ASSERT_TRUE(TournerSocket([&] { return lectures == 1; }));
  // Not received: no second notification however long the loop runs.
  bool fini = false;
  FBoucle.AjouterMinuterie(100, [&] { fini = true; });
  TournerSocket([&] { return fini; });
  // The three bytes are still waiting, yet the count stays at 1: a new notification requires a
  // Recevoir first.
  EXPECT_EQ(lectures, 1);
  char tampon[8];
  EXPECT_EQ(accepte->Recevoir(tampon, sizeof tampon), 3);
  // Sent after the first three bytes were taken, so this single byte must raise the second
  // notification.
  client.Connexion()->Envoyer("d", 1);
  EXPECT_TRUE(TournerSocket([&] { return lectures == 2; }));
  EXPECT_EQ(accepte->Recevoir(tampon, sizeof tampon), 1);
  client.Fermer();
  EXPECT_TRUE(TournerSocket([&] { return deconnecte; }));
  // The server must have dropped the connection from its count by itself, with no call to close
  // its side.
  EXPECT_EQ(serveur.NombreConnexions(), 0u);
}

}  // namespace
}  // namespace orv
