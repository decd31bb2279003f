/*
 * Wraps one X.509 object as a certificate that loads its private key late, caches extension values
 * and turns failed library calls into exceptions. Methods reach the X.509 object through X509(),
 * which raises once Contexte(true) has given it away. Signing, deciphering and changing the key
 * file's rights first call VerifierClePrivee, because that step loads the key from its file;
 * verifying and enciphering use the public key alone. The free functions at the end build
 * certificates from bytes, files or existing objects, and convert names between text and DER.
 */
#include "system/crypto/Certificat.h"

#include <algorithm>
#include <chrono>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/win/AclPosix.h"
#include "platform/win/SignatureXml.h"
#include "system/crypto/Hachage.h"
#include "system/windows/DroitsWindows.h"

namespace orv {

namespace {

// 134774 days of 86400 seconds: 369 years of 365 days plus 89 leap days.
constexpr int64_t kSecondes1601A1970 = 11644473600LL;

// An identifier outside the table raises here, while the arguments are being built, so the library
// call that needed the algorithm is not made.
TAlgorithmeEmpreinte AlgorithmeDe(uint64_t APseudoHandle) {
  switch (APseudoHandle) {
    case BCRYPT_MD5_ALG_HANDLE: return TAlgorithmeEmpreinte::MD5;
    case BCRYPT_SHA1_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA1;
    case BCRYPT_SHA256_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA256;
    case BCRYPT_SHA384_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA384;
    case BCRYPT_SHA512_ALG_HANDLE: return TAlgorithmeEmpreinte::SHA512;
    default: break;
  }
  throw Exception(Format(RS_PseudoHandleNonGere, {APseudoHandle}));
}

// The OAEP bit wins when several are set: 6 gives Oaep, 2 gives Pkcs1, and 1 or 0 gives Aucun
// without an error.
TRemplissageRsa RemplissageDe(uint32_t AFlagsCng) {
  if (AFlagsCng & BCRYPT_PAD_OAEP) return TRemplissageRsa::Oaep;
  if (AFlagsCng & BCRYPT_PAD_PKCS1) return TRemplissageRsa::Pkcs1;
  return TRemplissageRsa::Aucun;
}

// For failures found by this code rather than by the library: there is no error code, so the text
// shows 0x00000000.
[[noreturn]] void LeverInterne(StringView AFonction, StringView ATexte) {
  LeverEchecCrypto(TypeAppelCrypto::acInterne, TEchecCrypto{String(AFonction), 0, String(ATexte)});
}

// The size is checked before the buffer is allocated; exactly 1048576 bytes still passes, and an
// empty file gives an empty array.
TBytes LireFichierEntier(const String& AChemin) {
  TFileStream flux(AChemin, fmOpenRead);
  const int64_t taille = flux.Size();
  // A key or property file is small; anything larger is not one of ours.
  if (taille < 0 || taille > (int64_t{1} << 20)) throw Exception(u"Erreur interne : fichier trop grand");
  TBytes octets(static_cast<size_t>(taille));
  if (taille) flux.ReadBuffer(octets.data(), taille);
  return octets;
}

}  // namespace

// Unix second 0 gives 11644473600000 and second 1 gives 11644473601000; an instant before 1601
// comes out negative.
int64_t MillisecondesDepuis1601(int64_t ASecondesUnix) { return (ASecondesUnix + kSecondes1601A1970) * 1000; }

int64_t MaintenantMillisecondesDepuis1601() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return ms.count() + kSecondes1601A1970 * 1000;
}

// Bytes 01 02 03 in the certificate become 03 02 01, so that leading zeros of the number end up
// last, where NumeroSerieCorrespond can restore them.
TBytes NumeroSerieLittleEndian(const TCertificatX509& ACertificat) {
  TBytes serie = ACertificat.NumeroSerie();
  std::reverse(serie.begin(), serie.end());
  return serie;
}

// With the serial 05 01 00, the given 05 01 is padded to 05 01 00 and matches, while 01 becomes 01
// 00 00 and does not. Only the given side is padded: one that is longer fails even if its extra
// bytes are zero.
bool NumeroSerieCorrespond(const TBytes& ASerie, const TBytes& ADonne) {
  if (ADonne.size() > ASerie.size()) return false;
  TBytes complete = ADonne;
  complete.resize(ASerie.size(), 0);
  return complete == ASerie;
}

// ---------------------------------------------------------------------------------------------

TCertificat::TCertificat(std::unique_ptr<TCertificatX509> AContexte, TypeEmplacementCertificat AEmplacement)
    : TObjetInterfacable(true), FContexte(std::move(AContexte)), FEmplacement(std::move(AEmplacement)) {}

TCertificat::~TCertificat() = default;

TCertificatX509& TCertificat::X509() {
  if (!FContexte) LeverInterne(u"Contexte", u"certificat détaché");
  return *FContexte;
}

String TCertificat::NomEmetteur(uint32_t AFormat) {
  return NomEnTexte(X509_ASN_ENCODING, X509().NomEmetteurDer(), AFormat);
}

String TCertificat::NomSujet(uint32_t AFormat) { return NomEnTexte(X509_ASN_ENCODING, X509().NomSujetDer(), AFormat); }

TypeUsagesEtendusCertificat TCertificat::UsagesEtendus() {
  bool extension = false;
  // Usages other than the three tested below are dropped from the result.
  const uint32_t bits = X509().UsagesEtendus(extension);
  TypeUsagesEtendusCertificat r;
  if (bits & kUsageEtenduAuthentificationClient) r.Inclure(TypeUsageEtenduCertificat::uecAuthentificationClient);
  if (bits & kUsageEtenduAuthentificationServeur) r.Inclure(TypeUsageEtenduCertificat::uecAuthentificationServeur);
  if (bits & kUsageEtenduOuvertureSessionCarte) r.Inclure(TypeUsageEtenduCertificat::uecOuvertureSessionCarte);
  return r;
}

// A key already in the X.509 object is enough, so the file is read only for a certificate without
// one. A missing or unreadable file is an answer of false, not an exception; VerifierClePrivee
// turns it into one.
bool TCertificat::ChargerClePrivee() {
  if (X509().PossedeCle()) return true;
  if (FCleChargee) return false;
  // Set before the attempt, so a failure is remembered too: a key file that appears or becomes
  // readable later is not seen by this object, though a duplicate tries again.
  FCleChargee = true;
  if (FEmplacement.FichierCle.empty()) return false;
  try {
    TBytes pem = LireFichierEntier(FEmplacement.FichierCle);
    TEchecCrypto echec;
    const bool ok = X509().ChargerClePem(std::string_view(reinterpret_cast<const char*>(pem.data()), pem.size()), echec);
    // The buffer holds the private key's text, so it is wiped whether the load returned true or
    // false.
    EffacerSecret(pem.data(), pem.size());
    return ok;
  } catch (const Exception&) {
    // An unreadable key file is a key the process cannot reach.
    return false;
  }
}

bool TCertificat::PossedeClePrivee() { return ChargerClePrivee(); }

TypeUsagesCleCertificat TCertificat::UsagesCle() {
  TypeUsagesCleCertificat r;
  const int octet = X509().OctetUsagesCle();
  // A negative value stands for no usages at all and must leave before the bit tests, where -1
  // would set every one.
  if (octet < 0) return r;
  using U = TypeUsageCleCertificat;
  if (octet & 0x01) r.Inclure(U::uccChiffrementSeul);
  // One bit of the extension covers both kinds of list signing, so the two usages are set
  // together. As a whole example, 0xA0 is 0x80 + 0x20 and gives uccSignatureNumerique and
  // uccChiffrementCle.
  if (octet & 0x02) r.Inclure(U::uccSignatureLcrHorsLigne).Inclure(U::uccSignatureLcrEnLigne);
  if (octet & 0x04) r.Inclure(U::uccSignatureCertificat);
  if (octet & 0x08) r.Inclure(U::uccAccordCle);
  if (octet & 0x10) r.Inclure(U::uccChiffrementDonnees);
  if (octet & 0x20) r.Inclure(U::uccChiffrementCle);
  if (octet & 0x40) r.Inclure(U::uccNonRepudiation);
  if (octet & 0x80) r.Inclure(U::uccSignatureNumerique);
  return r;
}

int64_t TCertificat::DebutValidite() { return MillisecondesDepuis1601(X509().DebutValidite()); }
int64_t TCertificat::FinValidite() { return MillisecondesDepuis1601(X509().FinValidite()); }

// A narrower table than AlgorithmeDe: SHA-384 and SHA-512 are accepted for signatures but raise
// here.
TBytes TCertificat::Empreinte(uint64_t APseudoHandle) {
  TAlgorithmeEmpreinte algorithme;
  switch (APseudoHandle) {
    case BCRYPT_SHA1_ALG_HANDLE: algorithme = TAlgorithmeEmpreinte::SHA1; break;
    case BCRYPT_SHA256_ALG_HANDLE: algorithme = TAlgorithmeEmpreinte::SHA256; break;
    case BCRYPT_MD5_ALG_HANDLE: algorithme = TAlgorithmeEmpreinte::MD5; break;
    default: throw Exception(String(RS_FonctionnaliteNonImplementee));
  }
  TBytes empreinte = X509().Empreinte(algorithme);
  // An empty result is how a failed digest shows itself; no code comes with it, hence the 0.
  if (empreinte.empty()) throw Exception(Format(RS_ErreurEmpreinteCertificat, {0, String(u"X509_digest")}));
  if (empreinte.size() != static_cast<size_t>(TailleEmpreinte(APseudoHandle)))
    throw Exception(String(RS_TailleHachageIncorrecte));
  return empreinte;
}

String TCertificat::NomConvivial() {
  const TBytes octets = Propriete(CERT_FRIENDLY_NAME_PROP_ID);
  String nom;
  // Joins little-endian pairs and ignores an odd last byte: 41 00 42 00 00 00 gives A, B and a
  // zero, which the next step removes. An absent property gives an empty name.
  for (size_t i = 0; i + 1 < octets.size(); i += 2) nom += static_cast<char16_t>(octets[i] | (octets[i + 1] << 8));
  while (!nom.empty() && nom.back() == u'\0') nom.pop_back();
  return nom;
}

std::vector<String> TCertificat::NomsDns() {
  // A separate flag is needed because an empty list is a valid result to remember. It is set after
  // the read, so a read that raises is tried again. The other cached extension values below work
  // the same way, and a cached value is still returned after the certificate is detached.
  if (!FNomsDnsCalcules) {
    FNomsDns = X509().NomsDns();
    FNomsDnsCalcules = true;
  }
  return FNomsDns;
}

TBytes TCertificat::IdentifiantCleSujet() {
  if (!FIdentifiantCleSujetCalcule) {
    FIdentifiantCleSujet = X509().IdentifiantCleSujet();
    FIdentifiantCleSujetCalcule = true;
  }
  return FIdentifiantCleSujet;
}

TBytes TCertificat::IdentifiantCleAutorite() {
  if (!FIdentifiantCleAutoriteCalcule) {
    FIdentifiantCleAutorite = X509().IdentifiantCleAutorite();
    FIdentifiantCleAutoriteCalcule = true;
  }
  return FIdentifiantCleAutorite;
}

String TCertificat::UrlEmetteur() {
  if (!FUrlEmetteurCalculee) {
    FUrlEmetteur = X509().UrlEmetteur();
    FUrlEmetteurCalculee = true;
  }
  return FUrlEmetteur;
}

std::unique_ptr<TCertificatX509> TCertificat::Contexte(bool ADetacher) {
  if (ADetacher) {
    if (!FContexte) LeverInterne(u"Contexte", u"certificat détaché");
    // Ownership passes to the caller and FContexte becomes null. The key file is not read here, so
    // a caller that wants the key in the detached object must have it loaded first, for instance
    // through PossedeClePrivee.
    return std::move(FContexte);
  }
  return X509().Dupliquer();
}

TBytes TCertificat::Propriete(uint32_t AId) {
  // Fingerprints are computed from the certificate, so a value stored under one of these
  // identifiers is ignored.
  switch (AId) {
    case CERT_SHA1_HASH_PROP_ID: return Empreinte(BCRYPT_SHA1_ALG_HANDLE);
    case CERT_MD5_HASH_PROP_ID: return Empreinte(BCRYPT_MD5_ALG_HANDLE);
    case CERT_SHA256_HASH_PROP_ID: return Empreinte(BCRYPT_SHA256_ALG_HANDLE);
    default: break;
  }
  const auto it = FEmplacement.Proprietes.find(AId);
  return it == FEmplacement.Proprietes.end() ? TBytes() : it->second;
}

void TCertificat::DefinirDroitsClePrivee(StringView ASddl) {
  VerifierClePrivee();
  // A key that came with the certificate's bytes has no file to protect.
  if (FEmplacement.FichierCle.empty()) return;
  Ref<IDroitsWindows> droits = CreerDroitsWindows(ASddl, false);
  TypePolitiquePosix politique;
  // The SDDL text becomes a descriptor, then an owner, group and mode, then a change to the file.
  // The file is touched only if the conversion returned 0, and a code from either step raises the
  // same text.
  int code = PolitiquePosixDepuisDescripteur(*droits->DescripteurSecurite(), GroupesProduit(), politique);
  if (code == 0) code = AppliquerPolitiquePosix(UTF8Encode(FEmplacement.FichierCle), politique);
  if (code != 0) throw Exception(Format(RS_DroitsClePriveeImpossibles, {code, SysErrorMessage(code)}));
}

TBytes TCertificat::Signer(const TBytes& AData, uint64_t APseudoHandleHachage) {
  // Must come first: X509() does not load the key from its file.
  VerifierClePrivee();
  TBytes signature;
  TEchecCrypto echec;
  // The failure record is passed by reference, so VerifierAppelCrypto reads what the call wrote
  // into it.
  VerifierAppelCrypto(X509().Signer(AlgorithmeDe(APseudoHandleHachage), AData.data(), AData.size(), signature, echec),
                      TypeAppelCrypto::acSignature, echec);
  return signature;
}

void TCertificat::SignerXml(TBytes& ASignature, StringView AMethodeSignature, StringView ACanonicalisation) {
  VerifierClePrivee();
  std::string document(ASignature.begin(), ASignature.end());
  TEchecCrypto echec;
  VerifierAppelCrypto(SignerXmlEnveloppe(document, X509(), AMethodeSignature, ACanonicalisation, echec),
                      TypeAppelCrypto::acSignature, echec);
  // Reached only after success; until then the work is done on a copy, so a failed signature
  // leaves the caller's document as it was.
  ASignature.assign(document.begin(), document.end());
}

void TCertificat::VerifierSignature(const TBytes& AData, const TBytes& ASignature, uint64_t APseudoHandleHachage) {
  TEchecCrypto echec;
  VerifierAppelCrypto(X509().VerifierSignature(AlgorithmeDe(APseudoHandleHachage), AData.data(), AData.size(),
                                               ASignature.data(), ASignature.size(), echec),
                      TypeAppelCrypto::acVerificationSignature, echec);
}

TBytes TCertificat::ChiffrerAvecClePublique(const void* AData, size_t ATaille, const TypeRemplissageOaep* APadding,
                                            uint32_t AFlagsCng, uint32_t /*AFlagsCapi*/) {
  // Null parameters mean SHA-1 and an empty label. The hash is translated whatever the padding, so
  // an unknown identifier raises even without the OAEP flag.
  const TypeRemplissageOaep oaep = APadding ? *APadding : TypeRemplissageOaep{};
  TBytes chiffre;
  TEchecCrypto echec;
  VerifierAppelCrypto(X509().Chiffrer(RemplissageDe(AFlagsCng), AlgorithmeDe(oaep.AlgorithmeHachage), oaep.Etiquette,
                                      static_cast<const uint8_t*>(AData), ATaille, chiffre, echec),
                      TypeAppelCrypto::acChiffrement, echec);
  return chiffre;
}

// False covers only a failed deciphering; a missing private key or an unknown hash identifier
// still raises.
bool TCertificat::TryDechiffrerAvecClePrivee(const void* AData, size_t ATaille, const TypeRemplissageOaep* APadding,
                                             uint32_t AFlagsCng, uint32_t /*AFlagsCapi*/, TBytes& AClair) {
  VerifierClePrivee();
  const TypeRemplissageOaep oaep = APadding ? *APadding : TypeRemplissageOaep{};
  return X509().Dechiffrer(RemplissageDe(AFlagsCng), AlgorithmeDe(oaep.AlgorithmeHachage), oaep.Etiquette,
                           static_cast<const uint8_t*>(AData), ATaille, AClair);
}

bool TCertificat::EstEmisPar(StringView AEmetteur, const TBytes& ANumeroSerie) {
  // Compared first, so an issuer text that cannot be parsed raises only when the serial matches.
  if (!NumeroSerieCorrespond(NumeroSerieLittleEndian(X509()), ANumeroSerie)) return false;
  const TBytes donne = EncoderNom(X509_ASN_ENCODING, AEmetteur, CERT_OID_NAME_STR);
  // The certificate's issuer is turned into text and encoded again, so both sides come from the
  // same encoder. Comparing with the original DER could fail for equal names whose string types
  // differ.
  const TBytes emetteur =
      EncoderNom(X509_ASN_ENCODING, NomEmetteur(CERT_X500_NAME_STR), CERT_OID_NAME_STR);
  return donne == emetteur;
}

// The copy takes the key file's path and the properties but starts with empty caches, and can load
// the key for itself.
Ref<ICertificat> TCertificat::Dupliquer() { return Creer<TCertificat>(X509().Dupliquer(), FEmplacement); }

// The start is included and the end excluded: from 1000 to 2000, the instants 1000 and 1999 are
// valid and 2000 is not. AInstant is in milliseconds since 1601.
bool TCertificat::EstValideA(int64_t AInstant) { return DebutValidite() <= AInstant && AInstant < FinValidite(); }

void TCertificat::VerifierValidite() {
  if (!EstValideA(MaintenantMillisecondesDepuis1601())) throw Exception(String(RS_CertificatHorsValidite));
}

void TCertificat::VerifierClePrivee() {
  if (ChargerClePrivee()) return;
  String message(RS_ClePriveeInaccessible);
  // The read-only domain controller text is added on its own line only when there is one.
  if (const String rodc = MessageControleurDomaineLectureSeule(); !rodc.empty()) message += u"\r\n" + rodc;
  throw EExceptionChiffrement(message);
}

// ---------------------------------------------------------------------------------------------

Ref<ICertificat> ChargerCertificat(const TBytes& AOctets) {
  TEchecCrypto echec;
  std::unique_ptr<TCertificatX509> c = TCertificatX509::Charger(AOctets.data(), AOctets.size(), echec);
  if (!c) throw Exception(Format(RS_ChargementCertificatImpossible, {echec.Code, echec.Texte}));
  return Creer<TCertificat>(std::move(c));
}

std::vector<Ref<ICertificat>> LireCertificatsOctets(const TBytes& AOctets, StringView AMotDePasse,
                                                    StringView AFichier) {
  std::vector<std::unique_ptr<TCertificatX509>> lus;
  std::string phrase = UTF8Encode(AMotDePasse);
  const TLectureCertificats resultat =
      LireCertificatsX509(AOctets.data(), AOctets.size(), phrase, kNombreCertificatsFichierMax, lus);
  // Wiped before the result is examined, since most outcomes below raise. Only this UTF-8 copy is
  // cleared; the caller's pass phrase is left alone.
  EffacerSecret(phrase.data(), phrase.size());
  switch (resultat) {
    case TLectureCertificats::Lus: break;
    case TLectureCertificats::MotDePasseIncorrect:
      throw Exception(Format(RS_MotDePasseFichierCertificatsIncorrect, {AFichier}));
    case TLectureCertificats::TropDeCertificats:
      throw Exception(
          Format(RS_TropDeCertificatsDansFichier, {AFichier, static_cast<int>(kNombreCertificatsFichierMax)}));
    case TLectureCertificats::AucunCertificat: throw Exception(Format(RS_FichierSansCertificat, {AFichier}));
  }
  std::vector<Ref<ICertificat>> certificats;
  certificats.reserve(lus.size());
  // Each X.509 object moves into its own certificate, with no key file or properties: a private
  // key is there only if it came with the bytes.
  for (std::unique_ptr<TCertificatX509>& c : lus) certificats.push_back(Creer<TCertificat>(std::move(c)));
  return certificats;
}

std::vector<Ref<ICertificat>> LireCertificatsFichier(const String& AFichier, StringView AMotDePasse) {
  TBytes octets;
  {
    TFileStream flux(AFichier, fmOpenRead);
    const int64_t taille = flux.Size();
    // Tested before the buffer is sized, so an oversized file costs no memory; exactly 4194304
    // bytes is accepted. The enclosing block closes the file before parsing starts.
    if (taille < 0 || taille > kTailleFichierCertificatsMax)
      throw Exception(Format(RS_FichierCertificatsTropGrand, {AFichier}));
    octets.resize(static_cast<size_t>(taille));
    if (taille) flux.ReadBuffer(octets.data(), taille);
  }
  return LireCertificatsOctets(octets, AMotDePasse, AFichier);
}

Ref<ICertificat> CreerCertificat(std::unique_ptr<TCertificatX509> AContexte, bool ADupliquer) {
  // Raises at once rather than building a certificate whose every access to X509() would fail.
  if (!AContexte) LeverInterne(u"CreerCertificat", u"aucun certificat");
  // The caller has given up its pointer in either case; here the object it passed is freed once
  // the duplicate replaces it.
  if (ADupliquer) AContexte = AContexte->Dupliquer();
  return Creer<TCertificat>(std::move(AContexte));
}

Ref<ICertificat> CreerCertificat(const TCertificatX509& AContexte) {
  // The caller keeps its own object, and the new certificate owns a duplicate.
  return Creer<TCertificat>(AContexte.Dupliquer());
}

TBytes EncoderNom(uint32_t AEncodage, StringView ATexte, uint32_t AType) {
  TBytes der;
  // An encoding other than X509_ASN_ENCODING raises the same text as a malformed name, without
  // trying to parse it.
  if (AEncodage != X509_ASN_ENCODING || !TexteVersNomX500(ATexte, AType, der))
    LeverInterne(u"CertStrToNameW", u"nom X.500 incorrect");
  return der;
}

String NomEnTexte(uint32_t AEncodage, const TBytes& ANom, uint32_t AType) {
  String texte;
  if (AEncodage != X509_ASN_ENCODING || !NomX500VersTexte(ANom.data(), ANom.size(), AType, texte))
    LeverEchecCrypto(TypeAppelCrypto::acNomCertificat, TEchecCrypto{u"CertNameToStrW", 0, u"nom X.500 incorrect"});
  return texte;
}

}  // namespace orv
