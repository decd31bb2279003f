/*
 * Carries a caller's language list across a remote call and applies it to the serving thread while
 * the call runs. The writer and the reader must keep the same layout and the same flag test, or
 * the rest of the stream is misread. The object that the reader returns swaps the thread's list in
 * Debuter and puts it back in Terminer, so both must run in that order on the same thread.
 */
#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"

#include "foundation/serialisation/Formateur.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

namespace orv {

void TGestionDonneesAnnexesPreferencesLinguistiques::EcrireDonneesAnnexes(IFormatter& AFormateur,
                                                                          int32_t AAutorisations) {
  if (AAutorisations & kDonneesAnnexesNonTransmises) return;
  const TypeLanguesPreferees langues = LanguesUtilisateurPreferees();
  AFormateur.WriteCardinal(static_cast<uint32_t>(langues.size()));
  for (const uint16_t langue : langues) AFormateur.WriteWord(langue);
}

Ref<ITransactionBackendServices> TGestionDonneesAnnexesPreferencesLinguistiques::LireDonneesAnnexes(
    IFormatter& AFormateur, int32_t AAutorisations) {
  if (AAutorisations & kDonneesAnnexesNonTransmises) return nullptr;
  const uint32_t nombre = AFormateur.ReadCardinal();
  // The count comes from the peer: no more languages than the data holds.
  TStream* flux = AFormateur.GetFlux();
  // Each identifier takes two bytes: with 10 left, a count of 6 exceeds 5 and raises before the
  // vector is sized from it.
  if (flux && nombre > (flux->Size() - flux->Position()) / 2) throw EReadError(String(RS_ErreurLectureFlux));
  TypeLanguesPreferees langues(nombre);
  for (uint16_t& langue : langues) langue = AFormateur.ReadWord();
  return Creer<TTransactionBackendServicesPreferencesLinguistiques>(true, std::move(langues));
}

TTransactionBackendServicesPreferencesLinguistiques::TTransactionBackendServicesPreferencesLinguistiques(
    bool AAutoLiberation, TypeLanguesPreferees ALangues)
    : TObjetInterfacable(AAutoLiberation), FLangues(std::move(ALangues)) {}

void TTransactionBackendServicesPreferencesLinguistiques::Debuter(IJournalInvocationsServices*) {
  FLanguesSauvees = LanguesThread();
  FixerLanguesThread(FLangues);
}

void TTransactionBackendServicesPreferencesLinguistiques::Terminer(bool) {
  // Restores on success and failure alike; an empty saved list leaves the thread without languages
  // of its own.
  FixerLanguesThread(FLanguesSauvees);
}

}  // namespace orv
