/*
 * Records a base directory and a file's modification date, each with a flag telling that it was
 * set.
 */
#include "foundation/text/Type_InformationsArchiveStream.h"

#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"

namespace orv {

void TypeInformationsArchiveStream::SetBaseDirectory(StringView aBaseDirectory) {
  AvecBaseDirectory = true;
  BaseDirectory = String(aBaseDirectory);
}

void TypeInformationsArchiveStream::SetDerniereModificationForFileStream(THandleStream& aFileStream) {
  AvecDerniereModification = true;
  int64_t secondes = 0;
  // An unreadable date is stored as -1, with the flag set all the same.
  DerniereModification =
      DateModificationFichier(aFileStream.Handle(), secondes) ? DateHeureDos(secondes) : -1;
}

}  // namespace orv
