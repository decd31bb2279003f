/*
 * Builds delegation parameter sets from their class information and keeps, for each kind, the
 * objects a host has registered to create sets, delegations and clients. A host first fills the
 * tables through the Ajouter methods; the other methods then look up the slot of a kind and pass
 * the request on. Reading from XML goes through InstancierParametres, so it depends on the same
 * registration. An empty slot gives nil, whereas a kind outside the tables raises ERangeError. The
 * tables are shared by the whole program and have no lock.
 */
#include "users/delegation/FabriqueDelegationAuthentification.h"

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

// --- TInstanciateurParametresDelegation ---

TInstanciateurParametresDelegation::TInstanciateurParametresDelegation(const ClassInfo* AClasse,
                                                                       TypeDelegationAuthentification AProtocole,
                                                                       Ref<IAccesseurEspacesModesDeLogin> AAccesseur)
    : TCustomInstanciateur(AClasse), FProtocole(AProtocole), FAccesseur(std::move(AAccesseur)) {}

// Returns a raw pointer whose ownership passes to the caller, or null when there is no class or
// when the class is not a TParametresDelegationAuthentification.
TParametresDelegationAuthentification* TInstanciateurParametresDelegation::Construire(bool AAutoLiberation,
                                                                                      bool AAvecAccesseur) const {
  std::unique_ptr<TObjetInterfacable> objet(FClasse ? FClasse->Creer<TObjetInterfacable>(AAutoLiberation) : nullptr);
  // A null object also gives null here, so one test covers both failures; objet still owns an
  // instance of the wrong class and destroys it on return.
  auto* parametres = dynamic_cast<TParametresDelegationAuthentification*>(objet.get());
  if (!parametres) return nullptr;
  // Only once the cast has succeeded: without this release, objet would destroy the set that is
  // being returned.
  objet.release();
  if (AAvecAccesseur) parametres->DefinirAccesseur(FAccesseur);
  return parametres;
}

std::unique_ptr<TObject> TInstanciateurParametresDelegation::Instancier() {
  // The unique_ptr is the owner, hence no automatic release. Neither Initialiser nor SetProtocole
  // is called on this path.
  return std::unique_ptr<TObject>(Construire(false, false));
}

Ref<IParametresDelegationAuthentification> TInstanciateurParametresDelegation::Instancier(
    const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) {
  TParametresDelegationAuthentification* parametres = Construire(true, true);
  if (!parametres) return nullptr;
  // Takes hold of the set before the calls below, so that it is released if one of them throws.
  Ref<IParametresDelegationAuthentification> resultat(parametres);
  // The view of NomParDefaut() points into a temporary that lives until the end of this statement;
  // stored in a local StringView, it would dangle. An empty name becomes "CAS" with the CAS
  // instanciator and stays empty with the SAML one.
  resultat->Initialiser(AId, ANom.empty() ? StringView(NomParDefaut()) : ANom, AIdSourceIdentifiant);
  resultat->SetProtocole(FProtocole);
  return resultat;
}

// --- TFabriqueDelegationAuthentification ---

namespace {

// Relies on daSAML having the highest value: a kind added after it would be refused by
// FabriqueDelegationIndice until this constant follows.
constexpr size_t kNombreProtocolesDelegation = static_cast<size_t>(daSAML) + 1;

struct TTablesFabriqueDelegation {
  std::array<Ref<IInstanciateurDelegationAuthentification>, kNombreProtocolesDelegation> FDelegations;
  std::array<Ref<IInstanciateurParametresDelegationAuthentification>, kNombreProtocolesDelegation> FParametres;
  std::array<Ref<IInstanciateurClientAuthentification>, kNombreProtocolesDelegation> FClientsLourds;
  std::array<Ref<IInstanciateurClientAuthentification>, kNombreProtocolesDelegation> FClientsLegers;
  std::array<Ref<IAccesseurEspacesModesDeLogin>, kNombreProtocolesDelegation> FAccesseurs;
};

// Used from the GUI thread only, as the sets themselves.
TTablesFabriqueDelegation& FabriqueDelegationTables() {
  // Built on first use, so a registration made during static initialisation finds the tables
  // ready.
  static TTablesFabriqueDelegation tables;
  return tables;
}

size_t FabriqueDelegationIndice(TypeDelegationAuthentification AProtocole) {
  const auto indice = static_cast<size_t>(AProtocole);
  // Size_t has no negative values, so this one comparison bounds the index: daSAML passes, the
  // next value raises.
  if (indice >= kNombreProtocolesDelegation) throw ERangeError(u"TypeDelegationAuthentification");
  return indice;
}

}  // namespace

void TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
    TypeDelegationAuthentification AProtocole, Ref<IInstanciateurDelegationAuthentification> AInstanciateur) {
  // Registering a null instanciator empties the slot, and the kind then gives nil again.
  FabriqueDelegationTables().FDelegations[FabriqueDelegationIndice(AProtocole)] = std::move(AInstanciateur);
}

void TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
    TypeDelegationAuthentification AProtocole, Ref<IInstanciateurParametresDelegationAuthentification> AInstanciateur) {
  FabriqueDelegationTables().FParametres[FabriqueDelegationIndice(AProtocole)] = std::move(AInstanciateur);
}

void TFabriqueDelegationAuthentification::AjouterInstanciateurClient(
    TypeDelegationAuthentification AProtocole, TypeDelegationClient AClient,
    Ref<IInstanciateurClientAuthentification> AInstanciateur) {
  TTablesFabriqueDelegation& tables = FabriqueDelegationTables();
  // Must be a reference: the registration would otherwise go into a copy. A value other than
  // dcLourd selects the second table.
  auto& table = AClient == dcLourd ? tables.FClientsLourds : tables.FClientsLegers;
  table[FabriqueDelegationIndice(AProtocole)] = std::move(AInstanciateur);
}

void TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(
    TypeDelegationAuthentification AProtocole, Ref<IAccesseurEspacesModesDeLogin> AAccesseur) {
  // Read back by GetModesDeLoginSupportes; TInstanciateurParametresDelegation gives its sets its
  // own FAccesseur, not this one.
  FabriqueDelegationTables().FAccesseurs[FabriqueDelegationIndice(AProtocole)] = std::move(AAccesseur);
}

Ref<IParametresDelegationAuthentification> TFabriqueDelegationAuthentification::LireParametres(
    const Ref<IDOMElement>& AElement, int32_t AVersion) {
  const int64_t protocole =
      GetEnumValue(TypeInfo<TypeDelegationAuthentification>(), TXMLUtils::ValeurAttribut(AElement, u"Protocole"));
  // Tested on the integer, before the conversion to the enumeration, where a negative result would
  // no longer be recognisable.
  if (protocole < 0) return nullptr;
  // The identifiers and name are left empty because LireXML comes next; with the CAS instanciator
  // registered, the set is already named "CAS" when it starts reading.
  Ref<IParametresDelegationAuthentification> parametres =
      InstancierParametres(static_cast<TypeDelegationAuthentification>(protocole), Guid(), u"", Guid());
  if (parametres) parametres->LireXML(AElement, AVersion);
  return parametres;
}

Ref<IInterface> TFabriqueDelegationAuthentification::InstancierDelegation(
    const Ref<IParametresDelegationAuthentification>& AParametres) {
  if (!AParametres) return nullptr;
  const auto& instanciateur =
      FabriqueDelegationTables().FDelegations[FabriqueDelegationIndice(AParametres->GetProtocole())];
  return instanciateur ? instanciateur->InstancierDelegation(AParametres) : nullptr;
}

Ref<IParametresDelegationAuthentification> TFabriqueDelegationAuthentification::InstancierParametres(
    TypeDelegationAuthentification AProtocole, const Guid& AId, StringView ANom, const Guid& AIdSourceIdentifiant) {
  const auto& instanciateur = FabriqueDelegationTables().FParametres[FabriqueDelegationIndice(AProtocole)];
  return instanciateur ? instanciateur->Instancier(AId, ANom, AIdSourceIdentifiant) : nullptr;
}

Ref<IInterface> TFabriqueDelegationAuthentification::InstancierClient(
    const Ref<IParametresDelegationAuthentification>& AParametres, TypeDelegationClient AClient) {
  if (!AParametres) return nullptr;
  TTablesFabriqueDelegation& tables = FabriqueDelegationTables();
  const auto& table = AClient == dcLourd ? tables.FClientsLourds : tables.FClientsLegers;
  const auto& instanciateur = table[FabriqueDelegationIndice(AParametres->GetProtocole())];
  return instanciateur ? instanciateur->InstancierClient(AParametres) : nullptr;
}

Ref<IAccesseurEspacesModesDeLogin> TFabriqueDelegationAuthentification::GetModesDeLoginSupportes(
    TypeDelegationAuthentification AProtocole) {
  return FabriqueDelegationTables().FAccesseurs[FabriqueDelegationIndice(AProtocole)];
}

Ref<IAccesseurEspacesModesDeLogin> TFabriqueDelegationAuthentification::GetEspacesSupportes(
    TypeDelegationAuthentification AProtocole) {
  // One accessor answers for both spaces and modes, so a single registration serves the two
  // getters.
  return GetModesDeLoginSupportes(AProtocole);
}

// Assigning fresh tables drops every Ref held; the tables themselves remain usable, and a host can
// register again.
void TFabriqueDelegationAuthentification::Nettoyer() { FabriqueDelegationTables() = TTablesFabriqueDelegation{}; }

}  // namespace orv
