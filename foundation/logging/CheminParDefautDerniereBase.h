// The path that file dialogs propose by default: near the last opened base, or
// in the user's documents.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"

namespace orv {

// What happens to the list of the last opened bases.
enum TypeEvenementBasesOuvertes : uint8_t { evt_ChangementOrdre, evt_ChangementNbBases };
// The multicast invoker of those events (defined with the base-file client, over the event invokers
// of the communication layer; here only named).
class TInvocateurEvenementsBasesOuvertes;

// The bases last opened on a data server, most recent first, as the base-file client of that server
// keeps them; the recently-opened-bases menu reads them. The one of the current server is found in
// the application's extension dictionary.
class IGestionDernieresBasesOuvertes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3B41BAAA-565D-4993-88D8-17DA76E853AB}");
  // How many of them the menu shows.
  virtual int32_t GetMaxBasesOuvertesVisibles() = 0;
  virtual void SetMaxBasesOuvertesVisibles(int32_t AMax) = 0;
  // How many the server remembers.
  virtual int32_t GetMaxBasesOuvertesMemorisees() = 0;
  virtual int32_t GetNombreBasesOuvertes() = 0;
  // The full file name at that rank (0: the most recent); empty past the last.
  virtual String GetBaseOuverte(int32_t ARang) = 0;
  virtual TInvocateurEvenementsBasesOuvertes& GetInvocateurEvenements() = 0;
  virtual void Reserve() = 0;

protected:
  ~IGestionDernieresBasesOuvertes() = default;
};

// The most recent base's path, or, when its extension is not AExtension
// (compared without regard to case) and it no longer exists, the mask
// "<its folder>/*<AExtension>"; without a last base, the mask
// "<documents>/<ASousDossier>*<AExtension>"; a mask whose folder does not
// exist becomes "*<AExtension>". With AVideSiMasque a mask gives the empty text.
String CheminParDefautDerniereBase(StringView AExtension, StringView ASousDossier, bool AVideSiMasque);

}  // namespace orv
