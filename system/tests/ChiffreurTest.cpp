#include "system/crypto/Chiffreur.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/Hexa.h"
#include "foundation/time/HeureSysteme.h"
#include "platform/rtl/Stream.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// Used for command arguments and also compared as text with what Python prints, so the case of the
// letters matters.
std::string H(const TBytes& AOctets) { return UTF8Encode(ConvertirOctetsEnHexa(AOctets, false)); }

TBytes DepuisH(const std::string& ATexte) {
  TBytes octets;
  // Text that is not hexadecimal marks the test as failed but does not stop it.
  EXPECT_TRUE(HexaEnTableauOctets(UTF8ToString(ATexte), octets)) << ATexte;
  return octets;
}

// The Python implementation's answer (its last line), or "" when it refused.
std::string Python(std::vector<std::string> AArguments) {
  AArguments.insert(AArguments.begin(),
                    {"/usr/bin/python3", test::CheminDonneesEssai("/tests/fixtures/chiffrement_python.py")});
  std::string sortie;
  if (test::Executer(AArguments, &sortie) != 0) return {};
  while (!sortie.empty() && (sortie.back() == '\n' || sortie.back() == '\r')) sortie.pop_back();
  return sortie;
}

// Repeatable bytes, each 13 more than the last, modulo 256: Motif(3, 1) is 1, 14, 27. Two lengths
// with the same start share their beginning, so Motif(39, 3) is Motif(40, 3) without its last
// byte.
TBytes Motif(size_t ATaille, uint8_t ADepart) {
  TBytes octets(ATaille);
  for (size_t i = 0; i < ATaille; ++i) octets[i] = static_cast<uint8_t>(ADepart + 13 * i);
  return octets;
}

TEST(Chiffreur, AesTaillesEtIVRemisAZero) {
  Ref<IChiffreur> aes = CreerChiffreurAes(Motif(16, 1), {});
  // Padding adds between 1 and 16 bytes, so a text that already fills its blocks gains a whole
  // one: 0 and 15 bytes give 16, and 16 bytes give 32.
  EXPECT_EQ(aes->ChiffrerOctets({}).size(), 16u);
  EXPECT_EQ(aes->ChiffrerOctets(Motif(15, 2)).size(), 16u);
  EXPECT_EQ(aes->ChiffrerOctets(Motif(16, 2)).size(), 32u);
  const TBytes texte = Motif(40, 3);
  const TBytes chiffre = aes->ChiffrerOctets(texte);
  // The chaining must begin again from the IV for each message. If it went on from the last block,
  // the second result would differ and could not be deciphered on its own.
  EXPECT_EQ(aes->ChiffrerOctets(texte), chiffre);
  EXPECT_EQ(aes->DechiffrerOctets(chiffre), texte);
  EXPECT_TRUE(aes->SaitDechiffrer());
  EXPECT_TRUE(aes->Verifier(texte, chiffre));
  EXPECT_FALSE(aes->Verifier(Motif(39, 3), chiffre));
  EXPECT_TRUE(aes->VerifierOuErreur(texte, chiffre));
  // Verifier answers false for a mismatch, while this variant turns the same mismatch into an
  // exception.
  test::AttendreException<EExceptionChiffrement>([&] { aes->VerifierOuErreur(Motif(40, 4), chiffre); },
                                                 u"Échec de l'opération de chiffrement");
  // An empty IV is the zero IV.
  EXPECT_EQ(CreerChiffreurAes(Motif(16, 1), TBytes(16, 0))->ChiffrerOctets(texte), chiffre);
}

TEST(Chiffreur, DechiffrementRefuse) {
  Ref<IChiffreur> aes = CreerChiffreurAes(Motif(32, 1), Motif(16, 9));
  const TBytes chiffre = aes->ChiffrerOctets(Motif(20, 5));
  TBytes abime = chiffre;
  // Changing the last block scrambles the padding. Key, IV and text are fixed patterns, so the
  // refusal repeats on each run; with random ones, a damaged block would now and then end in valid
  // padding by chance.
  abime.back() ^= 0x55;
  // In order: less than a block, 31 of the 32 bytes, nothing at all, the damaged last block, and a
  // message made with another key.
  const TBytes refuses[] = {Motif(15, 1), chiffre.size() > 0 ? TBytes(chiffre.begin(), chiffre.end() - 1) : TBytes{},
                            TBytes{}, abime, CreerChiffreurAes(Motif(32, 2), Motif(16, 9))->ChiffrerOctets(Motif(20, 5))};
  for (const TBytes& donnees : refuses) {
    // Starts with a byte in it, to show that a refusal empties the output.
    TBytes clair = {1};
    EXPECT_FALSE(aes->TryDechiffrerOctets(donnees, clair)) << donnees.size();
    EXPECT_TRUE(clair.empty());
    test::AttendreException<EExceptionChiffrement>([&] { aes->DechiffrerOctets(donnees); },
                                                   u"Échec de l'opération de chiffrement");
  }
}

TEST(Chiffreur, ClesEtTaillesRefusees) {
  const struct {
    uint64_t algorithme;
    size_t cle;
    TBytes iv;
    // Sizes in bytes. They are signed so that a negative IV size can be tried, and they are
    // checked separately from the length of the IV array.
    int tailleIV, nonce, tag;
  } cas[] = {
      {BCRYPT_AES_CBC_ALG_HANDLE, 20, {}, 16, 0, 0},
      {BCRYPT_AES_CBC_ALG_HANDLE, 0, {}, 16, 0, 0},
      {BCRYPT_AES_CBC_ALG_HANDLE, 16, TBytes(15), 16, 0, 0},
      {BCRYPT_AES_CBC_ALG_HANDLE, 16, {}, 8, 0, 0},
      {BCRYPT_AES_CBC_ALG_HANDLE, 16, {}, 16, 12, 16},
      {BCRYPT_AES_CBC_ALG_HANDLE, 16, {}, -1, 0, 0},
      {BCRYPT_3DES_CBC_ALG_HANDLE, 16, {}, 8, 0, 0},
      {BCRYPT_CHACHA20_POLY1305_ALG_HANDLE, 32, {}, 0, 4, 16},
      {BCRYPT_CHACHA20_POLY1305_ALG_HANDLE, 32, {}, 0, 12, 0},
      {BCRYPT_CHACHA20_POLY1305_ALG_HANDLE, 16, {}, 0, 12, 16},
      {BCRYPT_SHA256_ALG_HANDLE, 32, {}, 16, 0, 0},
  };
  // The rows change a size or two at a time: key, IV array, IV size, nonce or tag. An empty IV
  // array is no fault in itself. The last row passes a hash algorithm, which is a known handle but
  // not a cipher.
  for (const auto& c : cas)
    test::AttendreException<EExceptionChiffrement>(
        [&] { CreerChiffreurSymetrique(c.algorithme, Motif(c.cle, 1), c.iv, c.tailleIV, c.nonce, c.tag); },
        u"Échec de l'opération de chiffrement");
  // An unknown handle gets its own message with the value in hexadecimal, unlike the known but
  // unsuitable one above.
  test::AttendreException([&] { CreerChiffreurSymetrique(0x1B1, Motif(16, 1), {}, 16, 0, 0); },
                          u"Le pseudo-handle cryptographique 1B1 n'est pas géré sur ce système");
}

// The block ciphers against the openssl program, both ways.
TEST(Chiffreur, ModesCbcCommeOpenssl) {
  ASSERT_TRUE(test::CommandeDisponible("openssl"));
  test::DossierTemporaire dossier;
  const struct {
    uint64_t algorithme;
    const char* nom;
    // The key length picks the AES variant, 16, 24 or 32 bytes. The IV is as long as the block, so
    // it also serves to work out the padded size.
    size_t cle, iv;
  } cas[] = {{BCRYPT_AES_CBC_ALG_HANDLE, "-aes-128-cbc", 16, 16},
             {BCRYPT_AES_CBC_ALG_HANDLE, "-aes-192-cbc", 24, 16},
             {BCRYPT_AES_CBC_ALG_HANDLE, "-aes-256-cbc", 32, 16},
             {BCRYPT_3DES_CBC_ALG_HANDLE, "-des-ede3-cbc", 24, 8}};
  for (const auto& c : cas) {
    // Nothing, less than an AES block, exactly one, and two blocks and a byte.
    for (size_t taille : {size_t{0}, size_t{7}, size_t{16}, size_t{33}}) {
      const TBytes cle = OctetsAleatoires(c.cle), iv = OctetsAleatoires(c.iv), clair = OctetsAleatoires(taille);
      Ref<IChiffreur> chiffreur = CreerChiffreurSymetrique(c.algorithme, cle, iv, static_cast<int>(c.iv), 0, 0);
      const TBytes chiffre = chiffreur->ChiffrerOctets(clair);
      // Rounds up to the next whole block, always adding some padding: 33 bytes with AES give (2 +
      // 1) * 16 = 48, and 16 bytes with 3DES give (2 + 1) * 8 = 24.
      EXPECT_EQ(chiffre.size(), (taille / c.iv + 1) * c.iv);
      test::EcrireFichier(dossier / "clair", clair);
      test::EcrireFichier(dossier / "notre", chiffre);
      // The file names are reused from round to round, so a failed command must stop the test
      // here; otherwise the comparison would read the output of an earlier round.
      ASSERT_EQ(test::Executer({"openssl", "enc", "-e", c.nom, "-K", H(cle), "-iv", H(iv), "-in",
                                (dossier / "clair").string(), "-out", (dossier / "leur").string()}),
                0);
      EXPECT_EQ(test::LireFichier(dossier / "leur"), chiffre) << c.nom << " " << taille;
      ASSERT_EQ(test::Executer({"openssl", "enc", "-d", c.nom, "-K", H(cle), "-iv", H(iv), "-in",
                                (dossier / "notre").string(), "-out", (dossier / "relu").string()}),
                0);
      EXPECT_EQ(test::LireFichier(dossier / "relu"), clair) << c.nom << " " << taille;
    }
  }
}

TEST(Chiffreur, DerivationCommePython) {
  ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
  const std::string derive = Python({"derive", H({'a', 'b', 'c'})});
  // A 32-byte key as 64 digits, one separator, then a 16-byte IV as 32 digits. The ASSERT protects
  // the cuts at 64 and 65 below.
  ASSERT_EQ(derive.size(), 64u + 1 + 32u) << derive;
  const TBytes cle = DepuisH(derive.substr(0, 64)), iv = DepuisH(derive.substr(65));
  Ref<IChiffreur> depuisOctets = CreerChiffreurAesDepuisOctets({'a', 'b', 'c'});
  // The text "abc" and the bytes a, b, c must lead to the same key and IV, so the two ciphers are
  // used in turn against the same expected bytes.
  Ref<IChiffreur> depuisChaine = CreerChiffreurAesDepuisChaine(u"abc");
  const TBytes clair = Motif(45, 7);
  // Python's ciphertext deciphers here, and ours there.
  const TBytes leur = DepuisH(Python({"aes-encrypt", H(cle), H(iv), H(clair)}));
  EXPECT_EQ(depuisOctets->DechiffrerOctets(leur), clair);
  EXPECT_EQ(depuisChaine->ChiffrerOctets(clair), leur);
  EXPECT_EQ(Python({"aes-decrypt", H(cle), H(iv), H(depuisOctets->ChiffrerOctets(clair))}), H(clair));
  // Ties the derivation to the plain constructor: the key and IV that Python derived give the same
  // ciphertext when passed directly.
  EXPECT_EQ(CreerChiffreurAes(cle, iv)->ChiffrerOctets(clair), leur);
}

TEST(Chiffreur, ChaCha20Poly1305NonceEtTag) {
  ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
  const TBytes cle = OctetsAleatoires(32);
  // No IV here: each message gets its own 12-byte nonce and carries a 16-byte tag.
  Ref<IChiffreur> chacha = CreerChiffreurSymetrique(BCRYPT_CHACHA20_POLY1305_ALG_HANDLE, cle, {}, 0, 12, 16);
  for (size_t taille : {size_t{0}, size_t{1}, size_t{100}}) {
    const TBytes clair = Motif(taille, 11);
    const int64_t avant = LireHeureSystemeMs();
    const TBytes chiffre = chacha->ChiffrerOctets(clair);
    const int64_t apres = LireHeureSystemeMs();
    // The message is the nonce, the ciphertext and the tag; a stream cipher adds no padding, so
    // 100 bytes of text give 128.
    ASSERT_EQ(chiffre.size(), 12 + taille + 16);
    int64_t horodatage = 0;
    // The first eight bytes of the nonce are the system time in milliseconds, low byte first, so
    // they are gathered from byte 7 down to byte 0. The time must lie between the readings taken
    // before and after.
    for (int i = 7; i >= 0; --i) horodatage = (horodatage << 8) | chiffre[static_cast<size_t>(i)];
    EXPECT_GE(horodatage, avant);
    EXPECT_LE(horodatage, apres);
    EXPECT_EQ(chacha->DechiffrerOctets(chiffre), clair);
    EXPECT_EQ(Python({"chacha-decrypt", H(cle), H(chiffre), "12"}), H(clair));
    // Any change of nonce, ciphertext or tag is refused.
    for (size_t i : {size_t{0}, size_t{11}, chiffre.size() - 1}) {
      TBytes abime = chiffre;
      abime[i] ^= 1;
      TBytes sortie;
      EXPECT_FALSE(chacha->TryDechiffrerOctets(abime, sortie)) << i;
    }
  }
  // The random part of the nonce differs from one message to the next.
  const TBytes a = chacha->ChiffrerOctets({1}), b = chacha->ChiffrerOctets({1});
  // Bytes 8 to 11 are compared alone, because the time part may differ or not between two calls
  // made so close together.
  EXPECT_NE(TBytes(a.begin() + 8, a.begin() + 12), TBytes(b.begin() + 8, b.begin() + 12));
  TBytes sortie;
  // 27 bytes cannot hold a 12-byte nonce and a 16-byte tag, so the message must be refused before
  // any split.
  EXPECT_FALSE(chacha->TryDechiffrerOctets(TBytes(27), sortie));
}

// The least a cipher has to define, with both deciphering methods answering false.
class TChiffreurSansDechiffrement : public TChiffreur {
public:
  TChiffreurSansDechiffrement() : TChiffreur(true) {}
  TBytes Chiffrer(const void*, size_t) override { return {}; }
  bool SaitDechiffrer() override { return false; }
  bool TryDechiffrer(const void*, size_t, TBytes&) override { return false; }
};

TEST(Chiffreur, BaseSansDechiffrement) {
  Ref<IChiffreur> chiffreur = Creer<TChiffreurSansDechiffrement>();
  // The base class must say that this cipher cannot decipher, which is a different message from
  // the one for data it failed to decipher.
  test::AttendreException([&] { chiffreur->DechiffrerOctets({1}); }, u"Ce chiffreur ne permet pas le déchiffrement.");
}

TEST(Chiffreur, OctetsAleatoires) {
  EXPECT_TRUE(OctetsAleatoires(0).empty());
  EXPECT_EQ(OctetsAleatoires(33).size(), 33u);
  EXPECT_NE(OctetsAleatoires(16), OctetsAleatoires(16));
}

// The serialised cipher: written and read as a whole object by its class name.
TBytes Ecrire(TObject* AObjet) {
  // The stream is declared before the formatter that points to it, so it is destroyed after it;
  // Lire keeps the same order.
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  formateur->EcrireObjet(AObjet, TFSTout::Classe());
  return flux.Bytes();
}

std::unique_ptr<TChiffreurAESSerialisable> Lire(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  // Reads with the same formatter settings and the same class marker that Ecrire used; the two
  // must be changed together.
  return LireObjet<TChiffreurAESSerialisable>(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
}

// The fields as a peer writes them: obfuscated key then obfuscated IV.
std::unique_ptr<TChiffreurAESSerialisable> Deserialiser(const TBytes& ACleOffusquee, const TBytes& AIVOffusque) {
  TBytesStream flux;
  {
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    formateur->WriteBytes(ACleOffusquee);
    formateur->WriteBytes(AIVOffusque);
  }
  // The stream stands at its end after writing, so it is rewound before the second formatter
  // reads. The first one is already gone by then, as its block has ended.
  flux.SetPosition(0);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  auto chiffreur = CreerPossede<TChiffreurAESSerialisable>(false);
  // Reads the two arrays in the order they were written, key then IV, and raises if either cannot
  // be restored.
  chiffreur->Deserialiser(static_cast<IBinaryFormatter&>(*formateur), TFSTout::Classe());
  return chiffreur;
}

TEST(ChiffreurAESSerialisable, AllerRetour) {
  const TBytes cle = Motif(32, 1), iv = Motif(16, 2), clair = Motif(50, 3);
  auto chiffreur = Deserialiser(OffusquerOctets(cle), OffusquerOctets(iv));
  const TBytes chiffre = chiffreur->ChiffrerOctets(clair);
  EXPECT_EQ(chiffre, CreerChiffreurAes(cle, iv)->ChiffrerOctets(clair));
  const TBytes ecrit = Ecrire(chiffreur.get());
  auto relu = Lire(ecrit);
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->DechiffrerOctets(chiffre), clair);
  // Writing the object that was read back gives the same bytes, so a round trip loses nothing and
  // adds nothing.
  EXPECT_EQ(Ecrire(relu.get()), ecrit);
  // An unread cipher has nothing to encipher with.
  auto vide = CreerPossede<TChiffreurAESSerialisable>(false);
  test::AttendreException<EExceptionChiffrement>([&] { vide->ChiffrerOctets(clair); },
                                                 u"Échec de l'opération de chiffrement");
}

TEST(ChiffreurAESSerialisable, TableauxAbimes) {
  TBytes cleAbimee = OffusquerOctets(Motif(32, 1));
  cleAbimee.back() ^= 1;
  test::AttendreException([&] { Deserialiser(cleAbimee, OffusquerOctets(Motif(16, 2))); },
                          u"Erreur de déssoffuscation.");
  test::AttendreException([&] { Deserialiser(OffusquerOctets(Motif(32, 1)), TBytes(5)); },
                          u"Erreur de déssoffuscation.");
  // Here both arrays are restored without trouble, but the key has 20 bytes, so it is the cipher
  // that refuses it, with its own exception type.
  test::AttendreException<EExceptionChiffrement>(
      [&] { Deserialiser(OffusquerOctets(Motif(20, 1)), OffusquerOctets(Motif(16, 2))); },
      u"Échec de l'opération de chiffrement");
}

TEST(ChiffreurAutoTest, ReglagesEtResultat) {
  test::DossierTemporaire dossier;
  // With nothing written in the registry yet, the built-in key of 16 bytes and text of 24 bytes
  // are used.
  EXPECT_EQ(CleAutoTestChiffrement().size(), 16u);
  EXPECT_EQ(TexteAutoTestChiffrement().size(), 24u);
  EXPECT_TRUE(TesterChiffrementSymetrique());
  EXPECT_FALSE(AutoTestChiffrementEchoue());
  {
    // The inner block destroys the registry key object before the settings are read back.
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    // A value of 16 bytes has the expected size and replaces the key; the text written next has 5
    // bytes instead of 24, so the built-in one stays in use.
    ASSERT_EQ(cle.EcrireValeur(kValeurCleAutoTestChiffrement, TValeurRegistre::Binaire(Motif(16, 4))), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurTexteAutoTestChiffrement, TValeurRegistre::Binaire(Motif(5, 4))), 0);
  }
  EXPECT_EQ(CleAutoTestChiffrement(), Motif(16, 4));
  EXPECT_EQ(TexteAutoTestChiffrement().size(), 24u);  // a value of the wrong size is not taken
  // The self-test must also pass with the replaced key, since the key is read again and is not
  // fixed at the first run.
  EXPECT_TRUE(TesterChiffrementSymetrique());
}

}  // namespace
}  // namespace orv
