// Symmetric ciphers: the one cipher interface of the console (IChiffreur), its base class, the
// block and authenticated ciphers over the system's cryptographic library, the factories that make
// an AES cipher from a key and an initialisation vector or from any key material, random bytes, and
// the AES cipher that travels serialised with its key kept obfuscated.
//
// Output of a cipher: nonce (authenticated mode), ciphertext, tag (authenticated mode). Block
// ciphers with an IV restart from the same IV for every message and pad (PKCS#7): the ciphertext is
// 1 to one block longer than the clear text; the IV is not transmitted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/String.h"
#include "system/crypto/AppelsCrypto.h"
#include "system/crypto/Offuscation.h"

namespace orv {

class TCleCrypto;

inline constexpr StringView RS_ChiffreurSansDechiffrement = u"Ce chiffreur ne permet pas le déchiffrement.";
// Written to the system journal when the start-up self-test fails.
inline constexpr StringView RS_AutoTestChiffrementEchoue =
    u"Erreur interne : le test du chiffrement symétrique a échoué au démarrage";

class IChiffreur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1B0E6150-F830-47A0-9B08-4C8E10FA7C6E}");
  virtual TBytes Chiffrer(const void* AData, size_t ATaille) = 0;
  virtual TBytes ChiffrerOctets(const TBytes& AData) = 0;
  virtual bool SaitDechiffrer() = 0;
  // False when the data do not decipher (bad padding or tag, wrong key or length).
  virtual bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) = 0;
  virtual bool TryDechiffrerOctets(const TBytes& AData, TBytes& AClair) = 0;
  // Raises EExceptionChiffrement where the try form gives false.
  virtual TBytes Dechiffrer(const void* AData, size_t ATaille) = 0;
  virtual TBytes DechiffrerOctets(const TBytes& AData) = 0;
  // True when AChiffre deciphers to exactly AClair.
  virtual bool Verifier(const TBytes& AClair, const TBytes& AChiffre) = 0;
  // Raises EExceptionChiffrement where Verifier gives false.
  virtual bool VerifierOuErreur(const TBytes& AClair, const TBytes& AChiffre) = 0;
};

// Base of the ciphers: the six other operations over Chiffrer, SaitDechiffrer and TryDechiffrer.
class TChiffreur : public TObjetInterfacable, public IChiffreur {
  ORV_CLASSE(TChiffreur, TObjetInterfacable, IChiffreur)
public:
  using TObjetInterfacable::TObjetInterfacable;

  TBytes Chiffrer(const void* AData, size_t ATaille) override = 0;
  bool SaitDechiffrer() override = 0;
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override = 0;

  TBytes ChiffrerOctets(const TBytes& AData) override { return Chiffrer(AData.data(), AData.size()); }
  bool TryDechiffrerOctets(const TBytes& AData, TBytes& AClair) override {
    return TryDechiffrer(AData.data(), AData.size(), AClair);
  }
  // "Ce chiffreur ne permet pas le déchiffrement." (Exception) for a cipher that cannot.
  TBytes Dechiffrer(const void* AData, size_t ATaille) override;
  TBytes DechiffrerOctets(const TBytes& AData) override { return Dechiffrer(AData.data(), AData.size()); }
  bool Verifier(const TBytes& AClair, const TBytes& AChiffre) override;
  bool VerifierOuErreur(const TBytes& AClair, const TBytes& AChiffre) override;
};

// The cipher over the library: a block cipher with chaining (ATailleIV > 0: IV reset for every
// message, padding) or an authenticated cipher (ATailleNonce and ATailleTag: the nonce is 8 bytes
// of the current UTC time in milliseconds since 1601, little-endian, then random bytes).
class TChiffreurSymetriqueCng : public TChiffreur {
  ORV_CLASSE(TChiffreurSymetriqueCng, TChiffreur)
public:
  // AIV: empty (zeros) or exactly ATailleIV bytes. Raises EExceptionChiffrement for an algorithm
  // that is not a cipher, a key or IV of the wrong length, or sizes the algorithm cannot take;
  // the pseudo-handle text for an unknown algorithm; the internal-error text when the library
  // refuses.
  TChiffreurSymetriqueCng(uint64_t APseudoHandle, const TBytes& ACle, const TBytes& AIV, int ATailleIV,
                          int ATailleNonce, int ATailleTag);
  ~TChiffreurSymetriqueCng() override;

  TBytes Chiffrer(const void* AData, size_t ATaille) override;
  bool SaitDechiffrer() override { return true; }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override;

private:
  size_t FTailleIV;
  size_t FTailleNonce;
  size_t FTailleTag;
  std::unique_ptr<TCleCrypto> FCle;
  TBytes FIVInitial;
};

// The factory: always the library's cipher (there is no second implementation to fall back on).
Ref<IChiffreur> CreerChiffreurSymetrique(uint64_t APseudoHandle, const TBytes& ACle, const TBytes& AIV,
                                         int ATailleIV, int ATailleNonce, int ATailleTag);
// AES with chaining, IV of 16 bytes (empty: zeros), no nonce nor tag.
Ref<IChiffreur> CreerChiffreurAes(const TBytes& ACle, const TBytes& AIV);
// SHA-384 of the material: bytes 0 to 31 the AES-256 key, 32 to 47 the IV.
Ref<IChiffreur> CreerChiffreurAesDepuisOctets(const TBytes& AMateriel);
// The same over the UTF-8 bytes of the text.
Ref<IChiffreur> CreerChiffreurAesDepuisChaine(StringView ATexte);

// Bytes of the secure generator; the internal-error text when it refuses.
void GenererOctetsAleatoires(void* ABuffer, size_t ATaille);
TBytes OctetsAleatoires(size_t ATaille);

// An AES cipher whose key and IV travel with it, kept obfuscated: after its base's values, the
// obfuscated key then the obfuscated IV, each as a byte array. Made by reading (declared with the
// serialisable classes); every operation goes to the inner cipher (EExceptionChiffrement while
// none was read).
class TChiffreurAESSerialisable : public TObjetSerialisable, public IChiffreur {
  ORV_CLASSE(TChiffreurAESSerialisable, TObjetSerialisable, IChiffreur)
public:
  using TObjetSerialisable::TObjetSerialisable;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // "Erreur de déssoffuscation." for an array that does not reveal; the AES factory's failures
  // for a key or IV of the wrong length.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TBytes Chiffrer(const void* AData, size_t ATaille) override { return Interne().Chiffrer(AData, ATaille); }
  TBytes ChiffrerOctets(const TBytes& AData) override { return Interne().ChiffrerOctets(AData); }
  bool SaitDechiffrer() override { return Interne().SaitDechiffrer(); }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    return Interne().TryDechiffrer(AData, ATaille, AClair);
  }
  bool TryDechiffrerOctets(const TBytes& AData, TBytes& AClair) override {
    return Interne().TryDechiffrerOctets(AData, AClair);
  }
  TBytes Dechiffrer(const void* AData, size_t ATaille) override { return Interne().Dechiffrer(AData, ATaille); }
  TBytes DechiffrerOctets(const TBytes& AData) override { return Interne().DechiffrerOctets(AData); }
  bool Verifier(const TBytes& AClair, const TBytes& AChiffre) override {
    return Interne().Verifier(AClair, AChiffre);
  }
  bool VerifierOuErreur(const TBytes& AClair, const TBytes& AChiffre) override {
    return Interne().VerifierOuErreur(AClair, AChiffre);
  }

private:
  IChiffreur& Interne();

  TValeurOffusquee FCle;
  TValeurOffusquee FIV;
  Ref<IChiffreur> FChiffreur;
};

// --- Start-up self-test ---

// The machine settings (under HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme", binary values) of the
// self-test's key (16 bytes) and text (24 bytes), with their defaults.
inline constexpr StringView kValeurCleAutoTestChiffrement = u"CleAutoTestChiffrement";
inline constexpr StringView kValeurTexteAutoTestChiffrement = u"TexteAutoTestChiffrement";
TBytes CleAutoTestChiffrement();
TBytes TexteAutoTestChiffrement();

// Run once as the application initialises: an AES cipher of the test key (zero IV) enciphers the
// test text, which must verify twice. Keeps and returns the result; a failure is written to the
// system journal. The factory has no other cipher to choose, so a failure changes nothing else.
bool TesterChiffrementSymetrique();
// Whether the self-test ran and failed.
bool AutoTestChiffrementEchoue();

}  // namespace orv
