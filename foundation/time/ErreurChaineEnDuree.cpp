/*
 * Composes the message of a failed duration reading from the text and an optional detail.
 */
#include "foundation/time/ErreurChaineEnDuree.h"

#include "foundation/time/FormateurDuree.h"

namespace orv {

TErreurChaineEnDuree::TErreurChaineEnDuree(bool AAutoLiberation, StringView AChaine, StringView ADetail)
    : TErreur(AAutoLiberation, Format(RS_ErreurChaineEnDuree_S, {AChaine})) {
  if (!ADetail.empty()) FMessage += u" " + String(ADetail);
}

// The pattern is filled in first and passed on as a plain detail, so an empty result adds nothing.
TErreurChaineEnDuree::TErreurChaineEnDuree(bool AAutoLiberation, StringView AChaine, StringView AFormat,
                                           std::initializer_list<FormatArg> AArgs)
    : TErreurChaineEnDuree(AAutoLiberation, AChaine, Format(AFormat, AArgs)) {}

}  // namespace orv
