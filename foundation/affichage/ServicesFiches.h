// Questions about the windows that code below them asks before it acts: leave the input in progress
// and close the secondary windows, close the menus and windows above one, whether a message of the
// pending queue is on screen, whether the focused combo box is dropped down, whether the main window
// is minimised. The user interface implements IServicesFiches and registers it in the process-wide
// extension dictionary; the free functions ask it. Without a registered service (the roles without
// windows), or from another thread than the main one, each answers false: there is no window.
#pragma once

#include "foundation/object/Interface.h"

namespace orv {

class TControl;

class IServicesFiches : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1560C922-3D58-42B8-A77A-A82BD323673E}");
  // Leaves the input in progress and asks every visible secondary window, except the main one and
  // AFiche (may be nil), to close; true when a window stayed open or the input could not be left.
  virtual bool SortirDeSaisieEtFermerFiches(TControl* AFiche) = 0;
  // Closes the menus and the secondary windows above AFiche; true when any was open.
  virtual bool FermerMenusEtFichesAuDessus(TControl* AFiche) = 0;
  virtual bool MessageEnAttenteAffiche() = 0;
  virtual bool ListeDeroulanteOuverte() = 0;
  virtual bool FenetrePrincipaleReduite() = 0;

protected:
  ~IServicesFiches() = default;
};

bool SortirDeSaisieEtFermerFiches(TControl* AFiche);
bool FermerMenusEtFichesAuDessus(TControl* AFiche);
bool MessageEnAttenteAffiche();
bool ListeDeroulanteOuverte();
bool FenetrePrincipaleReduite();

}  // namespace orv
