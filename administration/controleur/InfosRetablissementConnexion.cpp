#include "administration/controleur/InfosRetablissementConnexion.h"

namespace orv {

// Permissive: a participant asks for its object without knowing whether it stored one yet.
TInfosRetablissementConnexion::TInfosRetablissementConnexion()
    : TObjetInterfacable(true), FObjets(std::make_unique<TDictionnaireObjetParClasse>(true)) {}

TInfosRetablissementConnexion::~TInfosRetablissementConnexion() = default;

}  // namespace orv
