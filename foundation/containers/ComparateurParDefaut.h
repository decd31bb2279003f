// The default order and hash of the element types of the console's own
// containers. Each element type has one process-wide default comparer: its
// natural order (numbers numerically, Cardinal unsigned; doubles in the total
// order of their patterns, so a NaN is a value like any other; references by
// address; GUIDs by their 16 bytes; strings by the user's locale, case
// sensitive), which may be replaced once, at start-up, by another function.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/object/Interface.h"
#include "foundation/text/Doubles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {

// -1, 0 or 1.
template <class T>
using TFonctionComparaison = int32_t (*)(const T&, const T&);

// Strings in the order of the user's locale, case sensitive: the initial
// default comparer of strings.
int32_t ComparerChainesParDefaut(const String& AA, const String& AB);

// Raises ENotSupportedException "Réaffectation double non autorisée".
[[noreturn]] void ErreurReaffectationComparateur();

// The natural order of a type; FonctionInitiale is the default comparer when
// the natural order is not the inline one (strings).
template <class T>
struct OrdreNaturel {
  static constexpr TFonctionComparaison<T> FonctionInitiale = nullptr;
  static int32_t Comparer(const T& AA, const T& AB) {
    if constexpr (std::is_pointer_v<T>) {
      // The total order of pointers, which the built-in < does not promise.
      const auto c = std::compare_three_way()(AA, AB);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    } else {
      const auto c = AA <=> AB;
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
  }
};
template <>
struct OrdreNaturel<String> {
  static constexpr TFonctionComparaison<String> FonctionInitiale = &ComparerChainesParDefaut;
  static int32_t Comparer(const String& AA, const String& AB) { return ComparerChainesParDefaut(AA, AB); }
};
// Doubles and floats in the total order shared with the numeric columns: a
// NaN equals only the same pattern, so no set loses one.
template <>
struct OrdreNaturel<double> {
  static constexpr TFonctionComparaison<double> FonctionInitiale = nullptr;
  static int32_t Comparer(const double& AA, const double& AB) {
    if (AA < AB) return -1;
    if (AB < AA) return 1;
    return ComparerDoubles(AA, AB);
  }
};
template <>
struct OrdreNaturel<float> {
  static constexpr TFonctionComparaison<float> FonctionInitiale = nullptr;
  static int32_t Comparer(const float& AA, const float& AB) {
    return OrdreNaturel<double>::Comparer(static_cast<double>(AA), static_cast<double>(AB));
  }
};
template <>
struct OrdreNaturel<Guid> {
  static constexpr TFonctionComparaison<Guid> FonctionInitiale = nullptr;
  // The 16 bytes as they lie in memory (Data1 to Data3 little-endian).
  static int32_t Comparer(const Guid& AA, const Guid& AB) {
    static_assert(sizeof(Guid) == 16);
    const int c = std::memcmp(&AA, &AB, sizeof(Guid));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
};
template <class I>
struct OrdreNaturel<Ref<I>> {
  static constexpr TFonctionComparaison<Ref<I>> FonctionInitiale = nullptr;
  static int32_t Comparer(const Ref<I>& AA, const Ref<I>& AB) { return OrdreNaturel<I*>::Comparer(AA.get(), AB.get()); }
};

template <class T>
class ComparateurParDefaut {
public:
  // The replacement, or the initial function; nil while the natural order
  // serves inline.
  static TFonctionComparaison<T> Fonction() noexcept { return FFonction.load(std::memory_order_acquire); }

  // Replaces the default comparer; a second replacement raises
  // "Réaffectation double non autorisée".
  static void Remplacer(TFonctionComparaison<T> AFonction) {
    if (!AFonction || FRemplace.exchange(true)) ErreurReaffectationComparateur();
    FFonction.store(AFonction, std::memory_order_release);
  }

  static int32_t Comparer(const T& AA, const T& AB) {
    const auto f = Fonction();
    return f ? f(AA, AB) : OrdreNaturel<T>::Comparer(AA, AB);
  }

  // Calls AAction with a comparer object: the natural order inline when it
  // serves, else the function, so that loops over numbers pay no call.
  template <class F>
  static decltype(auto) Avec(F&& AAction) {
    const auto f = Fonction();
    if (!f) return AAction([](const T& AA, const T& AB) { return OrdreNaturel<T>::Comparer(AA, AB); });
    return AAction([f](const T& AA, const T& AB) { return f(AA, AB); });
  }

private:
  static inline std::atomic<TFonctionComparaison<T>> FFonction{OrdreNaturel<T>::FonctionInitiale};
  static inline std::atomic<bool> FRemplace{false};
};

// Bit mixing for hashes of integers.
constexpr uint32_t MelangerBits(uint64_t AK) noexcept {
  AK ^= AK >> 33;
  AK *= 0xFF51AFD7ED558CCDull;
  AK ^= AK >> 33;
  AK *= 0xC4CEB9FE1A85EC53ull;
  AK ^= AK >> 33;
  return static_cast<uint32_t>(AK);
}

uint32_t HacherChaine(StringView AS) noexcept;

// The default equality hash of a key type (its equality is ==).
template <class T>
struct HachageParDefaut {
  uint32_t operator()(const T& AV) const noexcept {
    if constexpr (std::is_enum_v<T>) {
      return MelangerBits(static_cast<uint64_t>(static_cast<std::underlying_type_t<T>>(AV)));
    } else if constexpr (std::is_pointer_v<T>) {
      return MelangerBits(reinterpret_cast<uintptr_t>(AV));
    } else {
      static_assert(std::is_integral_v<T>, "no default hash for this key type");
      return MelangerBits(static_cast<uint64_t>(AV));
    }
  }
};
template <>
struct HachageParDefaut<String> {
  uint32_t operator()(const String& AV) const noexcept { return HacherChaine(AV); }
};
template <>
struct HachageParDefaut<Guid> {
  uint32_t operator()(const Guid& AV) const noexcept {
    uint64_t moities[2];
    std::memcpy(moities, &AV, sizeof(moities));
    return MelangerBits(moities[0] ^ (moities[1] * 0x9E3779B97F4A7C15ull));
  }
};
template <class I>
struct HachageParDefaut<Ref<I>> {
  uint32_t operator()(const Ref<I>& AV) const noexcept { return HachageParDefaut<I*>()(AV.get()); }
};

}  // namespace orv
