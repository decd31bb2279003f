/*
 * Installs a recording handler for system message boxes at construction and removes it at
 * destruction, so boxes are answered without a user.
 */
#include "debug/tests/BoitesScriptees.h"

#include <utility>

namespace orv {

BoitesScriptees::BoitesScriptees(std::vector<int32_t> AReponses, std::function<void()> APendant)
    : FReponses(std::move(AReponses)), FPendant(std::move(APendant)) {
  RemplacerBoitesMessagesSysteme([this](const TDemandeBoiteMessageSysteme& ADemande) {
    FVues.push_back(ADemande);
    if (FVues.size() == 1 && FPendant) FPendant();
    // The current box is already in FVues, so the first box reads answer 0.
    return FVues.size() <= FReponses.size() ? FReponses[FVues.size() - 1] : IDNO;
  });
}

BoitesScriptees::~BoitesScriptees() { RemplacerBoitesMessagesSysteme(nullptr); }

std::vector<String> BoitesScriptees::Titres() const {
  std::vector<String> titres;
  for (const TDemandeBoiteMessageSysteme& d : FVues) titres.push_back(d.Titre);
  return titres;
}

}  // namespace orv
