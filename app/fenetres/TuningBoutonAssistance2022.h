// The main window's "Assistance" button, in the title bar's right zone: caption only, on the dark
// colour of the display's colour set. The main window shows it while the entity on show offers
// assistance and opens the assistance window from it. GUI thread.
#pragma once

#include "app/fenetres/TuningEcranPrincipaux2022.h"
#include "foundation/properties/JeuxCouleurs.h"

namespace orv {

inline constexpr StringView RS_BA_Assistance = u"Assistance";

class TBoutonAssistance : public TBoutonSansImageEcranPrincipaux {
public:
  // Named "BtnAssistanceAdminConnexionSrvEcranPri"; placed in the panel's right zone, 5 apart.
  TBoutonAssistance(TKBPanelTitre* APanelTitre, const TJeuxCouleurs& AJeuCouleurs);
};

}  // namespace orv
