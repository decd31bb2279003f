#include "foundation/text/ComparaisonLocale.h"

#include <algorithm>
#include <atomic>

#include "foundation/text/Chaine.h"
#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locales.h"
#include "platform/rtl/Unicode.h"

namespace orv {

namespace {

// Keeps the hook that detail::GIntercepteurCompareString points to alive.
Ref<IIntercepteurCompareString> GReferenceIntercepteur;

// Decomposed, lower-cased form; without non-spacing marks when asked, and
// then with the ligatures as their two letters (base letters only: œ sorts
// with oe, and after it once accents count, as collators do).
String Cle(StringView AS, bool ASansAccents) {
  String d = ConvertirParFoldString(AS, MAP_COMPOSITE);
  String r;
  r.reserve(d.size());
  for (size_t i = 0; i < d.size();) {
    const char32_t c = LireCaractere(d, i);
    if (ASansAccents) {
      if (EstMarqueNonEspacante(c)) continue;
      if (c == U'\u0153' || c == U'\u0152') {
        r += u"oe";
        continue;
      }
      if (c == U'\u00E6' || c == U'\u00C6') {
        r += u"ae";
        continue;
      }
    }
    AjouterCaractere(r, MinusculeCaractere(c));
  }
  return r;
}

// The keys of the characters below U+0100, made once by Cle itself. Every such character is a
// starter and decomposes into at most a letter and one mark, so that the key of a text made only of
// them is the keys of its characters put end to end, in code units below the surrogates: two such
// texts compare key unit by key unit, with no text built. Every sort of names goes through here.
class TClesLatin1 {
public:
  TClesLatin1() {
    for (char32_t c = 0; c < 0x100; ++c) {
      const String texte(1, static_cast<char16_t>(c));
      Remplir(FSansAccents[c], Cle(texte, true));
      Remplir(FAvecAccents[c], Cle(texte, false));
    }
  }

  // -1, 0 or 1, as ComparerOrdrePointsDeCode on the keys; both texts below U+0100.
  int32_t Comparer(StringView AA, StringView AB, bool ASansAccents) const {
    const TypeCle* cles = ASansAccents ? FSansAccents : FAvecAccents;
    size_t ia = 0, ib = 0;
    uint8_t pa = 0, pb = 0;
    for (;;) {
      while (ia < AA.size() && pa >= cles[AA[ia]].Longueur) {
        ++ia;
        pa = 0;
      }
      while (ib < AB.size() && pb >= cles[AB[ib]].Longueur) {
        ++ib;
        pb = 0;
      }
      const bool finA = ia == AA.size();
      const bool finB = ib == AB.size();
      if (finA || finB) return finA && finB ? 0 : (finA ? -1 : 1);
      const char16_t ca = cles[AA[ia]].Unites[pa++];
      const char16_t cb = cles[AB[ib]].Unites[pb++];
      if (ca != cb) return ca < cb ? -1 : 1;
    }
  }

  bool Complet() const { return FComplet; }

  // The units of the key without accents of a text below U+0100, one after the other, until AAjouter
  // says stop.
  template <class F>
  void ParcourirCleSansAccents(StringView AS, F&& AAjouter) const {
    for (char16_t c : AS) {
      const TypeCle& cle = FSansAccents[c];
      for (uint8_t i = 0; i < cle.Longueur; ++i)
        if (!AAjouter(static_cast<char32_t>(cle.Unites[i]))) return;
    }
  }

  // The same for the key with accents; false when AAjouter said stop.
  template <class F>
  bool ParcourirCleAvecAccents(StringView AS, F&& AAjouter) const {
    for (char16_t c : AS) {
      const TypeCle& cle = FAvecAccents[c];
      for (uint8_t i = 0; i < cle.Longueur; ++i)
        if (!AAjouter(static_cast<char32_t>(cle.Unites[i]))) return false;
    }
    return true;
  }

  static bool EstLatin1(StringView AS) {
    char16_t ou = 0;
    for (char16_t c : AS) ou |= c;
    return ou < 0x100;
  }

private:
  struct TypeCle {
    char16_t Unites[3] = {};
    uint8_t Longueur = 0;
  };
  void Remplir(TypeCle& ACle, const String& AUnites) {
    // A key in surrogates or longer than the room would not compare unit by unit: the slow way then.
    if (AUnites.size() > 3) FComplet = false;
    for (char16_t u : AUnites)
      if (u >= 0xD800 && u < 0xE000) FComplet = false;
    if (!FComplet) return;
    ACle.Longueur = static_cast<uint8_t>(AUnites.size());
    for (size_t i = 0; i < AUnites.size(); ++i) ACle.Unites[i] = AUnites[i];
  }

  TypeCle FSansAccents[0x100];
  TypeCle FAvecAccents[0x100];
  bool FComplet = true;
};

const TClesLatin1& ClesLatin1() {
  static const TClesLatin1 cles;
  return cles;
}

}  // namespace

int32_t detail::CompareStringParCles(uint32_t AFlags, StringView AA, StringView AB) {
  if (AA == AB) return CSTR_EQUAL;
  if (int32_t r = ComparerOrdrePointsDeCode(Cle(AA, true), Cle(AB, true))) return r + 2;
  if (!(AFlags & NORM_IGNORENONSPACE))
    if (int32_t r = ComparerOrdrePointsDeCode(Cle(AA, false), Cle(AB, false))) return r + 2;
  if (!(AFlags & NORM_IGNORECASE)) {
    // Only case differs now: lower case sorts first at the first difference.
    const String da = ConvertirParFoldString(AA, MAP_COMPOSITE);
    const String db = ConvertirParFoldString(AB, MAP_COMPOSITE);
    for (size_t i = 0; i < da.size() && i < db.size(); ++i)
      if (da[i] != db[i]) return EstMinusculeCaractere(da[i]) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    if (int32_t r = ComparerOrdrePointsDeCode(da, db)) return r + 2;
  }
  return CSTR_EQUAL;
}

int32_t CompareStringNatif(uint32_t AFlags, StringView AA, StringView AB) {
  if (AA == AB) return CSTR_EQUAL;
  // Case ignored and both texts below U+0100 (most names): the keys compared without being built.
  if ((AFlags & NORM_IGNORECASE) && TClesLatin1::EstLatin1(AA) && TClesLatin1::EstLatin1(AB) &&
      ClesLatin1().Complet()) {
    const TClesLatin1& cles = ClesLatin1();
    if (int32_t r = cles.Comparer(AA, AB, true)) return r + 2;
    if (!(AFlags & NORM_IGNORENONSPACE))
      if (int32_t r = cles.Comparer(AA, AB, false)) return r + 2;
    return CSTR_EQUAL;
  }
  return detail::CompareStringParCles(AFlags, AA, AB);
}

std::string CleTriSansCasse(StringView ATexte) {
  Ref<ICleTriTextes> cles;
  if (Supports<ICleTriTextes>(IntercepteurCompareString().get(), cles)) return cles->CleTriSansCasse(ATexte);
  return CleTriNatifSansCasse(ATexte);
}

std::string CleTriNatifSansCasse(StringView ATexte) {
  std::string cle = UTF8Encode(Cle(ATexte, true));
  cle.push_back('\0');
  cle += UTF8Encode(Cle(ATexte, false));
  return cle;
}

// Units are compared in code-point order, a shorter key first. Writing each unit below 0xFF as a
// byte, a greater one as 0xFF followed by zeros, and zeros after the end of the key keeps that order
// (never reverses it): up to the first difference both images are the same, and there the smaller
// key has either ended (zeros), or a smaller unit, or both units are at least 0xFF, which ends both
// images alike.
uint64_t PrefixeTexteSansCasse(StringView ATexte) {
  uint64_t image = 0;
  int32_t octets = 0;
  const auto ajouter = [&](char32_t AUnite) {
    const bool fin = AUnite >= 0xFF;
    image = (image << 8) | (fin ? 0xFFu : static_cast<uint64_t>(AUnite));
    ++octets;
    return !fin && octets < 8;
  };
  if (TClesLatin1::EstLatin1(ATexte) && ClesLatin1().Complet()) {
    ClesLatin1().ParcourirCleSansAccents(ATexte, ajouter);
  } else {
    const String cle = Cle(ATexte, true);
    for (size_t i = 0; i < cle.size();)
      if (!ajouter(LireCaractere(cle, i))) break;
  }
  if (octets == 0) return 0;
  return octets < 8 ? image << (8 * (8 - octets)) : image;
}

namespace {

// The same key written in the compact codes of the bit image (see the header): at the first
// difference of two keys without accents both images write the code of a unit or of the end, in
// the order of the units; once those keys are equal, the accents' positions are written from the
// first one on, an earlier one (a greater text) with a greater code, and each position's marks in
// the order of their code points, a position with one more mark being greater. A unit or a mark
// written by range stops the image on a code no smaller than that of any text sharing its bits so
// far and sorting before it.
class TEcrivainImageBits {
public:
  // An image of more than 128 bits has room for marks further on: their positions take 5 bits.
  explicit TEcrivainImageBits(TImageBits& AImage)
      : FImage(AImage),
        FBitsPosition(AImage.Capacite > TImageBits::cBits ? 5 : 4),
        FPositionsMax(AImage.Capacite > TImageBits::cBits ? 30 : 14) {}

  bool Unite(char32_t AU) {
    if (FImage.Plein()) return false;
    if (AU >= 0x300 && (AU < 0x370 || EstMarqueNonEspacante(AU))) {
      if (FPositions == 0) {
        FMarqueEnTete = true;
      } else if (FNombreMarques < kMarquesMax) {
        FMarques[FNombreMarques++] = {FPositionBase, CodeMarque(AU)};
      }
      return true;
    }
    FPositionBase = FPositions;
    if (AU == U'\u0153' || AU == U'\u00E6') {
      if (FNombreMarques < kMarquesMax) FMarques[FNombreMarques++] = {FPositionBase, kCodeLigature};
      return Base(AU == U'\u0153' ? u'o' : u'a') && Base(u'e');
    }
    return Base(AU);
  }

  bool Terminer() {
    FImage.Ajouter(0, 5);
    if (FMarqueEnTete) {
      FImage.Arreter();
      return false;
    }
    for (int32_t i = 0; i < FNombreMarques;) {
      const int32_t position = FMarques[i].Position;
      if (position >= FPositionsMax) {
        FImage.Ajouter(1, FBitsPosition);
        FImage.Arreter();
        return false;
      }
      FImage.Ajouter(static_cast<uint32_t>(FPositionsMax + 1 - position), FBitsPosition);
      for (; i < FNombreMarques && FMarques[i].Position == position; ++i) {
        const uint8_t code = FMarques[i].Code;
        FImage.Ajouter(code, 4);
        if (ParPlage(code)) {
          FImage.Arreter();
          return false;
        }
        FImage.Ajouter(i + 1 < FNombreMarques && FMarques[i + 1].Position == position ? 1 : 0, 1);
      }
    }
    FImage.Ajouter(0, FBitsPosition);
    return true;
  }

private:
  struct TypeMarque {
    int32_t Position;
    uint8_t Code;
  };
  // Every mark kept takes at least 5 bits of the image (its code and the bit after it): one more
  // than the widest image can hold fills it before the end of the marks, so that no image is
  // taken for complete with marks left out (it would prove a key another text shares).
  static constexpr int32_t kMarquesMax = TImageBits::cBitsMax / 5 + 1;
  static_assert(kMarquesMax * 5 > TImageBits::cBitsMax);
  static constexpr uint8_t kCodeLigature = 13;

  // Marks in code-point order: the usual ones exactly, the ranges between them (and beyond U+036F)
  // by one code each.
  static uint8_t CodeMarque(char32_t AU) {
    switch (AU) {
      case 0x300: return 1;
      case 0x301: return 2;
      case 0x302: return 3;
      case 0x303: return 4;
      case 0x308: return 6;
      case 0x30A: return 8;
      case 0x327: return 10;
      default: break;
    }
    if (AU < 0x308) return 5;
    if (AU < 0x30A) return 7;
    if (AU < 0x327) return 9;
    if (AU < 0x370) return 11;
    return 12;
  }
  static bool ParPlage(uint8_t ACode) { return ACode == 5 || ACode == 7 || ACode == 9 || ACode == 11 || ACode == 12; }

  bool Base(char32_t AU) {
    if (AU >= 0xFF) {
      FImage.Ajouter(29, 5);
      FImage.Arreter();
      return false;
    }
    if (AU >= u'a' && AU <= u'z') {
      FImage.Ajouter(static_cast<uint32_t>(AU - u'a' + 2), 5);
    } else {
      FImage.Ajouter(AU < u'a' ? 1 : 28, 5);
      FImage.Ajouter(static_cast<uint32_t>(AU), 8);
    }
    ++FPositions;
    return true;
  }

  TImageBits& FImage;
  const int32_t FBitsPosition;
  const int32_t FPositionsMax;
  TypeMarque FMarques[kMarquesMax];
  int32_t FNombreMarques = 0;
  int32_t FPositions = 0;
  int32_t FPositionBase = 0;
  bool FMarqueEnTete = false;
};

}  // namespace

bool AjouterImageTexteSansCasse(StringView ATexte, TImageBits& AImage) {
  if (AImage.Plein()) return false;
  TEcrivainImageBits ecrivain(AImage);
  if (TClesLatin1::EstLatin1(ATexte) && ClesLatin1().Complet()) {
    if (!ClesLatin1().ParcourirCleAvecAccents(ATexte, [&](char32_t AU) { return ecrivain.Unite(AU); })) return false;
  } else {
    const String cle = Cle(ATexte, false);
    for (size_t i = 0; i < cle.size();)
      if (!ecrivain.Unite(LireCaractere(cle, i))) return false;
  }
  return ecrivain.Terminer();
}

void DefinirIntercepteurCompareString(Ref<IIntercepteurCompareString> AIntercepteur,
                                      const TComparaisonDirecte* AComparaisonUtilisateur) {
  // The previous hook's direct comparison goes before the hook that owns it.
  detail::GComparaisonDirecteUtilisateur.store(nullptr, std::memory_order_release);
  const bool installe = AIntercepteur.get() != nullptr;
  detail::GIntercepteurCompareString.store(AIntercepteur.get(), std::memory_order_release);
  GReferenceIntercepteur = std::move(AIntercepteur);
  if (installe && AComparaisonUtilisateur && AComparaisonUtilisateur->Fonction)
    detail::GComparaisonDirecteUtilisateur.store(AComparaisonUtilisateur, std::memory_order_release);
}

Ref<IIntercepteurCompareString> IntercepteurCompareString() { return GReferenceIntercepteur; }

int32_t detail::CompareStringSansIntercepteur(uint32_t AFlags, const char16_t* ATexte1, int32_t ALongueur1,
                                              const char16_t* ATexte2, int32_t ALongueur2) {
  return CompareStringNatif(AFlags, VueTexte(ATexte1, ALongueur1), VueTexte(ATexte2, ALongueur2));
}

uint32_t GetUserDefaultLCID() {
  const uint32_t lcid = LcidLocaleParDefaut();
  // The POSIX locale has no identifier of its own: it behaves as US English.
  return lcid != 0 ? lcid : 0x0409;
}

String LCIDToLocaleName(uint32_t ALocale) {
  if (ALocale == LOCALE_USER_DEFAULT || ALocale == LOCALE_SYSTEM_DEFAULT) ALocale = GetUserDefaultLCID();
  if (ALocale == LOCALE_INVARIANT) return {};
  String nom = NomLocaleDepuisLcid(ALocale);
  if (nom.empty()) {
    constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
    throw Exception(
        Format(RS_ErreurInterne_DSS, {ERROR_INVALID_PARAMETER, u"Paramètre incorrect.", u"LCIDToLocaleName"}));
  }
  return nom;
}

}  // namespace orv
