/*
 * Declares the archive read error as serialisable; nothing happens until the function is called.
 */
#include "foundation/archive/DeclarerClassesArchive.h"

#include "foundation/archive/ErreurExtracteurArchiveInconnu.h"

namespace orv {

void DeclarerClassesArchive() { DeclarerClasseSerialisable<TErreurExtracteurArchiveInconnu>(); }

}  // namespace orv
