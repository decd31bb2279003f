// The cells a selection list's column draws itself: cells with a picture, a pictogram, buttons, an
// HTML document, margins or a look other than plain text, the check boxes of grouped rows, and the
// grouped rows' cells. Plain text cells go through the grid's records (InfoColonneListeSelec.cpp).
#include <algorithm>

#include "lists/grid/ControlesCellules.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/InfoColonneListeSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "ui/drawing/Dpi.h"
#include "ui/html/BlockHtml.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

namespace {

// A pictogram button is no wider than the cell it sits in; it is placed by its text position.
void PlacerBouton(TDrawControl& ABouton, TPicTextPosition APosition, TRect& ARect) {
  // ARect goes in as the free part of the cell and comes out reduced by the button's place, so the
  // next button or the text takes what is left. The examples below use a cell from 0 to 100, a
  // button 20 wide and a margin of 2.
  const int32_t largeur = ABouton.GetWidth();
  const int32_t hauteur = ABouton.GetHeight();
  // A button as wide as the cell or wider is neither moved nor shown, and ARect keeps its full
  // width.
  if (largeur >= ARect.Width()) return;
  const int32_t marge = AdapterAuDPIEcran(2);
  // The centred place, 40 in the example, stands unless one of the two side positions replaces it.
  int32_t gauche = ARect.Left + (ARect.Width() - largeur) / 2;
  switch (APosition) {
    // The button lies from 2 to 22 and the text keeps 22 to 100.
    case ptpLeftPicCenterTxt:
      gauche = ARect.Left + marge;
      ARect.Left = gauche + largeur;
      break;
    // The button lies from 78 to 98. The text ends at 78, so the margin stays on the outer side.
    case ptpRightPicCenterTxt:
      gauche = ARect.Right - largeur - marge;
      ARect.Right = gauche;
      break;
    // With a centred button the text gets one side of it only: 0 to 40 here, 60 to 100 in the next
    // case.
    case ptpCenterPicLeftTxt: ARect.Right = gauche; break;
    case ptpCenterPicRightTxt: ARect.Left = gauche + largeur; break;
    // Other positions centre the button and leave ARect whole, so what is drawn in ARect
    // afterwards shares the space with it.
    default: break;
  }
  // Only the width was tested: a button 24 high in a cell 20 high starts 2 above it and ends 2
  // below.
  const int32_t haut = ARect.Top + (ARect.Height() - hauteur) / 2;
  ABouton.SetBoundsRect(TRect{gauche, haut, gauche + largeur, haut + hauteur});
  ABouton.SetVisible(true);
}

}  // namespace

// One option beyond plain text is enough to answer true. The total look alone still answers false,
// and so does the HTML flag when the list lacks cSelecAvecDocumentHtml. Pictures and pictograms
// are not tested here, so a caller that must count them has to ask the content itself.
bool TInfoColonneListeSelec::DessinPropre(const TypeOptionsAffichageCellule& AOptions) const {
  return !AOptions.FBoutonsCellule.empty() || AOptions.FFixedCell ||
         (AOptions.FTypeCellule != caa_Standard && AOptions.FTypeCellule != caa_Total) || AOptions.Indentation > 0 ||
         AOptions.MargeGauche > 0 || AOptions.MargeDroite > 0 || AOptions.FontColorMemeSurSelection ||
         (AOptions.FAfficherEnHtml && FListeSelec->AvecOption(cSelecAvecDocumentHtml));
}

// Paints one cell for the grid: the grid row becomes an article, the article a content line, and
// the options gathered for that line go to DessinerDonnees. If a step finds nothing, the cell is
// left unpainted.
void TInfoColonneListeSelec::DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  TKerbelListe* grille = Liste();
  if (contenu == nullptr || grille == nullptr) return;
  TListeSelec& liste = *FListeSelec;
  uint32_t article = 0;
  if (!grille->ArticleDeLigne(ARow, article)) return;
  const int32_t ligne = LigneContenu(article);
  if (ligne < 0) return;
  // -1 marks the check column. It has no content column to ask options of, so it leaves before
  // they are built.
  if (FColContenu == -1) {
    DessinerCoche(ligne, ARect);
    return;
  }
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ligne, AEtat.Contient(gdFixed));
  // Set before the content is asked, so the content can still choose another alignment for a given
  // cell.
  if (liste.AvecOption(cSelecCentrer)) options.HAlign = taCenter;
  // A list that does not colour its selection clears the flag here, and DessinerDonnees then takes
  // gdSelected out of the state the grid gave.
  options.FEstSelectionne = AEtat.Contient(gdSelected) && !liste.AvecOption(cSelecSansColorierSelection);
  int32_t colonne = FColContenu;
  bool dessiner = true;
  TRect rect = ARect;
  // The creation row has no stored data to ask about: it keeps the default options, its own column
  // and the unmerged rectangle.
  if (!liste.EstLigneNouveau(ligne)) {
    options.EstEditable = !AEtat.Contient(gdNotEditable) && liste.EstCelluleEditable(colonne, ligne);
    dessiner = contenu->GetOptionsAffichageCellule(liste, colonne, ligne, options);
    // For a merged cell, rect grows to the merged area and colonne becomes the column whose data
    // is shown. From here on colonne may differ from FColContenu, and DessinerDonnees relies on
    // that difference.
    liste.GetRectFusion(ligne, rect, colonne, options, false);
  }
  DessinerDonnees(ACol, ARow, ligne, colonne, rect, AEtat, options, dessiner);
}

// Reads the cell's data first, then paints from the outside in: buttons, margins, the strip before
// a picture, the content, and last the content's own additions. The content and the grid must
// exist, as both callers have checked. ARect is a copy, so the buttons can reduce it without
// touching the caller's rectangle.
void TInfoColonneListeSelec::DessinerDonnees(int32_t ACol, int32_t ARow, int32_t ALigne, int32_t AColonne, TRect ARect,
                                             TListZiZDrawState AEtat, TypeOptionsAffichageCellule& AOptions,
                                             bool ADessiner) {
  TContenuSelec& contenu = *FListeSelec->Contenu();
  TListeSelec& liste = *FListeSelec;
  TKerbelListe& grille = *Liste();
  // A canvas without a handle means an export: nothing is filled and the content is not called
  // after the drawing.
  const bool sansEcran = grille.CanvasSansHandle();
  TCelluleADessiner cellule;
  cellule.Etat = AEtat;
  // The options have the last word over the state given by the grid, for the selection as for the
  // fixed look.
  if (!AOptions.FEstSelectionne) cellule.Etat.Exclure(gdSelected);
  if (AOptions.FFixedCell) cellule.Etat.Inclure(gdFixed);
  // Asked even when ADessiner is false, because a picture is enough to have the cell drawn.
  cellule.Image = contenu.GetImageCellule(liste, AColonne, ALigne, cellule.OptionsImage);
  if (ADessiner || cellule.Image != nullptr) {
    // A text meant for the export is not drawn; an export writes a merged text once.
    const bool exportSeul = cellule.OptionsImage.TextePourExportCSVUniquement && !sansEcran;
    // With columns 2 to 4 merged on column 2, an export reads the text when FColContenu is 2 and
    // leaves it empty for 3 and 4. On screen each of the three cells has the text.
    if (!exportSeul && !(sansEcran && AColonne != FColContenu))
      cellule.Texte = contenu.GetTexteCellule(liste, AColonne, ALigne);
    if (AOptions.FAfficherEnHtml && liste.AvecOption(cSelecAvecDocumentHtml))
      cellule.Document = contenu.GetDocumentHtmlCellule(liste, AColonne, ALigne);
    cellule.Picto = contenu.GetInfoCharCellule(liste, AColonne, ALigne, cellule.OptionsPicto);
  }
  if (!AOptions.FBoutonsCellule.empty()) {
    // The background must come before the buttons, since they are placed on it.
    if (!sansEcran) grille.FillStdCell(ARect, cellule.Etat);
    DessinerBoutonsCellule(ACol, ARow, AOptions.FBoutonsCellule, ARect);
  }
  // Taken after the buttons have reduced ARect, so the picture and the text start beside them.
  TRect interieur = ARect;
  if (ADessiner || cellule.Image != nullptr) {
    // The content will be drawn inside the margins only. Without this fill over the whole of
    // ARect, the margin strips would keep whatever was painted there before.
    if (AOptions.Indentation > 0 || AOptions.MargeGauche > 0 || AOptions.MargeDroite > 0) {
      if (!sansEcran) grille.FillStdCell(ARect, cellule.Etat);
      if (AOptions.Indentation > 0) {
        // The indentation borrows the grid's measure for grouped rows: an Indentation of 2 asks
        // where the text of level 2 out of 3 begins, so both line up.
        TypeInfoCumul niveau;
        niveau.FLevel = AOptions.Indentation;
        niveau.FLevelMax = AOptions.Indentation + 1;
        interieur.Left += grille.DebutTexteCumul(niveau);
      }
      // The margins add to the indentation and do not replace it.
      interieur.Left += AOptions.MargeGauche;
      interieur.Right -= AOptions.MargeDroite;
    }
    if (cellule.Image != nullptr && cellule.OptionsImage.HAlign == taLeftJustify) {
      // A strip between the grid line and a picture on the left.
      const int32_t bande = AdapterAuDPIEcran(2);
      if (!sansEcran)
        grille.FillStdCell(TRect{interieur.Left, interieur.Top, interieur.Left + bande, interieur.Bottom},
                           cellule.Etat);
      interieur.Left += bande;
    }
    // Each picture cell replaces this value, so the column holds the figure of the last one
    // painted, not of the widest. A picture 16 wide gives 24 on a screen without scaling.
    if (cellule.Image != nullptr) FMargeLargeurMaxCol = cellule.Image->Width() + AdapterAuDPIEcran(8);
    DessinerContenuCellule(ACol, ARow, cellule, interieur, AOptions);
  }
  // Runs even when nothing was drawn above. It receives the rectangle left after buttons, margins
  // and strip, not the full cell.
  if (!sansEcran) contenu.ApresDessinCellule(liste, AColonne, ALigne, AOptions, grille.GetCanvasDessin(), interieur);
}

// Draws the content in layers: selection colour, pictogram, text or picture in the look asked for,
// then HTML. Once a layer has painted the background, brosse becomes bsClear so that the next one
// does not cover it.
void TInfoColonneListeSelec::DessinerContenuCellule(int32_t ACol, int32_t ARow, const TCelluleADessiner& ACellule,
                                                    TRect ARect, const TypeOptionsAffichageCellule& AOptions) {
  TKerbelListe& grille = *Liste();
  // The options' mark for an undefined colour is turned into clNone, which the grid's drawing
  // calls receive for a cell without a font colour of its own.
  const TColor couleur = AOptions.FontColor != cCouleurPoliceNonDefinie ? AOptions.FontColor : clNone;
  // An export keeps the text of a cell with a picture or pictogram and drops the image. Leaving
  // here also avoids the click zones.
  if (grille.CanvasSansHandle() && (ACellule.Image != nullptr || ACellule.Picto.Initialized())) {
    grille.ExporterTexteAuPoint(TPoint{ARect.Left, ARect.Top}, ACellule.Texte, AOptions.FontStyles, couleur, clWhite);
    return;
  }
  TListZiZDrawState etat = ACellule.Etat;
  TBrushStyle brosse = AOptions.BrushStyle;
  const bool html = AOptions.FAfficherEnHtml;
  const bool avecFond = !html || AOptions.FConserverFondCelluleHtml;
  // For HTML the first layer draws a blank, so the cell gets its look without its raw markup; the
  // real content is laid over it at the end.
  const String texte = html ? String(u" ") : ACellule.Texte;
  if (avecFond && etat.Contient(gdSelected) && AOptions.FontColorMemeSurSelection) {
    // The selected colour behind, the cell's own font colour on it.
    grille.FillStdCell(ARect, etat);
    // Without gdSelected the next calls treat the cell as an ordinary one and keep its font
    // colour. The HTML layer then sees no selection either, so it marks no block.
    etat.Exclure(gdSelected);
    brosse = bsClear;
  }
  if (ACellule.Picto.Initialized()) {
    grille.FillStdCell(ARect, etat);
    grille.GetCanvasDessin().Brush().SetColor(grille.CouleurFondCellule(etat));
    // One pixel is left free on each side, so the pictogram does not touch the cell's edges.
    const TRect dedans{ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1};
    const TRect boite = grille.DrawPiktFontType(dedans, ACellule.Picto, etat, ACellule.OptionsPicto.HAlign,
                                                ACellule.OptionsPicto.VAlign, clNone);
    // The zone covers the pictogram's box alone, so the hint does not belong to the rest of the
    // cell.
    DeclarerZoneClic(ACol, ARow, boite, ACellule.OptionsPicto.Hint);
    switch (ACellule.OptionsPicto.HAlign) {
      // The text gets the side the pictogram leaves free.
      case taLeftJustify: ARect.Left = boite.Right; break;
      case taRightJustify: ARect.Right = boite.Left; break;
      // A centred pictogram leaves no side for text, so neither text nor HTML is drawn for that
      // cell.
      default: return;
    }
    brosse = bsClear;
  }
  if (avecFond) {
    // The fixed look is tested first: for such a cell FTypeCellule and the picture play no part.
    if (AOptions.FFixedCell) {
      grille.DrawFixedCell(ARect, texte, etat, AOptions.HAlign, AOptions.FontStyles, couleur, brosse, AOptions.VAlign);
    } else {
      switch (AOptions.FTypeCellule) {
        case caa_Standard:
          if (ACellule.Image != nullptr) {
            const TypeRectsElementTexte rects = grille.DrawPicCell(
                ARect, ACellule.Image, etat, ACellule.OptionsImage.HAlign, ACellule.OptionsImage.VAlign, texte,
                AOptions.HAlign, AOptions.FontStyles, couleur, brosse);
            // The grid decides where the picture lands beside the text, so the zone uses the
            // rectangle it returns and not ARect.
            DeclarerZoneClic(ACol, ARow, rects.RectElement, ACellule.OptionsImage.Hint);
          } else {
            grille.DrawStdCell(ARect, texte, etat, AOptions.HAlign, AOptions.FontStyles, couleur, brosse,
                               AOptions.VAlign, AOptions.DecalageDroiteTexte);
          }
          break;
        case caa_Shade:
          if (ACellule.Image != nullptr)
            grille.DrawPicShadeCell(ARect, ACellule.Image, ACellule.OptionsImage.HAlign, ACellule.OptionsImage.VAlign,
                                    etat, texte, AOptions.HAlign, AOptions.FontStyles);
          else
            grille.DrawShadeCell(ARect, texte, etat, AOptions.HAlign, AOptions.FontStyles);
          break;
        case caa_Total:
          // A total shows no picture, nor text beside one.
          if (ACellule.Image != nullptr) break;
          if (AOptions.EstEditable)
            grille.DrawEditableTotalCell(ARect, texte, etat, AOptions.HAlign, AOptions.FTotalStyle, AOptions.FontStyles,
                                         couleur);
          else
            grille.DrawTotalCell(ARect, texte, etat, AOptions.HAlign, AOptions.FTotalStyle, AOptions.FontStyles,
                                 couleur, AOptions.VAlign);
          break;
        // This look carries neither text nor picture.
        case caa_Deactivated: grille.DrawDeactivatedCell(ARect); break;
        // Four drawings, by picture and by editable or not. The two with a picture take no font
        // style or colour.
        case caa_Cumul: {
          const TypeInfoCumul& cumul = AOptions.InfosCumul;
          if (ACellule.Image != nullptr) {
            if (AOptions.EstEditable)
              grille.DrawPicEditableCumul(ARect, ACellule.Image, ACellule.OptionsImage.HAlign,
                                          ACellule.OptionsImage.VAlign, etat, texte, cumul.FLevel, cumul.FLevelMax,
                                          AOptions.HAlign);
            else
              grille.DrawPicCumul(ARect, ACellule.Image, ACellule.OptionsImage.HAlign, ACellule.OptionsImage.VAlign,
                                  etat, texte, cumul.FLevel, cumul.FLevelMax, AOptions.HAlign);
          } else if (AOptions.EstEditable) {
            grille.DrawEditableCumul(ARect, texte, etat, AOptions.HAlign, cumul.FLevel, cumul.FLevelMax,
                                     AOptions.FontStyles);
          } else {
            // An undefined font colour is passed here as 0, not as the clNone used by the other
            // calls.
            grille.DrawStdCumul(ARect, texte, etat, cumul.FLevel, cumul.FLevelMax, AOptions.HAlign, AOptions.FontStyles,
                                AOptions.FontColor == cCouleurPoliceNonDefinie ? 0 : couleur);
          }
          break;
        }
        case caa_Couleur: {
          grille.FillStdCell(ARect, etat);
          // Without a screen canvas the cell ends with its fill: there is neither swatch nor text.
          if (grille.CanvasSansHandle()) break;
          TCanvas& canvas = grille.GetCanvasDessin();
          const int32_t marge = AdapterAuDPIEcran(2);
          // Brush and pen are set in full because the canvas is shared and keeps the settings of
          // whatever was drawn before.
          canvas.Brush().SetStyle(bsSolid);
          canvas.Brush().SetColor(AOptions.FCouleur);
          canvas.Pen().SetStyle(psSolid);
          canvas.Pen().SetWidth(1);
          canvas.Pen().SetColor(clBlack);
          // A swatch in a cell from 0 to 100 runs from 2 to 98 at a margin of 2, so the cell's
          // background still shows round it.
          canvas.Rectangle(ARect.Left + marge, ARect.Top + marge, ARect.Right - marge, ARect.Bottom - marge);
          break;
        }
      }
    }
  }
  // Drawn last, over the blank look above. A ready document is preferred; failing that, the cell's
  // text itself is read as HTML. Without a kept background, avecFond tells the grid so.
  if (html) {
    if (ACellule.Document != nullptr)
      // A selected cell shows the block the user clicked in its document marked.
      grille.DrawStdHTMLCache(ARect, ACellule.Document, etat,
                              etat.Contient(gdSelected) ? FListeSelec->GetBlocHtml(ACellule.Document) : nullptr,
                              avecFond);
    else
      grille.DrawStdHTML(ARect, ACellule.Texte, etat, avecFond);
  }
}

// Gives part of a cell a hint through a click zone that is reused from paint to paint. With an
// empty hint or in an export, nothing is created, changed or moved.
void TInfoColonneListeSelec::DeclarerZoneClic(int32_t ACol, int32_t ARow, const TRect& ARect, StringView AHint) {
  TKerbelListe* grille = Liste();
  if (AHint.empty() || grille == nullptr || grille->CanvasSansHandle()) return;
  // A reference to the list's own slot for this cell: assigning it below is what lets the next
  // paint find the zone.
  TCellZoneClick*& zone = FListeSelec->ZoneClic(ACol, ARow);
  if (zone == nullptr) {
    // The zone is named by its place, "3 7" for column 3 and row 7.
    zone = grille->CreerZoneClick(Format(u"%d %d", {ACol, ARow}), AHint, nullptr, dckInnerCells);
  } else if (zone->GetHint() != AHint) {
    zone->SetHint(AHint);
  }
  // Done at each paint, since scrolling or a new column width moves the cell under an existing
  // zone.
  zone->PlacerRect(ARect);
}

// Serves cells and titles alike. Buttons are placed in the order of the vector, each in what the
// previous one left: two buttons 20 wide on the left of a cell starting at 0 lie at 2 to 22 and 24
// to 44.
void TInfoColonneListeSelec::DessinerBoutonsCellule(int32_t ACol, int32_t ARow,
                                                    const std::vector<TypeBoutonCellule>& ABoutons, TRect& ARect) {
  TKerbelListe* grille = Liste();
  if (grille == nullptr) return;
  for (const TypeBoutonCellule& bouton : ABoutons) {
    switch (bouton.GenreBouton) {
      // The first three kinds are the column's title buttons. They are declared here but not
      // placed, so ARect does not shrink for them; DessinerCelluleTitre places them where needed.
      case GB_Action: DeclarerBtnTitreAction(bouton.InfoChar, bouton.Hint, bouton.OnClick, bouton.Nom); break;
      case GB_Parametre: DeclarerBtnTitreParametre(bouton.Hint, bouton.OnClick); break;
      case GB_Popup:
        // A menu of another class becomes a null pointer here, and the button is declared with
        // that.
        DeclarerBtnTitrePopup(dynamic_cast<TKBPopupMenu*>(bouton.PopupMenu), bouton.Hint, bouton.OnClick);
        break;
      case GB_Autre: {
        // One button per cell and name, kept by the grid from one paint to the next.
        const String nom = Format(u"%s %d %d", {bouton.Nom, ACol, ARow});
        TDrawButton* controle = grille->ChercherBouton(nom);
        if (controle != nullptr) {
          // A button found again has only its hint brought up to date: its image and its OnClick
          // stay those it was created with.
          if (controle->GetHint() != bouton.Hint) controle->SetHint(bouton.Hint);
        } else if (!grille->CanvasSansHandle()) {
          // The image comes from the first source that is filled: PiktFont, then Image5Etats, then
          // InfoChar as the fallback.
          if (bouton.PiktFont != TypeCodeChar{})
            controle = grille->CreerBoutonCode(nom, bouton.PiktFont, bouton.Hint, bouton.OnClick, 0, 0, dckInnerCells);
          else if (!bouton.Image5Etats.empty())
            controle = grille->CreerBoutonPng(nom, bouton.Image5Etats, bouton.Hint, bouton.OnClick, dckInnerCells);
          else
            controle = grille->CreerBoutonPicto(nom, bouton.InfoChar, bouton.Hint, bouton.OnClick, 0, 0, dckInnerCells);
        }
        // Still null when an export meets a cell whose button was never created; ARect then stays
        // whole.
        if (controle != nullptr) PlacerBouton(*controle, bouton.Pos, ARect);
        break;
      }
    }
  }
}

// Draws the check box of a row or of the title. Lines below -1 are titles by themselves; -1 is
// used for the last title row and for the creation row alike, so ATitre has to tell them apart.
void TInfoColonneListeSelec::DessinerCoche(int32_t ALigne, const TRect& ARect, bool ATitre) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  TKerbelListe* grille = Liste();
  if (contenu == nullptr || grille == nullptr) return;
  TListeSelec& liste = *FListeSelec;
  const bool titre = ATitre || ALigne < -1;
  if (!titre && liste.EstLigneNouveau(ALigne)) return;
  if (titre && liste.AvecOption(cSelecSansCocheGenerale)) return;
  const TypeEtatCoche etat = liste.GetEtatCoche(ALigne);
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ALigne, false);
  // The first column's options are read for the look of the row only: a grouped look rules out the
  // small box further down.
  if (!titre && !liste.Colonnes().empty())
    contenu->GetOptionsAffichageCellule(liste, liste.Colonnes()[0], ALigne, options);
  // The empty check cell (a title keeps the title's background).
  if (!titre) grille->DrawStdCoche(ARect, csPasDeCoche, false);
  // The content has two ways to stop the standard box: saying the row has none, or drawing its own
  // and answering false. The empty cell is already painted by then, so a row without a box still
  // has its background.
  if (!contenu->AvecCoche(ALigne) || !contenu->DessinerCoche(liste, ALigne, ARect, etat, grille->GetCanvasDessin()))
    return;
  // Ordinary rows get the small box. The title, grouped rows and rows for which the content wants
  // a large one do not.
  const bool petite = !titre && options.FTypeCellule != caa_Cumul && !contenu->EstLigneCumul(liste, ALigne) &&
                      !contenu->AvecGrandeCoche(ALigne);
  // One reason is enough to show the box as inactive: the list disabled, the list read-only, or
  // this row's box not modifiable.
  const bool inactive =
      !liste.Enabled() || liste.AvecOption(cSelecLectureSeule) || !contenu->EstCocheModifiable(ALigne);
  liste.DessinerFormeCoche(ARect, etat, petite, inactive, titre);
}

// ---------------------------------------------------------------------------
// Titles

void TInfoColonneListeSelec::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  TKerbelListe* grille = Liste();
  if (contenu == nullptr || grille == nullptr) return;
  TListeSelec& liste = *FListeSelec;
  // Title rows are numbered from -1, the last one, upwards; the creation row is not one of them.
  const int32_t fixes = liste.NombreLignesFixes();
  // With two fixed rows, grid row 1 gives -1 and grid row 0 gives -2.
  const TypeLigneTitre titre = ARow - fixes;
  if (FColContenu == -1) {
    // The general check box, once, in the last title row, over every title row.
    if (titre != -1) return;
    TRect rect = ARect;
    // Only the top moves: ARect is that of the last title row, so its bottom is already the right
    // one.
    if (fixes > 1) rect.Top = grille->CellRect(ACol, 0, false).Top;
    if (contenu->AvecCoche(-1)) DessinerCoche(-1, rect, true);
    return;
  }
  TRect rect = ARect;
  TypeOptionsAffichageTitre options = TypeOptionsAffichageTitre::Create();
  TypePlacementImageTitre placement;
  TGraphic* image = contenu->GetImageTitre(liste, FColContenu, titre, placement);
  const bool avecOptions = contenu->GetOptionsAffichageTitre(liste, titre, FColContenu, options);
  const bool sansEcran = grille->CanvasSansHandle();
  // With neither options nor a picture, no title is drawn here and only ApresDessinTitre is
  // called. A pictogram alone does not count, as it is read inside this block.
  if (avecOptions || image != nullptr) {
    const String long_ = contenu->GetTitreColonne(liste, FColContenu, titre);
    const String court = contenu->GetTitreCourtColonne(liste, FColContenu, titre);
    const TypeInfoChar picto = contenu->GetInfoCharTitre(liste, FColContenu, titre);
    bool dessiner = true;
    if (options.FCelluleFusionnee) {
      // The run of merged columns holding this cell, over the merged title rows.
      for (const TListeSelec::TRectColonnes& run : liste.GetRectsColonnes(options.FColsContenuFusion, -1, -1))
        if (ARect.Left >= run.Rect.Left && ARect.Left < run.Rect.Right) {
          // The test on the left edge is half open, so a cell starting where one run ends belongs
          // to the next run. On screen each cell of a merge then paints the whole merged title.
          rect.Left = run.Rect.Left;
          rect.Right = run.Rect.Right;
        }
      // The merge rows count like titre: with two fixed rows, -2 and -1 become grid rows 0 and 1.
      rect.Top = grille->CellRect(ACol, fixes + options.FTopRowFusion, false).Top;
      rect.Bottom = grille->CellRect(ACol, fixes + options.FBottomRowFusion, false).Bottom;
      // An export writes a merged title once.
      if (sansEcran && titre != options.FTopRowFusion) dessiner = false;
    }
    if (dessiner) {
      if (!options.FBoutonsCellule.empty()) {
        // An empty title is painted first as the background; the call after it then reduces rect
        // by the buttons placed in it.
        if (!sansEcran) grille->DrawTitleExt(rect, u"", clNone, taCenter, taVerticalCenter, false, clNone, clNone, {});
        DessinerBoutonsCellule(ACol, ARow, options.FBoutonsCellule, rect);
      }
      // A title that fits beside its picture may go without it.
      const int32_t largeurTexte = grille->GetCanvasDessin().TextWidth(long_);
      // In a title 100 wide, a picture of 16 leaves 84: a text of 80 fits and loses its picture, a
      // text of 90 keeps it.
      if (image != nullptr && placement.SeulementSiTitreTronque && rect.Width() - image->Width() >= largeurTexte)
        image = nullptr;
      // Tested after the picture may have been dropped, because a title that lost it is laid out
      // by DessinerTitre.
      if (!options.FBoutonsCellule.empty() && (picto.Initialized() || image != nullptr || options.FAfficherCoche)) {
        // Only the plain title lays its buttons out: beside a picture they go to the right.
        for (TDrawButton* bouton : {FBtnTitleParametre, FBtnTitleAction, FBtnTitlePopupMenu})
          if (bouton != nullptr) PlacerBouton(*bouton, ptpRightPicCenterTxt, rect);
      }
      // One look is drawn, the first that applies: pictogram, picture, check box, plain title.
      if (picto.Initialized()) {
        grille->DrawPiktFontTitle(rect, picto, placement.Position, long_, court);
      } else if (image != nullptr) {
        // The short title replaces the long one when the picture leaves too little room. A picture
        // kept by SeulementSiTitreTronque comes with the short title, since the long one did not
        // fit.
        const bool tient = rect.Width() - image->Width() >= largeurTexte;
        grille->DrawPicTitle(rect, image, placement.Position, tient ? long_ : court, court);
      } else if (options.FAfficherCoche) {
        grille->DrawStdCocheTitle(rect, options.FEtatCocheSelec);
      } else {
        DessinerTitre(rect, long_, court);
      }
    }
  }
  // Unlike ApresDessinCellule this also runs in an export. The rectangle is the merged one, less
  // what the buttons took.
  liste.ApresDessinTitre(titre, FColContenu, grille->GetCanvasDessin(), rect);
}

// ---------------------------------------------------------------------------
// Grouped rows

bool TInfoColonneListeSelec::CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) {
  // Completes what the grid knows of a grouped row for this column. ACumul and AInfos are copied
  // into the options, the content changes them there, and they are copied back.
  TContenuSelec* contenu = FListeSelec->Contenu();
  int32_t ligne = 0;
  // An article that is not a grouped row of the content leaves both structures as the grid filled
  // them.
  if (contenu == nullptr || !contenu->GetLigneDeCumul(static_cast<int32_t>(AArticle), ligne)) return true;
  TListeSelec& liste = *FListeSelec;
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, false);
  // Comes before InfosCumul is assigned, so the grid's own figures replace those the level's look
  // may have set.
  if (ACumul.FLevel > 0) options.InitCumul(ACumul.FLevel, false);
  options.InfosCumul = ACumul;
  options.SpecialiserCell = AInfos;
  if (liste.AvecOption(cSelecCentrer)) options.HAlign = taCenter;
  // The grid draws a grouped row's line after the check column, its arrow in the next column.
  if (liste.AvecColonneCoche()) ACumul.CustomColIndex = 1;
  // Copied a second time so that the content also sees the CustomColIndex just set.
  options.InfosCumul = ACumul;
  // The check column needs no text or look, only the mark that makes it editable.
  if (FColContenu == -1) {
    ACumul.OptionsCumul.Inclure(ocEditable);
    return true;
  }
  const bool editable = liste.EstCelluleEditable(FColContenu, ligne);
  options.EstEditable = editable;
  contenu->GetOptionsAffichageCellule(liste, FColContenu, ligne, options);
  // Zero means the content named no article. The grid's number is then put back, as the copy on
  // the next line would lose it.
  const uint32_t numero = options.InfosCumul.NumeroArticle != 0 ? options.InfosCumul.NumeroArticle : AArticle;
  ACumul = options.InfosCumul;
  ACumul.NumeroArticle = numero;
  if (editable) ACumul.OptionsCumul.Inclure(ocEditable);
  // A row drawn as one line stays so only if it is merged over its full width. Otherwise it
  // becomes custom and leaves two lines below, before a text is read.
  if (ACumul.DessinCumul == dcLigne && !options.FusionLigneEntiere) ACumul.DessinCumul = dcLigneCustom;
  AInfos = options.SpecialiserCell;
  if (ACumul.DessinCumul == dcLigneCustom || ACumul.DessinCumul == dcCustom) return true;
  // A row drawn as one line shows the text of its first shown column, whichever cell draws it.
  const std::vector<int32_t>& affichees = liste.ColonnesAffichees();
  const bool ligne1 = ACumul.DessinCumul == dcLigne || ACumul.DessinCumul == dcTitre;
  // With the shown columns 2, 0 and 5, the cell of column 5 also takes the text of column 2.
  const int32_t colonne = ligne1 && !affichees.empty() ? affichees.front() : FColContenu;
  const String texte = contenu->GetTexteCellule(liste, colonne, ligne);
  ACumul.Texte = texte;
  TypeOptionsAffichageImageCellule optionsPicto = TypeOptionsAffichageImageCellule::Create();
  const TypeInfoChar picto = contenu->GetInfoCharCellule(liste, colonne, ligne, optionsPicto);
  THtmlDocument* document = options.FAfficherEnHtml && liste.AvecOption(cSelecAvecDocumentHtml)
                                ? contenu->GetDocumentHtmlCellule(liste, colonne, ligne)
                                : nullptr;
  // The pictogram comes before HTML, and HTML before plain text.
  if (picto.Initialized()) {
    AInfos.CreatePiktFontInfos(picto, optionsPicto.HAlign, optionsPicto.VAlign);
  } else if (options.FAfficherEnHtml) {
    if (document != nullptr)
      AInfos.CreateHtmlCache(document);
    else
      AInfos.CreateHtmlStd(texte);
  } else if (ligne1) {
    // The line's text in the grouped look.
    return true;
  } else {
    AInfos.CreateStd(texte, options.HAlign);
  }
  // Applies to the cells created just above; the plain grouped line has already returned with the
  // content's own AInfos.
  AInfos.SetFontStyle(options.FontStyles);
  return true;
}

// Draws one cell of a grouped row with the same tools as an ordinary cell. False means nothing was
// drawn, because the article is no grouped row or the content or grid is absent.
bool TInfoColonneListeSelec::DessinerCumulPersonnalise(uint32_t AArticle, const TRect& ARectTexte,
                                                       const TRect& ARectBande, TListZiZDrawState AEtat,
                                                       TypeInfoCumul& AInfo) {
  TContenuSelec* contenu = FListeSelec->Contenu();
  TKerbelListe* grille = Liste();
  int32_t ligne = 0;
  if (contenu == nullptr || grille == nullptr || !contenu->GetLigneDeCumul(static_cast<int32_t>(AArticle), ligne))
    return false;
  if (FColContenu == -1) {
    DessinerCoche(ligne, ARectTexte);
    return true;
  }
  TListeSelec& liste = *FListeSelec;
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(grille, ligne, AEtat.Contient(gdFixed));
  // Level 0 is raised to 1, so a coloured row gets at least the first level's look.
  if (AInfo.AvecCouleurs) options.InitCumul(std::max(1, AInfo.FLevel), false);
  options.InfosCumul = AInfo;
  if (liste.AvecOption(cSelecCentrer)) options.HAlign = taCenter;
  options.FEstSelectionne = AEtat.Contient(gdSelected) && !liste.AvecOption(cSelecSansColorierSelection);
  options.EstEditable = !AEtat.Contient(gdNotEditable) && liste.EstCelluleEditable(FColContenu, ligne);
  const bool dessiner = contenu->GetOptionsAffichageCellule(liste, FColContenu, ligne, options);
  // Hands the content's changes back to the caller, before the drawing uses them.
  AInfo = options.InfosCumul;
  // The cell that carries the row's text starts where the row's text does (after its arrow).
  const int32_t colonneGrille = liste.GetColonneListe(FColContenu);
  const std::vector<int32_t>& affichees = liste.ColonnesAffichees();
  const bool premiere = !affichees.empty() && affichees.front() == FColContenu;
  const auto& fusion = options.ColsContenuAFusionner;
  const bool fusionAvecPremiere = !affichees.empty() &&
                                  std::find(fusion.begin(), fusion.end(), FColContenu) != fusion.end() &&
                                  std::find(fusion.begin(), fusion.end(), affichees.front()) != fusion.end();
  const int32_t custom = options.InfosCumul.CustomColIndex;
  TRect rect = ARectTexte;
  // Three cases bring the row's text into this cell: a merge with the first shown column, that
  // column itself when CustomColIndex is -1, or the column the index names. The left edge can only
  // move left, and not past the band: with text at 40, the band at 0 and the arrow ending at 25,
  // it becomes 25; an arrow ending at 60 leaves 40.
  if (fusionAvecPremiere || (custom == -1 && premiere) || custom == colonneGrille)
    rect.Left = std::min(rect.Left, std::max(ARectBande.Left, grille->FinBoutonsCumul(options.InfosCumul)));
  // The right margin is taken off here and then cleared, or DessinerDonnees would take it off a
  // second time: a margin of 10 must bring 200 to 190, not to 180.
  rect.Right -= options.MargeDroite;
  options.MargeDroite = 0;
  // Grid coordinates are rebuilt from the content line because buttons and click zones are named
  // by them.
  DessinerDonnees(colonneGrille, liste.GetLigneListe(ligne), ligne, FColContenu, rect, AEtat, options, dessiner);
  return true;
}

void TInfoColonneListeSelec::DessinerCelluleOverlay(int32_t /*ACol*/, int32_t ARow, const TRect& ARect,
                                                    TCanvas& ACanvas, bool ASurLigneCreation, bool& ARafraichir) {
  // Reset before the early return, so the caller does not read an old request to refresh.
  ARafraichir = false;
  TContenuSelec* contenu = FListeSelec->Contenu();
  if (contenu == nullptr) return;
  // The creation row has no content line and is passed as -1.
  const int32_t ligne = ASurLigneCreation ? -1 : FListeSelec->GetLigneContenu(ARow);
  contenu->DessinerCelluleOverlay(*FListeSelec, FColContenu, ligne, ARect, ACanvas, ASurLigneCreation, ARafraichir);
}

}  // namespace orv
