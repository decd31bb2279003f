// The conversions of a reference between tables from its stored form (the Ident of the referenced
// article) to its in-memory form (the article number) and back. They never raise: a missing
// article is recorded as an error in the result given, under the name of the stored unit, and
// gives 0 (or the default asked for).
#pragma once

#include <cstdint>

#include "foundation/results/Resultat.h"

namespace orv {

class TXiClientServeur_;
class TObject;

// The number of the article of ATable with the Ident AIdent. An Ident 0 is missing only when
// ARequise; a missing article gives ADefaut without error when AUtiliserDefaut, else 0 and an error
// added to AResultat (AUnite: the stored unit, for the error's title; may be nil).
uint32_t ConvertirIdentEnNumero(TXiClientServeur_* ATable, uint32_t AIdent, bool ARequise, const TObject* AUnite,
                                Ref<IErreur>& AResultat, bool AUtiliserDefaut = false, uint32_t ADefaut = 0);
// The reverse: the Ident of the article number ANumero (ATable may be nil: missing).
uint32_t ConvertirNumeroEnIdent(TXiClientServeur_* ATable, uint32_t ANumero, bool ARequise, const TObject* AUnite,
                                Ref<IErreur>& AResultat, bool AUtiliserDefaut = false, uint32_t ADefaut = 0);

}  // namespace orv
