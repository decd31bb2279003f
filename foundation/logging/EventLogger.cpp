/*
 * Sends messages to the system journal under a source name built once from the executable and the
 * vintage. The five EcrireMessage methods only choose an event type and pass through LogMessage,
 * which turns it into a syslog priority and absorbs send failures.
 */
#include "foundation/logging/EventLogger.h"

namespace orv {

namespace {

// Accepts both kinds of separator and cuts at the last point only: "/opt/Serveur.v2.exe" gives
// "Serveur.v2". A point in first place is kept, so ".outil" does not become an empty name.
String NomSansDossierNiExtension(StringView AChemin) {
  const size_t separateur = AChemin.find_last_of(u"/\\");
  if (separateur != StringView::npos) AChemin.remove_prefix(separateur + 1);
  const size_t point = AChemin.rfind(u'.');
  if (point != StringView::npos && point > 0) AChemin = AChemin.substr(0, point);
  return String(AChemin);
}

}  // namespace

// A priority joins a facility and a severity. EVENTLOG_ERROR_TYPE has no case of its own: it takes
// the default, as does an unknown type or a combination such as 2 | 4.
int PrioriteSyslog(uint16_t AEventType) {
  switch (AEventType) {
    case EVENTLOG_WARNING_TYPE: return LOG_FACILITE_USER | LOG_GRAVITE_WARNING;
    case EVENTLOG_INFORMATION_TYPE: return LOG_FACILITE_USER | LOG_GRAVITE_INFO;
    case EVENTLOG_AUDIT_SUCCESS: return LOG_FACILITE_AUTHPRIV | LOG_GRAVITE_NOTICE;
    case EVENTLOG_AUDIT_FAILURE: return LOG_FACILITE_AUTHPRIV | LOG_GRAVITE_WARNING;
    default: return LOG_FACILITE_USER | LOG_GRAVITE_ERR;
  }
}

TEventLogger::TEventLogger(StringView ANomExecutable, StringView AMillesime, std::string AJournal)
    : FNomSource(NomSansDossierNiExtension(ANomExecutable) + u" " + String(AMillesime)) {
  // Created in the body because FJournal is declared before FNomSource: in the initialiser list it
  // would read the source name before that was built.
  FJournal = std::make_unique<TClientJournalSysteme>(FNomSource, std::move(AJournal));
}

TEventLogger::~TEventLogger() = default;

void TEventLogger::LogMessage(StringView AMessage, uint16_t AEventType, uint32_t, uint16_t) {
  try {
    FJournal->Envoyer(PrioriteSyslog(AEventType), AMessage);
  } catch (const std::exception&) {
  }
}

void TEventLogger::EcrireMessageErreur(StringView AMessage, uint32_t AMessageID, uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_ERROR_TYPE, AMessageID, ACategorie);
}

void TEventLogger::EcrireMessageAvertissement(StringView AMessage, uint32_t AMessageID,
                                              uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_WARNING_TYPE, AMessageID, ACategorie);
}

void TEventLogger::EcrireMessageInformation(StringView AMessage, uint32_t AMessageID,
                                            uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_INFORMATION_TYPE, AMessageID, ACategorie);
}

void TEventLogger::EcrireMessageSuccesSecurite(StringView AMessage, uint32_t AMessageID,
                                               uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_SUCCESS, AMessageID, ACategorie);
}

void TEventLogger::EcrireMessageEchecSecurite(StringView AMessage, uint32_t AMessageID,
                                              uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_FAILURE, AMessageID, ACategorie);
}

}  // namespace orv
