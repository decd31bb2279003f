/*
 * Works out the host name and DNS domain from up to three sources, each asked only when those
 * before it gave no domain. The canonical name comes from the resolver, so a call may wait for the
 * network. Only a failure to read the host name is reported; a lookup or a file that yields
 * nothing just leaves the domain empty.
 */
#include "platform/win/Poste.h"

#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

namespace orv {

namespace {

std::string SansPointFinal(std::string ANom) {
  while (!ANom.empty() && ANom.back() == '.') ANom.pop_back();
  return ANom;
}

// The rest of the canonical name of the host when its first label is the host itself.
std::string DomaineNomCanonique(const std::string& AHote) {
  addrinfo indications{};
  indications.ai_flags = AI_CANONNAME;
  indications.ai_socktype = SOCK_STREAM;
  addrinfo* resultats = nullptr;
  if (::getaddrinfo(AHote.c_str(), nullptr, &indications, &resultats) != 0) return {};
  std::string domaine;
  if (resultats && resultats->ai_canonname) {
    const std::string canonique = SansPointFinal(resultats->ai_canonname);
    // The length is tested first so that the index stays in range and something follows the dot.
    // For the host "srv1", "SRV1.example.org" gives "example.org", while "srv10.example.org" fails
    // on the dot.
    if (canonique.size() > AHote.size() + 1 && canonique[AHote.size()] == '.' &&
        ::strncasecmp(canonique.c_str(), AHote.c_str(), AHote.size()) == 0)
      domaine = canonique.substr(AHote.size() + 1);
  }
  ::freeaddrinfo(resultats);
  return domaine;
}

}  // namespace

std::string DomaineConfigurationResolveur(const std::string& AContenu) {
  std::istringstream lignes(AContenu);
  std::string ligne, domaine;
  while (std::getline(lignes, ligne)) {
    std::istringstream mots(ligne);
    std::string mot, valeur;
    if (!(mots >> mot) || (mot != "domain" && mot != "search")) continue;
    // A keyword followed by nothing or by a remark keeps the domain of an earlier line.
    if (mots >> valeur && valeur[0] != '#' && valeur[0] != ';') domaine = SansPointFinal(valeur);
  }
  return domaine;
}

int LireParametresReseauPoste(String& AHote, String& ADomaine) {
  AHote.clear();
  ADomaine.clear();
  // gethostname may leave a cut name without its end mark; the last byte, kept out of its reach,
  // stays zero.
  char tampon[256] = {};
  if (::gethostname(tampon, sizeof tampon - 1) != 0) return errno;
  std::string hote = SansPointFinal(tampon);
  std::string domaine;
  if (const auto point = hote.find('.'); point != std::string::npos) {
    domaine = hote.substr(point + 1);
    hote.resize(point);
  }
  if (domaine.empty() && !hote.empty()) domaine = DomaineNomCanonique(hote);
  if (domaine.empty()) {
    std::ifstream configuration("/etc/resolv.conf");
    std::ostringstream contenu;
    contenu << configuration.rdbuf();
    domaine = DomaineConfigurationResolveur(contenu.str());
  }
  AHote = UTF8ToString(hote);
  ADomaine = UTF8ToString(domaine);
  return 0;
}

String NomDnsCompletPoste() {
  String hote, domaine;
  if (LireParametresReseauPoste(hote, domaine) != 0) return {};
  return domaine.empty() ? hote : hote + u'.' + domaine;
}

}  // namespace orv
