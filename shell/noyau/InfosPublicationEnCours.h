// The publication in progress, as a program that publishes bases tells the rest of it: the number
// of the data server whose base is being changed, which the users-base services record as the
// modifier of a password. The console publishes nothing and registers none: without it the number
// sent is 0. Looked up in the application's extension dictionary; GUI thread.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {

class IInfosPublicationEnCours : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2463493C-9A37-4A3C-B6AF-2548135862A8}");

  // The number of the data server being published; AModifiant asks for the one that modifies.
  virtual uint32_t NumeroServeurDonnees(bool AModifiant) = 0;

protected:
  ~IInfosPublicationEnCours() = default;
};

// The modifying data server of the registered publication service, 0 without one.
inline uint32_t NumeroServeurDonneesModifiantPublication() {
  Ref<IInfosPublicationEnCours> infos;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(infos)) return 0;
  return infos->NumeroServeurDonnees(true);
}

}  // namespace orv
