/*
 * Checks how a port typed as a number or service name is read and classified, and how a port is
 * then accepted, accepted with a warning, or refused with a message. The text check joins both
 * halves: it reads the port first, then applies the same rules to the number found.
 */
#include "comm/channels/Ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

TEST(Ports, ReadingATypedPort) {
  struct Cas {
    StringView texte;
    TypeNaturePort nature;
    uint16_t port;
  };
  // The limits fall at 1023/1024 and 49152. Empty text counts as zero, while a negative or too
  // large number is invalid and gives port 0.
  const Cas cas[] = {
      {u"", npZero, 0},
      {u"0", npZero, 0},
      {u"70000", npNumeroInvalide, 0},
      {u"99999999999999999999", npNumeroInvalide, 0},
      {u"-1", npNumeroInvalide, 0},
      {u"80", npReserve, 80},
      {u"1023", npReserve, 1023},
      {u"1024", npEnregistre, 1024},
      {u"21200", npEnregistre, 21200},
      {u"49152", npDynamique, 49152},
      {u"50000", npDynamique, 50000},
      {u"65535", npDynamique, 65535},
      {u"smtp", npReserve, 25},
      {u"service-inconnu-orvalis", npServiceInconnu, 0},
  };
  for (const Cas& c : cas) {
    // Starts at 1 so that a failed reading is seen to write 0.
    uint16_t port = 1;
    EXPECT_EQ(LirePort(c.texte, port), c.nature) << UTF8Encode(c.texte);
    EXPECT_EQ(port, c.port) << UTF8Encode(c.texte);
  }
  EXPECT_EQ(PortDeTexte(u"smtp"), 25);
  // Where LirePort returns a nature, PortDeTexte throws for an unusable port.
  try {
    PortDeTexte(u"0");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"0 n'est pas un numéro de port valide.");
  }
  EXPECT_EQ(TexteDePort(0), u"");
  EXPECT_EQ(TexteDePort(443), u"443");
}

TEST(Ports, Checks) {
  const String reserve =
      u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
      u"d'autres applications.";
  const std::vector<uint16_t> interdits{21200, 21201};
  struct Cas {
    uint16_t port;
    bool sansAvertissement;
    std::vector<uint16_t> interdits;
    bool valide;
    String message;
  };
  // The forbidden list comes before the warning: port 80 with {80} is refused. A reserved port
  // stays valid with a message, so a message alone does not mean refusal.
  const Cas cas[] = {
      {80, false, {}, true, reserve},
      {80, true, {}, true, u""},
      {8080, false, {}, true, u""},
      {0, false, {}, false, u"0 n'est pas un numéro de port valide."},
      {21200, true, interdits, false, u"Le port 21200 n'est pas autorisé dans ce contexte"},
      {80, false, {80}, false, u"Le port 80 n'est pas autorisé dans ce contexte"},
      {21202, false, interdits, true, u""},
  };
  for (const Cas& c : cas) {
    // The initial text shows that a port without remarks clears the message.
    String message = u"avant";
    EXPECT_EQ(VerifierPort(c.port, c.sansAvertissement, c.interdits, message), c.valide) << c.port;
    EXPECT_EQ(message, c.message) << c.port;
  }

  struct CasTexte {
    StringView texte;
    bool valide;
    uint16_t port;
    String message;
  };
  // A forbidden port is still returned, here 21201, whereas text that gives no port returns 0.
  const CasTexte casTextes[] = {
      {u"smtp", true, 25, u"25 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
                          u"compatibilité avec d'autres applications."},
      {u"21201", false, 21201, u"Le port 21201 n'est pas autorisé dans ce contexte"},
      {u"70000", false, 0, u"70000 n'est pas un numéro de port valide."},
      {u"inconnu", false, 0, u"Impossible de trouver le service inconnu. Vérifier l'orthographe ou définir le service."},
      {u"", false, 0, u"0 n'est pas un numéro de port valide."},
  };
  for (const CasTexte& c : casTextes) {
    uint16_t port = 1;
    String message;
    EXPECT_EQ(VerifierTextePort(c.texte, false, interdits, port, message), c.valide) << UTF8Encode(c.texte);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
}  // namespace orv
