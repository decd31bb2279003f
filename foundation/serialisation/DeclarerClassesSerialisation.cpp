/*
 * Registers, by name, what the serialisation relies on: nine interfaces under their IID, then
 * three exception classes. The names are written out as text, so renaming an interface in the code
 * leaves its registered name unchanged until the string is edited too.
 */
#include "foundation/serialisation/DeclarerClassesSerialisation.h"

#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/serialisation/SerialisationXml.h"

namespace orv {

namespace {
template <Interface I>
void DeclarerInterface(StringView ANom) {
  // Called for its effect on the registry only; the result is dropped.
  TSingletonMetaInfo::GetMetaInfo(I::IID, ANom);
}
}  // namespace

void DeclarerClassesSerialisation() {
  DeclarerInterface<IFSTout>(u"IFSTout");
  DeclarerInterface<IFSPourTrace>(u"IFSPourTrace");
  DeclarerInterface<IFSSerialisationGeneriqueV1>(u"IFSSerialisationGeneriqueV1");
  DeclarerInterface<IFSSerialisationGeneriqueV1SousParametre>(u"IFSSerialisationGeneriqueV1SousParametre");
  DeclarerInterface<IFSElements>(u"IFSElements");
  DeclarerInterface<IInstanciateurObjetSerialisable>(u"IInstanciateurObjetSerialisable");
  DeclarerInterface<IFSSerialisableXml>(u"IFSSerialisableXml");
  DeclarerInterface<IFSPersistanceParametresBase>(u"IFSPersistanceParametresBase");
  DeclarerInterface<IFSRollbackTransaction>(u"IFSRollbackTransaction");

  // A subclass is not covered by its parent's declaration: each exception class has its own line.
  DeclarerClasseSerialisable<EExceptionSerialisable>();
  DeclarerClasseSerialisable<EExceptionSerialisableAvecTitre>();
  DeclarerClasseSerialisable<EExceptionRendueSerialisable>();
}

}  // namespace orv
