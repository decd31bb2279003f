#include "foundation/text/GestionIcu.h"

#include <memory>

#include "foundation/text/ChainesStd.h"
#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The collation library's refusal, in the console's words.
[[noreturn]] void ErreurIcu(const EErreurCollation& aErreur) {
  throw Exception(Format(RS_ExceptionIcu_DS, {aErreur.Code(), aErreur.Fonction()}));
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

class TComparateurChainesIcu final : public TObjetInterfacable, public IComparateurChaines {
  ORV_CLASSE(TComparateurChainesIcu, TObjetInterfacable, IComparateurChaines)
public:
  TComparateurChainesIcu(bool aAutoLiberation, TGestionIcu* aGestionIcu, int32_t aForce,
                         StringView aLocale)
      : TObjetInterfacable(aAutoLiberation),
        FGestionIcu(aGestionIcu),
        FCollationneur(CreerCollationneur(aLocale, aForce)) {
    if (aForce != kForceIdentique)
      FComparateurNatif = Creer<TComparateurChainesNatif>(true, aForce, aLocale);
  }

  int32_t Compare(const String& a, const String& b) override {
    return Comparer(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()));
  }

  int32_t Comparer(const char16_t* a, int32_t la, const char16_t* b, int32_t lb) final {
    if (la == 0 || lb == 0 || a == b) return Signe(int64_t(la) - lb);
    if (const int32_t r = FCollationneur.Comparer(a, la, b, lb)) return r;
    if (la != lb && FComparateurNatif) return FComparateurNatif->Comparer(a, la, b, lb);
    return 0;
  }

private:
  static TCollationneur CreerCollationneur(StringView aLocale, int32_t aForce) {
    try {
      return TCollationneur(aLocale, static_cast<TForceCollation>(aForce));
    } catch (const EErreurCollation& e) {
      ErreurIcu(e);
    }
  }

  TGestionIcu* FGestionIcu;
  TCollationneur FCollationneur;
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
  try {
    InitialiserCollation();
  } catch (const EErreurCollation& e) {
    ErreurIcu(e);
  }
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
