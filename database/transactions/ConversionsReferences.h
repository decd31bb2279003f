// The conversions of a reference between tables: from its stored form (the referenced article's
// Ident) to its in-memory form (the article number) and back. A missing article is recorded in
// AResultat under a heading naming the stored unit (or "Table obsolète et supprimée" without one)
// and gives 0, unless AUtiliserDefaut, which gives ADefaut silently. They never raise.
#pragma once

#include <cstdint>

#include "database/base/CustomNetDonnee.h"
#include "database/tables/XiClientServeur.h"

namespace orv {

// AObligatoire false: Ident 0 is a reference to nothing and converts to 0 silently.
uint32_t ConvertirIdentEnNumero(TXiClientServeur_* ATable, uint32_t AIdent, bool AObligatoire,
                                TCustomNetDonnee* ANetDonnee, Ref<IErreur>& AResultat, bool AUtiliserDefaut,
                                uint32_t ADefaut);
uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ATable, uint32_t ANumero, bool AObligatoire,
                                TCustomNetDonnee* ANetDonnee, Ref<IErreur>& AResultat, bool AUtiliserDefaut,
                                uint32_t ADefaut);

}  // namespace orv
