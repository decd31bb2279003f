// Start-up declarations of the invocable services: the parameter serialiser
// classes, which service descriptions carry by name.
#pragma once

namespace orv {

void DeclarerClassesServices();

}  // namespace orv
