/*
 * Creates a toast on demand, reuses it for later messages, and can arm a timer that hides it. The
 * temporary display goes through the plain one first, then starts the timer only if a toast
 * exists.
 */
#include "ui/skin/ToastControle.h"

#include <algorithm>

namespace orv {

void TToastControle::Liberer() {
  // The timer goes first because its callback captures this object and uses FToast.
  FTimer.reset();
  FToast = nullptr;
}

void TToastControle::Afficher(uint8_t AGenre, StringView ATexte, bool AEnBas) {
  if (!FToast) {
    const Ref<IInstanciateurToast> fabrique = TFabriqueToastGlobale::Get();
    if (!fabrique) return;
    FToast = fabrique->CreerToast(&FControle);
    if (!FToast) return;
  }
  FToast->Afficher(AGenre, ATexte, AEnBas);
}

void TToastControle::AfficherTemporaire(uint8_t AGenre, StringView ATexte, bool AEnBas, int32_t ADelai) {
  Afficher(AGenre, ATexte, AEnBas);
  if (!FToast) return;
  if (!FTimer) FTimer = MinuterieArretee(1000, [this](TComponent&) { Finir(); });
  // Stopping before restarting gives a repeated message its full delay. Clamping before the cast
  // keeps a negative delay from becoming a huge unsigned one.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<unsigned>(std::max(1, ADelai)));
  FTimer->SetEnabled(true);
}

void TToastControle::Finir() {
  if (FToast && FToast->EstVisible()) {
    FToast->Masquer();
    FTimer->SetEnabled(false);
  }
}

void TToastControle::Masquer() {
  if (FToast) FToast->Masquer();
}

bool TToastControle::Visible() const { return FToast && FToast->EstVisible(); }

}  // namespace orv
