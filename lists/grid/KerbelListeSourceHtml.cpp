// The source window of an HTML cell: the developer reads and edits the HTML
// of the cell's document in the debugging tools' window, and the text
// validated there is drawn in the cell.
#include "lists/grid/ControlesCellules.h"
#include "lists/grid/KerbelListe.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/OutilsDebogageHtml.h"

namespace orv {

void TKerbelListe::OnShowSourceButtonClick(TDrawControl& ABouton) {
  auto* bouton = dynamic_cast<THtmlDebugButton*>(&ABouton);
  if (!bouton || !bouton->FHtmlDoc) return;
  const Ref<IFabriqueFenetreSourceHtml> fabrique = FabriqueFenetreSourceHtml();
  if (!fabrique) return;
  const Ref<IFenetreSourceHtml> fenetre = fabrique->CreerFenetreSourceCellule(*this);
  if (!fenetre) return;
  THtmlDocument* document = bouton->FHtmlDoc;
  FDocumentSource = document;
  // The window may outlive the grid, or the document: the text validated
  // then goes nowhere.
  fenetre->Afficher(document->HTMLString(), RectangleFichesDebogage(),
                    [this, document, vivant = JetonVie()](StringView ATexte) {
                      if (vivant.expired() || FDocumentSource != document) return;
                      document->SetHTMLString(ATexte);
                      document->SetReservedDoNotUse(nullptr);
                      Invalidate();
                    });
}

}  // namespace orv
