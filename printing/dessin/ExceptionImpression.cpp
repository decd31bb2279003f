/*
 * Sorts print exceptions into shown, silent or left to the caller, and restores a borrowed font at
 * the end of a scope. Traiter decides by dynamic type alone, so the order of its tests matters.
 */
#include "printing/dessin/ExceptionImpression.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/vcl/Graphics.h"
#include "printing/dessin/Chaines_Impression.h"

namespace orv {

EExceptionImpressionAucuneDonnee::EExceptionImpressionAucuneDonnee()
    : EExceptionImpressionAnnoncee(String(RS_AucuneDonneeAImprimer)) {}

bool TExceptionImpression::Traiter(const std::exception& AException) {
  // Most derived first: the announced errors share a parent.
  if (dynamic_cast<const EExceptionImpressionInterruption*>(&AException)) return true;
  if (const auto* e = dynamic_cast<const EExceptionImpressionAucuneDonnee*>(&AException)) {
    AfficherErreurAvecTitre(e->Message(), u"");
    return true;
  }
  // Tested before the general announced case to get its own title; a non-empty message goes on a
  // second line.
  if (const auto* e = dynamic_cast<const EExceptionImpressionImpossibleEspace*>(&AException)) {
    String texte(RS_EspaceTropRestreint);
    if (!e->Message().empty()) {
      texte += u"\r\n";
      texte += e->Message();
    }
    AfficherErreurAvecTitre(texte, RS_ImpressionImpossible);
    return true;
  }
  // Silent although it derives from the announced errors: tested after them, it would be shown.
  if (dynamic_cast<const EExceptionImpressionErreur*>(&AException)) return true;
  if (const auto* e = dynamic_cast<const EExceptionImpressionAnnoncee*>(&AException)) {
    AfficherErreurAvecTitre(e->Message(), u"");
    return true;
  }
  // EAbortImpression and a plain EExceptionImpression also end here.
  return false;
}

// A null font is accepted: nothing is copied, and the destructor restores nothing.
TFontSauvegarde::TFontSauvegarde(TFont* AFont) : FFontSauvegarde(std::make_unique<TFont>()), FFontReference(AFont) {
  if (FFontReference) {
    FFontSauvegarde->SetPixelsPerInch(FFontReference->PixelsPerInch());
    FFontSauvegarde->Assign(*FFontReference);
  }
}

TFontSauvegarde::~TFontSauvegarde() {
  if (FFontReference) FFontReference->Assign(*FFontSauvegarde);
}

}  // namespace orv
