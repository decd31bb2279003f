// The loopback peers of the HTTP tests: the Python peers of fixtures/pair_http.py (an origin, a
// proxy), squid asking Basic authentication (user "essai", password "secret") and tinyproxy letting
// everything through. Each runs in a folder of its own and stops with its object; a port of 0
// says it did not start (the program is missing), and the test skips.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/String.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

// "127.0.0.1:<port>".
String AdresseBoucleLocale(int APort);

// A peer of fixtures/pair_http.py in one of its modes ("origine", "proxy10", ...).
class PairHttpEssai {
public:
  explicit PairHttpEssai(const std::string& AMode);
  int Port() const { return FPort; }
  String Adresse() const { return AdresseBoucleLocale(FPort); }

private:
  ProcessusExterne FProcessus;
  int FPort = 0;
};

class SquidEssai {
public:
  // AJournalAcces: squid keeps its access log (Journal), which tells whether a request carried
  // credentials.
  explicit SquidEssai(bool AJournalAcces = false);
  bool Pret() const { return FPort != 0; }
  int Port() const { return FPort; }
  String Adresse() const { return AdresseBoucleLocale(FPort); }
  std::string Journal() const;

private:
  DossierTemporaire FDossier;
  std::unique_ptr<ProcessusExterne> FProcessus;
  int FPort = 0;
};

class TinyproxyEssai {
public:
  // AConnectPort: the only port it tunnels to (any when 0).
  explicit TinyproxyEssai(int AConnectPort = 0);
  int Port() const { return FPort; }
  String Adresse() const { return AdresseBoucleLocale(FPort); }

private:
  DossierTemporaire FDossier;
  std::unique_ptr<ProcessusExterne> FProcessus;
  int FPort = 0;
};

}  // namespace orv::test
