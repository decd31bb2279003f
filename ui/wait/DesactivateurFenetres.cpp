/*
 * Desactiver lists the forms to disable, each with its life token, and disables them in a second
 * pass; Reactiver walks that list backwards and empties it, so a later call, such as the
 * destructor's, finds nothing to do.
 */
#include "ui/wait/DesactivateurFenetres.h"

#include "platform/vcl/Forms.h"

namespace orv {

TDesactivateurFenetres::~TDesactivateurFenetres() { Reactiver(); }

void TDesactivateurFenetres::Desactiver() {
  TScreen& ecran = Screen();
  FFenetres.clear();
  FFenetres.reserve(static_cast<size_t>(ecran.FormCount()));
  FPositionActive = -1;
  TCustomForm* active = ecran.ActiveForm();
  for (int i = 0; i < ecran.FormCount(); ++i) {
    TCustomForm* fiche = ecran.Forms(i);
    // A form already disabled is left out, otherwise Reactiver would enable it.
    if (!fiche->Visible() || !fiche->HandleAllocated() || !fiche->Enabled()) continue;
    if (auto* requete = dynamic_cast<IRequeteFenetreDesactivable*>(fiche); requete && requete->DoitResterActive())
      continue;
    // An index into FFenetres, not into the screen: if Forms(0) is hidden and Forms(1) is active,
    // this is 0.
    if (fiche == active) FPositionActive = static_cast<int>(FFenetres.size());
    FFenetres.push_back({fiche, fiche->JetonVie()});
  }
  for (const FenetreDesactivee& f : FFenetres) f.Fiche->SetEnabled(false);
}

void TDesactivateurFenetres::Reactiver() {
  for (auto it = FFenetres.rbegin(); it != FFenetres.rend(); ++it)
    if (!it->Vie.expired()) it->Fiche->SetEnabled(true);
  if (FPositionActive >= 0) {
    const FenetreDesactivee& active = FFenetres[static_cast<size_t>(FPositionActive)];
    if (!active.Vie.expired() && active.Fiche->Visible()) ActiverFenetre(*active.Fiche);
  }
  FFenetres.clear();
  FPositionActive = -1;
}

Ref<IDesactivateurFenetres> CreerDesactivateurFenetres() { return Creer<TDesactivateurFenetres>(); }

}  // namespace orv
