/*
 * Turns a file picked in the search window into a deferred treatment, which later hands it to the
 * entity's base-file client. The two halves share only the borrowed entity and main form and the
 * file's name, so the entity must outlive a queued treatment.
 */
#include "administration/extensions/OuvertureFichierTrouveAdminServeur.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "database/base/ParametresBase.h"
#include "platform/rtl/Chemins.h"

namespace orv {

TGestionOuvertureFichierTrouveAdminServeur::TGestionOuvertureFichierTrouveAdminServeur(
    TGestionServeurAdministre& AGestionServeurAdministre, TControl* AFichePrincipale)
    : TObjetInterfacable(true),
      FGestionServeurAdministre(&AGestionServeurAdministre),
      FFichePrincipale(AFichePrincipale) {}

bool TGestionOuvertureFichierTrouveAdminServeur::SurFichierTrouve(const String& AFichier) {
  GetGestionTraitementDiffere(false)->Ajouter(
      Creer<TTraitementOuvertureBase>(FFichePrincipale, *FGestionServeurAdministre, AFichier), false);
  // True means the opening is queued, not that it has succeeded.
  return true;
}

TTraitementOuvertureBase::TTraitementOuvertureBase(TControl* AFichePrincipale,
                                                   TGestionServeurAdministre& AGestionServeurAdministre,
                                                   StringView AFichier)
    : TTraitementDiffereApresSortieSaisieEtFermetureFiches(true, AFichePrincipale),
      FGestionServeurAdministre(&AGestionServeurAdministre),
      FFichier(AFichier) {}

bool TTraitementOuvertureBase::Executer() {
  // Looked up when the treatment runs rather than when it is queued, so the entity's extensions at
  // that moment decide.
  TGestionASFichierBase* fichierBase = FGestionServeurAdministre->Get<TGestionASFichierBase>();
  if (!fichierBase) return true;
  const String extension = ExtensionDuChemin(FFichier);
  // Either test is enough: compressed and encrypted files both take the recovery path.
  if (EstFichierCompresse(extension) || EstFichierChiffre(extension))
    fichierBase->RecupererBaseCompactee(FFichier);
  else
    fichierBase->OuvrirFichierBase(FFichier);
  return true;
}

}  // namespace orv
