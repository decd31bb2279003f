/*
 * Ties a generated interface to the concentrator that answers its calls, and recycles such
 * interfaces between concentrators. DefinirInfoService has to come first: it settles the
 * declaration and takes an interface from the pool, without which ObtenirInterface and
 * TransmettreAppel have nothing to offer. A call enters through the generated interface, reaches
 * TraiterAppel, and in the broadcaster goes on to the subscribers through TransmettreAppel. The
 * pool is shared by the whole process under one mutex, while the subscriber list has no lock of
 * its own here.
 */
#include "foundation/serialisation/ConcentrateurDInterface.h"

#include <mutex>

#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/InstanceGlobale.h"

namespace orv {

TConcentrateurDInterface& TInterfaceGeneree::ConcentrateurAppele() const {
  // Null after Liberer has detached the interface, whether its concentrator was destroyed or given
  // another description.
  if (!FConcentrateur) throw Exception(String(RS_AccesVTableLiberee));
  return *FConcentrateur;
}

// ---- TConcentrateurDInterface

TConcentrateurDInterface::~TConcentrateurDInterface() {
  // FDeclaration is set before an interface is allocated, so it can be dereferenced whenever there
  // is one to give back.
  if (FInterfaceGeneree) TSingletonInterfacesGenerees::Liberer(*FDeclaration, std::move(FInterfaceGeneree));
}

void TConcentrateurDInterface::DefinirInfoService(const Ref<IInfoServiceInvocable>& AInfoService) {
  Ref<IInfoServiceInvocable> info = AInfoService;
  const TDeclarationInterfaceInvocable* declaration = info->GetDeclaration();
  if (!declaration) {
    // A peer's description: this program's own is built, compared, and kept.
    declaration = TSingletonInterfacesInvocables::Chercher(info->GetGuidService());
    if (!declaration) throw Exception(Format(RS_InterfaceNonDeclaree_S, {info->GetNomService()}));
    Ref<IInfoServiceInvocable> locale = DescriptionLocale(*declaration, info->GetAutorisationsSpeciales());
    // Has to precede the loop, which uses one index for the methods of both descriptions.
    VerifierDescriptionRecue(*info, *locale);
    for (int32_t i = 0; i < locale->GetNombreMethodes(); ++i)
      locale->GetMethode(i)->AutorisationsSpeciales = info->GetMethode(i)->AutorisationsSpeciales;
    info = locale;
  }
  // The old interface goes back under the old declaration, so this must happen before FDeclaration
  // changes. The checks above have passed by now: when one throws, the concentrator keeps its
  // previous state.
  if (FInterfaceGeneree) TSingletonInterfacesGenerees::Liberer(*FDeclaration, std::move(FInterfaceGeneree));
  FInfoService = info;
  FDeclaration = declaration;
  FInterfaceGeneree = TSingletonInterfacesGenerees::Allouer(*declaration, this);
}

Ref<IInterface> TConcentrateurDInterface::InterfaceGeneree() {
  return FInterfaceGeneree ? Ref<IInterface>(FInterfaceGeneree->CommeIInterface()) : nullptr;
}

bool TConcentrateurDInterface::ObtenirInterface(const Guid& AIid, void** AObj) {
  if (TObjetInterfacable::ObtenirInterface(AIid, AObj)) return true;
  // The interface is tested first because FInfoService is still null before DefinirInfoService.
  if (!FInterfaceGeneree || AIid != FInfoService->GetGuidService()) return false;
  // The generated interface has no count of its own; the reference handed out is held on the
  // concentrator.
  _AddRef();
  *AObj = FInterfaceGeneree->PointeurInterface();
  return true;
}

int32_t TConcentrateurDInterface::TraiterAppel(int32_t, TypePileAppel&) { return 0; }

void TConcentrateurDInterface::TransmettreAppel(IInterface* AAbonne, int32_t AIndiceMethode, TypePileAppel& APile) {
  if (!FDeclaration) throw EInvalidOperation(Format(RS_InterfaceNonDeclaree_S, {ClassName()}));
  FDeclaration->Transmettre(AAbonne, AIndiceMethode, APile, MethodeAppelee(*FInfoService, AIndiceMethode));
}

// ---- TConcentrateurDiffusion

namespace {
// Two interface pointers to one object may differ in address, so both sides are compared through
// IInterface. The result is uncounted and serves only for comparison.
IInterface* Identite(const Ref<IInterface>& AObjet) { return Interroger<IInterface>(AObjet).get(); }
}  // namespace

bool TConcentrateurDiffusion::Abonner(const Ref<IInterface>& AAbonne, bool AEnTete) {
  IInterface* identite = Identite(AAbonne);
  // A duplicate keeps its present place, even when the head is asked for. Otherwise, with A and B
  // subscribed, C at the head gives C, A, B.
  for (const auto& abonne : FAbonnes)
    if (Identite(abonne) == identite) return false;
  FAbonnes.insert(AEnTete ? FAbonnes.begin() : FAbonnes.end(), AAbonne);
  return true;
}

bool TConcentrateurDiffusion::Desabonner(const Ref<IInterface>& AAbonne) {
  IInterface* identite = Identite(AAbonne);
  for (auto i = FAbonnes.begin(); i != FAbonnes.end(); ++i)
    if (Identite(*i) == identite) {
      FAbonnes.erase(i);
      return true;
    }
  return false;
}

int32_t TConcentrateurDiffusion::TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) {
  // Subscribers may come and go during the broadcast: this one reaches those
  // subscribed when it began.
  const std::vector<Ref<IInterface>> abonnes = FAbonnes;
  // The copy also holds references, so a subscriber that leaves midway stays alive and is still
  // called. All share one frame: for a function, the last result written remains.
  for (const auto& abonne : abonnes) InvoquerAbonne(abonne.get(), AIndiceMethode, APile);
  // The size comes from the description, so it is right even with no subscriber.
  return InfoService()->GetMethode(AIndiceMethode)->TaillePile;
}

void TConcentrateurDiffusion::InvoquerAbonne(IInterface* AAbonne, int32_t AIndiceMethode, TypePileAppel& APile) {
  TransmettreAppel(AAbonne, AIndiceMethode, APile);
}

// ---- TSingletonInterfacesGenerees

namespace {

struct TInterfaceConservee {
  const TDeclarationInterfaceInvocable* Declaration;
  std::unique_ptr<TInterfaceGeneree> Interface;
  uint64_t TickcountMax;
};

TInstanceGlobale<std::mutex> GVerrouInterfaces;
std::mutex& VerrouInterfaces() { return GVerrouInterfaces.Obtenir(); }

TInstanceGlobale<std::vector<TInterfaceConservee>> GConservees;

// Call with the lock held, and keep it while using the list. The finaliser is registered when the
// list is created.
std::vector<TInterfaceConservee>& Conservees() {
  return GConservees.Obtenir([] {
    TClasseFinalisable::EnregistrerFinaliseur<TSingletonInterfacesGenerees>(cfFinalisationPrecoce);
    return std::make_unique<std::vector<TInterfaceConservee>>();
  });
}

// Frees, from the last to the first, the interfaces kept long enough.
void LibererExpirees(std::vector<TInterfaceConservee>& AConservees) {
  const uint64_t maintenant = LireTickCount();
  // Going backwards, an erase shifts only entries already visited.
  for (size_t i = AConservees.size(); i-- > 0;)
    if (AConservees[i].TickcountMax < maintenant)
      AConservees.erase(AConservees.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

std::unique_ptr<TInterfaceGeneree> TSingletonInterfacesGenerees::Allouer(const TDeclarationInterfaceInvocable& ADeclaration,
                                                       TConcentrateurDInterface* AConcentrateur) {
  std::lock_guard verrou(VerrouInterfaces());
  std::vector<TInterfaceConservee>& conservees = Conservees();
  std::unique_ptr<TInterfaceGeneree> resultat;
  // The search comes before the purge, so a matching interface is reused even when its time is
  // over.
  for (auto i = conservees.begin(); i != conservees.end(); ++i)
    if (i->Declaration == &ADeclaration) {
      resultat = std::move(i->Interface);
      conservees.erase(i);
      break;
    }
  LibererExpirees(conservees);
  if (!resultat) resultat.reset(ADeclaration.CreerInterfaceGeneree());
  resultat->Attacher(AConcentrateur);
  return resultat;
}

void TSingletonInterfacesGenerees::Liberer(const TDeclarationInterfaceInvocable& ADeclaration,
                                           std::unique_ptr<TInterfaceGeneree> AInterface) {
  AInterface->Attacher(nullptr);
  std::lock_guard verrou(VerrouInterfaces());
  std::vector<TInterfaceConservee>& conservees = Conservees();
  LibererExpirees(conservees);
  // Released at tick 1000, it may be freed from 601001 on, but only when a later Allouer or
  // Liberer purges the list.
  conservees.push_back({&ADeclaration, std::move(AInterface), LireTickCount() + kDelaiConservation});
}

void TSingletonInterfacesGenerees::Finaliser() {
  std::unique_ptr<std::vector<TInterfaceConservee>> conservees;
  {
    // The lock lets an Allouer or Liberer in progress finish with the list before it is taken
    // away.
    std::lock_guard verrou(VerrouInterfaces());
    conservees = GConservees.Retirer();
  }
  // The interfaces go with the list, outside the lock.
  conservees.reset();
}

}  // namespace orv
