/*
 * Reads, inspects and uses X.509 certificates and their keys through OpenSSL. Input bytes are
 * tried as one encoding after another, and what is found is wrapped with Envelopper in objects
 * that hold one counted reference to the certificate and, where there is one, to the private key.
 * The accessors decode a single field on each call and return an empty or neutral value when it is
 * absent. Signing and decrypting need the private key, while verifying and encrypting use the
 * public key inside the certificate. OpenSSL's error queue belongs to the thread, so functions
 * that try several things clear it before they return.
 */
#include "platform/win/CertificatX509.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/win/CertificatX509Interne.h"

namespace orv {

namespace {

// The names are those OpenSSL's fetch functions expect; a value outside the enumeration falls back
// to SHA256.
const char* NomEmpreinte(TAlgorithmeEmpreinte AAlgorithme) {
  switch (AAlgorithme) {
    case TAlgorithmeEmpreinte::MD5: return "MD5";
    case TAlgorithmeEmpreinte::SHA1: return "SHA1";
    case TAlgorithmeEmpreinte::SHA256: return "SHA256";
    case TAlgorithmeEmpreinte::SHA384: return "SHA384";
    case TAlgorithmeEmpreinte::SHA512: return "SHA512";
  }
  return "SHA256";
}

struct LibererBio {
  void operator()(BIO* AB) const { BIO_free(AB); }
};
using BioPtr = std::unique_ptr<BIO, LibererBio>;

// The BIO reads the caller's bytes in place without copying them, so they must outlive it. Its
// length is an int, hence the null result for larger input.
BioPtr BioMemoire(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille > static_cast<size_t>(INT_MAX)) return nullptr;
  return BioPtr(BIO_new_mem_buf(AOctets, static_cast<int>(ATaille)));
}

// The memory belongs to the BIO and goes with it, so the contents are copied out.
std::string ContenuBio(BIO* ABio) {
  char* donnees = nullptr;
  const long taille = BIO_get_mem_data(ABio, &donnees);
  return taille > 0 ? std::string(donnees, static_cast<size_t>(taille)) : std::string();
}

TBytes OctetsAsn1(const ASN1_STRING* AChaine) {
  if (!AChaine) return {};
  const unsigned char* d = ASN1_STRING_get0_data(AChaine);
  return TBytes(d, d + ASN1_STRING_length(AChaine));
}

// The first certificate of a PKCS#7 bundle, with one more reference.
X509* PremierPkcs7(PKCS7* APkcs7) {
  if (!APkcs7 || !PKCS7_type_is_signed(APkcs7) || !APkcs7->d.sign) return nullptr;
  STACK_OF(X509)* certificats = APkcs7->d.sign->cert;
  if (!certificats || sk_X509_num(certificats) <= 0) return nullptr;
  // The bundle owns its certificates and is freed by the caller straight afterwards; the extra
  // reference keeps this one alive.
  X509* c = sk_X509_value(certificats, 0);
  X509_up_ref(c);
  return c;
}

// Tries DER certificate, DER PKCS#7, PEM certificate and PEM PKCS#7 in that order. The caller owns
// the reference returned; null means that none of them fitted.
X509* LireCertificat(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille > static_cast<size_t>(INT_MAX)) return nullptr;
  const unsigned char* p = AOctets;
  // The certificate must use up the whole input; one followed by other bytes is dropped and the
  // next forms are tried.
  if (X509* c = d2i_X509(nullptr, &p, static_cast<long>(ATaille)); c && p == AOctets + ATaille) return c;
  else X509_free(c);
  // The decoder moves the pointer it is given, so each attempt starts again from the first byte.
  p = AOctets;
  if (PKCS7* p7 = d2i_PKCS7(nullptr, &p, static_cast<long>(ATaille))) {
    X509* c = PremierPkcs7(p7);
    PKCS7_free(p7);
    if (c) return c;
  }
  if (BioPtr bio = BioMemoire(AOctets, ATaille)) {
    if (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) return c;
  }
  // The attempt above has already consumed its BIO, so this one needs a new one.
  if (BioPtr bio = BioMemoire(AOctets, ATaille)) {
    if (PKCS7* p7 = PEM_read_bio_PKCS7(bio.get(), nullptr, nullptr, nullptr)) {
      X509* c = PremierPkcs7(p7);
      PKCS7_free(p7);
      if (c) return c;
    }
  }
  return nullptr;
}

// Gives 0 for a missing or unreadable time, which can't be told apart from 1 January 1970 at
// midnight.
int64_t SecondesUnix(const ASN1_TIME* ATemps) {
  struct tm t {};
  if (!ATemps || ASN1_TIME_to_tm(ATemps, &t) != 1) return 0;
  // Days from civil (proleptic Gregorian), independent of the local zone.
  int64_t y = t.tm_year + 1900;
  const int64_t m = t.tm_mon + 1;
  const int64_t d = t.tm_mday;
  // Years are counted from March, so that the leap day falls at the end. For 1 January 1970 the
  // year becomes 1969, ere 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is
  // then 0 days.
  y -= m <= 2;
  const int64_t ere = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - ere * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t jours = ere * 146097 + doe - 719468;
  return jours * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

struct LibererCtxPkey {
  void operator()(EVP_PKEY_CTX* AC) const { EVP_PKEY_CTX_free(AC); }
};
using CtxPkeyPtr = std::unique_ptr<EVP_PKEY_CTX, LibererCtxPkey>;

int RemplissageNatif(TRemplissageRsa ARemplissage) {
  switch (ARemplissage) {
    case TRemplissageRsa::Aucun: return RSA_NO_PADDING;
    case TRemplissageRsa::Pkcs1: return RSA_PKCS1_PADDING;
    case TRemplissageRsa::Oaep: return RSA_PKCS1_OAEP_PADDING;
  }
  return RSA_PKCS1_PADDING;
}

// The context must already be initialised for encryption or decryption. The hash and the label
// matter for OAEP only, where the same hash serves for the label and for the mask generation; both
// sides must use the same values or decryption fails.
bool PreparerRsa(EVP_PKEY_CTX* AContexte, TRemplissageRsa ARemplissage, TAlgorithmeEmpreinte AHachage,
                 const TBytes& AEtiquette) {
  if (EVP_PKEY_CTX_set_rsa_padding(AContexte, RemplissageNatif(ARemplissage)) <= 0) return false;
  if (ARemplissage != TRemplissageRsa::Oaep) return true;
  EVP_MD* md = EVP_MD_fetch(nullptr, NomEmpreinte(AHachage), nullptr);
  if (!md) return false;
  const bool ok = EVP_PKEY_CTX_set_rsa_oaep_md(AContexte, md) > 0 && EVP_PKEY_CTX_set_rsa_mgf1_md(AContexte, md) > 0;
  EVP_MD_free(md);
  if (!ok) return false;
  if (AEtiquette.empty()) return true;
  // On success the context takes over this allocated copy and frees it itself; only a refused copy
  // is freed here.
  auto* copie = static_cast<unsigned char*>(OPENSSL_memdup(AEtiquette.data(), AEtiquette.size()));
  if (!copie) return false;
  if (EVP_PKEY_CTX_set0_rsa_oaep_label(AContexte, copie, static_cast<int>(AEtiquette.size())) <= 0) {
    OPENSSL_free(copie);
    return false;
  }
  return true;
}

}  // namespace

TCertificatX509::TCertificatX509(std::unique_ptr<TDonnees> ADonnees) : FDonnees(std::move(ADonnees)) {}
TCertificatX509::~TCertificatX509() = default;

std::unique_ptr<TCertificatX509> TCertificatX509::Envelopper(std::unique_ptr<TDonnees> ADonnees) {
  return std::unique_ptr<TCertificatX509>(new TCertificatX509(std::move(ADonnees)));
}

std::unique_ptr<TCertificatX509> TCertificatX509::Charger(const uint8_t* AOctets, size_t ATaille,
                                                          TEchecCrypto& AEchec) {
  AEchec = {};
  // Null or empty input never reaches the decoders.
  X509* c = AOctets && ATaille ? LireCertificat(AOctets, ATaille) : nullptr;
  if (!c) {
    AEchec = EchecBibliothequeCrypto(u"d2i_X509");
    if (AEchec.Code == 0) AEchec.Texte = u"not a certificate";
    return nullptr;
  }
  // A certificate found on a later attempt leaves the errors of the earlier ones in the queue,
  // where the next failing call would report them.
  ERR_clear_error();
  auto d = std::make_unique<TDonnees>();
  d->Certificat = c;
  return Envelopper(std::move(d));
}

// The copy shares the same certificate and key through their reference counts; nothing is encoded
// again. Loading another key into one of the two objects later doesn't change the other.
std::unique_ptr<TCertificatX509> TCertificatX509::Dupliquer() const {
  auto d = std::make_unique<TDonnees>();
  X509_up_ref(FDonnees->Certificat);
  d->Certificat = FDonnees->Certificat;
  if (FDonnees->Cle) {
    EVP_PKEY_up_ref(FDonnees->Cle);
    d->Cle = FDonnees->Cle;
  }
  return Envelopper(std::move(d));
}

TBytes TCertificatX509::EncoderDer() const {
  // With a null pointer the library allocates the output itself, and it must be released with
  // OPENSSL_free.
  unsigned char* der = nullptr;
  const int n = i2d_X509(FDonnees->Certificat, &der);
  if (n <= 0) return {};
  TBytes r(der, der + n);
  OPENSSL_free(der);
  return r;
}

std::string TCertificatX509::EncoderPem() const {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), FDonnees->Certificat) != 1) return {};
  return ContenuBio(bio.get());
}

static TBytes NomDer(const X509_NAME* ANom) {
  unsigned char* der = nullptr;
  const int n = i2d_X509_NAME(ANom, &der);
  if (n <= 0) return {};
  TBytes r(der, der + n);
  OPENSSL_free(der);
  return r;
}

TBytes TCertificatX509::NomEmetteurDer() const { return NomDer(X509_get_issuer_name(FDonnees->Certificat)); }
TBytes TCertificatX509::NomSujetDer() const { return NomDer(X509_get_subject_name(FDonnees->Certificat)); }

// AExtension tells a certificate without this extension from one whose listed usages are all
// unknown here: both return 0, but the second sets it to true.
uint32_t TCertificatX509::UsagesEtendus(bool& AExtension) const {
  AExtension = false;
  int critique = 0;
  auto* usages = static_cast<EXTENDED_KEY_USAGE*>(
      X509_get_ext_d2i(FDonnees->Certificat, NID_ext_key_usage, &critique, nullptr));
  if (!usages) return 0;
  AExtension = true;
  uint32_t bits = 0;
  for (int i = 0; i < sk_ASN1_OBJECT_num(usages); ++i) {
    char oid[128];
    // The last argument asks for the dotted number rather than a name, which is what the
    // comparisons below rely on. An identifier that can't be written is skipped.
    if (OBJ_obj2txt(oid, sizeof oid, sk_ASN1_OBJECT_value(usages, i), 1) <= 0) continue;
    if (std::strcmp(oid, "1.3.6.1.5.5.7.3.2") == 0) bits |= kUsageEtenduAuthentificationClient;
    if (std::strcmp(oid, "1.3.6.1.5.5.7.3.1") == 0) bits |= kUsageEtenduAuthentificationServeur;
    if (std::strcmp(oid, "1.3.6.1.4.1.311.20.2.2") == 0) bits |= kUsageEtenduOuvertureSessionCarte;
  }
  EXTENDED_KEY_USAGE_free(usages);
  return bits;
}

// Returns -1 without the extension, so that 0 can mean that it is there with no usage set. The
// first usage is the highest bit: digitalSignature (0x80) with keyEncipherment (0x20) gives 0xA0,
// or 160. A ninth usage would sit in the second byte, which isn't returned.
int TCertificatX509::OctetUsagesCle() const {
  int critique = 0;
  auto* bits = static_cast<ASN1_BIT_STRING*>(
      X509_get_ext_d2i(FDonnees->Certificat, NID_key_usage, &critique, nullptr));
  if (!bits) return -1;
  const int r = ASN1_STRING_length(bits) > 0 ? ASN1_STRING_get0_data(bits)[0] : 0;
  ASN1_BIT_STRING_free(bits);
  return r;
}

int64_t TCertificatX509::DebutValidite() const { return SecondesUnix(X509_get0_notBefore(FDonnees->Certificat)); }
int64_t TCertificatX509::FinValidite() const { return SecondesUnix(X509_get0_notAfter(FDonnees->Certificat)); }

// The digest covers the certificate's whole DER encoding, signature included. The result is empty
// when the library doesn't provide the algorithm.
TBytes TCertificatX509::Empreinte(TAlgorithmeEmpreinte AAlgorithme) const {
  EVP_MD* md = EVP_MD_fetch(nullptr, NomEmpreinte(AAlgorithme), nullptr);
  if (!md) return {};
  unsigned char octets[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  const bool ok = X509_digest(FDonnees->Certificat, md, octets, &n) == 1;
  EVP_MD_free(md);
  return ok ? TBytes(octets, octets + n) : TBytes();
}

// Only DNS entries of the subject alternative name count; the subject's common name isn't used as
// a fallback.
std::vector<String> TCertificatX509::NomsDns() const {
  std::vector<String> r;
  auto* noms = static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(FDonnees->Certificat, NID_subject_alt_name, nullptr, nullptr));
  if (!noms) return r;
  for (int i = 0; i < sk_GENERAL_NAME_num(noms); ++i) {
    const GENERAL_NAME* n = sk_GENERAL_NAME_value(noms, i);
    if (n->type != GEN_DNS) continue;
    const ASN1_IA5STRING* dns = n->d.dNSName;
    // ASN.1 strings carry their own length, so it is passed rather than looking for a final zero.
    r.push_back(UTF8ToString(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dns)),
                                                 static_cast<size_t>(ASN1_STRING_length(dns)))));
  }
  GENERAL_NAMES_free(noms);
  return r;
}

TBytes TCertificatX509::IdentifiantCleSujet() const {
  return OctetsAsn1(X509_get0_subject_key_id(FDonnees->Certificat));
}

TBytes TCertificatX509::IdentifiantCleAutorite() const {
  return OctetsAsn1(X509_get0_authority_key_id(FDonnees->Certificat));
}

String TCertificatX509::UrlEmetteur() const {
  auto* acces = static_cast<AUTHORITY_INFO_ACCESS*>(
      X509_get_ext_d2i(FDonnees->Certificat, NID_info_access, nullptr, nullptr));
  if (!acces) return {};
  String r;
  // Stops at the first issuer certificate address that isn't empty; other access methods, such as
  // OCSP, and names that aren't URIs are passed over.
  for (int i = 0; i < sk_ACCESS_DESCRIPTION_num(acces) && r.empty(); ++i) {
    const ACCESS_DESCRIPTION* a = sk_ACCESS_DESCRIPTION_value(acces, i);
    if (OBJ_obj2nid(a->method) != NID_ad_ca_issuers || a->location->type != GEN_URI) continue;
    const ASN1_IA5STRING* uri = a->location->d.uniformResourceIdentifier;
    r = UTF8ToString(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(uri)),
                                        static_cast<size_t>(ASN1_STRING_length(uri))));
  }
  AUTHORITY_INFO_ACCESS_free(acces);
  return r;
}

TBytes TCertificatX509::NumeroSerie() const {
  TBytes r = OctetsAsn1(X509_get0_serialNumber(FDonnees->Certificat));
  if (r.empty()) r.push_back(0);
  else if (r.front() & 0x80) r.insert(r.begin(), 0);
  return r;
}

// Compares names only; that the certificate is signed with its own key isn't checked here.
bool TCertificatX509::EstAutoEmis() const {
  return X509_NAME_cmp(X509_get_subject_name(FDonnees->Certificat), X509_get_issuer_name(FDonnees->Certificat)) == 0;
}

bool TCertificatX509::EstSigneePar(const TCertificatX509& AEmetteur) const {
  X509* emetteur = AEmetteur.FDonnees->Certificat;
  // The names are compared first, which spares the costly signature check for unrelated
  // certificates. Dates and the issuer's right to sign aren't looked at.
  if (X509_NAME_cmp(X509_get_subject_name(emetteur), X509_get_issuer_name(FDonnees->Certificat)) != 0) return false;
  EVP_PKEY* cle = X509_get0_pubkey(emetteur);
  const bool ok = cle && X509_verify(FDonnees->Certificat, cle) == 1;
  ERR_clear_error();
  return ok;
}

bool TCertificatX509::PossedeCle() const { return FDonnees->Cle != nullptr; }

bool TCertificatX509::ChargerClePem(std::string_view APem, TEchecCrypto& AEchec) {
  AEchec = {};
  BioPtr bio = BioMemoire(reinterpret_cast<const uint8_t*>(APem.data()), APem.size());
  // No pass phrase: a callback that gives none, so that the library never asks the terminal.
  auto sansPhrase = [](char*, int, int, void*) -> int { return 0; };
  EVP_PKEY* cle = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, sansPhrase, nullptr) : nullptr;
  if (!cle) {
    AEchec = EchecBibliothequeCrypto(u"PEM_read_bio_PrivateKey");
    return false;
  }
  // The new key is checked against the certificate before the old one is released, so a refused
  // key leaves the object as it was.
  if (X509_check_private_key(FDonnees->Certificat, cle) != 1) {
    EVP_PKEY_free(cle);
    AEchec = EchecBibliothequeCrypto(u"X509_check_private_key");
    return false;
  }
  // Freeing null does nothing, so the first load needs no special case.
  EVP_PKEY_free(FDonnees->Cle);
  FDonnees->Cle = cle;
  return true;
}

// No cipher is given, so the private key is written out unencrypted. The text is empty when there
// is no key.
std::string TCertificatX509::ClePkcs8Pem() const {
  if (!FDonnees->Cle) return {};
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PKCS8PrivateKey(bio.get(), FDonnees->Cle, nullptr, nullptr, 0, nullptr, nullptr) != 1)
    return {};
  return ContenuBio(bio.get());
}

bool TCertificatX509::Signer(TAlgorithmeEmpreinte AAlgorithme, const uint8_t* AData, size_t ATaille,
                             TBytes& ASignature, TEchecCrypto& AEchec) const {
  AEchec = {};
  ASignature.clear();
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // This context belongs to ctx and is freed with it.
  EVP_PKEY_CTX* pctx = nullptr;
  size_t taille = 0;
  bool ok = ctx && FDonnees->Cle &&
            EVP_DigestSignInit_ex(ctx, &pctx, NomEmpreinte(AAlgorithme), nullptr, nullptr, FDonnees->Cle,
                                  nullptr) == 1;
  if (ok && EVP_PKEY_is_a(FDonnees->Cle, "RSA")) ok = EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) > 0;
  // The first call gives only the largest size possible, the second the real one. An ECDSA
  // signature on P-256 may announce 72 bytes and use 70, which is why the buffer is cut
  // afterwards.
  ok = ok && EVP_DigestSign(ctx, nullptr, &taille, AData, ATaille) == 1;
  if (ok) {
    ASignature.resize(taille);
    ok = EVP_DigestSign(ctx, ASignature.data(), &taille, AData, ATaille) == 1;
    ASignature.resize(ok ? taille : 0);
  }
  if (!ok) AEchec = EchecBibliothequeCrypto(u"EVP_DigestSign");
  EVP_MD_CTX_free(ctx);
  return ok;
}

bool TCertificatX509::VerifierSignature(TAlgorithmeEmpreinte AAlgorithme, const uint8_t* AData, size_t ATaille,
                                        const uint8_t* ASignature, size_t ATailleSignature,
                                        TEchecCrypto& AEchec) const {
  AEchec = {};
  EVP_PKEY* cle = X509_get0_pubkey(FDonnees->Certificat);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_PKEY_CTX* pctx = nullptr;
  bool ok = ctx && cle &&
            EVP_DigestVerifyInit_ex(ctx, &pctx, NomEmpreinte(AAlgorithme), nullptr, nullptr, cle, nullptr) == 1;
  if (ok && EVP_PKEY_is_a(cle, "RSA")) ok = EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) > 0;
  ok = ok && EVP_DigestVerify(ctx, ASignature, ATailleSignature, AData, ATaille) == 1;
  if (!ok) {
    AEchec = EchecBibliothequeCrypto(u"EVP_DigestVerify");
    // A signature that simply doesn't match may leave no library error, so the text is set by
    // hand.
    if (AEchec.Code == 0) AEchec.Texte = u"bad signature";
  }
  EVP_MD_CTX_free(ctx);
  return ok;
}

// RSA takes one short block, so a longer message fails. With a 2048-bit key (256 bytes), Pkcs1
// leaves room for 256 - 11 = 245 bytes, and Oaep with SHA256 for 256 - 2 * 32 - 2 = 190. Aucun
// needs exactly 256.
bool TCertificatX509::Chiffrer(TRemplissageRsa ARemplissage, TAlgorithmeEmpreinte AHachageOaep,
                               const TBytes& AEtiquette, const uint8_t* AData, size_t ATaille, TBytes& AChiffre,
                               TEchecCrypto& AEchec) const {
  AEchec = {};
  AChiffre.clear();
  CtxPkeyPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, X509_get0_pubkey(FDonnees->Certificat), nullptr));
  size_t taille = 0;
  bool ok = ctx && EVP_PKEY_encrypt_init(ctx.get()) == 1 &&
            PreparerRsa(ctx.get(), ARemplissage, AHachageOaep, AEtiquette) &&
            EVP_PKEY_encrypt(ctx.get(), nullptr, &taille, AData, ATaille) == 1;
  if (ok) {
    // taille works both ways: it gives the buffer's size to the call and comes back as the length
    // written.
    AChiffre.resize(taille);
    ok = EVP_PKEY_encrypt(ctx.get(), AChiffre.data(), &taille, AData, ATaille) == 1;
    AChiffre.resize(ok ? taille : 0);
  }
  if (!ok) AEchec = EchecBibliothequeCrypto(u"EVP_PKEY_encrypt");
  return ok;
}

// Failure gives only false and an empty result: there is no reason to read, and the error queue is
// emptied. The size announced first is an upper bound, so the clear text is cut to its real
// length.
bool TCertificatX509::Dechiffrer(TRemplissageRsa ARemplissage, TAlgorithmeEmpreinte AHachageOaep,
                                 const TBytes& AEtiquette, const uint8_t* AData, size_t ATaille,
                                 TBytes& AClair) const {
  AClair.clear();
  if (!FDonnees->Cle) return false;
  CtxPkeyPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, FDonnees->Cle, nullptr));
  size_t taille = 0;
  bool ok = ctx && EVP_PKEY_decrypt_init(ctx.get()) == 1 &&
            PreparerRsa(ctx.get(), ARemplissage, AHachageOaep, AEtiquette) &&
            EVP_PKEY_decrypt(ctx.get(), nullptr, &taille, AData, ATaille) == 1;
  if (ok) {
    AClair.resize(taille);
    ok = EVP_PKEY_decrypt(ctx.get(), AClair.data(), &taille, AData, ATaille) == 1;
    AClair.resize(ok ? taille : 0);
  }
  ERR_clear_error();
  return ok;
}

namespace {

// The most iterations a PKCS#12 integrity check may ask for (tools use from 2048 to a few hundred
// thousand).
constexpr long kIterationsPkcs12Max = 1000000;

// The certificates read so far, bounded.
class TRecueilCertificats {
public:
  // Holds a reference to the caller's vector, which must outlive the collector and is filled
  // directly.
  TRecueilCertificats(size_t AMaximum, std::vector<std::unique_ptr<TCertificatX509>>& ACertificats)
      : FMaximum(AMaximum), FCertificats(ACertificats) {}
  // Takes the reference; false once there are too many.
  bool Ajouter(X509* ACertificat, EVP_PKEY* ACle = nullptr) {
    if (FCertificats.size() >= FMaximum) {
      // The references are consumed on refusal too, so callers must not free them after the call,
      // whatever it returns.
      X509_free(ACertificat);
      EVP_PKEY_free(ACle);
      FTrop = true;
      return false;
    }
    auto d = std::make_unique<TCertificatX509::TDonnees>();
    d->Certificat = ACertificat;
    d->Cle = ACle;
    FCertificats.push_back(TCertificatX509::Envelopper(std::move(d)));
    return true;
  }
  // Every certificate of a signed PKCS#7 bundle.
  bool AjouterPkcs7(PKCS7* APkcs7) {
    // A bundle with nothing to take isn't an error; false is kept for the limit being reached.
    if (!APkcs7 || !PKCS7_type_is_signed(APkcs7) || !APkcs7->d.sign || !APkcs7->d.sign->cert) return true;
    STACK_OF(X509)* certificats = APkcs7->d.sign->cert;
    for (int i = 0; i < sk_X509_num(certificats); ++i) {
      X509* c = sk_X509_value(certificats, i);
      // The bundle keeps its own reference, and Ajouter consumes one.
      X509_up_ref(c);
      if (!Ajouter(c)) return false;
    }
    return true;
  }
  bool Trop() const { return FTrop; }

private:
  size_t FMaximum;
  std::vector<std::unique_ptr<TCertificatX509>>& FCertificats;
  bool FTrop = false;
};

struct LibererPkcs12 {
  void operator()(PKCS12* AP) const { PKCS12_free(AP); }
};

// The pass phrase as the library wants it, wiped when done with.
class TPhrase {
public:
  explicit TPhrase(std::string_view APhrase) : FPhrase(APhrase) {}
  ~TPhrase() { OPENSSL_cleanse(FPhrase.data(), FPhrase.size()); }
  // Copying is ruled out so that the phrase isn't duplicated by accident.
  TPhrase(const TPhrase&) = delete;
  TPhrase& operator=(const TPhrase&) = delete;
  const char* Texte() const { return FPhrase.c_str(); }
  int Taille() const { return static_cast<int>(FPhrase.size()); }

private:
  std::string FPhrase;
};

// Checks the integrity code with the phrase before anything is decoded, then hands the
// certificates to the collector. A full collector still ends in Lus; the caller finds out through
// Trop.
TLectureCertificats LirePkcs12(PKCS12* AFichier, std::string_view AMotDePasse, TRecueilCertificats& ARecueil) {
  if (!PKCS12_mac_present(AFichier)) return TLectureCertificats::AucunCertificat;
  const ASN1_INTEGER* iterations = nullptr;
  PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, AFichier);
  // The standard's default is 1 when the count is left out. A number too large for a long comes
  // back as -1 and is refused by the range test below.
  const long n = iterations ? ASN1_INTEGER_get(iterations) : 1;
  // Deriving the key costs time for each iteration and the file chooses the count, so it is
  // bounded before the check runs.
  if (n <= 0 || n > kIterationsPkcs12Max) return TLectureCertificats::AucunCertificat;
  if (AMotDePasse.size() > 1024) return TLectureCertificats::MotDePasseIncorrect;
  const TPhrase phrase(AMotDePasse);
  // An empty pass phrase is written either way by the tools.
  const bool verifie = AMotDePasse.empty()
                           ? PKCS12_verify_mac(AFichier, nullptr, 0) == 1 || PKCS12_verify_mac(AFichier, "", 0) == 1
                           : PKCS12_verify_mac(AFichier, phrase.Texte(), phrase.Taille()) == 1;
  if (!verifie) return TLectureCertificats::MotDePasseIncorrect;
  EVP_PKEY* cle = nullptr;
  X509* certificat = nullptr;
  STACK_OF(X509)* autres = nullptr;
  if (PKCS12_parse(AFichier, phrase.Texte(), &cle, &certificat, &autres) != 1)
    return TLectureCertificats::AucunCertificat;
  if (certificat) {
    // The key goes with its own certificate only.
    if (cle && X509_check_private_key(certificat, cle) != 1) {
      EVP_PKEY_free(cle);
      cle = nullptr;
    }
    ARecueil.Ajouter(certificat, cle);
  } else {
    // A key without a certificate has nowhere to go.
    EVP_PKEY_free(cle);
  }
  for (int i = 0; autres && i < sk_X509_num(autres); ++i) {
    X509* c = sk_X509_value(autres, i);
    // The list below is released together with its certificates, so each one kept needs a
    // reference of its own.
    X509_up_ref(c);
    if (!ARecueil.Ajouter(c)) break;
  }
  sk_X509_pop_free(autres, X509_free);
  return TLectureCertificats::Lus;
}

// Goes through the blocks one by one. Blocks of other kinds, such as keys, and blocks that don't
// decode are skipped without ending the reading.
void LirePem(const uint8_t* AOctets, size_t ATaille, TRecueilCertificats& ARecueil) {
  BioPtr bio = BioMemoire(AOctets, ATaille);
  if (!bio) return;
  for (;;) {
    char* nom = nullptr;
    char* entete = nullptr;
    unsigned char* donnees = nullptr;
    long taille = 0;
    if (PEM_read_bio(bio.get(), &nom, &entete, &donnees, &taille) != 1) break;
    const std::string_view genre(nom ? nom : "");
    // Decoding moves the pointer, and donnees must stay as it was to be freed.
    const unsigned char* p = donnees;
    bool encore = true;
    if (genre == PEM_STRING_X509 || genre == PEM_STRING_X509_OLD) {
      if (X509* c = d2i_X509(nullptr, &p, taille)) encore = ARecueil.Ajouter(c);
    } else if (genre == PEM_STRING_PKCS7) {
      if (PKCS7* p7 = d2i_PKCS7(nullptr, &p, taille)) {
        encore = ARecueil.AjouterPkcs7(p7);
        PKCS7_free(p7);
      }
    }
    OPENSSL_free(nom);
    OPENSSL_free(entete);
    OPENSSL_free(donnees);
    if (!encore) break;
  }
}

}  // namespace

// Tries a DER certificate, PKCS#12, DER PKCS#7 and then PEM; the first form that decodes settles
// the matter. The phrase matters for PKCS#12 only. The result is all or nothing: any outcome but
// Lus leaves the vector empty.
TLectureCertificats LireCertificatsX509(const uint8_t* AOctets, size_t ATaille, std::string_view AMotDePasse,
                                        size_t AMaximum, std::vector<std::unique_ptr<TCertificatX509>>& ACertificats) {
  ACertificats.clear();
  if (!AOctets || ATaille == 0 || ATaille > static_cast<size_t>(INT_MAX)) return TLectureCertificats::AucunCertificat;
  TRecueilCertificats recueil(AMaximum, ACertificats);
  TLectureCertificats resultat = TLectureCertificats::Lus;
  const unsigned char* p = AOctets;
  const long taille = static_cast<long>(ATaille);
  if (X509* c = d2i_X509(nullptr, &p, taille); c && p == AOctets + ATaille) {
    recueil.Ajouter(c);
  } else {
    X509_free(c);
    p = AOctets;
    std::unique_ptr<PKCS12, LibererPkcs12> pkcs12(d2i_PKCS12(nullptr, &p, taille));
    if (pkcs12) {
      resultat = LirePkcs12(pkcs12.get(), AMotDePasse, recueil);
    } else {
      p = AOctets;
      if (PKCS7* p7 = d2i_PKCS7(nullptr, &p, taille)) {
        recueil.AjouterPkcs7(p7);
        PKCS7_free(p7);
      } else {
        LirePem(AOctets, ATaille, recueil);
      }
    }
  }
  ERR_clear_error();
  // Tested before resultat, because a PKCS#12 file that overfilled the collector still reports
  // Lus.
  if (recueil.Trop()) {
    ACertificats.clear();
    return TLectureCertificats::TropDeCertificats;
  }
  if (resultat != TLectureCertificats::Lus) {
    ACertificats.clear();
    return resultat;
  }
  // A form that decoded without holding a certificate, such as an unsigned PKCS#7, ends here.
  return ACertificats.empty() ? TLectureCertificats::AucunCertificat : TLectureCertificats::Lus;
}

// Builds the longest chain it can from the candidates and the system's certificates, starting with
// ACertificat. True means that a chain was built, not that it is valid: the callback accepts each
// fault and the verification's own result isn't used.
bool ConstruireChaine(const TCertificatX509& ACertificat, const std::vector<const TCertificatX509*>& ACandidats,
                      std::vector<std::unique_ptr<TCertificatX509>>& AChaine, TEchecCrypto& AEchec) {
  AEchec = {};
  AChaine.clear();
  X509_STORE* magasin = X509_STORE_new();
  STACK_OF(X509)* intermediaires = sk_X509_new_null();
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  bool ok = magasin && intermediaires && ctx && X509_STORE_set_default_paths(magasin) == 1;
  for (const TCertificatX509* c : ACandidats) {
    if (!ok || !c) continue;
    // Borrowed from the candidate: the store takes a reference of its own, but the stack doesn't,
    // so the candidates must live until the end of the call.
    X509* x = c->Donnees().Certificat;
    // Self-issued candidates are anchors; the others only links of the chain.
    if (X509_NAME_cmp(X509_get_subject_name(x), X509_get_issuer_name(x)) == 0) X509_STORE_add_cert(magasin, x);
    else ok = sk_X509_push(intermediaires, x) > 0;
  }
  ok = ok && X509_STORE_CTX_init(ctx, magasin, ACertificat.Donnees().Certificat, intermediaires) == 1;
  if (ok) {
    // Every fault is let through, so that the chain goes as far as it can be built.
    X509_STORE_CTX_set_verify_cb(ctx, [](int, X509_STORE_CTX*) { return 1; });
    X509_verify_cert(ctx);
    STACK_OF(X509)* chaine = X509_STORE_CTX_get1_chain(ctx);
    for (int i = 0; chaine && i < sk_X509_num(chaine); ++i) {
      auto d = std::make_unique<TCertificatX509::TDonnees>();
      d->Certificat = sk_X509_value(chaine, i);
      // The list returned is released with its certificates below, so each wrapped one takes
      // another reference.
      X509_up_ref(d->Certificat);
      AChaine.push_back(TCertificatX509::Envelopper(std::move(d)));
    }
    sk_X509_pop_free(chaine, X509_free);
    // On success the chain holds at least the certificate itself.
    if (AChaine.empty()) AChaine.push_back(ACertificat.Dupliquer());
  } else {
    AEchec = EchecBibliothequeCrypto(u"X509_verify_cert");
  }
  ERR_clear_error();
  // The context refers to the stack and the store, so it goes first. The stack is freed without
  // its certificates, which it only borrowed.
  X509_STORE_CTX_free(ctx);
  sk_X509_free(intermediaires);
  X509_STORE_free(magasin);
  return ok;
}

}  // namespace orv
