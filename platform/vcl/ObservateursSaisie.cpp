#include "platform/vcl/ObservateursSaisie.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

struct TObservateurs {
  // Registration order; an ended registration leaves a null place until no telling runs, so that
  // an observer that goes during a run is skipped safely.
  std::vector<IObservateurSaisie*> Liste;
  int SignalementsEnCours = 0;
};

TObservateurs& Observateurs() {
  static TObservateurs observateurs;
  return observateurs;
}

}  // namespace

TInscriptionObservateurSaisie::TInscriptionObservateurSaisie(IObservateurSaisie& AObservateur)
    : FObservateur(AObservateur) {
  Observateurs().Liste.push_back(&FObservateur);
}

TInscriptionObservateurSaisie::~TInscriptionObservateurSaisie() {
  TObservateurs& o = Observateurs();
  const auto place = std::find(o.Liste.begin(), o.Liste.end(), &FObservateur);
  if (place == o.Liste.end()) return;
  if (o.SignalementsEnCours > 0)
    *place = nullptr;
  else
    o.Liste.erase(place);
}

void SignalerSaisie(const TEvenementSaisie& AEvenement) {
  TObservateurs& o = Observateurs();
  ++o.SignalementsEnCours;
  struct Fin {
    TObservateurs& O;
    ~Fin() {
      if (--O.SignalementsEnCours == 0) std::erase(O.Liste, nullptr);
    }
  } fin{o};
  // Observers registered during the run wait for the next input.
  const size_t nombre = o.Liste.size();
  for (size_t i = 0; i < nombre; ++i)
    if (IObservateurSaisie* observateur = o.Liste[i]) observateur->SurSaisie(AEvenement);
}

int NombreObservateursSaisie() {
  const std::vector<IObservateurSaisie*>& liste = Observateurs().Liste;
  return static_cast<int>(liste.size() - static_cast<size_t>(std::count(liste.begin(), liste.end(), nullptr)));
}

}  // namespace orv
