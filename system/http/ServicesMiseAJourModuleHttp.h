// The download and digest service of the resource module update, over the application's HTTP
// sessions: the update goes through the configured proxies, the server's certificate verified.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/translation/ModuleDeRessources.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

class TServicesMiseAJourModuleHttp : public TObjetInterfacable, public IServicesMiseAJourModuleRessources {
  ORV_CLASSE(TServicesMiseAJourModuleHttp, TObjetInterfacable, IServicesMiseAJourModuleRessources)
public:
  TServicesMiseAJourModuleHttp(bool AAutoLiberation, const Ref<ISessionsClientsHttp>& ASessions)
      : TObjetInterfacable(AAutoLiberation), FSessions(ASessions) {}

  TBytes Md5Flux(TStream& AFlux) override;
  // The user agent goes in the request's own header line, in place of the session's.
  String Get(StringView AUrl, StringView AUserAgent, TBytes& ACorps) override;

private:
  Ref<ISessionsClientsHttp> FSessions;
};

}  // namespace orv
