// Sleeping until something changes in a folder: the file-change watcher's worker waits here, without
// polling the disk, for a change in one folder (not its sub-folders) or for another thread's request
// to end, whichever comes first. The owner's filter uses the Windows change-notification bits the
// console has always passed; each maps to the folder events of the same meaning.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// Names created, deleted or renamed in the folder.
inline constexpr uint32_t FILE_NOTIFY_CHANGE_FILE_NAME = 0x00000001;
// Attributes (mode, owner, times set by hand) changed.
inline constexpr uint32_t FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x00000004;
// Content written, or replaced (a name renamed over it, created or deleted).
inline constexpr uint32_t FILE_NOTIFY_CHANGE_LAST_WRITE = 0x00000010;

// An auto-reset signal that asks a waiting thread to end: set by any thread, consumed by the
// wait that sees it.
class TSignalFin {
public:
  TSignalFin() = default;
  ~TSignalFin();
  TSignalFin(const TSignalFin&) = delete;
  TSignalFin& operator=(const TSignalFin&) = delete;

  // 0, or the errno of the failure ("eventfd" is the call).
  int Creer();
  // Any thread, once created.
  void Signaler();

private:
  friend class TSurveillanceDossier;
  int FDescripteur = -1;
};

enum class TypeReveilSurveillance { rsFin, rsModification, rsEchec, rsDelaiEcoule };

class TSurveillanceDossier {
public:
  TSurveillanceDossier() = default;
  // Ends the watch.
  ~TSurveillanceDossier();
  TSurveillanceDossier(const TSurveillanceDossier&) = delete;
  TSurveillanceDossier& operator=(const TSurveillanceDossier&) = delete;

  // Starts watching the folder for the changes of AFiltre; its own deletion is always watched.
  // 0, or the errno of the failure with AAppel naming the call that failed.
  int Ouvrir(StringView ADossier, uint32_t AFiltre, StringView& AAppel);

  // Sleeps until AFin is signalled (rsFin, the signal consumed) or changes come (rsModification,
  // all of those pending consumed). rsEchec: ACode and AAppel say why; the folder deleted, moved
  // away or unmounted ends the watch with ENOENT and the name of the event. ADelaiMs >= 0: at
  // most that long, rsDelaiEcoule when nothing came.
  TypeReveilSurveillance Attendre(TSignalFin& AFin, int& ACode, StringView& AAppel, int32_t ADelaiMs = -1);

private:
  int FDescripteur = -1;
};

}  // namespace orv
