#include "lists/selection/ListeSelec.h"

namespace orv {

void TListeSelec::SetLignesSelectionnees(const TypeLignesSelec& ALignes) {
  FLignesSelectionnees = TypeEnsemble<int32_t>(std::span<const int32_t>(ALignes));
}

void TListeSelec::SetLignesDecochees(const TypeLignesSelec& ALignes) {
  FLignesDecochees = TypeEnsemble<int32_t>(std::span<const int32_t>(ALignes));
}

TypeLignesSelec TListeSelec::LignesCochees() {
  TypeEnsemble<int32_t> cochees = FLignesSelectionnees;
  if (AvecOption(cSelecAvecCheck) && FContenu != nullptr) {
    for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne)
      if (!FLignesDecochees.Contient(ligne) && FContenu->GetEtatCoche(*this, ligne) == cEtatCoche)
        cochees.Ajouter(ligne);
  }
  const auto elements = cochees.Elements();
  return TypeLignesSelec(elements.begin(), elements.end());
}

void TListeSelec::ModifierCoche(int32_t ALigne, TypeEtatCoche AEtat) {
  const bool cocheeParContenu = FContenu != nullptr && FContenu->GetEtatCoche(*this, ALigne) == cEtatCoche;
  if (AEtat == cEtatDecoche) {
    FLignesSelectionnees.Enlever(ALigne);
    if (cocheeParContenu) FLignesDecochees.Ajouter(ALigne);
  } else {
    FLignesDecochees.Enlever(ALigne);
    if (!cocheeParContenu) FLignesSelectionnees.Ajouter(ALigne);
  }
}

void TListeSelec::ReleverEtatsCochesInitiaux() {
  FEtatsCochesInitiaux.clear();
  if (FContenu == nullptr) return;
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne)
    if (FContenu->AvecCoche(ligne)) FEtatsCochesInitiaux[ligne] = FContenu->GetEtatCoche(*this, ligne);
}

}  // namespace orv
