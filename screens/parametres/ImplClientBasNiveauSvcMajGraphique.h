// The console's low-level update client: each call to the update service shows the wait of a
// remote call (a window after three seconds, which can interrupt it), and when the service asks
// the console to stop for an installation the user is asked, with a countdown of twenty seconds
// that lets the installation go on when nobody answers. The stop is refused while an input is in
// progress. GUI thread only.
#pragma once

#include "shell/miseajour/ClientBasNiveauSvcMaj.h"

namespace orv {

// The countdown of the stop question, in milliseconds.
inline constexpr int32_t kDelaiQuestionArretPourMaj = 20000;

class TClientBasNiveauSvcMajGraphique : public TClientBasNiveauSvcMaj {
  ORV_CLASSE(TClientBasNiveauSvcMajGraphique, TClientBasNiveauSvcMaj)
public:
  TClientBasNiveauSvcMajGraphique(const Ref<IInformationApplication>& AInformationApplication,
                                  const Ref<IAttente>& AAttente,
                                  const Ref<IPersistanceParametresApplicatif>& APersistance,
                                  const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                  const TypeParamClientSvcMaj& AParamDefaut,
                                  const Ref<ISourceNomServiceNT>& ASourceNomServiceNT = nullptr,
                                  TEnvironnementClientSvcMaj AEnvironnement = {});

  // The answer to a stop for an update: refused during an input; asked of the user when the
  // service asks (Annuler refuses; OK or the end of the countdown accepts).
  bool ArretPossiblePourMaj(bool AServiceDemande, String& ARaisonRefus) override;
};

}  // namespace orv
