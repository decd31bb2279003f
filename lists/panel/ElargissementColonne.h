// The columns of a list that take the free width of its window: each declared column has a weight
// and an optional cap, and Elargir spreads a width over the declared columns the grid shows (the
// event journal gives all the free width to its text column). The owner declares the columns once
// and calls Elargir on each resize with the list's width less LargeurTotale. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TKerbelListe;

class TTableElargissementsColonnes {
public:
  struct TypeElargissementColonne {
    String Nom;
    int32_t Coeff = 0;
    // The most one call may add to the column; 0 for no cap.
    int32_t Maximum = 0;
    // Maximum / Coeff, +infinity without a cap: the smallest caps for their weight go first.
    double Priorite = 0;
  };

  TTableElargissementsColonnes() { Clear(); }

  void Clear();
  // Declares a widening column; a weight 0 is ignored. A name declared twice widens twice.
  void DefinirElargissement(StringView ANomColonne, int32_t ACoefficient, int32_t AMaximum);
  // Widens (or, with a negative space, narrows) the declared columns that AListe shows by their
  // shares of AEspaceDisponible; answers the width given out. When a shown column has a cap, the
  // entries are sorted by priority first and keep that order for later calls.
  int32_t Elargir(TKerbelListe& AListe, int32_t AEspaceDisponible);

  int32_t Count() const { return FCount; }
  const TypeElargissementColonne& Colonne(int32_t AIndex) const { return FColonnes[static_cast<size_t>(AIndex)]; }

private:
  int32_t FCount = 0;
  std::vector<TypeElargissementColonne> FColonnes;  // may be longer than FCount
};

}  // namespace orv
