// The planning server's form of the connected-clients question: its title names the planning and
// its text counts the users, the publications and the data exchange still connected. The console
// object declares the class, so that the planning servers' answers are read back as it.
#pragma once

#include "administration/entites/ErreursActivationDesactivationServeur.h"

namespace orv {

class EErreurArretMiseEnServiceClientsConnectesServeurOV : public EErreurArretMiseEnServiceClientsConnectes {
  ORV_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectesServeurOV,
                             EErreurArretMiseEnServiceClientsConnectes)
  // The title and the message are the question's for that server and those counts.
  EErreurArretMiseEnServiceClientsConnectesServeurOV(String ANomServeurDonnees, const TypeDecompteSessions& ANbClients);

  // "Arrêt du planning <name>".
  String TitreQuestion(StringView ANomServeurDonnees) const override;
  // One line per kind of client still connected, each ended by CR LF, then CR LF and the question.
  String MessageQuestion(StringView ANomServeurDonnees, const TypeDecompteSessions& ANbClients) const override;
};

}  // namespace orv
