/*
 * Registers session factories in two pairs, each an identity instantiator followed by its session
 * filler: first the administrators' pair, which shares one users base, then the anonymous
 * administrator's pair.
 */
#include "administration/extensions/GestionServeurAdministreSignaleOV.h"

#include "users/connexion/SessionsAdministrativesUTI.h"
#include "users/sessions/AdminServeurAnonyme.h"

namespace orv {

void DeclarerFabriquesSessionsASBaseUTI(IGestionSessionsUtilisateurs& ASessions,
                                        const Ref<IGestionBaseUtilisateurs>& AGestionBase) {
  ASessions.AjouterInstanciateurQui(Ref<IInstanciateurQui>(Creer<TInstanciateurQuiAdministratifASUTI>(AGestionBase)));
  ASessions.AjouterRemplisseur(
      Ref<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdministratifASUTIOV>(AGestionBase)));
  ASessions.AjouterInstanciateurQui(Ref<IInstanciateurQui>(Creer<TInstanciateurQuiAdminServeurAnonyme>(true)));
  ASessions.AjouterRemplisseur(
      Ref<IRemplisseurSessionUtilisateur>(Creer<TRemplisseurSessionAdminServeurAnonyme>(true)));
}

void TGestionServeurAdministreSignaleOV::DeclarerFabriquesSessions() {
  // FGestionASBaseUTI stays null until CreerGestionASBaseUTI has run. Called before that, this
  // registers nothing, not even the anonymous pair.
  if (GestionSessions() && FGestionASBaseUTI)
    DeclarerFabriquesSessionsASBaseUTI(*GestionSessions(), FGestionASBaseUTI->GestionBaseUtilisateurs());
}

}  // namespace orv
