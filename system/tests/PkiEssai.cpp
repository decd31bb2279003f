/*
 * Makes a small set of throwaway certificates by running the openssl tool in a temporary folder,
 * and runs openssl s_server processes for the TLS tests to connect to. The certificates come out
 * of one chain of calls, in which an issuer has to exist before anything it signs; the result of
 * the whole chain is a single flag, and tests then fetch each certificate by its base name. The
 * folder is shared by the openssl runs and lives as long as the one instance. A server is started
 * by its constructor, which polls the port until a connection succeeds, and is stopped and reaped
 * by its destructor.
 */
#include "system/tests/PkiEssai.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "tests/support/ProgrammeExterne.h"

extern char** environ;

namespace orv::test {

namespace {

// Each extension section is chosen by name through the -extensions argument, so renaming one here
// breaks the matching call below. The [ca] section and the two it leads to are read only by the
// "openssl ca" run that makes the expired certificate. Its policy demands a common name and
// nothing else, which is why "/CN=localhost" is enough there.
constexpr const char* kConfiguration = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = inutilise
[racine]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[intermediaire]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[serveur]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth,clientAuth
subjectAltName = DNS:localhost,IP:127.0.0.1,email:serveur@kerbel.essai,DNS:serveur.essai
authorityInfoAccess = OCSP;URI:http://ocsp.essai/,caIssuers;URI:http://pki.essai/racine.crt
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[client]
basicConstraints = CA:FALSE
extendedKeyUsage = clientAuth
subjectAltName = DNS:localhost
[courriel]
subjectAltName = email:courriel@kerbel.essai
[ca]
default_ca = ca_essai
[ca_essai]
database = index.txt
new_certs_dir = .
serial = serie.txt
default_md = sha256
policy = politique
unique_subject = no
[politique]
commonName = supplied
)";

// Runs in ADossier because the arguments name their files relatively (pki.cnf, racine.key). The
// list is taken by value so that "openssl" can be put in front; the subcommand, such as "req", is
// then at index 1, which the failure message prints. The list must therefore hold at least the
// subcommand.
bool Openssl(const std::filesystem::path& ADossier, std::vector<std::string> AArguments) {
  AArguments.insert(AArguments.begin(), "openssl");
  std::string sortie;
  if (Executer(AArguments, &sortie, ADossier) == 0) return true;
  std::cerr << "openssl " << AArguments[1] << " failed: " << sortie << "\n";
  return false;
}

// A single req -x509 run makes both the key and its self-signed certificate. -nodes leaves the key
// unencrypted, so that later signing runs never stop to ask for a passphrase.
bool Racine(const std::filesystem::path& AD, const std::string& ANom, const std::string& ASujet) {
  return Openssl(AD, {"req", "-x509", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", ANom + ".key", "-out",
                      ANom + ".pem", "-days", "3650", "-subj", ASujet, "-config", "pki.cnf", "-extensions", "racine"});
}

// Works in two runs: req makes the key and a signing request, then x509 signs that request with
// the files of ACa, which must already be in the folder. The extensions are given at signing,
// since the request carries none.
bool Emis(const std::filesystem::path& AD, const std::string& ANom, const std::string& ASujet, const std::string& ACa,
          const std::string& ASerie, const std::string& AExtensions) {
  return Openssl(AD, {"req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", ANom + ".key", "-out", ANom + ".csr",
                      "-subj", ASujet, "-config", "pki.cnf"}) &&
         Openssl(AD,
                 {"x509", "-req", "-in", ANom + ".csr", "-CA", ACa + ".pem", "-CAkey", ACa + ".key", "-set_serial",
                  ASerie, "-days", "365", "-out", ANom + ".pem", "-extfile", "pki.cnf", "-extensions", AExtensions});
}

}  // namespace

const PkiEssai& PkiEssai::Get() {
  // A function-local static is built once, on the first call, even with several threads, and
  // destroyed at program exit, when the folder goes too. A failed creation is not tried again:
  // Prete stays false for the whole run.
  static const PkiEssai pki;
  return pki;
}

PkiEssai::PkiEssai() {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char modele[] = "/tmp/orv-pki-XXXXXX";
  FDossier = ::mkdtemp(modele);
  const auto d = FDossier;
  std::ofstream(d / "pki.cnf") << kConfiguration;
  // openssl ca wants its database file to exist, even empty; opening the stream is enough to
  // create it.
  std::ofstream(d / "index.txt");
  std::ofstream(d / "serie.txt") << "1000\n";
  // The && chain stops at the first failure, so the flag is true only when every file was made.
  // Order matters: racine comes before serveur, intermediaire before feuille, autre before
  // etranger. The expired certificate goes through "openssl ca" because that command takes
  // explicit dates (1 January 2020 to 1 January 2021), whereas -days counts from the present.
  FPrete = Racine(d, "racine", "/C=FR/O=Kerbel/CN=Essai Racine") &&
           Emis(d, "serveur", "/C=FR/O=Kerbel/CN=localhost", "racine", "0x8ABC", "serveur") &&
           Emis(d, "intermediaire", "/C=FR/O=Kerbel/CN=Essai Intermediaire", "racine", "2", "intermediaire") &&
           Emis(d, "feuille", "/C=FR/O=Kerbel/CN=feuille.essai", "intermediaire", "3", "serveur") &&
           Emis(d, "client", "/C=FR/O=Kerbel/CN=Client Essai", "racine", "5", "client") &&
           Racine(d, "autre", "/CN=Autre Racine") &&
           Emis(d, "etranger", "/CN=localhost", "autre", "4", "serveur") &&
           Openssl(d, {"req", "-x509", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", "courriel.key", "-out",
                       "courriel.pem", "-days", "30", "-subj", "/CN=Courriel", "-config", "pki.cnf", "-extensions",
                       "courriel"}) &&
           Openssl(d, {"req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", "expire.key", "-out", "expire.csr",
                       "-subj", "/CN=localhost", "-config", "pki.cnf"}) &&
           Openssl(d, {"ca", "-batch", "-notext", "-config", "pki.cnf", "-keyfile", "racine.key", "-cert",
                       "racine.pem", "-in", "expire.csr", "-out", "expire.pem", "-startdate", "20200101000000Z",
                       "-enddate", "20210101000000Z", "-extensions", "serveur"});
}

PkiEssai::~PkiEssai() {
  std::error_code erreur;
  // The overload with an error code does not throw on a failed removal, which a destructor must
  // not let escape.
  std::filesystem::remove_all(FDossier, erreur);
}

Ref<ICertificat> PkiEssai::Certificat(const std::string& ANom) const {
  std::ifstream f(Pem(ANom), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string pem((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return ChargerCertificat(TBytes(pem.begin(), pem.end()));
}

// Loads the certificate alone first, then builds a second object from its context and a location
// that names the key file.
Ref<ICertificat> PkiEssai::AvecCle(const std::string& ANom) const {
  TypeEmplacementCertificat emplacement;
  emplacement.FichierCle = UTF8ToString(Cle(ANom));
  return Creer<TCertificat>(Certificat(ANom)->Contexte(true), std::move(emplacement));
}

// Points both stores into this test's folder through environment variables. FEnvironnement is
// declared after FDossier, so it is destroyed first, while the folder still exists.
MagasinsEssai::MagasinsEssai() {
  FEnvironnement.Definir("ORV_CERTIFICATS_MACHINE", Machine().string());
  FEnvironnement.Definir("ORV_CERTIFICATS_UTILISATEUR", Utilisateur().string());
}

// ---------------------------------------------------------------------------------------------

ServeurOpensslEssai::ServeurOpensslEssai(const std::vector<std::string>& AOptions) {
  FPort = test::PortTcpLibre();
  // -www: it answers a request with a page and never reads its standard input, whose end would
  // stop it.
  std::vector<std::string> arguments{"openssl", "s_server", "-www", "-accept", "127.0.0.1:" + std::to_string(FPort)};
  arguments.insert(arguments.end(), AOptions.begin(), AOptions.end());
  // The pointers refer to the strings held in arguments, so that vector must not change until the
  // spawn is done. The closing null is what ends the list for posix_spawnp.
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // FPid is set only on success. Otherwise it stays at -1, the waiting loop is skipped and the
  // destructor has nothing to stop.
  if (posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ) == 0) FPid = pid;
  posix_spawn_file_actions_destroy(&actions);
  // Ready once it accepts a connection.
  for (int essai = 0; essai < 100 && FPid > 0; ++essai) {
    // At most 100 tries, 50 ms apart, so about five seconds. If none succeeds the constructor
    // still returns, and the caller learns it when Connecter gives -1.
    const int s = Connecter();
    if (s >= 0) {
      ::close(s);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

ServeurOpensslEssai::~ServeurOpensslEssai() {
  // This guard matters: kill with -1 would signal every process the user may signal, and with 0
  // the whole process group.
  if (FPid <= 0) return;
  ::kill(FPid, SIGTERM);
  int etat = 0;
  ::waitpid(FPid, &etat, 0);
}

// Opens a new connection on each call; the caller owns the descriptor and has to close it.
// SOCK_CLOEXEC keeps it from leaking into programs started meanwhile. If socket fails, connect
// fails on -1 as well and the result is again -1.
int ServeurOpensslEssai::Connecter() const {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ::sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(FPort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
  ::close(s);
  return -1;
}

}  // namespace orv::test
