/*
 * Routes the program's string comparisons to ICU collators and makes comparers for one locale and
 * strength. When enabled, the TGestionIcu constructor starts the collation library, then installs
 * an interceptor holding two sets of three comparers, for the user's locale and the invariant one.
 * A hooked call picks a set by locale and a comparer by flags; that comparer asks the collator
 * first and may turn to a native comparison on a tie. Comparers answer -1, 0 or 1, while the
 * interceptor adds 2 to follow the CompareString convention. The destructor removes the hook.
 */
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
[[noreturn]] void ErreurIcu(const EErreurCollation& AErreur) {
  throw Exception(Format(RS_ExceptionIcu_DS, {AErreur.Code(), AErreur.Fonction()}));
}

// Callers subtract lengths in 64 bits, so the difference cannot overflow before its sign is taken.
int32_t Signe(int64_t AV) { return (AV > 0) - (AV < 0); }

// Compares with the native comparison of the locale, never through the hook.
class TComparateurChainesNatif final : public TObjetInterfacable, public IComparateurChaines {
  ORV_CLASSE(TComparateurChainesNatif, TObjetInterfacable, IComparateurChaines)
public:
  // Primary strength ignores case and accents, secondary ignores case only, and any other strength
  // compares with no flag.
  TComparateurChainesNatif(bool AAutoLiberation, int32_t AForce, StringView ALocale)
      : TObjetInterfacable(AAutoLiberation),
        FLocale(ALocale),
        FOptions(AForce == kForcePrimaire     ? NORM_IGNORECASE | NORM_IGNORENONSPACE
                 : AForce == kForceSecondaire ? NORM_IGNORECASE
                                              : 0) {}

  int32_t Compare(const String& AA, const String& AB) override {
    return Comparer(AA.data(), static_cast<int32_t>(AA.size()), AB.data(), static_cast<int32_t>(AB.size()));
  }
  int32_t Comparer(const char16_t* AA, int32_t ALa, const char16_t* AB, int32_t ALb) override {
    // The native results 1, 2 and 3 become -1, 0 and 1.
    return CompareStringNatif(FOptions, VueTexte(AA, ALa), VueTexte(AB, ALb)) - 2;
  }

private:
  String FLocale;
  uint32_t FOptions;
};

class TComparateurChainesIcu final : public TObjetInterfacable, public IComparateurChaines {
  ORV_CLASSE(TComparateurChainesIcu, TObjetInterfacable, IComparateurChaines)
public:
  TComparateurChainesIcu(bool AAutoLiberation, TGestionIcu* AGestionIcu, int32_t AForce, StringView ALocale)
      : TObjetInterfacable(AAutoLiberation),
        FGestionIcu(AGestionIcu),
        FCollationneur(CreerCollationneur(ALocale, AForce)) {
    // The identical strength has no native comparer: its ties stand, and this is what makes
    // ComparaisonDirecte possible for it.
    if (AForce != kForceIdentique) FComparateurNatif = Creer<TComparateurChainesNatif>(true, AForce, ALocale);
  }

  int32_t Compare(const String& AA, const String& AB) override {
    return Comparer(AA.data(), static_cast<int32_t>(AA.size()), AB.data(), static_cast<int32_t>(AB.size()));
  }

  int32_t Comparer(const char16_t* AA, int32_t ALa, const char16_t* AB, int32_t ALb) final {
    // An empty text sorts before any other and two empty texts are equal. The same address is
    // decided by length alone, without calling the collator.
    if (ALa == 0 || ALb == 0 || AA == AB) return Signe(int64_t(ALa) - ALb);
    if (const int32_t r = FCollationneur.Comparer(AA, ALa, AB, ALb)) return r;
    // Only a tie between texts of different lengths goes to the native comparer, for instance when
    // one holds a character that the collator ignores. Tied texts of equal length are equal at
    // once.
    if (ALa != ALb && FComparateurNatif) return FComparateurNatif->Comparer(AA, ALa, AB, ALb);
    return 0;
  }

  // Comparer for texts of non-zero lengths at different addresses, as a plain
  // function: the collator's own when no native comparison breaks its ties.
  // The collator's key, then the native key that breaks the collator's ties.
  std::string CleTri(StringView ATexte) const {
    std::string cle = FCollationneur.CleTri(ATexte.data(), static_cast<int32_t>(ATexte.size()));
    if (FComparateurNatif) {
      // The zero also sorts below every byte of a collator's key, so a key that is the beginning
      // of another stays first whatever native bytes follow it.
      cle.push_back('\0');  // a collator's key holds no zero byte
      cle += CleTriNatifSansCasse(ATexte);
    }
    return cle;
  }

  TComparaisonDirecte ComparaisonDirecte() const {
    // An empty result tells the caller that there is no shortcut: the collator's bare function
    // would skip the native tie-break.
    if (FComparateurNatif) return {};
    return {TCollationneur::FonctionComparer(), FCollationneur.ArgumentComparer()};
  }

private:
  // Being static, it can be called from the member initialisers. It turns the collation library's
  // exception into the general Exception; ErreurIcu does not return, so the catch needs no value.
  static TCollationneur CreerCollationneur(StringView ALocale, int32_t AForce) {
    try {
      return TCollationneur(ALocale, static_cast<TForceCollation>(AForce));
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
  TJeuComparateursChaines(TGestionIcu* AGestionIcu, StringView ALocale)
      : FComparateurPrimaire(Creer<TComparateurChainesIcu>(true, AGestionIcu, kForcePrimaire, ALocale)),
        FComparateurSecondaire(Creer<TComparateurChainesIcu>(true, AGestionIcu, kForceSecondaire, ALocale)),
        FComparateurIdentique(Creer<TComparateurChainesIcu>(true, AGestionIcu, kForceIdentique, ALocale)) {}

  // The concrete comparer: the calls of every comparison are direct.
  TComparateurChainesIcu& GetComparateur(uint32_t AOptions) const {
    // This flag is tested first because primary strength ignores both accents and case, so a call
    // with both flags must land here. Flags other than these two do not influence the choice.
    if (AOptions & NORM_IGNORENONSPACE) return *FComparateurPrimaire;
    if (AOptions & NORM_IGNORECASE) return *FComparateurSecondaire;
    return *FComparateurIdentique;
  }

private:
  Ref<TComparateurChainesIcu> FComparateurPrimaire;
  Ref<TComparateurChainesIcu> FComparateurSecondaire;
  Ref<TComparateurChainesIcu> FComparateurIdentique;
};

class TIntercepteurCompareStringIcu final : public TObjetInterfacable,
                                            public IIntercepteurCompareString,
                                            public ICleTriTextes {
  ORV_CLASSE(TIntercepteurCompareStringIcu, TObjetInterfacable, IIntercepteurCompareString, ICleTriTextes)
public:
  // Option 0 selects the identical comparer, the one without a native tie-break, so the direct
  // comparison stored last is not empty.
  TIntercepteurCompareStringIcu(bool AAutoLiberation, TGestionIcu* AGestionIcu)
      : TObjetInterfacable(AAutoLiberation),
        FIdLocaleUtilisateur(GetUserDefaultLCID()),
        FLocaleUtilisateur(LCIDToLocaleName(FIdLocaleUtilisateur)),
        FJeuComparateursUtilisateur(AGestionIcu, FLocaleUtilisateur),
        FJeuComparateursInvariant(AGestionIcu, u""),
        FComparaisonUtilisateur(FJeuComparateursUtilisateur.GetComparateur(0).ComparaisonDirecte()) {}

  // What CompareString(LOCALE_USER_DEFAULT, 0, ...) does past its checks.
  const TComparaisonDirecte& ComparaisonUtilisateur() const { return FComparaisonUtilisateur; }

  int32_t CompareString(uint32_t ALocale, uint32_t AFlags, const char16_t* AA, int32_t ALa, const char16_t* AB,
                        int32_t ALb) override {
    // Every identifier other than the invariant one is served by the user's locale.
    return Comparer(ALocale == LOCALE_INVARIANT, AFlags, AA, ALa, AB, ALb);
  }

  int32_t CompareStringEx(const char16_t* ANomLocale, uint32_t AFlags, const char16_t* AA, int32_t ALa,
                          const char16_t* AB, int32_t ALb) override {
    // A null name, like any other non-empty name, goes to the user's locale; a name that ends at
    // its first character selects the invariant set.
    return Comparer(ANomLocale && !*ANomLocale, AFlags, AA, ALa, AB, ALb);
  }

  std::string CleTriSansCasse(StringView ATexte) override {
    // This is the secondary comparer, so the key has both its collator part and its native part.
    return FJeuComparateursUtilisateur.GetComparateur(NORM_IGNORECASE).CleTri(ATexte);
  }

private:
  int32_t Comparer(bool AInvariant, uint32_t AFlags, const char16_t* AA, int32_t ALa, const char16_t* AB,
                   int32_t ALb) const {
    ALa = LongueurEffective(AA, ALa);
    ALb = LongueurEffective(AB, ALb);
    // The result is 1, 2 or 3: an empty text against "ab" gives the sign of -2, then -1 + 2 = 1.
    if (ALa == 0 || ALb == 0 || AA == AB) return Signe(int64_t(ALa) - ALb) + 2;
    const TJeuComparateursChaines& jeu = AInvariant ? FJeuComparateursInvariant : FJeuComparateursUtilisateur;
    return jeu.GetComparateur(AFlags).Comparer(AA, ALa, AB, ALb) + 2;
  }

  // Members are initialised in this order and each relies on earlier ones: the name needs the
  // identifier, the user's set needs the name, and the direct comparison needs that set.
  uint32_t FIdLocaleUtilisateur;
  String FLocaleUtilisateur;
  TJeuComparateursChaines FJeuComparateursUtilisateur;
  TJeuComparateursChaines FJeuComparateursInvariant;
  TComparaisonDirecte FComparaisonUtilisateur;
};

}  // namespace

TGestionIcu::TGestionIcu(bool AAutoLiberation, bool AComparaisonsParIcu) : TObjetInterfacable(AAutoLiberation) {
  // FCharge stays false on this path, so no hook is installed, CreerComparateur gives native
  // comparers and the destructor has nothing to undo.
  if (!AComparaisonsParIcu) return;
  // ICU is linked with the program, so it is always there once asked for.
  try {
    InitialiserCollation();
  } catch (const EErreurCollation& e) {
    ErreurIcu(e);
  }
  FCharge = true;
  const Ref<TIntercepteurCompareStringIcu> intercepteur = Creer<TIntercepteurCompareStringIcu>(true, this);
  // The second argument points to a member of the interceptor, so it is valid only as long as the
  // interceptor itself.
  DefinirIntercepteurCompareString(intercepteur, &intercepteur->ComparaisonUtilisateur());
}

TGestionIcu::~TGestionIcu() {
  // ICU serves the whole process (conversions, normalisation), so it is not
  // cleaned up here; only the hook and its collators go.
  if (FCharge) DefinirIntercepteurCompareString(nullptr);
}

Ref<IComparateurChaines> TGestionIcu::CreerComparateur(int32_t AForce, uint32_t ALocale) {
  return CreerComparateur(AForce, LCIDToLocaleName(ALocale));
}

Ref<IComparateurChaines> TGestionIcu::CreerComparateur(int32_t AForce, StringView ANomLocale) {
  // A comparer made here has its own collator and is independent of the interceptor's sets.
  if (FCharge) return Creer<TComparateurChainesIcu>(true, this, AForce, ANomLocale);
  return Creer<TComparateurChainesNatif>(true, AForce, ANomLocale);
}

}  // namespace orv
