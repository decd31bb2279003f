/*
 * Queues the messages of a server in arrival order and hands them out one at a time, oldest first.
 * Adding and taking both purge the expired ones first, so no timer is needed. An object is built,
 * then registered as an extension of its entity, which owns it from then on; the server variant
 * also stays subscribed to an invoker from its constructor to its destructor.
 */
#include "administration/entites/GestionASMessagesServeur.h"

#include <cmath>

#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// How long a message waits for the console to show it, in whole seconds.
constexpr int64_t kAgeMaximalMessage = 20;

// Whole seconds between two dates, counted on milliseconds so that 30 s is not read as 29.999.
int64_t SecondesEntre(TDateTime AMaintenant, TDateTime AAlors) {
  // A date counts days, so the product is in milliseconds, and the integer division drops the
  // rest: 20.999 s gives 20 and the message stays, 21 s gives 21 and it goes.
  return std::llround(std::fabs(AMaintenant - AAlors) * 86400000.0) / 1000;
}

}  // namespace

TGestionASMessages::TGestionASMessages(TEntiteAdministrable& AEntite, SourceDateTime AHorloge)
    : TObjetInterfacable(false), FEntite(AEntite), FHorloge(AHorloge ? AHorloge : Now) {}

void TGestionASMessages::Enregistrer(TEntiteAdministrable& AEntite, std::unique_ptr<TGestionASMessages> AObjet) {
  // Registering under the base class lets one lookup find either kind of receiver. The entity
  // takes charge of the object even when the registration raises, hence release().
  AEntite.AjouterExtension(TGestionASMessages::StaticClassType(), AObjet.release(), true, true, true);
}

TGestionASMessages* TGestionASMessages::Creer(TEntiteAdministrable& AEntite, SourceDateTime AHorloge) {
  std::unique_ptr<TGestionASMessages> objet = CreerPossede<TGestionASMessages>(AEntite, AHorloge);
  // Taken before the move empties the owner; the caller gets a plain pointer, valid while the
  // entity keeps the extension.
  TGestionASMessages* resultat = objet.get();
  Enregistrer(AEntite, std::move(objet));
  return resultat;
}

void TGestionASMessages::SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) {
  Purger();
  // Dated with the clock that Purger reads, so an age never mixes two time sources.
  FMessages.push_back({AMessage, ATitre, FHorloge(), AFormatHTML});
  FEntite.DemanderActualisation(false, 0, 0);
}

bool TGestionASMessages::PrendreMessage(TypeMessagesServeur& AMessage) {
  Purger();
  if (FMessages.empty()) return false;
  AMessage = std::move(FMessages.front());
  FMessages.erase(FMessages.begin());
  return true;
}

void TGestionASMessages::Purger() {
  const TDateTime maintenant = FHorloge();
  size_t i = 0;
  // Messages arrive in time order: only a leading run can be too old.
  while (i < FMessages.size() && SecondesEntre(maintenant, FMessages[i].Date) > kAgeMaximalMessage) ++i;
  if (i == 0) return;
  FMessages.erase(FMessages.begin(), FMessages.begin() + static_cast<std::ptrdiff_t>(i));
  OutputDebugString(Format(u"suppression de %d vieux messages (reste %d)",
                           {static_cast<int32_t>(i), static_cast<int32_t>(FMessages.size())}));
}

TGestionASMessagesServeur::TGestionASMessagesServeur(TEntiteAdministrable& AEntite,
                                                     const Ref<IInvocateurMultiple>& AInvocateur,
                                                     SourceDateTime AHorloge)
    : TGestionASMessages(AEntite, AHorloge), FInvocateur(AInvocateur) {
  if (FInvocateur) FInvocateur->Ajouter(Ref<IInterface>(CommeIInterface()), false);
}

TGestionASMessagesServeur::~TGestionASMessagesServeur() {
  // The entity frees this object without regard to references, so it must leave the invoker before
  // it goes.
  if (FInvocateur) FInvocateur->Retirer(Ref<IInterface>(CommeIInterface()));
}

TGestionASMessagesServeur* TGestionASMessagesServeur::Creer(TEntiteAdministrable& AEntite,
                                                            const Ref<IInvocateurMultiple>& AInvocateur,
                                                            SourceDateTime AHorloge) {
  std::unique_ptr<TGestionASMessagesServeur> objet =
      CreerPossede<TGestionASMessagesServeur>(AEntite, AInvocateur, AHorloge);
  TGestionASMessagesServeur* resultat = objet.get();
  Enregistrer(AEntite, std::move(objet));
  return resultat;
}

}  // namespace orv
