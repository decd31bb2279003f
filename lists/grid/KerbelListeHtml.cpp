// HTML in cells: the grid's shared document for the cells drawn from a
// string and for the highlighted search words in wrapped texts, the
// documents the columns give (listed for the hit tests of their links), a
// node shown selected alone, and the recording of HTML cells.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "lists/grid/TraceRendu.h"
#include "ui/html/DocumentHtml.h"

namespace orv {
namespace {

void MarquerArbre(THtmlContent& ANoeud, bool ASelectionne) {
  // Marks the node and everything below it, so that a selected node shows selected together with
  // its nested content.
  ANoeud.SetSelected(ASelectionne);
  for (const auto& enfant : ANoeud.ChildNodes()) MarquerArbre(*enfant, ASelectionne);
}

// Whether the node is still one of the document's: the column may have read
// its document again since the last drawing.
bool NoeudDuDocument(const THtmlDocument& ADocument, const THtmlContent* ANoeud) {
  // Only addresses are compared and the pointer is not followed, because the node may already be
  // freed. Null gives false.
  const auto& noeuds = ADocument.FlatChildNodes();
  return ANoeud && std::find(noeuds.begin(), noeuds.end(), ANoeud) != noeuds.end();
}

void MarquerTous(THtmlDocument& ADocument, bool ASelectionne) {
  // The flat list already holds the nodes of every depth, so no recursion is needed here.
  for (THtmlContent* noeud : ADocument.FlatChildNodes()) noeud->SetSelected(ASelectionne);
}

}  // namespace

void TKerbelListe::InitialiserDocumentHtml(THtmlDocument& ADocument) {
  // Takes the font now set on the drawing canvas, so the canvas must be prepared before the call.
  const TFont& police = GetCanvasDessin().Font();
  ADocument.SetDocMargin(0);
  ADocument.SetDefaultFont(police.Name(), police.Size(), police.Style());
  ADocument.SetLineSpacing(lsTiny);
}

// One document serves all cells drawn from a string: the next call replaces its content, so the
// reference must be used before then and nodes must not be kept from it.
THtmlDocument& TKerbelListe::PreparerDocumentHtml(StringView AHtml) {
  if (!FDocumentHtml) FDocumentHtml = std::make_unique<THtmlDocument>();
  FDocumentHtml->SetHTMLString(AHtml);
  InitialiserDocumentHtml(*FDocumentHtml);
  // The new text has new nodes, so the state recorded for the old ones, a node pointer among it,
  // must go.
  FNoeudsHtml.erase(FDocumentHtml.get());
  return *FDocumentHtml;
}

// Draws for both public methods: AMode 0 comes from DrawStdHTML and sets the marks anew each time,
// while 1 comes from DrawStdHTMLCache and keeps them while nothing changed. Mode 2 takes font and
// brush from the canvas and leaves out the margins and the filling. Returns the area used, or an
// empty one at the top left corner for an empty document or a canvas without a handle.
TRect TKerbelListe::DessinerDocumentHtml(const TRect& ARect, THtmlDocument& ADocument, TListZiZDrawState AEtat,
                                         THtmlContent* ANoeud, int32_t AMode, bool ATransparent) {
  TCanvas& canvas = GetCanvasDessin();
  const TRect vide{ARect.Left, ARect.Top, ARect.Left, ARect.Top};
  if (ADocument.HTMLString().empty()) {
    FillStdCell(ARect, AEtat);
    return vide;
  }
  if (&ADocument != FDocumentHtml.get()) {
    InitialiserDocumentHtml(ADocument);
    // This test must come before the lookup below, which creates the entry: afterwards the
    // document would seem to be followed already and its destruction would go unnoticed.
    if (!FNoeudsHtml.contains(&ADocument)) SuivreDocumentHtml(ADocument);
  }
  TNoeudHtmlSelectionne& etat = FNoeudsHtml[&ADocument];
  // Must precede any use of etat.Noeud, which may point to a node that no longer exists.
  if (!NoeudDuDocument(ADocument, etat.Noeud)) etat = TNoeudHtmlSelectionne{};
  // The background a selected node had goes back first: the document may
  // be drawn unselected now, or with another node.
  if (etat.FondSauve && etat.Noeud) etat.Noeud->SetColorBack(etat.Fond);
  etat.FondSauve = false;
  ADocument.SetColorFont(CouleurTexteCellule(TListZiZDrawState(AEtat).Exclure(gdSelected), clBlack));

  bool selectionne = AEtat.Contient(gdSelected);
  if (FMotsRecherche.empty()) {
    // The search has ended but the document still carries its word marks. Reading the same source
    // again removes them, and also replaces the nodes, so the state starts afresh.
    if (ADocument.WordsSelected()) {
      const String source = ADocument.HTMLString();
      ADocument.SetHTMLString(source);
      InitialiserDocumentHtml(ADocument);
      ADocument.SetColorFont(CouleurTexteCellule(TListZiZDrawState(AEtat).Exclure(gdSelected), clBlack));
      etat = TNoeudHtmlSelectionne{};
      etat.Selectionne = !selectionne;  // marks to be set again
    }
    // In mode 1 the marks are set again only if the selection, the node or the document's
    // readiness changed, which saves walking all nodes at each paint.
    if (AMode != 1 || etat.Selectionne != selectionne || etat.Noeud != ANoeud || !ADocument.DocumentReady()) {
      if (!ADocument.DocumentReady()) ADocument.PrepareDocument();
      // With a node given, the whole document is first unmarked, then only that node's branch is
      // marked.
      MarquerTous(ADocument, selectionne && !ANoeud);
      etat.Noeud = nullptr;
      if (selectionne && ANoeud) {
        etat.Noeud = ANoeud;
        MarquerArbre(*ANoeud, true);
      }
      etat.Selectionne = selectionne;
    }
  } else {
    if (!ADocument.DocumentReady()) ADocument.PrepareDocument();
    // While words are searched no node is shown selected: the marks and the recorded state are
    // cleared. The cell's background still follows AEtat further down.
    ADocument.SearchWords(FMotsRecherche, {});
    MarquerTous(ADocument, false);
    etat = TNoeudHtmlSelectionne{};
    selectionne = false;
  }

  if (AMode == 2) {
    ADocument.SetDefaultFont(canvas.Font().Name(), canvas.Font().Size(), canvas.Font().Style());
    if (!ATransparent) ADocument.SetColorBack(canvas.Brush().Color());
  }
  // Only the node looks selected: the cell gets its unselected background and the node the
  // selection colour. The node's own colour is kept in etat and put back at the start of the next
  // drawing.
  if (selectionne && etat.Noeud) {
    const TColor fond = CouleurFondCellule(TListZiZDrawState(AEtat).Exclure(gdSelected));
    if (!CanvasSansHandle()) {
      canvas.Brush().SetStyle(bsSolid);
      canvas.Brush().SetColor(fond);
      canvas.FillRect(ARect);
    }
    ADocument.SetColorBack(fond);
    etat.Fond = etat.Noeud->ColorBack();
    etat.FondSauve = true;
    etat.Noeud->SetColorBack(FCouleurSelection);
  } else if (AMode != 2) {
    ADocument.SetDefaultFont(canvas.Font().Name(), canvas.Font().Size(), canvas.Font().Style());
    if (ATransparent) {
      ADocument.SetColorBack(clNone);
    } else {
      const TColor fond = CouleurFondCellule(AEtat);
      ADocument.SetColorBack(fond);
      if (!CanvasSansHandle()) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(fond);
        canvas.FillRect(ARect);
      }
    }
  }

  TRect zone = ARect;
  if (AMode != 2) {
    const int32_t m = MargeCellule();
    const int32_t lh = canvas.TextHeight(u"0");
    // The top margin applies if a line fits with a margin on both sides; otherwise the line is
    // centred. With a line of 16 and a margin of 3, a height of 22 gives 3, 20 gives 2, and 14
    // gives 0 instead of a negative offset.
    zone.Top += ARect.Height() >= lh + 2 * m ? m : std::max(0, (ARect.Height() - lh) / 2);
    zone.Left += m;
  }

  TypeDrawErrors erreurs;
  // Without a handle nothing is painted on screen. Measuring lays the text out on the window's
  // canvas and reports the area, collecting cell information passes on the HTML itself, and the
  // remaining case draws into a very large area so that the cell's size does not limit it.
  if (CanvasSansHandle()) {
    if (EstModeCalculTaille()) {
      const TRect utilise =
          ADocument.Draw(CanvasFenetre(), zone, {doCalcSize, doForceFontSize, doCompactMode}, erreurs);
      FCanvasExportCSV->UpdateRect(utilise);
    } else if (EstModeCalculInfoCell()) {
      FCanvasExportCSV->AjouterHtml(ADocument.HTMLString());
    } else {
      ADocument.Draw(canvas, TRect{0, 0, 65535, 65535}, {doForceFontSize, doCompactMode}, erreurs);
    }
    return vide;
  }
  TypeDrawOptions options{doForceFontSize, doCompactMode};
  // Keeps what was already painted under the text, where the document would otherwise erase it.
  if (ATransparent) options.Inclure(doDoNotEraseBkg);
  return ADocument.Draw(canvas, zone, options, erreurs);
}

TRect TKerbelListe::DrawStdHTML(const TRect& ARect, StringView AHtml, TListZiZDrawState AEtat, bool ATransparent) {
  TTraceRendu trace(*this, u"DrawStdHTML");
  // An empty text fills the cell and returns the whole cell, unlike the empty area
  // DessinerDocumentHtml returns in that case.
  if (AHtml.empty()) {
    FillStdCell(ARect, AEtat);
    return ARect;
  }
  THtmlDocument& document = PreparerDocumentHtml(AHtml);
  return DessinerDocumentHtml(ARect, document, AEtat, nullptr, 0, ATransparent);
}

TRect TKerbelListe::DrawStdHTMLCache(const TRect& ARect, THtmlDocument* ADocument, TListZiZDrawState AEtat,
                                     THtmlContent* ANoeud, bool ATransparent) {
  TTraceRendu trace(*this, u"DrawStdHTMLCache");
  if (!ADocument || ADocument->HTMLString().empty()) {
    FillStdCell(ARect, AEtat);
    return ARect;
  }
  const TRect resultat = DessinerDocumentHtml(ARect, *ADocument, AEtat, ANoeud, 1, ATransparent);
  // Only a document that has been laid out, its first rectangle having a height, is listed for the
  // hit tests, and only once even if several cells draw it.
  const bool dispose = !ADocument->Rects().empty() && ADocument->Rects().front().Height() > 0;
  if (dispose &&
      std::find(FDocumentsHtmlPeints.begin(), FDocumentsHtmlPeints.end(), ADocument) == FDocumentsHtmlPeints.end())
    FDocumentsHtmlPeints.push_back(ADocument);
  return resultat;
}

// Called at a document's first drawing. The handler captures the grid and removes each pointer to
// the document the grid holds: the painted list, the source, the debug buttons and the node state.
void TKerbelListe::SuivreDocumentHtml(THtmlDocument& ADocument) {
  ADocument.SetOnDestroy([this](THtmlDocument& ADetruit) {
    std::erase(FDocumentsHtmlPeints, &ADetruit);
    if (FDocumentSource == &ADetruit) FDocumentSource = nullptr;
    // A debug button of the last paint keeps no freed document.
    for (const PtrControleDessine<TDrawControl>& controle : FControlesDessines[0])
      if (auto* bouton = dynamic_cast<THtmlDebugButton*>(controle.get()); bouton && bouton->FHtmlDoc == &ADetruit)
        bouton->FHtmlDoc = nullptr;
    FNoeudsHtml.erase(&ADetruit);
  });
}

void TKerbelListe::OublierDocumentsHtml() {
  // A column's document may outlive the grid: it must not call it back.
  for (auto& [document, etat] : FNoeudsHtml)
    if (document != FDocumentHtml.get()) const_cast<THtmlDocument*>(document)->SetOnDestroy(nullptr);
  // With the entries gone, a column's document drawn again later counts as new and is followed
  // again.
  FNoeudsHtml.clear();
  FDocumentsHtmlPeints.clear();
}

}  // namespace orv
