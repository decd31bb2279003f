// One editable list of IP address blocks of a server's security settings (the privileged,
// controlled, forbidden or per-application addresses): the blocks in address order, the text and
// the hint each list row shows, and adding, changing or deleting a block through the entry window.
// The owner loads BlocsIp from the server, then calls ConstruireDonneesAffichage. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "administration/extensions/ServiceASAdministrationDistance.h"
#include "comm/channels/AdressesIp.h"

namespace orv {

class TComponent;

// The hint of a block: the single address, or its first and last address, in full form.
String HintBlocIp(const TypeBlocIp& ABloc);

struct TypeEditionBlocsIp {
  TypeBlocsIp BlocsIp;  // sorted by first address
  int32_t NombreBlocsIp = 0;
  std::vector<String> NomsBlocsIp;
  std::vector<String> HintsBlocsIp;

  // The count and the two texts of each block, from BlocsIp.
  void ConstruireDonneesAffichage();
  // Adds a block (an index outside the blocks, as the list's creation line gives) or changes the
  // block of that index through the entry window owned by AOwner; true when it was validated.
  bool EditerBlocIp(TComponent* AOwner, int32_t AIndiceBloc);
  // Deletes the block of that index with its texts; nothing for an index outside the blocks.
  void SupprimerBlocIp(int32_t AIndiceBloc);
  // What a validated entry does: the block of AIndiceBloc (when it is one) removed, then ANouveaux
  // merged in (joined with the blocks they overlap or touch), then the texts rebuilt.
  void IntegrerBlocs(int32_t AIndiceBloc, const TypeBlocsIp& ANouveaux);

  bool EstIndiceValide(int32_t AIndiceBloc) const { return AIndiceBloc >= 0 && AIndiceBloc < NombreBlocsIp; }
};

}  // namespace orv
