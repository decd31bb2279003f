// Whether the users import may set passwords, which decides whether its "Pwd" field is offered:
// the administration rights service is there, and the connected administrator is a super
// administrator or holds, on the data server being published, position 220 of the functional
// rights. GUI thread.
#pragma once

#include <cstdint>

namespace orv {

class IGestionDroitsFonctionnelsAdmin;

// The position of the functional rights that lets an administrator set users' passwords.
inline constexpr uint8_t cDroitFonctionnelMotDePasseImport = 220;

// ADroits nil: no rights service, no password. ANumeroServeurDonnees: the data server of the
// publication in progress, 0 without one.
bool PeutImporterMotsDePasse(IGestionDroitsFonctionnelsAdmin* ADroits, bool AEstSuperAdministrateur,
                             uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees);

}  // namespace orv
