// Where a list keeps its column layout between sessions: the grid writes
// through IPersistanceColonnes (foundation/properties); its panel reads
// back, each read answering False when the key was never written. The
// provider that the grid holds gives that object, the saved order of the
// columns and two facts per column, and hears when the grid goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/properties/I_PersistanceColonnes.h"
#include "platform/rtl/String.h"

namespace orv {

class TAbstractInfoColonneBase;

// The column-layout provider a grid holds (counted): it outlives nothing of
// the grid's, and is told when the grid is done with it.
class IFournisseurPersistanceColonnes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D7EA5E6D-A14C-49AB-92B8-506F3060A408}");
  // Nil when the layout is not kept.
  virtual IPersistanceColonnes* GetPersistance() = 0;
  // The names of the columns in their saved order.
  virtual std::vector<String> GetOrdreColonnes() = 0;
  virtual bool EstColonneEditable(StringView ANom, bool& AEditable) = 0;
  virtual bool GetLargeurMMColonne(StringView ANom, int32_t& ALargeur) = 0;
  // A new descriptor for the column ANom that the list does not have yet
  // (a column chosen by the user); nil when the list makes none of that name.
  virtual std::unique_ptr<TAbstractInfoColonneBase> CreerColonne(StringView ANom) = 0;
  virtual void ListeDetruite() = 0;

protected:
  ~IFournisseurPersistanceColonnes() = default;
};

}  // namespace orv
