// A walk over the articles of a table in the order of one of its indexes, from the first article
// or from the first one that matches a key. The walk holds numbers, not contents: the table may
// change between two steps, and the index decides where the walk goes on.
//
//   TypeParcoursXi p;
//   p.InitialiserSurClef(index, &cle, 1);
//   while (p.Suivant() && p.CourantCorrespond(&cle, 1)) { ... p.Courant() ... }
#pragma once

#include <cstdint>

#include "database/tables/HookXi.h"

namespace orv {

// The version a walk gives an index when its position is not one the index handed out: the index
// finds its place again from the rank and the number.
inline constexpr int32_t cVersionIndexInconnue = -1;

struct TypeParcoursXi {
  enum TypeEtatParcours : uint8_t { epNonInitialise, epDebut, epEnCours, epFini };

  TypeEtatParcours FEtat = epNonInitialise;
  LeafNodeRef FPosition;
  int32_t FVersion = cVersionIndexInconnue;
  int32_t FRang = 0;
  uint32_t FNumero = 0;
  TIndexXi* FIndex = nullptr;
  TCustomXi* FXi = nullptr;

  // On the first article in the index's order.
  void InitialiserSurIndex(TIndexXi* AIndex);
  // On the first article in the index's order whose content equals AClef at ANiveau (compared
  // with the index's comparison); false, and a walk that gives nothing, when there is none.
  bool InitialiserSurClef(TIndexXi* AIndex, const void* AClef, int32_t ANiveau);
  // The first call confirms the start article (which must still exist), later calls step in the
  // index's order; false at the end, where the walk stays (current number 0).
  bool Suivant();
  // Suivant, then a copy of the current content into AContenu.
  bool SuivantEtLire(void* AContenu);
  // The current article still equals AClef at ANiveau.
  bool CourantCorrespond(const void* AClef, int32_t ANiveau) const;
  uint32_t Courant() const { return FNumero; }

private:
  void Finir();
};

}  // namespace orv
