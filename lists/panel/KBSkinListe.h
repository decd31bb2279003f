// The skinned panel every list of the console shows: it owns the list grid
// and places around it the vertical bar with the built-in buttons and the
// horizontal bar with the two count labels and the zoom buttons, lays them
// out (Reorganiser) from the grid's column widths and row heights, postpones
// that layout inside its update bracket, paints its frame, and answers the
// grid's questions (IPanneauListe) with its owner's handlers or the default
// answers. Made by CreerSkinListe, which runs the construction's steps that
// need the grid a descendant makes (CreerListe). GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/containers/TypeListe.h"
#include "lists/cells/ChoixColonnes.h"
#include "lists/grid/KerbelListe.h"
#include "lists/grid/PanneauListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/FicheStatistiquesListe.h"
#include "lists/panel/InfosLibelle.h"
#include "lists/panel/LignesColonnesFixes.h"
#include "lists/panel/VisuTableAff.h"
#include "lists/panel/ZoneLibre.h"
#include "lists/tables/GenStatsObject.h"
#include "platform/vcl/Memo.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/wait/Hourglass.h"

namespace orv {

class TKBPopupMenu;
class TMenuItem;
class TMenuContextuel;
class TKBSmartSearch;
class TSearchResults;

// A handler answering a permission (AAccept starts True).
using TAutoriserTriEvent =
    std::function<void(TComponent& ASender, int32_t AX, int32_t AY, StringView AColName, bool& AAccept)>;
using TBoutonCSVEvent = std::function<void(TComponent& ASender)>;

// The published properties' declared defaults (what a form leaves out).
// The constructors give the same values except the minimum column width (5),
// the hint cursor (2) and the default row height (from the size level).
struct DefautsSkinListe {
  static constexpr int32_t FixedCols = 1;
  static constexpr int32_t FixedRows = 1;
  static constexpr int32_t ColCount = 5;
  static constexpr int32_t RowCount = 5;
  static constexpr int32_t DefaultMinColWidth = 16;
  static constexpr int32_t DefaultColWidth = 64;
  static constexpr int32_t DefaultRowHeight = 22;
  static constexpr int32_t ListLineWidth = 1;
  static constexpr int32_t NombreTris = 0;
  static constexpr int32_t NiveauCourant = 0;
  static constexpr int32_t NombreNiveaux = 0;
  static constexpr TListOptions Options = kOptionsListeDefaut;
  static constexpr TZiZOptions ZiZOptions{AvecMultiSelec};
  static constexpr TScrollStyle ScrollBars = ssBoth;
  static constexpr bool Editable = true;
  static constexpr bool AvecBoutonExportCSV = true;
  // After construction.
  static constexpr int32_t DefaultMinColWidthConstruit = 5;
  static constexpr int32_t HintCursorConstruit = 2;
};

class TKBCustomSkinListe : public TKBCustomSkinPanel, public IPanneauListe {
public:
  // Construction steps 1 to 3; CreerSkinListe runs the others once the
  // object exists (the grid comes from the virtual CreerListe).
  explicit TKBCustomSkinListe(TComponent* AOwner);
  ~TKBCustomSkinListe() override;
  void Construire();

  TKerbelListe& Liste() const { return *FListe; }
  TKBAscenseurVListe& AscenseurV() const { return *FAscenseurV; }
  TKBAscenseurHListe& AscenseurH() const { return *FAscenseurH; }
  TInfosLibelle& LibelleExtraction() const { return *FLibelleExtraction; }
  TInfosLibelle& LibelleSelection() const { return *FLibelleSelection; }
  int32_t GetLargeurAscenseurV() const { return FLargeurAscenseurV; }
  int32_t GetHauteurAscenseurH() const { return FHauteurAscenseurH; }
  bool AscenseurVVisible() const;
  bool MiseAJourEnCoursPanneau() const { return FMiseAJourEnCours; }
  // Bit 1: a layout waits; bit 2: a refresh of the bars waits.
  uint8_t MiseAJourDifferee() const { return FMiseAJourDifferee; }
  static constexpr uint8_t kDiffereDisposition = 1;
  static constexpr uint8_t kDiffereAscenseurs = 2;
  void DiffererAscenseurs() { FMiseAJourDifferee |= kDiffereAscenseurs; }

  // The layout; only noted while a bracket is open.
  void Reorganiser();
  // Row heights of style ANiveau (0: 18, 1: 22, else 26 at 96 DPI), titles 30 and 18.
  void AppliquerNiveauTaille(int32_t ANiveau);
  // The control's resolution (the screen's until a form says otherwise).
  int32_t DpiControle() const;
  void SetDpiControle(int32_t ADpi) { FDpi = ADpi; }

  void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);
  void AppliquerSkin();
  TKBPopupMenu& GetPopupMenu();
  void SetPopupMenuListe(TKBPopupMenu* AMenu) { FPopupMenu = AMenu; }
  TMenuContextuel& GetMenuContextuel();
  bool GetAvecColonneCoche() const { return FListe->AvecColonneCoche(); }
  void SetAvecColonneCoche(bool AValeur);
  void SetAvecZoom(bool AValeur);
  void PreparerMenuExport();
  // The left edge of the frame: after the check column when it stands first.
  int32_t GaucheCadre() const;

  // Grouping levels and the sort cursors.
  int32_t GetNombreNiveaux() const { return FNombreNiveaux; }
  int32_t GetNombreTris() const { return FNombreTris; }
  void SetNombreTris(int32_t AValeur);
  TCurseurTri& GetCurseurTri(int32_t AIdxTri);
  TCurseurTri* CurseurTriExistant(int32_t AIdxTri) const;
  void PreparerCurseurTri(int32_t AIdxTri);
  String GetColonneTri(int32_t AIdxTri) const;
  void SetColonneTri(int32_t AIdxTri, StringView ANom);
  // Moves cursor AIdxTri to column ANumero in direction ASens: the sort
  // change (AppliquerTri).
  void DeplacerCurseurTri(int32_t AIdxTri, int32_t ANumero, int8_t ASens);
  // The sort display refreshed (title marks).
  void ActualiserAffichageTri();
  // The count labels refreshed (after each paint, after a colour change).
  void ActualiserLibelles();

  // What the built-in buttons start.
  virtual void OuvrirRechercheIncrementale() { OuvrirRecherche(); }
  // The personalisation dialog, the given columns fixed, with the default-widths button.
  virtual void PersonnaliserColonnes(const std::vector<String>& AColonnesFixes);
  virtual void BasculerModeTableur();
  virtual void CopierSelectionCSV() { CopierListe(true); }
  virtual void DeployerTout(bool /*ADeployer*/) {}
  virtual void DeployerJusquAuNiveau(int32_t /*ANiveau*/) {}
  // The panel's virtual operations.
  virtual void DoBoutonFlecheClick(int32_t ASens);
  // SurUpdateEtatBoutonsFleches when assigned (its two answers), and whether it was.
  virtual bool DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled);
  virtual TKerbelListe* CreerListe();
  // The arrows, the deploy button and the search button follow the rows and the selection.
  virtual void MettreAJourBoutons();
  virtual void AjusterCouleurs(std::array<TColor, 9>& /*ATable1*/, std::array<TColor, 5>& /*ATable2*/) {}
  // Not nesting: True when the bracket opens, False when one is open.
  virtual bool DebutMiseAJourPanneau();
  virtual void FinMiseAJourPanneau();

  // --- Sort changes, column layout loading, personalisation ---
  // The panel never sorts rows: a cursor that moved raises SurTrierColonnes
  // with the sort numbers that changed (1, 2), the owner re-orders its rows
  // there, and the panel gives back the user's selection (by article) and
  // the rows' heights. The direction is 1 ascending, -1 descending.
  using TypeTrisChanges = TypeEnsemble<int32_t>;
  using TTrierColonnesEvent = std::function<void(TKBCustomSkinListe& ASender, const TypeTrisChanges& AChanges)>;
  TTrierColonnesEvent SurTrierColonnes;
  // The cursor ACurseur on column ANumeroColonne in direction ASens; with no
  // sort level the cursor only stores them.
  void AppliquerTri(TCurseurTri& ACurseur, int32_t ANumeroColonne, int8_t ASens);
  // The sort menu of a two-level list (nothing with fewer levels): sort 1 or
  // 2, ascending or descending, on the column of the title clicked.
  void ConstruireMenuTri();
  TKBPopupMenu* MenuTri() const { return FMenuTri; }
  void SetColonneMenuTri(int32_t ANumero) { FColonneMenuTri = ANumero; }
  int32_t ColonneMenuTri() const { return FColonneMenuTri; }
  // A sort menu item chosen: the two sorts swap columns when the other one
  // was on that column; nothing when the item matches the cursor already.
  void ChoixMenuTri(TMenuItem& AItem);
  // The column layout written to, or read back from, APersistance; AFlags
  // as the grid's SauverColonnes (1 ranks, 2 widths, 4 shown, 8 available,
  // 16 editable, 32 sorts, 64 the grouping mode, 128 the levels). Loading
  // answers whether the store knows at least one of the list's columns.
  void SauverColonnes(IPersistanceColonnes& APersistance, uint32_t AFlags);
  bool ChargerColonnes(IPersistanceColonnes& APersistance, uint32_t AFlags);
  // The titles of the column groups holding ANom, each followed by " > ".
  String CheminGroupes(StringView ANom) const;
  // The personalisation dialog: the columns described, the user's choice
  // applied when validated (True). False, showing nothing, without a
  // registered dialog factory.
  enum TypeActionPersoColonne : uint8_t { pcAvantModale, pcParDefaut, pcApresModale };
  // Answers whether the owner took the action over (pcParDefaut only).
  using TActionPersoColonneEvent = std::function<bool(TKBCustomSkinListe& ASender, TypeActionPersoColonne AAction)>;
  TActionPersoColonneEvent OnActionPersoColonne;
  bool PersonnaliserListe(const std::vector<String>& AFixes, const std::vector<String>& ACachees,
                          const std::vector<String>& AImages, const std::vector<String>& ACumulables,
                          int32_t& ANombreCumuls, bool AAvecCumuls, Ref<IDecorateurChoixColonne> ADecorateur,
                          bool AAvecParDefaut);
  bool PersonnaliserListeSimple(Ref<IDecorateurChoixColonne> ADecorateur);
  // The dialog's descriptions, sorted; AVisibles counts the shown columns,
  // ATitresCourts tells whether a column has a short title.
  std::vector<TypeDescriptifColonne> ConstruireDescriptifs(const std::vector<String>& AFixes,
                                                           const std::vector<String>& ACachees,
                                                           const std::vector<String>& AImages,
                                                           const std::vector<String>& ACumulables, int32_t& AVisibles,
                                                           bool& ATitresCourts) const;

  // --- The incremental search of the displayed rows ---
  // A box over the top right corner: each displayed row becomes a line of
  // text, the box's edit searches them as the user types, the rows that are
  // not results take a height of 0. Closing shows every row again and can
  // give back the selection there was at the opening. While it shows, the
  // buttons that change the list are disabled and no row may be created.
  class TListeSmartSearch;
  // Nothing when there is nothing to search (no data row, no line).
  void OuvrirRecherche();
  // The lines of the list given to the edit, the box made on first use;
  // False when there is nothing to search.
  bool PreparerRecherche();
  // Over the top right corner, ending at the vertical bar's right edge.
  void PlacerRecherche();
  void FermerRecherche(bool ARestaurerSelection);
  // The lines built again while the box stays open, its text and caret kept.
  void RelancerRecherche();
  void FiltrerRecherche(TKBSmartSearch& ASender, const String& AText, const TSearchResults& AResultats);
  // The result chosen in the edit: its row on top, selected alone.
  void AllerAuResultat();
  TKBSkinPanel* PanneauRecherche() const { return FPanneauRecherche; }
  TListeSmartSearch* EditRecherche() const { return FEditRecherche; }
  const TypeListe<int32_t>& SelectionAvantRecherche() const { return FSelectionAvantRecherche; }
  // The grid rows the search hides (its fixed rows included, which keep
  // their height), read off the row flags when asked.
  const TypeEnsemble<int32_t>& LignesMasquees();
  // Around a change of the rows' order: the articles of the hidden rows,
  // then the hidden rows again where those articles now stand.
  std::vector<uint32_t> ArticlesMasquesRecherche();
  void RetablirLignesMasquees(const std::vector<uint32_t>& AArticles);

  // The owner's handlers.
  TNotifyEvent OnBoutonCleClick;
  TNotifyEvent OnBoutonCrayonClick;
  TNotifyEvent OnBoutonPlusClick;
  TNotifyEvent OnBoutonPoubelleClick;
  TNotifyEvent OnBoutonDeploiementClick;
  TNotifyEvent OnBoutonStatClick;
  TNotifyEvent OnBoutonFamillesClick;
  TNotifyEvent OnBoutonImportClick;
  TNotifyEvent OnBoutonNiveauClick;
  TNotifyEvent OnBoutonCSVClick;
  TNotifyEvent OnAfficherInfos;
  TAutoriserTriEvent OnAutoriserTri;
  // What the layout did, in order ("Reorganiser", "Ascenseurs", "MettreAJourBoutons"), for the tests:
  // the latest kJournalMiseAJourMax entries at most, so that a long session does not grow it.
  static constexpr std::size_t kJournalMiseAJourMax = 256;
  std::vector<std::string> FJournalMiseAJour;
  void NoterMiseAJour(const char* AEtape);

  // --- IPanneauListe ---
  void RafraichirContenu() override { Invalidate(); }
  bool RechercheIncrementaleAffichee() override;
  void FermerRechercheIncrementale() override;
  void ReinitialiserRechercheIncrementale() override;
  bool RechercheIncrementaleVide() override;
  void ActualiserVuesDependantes() override {}
  bool ModeTableur() override { return FModeTableur; }
  // Refused (nothing happens) while the statistics window is open.
  void QuitterModeTableur() override;
  void ReconstruireChoixTri() override {}
  void Redisposer() override { Reorganiser(); }
  void GrilleNombreLignesVaChanger() override {}
  void InfosGlisser(TDragObject* ADragObject, TDropTargetInfo ACible, const TListCoord& AOrigine,
                    const TListCoord& ADestination) override {
    DoDropInfos(ADragObject, ACible, AOrigine, ADestination);
  }
  void ActiverBouton(StringView ANom, bool AActif) override;
  bool BarreVerticaleVisible() override { return AscenseurVVisible(); }
  bool BarreVerticaleActive() override;
  void FermerAffichagesGrille() override {}
  bool SansCalculAutoHauteursTitre() override { return FSansCalculAutoHauteurTitre; }
  // The title rows keep their own heights (no automatic computation).
  void SetSansCalculAutoHauteurTitre(bool AValeur) { FSansCalculAutoHauteurTitre = AValeur; }
  int32_t NombreTris() override { return FNombreTris; }
  int32_t NumeroColonneTri(int32_t ANiveau) override;
  bool LigneFiltreeParRecherche(int32_t ARow) override;
  void ReplacerCurseursTri() override;
  void ActualiserBarreHorizontale() override;
  // The grid's notice after each change of its selection.
  void ActualiserAffichageSelection() override { SelectionChangee(); }
  int32_t ModeCumul() override { return FCumul; }
  int32_t NiveauCourant() override { return FNiveauCourant; }
  void DebutMiseAJour() override { DebutMiseAJourPanneau(); }
  void FinMiseAJour() override { FinMiseAJourPanneau(); }
  bool GriserSiDesactivee() override { return false; }
  int32_t NombreNiveaux() override { return FNombreNiveaux; }
  TKBSkinListeBoutonImage* BoutonNiveau(int32_t AEntree) override { return FAscenseurV->BoutonNiveau(AEntree); }
  // The title clicks of the grid move the sort cursors; with two cursors
  // they open the sort menu on the clicked column.
  bool SurAutoriserTri(int32_t AX, int32_t AY, StringView ANomColonne) override;
  int8_t SensTri(int32_t ANiveau) override;
  void PlacerCurseurTri(int32_t ANiveau, int32_t ANumero, int8_t ASens) override {
    DeplacerCurseurTri(ANiveau, ANumero, ASens);
  }
  void OuvrirMenuTri(TPoint APointEcran) override;
  void SetColonneTriCourante(int32_t ANumero) override { FColonneMenuTri = ANumero; }

  // ===== Published interface, forwarding, sizes, fixed rows and columns, free zone, table view =====
  // Event types: the panel (or the grid, where a handler gets a TKerbelListe&) is the sender.
  using TMovedEvent = std::function<void(TComponent& ASender, int32_t AFromIndex, int32_t AToIndex)>;
  using TSizeEvent = std::function<void(TComponent& ASender, int32_t ANumero)>;
  using TZiZDrawCellEvent =
      std::function<void(TComponent& ASender, int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat)>;
  using TTopLeftEvent = std::function<void(TComponent& ASender, TListCoord AOldTopLeft, TListCoord ANewTopLeft)>;
  using TRequeteEvent = std::function<bool(TComponent& ASender, const TListCoord& ACellule)>;
  using TCreationEvent = std::function<bool(TComponent& ASender)>;
  using TZiZTerminerEditionProc = std::function<void(TKerbelListe& ASender)>;
  using TZiZTerminerCreationProc = std::function<bool(TKerbelListe& ASender)>;
  using TDeploiementEvent = std::function<void(TComponent& ASender, bool ADeployer)>;
  using TAutoriserMoveEvent = std::function<bool(TComponent& ASender, int32_t ACol, int32_t APosColDest)>;
  using TAutoriserSizeEvent = std::function<void(TComponent& ASender, int32_t ACol, bool& AAccept)>;
  using TOnSelectKind = std::function<void(TComponent& ASender, const TListCoord& ACellule, TypeCellSelectKind& AKind)>;
  using TOnIndexationLigne =
      std::function<void(TComponent& ASender, int32_t ACol, int32_t ARow, int32_t& ATypeIndexation, String& AText)>;
  using TDragCreateEvent =
      std::function<bool(TComponent& ASender, const TListCoord& AOrigin, TDragControlKerbel* ACustomDragCtrl)>;
  using TDragInfosEvent = std::function<void(TComponent& ASender, TDragControlKerbel& ADragInfos, TDragState AState,
                                             const TListCoord& AOrigin, const TListCoord& ADestination)>;
  using TDropInfosEvent = std::function<void(TComponent& ASender, TDragObject* ADragInfos, TDropTargetInfo ATarget,
                                             const TListCoord& AOrigin, const TListCoord& ADestination)>;
  using TChaineEvent = std::function<String(TComponent& ASender, int32_t ACol, int32_t ARow)>;
  using TNotifyEventTag = std::function<void(TComponent& ASender, int32_t ATag)>;
  using TDrawControlClick = std::function<void(TDrawControl& ACtrl, uint32_t ANumero, TAbstractInfoColonne* AInfoCol,
                                               TypeDrawCtrlKind AZone)>;
  using TSurAccederHintEvent = std::function<String(TComponent& ASender, int32_t ACol, int32_t ARow,
                                                    StringView ANomColonne, int32_t& ALargeurSup)>;

  // Grid structure and scrolling.
  TMovedEvent OnColumnMoved;
  TNotifyEvent OnColWidthsChanged;
  TSizeEvent SurTailleColonneChangeeEvt;
  TZiZDrawCellEvent OnDrawCell;
  TTopLeftEvent OnPreTopLeftChanged;
  TNotifyEvent OnTopLeftChanged;
  TNotifyEvent OnRowCountChanged;
  TNotifyEvent OnRowHeightsChanged;
  TMovedEvent OnRowMoved;
  TOnSelectKind OnSelectKind;
  TOnIndexationLigne OnIndexationLigne;
  // Data walks, editing and requests.
  TNotifyEvent SurSauverPointeursEvt;
  TRequeteEvent SurAccederAuPremierEvt;
  TRequeteEvent SurAvancerEvt;
  TNotifyEvent SurRestaurerPointeursEvt;
  TCreationEvent SurCreationEvt;
  TNotifyEvent SurModificationEvt;
  TNotifyEvent SurSuppressionEvt;
  TZiZTerminerEditionProc SurTerminerEditionEvt;
  TZiZTerminerCreationProc SurTerminerCreationEvt;
  TRequeteEvent SurRequeteSelectionEvt;
  TNotifyEvent SurRequeteSelectionBlocEvt;
  TRequeteEvent SurRequeteSuppressionEvt;
  TRequeteEvent SurRequeteDeplacementEvt;
  TRequeteEvent SurRequeteModificationEvt;
  TRequeteEvent SurRequeteCreationEvt;
  TNotifyEvent SurSelection;
  TDeploiementEvent SurDeploiement;
  TAutoriserMoveEvent SurAutoriserDeplacementColonneEvt;
  TAutoriserSizeEvent SurAutoriserChangerTailleColonneEvt;
  // Drag and drop, arrows.
  TDragCreateEvent OnDragCreate;
  TDropInfosEvent OnDropInfos;
  TDragInfosEvent OnDragInfos;
  TChaineEvent OnDragTitle;
  TNotifyEventTag OnBoutonFlecheClick;
  TDrawControlClick OnDrawControlClick;
  TSurAccederHintEvent SurAccederHintEvt;
  // The data row (from 1; below 0 none) the owner finds for a text typed in the grid.
  std::function<int32_t(TComponent& ASender, StringView ATexte)> SurParseurEvt;
  // A button of a grouped row (its article, the button, its rectangle) clicked, and its hint.
  std::function<void(TComponent& ASender, uint32_t AArticle, int32_t ABouton, const TRect& ARect)> OnBoutonCumulClick;
  std::function<String(TComponent& ASender, uint32_t AArticle, int32_t ABouton)> OnBoutonCumulHint;
  // A scroll bar starts scrolling the grid (by its arrows, its track or its thumb), and the
  // scroll it made ends (the button released over it, or the arrows left alone).
  TNotifyEvent OnBeforeScroll;
  TNotifyEvent OnScrollBarMouseUp;
  // A link of an HTML cell (grid coordinates) is about to open (AExecuter False keeps it closed);
  // a mouse button was released over the blocks and inlines of an HTML cell.
  std::function<void(TComponent& ASender, int32_t ACol, int32_t ARow, THtmlContent& ALien, bool& AExecuter)>
      OnHtmlBeforeBrowse;
  std::function<void(TComponent& ASender, int32_t ACol, int32_t ARow, const std::vector<THtmlBlock*>& ABlocs,
                     const std::vector<THtmlInLine*>& AInlines, TMouseButton AButton, TShiftState AShift,
                     const TPoint& APoint)>
      OnHtmlNodeMouseUp;
  void SurHtmlAvantNavigation(int32_t ACol, int32_t ARow, THtmlContent& ALien, bool& AExecuter) override {
    if (OnHtmlBeforeBrowse) OnHtmlBeforeBrowse(*this, ACol, ARow, ALien, AExecuter);
  }
  void SurHtmlNoeudSouris(bool ARelache, int32_t ACol, int32_t ARow, const std::vector<THtmlBlock*>& ABlocs,
                          const std::vector<THtmlInLine*>& AInlines, TMouseButton AButton, TShiftState AShift,
                          const TPoint& APoint) override {
    if (ARelache && OnHtmlNodeMouseUp) OnHtmlNodeMouseUp(*this, ACol, ARow, ABlocs, AInlines, AButton, AShift, APoint);
  }
  bool AvecClicBoutonCumul() override { return static_cast<bool>(OnBoutonCumulClick); }
  void SurClicBoutonCumul(uint32_t AArticle, int32_t ABouton, const TRect& ARect) override {
    if (OnBoutonCumulClick) OnBoutonCumulClick(*this, AArticle, ABouton, ARect);
  }
  bool AvecHintBoutonCumul() override { return static_cast<bool>(OnBoutonCumulHint); }
  String HintBoutonCumul(uint32_t AArticle, int32_t ABouton) override {
    return OnBoutonCumulHint ? OnBoutonCumulHint(*this, AArticle, ABouton) : String();
  }

  // The relays the grid reaches through IPanneauListe: the event between
  // the panel's own work as each relay says; a handler that raises skips
  // the work after it.
  bool SurRequeteCreation(const TListCoord& ACellule) override;
  bool SurRequeteModification(const TListCoord& ACellule) override;
  bool SurRequeteSuppression(const TListCoord& ACellule) override;
  bool SurRequeteDeplacement(const TListCoord& ACellule) override;
  bool SurRequeteSelection(const TListCoord& ACellule) override;
  void SurRequeteSelectionBloc() override;
  bool SurMoletteListe(TShiftState AShift, int ADelta) override {
    return OnMoletteListe && OnMoletteListe(*this, AShift, ADelta);
  }
  TypeCellSelectKind SurGenreSelection(const TListCoord& ACellule, TypeCellSelectKind ADepart) override;
  bool SurCreation() override;
  void SurModification() override;
  void SurSuppression() override;
  void SurTerminerEdition() override;
  bool SurTerminerCreation() override;
  void SurAutoriserChangerTailleColonne(int32_t ACol, bool& AAccept) override;
  bool SurAutoriserDeplacementColonne(int32_t ACol, int32_t APosColDest) override;
  void GrilleTopLeftChanged() override;
  void GrillePreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) override;
  void GrilleNombreLignesChange() override;
  void GrilleHauteursLignesChangees() override;
  void SurSauverPointeurs() override;
  void SurAccederAuPremier(const TListCoord& ACellule) override { AccederAuPremier(ACellule); }
  void SurAvancer(const TListCoord& ACellule) override { Avancer(ACellule); }
  // The owner's answers (False without a handler).
  bool AccederAuPremier(const TListCoord& ACellule);
  bool Avancer(const TListCoord& ACellule);
  void SurRestaurerPointeurs() override;
  void SurDessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void SurTailleColonneChangee(int32_t ANumero) override;
  void GrilleLargeursColonnesChangees() override;
  TypeCellSelectKind SurTypeSelection(const TListCoord& ACellule) override;
  void GrilleColonneDeplacee(int32_t ADe, int32_t AVers) override;
  void GrilleLigneDeplacee(int32_t ADe, int32_t AVers) override;
  bool AvecGestionExportCSVMultiListes() override { return FGestionExportCSVMultiListes != nullptr; }
  // The text a cell gives the row index (empty without a handler).
  String IndexationLigne(int32_t ACol, int32_t ARow, int32_t& ATypeIndexation) override;
  bool SurParseur(StringView ATexte, int32_t& ALigne) override {
    if (!SurParseurEvt) return false;
    ALigne = SurParseurEvt(*this, ATexte);
    return true;
  }
  void SurClicControleDessine(TDrawControl& AControle, uint32_t AArticle, TAbstractInfoColonne* AColonne,
                              TypeDrawCtrlKind AGenre) override;
  String SurAccederHint(int32_t ACol, int32_t ARow, StringView ANomColonne, int32_t& ALargeurSup) override;
  String NomPanneau() override { return Name(); }
  bool AvecSurAccederHint() override { return static_cast<bool>(SurAccederHintEvt); }
  void CliquerBoutonExport() override;
  // The cell's hint with SurAccederHintEvt taken off for the call.
  String HintAutomatiqueCellule(const TListCoord& ACellule) override;
  // Rows expanded or collapsed by the grid: the event, then the buttons.
  void DoDeploiement(bool ADeployer, uint32_t /*AArticle*/) override { DoDeploiement(ADeployer); }
  void DoDeploiement(bool ADeployer);
  bool DoDragCreate(const TListCoord& AOrigine, TDragControlKerbel* ADragCtrl = nullptr);
  void DoDragInfos(TDragControlKerbel& ADragInfos, TDragState AEtat, const TListCoord& AOrigine,
                   const TListCoord& ADestination);
  // The grid's drags reach the owner's handlers of the panel.
  String TitreGlisser(int32_t ACol, int32_t ARow) override { return DoDragTitle(ACol, ARow, u""); }
  bool CreationGlisser(const TListCoord& AOrigine, TDragControlKerbel& AObjet) override {
    return DoDragCreate(AOrigine, &AObjet);
  }
  void InfosSurvolGlisser(TDragControlKerbel& AObjet, TDragState AEtat, const TListCoord& AOrigine,
                          const TListCoord& ADestination) override {
    DoDragInfos(AObjet, AEtat, AOrigine, ADestination);
  }
  // The drags over the grid and over every control AParent owns (the
  // windowed ones' own controls too) are the panel's: their OnDragOver,
  // OnDragDrop and OnEndDrag relay to the panel's DragOver (the point in the
  // panel's coordinates), DragDrop and DoEndDrag, the panel named as the
  // dragged control while a control inside it is. A control added after
  // the call is not relayed.
  void InstallerRelaisGlisser(TComponent& AParent);
  void DoDropInfos(TDragObject* ADragInfos, TDropTargetInfo ACible, const TListCoord& AOrigine,
                   const TListCoord& ADestination);
  String DoDragTitle(int32_t ACol, int32_t ARow, StringView ATexte);
  // Called by the grid after each change of its selection.
  void SelectionChangee() override;

  // Published properties. Setting one that moves the panel's parts ends
  // with a layout, one that changes what the buttons may do with their refresh.
  void SetFixedCols(int32_t AValeur);
  void SetFixedRows(int32_t AValeur);
  void SetColCount(int32_t AValeur);
  void SetRowCount(int32_t AValeur);
  void SetZiZOptions(TZiZOptions AValeur) { FListe->SetZiZOptions(AValeur); }
  // True while the panel has no window; else the grid's. Setting reaches the grid only.
  bool GetEnabled() const;
  void SetEnabledListe(bool AValeur) { FListe->SetEnabled(AValeur); }
  void SetOptions(TListOptions AValeur) { FListe->SetOptions(AValeur); }
  TScrollStyle GetScrollBars() const;
  void SetScrollBars(TScrollStyle AValeur);
  // The built-in button of index AIndex exists and is visible; showing or
  // hiding it (AvecBoutonsFleches: both arrows) refreshes the bar.
  bool GetAvecBouton(int32_t AIndex) const;
  void SetAvecBouton(int32_t AIndex, bool AValeur);
  bool GetAvecBoutonSansCumul() const;
  void SetAvecBoutonSansCumul(bool AValeur);
  int32_t GetNiveauCourant() const { return FNiveauCourant; }
  void SetNiveauCourant(int32_t AValeur);
  void SetNombreNiveaux(int32_t AValeur);
  void SetLibellesCreation(StringView ACourt, StringView ALong) { FListe->SetLibellesCreation(ACourt, ALong); }
  IGestionExportCSVMultiListes* GestionExportCSVMultiListes() const { return FGestionExportCSVMultiListes.get(); }
  void SetGestionExportCSVMultiListes(Ref<IGestionExportCSVMultiListes> AValeur);
  bool ShowHintTitre() const { return FShowHintTitre; }
  void SetShowHintTitre(bool AValeur) { FShowHintTitre = AValeur; }
  int32_t GetCumul() const { return FCumul; }
  void SetCumul(int32_t AValeur) { FCumul = AValeur; }

  // Forwarding to the grid.
  void SetInterfaceurListe(Ref<IInterfaceurListe> AInterfaceur);
  int32_t GetTopRow() const { return FListe->TopRow(); }
  void SetTopRow(int32_t ARow);
  int32_t GetLeftCol() const { return FListe->LeftCol(); }
  void SetLeftCol(int32_t ACol);
  String NomColonneAffichee(int32_t APos) const { return FListe->GetNomColonneAffichee(APos); }
  // 1-based positions among the displayed columns, or all columns in order; -1 when none.
  int32_t RangAfficheColonne(int32_t ANumero) const;
  int32_t RangOrdreColonne(int32_t ANumero) const;
  bool RechercheVisible() { return RechercheIncrementaleAffichee(); }
  // The grid's managers its data interface reaches.
  IDrawControlManager& DrawControlManager() const { return *FListe; }
  ISelectionManagerListe& SelectionManager() const { return *FListe; }

  // Sizes in pixels at the current zoom (Lr, Lc: the lines between rows and between columns).
  int32_t HauteurFixedBottomRows() const;
  int32_t HauteurFixedBottomRow(int32_t ARang) const;
  int32_t LargeurFixedRightCols() const;
  int32_t HauteurHorsCellules();
  int32_t LargeurHorsCellules();
  int32_t HauteurMinimale();
  int32_t HauteurTotale();
  int32_t LargeurTotale();
  int32_t HauteurPourLignes(int32_t ANombre);
  int32_t LargeurPourRemplir(int32_t ANumero);
  int32_t LargeurPourRemplirColonne(StringView ANom);
  int32_t ValeurZoomee(int32_t AValeur) const { return FListe->ValeurZoomee(AValeur); }
  // The last paint's cell under APoint in the right or bottom band, and its
  // place (the matrix column and line; for the bottom band the cell's own
  // position); nil and (-1, -1) when none.
  TMetaInfosCell* CelluleFixedRightColsSousPoint(TPoint APoint, TListCoord& ACoord);
  TMetaInfosCell* CelluleFixedBottomRowsSousPoint(TPoint APoint, TListCoord& ACoord);
  void ReappliquerHauteurDefautFixedBottomRows();
  void ChangeScale(int AM, int AD) override;

  // Fixed bottom rows and fixed right columns.
  const std::vector<std::unique_ptr<TypeFixedBottomRow>>& FixedBottomRows() const { return FFixedBottomRows; }
  const std::vector<std::unique_ptr<TypeFixedRightCol>>& FixedRightCols() const { return FFixedRightCols; }
  void SetNombreLignesFixesBas(int32_t ANombre);
  void SetDecalageColonnes(int32_t ANombre);
  // Appends a right column shown through ADescripteur, which the grid
  // registers and owns (it gets its column number, so the sorts reach it),
  // with ANombreCellulesPied footer cells.
  TypeFixedRightCol& AjouterColonneFixeDroite(std::unique_ptr<TAbstractInfoColonne> ADescripteur,
                                              int32_t ANombreCellulesPied);
  void OublierColonneFixeDroite(const TAbstractInfoColonne& ADescripteur) override;
  void ViderColonnes();
  // The Nom of the column whose rectangle holds abscissa AX (both edges); empty when none.
  String NomColonneEnX(int32_t AX);
  static bool EstColonneFixeDroite(const TAbstractInfoColonne* ADescripteur);
  // The debug table of the fixed right columns (rank, name, title, width, rectangle).
  String TableColonnesFixesDroite() const;
  // Twice the cell margin and the digit's height: below it a bottom row's
  // own height follows the height zoom.
  int32_t MargeCumul() const;
  int32_t NombreLignesFixesBas() override { return static_cast<int32_t>(FFixedBottomRows.size()); }
  int32_t HauteurLigneFixeBas(int32_t ARang) override { return HauteurFixedBottomRow(ARang); }
  int32_t NombreColonnesFixesDroite() override { return static_cast<int32_t>(FFixedRightCols.size()); }
  TAbstractInfoColonne* ColonneFixeDroite(int32_t ARang) override;
  int32_t LargeurColonneFixeDroite(int32_t ARang) override;
  int32_t DecalageColonnes() override { return FDecalageColonnes; }
  int32_t NombreCellulesPied(int32_t ARang) override;
  int32_t LargeurDisponibleCellules() override { return Width() - LargeurHorsCellules(); }

  // The free text zone and the table-view window.
  TInfosZoneLibre& GetZoneLibre() const { return *FZoneLibre; }
  void AfficherZoneLibre(bool AVisible, StringView ACaption);
  int32_t HauteurZoneLibre() const { return FHauteurZoneLibre; }
  // The zone's height for the grid width AWd: max(1.2 x the wrapped text's
  // height, 1.5 x DefaultRowHeight) when shown with a text, else 0.
  int32_t CalculerHauteurZoneLibre(int32_t AWd);
  virtual void OuvrirVisuTableAff();
  void FermerVisuTableAff();
  IFicheVisuTableAff* FicheVisuTableAff() const { return FFicheVisuTableAff.get(); }

  // The copy of the list to the clipboard, tab-separated (ANiveau: -1 the
  // whole list, else a grouping level).
  virtual void CopierListeCSV(int32_t ANiveau);
  // The progress dial of a long walk: shown more than half a second after
  // DebuterTraitement, centred on the grid.
  void DebuterTraitement() override;
  void AfficherProgression(double AMin, double AMax, double APosition) override;
  void MasquerProgression() override;
  THourglass* Sablier() const { return FSablier; }
  // ===== end of the published interface =====

  // ===== What owners call, the grid's input relayed, files dropped, cell hints =====
  // The owner's answer for the two arrow buttons' enabled states.
  using TBoutonsFlechesEvent = std::function<void(TComponent& ASender, bool& ABasEnabled, bool& AHautEnabled)>;
  // The hint of title cell (ACol, ARow); empty for the column's own.
  using THintTitreEvent = std::function<String(TComponent& ASender, int32_t ACol, int32_t ARow)>;
  // Whether data row ALigne of column ANomColonne shows its hint even when its text fits.
  using TSurForcerHintEvent = std::function<bool(TComponent& ASender, int32_t ALigne, StringView ANomColonne)>;
  TBoutonsFlechesEvent SurUpdateEtatBoutonsFleches;
  TMouseEvent OnBeforeMouseDown;
  // A wheel turn over the grid (ADelta: 120 a notch, away from the user),
  // before the grid scrolls or zooms; True when taken.
  using TMoletteListeEvent = std::function<bool(TComponent& ASender, TShiftState AShift, int ADelta)>;
  TMoletteListeEvent OnMoletteListe;
  THintTitreEvent OnHintTitre;
  TSurForcerHintEvent SurForcerHint;

  // Forwarding to the grid (data rows from 1).
  bool SelectionnerLigne(int32_t ALigne) {
    return ALigne > 0 && FListe->SelectionnerLigne(static_cast<uint32_t>(ALigne));
  }
  // The data interface that keeps its own row selection hears of it too.
  void DeselectionnerLigne(int32_t ALigne);
  void SelectionnerTout() { FListe->SelectionnerTout(); }
  void DeselectionnerTout();
  int32_t NombreLignesSelectionnees() const { return FListe->NombreLignesSelectionnees(); }
  void MontrerSelection() { FListe->MontrerSelection(); }
  // ANombre data rows; ALigneHaut > 0 becomes the top data row; AMode 2 brings the selection into view.
  void DefinirNombreLignes(int32_t ANombre, int32_t AMode, int32_t ALigneHaut);
  void SetNombreLignesDonnees(int32_t ANombre, int32_t AMode);
  int32_t AjouterColonne(std::unique_ptr<TAbstractInfoColonne> ADescripteur) {
    return FListe->AjouterColonne(std::move(ADescripteur));
  }
  void SupprimerColonne(StringView ANom) { FListe->SupprimerColonne(FListe->NumeroColonne(ANom)); }
  void AppliquerColonnes() { FListe->AppliquerColonnes(); }
  void SetOrdreEditionCreation(int32_t AEtape, int32_t ANumero) { FListe->SetOrdreEditionCreation(ANumero, AEtape); }
  TRect CellRect(int32_t ACol, int32_t ARow, bool ACoupe) { return FListe->CellRect(ACol, ARow, ACoupe); }
  void CalcDrawInfo(TListZiZDrawInfo& ADrawInfo) { FListe->CalcDrawInfo(ADrawInfo); }
  TListCoord CalcCoordFromPoint(int32_t AX, int32_t AY, const TListZiZDrawInfo& ADrawInfo) {
    return FListe->CalcCoordFromPoint(AX, AY, ADrawInfo);
  }
  TListCoord MouseCoord(int32_t AX, int32_t AY) { return FListe->MouseCoord(AX, AY); }
  TAbstractInfoColonne* GetInfoColonne(int32_t ANumero) const { return FListe->GetInfoColonne(ANumero); }
  TAbstractInfoColonne* InfoColonneParNom(StringView ANom) const { return FListe->InfoColonneParNom(ANom); }
  TColor CouleurSelectionCourante() const { return FListe->CouleurSelectionCourante(); }
  TColor CouleurFondCellule(TListZiZDrawState AEtat) const { return FListe->CouleurFondCellule(AEtat); }
  void AppliquerChoixColonnes(const std::vector<std::pair<String, bool>>& AChoix) {
    FListe->AppliquerChoixColonnes(AChoix);
  }
  // The width of the panel's frame, for owners that compute the room left for the columns.
  static constexpr int32_t LargeurCadre() { return 1; }

  // The built-in buttons, and the owner's own image buttons (owned by the
  // panel) on the vertical or the horizontal bar, appended when APosition
  // is negative or past the end.
  TKBFlatBoutonImage& GetBoutonInterne(TypeBoutonInterne AType) { return FAscenseurV->BoutonInterne(AType); }
  TKBSkinListeBoutonImage& AjouterBoutonImage(bool AVertical, int32_t APosition);

  // The grid's input relayed to the panel's events.
  void AvantAppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void AppuiSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void DeplacementSouris(TShiftState AShift, int32_t AX, int32_t AY) override;
  void RelacheSouris(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void SourisEntree() override;
  void SourisSortie() override;
  void RelaisToucheGrille(Word& AKey, TShiftState AShift) override;
  bool SurbrillanceCtrl() override { return FListe->SurbrillanceCtrl(); }
  // The list's shortcuts at key up: Ctrl+A (spreadsheet mode), Ctrl+C,
  // Ctrl+Shift+C, Ctrl+F, and while no cell is edited Ctrl with 0, keypad + and -.
  void RaccourcisClavier(Word AKey, TShiftState AShift) override;
  // The selection (ASelectionSeule) or the whole list copied to the clipboard.
  void CopierListe(bool ASelectionSeule);
  // The columns' natural widths (kept until the row count changes) and the
  // width the panel needs to show them all.
  int32_t CalculerPoidsColonnes();
  const std::vector<int32_t>& PoidsColonnes() const { return FPoidsColonnes; }
  // The columns fitted to the panel's width in proportion to their natural widths.
  void RepartirLargeurColonnes();

  // The cell a file drag veils at APos (grid coordinates): the whole width
  // of the creation row, nothing over a title row; OnFileCustomDrag may change it.
  TRect RectDepot(TPoint APos);
  const TRect& DernierRectDepot() const { return FDernierRectDepot; }

  // The hint of the cell under AInfo's cursor, asked by the grid's hint display.
  void HintCellule(THintInfo& AInfo, const TListCoord& ACellule) override;
  // The hint of ACell at APos: False when its text fits (no hint).
  bool CalculerHintCellule(const TListCoord& ACell, TPoint APos, String& ATexteBrut, String& AHint);

  // ===== The spreadsheet and statistics mode =====
  void ActiverModeTableur();
  // The mode with its statistics window (through the registered factory), and its end.
  void OuvrirStatistiques();
  void FermerStatistiques(TComponent* ASender);
  void EffacerMarquesStats();
  void ReinitialiserStats();
  void ReinitialiserStatsEtFiche();
  // The letters band and the numbers band, painted by Paint in the mode.
  void DessinerEnTetesTableur();
  bool EstDansCoinTableur(int32_t AX, int32_t AY);
  TGenStatsObject* Stats() const { return FStats.get(); }
  IFicheStats* FicheStats() const { return FFicheStats.get(); }
  TListOptions OptionsSauvees() const { return FOptionsSauvees; }
  TZiZOptions ZiZOptionsSauvees() const { return FZiZOptionsSauvees; }
  TListCoord AncreTableur() const { return FAncreTableur; }
  TListCoord SurvolTableur() const { return FSurvolTableur; }
  void StatistiquesSelection(const std::vector<TypeInfosCell>& ACellules) override;
  void ReinitialiserEtatStatistiques() override { ReinitialiserStatsEtFiche(); }
  // ===== end =====

  // The panel and its grid; nothing while the panel goes.
  void Invalidate() override;
  // The skinned panel's texts, the grid's, then the panel's own (title
  // heights, sort cursors) and, when asked, its pop-up menu.
  std::unique_ptr<TypeDicoDebug> InfosDebug(TypeDebugGeneriques ACategories) override;
  std::unique_ptr<TDbgCommandList> CommandesDebug() override { return FListe->CommandesDebug(); }

protected:
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;

  TKerbelListe* FListe = nullptr;  // owned (a child component), ended before it goes
  TKBAscenseurVListe* FAscenseurV = nullptr;
  TKBAscenseurHListe* FAscenseurH = nullptr;
  std::unique_ptr<TInfosLibelle> FLibelleExtraction;
  std::unique_ptr<TInfosLibelle> FLibelleSelection;
  int32_t FLargeurAscenseurV = 0;
  int32_t FHauteurAscenseurH = 0;
  int32_t FHauteurZoneLibre = 0;
  bool FMiseAJourEnCours = false;
  uint8_t FMiseAJourDifferee = 0;
  bool FModeTableur = false;
  bool FSansCalculAutoHauteurTitre = false;
  TKBPopupMenu* FPopupMenu = nullptr;
  std::unique_ptr<TMenuContextuel> FMenuContextuel;
  int32_t FNiveauCourant = 0;
  int32_t FNombreTris = 0;
  int32_t FNombreNiveaux = 0;
  int32_t FCumul = 0;
  int32_t FDpi = 0;
  std::array<std::unique_ptr<TCurseurTri>, 2> FCurseursTri;
  bool FEnDestruction = false;
  // ===== Published interface, fixed rows and columns, free zone, table view =====
  // The copy of the list through the grid's text extraction (tab
  // separated, pictures with their hint texts), and the spreadsheet mode's
  // statistics of the selected cells: nothing until the spreadsheet mode
  // comes.
  virtual void ExtraireListeVersPressePapiers(int32_t ANiveau);
  void AfficherToastCopie(StringView AMessage) override;
  bool FermerToast() override {
    if (!ToastVisible()) return false;
    MasquerToast();
    return true;
  }
  virtual void ActualiserStatistiquesTableur();
  void PeindreZoneLibre(TCanvas& ACanvas);
  void ActualiserBarreHDepuisGrille();
  bool FShowHintTitre = false;
  Ref<IGestionExportCSVMultiListes> FGestionExportCSVMultiListes;
  TDateTime FDebutTraitement = 0;
  uint64_t FDebutTraitementTick = 0;
  THourglass* FSablier = nullptr;  // a child component, made on first use
  std::vector<std::unique_ptr<TypeFixedBottomRow>> FFixedBottomRows;
  std::vector<std::unique_ptr<TypeFixedRightCol>> FFixedRightCols;
  int32_t FDecalageColonnes = 0;
  std::unique_ptr<TInfosZoneLibre> FZoneLibre;
  Ref<IFicheVisuTableAff> FFicheVisuTableAff;
  bool FSwitchVisuTableAff = true;
  // ===== end =====

  // The incremental search: the host and its edit (components of the
  // panel, made on first opening), the selection at the opening, and the
  // rows hidden: one flag per grid row (what the row heights read; empty:
  // none hidden), and the set of them, made from the flags when asked.
  TKBSkinPanel* FPanneauRecherche = nullptr;
  TListeSmartSearch* FEditRecherche = nullptr;
  TypeListe<int32_t> FSelectionAvantRecherche;
  std::vector<uint8_t> FMasqueRecherche;
  TypeEnsemble<int32_t> FLignesMasquees;
  bool FLignesMasqueesAJour = true;
  // Set while the box closes because the focus left it for another control.
  bool FSortieRecherche = false;
  void CreerRecherche();
  void ViderLignesMasquees();
  // The edit's handlers let go before the panel goes (the edit goes after it).
  void DetacherRecherche();

  // ===== Relays, file drops, spreadsheet mode =====
  // The statistics object the mode makes over the grid.
  virtual Ref<TGenStatsObject> CreerStatistiques();
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  bool DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor) override;
  bool DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor,
                      bool& AAfficherVoile) override;
  bool DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor) override;
  bool DoFileDragLeave() override;
  std::vector<int32_t> FPoidsColonnes;
  TRect FDernierRectDepot{};
  bool FDernierDepotAccepte = false;
  bool FEntreeDepotAcceptee = false;
  Ref<TGenStatsObject> FStats;
  Ref<IFicheStats> FFicheStats;
  TListOptions FOptionsSauvees;
  TZiZOptions FZiZOptionsSauvees;
  TListCoord FAncreTableur{-1, -1};
  TListCoord FSurvolTableur{-1, -1};

private:
  // The band tracking of a move in the mode; whether it handled the move.
  bool SuivreBandesTableur(TShiftState AShift, int32_t AX, int32_t AY);
  void AppuiBandesTableur(TShiftState AShift, int32_t AX, int32_t AY);
  // A translucent veil laid on the grid's window over its last painting
  // (framed unless ACadre is clNone), shown at once.
  void VoilerGrille(const TRect& ARect, uint8_t AOpacite, TColor ACouleur, TColor ACadre);

protected:
  // ===== end =====

  // Sort changes.
  TKBPopupMenu* FMenuTri = nullptr;  // owned by the panel (a child component)
  int32_t FColonneMenuTri = 0;
};

class TKBSkinListe : public TKBCustomSkinListe {
public:
  using TKBCustomSkinListe::TKBCustomSkinListe;
};

// Makes a panel of class T and runs its construction to the end.
template <class T, class... A>
requires std::is_base_of_v<TKBCustomSkinListe, T> T* CreerSkinListe(TComponent* AOwner, A&&... AArguments) {
  T* panneau = new T(AOwner, std::forward<A>(AArguments)...);
  panneau->Construire();
  return panneau;
}

}  // namespace orv
