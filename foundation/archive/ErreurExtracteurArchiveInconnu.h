// The error result returned to callers, in this process or another, that
// read the content of an archive that cannot be read. It travels by name.
#pragma once

#include "foundation/archive/KBZipper.h"
#include "foundation/results/Resultat.h"

namespace orv {

class TErreurExtracteurArchiveInconnu : public TErreur {
  ORV_CLASSE(TErreurExtracteurArchiveInconnu, TErreur)
public:
  using TErreur::TErreur;
  String GetMessage() override { return String(RS_ExtracteurArchiveInconnu); }
};

}  // namespace orv
