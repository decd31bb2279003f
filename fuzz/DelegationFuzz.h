// The serialised form of a delegation parameter set, written and read back the way a peer's
// description of its delegations travels: shared by the fuzz targets of the parameter sets.
#pragma once

#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Stream.h"
#include "users/delegation/ParametresDelegationAuthentification.h"

namespace orv::fuzz {

inline TBytes SerialiserDelegation(TParametresDelegationAuthentification& AParametres) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  AParametres.Serialiser(f, TFSTout::Classe());
  return flux.Bytes();
}

// False when the bytes do not read (the exception a peer's bad bytes raise).
inline bool DeserialiserDelegation(const TBytes& AOctets, TParametresDelegationAuthentification& AParametres) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  try {
    AParametres.Deserialiser(f, TFSTout::Classe());
  } catch (const Exception&) {
    return false;
  }
  return true;
}

}  // namespace orv::fuzz
