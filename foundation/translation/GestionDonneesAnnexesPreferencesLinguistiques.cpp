#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"

#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

namespace orv {

void TGestionDonneesAnnexesPreferencesLinguistiques::EcrireDonneesAnnexes(IFormatter& aFormateur,
                                                                          int32_t aAutorisations) {
  if (aAutorisations & kDonneesAnnexesNonTransmises) return;
  const TypeLanguesPreferees langues = LanguesUtilisateurPreferees();
  aFormateur.WriteCardinal(static_cast<uint32_t>(langues.size()));
  for (const uint16_t langue : langues) aFormateur.WriteWord(langue);
}

Ref<ITransactionBackendServices> TGestionDonneesAnnexesPreferencesLinguistiques::LireDonneesAnnexes(
    IFormatter& aFormateur, int32_t aAutorisations) {
  if (aAutorisations & kDonneesAnnexesNonTransmises) return nullptr;
  const uint32_t nombre = aFormateur.ReadCardinal();
  // The count comes from the peer: no more languages than the data holds.
  TStream* flux = aFormateur.GetFlux();
  if (flux && nombre > (flux->Size() - flux->Position()) / 2) throw EReadError(String(RS_ErreurLectureFlux));
  TypeLanguesPreferees langues(nombre);
  for (uint16_t& langue : langues) langue = aFormateur.ReadWord();
  return Creer<TTransactionBackendServicesPreferencesLinguistiques>(true, std::move(langues));
}

TTransactionBackendServicesPreferencesLinguistiques::TTransactionBackendServicesPreferencesLinguistiques(
    bool aAutoLiberation, TypeLanguesPreferees aLangues)
    : TObjetInterfacable(aAutoLiberation), FLangues(std::move(aLangues)) {}

void TTransactionBackendServicesPreferencesLinguistiques::Debuter(IJournalInvocationsServices*) {
  FLanguesSauvees = LanguesThread();
  FixerLanguesThread(FLangues);
}

void TTransactionBackendServicesPreferencesLinguistiques::Terminer(bool) {
  FixerLanguesThread(FLanguesSauvees);
}

}  // namespace orv
