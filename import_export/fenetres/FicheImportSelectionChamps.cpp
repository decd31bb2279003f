/*
 * Shows the fields an import source offers as a two-column list, check boxes and names, and hands
 * the chosen ones back to that source. Preparer must come first: it loads FSelection, measures the
 * names, builds the columns and sizes the window, while SetAncre can come before or after it,
 * since both end in Disposer. The check state lives in FSelection: clicks change it, then a
 * repaint reads it back through the column objects, which forward their drawing to the window. The
 * source is changed when the OK button is clicked, so cancelling leaves it as it was.
 */
#include "import_export/fenetres/FicheImportSelectionChamps.h"

#include <algorithm>

#include "import_export/fenetres/Chaines_ImportSelectionChamps.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurCoche = 17;
constexpr int32_t kRetrait = 16;
constexpr int32_t kHauteurBoutons = 36;
constexpr TColor kVert = 0x00A000;
constexpr TColor kGris = 0x909090;

}  // namespace

TInfoColonneListeSelection::TInfoColonneListeSelection(TFicheImportSelectionChamps& AFiche, StringView ANom,
                                                       int32_t ALargeur)
    : TInfoColonne(ANom, ALargeur), FFiche(AFiche) {}

// The column is recognised by its name, not by the index passed in: "0" is the check column, and
// another name draws as the names column.
void TInfoColonneListeSelection::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  FFiche.DessinerCellule(Nom == u"0", ARow, ARect, AEtat);
}

void TInfoColonneListeSelection::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  FFiche.DessinerTitre(Nom == u"0", ARect);
}

TFicheImportSelectionChamps::TFicheImportSelectionChamps(TComponent* AOwner)
    : TKBSkinForm(AOwner), FModele(Creer<TInterfaceurListeLignes>(true)) {
  SetBorderStyle(bsDialog);
  SetCaption(LoadResString(RS_TitreSelectionChamps));
  PanelBoutons = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  PanelBoutons->SetHeight(kHauteurBoutons);
  ButtonOK = &Creer<TKBButton>(*this);
  ButtonOK->SetParent(PanelBoutons);
  ButtonOK->SetCaption(LoadResString(RS_ValiderSelectionChamps));
  ButtonOK->SetDefault(true);
  // Unlike the cancel button, this one has no modal result of its own: the handler sets it once
  // the selection has been applied.
  ButtonOK->OnClick = [this](TComponent&) { ButtonOKClick(); };
  ButtonAnnuler = &Creer<TKBButton>(*this);
  ButtonAnnuler->SetParent(PanelBoutons);
  ButtonAnnuler->SetCaption(LoadResString(RS_AnnulerSelectionChamps));
  ButtonAnnuler->SetCancel(true);
  ButtonAnnuler->SetModalResult(mrCancel);

  Liste = CreerSkinListe<TKBSkinListe>(this);
  Liste->SetParent(this);
  Liste->SetAlign(alClient);
  TKerbelListe& liste = Liste->Liste();
  liste.SetFixedCols(0);
  liste.ViderColonnes();
  TZiZOptions options = liste.ZiZOptions();
  options.Inclure(SansSelection);
  options.Exclure(AvecMultiSelec);
  liste.SetZiZOptions(options);
  Liste->SetAvecBouton(bExport, false);
  Liste->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  // A left click in column 0 is the one that toggles. The test on Y drops negative rows, while row
  // 0 is let through because it stands for the title's box.
  Liste->OnBeforeMouseDown = [this](TComponent&, TMouseButton ABouton, TShiftState, int AX, int AY) {
    if (ABouton != mbLeft) return;
    const TListCoord cellule = Liste->Liste().MouseCoord(AX, AY);
    if (cellule.X == 0 && cellule.Y >= 0) CliquerCoche(cellule.Y);
  };
}

// The body runs before the members are destroyed, so the list is ended while FModele and
// FSelection, which it draws from, still exist.
TFicheImportSelectionChamps::~TFicheImportSelectionChamps() {
  if (Liste) Liste->Liste().Terminer();
}

// ASource is kept by address for ButtonOKClick, so it must outlive this window. The columns are
// emptied before being added, so a second call does not pile them up.
void TFicheImportSelectionChamps::Preparer(TypeSourceImport AGenre, TSourceImportAvecSelection& ASource,
                                           const TCorrespondanceImport* ACorrespondance) {
  FSource = &ASource;
  FSelection.Preparer(AGenre, ASource, ACorrespondance);
  TCanvas& canvas = Liste->Liste().Canvas();
  canvas.Font().Assign(Liste->Liste().Font());
  canvas.Font().SetStyle(TFontStyles{fsBold});
  FLargeurNom = canvas.TextWidth(LoadResString(RS_ChampsAImporter)) + 40;
  canvas.Font().SetStyle(TFontStyles{});
  // The widest text wins. A 100-pixel attribute name needs 100 + 12 + 16 + 16 = 144, a group of
  // the same width 128, as it is indented once instead of twice.
  for (const TypeChampAffiche& ligne : FSelection.Lignes())
    FLargeurNom = std::max(FLargeurNom, canvas.TextWidth(ligne.Nom) + 12 + kRetrait + (ligne.EstGroupe ? 0 : kRetrait));
  TKerbelListe& liste = Liste->Liste();
  liste.ViderColonnes();
  liste.AjouterColonne(CreerColonne<TInfoColonneListeSelection>(*this, u"0", kLargeurCoche));
  liste.AjouterColonne(CreerColonne<TInfoColonneListeSelection>(*this, u"1", FLargeurNom));
  liste.SetDimensions(2, 1, false);
  liste.SetFixedRows(1);
  FModele->DefinirNombre(static_cast<int32_t>(FSelection.Lignes().size()));
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  // One row more than the model's lines, for the title: 5 lines give 6 rows.
  liste.SetRowCount(static_cast<int32_t>(FSelection.Lignes().size()) + 1);
  liste.SetLargeurColonneAffichee(0, kLargeurCoche);
  liste.SetLargeurColonneAffichee(1, FLargeurNom);
  Disposer();
}

void TFicheImportSelectionChamps::SetAncre(const TRect& AAncre) {
  FAncre = AAncre;
  Disposer();
}

void TFicheImportSelectionChamps::Disposer() {
  TKerbelListe& liste = Liste->Liste();
  // The frame's lines and the bars' borders.
  int32_t hauteurListe = 8 + liste.DefaultRowHeight();
  for (int32_t row = 0; row < liste.RowCount(); ++row) hauteurListe += liste.GetHauteurLigne(row);
  const int32_t largeur = kLargeurCoche + FLargeurNom + Liste->GetLargeurAscenseurV() + 8;
  // The minimum width of 184 leaves room for both buttons: OK then starts at 101 and cancel at 20.
  DefinirTailleClient(*this, std::max(largeur, 2 * 80 + 24),
                      hauteurListe + Liste->GetHauteurAscenseurH() + kHauteurBoutons);
  ButtonOK->SetBounds(ClientWidth() - 8 - 75, 7, 75, 22);
  ButtonAnnuler->SetBounds(ClientWidth() - 8 - 75 - 6 - 75, 7, 75, 22);
  // At the anchor, moved up or left to stay on its screen.
  int32_t gauche = FAncre.Left;
  int32_t haut = FAncre.Top;
  if (TMonitor* moniteur = Screen().MonitorFromRect(FAncre)) {
    const TRect zone = moniteur->WorkareaRect();
    // The window must already have its final size here, since Width and Height enter the limits.
    // With a work area from 0 to 1920 and a width of 300, an anchor at 1800 gives 1620. The outer
    // max favours the left and top edges when the window is larger than the area.
    gauche = std::max<int32_t>(zone.Left, std::min<int32_t>(gauche, zone.Right - Width()));
    haut = std::max<int32_t>(zone.Top, std::min<int32_t>(haut, zone.Bottom - Height()));
  }
  SetLeft(gauche);
  SetTop(haut);
}

void TFicheImportSelectionChamps::CliquerCoche(int32_t ARow) {
  if (ARow == 0)
    FSelection.CliquerTitre();
  else if (ARow <= static_cast<int32_t>(FSelection.Lignes().size()))
    FSelection.CliquerLigne(static_cast<size_t>(ARow - 1));
  Liste->Liste().Invalidate();
}

void TFicheImportSelectionChamps::ButtonOKClick() {
  if (FSource) FSelection.Appliquer(*FSource);
  SetModalResult(mrOk);
}

// Centres an 11-pixel box in ARect: a 17-pixel column leaves 3 pixels on its left. Empty stops at
// the square, checked adds a green tick, and the remaining state a grey one. The pen width goes
// back to 1 at the end for whatever is drawn next.
void TFicheImportSelectionChamps::DessinerCase(const TRect& ARect, TypeEtatGroupe AEtat) {
  TCanvas& canvas = Liste->Liste().GetCanvasDessin();
  const int32_t cote = 11;
  const int32_t x = ARect.Left + (ARect.Width() - cote) / 2;
  const int32_t y = ARect.Top + (ARect.Height() - cote) / 2;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(kGris);
  canvas.Rectangle(TRect{x, y, x + cote, y + cote});
  if (AEtat == EG_Vide) return;
  canvas.Pen().SetColor(AEtat == EG_Coche ? kVert : kGris);
  canvas.Pen().SetWidth(2);
  canvas.MoveTo(x + 2, y + 5);
  canvas.LineTo(x + 4, y + 8);
  canvas.LineTo(x + 9, y + 2);
  canvas.Pen().SetWidth(1);
}

void TFicheImportSelectionChamps::DessinerTitre(bool ACoche, const TRect& ARect) {
  TKerbelListe& liste = Liste->Liste();
  if (!ACoche) {
    liste.DrawFixedCell(ARect, LoadResString(RS_ChampsAImporter), TListZiZDrawState{gdFixed}, taLeftJustify,
                        TFontStyles{fsBold}, liste.GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
    return;
  }
  // The cell background goes first, since it would cover the box if drawn after it.
  liste.DrawFixedCell(ARect, u"", TListZiZDrawState{gdFixed}, taCenter, TFontStyles{}, liste.GetCouleurTexteTitre(),
                      bsSolid, taVerticalCenter);
  DessinerCase(ARect, FSelection.ToutCoche() ? EG_Coche : (FSelection.AucunCoche() ? EG_Vide : EG_Partiel));
}

void TFicheImportSelectionChamps::DessinerCellule(bool ACoche, int32_t ARow, const TRect& ARect,
                                                  TListZiZDrawState AEtat) {
  TKerbelListe& liste = Liste->Liste();
  const auto index = static_cast<size_t>(ARow - liste.FixedRows());
  // A row above the first line would wrap to a huge index in the unsigned cast; it gets a plain
  // background, as do rows past the end.
  if (ARow < liste.FixedRows() || index >= FSelection.Lignes().size()) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  const TypeChampAffiche& ligne = FSelection.Lignes()[index];
  TListZiZDrawState etat = AEtat;
  // The selected state is removed so that no row looks highlighted; an attribute without an
  // association is drawn deactivated, but a group is not.
  etat.Exclure(gdSelected);
  if (!ligne.Associe && !ligne.EstGroupe) etat.Inclure(gdDeactivate);
  if (ACoche) {
    liste.FillStdCell(ARect, etat);
    // An unchecked attribute shows no box at all, and a group leaves this column blank because its
    // box is drawn beside its name.
    if (!ligne.EstGroupe && ligne.Coche) DessinerCase(ARect, EG_Coche);
    return;
  }
  if (!ligne.EstGroupe) {
    TRect texte = ARect;
    texte.Left += 2 * kRetrait;
    liste.FillStdCell(ARect, etat);
    liste.DrawStdCell(texte, ligne.Nom, etat, taLeftJustify, TFontStyles{}, liste.CouleurTexteCellule(etat, clNone),
                      bsClear, taVerticalCenter);
    return;
  }
  liste.FillStdCell(ARect, etat);
  // The box takes the first 16 pixels of the name cell, and the text starts just after them.
  DessinerCase(TRect{ARect.Left, ARect.Top, ARect.Left + kRetrait, ARect.Bottom}, FSelection.EtatGroupe(index));
  TRect texte = ARect;
  texte.Left += kRetrait;
  liste.DrawStdCell(texte, ligne.Nom, etat, taLeftJustify, TFontStyles{fsBold}, liste.CouleurTexteCellule(etat, clNone),
                    bsClear, taVerticalCenter);
}

}  // namespace orv
