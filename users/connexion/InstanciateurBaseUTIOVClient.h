// The console's client users base: the client instanciator makes the base with the console's
// product as the only accepted writer and attaches its initial-article managers (the single data
// server "MonoServeur", the supervisor, the administrators, "Modification" and "Consultation"
// profiles, and the security policies), which create what a new base lacks once it is read.
//
// Used on the thread that owns the bases.
#pragma once

#include <cstdint>
#include <memory>

#include "users/evenements/ArticlesInitiauxUTI.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

// The administrators profile, then, unless the reading was complete, the "Modification" (GA_Modif)
// and "Consultation" (GA_Consult) profiles, each allowed to connect with the first kind of business
// client only and given the default rights of its authorisation.
class TGestionnaireGroupesUtilisateursInitiauxOV : public TGestionnaireGroupesUtilisateursInitiaux {
  ORV_CLASSE(TGestionnaireGroupesUtilisateursInitiauxOV, TGestionnaireGroupesUtilisateursInitiaux)
public:
  using TGestionnaireGroupesUtilisateursInitiaux::TGestionnaireGroupesUtilisateursInitiaux;

  void GarantirArticlesInitiaux(bool AComplet) override;
  // The 32 stored bytes of the default functional rights.
  TBytes DroitsParDefaut(TypeGenreAutorisation AAutorisation) override;
};

class TInstanciateurBaseUTIOVClient : public TInstanciateurBaseUTIClient {
  ORV_CLASSE(TInstanciateurBaseUTIOVClient, TInstanciateurBaseUTIClient)
public:
  using TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient;

  // The client base, then the console's product (no other accepted) and the four initial-article
  // managers on its stored base.
  void InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                      std::unique_ptr<TNetBase>& ANetBase) override;
};

}  // namespace orv
