// Two fake interlocutors joined as a connection would join them, for the tests of the services
// that travel between interlocutors: each serves its own proxy list, has a serialisation context
// holding itself, an invoker factory, an optional client-server manager and annex-data manager,
// and a constraints check that may refuse. A request routed by one is served at once on the
// other's list (with the caller's id as the calling interlocutor), its response or failure handed
// back to the first one's pending responses; a callback message goes to the pending responses of
// the side that passed the callback.
#pragma once

#include <functional>

#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/tests/FauxInterlocuteur.h"

namespace orv::essais {

class TFauxInterlocuteurServi : public TFauxInterlocuteur {
  ORV_CLASSE(TFauxInterlocuteurServi, TFauxInterlocuteur)
public:
  explicit TFauxInterlocuteurServi(uint32_t ARoles = 0);

  TListeProxiesServicesInvocables Liste;
  Ref<TGestionnaireInvocateursMultiplesCS> GestCS;  // nil unless a test gives one
  Ref<IGestionDonneesAnnexes> Gestion;
  // Raised by the constraints check when not empty.
  String Refus;
  int32_t NombreVerifications = 0;
  // The partner requests are served on, and whose id is the calling one meanwhile.
  TFauxInterlocuteurServi* Partenaire = nullptr;

  TListeProxiesServicesInvocables* GetListeProxies() override { return &Liste; }
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiples() override { return GestCS.get(); }
  Ref<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override { return Gestion; }
  // A new context each time, holding this interlocutor (a context kept here would keep it alive).
  Ref<IContexteSerialisation> GetContexteSerialisation() override;
  Ref<IInterface> GetFabriqueInvocateurs() override { return Ref<IInterface>(FFabrique->CommeIInterface()); }
  Guid GetIdAppelant() override { return FIdAppelant; }
  void VerifierContraintesApplicatives() override;
  // The invoker a connection to the partner would use, for client type ATypeDeClient.
  Ref<IInvocateurService> InvocateurVersPartenaire(uint32_t ATypeDeClient);

private:
  void Router(const Requete& ARequete);

  Ref<TFabriqueInvocateursInterlocuteurs> FFabrique;
  Guid FIdAppelant;
};

// Each routes to the other.
void RelierFaux(TFauxInterlocuteurServi& AA, TFauxInterlocuteurServi& AB);

}  // namespace orv::essais
