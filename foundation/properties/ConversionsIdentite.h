// An object reference kept in an integer slot (the tag of a list item) and
// back: the value is unchanged, only its type changes.
#pragma once

#include <cstdint>

namespace orv {

class TObject;

inline intptr_t ObjetEnNativeInt(TObject* AObjet) { return reinterpret_cast<intptr_t>(AObjet); }
inline TObject* NativeIntEnObjet(intptr_t AValeur) { return reinterpret_cast<TObject*>(AValeur); }
// A 32-bit value, sign-extended.
inline TObject* EntierEnObjet(int32_t AValeur) { return NativeIntEnObjet(static_cast<intptr_t>(AValeur)); }
// The low 32 bits.
inline int32_t NativeIntEnEntier(intptr_t AValeur) { return static_cast<int32_t>(AValeur); }

}  // namespace orv
