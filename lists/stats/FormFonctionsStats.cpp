/*
 * Computes minimum, maximum, sum, average and count over the data of a list and shows them as a
 * grid, one row per function and one column per data type and source column. Actualiser rebuilds
 * the columns first, then stores one result map per level and adds a level row followed by its
 * five function rows. Cells hold no values: drawing and selection both go from the row to its
 * level's map, then to the entry of the column, then to the function. DisposerListe runs last
 * because it sizes the page from the rows.
 */
#include "lists/stats/FormFonctionsStats.h"

#include <algorithm>
#include <set>

#include "lists/panel/KBSkinListe.h"
#include "lists/stats/Chaines_Stats.h"
#include "platform/rtl/Format.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurClient = 929;
// A starting height only: DisposerListe later fits the page to the height its list needs.
constexpr int32_t kHauteurClient = 512;
constexpr int32_t kLignesVisiblesMax = 10;
// Bounds the scan of NbCellulesParType in Actualiser, so it must not exceed the size of that
// array.
constexpr int32_t kNombreTypes = 25;

StringView NomFonction(TFuncType AFonction) {
  switch (AFonction) {
    case ftMin: return RS_StatsMin;
    case ftMax: return RS_StatsMax;
    case ftSum: return RS_StatsSomme;
    case ftAvg: return RS_StatsMoyenne;
    case ftCnt: return RS_StatsOccurence;
  }
  // Reached only by a value outside the five functions, which then has an empty name.
  return {};
}

template <class T>
int32_t Comparer(T AA, T AB) {
  // Needs nothing but operator<, so it serves integers and enumerations alike.
  return AA < AB ? -1 : AB < AA ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The rows

TXiLignesAffichage::TXiLignesAffichage() {
  // The fields are given by position. FNumeroPere carries the tree and is also the link
  // ResultatsDeLigne follows.
  DeclarerChamps(u"FNumeroPere", u"", u"", u"FEstDeploye", u"FChampTri", u"FVisible");
  SetArborescent(true);
}

int32_t TXiLignesAffichage::AjouterResultats(TResultatsNiveau AResultats) {
  FResultats.push_back(std::move(AResultats));
  // The first map gets index 0. Maps are only appended until Vider, so an index kept in a row
  // stays right.
  return static_cast<int32_t>(FResultats.size()) - 1;
}

const TResultatsNiveau* TXiLignesAffichage::Resultats(int32_t AIndex) const {
  // The pointer is good until the next AjouterResultats or Vider, since the vector may move its
  // maps. An index out of range gives null.
  return AIndex >= 0 && static_cast<size_t>(AIndex) < FResultats.size() ? &FResultats[static_cast<size_t>(AIndex)]
                                                                        : nullptr;
}

const TResultatsNiveau* TXiLignesAffichage::ResultatsDeLigne(const TLigneAffichage& ALigne) const {
  // A level row, or a row without a parent, uses its own index; a function row goes through its
  // level row.
  if (ALigne.FCumul || ALigne.FNumeroPere == 0) return Resultats(ALigne.FIndexResultats);
  const TLigneAffichage* pere = Contenu(ALigne.FNumeroPere);
  return pere ? Resultats(pere->FIndexResultats) : nullptr;
}

bool TXiLignesAffichage::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  const TLigneAffichage* ligne = Contenu(ANumero);
  if (!ligne || !ligne->FCumul) return false;
  AInfosCumul = TypeInfoCumul::CreateLigneSeule(ligne->FEstDeploye, dcLigne);
  AInfosCumul.Texte = ligne->FLevelString;
  AInfosCumul.NumeroArticle = ANumero;
  AInfosCumul.Initialized = true;
  return true;
}

int32_t TXiLignesAffichage::ComparerContenus(const TLigneAffichage& AA, const TLigneAffichage& AB) {
  // Gives, for each level in turn, the level row and then its functions in the order of the
  // enumeration: level 1, its minimum to its count, level 2, and so on.
  if (const int32_t c = Comparer(AA.FRangAffiche, AB.FRangAffiche)) return c;
  // A level row carries no function of its own: it heads its rows.
  if (AA.FCumul != AB.FCumul) return AA.FCumul ? -1 : 1;
  return Comparer(AA.FFuncType, AB.FFuncType);
}

void TXiLignesAffichage::Vider() {
  // The maps go with the rows, which refer to them by index.
  FResultats.clear();
  TXiTableAffListe<TLigneAffichage>::Vider();
}

// ---------------------------------------------------------------------------
// The columns

TInfoColStat::TInfoColStat(TypeDrawCell AType, TFormFonctionsStats& AForm, int32_t AIndexOrigine)
    : TInfoColonne(IntToStr(AForm.ListeFunc->Liste().NombreColonnes()), 150),
      FType(AType),
      FForm(AForm),
      FIndexColOrigine(AIndexOrigine) {}

void TInfoColStat::InitialiserDefauts() {
  TInfoColonne::InitialiserDefauts();
  NombreMinChar = 12;
  NombreMaxChar = 20;
  // Types without a title keep the base defaults. Actualiser replaces these titles on the data
  // columns, so they remain only on the function column.
  const String titre = TitreType(FType);
  if (!titre.empty()) DefinirTitres(titre, titre);
}

String TInfoColStat::TitreType(TypeDrawCell AType) {
  switch (AType) {
    case dwDefault: return String(RS_StatsTitreFonctions);
    case dwNombre: return String(RS_StatsTitreNombre);
    case dwDate: return String(RS_StatsTitreDate);
    case dwTime: return String(RS_StatsTitreHeures);
    case dwDuree: return String(RS_StatsTitreVolumeHoraire);
    case dwValTexte: return String(RS_StatsTitreValeur);
    default: return String();
  }
}

bool TInfoColStat::GetInfosCell(uint32_t AArticle, TListZiZDrawState& /*AEtat*/, TypeInfosCell& AInfos) {
  const TLigneAffichage* ligne = FForm.Lignes().Contenu(AArticle);
  if (!ligne) return false;
  if (ligne->FCumul) {
    AInfos.CreateStd(IntToStr(ligne->FRangAffiche));
    // The level row is one cell across the whole grid, which relies on the cell merging turned on
    // in KBSkinFormCreate.
    AInfos.ColSpan = FForm.ListeFunc->Liste().ColCount();
    return true;
  }
  if (FType == dwDefault) {
    AInfos.CreateStd(NomFonction(ligne->FFuncType));
    return true;
  }
  // Null when this column had no result for the level; the cell then reports that it has nothing
  // to show.
  const TFuncResult* resultats = FForm.ResultatsLigne(*ligne, *this);
  if (!resultats) return false;
  // The function value is used directly as an index, so the results must be stored in the order of
  // TFuncType.
  const TypeInfosCell& cellule = (*resultats)[static_cast<size_t>(ligne->FFuncType)];
  // A source column index of 0 or more lets the cell keep the look of its source; -1 marks the
  // grouped calculations.
  if (FIndexColOrigine >= 0) {
    AInfos = cellule;
    return true;
  }
  // Over several columns, whose looks may differ: the text alone, as a total.
  const String texte = cellule.ToString(iceStat);
  AInfos.CreateStd(texte);
  AInfos.AppliquerLookTotal(tsAverage);
  return true;
}

// ---------------------------------------------------------------------------
// The page

TFormFonctionsStats::TFormFonctionsStats(TComponent* AOwner, Ref<IDataSourceListe> ASource)
    : TKBSkinForm(AOwner, 1), FSource(std::move(ASource)) {
  SetSansBordure(true);
  SetCaption(RS_StatsCaptionGraphique);
  DefinirTailleClient(*this, kLargeurClient, kHauteurClient);
  SetBorderIcons({biSystemMenu, biMinimize});
  SetKeyPreview(true);
  SetShowHint(true);

  PanelTitre = &Creer<TKBPanelTitre>(*this);
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetHeight(26);
  PanelTitre->SetAlignWithMargins(true);
  PanelTitre->SetBouton(TKBPanelTitre::kBoutonAide, true);

  CBSepLvl = &Creer<TKBCheckBox>(*this);
  CBSepLvl->SetParent(PanelTitre);
  CBSepLvl->SetCaption(RS_StatsDetaillerParNiveau);
  CBSepLvl->SetAutoSize(true);
  // A full rebuild is needed, because detailing changes the results themselves and not only which
  // rows show.
  CBSepLvl->OnClick = [this](TComponent&) { Actualiser(); };
  PanelTitre->AjouterControle(CBSepLvl, TKBPanelTitre::kZoneGauche, 5);

  ListeFunc = CreerSkinListe<TKBSkinListe>(this);
  ListeFunc->SetParent(this);
  ListeFunc->SetAlign(alClient);
  ListeFunc->SetOptions({goHorzLine, goFixedVertLine, goFixedHorzLine, goCellSelect, goThumbTracking, goVertLine});
  ListeFunc->SetZiZOptions({AvecSelectionFixedCol, AvecMultiSelec});
  ListeFunc->Liste().SetDefaultMinColWidth(5);
  ListeFunc->SetShowHintTitre(true);
  ListeFunc->SurSelection = [this](TComponent&) { ListeFuncSurSelection(); };

  // Comes last, since it uses the title panel and the list created above.
  KBSkinFormCreate();
}

// Runs before the members are destroyed, while the rows and the list still exist.
TFormFonctionsStats::~TFormFonctionsStats() { KBSkinFormDestroy(); }

HRESULT TFormFonctionsStats::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IFicheStats::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IFicheStats*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

void TFormFonctionsStats::KBSkinFormCreate() {
  // The statistics are borrowed from the source. When it does not offer this interface, FStatsData
  // is not set here, and Actualiser tests it before use.
  if (Ref<IDataAccess> acces = Interroger<IDataAccess>(FSource.get())) FStatsData = &acces->GetStatsData();
  // Hidden until Actualiser meets more than one level.
  PanelTitre->SetVisible(false);
  ListeFunc->Liste().SetAvecFusionCellules(true);
  ListeFunc->SetInterfaceurListe(Ref<IInterfaceurListe>(FLignes.Interfaceur().get()));
}

void TFormFonctionsStats::KBSkinFormDestroy() {
  // The columns and the grid point to the page and its rows: they let go first.
  if (!ListeFunc) return;
  ListeFunc->SetInterfaceurListe(Ref<IInterfaceurListe>());
  ListeFunc->ViderColonnes();
  FLignes.Vider();
}

bool TFormFonctionsStats::AvecDonnees() { return FLignes.NombreArticlesIndex() > 0; }

const TFuncResult* TFormFonctionsStats::ResultatsLigne(const TLigneAffichage& ALigne,
                                                       const TInfoColStat& AColonne) const {
  const TResultatsNiveau* resultats = FLignes.ResultatsDeLigne(ALigne);
  if (!resultats) return nullptr;
  // The key is the same pair under which Actualiser stored the result. The returned pointer lasts
  // until the rows are next emptied.
  const auto trouve = resultats->find({AColonne.FType, AColonne.FIndexColOrigine});
  return trouve == resultats->end() ? nullptr : &trouve->second;
}

TInfoColStat& TFormFonctionsStats::AjouterColonne(TypeDrawCell AType, int32_t AIndexOrigine) {
  auto colonne = CreerColonne<TInfoColStat>(AType, *this, AIndexOrigine);
  // Taken before the list receives the column; it may be used until ViderColonnes.
  TInfoColStat& ajoutee = *colonne;
  ListeFunc->AjouterColonne(std::move(colonne));
  return ajoutee;
}

void TFormFonctionsStats::Actualiser() {
  FNomsNiveaux = FSource->GetNomsNiveaux();
  TKerbelListe& liste = ListeFunc->Liste();
  std::vector<TInfoColStat*> colonnes;
  std::set<int32_t> niveaux;
  // Paired with FinMiseAJourPanneau on both ways out, so an exception does not leave the panel in
  // its update state.
  ListeFunc->DebutMiseAJourPanneau();
  try {
    ListeFunc->ViderColonnes();
    liste.ViderGroupesColonnes(false);
    // Being always there, this column makes a count above 1 mean that at least one data column
    // exists.
    colonnes.push_back(&AjouterColonne(dwDefault, 0));
    if (FStatsData) {
      for (int32_t k = 0; k < kNombreTypes; ++k) {
        if (FStatsData->NbCellulesParType[static_cast<size_t>(k)] <= 0) continue;
        const auto type = static_cast<TypeDrawCell>(k);
        // Removes duplicates and sorts: cells in columns 4, 2, 4 give columns 2 and 4, then a
        // grouped one because there are two.
        std::set<int32_t> colonnesType;
        // Ranks start at 1, hence the inclusive bound.
        for (int32_t rang = 1; rang <= FStatsData->NombreArticles(); ++rang) {
          const TLigneData* ligne = FStatsData->Contenu(FStatsData->NumeroDuRang(rang));
          if (!ligne) continue;
          if (ligne->FType == type) colonnesType.insert(ligne->FColonne);
          // Levels are gathered from rows of every type, not just the type of this turn.
          niveaux.insert(ligne->FLevel);
        }
        const bool groupe = colonnesType.size() > 1;
        const String titreGroupe = TInfoColStat::TitreType(type);
        for (const int32_t c : colonnesType) {
          TInfoColStat& colonne = AjouterColonne(type, c);
          // The same number and title go with every column of the type, including the grouped one
          // below.
          if (groupe) liste.AjouterGroupeColonnes(colonne.Nom, k, 0, titreGroupe);
          const TAbstractInfoColonneBase* origine = FSource->GetColonne(c);
          const String titre = origine ? origine->TitreLong : String();
          colonne.DefinirTitres(titre, titre);
          colonnes.push_back(&colonne);
        }
        if (groupe) {
          // -1 stands for all source columns of the type and can't collide with a real index.
          TInfoColStat& calculs = AjouterColonne(type, -1);
          liste.AjouterGroupeColonnes(calculs.Nom, k, 0, titreGroupe);
          calculs.DefinirTitres(RS_StatsCalculsGroupes, RS_StatsCalculsGroupes);
          colonnes.push_back(&calculs);
        }
      }
    }
  } catch (...) {
    ListeFunc->FinMiseAJourPanneau();
    throw;
  }
  ListeFunc->FinMiseAJourPanneau();

  const bool plusieursNiveaux = niveaux.size() > 1;
  if (plusieursNiveaux) PanelTitre->SetVisible(true);
  // With a single level the box is disabled, but its checked state is still read below.
  CBSepLvl->SetEnabled(plusieursNiveaux);
  const bool detailler = CBSepLvl->Checked();
  ListeFunc->SetAvecBouton(bDeploiement, detailler);
  std::vector<int32_t> ordre;
  if (detailler) {
    ordre.assign(niveaux.begin(), niveaux.end());
    // The cells outside any group come last.
    const auto zero = std::find(ordre.begin(), ordre.end(), 0);
    // Moves only the zero and keeps the others in order: 0, 1, 2 becomes 1, 2, 0.
    if (zero != ordre.end()) std::rotate(zero, zero + 1, ordre.end());
  } else {
    // One pass over all levels together, asked for with -1 as the level.
    ordre = {-1};
  }

  FLignes.Vider();
  if (FStatsData && colonnes.size() > 1) {
    for (size_t j = 0; j < ordre.size(); ++j) {
      TResultatsNiveau resultats;
      for (const TInfoColStat* colonne : colonnes) {
        TFuncResult resultat;
        // A column that yields nothing gets no entry, which ResultatsLigne later reports as null.
        if (FStatsData->CalculerFonctions(colonne->FType, colonne->FIndexColOrigine, ordre[j], resultat))
          resultats.emplace(TCleColonneStat{colonne->FType, colonne->FIndexColOrigine}, std::move(resultat));
      }
      // A level without results adds no row but keeps its place: if the second of three is empty,
      // ranks 1 and 3 are shown.
      if (resultats.empty()) continue;
      TLigneAffichage niveau;
      niveau.FCumul = true;
      niveau.FRangAffiche = static_cast<int32_t>(j) + 1;
      // A position past the end of the names gives an empty one.
      niveau.FLevelString = j < FNomsNiveaux.size() ? FNomsNiveaux[j] : String();
      niveau.FIndexResultats = FLignes.AjouterResultats(std::move(resultats));
      const uint32_t pere = FLignes.AjouterArticle(&niveau);
      for (const TFuncType fonction : {ftMin, ftMax, ftSum, ftAvg, ftCnt}) {
        // The copy carries the level's rank and result index along, so sorting keeps the function
        // rows beside their level row.
        TLigneAffichage ligne = niveau;
        ligne.FCumul = false;
        ligne.FNumeroPere = pere;
        ligne.FFuncType = fonction;
        FLignes.AjouterArticle(&ligne);
      }
    }
    if (FLignes.AvecCalculVisibilite()) FLignes.RecalculerVisibilite();
  }
  // Done even without data, so that AvecDonnees and DisposerListe see the emptied table.
  FLignes.ActualiserIndex();
  DisposerListe(plusieursNiveaux);
}

void TFormFonctionsStats::DisposerListe(bool APlusieursNiveaux) {
  TKerbelListe& liste = ListeFunc->Liste();
  const int32_t nombre = FLignes.NombreArticlesIndex();
  ListeFunc->SetVisible(nombre > 0);
  if (nombre > 0) {
    // Column groups take a title row of their own. The value is also the index of the first data
    // row, which is a level row.
    const int32_t fixes = liste.AvecGroupesColonnes() ? 2 : 1;
    ListeFunc->SetFixedRows(fixes);
    ListeFunc->DefinirNombreLignes(nombre, 0, 0);
    // Back to the normal height first, as an earlier refresh may have left this row at 0; it is
    // hidden again below if needed.
    liste.SetHauteurLigne(fixes, liste.DefaultRowHeight());
    ListeFunc->RepartirLargeurColonnes();
    ListeFunc->SetFixedCols(1);
    // The level row shows only when the levels are detailed.
    const bool niveauVisible = CBSepLvl->Checked() && APlusieursNiveaux;
    liste.SetHauteurLigne(fixes, niveauVisible ? liste.DefaultRowHeight() : 0);
  }
  // At most ten rows without scrolling.
  const int32_t voulue =
      std::min(kLignesVisiblesMax * (liste.DefaultRowHeight() + liste.ListLineWidth()), ListeFunc->HauteurTotale());
  const int32_t ecart = voulue - ListeFunc->Height();
  // The list fills what the page leaves it, so the page changes by the same difference: 210 wanted
  // against 470 takes 260 off the client height.
  if (ecart != 0) DefinirTailleClient(*this, ClientWidth(), ClientHeight() + ecart);
}

void TFormFonctionsStats::ListeFuncSurSelection() {
  TKerbelListe& liste = ListeFunc->Liste();
  std::vector<TListCoord> cellules;
  for (const TListCoord& coord : liste.SelectionCellules().Cellules()) {
    uint32_t article = 0;
    if (!liste.ArticleDeLigne(coord.Y, article)) continue;
    const TLigneAffichage* ligne = FLignes.Contenu(article);
    // Only a minimum or a maximum comes from one particular cell; a sum, an average or a count has
    // no single cell to point to.
    if (!ligne || ligne->FCumul || (ligne->FFuncType != ftMin && ligne->FFuncType != ftMax)) continue;
    const auto* colonne = dynamic_cast<const TInfoColStat*>(liste.GetInfoColonneAffichee(coord.X));
    if (!colonne) continue;
    if (const TFuncResult* resultats = ResultatsLigne(*ligne, *colonne))
      cellules.push_back((*resultats)[static_cast<size_t>(ligne->FFuncType)].FCellPos);
  }
  // Called even with an empty list, so the source also learns that nothing chosen leads to a cell.
  FSource->SelectionnerCellules(cellules);
}

}  // namespace orv
