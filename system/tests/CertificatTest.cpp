/*
 * Checks certificate objects against what openssl and xmlsec1 make of the same keys, certificates
 * and signatures. The tests take their certificates from one shared PkiEssai object and are
 * skipped when it is not ready; Certificat() gives the server's certificate without its private
 * key, AvecCle() one that can sign and decipher. Data reaches the outside programs through files
 * in the PKI folder, so a file must be complete before the command that reads it. Identity is
 * mostly compared by SHA-1 fingerprint. The later tests cover folder stores, their properties text
 * and the dialogs service.
 */
#include "system/crypto/Certificat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "foundation/object/InterfaceExtensible.h"
#include "system/crypto/DialoguesCertificats.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/tests/PkiEssai.h"
#include "tests/support/AttendreException.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

using test::PkiEssai;

// Upper-case hexadecimal with the separator between bytes, not before the first: 0A BC with ":"
// gives "0A:BC". That is the form openssl prints for fingerprints; with no separator it is the
// base name of the files in a store. No bytes give an empty text.
std::string CertificatHexa(const TBytes& AB, const char* ASeparateur = "") {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < AB.size(); ++i) {
    if (i) s += ASeparateur;
    s += kHex[AB[i] >> 4];
    s += kHex[AB[i] & 0xF];
  }
  return s;
}

// A command that fails marks the test as failed and shows its output, but the test goes on,
// because this is an EXPECT inside a helper that returns a value. For verifying commands, the exit
// code 0 checked here is the whole assertion.
std::string CertificatSortie(std::vector<std::string> AArguments) {
  std::string sortie;
  EXPECT_EQ(test::Executer(AArguments, &sortie), 0) << sortie;
  return sortie;
}

// A file that cannot be opened reads as no bytes, without an error of its own; the comparison that
// follows is what shows it.
TBytes CertificatLire(const std::filesystem::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return TBytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void CertificatEcrire(const std::filesystem::path& AFichier, const TBytes& AOctets) {
  // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
  // and the file closed before the next command opens it. An existing file of that name is
  // replaced.
  std::ofstream(AFichier, std::ios::binary).write(reinterpret_cast<const char*>(AOctets.data()),
                                                  static_cast<std::streamsize>(AOctets.size()));
}

class CertificatEssai : public testing::Test {
protected:
  void SetUp() override {
    // Skipping inside SetUp keeps the test body from running, so the bodies can use the
    // certificates without checking again.
    if (!PkiEssai::Get().Prete()) GTEST_SKIP() << "openssl could not make the test certificates";
  }
  const PkiEssai& Pki() const { return PkiEssai::Get(); }
};

TEST_F(CertificatEssai, FieldsAndExtensions) {
  Ref<ICertificat> serveur = Pki().Certificat("serveur");
  Ref<ICertificat> racine = Pki().Certificat("racine");
  Ref<ICertificat> courriel = Pki().Certificat("courriel");

  using UE = TypeUsageEtenduCertificat;
  using UC = TypeUsageCleCertificat;
  EXPECT_EQ(serveur->UsagesEtendus(), (TypeUsagesEtendusCertificat{UE::uecAuthentificationClient,
                                                                   UE::uecAuthentificationServeur}));
  // An extension the certificate does not carry gives an empty set, not an error; the same holds
  // below for key usages, DNS names and the authority key identifier.
  EXPECT_TRUE(racine->UsagesEtendus().EstVide());
  EXPECT_EQ(serveur->UsagesCle(), (TypeUsagesCleCertificat{UC::uccSignatureNumerique, UC::uccChiffrementCle}));
  // X.509 has a single key usage bit for signing revocation lists, so both list-signing members
  // are expected together in the set.
  EXPECT_EQ(racine->UsagesCle(), (TypeUsagesCleCertificat{UC::uccSignatureCertificat, UC::uccSignatureLcrHorsLigne,
                                                          UC::uccSignatureLcrEnLigne}));
  EXPECT_TRUE(courriel->UsagesCle().EstVide());

  // DNS names only, in order; an e-mail-only or absent extension gives none.
  EXPECT_EQ(serveur->NomsDns(), (std::vector<String>{u"localhost", u"serveur.essai"}));
  EXPECT_TRUE(courriel->NomsDns().empty());
  EXPECT_TRUE(racine->NomsDns().empty());

  EXPECT_EQ(serveur->IdentifiantCleSujet().size(), 20u);
  // This equality is what ties a certificate to its issuer's key: the authority identifier in the
  // child is the subject identifier of the parent.
  EXPECT_EQ(serveur->IdentifiantCleAutorite(), racine->IdentifiantCleSujet());
  EXPECT_TRUE(racine->IdentifiantCleAutorite().empty());
  // The issuer's certificate, not the OCSP responder listed first.
  EXPECT_EQ(serveur->UrlEmetteur(), u"http://pki.essai/racine.crt");
  EXPECT_EQ(racine->UrlEmetteur(), u"");
  // Certificat() attaches no private key, even though the PKI has a key file for the server.
  EXPECT_FALSE(serveur->PossedeClePrivee());
  EXPECT_EQ(serveur->NomConvivial(), u"");
}

TEST_F(CertificatEssai, NamesInEachForm) {
  Ref<ICertificat> serveur = Pki().Certificat("serveur");
  // The format value picks how keys are written (not at all, as object identifiers, or as short
  // names) and flags are added to it with OR. The name is encoded as C, O, CN; the reverse flag
  // turns that order round and the semicolon flag replaces the comma.
  const struct {
    uint32_t Format;
    const char16_t* Sujet;
  } cas[] = {
      {CERT_SIMPLE_NAME_STR, u"FR, Kerbel, localhost"},
      {CERT_OID_NAME_STR, u"2.5.4.6=FR, 2.5.4.10=Kerbel, 2.5.4.3=localhost"},
      {CERT_X500_NAME_STR, u"C=FR, O=Kerbel, CN=localhost"},
      {CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG, u"CN=localhost, O=Kerbel, C=FR"},
      {CERT_X500_NAME_STR | CERT_NAME_STR_SEMICOLON_FLAG, u"C=FR; O=Kerbel; CN=localhost"},
  };
  for (const auto& c : cas) EXPECT_EQ(serveur->NomSujet(c.Format), c.Sujet) << c.Format;
  EXPECT_EQ(serveur->NomEmetteur(CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG), u"CN=Essai Racine, O=Kerbel, C=FR");

  // Texts that go to bytes and back unchanged: quoting, multi-valued names, object identifiers.
  for (const char16_t* texte : {u"CN=\"Dupont, Jean\", O=Kerbel", u"CN=a + OU=b, C=FR", u"CN=\" espace \"",
                                u"CN=\"dit \"\"oui\"\"\"", u"1.2.3.4=x, CN=é", u""}) {
    // Text to DER and back must give the same text, so the encoder and the formatter have to agree
    // on quoting. A value with a comma or with spaces at its ends needs quotes, and an inner quote
    // is doubled: "dit ""oui""" holds the value dit "oui". The empty name is valid too.
    EXPECT_EQ(NomEnTexte(X509_ASN_ENCODING, EncoderNom(X509_ASN_ENCODING, texte, CERT_X500_NAME_STR),
                         CERT_X500_NAME_STR),
              texte);
  }
  // Keys in any case, spaces around, OID. prefix, ';' as separator; reversed order.
  EXPECT_EQ(EncoderNom(X509_ASN_ENCODING, u" cn = a ;OID.2.5.4.10=b", CERT_X500_NAME_STR),
            EncoderNom(X509_ASN_ENCODING, u"CN=a, O=b", CERT_X500_NAME_STR));
  // With the reverse flag the parts are encoded last to first, so "CN=a, O=b" must give the bytes
  // that "O=b, CN=a" gives without it.
  EXPECT_EQ(EncoderNom(X509_ASN_ENCODING, u"CN=a, O=b", CERT_X500_NAME_STR | CERT_NAME_STR_REVERSE_FLAG),
            EncoderNom(X509_ASN_ENCODING, u"O=b, CN=a", CERT_X500_NAME_STR));
  // In order: no equals sign, an unknown key, a quote left open, a separator with nothing after
  // it, an empty key, and text after the closing quote. Each must raise instead of being encoded
  // in part.
  for (const char16_t* faux : {u"CN", u"XX=a", u"CN=\"ouvert", u"CN=a,", u"=a", u"CN=\"a\" b"})
    EXPECT_THROW(EncoderNom(X509_ASN_ENCODING, faux, CERT_X500_NAME_STR), Exception) << UTF8Encode(faux);
  // The header announces a sequence of 5 bytes but one follows, so the decoder has to check the
  // length against the bytes it really has.
  EXPECT_THROW(NomEnTexte(X509_ASN_ENCODING, TBytes{0x30, 0x05, 0x31}, CERT_X500_NAME_STR), Exception);
}

TEST_F(CertificatEssai, ValidityBounds) {
  Ref<ICertificat> expire = Pki().Certificat("expire");
  // 2020-01-01 and 2021-01-01 at 00:00 UTC, in milliseconds since 1601.
  EXPECT_EQ(expire->DebutValidite(), 13222310400000LL);
  // The two bounds are 31,622,400,000 ms apart, that is 366 days, as 2020 is a leap year.
  EXPECT_EQ(expire->FinValidite(), 13253932800000LL);
  // The validity interval is half-open: the first millisecond is inside, the end instant is
  // already outside, and the one just before it is still valid.
  EXPECT_TRUE(expire->EstValideA(expire->DebutValidite()));
  EXPECT_FALSE(expire->EstValideA(expire->DebutValidite() - 1));
  EXPECT_TRUE(expire->EstValideA(expire->FinValidite() - 1));
  EXPECT_FALSE(expire->EstValideA(expire->FinValidite()));
  // VerifierValidite takes no instant and reports by raising. The expired certificate must raise;
  // the call on the server's has no assertion, since an exception from it would fail the test.
  test::AttendreException([&] { expire->VerifierValidite(); }, RS_CertificatHorsValidite);
  Pki().Certificat("serveur")->VerifierValidite();
}

TEST_F(CertificatEssai, FingerprintsMatchOpenssl) {
  Ref<ICertificat> serveur = Pki().Certificat("serveur");
  const struct {
    uint64_t Algorithme;
    const char* Option;
  } cas[] = {{BCRYPT_SHA1_ALG_HANDLE, "-sha1"}, {BCRYPT_SHA256_ALG_HANDLE, "-sha256"}, {BCRYPT_MD5_ALG_HANDLE, "-md5"}};
  for (const auto& c : cas) {
    const std::string sortie =
        CertificatSortie({"openssl", "x509", "-in", Pki().Pem("serveur"), "-noout", "-fingerprint", c.Option});
    // Keeps what lies between the equals sign and the end of the line. In "X=0A:BC\n" the sign is
    // at 1 and the newline at 7, so 5 characters are taken from position 2: "0A:BC".
    const std::string attendu = sortie.substr(sortie.find('=') + 1, sortie.find('\n') - sortie.find('=') - 1);
    EXPECT_EQ(CertificatHexa(serveur->Empreinte(c.Algorithme), ":"), attendu) << c.Option;
  }
  // The hash property must be answered even though nobody stored it, while a friendly name that
  // was not set gives no bytes instead of an error.
  EXPECT_EQ(serveur->Propriete(CERT_SHA1_HASH_PROP_ID), serveur->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  EXPECT_TRUE(serveur->Propriete(CERT_FRIENDLY_NAME_PROP_ID).empty());
  // SHA-384 is a real algorithm but not one that fingerprints handle, so it must be refused by an
  // exception, not by an empty digest.
  test::AttendreException([&] { serveur->Empreinte(BCRYPT_SHA384_ALG_HANDLE); }, RS_FonctionnaliteNonImplementee);
}

TEST_F(CertificatEssai, LoadsEveryEncoding) {
  const auto d = Pki().Dossier();
  CertificatSortie({"openssl", "x509", "-in", Pki().Pem("serveur"), "-outform", "DER", "-out", (d / "s.der").string()});
  CertificatSortie({"openssl", "crl2pkcs7", "-nocrl", "-certfile", Pki().Pem("serveur"), "-outform", "DER", "-out",
                    (d / "s.p7b").string()});
  // The fingerprint covers the DER bytes of the certificate, so an equal one proves the same
  // certificate came out of each wrapping.
  const TBytes attendu = Pki().Certificat("serveur")->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  for (const char* fichier : {"s.der", "s.p7b", "serveur.pem"})
    EXPECT_EQ(ChargerCertificat(CertificatLire(d / fichier))->Empreinte(BCRYPT_SHA1_ALG_HANDLE), attendu) << fichier;
  // Only the start of the message is pinned: rfind from position 0 tests for a prefix, which
  // leaves the error code after "0x" free to vary.
  test::AttendreException(
      [&] {
        ChargerCertificat(TBytes{1, 2, 3});
      },
      [](const Exception& AE) { EXPECT_EQ(AE.Message().rfind(u"Impossible de charger le certificat [0x", 0), 0u); });
}

TEST_F(CertificatEssai, ReadsEveryCertificateOfAFile) {
  const auto d = Pki().Dossier();
  const auto sha1 = [&](const char* ANom) { return Pki().Certificat(ANom)->Empreinte(BCRYPT_SHA1_ALG_HANDLE); };
  {
    // The inner block closes the stream, so both PEM blocks are on disk before openssl reads the
    // file. The server comes first, and the cases below expect that order.
    std::ofstream deux(d / "deux.pem");
    deux << std::ifstream(Pki().Pem("serveur")).rdbuf() << std::ifstream(Pki().Pem("racine")).rdbuf();
  }
  CertificatSortie({"openssl", "crl2pkcs7", "-nocrl", "-certfile", (d / "deux.pem").string(), "-outform", "DER", "-out",
                    (d / "deux.p7b").string()});
  // The pass phrase has an accented letter on purpose: it goes to openssl as UTF-8 and to the
  // reader as UTF-16, and both must lead to the same key.
  CertificatSortie({"openssl", "pkcs12", "-export", "-in", Pki().Pem("serveur"), "-inkey", Pki().Cle("serveur"),
                    "-passout", "pass:sésame", "-out", (d / "serveur.p12").string()});
  struct Cas {
    const char* Fichier;
    std::vector<const char*> Certificats;
    // Whether each certificate read must come with its private key; of the three files, the
    // PKCS#12 one carries a key.
    bool Cle;
  } cas[] = {
      {"deux.pem", {"serveur", "racine"}, false},
      {"deux.p7b", {"serveur", "racine"}, false},
      {"serveur.p12", {"serveur"}, true},
  };
  for (const Cas& c : cas) {
    // The pass phrase is given for each file, so the formats that need none must accept it and
    // take no notice.
    const std::vector<Ref<ICertificat>> lus = LireCertificatsFichier(UTF8ToString((d / c.Fichier).string()), u"sésame");
    // An ASSERT, because the loop below indexes the expected names with the number of certificates
    // read.
    ASSERT_EQ(lus.size(), c.Certificats.size()) << c.Fichier;
    for (size_t i = 0; i < lus.size(); ++i) {
      EXPECT_EQ(lus[i]->Empreinte(BCRYPT_SHA1_ALG_HANDLE), sha1(c.Certificats[i])) << c.Fichier;
      EXPECT_EQ(lus[i]->PossedeClePrivee(), c.Cle) << c.Fichier;
    }
  }
  // A wrong pass phrase, a damaged file, a file of too many certificates: a French text naming the
  // file, never the pass phrase.
  const String p12 = UTF8ToString((d / "serveur.p12").string());
  test::AttendreException([&] { LireCertificatsFichier(p12, u"faux-secret"); },
                          [&](const Exception& AE) {
                            EXPECT_EQ(AE.Message(), u"Le mot de passe du fichier « " + p12 + u" » est incorrect.");
                          });
  TBytes abime = CertificatLire(d / "deux.p7b");
  // Half of the file is left, so the outer DER length runs past the end of the data.
  abime.resize(abime.size() / 2);
  // The last argument is just the name to show in the message; the bytes come from memory and no
  // such file exists.
  test::AttendreException([&] { LireCertificatsOctets(abime, u"", u"abîmé.p7b"); },
                          u"Le fichier « abîmé.p7b » ne contient aucun certificat lisible.");
  TBytes pem = CertificatLire(Pki().Pem("racine"));
  TBytes mille;
  // The bound is inclusive, which makes one copy more than the maximum: 1001 copies for a limit of
  // 1000. Copies of one same certificate count separately, so the limit applies before any removal
  // of duplicates.
  for (size_t i = 0; i <= kNombreCertificatsFichierMax; ++i) mille.insert(mille.end(), pem.begin(), pem.end());
  test::AttendreException([&] { LireCertificatsOctets(mille, u"", u"lot.pem"); },
                          [](const Exception& AE) {
                            EXPECT_EQ(AE.Message(), u"Le fichier « lot.pem » contient plus de 1000 certificats.");
                          });
}

TEST_F(CertificatEssai, SignaturesInteroperateWithOpenssl) {
  const auto d = Pki().Dossier();
  Ref<ICertificat> serveur = Pki().AvecCle("serveur");
  // The zero byte in the middle would cut the data short if it were handled as a C string anywhere
  // on the way.
  const TBytes donnees{'K', 'e', 'r', 'b', 'e', 'l', 0, 1, 2};
  CertificatEcrire(d / "donnees.bin", donnees);
  // The verify option of openssl dgst takes a bare public key, so it is first extracted from the
  // certificate.
  CertificatSortie({"openssl", "x509", "-in", Pki().Pem("serveur"), "-pubkey", "-noout", "-out", (d / "pub.pem").string()});

  // Signed here, verified there.
  CertificatEcrire(d / "ici.sig", serveur->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE));
  CertificatSortie({"openssl", "dgst", "-sha256", "-verify", (d / "pub.pem").string(), "-signature",
                    (d / "ici.sig").string(), (d / "donnees.bin").string()});
  // Signed there, verified here; a changed byte does not verify.
  CertificatSortie({"openssl", "dgst", "-sha1", "-sign", Pki().Cle("serveur"), "-out", (d / "la.sig").string(),
                    (d / "donnees.bin").string()});
  const TBytes signature = CertificatLire(d / "la.sig");
  // Verifying needs the public key alone, so the certificate without a private key is used here.
  // VerifierSignature returns nothing: a good signature is simply one that does not raise.
  Ref<ICertificat> publique = Pki().Certificat("serveur");
  publique->VerifierSignature(donnees, signature, BCRYPT_SHA1_ALG_HANDLE);
  TBytes change = donnees;
  change[0] ^= 1;
  test::AttendreException<EExceptionChiffrement>(
      [&] { publique->VerifierSignature(change, signature, BCRYPT_SHA1_ALG_HANDLE); },
      [](const Exception& AE) { EXPECT_EQ(AE.Message().rfind(u"La vérification de la signature a échoué (", 0), 0u); });
  // Signing through the same keyless certificate must raise the message about the private key, not
  // the one about a failed verification.
  test::AttendreException<EExceptionChiffrement>([&] { publique->Signer(donnees, BCRYPT_SHA256_ALG_HANDLE); },
                                                 RS_ClePriveeInaccessible);
}

TEST_F(CertificatEssai, RsaEncipheringRoundTrips) {
  Ref<ICertificat> serveur = Pki().AvecCle("serveur");
  const TBytes clair{'s', 'e', 'c', 'r', 'e', 't'};
  // OAEP with SHA-256 and a one-byte label; the label takes part in the padding, so the same
  // structure has to be passed to both directions.
  TypeRemplissageOaep oaep{BCRYPT_SHA256_ALG_HANDLE, {'l'}};
  // A null padding stands for PKCS#1, and the flag passed below must agree with that choice.
  const TypeRemplissageOaep* remplissages[] = {nullptr, &oaep};
  for (const TypeRemplissageOaep* remplissage : remplissages) {
    const uint32_t flags = remplissage ? BCRYPT_PAD_OAEP : BCRYPT_PAD_PKCS1;
    const TBytes chiffre = serveur->ChiffrerAvecClePublique(clair.data(), clair.size(), remplissage, flags, 0);
    // An RSA ciphertext is as long as the modulus whatever the length of the text: 256 bytes for a
    // 2048-bit key.
    EXPECT_EQ(chiffre.size(), 256u);
    TBytes dechiffre;
    EXPECT_TRUE(serveur->TryDechiffrerAvecClePrivee(chiffre.data(), chiffre.size(), remplissage, flags, 0, dechiffre));
    EXPECT_EQ(dechiffre, clair);
    TBytes abime = chiffre;
    abime[10] ^= 0xFF;
    // The output still holds the text of the successful call, so this also checks that a refusal
    // returns false and empties it, leaving no earlier text for the caller to mistake for a
    // result.
    EXPECT_FALSE(serveur->TryDechiffrerAvecClePrivee(abime.data(), abime.size(), remplissage, flags, 0, dechiffre));
    EXPECT_TRUE(dechiffre.empty());
  }
}

TEST_F(CertificatEssai, XmlSignaturePassesXmlsec) {
  if (!test::CommandeDisponible("xmlsec1")) GTEST_SKIP() << "xmlsec1 missing";
  const auto d = Pki().Dossier();
  Ref<ICertificat> serveur = Pki().AvecCle("serveur");
  const std::string xml = "<?xml version=\"1.0\"?>\n<racine xmlns=\"urn:essai\"><a id=\"1\">texte é</a></racine>\n";
  TBytes document(xml.begin(), xml.end());
  // The signature is added to the document in place: the same byte array holds the signed XML
  // afterwards.
  serveur->SignerXml(document, u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                     u"http://www.w3.org/2001/10/xml-exc-c14n#");
  CertificatEcrire(d / "signe.xml", document);
  // The root is given as the trust anchor, so xmlsec1 has to accept the signer's certificate as
  // well as the signature value.
  CertificatSortie({"xmlsec1", "--verify", "--trusted-pem", Pki().Pem("racine"), (d / "signe.xml").string()});
  const std::string signe(document.begin(), document.end());
  // The opening "<" is left out of the search so that the element is found with or without a
  // namespace prefix.
  EXPECT_NE(signe.find("X509Certificate>"), std::string::npos);
  // The same document changed afterwards no longer verifies.
  std::string change = signe;
  // Both words have five letters and the XML stays well formed, so the refusal comes from the
  // changed content and not from a broken document.
  change.replace(change.find("texte"), 5, "autre");
  CertificatEcrire(d / "change.xml", TBytes(change.begin(), change.end()));
  // Executer is called directly because a failing exit code is wanted here, which CertificatSortie
  // would report as an error.
  EXPECT_NE(test::Executer({"xmlsec1", "--verify", "--trusted-pem", Pki().Pem("racine"), (d / "change.xml").string()}),
            0);
}

TEST_F(CertificatEssai, IssuerAndSerialNumber) {
  Ref<ICertificat> serveur = Pki().Certificat("serveur");
  // Serial 0x8ABC: DER content 00 8A BC, little-endian BC 8A 00.
  const struct {
    // The top bit of 8A is set, so DER puts a zero byte before it to keep the number positive.
    // That one zero may be given or left out; a second zero, the bytes in the other order or a
    // shortened number do not match.
    TBytes Serie;
    bool Attendu;
  } cas[] = {{{0xBC, 0x8A}, true}, {{0xBC, 0x8A, 0x00}, true}, {{0xBC, 0x8A, 0x00, 0x00}, false},
             {{0x8A, 0xBC}, false}, {{0xBC}, false}};
  for (const auto& c : cas)
    EXPECT_EQ(serveur->EstEmisPar(u"C=FR, O=Kerbel, CN=Essai Racine", c.Serie), c.Attendu) << c.Serie.size();
  EXPECT_FALSE(serveur->EstEmisPar(u"C=FR, O=Autre, CN=Essai Racine", {0xBC, 0x8A}));
}

TEST_F(CertificatEssai, StoresAsPemFolders) {
  test::MagasinsEssai magasins;
  Ref<IMagasinCertificats> my = OuvrirMagasinSysteme(u"MY", false);
  // The handle of a folder store is its path, here MY under the user's folder of the test stores.
  EXPECT_EQ(my->Handle(), UTF8ToString((magasins.Utilisateur() / "MY").string()));

  // A certificate with its key and friendly name.
  TypeEmplacementCertificat emplacement;
  emplacement.FichierCle = UTF8ToString(Pki().Cle("serveur"));
  const String nom = u"Mon serveur";
  TBytes octetsNom;
  // The friendly name property is UTF-16, low byte first, with its terminating zero: "M" gives 4D
  // 00 and the end gives 00 00. NomConvivial must return the text without that terminator.
  for (char16_t c : nom + u'\0') {
    octetsNom.push_back(static_cast<uint8_t>(c & 0xFF));
    octetsNom.push_back(static_cast<uint8_t>(c >> 8));
  }
  emplacement.Proprietes[CERT_FRIENDLY_NAME_PROP_ID] = octetsNom;
  Ref<ICertificat> serveur = Creer<TCertificat>(Pki().Certificat("serveur")->Contexte(true), emplacement);
  const std::string sha1 = CertificatHexa(serveur->Empreinte(BCRYPT_SHA1_ALG_HANDLE));

  // The copy returned belongs to the store. The calls on rights and removal below use it and not
  // serveur, whose key file is the one in the PKI folder.
  Ref<ICertificat> copie = my->Ajouter(serveur, u"");
  EXPECT_TRUE(copie->PossedeClePrivee());
  EXPECT_EQ(copie->NomConvivial(), nom);
  const auto dossier = magasins.Utilisateur() / "MY";
  struct stat etat {};
  ASSERT_EQ(::stat((dossier / (sha1 + ".key")).c_str(), &etat), 0);
  // The key file must be readable and writable by its owner and closed to everybody else from the
  // moment it is added.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_TRUE(std::filesystem::exists(dossier / (sha1 + ".pem")));
  my->Ajouter(Pki().Certificat("racine"), u"");
  ASSERT_EQ(my->Lister().size(), 2u);

  // Searches.
  EXPECT_TRUE(my->ChercherParEmpreinte(serveur->Empreinte(BCRYPT_SHA256_ALG_HANDLE)));
  // The digest length tells which algorithm to search by: 32 bytes for SHA-256, 16 for MD5, 20 for
  // SHA-1. An unknown digest of a known length gives null; a length of 24 fits none of them and
  // raises.
  EXPECT_TRUE(my->ChercherParEmpreinte(serveur->Empreinte(BCRYPT_MD5_ALG_HANDLE)));
  EXPECT_FALSE(my->ChercherParEmpreinte(TBytes(20, 0x42)));
  test::AttendreException([&] { my->ChercherParEmpreinte(TBytes(24, 0)); }, RS_TailleHachageIncorrecte);
  // The subject search ignores case: LOCALHOST finds the certificate named localhost.
  ASSERT_TRUE(my->ChercherParSujet(u"LOCALHOST"));
  EXPECT_EQ(my->ChercherParSujet(u"LOCALHOST")->Empreinte(BCRYPT_SHA1_ALG_HANDLE), serveur->Empreinte(BCRYPT_SHA1_ALG_HANDLE));
  EXPECT_FALSE(my->ChercherParSujet(u"introuvable"));
  // The issuer in its encoded order, then most specific first (found on the second pass).
  for (const char16_t* emetteur : {u"C=FR, O=Kerbel, CN=Essai Racine", u"CN=Essai Racine, O=Kerbel, C=FR"}) {
    Ref<ICertificat> trouve = my->ChercherParEmetteurEtNumeroSerie(emetteur, {0xBC, 0x8A});
    ASSERT_TRUE(trouve) << UTF8Encode(emetteur);
    EXPECT_EQ(trouve->NomSujet(CERT_SIMPLE_NAME_STR), u"FR, Kerbel, localhost");
  }
  // One less than this serial number exists in the store: BD 8A is 0x8ABD and the server has
  // 0x8ABC.
  EXPECT_FALSE(my->ChercherParEmetteurEtNumeroSerie(u"CN=Essai Racine, O=Kerbel, C=FR", {0xBD, 0x8A}));

  // Rights of the key file from a descriptor.
  const String sddl = u"O:S-1-22-1-" + AsciiVersString(std::to_string(::geteuid())) + u"G:S-1-22-2-" +
                      AsciiVersString(std::to_string(::getegid())) + u"D:(A;;FA;;;S-1-22-1-" +
                      AsciiVersString(std::to_string(::geteuid())) + u")(A;;GR;;;S-1-22-2-" +
                      AsciiVersString(std::to_string(::getegid())) + u")";
  copie->DefinirDroitsClePrivee(sddl);
  ASSERT_EQ(::stat((dossier / (sha1 + ".key")).c_str(), &etat), 0);
  // Full access for the owner becomes 7, read for the group becomes 4, and others, whom the
  // descriptor does not name, get 0.
  EXPECT_EQ(etat.st_mode & 0777, 0740u);

  my->Supprimer(copie);
  // Removing the copy also takes away its key and properties files, and leaves the root
  // certificate in the store.
  EXPECT_EQ(my->Lister().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dossier / (sha1 + ".key")));
  EXPECT_FALSE(std::filesystem::exists(dossier / (sha1 + ".prop")));

  // A store's name never leaves the stores' folder.
  for (const char16_t* faux : {u"../MY", u"", u".."}) EXPECT_THROW(OuvrirMagasinSysteme(faux, true), Exception);
}

TEST_F(CertificatEssai, PropertiesFileToleratesDamage) {
  // Each line is a decimal identifier, a space and hexadecimal bytes. Lines with a bad identifier,
  // bad digits, an odd number of digits or nothing at all are passed over, and a carriage return
  // at the end is accepted, so two entries remain.
  const auto lu = LireProprietesCertificat("11 4100\nx 00\n12 zz\n13 0\n\n3 0102\r\n");
  EXPECT_EQ(lu, (std::map<uint32_t, TBytes>{{11, {0x41, 0x00}}, {3, {0x01, 0x02}}}));
  EXPECT_EQ(LireProprietesCertificat(EcrireProprietesCertificat(lu)), lu);
}

// Stands in for the real dialogs: it shows nothing, answers at once and writes down what it was
// asked.
class DialoguesCertificatsDouble : public TObjetInterfacable, public IDialoguesCertificats {
  ORV_CLASSE(DialoguesCertificatsDouble, TObjetInterfacable, IDialoguesCertificats)
public:
  DialoguesCertificatsDouble() : TObjetInterfacable(true) {}
  bool AssistantImportCertificat(void*, StringView ATitre, StringView AMagasin, bool AMachine) override {
    Appels += String(ATitre) + u"|" + String(AMagasin) + (AMachine ? u"|machine" : u"|utilisateur");
    return true;
  }
  void AfficherCertificat(const Ref<ICertificat>& ACertificat, void*) override {
    Appels += ACertificat->NomSujet(CERT_SIMPLE_NAME_STR);
  }
  Ref<ICertificat> ChoisirCertificat(const Ref<IMagasinCertificats>& AMagasin, void*) override {
    auto liste = AMagasin->Lister();
    // Takes the first certificate as if the user had picked it; an empty store gives null, like a
    // cancelled choice.
    return liste.empty() ? Ref<ICertificat>() : liste.front();
  }
  // Calls are appended one after the other without a separator, so the text also shows their
  // order.
  String Appels;
};

TEST_F(CertificatEssai, DialogsGoThroughTheApplicationService) {
  test::MagasinsEssai magasins;
  Ref<DialoguesCertificatsDouble> dialogues = Creer<DialoguesCertificatsDouble>();
  // The free functions reach the dialogs through this process-wide dictionary, under the
  // interface's identifier, so the double must be registered before they are called.
  TSingletonDictionnaireExtensions::AjouterExtensions({IDialoguesCertificats::IID}, dialogues);
  EXPECT_TRUE(AssistantImportCertificat(nullptr, u"Importer", u"MY", true));
  AfficherCertificat(Pki().Certificat("courriel"), nullptr);
  Ref<IMagasinCertificats> ca = OuvrirMagasinSysteme(u"CA", true);
  EXPECT_FALSE(ChoisirCertificat(ca, nullptr));
  ca->Ajouter(Pki().Certificat("intermediaire"), u"");
  EXPECT_TRUE(ChoisirCertificat(ca, nullptr));
  // The dictionary outlives the test, so the double is taken out again to keep later tests from
  // reaching it.
  TSingletonDictionnaireExtensions::SupprimerExtension(IDialoguesCertificats::IID);
  // The import leaves "Importer|MY|machine" and the display adds "Courriel"; choosing a
  // certificate records nothing.
  EXPECT_EQ(dialogues->Appels, u"Importer|MY|machineCourriel");
}

}  // namespace
}  // namespace orv
