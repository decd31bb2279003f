#include "foundation/object/ObjetInterfacable.h"

#include <cassert>
#include <cstdio>

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

TObjetInterfacable::~TObjetInterfacable() {
  MarquerDestructionCommencee();
  // The link to the container is not counted: dropped without a release.
  FConteneur = nullptr;
  // Only an owner-side deletion can get here with references left: the object
  // is gone whatever we do, so the fault is reported, not raised.
  if (FRefCount.load() != 0) {
    const ClassInfo* classe = FClasse ? FClasse : ClassType();
    SignalerErreurInterne(Format(RS_ObjetReference_S, {classe->ClassName()}));
  }
}

HRESULT TObjetInterfacable::QueryInterface(const Guid& AIid, void** AObj) {
  if (FInterrogerViaConteneur && FConteneur) return FConteneur->QueryInterface(AIid, AObj);
  return ObtenirInterface(AIid, AObj) ? S_OK : E_NOINTERFACE;
}

bool TObjetInterfacable::ObtenirInterface(const Guid& AIid, void** AObj) {
  *AObj = nullptr;
  return ObtenirInterfaceDeClasse(AIid, AObj);
}

bool TObjetInterfacable::ObtenirInterfaceDeClasse(const Guid& AIid, void** AObj) {
  if (AIid == IInterface::IID) {
    _AddRef();
    *AObj = CommeIInterface();
    return true;
  }
  return detail::ObtenirParmi<IAvecConteneur>(this, AIid, AObj);
}

int32_t TObjetInterfacable::_AddRef() {
  if (FConteneur) return FConteneur->_AddRef();
  return ++FRefCount;
}

int32_t TObjetInterfacable::_Release() {
  if (IInterface* conteneur = FConteneur) {
    // The temporary reference keeps the container alive until this object is
    // done; it is not counted in the result.
    conteneur->_AddRef();
    const int32_t resultat = conteneur->_Release() - 1;
    // An attached part is freed by its container's destruction (which takes
    // and releases a reference on each part), never before it: the container
    // still points to its parts until then.
    if (resultat == 0 && FLibererSiNonReference && FConstruit && ConteneurEnDestruction()) Detruire();
    conteneur->_Release();
    return resultat;
  }
  const int32_t resultat = --FRefCount;
  if (resultat == 0 && FLibererSiNonReference && FConstruit) Detruire();
  return resultat;
}

bool TObjetInterfacable::ConteneurEnDestruction() const {
  auto* conteneur = dynamic_cast<const TObjetInterfacable*>(FConteneur);
  return !conteneur || conteneur->FDestructionCommencee;
}

Ref<IInterface> TObjetInterfacable::GetConteneur() { return Ref<IInterface>(FConteneur); }

bool TObjetInterfacable::AttacherAuConteneur(IInterface* AConteneur, bool AInterrogerViaConteneur) {
  if (FConteneur || !AConteneur) return false;
  FConteneur = AConteneur;
  for (int32_t n = FRefCount.exchange(0); n > 0; --n) AConteneur->_AddRef();
  FInterrogerViaConteneur = AInterrogerViaConteneur;
  return true;
}

void TObjetInterfacable::LibererDesQuePossible() {
  if (FDestructionCommencee) return;
  if (!FConstruit || FConteneur || FRefCount.load() != 0) {
    FLibererSiNonReference = true;
    return;
  }
  Detruire();
}

void TObjetInterfacable::AfterConstruction() {
  FClasse = ClassType();
  FConstruit = true;
}

void TObjetInterfacable::BeforeDestruction() {
  if (FDestructionCommencee) throw Exception(Format(RS_DoubleDestruction_S, {ClassName()}));
  MarquerDestructionCommencee();
}

void TObjetInterfacable::MarquerDestructionCommencee() noexcept {
  FDestructionCommencee = true;
  FLibererSiNonReference = false;
}

void TObjetInterfacable::LibererPartie(IAvecConteneur* APartie) {
  MarquerDestructionCommencee();
  APartie->_AddRef();
  APartie->_Release();
}

void TObjetInterfacable::Detruire() {
  BeforeDestruction();
  delete this;
}

void SignalerErreurInterne(StringView AMessage) noexcept {
  try {
    std::string texte = UTF8Encode(AMessage);
    std::fprintf(stderr, "%s\n", texte.c_str());
    std::fflush(stderr);
  } catch (...) {
  }
  assert(!"erreur interne");
}

}  // namespace orv
