// The caller's preferred languages carried with each remote call, so that the server answers in
// them (error texts, captions) for the length of the call.
//
// Side data: a Cardinal count, then one 16-bit language identifier per language.
#pragma once

#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/translation/I_DonneesAnnexes.h"
#include "foundation/translation/LanguesPreferees.h"

namespace orv {

class TGestionDonneesAnnexesPreferencesLinguistiques : public TObjetSerialisable,
                                                       public IGestionDonneesAnnexes {
  ORV_CLASSE(TGestionDonneesAnnexesPreferencesLinguistiques, TObjetSerialisable, IGestionDonneesAnnexes)
public:
  using TObjetSerialisable::TObjetSerialisable;

  // The caller's preferred languages, unless aAutorisations holds kDonneesAnnexesNonTransmises.
  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  // A count larger than what remains of the data raises EReadError.
  Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
};

// Makes the received languages the thread's languages for the call, then gives its own back.
class TTransactionBackendServicesPreferencesLinguistiques : public TObjetInterfacable,
                                                            public ITransactionBackendServices {
  ORV_CLASSE(TTransactionBackendServicesPreferencesLinguistiques, TObjetInterfacable,
             ITransactionBackendServices)
public:
  TTransactionBackendServicesPreferencesLinguistiques(bool AAutoLiberation, TypeLanguesPreferees ALangues);

  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

  const TypeLanguesPreferees& Langues() const { return FLangues; }

private:
  TypeLanguesPreferees FLangues;
  TypeLanguesPreferees FLanguesSauvees;
};

}  // namespace orv
