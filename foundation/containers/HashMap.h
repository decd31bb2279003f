// THashMap<K, V>: a hash map held in a value, by open addressing with linear
// probing (class to object, GUID to interface, number to number or text,
// column descriptors). Copying a map copies one reference; the entry array is
// copied only when a copy that shares it is changed. Entries are never
// removed.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "platform/rtl/Exceptions.h"

#include "foundation/containers/ComparateurParDefaut.h"
#include "foundation/containers/TableauPartage.h"

namespace orv {

template <class K, class V, class H = HachageParDefaut<K>>
class THashMap {
public:
  THashMap() noexcept = default;
  THashMap(const THashMap&) noexcept = default;
  THashMap& operator=(const THashMap&) noexcept = default;
  THashMap(THashMap&& AAutre) noexcept
      : FItems(std::move(AAutre.FItems)),
        FCount(std::exchange(AAutre.FCount, 0)),
        FSeuil(std::exchange(AAutre.FSeuil, 0)) {}
  THashMap& operator=(THashMap&& AAutre) noexcept {
    FItems = std::move(AAutre.FItems);
    FCount = std::exchange(AAutre.FCount, 0);
    FSeuil = std::exchange(AAutre.FSeuil, 0);
    return *this;
  }

  int32_t Count() const noexcept { return FCount; }
  // 0 or a power of two.
  int32_t Capacite() const noexcept { return FItems.Longueur(); }

  // Adds the pair unless the key is there (false then, the value unchanged).
  // Grows first when the count has reached three quarters of the capacity.
  bool EssayerAjouter(const K& ACle, const V& AValeur) {
    Verifier();
    if (FCount >= FSeuil) Agrandir();
    const int32_t hash = Hacher(ACle);
    int32_t i;
    if (Chercher(ACle, hash, i)) return false;
    FItems.Unifier();
    Entree& e = FItems.DonneesModifiables()[i];
    e.Hash = hash;
    e.Cle = ACle;
    e.Valeur = AValeur;
    ++FCount;
    return true;
  }
  // Raises EListError "Doublons non autorisés" when the key is there.
  void Ajouter(const K& ACle, const V& AValeur) {
    if (!EssayerAjouter(ACle, AValeur)) ErreurDoublon();
  }

  // The value of a key; nil when absent (valid until the map changes).
  const V* Trouver(const K& ACle) const {
    Verifier();
    int32_t i;
    if (FCount == 0 || !Chercher(ACle, Hacher(ACle), i)) return nullptr;
    return &FItems[i].Valeur;
  }
  bool EssayerObtenir(const K& ACle, V& AValeur) const {
    const V* v = Trouver(ACle);
    if (v) AValeur = *v;
    return v != nullptr;
  }
  bool Contient(const K& ACle) const { return Trouver(ACle) != nullptr; }
  // The value of a key, the default value (0, the empty text) when absent.
  V ValeurOuZero(const K& ACle) const { return ValeurOuDefaut(ACle); }
  V ValeurOuVide(const K& ACle) const { return ValeurOuDefaut(ACle); }

  // Adds the pair, or gives the key its new value when it is there.
  void AjouterOuModifier(const K& ACle, const V& AValeur) {
    Verifier();
    if (FCount > 0) {
      int32_t i;
      if (Chercher(ACle, Hacher(ACle), i)) {
        FItems.Unifier();
        FItems.DonneesModifiables()[i].Valeur = AValeur;
        return;
      }
    }
    EssayerAjouter(ACle, AValeur);
  }

  // Empties the map and releases its storage.
  void Vider() noexcept {
    FItems = TableauPartage<Entree>();
    FCount = 0;
    FSeuil = 0;
  }

  // Makes room for ACapacite pairs without growing again; raises EArgumentOutOfRangeException
  // "Argument hors limites" below the count.
  void SetCapacite(int32_t ACapacite) {
    Verifier();
    if (ACapacite < FCount) throw EArgumentOutOfRangeException(String(SArgumentOutOfRange));
    if (ACapacite == 0) {
      Vider();
      return;
    }
    int32_t longueur = 4;
    while (longueur / 2 + longueur / 4 < ACapacite) {
      if (longueur > (1 << 29)) throw std::bad_alloc();
      longueur *= 2;
    }
    Redimensionner(longueur);
  }

private:
  struct Entree {
    int32_t Hash;  // -1 for a free entry
    K Cle;
    V Valeur;
  };

  void Verifier() const {
    if (FCount > FItems.Longueur()) ErreurInitialisation();
  }

  // Never -1, the mark of a free entry.
  static int32_t Hacher(const K& ACle) {
    return static_cast<int32_t>(((H()(ACle) & 0x7FFFFFFFu) + 1) & 0x7FFFFFFFu);
  }

  // Probes from the key's slot: true and the key's entry, or false and the
  // free entry where it would go.
  bool Chercher(const K& ACle, int32_t AHash, int32_t& AIndice) const {
    const Entree* items = FItems.Donnees();
    const int32_t masque = FItems.Longueur() - 1;
    int32_t i = AHash & masque;
    for (;;) {
      const Entree& e = items[i];
      if (e.Hash == -1) {
        AIndice = i;
        return false;
      }
      if (e.Hash == AHash && e.Cle == ACle) {
        AIndice = i;
        return true;
      }
      i = (i + 1) & masque;
    }
  }

  V ValeurOuDefaut(const K& ACle) const {
    const V* v = Trouver(ACle);
    return v != nullptr ? *v : V{};
  }

  void Agrandir() {
    const int32_t ancienne = FItems.Longueur();
    if (ancienne > (1 << 29)) throw std::bad_alloc();
    Redimensionner(ancienne == 0 ? 4 : ancienne * 2);
  }

  // Moves the entries to an array of ACapacite entries (a power of two above the count).
  void Redimensionner(int32_t ACapacite) {
    const int32_t ancienne = FItems.Longueur();
    const int32_t capacite = ACapacite;
    TableauPartage<Entree> nouveau(capacite);
    Entree* cible = nouveau.DonneesModifiables();
    for (int32_t i = 0; i < capacite; ++i) cible[i].Hash = -1;
    const bool deplacer = !FItems.EstPartage();
    Entree* source = deplacer ? FItems.DonneesModifiables() : nullptr;
    const int32_t masque = capacite - 1;
    for (int32_t j = 0; j < ancienne; ++j) {
      const Entree& e = FItems[j];
      if (e.Hash == -1) continue;
      int32_t i = e.Hash & masque;
      while (cible[i].Hash != -1) i = (i + 1) & masque;
      cible[i].Hash = e.Hash;
      if (deplacer) {
        cible[i].Cle = std::move(source[j].Cle);
        cible[i].Valeur = std::move(source[j].Valeur);
      } else {
        cible[i].Cle = e.Cle;
        cible[i].Valeur = e.Valeur;
      }
    }
    FItems = std::move(nouveau);
    FSeuil = capacite / 2 + capacite / 4;
  }

  TableauPartage<Entree> FItems;
  int32_t FCount = 0;
  int32_t FSeuil = 0;
};

}  // namespace orv
