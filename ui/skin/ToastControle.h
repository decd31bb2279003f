// The toast a window or a panel shows over its content: made at its first
// showing through the process-wide factory, and hidden by a timer when shown
// for a while.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/rtl/String.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

class TToastControle {
public:
  // AControle owns this object and outlives it.
  explicit TToastControle(TControl& AControle) : FControle(AControle) {}
  TToastControle(const TToastControle&) = delete;
  TToastControle& operator=(const TToastControle&) = delete;
  ~TToastControle() { Liberer(); }

  // The timer goes, then the toast: for an owner whose destructor must let
  // them go at a given step.
  void Liberer();

  // Nothing without a factory, or when it makes no toast.
  void Afficher(uint8_t AGenre, StringView ATexte, bool AEnBas);
  // Shown, then hidden after ADelai milliseconds (at least 1).
  void AfficherTemporaire(uint8_t AGenre, StringView ATexte, bool AEnBas, int32_t ADelai);
  // The timer's end: a shown toast is hidden and the timer stopped.
  void Finir();
  void Masquer();
  bool Visible() const;

private:
  TControl& FControle;
  Ref<IToast> FToast;
  std::unique_ptr<TTimer> FTimer;
};

}  // namespace orv
