// A private directory server for the tests: slapd started on a free port of the loopback address
// from a configuration written into the test's folder (its database there too), filled beforehand
// with the entries the test gives (LDIF, loaded offline by slapadd), with a test schema (one
// attribute of each kind of value, class "orvEssai") beside the standard ones. With TLS, a
// test authority and the server's certificate for 127.0.0.1 are made by openssl, and the server
// offers StartTLS. Stopped by its process id when the object goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace orv::test {

class ProcessusExterne;

class TAnnuaireEssai {
public:
  static constexpr const char* kRacine = "dc=exemple,dc=fr";
  static constexpr const char* kAdministrateur = "cn=admin,dc=exemple,dc=fr";

  // AEntrees: the LDIF of the entries below the root (the root entry itself is added).
  TAnnuaireEssai(const std::filesystem::path& ADossier, const std::string& AEntrees, bool ATls);
  ~TAnnuaireEssai();
  TAnnuaireEssai(const TAnnuaireEssai&) = delete;
  TAnnuaireEssai& operator=(const TAnnuaireEssai&) = delete;

  // Whether the server listens; why not otherwise.
  bool Pret() const { return FPret; }
  const std::string& Erreur() const { return FErreur; }
  // "ldap://127.0.0.1:<port>".
  std::string Uri() const;
  // The administrator's password, drawn for this server.
  const std::string& MotDePasse() const { return FMotDePasse; }
  // With TLS: the test authority's certificate, and another authority's that signed nothing here.
  std::string FichierAutorite() const;
  std::string FichierAutreAutorite() const;

private:
  bool Preparer(const std::string& AEntrees, bool ATls);
  bool CreerCertificats();

  std::filesystem::path FDossier;
  int FPort = 0;
  std::string FMotDePasse;
  std::string FErreur;
  std::unique_ptr<ProcessusExterne> FServeur;
  bool FPret = false;
};

// The LDIF of ANombre users "uid=u<i>,ou=personnes,..." (inetOrgPerson and the test class: cn
// "<prefix><i>", sn "NOM<i>", givenName, uid, mail, telephoneNumber, orvActif, orvNombre, orvDate),
// preceded by the entry of "ou=personnes". ANombreEnA of them have a cn starting with "a".
std::string LdifUtilisateursEssai(int ANombre, int ANombreEnA = 0);

}  // namespace orv::test
