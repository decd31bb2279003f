// The certificates the certificate and TLS tests work with, made once per test program by the
// openssl tool in a private folder: a root authority, an intermediate one, servers issued by
// each, a server of an unknown authority, an expired one, one whose only alternative name is an
// e-mail address. Also the stores of a test (machine and user roots in a temporary folder) and an
// openssl s_server started on a free loopback port.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "system/crypto/Certificat.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv::test {

class PkiEssai {
public:
  // Made on first use; false (with the reason in the failure output) when openssl failed.
  static const PkiEssai& Get();

  // "<nom>.pem" and "<nom>.key" of: racine, intermediaire, serveur (root, serial 0x8ABC),
  // feuille (intermediate), autre (unknown root), etranger (issued by autre), expire (2020),
  // courriel (self-signed, e-mail only).
  std::string Pem(const std::string& ANom) const { return (FDossier / (ANom + ".pem")).string(); }
  std::string Cle(const std::string& ANom) const { return (FDossier / (ANom + ".key")).string(); }
  const std::filesystem::path& Dossier() const { return FDossier; }
  bool Prete() const { return FPrete; }

  // Without its key / with its key file.
  Ref<ICertificat> Certificat(const std::string& ANom) const;
  Ref<ICertificat> AvecCle(const std::string& ANom) const;

  ~PkiEssai();

private:
  PkiEssai();
  std::filesystem::path FDossier;
  bool FPrete = false;
};

// The machine and user stores of one test, in a temporary folder.
class MagasinsEssai {
public:
  MagasinsEssai();
  std::filesystem::path Machine() const { return FDossier / "machine"; }
  std::filesystem::path Utilisateur() const { return FDossier / "utilisateur"; }

private:
  DossierTemporaire FDossier;
  SurchargeEnvironnement FEnvironnement;
};

// openssl s_server on 127.0.0.1 (a free port), stopped with the object.
class ServeurOpensslEssai {
public:
  explicit ServeurOpensslEssai(const std::vector<std::string>& AOptions);
  ~ServeurOpensslEssai();
  ServeurOpensslEssai(const ServeurOpensslEssai&) = delete;
  ServeurOpensslEssai& operator=(const ServeurOpensslEssai&) = delete;
  int Port() const { return FPort; }
  // A connected socket, or -1.
  int Connecter() const;

private:
  int FPid = -1;
  int FPort = 0;
};

}  // namespace orv::test
