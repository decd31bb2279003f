/*
 * Turns failed cryptographic calls into exceptions, and supplies the algorithm objects that stand
 * behind the BCRYPT pseudo-handles. HandleAlgorithme looks a pseudo-handle up in a cache belonging
 * to the calling thread, which opens the algorithm on first use and keeps it. A failed opening is
 * reported as an internal call failure.
 */
#include "system/crypto/AppelsCrypto.h"

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/Format.h"

namespace orv {

EExceptionChiffrement CreerExceptionChiffrement() { return EExceptionChiffrement(); }

namespace {

StringView Motif(TypeAppelCrypto AType) {
  switch (AType) {
    // Leaves the switch for the internal-error text, which also serves a value outside the
    // enumeration.
    case TypeAppelCrypto::acInterne: break;
    case TypeAppelCrypto::acHachage: return RS_EchecHachage;
    case TypeAppelCrypto::acChiffrement: return RS_ChiffrementImpossible;
    case TypeAppelCrypto::acVerificationSignature: return RS_VerificationSignatureEchouee;
    case TypeAppelCrypto::acSignature: return RS_SignatureImpossible;
    case TypeAppelCrypto::acNomCertificat: return RS_NomCertificatImpossible;
  }
  return RS_ErreurInterneCrypto;
}

}  // namespace

String TexteEchecCrypto(TypeAppelCrypto AType, const TEchecCrypto& AEchec) {
  // Each text returned by Motif has to fit these three arguments in this order: code, text,
  // function.
  return Format(Motif(AType), {AEchec.Code, AEchec.Texte, AEchec.Fonction});
}

void LeverEchecCrypto(TypeAppelCrypto AType, const TEchecCrypto& AEchec) {
  switch (AType) {
    case TypeAppelCrypto::acChiffrement:
    case TypeAppelCrypto::acVerificationSignature:
    case TypeAppelCrypto::acSignature:
      throw EExceptionChiffrement(TexteEchecCrypto(AType, AEchec));
    // Internal, hashing and certificate-name failures come out as a plain Exception, which a
    // handler for EExceptionChiffrement does not catch.
    default:
      throw Exception(TexteEchecCrypto(AType, AEchec));
  }
}

// ---------------------------------------------------------------------------------------------

TCacheHandlesBCrypt::TCacheHandlesBCrypt() = default;
TCacheHandlesBCrypt::~TCacheHandlesBCrypt() = default;

TAlgorithmeCrypto& TCacheHandlesBCrypt::Substituer(uint64_t AHandle) {
  std::unique_ptr<TAlgorithmeCrypto>* emplacement = nullptr;
  TAlgorithmeCryptoId id{};
  switch (AHandle) {
    case BCRYPT_MD5_ALG_HANDLE: emplacement = &FMd5, id = TAlgorithmeCryptoId::MD5; break;
    case BCRYPT_SHA1_ALG_HANDLE: emplacement = &FSha1, id = TAlgorithmeCryptoId::SHA1; break;
    case BCRYPT_SHA256_ALG_HANDLE: emplacement = &FSha256, id = TAlgorithmeCryptoId::SHA256; break;
    case BCRYPT_SHA384_ALG_HANDLE: emplacement = &FSha384, id = TAlgorithmeCryptoId::SHA384; break;
    case BCRYPT_3DES_CBC_ALG_HANDLE: emplacement = &F3DesCbc, id = TAlgorithmeCryptoId::TripleDesCbc; break;
    case BCRYPT_AES_CBC_ALG_HANDLE: emplacement = &FAesCbc, id = TAlgorithmeCryptoId::AesCbc; break;
    case BCRYPT_CHACHA20_POLY1305_ALG_HANDLE:
      emplacement = &FChacha20, id = TAlgorithmeCryptoId::ChaCha20Poly1305;
      break;
    default: throw Exception(Format(RS_PseudoHandleNonGere, {AHandle}));
  }
  if (!*emplacement) {
    TEchecCrypto echec;
    *emplacement = TAlgorithmeCrypto::Ouvrir(id, echec);
    // A failed opening leaves the slot null, so a later request tries again; the check has to
    // raise before the return below dereferences the slot.
    VerifierAppelCrypto(*emplacement != nullptr, TypeAppelCrypto::acInterne, echec);
  }
  return **emplacement;
}

namespace {

// Also frees the cache of a thread that ends without running its finalisers.
struct TCacheThread {
  std::unique_ptr<TCacheHandlesBCrypt> Cache;
};
// One cache per thread, so lookups and openings need no lock between threads.
thread_local TCacheThread tCache;

}  // namespace

TCacheHandlesBCrypt& TSingletonCacheHandlesBCrypt::Get() {
  if (!tCache.Cache) {
    tCache.Cache = std::make_unique<TCacheHandlesBCrypt>();
    // Done at each creation, so a cache rebuilt after Finaliser is registered for release again.
    TClasseFinalisable::EnregistrerFinaliseur<TSingletonCacheHandlesBCrypt>(cfFinalisationThread);
  }
  return *tCache.Cache;
}

// References obtained earlier from this thread's cache die here; the next Get builds a new one.
void TSingletonCacheHandlesBCrypt::Finaliser() { tCache.Cache.reset(); }

TAlgorithmeCrypto& HandleAlgorithme(uint64_t APseudoHandle) {
  return TSingletonCacheHandlesBCrypt::Substituer(APseudoHandle);
}

}  // namespace orv
