/*
 * Fills in the base folder and modification date of an archive entry's description, raising each
 * value's flag as it is set.
 */
#include "foundation/archive/Type_InformationsArchiveStream.h"

#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"

namespace orv {

void TypeInformationsArchiveStream::SetBaseDirectory(StringView ABaseDirectory) {
  AvecBaseDirectory = true;
  BaseDirectory = String(ABaseDirectory);
}

void TypeInformationsArchiveStream::SetDerniereModificationForFileStream(THandleStream& AFileStream) {
  AvecDerniereModification = true;
  int64_t secondes = 0;
  // The date's flag stays raised on failure, so readers must also check for -1.
  DerniereModification = DateModificationFichier(AFileStream.Handle(), secondes) ? DateHeureDos(secondes) : -1;
}

}  // namespace orv
