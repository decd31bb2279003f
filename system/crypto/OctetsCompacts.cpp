/*
 * Hands out small memory blocks cut from 64 KiB slabs, and builds on them a byte array that is a
 * single pointer. A request is rounded up to its class, then served from the released blocks of
 * that class or, failing that, from the rest of the newest slab. Blocks do not know their size, so
 * whoever releases one must give the size asked for; the array works it out from the length at the
 * head of its block. One lock guards the lists and the slab.
 */
#include "system/crypto/OctetsCompacts.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#include "foundation/object/AllocateurParBloc.h"

namespace orv {

namespace {

constexpr std::size_t kPasBlocCompact = 8;
constexpr std::size_t kClassesBlocCompact = kTailleBlocCompactMax / kPasBlocCompact;
constexpr std::size_t kTailleTranche = 64 * 1024;

// One list of released blocks per class and the rest of the newest slab; the slabs stay
// reachable from the chain of their first words.
struct TypeReserveBlocsCompacts {
  std::mutex Verrou;
  // Heads of the lists, index 0 for 1 to 8 bytes. A released block holds the address of the next
  // in its own first bytes, which is why no class is smaller than a pointer.
  std::array<void*, kClassesBlocCompact> Libres{};
  std::byte* Reste = nullptr;
  std::size_t TailleReste = 0;
  void* Tranches = nullptr;
};

TypeReserveBlocsCompacts& ReserveBlocsCompacts() {
  // Never destroyed, so that values released by static objects at exit still find the lists and
  // the lock.
  static TypeReserveBlocsCompacts* reserve = new TypeReserveBlocsCompacts;  // lives until the end
  return *reserve;
}

}  // namespace

void* AllouerBlocCompact(std::size_t ATaille) {
  if (ATaille == 0 || ATaille > kTailleBlocCompactMax) return ::operator new(ATaille == 0 ? 1 : ATaille);
  // 13 bytes: class (13 - 1) / 8 = 1, so a block of 16 bytes; 8 bytes stay in class 0.
  const std::size_t classe = (ATaille - 1) / kPasBlocCompact;
  const std::size_t taille = (classe + 1) * kPasBlocCompact;
  TypeReserveBlocsCompacts& reserve = ReserveBlocsCompacts();
  const std::lock_guard<std::mutex> verrou(reserve.Verrou);
  void* bloc = reserve.Libres[classe];
  if (bloc != nullptr) {
    // The link is read from the block itself, so access has to be opened first.
    ORV_DESEMPOISONNER(bloc, taille);
    std::memcpy(&reserve.Libres[classe], bloc, sizeof(void*));
    // Released blocks lie anywhere: the next one is brought into the cache before it is asked for.
    if (reserve.Libres[classe] != nullptr) __builtin_prefetch(reserve.Libres[classe]);
    return bloc;
  }
  if (reserve.TailleReste < taille) {
    // The end of the previous slab, too short, stays unused.
    auto* tranche = static_cast<std::byte*>(std::malloc(kTailleTranche));
    if (tranche == nullptr) throw std::bad_alloc();
    // The first eight bytes of a slab link to the previous one; blocks start after them, which
    // keeps their alignment on eight.
    std::memcpy(tranche, &reserve.Tranches, sizeof(void*));
    reserve.Tranches = tranche;
    reserve.Reste = tranche + kPasBlocCompact;
    reserve.TailleReste = kTailleTranche - kPasBlocCompact;
    ORV_EMPOISONNER(reserve.Reste, reserve.TailleReste);
  }
  bloc = reserve.Reste;
  reserve.Reste += taille;
  reserve.TailleReste -= taille;
  ORV_DESEMPOISONNER(bloc, taille);
  return bloc;
}

void LibererBlocCompact(void* ABloc, std::size_t ATaille) noexcept {
  if (ABloc == nullptr) return;
  if (ATaille == 0 || ATaille > kTailleBlocCompactMax) {
    ::operator delete(ABloc);
    return;
  }
  // Must give the same class as the allocation did; another size would put the block in the wrong
  // list.
  const std::size_t classe = (ATaille - 1) / kPasBlocCompact;
  TypeReserveBlocsCompacts& reserve = ReserveBlocsCompacts();
  const std::lock_guard<std::mutex> verrou(reserve.Verrou);
  // The link is written before the block is closed to access.
  std::memcpy(ABloc, &reserve.Libres[classe], sizeof(void*));
  reserve.Libres[classe] = ABloc;
  ORV_EMPOISONNER(ABloc, (classe + 1) * kPasBlocCompact);
}

TOctetsCompacts::TOctetsCompacts(const uint8_t* AOctets, std::size_t ATaille) {
  if (ATaille == 0) return;
  if (ATaille > std::numeric_limits<uint32_t>::max() - kEntete) throw std::bad_alloc();
  FBloc = static_cast<uint8_t*>(AllouerBlocCompact(kEntete + ATaille));
  const auto taille = static_cast<uint32_t>(ATaille);
  std::memcpy(FBloc, &taille, kEntete);
  std::memcpy(FBloc + kEntete, AOctets, ATaille);
}

TOctetsCompacts& TOctetsCompacts::operator=(const TOctetsCompacts& AAutre) {
  // The copy is made first: if memory runs out, the old value is untouched.
  if (this != &AAutre) *this = TOctetsCompacts(AAutre);
  return *this;
}

TOctetsCompacts& TOctetsCompacts::operator=(TOctetsCompacts&& AAutre) noexcept {
  if (this != &AAutre) {
    clear();
    FBloc = AAutre.FBloc;
    AAutre.FBloc = nullptr;
  }
  return *this;
}

std::size_t TOctetsCompacts::size() const noexcept {
  if (FBloc == nullptr) return 0;
  uint32_t taille;
  std::memcpy(&taille, FBloc, kEntete);
  return taille;
}

void TOctetsCompacts::clear() noexcept {
  if (FBloc == nullptr) return;
  // size() reads the block, so it comes before the release and gives back the total taken by the
  // constructor.
  LibererBlocCompact(FBloc, kEntete + size());
  FBloc = nullptr;
}

bool operator==(const TOctetsCompacts& AA, const TOctetsCompacts& AB) noexcept {
  const std::size_t n = AA.size();
  return n == AB.size() && (n == 0 || std::memcmp(AA.data(), AB.data(), n) == 0);
}

bool operator==(const TOctetsCompacts& AA, const TBytes& AB) noexcept {
  const std::size_t n = AA.size();
  return n == AB.size() && (n == 0 || std::memcmp(AA.data(), AB.data(), n) == 0);
}

TBytes OctetsCompactsTransmis(const TOctetsCompacts& AValeur) { return AValeur.Octets(); }

TOctetsCompacts OctetsCompactsRecus(const TBytes& AOctets) { return TOctetsCompacts(AOctets); }

}  // namespace orv
