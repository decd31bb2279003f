/*
 * Switching this engine on only shows a message, and both queries here empty the caller's output
 * before answering false, so a caller that reuses a list never sees old entries.
 */
#include "ui/spelling/KBWineKerbelSpellChecker.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/win/Ressources.h"
#include "ui/spelling/Chaines_Orthographe.h"

namespace orv {

void TWineKerbelSpellChecker::SetActive(bool AValue) {
  if (AValue) AfficherErreur(LoadResString(RS_CorrecteurNonActivable));
}

bool TWineKerbelSpellChecker::GetDictionaries(TListeDicos*& AList) {
  AList = nullptr;
  return false;
}

bool TWineKerbelSpellChecker::Suggest(StringView, std::vector<String>& ASuggestions) {
  ASuggestions.clear();
  return false;
}

}  // namespace orv
