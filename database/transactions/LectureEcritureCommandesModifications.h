// The command reader of a stored base: turns each modification command into one serialised "CMD"
// block, and plays command lists (concatenated blocks, from a base file or from the server's
// notifications) back on the base. Lists that arrive while the base must not change are held back
// and played later, oldest first: during an update lock (the load of a base), while another list
// is being played (a re-entrant call), and while a transaction is open.
//
// Used on the base's thread, without lock. A list is removed from its buffer as soon as it has
// been played, so that a later failure never plays it twice; the error a command returns does not
// stop its list but is traced and counted (ErreursCommandes).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/file/ListeNetFormatterClass.h"
#include "database/transactions/CommandesModification.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv {

// Told before and after each list played on a client; AEstEmetteur: the list is the echo of a
// change made by this very client.
ORV_INTERFACE_INVOCABLE(IAbonneExecutionCommandesSurClient, IInterface, "{B38C1CAD-FBC3-4393-B243-D9046B2B2EE1}",
                        (void, SurAvantExecutionCommandes, (valeur, bool, AEstEmetteur)),
                        (void, SurApresExecutionCommandes, (valeur, bool, AEstEmetteur)));

class TLectureEcritureCommandesModifications : public TObjetInterfacable,
                                               public ILectureEcritureCommandesModifications {
  ORV_CLASSE(TLectureEcritureCommandesModifications, TObjetInterfacable, ILectureEcritureCommandesModifications)
public:
  // Owned by its base (not auto-free). The list gives the base's formatter class (a NetBase
  // database formatter class) and its creation parameter; the context resolves unit names.
  TLectureEcritureCommandesModifications(Ref<IListeNetFormatterClass> AListeNetFormatterClass,
                                         Ref<IContexteSerialisation> AContexteSerialisation);
  ~TLectureEcritureCommandesModifications() override;

  // One "CMD" block holding the command, and the command's actions. Each call gives its own bytes;
  // a command serialised while a list is being played leaves that list whole.
  TypeCommandeSerialisee SerialiserCommande(TCommandeModification& ACommande);

  void VerrouillerMAJ() { FMajVerrouillee = true; }
  // Plays the lists held back, without their notification commands, then lifts the lock.
  void DeverrouillerMAJ(IGestionnaireInvocateursMultiples* AGestionnaireEvenement);
  // Plays the list, after the lists held back, or holds it back. A transaction in progress makes
  // it wait; any other failure raises EExceptionArretClientNecessaire with its message.
  void LireCommandes(const TBytes& AFluxCommandes, IGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                     bool AEstEmetteur) override;
  // The lists refused because of a transaction, then those held back; called when a transaction
  // ends.
  void ExecuterCommandesNonTraiteesCarTransaction(IGestionnaireInvocateursMultiples* AGestionnaireEvenement);

  bool MajVerrouillee() const { return FMajVerrouillee; }
  const std::vector<TBytes>& BufferCommandes() const { return FBufferCommandes; }
  const std::vector<TBytes>& BufferCommandesNonJoueesCarTransaction() const {
    return FBufferCommandesNonJoueesCarTransaction;
  }
  // The errors returned by the commands played so far, from the server's lists or from the base
  // file: the copy may differ from the server's.
  int64_t ErreursCommandes() const { return FErreursCommandes; }
  // Counts and traces the error a played command returned (nothing for nil).
  void SignalerErreurCommande(TCommandeModification& ACommande, const Ref<IErreur>& AErreur);

private:
  void JouerListe(const TBytes& AFlux, IGestionnaireInvocateursMultiples* AGestionnaireEvenement, bool AEstEmetteur,
                  bool ASansNotifications);
  void JouerBuffer(std::vector<TBytes>& ABuffer, IGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                   bool ASansNotifications);
  void NotifierAbonnes(IGestionnaireInvocateursMultiples* AGestionnaireEvenement, bool AAvant, bool AEstEmetteur);

  Ref<IListeNetFormatterClass> FListeNetFormatterClass;
  std::unique_ptr<TBinaryFormatter> FFormatter;
  std::unique_ptr<TNetFormatter> FNetFormatter;
  Ref<IContexteSerialisation> FContexteSerialisation;
  std::unique_ptr<TMemoryStream> FStreamTravail;
  bool FMajVerrouillee = false;
  std::vector<TBytes> FBufferCommandes;
  std::vector<TBytes> FBufferCommandesNonJoueesCarTransaction;
  int64_t FErreursCommandes = 0;
};

// Declares IAbonneExecutionCommandesSurClient and the command classes.
void DeclarerClassesLectureEcritureCommandes();

}  // namespace orv
