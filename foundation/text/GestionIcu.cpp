#include "foundation/text/GestionIcu.h"

#include <unicode/ucol.h>
#include <unicode/uclean.h>
#include <unicode/uloc.h>

#include <memory>

#include "foundation/text/ChainesStd.h"
#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

[[noreturn]] void ErreurIcu(UErrorCode aStatut, StringView aFonction) {
  throw Exception(Format(RS_ExceptionIcu_DS, {static_cast<int32_t>(aStatut), aFonction}));
}

int32_t Signe(int64_t v) { return (v > 0) - (v < 0); }

// Compares with the native comparison of the locale, never through the hook.
class TComparateurChainesNatif final : public TObjetInterfacable, public IComparateurChaines {
  ORV_CLASSE(TComparateurChainesNatif, TObjetInterfacable, IComparateurChaines)
public:
  TComparateurChainesNatif(bool aAutoLiberation, int32_t aForce, StringView aLocale)
      : TObjetInterfacable(aAutoLiberation),
        FLocale(aLocale),
        FOptions(aForce == kForcePrimaire     ? NORM_IGNORECASE | NORM_IGNORENONSPACE
                 : aForce == kForceSecondaire ? NORM_IGNORECASE
                                              : 0) {}

  int32_t Compare(const String& a, const String& b) override {
    return Comparer(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()));
  }
  int32_t Comparer(const char16_t* a, int32_t la, const char16_t* b, int32_t lb) override {
    return CompareStringNatif(FOptions, VueTexte(a, la), VueTexte(b, lb)) - 2;
  }

private:
  String FLocale;
  uint32_t FOptions;
};

struct FermerCollationneur {
  void operator()(UCollator* c) const { ucol_close(c); }
};

class TComparateurChainesIcu final : public TObjetInterfacable, public IComparateurChaines {
  ORV_CLASSE(TComparateurChainesIcu, TObjetInterfacable, IComparateurChaines)
public:
  TComparateurChainesIcu(bool aAutoLiberation, TGestionIcu* aGestionIcu, int32_t aForce,
                         StringView aLocale)
      : TObjetInterfacable(aAutoLiberation), FGestionIcu(aGestionIcu) {
    // Locale names are language tags ("fr-FR"); ICU wants its own identifiers.
    char id[ULOC_FULLNAME_CAPACITY] = "";
    UErrorCode err = U_ZERO_ERROR;
    if (!aLocale.empty())
      uloc_forLanguageTag(UTF8Encode(aLocale).c_str(), id, sizeof id, nullptr, &err);
    if (U_FAILURE(err)) ErreurIcu(err, u"ucol_open");
    err = U_ZERO_ERROR;
    FCollationneur.reset(ucol_open(id, &err));
    if (U_FAILURE(err)) ErreurIcu(err, u"ucol_open");
    ucol_setAttribute(FCollationneur.get(), UCOL_STRENGTH, static_cast<UColAttributeValue>(aForce), &err);
    if (U_FAILURE(err)) ErreurIcu(err, u"ucol_setAttribute");
    if (aForce != kForceIdentique)
      FComparateurNatif = Creer<TComparateurChainesNatif>(true, aForce, aLocale);
  }

  int32_t Compare(const String& a, const String& b) override {
    return Comparer(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()));
  }

  int32_t Comparer(const char16_t* a, int32_t la, const char16_t* b, int32_t lb) final {
    if (la == 0 || lb == 0 || a == b) return Signe(int64_t(la) - lb);
    const UCollationResult r = ucol_strcoll(FCollationneur.get(), reinterpret_cast<const UChar*>(a), la,
                                            reinterpret_cast<const UChar*>(b), lb);
    if (r != UCOL_EQUAL) return r;
    if (la != lb && FComparateurNatif) return FComparateurNatif->Comparer(a, la, b, lb);
    return 0;
  }

private:
  TGestionIcu* FGestionIcu;
  std::unique_ptr<UCollator, FermerCollationneur> FCollationneur;
  Ref<IComparateurChaines> FComparateurNatif;
};

// The three comparers of one locale that the comparison flags choose from.
class TJeuComparateursChaines {
public:
  TJeuComparateursChaines(TGestionIcu* aGestionIcu, StringView aLocale)
      : FComparateurPrimaire(Creer<TComparateurChainesIcu>(true, aGestionIcu, kForcePrimaire, aLocale)),
        FComparateurSecondaire(
            Creer<TComparateurChainesIcu>(true, aGestionIcu, kForceSecondaire, aLocale)),
        FComparateurIdentique(
            Creer<TComparateurChainesIcu>(true, aGestionIcu, kForceIdentique, aLocale)) {}

  // The concrete comparer: the calls of every comparison are direct.
  TComparateurChainesIcu& GetComparateur(uint32_t aOptions) const {
    if (aOptions & NORM_IGNORENONSPACE) return *FComparateurPrimaire;
    if (aOptions & NORM_IGNORECASE) return *FComparateurSecondaire;
    return *FComparateurIdentique;
  }

private:
  Ref<TComparateurChainesIcu> FComparateurPrimaire;
  Ref<TComparateurChainesIcu> FComparateurSecondaire;
  Ref<TComparateurChainesIcu> FComparateurIdentique;
};

class TIntercepteurCompareStringIcu final : public TObjetInterfacable, public IIntercepteurCompareString {
  ORV_CLASSE(TIntercepteurCompareStringIcu, TObjetInterfacable, IIntercepteurCompareString)
public:
  TIntercepteurCompareStringIcu(bool aAutoLiberation, TGestionIcu* aGestionIcu)
      : TObjetInterfacable(aAutoLiberation),
        FIdLocaleUtilisateur(GetUserDefaultLCID()),
        FLocaleUtilisateur(LCIDToLocaleName(FIdLocaleUtilisateur)),
        FJeuComparateursUtilisateur(aGestionIcu, FLocaleUtilisateur),
        FJeuComparateursInvariant(aGestionIcu, u"") {}

  int32_t CompareString(uint32_t aLocale, uint32_t aFlags, const char16_t* a, int32_t la,
                        const char16_t* b, int32_t lb) override {
    return Comparer(aLocale == LOCALE_INVARIANT, aFlags, a, la, b, lb);
  }

  int32_t CompareStringEx(const char16_t* aNomLocale, uint32_t aFlags, const char16_t* a, int32_t la,
                          const char16_t* b, int32_t lb) override {
    return Comparer(aNomLocale && !*aNomLocale, aFlags, a, la, b, lb);
  }

private:
  int32_t Comparer(bool aInvariant, uint32_t aFlags, const char16_t* a, int32_t la, const char16_t* b,
                   int32_t lb) const {
    la = LongueurEffective(a, la);
    lb = LongueurEffective(b, lb);
    if (la == 0 || lb == 0 || a == b) return Signe(int64_t(la) - lb) + 2;
    const TJeuComparateursChaines& jeu =
        aInvariant ? FJeuComparateursInvariant : FJeuComparateursUtilisateur;
    return jeu.GetComparateur(aFlags).Comparer(a, la, b, lb) + 2;
  }

  uint32_t FIdLocaleUtilisateur;
  String FLocaleUtilisateur;
  TJeuComparateursChaines FJeuComparateursUtilisateur;
  TJeuComparateursChaines FJeuComparateursInvariant;
};

}  // namespace

TGestionIcu::TGestionIcu(bool aAutoLiberation, bool aComparaisonsParIcu)
    : TObjetInterfacable(aAutoLiberation) {
  if (!aComparaisonsParIcu) return;
  // ICU is linked with the program, so it is always there once asked for.
  UErrorCode err = U_ZERO_ERROR;
  u_init(&err);
  if (U_FAILURE(err)) ErreurIcu(err, u"u_init");
  FCharge = true;
  DefinirIntercepteurCompareString(Creer<TIntercepteurCompareStringIcu>(true, this));
}

TGestionIcu::~TGestionIcu() {
  // ICU serves the whole process (conversions, normalisation), so it is not
  // cleaned up here; only the hook and its collators go.
  if (FCharge) DefinirIntercepteurCompareString(nullptr);
}

Ref<IComparateurChaines> TGestionIcu::CreerComparateur(int32_t aForce, uint32_t aLocale) {
  return CreerComparateur(aForce, LCIDToLocaleName(aLocale));
}

Ref<IComparateurChaines> TGestionIcu::CreerComparateur(int32_t aForce, StringView aNomLocale) {
  if (FCharge) return Creer<TComparateurChainesIcu>(true, this, aForce, aNomLocale);
  return Creer<TComparateurChainesNatif>(true, aForce, aNomLocale);
}

}  // namespace orv
