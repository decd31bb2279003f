// The attachment points of the local pipes: the server side, which listens on the pipe's socket and
// accepts as many clients as the instance limit allows, and the client side, which connects to it.
// A pipe keeps its name "\\.\pipe\Kerbel\..." in the layers above; its socket lives under
// DossierTubes(), in folders of the product's users group (mode 2770, sockets 0660), and both ends
// check the other's credentials: the same user, root, or a member of that group. Message mode is a
// message socket (one read is one whole message); byte mode a stream socket.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "comm/channels/PointDAttacheCanaux.h"
#include "foundation/object/ObjetInterfacable.h"
#include "system/windows/DroitsWindows.h"

namespace orv {

class TPointDAttacheServeurTubesNommes : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORV_CLASSE(TPointDAttacheServeurTubesNommes, TObjetInterfacable, IPointDAttacheCanauxCommunication)
public:
  // ASddl, when given, is checked and kept as the pipe's rights; the socket's own access is the
  // product group's (see above). ADossier: the sockets' folder, DossierTubes() when empty.
  TPointDAttacheServeurTubesNommes(StringView ANom, uint32_t AModeOuverture, uint32_t AModeDonnees,
                                   uint32_t ANbInstancesMax, uint32_t ATailleTamponSortie,
                                   uint32_t ATailleTamponEntree, uint32_t ATimeoutParDefaut,
                                   std::optional<StringView> ASddl, std::string ADossier = {});
  ~TPointDAttacheServeurTubesNommes() override;

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }
  bool AvecVerificationInactivite() override { return false; }
  int Activer(TSequenceurOperationsOverlapped&) override { return 0; }
  int Desactiver() override;
  int OuvrirCanal(TSequenceurOperationsOverlapped& APortTerminaison, TParamOperationOverlapped* AOverlapped,
                  void* ATampon, THandleCanal& ACanal) override;
  bool DecrireCanal(THandleCanal ACanal, String& ADescription) override;
  int FermerCanal(THandleCanal ACanal) override;
  bool EstEnModeMessage() override { return (FModeDonnees & kPipeTypeMessage) != 0; }
  bool EstErreurFatale(int) override { return true; }

  uint32_t ModeOuverture() const { return FModeOuverture; }

private:
  int Ecouter();
  int Accepter(THandleCanal ACanal, int& ACode);
  void FermerEcoute();

  bool FVerrouille = false;
  String FNom;
  uint32_t FModeOuverture;
  uint32_t FModeDonnees;
  uint32_t FNbInstancesMax;
  uint32_t FTailleTamponSortie;
  uint32_t FTailleTamponEntree;
  uint32_t FTimeoutParDefaut;
  Ref<IDroitsWindows> FDroits;
  std::string FDossier;
  std::string FChemin;
  int FEcoute = -1;
  std::unordered_set<THandleCanal> FCanaux;
};

class TPointDAttacheClientTubeNomme : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORV_CLASSE(TPointDAttacheClientTubeNomme, TObjetInterfacable, IPointDAttacheCanauxCommunication)
public:
  TPointDAttacheClientTubeNomme(StringView ANom, uint32_t AAccesDesire, uint32_t AMode, std::string ADossier = {});

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }
  bool AvecVerificationInactivite() override { return false; }
  int Activer(TSequenceurOperationsOverlapped&) override {
    FCanalOuvert = false;
    return 0;
  }
  int Desactiver() override { return 0; }
  int OuvrirCanal(TSequenceurOperationsOverlapped& APortTerminaison, TParamOperationOverlapped* AOverlapped,
                  void* ATampon, THandleCanal& ACanal) override;
  bool DecrireCanal(THandleCanal ACanal, String& ADescription) override;
  int FermerCanal(THandleCanal ACanal) override;
  bool EstEnModeMessage() override { return (FMode & kPipeReadModeMessage) != 0; }
  bool EstErreurFatale(int) override { return true; }

private:
  bool FVerrouille = false;
  String FNom;
  uint32_t FAccesDesire;
  uint32_t FMode;
  bool FCanalOuvert = false;
  std::string FDossier;
};

// The product group's number, -1 when the system does not know it (the sockets are then kept to
// their own user).
int64_t GroupeCanauxLocaux();
// Whether the peer of a connected local socket may use the channel (see above). 0 or errno.
int PairCanalLocalAutorise(int ASocket, bool& AAutorise);

}  // namespace orv
