// The selection list of the console: a skinned frame holding a list panel (its grid) and a
// grouping combo box, that shows the rows of a content (TContenuSelec). Every list of the
// administration screens and the choice window is one, with its own content. The frame turns the
// content's answers into rows, columns, check boxes and labels, keeps only the user's own changes
// (selected rows, rows unchecked against the content's own state) and routes the user's actions
// back to the content. The content is borrowed: the screen or the window that attached it frees it
// after the list. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "lists/cells/ChoixColonnes.h"
#include "lists/cells/PersistanceColonnes.h"
#include "lists/cells/TypesListeKerbel.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ChangementsCoches.h"
#include "lists/selection/ContenuSelec.h"
#include "ui/forms/I_Saisies.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBSkinPanel;
class TKBLabel;
class TKBComboBox;
class TKerbelListe;
class TTimer;
class TCellZoneClick;
class TListeSelec;
class TInterfaceurListeLignes;
class TDragControlKerbel;
class TDragObject;
class TPopupMenu;
class TControleParesseuxBase;
class THtmlBlock;
class THtmlContent;
class THtmlDocument;
class THtmlInLine;

// The host window of a list (the choice window): told of the list's changes, and asked to size it.
class IContainerListeSelec : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}");
  virtual void SurChangementSelection(TListeSelec& AListe) = 0;
  virtual void SurFinValidation(TListeSelec& AListe, TypeEtatValidation AEtat) = 0;
  // AGenre: 0 a creation (row -1), 1 an edit, 2 a deletion, 3 a move (row INT32_MIN for both).
  virtual void SurModificationLigne(TListeSelec& AListe, int32_t AGenre, int32_t ALigne) = 0;
  virtual void SurEditionEnCours(TListeSelec& AListe, bool AEnCours) = 0;
  virtual void SurDemandeTaille(TListeSelec& AListe, int32_t ALargeur, int32_t AHauteur) = 0;

protected:
  ~IContainerListeSelec() = default;
};

// What the hosts and the contents ask of a list.
class IListeSelec : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B3956FC4-6E94-41CB-AEAC-12AEC2F420EA}");
  virtual TypeLignesSelec GetLignesSelectionnees() = 0;
  virtual void SetLignesSelectionnees(const TypeLignesSelec& ALignes) = 0;
  virtual TypeLignesSelec GetLignesATraiter() = 0;
  virtual bool AUneSelection() = 0;
  virtual TypeLignesSelec GetLignesSelectionnables() = 0;
  virtual TypeEnsemble<int32_t> GetEnsembleSelection() = 0;
  virtual TypeEnsemble<int32_t> GetEnsembleDecochees() = 0;
  virtual std::vector<TypeCoordListeSelec> GetCellulesSelectionnees() = 0;
  virtual void SelectionnerLignesGrille(const TypeLignesSelec& ALignes) = 0;
  virtual bool EstValidable() = 0;
  virtual TListeSelec* GetListeSelec() = 0;

protected:
  ~IListeSelec() = default;
};

// The frame answers IListeSelec and shapes the editor opened over its grid as the grid does
// (ISaisieCustomEdition); neither is counted: the frame's owner frees it.
class TListeSelec : public TKBSkinFrame, public IListeSelec, public ISaisieCustomEdition {
public:
  // The design values of the frame and its parts.
  static constexpr int32_t kLargeur = 251;
  static constexpr int32_t kHauteur = 304;
  static constexpr int32_t kHauteurPanelTri = 21;
  static constexpr int32_t kGaucheComboTri = 51;
  static constexpr int32_t kLargeurComboTri = 60;
  static constexpr int32_t kLargeurColonneDefaut = 150;
  static constexpr int32_t kLargeurColonneCoche = 18;
  static constexpr int32_t kIllimite = 2147483647;

  // The screens' list: every row counts in the height it asks.
  explicit TListeSelec(TComponent* AOwner, IContainerListeSelec* AConteneur = nullptr);
  // The choice window's list: compact rows, at most 25 data rows in the height it asks.
  static TListeSelec* CreateDansConteneur(TComponent* AOwner, IContainerListeSelec* AConteneur);
  ~TListeSelec() override;

  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // ISaisieCustomEdition, passed on to the grid.
  void AjusterRectangle(TRect& ARect, const TRect& APropose) override;
  int32_t GetTailleFonte() override;

  // The class name that names the columns ("TListeSelec_3").
  virtual String NomClasse() const { return u"TListeSelec"; }

  // --- Content
  TContenuSelec* Contenu() const { return FContenu; }
  // Attaches a content and fills the list; True when the content filled it.
  bool SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions);
  void SetContenuSimple(TContenuSelecSimple* AContenu, int32_t ANombreLignes, int32_t ALigneSelectionnee,
                        TypeOptionsListeSelec AOptions, int32_t ALargeurDisponible);
  void SetContenuSimpleMultiple(TContenuSelecSimple* AContenu, int32_t ANombreLignes, const TypeLignesSelec& ALignes,
                                TypeOptionsListeSelec AOptions, int32_t ALargeurDisponible);
  // Gives the content back (the caller frees it).
  TContenuSelec* DetacherContenu();

  TypeOptionsListeSelec GetOptions() const { return FOptions; }
  void SetOptions(TypeOptionsListeSelec AOptions);
  bool AvecOption(TypeOptionListeSelec AOption) const { return FOptions.Contient(AOption); }
  bool AvecSelectionEtCoche() const { return FAvecSelectionEtCoche; }
  bool EstConfiguree() const { return FConfiguree; }

  // --- Filling
  bool Actualiser(bool AGarderSelection);
  bool ActualiserEnAjoutant(const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees);
  void Rafraichir() { MettreAJourAffichage(0); }
  void MettreAJourAffichage(int32_t AHauteur);
  virtual void AppliquerOptions();
  void Invalider(int32_t ALigne);

  // --- Rows, selection and checks
  int32_t NombreLignes() const { return FNombreLignes; }
  void SetNombreLignes(int32_t ANombre) { FNombreLignes = ANombre < 0 ? 0 : ANombre; }
  const TypeEnsemble<int32_t>& LignesSelectionnees() const { return FChangements.Selectionnees(); }
  const TypeEnsemble<int32_t>& LignesDecochees() const { return FChangements.Decochees(); }
  // The two sets as they are given (no content asked).
  void SetSelectionEtDecochees(const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees);
  // The checked rows: the selected ones and, with check boxes, those not unchecked whose content
  // state is exactly checked. Ascending.
  TypeLignesSelec LignesCochees() { return GetLignesSelectionnees(); }
  TypeLignesSelec GetLignesSelectionnees() override;
  bool EstCochee(int32_t ALigne);
  bool AUneSelection() override;
  // The effective check state of a row (-1 and the title rows: the general state).
  TypeEtatCoche GetEtatCoche(int32_t ALigne);
  TypeLignesSelec GetLignesSelon(const std::function<bool(int32_t ALigne)>& APredicat);
  TypeLignesSelec GetLignesAvecCoche();
  TypeLignesSelec GetLignesCochesEditables();
  TypeLignesSelec GetLignesCocheesNonEditables();
  TypeLignesSelec GetLignesDEtatCocheInitial(TypeEtatCoche AEtatInitial);
  TypeLignesSelec GetLignesDEtatsCoches(TypeEtatsCoche AEtats);
  // No row shows one of AEtats (stops at the first that does).
  bool AucuneLigneDEtatsCoches(TypeEtatsCoche AEtats);
  virtual int32_t GetNbChoix();
  TypeLignesSelec GetLignesATraiter() override;
  // The rows the content lets the user select in the current column, among those shown.
  TypeLignesSelec GetLignesSelectionnables() override;
  TypeEnsemble<int32_t> GetEnsembleSelection() override { return FChangements.Selectionnees(); }
  TypeEnsemble<int32_t> GetEnsembleDecochees() override { return FChangements.Decochees(); }
  std::vector<TypeCoordListeSelec> GetCellulesSelectionnees() override { return FCellulesSelectionnees; }
  // Selects the rows in the grid, the content not asked (nothing in a list whose rows are only checked).
  void SelectionnerLignesGrille(const TypeLignesSelec& ALignes) override;
  TListeSelec* GetListeSelec() override { return this; }
  // AAction 0 unchecks, 1 checks, 2 goes back to the content's state; AMode 2 leaves the change
  // unprocessed; AExclusif unchecks the rows the row is not compatible with.
  void ModifierCoche(int32_t ALigne, int32_t AAction, int32_t AMode, bool AExclusif);
  // AMode 0 a user's click, 1 a toggle without exclusion nor processing, 2 with exclusion only.
  void InverserCoche(int32_t ALigne, int32_t AMode);
  void DecocherIncompatibles(int32_t ALigne);
  // A content changed checks itself: the list processes the change (refilling when asked) and
  // brings its labels and buttons up to date. ALigne -1 for several rows.
  void TraiterChangementCoche(int32_t ALigne, bool ACochee) { ApresChangementCoche(ALigne, ACochee); }
  // The rows given become exactly the checked (or selected) rows.
  void SetLignesSelectionnees(const TypeLignesSelec& ALignes) override;
  bool AppliquerSelection(const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees);
  bool TraiterSelection(bool AAjout, bool AHorsClicGrille);
  bool EstValidable() override;
  void Valider();
  // A mouse button down on the cell of content column AColonne (-1: the check column), content row
  // ALigne (titles negative) at the tick count AMaintenant (milliseconds); ADoubleClic for the
  // second click of a double click.
  void ClicCellule(int32_t AColonne, int32_t ALigne, bool AShift, bool ADoubleClic, uint64_t AMaintenant);
  // A double click on a cell: a plain list validates on its selected row.
  void ListeChoixDblClick(int32_t AColonne, int32_t ALigne, TShiftState AShift);
  // A group row (content row ALigne) was expanded or collapsed in the grid: the content follows,
  // then the rows, their heights and the view; the grid keeps its top row.
  void ListeChoixSurDeploiement(int32_t ALigne, bool ADeploye);
  // The grid's row selection changed (the user's click or keys): a plain list takes it.
  void ListeChoixSurSelection();
  // The grid asks whether a cell (grid coordinates) may be selected; the cell becomes the current one.
  bool ListeChoixSurRequeteSelection(const TListCoord& ACellule);
  // In cell-selection mode: what a click on a cell (grid coordinates) selects, as the content says.
  void ListeChoixSelectKind(const TListCoord& ACellule, TypeCellSelectKind& AGenre);
  // A multiple-selection list whose selection the user extends with Shift.
  bool EstExtensionSelection() const;
  // The content row of the grid's current cell and its index among the shown columns.
  int32_t LigneCourante() const { return FLigneCourante; }
  int32_t ColonneCourante() const { return FColonneCourante; }
  const std::vector<TypeCoordListeSelec>& CellulesSelectionnees() const { return FCellulesSelectionnees; }
  // The screens' mouse hooks: a right-button press on a data cell (content row and column, grid
  // point); each move over the grid (AHors when not over a data cell), which may change the cursor
  // shown; the mouse leaving the grid.
  std::function<void(TListeSelec& AListe, int32_t ALigne, int32_t AColonne, const TPoint& APoint)> FSurClicDroit;
  std::function<void(TListeSelec& AListe, int32_t ALigne, int32_t AColonne, bool AHors, TCursor& ACurseur)>
      FFiltreSurvolCellule;
  std::function<void(TListeSelec& AListe)> FFiltreQuitteListe;
  // The modifier keys held (the platform's by default); tests set their own.
  std::function<TShiftState()> FModificateurs;
  // The system's double-click time (milliseconds); tests set their own.
  uint32_t FDelaiDoubleClic = 500;
  const std::map<int32_t, TypeEtatCoche>& EtatsCochesInitiaux() const { return FEtatsCochesInitiaux; }
  void ReleverEtatsCochesInitiaux();
  // The grid's search panel: while it is open, only the rows it shows count for the general check.
  virtual bool RechercheAffichee() const { return false; }
  virtual bool LigneAffichee(int32_t /*ALigne*/) const { return true; }
  virtual int32_t HauteurLigneDefaut() const;
  virtual void OublierCellulesSelectionnees() { FCellulesSelectionnees.clear(); }
  // The bin and pencil buttons follow the rows acted on; the grouping combo the grid's width.
  virtual void MettreAJourBoutons();

  // --- Editing, creation, deletion, moves, quick search
  // Content coordinates (content column, content row) from the grid's and back; (-1, -1), no
  // cell, is column 0 one past the last row.
  TypeCoordListeSelec GetCoordContenu(const TListCoord& ACellule) const;
  TListCoord GetCoordGrille(const TypeCoordListeSelec& ACoord) const;
  bool EstLigneNouveau(int32_t ALigne) const { return AvecOption(cSelecAvecLigneNouveau) && ALigne == -1; }
  bool EstLigneTitre(int32_t ALigne) const {
    return ALigne < -1 || (ALigne == -1 && !AvecOption(cSelecAvecLigneNouveau));
  }
  // The host told: AGenre 0 created (row -1), 1 edited, 2 deleted and 3 moved (row INT32_MIN).
  void SignalerModification(int32_t AGenre, int32_t ALigne);
  void SignalerEditionEnCours(bool AEnCours);
  // The grid's permissions.
  bool ListeChoixSurRequeteModification(const TListCoord& ACellule);
  bool ListeChoixSurRequeteCreation();
  bool ListeChoixSurRequeteSuppression();
  TypeLignesSelec GetLignesEditablesColonne(int32_t AColonne);
  // One in-place edit of a cell; ALigne may come back moved by the content.
  bool EditerCelluleLigne(int32_t& ALigne, int32_t AColonne, const TRect& ARect, bool AFinEdition);
  // The grid's edit procedure over a cell (grid coordinates): the key that ends it and whether the
  // grid goes on editing.
  void AppliquerProcedureEdition(int32_t AColonneGrille, int32_t ALigneGrille, const TRect& ARect,
                                 TypeToucheDeValidation& ATouche, bool& AContinuer);
  bool EditerLigne(int32_t& ALigne);
  TypeEtatValidation EditerCellulesLigne(TypeModeEditionSelec AMode, int32_t ALigne,
                                         const std::vector<int32_t>& AColonnes);
  // The pencil button and F2.
  void BoutonCrayonClick();
  bool EtapeCreation(int32_t AColonne, const TRect& ARect, bool AFinEdition);
  TypeEtatValidation EtatCreation() const { return FEtatCreation; }
  void ListeChoixSurTerminerEdition();
  void InvaliderCellule(int32_t AColonne, int32_t ALigne);
  void RedessinerSiNecessaire();
  void SupprimerSelection();
  void BoutonPoubelleClick();
  void ListeChoixSurSuppression();
  const String& MessageSuppression() const { return FMessageSuppression; }
  // ASens <= 0 up, > 0 down.
  void BoutonFlecheClick(int32_t ASens);
  void EtatBoutonsFleches(bool& ABas, bool& AHaut);
  static void EchangerDansEnsemble(TypeEnsemble<int32_t>& AEnsemble, int32_t AA, int32_t AB) {
    TChangementsCoches::EchangerDansEnsemble(AEnsemble, AA, AB);
  }
  void ListeChoixKeyDown(uint16_t& AKey, TShiftState AShift);
  // The row the grid's search by typing goes to (grid row number without check boxes), or < 0.
  int32_t ListeChoixSurParseur(StringView ATexte);
  int32_t RechercherTexte(StringView ATexte);
  int32_t ChercherLigne(StringView ATexte, bool AOrdonnee, int32_t APremiere, int32_t AColonne,
                        const std::function<bool(int32_t ALigne)>& AFiltre);
  bool FRechercheOrdonnee = true;
  int32_t FRechercheLigneDebut = 0;
  int32_t FRechercheColonne = -1;
  bool ValidableParDoubleClic() const { return FValidableParDoubleClic; }
  // Dragging rows (grid coordinates): whether a drag starts, the drag over a cell, the drop, the
  // caption of the drag image.
  bool ListeChoixDragCreate(const TListCoord& AOrigine, int32_t AValeurGlisser);
  void ListeChoixDragInfos(TDragControlKerbel& AInfos, TDragState AEtat, const TListCoord& AOrigine,
                           const TListCoord& ADestination);
  void ListeChoixOnDropInfos(TDragObject* AInfos, TDropTargetInfo ACible, const TListCoord& AOrigine,
                             const TListCoord& ADestination);
  String ListeChoixDragTitle(int32_t AColonne, int32_t ALigne);

  // --- Labels and context menu
  // The rows counted as checked: in the selected set, or not unchecked with a content state
  // other than unchecked; in decimal.
  String GetLibelleSelectionAvecCheck();
  // Before the grid shows its labels: their captions, hint and colour.
  void ListeChoixSurAfficherInfos();
  std::function<String()> FLibelleExtractionListe;
  std::function<String()> FHintExtractionListe;
  std::function<String()> FLibelleSelectionListe;
  std::function<String()> FLibelleZoneLibreListe;
  // Fills the grid's context menu when it opens, with the rows acted on.
  using TypeFournisseurMenuContextuel =
      std::function<void(TPopupMenu& AMenu, TListeSelec& AListe, const TypeLignesSelec& ALignes)>;
  void SetFournisseurMenuContextuel(TypeFournisseurMenuContextuel AFournisseur);
  void RemplirMenuContextuel();

  // --- Sizes
  int32_t GetLargeurHorsColonnes();
  int32_t GetLargeurNecessaire();
  int32_t GetHauteurNecessaire();
  void GetTailleNecessaire(int32_t& ALargeur, int32_t& AHauteur);
  void SetHauteurMin(int32_t AHauteur);
  int32_t HauteurMin() const { return FHauteurMin; }
  // The rows the frame's height shows (2 at least) become the rows its height counts.
  int32_t AdapterNombreLignesAHauteur();
  void SetHauteurMax(int32_t AHauteur) { FHauteurMax = AHauteur; }
  void SetNombreLignesHauteurMax(int32_t ANombre) { FNombreLignesHauteurMax = ANombre; }
  void SetNombreLignesFixes(int32_t ANombre) { FNombreLignesFixes = ANombre; }
  // The captions of the creation row, short and long, applied at the next configuration or fill.
  void SetLibellesCreation(StringView ACourt, StringView ALong) {
    FLibelleCreationCourt = String(ACourt);
    FLibelleCreationLong = String(ALong);
  }
  int32_t NombreLignesFixes() const { return FNombreLignesFixes; }
  void SetLibelleTri(StringView ACaption);
  // The frame moves into AParent at (ALeft, ATop) and takes AParent's anchors.
  void Placer(TWinControl* AParent, int32_t ALeft, int32_t ATop);
  // The grouping choices; the provider receives the index the user picks in the combo box.
  using TypeFournisseurTri = std::function<void(TListeSelec& AListe, int32_t AIndex)>;
  void SetChoixTri(const std::vector<String>& ATextes, int32_t AIndexSelectionne, TypeFournisseurTri AFournisseur = {});
  // The grouping combo box changed: the content around the provider, then the list redrawn.
  void ComboBoxTriChange();
  // After the user moved the columns: the shown columns that group the rows (the grid's count).
  std::function<void(TListeSelec& AListe, const std::vector<int32_t>& AColonnes)> FSurColonnesAffichees;

  // --- Columns
  void SetColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                   const std::vector<int32_t>& AMasquees, const std::vector<String>& ANoms);
  void RecreerColonnes();
  void AjouterColonneCoche();
  bool AvecColonneCoche() const;
  int32_t GetIndiceAffichage(int32_t AColonne) const;
  int32_t GetColonneListe(int32_t AColonne) const;
  int32_t GetColonneContenu(int32_t AColonneGrille) const;
  int32_t GetLigneListe(int32_t ALigne) const;
  int32_t GetLigneContenu(int32_t ALigneGrille) const;
  String GetNomColonne(int32_t AColonne) const;
  int32_t GetColonneDeNom(StringView ANom) const;
  const std::vector<int32_t>& Colonnes() const { return FColonnes; }
  const std::vector<int32_t>& ColonnesAffichees() const { return FColonnesAffichees; }
  int32_t GetNombreColonnes() const { return static_cast<int32_t>(FColonnes.size()); }
  int32_t GetLargeurColonne(int32_t AColonne) const;
  // Once configured: the width of a content column, in pixels or at 96 DPI.
  void SetLargeurColonne(int32_t AColonne, int32_t ALargeur, bool AEnPixels);
  // The widest cell of the column as the grid measures it, its pictures' room included.
  int32_t GetLargeurContenuColonne(int32_t AColonne);
  // A text's width on the grid's canvas.
  int32_t GetLargeurTexte(StringView ATexte);
  int32_t GetLargeurDemandee(int32_t AColonne) const;
  // Fits the shown columns to AW pixels (to the columns alone with AColonnesSeules).
  void AjusterLargeurColonnes(int32_t AW, bool AColonnesSeules, int32_t AMinimum);
  void SetColonnesTri(int32_t AColonne1, int32_t AColonne2);
  int32_t ColonneTri1() const { return FColonneTri1; }
  int32_t ColonneTri2() const { return FColonneTri2; }
  bool EstTriee() const { return FColonneTri1 >= 0; }
  void AfficherCurseursTri();
  int32_t GetDecalageColonnes() const;
  uint32_t GetOptionsPersistance() const;
  // With the key button, the column chooser behind it.
  void SetPersistanceColonnes(Ref<IPersistanceColonnes> APersistance, bool AAvecBoutonCle, StringView AHint = u"",
                              bool AOptionChoix = false);
  // The grid's key button shown: its click runs AAction with the list (the column chooser without
  // one); AOptionChoix is the chooser's two-columns flag.
  using TypeActionListe = std::function<void(TListeSelec& AListe)>;
  void SetBoutonCle(TypeActionListe AAction, StringView AHint, bool AOptionChoix);
  void ClicBoutonCle();
  // The total button, shown exactly when it has an action (told the button's pressed state).
  using TypeActionBoutonCumul = std::function<void(TListeSelec& AListe, bool AEnfonce)>;
  void SetBoutonCumul(bool AEnfonce, bool AActif, TypeActionBoutonCumul AAction);
  void SetBoutonCumulActif(bool AActif);
  void ClicBoutonCumul();
  // The expand button, pressed or released without its click; AHint replaces its hint when given.
  void SetBoutonDeploiement(bool AVisible, bool AEnfonce, StringView AHint = u"");
  void SetBoutonDeploiementEnfonce(bool AEnfonce);
  bool BoutonDeploiementEnfonce() const { return FBoutonDeploiementEnfonce; }
  void ListeChoixBoutonDeploiementClick();
  // Scrolling: the content's in-cell controls are let go while the grid scrolls; the scroll is
  // taken as ended 500 ms after it started, 50 ms after the last change of the top row.
  void ListeChoixOnBeforeScroll();
  void ListeChoixPreTopLeftChanged();
  void OnTimeoutScroll();
  void ListeChoixScrollBarMouseUp() { OnTimeoutScroll(); }
  void ListeChoixRowHeightsChanged() { LibererControlesCellules(); }
  bool DefilementEnCours() const { return FDefilementEnCours; }
  // Lets the in-cell controls go (only while the list shows): all but those of the base class
  // that are in use; then the content is told.
  void LibererControlesCellules();
  // A content lends the list a control it drew in a cell (AParametre: the cell as it numbers it):
  // the list owns it from now on, until it lets it go.
  void PreterControleCellule(std::unique_ptr<TControleParesseuxBase> AControle, uint16_t AParametre);
  // A control asks whether the grid is scrolling: it is told.
  void InformerDefilementControle(TControleParesseuxBase& AControle);
  size_t NombreControlesCellules() const { return FControlesDansCellules.size(); }
  // The grid panel was resized: the in-cell controls go (the grouping combo follows the width
  // with the buttons, MettreAJourBoutons).
  void ListeChoixResize();
  // A grouped row's button (the row's article number), and its hint.
  void ListeChoixBoutonCumulClick(uint32_t ACumul, TypeBoutonCumul ABouton, const TRect& ARect);
  String ListeChoixBoutonCumulHint(uint32_t ACumul, TypeBoutonCumul ABouton);
  void SauverColonnes();
  bool ChargerColonnes();
  bool ChoisirColonnes();
  void SetColonnesEditables(const std::vector<int32_t>& AEditables, const std::vector<int32_t>& ACreation);
  // Columns the chooser offers but may not hide.
  void SetColonnesToujoursVisibles(const std::vector<int32_t>& AColonnes) {
    FColonnesToujoursVisibles = std::set<int32_t>(AColonnes.begin(), AColonnes.end());
  }
  // Handed to the chooser: whether no grouping level at all may be chosen, and the most levels (0: no limit).
  void SetOptionsChoixColonnes(bool AZeroNiveauPermis, int32_t ANombreNiveauxMax) {
    FOptionsChoixColonnes = {AZeroNiveauPermis, ANombreNiveauxMax};
  }
  // Whether the user may sort on the column named ANomColonne (grid point APoint): not the check
  // column nor a column kept unsorted, and the content must agree.
  void ListeChoixSurAutoriserTri(const TPoint& APoint, StringView ANomColonne, bool& AAutorise);
  bool EstCelluleEditable(int32_t AColonne, int32_t ALigne);
  void SetColonnesCumul(std::vector<int32_t> AColonnes) { FColonnesCumul = std::move(AColonnes); }
  void SetColonnesTotal(const std::vector<int32_t>& AColonnes, int32_t ANombreLignes);

  // Manual columns (the user moves and resizes them).
  bool ListeChoixSurAutoriserDeplacementColonne(int32_t ADe, int32_t AVers);
  void SurDeplacementColonne(int32_t ADe, int32_t AVers);
  bool PeutRedimensionnerColonne(int32_t AColonneGrille) const;
  // The user resized a column: the last one takes up the difference (20 pixels at least).
  void SurRedimensionnementColonne();
  // Rebuilds the column state from the grid (after a load or a move), the widths with AAvecLargeurs.
  void RelireColonnesGrille(bool AAvecLargeurs);
  bool ListeChoixCalcColWidth(int32_t AColonneGrille);
  // The panel's own column personalisation asks the list: True lets the panel act; the default
  // widths of a list whose user moves and resizes columns are the list's asked widths (False).
  bool ListeChoixActionPersoColonne(TKBCustomSkinListe::TypeActionPersoColonne AAction);
  // Providers of the columns a list generates in numbers: the chooser offers their counts and the
  // list adds or removes the generated columns the choice names.
  void SetColonnesDynamiques(std::vector<Ref<IUtilitaireAffichageColonneDynamique>> AUtilitaires) {
    FColonnesDynamiques = std::move(AUtilitaires);
  }
  std::function<void(TListeSelec& AListe)> FSurColonnesModifiees;

  // --- Drawing help
  // The check shape of a state.
  static TypeCocheSelec FormeCoche(TypeEtatCoche AEtat, bool AInactive);
  // Draws the check box of AEtat in ARect: a title's, else a row's (small or not).
  void DessinerFormeCoche(const TRect& ARect, TypeEtatCoche AEtat, bool APetite, bool AInactive, bool ATitre);
  // The clickable zone of a grid cell's picture or pictogram (nil until the column makes it): the
  // grid owns and shows the zones; the list keeps them from one paint to the next and forgets them
  // with its content.
  TCellZoneClick*& ZoneClic(int32_t ACol, int32_t ARow) { return FZonesClic[{ACol, ARow}]; }
  size_t NombreZonesClic() const { return FZonesClic.size(); }
  // The grid rectangle of a whole content row, after the check column.
  TRect GetRectLigne(int32_t ALigne);
  TRect GetRectCelluleContenu(int32_t ALigne, int32_t AColonne);
  // The runs of adjacent grid columns showing the content columns AColonnes over the content rows
  // APremiere to ADerniere, each with the content column of its first grid column.
  struct TRectColonnes {
    TRect Rect;
    int32_t Colonne;
  };
  std::vector<TRectColonnes> GetRectsColonnes(const std::vector<int32_t>& AColonnes, int32_t APremiere,
                                              int32_t ADerniere);
  // The width of the run of AColonnes that holds AColonne, which becomes the run's first column.
  int32_t GetLargeurFusion(const std::vector<int32_t>& AColonnes, int32_t& AColonne);
  // The rectangle a cell draws over once merged; False when a merge of its row leaves it out.
  bool GetRectFusion(int32_t ALigne, TRect& ARect, int32_t& AColonne, const TypeOptionsAffichageCellule& AOptions,
                     bool ADecaler);
  int32_t GetLargeurCelluleFusionnee(int32_t ALigne, int32_t& AColonne, const TypeOptionsAffichageCellule& AOptions);
  // The number of grid columns of the merged run that holds AColonne (1 alone); AColonne becomes
  // the run's first column.
  int32_t GetEtendueFusion(int32_t& AColonne, const TypeOptionsAffichageCellule& AOptions) const;
  // The height a cell spans (rows merged below it included): ASupplement the rows below, ACouverte
  // for a cell hidden under a span that starts higher.
  int32_t GetHauteurLigneFusion(int32_t ALigne, int32_t AColonne, const TypeOptionsAffichageCellule& AOptions,
                                int32_t& ASupplement, bool& ACouverte);
  // Row heights: the content's, or fitted to the cell texts with cSelecAdapterHauteurLignes.
  void AdapterHauteurLigne(int32_t ALigne, bool AMasquer, bool ASuspendre);
  void MettreAJourHauteursLignes();
  // After a title cell is drawn: the content may draw over it.
  virtual void ApresDessinTitre(TypeLigneTitre ALigneTitre, int32_t AColonne, TCanvas& ACanvas, const TRect& ARect);
  // Hints: a cell's only when its text does not fit, unless the content forces it.
  String ListeChoixSurAccederHint(int32_t AColonneGrille, int32_t ALigneGrille, int32_t& ALargeurSup);
  bool ListeChoixSurForcerHint(int32_t ALigneGrille, StringView ANomColonne);
  String ListeChoixHintTitre(int32_t AColonneGrille, int32_t ALigneGrille);
  // HTML cells (grid coordinates): a link about to open, a button released over a cell's blocks
  // (the first block becomes the one a selected cell of that document shows marked), a block
  // selection of the grid (the marked block is forgotten).
  void ListeChoixHtmlBeforeBrowse(int32_t AColonneGrille, int32_t ALigneGrille, THtmlContent& ALien, bool& AExecuter);
  void ListeChoixHtmlNodeMouseUp(int32_t AColonneGrille, int32_t ALigneGrille, const std::vector<THtmlBlock*>& ABlocs,
                                 const std::vector<THtmlInLine*>& AInlines, TMouseButton AButton, TShiftState AShift,
                                 const TPoint& APoint);
  void ListeChoixSurRequeteSelectionBloc() { FBlocHtmlSelectionne = nullptr; }
  // The marked block when it is one of ADocument's, else nil.
  THtmlBlock* GetBlocHtml(const THtmlDocument* ADocument) const;

  TKBSkinListe& ListeChoix() const { return *FListeChoix; }
  TKerbelListe& Grille() const { return *FGrille; }
  TKBSkinPanel& PanelTri() const { return *FPanelTri; }
  TKBComboBox& ComboBoxTri() const { return *FComboBoxTri; }

protected:
  void DoPostResize() override;
  // Once shown, the columns fit the frame's width.
  void ShowingChanged() override;

private:
  void PreparerGrille();
  bool Remplir(bool AGarderSelection, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees);
  void DefinirColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                       const std::vector<int32_t>& AMasquees, const std::vector<String>& ANoms, int32_t& ADrapeaux);
  int32_t AuDPI(int32_t APixels) const;
  void SurChangementTriGrille(int32_t ADrapeaux);
  int32_t HauteurAdapteeLigne(int32_t ALigne);
  // The height of a plain text cell of AUtile pixels: a text of one line that fits needs no wrapping
  // measure. The one-line widths are kept per text and style while the cells' font stays the same.
  int32_t HauteurTexteCellule(int32_t AUtile, const String& ATexte, TFontStyles AStyle);
  void VerifierMesuresTextes();
  // The grid's fixed bottom rows and column offset for the total columns.
  void AppliquerLignesTotal();
  // A generated column a provider owns is added to the grid, hidden; a column is taken out of the
  // grid and of the column state.
  void AjouterColonneGeneree(const String& ANom);
  bool EstColonneGeneree(const String& ANom);
  void RetirerColonne(int32_t AColonne);
  // The grid types a new row in the creation columns, in their order, and no further.
  void AppliquerOrdreCreation();

  TKBSkinListe* FListeChoix = nullptr;  // owned by the frame
  // One-line widths of the cells' texts (key: the style's byte, then the text) and one-line heights
  // per style, for the font named by FPoliceMesures.
  TypeLignesSelec FTamponSelectionnees;
  TypeLignesSelec FTamponDecochees;
  bool FTamponsPris = false;
  std::unordered_map<String, int32_t> FLargeursTextes;
  std::unordered_map<uint8_t, int32_t> FHauteursUneLigne;
  String FPoliceMesures;
  TKBSkinPanel* FPanelTri = nullptr;
  TKBLabel* FLabelPar = nullptr;
  TKBComboBox* FComboBoxTri = nullptr;

  TContenuSelec* FContenu = nullptr;  // borrowed
  std::map<std::pair<int32_t, int32_t>, TCellZoneClick*> FZonesClic;  // borrowed: the grid owns them
  void OublierZonesClic();
  TKerbelListe* FGrille = nullptr;
  IContainerListeSelec* FConteneur = nullptr;  // borrowed: the host outlives its list
  Ref<TInterfaceurListeLignes> FLignesSansInterfaceur;
  int32_t FNombreLignes = 0;
  int32_t FNombreNiveaux = 2;
  // The user's selected and unchecked rows.
  TChangementsCoches FChangements{
      [this](int32_t ALigne) { return FContenu->GetEtatCoche(*this, ALigne) != cEtatDecoche; }};
  std::vector<TypeCoordListeSelec> FCellulesSelectionnees;
  int32_t FLargeurTri = 0;
  int32_t FHauteurMin = 0;
  int32_t FLargeurMax = kIllimite;
  int32_t FHauteurMax = kIllimite;
  TypeOptionsListeSelec FOptions;
  bool FOptionsDefinies = false;
  std::vector<int32_t> FColonnesEditables;
  std::vector<int32_t> FColonnesCreation;
  int32_t FColonneTri1 = -1;
  int32_t FColonneTri2 = -1;
  int32_t FNombreLignesVisiblesMin = 2;
  String FLibelleCreationCourt;
  String FLibelleCreationLong;
  int32_t FLargeurColonneMin = 10;
  std::map<int32_t, TypeEtatCoche> FEtatsCochesInitiaux;
  bool FConfiguree = false;
  bool FAvecSelectionEtCoche = false;
  Ref<IPersistanceColonnes> FPersistanceColonnes;
  bool FAvecBoutonCle = false;
  TypeActionListe FActionBoutonCle;
  bool FOptionChoixColonnes = false;
  TypeActionBoutonCumul FSurBoutonCumul;
  bool FBoutonDeploiementEnfonce = false;
  bool FDefilementEnCours = false;
  std::unique_ptr<TTimer> FTimerDefilement;
  std::vector<std::unique_ptr<TControleParesseuxBase>> FControlesDansCellules;
  // Borrowed from a content's document, checked against the document before each use: the
  // content may read its document again at any time, and a new block may then lie at this
  // address. The version of its document's tree when it was clicked tells the same tree apart.
  const THtmlContent* FBlocHtmlSelectionne = nullptr;
  uint64_t FVersionArbreBloc = 0;
  std::vector<Ref<IUtilitaireAffichageColonneDynamique>> FColonnesDynamiques;
  void DebutDefilement(unsigned AIntervalle);
  std::map<int32_t, String> FNomsColonnes;
  std::map<int32_t, int32_t> FLargeursDemandees;
  std::map<int32_t, int32_t> FLargeurs;
  std::vector<int32_t> FColonnes;
  std::vector<int32_t> FColonnesAffichees;
  std::set<int32_t> FColonnesMasquees;
  std::set<int32_t> FColonnesMasqueesSauvegarde;
  std::set<int32_t> FColonnesToujoursVisibles;
  std::set<int32_t> FColonnesNonTriables;
  int32_t FNombreColonnesFixes = 0;
  std::set<int32_t> FColonnesTotal;
  int32_t FNombreLignesTotal = 0;
  std::vector<int32_t> FColonnesCumul;
  struct TOptionsChoixColonnes {
    bool ZeroNiveauPermis = true;
    int32_t NombreNiveauxMax = 0;
  } FOptionsChoixColonnes;
  // Above 0 while the list places the sort cursors itself: the grid's sort changes are not the user's.
  int32_t FTriGrilleDetache = 0;
  // The chooser's step for the sort cursors: each lands on the first shown column from its own that
  // may carry it.
  void ReplacerCurseursApresChoix();
  int32_t FNombreLignesFixes = 0;
  int32_t FNombreLignesHauteurMax = kIllimite;
  void ApresChangementCoche(int32_t ALigne, bool ACochee);
  // The selection label of a check list, when shown and set by the list: the selected rows' count.
  void AfficherNombreSelectionnees();
  TypeFournisseurMenuContextuel FFournisseurMenuContextuel;
  TypeFournisseurTri FFournisseurTri;
  int32_t FLigneAncre = -1;
  int32_t FLigneCourante = -1;
  int32_t FColonneCourante = -1;
  uint64_t FTickDernierClic = 0;
  bool FPremierClicSelection = false;
  bool FDansSurSelection = false;
  bool FRemplissage = false;
  TypeEtatValidation FEtatCreation = cValidationDebut;
  String FMessageSuppression;
  bool FValidableParDoubleClic = true;
  bool FRedessinEnAttente = false;
  // The first row of the grid's selection, as a content row (-1 without).
  int32_t PremiereLigneGrille() const;
  bool FDansRedimensionnement = false;
  // The grid selects rows the list gives it: the content is not asked again.
  void SelectionnerSansContenu(const std::vector<int32_t>& ALignesGrille);
  bool FSelectionSansContenu = false;
};

}  // namespace orv
