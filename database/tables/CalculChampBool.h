// A computed Boolean field: a Boolean field of a table's records that holds the result of a
// predicate over each article, brought up to date on request through writes of that field alone
// (only the articles whose value changes are written; the hooks that read the field hear of it).
// The variant with a parent field computes each parent before its children, so that a predicate
// may read its parent's value.
//
//   Ref<IMajChampBool> actif = CreerCalculChampBool(xi, champActif, [](uint32_t, const void* c) { ... });
//   actif->MettreAJour();
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "database/tables/CustomXi.h"
#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"

namespace orv {

class TInfoChamp;

// The predicate: article number and content.
using TMethodeCalculChampBool = std::function<bool(uint32_t ANumero, const void* AContenu)>;

class IMajChampBool : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E91F686F-54AF-44E2-A6E2-406450699C37}");
  // Brings every article's field up to date.
  virtual void MettreAJour() = 0;
};

class TCalculChampBool : public TObjetInterfacable, public IMajChampBool {
  ORV_CLASSE(TCalculChampBool, TObjetInterfacable, IMajChampBool)
public:
  // AChampBool: a Boolean field of the table's records (checked). Built auto-freed (Creer<…>(true, …)).
  TCalculChampBool(bool AAutoLiberation, TCustomXi* AXi, const TInfoChamp* AChampBool,
                   TMethodeCalculChampBool AMethode);

  // Every article in ascending number order; a refused write leaves that article as it was.
  virtual void MettreAJour() override;

protected:
  // Computes one article and writes its field alone when its value changes.
  void Calculer(uint32_t ANumero);

  TCustomXi* FXi;  // not owned
  const TInfoChamp* FChampBool;
  TMethodeCalculChampBool FMethode;
};

class TCalculChampBoolAvecParente : public TCalculChampBool {
  ORV_CLASSE(TCalculChampBoolAvecParente, TCalculChampBool)
public:
  // AChampParent: an unsigned 32-bit field holding the parent's number, 0 for a root (checked).
  TCalculChampBoolAvecParente(bool AAutoLiberation, TCustomXi* AXi, const TInfoChamp* AChampBool,
                              const TInfoChamp* AChampParent, TMethodeCalculChampBool AMethode);

  // Parents first. The walk up the parent links is iterative; an article met again while its
  // own computation waits (a loop of parent links) is computed as a root.
  void MettreAJour() override;

private:
  const TInfoChamp* FChampParent;
};

Ref<IMajChampBool> CreerCalculChampBool(TCustomXi* AXi, const TInfoChamp* AChampBool, TMethodeCalculChampBool AMethode);
Ref<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* AXi, const TInfoChamp* AChampBool,
                                                   const TInfoChamp* AChampParent, TMethodeCalculChampBool AMethode);

}  // namespace orv
