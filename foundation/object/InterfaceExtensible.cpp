/*
 * Lets interfaces be added at run time, at two levels. The dictionary maps a Guid to a counted
 * reference and answers a request by querying the stored object for that same Guid. The singleton
 * shares one such dictionary across the application: it is created on first use, confined to the
 * first thread that asks, and released in the early finalisation phase. An extensible object keeps
 * its own list of attached parts instead, and searches it once its own interfaces have failed to
 * answer.
 */
#include "foundation/object/InterfaceExtensible.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {
// The thread the application's dictionary is confined to (none until its first use).
std::atomic<std::thread::id> GThreadProprietaireExtensions{};
}  // namespace

// TDictionnaireExtensions

TDictionnaireExtensions::TDictionnaireExtensions(bool) {}

// One object may be registered under several Guids, so each entry that holds this same pointer is
// removed.
void TDictionnaireExtensions::SupprimerExtensionObjet(IInterface* AExtension) {
  // Collected first, removed afterwards: the walk is never disturbed.
  std::vector<Guid> guids;
  for (const auto& [guid, extension] : FExtensions)
    if (extension.get() == AExtension) guids.push_back(guid);
  for (const Guid& guid : guids) FExtensions.erase(guid);
}

void TDictionnaireExtensions::AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension) {
  if (!AExtension) return;
  if (!FExtensions.try_emplace(AGuid, AExtension).second) throw EListError(String(SGenericDuplicateItem));
}

void TDictionnaireExtensions::AjouterExtensions(std::initializer_list<Guid> AGuids,
                                                const Ref<IInterface>& AExtension) {
  // Guids are added one at a time: when one is a duplicate and raises, those before it in the list
  // stay registered.
  for (const Guid& guid : AGuids) AjouterExtension(guid, AExtension);
}

void TDictionnaireExtensions::SupprimerExtension(const Guid& AGuid) {
  auto it = FExtensions.find(AGuid);
  if (it == FExtensions.end()) return;
  // The reference is kept alive while its entries are removed.
  Ref<IInterface> extension = it->second;
  // Removing one Guid withdraws the whole object: if it was added under A and B,
  // SupprimerExtension(A) drops B as well.
  SupprimerExtensionObjet(extension.get());
}

bool TDictionnaireExtensions::Connait(const Guid& AGuid) const { return FExtensions.contains(AGuid); }

bool TDictionnaireExtensions::TryGetNonType(const Guid& AGuid, void** AExtension) const {
  *AExtension = nullptr;
  auto it = FExtensions.find(AGuid);
  if (it == FExtensions.end()) return false;
  // A registered Guid is not enough: the object must also hand over that interface. On success the
  // caller receives a counted pointer and has to release it.
  return it->second->QueryInterface(AGuid, AExtension) == S_OK && *AExtension;
}

void TDictionnaireExtensions::GetNonType(const Guid& AGuid, bool AAutoriserNil, void** AExtension) const {
  if (TryGetNonType(AGuid, AExtension) || AAutoriserNil) return;
  throw EExtensionNonSupportee_GraveNePasIgnorer(Format(RS_ExtensionIntrouvable_S, {AGuid.ToString()}));
}

void TDictionnaireExtensions::Vider() { FExtensions.clear(); }

// TSingletonDictionnaireExtensions

TDictionnaireExtensions& TSingletonDictionnaireExtensions::GetDictionnaireExtensions(
    bool AOrdreStrictSuppressions) {
  const std::thread::id appelant = std::this_thread::get_id();
  std::thread::id proprietaire{};
  // The first caller swaps the empty id for its own. Afterwards the exchange fails and loads the
  // recorded owner into proprietaire, so the owner thread passes and any other one raises.
  if (!GThreadProprietaireExtensions.compare_exchange_strong(proprietaire, appelant) && proprietaire != appelant)
    throw Exception(String(RS_AccesExtensionsPlusieursThreads));
  return FDictionnaire.Obtenir([AOrdreStrictSuppressions] {
    EnregistrerFinaliseur<TSingletonDictionnaireExtensions>(cfFinalisationPrecoce);
    return std::make_unique<TDictionnaireExtensions>(AOrdreStrictSuppressions);
  });
}

bool TSingletonDictionnaireExtensions::Connait(const Guid& AGuid) {
  return GetDictionnaireExtensions().Connait(AGuid);
}

void TSingletonDictionnaireExtensions::AjouterExtensions(std::initializer_list<Guid> AGuids,
                                                         const Ref<IInterface>& AExtension) {
  GetDictionnaireExtensions().AjouterExtensions(AGuids, AExtension);
}

void TSingletonDictionnaireExtensions::SupprimerExtension(const Guid& AGuid) {
  GetDictionnaireExtensions().SupprimerExtension(AGuid);
}

// The owner thread stays recorded, so a dictionary created again after this is still confined to
// it.
void TSingletonDictionnaireExtensions::Finaliser() { FDictionnaire.Liberer(); }

// TObjetInterfacableExtensible

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
  for (const TExtension& extension : FExtensions) LibererPartie(extension.FPartie);
}

bool TObjetInterfacableExtensible::AjouterExtension(const Guid& AGuid,
                                                    const Ref<IAvecConteneur>& AExtension) {
  if (!AExtension) return false;
  void* interface = nullptr;
  if (AExtension->QueryInterface(AGuid, &interface) != S_OK || !interface) return false;
  bool resultat = false;
  const bool present =
      std::any_of(FExtensions.begin(), FExtensions.end(), [&](const TExtension& AE) { return AE.FGuid == AGuid; });
  // A Guid already provided by a part is refused before attaching, so the earlier part keeps
  // answering for it.
  if (!present) {
    resultat = AExtension->AttacherAuConteneur(CommeIInterface(), true);
    // The list holds plain pointers and takes no reference of its own; the destructor hands each
    // part to LibererPartie.
    if (resultat) FExtensions.push_back({AGuid, interface, AExtension.get()});
  }
  // The queried reference, counted by this object once the part is attached.
  AExtension->_Release();
  return resultat;
}

bool TObjetInterfacableExtensible::ObtenirInterface(const Guid& AIid, void** AObj) {
  // The object's own interfaces come first, so a part cannot replace one of them.
  if (TObjetInterfacable::ObtenirInterface(AIid, AObj)) return true;
  for (const TExtension& extension : FExtensions) {
    if (extension.FGuid == AIid) {
      // The count is taken through FPartie because FInterface is an untyped pointer, kept only to
      // be handed out.
      extension.FPartie->_AddRef();
      *AObj = extension.FInterface;
      return true;
    }
  }
  return false;
}

}  // namespace orv
