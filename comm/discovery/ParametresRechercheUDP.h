// The UDP discovery of the product's servers: the request the console sends to a multicast group
// and to the broadcast address, the answer a server sends back (its host description behind a
// signature and a check value), and the search parameters (port and group) kept in the
// application's parameter file.
//
// The check value only tells a datagram of the protocol from stray bytes: anyone on the network
// can forge an answer, so what is read from one is shown as information and never acted upon
// without the administrator.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

struct TypeParametresRechercheUDP {
  uint16_t Port = 0;
  sockaddr_storage AdresseGroupe{};  // IPv4, port 0; family 0 when unset
};

inline constexpr uint16_t kPortRechercheUDPParDefaut = 21200;
inline constexpr StringView kGroupeRechercheUDPParDefaut = u"239.192.0.48";
// Port 21200 and group 239.192.0.48.
TypeParametresRechercheUDP ParametresRechercheUDPParDefaut();

// 0x50 then "KerbNet", at the start of both datagrams.
inline constexpr uint8_t kSignatureRechercheUDP[8] = {0x50, 'K', 'e', 'r', 'b', 'N', 'e', 't'};
inline constexpr uint32_t kMasqueControleRechercheUDP = 0x1EAB13F4;

// The check value of an answer's payload: crc32 started from 0xFFFFFFFF, masked.
uint32_t ValeurControleReponsePresence(std::span<const uint8_t> ADonnees);
// The signature, then the UTF-8 bytes of "Demande présence serveur depuis <AVersion>".
TBytes ConstruireDemandePresence(StringView AVersion);
// What the request names the console with: the product's name and its version in four numbers.
String TexteVersionDemandePresence(IInformationApplication& AInformation);
// The payload of an answer whose size, signature and check value are right; empty otherwise.
TBytes OuvrirReponsePresence(std::span<const uint8_t> ADatagramme);

// The section of the parameter file and its two elements.
inline constexpr StringView kSectionParametresRechercheUDP = u"PARAMETRESCONNEXIONSCLIENT";
inline constexpr StringView kNoeudPortRechercheUDP = u"PORTUDPSERVEUR";
inline constexpr StringView kNoeudGroupeRechercheUDP = u"ADRESSEGROUPEMULTICASTV4";

class IParametresRechercheUDP : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{054C2561-036D-435B-9542-4D949A2EF4A9}");
  virtual void DefinirPort(uint16_t APort) = 0;
  virtual void DefinirAdresseGroupe(const sockaddr_storage& AAdresse) = 0;
  virtual TypeParametresRechercheUDP Parametres() = 0;
  virtual TypeParametresRechercheUDP ParametresParDefaut() = 0;

protected:
  ~IParametresRechercheUDP() = default;
};

// The search parameters of the application, read from its parameter file at creation (bad values
// give the defaults back and are rewritten) and written there at each change.
class TParametresRechercheUDP : public TObjetInterfacable, public IParametresRechercheUDP {
  ORV_CLASSE(TParametresRechercheUDP, TObjetInterfacable, IParametresRechercheUDP)
public:
  TParametresRechercheUDP(bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance,
                          const TypeParametresRechercheUDP& ADefauts);

  void DefinirPort(uint16_t APort) override;
  void DefinirAdresseGroupe(const sockaddr_storage& AAdresse) override;
  TypeParametresRechercheUDP Parametres() override { return FParametres; }
  TypeParametresRechercheUDP ParametresParDefaut() override { return FDefauts; }

protected:
  virtual bool DoitEnregistrer() { return false; }
  // Reads the section; AEnregistrer tells whether it is to be written back.
  virtual void Lire(const Ref<IDOMNode>& ASection, bool AModele, bool& AEnregistrer);
  virtual void Ecrire(const Ref<IDOMDocument>& ADocument, const Ref<IDOMNode>& ASection);

  void Charger();
  void Enregistrer();

  Ref<IPersistanceParametresApplicatif> FPersistance;
  TypeParametresRechercheUDP FParametres;
  TypeParametresRechercheUDP FDefauts;
};

}  // namespace orv
