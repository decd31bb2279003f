// X.509 certificates over the system's cryptographic library: one certificate with its private key
// when it has one, read from its encoded bytes (DER, PEM, or the first certificate of a PKCS#7
// bundle), its fields and extensions, the digests that identify it, and the operations of its keys
// (PKCS#1 v1.5 signatures, RSA enciphering). The console's certificates and stores, the TLS
// contexts and the XML signatures are built on it. Nothing here raises: a failed call of the
// library is described in a TEchecCrypto for the caller, which chooses the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/Chiffrement.h"
#include "platform/win/Empreinte.h"

namespace orv {

// Bits of the extended usages the console looks at.
constexpr uint32_t kUsageEtenduAuthentificationClient = 1;
constexpr uint32_t kUsageEtenduAuthentificationServeur = 2;
constexpr uint32_t kUsageEtenduOuvertureSessionCarte = 4;

// Padding of RSA enciphering.
enum class TRemplissageRsa : uint8_t { Aucun, Pkcs1, Oaep };

class TCertificatX509 {
public:
  // Null and AEchec filled when the bytes hold no certificate. Reads outside input: any length.
  static std::unique_ptr<TCertificatX509> Charger(const uint8_t* AOctets, size_t ATaille, TEchecCrypto& AEchec);
  ~TCertificatX509();
  TCertificatX509(const TCertificatX509&) = delete;
  TCertificatX509& operator=(const TCertificatX509&) = delete;

  // Another object over the same certificate and key (the library counts the references).
  std::unique_ptr<TCertificatX509> Dupliquer() const;

  TBytes EncoderDer() const;
  std::string EncoderPem() const;

  // The names as their DER encoding (NomX500.h renders them).
  TBytes NomEmetteurDer() const;
  TBytes NomSujetDer() const;

  // Bits kUsageEtendu…; AExtension tells whether the certificate has the extension at all.
  uint32_t UsagesEtendus(bool& AExtension) const;
  // The first byte of the key-usage bits; -1 without the extension.
  int OctetUsagesCle() const;
  // Validity bounds in seconds since 1970-01-01 UTC.
  int64_t DebutValidite() const;
  int64_t FinValidite() const;
  TBytes Empreinte(TAlgorithmeEmpreinte AAlgorithme) const;
  // The DNS names of the subject alternative name, in order.
  std::vector<String> NomsDns() const;
  // Empty when absent.
  TBytes IdentifiantCleSujet() const;
  TBytes IdentifiantCleAutorite() const;
  // The first location of the issuer's certificate that is a URL; empty when none.
  String UrlEmetteur() const;
  // The content bytes of the serial number's DER integer, big-endian (a leading zero byte kept
  // when the first one has its high bit set).
  TBytes NumeroSerie() const;
  // Whether the certificate names itself as issuer.
  bool EstAutoEmis() const;
  // Whether AEmetteur's name is this certificate's issuer and its key signed it.
  bool EstSigneePar(const TCertificatX509& AEmetteur) const;

  // --- Private key ---
  bool PossedeCle() const;
  // Takes the key from a PEM text (PKCS#8 or the library's older forms, no pass phrase); false and
  // AEchec filled when it is not a key or not the key of this certificate.
  bool ChargerClePem(std::string_view APem, TEchecCrypto& AEchec);
  // The private key as unencrypted PKCS#8 PEM; empty without one.
  std::string ClePkcs8Pem() const;

  // Digest of the data then PKCS#1 v1.5 signature with the private key (big-endian bytes).
  bool Signer(TAlgorithmeEmpreinte AAlgorithme, const uint8_t* AData, size_t ATaille, TBytes& ASignature,
              TEchecCrypto& AEchec) const;
  bool VerifierSignature(TAlgorithmeEmpreinte AAlgorithme, const uint8_t* AData, size_t ATaille,
                         const uint8_t* ASignature, size_t ATailleSignature, TEchecCrypto& AEchec) const;
  // RSA with the public key; OAEP takes AHachageOaep and its label.
  bool Chiffrer(TRemplissageRsa ARemplissage, TAlgorithmeEmpreinte AHachageOaep, const TBytes& AEtiquette,
                const uint8_t* AData, size_t ATaille, TBytes& AChiffre, TEchecCrypto& AEchec) const;
  // RSA with the private key; false when the data do not decipher (the library's queue emptied).
  bool Dechiffrer(TRemplissageRsa ARemplissage, TAlgorithmeEmpreinte AHachageOaep, const TBytes& AEtiquette,
                  const uint8_t* AData, size_t ATaille, TBytes& AClair) const;

  // The library's objects, for the platform's TLS and XML-signature units.
  struct TDonnees;
  const TDonnees& Donnees() const noexcept { return *FDonnees; }
  static std::unique_ptr<TCertificatX509> Envelopper(std::unique_ptr<TDonnees> ADonnees);

private:
  explicit TCertificatX509(std::unique_ptr<TDonnees> ADonnees);
  std::unique_ptr<TDonnees> FDonnees;
};

// What reading a certificate file found.
enum class TLectureCertificats : uint8_t { Lus, AucunCertificat, MotDePasseIncorrect, TropDeCertificats };

// Every certificate of the bytes of a certificate file: one DER certificate, a DER PKCS#7 bundle, a
// PEM text (each of its certificate and PKCS#7 blocks, other blocks passed over), or a PKCS#12 file
// opened with AMotDePasse, its private key given to the certificate it belongs to. A PKCS#12 file
// must carry its integrity check, made with at most a million iterations, so that no damaged file
// costs more than a genuine one. More than AMaximum certificates gives TropDeCertificats and none.
// Reads outside input: any bytes. Nothing of the pass phrase is kept.
TLectureCertificats LireCertificatsX509(const uint8_t* AOctets, size_t ATaille, std::string_view AMotDePasse,
                                        size_t AMaximum, std::vector<std::unique_ptr<TCertificatX509>>& ACertificats);

// The chain of ACertificat (itself first) as far as it can be built from ACandidats and the
// system's authorities, whether or not it ends at a trusted root; false and AEchec filled when the
// library cannot build at all.
bool ConstruireChaine(const TCertificatX509& ACertificat, const std::vector<const TCertificatX509*>& ACandidats,
                      std::vector<std::unique_ptr<TCertificatX509>>& AChaine, TEchecCrypto& AEchec);

}  // namespace orv
