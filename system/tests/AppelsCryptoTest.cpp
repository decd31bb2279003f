#include "system/crypto/AppelsCrypto.h"

#include <gtest/gtest.h>

#include <thread>

#include "foundation/object/ClasseFinalisable.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TEST(AppelsCrypto, MotifsDesAppelsVerifies) {
  const TEchecCrypto echec{u"EVP_EncryptUpdate", 0x1C800066, u"wrong final block length"};
  const struct {
    TypeAppelCrypto type;
    const char16_t* texte;
    bool chiffrement;
  } cas[] = {
      {TypeAppelCrypto::acInterne, u"Erreur interne (EVP_EncryptUpdate, 0x1C800066) : wrong final block length", false},
      {TypeAppelCrypto::acHachage,
       u"Échec de l'opération de hachage (EVP_EncryptUpdate, 0x1C800066) : wrong final block length", false},
      {TypeAppelCrypto::acChiffrement,
       u"Chiffrement impossible (EVP_EncryptUpdate, 0x1C800066) : wrong final block length", true},
      {TypeAppelCrypto::acVerificationSignature,
       u"La vérification de la signature a échoué (EVP_EncryptUpdate, 0x1C800066) : wrong final block length", true},
      {TypeAppelCrypto::acSignature, u"Signature impossible (EVP_EncryptUpdate, 0x1C800066) : wrong final block length",
       true},
      {TypeAppelCrypto::acNomCertificat,
       u"Impossible d'obtenir le nom du certificat (EVP_EncryptUpdate, 0x1C800066) : wrong final block length", false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TexteEchecCrypto(c.type, echec), c.texte);
    bool estChiffrement = false;
    test::AttendreException([&] { LeverEchecCrypto(c.type, echec); },
                            [&](const Exception& AE) {
                              EXPECT_EQ(AE.Message(), c.texte);
                              estChiffrement = dynamic_cast<const EExceptionChiffrement*>(&AE) != nullptr;
                            });
    EXPECT_EQ(estChiffrement, c.chiffrement);
  }
  EXPECT_NO_THROW(VerifierAppelCrypto(true, TypeAppelCrypto::acInterne, echec));
  EXPECT_EQ(TexteEchecCrypto(TypeAppelCrypto::acInterne, {u"RAND_bytes", 7, u"x"}),
            u"Erreur interne (RAND_bytes, 0x00000007) : x");
  EXPECT_EQ(CreerExceptionChiffrement().Message(), u"Échec de l'opération de chiffrement");
}

TEST(AppelsCrypto, PseudoHandlesConnusEtInconnus) {
  const uint64_t connus[] = {BCRYPT_MD5_ALG_HANDLE,       BCRYPT_SHA1_ALG_HANDLE,     BCRYPT_SHA256_ALG_HANDLE,
                             BCRYPT_SHA384_ALG_HANDLE,    BCRYPT_3DES_CBC_ALG_HANDLE, BCRYPT_AES_CBC_ALG_HANDLE,
                             BCRYPT_CHACHA20_POLY1305_ALG_HANDLE};
  for (uint64_t h : connus) {
    TAlgorithmeCrypto& a = HandleAlgorithme(h);
    EXPECT_EQ(&HandleAlgorithme(h), &a) << h;
    EXPECT_EQ(a.EstChiffrement(), h >= BCRYPT_3DES_CBC_ALG_HANDLE) << h;
  }
  const struct {
    uint64_t valeur;
    const char16_t* texte;
  } inconnus[] = {{0x1B1, u"Le pseudo-handle cryptographique 1B1 n'est pas géré sur ce système"},
                  {0x61, u"Le pseudo-handle cryptographique 61 n'est pas géré sur ce système"},
                  {0x42, u"Le pseudo-handle cryptographique 42 n'est pas géré sur ce système"}};
  for (const auto& c : inconnus) test::AttendreException([&] { HandleAlgorithme(c.valeur); }, c.texte);
}

// One thread's algorithms are its own, freed with its per-thread finalisers.
TEST(AppelsCryptoThreads, UnCacheParThread) {
  TAlgorithmeCrypto* ici = &HandleAlgorithme(BCRYPT_AES_CBC_ALG_HANDLE);
  TAlgorithmeCrypto* ailleurs = nullptr;
  TAlgorithmeCrypto* ailleursEncore = nullptr;
  TAlgorithmeCrypto* apresFinalisation = nullptr;
  std::thread thread([&] {
    ailleurs = &HandleAlgorithme(BCRYPT_AES_CBC_ALG_HANDLE);
    ailleursEncore = &HandleAlgorithme(BCRYPT_AES_CBC_ALG_HANDLE);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
    apresFinalisation = &HandleAlgorithme(BCRYPT_AES_CBC_ALG_HANDLE);
    TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  });
  thread.join();
  EXPECT_NE(ailleurs, ici);
  EXPECT_EQ(ailleursEncore, ailleurs);
  EXPECT_NE(apresFinalisation, nullptr);
  EXPECT_EQ(&HandleAlgorithme(BCRYPT_AES_CBC_ALG_HANDLE), ici);
}

}  // namespace
}  // namespace orv
