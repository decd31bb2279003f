// Access to the annex-data manager of the calls an object carries, without the rest of it: an
// interlocutor answers it, and the proxies service hands a connecting peer, through it, the
// manager with which this side writes and reads the annex data of its calls.
#pragma once

#include "foundation/object/Interface.h"
#include "foundation/translation/I_DonneesAnnexes.h"

namespace orv {

class IAvecGestionDonneesAnnexes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0E7EF08D-1473-495A-B618-CFEE88611C80}");
  // Nil when there is none.
  virtual Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;

protected:
  ~IAvecGestionDonneesAnnexes() = default;
};

}  // namespace orv
