/*
 * Keeps a grid in step with a working correspondence between source columns and import fields. The
 * two Initialiser methods store borrowed views, import and source, then Actualiser rebuilds menu
 * and columns and calls Simuler, whose results in the simulation view feed the widths, cells and
 * hints. User actions change the correspondence or the source, refresh through Actualiser or
 * Simuler, then notify the window. Grid column i stands for FColonnes[i], while widths and
 * associations are keyed by column name. ApresCreation has to run before any set-up, since
 * Actualiser uses the grid and panel without testing them.
 */
#include "import_export/fenetres/FrameImportSelectionChamps.h"

#include <algorithm>

#include "import_export/fenetres/Chaines_ImportSelectionChamps.h"
#include "import_export/fenetres/FicheImportSelectionChamps.h"
#include "import_export/fenetres/MenuChampsImport.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/ImportExport.h"
#include "import_export/moteur/ImportExportView.h"
#include "import_export/simulation/ImportExportSimulation.h"
#include "import_export/sources/ImportSourceAvecSelection.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "ui/controls/CurseursNommes.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

// The width a column is created with; it holds until FLargeurs has an entry for that column.
constexpr int32_t kLargeurInitiale = 50;
// A move of the current column scrolls when its edge comes this close to the grid's.
constexpr int32_t kMargeDefilement = 50;
constexpr int32_t kHauteurPanelMessage = 22;
constexpr int32_t kEcartMessage = 10;
constexpr TColor kRouge = 255;

// The source's columns, in its order.
std::vector<String> ColonnesSource(const TSourceImport& ASource) {
  std::vector<String> colonnes;
  for (int32_t i = 0; i < ASource.GetNbChampsSources(); ++i) colonnes.push_back(ASource.GetChampSource(i));
  return colonnes;
}

// Whether any field under AItem (itself included) passes ATest.
bool UnChampDuMenu(const TMenuItem& AItem, const std::function<bool(intptr_t)>& ATest) {
  // A leaf is tested by its tag, with separators and negative tags rejected before ATest sees
  // them. An item with children is judged by its leaves alone, its own tag being ignored.
  if (AItem.Count() == 0) return !AItem.IsLine() && AItem.Tag() >= 0 && ATest(AItem.Tag());
  for (int i = 0; i < AItem.Count(); ++i)
    if (UnChampDuMenu(*AItem.Items(i), ATest)) return true;
  return false;
}

}  // namespace

TInfoColonneAffListe::TInfoColonneAffListe(TFrameImportSelectionChamps& AFrame, StringView ANom, int32_t ALargeur)
    : TInfoColonne(ANom, ALargeur), FFrame(AFrame) {}

// The frame is addressed by column name, not by grid index, because the correspondence and the
// simulation view are both queried by name.
void TInfoColonneAffListe::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  FFrame.DessinerCellule(Nom, ARow, ARect, AEtat);
}

void TInfoColonneAffListe::DessinerCelluleTitre(int32_t, int32_t ARow, const TRect& ARect) {
  FFrame.DessinerTitre(Nom, ARow, ARect);
}

TFrameImportSelectionChamps::TFrameImportSelectionChamps(TComponent* AOwner)
    : TKBSkinFrame(AOwner), FModele(Creer<TInterfaceurListeLignes>(true)) {}

TFrameImportSelectionChamps::~TFrameImportSelectionChamps() {
  // The grid is absent if the frame is destroyed before ApresCreation has run.
  if (AffListe) AffListe->Liste().Terminer();
}

// No reference is added on success because counting is disabled here: the pointer is valid as long
// as the frame lives, however many references are held. An unknown identifier yields a null
// pointer with the error.
HRESULT TFrameImportSelectionChamps::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IImportSelectionChamps::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IImportSelectionChamps*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

void TFrameImportSelectionChamps::ApresCreation() {
  SetBounds(0, 0, 600, 300);
  PanelMessage = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  PanelMessage->SetHeight(kHauteurPanelMessage);
  LabelChampsObligatoires = &Creer<TKBLabel>(*this);
  LabelChampsObligatoires->SetParent(PanelMessage);
  LabelChampsObligatoires->SetCaption(LoadResString(RS_ChampsObligatoires));
  LabelChampsObligatoires->SetBounds(4, 4, 10, 14);
  LabelChampsObligatoires->SetAutoSize(true);
  LabelMessageErreur = &Creer<TKBLabel>(*this);
  LabelMessageErreur->SetParent(PanelMessage);
  LabelMessageErreur->SetAutoSize(true);
  LabelMessageErreur->Font().SetColor(kRouge);
  // The error label starts where the first one ends, so that label's caption and automatic size
  // are set beforehand. With a left of 4 and a width of 120, this one starts at 134.
  LabelMessageErreur->SetBounds(LabelChampsObligatoires->Left() + LabelChampsObligatoires->Width() + kEcartMessage, 4,
                                10, 14);

  AffListe = CreerSkinListe<TKBSkinListe>(this);
  AffListe->SetParent(this);
  AffListe->SetAlign(alClient);
  TKerbelListe& liste = AffListe->Liste();
  liste.SetFixedCols(0);
  liste.ViderColonnes();
  TListOptions options = liste.Options();
  options.Inclure(goColSizing);
  liste.SetOptions(options);
  TZiZOptions zizOptions = liste.ZiZOptions();
  zizOptions.Inclure(AvecSuppression);
  zizOptions.Inclure(SansSelection);
  zizOptions.Exclure(AvecMultiSelec);
  liste.SetZiZOptions(zizOptions);
  AffListe->SetAvecBouton(bCle, true);
  AffListe->SetAvecBouton(bExport, false);
  AffListe->OnBoutonCleClick = [this](TComponent&) { ChoisirAttributs(); };
  AffListe->SurSuppressionEvt = [this](TComponent&) { SupprimerColonneCourante(); };
  AffListe->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  AffListe->SurTailleColonneChangeeEvt = [this](TComponent&, int32_t ACol) { LargeurColonneChangee(ACol); };
  AffListe->SurAccederHintEvt = [this](TComponent&, int32_t ACol, int32_t ARow, StringView, int32_t&) {
    const TKerbelListe& grille = AffListe->Liste();
    if (ARow < grille.FixedRows() || ACol < 0 || ACol >= static_cast<int32_t>(FColonnes.size())) return String();
    return BulleCellule(FColonnes[static_cast<size_t>(ACol)], ARow - grille.FixedRows() + 1);
  };
  AffListe->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState AShift) { SurToucheGrille(AKey, AShift); };
  AffListe->OnBeforeMouseDown = [this](TComponent&, TMouseButton ABouton, TShiftState, int AX, int AY) {
    if (ABouton == mbLeft) SurSourisGrille(AX, AY);
  };
  liste.OnMouseMove = [this](TComponent&, TShiftState, int AX, int AY) { SurDeplacementSouris(AX, AY); };

  PopupChoixColonne = &Creer<TKBPopupMenu>(*this);
  // "&" in a field's label is shown as it stands.
  PopupChoixColonne->SetAutoHotkeys(maManual);
  // The frame starts hidden, so GetCorrespondance returns null until Actualiser has shown the
  // grid.
  Effacer();
}

void TFrameImportSelectionChamps::PlacerDans(TWinControl& AHote) {
  SetParent(&AHote);
  SetAlign(alClient);
}

// Hides without discarding anything: the correspondence and the widths stay, and a later
// Actualiser(false) shows them again. The null tests allow a call before the controls exist.
void TFrameImportSelectionChamps::Effacer() {
  if (AffListe) AffListe->SetVisible(false);
  if (PanelMessage) PanelMessage->SetVisible(false);
}

TCorrespondanceImport* TFrameImportSelectionChamps::GetCorrespondance() {
  return AffListe && AffListe->Visible() ? FCorrespondance.get() : nullptr;
}

void TFrameImportSelectionChamps::InitialiserTexte(TViewImportSimulation* AVueSimulation,
                                                   TViewImportExportTable* AVueTable, TImport* AImport,
                                                   TCorrespondanceImport* ACorrespFenetre, bool ANouvelleSource) {
  FVueSimulation = AVueSimulation;
  FVueTable = AVueTable;
  FImport = AImport;
  FCorrespFenetre = ACorrespFenetre;
  FColonnesAssocieesSeules = false;
  if (FVueSimulation) FVueSimulation->FViewTable = AVueTable;
  // Without a new source, FSource and the working correspondence carry over from the previous
  // call, so the user's mapping survives a change of view or import. The earlier source must then
  // still be alive, as it is only borrowed.
  if (ANouvelleSource) {
    FSource = FVueSimulation && FVueSimulation->FViewSource ? FVueSimulation->FViewSource->FSource : nullptr;
    FCorrespondance.reset();
    if (FSource) FSource->InitialiserCorrespondance(FCorrespondance);
  }
  Actualiser(ANouvelleSource);
}

void TFrameImportSelectionChamps::InitialiserLDAP(TViewImportSimulation* AVueSimulation,
                                                  TViewImportExportTable* AVueTable, TSourceImport* ASource,
                                                  TImport* AImport, TCorrespondanceImport* ACorrespFenetre) {
  FVueSimulation = AVueSimulation;
  FVueTable = AVueTable;
  FImport = AImport;
  FSource = ASource;
  FCorrespFenetre = ACorrespFenetre;
  if (FVueSimulation) FVueSimulation->FViewTable = AVueTable;
  // Directory and SQL sources that support a selection show just their mapped columns. All the
  // conditions are needed: a source of another type shows every column, mapped or not.
  FColonnesAssocieesSeules = FVueSimulation &&
                             (FVueSimulation->FTypeSource == tsiLDAP || FVueSimulation->FTypeSource == tsiSQL) &&
                             dynamic_cast<TSourceImportAvecSelection*>(ASource) != nullptr;
  FCorrespondance.reset();
  if (!FSource) return;
  FSource->InitialiserCorrespondance(FCorrespondance);
  Actualiser(true);
}

void TFrameImportSelectionChamps::Actualiser(bool ANouvelleSource) {
  TKerbelListe& liste = AffListe->Liste();
  if (ANouvelleSource) {
    FLargeurs.Vider();
    // The source's fresh correspondence is overlaid with the window's choices. A column the window
    // has no field for keeps whatever the source gave it.
    if (FCorrespondance && FCorrespFenetre)
      for (int32_t i = 0; i < FCorrespondance->GetNombre(); ++i) {
        const String colonne = FCorrespondance->GetChampSourceParPosition(i);
        if (TChampImport* champ = FCorrespFenetre->GetChamp(colonne)) FCorrespondance->Associer(colonne, champ);
      }
  }
  ConstruireMenu();

  // Read before the columns are emptied, so that the scroll position can be put back after the
  // rebuild.
  const TListCoord hautGauche = liste.TopLeft();
  const bool bracket = AffListe->DebutMiseAJourPanneau();
  liste.ViderColonnes();
  FColonnes.clear();
  if (FSource && FCorrespondance)
    for (const String& colonne : ColonnesSource(*FSource)) {
      if (FColonnesAssocieesSeules && !FCorrespondance->GetChamp(colonne)) continue;
      FColonnes.push_back(colonne);
    }
  // Keeps the current column within the new list: index 4 becomes 2 when three columns remain, and
  // -1, meaning none, when the list is empty.
  if (FColonneCourante >= static_cast<int32_t>(FColonnes.size()))
    FColonneCourante = static_cast<int32_t>(FColonnes.size()) - 1;
  for (const String& colonne : FColonnes)
    liste.AjouterColonne(CreerColonne<TInfoColonneAffListe>(*this, colonne, kLargeurInitiale));
  // The grid keeps at least one column even when FColonnes is empty. Grid column 0 can therefore
  // exist with no source column behind it, which is why the event handlers check their index
  // against FColonnes.
  liste.SetDimensions(std::max<int32_t>(static_cast<int32_t>(FColonnes.size()), 1), 2, false);
  liste.SetFixedRows(2);

  // The grid takes its place first: the widths are computed against its width.
  AffListe->SetVisible(true);
  PanelMessage->SetVisible(true);
  Realign();
  Simuler();

  // Read after Simuler, which is what fills the view with lines; an earlier count would describe
  // the previous run.
  const int32_t lignes = FColonnes.empty() || !FVueSimulation ? 0 : FVueSimulation->GetNbLignes();
  FModele->DefinirNombre(lignes);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  liste.SetRowCount(lignes + liste.FixedRows());
  // Widths are set again now that the grid has its line model and row count. This also restores
  // known widths when Simuler stopped before computing them.
  for (size_t i = 0; i < FColonnes.size(); ++i) AppliquerLargeur(static_cast<int32_t>(i));
  // The old position is restored only if it still exists: a saved left column of 4 is dropped when
  // three columns remain.
  if (hautGauche.X < liste.ColCount() && hautGauche.Y < liste.RowCount() && hautGauche.Y >= liste.FixedRows())
    liste.MoveTopLeft(hautGauche.X, hautGauche.Y);
  if (bracket) AffListe->FinMiseAJourPanneau();
  liste.Invalidate();
}

void TFrameImportSelectionChamps::Simuler() {
  if (!FVueSimulation) return;
  if (!FCorrespondance || !FImport || !FSource) {
    // With an incomplete set-up the view is initialised without a correspondence rather than left
    // with old results, and the message below is still refreshed.
    FVueSimulation->InitSimulation(nullptr);
  } else {
    const Ref<IProgression> progression = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"");
    FSource->FProgression = progression;
    // The flag and the progress object are set on borrowed objects that outlive this call, so both
    // the normal and the failing path must clear them. Otherwise the import would still be marked
    // as simulating afterwards.
    FImport->FEnSimulation = true;
    TypeContexteImportExport contexte;
    contexte.PeutGererDonneesSensibles = FImport->PeutGererDonneesSensibles;
    contexte.ModeAutomatique = FImport->ModeAutomatique;
    try {
      auto simulation = CreerTable<TImportSimulation>(*FImport, *FCorrespondance, contexte);
      // The view is initialised before validation and the run, because both report their errors
      // through its handlers.
      FVueSimulation->InitSimulation(FCorrespondance.get());
      FImport->ValiderCorrespondance(*FCorrespondance, FVueSimulation->HandlerErreurImportCorrespondance());
      simulation->Simuler(*FSource, *FVueSimulation, FVueSimulation->HandlerErreurImportSimulation());
    } catch (...) {
      FImport->FEnSimulation = false;
      FSource->FProgression = nullptr;
      throw;
    }
    FImport->FEnSimulation = false;
    FSource->FProgression = nullptr;
    // Measuring comes after a completed run, since it reads the simulated values from the view.
    CalculerLargeurs();
  }
  LabelMessageErreur->SetCaption(MessageChampsManquants(FVueSimulation->FNbChampsObligatoiresManquants));
}

// The font is set on each call because the canvas is shared with drawing and may hold another
// style. It is left changed afterwards.
int32_t TFrameImportSelectionChamps::LargeurTexte(StringView ATexte, bool AGras) {
  TCanvas& canvas = AffListe->Liste().Canvas();
  canvas.Font().Assign(AffListe->Liste().Font());
  canvas.Font().SetStyle(AGras ? TFontStyles{fsBold} : TFontStyles{});
  return canvas.TextWidth(ATexte);
}

void TFrameImportSelectionChamps::CalculerLargeurs() {
  const int32_t lignes = FVueSimulation->GetNbLignes();
  for (size_t i = 0; i < FColonnes.size(); ++i) {
    const String& colonne = FColonnes[i];
    // A known width is kept, so choosing another field does not resize a column the user has
    // adjusted. Measuring costs one view query per line for each unknown column.
    if (!FLargeurs.Connue(colonne)) {
      // Both headers are measured in bold although the field row is drawn in normal weight.
      std::vector<int32_t> entetes{LargeurTexte(TexteEntete(0, colonne), true),
                                   LargeurTexte(TexteEntete(1, colonne), true)};
      std::vector<int32_t> valeurs;
      for (int32_t row = 1; row <= lignes; ++row) {
        String valeur;
        TypeSolutionErreurImportation solution = SEI_OK;
        FVueSimulation->GetInfosChamp(colonne, row, valeur, solution);
        valeurs.push_back(LargeurTexte(TexteCellule(valeur), false));
      }
      FLargeurs.Definir(colonne, TLargeursColonnesImport::Calculer(entetes, valeurs, AffListe->ClientWidth()));
    }
    AppliquerLargeur(static_cast<int32_t>(i));
  }
}

String TFrameImportSelectionChamps::TexteEntete(int32_t ARow, StringView AColonne) const {
  if (!FCorrespondance) return {};
  if (ARow == 0) return String(AColonne);
  // A column without a field still gets a text, the one TexteEnteteChamp gives for no association.
  // For a mapped one, the field's name is turned into a path first, because the table view finds
  // its label by path.
  TChampImport* champ = FCorrespondance->GetChamp(AColonne);
  if (!champ || !FVueTable || !FImport) return TexteEnteteChamp(false, false, {});
  const String path = FImport->GetPathChamp(champ->FNom);
  return TexteEnteteChamp(true, FCorrespondance->EstRequis(champ), FVueTable->GetLibelleChampParNom(path, true));
}

String TFrameImportSelectionChamps::BulleCellule(StringView AColonne, int32_t ARow) const {
  // Lines count from 1 to GetNbLignes() inclusive, so 0 yields an empty hint. A line accepted as
  // it stands, SEI_OK, has none either.
  if (!FVueSimulation || ARow < 1 || ARow > FVueSimulation->GetNbLignes()) return {};
  String valeur, message;
  TypeSolutionErreurImportation solution = SEI_OK;
  FVueSimulation->GetInfosChamp(AColonne, ARow, valeur, solution, &message);
  if (solution == SEI_OK) return {};
  return BulleResultat(solution, message);
}

void TFrameImportSelectionChamps::DessinerTitre(StringView AColonne, int32_t ARow, const TRect& ARect) {
  TKerbelListe& liste = AffListe->Liste();
  // The second test matters when there is no current column: an unknown name also gives -1, and
  // the two would compare equal.
  const bool courante = IndexColonne(AColonne) == FColonneCourante && FColonneCourante >= 0;
  TListZiZDrawState etat{gdFixed};
  if (courante) etat.Inclure(gdSelected);
  // The field row shows its cursor before the field: a click there chooses the column's field.
  if (ARow == 1 && !liste.CanvasSansHandle())
    if (const TKBPngImage* curseur = GetImageCache(u"TriCurseur")) {
      liste.DrawPicCell(ARect, curseur, etat, taLeftJustify, taVerticalCenter, TexteEntete(ARow, AColonne),
                        taLeftJustify, TFontStyles{}, liste.GetCouleurTexteTitre(), bsSolid);
      return;
    }
  // Used for the name row, and for the field row when the cursor image is missing or the canvas
  // has no handle.
  liste.DrawFixedCell(ARect, TexteEntete(ARow, AColonne), etat, taLeftJustify,
                      ARow == 0 ? TFontStyles{fsBold} : TFontStyles{}, liste.GetCouleurTexteTitre(), bsSolid,
                      taVerticalCenter);
}

void TFrameImportSelectionChamps::DessinerCellule(StringView AColonne, int32_t ARow, const TRect& ARect,
                                                  TListZiZDrawState AEtat) {
  TKerbelListe& liste = AffListe->Liste();
  const int32_t ligne = ARow - liste.FixedRows() + 1;
  if (!FVueSimulation || ligne < 1 || ligne > FVueSimulation->GetNbLignes()) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  String valeur;
  TypeSolutionErreurImportation solution = SEI_OK;
  FVueSimulation->GetInfosChamp(AColonne, ligne, valeur, solution);
  TypeApparenceCellule apparence = ApparenceResultat(solution);
  // An unmapped column looks inactive whatever outcome the simulation reports, as nothing of it
  // goes into a field.
  if (!FCorrespondance || !FCorrespondance->GetChamp(AColonne)) apparence = ACI_Inactive;
  TListZiZDrawState etat = AEtat;
  // The grid's own selection state is replaced by the frame's, so the whole current column is
  // highlighted instead of a single cell.
  etat.Exclure(gdSelected);
  if (IndexColonne(AColonne) == FColonneCourante && FColonneCourante >= 0) etat.Inclure(gdSelected);
  if (apparence == ACI_Inactive) etat.Inclure(gdDeactivate);
  TFontStyles style;
  if (apparence == ACI_Modifiee) style.Inclure(fsItalic);
  if (apparence == ACI_Refusee) style.Inclure(fsStrikeOut);
  const TColor couleur = liste.CouleurTexteCellule(etat, CouleurApparence(apparence, clNone));
  liste.DrawStdCell(ARect, TexteCellule(valeur), etat, taLeftJustify, style, couleur, bsSolid, taVerticalCenter);
}

void TFrameImportSelectionChamps::AppliquerLargeur(int32_t ACol) {
  TKerbelListe& liste = AffListe->Liste();
  const String& colonne = FColonnes[static_cast<size_t>(ACol)];
  if (!FLargeurs.Connue(colonne)) return;
  // The column's own width too: the grid takes it back when it lays its columns out again.
  if (TAbstractInfoColonne* info = liste.GetInfoColonneAffichee(ACol)) info->Largeur = FLargeurs.Largeur(colonne);
  if (ACol < liste.ColCount()) liste.SetLargeurColonneAffichee(ACol, FLargeurs.Largeur(colonne));
}

// Returns the first match, or -1 for an unknown name. Two columns with the same name would both
// resolve to the first.
int32_t TFrameImportSelectionChamps::IndexColonne(StringView ANom) const {
  for (size_t i = 0; i < FColonnes.size(); ++i)
    if (FColonnes[i] == ANom) return static_cast<int32_t>(i);
  return -1;
}

void TFrameImportSelectionChamps::ConstruireMenu() {
  if (!FVueTable) {
    PopupChoixColonne->Items().Clear();
    return;
  }
  ConstruireMenuChamps(
      PopupChoixColonne->Items(), *FVueTable, [this](intptr_t APosition) { ChoisirChamp(APosition); },
      [this](int32_t APositionCategorie) {
        FVueTable->DupliquerCategorieParPosition(APositionCategorie);
        ConstruireMenu();
      });
  PopupChoixColonne->SetOwnerDraw(true);
  // The function captures itself by reference to recurse, which holds only while this method runs.
  // The handlers left on the items therefore capture just the frame.
  std::function<void(TMenuItem&)> dessiner = [this, &dessiner](TMenuItem& AItem) {
    for (int i = 0; i < AItem.Count(); ++i) {
      TMenuItem& element = *AItem.Items(i);
      if (element.IsLine()) continue;
      element.OnAdvancedDrawItem = [this](TMenuItem& AElement, TCanvas& ACanvas, const TRect& ARect,
                                          TOwnerDrawState AEtat) {
        DessinerElementMenu(AElement, ACanvas, ARect, AEtat.Contient(odSelected));
      };
      dessiner(element);
    }
  };
  dessiner(PopupChoixColonne->Items());
}

void TFrameImportSelectionChamps::DessinerElementMenu(TMenuItem& AItem, TCanvas& ACanvas, const TRect& ARect,
                                                      bool ASelection) {
  // A field's item, or a sub-menu holding fields: "*" in the check margin for a mandatory field,
  // red while it is not mapped, bold once mapped.
  const auto champ = [this](intptr_t APosition) -> TChampImportExport* {
    // Menu tags are positions in the table view; they go through the field's path to reach the
    // import's field. A null result makes the three tests below fail for that item.
    if (!FVueTable || !FImport) return nullptr;
    return FImport->GetChampParPath(FVueTable->GetNomChampParPosition(static_cast<int32_t>(APosition)));
  };
  const bool obligatoire = FCorrespondance && UnChampDuMenu(AItem, [&](intptr_t APosition) {
                             const TChampImportExport* c = champ(APosition);
                             return c && FCorrespondance->EstRequis(c);
                           });
  const bool nonAssocie = FCorrespondance && UnChampDuMenu(AItem, [&](intptr_t APosition) {
                            const TChampImportExport* c = champ(APosition);
                            return c && FCorrespondance->EstRequisNonAssocie(c);
                          });
  const bool associe = FCorrespondance && UnChampDuMenu(AItem, [&](intptr_t APosition) {
                         const TChampImportExport* c = champ(APosition);
                         return c && FCorrespondance->EstAssocie(c);
                       });
  ACanvas.Brush().SetColor(ASelection ? clHighlight : clWindow);
  ACanvas.FillRect(ARect);
  // Red takes precedence over the selection's text colour. A sub-menu with one mapped field and
  // one mandatory field still unmapped is both bold and red.
  ACanvas.Font().SetColor(nonAssocie ? kRouge : (ASelection ? clHighlightText : clWindowText));
  ACanvas.Font().SetStyle(associe ? TFontStyles{fsBold} : TFontStyles{});
  // The check margin is as wide as the item is high: for a height of 20, the star is drawn at 6
  // and the caption at 22.
  const int32_t marge = ARect.Height();
  if (obligatoire) ACanvas.TextOut(ARect.Left + 6, ARect.Top + 2, u"*");
  ACanvas.TextOut(ARect.Left + marge + 2, ARect.Top + 2, AItem.Caption());
}

void TFrameImportSelectionChamps::Notifier() {
  if (FNotification) FNotification();
}

void TFrameImportSelectionChamps::CliquerCellule(int32_t ACol, int32_t ARow) {
  if (ACol < 0 || ACol >= static_cast<int32_t>(FColonnes.size())) return;
  TKerbelListe& liste = AffListe->Liste();
  // A data click changes the current column and opens nothing; a header click does the reverse and
  // leaves the current column alone.
  if (ARow >= liste.FixedRows()) {
    FColonneCourante = ACol;
    liste.Invalidate();
    return;
  }
  // Stored before the visibility test, so ChoisirChamp has its target even when the pop-up cannot
  // be shown. A name stays meaningful if the columns are rebuilt meanwhile.
  FColonneCliquee = FColonnes[static_cast<size_t>(ACol)];
  if (!Showing()) return;
  // The menu opens under the field row, row 1, whichever header row was clicked.
  const TRect rect = liste.CellRect(ACol, 1, false);
  const TPoint point = liste.ClientToScreen(TPoint{rect.Left, rect.Bottom});
  PopupChoixColonne->Popup(point.X, point.Y);
}

void TFrameImportSelectionChamps::ChoisirChamp(intptr_t APosition) {
  if (FColonneCliquee.empty() || !FCorrespondance) return;
  TChampImportExport* champ = nullptr;
  if (APosition != kTagSansChamp && FVueTable && FImport)
    champ = FImport->GetChampParPath(FVueTable->GetNomChampParPosition(static_cast<int32_t>(APosition)));
  // A null field removes the association. The window's correspondence gets the same change because
  // Actualiser(true) copies from it, and the choice would otherwise be lost at the next rebuild.
  FCorrespondance->Associer(FColonneCliquee, champ);
  if (FCorrespFenetre) FCorrespFenetre->Associer(FColonneCliquee, champ);
  // When unmapped columns are hidden, a choice can make a column disappear, so the grid is
  // rebuilt; otherwise a new simulation is enough.
  if (FColonnesAssocieesSeules)
    Actualiser(false);
  else
    Simuler();
  Notifier();
  AffListe->Liste().Invalidate();
}

void TFrameImportSelectionChamps::DeplacerColonneCourante(int32_t ADelta) {
  if (FColonnes.empty()) return;
  // The ends do not wrap: with three columns, moving right from index 2 stays there. From -1, a
  // move either way lands on 0.
  FColonneCourante = std::clamp(FColonneCourante + ADelta, 0, static_cast<int32_t>(FColonnes.size()) - 1);
  TKerbelListe& liste = AffListe->Liste();
  const TRect rect = liste.CellRect(FColonneCourante, liste.FixedRows(), false);
  // Scrolls by one column at most per move. In a grid 400 wide, a right edge at 360 passes the
  // limit of 350 and triggers it.
  if (ADelta > 0 && rect.Right > liste.ClientWidth() - kMargeDefilement)
    liste.MoveTopLeft(std::min(liste.LeftCol() + 1, liste.ColCount() - 1), liste.TopRow());
  else if (ADelta < 0 && rect.Left < kMargeDefilement && liste.LeftCol() > 0)
    liste.MoveTopLeft(liste.LeftCol() - 1, liste.TopRow());
  liste.Invalidate();
}

void TFrameImportSelectionChamps::SupprimerColonneCourante() {
  auto* source = dynamic_cast<TSourceImportAvecSelection*>(FSource);
  if (FColonneCourante < 0 || FColonneCourante >= static_cast<int32_t>(FColonnes.size()) || !FSource) return;
  const String colonne = FColonnes[static_cast<size_t>(FColonneCourante)];
  // A source with a selection loses the column from its selected names, another source from its
  // list of fields. A name absent from that list leaves everything unchanged.
  TStrings& champs = source ? source->GetChampsSelectionnes() : *FSource->FChampsSources;
  const int index = champs.IndexOf(colonne);
  if (index < 0) return;
  champs.Delete(index);
  // FColonnes still has its old size here, so the last index after removal is size minus 2:
  // deleting index 3 of four gives 2, and deleting the sole column gives -1.
  FColonneCourante = std::min(FColonneCourante, static_cast<int32_t>(FColonnes.size()) - 2);
  // The correspondence is rebuilt from the shortened source, then Actualiser(true) brings back the
  // window's associations. Widths the user had set are forgotten on the way.
  FCorrespondance.reset();
  FSource->InitialiserCorrespondance(FCorrespondance);
  Actualiser(true);
  Notifier();
}

void TFrameImportSelectionChamps::LargeurColonneChangee(int32_t ACol) {
  if (ACol < 0 || ACol >= static_cast<int32_t>(FColonnes.size())) return;
  // Stored under the column's name, the width survives later simulations and applies even if the
  // column's index changes.
  FLargeurs.Definir(FColonnes[static_cast<size_t>(ACol)], AffListe->Liste().GetLargeurColonneAffichee(ACol));
}

void TFrameImportSelectionChamps::ChoisirAttributs() {
  auto* source = dynamic_cast<TSourceImportAvecSelection*>(FSource);
  if (!FVueSimulation || !source) return;
  TFicheImportSelectionChamps& fiche = Creer<TFicheImportSelectionChamps>(*this);
  // Destroys the dialog on every exit, including cancellation or an exception, instead of leaving
  // it to the frame that owns it.
  const std::unique_ptr<TFicheImportSelectionChamps> possession(&fiche);
  fiche.Preparer(FVueSimulation->FTypeSource, *source, FCorrespFenetre);
  // Without a key button the anchor stays at the screen's origin.
  TPoint ancre{0, 0};
  if (TKBSkinListeBoutonImage* bouton = AffListe->AscenseurV().BoutonInterneExistant(bCle))
    ancre = bouton->ClientToScreen(TPoint{0, 0});
  fiche.SetAncre(TRect{ancre.X, ancre.Y, ancre.X + 10, ancre.Y + 20});
  // A cancelled dialog returns before any rebuild or notification.
  if (fiche.ShowModal() != mrOk) return;
  FCorrespondance.reset();
  source->InitialiserCorrespondance(FCorrespondance);
  Actualiser(true);
  Notifier();
}

void TFrameImportSelectionChamps::SurToucheGrille(Word& AKey, TShiftState AShift) {
  switch (AKey) {
    case VK_LEFT: DeplacerColonneCourante(-1); break;
    case VK_RIGHT: DeplacerColonneCourante(1); break;
    case VK_TAB: DeplacerColonneCourante(AShift.Contient(ssShift) ? -1 : 1); break;
    case VK_DELETE: SupprimerColonneCourante(); break;
    default: return;
  }
  // Zero marks the key as handled. Other keys have already returned with their value intact, so
  // they keep their usual effect.
  AKey = 0;
}

void TFrameImportSelectionChamps::SurSourisGrille(int32_t AX, int32_t AY) {
  const TListCoord cellule = AffListe->Liste().MouseCoord(AX, AY);
  // Negative coordinates mean that the click fell outside the cells.
  if (cellule.X >= 0 && cellule.Y >= 0) CliquerCellule(cellule.X, cellule.Y);
}

void TFrameImportSelectionChamps::SurDeplacementSouris(int32_t AX, int32_t AY) {
  TKerbelListe& liste = AffListe->Liste();
  const TListCoord cellule = liste.MouseCoord(AX, AY);
  // The click cursor appears over the field row alone, although a click on the name row opens the
  // menu too.
  liste.SetCursor(cellule.Y == 1 ? crCurseurClic : crDefault);
}

}  // namespace orv
