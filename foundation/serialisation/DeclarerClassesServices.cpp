#include "foundation/serialisation/DeclarerClassesServices.h"

#include "foundation/serialisation/SerialisateurParametre.h"

namespace orv {

void DeclarerClassesServices() {
  DeclarerClasseSerialisable<TSerialisateurParametreString>();
  DeclarerClasseSerialisable<TSerialisateurParametreInterface>();
  DeclarerClasseSerialisable<TSerialisateurParametreObject>();
  DeclarerClasseSerialisable<TSerialisateurParametreRaw>();
  DeclarerClasseSerialisable<TSerialisateurParametreFlottant>();
  DeclarerClasseSerialisable<TSerialisateurParametreRecord>();
  DeclarerClasseSerialisable<TSerialisateurParametreTableauTailleFixe>();
  DeclarerClasseSerialisable<TSerialisateurParametreTableauDynamique>();
  DeclarerClasseSerialisable<TSerialisateurParametreTableauOuvert>();
}

}  // namespace orv
