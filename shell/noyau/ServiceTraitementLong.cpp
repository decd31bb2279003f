/*
 * Takes the held thread from running to released: an idle pass (Executer) and a deactivation
 * (SetActif) both wait for it and empty FThread, but only the idle pass handles the result.
 */
#include "shell/noyau/ServiceTraitementLong.h"

namespace orv {

TServiceTraitementLongBloquantThreadSecondaire::~TServiceTraitementLongBloquantThreadSecondaire() = default;

void TServiceTraitementLongBloquantThreadSecondaire::SetActif(bool AActif) {
  if (AActif || !FThread) return;
  FThread->WaitFor();
  FThread.reset();
}

bool TServiceTraitementLongBloquantThreadSecondaire::Executer() {
  if (!FThread || !FThread->Finished()) return true;
  // Held until the end of the call: leaving the services may release the last reference.
  Ref<IServiceKerbel> moiMeme(this);
  TServicesApplication::Enlever(moiMeme);
  {
    // A destructor does the reset, so the thread goes whether TraiterFinThread returns or throws,
    // and GetActif is already false when ApresTraitement runs.
    struct Liberation {
      std::unique_ptr<TThread>& Thread;
      ~Liberation() { Thread.reset(); }
    } liberation{FThread};
    FThread->WaitFor();
    TraiterFinThread();
  }
  ApresTraitement();
  return true;
}

bool TServiceTraitementLongBloquantThreadSecondaire::Entrer() {
  if (FCompteurEntrees != 0) return false;
  FCompteurEntrees = 1;
  return true;
}

void TServiceTraitementLongBloquantThreadSecondaire::Enregistrer() {
  TServicesApplication::Ajouter(Ref<IServiceKerbel>(this), dsiIdle, psiIndifferent, true);
}

}  // namespace orv
