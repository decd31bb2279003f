#include "foundation/archive/Type_InformationsArchiveStream.h"

#include <sys/stat.h>

#include "platform/rtl/FileStream.h"

namespace orv {

void TypeInformationsArchiveStream::SetBaseDirectory(StringView aBaseDirectory) {
  AvecBaseDirectory = true;
  BaseDirectory = String(aBaseDirectory);
}

void TypeInformationsArchiveStream::SetDerniereModificationForFileStream(THandleStream& aFileStream) {
  AvecDerniereModification = true;
  struct stat etat {};
  DerniereModification = fstat(aFileStream.Handle(), &etat) == 0 ? DateHeureDos(etat.st_mtime) : -1;
}

}  // namespace orv
