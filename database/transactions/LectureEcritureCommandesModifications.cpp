/*
 * Serialises commands and plays command lists through one shared work stream, to which the two
 * formatters stay attached for the object's whole life. A non-empty work stream is also the sign
 * that a list is being played: SerialiserCommande then works on a stream of its own, and
 * LireCommandes holds its list back. JouerListe plays one list, JouerBuffer drains a queue of
 * them, and LireCommandes decides between playing and waiting. The stream must therefore be empty
 * again after each use, which a scope guard ensures even when an exception passes.
 */
#include "database/transactions/LectureEcritureCommandesModifications.h"

#include "database/file/FichierNetBase.h"
#include "foundation/logging/TraceSimple.h"
#include "platform/rtl/Debogueur.h"

namespace orv {

namespace {

// Empties the work stream at the end of the scope, whatever happens.
class TViderFluxLectureCommandes {
public:
  explicit TViderFluxLectureCommandes(TMemoryStream& AFlux) : FFlux(AFlux) {}
  TViderFluxLectureCommandes(const TViderFluxLectureCommandes&) = delete;
  TViderFluxLectureCommandes& operator=(const TViderFluxLectureCommandes&) = delete;
  ~TViderFluxLectureCommandes() { FFlux.Clear(); }

private:
  TMemoryStream& FFlux;
};

}  // namespace

TLectureEcritureCommandesModifications::TLectureEcritureCommandesModifications(
    Ref<IListeNetFormatterClass> AListeNetFormatterClass, Ref<IContexteSerialisation> AContexteSerialisation)
    : TObjetInterfacable(false),
      FListeNetFormatterClass(std::move(AListeNetFormatterClass)),
      FContexteSerialisation(std::move(AContexteSerialisation)),
      FStreamTravail(std::make_unique<TMemoryStream>()) {
  // The stream exists before the formatter that points to it, and the formatter before the net
  // formatter built on it. The parameters have been moved from by now, so the body uses the
  // fields; the formatter list must not be nil.
  FFormatter = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), FStreamTravail.get(), false);
  FNetFormatter = FListeNetFormatterClass->GetClasseEcriture()->Creer(static_cast<IBinaryFormatter&>(*FFormatter),
                                                                      FListeNetFormatterClass->GetSource());
  FNetFormatter->Formateur().SetContexteSerialisation(FContexteSerialisation);
}

// The order matters: each object refers to the next one. Left to themselves, the fields would go
// in reverse order of declaration, and the stream would die before the formatters that use it.
TLectureEcritureCommandesModifications::~TLectureEcritureCommandesModifications() {
  FNetFormatter.reset();
  FFormatter.reset();
  FStreamTravail.reset();
}

TypeCommandeSerialisee TLectureEcritureCommandesModifications::SerialiserCommande(TCommandeModification& ACommande) {
  TypeCommandeSerialisee resultat;
  resultat.Actions = ACommande.Actions();
  if (FStreamTravail->Size() == 0) {
    // If writing throws, the stream is still emptied; leftover bytes would make LireCommandes hold
    // back every later list as if one were being played.
    TViderFluxLectureCommandes vider(*FStreamTravail);
    FNetFormatter->EcrireCommandes(static_cast<IFSFichierCommandes*>(&ACommande));
    // The bytes are copied out before the guard clears the stream at the end of this block.
    resultat.Flux.assign(FStreamTravail->Memory(), FStreamTravail->Memory() + FStreamTravail->Size());
    return resultat;
  }
  // A command made while a list is being played: the list stays whole in the work stream.
  TMemoryStream flux;
  // Declared after flux, so destroyed before it: the temporary formatters never outlive the stream
  // they point to.
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  auto netFormateur = FListeNetFormatterClass->GetClasseEcriture()->Creer(static_cast<IBinaryFormatter&>(*formateur),
                                                                          FListeNetFormatterClass->GetSource());
  netFormateur->EcrireCommandes(static_cast<IFSFichierCommandes*>(&ACommande));
  resultat.Flux.assign(flux.Memory(), flux.Memory() + flux.Size());
  return resultat;
}

// Notifies through the manager's invoker for this interface; a missing manager, invoker or
// broadcaster simply means that nobody is told.
void TLectureEcritureCommandesModifications::NotifierAbonnes(IGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                                                             bool AAvant, bool AEstEmetteur) {
  if (AGestionnaireEvenement == nullptr) return;
  try {
    Ref<IInvocateurMultiple> invocateur =
        AGestionnaireEvenement->GetInvocateur(IAbonneExecutionCommandesSurClient::IID);
    if (!invocateur) return;
    Ref<IAbonneExecutionCommandesSurClient> abonnes =
        Interroger<IAbonneExecutionCommandesSurClient>(invocateur->GetDiffuseur());
    if (!abonnes) return;
    if (AAvant)
      abonnes->SurAvantExecutionCommandes(AEstEmetteur);
    else
      abonnes->SurApresExecutionCommandes(AEstEmetteur);
  } catch (...) {
    // A subscriber never stops a play.
  }
}

void TLectureEcritureCommandesModifications::SignalerErreurCommande(TCommandeModification& ACommande,
                                                                    const Ref<IErreur>& AErreur) {
  // A nil error is the normal outcome of a command, so it is neither counted nor traced.
  if (!AErreur) return;
  ++FErreursCommandes;
  // A command without a target leaves the parentheses empty: "Commande de modification en échec ()
  // : " and then the message.
  const String texte = u"Commande de modification en échec (" +
                       (ACommande.Cible() != nullptr ? ACommande.Cible()->Nom() : String()) + u") : " +
                       AErreur->GetMessage();
  OutputDebugString(texte);
  TTraceSimple::Tracer(kNomTraceNetBase, texte, 1);
}

// Loads the list into the work stream and runs its commands one by one. An error returned by a
// command lets the loop go on, whereas an exception abandons the rest of the list and reaches the
// caller.
void TLectureEcritureCommandesModifications::JouerListe(const TBytes& AFlux,
                                                        IGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                                                        bool AEstEmetteur, bool ASansNotifications) {
  NotifierAbonnes(AGestionnaireEvenement, true, AEstEmetteur);
  try {
    // Lives inside the try block, so the stream is already emptied when the closing notification
    // is sent, on success as on failure.
    TViderFluxLectureCommandes vider(*FStreamTravail);
    if (!AFlux.empty()) FStreamTravail->Write(AFlux.data(), static_cast<int64_t>(AFlux.size()));
    // Writing leaves the position at the end; without this the formatter would find nothing to
    // read.
    FStreamTravail->SetPosition(0);
    while (FNetFormatter->CommandesSuivantes()) {
      Ref<IInterface> lue;
      FNetFormatter->LireCommandes(lue);
      // Only commands are played: any other object named in a block is refused.
      auto* commande = dynamic_cast<TCommandeModification*>(lue.get());
      if (commande == nullptr) throw EInvalidCast(String(SInvalidCast));
      // Skipped only after being read, so that the formatter has moved past the block and the next
      // turn finds the following command.
      if (ASansNotifications && Supports<ICommandeNotification>(lue)) continue;
      Ref<IErreur> erreur;
      commande->Executer(erreur);
      SignalerErreurCommande(*commande, erreur);
    }
  } catch (...) {
    // Subscribers get the closing notification for a failed list too, matching the opening one.
    // The exception then goes on, since LireCommandes must tell a transaction from other failures.
    NotifierAbonnes(AGestionnaireEvenement, false, AEstEmetteur);
    throw;
  }
  NotifierAbonnes(AGestionnaireEvenement, false, AEstEmetteur);
}

void TLectureEcritureCommandesModifications::JouerBuffer(std::vector<TBytes>& ABuffer,
                                                         IGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                                                         bool ASansNotifications) {
  // Lists handed in meanwhile are appended and played in turn.
  while (!ABuffer.empty()) {
    // A copy, not a reference: playing the list may append to this same buffer, and a growing
    // vector can move its elements.
    const TBytes liste = ABuffer.front();
    JouerListe(liste, AGestionnaireEvenement, false, ASansNotifications);
    // Erased only after a complete play. If JouerListe throws, the list stays at the front and the
    // next call starts with it again.
    ABuffer.erase(ABuffer.begin());
  }
}

void TLectureEcritureCommandesModifications::DeverrouillerMAJ(
    IGestionnaireInvocateursMultiples* AGestionnaireEvenement) {
  // The lock is still on while the buffer is drained, so a list reaching LireCommandes meanwhile
  // is appended to it and played by the same loop.
  JouerBuffer(FBufferCommandes, AGestionnaireEvenement, true);
  FMajVerrouillee = false;
}

void TLectureEcritureCommandesModifications::LireCommandes(const TBytes& AFluxCommandes,
                                                           IGestionnaireInvocateursMultiples* AGestionnaireEvenement,
                                                           bool AEstEmetteur) {
  // The second test catches the re-entrant call: a command being played has led to a new list, and
  // loading it now would mix it with the one being read.
  if (FMajVerrouillee || FStreamTravail->Size() != 0) {
    FBufferCommandes.push_back(AFluxCommandes);
    return;
  }
  // Tells the two transaction cases apart. If a list that already waited for a transaction meets
  // one again, this is still false and the new list is queued behind it. If the new list has been
  // played and a buffered one fails afterwards, it is true and nothing is added.
  bool nouvelleJouee = false;
  try {
    ExecuterCommandesNonTraiteesCarTransaction(AGestionnaireEvenement);
    JouerListe(AFluxCommandes, AGestionnaireEvenement, AEstEmetteur, false);
    nouvelleJouee = true;
    // Picks up the lists that were held back while the new one was being played.
    if (!FBufferCommandes.empty()) JouerBuffer(FBufferCommandes, AGestionnaireEvenement, false);
  } catch (const EExceptionTraitementCommandeSousTransaction&) {
    // Once played, the new list is not kept a second time: the list that met the transaction is
    // still in its buffer.
    if (!nouvelleJouee) FBufferCommandesNonJoueesCarTransaction.push_back(AFluxCommandes);
  } catch (const std::exception& e) {
    // Only the message of the failure is carried over, wrapped in an error result.
    throw EExceptionArretClientNecessaire(Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, MessageDe(e)))));
  }
}

// LireCommandes calls this before each new list. Exceptions pass through unchanged, so a caller
// outside LireCommandes receives the original one, not the request to stop the client.
void TLectureEcritureCommandesModifications::ExecuterCommandesNonTraiteesCarTransaction(
    IGestionnaireInvocateursMultiples* AGestionnaireEvenement) {
  if (!FBufferCommandesNonJoueesCarTransaction.empty())
    JouerBuffer(FBufferCommandesNonJoueesCarTransaction, AGestionnaireEvenement, false);
  if (!FBufferCommandes.empty()) JouerBuffer(FBufferCommandes, AGestionnaireEvenement, false);
}

void DeclarerClassesLectureEcritureCommandes() {
  DeclarerInterfaceInvocable<IAbonneExecutionCommandesSurClient>();
  DeclarerClassesCommandesModification();
}

}  // namespace orv
