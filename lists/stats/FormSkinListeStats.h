// The statistics window of a list in its spreadsheet mode: its title line names the range of the
// selection, and its three tabs hold the functions page, the distribution pie page and the point
// cloud or histogram page, which it resets and refreshes in that order as the grid asks. Made by
// the statistics instanciator; the list shows it beside itself and releases it when its mode ends.
// GUI thread only.
#pragma once

#include "lists/panel/FicheStatistiquesListe.h"
#include "lists/tables/GenStatsObject.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBPageControl;
class TKBPanelTitre;
class TTabSheet;

class TFormSkinListeStats : public TKBSkinForm, public IFicheStats {
public:
  // The window and its pages over ASource, the list's statistics engine (kept by reference).
  TFormSkinListeStats(TComponent* AOwner, Ref<IDataSourceListe> ASource);
  ~TFormSkinListeStats() override;

  // The interfaces of a component: not counted, the list releases the window.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IFicheStats. Actualiser titles the window with the selection's range, hides the notice and
  // refreshes the pages; Reinitialiser asks for a selection again and resets the pages.
  void Actualiser() override;
  void Reinitialiser() override;
  // The notice "En cours de sélection", until the next refresh.
  void SignalerSelectionEnCours() override;
  bool AvecDonnees() override;
  TKBCustomForm* Fiche() override { return this; }

  // The pages, in the order of their tabs.
  IFicheStats& PageFonctions() const { return *FPageFonctions; }
  IFicheStats& PageCamembert() const { return *FPageCamembert; }
  IFicheStats& PageHistogramme() const { return *FPageHistogramme; }

  TKBPanelTitre* PanelTitre = nullptr;
  TKBPageControl* PageCtrlStats = nullptr;
  TTabSheet* TSFunc = nullptr;
  TTabSheet* TSPie = nullptr;
  TTabSheet* TSHistoBase = nullptr;

protected:
  // After the placement of the first show: refreshed, then on the histogram page when it has
  // data, else the functions page when it has, else the pie page.
  void PositionnerFiche() override;

private:
  void KBSkinFormCreate();

  Ref<IDataSourceListe> FSource;
  Ref<IDataAccess> FAcces;
  IFicheStats* FPageFonctions = nullptr;  // forms owned by the window
  IFicheStats* FPageCamembert = nullptr;
  IFicheStats* FPageHistogramme = nullptr;
};

}  // namespace orv
