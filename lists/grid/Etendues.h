// Column widths and row heights as the grid keeps them: nothing while every
// column (row) has the default, else a count-prefixed array (element 0 the
// count, element i + 1 the value of column or row i). GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/cells/TypesListeKerbel.h"

namespace orv {

// Empty: no storage, every entry the default.
using TEtendues = std::vector<int32_t>;

// The largest number of entries an extent holds.
inline constexpr int64_t kEtenduesMax = 134217725;

inline int32_t NombreEtendues(const TEtendues& AEtendues) { return AEtendues.empty() ? 0 : AEtendues[0]; }

// Inserts (AMontant > 0) or removes (< 0) AMontant entries at AIndex; the
// entries from AIndex to the end take ADefaut. Nothing when AMontant is 0;
// down to no entry the storage is freed. Raises EInvalidListOperation for an
// index outside 0..count, a count below 0 or above kEtenduesMax, and then
// leaves AEtendues as it was.
void ModifierEtendues(TEtendues& AEtendues, int32_t AIndex, int32_t AMontant, int32_t ADefaut);
// Brings the count to ANouveauNombre, the new entries at ADefaut.
void AjusterEtendues(TEtendues& AEtendues, int32_t ANouveauNombre, int32_t ADefaut);
// Moves the element at ADe to AVers (indexes of the array: 1 is entry 0),
// shifting those between; nothing on no storage. Raises
// EInvalidListOperation for an index outside 1..count.
void DeplacerEtendue(TEtendues& AEtendues, int32_t ADe, int32_t AVers);

}  // namespace orv
