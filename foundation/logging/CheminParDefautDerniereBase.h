// The path that file dialogs propose by default: near the last opened base, or
// in the user's documents.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"

namespace orv {

// The bases last opened by the user, most recent first; the client of the
// base files registers it in the application's extension dictionary.
class IGestionDernieresBasesOuvertes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3B41BAAA-565D-4993-88D8-17DA76E853AB}");
  virtual int GetNombreDernieresBases() = 0;
  // The full path of the base at that index (0: the most recent).
  virtual String GetCheminDerniereBase(int AIndice) = 0;
};

// The most recent base's path, or, when its extension is not AExtension
// (compared without regard to case) and it no longer exists, the mask
// "<its folder>/*<AExtension>"; without a last base, the mask
// "<documents>/<ASousDossier>*<AExtension>"; a mask whose folder does not
// exist becomes "*<AExtension>". With AVideSiMasque a mask gives the empty text.
String CheminParDefautDerniereBase(StringView AExtension, StringView ASousDossier, bool AVideSiMasque);

}  // namespace orv
