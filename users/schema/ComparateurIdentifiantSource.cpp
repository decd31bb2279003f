#include "users/schema/ComparateurIdentifiantSource.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_map>

#include "database/tables/CustomXi.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Collation.h"

namespace orv {

namespace {

// The collator of the user's language at primary strength (base letters only: case and accents
// ignored), made once for the process; the root rules when the language has none.
const TCollationneur& CollationneurIdentifiantsSource() {
  static const std::unique_ptr<TCollationneur> collationneur = [] {
    try {
      return std::make_unique<TCollationneur>(LCIDToLocaleName(GetUserDefaultLCID()), TForceCollation::Primaire);
    } catch (const Exception&) {
      return std::make_unique<TCollationneur>(u"", TForceCollation::Primaire);
    }
  }();
  return *collationneur;
}

}  // namespace

struct TComparateurIdentifiantSource::TCache {
  using TVue = std::span<const uint8_t>;
  struct THache {
    using is_transparent = void;
    // Obfuscated bytes start with a random starting value and continue masked: their first
    // eight bytes already spread well, no need to hash the whole value at every comparison.
    std::size_t operator()(TVue AOctets) const noexcept {
      if (AOctets.size() < sizeof(uint64_t))
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
      uint64_t tete = 0;
      std::memcpy(&tete, AOctets.data(), sizeof tete);
      return static_cast<std::size_t>((tete ^ AOctets.size()) * 0x9E3779B97F4A7C15ull);
    }
    std::size_t operator()(const TBytes& AOctets) const noexcept { return (*this)(TVue(AOctets)); }
  };
  // Looked up by a view of a value's bytes: no copy of them per comparison.
  struct TEgal {
    using is_transparent = void;
    bool operator()(TVue AA, TVue AB) const noexcept { return std::ranges::equal(AA, AB); }
  };
  struct TEntree {
    std::string FCle;
    int32_t FNombre = 0;  // stored values holding these obfuscated bytes
  };
  // By the obfuscated bytes (each obfuscation draws a new starting value: equal bytes are copies
  // of one value).
  std::unordered_map<TBytes, TEntree, THache, TEgal> FEntrees;
  bool FAReconstruire = false;
  // The key of the last value no article holds: a search compares one key with many articles.
  TBytes FDernierCherche;
  std::string FDerniereCle;
  // The probe of a search in clear (no block while none) and its key.
  TValeurOffusquee FSonde;
  std::string FCleSonde;
};

TComparateurIdentifiantSource::TComparateurIdentifiantSource(bool AAutoLiberation, TCustomXi* AXi, int32_t AOffset,
                                                             TRevelateurLogin ARevelateur)
    : TObjetInterfacable(AAutoLiberation),
      FXi(AXi),
      FOffset(AOffset),
      FRevelateur(ARevelateur ? std::move(ARevelateur) : TRevelateurLogin([](const TypeLoginOffusque& ALogin) {
        return ALogin.ValeurEnClair();
      })),
      FCache(std::make_unique<TCache>()) {}

TComparateurIdentifiantSource::~TComparateurIdentifiantSource() = default;

std::string TComparateurIdentifiantSource::CleCalculee(const TypeLoginOffusque& AValeur) const {
  String texte = FRevelateur(AValeur);
  std::string cle;
  try {
    cle = CollationneurIdentifiantsSource().CleTri(texte.data(), static_cast<int32_t>(texte.size()));
  } catch (...) {
    EffacerChaine(texte);
    throw;
  }
  EffacerChaine(texte);
  return cle;
}

void TComparateurIdentifiantSource::Retenir(const TypeLoginOffusque& AValeur) {
  const TCache::TVue octets = AValeur.ValeurOffusquee.Vue();
  if (auto it = FCache->FEntrees.find(octets); it != FCache->FEntrees.end()) {
    ++it->second.FNombre;
    return;
  }
  // A value that cannot be revealed stays out: its comparisons raise as they would without.
  try {
    FCache->FEntrees.emplace(TBytes(octets.begin(), octets.end()), TCache::TEntree{CleCalculee(AValeur), 1});
  } catch (const Exception&) {
  }
}

void TComparateurIdentifiantSource::Oublier(const TypeLoginOffusque& AValeur) {
  const auto it = FCache->FEntrees.find(AValeur.ValeurOffusquee.Vue());
  if (it != FCache->FEntrees.end() && --it->second.FNombre <= 0) FCache->FEntrees.erase(it);
}

void TComparateurIdentifiantSource::ViderCache() {
  FCache->FEntrees.clear();
  FCache->FDernierCherche.clear();
  FCache->FDerniereCle.clear();
  FCache->FAReconstruire = true;
}

std::size_t TComparateurIdentifiantSource::TailleCache() const { return FCache->FEntrees.size(); }

bool TComparateurIdentifiantSource::EstSonde(const TypeLoginOffusque& AValeur) const {
  return FCache->FSonde.Taille() != 0 && AValeur.ValeurOffusquee.MemeTableau(FCache->FSonde);
}

TComparateurIdentifiantSource::TSondeEnClair::TSondeEnClair(TComparateurIdentifiantSource& AComparateur,
                                                            StringView AEnClair)
    : FComparateur(AComparateur) {
  // A block of its own that no obfuscated value shares; the comparer knows it by its address, never
  // by its byte, so that it reveals nothing.
  const uint8_t marque = 0;
  FValeur.ValeurOffusquee = TValeurOffusquee(&marque, 1);
  FValeur.ModeComparaison = TCompareOptions{coIgnoreCase};
  const StringView texte = Rogner(AEnClair);
  FComparateur.FCache->FCleSonde =
      CollationneurIdentifiantsSource().CleTri(texte.data(), static_cast<int32_t>(texte.size()));
  FComparateur.FCache->FSonde = FValeur.ValeurOffusquee;
}

TComparateurIdentifiantSource::TSondeEnClair::~TSondeEnClair() {
  FComparateur.FCache->FSonde = TValeurOffusquee();
  FComparateur.FCache->FCleSonde.clear();
}

const std::string& TComparateurIdentifiantSource::Cle(const TypeLoginOffusque& AValeur, std::string& ACalculee) {
  if (EstSonde(AValeur)) return FCache->FCleSonde;
  const TCache::TVue octets = AValeur.ValeurOffusquee.Vue();
  // The value searched first: it takes part in every comparison of a search, and equal bytes
  // are one value whether an article holds it or not.
  if (!FCache->FDerniereCle.empty() && std::ranges::equal(octets, FCache->FDernierCherche)) return FCache->FDerniereCle;
  const auto it = FCache->FEntrees.find(octets);
  if (it != FCache->FEntrees.end()) return it->second.FCle;
  ACalculee = CleCalculee(AValeur);
  FCache->FDernierCherche.assign(octets.begin(), octets.end());
  FCache->FDerniereCle = ACalculee;
  return ACalculee;
}

int32_t TComparateurIdentifiantSource::Comparer(const void* AA, const void* AB) {
  const auto& a = *static_cast<const TypeLoginOffusque*>(AA);
  const auto& b = *static_cast<const TypeLoginOffusque*>(AB);
  if (a.ValeurOffusquee.MemeTableau(b.ValeurOffusquee)) return 0;
  // The probe's byte stands for no value: only its key compares.
  if (!EstSonde(a) && !EstSonde(b) && std::ranges::equal(a.ValeurOffusquee.Vue(), b.ValeurOffusquee.Vue())) return 0;
  if (FCache->FAReconstruire) {
    FCache->FAReconstruire = false;
    for (uint32_t numero : FXi->Numeros()) {
      Retenir(*reinterpret_cast<const TypeLoginOffusque*>(
          static_cast<const uint8_t*>(FXi->ContenuSansControle(numero)) + FOffset));
    }
  }
  std::string calculeeA, calculeeB;
  const int32_t r = Cle(a, calculeeA).compare(Cle(b, calculeeB));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// --- THookCacheIdentifiantSource ---

THookCacheIdentifiantSource::THookCacheIdentifiantSource(TCustomXi* AXi, TComparateurIdentifiantSource* AComparateur,
                                                         int32_t AOffset)
    : THookXi(AXi), FComparateur(AComparateur), FOffset(AOffset) {}

const TypeLoginOffusque& THookCacheIdentifiantSource::Valeur(const void* AContenu) const {
  return *reinterpret_cast<const TypeLoginOffusque*>(static_cast<const uint8_t*>(AContenu) + FOffset);
}

void THookCacheIdentifiantSource::RendreEnAttente() {
  if (FEnAttente) FComparateur->Oublier(*FEnAttente);
  FEnAttente.reset();
}

bool THookCacheIdentifiantSource::AccepteAjout(uint32_t, const void* AContenu) {
  RendreEnAttente();
  FComparateur->Retenir(Valeur(AContenu));
  FEnAttente = std::make_unique<TypeLoginOffusque>(Valeur(AContenu));
  return true;
}

void THookCacheIdentifiantSource::ApresAjout(uint32_t) { FEnAttente.reset(); }

bool THookCacheIdentifiantSource::AccepteModification(uint32_t, const void* AContenuCourant,
                                                      const void* ANouveauContenu) {
  RendreEnAttente();
  FAncien = std::make_unique<TypeLoginOffusque>(Valeur(AContenuCourant));
  FComparateur->Retenir(Valeur(ANouveauContenu));
  FEnAttente = std::make_unique<TypeLoginOffusque>(Valeur(ANouveauContenu));
  return true;
}

void THookCacheIdentifiantSource::ApresModification(uint32_t) {
  FEnAttente.reset();
  if (FAncien) FComparateur->Oublier(*FAncien);
  FAncien.reset();
}

void THookCacheIdentifiantSource::AvantSuppression(const TNumerosArticles& ANumeros) {
  RendreEnAttente();
  for (uint32_t numero : ANumeros) {
    if (const void* contenu = GetXi()->ContenuOuNil(numero)) FComparateur->Oublier(Valeur(contenu));
  }
}

void THookCacheIdentifiantSource::Vider() {
  FEnAttente.reset();
  FAncien.reset();
  FComparateur->ViderCache();
}

void THookCacheIdentifiantSource::Rollback(TObject*) { Vider(); }

}  // namespace orv
