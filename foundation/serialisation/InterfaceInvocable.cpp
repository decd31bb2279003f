/*
 * Keeps the process-wide table that finds an interface's declaration from its GUID, and raises the
 * error for calls that do not fit their declaration. Declarer fills the table, Chercher reads it
 * and Finaliser frees it, under one mutex.
 */
#include "foundation/serialisation/InterfaceInvocable.h"

#include <mutex>
#include <unordered_map>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InstanceGlobale.h"

namespace orv {

namespace {

TInstanceGlobale<std::mutex> GVerrouDeclarations;
std::mutex& VerrouDeclarations() { return GVerrouDeclarations.Obtenir(); }

using TableDeclarations = std::unordered_map<Guid, const TDeclarationInterfaceInvocable*>;
TInstanceGlobale<TableDeclarations> GDeclarations;

}  // namespace

void TSingletonInterfacesInvocables::Declarer(const TDeclarationInterfaceInvocable& ADeclaration) {
  std::lock_guard verrou(VerrouDeclarations());
  TableDeclarations& declarations = GDeclarations.Obtenir([] {
    EnregistrerFinaliseur<TSingletonInterfacesInvocables>(cfFinalisationPrecoce);
    return std::make_unique<TableDeclarations>();
  });
  // Parents become findable even if never declared themselves. emplace keeps the entry a GUID
  // already has; the table holds pointers, so declarations must outlive it.
  for (const TDeclarationInterfaceInvocable* declaration = &ADeclaration; declaration;
       declaration = declaration->Parent)
    declarations.emplace(declaration->IID, declaration);
}

const TDeclarationInterfaceInvocable* TSingletonInterfacesInvocables::Chercher(const Guid& AGuid) {
  std::lock_guard verrou(VerrouDeclarations());
  const TableDeclarations* declarations = GDeclarations.Existante();
  if (!declarations) return nullptr;
  auto trouve = declarations->find(AGuid);
  return trouve == declarations->end() ? nullptr : trouve->second;
}

void TSingletonInterfacesInvocables::Finaliser() {
  std::lock_guard verrou(VerrouDeclarations());
  GDeclarations.Liberer();
}

namespace detail {

// ANombre counts a result as one parameter, at index 0: Decrire, a String result and two
// parameters, gives 3. Callers check this before indexing the description's parameters.
void VerifierNombreParametres(const TInfoMethodeServiceInvocable& AMethode, int32_t ANombre) {
  if (AMethode.NombreParametres() != ANombre)
    throw EInvalidOperation(Format(RS_DeclarationMethodeIncorrecte_S, {AMethode.Nom}));
}

// Ends the chain of default cases: no interface up to the root has a method at that index.
void InvocableDe<IInterface>::Transmettre(IInterface*, int32_t, TypePileAppel&, TInfoMethodeServiceInvocable& AMethode) {
  throw EInvalidOperation(Format(RS_DeclarationMethodeIncorrecte_S, {AMethode.Nom}));
}

}  // namespace detail
}  // namespace orv
