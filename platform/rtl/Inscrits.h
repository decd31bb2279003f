// The borrowed members of a registration list that is walked while the code it calls registers and
// withdraws members, frees some and creates others: the actions of an action list, the clients of
// an action, the action lists the idle update brings up to date. Each registration gets a number of
// its own, never given again by the list: a walk reaches only the members registered when it began
// and still registered when it gets to them, and a member created meanwhile at the address of a freed
// one is not taken for it. Members are in registration order. Not thread-safe: one thread uses a list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

template <class T>
class TInscrits {
public:
  // Registers AMembre at the end; false when it is registered already.
  bool Ajouter(T& AMembre) {
    if (Contient(AMembre)) return false;
    FInscriptions.push_back({&AMembre, ++FDernierNumero});
    return true;
  }
  // Withdraws AMembre; false when it was not registered.
  bool Retirer(const T& AMembre) {
    auto it = Trouver(AMembre);
    if (it == FInscriptions.end()) return false;
    FInscriptions.erase(it);
    return true;
  }
  bool Contient(const T& AMembre) const { return Trouver(AMembre) != FInscriptions.end(); }

  bool Vide() const { return FInscriptions.empty(); }
  size_t Nombre() const { return FInscriptions.size(); }
  T* Membre(size_t AIndex) const { return FInscriptions.at(AIndex).Membre; }
  T* Dernier() const { return FInscriptions.back().Membre; }

  // Calls AAppel(T&) for each member registered now, in order, that is still registered when its
  // turn comes; the members AAppel registers are left to the next walk.
  template <class F>
  void Parcourir(F&& AAppel) const {
    const std::vector<Inscription> instantane = FInscriptions;
    for (const Inscription& inscription : instantane)
      if (Inscrit(inscription.Numero)) AAppel(*inscription.Membre);
  }

private:
  struct Inscription {
    T* Membre;
    uint64_t Numero;
  };

  // Numbers grow along the list (a registration goes to the end): a number is found by halving.
  bool Inscrit(uint64_t ANumero) const {
    auto it = std::lower_bound(FInscriptions.begin(), FInscriptions.end(), ANumero,
                               [](const Inscription& AInscription, uint64_t N) { return AInscription.Numero < N; });
    return it != FInscriptions.end() && it->Numero == ANumero;
  }
  typename std::vector<Inscription>::const_iterator Trouver(const T& AMembre) const {
    return std::find_if(FInscriptions.begin(), FInscriptions.end(),
                        [&AMembre](const Inscription& AInscription) { return AInscription.Membre == &AMembre; });
  }

  std::vector<Inscription> FInscriptions;
  uint64_t FDernierNumero = 0;
};

}  // namespace orv
