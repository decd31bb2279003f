#pragma once

#include <string>
#include <string_view>

// Paths of this build that the test programs need at run time. Each program's build generates the
// definitions of those it uses (orv_chemins_construits in cmake/OrvTargets.cmake) in a unit of their
// own: as compile definitions they would differ from one clone to the next in every unit of the
// program, and the compiler cache would serve none of them to another clone.

namespace orv::test {

// The source folder of the test program's folder (comm, users...): its fixtures and scripts.
const char* DossierDonneesEssai();
// A path below that folder: ARelatif starts with "/".
inline std::string CheminDonneesEssai(std::string_view ARelatif) {
  return std::string(DossierDonneesEssai()).append(ARelatif);
}
// The fake network controller and the fake data server (tests/peers).
const char* ProgrammeFauxControleur();
const char* ProgrammeFauxServeurDonnees();
// The fake update service (tests/peers).
const char* ProgrammeFauxServiceMiseAJour();
// The scripts of tests/peers: the relay and checker of the communication protocol, and the
// reference login client.
const char* ScriptProtocole17();
const char* ScriptConnexion();
// The UDP responder of the discovery of servers (tests/peers).
const char* ScriptRepondeurDecouverte();

}  // namespace orv::test
