// Certificate stores ("MY", "ROOT", "CA"…) of the machine and of the user, kept as folders: each
// certificate is "<SHA-1 in upper-case hexadecimal>.pem", its private key "<SHA-1>.key" (PKCS#8,
// readable by its owner only) and its properties (friendly name) "<SHA-1>.prop". Every file is
// rewritten whole through a temporary file, so that a store never holds half a certificate. The
// TLS contexts, the HTTP server configuration and the certificate screens use them.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "system/crypto/Certificat.h"

namespace orv {

inline constexpr StringView RS_EchecAjoutCertificat =
    u"Échec de l'ajout d'un certificat dans un magasin de certificats [0x%0:.8x] : %1:s";
inline constexpr StringView RS_EchecSuppressionCertificat =
    u"Échec de la suppression d'un certificat d'un magasin de certificats [0x%0:.8x] : %1:s";
inline constexpr StringView RS_OuvertureMagasinImpossible =
    u"Impossible d'ouvrir le magasin de certificats \"%0:s\" [0x%1:.8x] : %2:s";

// The folders that hold the stores: the machine's "/etc/kerbel/certs" and the user's
// "$XDG_DATA_HOME/kerbel/certs" ("~/.local/share/kerbel/certs" without it); the variables
// ORV_CERTIFICATS_MACHINE and ORV_CERTIFICATS_UTILISATEUR put them elsewhere (tests).
String RacineMagasinsCertificats(bool AMachine);

class IMagasinCertificats : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4E9D3B7A-2C61-4F0B-8E35-91A6D0C7B2F4}");
  // The store's folder.
  virtual String Handle() = 0;
  // Every certificate, in the order of their file names; a file that holds no certificate is
  // passed over.
  virtual std::vector<Ref<ICertificat>> Lister() = 0;
  // Adds or replaces; the copy in the store is returned. With ASddlClePrivee, the copy's key file
  // gets the rights it stands for.
  virtual Ref<ICertificat> Ajouter(const Ref<ICertificat>& ACertificat, StringView ASddlClePrivee) = 0;
  // Removes it (and its key and properties); the certificate object is spent.
  virtual void Supprimer(const Ref<ICertificat>& ACertificat) = 0;
  // 16 bytes: MD5, 20: SHA-1, 32: SHA-256; other lengths raise "La valeur de hachage n'a pas la
  // taille attendue". Nil when none.
  virtual Ref<ICertificat> ChercherParEmpreinte(const TBytes& AEmpreinte) = 0;
  // The first whose subject holds the text (case ignored); nil when none.
  virtual Ref<ICertificat> ChercherParSujet(StringView ATexte) = 0;
  // By issuer (its text) and serial number (little-endian, high zero bytes may be left out): the
  // text in its order first, then reversed. Nil when none.
  virtual Ref<ICertificat> ChercherParEmetteurEtNumeroSerie(StringView AEmetteur, const TBytes& ANumeroSerie) = 0;
};

class TMagasinCertificats : public TObjetInterfacable, public IMagasinCertificats {
  ORV_CLASSE(TMagasinCertificats, TObjetInterfacable, IMagasinCertificats)
public:
  // The folder must exist.
  explicit TMagasinCertificats(String ADossier);

  String Handle() override { return FDossier; }
  std::vector<Ref<ICertificat>> Lister() override;
  Ref<ICertificat> Ajouter(const Ref<ICertificat>& ACertificat, StringView ASddlClePrivee) override;
  void Supprimer(const Ref<ICertificat>& ACertificat) override;
  Ref<ICertificat> ChercherParEmpreinte(const TBytes& AEmpreinte) override;
  Ref<ICertificat> ChercherParSujet(StringView ATexte) override;
  Ref<ICertificat> ChercherParEmetteurEtNumeroSerie(StringView AEmetteur, const TBytes& ANumeroSerie) override;

private:
  String Chemin(const String& ANomBase, StringView AExtension) const;
  Ref<ICertificat> Charger(const String& ANomBase);

  String FDossier;
};

// Opens the store ANom of the machine (AMachine) or of the user, its folder made when missing.
// A name that is not a plain folder name, or a folder that cannot be made, raises "Impossible
// d'ouvrir le magasin de certificats…".
Ref<IMagasinCertificats> OuvrirMagasinSysteme(StringView ANom, bool AMachine);

// The certificates of a store when it exists, without making it (trust lists).
std::vector<Ref<ICertificat>> CertificatsDuMagasin(StringView ANom, bool AMachine);

// The properties file: one line per property, "<decimal identifier> <hexadecimal bytes>".
// Reading it is bounded (at most 64 properties of 64 KiB each) and passes malformed lines over.
std::map<uint32_t, TBytes> LireProprietesCertificat(std::string_view ATexte);
std::string EcrireProprietesCertificat(const std::map<uint32_t, TBytes>& AProprietes);

}  // namespace orv
