// The comparer of the enciphered-string fields of the users-base tables: the table's own
// comparer of those fields (which deciphers and may raise), kept from raising through a sort. A
// value it cannot decipher goes after every value it can, values it cannot decipher among
// themselves in the order of their stored bytes, so that the order stays total and an index
// stays sorted; the first such comparison is reported once on the debugger output.
#pragma once

#include <cstdint>

#include "database/tables/XiClientServeur.h"

namespace orv {

class TComparateurChaineChiffreeSur : public TObjetInterfacable, public IComparateurNonType {
  ORV_CLASSE(TComparateurChaineChiffreeSur, TObjetInterfacable, IComparateurNonType)
public:
  // Built auto-free (Creer<…>(true, …)).
  TComparateurChaineChiffreeSur(bool AAutoLiberation, Ref<TComparateurChaineChiffreeXi> AInterne, StringView ANomChamp);

  int32_t Comparer(const void* AA, const void* AB) override;

  bool GetIllisibleSignale() const { return FIllisibleSignale; }

private:
  // The value deciphers with the table's cipher in force (the empty value does).
  bool Dechiffrable(const void* AValeur) const;
  void SignalerIllisible();

  Ref<TComparateurChaineChiffreeXi> FInterne;
  String FNomChamp;
  bool FIllisibleSignale = false;
};

// Puts the comparer above around every enciphered-string comparer of the table's fields (before
// the table declares its indexes, which take the field comparers as they are).
void ProtegerComparateursChiffres(TXiClientServeur_& AXi);

}  // namespace orv
