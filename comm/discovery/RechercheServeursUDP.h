// The search behind the window that lists the servers answering on the local network: a UDP
// socket of the loop thread sends the presence request to the multicast group at once, then every
// 5 seconds to the group or the broadcast address (alternating until a request to the group is
// answered, the group alone from then on), reads the answers, keeps one line per answering address
// and port, drops a line 7 seconds after its last answer, and tells which lines may be chosen.
//
// An answer is not authenticated: a line is information for the administrator, never a reason to
// connect by itself. Its payload is parsed as a host description, without network access, DTD or
// entity expansion.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "comm/discovery/ParametresRechercheUDP.h"
#include "comm/tcp/CompatibiliteApplications.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/SocketUdp.h"

namespace orv {

class TBoucleMessages;

inline constexpr uint64_t kPeriodeRechercheUDPMs = 5000;
inline constexpr uint64_t kDureeVieServeurUDPMs = 7000;
inline constexpr size_t kTailleMaxReponseUDP = 100000;

// One line of the list: a server that answered.
struct TypeAffichageServeurUDP {
  sockaddr_storage Adresse{};  // where the answer came from, with its port
  uint16_t PortTCP = 0;
  bool AdresseLocale = false;  // an address of this machine, loopback not counted
  String Hote;
  TypeProduitKerbel GenreProduit = PKB_NONASSIGNE;
  String NomBase;
  TypeVersion Version;
  String StrVersion;
  TypeCompatibiliteApplications VersionCompatible = CA_ApplicationsIncompatibles;
  uint64_t TickcountMax = 0;
};

// Whether a line may be chosen: its version can be used, as it is or after an update.
bool ServeurUDPSelectionnable(const TypeAffichageServeurUDP& ALigne);

// The lines, unique by address (the 128 bytes compared), in the display order: this machine's
// addresses first, then by address bytes, then by base name.
class TXiServeurSignaleUDP {
public:
  // Replaces the line of the same address, or adds it.
  void Placer(const TypeAffichageServeurUDP& ALigne);
  // Removes the lines whose TickcountMax is before AMaintenant.
  void SupprimerExpirees(uint64_t AMaintenant);
  void Vider();
  size_t Nombre() const { return FParAdresse.size(); }
  // The lines in the display order.
  std::vector<TypeAffichageServeurUDP> Lignes() const;
  const TypeAffichageServeurUDP* Trouver(const sockaddr_storage& AAdresse) const;

private:
  using Cle = std::array<uint8_t, sizeof(sockaddr_storage)>;
  struct OrdreAffichage {
    bool operator()(const TypeAffichageServeurUDP* AA, const TypeAffichageServeurUDP* AB) const;
  };
  static Cle CleDe(const sockaddr_storage& AAdresse);

  std::map<Cle, std::unique_ptr<TypeAffichageServeurUDP>> FParAdresse;
  std::set<const TypeAffichageServeurUDP*, OrdreAffichage> FOrdreAffichage;
};

// The destinations of the requests.
enum TypeCibleRechercheUDP : uint8_t { crGroupe = 0, crDiffusion = 1 };

class TRechercheServeursUDP {
public:
  // AHorloge: the tick count of the expiry; nullptr reads the console's clock.
  explicit TRechercheServeursUDP(TBoucleMessages& ABoucle, SourceTickCount AHorloge = nullptr);
  ~TRechercheServeursUDP();
  TRechercheServeursUDP(const TRechercheServeursUDP&) = delete;
  TRechercheServeursUDP& operator=(const TRechercheServeursUDP&) = delete;

  // Keeps the request (ConstruireDemandePresence), the running application's identity and the
  // comparison criteria (no tolerance on versions is applied), the parameters and the defaults;
  // opens the socket, starts the 5-second step and sends to the group. Raises "L'initialisation
  // de la recherche UDP a échoué …" when the socket cannot be made, and "La recherche UDP a
  // échoué …" when the first send fails.
  void Initialiser(TBytes ADemande, const TypeIdentiteApplication& ALocale, const TypeCriteresCompatibilite& ACriteres,
                   const TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& ADefauts);
  // Sends the request to the group or the broadcast address; raises "La recherche UDP a échoué …".
  void EnvoyerDemande(TypeCibleRechercheUDP ACible);
  // The periodic step (run by the timer): the next send, then the expired lines dropped.
  void Etape();
  // A new search port: the destinations again, the list emptied, a send to the group.
  void ChangerPort(uint16_t APort);
  void ChangerParametres(const TypeParametresRechercheUDP& AParametres);
  // Stops the timer and closes the socket.
  void Terminer();

  const TypeParametresRechercheUDP& Parametres() const { return FParametres; }
  const TypeParametresRechercheUDP& ParametresParDefaut() const { return FDefauts; }
  TypeCibleRechercheUDP DerniereCible() const { return FDerniereCible; }
  const sockaddr_storage& Destination(TypeCibleRechercheUDP ACible) const { return FDestinations[ACible]; }
  uint16_t PortLocal() const { return FSocket.PortLocal(); }
  const TXiServeurSignaleUDP& Table() const { return FTable; }
  // The lines in the display order.
  std::vector<TypeAffichageServeurUDP> Lignes() const { return FTable.Lignes(); }

  // Told after each change of the list (the window refreshes and keeps its selection).
  std::function<void()> SurChangementListe;
  // Told when a periodic send failed, with its text (the window shows it).
  std::function<void(const String& AMessage)> SurErreurEnvoi;

  // Handles the bytes of one received datagram from ASource (what the socket's notification does
  // after the receive).
  void TraiterDatagramme(std::span<const uint8_t> AOctets, const sockaddr_storage& ASource);

private:
  void CalculerDestinations();
  void OuvrirSocket();
  void Recevoir();
  void Redemarrer();
  void TraiterReponse(std::span<const uint8_t> APayload, const sockaddr_storage& ASource);
  void SignalerChangement();

  TBoucleMessages& FBoucle;
  SourceTickCount FHorloge;
  TSocketUdp FSocket;
  uint64_t FMinuterie = 0;
  TBytes FDemande;
  TypeIdentiteApplication FLocale;
  TypeCriteresCompatibilite FCriteres;
  TypeParametresRechercheUDP FParametres;
  TypeParametresRechercheUDP FDefauts;
  sockaddr_storage FDestinations[2]{};
  TypeCibleRechercheUDP FDerniereCible = crGroupe;
  bool FGroupeSansReponse = true;
  TXiServeurSignaleUDP FTable;
  std::vector<uint8_t> FTampon;
};

}  // namespace orv
