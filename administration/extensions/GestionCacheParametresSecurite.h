// The security cache of a server entity: a copy of the server's client/server security settings
// (level, filtering of the connecting applications, the nine lists of IP blocks, whether the
// settings let any client in), of the workstations its TCP security has seen and of the dates it
// was saturated. The security panels read the copy and change the settings through the service the
// cache hands out; they find the cache on the entity under TGestionCacheParametresSecurite, whatever
// the kind of server.
//
// Refreshed with the entity's complete refreshes, read whole before it is kept: a server that does
// not offer the service, or a refresh that fails half way, leaves the copy as it was. Failures of a
// refresh reach the entity's refresh service; clearing the blacklist shows its own failure. GUI
// thread only: the remote calls block with the entity's wait.
#pragma once

#include <cstdint>

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/ServiceFournisseurJournalEvenements.h"
#include "administration/extensions/ServiceSecuriteServeurTCP.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

class TGestionCacheParametresSecurite : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TGestionCacheParametresSecurite, TObjetInterfacable, IActualisable)
public:
  TGestionCacheParametresSecurite(const TGestionCacheParametresSecurite&) = delete;
  TGestionCacheParametresSecurite& operator=(const TGestionCacheParametresSecurite&) = delete;

  // The server's security service among the proxies of the interlocutor GetInterlocuteur gives;
  // false, and nil, without that interlocutor or when it does not offer the service.
  bool GetServiceSecurite(Ref<IServiceSecuriteServeurTCP>& AService);
  // The server's event journal service over the same interlocutor; false, and nil, without it.
  bool GetServiceJournal(Ref<IServiceFournisseurJournalEvenements>& AService);

  // ---- IActualisable
  void Actualiser() override;

  // The cached settings; the blocks are the caller's own copy.
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) const;
  // Copies of the cached lists.
  TArrayIPsPosteConnecte GetListePostesConnectes() const { return FListePostesConnectes; }
  TArrayDatesSaturation GetDatesSaturation() const { return FDatesSaturation; }

  // Asks the server to clear its blacklist, then refreshes; a failure is shown as an error (an
  // abort silently). Nothing without the service.
  void EffacerListeNoire();

protected:
  TGestionCacheParametresSecurite() : TObjetInterfacable(false) {}

  // The interlocutor that serves the security service; false when there is none.
  virtual bool GetInterlocuteur(Ref<IInterlocuteur>& AInterlocuteur) = 0;

private:
  int32_t FNiveauSecurite = 0;
  bool FFiltrageDesApplications = false;
  bool FGererParInterdiction = false;
  TypeParametreInterdictionApplication FInterdictionApplication;
  TypeBlocsIpBlacklistage FBlocsIpBlacklistage;
  bool FConsistant = false;
  TArrayIPsPosteConnecte FListePostesConnectes;
  TArrayDatesSaturation FDatesSaturation;
};

// The security cache of an administered server: the service comes from the entity's interlocutor
// of the given role.
class TGestionASCacheParametresSecurite : public TGestionCacheParametresSecurite {
  ORV_CLASSE(TGestionASCacheParametresSecurite, TGestionCacheParametresSecurite)
public:
  // Makes the cache of AGestion for the interlocutor of role ARole and registers it under
  // TGestionCacheParametresSecurite (owned by the entity, told of its complete refreshes); answers it.
  static TGestionASCacheParametresSecurite* Creer(TGestionServeurAdministre& AGestion, int32_t ARole);

protected:
  TGestionASCacheParametresSecurite(TGestionServeurAdministre& AGestion, int32_t ARole)
      : FGestionServeurAdministre(&AGestion), FRole(ARole) {}
  bool GetInterlocuteur(Ref<IInterlocuteur>& AInterlocuteur) override;

private:
  TGestionServeurAdministre* FGestionServeurAdministre;
  int32_t FRole;
};

}  // namespace orv
