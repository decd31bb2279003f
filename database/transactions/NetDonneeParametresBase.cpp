/*
 * Keeps parameter blocks by name and routes a base-parameter command to the block it names, whose
 * parameter object makes the change. Blocks have to be added before a command can reach them.
 * TraiterCommande answers nil on every path, so to the caller a command that found no target looks
 * the same as one that was applied.
 */
#include "database/transactions/NetDonneeParametresBase.h"

#include "database/transactions/CommandesModification.h"

namespace orv {

TNetDonneeParametresBase::TNetDonneeParametresBase(TObjetInterfacable* ANetBase)
    : TCustomNetDonnee(ANetBase, cNomNetDonneeParametresBase) {}

TNetDonneeParametresBase::~TNetDonneeParametresBase() { FBlocs.clear(); }

void TNetDonneeParametresBase::AjouterBloc(std::unique_ptr<TNetParametresBase> ABloc) {
  if (!ABloc) return;
  // Read before the move on the next line, which leaves ABloc empty.
  const String nom = ABloc->GetNomBloc();
  FBlocs[nom] = std::move(ABloc);
}

TNetParametresBase* TNetDonneeParametresBase::Bloc(StringView ANom) const {
  auto i = FBlocs.find(String(ANom));
  return i == FBlocs.end() ? nullptr : i->second.get();
}

Ref<IErreur> TNetDonneeParametresBase::TraiterCommande(TCommandeModification& ACommande) {
  auto* commande = dynamic_cast<TCommandeModificationParametreBase*>(&ACommande);
  if (commande == nullptr) return nullptr;
  TNetParametresBase* bloc = Bloc(commande->NomParametre());
  if (bloc == nullptr || bloc->GetParametres() == nullptr) return nullptr;
  // A command without parameters still reaches the block, with an empty dictionary.
  TDictionnaireParametresBase parametres;
  if (commande->Parametres() != nullptr) {
    for (const auto& [nom, parametre] : commande->Parametres()->Elements()) parametres[nom] = parametre;
  }
  bloc->GetParametres()->AppliquerModification(commande->GenreValeur(), parametres);
  return nullptr;
}

}  // namespace orv
