/*
 * Drives the client attachment point of a TCP channel against real loopback sockets. Each test
 * activates the point with a sequencer, opens a channel through an overlapped operation, records
 * the starting code, then runs the sequencer until the operation reports its end in a TFin. The
 * first test goes on to describe the channel, read from it and close it; the second aims at a
 * closed port.
 */
#include "comm/channels/PointDAttacheClientSocket.h"

#include <gtest/gtest.h>

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/CodesErreurCanaux.h"
#include "platform/rtl/Format.h"
#include "platform/win/SocketsCanaux.h"

namespace orv {
namespace {

// Code starts at -1 so that an operation that never ended is not taken for a success, which is 0.
// Nombre counts the endings, so a double report would show.
struct TFin {
  int Code = -1;
  uint32_t NbOctets = 0;
  int Nombre = 0;
};
class TOperation : public TParamOperationOverlapped {
public:
  // The result is kept by reference because the sequencer owns the operation; the TFin must
  // outlive it.
  explicit TOperation(TFin& AFin) : FFin(AFin) {}
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override {
    FFin = {ACode, ANbOctets, FFin.Nombre + 1};
  }
  TFin& FFin;
};

// A listening socket on a free loopback port.
struct TEcouteLocale {
  int Socket = -1;
  sockaddr_storage Adresse{};
  TEcouteLocale() {
    EXPECT_TRUE(TexteVersAdresseSocket(kFamilleIPv4, u"127.0.0.1:0", Adresse));
    EXPECT_EQ(CreerSocketTcp(kFamilleIPv4, Socket), 0);
    EXPECT_EQ(LierSocket(Socket, Adresse), 0);
    EXPECT_EQ(EcouterSocket(Socket, 8), 0);
    // Reads the address back, replacing the requested port 0 with the one the system chose.
    EXPECT_EQ(NomLocalSocket(Socket, Adresse), 0);
  }
  ~TEcouteLocale() { FermerSocket(Socket); }
};

Ref<TPointDAttacheClientSocket> Point(const sockaddr_storage& AAdresse) {
  return Ref<TPointDAttacheClientSocket>(Creer<TPointDAttacheClientSocket>(AAdresse));
}

TEST(PointDAttacheClientSocket, SeConnecteSeDecritEtUneReinitialisationNEstPasFatale) {
  TEcouteLocale ecoute;
  TSequenceurOperationsOverlapped seq;
  auto point = Point(ecoute.Adresse);
  EXPECT_TRUE(point->AvecVerificationInactivite());
  EXPECT_FALSE(point->EstEnModeMessage());
  point->Activer(seq);
  TFin fin;
  THandleCanal canal = kAucunCanal;
  auto* op = seq.AjouterParamOperation(std::make_unique<TOperation>(fin));
  int code = point->OuvrirCanal(seq, op, nullptr, canal);
  // A connection may succeed at once or stay pending; both are valid starts, and the sequencer
  // settles the outcome.
  EXPECT_TRUE(code == 0 || code == kErreurIoEnCours) << code;
  op->SetCodeDebut(code);
  THandleCanal second = kAucunCanal;
  EXPECT_EQ(point->OuvrirCanal(seq, nullptr, nullptr, second), 0);  // one channel per activation
  EXPECT_EQ(second, kAucunCanal);
  seq.Boucler();
  ASSERT_EQ(fin.Nombre, 1);
  ASSERT_EQ(fin.Code, 0);

  String description;
  ASSERT_TRUE(point->DecrireCanal(canal, description));
  sockaddr_storage locale;
  ASSERT_EQ(NomLocalSocket(DescripteurCanal(canal), locale), 0);
  EXPECT_EQ(description, Format(u"{\"type\":\"tcp\",\"role\":\"client\",\"localaddress\":\"127.0.0.1:%d\","
                                u"\"remoteaddress\":\"127.0.0.1:%d\",\"id\":\"CN_%d\"}",
                                {PortIPv4(locale), PortIPv4(ecoute.Adresse), canal}));

  // The server side resets the connection: the pending read fails with a reset, not fatal here.
  int accepte = -1;
  // Accepting this late works because the system completes connections for a listening socket on
  // its own.
  ASSERT_EQ(AccepterSocket(ecoute.Socket, accepte), 0);
  TFin lecture;
  auto* op2 = seq.AjouterParamOperation(std::make_unique<TOperation>(lecture));
  int s = DescripteurCanal(canal);
  // Returning false on EAGAIN keeps the operation waiting for the socket to be readable; any other
  // outcome ends it.
  op2->PreparerAppel(s, kPretLecture, [s](int& AC, uint32_t& AOctets) {
    char tampon[16];
    size_t lus = 0;
    AC = RecevoirSocket(s, tampon, sizeof tampon, lus);
    AOctets = static_cast<uint32_t>(lus);
    return AC != EAGAIN;
  });
  op2->SetCodeDebut(seq.Demarrer(op2));
  // The server has sent nothing, so the read has to be pending before the reset.
  EXPECT_EQ(op2->CodeDebut(), kErreurIoEnCours);
  InterrompreSocket(accepte);
  seq.Boucler();
  EXPECT_EQ(lecture.Code, kErreurConnexionReinitialisee);
  EXPECT_FALSE(point->EstErreurFatale(lecture.Code));
  EXPECT_FALSE(point->EstErreurFatale(kErreurConnexionAbandonnee));
  EXPECT_TRUE(point->EstErreurFatale(kErreurConnexionRefusee));
  EXPECT_EQ(point->FermerCanal(canal), 0);
  // Closing when there is no channel is accepted and returns 0.
  EXPECT_EQ(point->FermerCanal(kAucunCanal), 0);
  EXPECT_FALSE(point->DecrireCanal(canal, description));
}

TEST(PointDAttacheClientSocket, UnPortFermeDonneConnexionRefusee) {
  sockaddr_storage adresse;
  {
    TEcouteLocale ecoute;
    // The listener is destroyed at the end of this block, leaving an address nobody listens on.
    adresse = ecoute.Adresse;
  }
  TSequenceurOperationsOverlapped seq;
  auto point = Point(adresse);
  point->Activer(seq);
  TFin fin;
  THandleCanal canal = kAucunCanal;
  auto* op = seq.AjouterParamOperation(std::make_unique<TOperation>(fin));
  op->SetCodeDebut(point->OuvrirCanal(seq, op, nullptr, canal));
  seq.Boucler();
  EXPECT_EQ(fin.Code, kErreurConnexionRefusee);
  // The channel is closed even though the connection failed, and this still succeeds.
  EXPECT_EQ(point->FermerCanal(canal), 0);
}

}  // namespace
}  // namespace orv
