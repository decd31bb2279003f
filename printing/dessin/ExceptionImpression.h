// How printing reports its failures, and what the user sees of them: the run of a report raises
// the exceptions below; the windows that start a printout catch them and hand them to
// TExceptionImpression::Traiter, which shows what must be shown. Also TFontSauvegarde, which puts
// a canvas font back when a drawing routine is done.
#pragma once

#include <exception>
#include <memory>

#include "platform/rtl/Exceptions.h"

namespace orv {

class TFont;

// A silent stop of a printout.
ORV_EXCEPTION(EAbortImpression, EAbort);
// Skips the current print source; the run goes on with the next one.
ORV_EXCEPTION(EAbortImpressionSource, EAbortImpression);
// A print error with a message ("Bloc verrouillé demandé pour impression").
ORV_EXCEPTION(EExceptionImpression, Exception);
// The user stopped the printout.
ORV_EXCEPTION(EExceptionImpressionInterruption, EExceptionImpression);
// An error whose message is shown to the user.
ORV_EXCEPTION(EExceptionImpressionAnnoncee, EExceptionImpression);
// Not enough room on the page for what must be printed.
ORV_EXCEPTION(EExceptionImpressionImpossibleEspace, EExceptionImpressionAnnoncee);
// A block failed to draw; the report takes it for an empty block.
ORV_EXCEPTION(EExceptionImpressionErreur, EExceptionImpressionAnnoncee);

// Nothing to print ("Aucune donnée à imprimer !").
class EExceptionImpressionAucuneDonnee : public EExceptionImpressionAnnoncee {
public:
  EExceptionImpressionAucuneDonnee();
};

class TExceptionImpression {
public:
  TExceptionImpression() = delete;

  // True when AException was a print failure and has been dealt with (shown, or silent by
  // nature); False otherwise, for the caller to handle its own way.
  static bool Traiter(const std::exception& AException);
};

// Keeps a copy of a font (at its resolution) and assigns it back to the font when destroyed,
// also when the drawing in between raised. The font is borrowed: it must outlive the object.
class TFontSauvegarde {
public:
  explicit TFontSauvegarde(TFont* AFont);
  TFontSauvegarde(const TFontSauvegarde&) = delete;
  TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;
  ~TFontSauvegarde();

private:
  std::unique_ptr<TFont> FFontSauvegarde;
  TFont* FFontReference;
};

}  // namespace orv
