/*
 * Declares nine parameter serialiser classes as serialisable and three callback interfaces as
 * invocable, in one function that holds no state and returns nothing.
 */
#include "foundation/serialisation/DeclarerClassesServices.h"

#include "foundation/serialisation/CallbackAvecAttente.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "foundation/serialisation/SerialisateurParametreRecord.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "foundation/serialisation/SerialisateurParametreTableau.h"

namespace orv {

void DeclarerClassesServices() {
  // A new parameter serialiser needs its own line here as well as its include above, since the
  // template is instantiated class by class.
  DeclarerClasseSerialisable<TSerialisateurParametreString>();
  DeclarerClasseSerialisable<TSerialisateurParametreInterface>();
  DeclarerClasseSerialisable<TSerialisateurParametreObject>();
  DeclarerClasseSerialisable<TSerialisateurParametreRaw>();
  DeclarerClasseSerialisable<TSerialisateurParametreFlottant>();
  DeclarerClasseSerialisable<TSerialisateurParametreRecord>();
  DeclarerClasseSerialisable<TSerialisateurParametreTableauTailleFixe>();
  DeclarerClasseSerialisable<TSerialisateurParametreTableauDynamique>();
  DeclarerClasseSerialisable<TSerialisateurParametreTableauOuvert>();
  // The callbacks that servers call on the console.
  DeclarerInterfaceInvocable<ICallbackStatutOperationResult>();
  // Interfaces go through DeclarerInterfaceInvocable, not DeclarerClasseSerialisable: what is
  // declared here is a set of methods to call, not an object whose content is written.
  DeclarerInterfaceInvocable<ICallbackServiceAsynchrone>();
  DeclarerInterfaceInvocable<IFabriqueProgressionAsync>();
}

}  // namespace orv
