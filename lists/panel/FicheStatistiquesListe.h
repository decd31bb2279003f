// The statistics window of a list in its spreadsheet mode: it computes
// figures on the cells the user selects in the list and shows them beside
// it. The windows live with the statistics engine, which registers one
// factory for the process; without one the list offers no spreadsheet mode.
// The list panel opens the window, tells it when the selection changes, and
// hears of its closing through its form's OnClose. GUI thread only.
#pragma once

#include "foundation/object/Interface.h"
#include "lists/tables/GenStatsObject.h"

namespace orv {

class TKBCustomForm;
class TKBCustomSkinListe;

class IFicheStats : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D9B48DDB-5A05-4AEC-B21E-E0C05AB43D6F}");
  // The engine computed new results: read them and draw again.
  virtual void Actualiser() = 0;
  // Back to the empty state (no selection).
  virtual void Reinitialiser() = 0;
  // The user is selecting cells (a drag over the bands started).
  virtual void SignalerSelectionEnCours() = 0;
  // Whether the window shows something.
  virtual bool AvecDonnees() = 0;
  // The window's form: the panel places and shows it, and sets its OnClose.
  virtual TKBCustomForm* Fiche() = 0;

protected:
  ~IFicheStats() = default;
};

class IInstanciateurStatistiquesListe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{372E50A6-B275-4D43-A2F3-AE7CBA8C337E}");
  // The window for APanneau over its statistics object; nil when none can be made.
  virtual Ref<IFicheStats> CreerFicheStatistiques(TKBCustomSkinListe& APanneau, Ref<TGenStatsObject> AStats) = 0;

protected:
  ~IInstanciateurStatistiquesListe() = default;
};

// The process's factory (nil: none registered); nil unregisters.
void DefinirInstanciateurStatistiquesListe(Ref<IInstanciateurStatistiquesListe> AInstanciateur);
IInstanciateurStatistiquesListe* InstanciateurStatistiquesListe();

}  // namespace orv
