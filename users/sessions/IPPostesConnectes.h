// The network addresses of the connected workstations, with their suspension and blacklisting
// state: the in-memory table the client-server security panel lists, sorted by time, address,
// blacklisting or number of suspensions.
#pragma once

#include <cstdint>

#include "database/tables/Xi.h"

namespace orv {

// One connected workstation.
struct TypeIPPosteConnecte {
  TBytes IP;                  // the address (written by the address text routine)
  String IdentifiantMachine;  // the workstation's identifier
  bool EnBlackListe = false;
  uint32_t NombreSuspension = 0;
  uint32_t PointBlackList = 0;
  int64_t TickcountDernierEvenement = 0;  // tick count (ms) of the address's last event
};
ORV_ENREGISTREMENT(TypeIPPosteConnecte, IP, IdentifiantMachine, EnBlackListe, NombreSuspension, PointBlackList,
                   TickcountDernierEvenement);

// The panel's sort kinds.
inline constexpr int32_t kTriPostesParHeure = 1;
inline constexpr int32_t kTriPostesParIP = 2;
inline constexpr int32_t kTriPostesParBlackListe = 3;
inline constexpr int32_t kTriPostesParSuspensions = 4;

// Four indexes, each ending with the address then the identifier: by address (unique: one row
// per address and workstation), by time of the last event, by blacklisting, by suspensions. A
// search at depth 1 compares the first key only, at depth 2 the first two.
class TXiIPPosteConnecte : public TXi<TypeIPPosteConnecte> {
  ORV_CLASSE(TXiIPPosteConnecte, TXi<TypeIPPosteConnecte>)
public:
  TXiIPPosteConnecte();

  // The index of a sort kind of the panel; nil for another kind.
  TIndexComparaison<TypeIPPosteConnecte>* GetIndex(int32_t ATri) const;

  TIndexComparaison<TypeIPPosteConnecte>* IndexIP() const { return FIndexIP; }
  TIndexComparaison<TypeIPPosteConnecte>* IndexHeure() const { return FIndexHeure; }
  TIndexComparaison<TypeIPPosteConnecte>* IndexBlackListe() const { return FIndexBlackListe; }
  TIndexComparaison<TypeIPPosteConnecte>* IndexSuspensions() const { return FIndexSuspensions; }

private:
  TIndexComparaison<TypeIPPosteConnecte>* FIndexIP;
  TIndexComparaison<TypeIPPosteConnecte>* FIndexHeure;
  TIndexComparaison<TypeIPPosteConnecte>* FIndexBlackListe;
  TIndexComparaison<TypeIPPosteConnecte>* FIndexSuspensions;
};

}  // namespace orv
