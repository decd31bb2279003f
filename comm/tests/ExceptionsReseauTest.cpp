/*
 * Checks that a client-disconnection exception survives serialisation: two are written one after
 * the other, the first is compared byte by byte with a hand-built image, then both are read back
 * and raised again as their own class. One formatter and one stream serve both directions, so the
 * stream must be rewound between writing and reading, and the exceptions come back in the order
 * written.
 */
#include "comm/channels/ExceptionsReseau.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TEST(ExceptionsReseau, ClientDisconnectionTravelsWithItsModeAndTitle) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  EcrireException(f,
                  EExceptionDeconnexionClient(u"Arrêt du serveur", MDA_ArretFonctionServeur, u"Déconnexion"));
  // Mode values without a name pass unchanged.
  EcrireException(f, EExceptionDeconnexionClient(u"", static_cast<TypeModeDeconnexionApplicatif>(7), u""));

  // After the inherited message: the mode byte, then the title.
  const std::string nom = "EEXCEPTIONDECONNEXIONCLIENT", message = "Arrêt du serveur", titre = "Déconnexion";
  // Lengths count UTF-8 bytes, not characters, as 32-bit little-endian integers: the name takes
  // 27, the message 17 for 16 characters and the title 12 for 11. Filling only the low byte works
  // while each text stays under 256 bytes.
  TBytes attendu{static_cast<uint8_t>(nom.size()), 0, 0, 0};
  attendu.insert(attendu.end(), nom.begin(), nom.end());
  attendu.insert(attendu.end(), {static_cast<uint8_t>(message.size()), 0, 0, 0});
  attendu.insert(attendu.end(), message.begin(), message.end());
  attendu.push_back(3);
  attendu.insert(attendu.end(), {static_cast<uint8_t>(titre.size()), 0, 0, 0});
  attendu.insert(attendu.end(), titre.begin(), titre.end());
  const TBytes ecrit = flux.Bytes();
  ASSERT_GE(ecrit.size(), attendu.size());
  // Only the front is compared, since the second exception follows in the stream.
  EXPECT_EQ(TBytes(ecrit.begin(), ecrit.begin() + static_cast<std::ptrdiff_t>(attendu.size())), attendu);

  flux.SetPosition(0);
  test::AttendreException<EExceptionDeconnexionClient>([&] { LireEtRelancerException(f); },
                                                       [](const EExceptionDeconnexionClient& AE) {
                                                         EXPECT_EQ(AE.Message(), u"Arrêt du serveur");
                                                         EXPECT_EQ(AE.ModeDeconnexion(), MDA_ArretFonctionServeur);
                                                         EXPECT_EQ(AE.Titre(), u"Déconnexion");
                                                       });
  test::AttendreException<EExceptionDeconnexionClient>(
      [&] { LireEtRelancerException(f); },
      [](const EExceptionDeconnexionClient& AE) { EXPECT_EQ(static_cast<int>(AE.ModeDeconnexion()), 7); });
  EXPECT_EQ(flux.Position(), flux.Size());
}

}  // namespace
}  // namespace orv
