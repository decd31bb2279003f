/*
 * Starts the HTTP peers and proxies of the tests as child processes on the loopback address. The
 * Python peer prints its port on its first line, while squid and tinyproxy are given a free port
 * in a configuration file written to a temporary folder and are then awaited until that port
 * accepts. FPort is set last, so it stays 0 whenever a step before it failed.
 */
#include "system/tests/ProxysEssai.h"
#include "tests/support/CheminsEssai.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace orv::test {

String AdresseBoucleLocale(int APort) { return UTF8ToString("127.0.0.1:" + std::to_string(APort)); }

PairHttpEssai::PairHttpEssai(const std::string& AMode)
    : FProcessus({"/usr/bin/python3", test::CheminDonneesEssai("/tests/fixtures/pair_http.py"), AMode}) {
  const std::string ligne = FProcessus.LireLigne(20000);  // python3 starts slowly on a loaded machine
  // Only a line that begins with "PORT " counts: "PORT 40123" gives 40123. Anything else leaves
  // the port at 0.
  if (ligne.rfind("PORT ", 0) == 0) FPort = std::stoi(ligne.substr(5));
}

SquidEssai::SquidEssai(bool AJournalAcces) {
  if (!CommandeDisponible("squid")) return;
  // squid run by root works as its own user: the folder is open to it.
  std::filesystem::permissions(FDossier.Chemin(), std::filesystem::perms::all);
  const std::string dossier = FDossier.Chemin().string();
  std::string hachage;
  // The hash comes with a line end, which has to go before it is written as a "user:hash" line for
  // the authentication helper.
  if (Executer({"openssl", "passwd", "-apr1", "secret"}, &hachage) != 0) return;
  while (!hachage.empty() && (hachage.back() == '\n' || hachage.back() == '\r')) hachage.pop_back();
  std::ofstream(dossier + "/passwd") << "essai:" << hachage << "\n";
  const int port = PortTcpLibre();
  // This must be the file that Journal reads.
  const std::string journal = AJournalAcces ? "stdio:" + dossier + "/access.log squid" : "none";
  // Squid applies the first http_access rule that matches, so the allow line has to precede the
  // general denial, and the acl has to be defined before it. With caching denied, each request
  // goes through to its destination.
  std::ofstream(dossier + "/squid.conf") << "http_port 127.0.0.1:" << port << "\nvisible_hostname essai\npid_filename "
                                         << dossier << "/squid.pid\ncache_log " << dossier << "/cache.log\naccess_log "
                                         << journal << "\ncache deny all\n"
                                         << "coredump_dir " << dossier
                                         << "\nnetdb_filename none\nshutdown_lifetime 0 seconds\n"
                                         << "auth_param basic program /usr/lib/squid/basic_ncsa_auth " << dossier
                                         << "/passwd\n"
                                         << "auth_param basic realm essai\nacl authentifies proxy_auth REQUIRED\n"
                                         << "http_access allow authentifies\nhttp_access deny all\n";
  // -N keeps squid in the foreground, so the process held here is the one serving and stopping it
  // stops the proxy.
  FProcessus =
      std::make_unique<ProcessusExterne>(std::vector<std::string>{"squid", "-N", "-f", dossier + "/squid.conf"});
  if (AttendrePortTcp(port)) FPort = port;
}

// Reads what the log holds at the moment of the call; without an access log the file is missing
// and the text is empty.
std::string SquidEssai::Journal() const {
  std::ifstream f(FDossier.Chemin() / "access.log");
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TinyproxyEssai::TinyproxyEssai(int AConnectPort) {
  if (!CommandeDisponible("tinyproxy")) return;
  std::filesystem::permissions(FDossier.Chemin(), std::filesystem::perms::all);
  const std::string dossier = FDossier.Chemin().string();
  const int port = PortTcpLibre();
  {
    // The inner scope closes the stream, so that the configuration is fully on disk before
    // tinyproxy reads it.
    std::ofstream conf(dossier + "/tinyproxy.conf");
    conf << "Port " << port << "\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\nMaxClients 20\nLogLevel Critical\n";
    if (AConnectPort != 0) conf << "ConnectPort " << AConnectPort << "\n";
  }
  // -d keeps tinyproxy in the foreground, under the control of this object.
  FProcessus = std::make_unique<ProcessusExterne>(
      std::vector<std::string>{"tinyproxy", "-d", "-c", dossier + "/tinyproxy.conf"});
  if (AttendrePortTcp(port)) FPort = port;
}

}  // namespace orv::test
