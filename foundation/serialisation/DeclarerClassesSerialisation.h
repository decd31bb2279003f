// Start-up declarations of the serialisation: the selecting interfaces as
// kinds of the meta-information registry, and the serialisable exceptions
// that any process may receive.
#pragma once

namespace orv {

void DeclarerClassesSerialisation();

}  // namespace orv
