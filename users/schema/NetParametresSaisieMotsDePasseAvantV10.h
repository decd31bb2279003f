// The password-entry settings block "PSM" that users-base files older than version 10 still hold
// in their parameters section. Its values are no longer used: the reader of the file checks the
// block's name and steps over the values that the file's version wrote.
#pragma once

#include "database/base/NetParametresBase.h"
#include "foundation/serialisation/Version.h"

namespace orv {

inline constexpr StringView cNomBlocSaisieMotsDePasse = u"PSM";

class TNetParametresSaisieMotsDePasseAvantV10 : public TNetParametresBase {
  ORV_CLASSE(TNetParametresSaisieMotsDePasseAvantV10, TNetParametresBase)
public:
  // AVersionBase: the version of the base being read.
  explicit TNetParametresSaisieMotsDePasseAvantV10(TypeVersion AVersionBase);

  // The block's name (EExceptionLectureFichier on a mismatch), then the values of the base's
  // version read and dropped. Every read is checked against the bytes that remain: a block cut
  // short raises the formatter's read error.
  void Lire(IFormatter& AFormateur);

private:
  TypeVersion FVersionBase;
};

}  // namespace orv
