/*
 * Checks the machine's names, addresses and port holders against what the system itself reports.
 * Expected values come from gethostname, from the binary form of each address and from the link to
 * the running executable, so the tests do not depend on one machine's settings. Fixed tables cover
 * resolver text and address classification.
 */
#include "comm/channels/IdentiteMachine.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "comm/channels/AdressesIp.h"
#include "comm/channels/ExceptionsReseau.h"
#include "platform/win/Poste.h"

namespace orv {
namespace {

// A TCP socket of this process listening on a free loopback port.
class Ecoute {
public:
  // The zeroed address leaves port 0, which asks the system to pick a free one. getsockname then
  // reads back the choice, and ntohs converts it from network byte order.
  Ecoute() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    ::sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t longueur = sizeof adresse;
    EXPECT_EQ(::bind(FSocket, reinterpret_cast<::sockaddr*>(&adresse), sizeof adresse), 0);
    EXPECT_EQ(::listen(FSocket, 1), 0);
    ::getsockname(FSocket, reinterpret_cast<::sockaddr*>(&adresse), &longueur);
    FPort = ntohs(adresse.sin_port);
  }
  // Closing the socket frees the port; ProgramHoldingAPort relies on this when its inner scope
  // ends.
  ~Ecoute() { ::close(FSocket); }
  uint16_t Port() const { return FPort; }

private:
  int FSocket = -1;
  uint16_t FPort = 0;
};

String NotreProgramme() {
  char chemin[4096];
  const ssize_t n = ::readlink("/proc/self/exe", chemin, sizeof chemin);
  // readlink adds no terminating zero, so the length comes from n; a failure (-1) gives an empty
  // string. Without a slash, rfind returns npos, and npos + 1 is 0, which keeps the whole text.
  const std::string programme(chemin, n > 0 ? static_cast<size_t>(n) : 0);
  return UTF8ToString(programme.substr(programme.rfind('/') + 1));
}

TEST(IdentiteMachine, FullNameIsTheHostThenTheDomain) {
  String hote, domaine;
  LireParametresReseau(hote, domaine);
  char nom[256] = {};
  ::gethostname(nom, sizeof nom - 1);
  const std::string systeme = nom;
  // The host name stops at the first dot; when there is none, find returns npos and substr keeps
  // the whole name.
  EXPECT_EQ(UTF8Encode(hote), systeme.substr(0, systeme.find('.')));
  EXPECT_EQ(NomCompletMachine(), domaine.empty() ? hote : hote + u"." + domaine);
  EXPECT_EQ(NomCompletMachine(), NomDnsCompletPoste());
}

TEST(IdentiteMachine, DomainFromTheResolverConfiguration) {
  const std::pair<std::string, std::string> cas[] = {
      {"nameserver 10.0.0.1\n", ""},
      {"domain ecole.fr\nnameserver 10.0.0.1\n", "ecole.fr"},
      {"search lycee.fr ecole.fr\n", "lycee.fr"},
      {"domain ecole.fr.\nsearch lycee.fr\n", "lycee.fr"},  // the last line wins
      {"# domain commentaire.fr\n;search x.fr\n", ""},
  };
  // A search line contributes its first domain only, and lines starting with # or ; count for
  // nothing.
  for (const auto& [contenu, domaine] : cas) EXPECT_EQ(DomaineConfigurationResolveur(contenu), domaine) << contenu;
}

TEST(IdentiteMachine, MachineAddressesAreOwnAndNotLoopback) {
  std::vector<String> textes;
  std::vector<uint32_t> valeurs;
  AdressesMachine(textes);
  AdressesMachine(valeurs);
  // Both overloads must list the same addresses in the same order, as the loop compares them by
  // index. On a machine with loopback only, both are empty, the loop does not run and the expected
  // text is empty.
  ASSERT_EQ(textes.size(), valeurs.size());
  String attendu;
  for (size_t i = 0; i < textes.size(); ++i) {
    TBytes octets;
    ASSERT_TRUE(TexteVersAdresseIp(textes[i], octets));
    EXPECT_EQ(octets.size(), 4u);
    EXPECT_FALSE(EstAdresseBouclage(octets));
    // Comparing memory rather than numbers shows that each integer holds the four octets in
    // network order, whatever the processor's own order.
    EXPECT_EQ(std::memcmp(&valeurs[i], octets.data(), 4), 0);
    EXPECT_TRUE(EstAdresseLocale(textes[i], false));
    attendu += (i ? u", " : u"") + textes[i];
  }
  EXPECT_EQ(TexteAdressesMachine(), attendu);
  EXPECT_TRUE(SontAdressesLocales(textes));
}

TEST(IdentiteMachine, LocalAddresses) {
  struct Cas {
    StringView texte;
    bool siBouclage, locale;
  };
  const Cas cas[] = {
      {u"127.0.0.1", true, true},       {u"127.0.0.1", false, false}, {u"::1", true, true},
      {u"::1", false, false},           {u"198.51.100.77", true, false}, {u"2001:db8::77", true, false},
      {u"pas une adresse", true, false}, {u"", true, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(EstAdresseLocale(c.texte, c.siBouclage), c.locale) << UTF8Encode(c.texte);
  // An empty list counts as local, while a loopback address in a list does not.
  EXPECT_TRUE(SontAdressesLocales({}));
  const String bouclage[] = {u"127.0.0.1"};
  EXPECT_FALSE(SontAdressesLocales(bouclage));
}

TEST(IdentiteMachine, ProgramHoldingAPort) {
  uint16_t portLibre;
  {
    Ecoute ecoute;
    EXPECT_EQ(ApplicationUtilisantPortTcp(ecoute.Port()), NotreProgramme());
    // Built while the socket is listening, because the exception looks up the program holding the
    // port to compose its message.
    const EActivationImpossible e(ecoute.Port());
    EXPECT_EQ(e.Message(), u"Impossible d'activer l'application sur le port TCP " +
                               UTF8ToString(std::to_string(ecoute.Port())) + u" car l'application " +
                               NotreProgramme() + u" utilise ce port.");
    EXPECT_EQ(e.PortNum(), ecoute.Port());
    EXPECT_EQ(e.Texte(), e.Message());
    // Saved before the scope closes the socket. The same port then has no holder, so the lookup
    // gives an empty name and the message takes its second form.
    portLibre = ecoute.Port();
  }
  EXPECT_EQ(ApplicationUtilisantPortTcp(portLibre), u"");
  EXPECT_EQ(EActivationImpossible(portLibre).Message(),
            u"Impossible d'activer l'application sur le port TCP " + UTF8ToString(std::to_string(portLibre)) +
                u". Vérifiez qu'il n'est pas déjà utilisé par une autre application.");
}

}  // namespace
}  // namespace orv
