// X.509 certificates as the console handles them: names, usages, validity, fingerprints,
// extensions and the operations of their keys (signing and verifying, RSA enciphering, XML
// signatures, rights of the private-key file). The TLS contexts take their certificates from
// here; the HTTP server configuration and the Windows-configuration screens choose, import and
// bind them; the identity-provider parameters load signing certificates from metadata.
//
// A certificate belongs to one thread at a time: it loads its key and caches values unlocked.
// Its private key, when it has one, is a key of the system's cryptographic library (from its
// store's key file); there are no keys of an older API to fall back on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "platform/win/CertificatX509.h"
#include "platform/win/NomX500.h"
#include "system/crypto/AppelsCrypto.h"

namespace orv {

inline constexpr StringView RS_FonctionnaliteNonImplementee = u"Fonctionnalité non implémentée";
inline constexpr StringView RS_ErreurEmpreinteCertificat =
    u"Erreur d'évaluation de l'empreinte numérique d'un certificat [0x%0:.8x] : %1:s";
inline constexpr StringView RS_ClePubliqueInaccessible = u"Impossible d'accéder à la clé publique du certificat.";
inline constexpr StringView RS_ClePriveeInaccessible = u"Impossible d'accéder à la clé privée du certificat.";
// Kept with the texts of the certificates, though no key of the older API exists here.
inline constexpr StringView RS_HachageNonGereAncienneApi =
    u"L'algorithme de hachage 0x%.8x n'est pas géré par l'ancienne API cryptographque.";
inline constexpr StringView RS_DroitsClePriveeImpossibles =
    u"Impossible de modifier les droits du conteneur de la clé privée du certificat importé [0x%0:.8x] : %1:s";
inline constexpr StringView RS_CertificatHorsValidite =
    u"Le certificat ne peut pas être utilisé hors de sa période de validité.";
inline constexpr StringView RS_ChargementCertificatImpossible = u"Impossible de charger le certificat [0x%0:.8x] : %1:s";

// Extended usages the console looks at (read from the certificate's extension only).
enum class TypeUsageEtenduCertificat : uint8_t {
  uecAuthentificationClient,   // 1.3.6.1.5.5.7.3.2
  uecAuthentificationServeur,  // 1.3.6.1.5.5.7.3.1
  uecOuvertureSessionCarte,    // 1.3.6.1.4.1.311.20.2.2
};
using TypeUsagesEtendusCertificat = KbSet<TypeUsageEtenduCertificat, TypeUsageEtenduCertificat::uecAuthentificationClient,
                                          TypeUsageEtenduCertificat::uecOuvertureSessionCarte>;

// Key usages; a certificate without the extension has none.
enum class TypeUsageCleCertificat : uint8_t {
  uccChiffrementSeul,
  uccSignatureLcrHorsLigne,
  uccSignatureLcrEnLigne,
  uccSignatureCertificat,
  uccAccordCle,
  uccChiffrementDonnees,
  uccChiffrementCle,
  uccNonRepudiation,
  uccSignatureNumerique,
};
using TypeUsagesCleCertificat =
    KbSet<TypeUsageCleCertificat, TypeUsageCleCertificat::uccChiffrementSeul, TypeUsageCleCertificat::uccSignatureNumerique>;

// Properties of a certificate in its store.
constexpr uint32_t CERT_SHA1_HASH_PROP_ID = 3;
constexpr uint32_t CERT_MD5_HASH_PROP_ID = 4;
constexpr uint32_t CERT_FRIENDLY_NAME_PROP_ID = 11;
constexpr uint32_t CERT_SHA256_HASH_PROP_ID = 107;

// Paddings of RSA enciphering (AFlagsCng); the older API's flags (AFlagsCapi) play no part here.
constexpr uint32_t BCRYPT_PAD_NONE = 1;
constexpr uint32_t BCRYPT_PAD_PKCS1 = 2;
constexpr uint32_t BCRYPT_PAD_OAEP = 4;
struct TypeRemplissageOaep {
  uint64_t AlgorithmeHachage = BCRYPT_SHA1_ALG_HANDLE;
  TBytes Etiquette;
};

// Milliseconds since 1601-01-01 UTC.
int64_t MillisecondesDepuis1601(int64_t ASecondesUnix);
int64_t MaintenantMillisecondesDepuis1601();

class ICertificat : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B1C2E0F-3D55-4C86-9A0E-7E0D8C1F4A21}");
  // Names as text in a form of NomX500.h (CERT_X500_NAME_STR, with CERT_NAME_STR_REVERSE_FLAG…).
  virtual String NomEmetteur(uint32_t AFormat) = 0;
  virtual String NomSujet(uint32_t AFormat) = 0;
  virtual TypeUsagesEtendusCertificat UsagesEtendus() = 0;
  virtual bool PossedeClePrivee() = 0;
  virtual TypeUsagesCleCertificat UsagesCle() = 0;
  // Milliseconds since 1601-01-01 UTC.
  virtual int64_t DebutValidite() = 0;
  virtual int64_t FinValidite() = 0;
  // BCRYPT_MD5/SHA1/SHA256_ALG_HANDLE; any other raises "Fonctionnalité non implémentée".
  virtual TBytes Empreinte(uint64_t APseudoHandle) = 0;
  virtual String NomConvivial() = 0;
  virtual std::vector<String> NomsDns() = 0;
  virtual TBytes IdentifiantCleSujet() = 0;
  virtual TBytes IdentifiantCleAutorite() = 0;
  virtual String UrlEmetteur() = 0;
  // The certificate itself. Without ADetacher a second object over it (the certificate keeps
  // its own); with ADetacher the certificate's own, which it forgets: it is then unusable.
  virtual std::unique_ptr<TCertificatX509> Contexte(bool ADetacher) = 0;
  // A property as bytes (the friendly name as UTF-16 with its final zero, the fingerprints);
  // empty when absent.
  virtual TBytes Propriete(uint32_t AId) = 0;
  // Gives the private-key file the owner, group and mode the SDDL text stands for.
  virtual void DefinirDroitsClePrivee(StringView ASddl) = 0;
  // PKCS#1 v1.5 signature of the data's digest, big-endian.
  virtual TBytes Signer(const TBytes& AData, uint64_t APseudoHandleHachage) = 0;
  // ASignature: the document (UTF-8), replaced by the signed document (an enveloped signature
  // with the certificate in its KeyInfo). The methods are the algorithms' URIs.
  virtual void SignerXml(TBytes& ASignature, StringView AMethodeSignature, StringView ACanonicalisation) = 0;
  // Raises EExceptionChiffrement when the signature does not verify.
  virtual void VerifierSignature(const TBytes& AData, const TBytes& ASignature, uint64_t APseudoHandleHachage) = 0;
  // APadding: the OAEP parameters (AFlagsCng BCRYPT_PAD_OAEP) or null.
  virtual TBytes ChiffrerAvecClePublique(const void* AData, size_t ATaille, const TypeRemplissageOaep* APadding,
                                         uint32_t AFlagsCng, uint32_t AFlagsCapi) = 0;
  virtual bool TryDechiffrerAvecClePrivee(const void* AData, size_t ATaille, const TypeRemplissageOaep* APadding,
                                          uint32_t AFlagsCng, uint32_t AFlagsCapi, TBytes& AClair) = 0;
  // ANumeroSerie: little-endian bytes, the high zero bytes may be left out.
  virtual bool EstEmisPar(StringView AEmetteur, const TBytes& ANumeroSerie) = 0;
  virtual Ref<ICertificat> Dupliquer() = 0;
  virtual bool EstValideA(int64_t AInstant) = 0;
  virtual void VerifierValidite() = 0;
  virtual void VerifierClePrivee() = 0;
};

// Where the certificate of a store keeps what is not in its encoding.
struct TypeEmplacementCertificat {
  String FichierCle;  // its private key (PKCS#8 PEM); empty when it has none
  std::map<uint32_t, TBytes> Proprietes;
};

class TCertificat : public TObjetInterfacable, public ICertificat {
  ORV_CLASSE(TCertificat, TObjetInterfacable, ICertificat)
public:
  explicit TCertificat(std::unique_ptr<TCertificatX509> AContexte, TypeEmplacementCertificat AEmplacement = {});
  ~TCertificat() override;

  String NomEmetteur(uint32_t AFormat) override;
  String NomSujet(uint32_t AFormat) override;
  TypeUsagesEtendusCertificat UsagesEtendus() override;
  bool PossedeClePrivee() override;
  TypeUsagesCleCertificat UsagesCle() override;
  int64_t DebutValidite() override;
  int64_t FinValidite() override;
  TBytes Empreinte(uint64_t APseudoHandle) override;
  String NomConvivial() override;
  std::vector<String> NomsDns() override;
  TBytes IdentifiantCleSujet() override;
  TBytes IdentifiantCleAutorite() override;
  String UrlEmetteur() override;
  std::unique_ptr<TCertificatX509> Contexte(bool ADetacher) override;
  TBytes Propriete(uint32_t AId) override;
  void DefinirDroitsClePrivee(StringView ASddl) override;
  TBytes Signer(const TBytes& AData, uint64_t APseudoHandleHachage) override;
  void SignerXml(TBytes& ASignature, StringView AMethodeSignature, StringView ACanonicalisation) override;
  void VerifierSignature(const TBytes& AData, const TBytes& ASignature, uint64_t APseudoHandleHachage) override;
  TBytes ChiffrerAvecClePublique(const void* AData, size_t ATaille, const TypeRemplissageOaep* APadding,
                                 uint32_t AFlagsCng, uint32_t AFlagsCapi) override;
  bool TryDechiffrerAvecClePrivee(const void* AData, size_t ATaille, const TypeRemplissageOaep* APadding,
                                  uint32_t AFlagsCng, uint32_t AFlagsCapi, TBytes& AClair) override;
  bool EstEmisPar(StringView AEmetteur, const TBytes& ANumeroSerie) override;
  Ref<ICertificat> Dupliquer() override;
  bool EstValideA(int64_t AInstant) override;
  void VerifierValidite() override;
  void VerifierClePrivee() override;

  // Where the certificate lives in its store (empty for one loaded from bytes).
  const TypeEmplacementCertificat& Emplacement() const { return FEmplacement; }

private:
  TCertificatX509& X509();
  // Loads the private key from its file the first time; whether there is one.
  bool ChargerClePrivee();

  std::unique_ptr<TCertificatX509> FContexte;
  TypeEmplacementCertificat FEmplacement;
  bool FCleChargee = false;
  bool FNomsDnsCalcules = false;
  std::vector<String> FNomsDns;
  bool FIdentifiantCleSujetCalcule = false;
  TBytes FIdentifiantCleSujet;
  bool FIdentifiantCleAutoriteCalcule = false;
  TBytes FIdentifiantCleAutorite;
  bool FUrlEmetteurCalculee = false;
  String FUrlEmetteur;
};

// From encoded bytes (DER, PEM, PKCS#7); raises "Impossible de charger le certificat…" otherwise.
Ref<ICertificat> ChargerCertificat(const TBytes& AOctets);
// Every certificate of a certificate file (PEM with several, DER, PKCS#7, PKCS#12 opened with
// AMotDePasse, whose private key goes with its certificate). Reads outside input: a file of at
// most kTailleFichierCertificatsMax bytes and kNombreCertificatsFichierMax certificates. A file
// too large, damaged, without certificate, or a wrong pass phrase raises a French text that names
// the file, never the pass phrase; nothing is returned then.
inline constexpr int64_t kTailleFichierCertificatsMax = int64_t{4} << 20;
inline constexpr size_t kNombreCertificatsFichierMax = 1000;
inline constexpr StringView RS_FichierCertificatsTropGrand =
    u"Le fichier « %s » est trop grand pour être un fichier de certificats.";
inline constexpr StringView RS_FichierSansCertificat = u"Le fichier « %s » ne contient aucun certificat lisible.";
inline constexpr StringView RS_MotDePasseFichierCertificatsIncorrect =
    u"Le mot de passe du fichier « %s » est incorrect.";
inline constexpr StringView RS_TropDeCertificatsDansFichier = u"Le fichier « %s » contient plus de %d certificats.";
std::vector<Ref<ICertificat>> LireCertificatsFichier(const String& AFichier, StringView AMotDePasse);
// The same over the file's bytes, AFichier naming it in the messages.
std::vector<Ref<ICertificat>> LireCertificatsOctets(const TBytes& AOctets, StringView AMotDePasse, StringView AFichier);
// Wraps a certificate, over a second object when ADupliquer.
Ref<ICertificat> CreerCertificat(std::unique_ptr<TCertificatX509> AContexte, bool ADupliquer);
Ref<ICertificat> CreerCertificat(const TCertificatX509& AContexte);
// The DER encoding of a name written as text (AType a form of NomX500.h) and the reverse; the
// internal-error text for a text or bytes that are not a name. AEncodage: X509_ASN_ENCODING (1),
// the only one.
constexpr uint32_t X509_ASN_ENCODING = 1;
TBytes EncoderNom(uint32_t AEncodage, StringView ATexte, uint32_t AType);
String NomEnTexte(uint32_t AEncodage, const TBytes& ANom, uint32_t AType);

// The serial number as the console passes it around: little-endian, from the big-endian bytes
// of the certificate.
TBytes NumeroSerieLittleEndian(const TCertificatX509& ACertificat);
// Whether AGiven, zero-padded at its end to the serial's length, equals the serial (false when
// longer).
bool NumeroSerieCorrespond(const TBytes& ASerie, const TBytes& ADonne);

}  // namespace orv
