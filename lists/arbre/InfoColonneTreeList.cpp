/*
 * Draws and edits the tree column of the tree list, and tells the grid what each row allows.
 * DessinerCumulPersonnalise paints a row from left to right, a running x moving past the check
 * mark, the left pictures, the text, the right pictures and the count, each part starting where
 * the one before ended. The title cell shows the path of the first selected node. An edit goes
 * through the tree view's events before and after the new caption is written to the tree's table,
 * which is the source of the node data read here.
 */
#include "lists/arbre/InfoColonneTreeList.h"

#include <algorithm>

#include "lists/arbre/KBTreeviewListe.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GPGraphics.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/DocumentHtml.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

constexpr int32_t kLongueurMaxCaption = 255;
// An ancestor's text of more than 12 characters is cut to 9 and followed by three dots, which
// makes 12 again: "Administration" becomes "Administr...".
constexpr size_t kSegmentLong = 12;
constexpr size_t kSegmentCoupe = 9;
constexpr TColor kCouleurLignes = 0x808080;

// The grey of counts: lighter in the dark theme and over a selected row.
TColor CouleurTexteGris(bool ASelectionne) {
  return EstModeSombre() || ASelectionne ? TColor{0xDCDBD9} : TColor{0x776E6B};
}

// LockEnableCheck makes a node inactive even when it is enabled; the in-place edit refuses nodes
// by the same test.
bool Actif(const TypeTreeNode& ANode) { return ANode.Enabled && !ANode.LockEnableCheck; }

// A caption's first line, trimmed.
String PremiereLigne(StringView ATexte) {
  // Cut before trimming: a text that begins with a line break gives an empty line, not its second
  // line.
  const size_t fin = ATexte.find_first_of(u"\r\n");
  return String(Trim(ATexte.substr(0, fin == StringView::npos ? ATexte.size() : fin)));
}

}  // namespace

TInfoColonneTreeList::TInfoColonneTreeList(TKBTreeviewListe& ATreeview)
    : TAbstractInfoColonne(u"0", 100, u""), FTreeview(ATreeview) {}

bool TInfoColonneTreeList::CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell&) {
  ACumul.OptionsCumul = FTreeview.LockButtons() ? TypeOptionsCumul{} : TypeOptionsCumul{ocDeployable};
  ACumul.GestionFlecheSansFils = gfssInvisible;
  const TZiZOptions options = FTreeview.Liste().ZiZOptions();
  if (options.Contient(AvecDragDrop)) ACumul.OptionsCumul.Inclure(ocDraggable);
  if (options.Contient(AvecModification)) ACumul.OptionsCumul.Inclure(ocEditable);
  // OnNodeChanging is used here as a question, asked each time the row's infos are completed and
  // not only when the selection moves. A refusal only withholds ocSelectionnable; without handler
  // or node the row stays selectable.
  bool accepte = true;
  if (FTreeview.OnNodeChanging)
    if (const TypeTreeNode* noeud = FTreeview.TableArbre().Noeud(AArticle))
      FTreeview.OnNodeChanging(FTreeview, AArticle, *noeud, accepte);
  if (accepte) ACumul.OptionsCumul.Inclure(ocSelectionnable);
  return true;
}

// Works out the text's start from the node's fields alone, without drawing. With a margin of 4 and
// a default height and AHauteur of 20, a check mark takes 20 - 2 + 4 = 22 and one known pictogram
// with variable spacing 18 + 2, plus 2 after the list: the result is AX + 44.
int32_t TInfoColonneTreeList::DebutTexte(const TypeTreeNode& ANode, int32_t AX, int32_t AHauteur) const {
  const int32_t m = Liste()->MargeCellule();
  const int32_t h = FTreeview.Liste().DefaultRowHeight();
  int32_t x = AX;
  if (ANode.CheckType != ncNone || ANode.AlignAsCheckType != ncNone) x += h - m / 2 + m;
  const std::vector<int32_t>& gauche =
      ANode.EstDeploye && !ANode.LeftImageIndexExpanded.empty() ? ANode.LeftImageIndexExpanded : ANode.LeftImageIndex;
  const int32_t cote = std::max(0, AHauteur - 2);
  if (FTreeview.VariableIconSpacing()) {
    for (const int32_t i : gauche)
      if (i >= 0 && static_cast<size_t>(i) < FTreeview.Pictogrammes().size()) x += cote + m / 2;
    if (!gauche.empty()) x += m / 2;
  } else {
    // With fixed spacing each node reserves room for the largest number of left pictures in the
    // tree, so that texts of one level line up whatever pictures each node has.
    x += (cote + m / 2) * FTreeview.TableArbre().NombreMaxImagesGauche() + m / 2;
  }
  return x;
}

bool TInfoColonneTreeList::DessinerCumulPersonnalise(uint32_t AArticle, const TRect& ARectTexte, const TRect&,
                                                     TListZiZDrawState AEtat, TypeInfoCumul& AInfo) {
  const TypeTreeNode* stocke = FTreeview.TableArbre().Noeud(AArticle);
  if (stocke == nullptr) return false;
  const TypeTreeNode noeud = *stocke;  // the drawing may run handlers that change the tree
  TKerbelListe& liste = *Liste();
  TCanvas& canvas = liste.GetCanvasDessin();
  // The grid draws the next rows with the pen, brush and font it left.
  struct Etat {
    TCanvas& Canvas;
    int Niveau;
    // Being in a destructor, the restoring also happens if a drawing call or a handler raises.
    ~Etat() { Canvas.RestoreDC(Niveau); }
  } etatCanvas{canvas, canvas.SaveDC()};
  const int32_t m = liste.MargeCellule();
  const int32_t h = FTreeview.Liste().DefaultRowHeight();
  const bool actif = Actif(noeud);
  TRect r = ARectTexte;
  int32_t x = r.Left;
  if (FTreeview.ShowLines()) {
    DessinerConnecteurs(AArticle, noeud, r.Top, r.Bottom);
    // The arrow over the lines.
    if (!noeud.NumerosFils.empty()) liste.DessinerFlecheCumul(canvas, AArticle, ARectTexte, AInfo, AEtat, false);
  }

  // 1. The check mark.
  if (noeud.CheckType != ncNone || noeud.AlignAsCheckType != ncNone) {
    // The box is sized by the default row height and centred in the real one: in a row of 40 with
    // a default height of 20 and a margin of 4, it starts 10 + 2 below the top and measures 16 by
    // 16.
    const int32_t haut = r.Top + (r.Height() - h) / 2;
    TRect boite{x + m / 2, haut + m / 2, x + h - m / 2, haut + h - m / 2};
    // With only AlignAsCheckType set, nothing is drawn but x still moves on, which aligns the node
    // with those that have a mark.
    if (noeud.CheckType != ncNone) {
      TEtatDessinCoche etat;
      etat.Coche = noeud.Checked;
      etat.Actif = actif;
      auto graphiques = CreerGraphicsGdiPlus(canvas);
      switch (noeud.CheckType) {
        case ncRadio: DessinerBoutonRadio(*graphiques, canvas, boite, etat); break;
        case ncCheck: DessinerCaseACocher(*graphiques, canvas, boite, etat); break;
        case ncToggle:
          // The switch is twice as wide as a box; widened here, before x is taken from
          // boite.Right, so that the pictures and text start after it.
          boite.Right = boite.Left + 2 * boite.Width();
          DessinerInterrupteur(*graphiques, canvas, boite, etat, 1);
          break;
        case ncNone: break;
      }
    }
    x = boite.Right + m;
  }

  // 2. The left pictures: pictograms at the common offset, then icons.
  const int32_t cote = std::max(0, r.Height() - 2);
  // The same indexes address both the pictograms and the icons. An index that is negative or past
  // the end of one list is passed over for that list only.
  const auto dessinerImages = [&](const std::vector<int32_t>& AIndex) {
    const int32_t depart = x;
    bool listee = false;
    for (const int32_t i : AIndex) {
      listee = true;
      if (i < 0 || static_cast<size_t>(i) >= FTreeview.Pictogrammes().size()) continue;
      const TRect carre{x, r.Top + 1, x + cote, r.Bottom - 1};
      DessinerPictogramme(canvas, carre, FTreeview.Pictogrammes()[static_cast<size_t>(i)], taCenter, taVerticalCenter,
                          clNone);
      x = carre.Right + m / 2;
    }
    if (FTreeview.VariableIconSpacing()) {
      if (listee) x += m / 2;
    } else {
      // Counted from depart and not from the last picture, so a node with fewer pictures, or none,
      // takes the same room.
      x = depart + (cote + m / 2) * FTreeview.TableArbre().NombreMaxImagesGauche() + m / 2;
    }
    for (const int32_t i : AIndex) {
      if (i < 0 || static_cast<size_t>(i) >= FTreeview.Icones().size() || !FTreeview.Icones()[static_cast<size_t>(i)])
        continue;
      const TRect carre{x, r.Top + 1, x + cote, r.Bottom - 1};
      canvas.StretchDraw(carre, *FTreeview.Icones()[static_cast<size_t>(i)]);
      x = carre.Right + m / 2;
    }
  };
  dessinerImages(noeud.EstDeploye && !noeud.LeftImageIndexExpanded.empty() ? noeud.LeftImageIndexExpanded
                                                                           : noeud.LeftImageIndex);

  // 3. The text.
  if (noeud.HtmlDocument) {
    THtmlDocument& document = *noeud.HtmlDocument;
    // Set again at each drawing, since the colour and the active state are the node's and may have
    // changed since the last one.
    document.SetOverrideFontColor(noeud.FontColor);
    document.SetVCLEnabled(actif);
    TRect zone{x - m, r.Top, r.Right, r.Bottom};
    if (noeud.NombreLignes > 1) zone.Top -= m;
    const TRect dessine = liste.DessinerDocumentHtml(zone, document, AEtat, nullptr, 1, true);
    // x never moves back, even if the document reports a right edge short of the text's start.
    x = std::max(x, dessine.Right) + m;
  } else {
    // 0 means no colour of its own, so a plain caption cannot ask for black by that value; it then
    // gets the usual text colour, active or not.
    const TColor couleur = noeud.FontColor != 0 ? noeud.FontColor : GetCouleurTexte(actif);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(couleur);
    const TRect dessine =
        liste.DessinerTexteCellule(TRect{x, r.Top, r.Right, r.Bottom}, noeud.Caption, AEtat, 0, taLeftJustify,
                                   taVerticalCenter, noeud.FontStyles, {otUneLigne, otSansPointsSuspension});
    // Held to the cell's right edge, so that a caption too long for the cell does not push the
    // next parts further out than one margin.
    x = std::min(r.Right, dessine.Right) + m;
  }

  // 4. The right pictures.
  if (!noeud.RightImageIndex.empty()) dessinerImages(noeud.RightImageIndex);

  // 5. The count.
  const bool selectionne = AEtat.Contient(gdSelected);
  // The check count comes before the child count: with both options on, only the first is shown,
  // and a node without children then shows nothing.
  if (FTreeview.ShowCheckCount()) {
    if (!noeud.NumerosFils.empty()) {
      int32_t coches = 0, cochables = 0;
      // Goes through the whole branch at each painting of the row, so its cost grows with the
      // number of descendants.
      CompterCoches(AArticle, coches, cochables);
      canvas.Brush().SetStyle(bsClear);
      canvas.Font().SetColor(CouleurTexteGris(selectionne));
      liste.DessinerTexteCellule(TRect{x, r.Top, ARectTexte.Right, r.Bottom}, Format(u"(%d/%d)", {coches, cochables}),
                                 AEtat, 0, taLeftJustify, taVerticalCenter, {fsBold, fsItalic},
                                 {otUneLigne, otSansPointsSuspension});
    }
  } else if (FTreeview.ShowChildCount()) {
    TypeInfosCell cellule;
    // The handler's cell replaces the standard count altogether, also for a node without children;
    // a cell left uninitialised draws nothing.
    if (FTreeview.OnNodeCountInfos) {
      cellule = FTreeview.OnNodeCountInfos(FTreeview, AArticle, noeud);
    } else if (!noeud.NumerosFils.empty()) {
      // Direct children only, whereas the check count covers all the descendants.
      cellule.CreateStd(Format(u"(%d)", {static_cast<int32_t>(noeud.NumerosFils.size())}), taLeftJustify);
      cellule.SetFontStyle({fsBold, fsItalic});
    }
    if (cellule.Initialized()) {
      if (cellule.FFontColor == 0) cellule.SetFontColor(CouleurTexteGris(selectionne));
      int32_t gauche = x;
      if (cellule.FTxtHAlign == taRightJustify) {
        // The style goes on the canvas before measuring, because TextWidth uses the current font.
        // With a right edge at 300, a text of 40 and a margin of 4, the cell starts at 300 - 40 -
        // 12 = 248.
        canvas.Font().SetStyle(cellule.FFontStyle);
        gauche = ARectTexte.Right - canvas.TextWidth(cellule.ToString()) - 3 * m;
      }
      cellule.FCellRect = TRect{gauche, r.Top, ARectTexte.Right, r.Bottom};
      liste.DessinerInfosCellule(cellule, AEtat, true);
    }
  }
  return true;
}

void TInfoColonneTreeList::DessinerConnecteurs(uint32_t AArticle, const TypeTreeNode& ANode, int32_t AHaut,
                                               int32_t ABas) {
  TKerbelListe& liste = *Liste();
  TCanvas& canvas = liste.GetCanvasDessin();
  TTableAffTreeList& arbre = FTreeview.TableArbre();
  const int32_t b = liste.TailleBoutonCumul();
  const auto xNiveau = [&](int32_t ANiveau) {
    // The middle of the arrow button at that level: the grid gives the indentation for a level
    // description made up for the question, and half a button is added.
    return liste.IndentationCumul(TypeInfoCumul::CreateLevel(false, ANiveau, ANiveau + 1, dcLigneCustom), true) + b / 2;
  };
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kCouleurLignes);
  // One-pixel dots every second pixel, on even rows of the grid so that rows join up.
  const auto vertical = [&](int32_t AX, int32_t AY1, int32_t AY2) {
    for (int32_t y = AY1 + (AY1 & 1); y < AY2; y += 2) canvas.FillRect(TRect{AX, y, AX + 1, y + 1});
  };
  const int32_t milieu = (AHaut + ABas) / 2;
  const int32_t niveau = ANode.Level;
  const int32_t x = xNiveau(niveau);
  // Its own level: from the row above (or its middle for the very first row) down to its middle.
  const bool premiere = ANode.NumeroPere == 0 && arbre.FrerePrecedent(AArticle) == 0;
  vertical(x, premiere ? milieu : AHaut, milieu + 1);
  // The line goes on to the bottom only when a sibling follows; a last child's line stops at the
  // middle and forms a corner.
  if (arbre.FrereSuivant(AArticle) != 0) vertical(x, milieu, ABas);
  // The horizontal arm, one dot every second pixel: for x = 15 and a button of 10, at 17, 19, 21,
  // 23 and 25.
  for (int32_t xx = x + 2; xx <= x + b; xx += 2) canvas.FillRect(TRect{xx, milieu, xx + 1, milieu + 1});
  // The ancestors' levels whose lines go on below this row.
  uint32_t ancetre = ANode.NumeroPere;
  // The level and the ancestor go up together, the parent being at niveau - 1. For a node of level
  // 3 whose parent is a last child but whose grandparent has a next sibling, only level 1 gets a
  // line. A missing ancestor ends the walk.
  for (int32_t n = niveau - 1; n >= 1 && ancetre != 0; --n) {
    if (arbre.FrereSuivant(ancetre) != 0) vertical(xNiveau(n), AHaut, ABas);
    const TypeTreeNode* a = arbre.Noeud(ancetre);
    ancetre = a ? a->NumeroPere : 0;
  }
}

void TInfoColonneTreeList::CompterCoches(uint32_t ANumero, int32_t& ACoches, int32_t& ACochables) const {
  ACoches = 0;
  ACochables = 0;
  const TTableAffTreeList& arbre = FTreeview.TableArbre();
  // A stack of numbers instead of recursion, so a deep tree does not use up the call stack. It
  // starts with the children: the node's own mark is not counted.
  std::vector<uint32_t> pile;
  if (const TypeTreeNode* noeud = arbre.Noeud(ANumero)) pile = noeud->NumerosFils;
  // A node listed twice is counted once and never walked again.
  TypeEnsemble<uint32_t> vus;
  while (!pile.empty()) {
    const uint32_t n = pile.back();
    pile.pop_back();
    const TypeTreeNode* noeud = arbre.Noeud(n);
    if (noeud == nullptr || vus.Contient(n)) continue;
    vus.Ajouter(n);
    if (noeud->CheckType != ncNone) {
      ++ACochables;
      if (noeud->Checked) ++ACoches;
    }
    // Nodes without a check mark are walked through too. A checked child, an unchecked one and a
    // plain one holding a checked node give 2 of 3.
    pile.insert(pile.end(), noeud->NumerosFils.begin(), noeud->NumerosFils.end());
  }
}

String TInfoColonneTreeList::CheminNoeud(uint32_t ANumero, bool ACourt) const {
  const TTableAffTreeList& arbre = FTreeview.TableArbre();
  std::vector<String> segments;
  uint32_t courant = ANumero;
  // Bounded by the number of articles, so that parents linked in a loop cannot keep it running.
  for (int32_t pas = 0; courant != 0 && pas <= arbre.NombreArticles(); ++pas) {
    const TypeTreeNode* noeud = arbre.Noeud(courant);
    if (noeud == nullptr) break;
    String texte = noeud->HtmlDocument ? noeud->HtmlDocument->PlainText() : noeud->Caption;
    texte = PremiereLigne(texte);
    // Only the ancestors are shortened; the node's own text stays whole.
    if (ACourt && courant != ANumero && texte.size() > kSegmentLong) texte = texte.substr(0, kSegmentCoupe) + u"...";
    segments.push_back(std::move(texte));
    courant = noeud->NumeroPere;
  }
  String chemin;
  // The segments were collected from the node up to the root, so they are joined backwards.
  for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
    if (!chemin.empty()) chemin += u'\\';
    chemin += *it;
  }
  return chemin;
}

void TInfoColonneTreeList::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  const uint32_t noeud = FTreeview.GetNoeudsSelectionnes().empty() ? 0 : FTreeview.GetNoeudsSelectionnes().front();
  if (noeud == 0) return;
  TKerbelListe& liste = *Liste();
  TCanvas& canvas = liste.GetCanvasDessin();
  String chemin = CheminNoeud(noeud, false);
  // The short form is taken as soon as the full path is too wide, without checking that it fits in
  // turn.
  if (canvas.TextWidth(u" \\" + chemin) > ARect.Width()) chemin = CheminNoeud(noeud, true);
  DessinerTitre(ARect, u" \\" + chemin, u" \\" + chemin);
}

bool TInfoColonneTreeList::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation& AResultat,
                                                     bool& AContinuer) {
  // Set before the first exit, so each way out, refused edits included, leaves it false and
  // returns true.
  AContinuer = false;
  TypeNodeInfo info;
  if (!FTreeview.GetInfosNoeudDeLigne(ARow, info)) return true;
  if (!info.Node.Enabled || info.Node.LockEnableCheck) return true;
  String texte = info.Node.Caption;
  bool accepte = true;
  if (FTreeview.OnNodeEditing) FTreeview.OnNodeEditing(FTreeview, info.Numero, info.Node, texte, accepte);
  if (!accepte) return true;
  // Taken after OnNodeEditing, so the comparison below is with the text offered for editing;
  // leaving that text as it is stores nothing and does not call OnNodeEdited.
  const String avant = texte;
  if (!SaisirTexteCellule(*Liste(), kLongueurMaxCaption, true, false, nullptr, AResultat, texte)) return true;
  if (texte == avant) return true;
  TypeTreeNode noeud;
  // The node is read again because info.Node dates from before the edit: writing that copy back
  // would undo changes made meanwhile. If the node is gone, nothing is stored.
  if (!FTreeview.TableArbre().EssayerLireArticle(info.Numero, noeud)) return true;
  noeud.Caption = texte;
  FTreeview.TableArbre().ModifierArticle(info.Numero, noeud);
  FTreeview.Liste().Invalidate();
  // Called last, so that the handler finds the new caption already in the table.
  if (FTreeview.OnNodeEdited) FTreeview.OnNodeEdited(FTreeview, info.Numero, noeud);
  return true;
}

}  // namespace orv
