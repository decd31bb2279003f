// The distribution page of a list's statistics window: the engine's groups as a pie, one slice
// per group with its legend, and for the slice clicked the texts of its cells with their numbers
// of occurrences, those texts taken on request from another column of the same rows. The page
// reads the statistics engine through the list's IDataSourceListe and IDataAccess; the window
// embeds it in a tab. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "lists/panel/FicheStatistiquesListe.h"
#include "lists/tables/GenStatsObject.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TAbstractInfoColonneBase;
class TGraphValue;
class TKBComboBox;
class TKBLabel;
class TKBPanelTitre;
class TKBPieGraph;
class TKBPieLegend;
class TKBScrollBox;
class TKBSkinPanel;
class TKBSplitter;
class TValueListEditor;

// The rows of the value table: the most frequent text first, equal counts by the texts compared
// with the letters a to z folded, ascending.
std::vector<std::pair<String, int32_t>> TrierOccurrences(const std::map<String, int32_t>& AOccurrences);

class TFormGenerationStatistiquesListe : public TKBSkinForm, public IFicheStats {
public:
  // The page over ASource (the list's statistics source, kept by reference).
  TFormGenerationStatistiquesListe(TComponent* AOwner, Ref<IDataSourceListe> ASource);
  ~TFormGenerationStatistiquesListe() override;

  // The interfaces of a component: not counted, the window frees its pages.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // IFicheStats. Actualiser distributes the grid's single selected column (else the selection);
  // Reinitialiser empties the pie, the engine's cells and the chosen columns' cells.
  void Actualiser() override;
  void Reinitialiser() override;
  void SignalerSelectionEnCours() override {}
  bool AvecDonnees() override;
  TKBCustomForm* Fiche() override { return this; }

  // The user's choices and clicks.
  void CBColonnesChange();
  void CBCaptionsChange();
  void PieGraphValueClick(TGraphValue& AValue);

  TAbstractInfoColonneBase* ColonneDonnees() const { return FColonneDonnees; }

  TKBSkinPanel* PanelRight = nullptr;
  TKBPanelTitre* PanelTitreRight = nullptr;
  TKBComboBox* CBCaptions = nullptr;
  TKBLabel* LblValues = nullptr;
  TValueListEditor* ValueList = nullptr;
  TKBSplitter* KBSplitterRight = nullptr;
  TKBScrollBox* SBLegend = nullptr;
  TKBPieLegend* PieLegend = nullptr;
  TKBSkinPanel* PanelLeft = nullptr;
  TKBPanelTitre* PanelTitreLeft = nullptr;
  TKBComboBox* CBColonnes = nullptr;
  TKBSplitter* KBSplitterGraph = nullptr;
  TKBPieGraph* PieGraph = nullptr;

private:
  void KBSkinFormCreate();
  void KBSkinFormPostResize();
  void ViderAffichage();
  void MarquerColonnes();
  void RemplirCamembert();
  static TAbstractInfoColonneBase* ColonneChoisie(const TKBComboBox& ACombo);

  Ref<IDataSourceListe> FSource;
  Ref<IDataAccess> FAcces;
  std::vector<TAbstractInfoColonneBase*> FColonnes;  // the list's
  TAbstractInfoColonneBase* FColonneDonnees = nullptr;
  TAbstractInfoColonneBase* FColonneLibelles = nullptr;
  std::vector<TypeInfosCell> FCellulesLibelles;
  bool FOccupe = false;
};

// The statistics window of a list, for the grid's spreadsheet mode; registered by the lists'
// start-up.
class TInstanciateurStatistiquesListe : public TObjetInterfacable, public IInstanciateurStatistiquesListe {
  ORV_CLASSE(TInstanciateurStatistiquesListe, TObjetInterfacable, IInstanciateurStatistiquesListe)
public:
  TInstanciateurStatistiquesListe() : TObjetInterfacable(true) {}
  // Owned by the form that holds the list (the main form when none).
  Ref<IFicheStats> CreerFicheStatistiques(TKBCustomSkinListe& APanneau, Ref<TGenStatsObject> AStats) override;
};

}  // namespace orv
