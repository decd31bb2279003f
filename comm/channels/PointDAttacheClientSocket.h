// The attachment point of a TCP connection to a remote server: one channel per activation, opened
// by a non-blocking connection from any local address of the server's family. Resets and aborts
// of the connection are not fatal (the service may try again); the channels are checked for
// inactivity.
#pragma once

#include "comm/channels/PointDAttacheCanaux.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/win/Sockets.h"

namespace orv {

class TPointDAttacheClientSocket : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORV_CLASSE(TPointDAttacheClientSocket, TObjetInterfacable, IPointDAttacheCanauxCommunication)
public:
  explicit TPointDAttacheClientSocket(const sockaddr_storage& AAdresse);

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }
  bool AvecVerificationInactivite() override { return true; }
  int Activer(TSequenceurOperationsOverlapped&) override {
    FCanalOuvert = false;
    return 0;
  }
  int Desactiver() override { return 0; }
  int OuvrirCanal(TSequenceurOperationsOverlapped& APortTerminaison, TParamOperationOverlapped* AOverlapped,
                  void* ATampon, THandleCanal& ACanal) override;
  bool DecrireCanal(THandleCanal ACanal, String& ADescription) override;
  int FermerCanal(THandleCanal ACanal) override;
  bool EstEnModeMessage() override { return false; }
  bool EstErreurFatale(int ACodeErreur) override;

private:
  bool FVerrouille = false;
  sockaddr_storage FAdresse;
  sockaddr_storage FAdresseLocale;
  bool FCanalOuvert = false;
};

}  // namespace orv
