// The tests' answers to the file dialogs (Simulation.h).
#include <memory>
#include <utility>

#include "platform/vcl/FileDialog.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {

void RepondreDialogueFichiers(TRepondeurDialogueFichiers AFonction) {
  auto fonction = std::make_shared<TRepondeurDialogueFichiers>(std::move(AFonction));
  RemplacerDialogueFichiers([fonction](const TDemandeDialogueFichiers& ADemande) {
    // Once: the dialog after this one is a person's again, unless the
    // answer itself installs the next one.
    RemplacerDialogueFichiers(nullptr);
    return (*fonction)(ADemande);
  });
}

}  // namespace orv
