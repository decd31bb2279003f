// The statistics window of a list in its spreadsheet mode: it computes
// figures on the cells the user selects in the list and shows them beside
// it. The windows live with the statistics engine, which registers one
// factory for the process; without one the list offers no spreadsheet mode.
// The list panel opens the window, tells it when the selection changes, and
// hears of its closing through its form's OnClose. GUI thread only.
#pragma once

#include "foundation/object/Interface.h"
#include "lists/cells/GenStatsObject.h"

namespace orv {

class TKBCustomForm;
class TKBCustomSkinListe;

class IFicheStatistiquesListe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6B1E2D4A-93C7-4F0E-8A25-C41D7E9B3F62}");
  // The window's form: the panel places and shows it, and sets its OnClose.
  virtual TKBCustomForm* GetFiche() = 0;
  // The figures computed again from what the statistics object holds.
  virtual void ActualiserContenu() = 0;
  // The list's selection is about to change (a drag over the bands started).
  virtual void SelectionChange() = 0;

protected:
  ~IFicheStatistiquesListe() = default;
};

class IInstanciateurStatistiquesListe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0F8C5A7E-2B14-4D93-B6E1-7A3C9D05E284}");
  // The window for APanneau over its statistics object; nil when none can be made.
  virtual Ref<IFicheStatistiquesListe> CreerFicheStatistiques(TKBCustomSkinListe& APanneau,
                                                              Ref<TGenStatsObject> AStats) = 0;

protected:
  ~IInstanciateurStatistiquesListe() = default;
};

// The process's factory (nil: none registered); nil unregisters.
void DefinirInstanciateurStatistiquesListe(Ref<IInstanciateurStatistiquesListe> AInstanciateur);
IInstanciateurStatistiquesListe* InstanciateurStatistiquesListe();

}  // namespace orv
