// The directory client of the users import from a directory: one connection to an LDAP server
// (bound anonymously or with a simple bind), subtree searches with a filter and a size limit, and
// the server's schema (object classes with their mandatory and optional attributes, the kind of
// value of each attribute). Over the OpenLDAP client library, which no header here shows.
// TLS: "ldaps://" addresses, and StartTLS on "ldap://" whenever the server offers it, always with
// the server's certificate verified; a server that does not offer it is talked to in clear
// (ChiffrementActif tells; the caller may be asked first, see TParametresLdap). The password
// given is sent only to the bind and never kept, logged or put in an error text. Everything read
// from the server is bounded (size of one message, number of entries). One thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

// A failure of the directory: ACode is the library's result code (49 for bad credentials, -1
// when the server cannot be reached...), the text the library's own for it.
class EErreurLdap : public Exception {
public:
  EErreurLdap(int ACode, String AMessage) : Exception(std::move(AMessage)), FCode(ACode) {}
  int FCode;
};

// What a value of an attribute holds, from the syntax the schema gives the attribute.
enum class TypeValeurLdap : uint8_t {
  Chaine,               // text (directory strings, names, telephone numbers, addresses...)
  Booleen,              // "TRUE" / "FALSE"
  Entier,               // a decimal integer
  GrandEntier,          // a 64-bit decimal integer
  ChaineOctets,         // bytes (octet strings, pictures, certificates)
  Temps,                // a generalized or UTC time
  DescripteurSecurite,  // a security descriptor
};

// The kind of values of a syntax given by its OID.
TypeValeurLdap TypeValeurSyntaxeLdap(std::string_view AOidSyntaxe);

// "LDAP://host[:port]/root" (or "LDAPS://", any case) split into the library's URI and the root
// of the search (a DN); false for any other text. Reads outside input.
bool DecouperCheminLdap(std::string_view AChemin, std::string& AUri, std::string& ARacine);

struct TParametresLdap {
  std::string Uri;  // "ldap://host:port" or "ldaps://host:port"
  bool Anonyme = true;
  std::string Login;
  std::string MotDePasse;
  // The certificates of the authorities trusted for the server's; empty: the system's.
  std::string FichierAutorites;
  int DelaiSecondes = 30;
  // Asked before a password would go to a server that enciphers nothing (no "ldaps://", no
  // StartTLS offered); false: no bind, EAbort. Without it the bind goes ahead in clear.
  std::function<bool()> AccepterMotDePasseEnClair;
};

// One entry found: its DN and its attributes, each with its raw values.
struct TEntreeLdap {
  struct Attribut {
    std::string Nom;
    std::vector<std::string> Valeurs;
  };
  std::string Dn;
  std::vector<Attribut> Attributs;
  // The attribute of that name (without regard to case); nil when the entry has none.
  const Attribut* Chercher(std::string_view ANom) const;
};

struct TClasseLdap {
  std::string Nom;
  std::vector<std::string> Superieures;
  std::vector<std::string> Obligatoires;
  std::vector<std::string> Facultatives;
};

// The server's schema: its object classes, and the kind of values of each attribute type.
class TSchemaLdap {
public:
  TSchemaLdap();
  ~TSchemaLdap();
  TSchemaLdap(const TSchemaLdap& AAutre);
  TSchemaLdap(TSchemaLdap&&) noexcept;
  TSchemaLdap& operator=(TSchemaLdap&&) noexcept;

  // Nil when the schema has no class of that name (without regard to case).
  const TClasseLdap* Classe(std::string_view ANom) const;
  // The mandatory (then, with AFacultatives, the optional) attributes of a class and of the
  // classes above it, the class's own first, each once.
  std::vector<std::string> Attributs(std::string_view AClasse, bool AFacultatives) const;
  // Chaine for an attribute the schema does not know.
  TypeValeurLdap TypeAttribut(std::string_view ANom) const;

  // Reads the schema's descriptions as the server writes them (outside input: a description
  // that cannot be read is skipped).
  void AjouterClasse(std::string_view ADescription);
  void AjouterTypeAttribut(std::string_view ADescription);

private:
  struct TDonnees;
  std::unique_ptr<TDonnees> F;
};

class TClientLdap {
public:
  // Connects, sets up TLS and binds; raises EErreurLdap when any of it fails. The password of
  // AParametres is wiped from the copy kept.
  explicit TClientLdap(TParametresLdap AParametres);
  ~TClientLdap();
  TClientLdap(const TClientLdap&) = delete;
  TClientLdap& operator=(const TClientLdap&) = delete;

  // A subtree search from ABase. AAttributs nil: every user attribute. ALimite > 0 asks the
  // server for that many entries at most; a server's "size limit exceeded" ends the entries.
  // Raises EErreurLdap when the search fails.
  std::vector<TEntreeLdap> Chercher(const std::string& ABase, const std::string& AFiltre,
                                    const std::vector<std::string>* AAttributs, int ALimite);
  // The server's schema (read once, then kept).
  const TSchemaLdap& Schema();
  // Whether what is sent to the server is enciphered.
  bool ChiffrementActif() const { return FChiffre; }

  // At most that many entries are read from one search, whatever the limit asked.
  static constexpr int kMaxEntrees = 1'000'000;
  // At most that many bytes make one message of the server.
  static constexpr int64_t kMaxOctetsMessage = 16 * 1024 * 1024;

private:
  struct TConnexion;
  std::unique_ptr<TConnexion> FConnexion;
  std::unique_ptr<TSchemaLdap> FSchema;
  bool FChiffre = false;
};

}  // namespace orv
