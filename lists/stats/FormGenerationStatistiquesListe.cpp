/*
 * Draws the engine's groups as pie slices and breaks a clicked slice down into texts and counts.
 * Both ways in, the grid's refresh through Actualiser and a choice in CBColonnes, set
 * FColonneDonnees, mark the columns in the source and end in RemplirCamembert, which reads the
 * groups back through FAcces. A click then goes from the slice's name to cell positions, from
 * these to the engine's cells, and on to sorted rows. CBCaptions only changes which text stands
 * for a cell, through the copy kept in FCellulesLibelles. The instanciator at the end builds the
 * window that holds this page and finds its owner.
 */
#include "lists/stats/FormGenerationStatistiquesListe.h"

#include <algorithm>

#include "lists/cells/InfoColonneBase.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/stats/Chaines_Stats.h"
#include "lists/stats/FormSkinListeStats.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ValueListEditor.h"
#include "ui/charts/KBPieGraph.h"
#include "ui/charts/KBPieLegend.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBSplitter.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurClientCamembert = 780;
constexpr int32_t kHauteurClientCamembert = 485;

// Folds A to Z only, so accented letters keep their code and the order does not depend on the
// system's locale.
char16_t MinusculeAscii(char16_t AC) { return AC >= u'A' && AC <= u'Z' ? static_cast<char16_t>(AC + 32) : AC; }

// Compares the common length first, then lets the shorter text come first: "ab" precedes "ABC",
// while "ab" and "AB" give 0.
int ComparerSansCasseAscii(const String& AA, const String& AB) {
  const size_t n = std::min(AA.size(), AB.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t a = MinusculeAscii(AA[i]);
    const char16_t b = MinusculeAscii(AB[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return AA.size() == AB.size() ? 0 : AA.size() < AB.size() ? -1 : 1;
}

// AOwner and AParent are separate on purpose: the page owns every control made here, whatever
// panel it is displayed in.
template <class T>
T& CreerDans(TComponent& AOwner, TWinControl& AParent) {
  T& controle = Creer<T>(AOwner);
  controle.SetParent(&AParent);
  return controle;
}

}  // namespace

// The map's entries are copied because its own order is by text. With {"b": 2, "A": 2, "c": 5} the
// rows come out as c, A, b. Texts that differ only in case and have equal counts compare as equal,
// and the stable sort leaves them in the map's order.
std::vector<std::pair<String, int32_t>> TrierOccurrences(const std::map<String, int32_t>& AOccurrences) {
  std::vector<std::pair<String, int32_t>> lignes(AOccurrences.begin(), AOccurrences.end());
  std::stable_sort(lignes.begin(), lignes.end(), [](const auto& AA, const auto& AB) {
    if (AA.second != AB.second) return AA.second > AB.second;
    return ComparerSansCasseAscii(AA.first, AB.first) < 0;
  });
  return lignes;
}

// ---------------------------------------------------------------------------
// Creation

TFormGenerationStatistiquesListe::TFormGenerationStatistiquesListe(TComponent* AOwner, Ref<IDataSourceListe> ASource)
    : TKBSkinForm(AOwner, 1), FSource(std::move(ASource)) {
  SetSansBordure(true);
  SetCaption(RS_StatsCaptionGraphique);
  DefinirTailleClient(*this, kLargeurClientCamembert, kHauteurClientCamembert);
  SetBorderIcons({biSystemMenu, biMinimize});
  SetKeyPreview(true);
  SetShowHint(true);
  Padding().SetBounds(3, 0, 3, 0);

  // The right side is built before the left because the pie, created last, is given PieLegend,
  // which must exist by then.
  PanelRight = &CreerDans<TKBSkinPanel>(*this, *this);
  PanelRight->SetAlign(alRight);
  PanelRight->SetWidth(296);
  PanelTitreRight = &CreerDans<TKBPanelTitre>(*this, *PanelRight);
  PanelTitreRight->SetAlign(alTop);
  PanelTitreRight->SetHeight(26);
  PanelTitreRight->SetCaption(RS_StatsAfficherLibelles);
  PanelTitreRight->SetBouton(TKBPanelTitre::kBoutonAide, true);
  CBCaptions = &CreerDans<TKBComboBox>(*this, *PanelTitreRight);
  CBCaptions->SetStyle(csDropDownList);
  CBCaptions->SetWidth(140);
  CBCaptions->OnChange = [this](TComponent&) { CBCaptionsChange(); };
  LblValues = &CreerDans<TKBLabel>(*this, *PanelRight);
  LblValues->SetAlign(alTop);
  LblValues->SetAutoSize(false);
  LblValues->SetHeight(23);
  LblValues->SetAlignment(taCenter);
  LblValues->SetLayout(tlCenter);
  LblValues->SetLblStyle(LMainInformation);
  SBLegend = &CreerDans<TKBScrollBox>(*this, *PanelRight);
  SBLegend->SetAlign(alBottom);
  SBLegend->SetHeight(189);
  SBLegend->HorzScrollBar().SetVisible(false);
  SBLegend->VertScrollBar().SetVisible(false);
  PieLegend = &CreerDans<TKBPieLegend>(*this, *SBLegend);
  PieLegend->SetAlign(alTop);
  PieLegend->SetHeight(137);
  KBSplitterRight = &CreerDans<TKBSplitter>(*this, *PanelRight);
  KBSplitterRight->SetAlign(alBottom);
  KBSplitterRight->SetHeight(8);
  KBSplitterRight->SetCursor(crVSplit);
  ValueList = &CreerDans<TValueListEditor>(*this, *PanelRight);
  ValueList->SetAlign(alClient);
  ValueList->SetTitleCaptions(RS_StatsLibelle, RS_StatsOccurence);
  // The two columns take 200 + 90 = 290 of the panel's 296.
  ValueList->SetColWidths(200, 90);

  PanelLeft = &CreerDans<TKBSkinPanel>(*this, *this);
  PanelLeft->SetAlign(alClient);
  PanelTitreLeft = &CreerDans<TKBPanelTitre>(*this, *PanelLeft);
  PanelTitreLeft->SetAlign(alTop);
  PanelTitreLeft->SetHeight(26);
  PanelTitreLeft->SetCaption(RS_StatsDonneesSource);
  CBColonnes = &CreerDans<TKBComboBox>(*this, *PanelTitreLeft);
  CBColonnes->SetStyle(csDropDownList);
  CBColonnes->SetWidth(140);
  CBColonnes->OnChange = [this](TComponent&) { CBColonnesChange(); };
  KBSplitterGraph = &CreerDans<TKBSplitter>(*this, *PanelLeft);
  KBSplitterGraph->SetAlign(alRight);
  KBSplitterGraph->SetWidth(8);
  PieGraph = &CreerDans<TKBPieGraph>(*this, *PanelLeft);
  PieGraph->SetAlign(alClient);
  PieGraph->SetLegend(PieLegend);
  PieGraph->OnValueClick = [this](TKBPieGraph&, TGraphValue& AValue, int, int) { PieGraphValueClick(AValue); };
  OnPostResize = [this](TComponent&) { KBSkinFormPostResize(); };

  // Comes last: it fills the combo boxes and places them in the title panels, so all the controls
  // must already exist.
  KBSkinFormCreate();
}

TFormGenerationStatistiquesListe::~TFormGenerationStatistiquesListe() {
  // The legend goes with the page: the pie forgets it first.
  if (PieGraph) PieGraph->SetLegend(nullptr);
}

// The cast picks the interface part of the object, whose address is not that of the form. No
// reference is taken, in keeping with _AddRef, so the pointer is valid only as long as the form
// lives.
HRESULT TFormGenerationStatistiquesListe::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IFicheStats::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IFicheStats*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

// Gets the data access from the source and fills both combo boxes from the list's columns. FAcces
// may be nil when the source does not offer that interface, which is why the other methods test it
// before use.
void TFormGenerationStatistiquesListe::KBSkinFormCreate() {
  FAcces = Interroger<IDataAccess>(FSource.get());
  PieGraph->Font().SetName(u"Pikt-Font");
  PieGraph->TitleFontSize = 11;
  PanelTitreLeft->AjouterControle(CBColonnes, TKBPanelTitre::kZoneGauche, 5);
  PanelTitreLeft->AjouterSeparateur(TKBPanelTitre::kZoneGauche);
  PanelTitreRight->AjouterControle(CBCaptions, TKBPanelTitre::kZoneGauche, 5);

  String nomTri1, nomTri2;
  FColonnes = FSource->GetColonnes(nomTri1, nomTri2);
  FCellulesLibelles.clear();
  // Without columns the boxes stay empty and the pie hidden; ColonneChoisie then returns nil, as
  // the item index is out of range.
  if (FColonnes.empty()) {
    PieGraph->SetVisible(false);
    CBColonnes->SetEnabled(false);
    return;
  }
  int choisi = 0;
  // The first entry carries no column and means the cells' own texts. It shifts this box by one
  // against CBColonnes: column 0 is item 0 there and item 1 here.
  CBCaptions->Items().AddObject(RS_StatsDonneesSources, nullptr);
  for (size_t i = 0; i < FColonnes.size(); ++i) {
    TAbstractInfoColonneBase* colonne = FColonnes[i];
    // A column without a long title is listed by its rank from 1, so the third one shows as "3".
    const String libelle = colonne->TitreLong.empty() ? IntToStr(static_cast<int32_t>(i) + 1) : colonne->TitreLong;
    CBColonnes->Items().AddObject(libelle, colonne);
    CBCaptions->Items().AddObject(libelle, colonne);
    // The list's first sort column is preselected, or the first column when there is no sort or no
    // name matches. Only the box is set here: FColonneDonnees stays nil until a choice or a
    // refresh.
    if (!nomTri1.empty() && colonne->Nom == nomTri1) choisi = static_cast<int>(i);
  }
  CBColonnes->SetItemIndex(choisi);
  CBCaptions->SetItemIndex(0);
}

// Shares the height between the value table and the legend below it. The table is granted its rows
// at 18 each, but no more than half of the space, and the legend takes at most the rest. With a =
// 400, 5 rows reserve 90 and leave the legend up to 310; 30 rows would need 540, so they get 200
// and the legend up to 200.
void TFormGenerationStatistiquesListe::KBSkinFormPostResize() {
  // ValueList is created after the splitter, the scroll box and the legend, so once it is set the
  // others used below exist too.
  if (!ValueList || !PanelRight) return;
  const int32_t a = PanelRight->Height() - ValueList->Top() - KBSplitterRight->Height();
  const int32_t hauteurLigne = 18;
  const int32_t r = std::min(a / 2, ValueList->RowCount() * hauteurLigne);
  const bool tronquee = ValueList->RowCount() * hauteurLigne > ValueList->ClientHeight();
  // The legend is resized only when it is cut off or when the table lacks room for its rows;
  // otherwise the height set with the splitter is kept.
  if (SBLegend->Height() < PieLegend->Height() || tronquee)
    SBLegend->SetHeight(std::max(0, std::min(a - r, PieLegend->Height())));
}

// ---------------------------------------------------------------------------
// Columns

TAbstractInfoColonneBase* TFormGenerationStatistiquesListe::ColonneChoisie(const TKBComboBox& ACombo) {
  const int indice = ACombo.ItemIndex();
  if (indice < 0 || indice >= ACombo.Items().Count()) return nullptr;
  return static_cast<TAbstractInfoColonneBase*>(ACombo.Items().Objects(indice));
}

// Without a label column the data column is passed twice, since the cells then provide their own
// labels.
void TFormGenerationStatistiquesListe::MarquerColonnes() {
  FSource->MarquerColonnes(FColonneDonnees, FColonneLibelles ? FColonneLibelles : FColonneDonnees);
}

// Replaces the engine's cells by those of the whole chosen column, whereas Actualiser leaves the
// cells as they are. They are emptied first, so a column that cannot be prepared leaves none from
// the former choice. The cells and the marks must be in place before RemplirCamembert reads the
// groups.
void TFormGenerationStatistiquesListe::CBColonnesChange() {
  if (FAcces) FAcces->GetCellules().clear();
  FColonneDonnees = ColonneChoisie(*CBColonnes);
  if (!FColonneDonnees) {
    FSource->MarquerColonnes(nullptr, FColonneLibelles);
  } else {
    if (FSource->PreparerColonne(FColonneDonnees) && FAcces) FAcces->GetCellules() = FColonneDonnees->FStatInfosCell;
    MarquerColonnes();
  }
  RemplirCamembert();
  ValueList->Clear();
  LblValues->SetCaption(u"");
}

// Keeps a copy of the label column's cells, which PieGraphValueClick searches by row. The copy is
// emptied first, so the entry without a column, or a failed preparation, leaves no labels from the
// previous choice.
void TFormGenerationStatistiquesListe::CBCaptionsChange() {
  FCellulesLibelles.clear();
  if (CBCaptions->ItemIndex() < 0) {
    FColonneLibelles = nullptr;
    return;
  }
  FColonneLibelles = ColonneChoisie(*CBCaptions);
  if (FColonneLibelles && FSource->PreparerColonne(FColonneLibelles))
    FCellulesLibelles = FColonneLibelles->FStatInfosCell;
  MarquerColonnes();
  // The slice selected before the change is selected again, as the texts listed for it depend on
  // the label column.
  for (TGraphValue* valeur : PieGraph->Serie())
    if (valeur->ValSelected) {
      PieGraph->SelectionnerValeur(valeur, true);
      break;
    }
}

// ---------------------------------------------------------------------------
// IFicheStats

void TFormGenerationStatistiquesListe::Actualiser() {
  ViderAffichage();
  if (!FAcces) return;
  // Looks for exactly one selected column. With none or several, FColonneDonnees ends nil and the
  // box shows no item.
  FColonneDonnees = nullptr;
  for (int i = 0; i < CBColonnes->Items().Count(); ++i) {
    auto* colonne = static_cast<TAbstractInfoColonneBase*>(CBColonnes->Items().Objects(i));
    if (!colonne || !colonne->Selected) continue;
    if (FColonneDonnees) {
      // Several columns selected: the selection itself is distributed.
      FColonneDonnees = nullptr;
      break;
    }
    FColonneDonnees = colonne;
  }
  int choisi = -1;
  for (int i = 0; FColonneDonnees && i < CBColonnes->Items().Count(); ++i)
    if (CBColonnes->Items().Objects(i) == FColonneDonnees) choisi = i;
  CBColonnes->SetItemIndex(choisi);
  MarquerColonnes();
  RemplirCamembert();
}

// The columns keep cells of their own besides the engine's, so both are emptied. The chosen
// columns themselves are kept.
void TFormGenerationStatistiquesListe::Reinitialiser() {
  ViderAffichage();
  FSource->Vider();
  if (FColonneDonnees) FColonneDonnees->FStatInfosCell.clear();
  if (FColonneLibelles) FColonneLibelles->FStatInfosCell.clear();
}

bool TFormGenerationStatistiquesListe::AvecDonnees() { return PieGraph->Serie().Count() > 0; }

// ---------------------------------------------------------------------------
// The pie and the value table

void TFormGenerationStatistiquesListe::ViderAffichage() {
  ValueList->Clear();
  PieGraph->Serie().Clear();
  PieGraph->SetCaption(u"");
}

// Redraws the pie from the engine's present groups; callers must have set the cells and marked the
// columns before. FOccupe makes a call that arrives while the slices are being added return at
// once, instead of clearing the series under the loop.
void TFormGenerationStatistiquesListe::RemplirCamembert() {
  if (FOccupe) return;
  ViderAffichage();
  FOccupe = true;
  // The title is the column's when there is one. Two selected columns give a nil FColonneDonnees
  // but a filled engine, hence the custom selection title; with no cells it stays empty.
  String titre;
  if (FColonneDonnees)
    titre = FColonneDonnees->TitreLong;
  else if (FAcces && !FAcces->GetCellules().empty())
    titre = String(RS_StatsSelectionPersonnalisee);
  PieGraph->SetCaption(titre);
  const std::vector<TGroupedValues> vide;
  const std::vector<TGroupedValues>& groupes = FAcces ? FAcces->GetGroupes() : vide;
  PieLegend->SetCaption(Format(RS_StatsNombreSeries, {static_cast<int32_t>(groupes.size())}));
  PieGraph->BeginUpdate();
  try {
    for (const TGroupedValues& groupe : groupes)
      PieGraph->Serie().AddValue(groupe.FCaption, groupe.FValue, groupe.FColor);
  } catch (...) {
    // The flag and the update count must be restored before the exception leaves, or each later
    // refresh would return at once and the pie would stay locked.
    FOccupe = false;
    PieGraph->EndUpdate();
    throw;
  }
  FOccupe = false;
  PieGraph->EndUpdate();
  // The legend gets its full height up to half of the panel: in a panel of 400, a legend of 137
  // keeps 137 and one of 300 gets 200.
  SBLegend->SetHeight(std::min(PanelRight->Height() / 2, PieLegend->Height()));
}

// The slice's name is the key back to its group, as RemplirCamembert adds each slice under the
// group's caption. The positions found are indexes into the engine's cells.
void TFormGenerationStatistiquesListe::PieGraphValueClick(TGraphValue& AValue) {
  PieGraph->DeselectionnerTout();
  PieGraph->SelectionnerValeur(&AValue, false);
  ValueList->Clear();
  std::map<String, int32_t> occurrences;
  // A key the engine no longer holds (its cells were emptied since the pie was drawn) lists nothing.
  const TypeEnsemble<int32_t>* positions = FAcces ? FAcces->GetPositionsGroupes().Positions(AValue.ValName) : nullptr;
  if (positions) {
    const std::vector<TypeInfosCell>& cellules = FAcces->GetCellules();
    // Item 0 is the entry without a column, so only an index above 0 asks for labels.
    const bool avecLibelles = CBCaptions->ItemIndex() > 0;
    for (const int32_t p : positions->Elements()) {
      // A position outside the present cells is skipped, as it would read past the vector.
      if (p < 0 || static_cast<size_t>(p) >= cellules.size()) continue;
      const TypeInfosCell& cellule = cellules[static_cast<size_t>(p)];
      String texte = cellule.ToString(iceStat);
      if (avecLibelles) {
        // The label is the first one on the same row (Y); a cell with no label, or an empty one,
        // keeps its own text. Cells with the same label add up: rows labelled Lyon, Nice, Lyon
        // give Lyon 2 and Nice 1.
        const auto libelle = std::find_if(
            FCellulesLibelles.begin(), FCellulesLibelles.end(),
            [&cellule](const TypeInfosCell& ALibelle) { return ALibelle.FCellPos.Y == cellule.FCellPos.Y; });
        if (libelle != FCellulesLibelles.end() && !libelle->ToString(iceStat).empty())
          texte = libelle->ToString(iceStat);
      }
      ++occurrences[texte];
    }
  }
  for (const auto& [texte, nombre] : TrierOccurrences(occurrences)) ValueList->InsertRow(texte, IntToStr(nombre));
  LblValues->SetCaption(Format(RS_StatsValeursDe, {AValue.ValName}));
}

// ---------------------------------------------------------------------------
// The instanciator

Ref<IFicheStats> TInstanciateurStatistiquesListe::CreerFicheStatistiques(TKBCustomSkinListe& APanneau,
                                                                         Ref<TGenStatsObject> AStats) {
  // The outermost form that holds the list.
  TCustomForm* proprietaire = nullptr;
  // The walk does not stop at the first form met, as a form may itself be embedded in another.
  for (TWinControl* parent = APanneau.Parent(); parent; parent = parent->Parent())
    if (auto* forme = dynamic_cast<TCustomForm*>(parent)) proprietaire = forme;
  if (!proprietaire && Application()) proprietaire = Application()->MainForm();
  // Released by the list when its mode ends.
  Ref<IDataSourceListe> source(AStats.get());
  TFormSkinListeStats* fenetre =
      proprietaire ? &Creer<TFormSkinListeStats>(*proprietaire, source) : new TFormSkinListeStats(nullptr, source);
  // This Ref does not keep the window alive, because the window's _AddRef and _Release count
  // nothing.
  return Ref<IFicheStats>(static_cast<IFicheStats*>(fenetre));
}

}  // namespace orv
