/*
 * Runs a TLS session between two memory buffers, leaving the network to the caller. Recevoir feeds
 * received bytes in; Negocier, Lire, Ecrire and Fermer make OpenSSL work on them; Emettre takes
 * out the bytes to send, and should follow those calls since each may produce some, even a failed
 * one. Echec turns OpenSSL's stops into results: wait for bytes, choose a client certificate,
 * closed by the peer, or error. The state is held in TDonnees, which the certificate callback
 * finds through the SSL object.
 */
#include "platform/win/SessionTls.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <climits>

#include "platform/win/CertificatX509Interne.h"
#include "platform/win/IntermediairesTls.h"

namespace orv {

namespace {

// Where a certificate request of the server stands.
enum class TDemande : uint8_t { Aucune, EnAttente, Repondue };

}  // namespace

// Pointers start null and the OpenSSL free functions accept null, so a session abandoned halfway
// through Creer is released correctly.
struct TSessionTls::TDonnees {
  SSL_CTX* Contexte = nullptr;
  SSL* Ssl = nullptr;
  BIO* Entree = nullptr;  // owned by Ssl
  BIO* Sortie = nullptr;  // owned by Ssl
  TDemande Demande = TDemande::Aucune;
  // Meaningful once Demande is Repondue; null then means that the caller chose to send no
  // certificate.
  std::unique_ptr<TCertificatX509> Reponse;

  ~TDonnees() {
    SSL_free(Ssl);
    SSL_CTX_free(Contexte);
  }
};

namespace {

// Asked by the library when the server wants a client certificate and none was set: the first
// time the handshake stops (the caller chooses), the second time the caller's answer is given.
int DemandeCertificat(SSL* ASsl, X509** ACertificat, EVP_PKEY** ACle) {
  auto* d = static_cast<TSessionTls::TDonnees*>(SSL_get_app_data(ASsl));
  if (d->Demande != TDemande::Repondue) {
    d->Demande = TDemande::EnAttente;
    // A negative return suspends the handshake with SSL_ERROR_WANT_X509_LOOKUP, which Echec
    // reports as DemandeCertificatClient. The next Negocier after FournirCertificatClient enters
    // this callback again.
    return -1;
  }
  // Consumes the answer, so a later request would ask the caller again.
  d->Demande = TDemande::Aucune;
  std::unique_ptr<TCertificatX509> reponse = std::move(d->Reponse);
  // Zero lets the handshake go on without a client certificate, also when the one given has no
  // private key.
  if (!reponse || !reponse->Donnees().Cle) return 0;
  // The library takes over one reference to each object, while reponse drops its own on return.
  // Without the extra references both would be freed while still in use.
  X509_up_ref(reponse->Donnees().Certificat);
  EVP_PKEY_up_ref(reponse->Donnees().Cle);
  *ACertificat = reponse->Donnees().Certificat;
  *ACle = reponse->Donnees().Cle;
  return 1;
}

bool Configurer(SSL_CTX* ACtx, const TConfigurationTls& AConfiguration) {
  if (SSL_CTX_set_max_proto_version(ACtx, TLS1_3_VERSION) != 1) return false;
  if (AConfiguration.AnciensProtocoles) {
    // TLS 1.0 and 1.1 sign with SHA-1, which only the lowest security level lets through.
    SSL_CTX_set_security_level(ACtx, 0);
    if (SSL_CTX_set_cipher_list(ACtx, "DEFAULT:@SECLEVEL=0") != 1) return false;
    if (SSL_CTX_set_min_proto_version(ACtx, TLS1_VERSION) != 1) return false;
  } else if (SSL_CTX_set_min_proto_version(ACtx, TLS1_2_VERSION) != 1) {
    return false;
  }
  // A certificate without its key is passed over. On a client, one set here answers the server's
  // request directly, without DemandeCertificat.
  if (const TCertificatX509* c = AConfiguration.Certificat; c && c->Donnees().Cle) {
    if (SSL_CTX_use_certificate(ACtx, c->Donnees().Certificat) != 1) return false;
    if (SSL_CTX_use_PrivateKey(ACtx, c->Donnees().Cle) != 1) return false;
  }
  if (!AConfiguration.Client) {
    // A server session does not ask its clients for a certificate.
    SSL_CTX_set_verify(ACtx, SSL_VERIFY_NONE, nullptr);
    return true;
  }
  // With this mode a client's handshake fails when the server's chain does not verify.
  SSL_CTX_set_verify(ACtx, SSL_VERIFY_PEER, nullptr);
  if (SSL_CTX_set_default_verify_paths(ACtx) != 1) return false;
  X509_STORE* magasin = SSL_CTX_get_cert_store(ACtx);
  for (const TCertificatX509* c : AConfiguration.Confiance) {
    if (!c) continue;
    // A certificate already there is no failure.
    X509_STORE_add_cert(magasin, c->Donnees().Certificat);
    // Errors left in the queue could make a later SSL_get_error report a failure that did not
    // happen.
    ERR_clear_error();
  }
  if (!AjouterIntermediairesNonFiables(ACtx, AConfiguration.Intermediaires)) return false;
  SSL_CTX_set_client_cert_cb(ACtx, DemandeCertificat);
  return true;
}

// With an empty name the chain is still verified, but not which host the certificate belongs to.
bool ConfigurerNom(SSL* ASsl, const String& ANom) {
  if (ANom.empty()) return true;
  const std::string nom = UTF8Encode(ANom);
  X509_VERIFY_PARAM* parametres = SSL_get0_param(ASsl);
  // Refuses a wildcard that is only part of a label, such as "w*.example.com"; "*.example.com"
  // still matches.
  X509_VERIFY_PARAM_set_hostflags(parametres, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  // An IP address is tried first: it is matched against the certificate's addresses, and no server
  // name is sent because that extension carries host names only.
  if (X509_VERIFY_PARAM_set1_ip_asc(parametres, nom.c_str()) == 1) return true;
  ERR_clear_error();
  return SSL_set1_host(ASsl, nom.c_str()) == 1 && SSL_set_tlsext_host_name(ASsl, nom.c_str()) == 1;
}

}  // namespace

TSessionTls::TSessionTls(std::unique_ptr<TDonnees> ADonnees) : FDonnees(std::move(ADonnees)) {}
TSessionTls::~TSessionTls() = default;

std::unique_ptr<TSessionTls> TSessionTls::Creer(const TConfigurationTls& AConfiguration, TEchecCrypto& AEchec) {
  AEchec = {};
  ERR_clear_error();
  auto d = std::make_unique<TDonnees>();
  d->Contexte = SSL_CTX_new(AConfiguration.Client ? TLS_client_method() : TLS_server_method());
  if (!d->Contexte || !Configurer(d->Contexte, AConfiguration)) {
    AEchec = EchecBibliothequeCrypto(u"SSL_CTX_new");
    return nullptr;
  }
  d->Ssl = SSL_new(d->Contexte);
  d->Entree = BIO_new(BIO_s_mem());
  d->Sortie = BIO_new(BIO_s_mem());
  if (!d->Ssl || !d->Entree || !d->Sortie) {
    // Until SSL_set_bio the buffers belong to no one and are freed by hand. After it SSL_free
    // releases them, so the later failure path must not.
    BIO_free(d->Entree);
    BIO_free(d->Sortie);
    AEchec = EchecBibliothequeCrypto(u"SSL_new");
    return nullptr;
  }
  // An empty input means "more to come", never the end of the stream.
  BIO_set_mem_eof_return(d->Entree, -1);
  BIO_set_mem_eof_return(d->Sortie, -1);
  SSL_set_bio(d->Ssl, d->Entree, d->Sortie);
  // The address stays valid when the unique_ptr moves into the session, because the structure
  // itself does not move.
  SSL_set_app_data(d->Ssl, d.get());
  if (AConfiguration.Client) {
    // Lets a trusted certificate that is not self-signed, such as an intermediate, end the chain.
    if (AConfiguration.ChainePartielle) X509_VERIFY_PARAM_set_flags(SSL_get0_param(d->Ssl), X509_V_FLAG_PARTIAL_CHAIN);
    if (!ConfigurerNom(d->Ssl, AConfiguration.NomServeur)) {
      AEchec = EchecBibliothequeCrypto(u"SSL_set1_host");
      return nullptr;
    }
    SSL_set_connect_state(d->Ssl);
  } else {
    SSL_set_accept_state(d->Ssl);
  }
  return std::unique_ptr<TSessionTls>(new TSessionTls(std::move(d)));
}

void TSessionTls::Recevoir(const uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    // BIO_write takes an int, so larger inputs go in several pieces: 3,000,000,000 bytes pass as
    // 2,147,483,647 then 852,516,353.
    const int morceau = static_cast<int>(std::min<size_t>(ATaille, INT_MAX));
    const int n = BIO_write(FDonnees->Entree, AOctets, morceau);
    if (n <= 0) return;
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
}

void TSessionTls::Emettre(TBytes& ASortie) {
  char* donnees = nullptr;
  const long taille = BIO_get_mem_data(FDonnees->Sortie, &donnees);
  if (taille <= 0) return;
  // Appends to what ASortie already holds. donnees points into the buffer itself, so the copy must
  // come before the reset, which keeps the same bytes from being sent twice.
  ASortie.insert(ASortie.end(), donnees, donnees + taille);
  (void)BIO_reset(FDonnees->Sortie);
}

// SSL_get_error also looks at the thread's error queue. Callers therefore clear the queue before
// their SSL call and come here straight after it, with nothing from OpenSSL in between.
TResultatTls TSessionTls::Echec(int ARetour, StringView AFonction, TEchecCrypto& AEchec) {
  switch (SSL_get_error(FDonnees->Ssl, ARetour)) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE: return TResultatTls::AttenteDonnees;
    case SSL_ERROR_WANT_X509_LOOKUP: return TResultatTls::DemandeCertificatClient;
    case SSL_ERROR_ZERO_RETURN: return TResultatTls::FermeParPair;
    default: break;
  }
  AEchec = EchecBibliothequeCrypto(AFonction);
  // The library's error says only that verification failed; the stored result adds the reason,
  // such as an expired certificate.
  const long verification = SSL_get_verify_result(FDonnees->Ssl);
  if (verification != X509_V_OK) {
    String raison = UTF8ToString(X509_verify_cert_error_string(verification));
    AEchec.Texte = AEchec.Texte.empty() ? raison : AEchec.Texte + u": " + raison;
  }
  if (AEchec.Texte.empty()) AEchec.Texte = u"connection failure";
  return TResultatTls::Erreur;
}

TResultatTls TSessionTls::Negocier(TEchecCrypto& AEchec) {
  AEchec = {};
  // Once the handshake is over, further calls are harmless and report success again.
  if (SSL_is_init_finished(FDonnees->Ssl)) return TResultatTls::Termine;
  ERR_clear_error();
  const int r = SSL_do_handshake(FDonnees->Ssl);
  return r == 1 ? TResultatTls::Termine : Echec(r, u"SSL_do_handshake", AEchec);
}

// Only records the choice, as a duplicate owned by the session; Negocier must be called again to
// resume the handshake. Null declines to send a certificate.
void TSessionTls::FournirCertificatClient(const TCertificatX509* ACertificat) {
  FDonnees->Reponse = ACertificat ? ACertificat->Dupliquer() : nullptr;
  FDonnees->Demande = TDemande::Repondue;
}

std::vector<TBytes> TSessionTls::AutoritesAcceptees() const {
  std::vector<TBytes> r;
  STACK_OF(X509_NAME)* noms = SSL_get_client_CA_list(FDonnees->Ssl);
  for (int i = 0; noms && i < sk_X509_NAME_num(noms); ++i) {
    // Starting from null makes i2d_X509_NAME allocate the output, which is freed on each turn.
    unsigned char* der = nullptr;
    const int n = i2d_X509_NAME(sk_X509_NAME_value(noms, i), &der);
    if (n > 0) r.emplace_back(der, der + n);
    OPENSSL_free(der);
  }
  return r;
}

TBytes TSessionTls::EmetteurCertificatPair() const {
  // This is a borrowed pointer, not to be freed; it is null when the peer has shown no
  // certificate.
  X509* pair = SSL_get0_peer_certificate(FDonnees->Ssl);
  if (!pair) return {};
  unsigned char* der = nullptr;
  const int n = i2d_X509_NAME(X509_get_issuer_name(pair), &der);
  TBytes r;
  if (n > 0) r.assign(der, der + n);
  OPENSSL_free(der);
  return r;
}

TResultatTls TSessionTls::Lire(TBytes& AClair, TEchecCrypto& AEchec) {
  AEchec = {};
  ERR_clear_error();
  uint8_t tampon[kTailleMaxMessage];
  // One input may hold several records, so reading goes on until OpenSSL stops. Termine is thus
  // not a result here: AttenteDonnees is the normal end, and AClair may have gained bytes whatever
  // the result, a close by the peer included.
  for (;;) {
    const int n = SSL_read(FDonnees->Ssl, tampon, sizeof tampon);
    if (n > 0) {
      AClair.insert(AClair.end(), tampon, tampon + n);
      continue;
    }
    return Echec(n, u"SSL_read", AEchec);
  }
}

bool TSessionTls::Ecrire(const uint8_t* AOctets, size_t ATaille, TEchecCrypto& AEchec) {
  AEchec = {};
  if (ATaille == 0) return true;
  ERR_clear_error();
  // Callers must split their data: above kTailleMaxMessage only the first part is written and the
  // call returns false.
  const int n = SSL_write(FDonnees->Ssl, AOctets, static_cast<int>(std::min(ATaille, kTailleMaxMessage)));
  if (n > 0 && static_cast<size_t>(n) == ATaille) return true;
  // A wait reported by SSL_write also counts as failure here, and since Echec fills AEchec only
  // for real errors, a text is supplied.
  if (Echec(n, u"SSL_write", AEchec) != TResultatTls::Erreur) AEchec = {u"SSL_write", 0, u"incomplete write"};
  return false;
}

TResultatTls TSessionTls::Fermer(TEchecCrypto& AEchec) {
  AEchec = {};
  ERR_clear_error();
  const int r = SSL_shutdown(FDonnees->Ssl);
  if (r == 1) return TResultatTls::Termine;
  // Our closing message is in the output but the peer's has not arrived: Fermer is to be called
  // again once more bytes are received.
  if (r == 0) return TResultatTls::AttenteDonnees;
  return Echec(r, u"SSL_shutdown", AEchec);
}

int TSessionTls::Version() const { return SSL_version(FDonnees->Ssl); }

bool TSessionTls::Suite(String& ANom, uint16_t& ANumero) const {
  const SSL_CIPHER* suite = SSL_get_current_cipher(FDonnees->Ssl);
  // No suite exists before the handshake has chosen one.
  if (!suite) return false;
  // The standard name can be missing, in which case OpenSSL's own name serves. The number is the
  // two-byte protocol one, such as 0x1301 for TLS_AES_128_GCM_SHA256.
  const char* nom = SSL_CIPHER_standard_name(suite);
  ANom = UTF8ToString(nom ? nom : SSL_CIPHER_get_name(suite));
  ANumero = SSL_CIPHER_get_protocol_id(suite);
  return true;
}

}  // namespace orv
