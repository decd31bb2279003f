// The members of a JSON object, kept in the order they were added: the texts
// that peers and gateways check give their members in a fixed order, and a
// document read, changed and written back keeps the order it was read in.
// Look-ups by name stay fast: past a handful of members, a hash index of
// positions sits beside the array of members (rebuilt after a removal). Each
// member has its own node, so references to values stay valid while the
// object changes, as they did in a tree map. A name given twice keeps its
// first place; the value is the caller's (operator[] replaces it, emplace
// keeps the first).
//
// This is the object container of the console's JSON value type (Json.h); it
// offers what the JSON library asks of a map and nothing more, so a use it
// does not cover fails to compile instead of leaving the index stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <compare>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace orv {

// A random-access iterator over the members, through their nodes.
template <class Valeur, class Base>
class TIterateurMembresJSON {
public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = std::remove_const_t<Valeur>;
  using difference_type = std::ptrdiff_t;
  using pointer = Valeur*;
  using reference = Valeur&;

  TIterateurMembresJSON() = default;
  explicit TIterateurMembresJSON(Base ABase) : FBase(ABase) {}
  // A changeable iterator converts to a read-only one.
  template <class V2, std::enable_if_t<std::is_const_v<Valeur> && !std::is_const_v<V2>, int> = 0>
  TIterateurMembresJSON(const TIterateurMembresJSON<V2, Base>& AAutre) : FBase(AAutre.FBase) {}

  reference operator*() const { return **FBase; }
  pointer operator->() const { return FBase->get(); }
  reference operator[](difference_type AN) const { return *FBase[AN]; }
  TIterateurMembresJSON& operator++() { ++FBase; return *this; }
  TIterateurMembresJSON operator++(int) { auto r = *this; ++FBase; return r; }
  TIterateurMembresJSON& operator--() { --FBase; return *this; }
  TIterateurMembresJSON operator--(int) { auto r = *this; --FBase; return r; }
  TIterateurMembresJSON& operator+=(difference_type AN) { FBase += AN; return *this; }
  TIterateurMembresJSON& operator-=(difference_type AN) { FBase -= AN; return *this; }
  friend TIterateurMembresJSON operator+(TIterateurMembresJSON AA, difference_type AN) { return AA += AN; }
  friend TIterateurMembresJSON operator+(difference_type AN, TIterateurMembresJSON AA) { return AA += AN; }
  friend TIterateurMembresJSON operator-(TIterateurMembresJSON AA, difference_type AN) { return AA -= AN; }
  template <class V2>
  difference_type operator-(const TIterateurMembresJSON<V2, Base>& AAutre) const { return FBase - AAutre.FBase; }
  template <class V2>
  bool operator==(const TIterateurMembresJSON<V2, Base>& AAutre) const { return FBase == AAutre.FBase; }
  template <class V2>
  auto operator<=>(const TIterateurMembresJSON<V2, Base>& AAutre) const { return FBase <=> AAutre.FBase; }

  // The position in the array of nodes (read by the container).
  Base FBase{};
};

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class TMembresJSON {
public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = std::pair<const Key, T>;

private:
  // Each member lives in its own node, so a reference to a value stays
  // valid while other members come and go (as in a tree map).
  using Noeuds = std::vector<std::unique_ptr<value_type>>;

public:
  using iterator = TIterateurMembresJSON<value_type, typename Noeuds::const_iterator>;
  using const_iterator = TIterateurMembresJSON<const value_type, typename Noeuds::const_iterator>;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using allocator_type = Allocator;
  using reference = value_type&;
  using const_reference = const value_type&;
  // Names compare for equality only, and accept any text type.
  using key_compare = std::equal_to<>;

  // Up to this many members a scan is cheaper than an index.
  static constexpr size_type kSeuilIndex = 8;

  TMembresJSON() = default;
  explicit TMembresJSON(const Allocator&) {}
  template <class It>
  TMembresJSON(It APremier, It ADernier, const Allocator& = Allocator()) {
    insert(APremier, ADernier);
  }
  TMembresJSON(std::initializer_list<value_type> AMembres, const Allocator& = Allocator()) {
    insert(AMembres.begin(), AMembres.end());
  }
  TMembresJSON(const TMembresJSON& AAutre) : FIndex(AAutre.FIndex) {
    FNoeuds.reserve(AAutre.FNoeuds.size());
    for (const auto& noeud : AAutre.FNoeuds) FNoeuds.push_back(std::make_unique<value_type>(*noeud));
  }
  TMembresJSON(TMembresJSON&& AAutre) noexcept = default;
  TMembresJSON& operator=(const TMembresJSON& AAutre) {
    if (this != &AAutre) {
      TMembresJSON copie(AAutre);
      swap(copie);
    }
    return *this;
  }
  TMembresJSON& operator=(TMembresJSON&& AAutre) noexcept = default;
  ~TMembresJSON() = default;

  iterator begin() noexcept { return iterator(FNoeuds.cbegin()); }
  iterator end() noexcept { return iterator(FNoeuds.cend()); }
  const_iterator begin() const noexcept { return const_iterator(FNoeuds.cbegin()); }
  const_iterator end() const noexcept { return const_iterator(FNoeuds.cend()); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

  size_type size() const noexcept { return FNoeuds.size(); }
  bool empty() const noexcept { return FNoeuds.empty(); }
  size_type max_size() const noexcept { return FNoeuds.max_size(); }

  void clear() noexcept {
    FNoeuds.clear();
    FIndex.clear();
  }

  template <class K, class... Args>
  std::pair<iterator, bool> emplace(K&& ACle, Args&&... AValeur) {
    const size_type position = Chercher(VueCle(ACle));
    if (position != npos) return {A(position), false};
    FNoeuds.push_back(std::make_unique<value_type>(std::piecewise_construct,
                                                   std::forward_as_tuple(std::forward<K>(ACle)),
                                                   std::forward_as_tuple(std::forward<Args>(AValeur)...)));
    Ajoute();
    return {A(FNoeuds.size() - 1), true};
  }

  std::pair<iterator, bool> insert(const value_type& AMembre) { return emplace(AMembre.first, AMembre.second); }
  std::pair<iterator, bool> insert(value_type&& AMembre) {
    return emplace(AMembre.first, std::move(AMembre.second));
  }
  template <class It>
  void insert(It APremier, It ADernier) {
    for (; APremier != ADernier; ++APremier) emplace(APremier->first, APremier->second);
  }

  template <class K>
  T& operator[](K&& ACle) {
    return emplace(std::forward<K>(ACle)).first->second;
  }
  template <class K>
  const T& operator[](const K& ACle) const {
    return at(ACle);
  }

  template <class K>
  T& at(const K& ACle) {
    const size_type position = Chercher(VueCle(ACle));
    if (position == npos) throw std::out_of_range("key not found");
    return FNoeuds[position]->second;
  }
  template <class K>
  const T& at(const K& ACle) const {
    const size_type position = Chercher(VueCle(ACle));
    if (position == npos) throw std::out_of_range("key not found");
    return FNoeuds[position]->second;
  }

  template <class K>
  iterator find(const K& ACle) {
    const size_type position = Chercher(VueCle(ACle));
    return position == npos ? end() : A(position);
  }
  template <class K>
  const_iterator find(const K& ACle) const {
    const size_type position = Chercher(VueCle(ACle));
    return position == npos ? end() : const_iterator(A(position));
  }
  template <class K>
  size_type count(const K& ACle) const {
    return Chercher(VueCle(ACle)) == npos ? 0 : 1;
  }
  template <class K>
  bool contains(const K& ACle) const {
    return Chercher(VueCle(ACle)) != npos;
  }

  iterator erase(const_iterator APremier, const_iterator ADernier) {
    const auto debut = APremier.FBase - FNoeuds.cbegin();
    FNoeuds.erase(APremier.FBase, ADernier.FBase);
    if (APremier != ADernier) Reindexer();
    return iterator(FNoeuds.cbegin() + debut);
  }
  iterator erase(const_iterator APosition) { return erase(APosition, std::next(APosition)); }
  iterator erase(iterator APosition) { return erase(const_iterator(APosition)); }
  template <class K,
            std::enable_if_t<!std::is_convertible_v<K, const_iterator> && !std::is_convertible_v<K, iterator>, int> = 0>
  size_type erase(const K& ACle) {
    const size_type position = Chercher(VueCle(ACle));
    if (position == npos) return 0;
    erase(const_iterator(A(position)));
    return 1;
  }

  void swap(TMembresJSON& AAutre) noexcept {
    FNoeuds.swap(AAutre.FNoeuds);
    FIndex.swap(AAutre.FIndex);
  }

  // Two objects are equal when they hold the same names with equal values,
  // whatever their order (JSON objects are unordered as values).
  friend bool operator==(const TMembresJSON& AGauche, const TMembresJSON& ADroite) {
    if (AGauche.size() != ADroite.size()) return false;
    for (const auto& noeud : AGauche.FNoeuds) {
      const size_type position = ADroite.Chercher(VueCle(noeud->first));
      if (position == npos || !(ADroite.FNoeuds[position]->second == noeud->second)) return false;
    }
    return true;
  }
  friend bool operator!=(const TMembresJSON& AGauche, const TMembresJSON& ADroite) { return !(AGauche == ADroite); }
  // An order for containers of values: member by member, then by size.
  friend bool operator<(const TMembresJSON& AGauche, const TMembresJSON& ADroite) {
    return std::lexicographical_compare(AGauche.begin(), AGauche.end(), ADroite.begin(), ADroite.end());
  }

private:
  static constexpr size_type npos = static_cast<size_type>(-1);

  iterator A(size_type APosition) const {
    return iterator(FNoeuds.cbegin() + static_cast<difference_type>(APosition));
  }

  template <class K>
  static std::string_view VueCle(const K& ACle) {
    return std::string_view(ACle);
  }
  static std::size_t Hacher(std::string_view ACle) noexcept { return std::hash<std::string_view>{}(ACle); }

  size_type Chercher(std::string_view ACle) const noexcept {
    if (FIndex.empty()) {
      for (size_type i = 0; i < FNoeuds.size(); ++i)
        if (VueCle(FNoeuds[i]->first) == ACle) return i;
      return npos;
    }
    const std::size_t masque = FIndex.size() - 1;
    for (std::size_t i = Hacher(ACle) & masque;; i = (i + 1) & masque) {
      const uint32_t case_ = FIndex[i];
      if (case_ == 0) return npos;
      if (VueCle(FNoeuds[case_ - 1]->first) == ACle) return case_ - 1;
    }
  }

  void Placer(size_type APosition) noexcept {
    const std::size_t masque = FIndex.size() - 1;
    std::size_t i = Hacher(VueCle(FNoeuds[APosition]->first)) & masque;
    while (FIndex[i] != 0) i = (i + 1) & masque;
    FIndex[i] = static_cast<uint32_t>(APosition + 1);
  }

  // Called after a member was appended.
  void Ajoute() {
    if (FNoeuds.size() <= kSeuilIndex) return;
    // The table stays at most half full.
    if (FIndex.size() < 2 * FNoeuds.size())
      Reindexer();
    else
      Placer(FNoeuds.size() - 1);
  }

  void Reindexer() {
    if (FNoeuds.size() <= kSeuilIndex) {
      FIndex.clear();
      return;
    }
    std::size_t capacite = 32;
    while (capacite < 4 * FNoeuds.size()) capacite *= 2;
    FIndex.assign(capacite, 0);
    for (size_type i = 0; i < FNoeuds.size(); ++i) Placer(i);
  }

  Noeuds FNoeuds;
  // Open addressing: 0 marks a free slot, otherwise the position + 1.
  std::vector<uint32_t> FIndex;
};

}  // namespace orv
