/*
 * Keeps one open/closed flag and announces its changes. Ouvrir and Fermer return early when
 * nothing would change, so a repeated call is silent. The flag is set before Notifier runs, so a
 * subscriber that asks EstOuverte already sees the new state.
 */
#include "database/base/SessionDeTravail.h"

#include "database/base/BaseXi.h"

namespace orv {

TNetSessionDeTravail::TNetSessionDeTravail(bool AAutoLiberation, TBaseXi* ABase,
                                           TGestionnaireInvocateursMultiples* AInvocateurs,
                                           Ref<IControleBase> AControleBase)
    : TObjetInterfacable(AAutoLiberation),
      FInvocateurs(AInvocateurs),
      FBase(ABase),
      FControleBase(std::move(AControleBase)) {}

void TNetSessionDeTravail::Ouvrir() {
  // A refused opening is not remembered: the caller has to call Ouvrir again.
  if (FOuverte || !PeutOuvrir()) return;
  FOuverte = true;
  Notifier();
}

void TNetSessionDeTravail::Fermer() {
  if (!FOuverte) return;
  FOuverte = false;
  Notifier();
}

bool TNetSessionDeTravail::PeutOuvrir() { return FBase == nullptr || !FBase->EstRetenue(); }

void TNetSessionDeTravail::Notifier() {
  if (FInvocateurs != nullptr)
    FInvocateurs->GetInvocateurEvenement<TSessionDeTravailChangeEvent>().Diffuser(
        static_cast<ISessionDeTravail*>(this));
}

}  // namespace orv
