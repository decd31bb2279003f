/*
 * Drives a TSessionTls through the states of FEtat. Demarrer asks the credentials for a session;
 * received bytes gather in FRecus, and Traiter hands the whole records to the session, then goes
 * on with EtapeNegociation or Dechiffrer according to the state. Output gathers in FAEmettre and
 * plain data in FDechiffrees until the caller takes them. Starting, closing, encrypting and
 * receiving run inside AbandonnerSiErreur, so an error there ends the context for good. The
 * credentials build the session's configuration, the client's from the certificate stores too, and
 * are replaced when the server asks for a client certificate.
 */
#include "system/crypto/ContexteSecuriteTLS.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/SessionTls.h"
#include "system/crypto/MagasinCertificats.h"

namespace orv {

namespace {

// Bytes of the whole records at the start of ATampon (a record: type, version, 16-bit length).
size_t TailleRecordsComplets(const TBytes& ATampon) {
  size_t position = 0;
  // position never passes the size, so the unsigned subtractions cannot wrap.
  while (ATampon.size() - position >= 5) {
    // The length is big-endian and leaves out the 5 header bytes: 0x01 0x2C is 300, a record of
    // 305 bytes. With 400 bytes in the buffer whose next header announces more than the 90 bytes
    // after it, the result is 305.
    const size_t longueur = static_cast<size_t>(ATampon[position + 3]) << 8 | ATampon[position + 4];
    if (ATampon.size() - position - 5 < longueur) break;
    position += 5 + longueur;
  }
  return position;
}

// Being noreturn, it can end a switch case without a break and a function without a return value.
[[noreturn]] void LeverErreurTls(const TEchecCrypto& AEchec) {
  throw Exception(Format(RS_ErreurTls, {AEchec.Code, AEchec.Texte}));
}

bool Contient(const std::vector<TBytes>& ANoms, const TBytes& ANom) {
  return std::find(ANoms.begin(), ANoms.end(), ANom) != ANoms.end();
}

// Whether the certificate's chain, through the authorities of the stores, reaches one of the
// accepted authorities.
bool ChaineVersAutorite(const TCertificatX509& ACertificat, const std::vector<TBytes>& AAutorites,
                        const std::vector<std::unique_ptr<TCertificatX509>>& AAutoritesConnues) {
  const TCertificatX509* courant = &ACertificat;
  // At most 8 certificates are walked, which also ends the loop when authorities have signed each
  // other in a circle.
  for (int niveau = 0; niveau < 8 && courant; ++niveau) {
    const TBytes emetteur = courant->NomEmetteurDer();
    // Tested before the issuer is looked up, so an accepted authority that is in none of the
    // stores still matches by its name.
    if (Contient(AAutorites, emetteur)) return true;
    // A self-issued certificate names itself as issuer, and that name has just been refused: the
    // chain goes no higher.
    if (courant->EstAutoEmis()) return false;
    const TCertificatX509* suivant = nullptr;
    // Several authorities can bear the same name, for instance after a key renewal, so the
    // signature decides which one is the issuer.
    for (const auto& a : AAutoritesConnues)
      if (a->NomSujetDer() == emetteur && courant->EstSigneePar(*a)) suivant = a.get();
    courant = suivant;
  }
  return false;
}

// A certificate of the user's "MY" store with its private key, allowed for client
// authentication, whose chain reaches an authority the server accepts.
Ref<ICertificat> ChercherCertificatClient(const std::vector<TBytes>& AAutorites) {
  // Loaded once for all the candidates; it owns the contexts that ChaineVersAutorite walks through
  // by plain pointers.
  std::vector<std::unique_ptr<TCertificatX509>> autorites;
  for (bool machine : {false, true})
    for (StringView magasin : {StringView(u"CA"), StringView(u"ROOT")})
      for (Ref<ICertificat>& c : CertificatsDuMagasin(magasin, machine)) autorites.push_back(c->Contexte(false));
  for (Ref<ICertificat>& c : CertificatsDuMagasin(u"MY", false)) {
    const TypeUsagesEtendusCertificat usages = c->UsagesEtendus();
    // An empty set of usages counts as no restriction.
    if (!usages.EstVide() && !usages.Contient(TypeUsageEtenduCertificat::uecAuthentificationClient)) continue;
    if (!c->PossedeClePrivee()) continue;
    if (ChaineVersAutorite(*c->Contexte(false), AAutorites, autorites)) return c;
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TInfoIdentificationTLS::TInfoIdentificationTLS(const Ref<ICertificat>& ACertificat, uint32_t AFlagsContexte,
                                               uint32_t AProtocoles)
    : TObjetInterfacable(true), FCertificat(ACertificat), FFlagsContexte(AFlagsContexte), FProtocoles(AProtocoles) {
  // No certificate at all is accepted; only one without its private key is refused.
  if (FCertificat && !FCertificat->PossedeClePrivee())
    throw Exception(Format(RS_ErreurTls, {uint32_t{0x8009030E}, RS_ClePriveeInaccessible}));
}

// The configuration only borrows the certificate through a plain pointer, so the caller must keep
// ACertificat alive until Ouvrir returns.
TConfigurationTls TInfoIdentificationTLS::ConfigurationDeBase(std::unique_ptr<TCertificatX509>& ACertificat) {
  TConfigurationTls configuration;
  configuration.AnciensProtocoles = AnciensProtocoles();
  if (FCertificat) {
    ACertificat = FCertificat->Contexte(false);
    configuration.Certificat = ACertificat.get();
  }
  return configuration;
}

// Turns the null session and the failure details given by the library into an exception, so
// callers never get a null session.
std::unique_ptr<TSessionTls> TInfoIdentificationTLS::Ouvrir(const TConfigurationTls& AConfiguration) {
  TEchecCrypto echec;
  std::unique_ptr<TSessionTls> session = TSessionTls::Creer(AConfiguration, echec);
  if (!session) LeverErreurTls(echec);
  return session;
}

// The old protocols choice is kept only in the protocol mask, where AnciensProtocoles() finds it
// again: 0x2A80 & 0x03C0 is 0x0280, hence true, while 0x2800 gives 0.
TInfoIdentificationTLSClient::TInfoIdentificationTLSClient(StringView ANomServeur, bool AAnciensProtocoles,
                                                           const Ref<ICertificat>& ACertificat, uint32_t AFlagsContexte)
    : TInfoIdentificationTLS(ACertificat, AFlagsContexte,
                             AAnciensProtocoles ? kProtocolesClientAnciens : kProtocolesClient),
      FNomServeur(ANomServeur) {}

// The stores are read again for each session, so a context that is restarted sees the certificates
// installed meanwhile.
std::unique_ptr<TSessionTls> TInfoIdentificationTLSClient::OuvrirSession() {
  std::unique_ptr<TCertificatX509> certificat;
  TConfigurationTls configuration = ConfigurationDeBase(certificat);
  configuration.Client = true;
  configuration.NomServeur = FNomServeur;
  // Only the "ROOT" stores hold trust anchors; the "CA" stores may complete a chain.
  std::vector<std::unique_ptr<TCertificatX509>> confiance, intermediaires;
  for (bool machine : {true, false}) {
    for (Ref<ICertificat>& c : CertificatsDuMagasin(u"ROOT", machine)) confiance.push_back(c->Contexte(false));
    for (Ref<ICertificat>& c : CertificatsDuMagasin(u"CA", machine)) intermediaires.push_back(c->Contexte(false));
  }
  for (Ref<ICertificat>& c : FConfianceSupplementaire) confiance.push_back(c->Contexte(false));
  // The configuration takes plain pointers; confiance and intermediaires own the contexts and must
  // outlive the call to Ouvrir.
  for (const auto& c : confiance) configuration.Confiance.push_back(c.get());
  for (const auto& c : intermediaires) configuration.Intermediaires.push_back(c.get());
  // A certificate added by AjouterConfiance need not be a root, so the chain may then stop at it;
  // otherwise a complete chain is required.
  configuration.ChainePartielle = !FConfianceSupplementaire.empty();
  return Ouvrir(configuration);
}

// Answers at most one request along a line of credentials: the new ones carry either a certificate
// or the ISC_REQ_USE_SUPPLIED_CREDENTIALS flag, and both make the next request raise. The current
// object is left unchanged.
Ref<IInfoIdentificationTLS> TInfoIdentificationTLSClient::IdentificationAvecCertificatClient(TSessionTls& ASession) {
  const std::vector<TBytes> autorites = ASession.AutoritesAcceptees();
  if (FCertificat || (FFlagsContexte & ISC_REQ_USE_SUPPLIED_CREDENTIALS)) {
    // The authority shown in the message is the first one the server accepts or, when it lists
    // none, the issuer of the server's own certificate.
    const TBytes autorite = autorites.empty() ? ASession.EmetteurCertificatPair() : autorites.front();
    String nom;
    if (!autorite.empty()) nom = NomEnTexte(X509_ASN_ENCODING, autorite, CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG);
    throw Exception(String(RS_CertificatClientIntrouvable) + u" " + nom);
  }
  // Without a list of authorities no certificate is searched for, and the handshake goes on
  // without one.
  const Ref<ICertificat> trouve = autorites.empty() ? Ref<ICertificat>() : ChercherCertificatClient(autorites);
  Ref<TInfoIdentificationTLSClient> r =
      trouve ? Creer<TInfoIdentificationTLSClient>(FNomServeur, AnciensProtocoles(), trouve, FFlagsContexte)
             : Creer<TInfoIdentificationTLSClient>(FNomServeur, AnciensProtocoles(), Ref<ICertificat>(),
                                                   FFlagsContexte | ISC_REQ_USE_SUPPLIED_CREDENTIALS);
  // The context keeps the new credentials for its later sessions, which must trust the same
  // additional certificates.
  r->FConfianceSupplementaire = FConfianceSupplementaire;
  return r;
}

// Read by OuvrirSession, so it has to be called before the context starts; a session already open
// is not affected.
void TInfoIdentificationTLSClient::AjouterConfiance(const Ref<ICertificat>& ACertificat) {
  FConfianceSupplementaire.push_back(ACertificat);
}

TInfoIdentificationTLSServeur::TInfoIdentificationTLSServeur(const Ref<ICertificat>& ACertificat,
                                                             bool AAnciensProtocoles, uint32_t AFlagsContexte)
    : TInfoIdentificationTLS(ACertificat, AFlagsContexte,
                             AAnciensProtocoles ? kProtocolesServeurAnciens : kProtocolesServeur) {}

std::unique_ptr<TSessionTls> TInfoIdentificationTLSServeur::OuvrirSession() {
  std::unique_ptr<TCertificatX509> certificat;
  TConfigurationTls configuration = ConfigurationDeBase(certificat);
  configuration.Client = false;
  return Ouvrir(configuration);
}

// The exception passes through the context's AbandonnerSiErreur, so such a request ends the
// connection.
Ref<IInfoIdentificationTLS> TInfoIdentificationTLSServeur::IdentificationAvecCertificatClient(TSessionTls&) {
  throw Exception(String(RS_CertificatClientServeurNonGere));
}

// ---------------------------------------------------------------------------------------------

TContexteSecuriteTLS::TContexteSecuriteTLS(const Ref<IInfoIdentificationTLS>& AIdentification)
    : TObjetInterfacable(true), FIdentification(AIdentification) {}

TContexteSecuriteTLS::~TContexteSecuriteTLS() = default;

// The message gives the current state as its rank in the enumeration: encrypting before Demarrer
// reports 0, while closing reports 3.
void TContexteSecuriteTLS::VerifierEtat(std::initializer_list<TypeEtatContexteTLS> AEtats) {
  if (std::find(AEtats.begin(), AEtats.end(), FEtat) == AEtats.end())
    throw Exception(Format(RS_ContexteTlsEtatInattendu, {static_cast<int>(FEtat)}));
}

void TContexteSecuriteTLS::Emettre() {
  if (FSession) FSession->Emettre(FAEmettre);
}

// The output is collected first, since a last message such as the close notification would be lost
// with the session.
void TContexteSecuriteTLS::SupprimerSession() {
  Emettre();
  FSession.reset();
}

// Serves operations that return a bool as well as those that return nothing. As its return type is
// deduced, its definition must stay above its first use.
template <class F>
auto TContexteSecuriteTLS::AbandonnerSiErreur(F AOperation) {
  try {
    return AOperation();
  } catch (...) {
    // Done before the exception goes on, so the caller that catches it already finds
    // ECT_Abandonne.
    Abandonner();
    throw;
  }
}

void TContexteSecuriteTLS::Demarrer() {
  AbandonnerSiErreur([&] {
    // The check is inside the guard: starting a context already in use raises and also abandons
    // it. An abandoned context cannot start again.
    VerifierEtat({TypeEtatContexteTLS::ECT_Initial, TypeEtatContexteTLS::ECT_Ferme});
    FEtat = TypeEtatContexteTLS::ECT_Negociation;
    FSession = FIdentification->OuvrirSession();
    // A server waits for the client's first message.
    if (FIdentification->EstClient()) EtapeNegociation(false);
  });
}

void TContexteSecuriteTLS::Fermer() {
  // Closing a context that is not started, already closing, closed or abandoned does nothing, so
  // Fermer may be called twice.
  if (FEtat != TypeEtatContexteTLS::ECT_Negociation && FEtat != TypeEtatContexteTLS::ECT_Etabli) return;
  AbandonnerSiErreur([&] {
    // Only a context still negotiating fails here; it is then abandoned and the caller gets the
    // exception.
    VerifierEtat({TypeEtatContexteTLS::ECT_Etabli});
    FEtat = TypeEtatContexteTLS::ECT_Fermeture;
    TEchecCrypto echec;
    switch (FSession->Fermer(echec)) {
      case TResultatTls::Termine:
        FEtat = TypeEtatContexteTLS::ECT_Ferme;
        SupprimerSession();
        break;
      case TResultatTls::Erreur: LeverErreurTls(echec);
      // The peer has not closed yet: the state stays ECT_Fermeture, and the caller must send the
      // output and go on passing received bytes until EtapeNegociation sees the peer's
      // notification.
      default: Emettre(); break;
    }
  });
}

// Output not yet taken is dropped, but FDechiffrees is kept: data deciphered before the failure
// can still be retrieved.
void TContexteSecuriteTLS::Abandonner() {
  FEtat = TypeEtatContexteTLS::ECT_Abandonne;
  FSession.reset();
  FRecus.clear();
  FAEmettre.clear();
}

void TContexteSecuriteTLS::Chiffrer(const TBytes& AData) {
  AbandonnerSiErreur([&] {
    VerifierEtat({TypeEtatContexteTLS::ECT_Etabli});
    TEchecCrypto echec;
    // Data one byte longer than kTailleMaxMessage make two writes, the second of a single byte;
    // empty data make none.
    for (size_t position = 0; position < AData.size(); position += TSessionTls::kTailleMaxMessage) {
      const size_t morceau = std::min(TSessionTls::kTailleMaxMessage, AData.size() - position);
      if (!FSession->Ecrire(AData.data() + position, morceau, echec)) LeverErreurTls(echec);
    }
    // Collected once, after the last piece; if a piece fails, the context is abandoned and none of
    // them is handed over.
    Emettre();
  });
}

TBytes TContexteSecuriteTLS::RecupererDonnees() { return std::exchange(FDechiffrees, {}); }

// Worth calling after Fermer or a close by the peer too: the last message waits here although the
// session is gone.
TBytes TContexteSecuriteTLS::RecupererDonneesAEmettre() { return std::exchange(FAEmettre, {}); }

bool TContexteSecuriteTLS::AjouterDonneesRecues(const TBytes& AData) {
  return AbandonnerSiErreur([&] {
    FRecus.insert(FRecus.end(), AData.begin(), AData.end());
    return Traiter();
  });
}

// Each pass removes at least one whole record from FRecus, so the loop ends. True means that all
// the bytes were used, false that more must come from the peer.
bool TContexteSecuriteTLS::Traiter() {
  for (;;) {
    if (FRecus.empty()) return true;
    // Without a session the context is not started, closed or abandoned, and bytes received then
    // raise the state error.
    if (!FSession) VerifierEtat({TypeEtatContexteTLS::ECT_Negociation, TypeEtatContexteTLS::ECT_Etabli,
                                 TypeEtatContexteTLS::ECT_Fermeture});
    const size_t complet = TailleRecordsComplets(FRecus);
    if (complet == 0) return false;
    // Noted before the session runs, to tell output the caller had not yet taken from output this
    // step produces.
    const bool avaitAEmettre = !FAEmettre.empty();
    FSession->Recevoir(FRecus.data(), complet);
    FRecus.erase(FRecus.begin(), FRecus.begin() + static_cast<ptrdiff_t>(complet));
    const bool suite = FEtat == TypeEtatContexteTLS::ECT_Etabli ? Dechiffrer() : EtapeNegociation(avaitAEmettre);
    if (!suite) return false;
  }
}

// False tells Traiter to stop and wait for the peer. While waiting, the result is true if output
// was already pending before the step or if bytes remain: 95 bytes of a partial record left in
// FRecus give true, then Traiter finds no whole record and returns false itself.
bool TContexteSecuriteTLS::EtapeNegociation(bool AAvaitAEmettre) {
  TEchecCrypto echec;
  if (FEtat == TypeEtatContexteTLS::ECT_Fermeture) {
    // Waiting for the peer's close notification; data still in flight are kept.
    switch (FSession->Lire(FDechiffrees, echec)) {
      case TResultatTls::FermeParPair:
        FEtat = TypeEtatContexteTLS::ECT_Ferme;
        SupprimerSession();
        return true;
      case TResultatTls::Erreur: LeverErreurTls(echec);
      default: Emettre(); return AAvaitAEmettre || !FRecus.empty();
    }
  }
  switch (FSession->Negocier(echec)) {
    case TResultatTls::Termine:
      // The last handshake message must be collected even though the negotiation is over, since
      // the peer may still be waiting for it.
      Emettre();
      FEtat = TypeEtatContexteTLS::ECT_Etabli;
      // Application data that came with the handshake's last messages.
      return Dechiffrer();
    case TResultatTls::AttenteDonnees:
      Emettre();
      return AAvaitAEmettre || !FRecus.empty();
    case TResultatTls::DemandeCertificatClient: {
      // Raises when these credentials have already answered a request, which also bounds the
      // recursion below.
      FIdentification = FIdentification->IdentificationAvecCertificatClient(*FSession);
      Ref<ICertificat> certificat = FIdentification->Certificat();
      std::unique_ptr<TCertificatX509> contexte = certificat ? certificat->Contexte(false) : nullptr;
      // A null pointer lets the handshake go on without a client certificate; the server then
      // decides whether to accept that.
      FSession->FournirCertificatClient(contexte.get());
      return EtapeNegociation(AAvaitAEmettre);
    }
    case TResultatTls::FermeParPair:
      FEtat = TypeEtatContexteTLS::ECT_Ferme;
      // Bytes after the peer's close are dropped; left there, they would make Traiter raise, as
      // the session no longer exists.
      FRecus.clear();
      SupprimerSession();
      return true;
    case TResultatTls::Erreur: break;
  }
  LeverErreurTls(echec);
}

// Also called right after the handshake, when there may be no application data to read yet; that
// is not an error.
bool TContexteSecuriteTLS::Dechiffrer() {
  TEchecCrypto echec;
  switch (FSession->Lire(FDechiffrees, echec)) {
    case TResultatTls::FermeParPair:
      FEtat = TypeEtatContexteTLS::ECT_Ferme;
      FRecus.clear();
      SupprimerSession();
      return true;
    case TResultatTls::DemandeCertificatClient:
      // A renegotiation that asks for a client certificate.
      FEtat = TypeEtatContexteTLS::ECT_Negociation;
      // The state has changed first, so later records go to EtapeNegociation until it sets
      // ECT_Etabli again.
      return EtapeNegociation(!FAEmettre.empty());
    case TResultatTls::Erreur: LeverErreurTls(echec);
    default: Emettre(); return true;
  }
}

String TContexteSecuriteTLS::Description(bool& AObsolete) {
  const int version = FSession ? FSession->Version() : 0;
  String texte;
  switch (version) {
    case 0x0301: texte = u"TLS 1.0"; break;
    case 0x0302: texte = u"TLS 1.1"; break;
    case 0x0303: texte = u"TLS 1.2"; break;
    case 0x0304: texte = u"TLS 1.3"; break;
    default: texte = Format(u"0x%.8x", {version}); break;
  }
  // Anything but TLS 1.2 and 1.3 counts as obsolete, including version 0, used when there is no
  // session and shown as 0x00000000.
  AObsolete = version != 0x0303 && version != 0x0304;
  texte += u", ";
  String suite;
  uint16_t numero = 0;
  if (FSession && FSession->Suite(suite, numero)) {
    // Keeps the description short whatever name the library gives; the number that follows still
    // identifies the suite.
    if (suite.size() > 64) suite.resize(64);
    texte += suite + Format(u" (0x%.4x)", {numero});
  } else {
    texte += RS_SuiteChiffrementInaccessible;
  }
  return texte;
}

// ---------------------------------------------------------------------------------------------

Ref<IInfoIdentificationTLS> CreerIdentificationTLSClient(StringView ANomServeur, bool AAnciensProtocoles,
                                                         const Ref<ICertificat>& ACertificat, uint32_t AFlagsContexte) {
  // The interface returned has no AjouterConfiance: a caller that needs it must create
  // TInfoIdentificationTLSClient itself.
  return Creer<TInfoIdentificationTLSClient>(ANomServeur, AAnciensProtocoles, ACertificat, AFlagsContexte);
}

Ref<IInfoIdentificationTLS> CreerIdentificationTLSServeur(const Ref<ICertificat>& ACertificat, bool AAnciensProtocoles,
                                                          uint32_t AFlagsContexte) {
  return Creer<TInfoIdentificationTLSServeur>(ACertificat, AAnciensProtocoles, AFlagsContexte);
}

// A request for a client certificate changes only the context's own reference, so the caller's
// credentials stay as they were.
Ref<IContexteSecuriteTLS> CreerContexteSecuriteTLS(const Ref<IInfoIdentificationTLS>& AIdentification) {
  return Creer<TContexteSecuriteTLS>(AIdentification);
}

}  // namespace orv
