// What accompanies a stream stored into an archive: the base folder recorded
// for the entry, its last modification (packed DOS date and time) and its file
// attributes, each with a flag saying whether it is set. The file store of the
// database engine fills it when it archives a base.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"
#include "platform/rtl/Zip.h"  // DateHeureDos

namespace orv {

class THandleStream;

struct TypeInformationsArchiveStream {
  bool AvecBaseDirectory = false;
  bool AvecDerniereModification = false;
  bool AvecAttributsExternes = false;
  String BaseDirectory;
  int32_t DerniereModification = -1;  // packed DOS date and time, -1 when unknown
  uint32_t AttributsExternes = 0;

  void SetBaseDirectory(StringView ABaseDirectory);
  // The file's last write time, in local time, packed; -1 when it cannot be had.
  void SetDerniereModificationForFileStream(THandleStream& AFileStream);
};

}  // namespace orv
