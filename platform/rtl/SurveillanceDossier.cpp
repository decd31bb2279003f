/*
 * Watches one folder through inotify and lets a thread sleep in poll on two descriptors at once:
 * the inotify one and an eventfd that another thread writes to ask for the end. TSignalFin::Creer
 * and Ouvrir come first, since Attendre polls the descriptors they open.
 */
#include "platform/rtl/SurveillanceDossier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

uint32_t EvenementsDuFiltre(uint32_t AFiltre) {
  // The two self events are watched whatever the filter, so that losing the folder ends the wait.
  // IN_ONLYDIR is no event: it makes the add call fail on anything but a directory.
  uint32_t masque = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  // Every writer of the console replaces a file by renaming a finished copy over it: the content
  // then changes with the name's arrival, not with a write. Its creation and deletion change it too.
  if (AFiltre & FILE_NOTIFY_CHANGE_LAST_WRITE)
    masque |= IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
  if (AFiltre & FILE_NOTIFY_CHANGE_FILE_NAME) masque |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (AFiltre & FILE_NOTIFY_CHANGE_ATTRIBUTES) masque |= IN_ATTRIB;
  return masque;
}

// The event that ends a watch, when the mask holds one.
StringView FinDeSurveillance(uint32_t AMasque) {
  if (AMasque & IN_DELETE_SELF) return u"IN_DELETE_SELF";
  if (AMasque & IN_MOVE_SELF) return u"IN_MOVE_SELF";
  // The kernel sends this one and IN_IGNORED without their being in the requested mask.
  if (AMasque & IN_UNMOUNT) return u"IN_UNMOUNT";
  if (AMasque & IN_IGNORED) return u"IN_IGNORED";
  return {};
}

}  // namespace

TSignalFin::~TSignalFin() {
  if (FDescripteur >= 0) ::close(FDescripteur);
}

int TSignalFin::Creer() {
  if (FDescripteur >= 0) return 0;
  // Non-blocking, so the read in Attendre cannot hang if the counter is already back to 0.
  FDescripteur = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return FDescripteur < 0 ? errno : 0;
}

void TSignalFin::Signaler() {
  const uint64_t un = 1;
  // A full counter (never reached) still leaves the signal set.
  [[maybe_unused]] ssize_t n = ::write(FDescripteur, &un, sizeof un);
}

TSurveillanceDossier::~TSurveillanceDossier() {
  if (FDescripteur >= 0) ::close(FDescripteur);
}

int TSurveillanceDossier::Ouvrir(StringView ADossier, uint32_t AFiltre, StringView& AAppel) {
  if (FDescripteur < 0) {
    FDescripteur = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FDescripteur < 0) {
      AAppel = u"inotify_init1";
      return errno;
    }
  }
  AAppel = u"inotify_add_watch";
  const std::string dossier = UTF8Encode(ADossier.empty() ? StringView(u".") : ADossier);
  // c_str() would end at the embedded NUL and a shorter, different path would be watched.
  if (dossier.find('\0') != std::string::npos) return EINVAL;
  return ::inotify_add_watch(FDescripteur, dossier.c_str(), EvenementsDuFiltre(AFiltre)) < 0 ? errno : 0;
}

TypeReveilSurveillance TSurveillanceDossier::Attendre(TSignalFin& AFin, int& ACode, StringView& AAppel,
                                                      int32_t ADelaiMs) {
  for (;;) {
    pollfd attentes[2] = {{AFin.FDescripteur, POLLIN, 0}, {FDescripteur, POLLIN, 0}};
    const int prets = ::poll(attentes, 2, ADelaiMs < 0 ? -1 : ADelaiMs);
    if (prets == 0) return TypeReveilSurveillance::rsDelaiEcoule;
    if (prets < 0) {
      if (errno == EINTR) continue;
      ACode = errno;
      AAppel = u"poll";
      return TypeReveilSurveillance::rsEchec;
    }
    // Tested first, so a request to end wins over changes that came with it. The read sets the
    // counter back to 0: several Signaler calls before it make one wake-up.
    if (attentes[0].revents != 0) {
      uint64_t compte = 0;
      [[maybe_unused]] ssize_t n = ::read(AFin.FDescripteur, &compte, sizeof compte);
      return TypeReveilSurveillance::rsFin;
    }
    if (attentes[1].revents == 0) continue;

    // Empties the queue until EAGAIN, so a burst of events gives a single rsModification.
    bool modification = false;
    for (;;) {
      alignas(inotify_event) char tampon[4096];
      const ssize_t lus = ::read(FDescripteur, tampon, sizeof tampon);
      if (lus < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN) break;
        ACode = errno;
        AAppel = u"read";
        return TypeReveilSurveillance::rsEchec;
      }
      if (lus == 0) break;
      for (ssize_t position = 0; position + static_cast<ssize_t>(sizeof(inotify_event)) <= lus;) {
        inotify_event evenement;
        std::memcpy(&evenement, tampon + position, sizeof evenement);
        const StringView fin = FinDeSurveillance(evenement.mask);
        if (!fin.empty()) {
          ACode = ENOENT;
          AAppel = fin;
          return TypeReveilSurveillance::rsEchec;
        }
        // A queue overflow arrives here too, so events the kernel dropped still count as a change.
        modification = true;
        // Records vary in size: len counts the name bytes after the header, so a 16-byte header
        // with len 16 advances by 32.
        position += static_cast<ssize_t>(sizeof(inotify_event) + evenement.len);
      }
    }
    if (modification) return TypeReveilSurveillance::rsModification;
  }
}

}  // namespace orv
