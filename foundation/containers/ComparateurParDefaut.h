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
int32_t ComparerChainesParDefaut(const String& a, const String& b);

// Raises ENotSupportedException "Réaffectation double non autorisée".
[[noreturn]] void ErreurReaffectationComparateur();

// The natural order of a type; FonctionInitiale is the default comparer when
// the natural order is not the inline one (strings).
template <class T>
struct OrdreNaturel {
  static constexpr TFonctionComparaison<T> FonctionInitiale = nullptr;
  static int32_t Comparer(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>) {
      // The total order of pointers, which the built-in < does not promise.
      const auto c = std::compare_three_way()(a, b);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    } else {
      const auto c = a <=> b;
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
  }
};
template <>
struct OrdreNaturel<String> {
  static constexpr TFonctionComparaison<String> FonctionInitiale = &ComparerChainesParDefaut;
  static int32_t Comparer(const String& a, const String& b) { return ComparerChainesParDefaut(a, b); }
};
// Doubles and floats in the total order shared with the numeric columns: a
// NaN equals only the same pattern, so no set loses one.
template <>
struct OrdreNaturel<double> {
  static constexpr TFonctionComparaison<double> FonctionInitiale = nullptr;
  static int32_t Comparer(const double& a, const double& b) {
    if (a < b) return -1;
    if (b < a) return 1;
    return ComparerDoubles(a, b);
  }
};
template <>
struct OrdreNaturel<float> {
  static constexpr TFonctionComparaison<float> FonctionInitiale = nullptr;
  static int32_t Comparer(const float& a, const float& b) {
    return OrdreNaturel<double>::Comparer(static_cast<double>(a), static_cast<double>(b));
  }
};
template <>
struct OrdreNaturel<Guid> {
  static constexpr TFonctionComparaison<Guid> FonctionInitiale = nullptr;
  // The 16 bytes as they lie in memory (Data1 to Data3 little-endian).
  static int32_t Comparer(const Guid& a, const Guid& b) {
    static_assert(sizeof(Guid) == 16);
    const int c = std::memcmp(&a, &b, sizeof(Guid));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
};
template <class I>
struct OrdreNaturel<Ref<I>> {
  static constexpr TFonctionComparaison<Ref<I>> FonctionInitiale = nullptr;
  static int32_t Comparer(const Ref<I>& a, const Ref<I>& b) { return OrdreNaturel<I*>::Comparer(a.get(), b.get()); }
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

  static int32_t Comparer(const T& a, const T& b) {
    const auto f = Fonction();
    return f ? f(a, b) : OrdreNaturel<T>::Comparer(a, b);
  }

  // Calls AAction with a comparer object: the natural order inline when it
  // serves, else the function, so that loops over numbers pay no call.
  template <class F>
  static decltype(auto) Avec(F&& AAction) {
    const auto f = Fonction();
    if (!f) return AAction([](const T& a, const T& b) { return OrdreNaturel<T>::Comparer(a, b); });
    return AAction([f](const T& a, const T& b) { return f(a, b); });
  }

private:
  static inline std::atomic<TFonctionComparaison<T>> FFonction{OrdreNaturel<T>::FonctionInitiale};
  static inline std::atomic<bool> FRemplace{false};
};

// Bit mixing for hashes of integers.
constexpr uint32_t MelangerBits(uint64_t k) noexcept {
  k ^= k >> 33;
  k *= 0xFF51AFD7ED558CCDull;
  k ^= k >> 33;
  k *= 0xC4CEB9FE1A85EC53ull;
  k ^= k >> 33;
  return static_cast<uint32_t>(k);
}

uint32_t HacherChaine(StringView s) noexcept;

// The default equality hash of a key type (its equality is ==).
template <class T>
struct HachageParDefaut {
  uint32_t operator()(const T& v) const noexcept {
    if constexpr (std::is_enum_v<T>) {
      return MelangerBits(static_cast<uint64_t>(static_cast<std::underlying_type_t<T>>(v)));
    } else if constexpr (std::is_pointer_v<T>) {
      return MelangerBits(reinterpret_cast<uintptr_t>(v));
    } else {
      static_assert(std::is_integral_v<T>, "no default hash for this key type");
      return MelangerBits(static_cast<uint64_t>(v));
    }
  }
};
template <>
struct HachageParDefaut<String> {
  uint32_t operator()(const String& v) const noexcept { return HacherChaine(v); }
};
template <>
struct HachageParDefaut<Guid> {
  uint32_t operator()(const Guid& v) const noexcept {
    uint64_t moities[2];
    std::memcpy(moities, &v, sizeof(moities));
    return MelangerBits(moities[0] ^ (moities[1] * 0x9E3779B97F4A7C15ull));
  }
};
template <class I>
struct HachageParDefaut<Ref<I>> {
  uint32_t operator()(const Ref<I>& v) const noexcept { return HachageParDefaut<I*>()(v.get()); }
};

}  // namespace orv
