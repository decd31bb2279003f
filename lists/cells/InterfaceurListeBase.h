// What every data model of a list keeps of the grid while the grid is
// attached: its two callbacks, the column-order callback and its two
// managers, borrowed and handed back in the order the grid detaches. The
// models derive from it and answer only for their rows. GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "lists/cells/I_InterfaceurListe.h"

namespace orv {

class TInterfaceurListeBase : public TObjetInterfacable, public IInterfaceurListe {
  ORV_CLASSE(TInterfaceurListeBase, TObjetInterfacable, IInterfaceurListe)
public:
  explicit TInterfaceurListeBase(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  TSurActualisationDonnees GetSurActualisationDonnees() override { return FSurActualisation; }
  void SetSurActualisationDonnees(TSurActualisationDonnees AProc) override { FSurActualisation = std::move(AProc); }
  TSurDetachementInterfaceur GetSurDetachement() override { return FSurDetachement; }
  void SetSurDetachement(TSurDetachementInterfaceur AProc) override { FSurDetachement = std::move(AProc); }
  TSurOrdreColonnes GetSurOrdreColonnes() override { return FSurOrdreColonnes; }
  void SetSurOrdreColonnes(TSurOrdreColonnes AProc) override { FSurOrdreColonnes = std::move(AProc); }
  IDrawControlManager* GetDrawControlManager() override { return FDrawControlManager; }
  void SetDrawControlManager(IDrawControlManager* AManager) override { FDrawControlManager = AManager; }
  ISelectionManagerListe* GetSelectionManager() override { return FSelectionManager; }
  void SetSelectionManager(ISelectionManagerListe* AManager) override { FSelectionManager = AManager; }

private:
  TSurActualisationDonnees FSurActualisation;
  TSurDetachementInterfaceur FSurDetachement;
  TSurOrdreColonnes FSurOrdreColonnes;
  IDrawControlManager* FDrawControlManager = nullptr;   // borrowed from the grid
  ISelectionManagerListe* FSelectionManager = nullptr;  // borrowed from the grid
};

}  // namespace orv
