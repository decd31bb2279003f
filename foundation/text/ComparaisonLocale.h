// The locale string-comparison entry points through which every sort and
// search of the console compares texts. They ask the process-wide comparison
// hook first (installed when comparisons go through ICU collators) and fall
// back on the native comparison. Also the mapping between locale identifiers
// and locale names.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr uint32_t LOCALE_INVARIANT = 0x007F;
inline constexpr uint32_t LOCALE_USER_DEFAULT = 0x0400;
inline constexpr uint32_t LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr uint32_t NORM_IGNORECASE = 1;
inline constexpr uint32_t NORM_IGNORENONSPACE = 2;

inline constexpr int32_t CSTR_LESS_THAN = 1;
inline constexpr int32_t CSTR_EQUAL = 2;
inline constexpr int32_t CSTR_GREATER_THAN = 3;

// The hook the comparison entry points consult first. Results as below.
class IIntercepteurCompareString : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{236458AE-F0C9-41F0-B0FF-8ABF9ED6B0E2}");

  virtual int32_t CompareString(uint32_t ALocale, uint32_t AFlags, const char16_t* ATexte1, int32_t ALongueur1,
                                const char16_t* ATexte2, int32_t ALongueur2) = 0;
  virtual int32_t CompareStringEx(const char16_t* ANomLocale, uint32_t AFlags, const char16_t* ATexte1,
                                  int32_t ALongueur1, const char16_t* ATexte2, int32_t ALongueur2) = 0;

protected:
  ~IIntercepteurCompareString() = default;
};

// A comparison the hook lets the entry points call straight, without the call
// through the hook: Fonction(Argument, ...) answers what the hook's
// CompareString(LOCALE_USER_DEFAULT, 0, ...) answers, minus 2 (-1, 0 or 1),
// for two texts of non-zero known lengths at different addresses.
struct TComparaisonDirecte {
  int32_t (*Fonction)(const void* AArgument, const char16_t* ATexte1, int32_t ALongueur1, const char16_t* ATexte2,
                      int32_t ALongueur2) = nullptr;
  const void* Argument = nullptr;
};

// What a hook gives besides comparisons: the sort key of a text, so that a text compared many times
// is collated once. Bytes compared unsigned, a shorter key first on a common start, order as the
// hook's CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, ...) at least where it answers non-equal.
class ICleTriTextes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B0E5C3A-92F4-4E7D-A1C8-3D5F27B9E406}");
  virtual std::string CleTriSansCasse(StringView ATexte) = 0;

protected:
  ~ICleTriTextes() = default;
};

// Installs the process-wide hook (nil removes it), with the hook's direct
// comparison in the user's locale when it has one (owned by the hook). Done at
// start-up and at the end, while no other thread compares texts.
void DefinirIntercepteurCompareString(Ref<IIntercepteurCompareString> AIntercepteur,
                                      const TComparaisonDirecte* AComparaisonUtilisateur = nullptr);
Ref<IIntercepteurCompareString> IntercepteurCompareString();

namespace detail {
// The installed hook, read on every comparison from any thread; kept alive
// by DefinirIntercepteurCompareString's reference.
inline std::atomic<IIntercepteurCompareString*> GIntercepteurCompareString{nullptr};
// The installed hook's direct comparison in the user's locale, or null.
inline std::atomic<const TComparaisonDirecte*> GComparaisonDirecteUtilisateur{nullptr};
int32_t CompareStringSansIntercepteur(uint32_t AFlags, const char16_t* ATexte1, int32_t ALongueur1,
                                      const char16_t* ATexte2, int32_t ALongueur2);
// CompareStringNatif always by building both texts' keys (the reference its shorter ways must match).
int32_t CompareStringParCles(uint32_t AFlags, StringView ATexte1, StringView ATexte2);
}  // namespace detail

// Results are CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN. A length below
// 0 means that the text ends at its NUL character. Inline: every sort of the
// console goes through here, straight to the hook when there is one, and
// straight to the hook's collator for the plain comparison in the user's locale.
inline int32_t CompareString(uint32_t ALocale, uint32_t AFlags, const char16_t* ATexte1, int32_t ALongueur1,
                             const char16_t* ATexte2, int32_t ALongueur2) {
  if (ALocale == LOCALE_USER_DEFAULT && AFlags == 0 && ALongueur1 > 0 && ALongueur2 > 0 && ATexte1 != ATexte2)
    if (const TComparaisonDirecte* d = detail::GComparaisonDirecteUtilisateur.load(std::memory_order_acquire))
      return d->Fonction(d->Argument, ATexte1, ALongueur1, ATexte2, ALongueur2) + 2;
  if (IIntercepteurCompareString* h = detail::GIntercepteurCompareString.load(std::memory_order_acquire))
    return h->CompareString(ALocale, AFlags, ATexte1, ALongueur1, ATexte2, ALongueur2);
  return detail::CompareStringSansIntercepteur(AFlags, ATexte1, ALongueur1, ATexte2, ALongueur2);
}
// aNomLocale null: the user's locale; empty: the invariant locale.
inline int32_t CompareStringEx(const char16_t* ANomLocale, uint32_t AFlags, const char16_t* ATexte1, int32_t ALongueur1,
                               const char16_t* ATexte2, int32_t ALongueur2) {
  if (IIntercepteurCompareString* h = detail::GIntercepteurCompareString.load(std::memory_order_acquire))
    return h->CompareStringEx(ANomLocale, AFlags, ATexte1, ALongueur1, ATexte2, ALongueur2);
  return detail::CompareStringSansIntercepteur(AFlags, ATexte1, ALongueur1, ATexte2, ALongueur2);
}

// The native comparison, never redirected. Locale-independent: letters
// compared without accents and case first (the ligatures œ and æ as oe and
// ae), then accents (a ligature after its two letters), then case (lower case
// first), characters in code-point order.
int32_t CompareStringNatif(uint32_t AFlags, StringView ATexte1, StringView ATexte2);

// An image of a text in 64 bits that keeps the order of CompareStringNatif
// with NORM_IGNORECASE: a text whose image is smaller sorts before, and texts
// that compare equal have the same image. It holds the first eight units of
// the text's key without accents (each in a byte; a unit that does not fit
// ends the image). Sorted indexes keep it beside their keys.
uint64_t PrefixeTexteSansCasse(StringView ATexte);
// The sort key of a text for CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, ...): the hook's
// when it gives keys (ICleTriTextes), else the native comparison's (the key without
// accents, a zero byte, the key with accents, each in UTF-8, whose byte order is the code-point
// order). Two keys compare as their bytes; texts the comparison finds equal have equal keys.
std::string CleTriSansCasse(StringView ATexte);
// The native comparison's key (CompareStringNatif with NORM_IGNORECASE), whatever the hook.
std::string CleTriNatifSansCasse(StringView ATexte);
// The first 128 bits (or up to 192, see Capacite) of an order-keeping bit image of a sort key made
// of several fields, each field's part written after the previous one's, most significant bit
// first; unwritten bits are 0. Once stopped (Arreter, the rest then set to 1), nothing more is
// written.
struct TImageBits {
  static constexpr int32_t cBits = 128;
  static constexpr int32_t cBitsMax = 192;

  uint64_t Mots[cBitsMax / 64] = {};
  int32_t Longueur = 0;  // bits written
  bool Arrete = false;
  int32_t Capacite = cBits;  // bits the image holds: 128, or 192 for a third word

  TImageBits() = default;
  explicit TImageBits(int32_t ACapacite) : Capacite(ACapacite) {}

  bool Plein() const { return Arrete || Longueur == Capacite; }
  // The ABits low bits of AValeur (at most 32), as far as they fit.
  void Ajouter(uint32_t AValeur, int32_t ABits) {
    const int32_t reste = Capacite - Longueur;
    if (Arrete || reste <= 0 || ABits <= 0) return;
    uint64_t v = AValeur & ((uint64_t{1} << ABits) - 1);
    if (ABits > reste) {
      v >>= ABits - reste;
      ABits = reste;
    }
    const int32_t fin = Longueur + ABits;
    const int32_t mot = Longueur >> 6;
    const int32_t finMot = 64 * (mot + 1);
    if (fin <= finMot) {
      Mots[mot] |= v << (finMot - fin);
    } else {
      Mots[mot] |= v >> (fin - finMot);
      Mots[mot + 1] |= v << (finMot + 64 - fin);
    }
    Longueur = fin;
  }
  // Sets the rest to 1 and ends the image.
  void Arreter() {
    for (int32_t m = 0; m < Capacite / 64; ++m) {
      const int32_t ecrits = Longueur - 64 * m;
      if (ecrits <= 0) {
        Mots[m] = ~uint64_t{0};
      } else if (ecrits < 64) {
        Mots[m] |= ~uint64_t{0} >> ecrits;
      }
    }
    Longueur = Capacite;
    Arrete = true;
  }
};

// Writes the part of a text compared by CompareStringNatif with NORM_IGNORECASE into AImage, so
// that comparing images never reverses that order and equal texts write equal parts, in few bits so
// that a second field finds room after most names: the key without accents in 5-bit codes (end 0; a unit below 'a' 1
// and its 8 bits; 'a' to 'z' 2 to 27; a unit from '{' to 0xFE 28 and its 8 bits; a unit of 0xFF or
// more 29, which stops the image); then, for each of the first 14 positions of that key carrying
// marks (or a ligature), 15 - position in 4 bits and its marks in 4 bits each (U+0300 to U+0303,
// U+0308, U+030A, U+0327 and the ligature exactly, the others by range, which stops the image),
// each followed by 1 bit telling whether another mark of that position follows; then 0 in 4 bits.
// A mark further on or before any letter stops the image too. In an image of more than 128 bits,
// the positions are those of the first 30, in 5 bits (31 - position). True when the part is complete.
bool AjouterImageTexteSansCasse(StringView ATexte, TImageBits& AImage);
// No comparison hook is installed: texts compare by CompareStringNatif.
inline bool ComparaisonTextesNative() {
  return detail::GIntercepteurCompareString.load(std::memory_order_acquire) == nullptr;
}

// aLongueur, or the length up to the NUL character when aLongueur < 0.
inline int32_t LongueurEffective(const char16_t* ATexte, int32_t ALongueur) {
  if (ALongueur >= 0 || !ATexte) return ALongueur < 0 ? 0 : ALongueur;
  return static_cast<int32_t>(std::char_traits<char16_t>::length(ATexte));
}

// The text of a comparison argument.
inline StringView VueTexte(const char16_t* ATexte, int32_t ALongueur) {
  return StringView(ATexte, static_cast<size_t>(LongueurEffective(ATexte, ALongueur)));
}

// The user's locale identifier (from the process's locale settings).
uint32_t GetUserDefaultLCID();
// Locale name ("fr-FR") of an identifier; "" for the invariant locale.
// Raises the internal error (context "LCIDToLocaleName") for an unknown one.
String LCIDToLocaleName(uint32_t ALocale);

}  // namespace orv
