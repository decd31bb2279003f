/*
 * Gathers three statistics pages in tabs and passes the grid's calls on to them. The window and
 * its pages share one source, so the cells that a refresh reads, or a reset empties, are the same
 * for all. The pages are reached only through IFicheStats once created, and must exist before any
 * of these calls, which do not test the pointers. On showing, the window refreshes first and then
 * picks the tab by which pages have data.
 */
#include "lists/stats/FormSkinListeStats.h"

#include "lists/stats/Chaines_Stats.h"
#include "lists/stats/FormFonctionsStats.h"
#include "lists/stats/FormGenerationGraphiquePointHisto.h"
#include "lists/stats/FormGenerationStatistiquesListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/PageControl.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurClientFenetre = 699;
constexpr int32_t kHauteurClientFenetre = 376;
constexpr uint8_t kGenreToastInformation = 1;

// The sheet is owned by the window, while SetPageControl places it among the tabs; the calls'
// order gives the tabs' order.
TTabSheet& AjouterOnglet(TComponent& AOwner, TPageControl& APages, StringView ACaption) {
  TTabSheet& onglet = Creer<TTabSheet>(AOwner);
  onglet.SetPageControl(&APages);
  onglet.SetCaption(ACaption);
  return onglet;
}

// The page's form in its tab, filling it.
void Installer(IFicheStats& APage, TTabSheet& AOnglet) {
  TKBCustomForm* fiche = APage.Fiche();
  fiche->SetParent(&AOnglet);
  fiche->SetAlign(alClient);
  fiche->Show();
}

}  // namespace

TFormSkinListeStats::TFormSkinListeStats(TComponent* AOwner, Ref<IDataSourceListe> ASource)
    : TKBSkinForm(AOwner, 1), FSource(std::move(ASource)) {
  SetCaption(RS_StatsCaptionGraphique);
  DefinirTailleClient(*this, kLargeurClientFenetre, kHauteurClientFenetre);
  SetKeyPreview(true);
  SetShowHint(true);

  PanelTitre = &Creer<TKBPanelTitre>(*this);
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetHeight(26);
  PanelTitre->SetAlignWithMargins(true);
  PanelTitre->SetBouton(TKBPanelTitre::kBoutonAide, true);
  PanelTitre->SetBouton(TKBPanelTitre::kBoutonQuitter, true);
  PageCtrlStats = &Creer<TKBPageControl>(*this);
  PageCtrlStats->SetParent(this);
  PageCtrlStats->SetAlign(alClient);
  TSFunc = &AjouterOnglet(*this, *PageCtrlStats, RS_StatsOngletFonctions);
  TSPie = &AjouterOnglet(*this, *PageCtrlStats, RS_StatsOngletCamembert);
  TSHistoBase = &AjouterOnglet(*this, *PageCtrlStats, RS_StatsOngletPointHisto);
  // A starting tab only; PositionnerFiche chooses again once the pages have been refreshed.
  PageCtrlStats->SetActivePage(TSHistoBase);

  // The pages are installed into the tabs, so this has to follow their creation.
  KBSkinFormCreate();
}

// The pages are not deleted here: the window owns them as components and frees them with the rest.
TFormSkinListeStats::~TFormSkinListeStats() {
  FPageFonctions = nullptr;
  FPageCamembert = nullptr;
  FPageHistogramme = nullptr;
}

// As with the pages, the interface is handed out without counting, so a caller's pointer does not
// prolong the window's life.
HRESULT TFormSkinListeStats::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IFicheStats::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IFicheStats*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

// Creates each page over the same FSource and only then puts it in its tab, since Installer needs
// the page's form.
void TFormSkinListeStats::KBSkinFormCreate() {
  FAcces = Interroger<IDataAccess>(FSource.get());
  FPageFonctions = &Creer<TFormFonctionsStats>(*this, FSource);
  FPageCamembert = &Creer<TFormGenerationStatistiquesListe>(*this, FSource);
  FPageHistogramme = &Creer<TFormGenerationGraphiquePointHisto>(*this, FSource);
  Installer(*FPageFonctions, *TSFunc);
  Installer(*FPageCamembert, *TSPie);
  Installer(*FPageHistogramme, *TSHistoBase);
  PanelTitre->SetCaption(RS_StatsSelectionnerCellules);
}

void TFormSkinListeStats::Actualiser() {
  if (FAcces) {
    const std::vector<TypeInfosCell>& cellules = FAcces->GetCellules();
    for (const TypeInfosCell& cellule : cellules) {
      // A cell at (0, 0) is passed over as the start of the range. Cells at (0, 0), (2, 5) and (3,
      // 9) give a title from (2, 5) to (3, 9). When no cell qualifies, the title stays as it was.
      if (cellule.FCellPos == TListCoord{0, 0}) continue;
      PanelTitre->SetCaption(Format(RS_StatsPlageSelection, {FSource->TexteCoordonnees(cellule.FCellPos),
                                                             FSource->TexteCoordonnees(cellules.back().FCellPos)}));
      break;
    }
  }
  // Takes down the notice that SignalerSelectionEnCours put up, the selection being finished by
  // now.
  MasquerToast();
  FPageFonctions->Actualiser();
  FPageCamembert->Actualiser();
  FPageHistogramme->Actualiser();
}

// The pages are reset together because they share the engine: the pie page, for one, empties the
// source itself, which leaves the others nothing to show.
void TFormSkinListeStats::Reinitialiser() {
  PanelTitre->SetCaption(RS_StatsSelectionnerCellules);
  FPageFonctions->Reinitialiser();
  FPageCamembert->Reinitialiser();
  FPageHistogramme->Reinitialiser();
}

void TFormSkinListeStats::SignalerSelectionEnCours() {
  AfficherToast(kGenreToastInformation, RS_StatsSelectionEnCours, false);
}

// One page with data is enough; the pages are asked in tab order and the first yes ends the
// search.
bool TFormSkinListeStats::AvecDonnees() {
  return FPageFonctions->AvecDonnees() || FPageCamembert->AvecDonnees() || FPageHistogramme->AvecDonnees();
}

// The refresh has to precede the tests, as AvecDonnees looks at what a page holds: the pie page,
// for instance, counts its slices and has none until it is filled. The pie tab is also the one
// shown when no page has data.
void TFormSkinListeStats::PositionnerFiche() {
  TKBSkinForm::PositionnerFiche();
  Actualiser();
  if (FPageHistogramme->AvecDonnees())
    PageCtrlStats->SetActivePage(TSHistoBase);
  else if (FPageFonctions->AvecDonnees())
    PageCtrlStats->SetActivePage(TSFunc);
  else
    PageCtrlStats->SetActivePage(TSPie);
}

}  // namespace orv
