/*
 * Runs a list shown in a grid whose rows, texts and permissions come from an attached content
 * object, relaying grid events to that content and applying its answers to the grid. Attaching a
 * content sets the options, prepares the grid, takes the rows, then applies the options and loads
 * the stored column layout; FConfiguree marks that this has happened. The user's picks are kept in
 * FChangements as differences from what the content reports, and TraiterSelection carries them to
 * the content, the grid and the host. Three row numberings meet here: content rows from 0 with
 * titles negative, grid positions that count the fixed rows, and grid selection numbers from 1.
 * The column lists, widths and sort columns are shared by most methods and have to stay in step
 * with the grid's own columns.
 */
#include "lists/selection/ListeSelec.h"

#include <algorithm>
#include <cmath>

#include "lists/cells/ChoixColonnes.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/InfoColonneListeSelec.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/Dpi.h"
#include "ui/html/TexteHtml.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

namespace {

// The check column is known to the grid by this name. AjouterColonneCoche does not enter it in
// FNomsColonnes, so code that receives a column name compares it with this constant instead of
// looking it up.
constexpr StringView kNomColonneCoche = u"Check";
constexpr StringView kRegrouperPar = u"Regrouper par :";
constexpr StringView kNouveau = u"Nouveau";
// In grid pixels, not scaled by AuDPI: SurRedimensionnementColonne hands it to the grid as it
// stands.
constexpr int32_t kLargeurDerniereColonneMin = 20;

bool Contient(const std::vector<int32_t>& AListe, int32_t AValeur) {
  return std::find(AListe.begin(), AListe.end(), AValeur) != AListe.end();
}

// The array is a copy in the order in which the set yields its elements; the content may change it
// without touching FChangements.
TypeLignesSelec VersTableau(const TypeEnsemble<int32_t>& AEnsemble) {
  const auto elements = AEnsemble.Elements();
  return TypeLignesSelec(elements.begin(), elements.end());
}

// Rounds halves to the even integer.
int32_t ArrondiPair(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

// While it lives, the grid's sort changes are the list's own doing.
class TTriGrilleDetache {
public:
  // A counter and not a flag, because the guards nest: ChoisirColonnes raises it to 1,
  // AfficherCurseursTri inside it to 2 and back to 1, and the sort handler still sees a value
  // above 0 until the outer guard ends.
  explicit TTriGrilleDetache(int32_t& ACompteur) : FCompteur(ACompteur) { ++FCompteur; }
  ~TTriGrilleDetache() { --FCompteur; }
  // A copy would lower the counter a second time without having raised it.
  TTriGrilleDetache(const TTriGrilleDetache&) = delete;
  TTriGrilleDetache& operator=(const TTriGrilleDetache&) = delete;

private:
  // Refers to the list's own counter, so the guard has to end before the list does.
  int32_t& FCompteur;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TListeSelec::TListeSelec(TComponent* AOwner, IContainerListeSelec* AConteneur)
    : TKBSkinFrame(AOwner), FConteneur(AConteneur) {
  SetBounds(0, 0, kLargeur, kHauteur);
  FPanelTri = &Creer<TKBSkinPanel>(*this);
  FPanelTri->SetParent(this);
  FPanelTri->SetBounds(0, 0, kLargeur, kHauteurPanelTri);
  FPanelTri->SetAlign(alTop);
  FLabelPar = &Creer<TKBLabel>(*this);
  FLabelPar->SetParent(FPanelTri);
  FLabelPar->SetBounds(0, 3, 41, 13);
  FComboBoxTri = &Creer<TKBComboBox>(*this);
  FComboBoxTri->SetParent(FPanelTri);
  FComboBoxTri->SetBounds(kGaucheComboTri, 0, kLargeurComboTri, kHauteurPanelTri);
  FComboBoxTri->OnChange = [this](TComponent&) { ComboBoxTriChange(); };
  FListeChoix = CreerSkinListe<TKBSkinListe>(this);
  FListeChoix->SetParent(this);
  FListeChoix->SetBounds(0, kHauteurPanelTri, kLargeur, kHauteur - kHauteurPanelTri);
  FListeChoix->SetAlign(alClient);
  // Borrowed from FListeChoix, which holds the grid; most calls below go straight to it.
  FGrille = &FListeChoix->Liste();
  // Milliseconds between two clicks as set in the system; ClicCellule compares tick differences
  // with it.
  FDelaiDoubleClic = GetDoubleClickTime();
  // Contents may merge the cells of adjacent columns.
  FGrille->SetAvecFusionCellules(true);
  FListeChoix->SurSelection = [this](TComponent&) { ListeChoixSurSelection(); };
  // The grid reports an unfolded group by article number. The content turns that into one of its
  // rows, and a number it does not know is ignored.
  FGrille->SurDeploiementCumul = [this](uint32_t ANumeroArticle, bool ADeploye) {
    int32_t ligne = -1;
    if (FContenu != nullptr && FContenu->GetLigneDeCumul(static_cast<int32_t>(ANumeroArticle), ligne))
      ListeChoixSurDeploiement(ligne, ADeploye);
  };
  FListeChoix->SurRequeteSelectionEvt = [this](TComponent&, const TListCoord& ACellule) {
    return ListeChoixSurRequeteSelection(ACellule);
  };
  // The grid's selection request carries no shift state, so EstExtensionSelection reads the
  // keyboard through this function.
  FModificateurs = [] { return ModificateursEnfonces(); };
  FListeChoix->OnMouseDown = [this](TComponent&, TMouseButton ABouton, TShiftState AShift, int AX, int AY) {
    const TListCoord cellule = FGrille->MouseCoord(AX, AY);
    // A right click is reported for data rows only. It then leaves at the test on the left button,
    // so it neither moves the anchor nor toggles a check.
    if (ABouton == mbRight && FSurClicDroit && cellule.X >= 0 && cellule.Y >= FGrille->FixedRows()) {
      const int32_t colonne = GetColonneContenu(cellule.X);
      // GetColonneContenu gives -1 for the check column and for places past the last column, and
      // neither is reported.
      if (colonne >= 0) FSurClicDroit(*this, GetLigneContenu(cellule.Y), colonne, TPoint{AX, AY});
    }
    if (ABouton != mbLeft) return;
    if (cellule.X < 0 || cellule.Y < 0) return;
    const int32_t colonne = GetColonneContenu(cellule.X);
    // Title rows come out negative: with two fixed rows, grid row 0 gives -2, row 1 gives -1 and
    // row 2 is content row 0.
    const int32_t ligne =
        cellule.Y < FGrille->FixedRows() ? cellule.Y - FGrille->FixedRows() : GetLigneContenu(cellule.Y);
    // The content hears of the click before the list handles it (it may read the list again): a
    // title by its index (the creation row is not one), any other row as a cell.
    const int32_t titre = ligne < 0 && AvecOption(cSelecAvecLigneNouveau) ? ligne + 1 : std::min(ligne, 0);
    // With one title and a creation row, a click on grid row 0 has ligne -2 and titre -1 and goes
    // to SurClicTitre. The creation row has ligne -1 and titre 0, so it reaches SurClicCellule
    // with row -1.
    if (FContenu != nullptr && titre < 0)
      FContenu->SurClicTitre(*this, titre, colonne, TPoint{AX, AY});
    else if (FContenu != nullptr)
      FContenu->SurClicCellule(*this, ligne, colonne, AShift, TPoint{AX, AY});
    // This runs before ListeChoixDblClick because, with checks, a double click is settled here and
    // leaves FTickDernierClic at 0, the value the later method tests first.
    ClicCellule(AvecOption(cSelecAvecCheck) && cellule.X == 0 ? -1 : colonne, ligne, AShift.Contient(ssShift),
                AShift.Contient(ssDouble), LireTickCount());
    if (AShift.Contient(ssDouble)) ListeChoixDblClick(colonne, ligne, AShift);
  };
  FListeChoix->OnMouseMove = [this](TComponent&, TShiftState, int AX, int AY) {
    // Without a filter the hit test is not made for each mouse move.
    if (!FFiltreSurvolCellule) return;
    const TListCoord cellule = FGrille->MouseCoord(AX, AY);
    const bool donnee = cellule.X >= 0 && cellule.Y >= FGrille->FixedRows();
    const int32_t ligne = donnee ? GetLigneContenu(cellule.Y) : -1;
    const int32_t colonne = donnee ? GetColonneContenu(cellule.X) : -1;
    // The filter receives the present cursor and may replace it; if it leaves the variable alone,
    // the same cursor is set again.
    TCursor curseur = FGrille->Cursor();
    // The fourth argument tells the filter that the mouse is over no content cell: a title, the
    // check column or empty space. Row or column is -1 then.
    FFiltreSurvolCellule(*this, ligne, colonne, ligne < 0 || colonne < 0, curseur);
    FGrille->SetCursor(curseur);
  };
  FListeChoix->OnMouseLeave = [this](TComponent&) {
    if (FFiltreQuitteListe) FFiltreQuitteListe(*this);
  };
  FListeChoix->SurAccederHintEvt = [this](TComponent&, int32_t ACol, int32_t ARow, StringView, int32_t& ALargeurSup) {
    // The panel numbers the display columns and the data rows from 1.
    return ListeChoixSurAccederHint(ACol - 1, ARow - 1 + FGrille->FixedRows(), ALargeurSup);
  };
  FListeChoix->SurForcerHint = [this](TComponent&, int32_t ALigne, StringView ANom) {
    return ListeChoixSurForcerHint(ALigne - 1 + FGrille->FixedRows(), ANom);
  };
  FListeChoix->OnHintTitre = [this](TComponent&, int32_t ACol, int32_t ARow) {
    return ListeChoixHintTitre(ACol, ARow);
  };
  // The list can only withdraw the permission; a refusal already in AAccept stays.
  FListeChoix->SurAutoriserChangerTailleColonneEvt = [this](TComponent&, int32_t ACol, bool& AAccept) {
    AAccept = AAccept && PeutRedimensionnerColonne(ACol);
  };
  FListeChoix->OnColWidthsChanged = [this](TComponent&) {
    if (AvecOption(cSelecAvecColonnesManuelles) && FGrille->EtatSouris() == 2) SurRedimensionnementColonne();
  };
  FListeChoix->SurAutoriserDeplacementColonneEvt = [this](TComponent&, int32_t ADe, int32_t AVers) {
    return ListeChoixSurAutoriserDeplacementColonne(ADe, AVers);
  };
  FListeChoix->OnColumnMoved = [this](TComponent&, int32_t ADe, int32_t AVers) {
    if (AvecOption(cSelecAvecColonnesManuelles)) SurDeplacementColonne(ADe, AVers);
  };
  FListeChoix->SurRequeteModificationEvt = [this](TComponent&, const TListCoord& ACellule) {
    return ListeChoixSurRequeteModification(ACellule);
  };
  FListeChoix->SurRequeteCreationEvt = [this](TComponent&, const TListCoord&) {
    return ListeChoixSurRequeteCreation();
  };
  FListeChoix->SurRequeteSuppressionEvt = [this](TComponent&, const TListCoord&) {
    return ListeChoixSurRequeteSuppression();
  };
  FListeChoix->SurSuppressionEvt = [this](TComponent&) { ListeChoixSurSuppression(); };
  FListeChoix->SurTerminerEditionEvt = [this](TKerbelListe&) { ListeChoixSurTerminerEdition(); };
  FListeChoix->OnBoutonCrayonClick = [this](TComponent&) { BoutonCrayonClick(); };
  FListeChoix->OnBoutonPoubelleClick = [this](TComponent&) { BoutonPoubelleClick(); };
  FTimerDefilement = MinuterieArretee(500, [this](TComponent&) { OnTimeoutScroll(); });
  FListeChoix->OnPreTopLeftChanged = [this](TComponent&, TListCoord, TListCoord) { ListeChoixPreTopLeftChanged(); };
  FListeChoix->OnRowHeightsChanged = [this](TComponent&) { ListeChoixRowHeightsChanged(); };
  FListeChoix->OnResize = [this](TComponent&) { ListeChoixResize(); };
  // The panel answers whether its owner took the action over: the opposite of the list's answer.
  FListeChoix->OnActionPersoColonne = [this](TKBCustomSkinListe&, TKBCustomSkinListe::TypeActionPersoColonne AAction) {
    return !ListeChoixActionPersoColonne(AAction);
  };
  FListeChoix->OnBoutonCumulClick = [this](TComponent&, uint32_t AArticle, int32_t ABouton, const TRect& ARect) {
    ListeChoixBoutonCumulClick(AArticle, static_cast<TypeBoutonCumul>(ABouton), ARect);
  };
  FListeChoix->OnBoutonCumulHint = [this](TComponent&, uint32_t AArticle, int32_t ABouton) {
    return ListeChoixBoutonCumulHint(AArticle, static_cast<TypeBoutonCumul>(ABouton));
  };
  FListeChoix->OnBoutonFlecheClick = [this](TComponent&, int32_t ASens) { BoutonFlecheClick(ASens); };
  FListeChoix->SurUpdateEtatBoutonsFleches = [this](TComponent&, bool& ABas, bool& AHaut) {
    EtatBoutonsFleches(ABas, AHaut);
  };
  FListeChoix->OnAutoriserTri = [this](TComponent&, int32_t AX, int32_t AY, StringView ANom, bool& AAccept) {
    ListeChoixSurAutoriserTri(TPoint{AX, AY}, ANom, AAccept);
  };
  FListeChoix->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges& AChanges) {
    // Cursor moves made under a TTriGrilleDetache stop here. Without this test
    // AfficherCurseursTri, called from SurChangementTriGrille, would lead back to it and sort and
    // refill again.
    if (FTriGrilleDetache > 0) return;
    // Cursor i becomes bit 1 << i, the form SurChangementTriGrille decodes: 2 for the first
    // cursor, 4 for the second, 6 when both moved.
    const int32_t drapeaux = (AChanges.Contient(1) ? 2 : 0) | (AChanges.Contient(2) ? 4 : 0);
    if (drapeaux != 0) SurChangementTriGrille(drapeaux);
  };
  FListeChoix->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState AShift) { ListeChoixKeyDown(AKey, AShift); };
  FListeChoix->SurParseurEvt = [this](TComponent&, StringView ATexte) { return ListeChoixSurParseur(ATexte); };
  FListeChoix->OnAfficherInfos = [this](TComponent&) { ListeChoixSurAfficherInfos(); };
  FListeChoix->OnDragCreate = [this](TComponent&, const TListCoord& AOrigine, TDragControlKerbel*) {
    return ListeChoixDragCreate(AOrigine, 0);
  };
  FListeChoix->OnDragInfos = [this](TComponent&, TDragControlKerbel& AInfos, TDragState AEtat,
                                    const TListCoord& AOrigine, const TListCoord& ADestination) {
    ListeChoixDragInfos(AInfos, AEtat, AOrigine, ADestination);
  };
  FListeChoix->OnDropInfos = [this](TComponent&, TDragObject* AInfos, TDropTargetInfo ACible,
                                    const TListCoord& AOrigine, const TListCoord& ADestination) {
    ListeChoixOnDropInfos(AInfos, ACible, AOrigine, ADestination);
  };
  FListeChoix->OnDragTitle = [this](TComponent&, int32_t ACol, int32_t ARow) {
    return ListeChoixDragTitle(ACol, ARow);
  };
  // Stands in as data source for contents that return no interface of their own; PreparerGrille
  // gives it the row count.
  FLignesSansInterfaceur = Creer<TInterfaceurListeLignes>(true);
  // The label and the combo box have to exist by now, since the call also places the combo box to
  // the right of the text.
  SetLibelleTri(kRegrouperPar);
  FLibelleCreationCourt = String(kNouveau);
  FLibelleCreationLong = String(kNouveau);
  // One default column over the grid's width.
  SetNombreLignesHauteurMax(25);
  SetNombreLignesFixes(0);
  // FConfiguree is still false here, so SetColonnes only defines the column and sizes the frame;
  // nothing is saved, loaded or redrawn.
  SetColonnes({0}, {FGrille->ClientWidth() - GetLargeurHorsColonnes()}, {}, {});
  SetChoixTri({}, 0);
  SetNombreLignesHauteurMax(kIllimite);
}

// Differs from the plain constructor in its height cap: GetHauteurNecessaire takes the rows from
// index 25 on out of the height it asks for. The pointer returned is bare, with AOwner as the
// component's owner.
TListeSelec* TListeSelec::CreateDansConteneur(TComponent* AOwner, IContainerListeSelec* AConteneur) {
  auto* liste = new TListeSelec(AOwner, AConteneur);
  liste->SetNombreLignesHauteurMax(25);
  return liste;
}

TListeSelec::~TListeSelec() {
  // The data interface belongs to the content or is FLignesSansInterfaceur, a member of this list,
  // while the grid is still there after this body. The grid therefore lets go of it first.
  if (FGrille != nullptr) FGrille->SetInterfaceurListe(nullptr);
  // The grid goes with the controls after this list is gone: the mouse leaving it then must not
  // reach the list.
  if (FListeChoix != nullptr) {
    FListeChoix->OnMouseLeave = nullptr;
    FListeChoix->OnMouseMove = nullptr;
  }
}

// A request for IInterface is answered through the IListeSelec side, so callers that compare
// identities get one and the same pointer whichever interface they started from.
HRESULT TListeSelec::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IListeSelec::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IListeSelec*>(this);
  } else if (AIid == ISaisieCustomEdition::IID) {
    *AObj = static_cast<ISaisieCustomEdition*>(this);
  } else {
    *AObj = nullptr;
    // The output was set to null before the failure is returned, as COM callers expect.
    return E_NOINTERFACE;
  }
  return S_OK;
}

// The grid always shapes its own editor: the frame answers as it does.
void TListeSelec::AjusterRectangle(TRect& ARect, const TRect& APropose) { FGrille->AjusterRectangle(ARect, APropose); }

int32_t TListeSelec::GetTailleFonte() { return FGrille->GetTailleFonte(); }

// The frame has no parent while its bounds and anchors change, so neither the old nor the new
// parent lays it out in between. With a null AParent the list stays detached and keeps its
// anchors.
void TListeSelec::Placer(TWinControl* AParent, int32_t ALeft, int32_t ATop) {
  SetParent(nullptr);
  SetBounds(ALeft, ATop, Width(), Height());
  if (AParent != nullptr) SetAnchors(AParent->Anchors());
  SetParent(AParent);
}

int32_t TListeSelec::AuDPI(int32_t APixels) const { return AdapterAuDPIEcran(APixels); }

// ---------------------------------------------------------------------------
// Content

void TListeSelec::SetOptions(TypeOptionsListeSelec AOptions) {
  FOptions = AOptions;
  // These options give a click on a row a purpose besides checking: editing, deleting, moving or
  // reading. One of them is enough to make coloured rows and checks exist side by side.
  const TypeOptionsListeSelec avecSelection{cSelecEditableDoubleClic,   cSelecEditableCrayon,       cSelecSupprPoubelle,
                                            cSelecSupprAvecInfoFantome, cSelecSupprSansInfoFantome, cSelecLectureSeule,
                                            cSelecAvecBoutonsFleches};
  // Check plus the pencil option gives true, and coloured rows then live apart from the checks.
  // Check alone gives false: the block below removes multiple selection and turns row colouring
  // off, since the checks are the selection.
  FAvecSelectionEtCoche = FOptions.Contient(cSelecAvecCheck) && !(FOptions * avecSelection).EstVide();
  if (FOptions.Contient(cSelecAvecCheck) && !FAvecSelectionEtCoche) {
    FOptions.Exclure(cSelecAvecMultiSelection);
    FOptions.Inclure(cSelecSansColorierSelection);
  }
  // AjusterLargeurColonnes and ShowingChanged do nothing until this is set, because their result
  // depends on the options.
  FOptionsDefinies = true;
}

// Works on FContenu, FNombreLignes and FOptions as they stand, so callers set these first. A null
// content is accepted here and gets the fallback interface.
void TListeSelec::PreparerGrille() {
  Ref<IInterfaceurListe> interfaceur = FContenu ? FContenu->GetInterfaceurListe() : nullptr;
  if (!interfaceur) {
    // A content without data interface shows its rows one per article.
    FLignesSansInterfaceur->DefinirNombre(FNombreLignes);
    interfaceur = Ref<IInterfaceurListe>(FLignesSansInterfaceur.get());
  }
  // Compared first, so that attaching a content with the same interface does not make the grid
  // take it again.
  if (FGrille->InterfaceurListe() != interfaceur.get()) FGrille->SetInterfaceurListe(interfaceur);
  // The creation row counts as a fixed row below the titles: one title plus a creation row makes
  // 2, and content row 0 is then grid row 2.
  FGrille->SetFixedRows(FNombreLignesFixes + (AvecOption(cSelecAvecLigneNouveau) ? 1 : 0));
}

// AContenu must not be null, since it is called right after the grid is prepared. False means that
// the content filled nothing: the grid is prepared and the content attached, but selection and
// options have not been applied.
bool TListeSelec::SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions) {
  SetOptions(AOptions);
  if (FContenu != nullptr) {
    // The layout is saved while the old content is still in place. Columns are rebuilt only for a
    // different content, so attaching the same one again keeps the grid's columns.
    SauverColonnes();
    if (FContenu != AContenu) RecreerColonnes();
  }
  // The zones are controls placed on cells of the previous content, so they go before the new one
  // is set.
  OublierZonesClic();
  FContenu = AContenu;
  // Pending changes are row numbers of the previous content and would point at other rows in the
  // new one.
  FChangements.Oublier();
  PreparerGrille();
  FContenu->Attacher(*this);
  // Sorted before the filling, so that the rows and the selection below are already numbered in
  // sort order.
  if (EstTriee()) FContenu->Trier(nullptr, FColonneTri1, FColonneTri2);
  TypeLignesSelec selectionnees, decochees;
  // The content writes the row count into FNombreLignes and the starting selection into the two
  // arrays. A true result means that nothing was filled.
  const bool rienRempli = FContenu->Remplir(*this, selectionnees, decochees, FNombreLignes, false);
  if (rienRempli) return false;
  // Comes before AppliquerOptions, which redraws the list with the selection in it.
  SetSelectionEtDecochees(selectionnees, decochees);
  AppliquerOptions();
  AfficherCurseursTri();
  return true;
}

// For a content whose row count the caller already knows: the content is not asked to fill
// anything. Multiple selection and checks are taken out of the options, which leaves one coloured
// row at most.
void TListeSelec::SetContenuSimple(TContenuSelecSimple* AContenu, int32_t ANombreLignes, int32_t ALigneSelectionnee,
                                   TypeOptionsListeSelec AOptions, int32_t ALargeurDisponible) {
  SauverColonnes();
  AOptions.Exclure(cSelecAvecMultiSelection);
  AOptions.Exclure(cSelecAvecCheck);
  SetOptions(AOptions);
  OublierZonesClic();
  FContenu = AContenu;
  FChangements.Oublier();
  SetNombreLignes(ANombreLignes);
  // A negative row number stands for no selection.
  SetSelectionEtDecochees(ALigneSelectionnee >= 0 ? TypeLignesSelec{ALigneSelectionnee} : TypeLignesSelec{}, {});
  // DefinirColonnes scales widths from 96 dpi, so the free pixels are first converted back. With
  // AuDPI(96) at 144, 300 pixels available and 12 outside the columns, the width passed is 288 *
  // 96 / 144 = 192, which scales to 288 again. A list that already shows two columns or more keeps
  // them.
  if (ALargeurDisponible > 0 && FColonnesAffichees.size() <= 1)
    SetColonnes({0}, {(ALargeurDisponible - GetLargeurHorsColonnes()) * 96 / std::max(1, AuDPI(96))}, {}, {});
  // Follows the row count, because the fallback interface is sized from FNombreLignes.
  PreparerGrille();
  FContenu->Attacher(*this);
  AppliquerOptions();
}

// Like SetContenuSimple but with several starting rows, shown either as checks or as coloured
// rows. The caller's row count is taken as it is, and the content is not asked to fill.
void TListeSelec::SetContenuSimpleMultiple(TContenuSelecSimple* AContenu, int32_t ANombreLignes,
                                           const TypeLignesSelec& ALignes, TypeOptionsListeSelec AOptions,
                                           int32_t ALargeurDisponible) {
  SauverColonnes();
  // With checks the selection shows in the boxes and row colouring is turned off; otherwise
  // coloured rows carry it and multiple selection is turned on.
  if (AOptions.Contient(cSelecAvecCheck)) {
    AOptions.Inclure(cSelecSansColorierSelection);
  } else if (!FAvecSelectionEtCoche) {
    AOptions.Inclure(cSelecAvecMultiSelection);
    AOptions.Exclure(cSelecSansColorierSelection);
  }
  SetOptions(AOptions);
  OublierZonesClic();
  FContenu = AContenu;
  FChangements.Oublier();
  SetNombreLignes(ANombreLignes);
  SetSelectionEtDecochees(ALignes, {});
  // Whatever columns were there give way to the single column 0. As in SetContenuSimple the pixels
  // are converted to 96 dpi units, because DefinirColonnes scales them up again.
  SetColonnes({0}, {ALargeurDisponible * 96 / std::max(1, AuDPI(96))}, {}, {});
  PreparerGrille();
  FContenu->Attacher(*this);
  AppliquerOptions();
}

// Hands the content back to the caller without destroying it; the result is null if none was
// attached. The columns are not saved or rebuilt here.
TContenuSelec* TListeSelec::DetacherContenu() {
  TContenuSelec* ancien = FContenu;
  if (ancien != nullptr) {
    if (const Ref<IInterfaceurListe> interfaceur = ancien->GetInterfaceurListe()) {
      // The grid may already be using another interface, and that one must stay.
      if (FGrille->InterfaceurListe() == interfaceur.get()) FGrille->SetInterfaceurListe(nullptr);
      // The interface goes on living with the content, so its callbacks are emptied and a later
      // change of data no longer calls them.
      interfaceur->SetSurDetachement(nullptr);
      interfaceur->SetSurActualisationDonnees(nullptr);
    }
  }
  OublierZonesClic();
  FBlocHtmlSelectionne = nullptr;
  FContenu = nullptr;
  // Row numbers mean nothing once the content that numbered them is gone.
  FChangements.Oublier();
  return ancien;
}

// ---------------------------------------------------------------------------
// Filling

bool TListeSelec::Actualiser(bool AGarderSelection) { return Remplir(AGarderSelection, {}, {}); }

bool TListeSelec::ActualiserEnAjoutant(const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) {
  return Remplir(true, ASelectionnees, ADecochees);
}

// Both refresh calls end here. The pending changes and the added rows go to the content together,
// which may rewrite them along with the row count. False means no content or nothing filled, and
// the stored changes are then left unreplaced.
bool TListeSelec::Remplir(bool AGarderSelection, const TypeLignesSelec& ASelectionnees,
                          const TypeLignesSelec& ADecochees) {
  // Controls placed in cells belong to rows that the filling may move or remove.
  LibererControlesCellules();
  if (!AGarderSelection) {
    FGrille->SetLignesSelectionnees({});
    FCellulesSelectionnees.clear();
  }
  TypeLignesSelec selectionnees = VersTableau(FChangements.Selectionnees());
  TypeLignesSelec decochees = VersTableau(FChangements.Decochees());
  // Added rows are appended without looking for duplicates: pending row 3 with 3 and 5 added gives
  // the content 3, 3, 5.
  selectionnees.insert(selectionnees.end(), ASelectionnees.begin(), ASelectionnees.end());
  decochees.insert(decochees.end(), ADecochees.begin(), ADecochees.end());
  if (FContenu == nullptr) return false;
  // AGarderSelection is passed on as well, so the content takes part in deciding what remains of
  // the arrays.
  const bool rienRempli = FContenu->Remplir(*this, selectionnees, decochees, FNombreLignes, AGarderSelection);
  if (rienRempli) return false;
  SetSelectionEtDecochees(selectionnees, decochees);
  Rafraichir();
  return true;
}

// The order matters: the check column exists before the options that count on it, the stored
// layout is loaded over the declared columns, and FConfiguree is set before the row heights are
// measured. The content hears last, when the list is complete.
void TListeSelec::AppliquerOptions() {
  // One bracket holds back repainting while columns, options and layout change; it closes before
  // heights are measured.
  FListeChoix->DebutMiseAJour();
  if (AvecOption(cSelecAvecCheck)) {
    AjouterColonneCoche();
    // Taken before the user can click, this is the reference for GetLignesDEtatCocheInitial and
    // GetLignesCocheesNonEditables.
    ReleverEtatsCochesInitiaux();
  }
  // The option refers to the sort column, so an unsorted list drops it.
  if (!EstTriee()) FOptions.Exclure(cSelecParseurSurColonneDeTri);
  if (AvecOption(cSelecAvecDocumentHtml)) {
    FListeChoix->OnHtmlBeforeBrowse = [this](TComponent&, int32_t ACol, int32_t ARow, THtmlContent& ALien,
                                             bool& AExecuter) {
      ListeChoixHtmlBeforeBrowse(ACol, ARow, ALien, AExecuter);
    };
    FListeChoix->OnHtmlNodeMouseUp = [this](TComponent&, int32_t ACol, int32_t ARow,
                                            const std::vector<THtmlBlock*>& ABlocs,
                                            const std::vector<THtmlInLine*>& AInlines, TMouseButton AButton,
                                            TShiftState AShift, const TPoint& APoint) {
      ListeChoixHtmlNodeMouseUp(ACol, ARow, ABlocs, AInlines, AButton, AShift, APoint);
    };
    FListeChoix->SurRequeteSelectionBlocEvt = [this](TComponent&) { ListeChoixSurRequeteSelectionBloc(); };
  }
  // AvecSelectionFixedCol is the one flag carried over from the grid. The others are rebuilt from
  // the list's options, so that none set for a previous content lingers.
  TZiZOptions zz =
      FGrille->ZiZOptions().Contient(AvecSelectionFixedCol) ? TZiZOptions{AvecSelectionFixedCol} : TZiZOptions{};
  if (AvecOption(cSelecAvecMultiSelection)) zz.Inclure(AvecMultiSelec);
  {
    TListOptions options = FGrille->Options();
    // The handler and goCellSelect go together; a list reused for whole rows has to lose both.
    if (AvecOption(cSelecSelectionCellule)) {
      options.Inclure(goCellSelect);
      FListeChoix->OnSelectKind = [this](TComponent&, const TListCoord& ACellule, TypeCellSelectKind& AGenre) {
        ListeChoixSelectKind(ACellule, AGenre);
      };
    } else {
      options.Exclure(goCellSelect);
      FListeChoix->OnSelectKind = nullptr;
    }
    FGrille->SetOptions(options);
  }
  // With checks, a double click is handled by ClicCellule, so the grid does not get its own
  // editing on double click.
  if (AvecOption(cSelecEditableDoubleClic) && !AvecOption(cSelecAvecCheck)) zz.Inclure(AvecModification);
  if (AvecOption(cSelecSupprAvecInfoFantome)) zz.Inclure(AvecSuppression);
  if (AvecOption(cSelecDropAvecInfoFantome)) zz.Inclure(AvecDragDrop);
  if (AvecOption(cSelecAvecLigneNouveau)) zz.Inclure(AvecCreation);
  FGrille->SetZiZOptions(zz);
  if (AvecOption(cSelecAvecLigneNouveau)) FGrille->SetLibellesCreation(FLibelleCreationCourt, FLibelleCreationLong);
  FGrille->SetFixedRows(FNombreLignesFixes + (AvecOption(cSelecAvecLigneNouveau) ? 1 : 0));
  FGrille->SetAvecColonneCoche(AvecOption(cSelecAvecCheck));
  if (AvecOption(cSelecSansScrollBars)) {
    FListeChoix->SetScrollBars(ssNone);
  } else if (AvecOption(cSansAjusterLargeurAuto)) {
    FListeChoix->SetScrollBars(ssBoth);
  }
  FListeChoix->OnBeforeScroll = [this](TComponent&) { ListeChoixOnBeforeScroll(); };
  FListeChoix->OnScrollBarMouseUp = [this](TComponent&) { ListeChoixScrollBarMouseUp(); };
  // Sizing comes with manual columns, but moving columns needs the key button as well.
  if (AvecOption(cSelecAvecColonnesManuelles)) {
    TListOptions options = FGrille->Options();
    options.Inclure(goColSizing);
    if (FAvecBoutonCle) options.Inclure(goColMoving);
    FGrille->SetOptions(options);
  }
  AppliquerOrdreCreation();
  const bool charge = ChargerColonnes();
  AppliquerLignesTotal();
  // Without a stored layout and without automatic fitting, nothing else would size the columns, so
  // the declared widths are applied. The absolute value is taken because a negative width marks a
  // fixed column.
  if (!charge && AvecOption(cSansAjusterLargeurAuto)) {
    for (const int32_t c : FColonnes)
      FGrille->SetLargeurColonne(GetNomColonne(c), AuDPI(std::abs(FLargeursDemandees[c])));
  }
  // From here on SetLargeurColonne has an effect and MettreAJourHauteursLignes measures texts,
  // which is why the heights are computed after this line.
  FConfiguree = true;
  FListeChoix->FinMiseAJour();
  MettreAJourHauteursLignes();
  Rafraichir();
  MettreAJourBoutons();
  if (EstTriee()) FContenu->Trier(this, FColonneTri1, FColonneTri2);
  FContenu->ApresConfiguration(*this);
}

// Brings the grid up to FNombreLignes, then works out the size the list would like. A positive
// AHauteur replaces the computed height but is still held within the limits.
void TListeSelec::MettreAJourAffichage(int32_t AHauteur) {
  FPanelTri->SetVisible(FComboBoxTri->Items().Count() > 0);
  // Holds back DoPostResize while the size changes below. Otherwise the widths would be shared out
  // during the change and once more at the end.
  FRemplissage = true;
  if (AvecOption(cSelecAvecLigneNouveau)) FGrille->SetLibellesCreation(FLibelleCreationCourt, FLibelleCreationLong);
  // The fallback interface cannot know of a new row count by itself.
  if (FContenu != nullptr && !FContenu->GetInterfaceurListe()) FLignesSansInterfaceur->DefinirNombre(FNombreLignes);
  FListeChoix->DefinirNombreLignes(FNombreLignes, 2, 0);
  // Redefining the rows may disturb the coloured ones, so they are set again from FChangements.
  // Grid selection numbers start at 1: content row 0 is passed as 1.
  if (!AvecOption(cSelecAvecCheck)) {
    std::vector<int32_t> lignes;
    for (const int32_t l : FChangements.Selectionnees().Elements()) lignes.push_back(l + 1);
    SelectionnerSansContenu(lignes);
  }
  int32_t w = 0, h = 0;
  GetTailleNecessaire(w, h);
  if (AHauteur > 0) h = AHauteur;
  // The maximum is applied last and wins over the minimum: limits of 200 and 150 give 150.
  h = std::min(FHauteurMax, std::max(FHauteurMin, h));
  w = std::min(FLargeurMax, w);
  // A host decides on the size itself. Without one, a list aligned left changes its width only,
  // and one that fills its parent keeps its size.
  if (FConteneur != nullptr) {
    FConteneur->SurDemandeTaille(*this, w, h);
  } else if (Align() == alLeft) {
    SetWidth(w);
  } else if (Align() != alClient) {
    SetBounds(Left(), Top(), w, h);
  }
  FRemplissage = false;
  // The one fitting of widths for the whole update, made once the final width is known.
  if (!AvecOption(cSansAjusterLargeurAuto)) AjusterLargeurColonnes(Width(), false, 0);
}

// The whole grid is repainted whichever row is named.
void TListeSelec::Invalider(int32_t /*ALigne*/) { FGrille->Invalidate(); }

void TListeSelec::DoPostResize() {
  // A hidden or parentless list skips the fitting; ShowingChanged makes up for it when the list
  // appears.
  if (!FRemplissage && Showing() && Parent() != nullptr && !AvecOption(cSansAjusterLargeurAuto))
    AjusterLargeurColonnes(Width(), false, 0);
  TKBSkinFrame::DoPostResize();
}

void TListeSelec::ShowingChanged() {
  TKBSkinFrame::ShowingChanged();
  if (FOptionsDefinies && !AvecOption(cSansAjusterLargeurAuto)) AjusterLargeurColonnes(Width(), false, 0);
}

// ---------------------------------------------------------------------------
// Rows, selection and checks

void TListeSelec::SetSelectionEtDecochees(const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) {
  FChangements.Definir(ASelectionnees, ADecochees);
}

// A pending selection decides at once, and a pending uncheck hides the content's own state. Only
// cEtatCoche counts, so a mixed row is not checked here.
bool TListeSelec::EstCochee(int32_t ALigne) {
  if (FChangements.Selectionnees().Contient(ALigne)) return true;
  return AvecOption(cSelecAvecCheck) && FContenu != nullptr && !FChangements.Decochees().Contient(ALigne) &&
         FContenu->GetEtatCoche(*this, ALigne) == cEtatCoche;
}

// Base of the row queries below: tests content rows from 0 up to FNombreLignes and returns them in
// ascending order.
TypeLignesSelec TListeSelec::GetLignesSelon(const std::function<bool(int32_t ALigne)>& APredicat) {
  TypeLignesSelec lignes;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne)
    if (APredicat(ligne)) lignes.push_back(ligne);
  return lignes;
}

// Without checks the pending set is the selection. With checks it holds differences only, so the
// rows are gone through and the content's state is combined with them.
TypeLignesSelec TListeSelec::GetLignesSelectionnees() {
  if (!AvecOption(cSelecAvecCheck) || FContenu == nullptr) return VersTableau(FChangements.Selectionnees());
  return GetLignesSelon([this](int32_t ALigne) { return EstCochee(ALigne); });
}

// Wider than EstCochee: a state other than unchecked counts here. With a single row in mixed state
// this returns true while GetLignesSelectionnees returns an empty array.
bool TListeSelec::AUneSelection() {
  if (FChangements.Selectionnees().Count() > 0) return true;
  if (!AvecOption(cSelecAvecCheck) || FContenu == nullptr) return false;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne)
    if (!FChangements.Decochees().Contient(ligne) && FContenu->GetEtatCoche(*this, ligne) != cEtatDecoche) return true;
  return false;
}

// Like the queries that follow, it calls the content for each row, so a content must be attached
// as long as FNombreLignes is above 0.
TypeLignesSelec TListeSelec::GetLignesAvecCoche() {
  return GetLignesSelon([this](int32_t ALigne) { return FContenu->AvecCoche(ALigne); });
}

TypeLignesSelec TListeSelec::GetLignesCochesEditables() {
  return GetLignesSelon([this](int32_t ALigne) { return FContenu->EstCocheModifiable(ALigne); });
}

// Looks at the state noted when the options were applied, not at the present one: rows that
// started checked and that the user cannot change.
TypeLignesSelec TListeSelec::GetLignesCocheesNonEditables() {
  return GetLignesSelon([this](int32_t ALigne) {
    const auto initial = FEtatsCochesInitiaux.find(ALigne);
    return FContenu->AvecCoche(ALigne) && initial != FEtatsCochesInitiaux.end() && initial->second == cEtatCoche &&
           !FContenu->EstCocheModifiable(ALigne);
  });
}

// A row that had no check when the states were noted has no entry and matches no state.
TypeLignesSelec TListeSelec::GetLignesDEtatCocheInitial(TypeEtatCoche AEtatInitial) {
  return GetLignesSelon([this, AEtatInitial](int32_t ALigne) {
    const auto initial = FEtatsCochesInitiaux.find(ALigne);
    return FContenu->AvecCoche(ALigne) && initial != FEtatsCochesInitiaux.end() && initial->second == AEtatInitial;
  });
}

// Uses the present state with pending changes applied, unlike GetLignesDEtatCocheInitial.
TypeLignesSelec TListeSelec::GetLignesDEtatsCoches(TypeEtatsCoche AEtats) {
  return GetLignesSelon(
      [this, AEtats](int32_t ALigne) { return FContenu->AvecCoche(ALigne) && AEtats.Contient(GetEtatCoche(ALigne)); });
}

// True for an empty list as well; the search stops at the first row in one of the states.
bool TListeSelec::AucuneLigneDEtatsCoches(TypeEtatsCoche AEtats) {
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne)
    if (FContenu->AvecCoche(ligne) && AEtats.Contient(GetEtatCoche(ligne))) return false;
  return true;
}

// Counts the rows whose check may be changed, whether or not they are checked.
int32_t TListeSelec::GetNbChoix() { return static_cast<int32_t>(GetLignesCochesEditables().size()); }

TypeLignesSelec TListeSelec::GetLignesSelectionnables() {
  if (FContenu == nullptr) return {};
  // -1, before any click, is the last shown column.
  const auto n = static_cast<int32_t>(FColonnesAffichees.size());
  // FColonneCourante is a place among the shown columns, not a content column. With 3 columns
  // shown and -1 stored, the place is 3 - 1 = 2. With none shown it stays -1 and the next test
  // returns an empty array.
  const int32_t indice = FColonneCourante < 0 ? n + FColonneCourante : FColonneCourante;
  if (indice < 0 || indice >= n) return {};
  const int32_t colonne = FColonnesAffichees[static_cast<size_t>(indice)];
  TypeLignesSelec lignes =
      GetLignesSelon([this, colonne](int32_t ALigne) { return FContenu->EstSelectionnable(*this, ALigne, colonne); });
  // While a search is shown, rows it hides are not offered for selection.
  if (RechercheAffichee()) std::erase_if(lignes, [this](int32_t ALigne) { return !LigneAffichee(ALigne); });
  return lignes;
}

// When checks alone carry the selection there are no coloured rows to set, so the call does
// nothing.
void TListeSelec::SelectionnerLignesGrille(const TypeLignesSelec& ALignes) {
  if (AvecOption(cSelecAvecCheck) && !FAvecSelectionEtCoche) return;
  std::vector<int32_t> lignes;
  lignes.reserve(ALignes.size());
  for (const int32_t l : ALignes) lignes.push_back(l + 1);
  SelectionnerSansContenu(lignes);
}

// Sets coloured rows without asking the content's permission: while the flag is up,
// ListeChoixSurRequeteSelection agrees at once. The former value is put back, also after an
// exception, so that nested calls keep the outer setting.
void TListeSelec::SelectionnerSansContenu(const std::vector<int32_t>& ALignesGrille) {
  const bool avant = FSelectionSansContenu;
  FSelectionSansContenu = true;
  try {
    FGrille->SetLignesSelectionnees(ALignesGrille);
  } catch (...) {
    FSelectionSansContenu = avant;
    throw;
  }
  FSelectionSansContenu = avant;
}

// The rows an action such as editing or deleting applies to. When checks and coloured rows exist
// side by side these are the coloured ones, brought back from the grid's numbering by taking off
// 1.
TypeLignesSelec TListeSelec::GetLignesATraiter() {
  if (!FAvecSelectionEtCoche) return GetLignesSelectionnees();
  TypeLignesSelec lignes;
  for (const uint32_t ligne : FGrille->Selection().Elements()) lignes.push_back(static_cast<int32_t>(ligne) - 1);
  return lignes;
}

// A negative row asks for the general check of the title. For a data row the pending sets come
// before what the content says.
TypeEtatCoche TListeSelec::GetEtatCoche(int32_t ALigne) {
  if (FContenu == nullptr) return cEtatDecoche;
  if (ALigne < 0) return FContenu->GetEtatCocheGeneral(*this);
  if (FChangements.Selectionnees().Contient(ALigne)) return cEtatCoche;
  if (FChangements.Decochees().Contient(ALigne)) return cEtatDecoche;
  return FContenu->GetEtatCoche(*this, ALigne);
}

// AAction 0 unchecks, 1 checks, and another value drops the pending change so that the content's
// state shows again. AMode 2 leaves out the notification.
void TListeSelec::ModifierCoche(int32_t ALigne, int32_t AAction, int32_t AMode, bool AExclusif) {
  // This is the content's own state, without pending changes, because only real differences are
  // stored. Unchecking a row the content has checked adds it to the unchecked set; unchecking one
  // it has unchecked merely takes it out of the selected set.
  const TypeEtatCoche e = FContenu->GetEtatCoche(*this, ALigne);
  if (AAction == 0) {
    FChangements.EnleverSelectionnee(ALigne);
    if (e == cEtatCoche || e == cEtatMixte) FChangements.AjouterDecochee(ALigne);
  } else if (AAction == 1) {
    FChangements.EnleverDecochee(ALigne);
    if (e != cEtatCoche) FChangements.AjouterSelectionnee(ALigne);
    if (AExclusif) DecocherIncompatibles(ALigne);
  } else {
    FChangements.EnleverSelectionnee(ALigne);
    FChangements.EnleverDecochee(ALigne);
    if (AExclusif) DecocherIncompatibles(ALigne);
  }
  // DecocherIncompatibles passes 2, so unchecking a series of rows does not run the processing
  // once per row.
  if (AMode != 2) ApresChangementCoche(ALigne, AAction == 1);
}

// A content that asks for a refill gets one with the selection kept; otherwise a repaint is enough
// to show the new boxes.
void TListeSelec::ApresChangementCoche(int32_t /*ALigne*/, bool ACochee) {
  const bool rempli = TraiterSelection(ACochee, true);
  if (rempli) {
    Actualiser(true);
  } else {
    FGrille->Invalidate();
  }
  AfficherNombreSelectionnees();
  // Without a refill the buttons were just brought up to date by the processing, over the same rows.
  if (rempli) MettreAJourBoutons();
}

void TListeSelec::InverserCoche(int32_t ALigne, int32_t AMode) {
  // Mode 1, used by SetLignesSelectionnees, sets the wanted rows as given: incompatible rows stay
  // checked and nothing is announced.
  const bool exclusif = AMode != 1 && AvecOption(cSelecAvecCheck);
  if (!FContenu->EstCocheModifiable(ALigne)) return;
  // Only rows in this array change, so the content has to name ALigne itself among them for the
  // clicked row to toggle.
  const TypeLignesSelec lignes = FContenu->GetLignesAssociees(ALigne);
  // b is what the content reports and c what the user sees. They differ when a change is pending,
  // and that change is removed first.
  const TypeEtatCoche b = FContenu->GetEtatCoche(*this, ALigne);
  TypeEtatCoche c = b;
  if (FChangements.Selectionnees().Contient(ALigne)) {
    for (const int32_t l : lignes) FChangements.EnleverSelectionnee(l);
    c = cEtatCoche;
  } else if (FChangements.Decochees().Contient(ALigne)) {
    for (const int32_t l : lignes) FChangements.EnleverDecochee(l);
    if (exclusif) DecocherIncompatibles(ALigne);
    c = cEtatDecoche;
  }
  // Content checked: the first click stores an uncheck, the second removes it. Content unchecked:
  // the first click stores a selection, the second removes it. Content mixed: the clicks go to
  // checked, then unchecked, then back to mixed. A pseudo state with nothing pending meets neither
  // test and stays.
  if (c == cEtatCoche && b != cEtatDecoche) {
    for (const int32_t l : lignes) FChangements.AjouterDecochee(l);
  } else if ((c == cEtatMixte && b != cEtatCoche) || (c == cEtatDecoche && b == cEtatDecoche)) {
    for (const int32_t l : lignes) {
      FChangements.AjouterSelectionnee(l);
      if (exclusif) DecocherIncompatibles(l);
    }
  }
  // One notification per associated row, after the whole group has changed. The flag comes from
  // the state before the click, where unchecked or mixed means that the click was checking.
  if (AMode == 0)
    for (const int32_t l : lignes) ApresChangementCoche(l, c == cEtatDecoche || c == cEtatMixte);
}

void TListeSelec::DecocherIncompatibles(int32_t ALigne) {
  // The pseudo states count as checked, so those rows are unchecked too when they do not go with
  // the new one.
  const TypeEtatsCoche coches{cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte};
  // The incompatible checked rows, all found before the first is unchecked. Compatibility is asked
  // first: it spares reading every row's state.
  if (!FContenu->AvecLignesIncompatibles(*this)) return;
  TypeLignesSelec incompatibles;
  for (int32_t r = 0; r < FNombreLignes; ++r)
    if (r != ALigne && !FContenu->SontCompatibles(*this, r, ALigne) && FContenu->AvecCoche(r) &&
        coches.Contient(GetEtatCoche(r)))
      incompatibles.push_back(r);
  // The content is told of a row before its state changes. Action 0 does not look for incompatible
  // rows, so this cannot start over for each row, and mode 2 leaves the announcement to the
  // caller.
  for (const int32_t r : incompatibles) {
    FContenu->SurChangementCoche(*this, r);
    ModifierCoche(r, 0, 2, true);
  }
}

// Moves from the present selection to the wanted one by touching only the rows that differ, then
// runs the processing once. Without a content the rows are simply stored.
void TListeSelec::SetLignesSelectionnees(const TypeLignesSelec& ALignes) {
  if (FContenu == nullptr) {
    SetSelectionEtDecochees(ALignes, VersTableau(FChangements.Decochees()));
    return;
  }
  const std::set<int32_t> voulues(ALignes.begin(), ALignes.end());
  const TypeLignesSelec actuelles = GetLignesSelectionnees();
  const std::set<int32_t> courantes(actuelles.begin(), actuelles.end());
  // Rows changed along with an associated row. The first differing row of a group decides for the
  // group, and the later ones are passed over.
  std::set<int32_t> faites;
  for (int32_t r = 0; r < FNombreLignes; ++r) {
    if (voulues.contains(r) == courantes.contains(r) || faites.contains(r)) continue;
    // With checks the content may refuse a row, which then keeps its state. Column -1 stands for
    // the check column.
    if (AvecOption(cSelecAvecCheck)) {
      bool autorise = FContenu->EstSelectionnable(*this, r, -1);
      FContenu->ControlerSelection(*this, r, -1, autorise);
      if (!autorise) continue;
    }
    // The state is read again, because toggling an earlier row may have altered this one since
    // courantes was taken.
    if (EstCochee(r) != voulues.contains(r)) {
      if (AvecOption(cSelecAvecCheck)) {
        InverserCoche(r, 1);
      } else if (voulues.contains(r)) {
        FChangements.AjouterSelectionnee(r);
      } else {
        FChangements.EnleverSelectionnee(r);
      }
    }
    for (const int32_t l : FContenu->GetLignesAssociees(r)) faites.insert(l);
  }
  TraiterSelection(true, true);
  AfficherNombreSelectionnees();
  FGrille->Invalidate();
}

// The result is that of TraiterSelection: true when the content completed the selection.
bool TListeSelec::AppliquerSelection(const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) {
  SetSelectionEtDecochees(ASelectionnees, ADecochees);
  return TraiterSelection(true, true);
}

// The one path by which a changed selection reaches the content, then the grid, the host and the
// buttons. It returns whether the content completed the selection, which the click handlers take
// as a request to refill.
bool TListeSelec::TraiterSelection(bool AAjout, bool AHorsClicGrille) {
  // The arrays handed to the content reuse the list's buffers (a click in a long check list would
  // allocate both anew); a nested call takes arrays of its own.
  TypeLignesSelec propresSelectionnees, propresDecochees;
  // False in a call made from within another one. That call works on local arrays, so the arrays
  // the outer content is still reading are not overwritten.
  const bool tampons = !FTamponsPris;
  TypeLignesSelec& selectionnees = tampons ? FTamponSelectionnees : propresSelectionnees;
  TypeLignesSelec& decochees = tampons ? FTamponDecochees : propresDecochees;
  const auto elementsSelectionnes = FChangements.Selectionnees().Elements();
  const auto elementsDecoches = FChangements.Decochees().Elements();
  selectionnees.assign(elementsSelectionnes.begin(), elementsSelectionnes.end());
  decochees.assign(elementsDecoches.begin(), elementsDecoches.end());
  FTamponsPris = true;
  // Gives the buffers back on leaving, also by exception, but only from the call that took them; a
  // nested call must not free those of the outer one.
  struct TRendreTampons {
    bool& Pris;
    bool Rendre;
    ~TRendreTampons() {
      if (Rendre) Pris = false;
    }
  } rendre{FTamponsPris, tampons};
  bool change = false, complete = false;
  if (FContenu != nullptr) {
    // Both questions are put in every case, the second with whatever the first wrote into the
    // arrays.
    change = FContenu->TraiterChangementSelection(*this, AAjout, AHorsClicGrille, selectionnees, decochees);
    complete = FContenu->CompleterSelection(*this, selectionnees, decochees);
  }
  // If the content answers no to both, what it wrote into the arrays is dropped and the stored
  // changes stand.
  if (change || complete) SetSelectionEtDecochees(selectionnees, decochees);
  // The grid's coloured rows are brought in line with the stored selection, which the content may
  // have changed. Checks are drawn from the states instead, and selected cells are left as they
  // are.
  if (!AvecOption(cSelecAvecCheck) && !(AvecOption(cSelecSelectionCellule) && !FCellulesSelectionnees.empty())) {
    std::vector<int32_t> lignes;
    for (const int32_t l : GetLignesSelectionnees()) lignes.push_back(l + 1);
    FGrille->SetLignesSelectionnees(lignes);
  }
  if (FConteneur != nullptr && !AvecOption(cSelecEditionPure)) FConteneur->SurChangementSelection(*this);
  MettreAJourBoutons();
  return complete;
}

// Unfolding changes the row count, so it is read again before the heights, which are computed for
// FNombreLignes rows.
void TListeSelec::ListeChoixSurDeploiement(int32_t ALigne, bool ADeploye) {
  if (FContenu == nullptr) return;
  const int32_t haut = FGrille->TopRow();
  FContenu->SurDeploiement(*this, ALigne, ADeploye);
  FNombreLignes = FContenu->GetNombreLignes(*this);
  MettreAJourHauteursLignes();
  Rafraichir();
  // The rows above the unfolded one have not moved, so going back to the former top row keeps the
  // view where the user clicked.
  FGrille->SetTopRow(haut);
}

void TListeSelec::ListeChoixSurSelection() {
  // The sets made further down bring the grid back here; the flag ends that second pass at once.
  if (FContenu == nullptr || FDansSurSelection) return;
  FContenu->AvantSelection(*this);
  if (AvecOption(cSelecSansColorierSelection)) {
    // Cleared only when something is selected: the grid's answer to the clearing then finds it
    // empty and goes no further.
    if (!FGrille->Selection().Elements().empty()) FGrille->SetLignesSelectionnees({});
    return;
  }
  // Here FChangements holds the checks, so coloured rows are not written into it; the buttons and
  // the host only need to know that they changed.
  if (FAvecSelectionEtCoche) {
    MettreAJourBoutons();
    if (FConteneur != nullptr) FConteneur->SurChangementSelection(*this);
    return;
  }
  // The grid's answer to the sets below must not come back here.
  FDansSurSelection = true;
  // Lowers the flag on leaving, also by exception; left up, it would make the list deaf to later
  // selections.
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FDansSurSelection};
  FCellulesSelectionnees.clear();
  if (AvecOption(cSelecSelectionCellule))
    for (const TListCoord& cellule : FGrille->SelectionCellules().Cellules())
      FCellulesSelectionnees.push_back(GetCoordContenu(cellule));
  // A copy, because the set is replaced before the comparison that needs it.
  const TypeEnsemble<int32_t> precedentes = FChangements.Selectionnees();
  TypeLignesSelec lignes;
  // Selected cells take the place of rows: if there are any, no row is stored.
  if (FCellulesSelectionnees.empty()) {
    std::vector<uint32_t> ecartees;
    for (const uint32_t g : FGrille->Selection().Elements()) {
      // The grid may hold more rows than the content has: with 10 content rows, selection number
      // 10 is content row 9 and number 11 is passed over.
      if (static_cast<int32_t>(g) > FNombreLignes) continue;
      const int32_t r = static_cast<int32_t>(g) - 1;
      // Rows are compared with the one last asked for in ListeChoixSurRequeteSelection, which is
      // itself kept without a test.
      if (AvecOption(cSelecAvecCheck) && r != FLigneCourante && !FContenu->SontCompatibles(*this, FLigneCourante, r)) {
        ecartees.push_back(g);
      } else {
        lignes.push_back(r);
      }
    }
    // The grid still colours the rows that were set aside, so it is given the kept ones, counted
    // from 1 again.
    if (!ecartees.empty()) {
      std::vector<int32_t> gardees;
      for (const int32_t r : lignes) gardees.push_back(r + 1);
      FGrille->SetLignesSelectionnees(gardees);
    }
  }
  SetSelectionEtDecochees(lignes, {});
  // For a single row the flag says whether it was already selected before. Otherwise it says
  // whether the number has not gone down: from 3 rows to 4 is true, from 3 to 2 is false.
  const bool ajout =
      lignes.size() == 1 ? precedentes.Contient(lignes[0]) : static_cast<int32_t>(lignes.size()) >= precedentes.Count();
  // The content asks for a refill: done at once (the list's state is already the user's).
  if (TraiterSelection(ajout, false)) Actualiser(true);
}

bool TListeSelec::ListeChoixSurRequeteSelection(const TListCoord& ACellule) {
  // An uncoloured list lets the grid go on, as ListeChoixSurSelection clears the rows afterwards.
  // Selections made by the list itself are not put to the content.
  if (AvecOption(cSelecSansColorierSelection) || FSelectionSansContenu) return true;
  // Row and column are stored even if the cell is refused afterwards; other methods read them as
  // the last place asked for.
  FLigneCourante = GetLigneContenu(ACellule.Y);
  FColonneCourante = ACellule.X - (AvecOption(cSelecAvecCheck) ? 1 : 0);
  // A click in the check column gives place -1 and selects no row.
  if (FContenu == nullptr || FColonneCourante < 0 ||
      FColonneCourante >= static_cast<int32_t>(FColonnesAffichees.size()))
    return false;
  const int32_t colonne = FColonnesAffichees[static_cast<size_t>(FColonneCourante)];
  bool autorise = FContenu->EstSelectionnable(*this, FLigneCourante, colonne);
  // While Shift extends a selection the content is not asked to control it; EstSelectionnable
  // alone decides for the cell.
  if (!EstExtensionSelection()) FContenu->ControlerSelection(*this, FLigneCourante, colonne, autorise);
  return autorise;
}

void TListeSelec::ListeChoixSelectKind(const TListCoord& ACellule, TypeCellSelectKind& AGenre) {
  // The first row and the title rows keep the grid's own kind.
  if (FContenu == nullptr || ACellule.Y < std::max(1, FGrille->FixedRows())) return;
  // The content sees the kind as a plain number and may write any value; one outside the grid's
  // range is ignored and the grid's own kind stays.
  int32_t genre = static_cast<int32_t>(AGenre);
  FContenu->GetGenreSelection(*this, GetColonneContenu(ACellule.X), GetLigneContenu(ACellule.Y), genre);
  if (genre >= static_cast<int32_t>(ctkRow) && genre <= static_cast<int32_t>(ctkNoSelection))
    AGenre = static_cast<TypeCellSelectKind>(genre);
}

bool TListeSelec::EstExtensionSelection() const {
  return AvecOption(cSelecAvecMultiSelection) && !AvecOption(cSelecAvecCheck) && FModificateurs &&
         FModificateurs().Contient(ssShift);
}

// An empty selection is refused first, if the option forbids it, and a read-only list next. Only
// then does the option that validates in any case count, ahead of the content's own judgement.
bool TListeSelec::EstValidable() {
  bool resultat = true;
  if (AvecOption(cSelecSelectionVideNonValidable)) resultat = AUneSelection();
  if (!resultat || AvecOption(cSelecLectureSeule)) return false;
  if (AvecOption(cSelecToujoursValidable)) return true;
  return FContenu != nullptr && FContenu->EstValidable(*this, VersTableau(FChangements.Selectionnees()),
                                                       VersTableau(FChangements.Decochees()));
}

// Gives the content the selection to carry out. If it declines, it fills the list again: with
// nothing filled the validation is aborted, otherwise the new rows are shown and the list stays
// open for another try.
void TListeSelec::Valider() {
  TypeEtatValidation etat = cValidationOk;
  // The host hears the state reached, also when the content raised.
  struct TFinValidation {
    TListeSelec& Liste;
    TypeEtatValidation& Etat;
    ~TFinValidation() {
      if (Liste.FConteneur != nullptr && !Liste.AvecOption(cSelecEditionPure))
        Liste.FConteneur->SurFinValidation(Liste, Etat);
    }
  } fin{*this, etat};
  TypeLignesSelec selectionnees = GetLignesSelectionnees();
  TypeLignesSelec decochees = VersTableau(FChangements.Decochees());
  if (!FContenu->Valider(*this, selectionnees, decochees)) {
    if (FContenu->Remplir(*this, selectionnees, decochees, FNombreLignes, false)) {
      etat = cValidationAbort;
    } else {
      etat = cValidationDebut;
      SetSelectionEtDecochees(selectionnees, decochees);
      Rafraichir();
    }
  }
}

// Keeps the anchor row for ranges and, with checks, turns clicks into changes of state. AColonne
// is -1 for the check column, ALigne is negative for a title, and AMaintenant is a tick count in
// milliseconds.
void TListeSelec::ClicCellule(int32_t AColonne, int32_t ALigne, bool AShift, bool ADoubleClic, uint64_t AMaintenant) {
  if (FContenu == nullptr) return;
  const bool titre = ALigne < 0;
  // A plain click moves the anchor. A Shift click leaves it, so several ranges in a row start from
  // the same place, and sets it only when there is none and a data row is clicked.
  if (!AShift || (FLigneAncre < 0 && !titre)) FLigneAncre = ALigne;
  if (!AvecOption(cSelecAvecCheck)) return;
  // A click outside the box checks the row too, unless the row can also be edited, deleted,
  // dropped on or moved by the arrow buttons; then only the box counts.
  const bool clicCoche =
      AColonne == -1 || (!AvecOption(cSelecEditableCrayon) && !AvecOption(cSelecSupprPoubelle) &&
                         !AvecOption(cSelecDropAvecInfoFantome) && !AvecOption(cSelecAvecBoutonsFleches));
  // Validates when the first click was also the first change of the selection. First click at tick
  // 1000, double click at 1300 with a delay of 500: 300 fits, and the row checked by the first
  // click is validated.
  if (ADoubleClic) {
    if (ALigne >= 0 && FTickDernierClic != 0 && FPremierClicSelection && FContenu->EstValidationParDoubleClic(*this) &&
        AMaintenant - FTickDernierClic <= FDelaiDoubleClic && EstValidable())
      Valider();
    FTickDernierClic = 0;
    return;
  }
  // A group row is checked only through its box. These clicks also forget the previous one, so a
  // following double click cannot validate.
  if ((AColonne != -1 && !titre && FContenu->EstLigneCumul(*this, ALigne)) || !clicCoche) {
    FTickDernierClic = 0;
    FPremierClicSelection = false;
    return;
  }
  if (AShift) {
    if (titre) return;
    // The range takes on the anchor's state. Anchor 2 checked and Shift click on 5 gives rows 3, 4
    // and 5. A mixed anchor is itself made fully checked, so the range is then 2 to 5.
    if (FLigneAncre >= 0 && FLigneAncre != ALigne) {
      FPremierClicSelection = false;
      TypeEtatCoche s = GetEtatCoche(FLigneAncre);
      const bool avecAncre = s == cEtatMixte || s == cEtatPseudoMixte;
      // A range is either checked or unchecked: mixed and pseudo states are taken as checked.
      if (s == cEtatMixte || s == cEtatPseudoCoche || s == cEtatPseudoMixte) s = cEtatCoche;
      TypeLignesSelec plage;
      for (int32_t r = std::min(FLigneAncre, ALigne); r <= std::max(FLigneAncre, ALigne); ++r)
        if (r != FLigneAncre || avecAncre) plage.push_back(r);
      // The content applies the state to the whole range in one call, and the processing runs once
      // after it.
      FContenu->AppliquerEtatCoche(*this, s, plage);
      TraiterSelection(true, true);
      return;
    }
  }
  // Read before the content controls the selection, because that call may change the row's state;
  // the refused case below compares the two.
  const TypeEtatCoche s = GetEtatCoche(ALigne);
  bool autorise = FContenu->EstSelectionnable(*this, ALigne, AColonne);
  FContenu->ControlerSelection(*this, ALigne, AColonne, autorise);
  if (autorise) {
    if (titre) {
      if (AColonne == -1 && !AvecOption(cSelecSansCocheGenerale)) {
        TypeLignesSelec lignes = GetLignesSelectionnees();
        // For the general check the content may rewrite the array; its answer decides whether the
        // rows are applied.
        if (FContenu->GetLignesCocheGenerale(*this, FContenu->GetEtatCocheGeneral(*this), lignes))
          SetLignesSelectionnees(lignes);
      }
    } else {
      FTickDernierClic = AMaintenant;
      // Worked out before InverserCoche, which puts the clicked row into one of these sets.
      FPremierClicSelection = FChangements.Selectionnees().Count() == 0 && FChangements.Decochees().Count() == 0 &&
                              !AvecOption(cSelecEditionPure);
      InverserCoche(ALigne, 0);
      return;
    }
  } else if (s == cEtatDecoche) {
    // The content refused the click, yet the row went from unchecked to a pseudo state while it
    // was asked. That counts as checking it, so the rows that do not go with it are unchecked.
    const TypeEtatCoche apres = GetEtatCoche(ALigne);
    if (apres == cEtatPseudoCoche || apres == cEtatPseudoMixte) DecocherIncompatibles(ALigne);
  }
  FTickDernierClic = 0;
  FPremierClicSelection = false;
}

// Validation by double click for lists without checks. The row has to be selected by the first
// click, and neither Shift nor Ctrl may be down.
void TListeSelec::ListeChoixDblClick(int32_t AColonne, int32_t ALigne, TShiftState AShift) {
  if (FContenu == nullptr) return;
  // That double click ends an edit or follows a check.
  if (FTickDernierClic != 0) {
    FTickDernierClic = 0;
    return;
  }
  if (ALigne < 0 || !FChangements.Selectionnees().Contient(ALigne) || FChangements.Decochees().Contient(ALigne)) return;
  if (AvecOption(cSelecAvecCheck) || !FValidableParDoubleClic || AShift.Contient(ssShift) || AShift.Contient(ssCtrl))
    return;
  // On an editable cell the double click opens the editor, so it does not validate as well.
  if (AvecOption(cSelecEditableDoubleClic) && AColonne >= 0 && EstCelluleEditable(AColonne, ALigne)) return;
  if (EstValidable()) Valider();
}

// Rows without a check get no entry, which the queries on the initial state read as no match.
void TListeSelec::ReleverEtatsCochesInitiaux() {
  FEtatsCochesInitiaux.clear();
  if (FContenu == nullptr) return;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne)
    if (FContenu->AvecCoche(ligne)) FEtatsCochesInitiaux[ligne] = FContenu->GetEtatCoche(*this, ligne);
}

int32_t TListeSelec::HauteurLigneDefaut() const { return FGrille->DefaultRowHeight(); }

// ---------------------------------------------------------------------------
// Sizes

int32_t TListeSelec::GetLargeurHorsColonnes() {
  // Width taken by lines, the vertical scroll bar and the check column. Three shown columns with
  // lines of 1 and no scroll bar give 3 + 2 = 5; a check column 20 wide adds 20 + 1, making 26.
  const int32_t trait = FGrille->ListLineWidth();
  int32_t a = 0;
  for (const int32_t c : FColonnesAffichees)
    if (!FColonnesMasquees.contains(c)) a += trait;
  a += FListeChoix->BarreVerticaleVisible() ? GetSystemMetricsForDpi(SM_CXVSCROLL, AuDPI(96)) + 3 : 2;
  if (AvecOption(cSelecSansSeparateurColonne)) a -= 1;
  if (AvecOption(cSelecAvecCheck)) a += FGrille->GetLargeurColonne(kNomColonneCoche) + trait;
  return a;
}

// Fixed columns are stored as negative widths, hence the absolute value. If there is a sort combo
// box the list is at least wide enough for it.
int32_t TListeSelec::GetLargeurNecessaire() {
  int32_t a = GetLargeurHorsColonnes();
  for (const int32_t c : FColonnesAffichees)
    if (!FColonnesMasquees.contains(c)) a += std::abs(GetLargeurColonne(c));
  if (FComboBoxTri->Items().Count() > 0) {
    FLargeurTri = FComboBoxTri->Left() + FComboBoxTri->Width();
    return std::max(FLargeurTri, a);
  }
  FLargeurTri = 0;
  return a;
}

int32_t TListeSelec::GetHauteurNecessaire() {
  const int32_t p = FComboBoxTri->Items().Count() > 0 ? FPanelTri->Height() : 0;
  int32_t b = FListeChoix->HauteurTotale() + p;
  const int32_t trait = FGrille->ListLineWidth();
  // Starts from the full height and takes off the rows beyond the cap: with a cap of 25 and 30
  // rows, rows 25 to 29 go, each with its own stored height and line.
  if (FNombreLignesHauteurMax != kIllimite) {
    for (int32_t l = FNombreLignesHauteurMax; l < FNombreLignes; ++l)
      b -= FGrille->GetHauteurLigneStockee(FGrille->FixedRows() + l) + trait;
  }
  // Computed once, on the first call with no minimum set, from the sort panel, the fixed rows and
  // the least number of visible rows. With no panel, rows of 18, lines of 1, one fixed row and 5
  // visible rows it is 19 + 95 = 114.
  if (FHauteurMin == 0) {
    const int32_t fixes = FGrille->FixedRows() * (FGrille->DefaultRowHeight() + trait);
    FHauteurMin = p + fixes + (FGrille->DefaultRowHeight() + trait) * FNombreLignesVisiblesMin;
  }
  return std::max(b, FHauteurMin);
}

void TListeSelec::GetTailleNecessaire(int32_t& ALargeur, int32_t& AHauteur) {
  ALargeur = GetLargeurNecessaire();
  AHauteur = GetHauteurNecessaire();
}

// Setting 0 lets GetHauteurNecessaire work out a minimum again.
void TListeSelec::SetHauteurMin(int32_t AHauteur) {
  FHauteurMin = AHauteur;
  if (Height() < AHauteur) SetHeight(AHauteur);
}

// Turns the present height into a row count that then serves as both cap and minimum. Height 200,
// one fixed row, rows of 19 and lines of 1 give 180 / 20 = 9 rows. The result is never below 2,
// even in a very low frame.
int32_t TListeSelec::AdapterNombreLignesAHauteur() {
  const int32_t trait = FGrille->ListLineWidth();
  int32_t disponible = Height() - FGrille->FixedRows() * (FGrille->DefaultRowHeight() + trait);
  if (FListeChoix->AscenseurH().Visible()) disponible -= FListeChoix->GetHauteurAscenseurH() - 1;
  const int32_t n = std::max(2, disponible / std::max(1, FGrille->DefaultRowHeight() + trait));
  FNombreLignesHauteurMax = n;
  FNombreLignesVisiblesMin = n;
  return n;
}

// The combo box follows the label's new width, so it has to be moved after the text is set.
void TListeSelec::SetLibelleTri(StringView ACaption) {
  FLabelPar->SetCaption(ACaption);
  FComboBoxTri->SetLeft(FLabelPar->Left() + FLabelPar->Width() + AuDPI(3));
}

// The content hears before and after the change, and the provider does the sorting in between.
void TListeSelec::ComboBoxTriChange() {
  if (FContenu) FContenu->AvantChangementTri(*this);
  if (FFournisseurTri) FFournisseurTri(*this, FComboBoxTri->ItemIndex());
  if (FContenu) FContenu->ApresChangementTri(*this);
  // Rows are about to stand elsewhere, so coloured rows that live beside the checks would mark the
  // wrong ones.
  if (FAvecSelectionEtCoche && FGrille->NombreLignesSelectionnees() > 0) FGrille->SetLignesSelectionnees({});
  Rafraichir();
  if (FGrille->CanFocus()) FGrille->SetFocus();
}

void TListeSelec::SetChoixTri(const std::vector<String>& ATextes, int32_t AIndexSelectionne,
                              TypeFournisseurTri AFournisseur) {
  FFournisseurTri = std::move(AFournisseur);
  FComboBoxTri->Items().Clear();
  for (const String& texte : ATextes) FComboBoxTri->Items().Add(texte);
  // Without texts the index is ignored and the panel hidden; the size methods then count neither
  // its height nor its width.
  if (!ATextes.empty()) {
    FComboBoxTri->SetItemIndex(AIndexSelectionne);
    FComboBoxTri->SetWidth(FComboBoxTri->CalculerLargeurListe());
  }
  FPanelTri->SetVisible(!ATextes.empty());
}

// ---------------------------------------------------------------------------
// Columns

String TListeSelec::GetNomColonne(int32_t AColonne) const {
  // A column without a stored name gets one made from the class name and its number, so the same
  // column has the same name each time.
  const auto trouve = FNomsColonnes.find(AColonne);
  if (trouve != FNomsColonnes.end()) return trouve->second;
  return NomClasse() + u"_" + IntToStr(AColonne);
}

// Gives -1 for a name that is not among the stored ones; callers use it to recognise the check
// column and foreign names.
int32_t TListeSelec::GetColonneDeNom(StringView ANom) const {
  for (const auto& [colonne, nom] : FNomsColonnes)
    if (nom == ANom) return colonne;
  return -1;
}

// Place among the shown columns counted from 0, without the check column; -1 for a hidden or
// unknown column.
int32_t TListeSelec::GetIndiceAffichage(int32_t AColonne) const {
  const auto trouve = std::find(FColonnesAffichees.begin(), FColonnesAffichees.end(), AColonne);
  return trouve == FColonnesAffichees.end() ? -1 : static_cast<int32_t>(trouve - FColonnesAffichees.begin());
}

// With columns 4 and 7 shown beside checks, content column 7 has place 1 and grid column 2.
// GetColonneContenu goes the other way: grid column 2 gives 7, and grid column 0, the boxes, gives
// -1.
int32_t TListeSelec::GetColonneListe(int32_t AColonne) const {
  const int32_t indice = GetIndiceAffichage(AColonne);
  return indice < 0 ? -1 : indice + (AvecOption(cSelecAvecCheck) ? 1 : 0);
}

int32_t TListeSelec::GetColonneContenu(int32_t AColonneGrille) const {
  const int32_t indice = AColonneGrille - (AvecOption(cSelecAvecCheck) ? 1 : 0);
  if (indice < 0 || indice >= static_cast<int32_t>(FColonnesAffichees.size())) return -1;
  return FColonnesAffichees[static_cast<size_t>(indice)];
}

// Grid positions count the fixed rows: with two of them, content row 0 is grid row 2. The grid's
// selection uses another numbering, content row plus 1, whatever the number of fixed rows.
int32_t TListeSelec::GetLigneListe(int32_t ALigne) const { return ALigne + FGrille->FixedRows(); }
int32_t TListeSelec::GetLigneContenu(int32_t ALigneGrille) const { return ALigneGrille - FGrille->FixedRows(); }

bool TListeSelec::AvecColonneCoche() const {
  // The option alone is not enough: rebuilding the columns empties the grid, and the check column
  // is missing until AjouterColonneCoche puts it back.
  return AvecOption(cSelecAvecCheck) && FGrille->InfoColonneParNom(kNomColonneCoche) != nullptr;
}

int32_t TListeSelec::GetLargeurColonne(int32_t AColonne) const {
  const auto trouve = FLargeurs.find(AColonne);
  return trouve == FLargeurs.end() ? 0 : trouve->second;
}

void TListeSelec::SetLargeurColonne(int32_t AColonne, int32_t ALargeur, bool AEnPixels) {
  // Before the options are applied the call is ignored; the declared widths take effect then.
  if (!FConfiguree) return;
  int32_t largeur = ALargeur;
  // A width in 96 dpi units also becomes the requested one, to which the columns can be reset. A
  // width in pixels changes the present one only.
  if (!AEnPixels) {
    FLargeursDemandees[AColonne] = ALargeur;
    largeur = AuDPI(ALargeur);
  }
  FLargeurs[AColonne] = largeur;
  FGrille->SetLargeurColonne(GetNomColonne(AColonne), largeur);
}

// The margin exists on this list's own column type; on another type nothing is added. A hidden
// column measures 0.
int32_t TListeSelec::GetLargeurContenuColonne(int32_t AColonne) {
  const int32_t col = GetColonneListe(AColonne);
  if (col < 0) return 0;
  const int32_t largeur = FGrille->AjusterLargeurColonne(col, false);
  const auto* colonne = dynamic_cast<const TInfoColonneListeSelec*>(FGrille->GetInfoColonneAffichee(col));
  return largeur + (colonne != nullptr ? colonne->MargeLargeurMaxCol() : 0);
}

int32_t TListeSelec::GetLargeurTexte(StringView ATexte) { return FGrille->Canvas().TextWidth(ATexte); }

int32_t TListeSelec::GetLargeurDemandee(int32_t AColonne) const {
  const auto trouve = FLargeursDemandees.find(AColonne);
  return trouve == FLargeursDemandees.end() ? 0 : trouve->second;
}

// Sets the list's side of the columns only; RecreerColonnes brings the grid in line. A positive
// width is a share that grows with the list, a negative one is fixed. ADrapeaux returns which sort
// columns had to change, in the bits SurChangementTriGrille reads.
void TListeSelec::DefinirColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                                  const std::vector<int32_t>& AMasquees, const std::vector<String>& ANoms,
                                  int32_t& ADrapeaux) {
  FColonnes = AColonnes;
  FColonnesAffichees.clear();
  for (const int32_t c : AColonnes)
    if (!Contient(AMasquees, c)) FColonnesAffichees.push_back(c);
  FLargeursDemandees.clear();
  FLargeurs.clear();
  FNomsColonnes.clear();
  int32_t derniereProportionnelle = -1;
  for (size_t i = 0; i < AColonnes.size(); ++i) {
    const int32_t c = AColonnes[i];
    int32_t w = i < ALargeurs.size() ? ALargeurs[i] : 0;
    // Widths below the minimum are raised with their sign kept: with a minimum of 10, -5 becomes
    // -10. A width of 0 stays 0.
    if (w != 0 && std::abs(w) < FLargeurColonneMin) w = w < 0 ? -FLargeurColonneMin : FLargeurColonneMin;
    FLargeursDemandees[c] = w;
    // Scaled as an absolute value and given its sign back, so that fixed columns stay negative in
    // pixels too.
    FLargeurs[c] = w < 0 ? -AuDPI(-w) : AuDPI(w);
    FNomsColonnes[c] = i < ANoms.size() ? ANoms[i] : GetNomColonne(c);
    if (w > 0) derniereProportionnelle = c;
  }
  // If the columns do not reach the frame's least width, the last proportional one takes the rest:
  // 400 required and 350 needed adds 50 to it. This needs the widths stored above.
  const int32_t manque = Constraints().MinWidth() - GetLargeurNecessaire();
  if (manque > 0 && derniereProportionnelle >= 0) FLargeurs[derniereProportionnelle] += manque;
  ADrapeaux = 0;
  // A sort column that is no longer shown gives way to the first declared column.
  if (EstTriee() && GetIndiceAffichage(FColonneTri1) < 0 && !FColonnes.empty()) {
    FColonneTri1 = FColonnes[0];
    ADrapeaux |= 2;
    if (FColonneTri2 >= 0 && GetIndiceAffichage(FColonneTri2) < 0) {
      FColonneTri2 = FColonnes[0] != FColonneTri1 ? FColonnes[0] : FColonnes.size() > 1 ? FColonnes[1] : -1;
      ADrapeaux |= 4;
    }
  }
}

// Once the list is configured, the old layout is saved before its definitions are overwritten, and
// the stored layout for the new columns is read afterwards.
void TListeSelec::SetColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                              const std::vector<int32_t>& AMasquees, const std::vector<String>& ANoms) {
  if (FConfiguree) SauverColonnes();
  int32_t drapeaux = 0;
  DefinirColonnes(AColonnes, ALargeurs, AMasquees, ANoms, drapeaux);
  RecreerColonnes();
  if (FConfiguree) {
    // RecreerColonnes emptied the grid, and the check column went with the others.
    if (AvecOption(cSelecAvecCheck)) AjouterColonneCoche();
    Rafraichir();
    ChargerColonnes();
    // Sorted only now, when the new columns exist in the grid and the cursors can be set on them.
    if (EstTriee() && drapeaux != 0) SurChangementTriGrille(drapeaux);
  } else {
    SetWidth(GetLargeurNecessaire());
  }
}

// Rebuilds the grid's columns from the list's. Hidden columns are created too, so that a stored
// layout or the chooser can show them later.
void TListeSelec::RecreerColonnes() {
  // Removing and adding columns may move the sort cursors, which must not be taken for a choice by
  // the user.
  const TTriGrilleDetache detache(FTriGrilleDetache);
  // One repaint for all the columns (an open bracket is left to its owner).
  const bool crochet = !FGrille->MiseAJourEnCours();
  if (crochet) FGrille->DebutMiseAJour();
  try {
    FListeChoix->ViderColonnes();
    for (const int32_t c : FColonnes) {
      const String nom = GetNomColonne(c);
      FGrille->AjouterColonne(CreerColonne<TInfoColonneListeSelec>(this, nom, c, std::abs(GetLargeurDemandee(c)),
                                                                   StringView(), Contient(FColonnesEditables, c)));
      if (GetIndiceAffichage(c) < 0 || FColonnesMasquees.contains(c)) FGrille->SetColonneVisible(nom, false);
    }
    // The grid's order went with its columns.
    if (FConfiguree) AppliquerOrdreCreation();
  } catch (...) {
    // Without this an exception would leave the grid inside an update bracket that nobody closes.
    if (crochet) FGrille->FinMiseAJour();
    throw;
  }
  if (crochet) FGrille->FinMiseAJour();
  AfficherCurseursTri();
}

void TListeSelec::AjouterColonneCoche() {
  // Set even when the column is already there, since the number of fixed columns may have changed.
  FGrille->SetFixedCols(FNombreColonnesFixes + 1);
  if (FGrille->InfoColonneParNom(kNomColonneCoche) != nullptr) return;
  // Content column -1 marks the check column, the same value that clicks and hints use for it.
  FGrille->AjouterColonne(
      CreerColonne<TInfoColonneListeSelec>(this, kNomColonneCoche, -1, kLargeurColonneCoche, StringView(), true));
  // Places count from 1. The boxes come first and the content columns after them: columns 4 and 7
  // go to places 2 and 3.
  FGrille->DeplacerColonne(kNomColonneCoche, 1);
  int32_t position = 2;
  for (const int32_t c : FColonnes) FGrille->DeplacerColonne(GetNomColonne(c), position++);
}

// Shares the width left by the fixed columns among the proportional ones. AW is the whole list's
// width, or that of the columns alone with AColonnesSeules.
void TListeSelec::AjusterLargeurColonnes(int32_t AW, bool AColonnesSeules, int32_t AMinimum) {
  if (!FOptionsDefinies) return;
  const bool manuelles = AvecOption(cSelecAvecColonnesManuelles);
  // Manual columns weigh by their present width in pixels, so a layout set by hand keeps its
  // proportions. Otherwise the requested widths count: positive ones as bare weights, fixed ones
  // scaled to pixels.
  const auto largeur = [&](int32_t AColonne) {
    const int32_t w = manuelles ? GetLargeurColonne(AColonne) : GetLargeurDemandee(AColonne);
    return !manuelles && w < 0 ? -AuDPI(-w) : w;
  };
  int32_t p = 0, f = 0;
  // p adds up the weights of the proportional columns and f the pixels of the fixed ones.
  for (const int32_t c : FColonnesAffichees) {
    const int32_t w = largeur(c);
    if (w > 0) {
      p += w;
    } else {
      f += std::abs(w);
    }
  }
  const int32_t h = GetLargeurHorsColonnes();
  int32_t a = AColonnesSeules ? AW : AW - h;
  const int32_t m = std::max(AMinimum, Constraints().MinWidth());
  // The minimum applies to the whole list, so the part outside the columns is taken off. The space
  // is also never less than the fixed columns need, which keeps the remainder from going below 0.
  a = std::max(a, m - h);
  a = std::max(a, f);
  a -= f;
  // With fixed columns only there is nothing to share, and the division below would have no
  // divisor.
  if (p <= 0) return;
  int32_t donne = 0;
  int32_t derniere = -1;
  for (const int32_t c : FColonnesAffichees) {
    if (GetLargeurDemandee(c) <= 0) continue;
    // Three equal weights over 200 pixels give 67, 67 and 67, one too many; the third is cut to 66
    // so that the sum does not pass the space.
    int32_t s = ArrondiPair(static_cast<double>(a) * largeur(c) / p);
    // The sharing stops at the first column whose part would be under the minimum; it and the
    // later ones keep their present widths.
    if (s < FLargeurColonneMin) break;
    if (donne + s > a) s = a - donne;
    FGrille->SetLargeurColonne(GetNomColonne(c), s);
    FLargeurs[c] = s;
    donne += s;
    derniere = c;
  }
  // Rounding down leaves a remainder: three equal weights over 100 give 33 each, and the last one
  // served is recorded as 34.
  if (derniere >= 0 && donne != a) FLargeurs[derniere] += a - donne;
}

void TListeSelec::SetColonnesTri(int32_t AColonne1, int32_t AColonne2) {
  FColonneTri1 = AColonne1;
  FColonneTri2 = -1;
  int32_t k = 0;
  // A second sort column counts only behind a first one.
  if (AColonne1 >= 0) {
    k = 1;
    if (AColonne2 >= 0) {
      FColonneTri2 = AColonne2;
      k = 2;
    }
  }
  // The number of cursors comes first, because AfficherCurseursTri places only cursors that exist.
  FListeChoix->SetNombreTris(k);
  AfficherCurseursTri();
  if (FContenu != nullptr) {
    // Sorting comes before refilling, so that the rows are read in their new order.
    if (EstTriee()) FContenu->Trier(this, FColonneTri1, FColonneTri2);
    if (FConfiguree) Actualiser(true);
  }
}

// Puts the grid's cursors on the list's sort columns. The guard keeps this from being reported as
// a new sort, and a hidden column gets no cursor.
void TListeSelec::AfficherCurseursTri() {
  const TTriGrilleDetache detache(FTriGrilleDetache);
  if (FColonneTri1 >= 0 && GetIndiceAffichage(FColonneTri1) >= 0 && FListeChoix->NombreTris() >= 1)
    FListeChoix->GetCurseurTri(1).SetNomColonne(GetNomColonne(FColonneTri1));
  if (FColonneTri2 >= 0 && GetIndiceAffichage(FColonneTri2) >= 0 && FListeChoix->NombreTris() >= 2)
    FListeChoix->GetCurseurTri(2).SetNomColonne(GetNomColonne(FColonneTri2));
}

void TListeSelec::SurChangementTriGrille(int32_t ADrapeaux) {
  for (int32_t i = 1; i <= 2; ++i) {
    // Bit 1 << i belongs to cursor i: the value 4 skips the first cursor and reads the second.
    if ((ADrapeaux & (1 << i)) == 0 || FListeChoix->NombreTris() < i) continue;
    const int32_t c = GetColonneDeNom(FListeChoix->GetCurseurTri(i).GetNomColonne());
    int32_t& tri = i == 1 ? FColonneTri1 : FColonneTri2;
    // A cursor on no content column goes back to the sort column it had (AfficherCurseursTri).
    if (c >= 0 && FColonnesNonTriables.contains(c)) {
      // A cursor dropped on a column that cannot be sorted goes to the first shown column.
      if (!FColonnesAffichees.empty()) tri = FColonnesAffichees[0];
    } else if (c >= 0) {
      tri = c;
    }
  }
  AfficherCurseursTri();
  if (FContenu != nullptr) {
    // The layout is saved after the sort has been taken over, and the refill shows the rows in the
    // new order.
    FContenu->Trier(this, FColonneTri1, FColonneTri2);
    SauverColonnes();
    Actualiser(true);
  }
}

// Grid column of the first shown column that has a total: with 4, 7 and 9 shown, a total on 9 and
// checks, it is 2 + 1 = 3. If no total column is shown, only the check column is counted.
int32_t TListeSelec::GetDecalageColonnes() const {
  if (FNombreLignesTotal <= 0) return 0;
  const int32_t coche = AvecOption(cSelecAvecCheck) ? 1 : 0;
  for (size_t i = 0; i < FColonnesAffichees.size(); ++i)
    if (FColonnesTotal.contains(FColonnesAffichees[i])) return static_cast<int32_t>(i) + coche;
  return coche;
}

// Saving and loading both pass this value, so a stored layout is read with the same parts it was
// written with as long as the options are the same.
uint32_t TListeSelec::GetOptionsPersistance() const {
  uint32_t options = 0;
  if (FAvecBoutonCle) {
    options |= 1 | 4;
  } else if (FGrille->Options().Contient(goColMoving)) {
    options |= 1;
  }
  if (FGrille->Options().Contient(goColSizing)) options |= 2;
  if (EstTriee()) options |= 32;
  if (!FColonnesCumul.empty()) options |= 64 | 128;
  return options;
}

void TListeSelec::SetPersistanceColonnes(Ref<IPersistanceColonnes> APersistance, bool AAvecBoutonCle, StringView AHint,
                                         bool AOptionChoix) {
  FPersistanceColonnes = std::move(APersistance);
  if (AAvecBoutonCle) SetBoutonCle(nullptr, AHint, AOptionChoix);
}

void TListeSelec::SauverColonnes() {
  if (!FPersistanceColonnes) return;
  // These columns are hidden by the list although the user chose to show them. They are made
  // visible for the time of the saving, so that the stored layout keeps the user's choice, and are
  // hidden again afterwards.
  for (const int32_t c : FColonnesMasqueesSauvegarde) FGrille->SetColonneVisible(GetNomColonne(c), true);
  FListeChoix->SauverColonnes(*FPersistanceColonnes, GetOptionsPersistance());
  for (const int32_t c : FColonnesMasqueesSauvegarde) FGrille->SetColonneVisible(GetNomColonne(c), false);
}

// True only if a stored layout was applied; AppliquerOptions then leaves the declared widths
// aside.
bool TListeSelec::ChargerColonnes() {
  if (!FPersistanceColonnes) return false;
  bool charge = false;
  try {
    charge = FListeChoix->ChargerColonnes(*FPersistanceColonnes, GetOptionsPersistance());
  } catch (const Exception&) {
    // A damaged stored layout never stops the list from opening: the declared columns stay.
    RecreerColonnes();
    if (AvecOption(cSelecAvecCheck)) AjouterColonneCoche();
    return false;
  }
  // The grid's order, visibility and (for manual columns) widths become the list's.
  if (charge) RelireColonnesGrille(AvecOption(cSelecAvecColonnesManuelles));
  // The content sorts on the present sort columns before the cursors are placed on them.
  if (EstTriee() && FContenu != nullptr) FContenu->Trier(nullptr, FColonneTri1, FColonneTri2);
  AfficherCurseursTri();
  return charge;
}

// Lets the user choose order, visibility and grouping in a dialog, then rebuilds the list's
// columns from the answer. False means no dialog or no content, or that the user left it without
// accepting, and nothing has changed.
bool TListeSelec::ChoisirColonnes() {
  // The chooser is registered by the windows at start; without one the list stays as it is.
  const Ref<IInstanciateurFicheChoixColonne> instanciateur = InstanciateurFicheChoixColonne();
  if (!instanciateur || FContenu == nullptr) return false;
  std::vector<String> cumulables;
  for (const int32_t c : FColonnesCumul) cumulables.push_back(GetNomColonne(c));
  std::vector<TypeDescriptifColonne> descriptifs;
  for (size_t i = 0; i < FColonnes.size(); ++i) {
    const int32_t c = FColonnes[i];
    TypeOptionsAffichageTitre options = TypeOptionsAffichageTitre::Create();
    FContenu->GetOptionsAffichageTitre(*this, -1, c, options);
    TypeDescriptifColonne d;
    d.Nom = GetNomColonne(c);
    // The content may give a longer title meant for this dialog; if it is empty the column's
    // normal title is used.
    d.LibelleLong =
        !options.FTitreColBtnCle.empty() ? options.FTitreColBtnCle : FContenu->GetTitreColonne(*this, c, -1);
    d.Hint = FContenu->GetHintTitre(*this, c, -1);
    // A column hidden by the list but chosen by the user is still ticked in the dialog.
    d.Visible = FGrille->ColonneAffichee(d.Nom) || FColonnesMasqueesSauvegarde.contains(c);
    d.ToujoursVisible = FColonnesToujoursVisibles.contains(c);
    // A column can be moved only with manual columns and behind the fixed ones: with one fixed
    // column, index 0 is fixed and index 1 is free.
    d.Fixe = !(AvecOption(cSelecAvecColonnesManuelles) && static_cast<int32_t>(i) >= FNombreColonnesFixes);
    d.Rang = static_cast<int32_t>(i);
    TypePlacementImageTitre placement;
    TGraphic* image = FContenu->GetImageTitre(*this, c, -1, placement);
    d.LibelleCourt = FContenu->GetTitreCourtColonne(*this, c, -1);
    // An empty short title is replaced by the long one, unless an image already identifies the
    // column.
    if (d.LibelleCourt.empty() && image == nullptr) d.LibelleCourt = d.LibelleLong;
    d.Cachee = FColonnesMasquees.contains(c);
    d.Cumulable = std::find(cumulables.begin(), cumulables.end(), d.Nom) != cumulables.end();
    d.InfoPiktFont = FContenu->GetInfoCharTitre(*this, c, -1);
    descriptifs.push_back(std::move(d));
  }
  TForm* forme = nullptr;
  // Climbs the parents to the nearest form; without one the dialog is created with a null form.
  for (TWinControl* p = Parent(); p != nullptr && forme == nullptr; p = p->Parent()) forme = dynamic_cast<TForm*>(p);
  const Ref<IFicheCPChoixColonne> fiche = FColonnesDynamiques.empty()
                                              ? instanciateur->Creer(forme)
                                              : instanciateur->CreerDynamique(forme, FColonnesDynamiques);
  if (!fiche) return false;
  fiche->ConstruireAffichage(descriptifs, static_cast<int32_t>(cumulables.size()), RS_PersonnalisationListe,
                             FOptionsChoixColonnes.ZeroNiveauPermis, FListeChoix->GetCumul(),
                             FOptionsChoixColonnes.NombreNiveauxMax, FOptionChoixColonnes);
  if (fiche->ShowModal() != 1) return false;
  std::vector<std::pair<String, bool>> paires;
  fiche->GetColonnesAffichees(paires);
  if (!FColonnesCumul.empty()) {
    const int32_t n = fiche->GetNombreCumuls();
    FListeChoix->SetCumul(n);
    // One level more than the number of groups, but at least 2: no group gives 2, three groups
    // give 4.
    FNombreNiveaux = std::max(2, n + 1);
  }
  // The new order and visibility, the hidden columns behind the shown ones; the first shown columns,
  // as many as the grid groups on, are the grouping ones.
  const TTriGrilleDetache detache(FTriGrilleDetache);
  FColonnes.clear();
  FColonnesAffichees.clear();
  FColonnesMasqueesSauvegarde.clear();
  std::vector<int32_t> groupes;
  const auto nombreGroupes = static_cast<size_t>(std::max(0, FListeChoix->GetCumul()));
  // Place 1 belongs to the check column if there is one.
  int32_t position = AvecColonneCoche() ? 2 : 1;
  for (const auto& [nom, affichee] : paires) {
    // An unknown name may be a column to be generated now; if no helper knows it either, the pair
    // is passed over.
    if (GetColonneDeNom(nom) < 0) AjouterColonneGeneree(nom);
    const int32_t c = GetColonneDeNom(nom);
    if (c < 0) continue;
    FColonnes.push_back(c);
    const bool masquee = FColonnesMasquees.contains(c);
    // Chosen by the user but hidden by the list: remembered for SauverColonnes, not shown.
    if (affichee && masquee) FColonnesMasqueesSauvegarde.insert(c);
    if (affichee && !masquee) {
      FColonnesAffichees.push_back(c);
      // Tested after the column has been added, so with 2 groups the first and second shown
      // columns qualify.
      if (FColonnesAffichees.size() <= nombreGroupes) groupes.push_back(c);
    }
    // A column hidden by the list takes up no place, so the following ones close up.
    if (!masquee) FGrille->DeplacerColonne(nom, position++);
    FGrille->SetColonneVisible(nom, affichee && !masquee);
  }
  // A generated column the choice no longer names goes altogether (a declared column the chooser
  // left out stays).
  std::vector<int32_t> retirees;
  // The names are collected first, because RetirerColonne erases from the very map this loop goes
  // through.
  for (const auto& entree : FNomsColonnes) {
    const String& nom = entree.second;
    const bool nommee = std::any_of(paires.begin(), paires.end(),
                                    [&nom](const std::pair<String, bool>& APaire) { return APaire.first == nom; });
    if (!nommee && EstColonneGeneree(nom)) retirees.push_back(entree.first);
  }
  for (const int32_t c : retirees) RetirerColonne(c);
  // The sort columns are checked against the final columns, after the removals.
  ReplacerCurseursApresChoix();
  // At least one column stays free to scroll: 5 fixed columns with 3 shown become 2, plus one for
  // the boxes.
  if (FNombreColonnesFixes > 0)
    FGrille->SetFixedCols(std::min(FNombreColonnesFixes, static_cast<int32_t>(FColonnesAffichees.size()) - 1) +
                          (AvecColonneCoche() ? 1 : 0));
  AppliquerLignesTotal();
  if (FSurColonnesAffichees) FSurColonnesAffichees(*this, groupes);
  if (FSurColonnesModifiees) FSurColonnesModifiees(*this);
  // Saved after the sort columns and fixed columns are settled, so the stored layout is the one
  // shown.
  SauverColonnes();
  Rafraichir();
  return true;
}

// Moves each sort cursor whose column was hidden, removed or barred from sorting to the next one
// that can be sorted.
void TListeSelec::ReplacerCurseursApresChoix() {
  if (!EstTriee() || FColonnesAffichees.empty()) return;
  const int32_t avant1 = FColonneTri1, avant2 = FColonneTri2;
  const size_t n = FColonnes.size();
  // A column that is no longer in the list counts as first, so the search then starts from the
  // beginning.
  const auto rang = [this](int32_t AColonne) {
    const auto trouve = std::find(FColonnes.begin(), FColonnes.end(), AColonne);
    return trouve == FColonnes.end() ? size_t{0} : static_cast<size_t>(trouve - FColonnes.begin());
  };
  for (int32_t i = 1; i <= std::min(2, FListeChoix->NombreTris()); ++i) {
    int32_t& tri = i == 1 ? FColonneTri1 : FColonneTri2;
    // The column of the other cursor is skipped, so both never settle on the same one here.
    const int32_t autre = i == 1 ? FColonneTri2 : FColonneTri1;
    const String nom = FListeChoix->GetColonneTri(i);
    // A cursor on the check column starts from the first shown column (the second for cursor 2).
    const size_t debut = nom == kNomColonneCoche
                             ? rang(FColonnesAffichees[i == 2 && FColonnesAffichees.size() >= 2 ? 1 : 0])
                             : rang(GetColonneDeNom(nom) >= 0 ? GetColonneDeNom(nom) : tri);
    // From there through the columns in their order, the shown ones only; past the last, from the
    // first, so that a cursor whose column went last still finds one.
    for (size_t k = 0; k < n; ++k) {
      // The search wraps round: with 4 columns and a start at 3, the order is 3, 0, 1, 2. If none
      // is allowed the sort column stays as it was.
      const int32_t c = FColonnes[(debut + k) % n];
      if (GetIndiceAffichage(c) < 0 || c == autre || FColonnesMasqueesSauvegarde.contains(c)) continue;
      bool permis = true;
      ListeChoixSurAutoriserTri(TPoint{}, GetNomColonne(c), permis);
      if (permis) {
        tri = c;
        break;
      }
    }
  }
  AfficherCurseursTri();
  // The content sorts again only if one of the two columns really changed.
  if ((FColonneTri1 != avant1 || FColonneTri2 != avant2) && FContenu != nullptr)
    FContenu->Trier(this, FColonneTri1, FColonneTri2);
}

void TListeSelec::AjouterColonneGeneree(const String& ANom) {
  constexpr int32_t kLargeurColonneGeneree = 50;
  for (const Ref<IUtilitaireAffichageColonneDynamique>& utilitaire : FColonnesDynamiques) {
    // The helpers are asked in turn, and the first to give a free content column creates it. If
    // none does, nothing is added and the caller finds the name still unknown.
    const int32_t c = utilitaire->GetColonneContenu(ANom);
    // A content column already shown under another name is not taken twice.
    if (c < 0 || FNomsColonnes.contains(c)) continue;
    FNomsColonnes[c] = ANom;
    FLargeursDemandees[c] = kLargeurColonneGeneree;
    FLargeurs[c] = kLargeurColonneGeneree;
    FGrille->AjouterColonne(CreerColonne<TInfoColonneListeSelec>(this, ANom, c, kLargeurColonneGeneree, StringView(),
                                                                 Contient(FColonnesEditables, c)));
    // Created hidden: ChoisirColonnes gives it its place and visibility right afterwards.
    FGrille->SetColonneVisible(ANom, false);
    return;
  }
}

// Decided by name: a column counts as generated as soon as one helper can resolve it.
bool TListeSelec::EstColonneGeneree(const String& ANom) {
  return std::any_of(FColonnesDynamiques.begin(), FColonnesDynamiques.end(),
                     [&ANom](const Ref<IUtilitaireAffichageColonneDynamique>& AUtilitaire) {
                       return AUtilitaire->GetColonneContenu(ANom) >= 0;
                     });
}

void TListeSelec::RetirerColonne(int32_t AColonne) {
  // The stored name is needed to remove the column from the grid, which is why FNomsColonnes is
  // erased last.
  FListeChoix->SupprimerColonne(FNomsColonnes[AColonne]);
  FLargeursDemandees.erase(AColonne);
  FLargeurs.erase(AColonne);
  std::erase(FColonnesAffichees, AColonne);
  FColonnesMasquees.erase(AColonne);
  FColonnesMasqueesSauvegarde.erase(AColonne);
  FColonnesToujoursVisibles.erase(AColonne);
  FColonnesNonTriables.erase(AColonne);
  FColonnesTotal.erase(AColonne);
  std::erase(FColonnes, AColonne);
  FNomsColonnes.erase(AColonne);
}

bool TListeSelec::ListeChoixActionPersoColonne(TKBCustomSkinListe::TypeActionPersoColonne AAction) {
  // True leaves the action to the panel; false says that the list has done it.
  if (!AvecOption(cSelecAvecColonnesManuelles) || AAction != TKBCustomSkinListe::pcParDefaut) return true;
  // Back to the requested widths, scaled with their sign kept. Hidden columns are reset in the
  // list as well, so they have the right width when shown again.
  for (auto& [colonne, largeur] : FLargeurs) {
    const int32_t demandee = GetLargeurDemandee(colonne);
    largeur = demandee < 0 ? -AuDPI(-demandee) : AuDPI(demandee);
    if (GetIndiceAffichage(colonne) >= 0) FGrille->SetLargeurColonne(GetNomColonne(colonne), std::abs(largeur));
  }
  return false;
}

void TListeSelec::SetColonnesEditables(const std::vector<int32_t>& AEditables, const std::vector<int32_t>& ACreation) {
  FColonnesEditables = AEditables;
  FColonnesCreation = ACreation;
  // Columns made before this call take it too.
  for (const std::vector<int32_t>* colonnes : {&AEditables, &ACreation})
    for (const int32_t c : *colonnes)
      if (TAbstractInfoColonne* colonne = FGrille->InfoColonneParNom(GetNomColonne(c))) colonne->FEditable = true;
  // Earlier calls need no order here, since AppliquerOptions sets it.
  if (FConfiguree) AppliquerOrdreCreation();
}

void TListeSelec::AppliquerOrdreCreation() {
  if (FColonnesCreation.empty()) return;
  // Creation columns 4 and 7 become steps 1 and 2, and step 3 is the empty one that ends the row.
  // A column the grid does not have takes no step, so the numbering has no gap.
  int32_t etape = 1;
  for (const int32_t c : FColonnesCreation)
    if (const TAbstractInfoColonne* colonne = FGrille->InfoColonneParNom(GetNomColonne(c)))
      FGrille->SetOrdreEditionCreation(colonne->Numero, etape++);
  // The next step names no column: the round ends there, and a list that creates row after row
  // starts its next row.
  FGrille->SetOrdreEditionCreation(0, etape);
}

// The list's own conditions come first; the content is asked about the single cell only when the
// column is editable and editing is switched on.
bool TListeSelec::EstCelluleEditable(int32_t AColonne, int32_t ALigne) {
  if (!Enabled() || AvecOption(cSelecLectureSeule) || !Contient(FColonnesEditables, AColonne) || FContenu == nullptr ||
      !(AvecOption(cSelecEditableDoubleClic) || AvecOption(cSelecEditableCrayon)))
    return false;
  return !FContenu->EstLectureSeule(*this, AColonne, ALigne);
}

void TListeSelec::SetColonnesTotal(const std::vector<int32_t>& AColonnes, int32_t ANombreLignes) {
  // Kept as a set, so a column named twice counts once.
  FColonnesTotal = std::set<int32_t>(AColonnes.begin(), AColonnes.end());
  FNombreLignesTotal = ANombreLignes;
  AppliquerLignesTotal();
}

void TListeSelec::ApresDessinTitre(TypeLigneTitre ALigneTitre, int32_t AColonne, TCanvas& ACanvas, const TRect& ARect) {
  if (FContenu != nullptr) FContenu->ApresDessinTitre(*this, ALigneTitre, AColonne, ACanvas, ARect);
}

void TListeSelec::OublierZonesClic() {
  // The zones are controls held by the grid, so they are removed there before their pointers are
  // forgotten.
  for (const auto& [cellule, zone] : FZonesClic) FGrille->SupprimerControle(zone);
  FZonesClic.clear();
}

void TListeSelec::DessinerFormeCoche(const TRect& ARect, TypeEtatCoche AEtat, bool APetite, bool AInactive,
                                     bool ATitre) {
  // The small form exists for cells only; in a title APetite has no effect.
  const TypeCocheSelec forme = FormeCoche(AEtat, AInactive);
  if (ATitre)
    FGrille->DrawStdCocheTitle(ARect, forme);
  else
    FGrille->DrawStdCoche(ARect, forme, APetite);
}

// Pseudo states look like the real ones: the user sees a check or a mixed box either way. An
// unknown state draws no box.
TypeCocheSelec TListeSelec::FormeCoche(TypeEtatCoche AEtat, bool AInactive) {
  switch (AEtat) {
    case cEtatDecoche: return AInactive ? csCocheVideInactiveAvecCadre : csCocheVideAvecCadre;
    case cEtatCoche:
    case cEtatPseudoCoche: return AInactive ? csCocheVerteInactiveAvecCadre : csCocheVerteAvecCadre;
    case cEtatMixte:
    case cEtatPseudoMixte: return AInactive ? csCocheGriseInactiveAvecCadre : csCocheGriseAvecCadre;
    default: return csPasDeCoche;
  }
}

// ---------------------------------------------------------------------------
// Manual columns

void TListeSelec::ListeChoixSurAutoriserTri(const TPoint& APoint, StringView ANomColonne, bool& AAutorise) {
  // The check column gives -1 here, so it is recognised by its name in the next test.
  const int32_t c = GetColonneDeNom(ANomColonne);
  if ((AvecOption(cSelecAvecCheck) && ANomColonne == kNomColonneCoche) || FColonnesNonTriables.contains(c)) {
    AAutorise = false;
  } else if (AAutorise && FContenu != nullptr) {
    // The content is asked only while sorting is still allowed, so a refusal made earlier is not
    // lifted.
    AAutorise = FContenu->PeutTrier(*this, c, APoint);
  }
}

bool TListeSelec::ListeChoixSurAutoriserDeplacementColonne(int32_t ADe, int32_t AVers) {
  bool permis = !(AvecOption(cSelecAvecCheck) && (ADe <= 0 || AVers <= 0));
  if (!FColonnesCumul.empty()) {
    // The grouping columns stand in front, at places 0 to g - 1.
    const int32_t g = FListeChoix->GetCumul();
    if (!Contient(FColonnesCumul, GetColonneContenu(ADe))) {
      permis = AVers >= g;
    } else if (ADe < g && g <= AVers) {
      // A grouping column moved out lets the next one slide in. With g = 2 and order A B C D,
      // moving A to place 3 gives B C D A, and C becomes a group, so the column at place 2 must be
      // one that can be grouped.
      permis = Contient(FColonnesCumul, GetColonneContenu(g));
    }
  }
  return permis;
}

void TListeSelec::SurDeplacementColonne(int32_t ADe, int32_t AVers) {
  if (ADe == AVers) return;
  // Only the order changed, so the widths the list knows are kept.
  RelireColonnesGrille(false);
  if (FSurColonnesAffichees) {
    const auto groupes = static_cast<size_t>(std::max(0, FListeChoix->GetCumul()));
    // The grouping columns are the first shown ones, as many as the grid groups on; the number is
    // limited because fewer may be shown.
    FSurColonnesAffichees(
        *this, std::vector<int32_t>(FColonnesAffichees.begin(),
                                    FColonnesAffichees.begin() +
                                        static_cast<std::ptrdiff_t>(std::min(groupes, FColonnesAffichees.size()))));
  }
  // The same fitting as after a resize, under the same conditions.
  DoPostResize();
  AfficherCurseursTri();
  if (FSurColonnesModifiees) FSurColonnesModifiees(*this);
  SauverColonnes();
}

bool TListeSelec::PeutRedimensionnerColonne(int32_t AColonneGrille) const {
  const int32_t c = GetColonneContenu(AColonneGrille);
  // A negative requested width marks a fixed column, which the user cannot drag. The check column,
  // without a content number, is left to the grid's own decision.
  return c < 0 || GetLargeurDemandee(c) >= 0;
}

// Takes the widths over from the grid after a drag and lets the last column make up for it, so
// that the total stays as it was.
void TListeSelec::SurRedimensionnementColonne() {
  // Setting the last column's width below can report a change again; the flag ends that nested
  // call.
  if (FDansRedimensionnement || FColonnesAffichees.empty()) return;
  FDansRedimensionnement = true;
  struct TRattacher {
    bool& Drapeau;
    ~TRattacher() { Drapeau = false; }
  } rattacher{FDansRedimensionnement};
  const int32_t derniere = FColonnesAffichees.back();
  // Added up from the list's widths before they are read again: this is the total from before the
  // drag.
  int32_t total = 0;
  for (const int32_t c : FColonnesAffichees) total += std::abs(GetLargeurColonne(c));
  const auto relire = [this](int32_t AColonne) {
    const int32_t w = FGrille->GetLargeurColonne(GetNomColonne(AColonne));
    int32_t& largeur = FLargeurs[AColonne];
    // The sign says fixed or proportional and must survive; a width of 0 is left at 0.
    if (largeur != 0) largeur = largeur < 0 ? -w : w;
  };
  int32_t autres = 0;
  for (const int32_t c : FColonnesAffichees) {
    relire(c);
    if (c != derniere) autres += std::abs(GetLargeurColonne(c));
  }
  // With free widths the total may change, so the last column does not compensate.
  if (AvecOption(cSansAjusterLargeurAuto)) {
    relire(derniere);
    Rafraichir();
  } else if (total - autres < std::min(kLargeurDerniereColonneMin, std::abs(GetLargeurColonne(derniere)))) {
    // Widths of 100, 100 and 100 with the first dragged to 290 leave 300 - 390 = -90 for the last.
    // It is held at the minimum of 20 and the total grows to 410.
    FGrille->SetLargeurColonne(GetNomColonne(derniere), kLargeurDerniereColonneMin);
    relire(derniere);
    Rafraichir();
  } else {
    // The normal case: of three columns of 100 the first is dragged to 130, the others add up to
    // 230 and the last becomes 70.
    FGrille->SetLargeurColonne(GetNomColonne(derniere), total - autres);
    relire(derniere);
  }
  if (FSurColonnesModifiees) FSurColonnesModifiees(*this);
  SauverColonnes();
}

// Makes the grid's order and visibility the list's own, after a stored layout was loaded or a
// column was moved. With AAvecLargeurs the widths follow.
void TListeSelec::RelireColonnesGrille(bool AAvecLargeurs) {
  FColonnes.clear();
  FColonnesAffichees.clear();
  // Starts with the columns hidden by the list and drops those the grid does not show. What
  // remains is what the user wants visible although the list hides it.
  FColonnesMasqueesSauvegarde = FColonnesMasquees;
  const bool coche = AvecColonneCoche();
  // A stored layout may have put the boxes elsewhere; they have to be first for the column
  // arithmetic to hold.
  if (coche) FGrille->DeplacerColonne(kNomColonneCoche, 1);
  // Counted on the requested widths, because FColonnes has just been emptied.
  const int32_t n = static_cast<int32_t>(FLargeursDemandees.size());
  for (int32_t i = 0; i < n; ++i) {
    TAbstractInfoColonne* info = FGrille->GetInfoColonneOrdonnee(i + (coche ? 1 : 0));
    if (info == nullptr || info->Nom.empty()) continue;
    const int32_t c = GetColonneDeNom(info->Nom);
    if (c < 0) continue;
    FColonnes.push_back(c);
    if (!FGrille->ColonneAffichee(info->Nom)) {
      FColonnesMasqueesSauvegarde.erase(c);
      continue;
    }
    if (FColonnesMasquees.contains(c)) {
      // The layout shows a column the list keeps hidden: it is hidden again but remains in the set
      // for saving.
      FGrille->SetColonneVisible(info->Nom, false);
      continue;
    }
    FColonnesAffichees.push_back(c);
    if (AAvecLargeurs) {
      const int32_t w = FGrille->GetLargeurColonne(info->Nom);
      // The grid knows positive widths only, so the sign of a fixed column is put back.
      FLargeurs[c] = GetLargeurColonne(c) < 0 ? -w : w;
    }
  }
  // As after the chooser, at least one shown column stays free to scroll.
  if (FNombreColonnesFixes > 0)
    FGrille->SetFixedCols(std::min(FNombreColonnesFixes, static_cast<int32_t>(FColonnesAffichees.size()) - 1) +
                          (coche ? 1 : 0));
  AppliquerLignesTotal();
}

void TListeSelec::AppliquerLignesTotal() {
  if (FNombreLignesTotal <= 0) return;
  bool totalAffiche = false;
  // Total rows take up space at the bottom only while a column with a total is shown.
  for (const int32_t c : FColonnesAffichees) totalAffiche = totalAffiche || FColonnesTotal.contains(c);
  FListeChoix->SetNombreLignesFixesBas(totalAffiche ? FNombreLignesTotal : 0);
  FListeChoix->SetDecalageColonnes(GetDecalageColonnes());
}

bool TListeSelec::ListeChoixCalcColWidth(int32_t AColonneGrille) {
  const int32_t c = GetColonneContenu(AColonneGrille);
  // The check column has no content number and may be fitted without asking.
  return c < 0 || FContenu == nullptr || FContenu->PeutAjusterLargeurColonne(c);
}

// ---------------------------------------------------------------------------
// Merged cells and row heights

TRect TListeSelec::GetRectLigne(int32_t ALigne) {
  // Spans the content columns, leaving out the boxes if there are any. The last column is never
  // before the first, so an empty grid still gives a valid range.
  const int32_t ligne = GetLigneListe(ALigne);
  const int32_t premiere = AvecColonneCoche() ? 1 : 0;
  const int32_t derniere = std::max(premiere, FGrille->ColCount() - 1);
  return FGrille->BoxRect(premiere, ligne, derniere, ligne, false);
}

TRect TListeSelec::GetRectCelluleContenu(int32_t ALigne, int32_t AColonne) {
  const int32_t col = GetColonneListe(AColonne);
  // A hidden column has no cell, hence an empty rectangle.
  if (col < 0) return {};
  return FGrille->CellRect(col, GetLigneListe(ALigne), false);
}

// Gathers the wanted columns that stand side by side on screen. With 1, 2, 3 and 4 shown and 1, 2
// and 4 wanted there are two runs, 1 to 2 and 4. A hidden column between two wanted ones does not
// part them.
std::vector<TListeSelec::TRectColonnes> TListeSelec::GetRectsColonnes(const std::vector<int32_t>& AColonnes,
                                                                      int32_t APremiere, int32_t ADerniere) {
  std::vector<TRectColonnes> runs;
  const int32_t haut = GetLigneListe(APremiere), bas = GetLigneListe(ADerniere);
  int32_t debut = -1;
  const auto fermer = [&](int32_t AFin) {
    if (debut < 0) return;
    runs.push_back({FGrille->BoxRect(debut, haut, AFin, bas, false), GetColonneContenu(debut)});
    debut = -1;
  };
  const int32_t decalage = AvecOption(cSelecAvecCheck) ? 1 : 0;
  for (size_t i = 0; i < FColonnesAffichees.size(); ++i) {
    const int32_t col = static_cast<int32_t>(i) + decalage;
    if (Contient(AColonnes, FColonnesAffichees[i])) {
      if (debut < 0) debut = col;
    } else {
      fermer(col - 1);
    }
  }
  // Closes a run that reaches the last shown column, which the loop leaves open.
  fermer(static_cast<int32_t>(FColonnesAffichees.size()) - 1 + decalage);
  return runs;
}

// Width of the merged run holding AColonne, with the lines between its columns: three columns of
// 50 with lines of 1 give 152. AColonne becomes the first column of the run. A hidden column or
// one outside the merge gives 0.
int32_t TListeSelec::GetLargeurFusion(const std::vector<int32_t>& AColonnes, int32_t& AColonne) {
  if (!Contient(AColonnes, AColonne) || GetIndiceAffichage(AColonne) < 0) return 0;
  TypeOptionsAffichageCellule options;
  options.ColsContenuAFusionner = AColonnes;
  const int32_t nombre = GetEtendueFusion(AColonne, options);
  const int32_t debut = GetIndiceAffichage(AColonne);
  int32_t largeur = (nombre - 1) * FGrille->ListLineWidth();
  for (int32_t i = debut; i < debut + nombre; ++i)
    largeur += std::abs(GetLargeurColonne(FColonnesAffichees[static_cast<size_t>(i)]));
  return largeur;
}

// Widens a cell's rectangle to its merged area, using the rectangle's left edge to find the run it
// lies in. False means that it lies in none. AColonne becomes the first column of the area.
bool TListeSelec::GetRectFusion(int32_t ALigne, TRect& ARect, int32_t& AColonne,
                                const TypeOptionsAffichageCellule& AOptions, bool ADecaler) {
  bool dessine = true;
  if (AOptions.FusionLigneEntiere) {
    ARect = GetRectLigne(ALigne);
    if (!FColonnesAffichees.empty()) AColonne = FColonnesAffichees.front();
  } else if (!AOptions.ColsContenuAFusionner.empty()) {
    dessine = false;
    for (const TRectColonnes& run : GetRectsColonnes(AOptions.ColsContenuAFusionner, ALigne, ALigne)) {
      // The run's left edge may be moved in by one pixel; it then also serves as the lower limit
      // for the match.
      const int32_t gauche = run.Rect.Left + (ADecaler ? 1 : 0);
      if (ARect.Left < gauche || ARect.Left > run.Rect.Right) continue;
      ARect.Left = gauche;
      ARect.Right = run.Rect.Right;
      AColonne = run.Colonne;
      dessine = true;
    }
  }
  // Equal row bounds mean that no rows are merged. Otherwise top and bottom are taken from the
  // span, and the horizontal edges found above stay.
  const int32_t premiere = AOptions.RowsViewAFusionner[0], derniere = AOptions.RowsViewAFusionner[1];
  if (premiere != derniere) {
    const int32_t col = std::max(0, GetColonneListe(AColonne));
    const TRect span = FGrille->BoxRect(col, GetLigneListe(premiere), col, GetLigneListe(derniere), false);
    ARect.Top = span.Top;
    ARect.Bottom = span.Bottom;
  }
  return dessine;
}

// Number of shown columns the merged cell covers, with AColonne moved to the first of them. With 1
// to 5 shown, 2, 3 and 5 merged and 3 asked for, the result is 2 and AColonne becomes 2.
int32_t TListeSelec::GetEtendueFusion(int32_t& AColonne, const TypeOptionsAffichageCellule& AOptions) const {
  if (AOptions.FusionLigneEntiere) {
    if (FColonnesAffichees.empty()) return 1;
    AColonne = FColonnesAffichees.front();
    return static_cast<int32_t>(FColonnesAffichees.size());
  }
  const int32_t indice = GetIndiceAffichage(AColonne);
  if (AOptions.ColsContenuAFusionner.empty() || indice < 0) return 1;
  // The run of merged columns around the column's place.
  const auto fusionnee = [&](int32_t AIndice) {
    return Contient(AOptions.ColsContenuAFusionner, FColonnesAffichees[static_cast<size_t>(AIndice)]);
  };
  // A column that is not part of the merge stands alone, even if its neighbours are merged.
  if (!fusionnee(indice)) return 1;
  int32_t debut = indice, fin = indice;
  while (debut > 0 && fusionnee(debut - 1)) --debut;
  while (fin + 1 < static_cast<int32_t>(FColonnesAffichees.size()) && fusionnee(fin + 1)) ++fin;
  AColonne = FColonnesAffichees[static_cast<size_t>(debut)];
  return fin - debut + 1;
}

// Width available to a cell's text. AColonne comes back as the first column of the merged area, by
// which callers notice a cell covered by an earlier one.
int32_t TListeSelec::GetLargeurCelluleFusionnee(int32_t /*ALigne*/, int32_t& AColonne,
                                                const TypeOptionsAffichageCellule& AOptions) {
  int32_t largeur = std::abs(GetLargeurColonne(AColonne));
  if (AOptions.FusionLigneEntiere) {
    largeur = 0;
    for (const int32_t c : FColonnesAffichees) largeur += std::abs(GetLargeurColonne(c));
    if (!FColonnesAffichees.empty()) AColonne = FColonnesAffichees.front();
  } else if (!AOptions.ColsContenuAFusionner.empty()) {
    int32_t colonne = AColonne;
    const int32_t fusion = GetLargeurFusion(AOptions.ColsContenuAFusionner, colonne);
    if (fusion > 0) {
      largeur = fusion;
      AColonne = colonne;
    }
  }
  return largeur;
}

// Height of a row as seen by a cell merged over several rows. The first row gets the whole span
// and reports the surplus; the others are marked as covered. Own height 20 and two more rows of 18
// with lines of 1 give 58 and a surplus of 38.
int32_t TListeSelec::GetHauteurLigneFusion(int32_t ALigne, int32_t /*AColonne*/,
                                           const TypeOptionsAffichageCellule& AOptions, int32_t& ASupplement,
                                           bool& ACouverte) {
  int32_t h = FContenu != nullptr ? FContenu->GetHauteurLigne(*this, ALigne) : HauteurLigneDefaut();
  ASupplement = 0;
  ACouverte = false;
  const int32_t premiere = AOptions.RowsViewAFusionner[0], derniere = AOptions.RowsViewAFusionner[1];
  if (premiere == derniere || ALigne < premiere || ALigne > derniere) return h;
  if (ALigne == premiere) {
    const int32_t propre = h;
    // The merge may name rows past the end of the list, which have no height.
    for (int32_t l = premiere + 1; l <= derniere && l < FNombreLignes; ++l)
      h += FGrille->GetHauteurLigneStockee(GetLigneListe(l)) + FGrille->ListLineWidth();
    ASupplement = h - propre;
  } else {
    ACouverte = true;
  }
  return h;
}

// Least height of the row that holds the text of its shown cells and is not below the content's
// own height.
int32_t TListeSelec::HauteurAdapteeLigne(int32_t ALigne) {
  int32_t h = FContenu->GetHauteurLigne(*this, ALigne);
  int32_t supplementMax = 0;
  for (const int32_t c : FColonnesAffichees) {
    TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(FGrille, ALigne, false);
    const bool avecTexte = FContenu->GetOptionsAffichageCellule(*this, c, ALigne, options);
    int32_t colonne = c;
    const int32_t largeur = GetLargeurCelluleFusionnee(ALigne, colonne, options);
    // A merged run is measured once, at its first column.
    if (colonne != c) continue;
    int32_t supplement = 0;
    bool couverte = false;
    const int32_t hauteurFusion = GetHauteurLigneFusion(ALigne, c, options, supplement, couverte);
    if (couverte) continue;
    if (avecTexte && !options.AppliquerHauteurLigneDefaut) {
      const String texte = FContenu->GetTexteCellule(*this, c, ALigne);
      if (!texte.empty()) {
        // Margins wider than the cell leave 0 and not a negative width.
        const int32_t utile = std::max(0, largeur - options.MargeGauche - options.MargeDroite);
        h = std::max(h, options.FAfficherEnHtml ? FGrille->HauteurCelluleHtml(utile, texte)
                                                : HauteurTexteCellule(utile, texte, options.FontStyles));
      }
    }
    h = std::max(h, hauteurFusion);
    supplementMax = std::max(supplementMax, supplement);
  }
  // The rows below the first one already give the surplus. With own height 20, span 58 and surplus
  // 38, a text needing 70 gives 70 - 38 = 32, while one needing 40 fits the span and leaves 58 -
  // 38 = 20.
  return h - supplementMax;
}

namespace {

// Texts longer than this are measured as they wrap, never kept.
constexpr size_t kLongueurMaxLargeurGardee = 256;
// When the store has reached this many widths, VerifierMesuresTextes empties it and measuring
// starts afresh.
constexpr size_t kNombreMaxLargeursGardees = 65536;

}  // namespace

// Called before a measuring pass, because stored widths hold only for one font. The size limit is
// looked at here alone, so one pass may go beyond it.
void TListeSelec::VerifierMesuresTextes() {
  // The canvas may still carry another font from drawing, and the signature is read from it.
  FGrille->AppliquerPoliceCellule();
  const TFont& police = FGrille->GetCanvasDessin().Font();
  // The style is left out on purpose: it is part of the key of each stored width, so bold and
  // plain texts share the store.
  const String signature = police.Name() + u'/' + IntToStr(police.Height()) + u'/' +
                           IntToStr(static_cast<int32_t>(police.Charset())) + u'/' +
                           IntToStr(static_cast<int32_t>(police.Quality()));
  if (signature == FPoliceMesures && FLargeursTextes.size() < kNombreMaxLargeursGardees) return;
  FPoliceMesures = signature;
  FLargeursTextes.clear();
  FHauteursUneLigne.clear();
}

// Avoids the costly wrapping measure for texts that fit on one line: their width is remembered,
// and their height depends on the style alone.
int32_t TListeSelec::HauteurTexteCellule(int32_t AUtile, const String& ATexte, TFontStyles AStyle) {
  // Line breaks and tabs make the plain width meaningless, so these texts go straight to the full
  // measure.
  if (ATexte.size() > kLongueurMaxLargeurGardee || ATexte.find_first_of(u"\r\n\t") != String::npos)
    return FGrille->HauteurCelluleTexte(AUtile, ATexte, AStyle);
  const uint8_t style = AStyle.Octet();
  String cle;
  cle.reserve(ATexte.size() + 1);
  // The style goes in front of the text, so the same word in bold and in plain has two entries.
  cle.push_back(static_cast<char16_t>(style));
  cle += ATexte;
  auto largeur = FLargeursTextes.find(cle);
  if (largeur == FLargeursTextes.end()) {
    // The cell font is applied first, since an earlier measure may have left another style on the
    // canvas.
    FGrille->AppliquerPoliceCellule();
    TCanvas& canvas = FGrille->GetCanvasDessin();
    canvas.Font().SetStyle(AStyle);
    largeur = FLargeursTextes.emplace(std::move(cle), canvas.TextWidth(ATexte)).first;
  }
  // Two pixels spare: the wrapping measure and the advance may round apart.
  if (largeur->second + 2 > AUtile - 2 * FGrille->MargeCellule())
    return FGrille->HauteurCelluleTexte(AUtile, ATexte, AStyle);
  // Reached only by texts that fit: with a useful width of 100 and margins of 3 the limit is 94,
  // so a width of 92 plus 2 passes and 93 does not. One sample character then gives the height for
  // the style.
  auto hauteur = FHauteursUneLigne.find(style);
  if (hauteur == FHauteursUneLigne.end())
    hauteur = FHauteursUneLigne.emplace(style, FGrille->HauteurCelluleTexte(AUtile, u"0", AStyle)).first;
  return hauteur->second;
}

// Adjusts a single row. Hiding the grid or bracketing the change is the caller's choice, for
// instance when many rows are adjusted one after the other.
void TListeSelec::AdapterHauteurLigne(int32_t ALigne, bool AMasquer, bool ASuspendre) {
  if (!AvecOption(cSelecAdapterHauteurLignes) || FContenu == nullptr || ALigne < 0 || ALigne >= FNombreLignes) return;
  // Has to come before the measuring, or widths from a former font could be used.
  VerifierMesuresTextes();
  const int32_t h = HauteurAdapteeLigne(ALigne);
  const int32_t ligne = GetLigneListe(ALigne);
  // The list may know of a row before the grid has it; such a row and an unchanged height are left
  // alone.
  if (ligne >= FGrille->RowCount() || h == FGrille->GetHauteurLigneStockee(ligne)) return;
  // Remembered so that a grid already hidden by someone else is not shown at the end.
  const bool visible = FGrille->Visible();
  if (AMasquer) FGrille->SetVisible(false);
  if (ASuspendre) FGrille->DebutMiseAJour();
  FGrille->SetHauteurLigne(ligne, h);
  if (ASuspendre) FGrille->FinMiseAJour();
  if (AMasquer) FGrille->SetVisible(visible);
}

// Collects the rows whose height differs and sets them in one go, so that the grid lays itself out
// once.
void TListeSelec::MettreAJourHauteursLignes() {
  if (FContenu == nullptr) return;
  std::vector<TKerbelListe::TLigneHorsDefaut> hauteurs;
  // Grid and content may disagree on the row count for a moment; only rows known to both are
  // handled.
  const int32_t lignes = std::min(FGrille->RowCount(), GetLigneListe(FNombreLignes));
  if (!AvecOption(cSelecAdapterHauteurLignes) || !FConfiguree) {
    // Starts at grid row 0, so the content also gives the heights of the title rows, under
    // negative numbers: with two fixed rows, -2 and -1.
    for (int32_t l = 0; l < lignes; ++l) {
      const int32_t h = FContenu->GetHauteurLigne(*this, GetLigneContenu(l));
      if (h != FGrille->GetHauteurLigneStockee(l)) hauteurs.push_back({l, h});
    }
  } else {
    VerifierMesuresTextes();
    // Only data rows are measured by their texts; the title rows keep the heights they have.
    for (int32_t l = FGrille->FixedRows(); l < lignes; ++l) {
      const int32_t h = HauteurAdapteeLigne(GetLigneContenu(l));
      if (h != FGrille->GetHauteurLigneStockee(l)) hauteurs.push_back({l, h});
    }
  }
  // Nothing differs, so the grid is neither laid out nor repainted.
  if (hauteurs.empty()) return;
  FGrille->DebutMiseAJour();
  FGrille->SetHauteursLignes(hauteurs);
  FGrille->FinMiseAJour();
  FGrille->Invalidate();
}

// ---------------------------------------------------------------------------
// Hints

String TListeSelec::ListeChoixSurAccederHint(int32_t AColonneGrille, int32_t ALigneGrille, int32_t& ALargeurSup) {
  if (FContenu == nullptr) return {};
  const int32_t ligne = GetLigneContenu(ALigneGrille);
  bool forcer = false;
  // The boxes are asked for as column -1; a place further left has no hint.
  if (AvecOption(cSelecAvecCheck) && AColonneGrille <= 0)
    return AColonneGrille == 0 ? FContenu->GetHintCellule(*this, -1, ligne, forcer) : String();
  const int32_t c = GetColonneContenu(AColonneGrille);
  if (c < 0) return {};
  String hint = FContenu->GetHintCellule(*this, c, ligne, forcer);
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(FGrille, ligne, false);
  // With no options to apply, the hint is shown as the content gave it, without looking at its
  // width.
  if (!FContenu->GetOptionsAffichageCellule(*this, c, ligne, options)) return hint;
  int32_t colonne = c;
  const int32_t largeur = GetLargeurCelluleFusionnee(ligne, colonne, options);
  // How much wider the merged area is than the column itself: a run of 152 over a column of 50
  // gives 102.
  ALargeurSup = largeur - FGrille->GetLargeurColonne(GetNomColonne(c));
  // A forced hint is shown even if its text would fit in the cell.
  if (forcer || hint.empty()) return hint;
  FGrille->AppliquerPoliceCellule();
  // Tags take up no room on screen, so the hint is measured as plain text.
  const String mesure = options.FAfficherEnHtml ? ConvertirHtmlEnTexte(hint) : hint;
  // A hint that fits in the cell tells the user nothing new and is dropped. With a width of 152
  // and margins of 3, that is a text of up to 146.
  if (FGrille->GetCanvasDessin().TextWidth(mesure) + 2 * FGrille->MargeCellule() <= largeur) hint.clear();
  return hint;
}

bool TListeSelec::ListeChoixSurForcerHint(int32_t ALigneGrille, StringView ANomColonne) {
  if (FContenu == nullptr) return false;
  const int32_t c = ANomColonne == kNomColonneCoche ? -1 : GetColonneDeNom(ANomColonne);
  bool forcer = false;
  // Asked only for the flag; the text is thrown away here and fetched again when the hint is
  // shown.
  FContenu->GetHintCellule(*this, c, GetLigneContenu(ALigneGrille), forcer);
  return forcer;
}

String TListeSelec::ListeChoixHintTitre(int32_t AColonneGrille, int32_t ALigneGrille) {
  const int32_t c = GetColonneContenu(AColonneGrille);
  if (FContenu == nullptr || c < 0) return {};
  // Titles are numbered upwards to -1: with two fixed rows, grid row 0 is -2.
  return FContenu->GetHintTitre(*this, c, ALigneGrille - FGrille->FixedRows());
}

}  // namespace orv
