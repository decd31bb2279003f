/*
 * Fills the registry through a flat run of template instantiations, one call per class, with no
 * branch and no value returned. Results, the exceptions that carry them and the plain error
 * exceptions go through DeclarerClasseSerialisable, while the one notification interface goes
 * through DeclarerInterfaceInvocable. The function keeps no state of its own: its whole effect is
 * what those calls record, so it has to run before the first result is read from a stream.
 */
#include "foundation/results/DeclarerClassesResultats.h"

#include "foundation/results/ResultatBase.h"
#include "foundation/results/ServicesCommunication.h"

namespace orv {

void DeclarerClassesResultats() {
  DeclarerClasseSerialisable<TErreur>();
  DeclarerClasseSerialisable<TErreurAnnulation>();
  // An exception of this kind writes the result it carries into the stream as an object of its
  // own, so reading one back needs both the exception class and the class of that result declared.
  DeclarerClasseSerialisable<EResultat>();
  DeclarerClasseSerialisable<EResultatAnnulation>();

  DeclarerClasseSerialisable<TResultatOperationTableau>();
  DeclarerClasseSerialisable<TResultatOperationTableauAvecIndices>();

  DeclarerClasseSerialisable<TResultatBaseAnnulationTraitementAvecErreur>();
  DeclarerClasseSerialisable<TResultatBaseAnnulationTraitementSansErreur>();
  DeclarerClasseSerialisable<TResultatBaseDroitsInsuffisants>();
  DeclarerClasseSerialisable<TResultatBaseSuppressionElementImpossible>();
  DeclarerClasseSerialisable<TResultatBaseModificationElementImpossible>();
  DeclarerClasseSerialisable<TResultatBaseModificationElementParDefautImpossible>();
  DeclarerClasseSerialisable<TResultatModeleDocumentOriginalInexistant>();
  DeclarerClasseSerialisable<TResultatBaseLoginDejaUtilise>();
  DeclarerClasseSerialisable<TResultatErreurFichierPhoto>();
  DeclarerClasseSerialisable<TResultatBaseClassePrevNonConcerne1ereChaire>();
  DeclarerClasseSerialisable<TResultatBaseMefNonConcerne1ereChaire>();
  DeclarerClasseSerialisable<TResultatErreurModeleDocument>();
  DeclarerClasseSerialisable<TResultatBaseSuppressionTableauPartielle>();
  DeclarerClasseSerialisable<TResultatBaseModificationTableauPartielle>();
  DeclarerClasseSerialisable<TResultatBaseCreationTableauPartielle>();
  DeclarerClasseSerialisable<TResultatBaseAJoutModifIndispoRencontreTableauPartielle>();
  DeclarerClasseSerialisable<TResultatBaseCreationConseilsTableauPartielle>();
  DeclarerClasseSerialisable<TResultatBaseCreationTableauPartielleAPartirEleve>();
  DeclarerClasseSerialisable<TResultatBaseAjouterAuParticipantConseilTableauPartielle>();
  DeclarerClasseSerialisable<TResultatBaseEnleverAuParticipantConseilTableauPartielle>();

  DeclarerClasseSerialisable<EExceptionValeurObligatoire>();
  DeclarerClasseSerialisable<EExceptionDoublon>();
  DeclarerClasseSerialisable<EErreurModificationImpossible>();
  DeclarerClasseSerialisable<EErreurCreationImpossible>();
  DeclarerClasseSerialisable<EErreurSuppressionImpossible>();

  // An interface has no fields to serialise. It is declared as invocable because its method is
  // called through a multiple invoker, to which TGestionNotificationsCommandesModifications
  // subscribes under this interface's IID.
  DeclarerInterfaceInvocable<INotifieurCSCommandesModifications>();
}

}  // namespace orv
