/*
 * Settles the name shown for a data server's Windows service: a fallback is chosen first, then
 * replaced by the system name found in the users base, if there is one.
 */
#include "users/gestion/ParametresServicesNTServeurDonnees.h"

#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

TParametresServicesNTMultiServeurBU::TParametresServicesNTMultiServeurBU(
    const Ref<IInformationApplication>& ASourceVersion, Ref<IDelegueParametresServicesNT> ADelegue, String ANomServeur,
    StringView APrefixeIdentifiant, String APrefixeTitre, String ADescription, String AExecutable,
    std::vector<String> ADependances, const TypeLoginOffusque& ACompte, const TypeMotDePasseOffusque& AMotDePasse,
    Ref<IGestionBaseUtilisateurs> AGestionBase, String ALibelle)
    : TParametresServicesNTMultiServeur(ASourceVersion, std::move(ADelegue), std::move(ANomServeur),
                                        APrefixeIdentifiant, std::move(APrefixeTitre), std::move(ADescription),
                                        std::move(AExecutable), std::move(ADependances), ACompte, AMotDePasse),
      FGestionBase(std::move(AGestionBase)),
      FLibelle(std::move(ALibelle)) {}

String TParametresServicesNTMultiServeurBU::NomServeurAffiche() {
  String libelle = FLibelle.empty() ? NomServeur() : FLibelle;
  // Asked again at each call, because a manager can be there without a base, as it is after
  // LibererBase.
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  if (base == nullptr) return libelle;
  for (TXiClientServeur_* table : base->Tables()) {
    auto* serveurs = dynamic_cast<TXiServeurDonnees*>(table);
    // Tables of other classes fail the cast and are passed over.
    if (serveurs == nullptr) continue;
    TypeServeurDonnees serveur;
    // Number 0 stands for an unknown GUID; the row is then not read and the fallback is kept.
    if (const uint32_t numero = serveurs->NumeroServeurDonneesDeGUID(NomServeur());
        numero != 0 && serveurs->LireServeurDonnees(numero, serveur))
      libelle = serveur.NomSysteme;
    // The first data-servers table settles the answer, found or not.
    break;
  }
  return libelle;
}

}  // namespace orv
