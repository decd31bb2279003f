// The fake data server's e-mail sending service: one SMTP configuration (complete, on
// smtp.lycee.fr:587), the delegation and notification switches, the sender information with the
// hosting provider's service offered or not, and two invalid addresses or none. Another administrator's
// change is simulated through a file: when it exists, its first line becomes the configuration's
// server name at the next GetConfiguration and the file goes. The test sending calls the console
// back at once with a success, or keeps its callback and never answers. Each call is written to
// the standard output as "smtp <method> <arguments>" (never a secret) before it answers.
#pragma once

#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

struct TOptionsConfigurationSMTPFaux {
  bool ParApiPossible = false;
  // A file whose presence stands for another administrator's change (none when empty).
  std::string FichierAutreAdministrateur;
  // The test sending never calls back.
  bool TestSansReponse = false;
  // Two invalid addresses met (none otherwise).
  bool AdressesIncorrectes = false;
  // The mail store holds no mail yet (it holds some otherwise).
  bool BEEVide = false;
};

// Registers the service in AListe.
void PublierServiceConfigurationSMTPServeurFaux(TListeProxiesServicesInvocables& AListe,
                                                const TOptionsConfigurationSMTPFaux& AOptions);

}  // namespace orv
