/*
 * Turns an event given as texts into what the owned TEventLogger takes: a single message, an event
 * type and an event number. Ecrire does the whole conversion at each call, with the two free
 * functions choosing type and number. Starting the journal viewer does not go through the logger.
 */
#include "foundation/logging/JournalEvenementsWindows.h"

#include "foundation/logging/Chaines_Journalisation.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Processus.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"

namespace orv {

// The priority texts are those of the interface language, as the callers
// write them.
uint16_t TypeEvenementDePriorite(StringView APriorite) {
  if (APriorite == LoadResString(RS_PrioriteInfo)) return EVENTLOG_INFORMATION_TYPE;
  if (APriorite == LoadResString(RS_PrioriteWarning)) return EVENTLOG_WARNING_TYPE;
  if (APriorite == LoadResString(RS_PrioriteSuccesSecurite)) return EVENTLOG_AUDIT_SUCCESS;
  if (APriorite == LoadResString(RS_PrioriteEchecSecurite)) return EVENTLOG_AUDIT_FAILURE;
  // The error priority has no test of its own: it ends here like an unknown text, so a priority
  // differing by one letter is still logged, as an error.
  return EVENTLOG_ERROR_TYPE;
}

uint32_t IdentifiantEvenementDeCategorie(StringView ACategorie) {
  return ACategorie == u"Application" ? 10 : 1;
}

TJournalEvenementsWindows::TJournalEvenementsWindows(bool AAutoLiberation, StringView AMillesime)
    : TJournalEvenementsWindows(AAutoLiberation, CheminExecutable(), AMillesime,
                                kSocketJournalSysteme) {}

TJournalEvenementsWindows::TJournalEvenementsWindows(bool AAutoLiberation, StringView AProgramme,
                                                     StringView AMillesime, std::string AJournal)
    : TObjetInterfacable(AAutoLiberation),
      FEventLogger(CreerPossede<TEventLogger>(AProgramme, AMillesime, std::move(AJournal))) {}

TJournalEvenementsWindows::~TJournalEvenementsWindows() = default;

void TJournalEvenementsWindows::Ecrire(StringView ACategorie, StringView APriorite,
                                       StringView ATexte1, StringView ATexte2) {
  // Lines end with a line feed: the system journal shows a carriage return
  // as binary data.
  String message(ACategorie);
  // "Application", "a" and "b" give "Application\na\nb". The separators are added even around an
  // empty text, so the number of line feeds added stays two.
  message += u'\n';
  message += ATexte1;
  message += u'\n';
  message += ATexte2;
  FEventLogger->LogMessage(message, TypeEvenementDePriorite(APriorite),
                           IdentifiantEvenementDeCategorie(ACategorie), 0);
}

bool TJournalEvenementsWindows::OuvrirObservateur() {
  const String observateur[] = {String(kObservateurJournal)};
  // Only EOSError becomes false; another exception goes through to the caller.
  try {
    LancerProgramme(observateur);
    return true;
  } catch (const EOSError&) {
    return false;
  }
}

}  // namespace orv
