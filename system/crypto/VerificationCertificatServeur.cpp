/*
 * Decides whether a certificate can serve a TLS server, through two independent entry points. The
 * first checks its usage, private key and dates, builds its chain from the Windows stores and, for
 * an administrator, copies missing issuers into the machine's CA store. The second runs a client
 * and a server context in the same process and passes their pending bytes between them by hand,
 * without a socket. Both report failure by raising an exception.
 */
#include "system/crypto/VerificationCertificatServeur.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// The 134774 days between 1601-01-01 and 1970-01-01, in milliseconds.
constexpr int64_t kMillisecondes1601A1970 = 11644473600LL * 1000;

// Shifts the 1601 origin to the Unix one, then drops the milliseconds: 11644473601500 gives 1500,
// so second 1.
String DateLocale(int64_t AMillisecondes1601) {
  const int64_t secondes = (AMillisecondes1601 - kMillisecondes1601A1970) / 1000;
  return DateToStr(UnixToDateTime(secondes, false));
}

bool MagasinContient(const std::vector<Ref<ICertificat>>& AMagasin, const TBytes& AEmpreinte) {
  for (const Ref<ICertificat>& c : AMagasin)
    if (c->Empreinte(BCRYPT_SHA1_ALG_HANDLE) == AEmpreinte) return true;
  return false;
}

// The STREAM bit differs by side, 0x10000 for the server and 0x8000 for the client, so the two
// sets cannot be swapped; the assertion below pins both totals.
constexpr uint32_t kDrapeauxServeurTest = ASC_REQ_SEQUENCE_DETECT | ASC_REQ_REPLAY_DETECT | ASC_REQ_CONFIDENTIALITY |
                                          ASC_REQ_STREAM;
constexpr uint32_t kDrapeauxClientTest = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                         ISC_REQ_STREAM;
static_assert(kDrapeauxServeurTest == 0x1001C && kDrapeauxClientTest == 0x801C);

// Reads once and compares the whole text, so a partial message or extra bytes raise as well. Call
// it after EchangerDonnees has carried the bytes over.
void VerifierTexteRecu(IContexteSecuriteTLS& ADestinataire, StringView ATexte) {
  const TBytes recu = ADestinataire.RecupererDonnees();
  if (UTF8ToString(std::string_view(reinterpret_cast<const char*>(recu.data()), recu.size())) != ATexte)
    throw Exception(String(RS_EchangesTlsImpossibles));
}

TBytes Utf8(StringView ATexte) {
  const std::string utf8 = UTF8Encode(ATexte);
  return TBytes(utf8.begin(), utf8.end());
}

}  // namespace

void VerifierCertificatServeur(const Ref<ICertificat>& ACertificat) {
  if (!ACertificat) throw Exception(String(RS_CertificatIntrouvable));
  VerifierCertificatServeur(ACertificat, UtilisateurEstAdministrateur());
}

// The cheap checks come first, so a certificate refused by them causes no store access.
// AAdministrateur matters only once an issuer has to be added.
void VerifierCertificatServeur(const Ref<ICertificat>& ACertificat, bool AAdministrateur) {
  if (!ACertificat) throw Exception(String(RS_CertificatIntrouvable));
  if (!ACertificat->UsagesEtendus().Contient(TypeUsageEtenduCertificat::uecAuthentificationServeur))
    throw Exception(String(RS_CertificatSansAuthentificationServeur));
  if (!ACertificat->PossedeClePrivee()) throw Exception(String(RS_CertificatSansClePrivee));
  // Both bounds are inclusive, and all three values count milliseconds from 1601.
  const int64_t maintenant = MaintenantMillisecondesDepuis1601();
  if (maintenant < ACertificat->DebutValidite() || maintenant > ACertificat->FinValidite())
    throw Exception(Format(RS_CertificatValiditeDuAu,
                           {DateLocale(ACertificat->DebutValidite()), DateLocale(ACertificat->FinValidite())}));

  // The chain as the machine builds it: its stores and the system's authorities.
  const std::vector<Ref<ICertificat>> racines = CertificatsDuMagasin(u"ROOT", true);
  const std::vector<Ref<ICertificat>> intermediaires = CertificatsDuMagasin(u"CA", true);
  std::vector<std::unique_ptr<TCertificatX509>> candidats;
  for (bool machine : {true, false})
    for (StringView magasin : {StringView(u"ROOT"), StringView(u"CA"), StringView(u"MY")})
      for (Ref<ICertificat>& c : CertificatsDuMagasin(magasin, machine)) candidats.push_back(c->Contexte(false));
  // Borrowed pointers: candidats owns the contexts and must outlive the chain building.
  std::vector<const TCertificatX509*> liens;
  for (const auto& c : candidats) liens.push_back(c.get());
  std::unique_ptr<TCertificatX509> certificat = ACertificat->Contexte(false);
  std::vector<std::unique_ptr<TCertificatX509>> chaine;
  TEchecCrypto echec;
  if (!ConstruireChaine(*certificat, liens, chaine, echec))
    throw Exception(Format(RS_CertificatNeConvientPas, {echec.Code, echec.Texte, String(u"CertGetCertificateChain")}));

  Ref<IMagasinCertificats> magasinCa;
  // Element 0 is skipped, so a chain of one element never touches the CA store.
  for (size_t i = 1; i < chaine.size(); ++i) {
    const TBytes empreinte = chaine[i]->Empreinte(TAlgorithmeEmpreinte::SHA1);
    if (MagasinContient(racines, empreinte) || MagasinContient(intermediaires, empreinte)) continue;
    // An element that none of the stores gave comes from the system's own authorities.
    bool deLaMachine = false;
    // Despite its name, the flag is also set by a match in the current user's stores or in MY;
    // such an issuer is then copied to the machine's CA store.
    for (const auto& c : candidats)
      if (c->Empreinte(TAlgorithmeEmpreinte::SHA1) == empreinte) deLaMachine = true;
    if (!deLaMachine) continue;
    if (!AAdministrateur) throw Exception(String(RS_CertificatChaineIncomplete));
    // Opened at the first missing issuer, so a complete chain needs no access for writing.
    if (!magasinCa) magasinCa = OuvrirMagasinSysteme(u"CA", true);
    magasinCa->Ajouter(CreerCertificat(*chaine[i]), u"");
  }
}

// Pumps both ways until a full round moves nothing. Bytes given to AA late in a round may produce
// an answer, which the next round collects; stopping when one side alone is silent could cut a
// handshake short.
void EchangerDonnees(IContexteSecuriteTLS& AA, IContexteSecuriteTLS& AB) {
  for (;;) {
    const TBytes deA = AA.RecupererDonneesAEmettre();
    if (!deA.empty()) AB.AjouterDonneesRecues(deA);
    const TBytes deB = AB.RecupererDonneesAEmettre();
    if (!deB.empty()) AA.AjouterDonneesRecues(deB);
    if (deA.empty() && deB.empty()) return;
  }
}

// Returns normally only if the handshake and one message each way succeed. Each Chiffrer needs an
// EchangerDonnees before the other side can read the text.
void TesterEchangesTLS(StringView ANomServeur, const Ref<ICertificat>& ACertificat) {
  Ref<IContexteSecuriteTLS> serveur =
      CreerContexteSecuriteTLS(CreerIdentificationTLSServeur(ACertificat, false, kDrapeauxServeurTest));
  Ref<TInfoIdentificationTLSClient> identificationClient =
      Creer<TInfoIdentificationTLSClient>(ANomServeur, false, Ref<ICertificat>(), kDrapeauxClientTest);
  // The certificate under test need not be installed yet: the client trusts it, and checks the
  // rest (the name, the key, the protocol) as for any server.
  identificationClient->AjouterConfiance(ACertificat);
  Ref<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(identificationClient);
  client->Demarrer();
  serveur->Demarrer();
  EchangerDonnees(*client, *serveur);

  static constexpr StringView kVersServeur = u"Coucou serveur !";
  static constexpr StringView kVersClient = u"Coucou client !";
  client->Chiffrer(Utf8(kVersServeur));
  EchangerDonnees(*client, *serveur);
  VerifierTexteRecu(*serveur, kVersServeur);
  serveur->Chiffrer(Utf8(kVersClient));
  EchangerDonnees(*client, *serveur);
  VerifierTexteRecu(*client, kVersClient);
  // The client closes first, and the exchange delivers its closing bytes before the server closes
  // in turn.
  client->Fermer();
  EchangerDonnees(*client, *serveur);
  serveur->Fermer();
}

}  // namespace orv
