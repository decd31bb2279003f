#include "foundation/DeclarerClasses.h"

#include "foundation/archive/DeclarerClassesArchive.h"
#include "foundation/logging/DeclarerClassesJournalisation.h"
#include "foundation/results/DeclarerClassesResultats.h"
#include "foundation/results/DeclarerClassesTypes.h"
#include "foundation/serialisation/DeclarerClassesSerialisation.h"
#include "foundation/serialisation/DeclarerClassesServices.h"
#include "foundation/time/DemarrageTemps.h"
#include "foundation/translation/DictionnaireTraductions.h"

namespace orv {

void DeclarerClassesFondation() {
  // Each unit that declares classes, kinds or interfaces adds its call here,
  // lower units first.
  DeclarerClassesSerialisation();
  DeclarerClassesServices();
  DeclarerClassesResultats();
  DeclarerClassesTypes();
  DeclarerClassesArchive();
  DeclarerClassesJournalisation();
  DeclarerTraduction();
  // Reads a resource string: after the strings are declared.
  DemarrerUnitesTemps();
}

}  // namespace orv
