#include "foundation/object/DeclarerClasses.h"

namespace orv {

void DeclarerClassesFondation() {
  // Each unit that declares classes, kinds or interfaces adds its call here,
  // lower units first.
}

}  // namespace orv
