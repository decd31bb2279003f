// One TLS connection over the system's cryptographic library that never touches a socket: the
// bytes received from the peer go in, the bytes to send and the deciphered data come out. The
// console's TLS security contexts (SMTP, the certificate test) drive it. A client verifies the
// server: its chain up to the system's authorities or the trusted certificates it is given, and
// the server's name. Nothing here raises; a failure is described in a TEchecCrypto.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/CertificatX509.h"

namespace orv {

struct TConfigurationTls {
  bool Client = true;
  // TLS 1.0 and 1.1 besides 1.2 and 1.3 (with the security level that lets them through).
  bool AnciensProtocoles = false;
  // Client: the name sent to the server and checked against its certificate.
  String NomServeur;
  // The certificate with its private key (a server's, or a client's offered at once); may be null.
  const TCertificatX509* Certificat = nullptr;
  // Client: the certificates trusted besides the system's authorities.
  std::vector<const TCertificatX509*> Confiance;
  // Client: authorities that may complete the server's chain, not trusted themselves.
  std::vector<const TCertificatX509*> Intermediaires;
  // Client: a chain that ends at one of Confiance is enough, even when it is no root.
  bool ChainePartielle = false;
};

enum class TResultatTls : uint8_t {
  Termine,                  // the step completed (handshake done, close done)
  AttenteDonnees,           // more bytes of the peer are needed
  DemandeCertificatClient,  // the server asked for a certificate: FournirCertificatClient then go on
  FermeParPair,             // the peer closed the connection
  Erreur,
};

class TSessionTls {
public:
  // Null and AEchec filled when the library refuses the configuration.
  static std::unique_ptr<TSessionTls> Creer(const TConfigurationTls& AConfiguration, TEchecCrypto& AEchec);
  ~TSessionTls();
  TSessionTls(const TSessionTls&) = delete;
  TSessionTls& operator=(const TSessionTls&) = delete;

  // The largest piece of application data one record carries.
  static constexpr size_t kTailleMaxMessage = 16384;

  // Bytes received from the peer (whole records).
  void Recevoir(const uint8_t* AOctets, size_t ATaille);
  // The bytes to send produced so far, appended to ASortie.
  void Emettre(TBytes& ASortie);

  // One step of the handshake with what was received.
  TResultatTls Negocier(TEchecCrypto& AEchec);
  // The answer to a certificate request: a certificate with its key, or none.
  void FournirCertificatClient(const TCertificatX509* ACertificat);
  // The names (DER) of the authorities the server accepts for a client certificate.
  std::vector<TBytes> AutoritesAcceptees() const;
  // The DER issuer name of the peer's certificate; empty without one.
  TBytes EmetteurCertificatPair() const;

  // Deciphers what was received into AClair (appended): Termine or AttenteDonnees when all is
  // read, FermeParPair on the peer's close notification.
  TResultatTls Lire(TBytes& AClair, TEchecCrypto& AEchec);
  // Enciphers one piece (at most kTailleMaxMessage bytes) as one record.
  bool Ecrire(const uint8_t* AOctets, size_t ATaille, TEchecCrypto& AEchec);
  // Sends the close notification: Termine when the peer's was already received, else
  // AttenteDonnees (Lire then reports FermeParPair when it comes).
  TResultatTls Fermer(TEchecCrypto& AEchec);

  // The protocol as the library numbers it (0x0301 TLS 1.0 … 0x0304 TLS 1.3).
  int Version() const;
  // The suite's standard name and number; false when there is none yet.
  bool Suite(String& ANom, uint16_t& ANumero) const;

  // The library's objects (SessionTls.cpp).
  struct TDonnees;

private:
  explicit TSessionTls(std::unique_ptr<TDonnees> ADonnees);
  TResultatTls Echec(int ARetour, StringView AFonction, TEchecCrypto& AEchec);
  std::unique_ptr<TDonnees> FDonnees;
};

}  // namespace orv
