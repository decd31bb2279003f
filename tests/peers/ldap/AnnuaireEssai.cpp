/*
 * Runs a slapd LDAP server on the loopback address for a test, filled with the entries given in
 * LDIF. The constructor goes through the stages in order: Preparer writes the files and loads the
 * entries, then a free port is chosen and the server is launched on it. A stage that fails leaves
 * its reason in FErreur and ends the sequence without throwing. The destructor stops the server,
 * and LdifUtilisateursEssai makes user entries that fit the test schema.
 */
#include "tests/peers/ldap/AnnuaireEssai.h"

#include <fstream>
#include <random>

#include "tests/support/ProgrammeExterne.h"

namespace orv::test {
namespace {

// The order counts, as slapd reads includes in sequence: inetorgperson and nis use definitions
// from core and cosine.
constexpr const char* kSchemas[] = {"core", "cosine", "inetorgperson", "nis"};

// The test's own attributes: one of each kind of value the import reads.
constexpr const char* kSchemaEssai =
    "attributetype ( 1.3.6.1.4.1.99999.1.1 NAME 'orvActif'\n"
    "  EQUALITY booleanMatch\n"
    "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 SINGLE-VALUE )\n"
    "attributetype ( 1.3.6.1.4.1.99999.1.2 NAME 'orvNombre'\n"
    "  EQUALITY integerMatch\n"
    "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
    "attributetype ( 1.3.6.1.4.1.99999.1.3 NAME 'orvDate'\n"
    "  EQUALITY generalizedTimeMatch\n"
    "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
    "attributetype ( 1.3.6.1.4.1.99999.1.4 NAME 'orvOctets'\n"
    "  EQUALITY octetStringMatch\n"
    "  SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
    "objectclass ( 1.3.6.1.4.1.99999.2.1 NAME 'orvEssai' SUP top AUXILIARY\n"
    "  MAY ( orvActif $ orvNombre $ orvDate $ orvOctets ) )\n";

// A file that cannot be opened leaves the stream failed, so the result is false. Binary mode keeps
// the line ends as given.
bool Ecrire(const std::filesystem::path& AChemin, const std::string& ATexte) {
  std::ofstream fichier(AChemin, std::ios::binary);
  fichier << ATexte;
  return static_cast<bool>(fichier);
}

// Gives "essai-" and 16 random lowercase letters, 22 characters that need no quoting in
// slapd.conf.
std::string Tirer() {
  std::random_device alea;
  std::string texte = "essai-";
  for (int i = 0; i < 16; ++i) texte += static_cast<char>('a' + alea() % 26);
  return texte;
}

}  // namespace

TAnnuaireEssai::TAnnuaireEssai(const std::filesystem::path& ADossier, const std::string& AEntrees, bool ATls)
    : FDossier(ADossier / "annuaire"), FMotDePasse(Tirer()) {
  if (!Preparer(AEntrees, ATls)) return;
  // FPort must be set before the launch, because Uri() builds the listening address from it.
  FPort = PortTcpLibre();
  if (FPort == 0) {
    FErreur = "aucun port libre";
    return;
  }
  // Given -d, even at level 0, slapd stays in the foreground; otherwise it would detach and
  // FServeur would no longer hold the running server.
  FServeur = std::make_unique<ProcessusExterne>(std::vector<std::string>{
      "/usr/sbin/slapd", "-h", Uri() + "/", "-f", (FDossier / "slapd.conf").string(), "-d", "0"});
  // A started process is not enough: the port must answer too. The wait is skipped if the process
  // did not start.
  FPret = FServeur->Demarre() && AttendrePortTcp(FPort, FServeur.get());
  if (!FPret) FErreur = "slapd n'écoute pas";
}

TAnnuaireEssai::~TAnnuaireEssai() {
  // FServeur is null when the constructor stopped before the launch.
  if (FServeur) FServeur->Arreter();
}

// The scheme stays ldap even with certificates, so a client reaches TLS through StartTLS on this
// same port.
std::string TAnnuaireEssai::Uri() const { return "ldap://127.0.0.1:" + std::to_string(FPort); }
std::string TAnnuaireEssai::FichierAutorite() const { return (FDossier / "autorite.pem").string(); }
// This authority signs nothing for the server, so a client that trusts it alone has to reject the
// server's certificate.
std::string TAnnuaireEssai::FichierAutreAutorite() const { return (FDossier / "autre-autorite.pem").string(); }

bool TAnnuaireEssai::CreerCertificats() {
  const std::string d = FDossier.string() + "/";
  // With -nodes the keys are written without a passphrase, which slapd could not be asked for at
  // startup.
  const std::vector<std::string> cle = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  const auto autorite = [&](const std::string& ANom, const std::string& ASujet) {
    std::vector<std::string> commande = {"openssl", "req", "-x509"};
    commande.insert(commande.end(), cle.begin(), cle.end());
    commande.insert(commande.end(), {"-keyout", d + ANom + ".key", "-out", d + ANom + ".pem", "-days", "2", "-subj",
                                     ASujet, "-addext", "basicConstraints=critical,CA:TRUE"});
    return Executer(commande) == 0;
  };
  if (!autorite("autorite", "/CN=Autorite essai") || !autorite("autre-autorite", "/CN=Autre autorite essai"))
    return false;
  std::vector<std::string> demande = {"openssl", "req"};
  demande.insert(demande.end(), cle.begin(), cle.end());
  demande.insert(demande.end(), {"-keyout", d + "serveur.key", "-out", d + "serveur.csr", "-subj", "/CN=127.0.0.1"});
  if (Executer(demande) != 0) return false;
  // Clients compare the address they dialled with subjectAltName, so it is listed there as an IP.
  // It goes through a file because openssl x509 does not copy a request's extensions by default.
  if (!Ecrire(FDossier / "serveur.ext", "subjectAltName=IP:127.0.0.1\n")) return false;
  return Executer({"openssl", "x509", "-req", "-in", d + "serveur.csr", "-CA", d + "autorite.pem", "-CAkey",
                   d + "autorite.key", "-CAcreateserial", "-out", d + "serveur.pem", "-days", "2", "-extfile",
                   d + "serveur.ext"}) == 0;
}

bool TAnnuaireEssai::Preparer(const std::string& AEntrees, bool ATls) {
  std::error_code erreur;
  // Creates FDossier as well, being the parent of "base"; the mdb backend needs its directory to
  // exist already.
  std::filesystem::create_directories(FDossier / "base", erreur);
  if (erreur) {
    FErreur = "dossier: " + erreur.message();
    return false;
  }
  if (ATls && !CreerCertificats()) {
    FErreur = "certificats";
    return false;
  }
  std::string configuration = "modulepath /usr/lib/ldap\nmoduleload back_mdb\n";
  for (const char* schema : kSchemas) configuration += std::string("include /etc/ldap/schema/") + schema + ".schema\n";
  if (!Ecrire(FDossier / "orv-essai.schema", kSchemaEssai)) {
    FErreur = "écriture du schéma";
    return false;
  }
  configuration += "include " + (FDossier / "orv-essai.schema").string() + "\n";
  configuration += "pidfile " + (FDossier / "slapd.pid").string() + "\n";
  if (ATls) {
    configuration += "TLSCACertificateFile " + FichierAutorite() + "\n";
    configuration += "TLSCertificateFile " + (FDossier / "serveur.pem").string() + "\n";
    configuration += "TLSCertificateKeyFile " + (FDossier / "serveur.key").string() + "\n";
  }
  // Without this line slapd returns at most 500 entries for a search, which would cut short the
  // larger directories.
  configuration += "sizelimit unlimited\n";
  // An upper bound for the database map, 1024 x 1024 x 1024 bytes or 1 GiB, not space taken at
  // once.
  configuration += "database mdb\nmaxsize 1073741824\n";
  configuration += std::string("suffix \"") + kRacine + "\"\n";
  configuration += std::string("rootdn \"") + kAdministrateur + "\"\n";
  configuration += "rootpw " + FMotDePasse + "\n";
  configuration += "directory " + (FDossier / "base").string() + "\n";
  configuration += "access to * by * read\n";
  // The suffix entry comes first because a parent must be loaded before its children; AEntrees
  // then hangs its own entries under kRacine.
  const std::string racine =
      std::string("dn: ") + kRacine + "\nobjectClass: dcObject\nobjectClass: organization\no: Exemple\ndc: exemple\n\n";
  if (!Ecrire(FDossier / "slapd.conf", configuration) || !Ecrire(FDossier / "entrees.ldif", racine + AEntrees)) {
    FErreur = "écriture de la configuration";
    return false;
  }
  std::string sortie;
  // slapadd writes the database files directly, so it runs before slapd opens them. Its output
  // becomes the error text.
  if (Executer({"/usr/sbin/slapadd", "-q", "-f", (FDossier / "slapd.conf").string(), "-l",
                (FDossier / "entrees.ldif").string()},
               &sortie) != 0) {
    FErreur = "slapadd: " + sortie;
    return false;
  }
  return true;
}

// The first ANombreEnA users are called alice and the others bernard: 5 and 2 give alice0, alice1,
// bernard2, bernard3 and bernard4. With ANombre at 0 only the container remains.
std::string LdifUtilisateursEssai(int ANombre, int ANombreEnA) {
  std::string ldif = std::string("dn: ou=personnes,") + TAnnuaireEssai::kRacine +
                     "\nobjectClass: organizationalUnit\nou: personnes\n\n";
  for (int i = 0; i < ANombre; ++i) {
    const std::string n = std::to_string(i);
    const std::string cn = (i < ANombreEnA ? "alice" : "bernard") + n;
    ldif += "dn: uid=u" + n + ",ou=personnes," + TAnnuaireEssai::kRacine + "\n";
    ldif += "objectClass: inetOrgPerson\nobjectClass: orvEssai\n";
    ldif += "uid: u" + n + "\ncn: " + cn + "\nsn: NOM" + n + "\ngivenName: Prénom" + n + "\n";
    // Adding i to an eight-digit base keeps the length fixed: user 7 gets 0610000007.
    ldif += "mail: u" + n + "@exemple.fr\ntelephoneNumber: 06" + std::to_string(10000000 + i) + "\n";
    // Even users get TRUE and noon, odd ones FALSE and half past eight, both in UTC as the Z says;
    // user 3 thus has FALSE, 3 and 083000Z. orvOctets is left unset.
    ldif += std::string("orvActif: ") + (i % 2 ? "FALSE" : "TRUE") + "\norvNombre: " + n + "\n";
    ldif += "orvDate: 20260315" + std::string(i % 2 ? "083000Z" : "120000Z") + "\n\n";
  }
  return ldif;
}

}  // namespace orv::test
