/*
 * Keeps an indicator's value, bounds and visibility on this side and forwards changes to a
 * factory, under a GUID created in the constructor. Values pass through SetValeur, which clamps
 * them and limits how often they are sent; titles, texts and bounds go without that delay.
 * Interruption and window position need the factory's local interface; without it the indicator
 * answers false or a default rectangle.
 */
#include "foundation/serialisation/Progression.h"

#include <algorithm>
#include <limits>

#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

TProgressionFabriqueAsync::TProgressionFabriqueAsync(bool AAutoLiberation,
                                                     const Ref<IFabriqueProgressionAsync>& AFabrique,
                                                     TKBPatienceOptions AOptions, const String& ACaption)
    : TObjetInterfacable(AAutoLiberation),
      FIdentifiant(CreateGUID()),
      FFabrique(AFabrique),
      FFabriqueLocale(Interroger<IFabriqueProgressionAsyncLocale>(AFabrique)),
      FOptions(AOptions) {
  if (!FFabriqueLocale) FOptions.Exclure(KBPOAvecInterruption);
  // Comes after the exclusion so that the factory receives the reduced options. If this call
  // throws, the destructor does not run and Liberer is not sent.
  FFabrique->Instancier(FIdentifiant, FOptions, ACaption);
}

TProgressionFabriqueAsync::~TProgressionFabriqueAsync() {
  try {
    FFabrique->Liberer(FIdentifiant);
  } catch (...) {
    // A factory that is gone (a lost connection) has nothing left to free.
  }
}

bool TProgressionFabriqueAsync::EstInterrompue() {
  // A hidden indicator reports no interruption, and the factory is not even asked.
  return FVisible && FFabriqueLocale && FFabriqueLocale->EstInterrompue(FIdentifiant);
}

void TProgressionFabriqueAsync::AcquitterInterruption() {
  if (FFabriqueLocale) FFabriqueLocale->AcquitterInterruption(FIdentifiant);
}

TRect TProgressionFabriqueAsync::GetInfoLocale() {
  return FFabriqueLocale ? FFabriqueLocale->GetInfoLocale(FIdentifiant) : TRect{};
}

void TProgressionFabriqueAsync::SetTitre(const String& ATexte) { FFabrique->SetChangeTitre(FIdentifiant, ATexte); }

void TProgressionFabriqueAsync::SetTexte(const String& ATexte) { FFabrique->SetTexteInfo(FIdentifiant, ATexte); }

void TProgressionFabriqueAsync::SetValeur(int32_t AValeur) {
  bool aUneBorne = false;
  if (!Infinie()) {
    // With bounds 0 and 100, 130 becomes 100 and 0 or -5 becomes 0; these count as bounds and skip
    // the delay, while 50 may be held back.
    if (AValeur > FMin) {
      aUneBorne = AValeur >= FMax;
      AValeur = std::min(AValeur, FMax);
    } else {
      aUneBorne = true;
      AValeur = FMin;
    }
  }
  // Stored before the early returns, so GetValeur and Avancer work from the latest value even when
  // it was not sent.
  FValeur = AValeur;
  if (AValeur == FDerniereValeurEnvoyee) return;
  const uint64_t maintenant = LireTickCount();
  // Between two refreshes the value is kept, not sent; a bound always goes.
  if (!aUneBorne && maintenant < FProchainRafraichissement) return;
  FProchainRafraichissement = maintenant + DelaiRafraichissementMs;
  FDerniereValeurEnvoyee = AValeur;
  FFabrique->SetValeur(FIdentifiant, AValeur);
}

void TProgressionFabriqueAsync::Avancer(int32_t ADelta) {
  // Computed in 64 bits because the sum may leave the 32-bit range; SetValeur then applies the
  // bounds. With KBPODecroissant, a delta of 5 takes 40 to 35.
  int64_t v = FOptions.Contient(KBPODecroissant) ? int64_t(FValeur) - ADelta : int64_t(FValeur) + ADelta;
  v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  SetValeur(static_cast<int32_t>(v));
}

int32_t TProgressionFabriqueAsync::GetMin() { return Infinie() ? 0 : FMin; }

int32_t TProgressionFabriqueAsync::GetMax() { return Infinie() ? std::numeric_limits<int32_t>::max() : FMax; }

void TProgressionFabriqueAsync::SetMin(int32_t AMin) {
  if (AMin == FMin || Infinie()) return;
  FMin = AMin;
  // The value follows the bound on this side only: from 0, a new minimum of 10 makes GetValeur
  // return 10, but just the bound is sent.
  FValeur = std::max(FValeur, AMin);
  FFabrique->SetValeurMin(FIdentifiant, AMin);
}

void TProgressionFabriqueAsync::SetMax(int32_t AMax) {
  if (AMax == FMax || Infinie()) return;
  FMax = AMax;
  FValeur = std::min(FValeur, AMax);
  FFabrique->SetValeurMax(FIdentifiant, AMax);
}

void TProgressionFabriqueAsync::SetOptions(TKBPatienceOptions AOptions) {
  if (!FFabriqueLocale) FOptions.Exclure(KBPOAvecInterruption);
  if (AOptions == FOptions) return;
  FOptions = AOptions;
  FFabrique->SetOptions(FIdentifiant, AOptions);
}

void TProgressionFabriqueAsync::Afficher() {
  if (FVisible) return;
  FFabrique->Afficher(FIdentifiant);
  // Set after the call, so if the factory throws, the indicator still counts as hidden and
  // Afficher can be tried again. Masquer keeps the same order.
  FVisible = true;
}

void TProgressionFabriqueAsync::Masquer() {
  if (!FVisible) return;
  FFabrique->Masquer(FIdentifiant);
  FVisible = false;
}

Ref<IProgression> TFabriqueProgression::CreerProgression(TKBPatienceOptions AOptions, const String& ACaption) {
  return Creer<TProgressionFabriqueAsync>(true, FFabrique, AOptions, ACaption);
}

Ref<IFabriqueProgression> CreerFabriqueProgression(const Ref<IFabriqueProgressionAsync>& AFabrique) {
  return Creer<TFabriqueProgression>(true, AFabrique);
}

}  // namespace orv
