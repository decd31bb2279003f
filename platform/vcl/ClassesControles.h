// The class of a component as the developer tools show it: its own class
// name, and the chain of its ancestors' names, read from the run time's type
// information.
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TComponent;

// "TKBButton" for an orv::TKBButton.
String NomClasseComposant(const TComponent& AComposant);
// The class name, then each ancestor's on the way to TComponent, TComponent
// last (the interfaces a class also implements are left aside).
std::vector<String> AscendanceClasseComposant(const TComponent& AComposant);

}  // namespace orv
