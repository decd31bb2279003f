// The time limit of interlocutor calls: the waiting policy that gives up on calls that take too
// long. The deadline is set when waiting starts from an empty list; calls that start while
// others wait share it. Handed to the invoker factory of a connection stack.
#pragma once

#include <cstdint>
#include <functional>

#include "comm/interlocutor/GestionAttenteMaxInterlocuteur.h"

namespace orv {

class TTimeoutInterlocuteur : public TGestionAttenteMaxInterlocuteur {
  ORV_CLASSE(TTimeoutInterlocuteur, TGestionAttenteMaxInterlocuteur)
public:
  // Milliseconds of the monotonic clock; LireTickCount when not given.
  using Horloge = std::function<uint64_t()>;
  static constexpr uint64_t kAucuneEcheance = 0x7FFFFFFFFFFFFFFF;

  // The maximum duration of the library options (Interlocuteur.DelaiAttenteMax).
  explicit TTimeoutInterlocuteur(Horloge AHorloge = {});
  // ADelaiAttenteMax in milliseconds; 0 for no limit.
  explicit TTimeoutInterlocuteur(int32_t ADelaiAttenteMax, Horloge AHorloge = {});

  int32_t DelaiAttenteMax() const { return FDelaiAttenteMax; }
  uint64_t Echeance() const { return FEcheance; }

  // Interrupts every waiting call with "La durée d'exécution maximale est dépassée." once the
  // deadline is strictly past.
  void VerifierAttentes() override;

protected:
  void DebuterAttente() override;

private:
  uint64_t Maintenant() const;

  int32_t FDelaiAttenteMax;
  uint64_t FEcheance = kAucuneEcheance;
  Horloge FHorloge;
};

}  // namespace orv
