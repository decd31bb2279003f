// The error result of a text that could not be read as a duration (the
// duration formatters' TryChaineEnDuree), with an optional detail: its message
// is RS_ErreurChaineEnDuree_S of the text, then a space and the detail when
// there is one.
#pragma once

#include <initializer_list>

#include "foundation/results/Resultat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/String.h"

namespace orv {

class TErreurChaineEnDuree : public TErreur {
  ORV_CLASSE(TErreurChaineEnDuree, TErreur)
public:
  explicit TErreurChaineEnDuree(bool AAutoLiberation) : TErreur(AAutoLiberation) {}
  TErreurChaineEnDuree(bool AAutoLiberation, StringView AChaine, StringView ADetail = {});
  TErreurChaineEnDuree(bool AAutoLiberation, StringView AChaine, StringView AFormat,
                       std::initializer_list<FormatArg> AArgs);
};

}  // namespace orv
