// The reasons a server gives when it disconnects a client, as it sends them (one byte). Ordinals
// without a name here are passed on unchanged.
#pragma once

#include <cstdint>

namespace orv {

enum TypeModeDeconnexionApplicatif : uint8_t {
  MDA_Aucun = 0,
  MDA_DeconnexionParAdministrateur = 1,
  MDA_ArretFonctionServeur = 3,
  MDA_AdresseIpInterditeACeTypeDeClient = 4,
  MDA_AdresseIpBlacklistee = 5,
  MDA_DeconnexionParAdministrateurAvantRedemarrage = 6,
  MDA_ServeurNonConnecteAuControleur = 9,
};

}  // namespace orv
