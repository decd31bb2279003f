// TLS over a connection the console drives itself (the SMTP client, the in-memory test of a
// server certificate): a context takes the bytes received from the peer and gives back the bytes
// to send and the application data deciphered; it never touches a socket. Its credentials decide
// whether it is a client or a server, with which protocols and which certificate.
//
// A client verifies the server: its certificate chain up to the system's authorities or the
// certificates of the "ROOT" stores (those of the "CA" stores may complete the chain, never end
// it), and its name against the server name given, which
// is also sent to it. TLS 1.0 and 1.1 are offered only when old protocols are allowed.
//
// A context belongs to the one thread that drives its connection; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "platform/win/SessionTls.h"
#include "system/crypto/Certificat.h"

namespace orv {

inline constexpr StringView RS_ContexteTlsEtatInattendu =
    u"L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas dans l'état "
    u"attendu (%d).";
inline constexpr StringView RS_ErreurTls = u"Impossible de sécuriser l'échange avec TLS (0x%0:8x - %1:s)";
inline constexpr StringView RS_CertificatClientServeurNonGere =
    u"On ne gère pas encore côté serveur la présence d'un certificat client.";
inline constexpr StringView RS_CertificatClientIntrouvable =
    u"Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de certification :";
inline constexpr StringView RS_SuiteChiffrementInaccessible =
    u"Les informations sur la suite de chiffrement ne sont pas accessibles.";

// Requests of a client context, and of a server context.
constexpr uint32_t ISC_REQ_REPLAY_DETECT = 0x4;
constexpr uint32_t ISC_REQ_SEQUENCE_DETECT = 0x8;
constexpr uint32_t ISC_REQ_CONFIDENTIALITY = 0x10;
constexpr uint32_t ISC_REQ_USE_SUPPLIED_CREDENTIALS = 0x80;
constexpr uint32_t ISC_REQ_STREAM = 0x8000;
constexpr uint32_t ASC_REQ_REPLAY_DETECT = 0x4;
constexpr uint32_t ASC_REQ_SEQUENCE_DETECT = 0x8;
constexpr uint32_t ASC_REQ_CONFIDENTIALITY = 0x10;
constexpr uint32_t ASC_REQ_STREAM = 0x10000;

// Protocol sets of the credentials.
constexpr uint32_t kProtocolesClientAnciens = 0x2A80;
constexpr uint32_t kProtocolesClient = 0x2800;
constexpr uint32_t kProtocolesServeurAnciens = 0x1540;
constexpr uint32_t kProtocolesServeur = 0x1400;

enum class TypeEtatContexteTLS : uint8_t {
  ECT_Initial,
  ECT_Negociation,
  ECT_Etabli,
  ECT_Fermeture,
  ECT_Ferme,
  ECT_Abandonne,
};

// The credentials of a context.
class IInfoIdentificationTLS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C3A1F0D2-8B4E-4A57-9D16-2E7F5B0C9A83}");
  // A new connection with these credentials, in its initial step (the library's session).
  virtual std::unique_ptr<TSessionTls> OuvrirSession() = 0;
  // The credentials to go on with when the server of ASession asks for a client certificate.
  // The server side raises "On ne gère pas encore côté serveur…".
  virtual Ref<IInfoIdentificationTLS> IdentificationAvecCertificatClient(TSessionTls& ASession) = 0;
  virtual bool EstClient() = 0;
  // The certificate offered (nil when none).
  virtual Ref<ICertificat> Certificat() = 0;
};

class IContexteSecuriteTLS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8F2D6A41-5E03-4B9C-A7E2-1D4C0B6F3E95}");
  virtual TypeEtatContexteTLS Etat() = 0;
  // From ECT_Initial or ECT_Ferme; a client produces its first message at once.
  virtual void Demarrer() = 0;
  // Nothing unless negotiating or established; only an established context closes.
  virtual void Fermer() = 0;
  virtual void Abandonner() = 0;
  // Established contexts only: records of at most the largest message each.
  virtual void Chiffrer(const TBytes& AData) = 0;
  // Hands the deciphered data over (and forgets them).
  virtual TBytes RecupererDonnees() = 0;
  // False when a record or handshake message is incomplete: its bytes are kept for the next call.
  virtual bool AjouterDonneesRecues(const TBytes& AData) = 0;
  // Hands the bytes to send over (and forgets them).
  virtual TBytes RecupererDonneesAEmettre() = 0;
  // "TLS 1.2, TLS_AES_256_GCM_SHA384 (0x1302)"; AObsolete below TLS 1.2.
  virtual String Description(bool& AObsolete) = 0;
};

// The credentials; a certificate must come with its private key (the TLS error otherwise).
class TInfoIdentificationTLS : public TObjetInterfacable, public IInfoIdentificationTLS {
  ORV_CLASSE(TInfoIdentificationTLS, TObjetInterfacable, IInfoIdentificationTLS)
public:
  TInfoIdentificationTLS(const Ref<ICertificat>& ACertificat, uint32_t AFlagsContexte, uint32_t AProtocoles);

  Ref<ICertificat> Certificat() override { return FCertificat; }
  uint32_t FlagsContexte() const { return FFlagsContexte; }
  uint32_t Protocoles() const { return FProtocoles; }
  bool AnciensProtocoles() const { return (FProtocoles & 0x03C0) != 0; }

protected:
  // The protocols and the certificate (kept alive in ACertificat while the session is made).
  TConfigurationTls ConfigurationDeBase(std::unique_ptr<TCertificatX509>& ACertificat);
  // The TLS error when the library refuses.
  static std::unique_ptr<TSessionTls> Ouvrir(const TConfigurationTls& AConfiguration);

  Ref<ICertificat> FCertificat;
  uint32_t FFlagsContexte;
  uint32_t FProtocoles;
};

class TInfoIdentificationTLSClient : public TInfoIdentificationTLS {
  ORV_CLASSE(TInfoIdentificationTLSClient, TInfoIdentificationTLS)
public:
  TInfoIdentificationTLSClient(StringView ANomServeur, bool AAnciensProtocoles, const Ref<ICertificat>& ACertificat,
                               uint32_t AFlagsContexte);

  std::unique_ptr<TSessionTls> OuvrirSession() override;
  // A certificate of "MY" from an authority the server accepts, allowed for client
  // authentication: new credentials with it; none: new credentials without certificate that
  // give up at the next request ("Impossible de trouver un certificat client…" and the
  // authority).
  Ref<IInfoIdentificationTLS> IdentificationAvecCertificatClient(TSessionTls& ASession) override;
  bool EstClient() override { return true; }

  const String& NomServeur() const { return FNomServeur; }
  // Trusts this certificate too, even when its chain goes no further (the test of a server
  // certificate that is not installed yet).
  void AjouterConfiance(const Ref<ICertificat>& ACertificat);

private:
  String FNomServeur;
  std::vector<Ref<ICertificat>> FConfianceSupplementaire;
};

class TInfoIdentificationTLSServeur : public TInfoIdentificationTLS {
  ORV_CLASSE(TInfoIdentificationTLSServeur, TInfoIdentificationTLS)
public:
  TInfoIdentificationTLSServeur(const Ref<ICertificat>& ACertificat, bool AAnciensProtocoles, uint32_t AFlagsContexte);

  std::unique_ptr<TSessionTls> OuvrirSession() override;
  Ref<IInfoIdentificationTLS> IdentificationAvecCertificatClient(TSessionTls& ASession) override;
  bool EstClient() override { return false; }
};

class TContexteSecuriteTLS : public TObjetInterfacable, public IContexteSecuriteTLS {
  ORV_CLASSE(TContexteSecuriteTLS, TObjetInterfacable, IContexteSecuriteTLS)
public:
  explicit TContexteSecuriteTLS(const Ref<IInfoIdentificationTLS>& AIdentification);
  ~TContexteSecuriteTLS() override;

  TypeEtatContexteTLS Etat() override { return FEtat; }
  void Demarrer() override;
  void Fermer() override;
  void Abandonner() override;
  void Chiffrer(const TBytes& AData) override;
  TBytes RecupererDonnees() override;
  bool AjouterDonneesRecues(const TBytes& AData) override;
  TBytes RecupererDonneesAEmettre() override;
  String Description(bool& AObsolete) override;

  // The credentials in use (replaced when the server asked for a client certificate).
  const Ref<IInfoIdentificationTLS>& Identification() const { return FIdentification; }

private:
  void VerifierEtat(std::initializer_list<TypeEtatContexteTLS> AEtats);
  template <class F>
  auto AbandonnerSiErreur(F AOperation);
  // Appends what the session has to send.
  void Emettre();
  void SupprimerSession();
  bool Traiter();
  bool EtapeNegociation(bool AAvaitAEmettre);
  bool Dechiffrer();

  Ref<IInfoIdentificationTLS> FIdentification;
  TypeEtatContexteTLS FEtat = TypeEtatContexteTLS::ECT_Initial;
  std::unique_ptr<TSessionTls> FSession;
  TBytes FRecus;
  TBytes FAEmettre;
  TBytes FDechiffrees;
};

Ref<IInfoIdentificationTLS> CreerIdentificationTLSClient(StringView ANomServeur, bool AAnciensProtocoles,
                                                         const Ref<ICertificat>& ACertificat, uint32_t AFlagsContexte);
Ref<IInfoIdentificationTLS> CreerIdentificationTLSServeur(const Ref<ICertificat>& ACertificat, bool AAnciensProtocoles,
                                                          uint32_t AFlagsContexte);
Ref<IContexteSecuriteTLS> CreerContexteSecuriteTLS(const Ref<IInfoIdentificationTLS>& AIdentification);

}  // namespace orv
