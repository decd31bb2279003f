#include "foundation/serialisation/InterfaceInvocable.h"

#include <mutex>
#include <unordered_map>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

std::mutex& VerrouDeclarations() {
  static std::mutex verrou;
  return verrou;
}

std::unordered_map<Guid, const TDeclarationInterfaceInvocable*>* GDeclarations = nullptr;

}  // namespace

void TSingletonInterfacesInvocables::Declarer(const TDeclarationInterfaceInvocable& ADeclaration) {
  std::lock_guard verrou(VerrouDeclarations());
  if (!GDeclarations) {
    GDeclarations = new std::unordered_map<Guid, const TDeclarationInterfaceInvocable*>();
    EnregistrerFinaliseur<TSingletonInterfacesInvocables>(cfFinalisationPrecoce);
  }
  for (const TDeclarationInterfaceInvocable* declaration = &ADeclaration; declaration;
       declaration = declaration->Parent)
    GDeclarations->emplace(declaration->IID, declaration);
}

const TDeclarationInterfaceInvocable* TSingletonInterfacesInvocables::Chercher(const Guid& AGuid) {
  std::lock_guard verrou(VerrouDeclarations());
  if (!GDeclarations) return nullptr;
  auto trouve = GDeclarations->find(AGuid);
  return trouve == GDeclarations->end() ? nullptr : trouve->second;
}

void TSingletonInterfacesInvocables::Finaliser() {
  std::lock_guard verrou(VerrouDeclarations());
  delete GDeclarations;
  GDeclarations = nullptr;
}

namespace detail {

void VerifierNombreParametres(const TInfoMethodeServiceInvocable& AMethode, int32_t ANombre) {
  if (AMethode.NombreParametres() != ANombre)
    throw EInvalidOperation(Format(RS_DeclarationMethodeIncorrecte_S, {AMethode.Nom}));
}

void InvocableDe<IInterface>::Transmettre(IInterface*, int32_t, TypePileAppel&, TInfoMethodeServiceInvocable& AMethode) {
  throw EInvalidOperation(Format(RS_DeclarationMethodeIncorrecte_S, {AMethode.Nom}));
}

}  // namespace detail
}  // namespace orv
