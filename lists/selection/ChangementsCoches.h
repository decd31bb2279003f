// The user's own changes in a selection list: the rows the user selected (checked) and the rows the
// user unchecked against the content's own state. A check list's count label adds to the content's
// checked rows the difference these changes make; the difference follows every change of the two
// sets (one state asked of the content per change), so a click in a long list does not walk them
// again. It is trusted only while the content's states keep the stamp and the row count it was
// counted against; anything else (a new content, both sets replaced, rows exchanged) counts it
// again at the next reading. Every change of the two sets goes through this class. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "foundation/containers/TypeEnsemble.h"

namespace orv {

class TChangementsCoches {
public:
  // Whether the content's own state of a row is anything but unchecked.
  using TypeEtatContenu = std::function<bool(int32_t ALigne)>;

  explicit TChangementsCoches(TypeEtatContenu AEtatContenu) : FEtatContenu(std::move(AEtatContenu)) {}
  TChangementsCoches(const TChangementsCoches&) = delete;
  TChangementsCoches& operator=(const TChangementsCoches&) = delete;

  const TypeEnsemble<int32_t>& Selectionnees() const { return FSelectionnees; }
  const TypeEnsemble<int32_t>& Decochees() const { return FDecochees; }

  void AjouterSelectionnee(int32_t ALigne);
  void EnleverSelectionnee(int32_t ALigne);
  void AjouterDecochee(int32_t ALigne);
  void EnleverDecochee(int32_t ALigne);
  // Both sets become the rows given.
  void Definir(std::span<const int32_t> ASelectionnees, std::span<const int32_t> ADecochees);
  // The content exchanged two rows: each set follows.
  void Echanger(int32_t AA, int32_t AB);
  // A set holding one of the two rows holds the other instead.
  static void EchangerDansEnsemble(TypeEnsemble<int32_t>& AEnsemble, int32_t AA, int32_t AB);
  // The content changed (attached, detached): the difference is counted again when next read.
  void Oublier() { FCompte = false; }

  // The number of rows checked in the list (rows 0 to ANombreLignes - 1) minus the number the
  // content checks by itself. AVersion is the content's stamp of its states; 0, no stamp, counts
  // the difference again at every reading.
  int32_t Ecart(uint64_t AVersion, int32_t ANombreLignes);

private:
  // What a row adds to the difference, its content state being AContenuCochee.
  int32_t Part(int32_t ALigne, bool AContenuCochee) const;
  template <class TypeChangement>
  void Modifier(int32_t ALigne, TypeChangement AChangement);

  TypeEtatContenu FEtatContenu;
  TypeEnsemble<int32_t> FSelectionnees;
  TypeEnsemble<int32_t> FDecochees;
  // The difference, valid while FCompte and the stamp and row count it was counted against hold.
  bool FCompte = false;
  uint64_t FVersion = 0;
  int32_t FNombreLignes = 0;
  int32_t FEcart = 0;
};

}  // namespace orv
