// The system journal as the console writes to it: syslog datagrams on the
// machine's local log socket ("/dev/log", where journald or rsyslog listens),
// in the form the C library's syslog() gives them, under an identifier of the
// program's choosing. Nothing is reported to the caller beyond an errno: the
// journal is best effort.
#pragma once

#include <string>

#include "platform/rtl/String.h"

namespace orv {

// Facilities and severities as syslog numbers them.
constexpr int LOG_FACILITE_USER = 1 << 3;
constexpr int LOG_FACILITE_AUTHPRIV = 10 << 3;
constexpr int LOG_GRAVITE_ERR = 3;
constexpr int LOG_GRAVITE_WARNING = 4;
constexpr int LOG_GRAVITE_NOTICE = 5;
constexpr int LOG_GRAVITE_INFO = 6;

inline constexpr char kSocketJournalSysteme[] = "/dev/log";

class TClientJournalSysteme {
public:
  // AChemin: the journal's datagram socket (another one for tests).
  explicit TClientJournalSysteme(String AIdentifiant, std::string AChemin = kSocketJournalSysteme);
  ~TClientJournalSysteme();
  TClientJournalSysteme(const TClientJournalSysteme&) = delete;
  TClientJournalSysteme& operator=(const TClientJournalSysteme&) = delete;

  // Connects to the socket when not connected yet (a failure is retried at
  // the next message), then sends one message of that priority (facility +
  // severity). 0 or the errno of the failure.
  int Envoyer(int APriorite, StringView AMessage);
  bool Connecte() const { return FSocket >= 0; }
  void Fermer();

  // The datagram: "<priority>Mmm dd hh:mm:ss identifier[pid]: message".
  std::string Datagramme(int APriorite, StringView AMessage) const;

private:
  String FIdentifiant;
  std::string FChemin;
  int FSocket = -1;
};

}  // namespace orv
