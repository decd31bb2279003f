// Declares the data kinds of the type-method tables, the typed parameter
// classes and the parameter arrays in the meta-information registry, with
// the links between each class and its kind and the names of their
// interfaces. Called by DeclarerClassesFondation().
#pragma once

namespace orv {

void DeclarerClassesTypes();

}  // namespace orv
