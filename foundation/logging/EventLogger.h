// Writing events into the system journal under the program's own source: the
// executable's name and the product's vintage ("AdminServeurOV 2025"). Events
// carry one of the five event types of the console; each becomes a syslog
// priority (errors, warnings and information in the user facility, the two
// security audits in the authorisation facility). A message that cannot be
// written is lost without a word.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/object/ClassInfo.h"
#include "platform/rtl/String.h"
#include "platform/win/JournalSysteme.h"

namespace orv {

// Event types, numbered as the console has always numbered them.
constexpr uint16_t EVENTLOG_ERROR_TYPE = 1;
constexpr uint16_t EVENTLOG_WARNING_TYPE = 2;
constexpr uint16_t EVENTLOG_INFORMATION_TYPE = 4;
constexpr uint16_t EVENTLOG_AUDIT_SUCCESS = 8;
constexpr uint16_t EVENTLOG_AUDIT_FAILURE = 16;

// The syslog priority of an event type (an unknown type is an error).
int PrioriteSyslog(uint16_t AEventType);

class TEventLogger : public TObject {
  ORV_CLASSE(TEventLogger, TObject)
public:
  // The source is the executable's file name without folder nor extension,
  // a space and the vintage. Nothing is opened before the first message.
  // AJournal: the journal's socket (another one for tests).
  TEventLogger(StringView ANomExecutable, StringView AMillesime,
               std::string AJournal = kSocketJournalSysteme);
  ~TEventLogger() override;

  // Opens the journal at the first message (and again after a failure), then
  // writes the message with the type's priority. The identifier and the
  // category have no place in a syslog message and are not sent.
  void LogMessage(StringView AMessage, uint16_t AEventType, uint32_t AMessageID, uint16_t ACategorie);

  void EcrireMessageErreur(StringView AMessage, uint32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageAvertissement(StringView AMessage, uint32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageInformation(StringView AMessage, uint32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageSuccesSecurite(StringView AMessage, uint32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageEchecSecurite(StringView AMessage, uint32_t AMessageID, uint16_t ACategorie);

  const String& NomSource() const { return FNomSource; }
  bool SourceOuverte() const { return FJournal && FJournal->Connecte(); }

private:
  std::unique_ptr<TClientJournalSysteme> FJournal;
  String FNomSource;
};

}  // namespace orv
