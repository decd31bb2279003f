/*
 * Sends each message as one syslog datagram over a Unix socket that is opened at the first message
 * and kept for the following ones. FSocket at -1 means not connected: Envoyer then connects before
 * it formats and sends. A failed send closes the socket and the message is not sent again; the
 * next call starts with a new connection.
 */
#include "platform/win/JournalSysteme.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace orv {

TClientJournalSysteme::TClientJournalSysteme(String AIdentifiant, std::string AChemin)
    : FIdentifiant(std::move(AIdentifiant)), FChemin(std::move(AChemin)) {}

TClientJournalSysteme::~TClientJournalSysteme() { Fermer(); }

void TClientJournalSysteme::Fermer() {
  if (FSocket >= 0) ::close(FSocket);
  FSocket = -1;
}

std::string TClientJournalSysteme::Datagramme(int APriorite, StringView AMessage) const {
  static constexpr const char* kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const time_t maintenant = ::time(nullptr);
  struct tm local {};
  localtime_r(&maintenant, &local);
  char entete[64];
  // The user facility with the error severity is 8 + 3, written "<11>". The day is padded with a
  // space, as in "Mar  5 09:07:02".
  std::snprintf(entete, sizeof entete, "<%d>%s %2d %02d:%02d:%02d ", APriorite, kMois[local.tm_mon],
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string datagramme = entete;
  datagramme += UTF8Encode(FIdentifiant);
  datagramme += '[' + std::to_string(::getpid()) + "]: ";
  datagramme += UTF8Encode(AMessage);
  return datagramme;
}

int TClientJournalSysteme::Envoyer(int APriorite, StringView AMessage) {
  if (FSocket < 0) {
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // A path strictly shorter than the field leaves room for the final zero, already there from
    // the zeroed structure.
    if (FChemin.empty() || FChemin.size() >= sizeof adresse.sun_path) return ENAMETOOLONG;
    std::memcpy(adresse.sun_path, FChemin.data(), FChemin.size());
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return errno;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
      // Saved first, since close may overwrite errno.
      const int erreur = errno;
      ::close(s);
      return erreur;
    }
    FSocket = s;
  }
  const std::string datagramme = Datagramme(APriorite, AMessage);
  if (::send(FSocket, datagramme.data(), datagramme.size(), MSG_NOSIGNAL) < 0) {
    const int erreur = errno;
    // The journal may have restarted: connect again at the next message.
    Fermer();
    return erreur;
  }
  return 0;
}

}  // namespace orv
