/*
 * Implements the symmetric ciphers, the ways to build them, and a self-test of AES. The base class
 * derives checked deciphering and verification from the try form that a concrete cipher supplies.
 * The library-backed cipher validates its sizes once in the constructor, and enciphering and
 * deciphering then rely on them for their buffer arithmetic. The derived-key factories hash their
 * material and split the digest into key and IV. The serialisable cipher rebuilds an inner AES
 * cipher when it is read. The self-test leaves its result in one atomic variable, which
 * AutoTestChiffrementEchoue reads.
 */
#include "system/crypto/Chiffreur.h"

#include <atomic>
#include <cstring>

#include "foundation/logging/Chaines_Journalisation.h"
#include "foundation/logging/JournalEvenementsWindows.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/time/HeureSysteme.h"
#include "platform/win/Chiffrement.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/Hachage.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

// --- TChiffreur ---

TBytes TChiffreur::Dechiffrer(const void* AData, size_t ATaille) {
  // Checked first so that a cipher made only for enciphering raises its own message, not the
  // exception for data that do not decipher.
  if (!SaitDechiffrer()) throw Exception(String(RS_ChiffreurSansDechiffrement));
  TBytes clair;
  if (!TryDechiffrer(AData, ATaille, clair)) throw CreerExceptionChiffrement();
  return clair;
}

// Data that do not decipher and data that decipher to something else both give false. The
// recovered text is wiped before returning in either case.
bool TChiffreur::Verifier(const TBytes& AClair, const TBytes& AChiffre) {
  TBytes clair;
  const bool egal = TryDechiffrerOctets(AChiffre, clair) && clair == AClair;
  EffacerSecret(clair.data(), clair.size());
  return egal;
}

// Never returns false: the result is true or an exception.
bool TChiffreur::VerifierOuErreur(const TBytes& AClair, const TBytes& AChiffre) {
  if (!Verifier(AClair, AChiffre)) throw CreerExceptionChiffrement();
  return true;
}

// --- TChiffreurSymetriqueCng ---

namespace {

constexpr size_t kTailleHorodatageNonce = 8;
constexpr size_t kTailleTagMax = 16;

// Runs in the initialiser list, before any size is used. Without it, -1 would convert to a huge
// size_t.
size_t TailleNonNegative(int ATaille) {
  if (ATaille < 0) throw CreerExceptionChiffrement();
  return static_cast<size_t>(ATaille);
}

}  // namespace

TChiffreurSymetriqueCng::TChiffreurSymetriqueCng(uint64_t APseudoHandle, const TBytes& ACle, const TBytes& AIV,
                                                 int ATailleIV, int ATailleNonce, int ATailleTag)
    : TChiffreur(true),
      FTailleIV(TailleNonNegative(ATailleIV)),
      FTailleNonce(TailleNonNegative(ATailleNonce)),
      FTailleTag(TailleNonNegative(ATailleTag)) {
  // With an IV size, an empty AIV means zeros and any other length must match exactly. Without
  // one, a supplied IV is refused, not ignored.
  if (FTailleIV > 0) {
    FIVInitial.assign(FTailleIV, 0);
    if (!AIV.empty()) {
      if (AIV.size() != FTailleIV) throw CreerExceptionChiffrement();
      FIVInitial = AIV;
    }
  } else if (!AIV.empty()) {
    throw CreerExceptionChiffrement();
  }
  TAlgorithmeCrypto& algorithme = HandleAlgorithme(APseudoHandle);
  if (!algorithme.EstChiffrement() || !algorithme.AccepteTailleCle(ACle.size())) throw CreerExceptionChiffrement();
  // Splits the size rules in two. The authenticated cipher takes no IV, a nonce of 8 to 12 bytes
  // and a tag of 1 to 16, so 0, 12, 16 passes. Any other cipher takes neither nonce nor tag, and
  // its IV size is 0 or its block size, so 16, 0, 0 passes for AES.
  const bool authentifie = algorithme.Id() == TAlgorithmeCryptoId::ChaCha20Poly1305;
  if (authentifie) {
    // The nonce begins with the time; the tag is at most the library's.
    if (FTailleIV > 0 || FTailleNonce < kTailleHorodatageNonce || FTailleNonce > 12 || FTailleTag == 0 ||
        FTailleTag > kTailleTagMax)
      throw CreerExceptionChiffrement();
  } else if (FTailleNonce > 0 || FTailleTag > 0 || (FTailleIV > 0 && FTailleIV != algorithme.TailleBloc())) {
    throw CreerExceptionChiffrement();
  }
  TEchecCrypto echec;
  FCle = TCleCrypto::Generer(algorithme, ACle.data(), ACle.size(), echec);
  if (!FCle) {
    // An empty function name means there is no library call to report, so the general enciphering
    // exception is raised in its place.
    if (echec.Fonction.empty()) throw CreerExceptionChiffrement();
    LeverEchecCrypto(TypeAppelCrypto::acInterne, echec);
  }
}

// Defined here because the header only declares TCleCrypto, and destroying the unique_ptr needs
// the complete type.
TChiffreurSymetriqueCng::~TChiffreurSymetriqueCng() = default;

TBytes TChiffreurSymetriqueCng::Chiffrer(const void* AData, size_t ATaille) {
  // Padding always adds at least one byte, so an exact multiple gains a whole block: with a
  // 16-byte IV, 24 bytes give 32, 16 give 32 and 0 give 16. Without an IV the length is unchanged.
  const size_t m = FTailleIV > 0 ? FTailleIV * (ATaille / FTailleIV + 1) : ATaille;
  TBytes sortie(FTailleNonce + m + FTailleTag);
  if (FTailleNonce > 0) {
    // A nonce must not repeat under one key. The time changes only from one millisecond to the
    // next, and the random tail is what varies within the same one: 4 bytes for a 12-byte nonce.
    const uint64_t maintenant = static_cast<uint64_t>(LireHeureSystemeMs());
    for (size_t i = 0; i < kTailleHorodatageNonce; ++i) sortie[i] = static_cast<uint8_t>(maintenant >> (8 * i));
    GenererOctetsAleatoires(sortie.data() + kTailleHorodatageNonce, FTailleNonce - kTailleHorodatageNonce);
  }
  size_t produit = 0;
  TEchecCrypto echec;
  const bool ok = FCle->Chiffrer(FIVInitial.data(), FTailleIV, FTailleIV > 0, sortie.data(), FTailleNonce,
                                 sortie.data() + FTailleNonce + m, FTailleTag, static_cast<const uint8_t*>(AData),
                                 ATaille, sortie.data() + FTailleNonce, produit, echec);
  if (!ok) {
    // Makes sure the error raised names a function even when the failure came without one.
    if (echec.Fonction.empty()) echec.Fonction = u"EVP_EncryptUpdate";
    LeverEchecCrypto(TypeAppelCrypto::acChiffrement, echec);
  }
  // The tag's position was computed from m, so a different count would leave the layout wrong for
  // TryDechiffrer.
  if (produit != m) throw CreerExceptionChiffrement();
  return sortie;
}

// AClair is wiped before the input is read, so AData must not point into it. On false, AClair is
// left empty.
bool TChiffreurSymetriqueCng::TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) {
  EffacerSecret(AClair.data(), AClair.size());
  AClair.clear();
  // Guards the unsigned subtraction below. With a 12-byte nonce and a 16-byte tag, 27 bytes are
  // refused, while 28 give an empty ciphertext.
  if (ATaille < FTailleNonce + FTailleTag) return false;
  const auto* octets = static_cast<const uint8_t*>(AData);
  const size_t n = ATaille - FTailleNonce - FTailleTag;
  // The spare room is one block when padding is in use. Otherwise it is one byte, which keeps the
  // buffer non-empty when n is 0.
  TBytes clair(n + (FTailleIV > 0 ? FTailleIV : 1));
  size_t produit = 0;
  if (!FCle->Dechiffrer(FIVInitial.data(), FTailleIV, FTailleIV > 0, octets, FTailleNonce,
                        octets + FTailleNonce + n, FTailleTag, octets + FTailleNonce, n, clair.data(), produit)) {
    // A failed padding or tag check can come after some clear text was written, so the whole
    // buffer is wiped.
    EffacerSecret(clair.data(), clair.size());
    return false;
  }
  // Must come before resize, after which the tail can no longer be reached. For a 24-byte text, n
  // is 32 and the buffer 48, so the last 24 bytes are wiped.
  EffacerSecret(clair.data() + produit, clair.size() - produit);
  clair.resize(produit);
  AClair = std::move(clair);
  return true;
}

// --- Factories ---

Ref<IChiffreur> CreerChiffreurSymetrique(uint64_t APseudoHandle, const TBytes& ACle, const TBytes& AIV,
                                         int ATailleIV, int ATailleNonce, int ATailleTag) {
  return Creer<TChiffreurSymetriqueCng>(APseudoHandle, ACle, AIV, ATailleIV, ATailleNonce, ATailleTag);
}

Ref<IChiffreur> CreerChiffreurAes(const TBytes& ACle, const TBytes& AIV) {
  return CreerChiffreurSymetrique(BCRYPT_AES_CBC_ALG_HANDLE, ACle, AIV, 16, 0, 0);
}

namespace {

constexpr size_t kTailleCleDerivee = 32;
constexpr size_t kTailleIVDerive = 16;

// Takes the digest by value so that the guard wipes this function's own buffer. The size test must
// precede the split, whose iterators assume 32 + 16 = 48 bytes, the length of a SHA-384 digest.
Ref<IChiffreur> ChiffreurDepuisEmpreinte(TBytes AEmpreinte) {
  TEffaceurOctets effaceur{AEmpreinte};
  if (AEmpreinte.size() != kTailleCleDerivee + kTailleIVDerive)
    throw Exception(String(RS_TailleHachageIncorrecte));
  TBytes cle(AEmpreinte.begin(), AEmpreinte.begin() + kTailleCleDerivee);
  TEffaceurOctets effaceurCle{cle};
  const TBytes iv(AEmpreinte.begin() + kTailleCleDerivee, AEmpreinte.end());
  return CreerChiffreurAes(cle, iv);
}

}  // namespace

// The derivation uses nothing but the material, so the same material gives the same key and IV
// each time. Values enciphered earlier stay readable that way.
Ref<IChiffreur> CreerChiffreurAesDepuisOctets(const TBytes& AMateriel) {
  return ChiffreurDepuisEmpreinte(HacherOctets(BCRYPT_SHA384_ALG_HANDLE, AMateriel));
}

Ref<IChiffreur> CreerChiffreurAesDepuisChaine(StringView ATexte) {
  std::string utf8 = UTF8Encode(ATexte);
  TBytes empreinte = Hacher(BCRYPT_SHA384_ALG_HANDLE, utf8.data(), utf8.size());
  EffacerSecret(utf8.data(), utf8.size());
  // Moving hands over the buffer itself, so no second copy of the digest stays behind here.
  return ChiffreurDepuisEmpreinte(std::move(empreinte));
}

void GenererOctetsAleatoires(void* ABuffer, size_t ATaille) {
  // A zero size is a normal case: an 8-byte nonce has no random tail, and the data pointer of an
  // empty vector may be null.
  if (ATaille == 0) return;
  TEchecCrypto echec;
  VerifierAppelCrypto(GenererOctetsAleatoiresCrypto(ABuffer, ATaille, echec), TypeAppelCrypto::acInterne, echec);
}

TBytes OctetsAleatoires(size_t ATaille) {
  TBytes octets(ATaille);
  GenererOctetsAleatoires(octets.data(), ATaille);
  return octets;
}

// --- TChiffreurAESSerialisable ---

void TChiffreurAESSerialisable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.WriteBytes(FCle.Octets());
  AFormateur.WriteBytes(FIV.Octets());
}

void TChiffreurAESSerialisable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  TValeurOffusquee cleOffusquee(AFormateur.ReadBytes());
  TValeurOffusquee ivOffusque(AFormateur.ReadBytes());
  TBytes cle = DesoffusquerOctets(cleOffusquee.Octets());
  TEffaceurOctets effaceurCle{cle};
  const TBytes iv = DesoffusquerOctets(ivOffusque.Octets());
  // The fields change only once the new cipher exists. If revealing the key or IV fails, or the
  // factory refuses them, the previous cipher, key and IV remain together.
  FChiffreur = CreerChiffreurAes(cle, iv);
  FCle = std::move(cleOffusquee);
  FIV = std::move(ivOffusque);
}

IChiffreur& TChiffreurAESSerialisable::Interne() {
  if (!FChiffreur) throw CreerExceptionChiffrement();
  return *FChiffreur;
}

// --- Self-test ---

namespace {

// Fixed defaults of the self-test's settings: they protect nothing, they only check that
// enciphering and deciphering agree.
constexpr uint8_t kCleAutoTestParDefaut[16] = {0x4B, 0x65, 0x72, 0x62, 0x65, 0x6C, 0x20, 0x41,
                                               0x75, 0x74, 0x6F, 0x54, 0x65, 0x73, 0x74, 0x31};
constexpr char kTexteAutoTestParDefaut[] = "Test de chiffrement AES.";
// The 24 bytes exclude the terminator and must match the size TexteAutoTestChiffrement asks for.
// Not being a multiple of 16, they make the test cover a partly filled last block.
static_assert(sizeof kTexteAutoTestParDefaut - 1 == 24);

// The default is returned silently unless the key opens, the value reads, its type is binary and
// its size is exact. A 15-byte test key in the registry, for example, is ignored.
TBytes ReglageBinaire(StringView ANom, TBytes ADefaut, size_t ATaille) {
  TCleRegistre cle;
  TValeurRegistre valeur;
  if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_READ) == 0 && cle.LireValeur(ANom, valeur) == 0 &&
      valeur.Type == REG_BINARY && valeur.Donnees.size() == ATaille)
    return valeur.Donnees;
  return ADefaut;
}

// Three states, so that a test not yet run is not taken for a failed one.
enum : int { kAutoTestNonFait, kAutoTestReussi, kAutoTestEchoue };
std::atomic<int> gAutoTest{kAutoTestNonFait};

// Does nothing when no journal extension is found.
void SignalerEchecAutoTest(StringView ATexte) {
  try {
    Ref<IJournalEvenements> journal;
    if (TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(journal) && journal)
      journal->Ecrire(u"Application", RS_PrioriteErreur, RS_AutoTestChiffrementEchoue, ATexte);
  } catch (const std::exception&) {
    // The journal is a courtesy here: the result is kept whatever happens to it.
  }
}

}  // namespace

TBytes CleAutoTestChiffrement() {
  return ReglageBinaire(kValeurCleAutoTestChiffrement,
                        TBytes(std::begin(kCleAutoTestParDefaut), std::end(kCleAutoTestParDefaut)), 16);
}

TBytes TexteAutoTestChiffrement() {
  return ReglageBinaire(kValeurTexteAutoTestChiffrement,
                        TBytes(kTexteAutoTestParDefaut, kTexteAutoTestParDefaut + 24), 24);
}

bool TesterChiffrementSymetrique() {
  String detail;
  bool reussi = false;
  try {
    const TBytes texte = TexteAutoTestChiffrement();
    Ref<IChiffreur> chiffreur =
        Creer<TChiffreurSymetriqueCng>(BCRYPT_AES_CBC_ALG_HANDLE, CleAutoTestChiffrement(), TBytes{}, 16, 0, 0);
    const TBytes chiffre = chiffreur->ChiffrerOctets(texte);
    reussi = chiffreur->Verifier(texte, chiffre);
    // The call stands before the && so that it runs even when the first one failed. Deciphering
    // twice with the same key object shows whether the first pass left any state behind.
    reussi = chiffreur->Verifier(texte, chiffre) && reussi;
  } catch (const Exception& e) {
    detail = e.Message();
  } catch (const std::exception& e) {
    detail = UTF8ToString(e.what());
  }
  gAutoTest = reussi ? kAutoTestReussi : kAutoTestEchoue;
  // The detail is empty when the test failed by mismatch and not by exception.
  if (!reussi) SignalerEchecAutoTest(detail);
  return reussi;
}

// Gives false both after a success and before the test has run.
bool AutoTestChiffrementEchoue() { return gAutoTest == kAutoTestEchoue; }

}  // namespace orv
