/*
 * Exercises the chained byte buffer that sits between the TCP code and its sockets. Bytes enter by
 * Put or LireSocket and leave by Get or EcrireSocket, in the same order whatever the size of the
 * pieces. Sauver marks a reading position, Restaurer goes back to it, and ReInitSauvegarde gives
 * up what was read since. The socket side is tried with a scripted socket, then with a real pair.
 */
#include "comm/tcp/BufferDynamique.h"

#include <gtest/gtest.h>

#include <numeric>

#include "platform/win/SocketsCanaux.h"

namespace orv {
namespace {

// Consecutive values make a lost, repeated or misplaced byte visible. They wrap after 255: with
// ADebut 7, index 248 holds 255 and index 249 holds 0.
TBytes BufferSuite(size_t ATaille, uint8_t ADebut = 0) {
  TBytes octets(ATaille);
  std::iota(octets.begin(), octets.end(), ADebut);
  return octets;
}

TPtrBufferDynamique BufferNouveau() { return TPtrBufferDynamique(TBufferDynamique::Create()); }

// A socket that takes at most the given count at each send, and records what it took.
class BufferSocketLimitee final : public ISocketOctets {
public:
  explicit BufferSocketLimitee(std::vector<int32_t> APrises) : FPrises(std::move(APrises)) {}
  int32_t OctetsEnAttente() override { return 0; }
  int32_t Recevoir(void*, int32_t) override { return -1; }
  int32_t Envoyer(const void* ATampon, int32_t ATaille) override {
    // Each call uses the next count of the script, capped by what is offered; once the script is
    // used up the socket takes 0, as a full one would. A negative count is returned as it is and
    // records nothing.
    const int32_t prise = FAppel < FPrises.size() ? std::min(FPrises[FAppel], ATaille) : 0;
    ++FAppel;
    const auto* octets = static_cast<const uint8_t*>(ATampon);
    Envoyes.insert(Envoyes.end(), octets, octets + std::max(prise, 0));
    return prise;
  }
  TBytes Envoyes;

private:
  std::vector<int32_t> FPrises;
  size_t FAppel = 0;
};

TEST(BufferDynamique, UneLectureTraverseLesMorceauxEtLaValidationLesLibere) {
  auto buffer = BufferNouveau();
  const TBytes octets = BufferSuite(30);
  buffer->Put(octets.data(), 10);
  buffer->Put(octets.data() + 10, 5);
  buffer->Put(octets.data() + 15, 15);
  EXPECT_EQ(buffer->Taille(), 30);
  buffer->Sauver();
  TBytes lus(20);
  // 20 bytes take the pieces of 10 and 5 whole and 5 bytes of the third, which leaves 10 of its
  // 15.
  ASSERT_TRUE(buffer->Get(lus.data(), 20));
  EXPECT_EQ(lus, TBytes(octets.begin(), octets.begin() + 20));
  buffer->ReInitSauvegarde();
  // What was read is gone for good: going back has nothing to go back to.
  buffer->Restaurer();
  EXPECT_EQ(buffer->Taille(), 10);
  ASSERT_TRUE(buffer->Get(lus.data(), 10));
  EXPECT_EQ(TBytes(lus.begin(), lus.begin() + 10), TBytes(octets.begin() + 20, octets.end()));
  buffer->ReInitSauvegarde();
  EXPECT_TRUE(buffer->EstVide());
  EXPECT_EQ(buffer->Taille(), 0);
  // A new chain starts on the empty buffer.
  buffer->Put(octets.data(), 3);
  uint8_t trois[3];
  ASSERT_TRUE(buffer->Get(trois, 3));
  EXPECT_EQ(TBytes(trois, trois + 3), (TBytes{0, 1, 2}));
}

TEST(BufferDynamique, RestaurerRendLesMemesOctetsEtUnGetTropGrandNePrendRien) {
  auto buffer = BufferNouveau();
  const TBytes octets = BufferSuite(12);
  buffer->Put(octets.data(), 7);
  buffer->Put(octets.data() + 7, 5);
  uint8_t premier[9];
  uint8_t second[9];
  buffer->Sauver();
  ASSERT_TRUE(buffer->Get(premier, 9));
  buffer->Restaurer();
  // Without a saved position, going back changes nothing.
  buffer->Restaurer();
  ASSERT_TRUE(buffer->Get(second, 9));
  EXPECT_EQ(TBytes(premier, premier + 9), TBytes(second, second + 9));
  // 12 bytes went in and 9 were read, so 3 remain: asking for 4 fails without taking those 3, and
  // the next Get still finds them.
  EXPECT_FALSE(buffer->Get(second, 4));
  EXPECT_EQ(buffer->Taille(), 3);
  ASSERT_TRUE(buffer->Get(second, 3));
  EXPECT_EQ(TBytes(second, second + 3), (TBytes{9, 10, 11}));
  // An empty Put succeeds even with a null pointer and leaves the buffer empty.
  EXPECT_TRUE(buffer->Put(nullptr, 0));
  EXPECT_TRUE(buffer->EstVide());
}

TEST(BufferDynamique, EcrireSocketNeRetireQueCeQueLaSocketAPris) {
  auto buffer = BufferNouveau();
  const TBytes octets = BufferSuite(3000, 7);
  buffer->Put(octets.data(), 2000);
  buffer->Put(octets.data() + 2000, 1000);
  // A whole block, then 300 bytes of the next one.
  BufferSocketLimitee socket({1024, 300});
  EXPECT_TRUE(buffer->EcrireSocket(socket));
  EXPECT_EQ(socket.Envoyes, TBytes(octets.begin(), octets.begin() + 1324));
  // The 1324 bytes taken cut through the first piece of 2000, so the 1676 left must start in the
  // middle of it and run on into the second.
  ASSERT_EQ(buffer->Taille(), 3000 - 1324);
  TBytes reste(3000 - 1324);
  ASSERT_TRUE(buffer->Get(reste.data(), static_cast<int64_t>(reste.size())));
  EXPECT_EQ(reste, TBytes(octets.begin() + 1324, octets.end()));

  // A socket that takes nothing leaves everything.
  auto plein = BufferNouveau();
  plein->Put(octets.data(), 50);
  BufferSocketLimitee refus({0});
  plein->EcrireSocket(refus);
  EXPECT_EQ(plein->Taille(), 50);
}

TEST(BufferDynamique, LireSocketPrendCeQuiAttendSurUneVraieSocket) {
  int a = -1;
  int b = -1;
  ASSERT_EQ(CreerPaireSockets(kTypeSocketFlux, a, b), 0);
  auto buffer = BufferNouveau();
  TSocketOctetsSysteme lecteur(b);
  // Nothing has been sent yet: the read answers false instead of blocking the test.
  EXPECT_FALSE(buffer->LireSocket(lecteur));
  const TBytes octets = BufferSuite(5000, 3);
  size_t ecrits = 0;
  ASSERT_EQ(EnvoyerSocket(a, octets.data(), octets.size(), ecrits), 0);
  ASSERT_EQ(ecrits, octets.size());
  // One call may bring only part of the 5000 bytes, hence the loop; it also ends when a read
  // brings nothing, and the Get below then fails rather than the test hanging.
  while (buffer->Taille() < 5000 && buffer->LireSocket(lecteur)) {
  }
  TBytes lus(5000);
  ASSERT_TRUE(buffer->Get(lus.data(), 5000));
  EXPECT_EQ(lus, octets);
  // And the way back: what the buffer writes reaches the other end.
  buffer->Put(octets.data(), 2500);
  TSocketOctetsSysteme ecrivain(b);
  buffer->EcrireSocket(ecrivain);
  EXPECT_TRUE(buffer->EstVide());
  TBytes recus(2500);
  size_t n = 0;
  ASSERT_EQ(RecevoirSocket(a, recus.data(), recus.size(), n), 0);
  EXPECT_EQ(n, 2500u);
  EXPECT_EQ(recus, TBytes(octets.begin(), octets.begin() + 2500));
  FermerSocket(a);
  FermerSocket(b);
}

// Create hands over the object with one reference, so AddRef makes two: the first release answers
// false, the second true. The pointer must not be used after that.
TEST(BufferDynamique, LeDernierReleaseRefLibereLeBuffer) {
  TBufferDynamique* buffer = TBufferDynamique::Create();
  buffer->AddRef();
  EXPECT_FALSE(buffer->ReleaseRef());
  EXPECT_TRUE(buffer->ReleaseRef());
}

}  // namespace
}  // namespace orv
