// Multicast invokers: one object answers a notification interface (or an event) and repeats every
// call on all its subscribers, so that a notifier with several listeners (changes of a base, of a
// session, of the connection state, ...) calls it once. Each call of a broadcast is queued on an
// invocation pile, first in first out, which several invokers may share: a broadcast made from
// inside a subscriber runs after the calls already waiting. The managers give one invoker per
// notification interface. Used on the notifier's thread, without locks.
//
//   TGestionnaireInvocateursMultiples gestionnaire(geiPoursuivre);
//   Ref<IInvocateurMultiple> invocateur = gestionnaire.GetInvocateur(INotifieurX::IID);
//   invocateur->Ajouter(abonne, false);
//   Interroger<INotifieurX>(invocateur->GetDiffuseur())->SurChangement(u"x");   // every subscriber
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/PileObjetsEmpilables.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/ConcentrateurDInterface.h"

namespace orv {

enum TypeGestionExceptionInvocationMultiple : uint8_t {
  // The first failure of a subscriber skips the rest of the broadcast and reaches the notifier.
  geiAbandonner,
  // Failures are swallowed; every subscriber is called.
  geiPoursuivre,
};

// One queued call of a broadcast.
class TInvocationMultiple : public TObjetEmpilable {
public:
  // AException: the broadcast's slot for its first failure, or nil to swallow failures.
  explicit TInvocationMultiple(std::exception_ptr* AException) : FPtrException(AException) {}
  // Makes the call, unless the slot already holds a failure; a failure of the call goes to the
  // slot when it is still empty, otherwise nowhere.
  void Traiter();

protected:
  virtual void Appeler() = 0;

private:
  std::exception_ptr* FPtrException;
};

// The queue of the calls of one or several invokers.
class TPileInvocationsMultiples : public TPileObjetsEmpilables {
public:
  TPileInvocationsMultiples() = default;
  // Runs what is left.
  ~TPileInvocationsMultiples();

  void Empiler(std::unique_ptr<TInvocationMultiple> AInvocation) { TPileObjetsEmpilables::Empiler(std::move(AInvocation)); }
  // Takes the queued calls one by one, until none is left, and runs each. Calls queued meanwhile
  // (by a subscriber that broadcasts) are run too, after those that were waiting.
  void Traiter();
};

// What both forms of invoker share: the pile, the policy, the suspension count.
class TBaseInvocateurMultiple {
public:
  // APile: a shared pile that outlives the invoker, or nil for a pile of its own.
  TBaseInvocateurMultiple(TypeGestionExceptionInvocationMultiple AGestionException, TPileInvocationsMultiples* APile);
  TBaseInvocateurMultiple(const TBaseInvocateurMultiple&) = delete;
  TBaseInvocateurMultiple& operator=(const TBaseInvocateurMultiple&) = delete;

  bool EstSuspendu() const { return FSuspension != 0; }
  TypeGestionExceptionInvocationMultiple GestionException() const { return FGestionException; }
  TPileInvocationsMultiples& Pile() { return *FPile; }

protected:
  void SuspendreDiffusion() { ++FSuspension; }
  void ReprendreDiffusion() {
    if (FSuspension > 0) --FSuspension;
  }
  // The broadcast's failure slot (nil with geiPoursuivre), then: AEmpiler queues the calls with
  // it, the pile is processed, and the failure kept, if any, is raised.
  template <class F>
  void Diffuser(F&& AEmpiler) {
    std::exception_ptr echec;
    std::exception_ptr* emplacement = FGestionException == geiAbandonner ? &echec : nullptr;
    AEmpiler(emplacement);
    FPile->Traiter();
    if (echec) std::rethrow_exception(echec);
  }

private:
  TypeGestionExceptionInvocationMultiple FGestionException;
  std::unique_ptr<TPileInvocationsMultiples> FPilePossedee;
  TPileInvocationsMultiples* FPile;
  int32_t FSuspension = 0;
};

// ---- Interfaces

class TObjInvocateurMultipleInterface;

// The broadcaster behind an invoker's GetDiffuseur: each call through its generated interface
// queues one call per subscriber on the invoker's pile. Its references count on the invoker.
class TConcentrateurInvocateurMultiple : public TConcentrateurDiffusion {
  ORV_CLASSE(TConcentrateurInvocateurMultiple, TConcentrateurDiffusion)
public:
  TConcentrateurInvocateurMultiple(bool AAutoLiberation, TObjInvocateurMultipleInterface* AInvocateur)
      : TConcentrateurDiffusion(AAutoLiberation), FInvocateur(AInvocateur) {}

  int32_t TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) override;
  // For the invoker: the calls of a broadcast are queued with this failure slot, from the
  // subscriber at APremier on.
  void EmpilerAppels(int32_t AIndiceMethode, TypePileAppel& APile, std::exception_ptr* AException, size_t APremier = 0);

protected:
  void InvoquerAbonne(IInterface* AAbonne, int32_t AIndiceMethode, TypePileAppel& APile) override;

private:
  TObjInvocateurMultipleInterface* FInvocateur;  // not counted: the invoker owns the concentrator
  std::exception_ptr* FExceptionCourante = nullptr;
};

// The multicast invoker of one notification interface. Built auto-free.
class TObjInvocateurMultipleInterface : public TObjetInterfacable,
                                        public TBaseInvocateurMultiple,
                                        public IAvecInfoServiceInvocable,
                                        public IInvocateurMultiple {
  ORV_CLASSE(TObjInvocateurMultipleInterface, TObjetInterfacable, IAvecInfoServiceInvocable, IInvocateurMultiple)
public:
  // AInfo: the description of a notification interface declared in this program.
  TObjInvocateurMultipleInterface(bool AAutoLiberation, const Ref<IInfoServiceInvocable>& AInfo,
                                  TypeGestionExceptionInvocationMultiple AGestionException,
                                  TPileInvocationsMultiples* APile);
  ~TObjInvocateurMultipleInterface() override;

  Ref<IInfoServiceInvocable> GetInfoService() override { return FInfoService; }

  Ref<IInterface> GetDiffuseur() override { return FConcentrateur->InterfaceGeneree(); }
  int32_t NombreAbonnes() override { return FConcentrateur->NombreAbonnes(); }
  bool Ajouter(const Ref<IInterface>& AAbonne, bool AEnTete) override;
  bool Retirer(const Ref<IInterface>& AAbonne) override;
  void Vider() override { FConcentrateur->Vider(); }
  void Suspendre() override { SuspendreDiffusion(); }
  void Reprendre() override { ReprendreDiffusion(); }

  // One broadcast of method AIndiceMethode with the arguments of APile; nothing while suspended.
  void Diffuser(int32_t AIndiceMethode, TypePileAppel& APile);

private:
  Ref<IInfoServiceInvocable> FInfoService;
  TConcentrateurInvocateurMultiple* FConcentrateur;  // a part of the invoker
};

// ---- Events

// A subscriber of an event: the call to make, and what tells it from another one (the object and
// the method, as a method pointer is compared).
template <class... Args>
struct TypePtrMethode {
  const void* Donnees = nullptr;
  const void* Code = nullptr;
  std::function<void(Args...)> Appel;

  bool MemeMethode(const TypePtrMethode& AAutre) const { return Donnees == AAutre.Donnees && Code == AAutre.Code; }
};

namespace detail {
template <auto Methode>
inline constexpr char kCodeMethode = 0;

template <class T>
struct MethodeAbonnee;
template <class C, class... Args>
struct MethodeAbonnee<void (C::*)(Args...)> {
  using Classe = C;
  template <auto M>
  static TypePtrMethode<Args...> De(C* AObjet) {
    return {AObjet, &kCodeMethode<M>, [AObjet](Args... AArguments) { (AObjet->*M)(std::forward<Args>(AArguments)...); }};
  }
};
}  // namespace detail

// The method M of AObjet as an event subscriber: PtrMethodeDe<&TClasse::SurX>(objet).
template <auto M>
auto PtrMethodeDe(typename detail::MethodeAbonnee<decltype(M)>::Classe* AObjet) {
  return detail::MethodeAbonnee<decltype(M)>::template De<M>(AObjet);
}

// The multicast invoker of an event whose handlers take Args: every subscriber receives the
// caller's arguments unchanged (references stay references).
template <class... Args>
class TObjInvocateurMultiplePtrMethode : public TBaseInvocateurMultiple {
public:
  using TypeAbonne = TypePtrMethode<Args...>;

  explicit TObjInvocateurMultiplePtrMethode(TypeGestionExceptionInvocationMultiple AGestionException = geiAbandonner,
                                            TPileInvocationsMultiples* APile = nullptr)
      : TBaseInvocateurMultiple(AGestionException, APile) {}

  // The handler that broadcasts; valid while the invoker lives.
  std::function<void(Args...)> GetDiffuseur() {
    return [this](Args... AArguments) { Diffuser(std::forward<Args>(AArguments)...); };
  }
  int32_t NombreAbonnes() const { return static_cast<int32_t>(FAbonnes.size()); }
  bool Ajouter(const TypeAbonne& AAbonne, bool AEnTete) {
    if (Trouver(AAbonne) != FAbonnes.end()) return false;
    FAbonnes.insert(AEnTete ? FAbonnes.begin() : FAbonnes.end(), AAbonne);
    return true;
  }
  bool Retirer(const TypeAbonne& AAbonne) {
    auto i = Trouver(AAbonne);
    if (i == FAbonnes.end()) return false;
    FAbonnes.erase(i);
    return true;
  }
  void Vider() { FAbonnes.clear(); }
  void Suspendre() { SuspendreDiffusion(); }
  void Reprendre() { ReprendreDiffusion(); }

  void Diffuser(Args... AArguments) {
    if (EstSuspendu()) return;
    // The arguments stay in this frame until the pile has run the calls; each subscriber gets
    // them as the caller gave them (its own copy of those passed by value).
    std::tuple<Args&...> arguments(AArguments...);
    const std::vector<TypeAbonne> abonnes = FAbonnes;
    TBaseInvocateurMultiple::Diffuser([&](std::exception_ptr* AException) {
      for (const TypeAbonne& abonne : abonnes)
        Pile().Empiler(std::make_unique<TInvocation>(AException, abonne.Appel, arguments));
    });
  }

private:
  class TInvocation : public TInvocationMultiple {
  public:
    TInvocation(std::exception_ptr* AException, std::function<void(Args...)> AAppel,
                std::tuple<Args&...>& AArguments)
        : TInvocationMultiple(AException), FAppel(std::move(AAppel)), FArguments(AArguments) {}

  protected:
    void Appeler() override {
      std::apply([this](auto&... AArguments) { FAppel(AArguments...); }, FArguments);
    }

  private:
    std::function<void(Args...)> FAppel;
    std::tuple<Args&...>& FArguments;
  };

  typename std::vector<TypeAbonne>::iterator Trouver(const TypeAbonne& AAbonne) {
    return std::find_if(FAbonnes.begin(), FAbonnes.end(),
                        [&](const TypeAbonne& AAutre) { return AAutre.MemeMethode(AAbonne); });
  }

  std::vector<TypeAbonne> FAbonnes;
};

// ---- Creation and managers

struct TInvocateurMultiple {
  // The invoker of the interface AInfo describes (declared in this program).
  static Ref<IInterface> CreerPour(const Ref<IInfoServiceInvocable>& AInfo,
                                   TypeGestionExceptionInvocationMultiple AGestionException,
                                   TPileInvocationsMultiples* APile);
  // An interface type gives the invoker of that interface (declared in this program); any other
  // type gives nil: events are typed in C++ and their invokers are created by their owners.
  static Ref<IInterface> CreerPourType(PTypeInfo ATypeInfo, TypeGestionExceptionInvocationMultiple AGestionException,
                                       TPileInvocationsMultiples* APile);
};

// One multicast invoker per notification interface, created on first use and kept until the
// manager goes. Owned by its creator (CreerPossede).
class TGestionnaireInvocateursMultiples : public TObjetInterfacable, public IGestionnaireInvocateursMultiples {
  ORV_CLASSE(TGestionnaireInvocateursMultiples, TObjetInterfacable, IGestionnaireInvocateursMultiples)
public:
  explicit TGestionnaireInvocateursMultiples(bool AAutoLiberation,
                                             TypeGestionExceptionInvocationMultiple AGestionException);

  // Cached by type (nil included, for a type that is no interface) and, for an interface, by GUID.
  Ref<IInterface> GetInvocateur(PTypeInfo ATypeInfo);
  // The invoker of the interface of that GUID; RS_InterfaceNonDeclaree_S when this program does
  // not declare it.
  Ref<IInvocateurMultiple> GetInvocateur(const Guid& AIID) override;
  // By the description's GUID, created over that description.
  Ref<IInterface> GetInvocateurPourInfo(const Ref<IInfoServiceInvocable>& AInfo);

  template <Interface I>
  Ref<IInvocateurMultiple> GetInvocateur() {
    return Interroger<IInvocateurMultiple>(GetInvocateur(TypeInfo<Ref<I>>()));
  }
  // The invoker of an event type (a TypePtrMethode<Args...>, or a type of its own derived from
  // one, so that two events with the same arguments keep apart), created on first use with the
  // manager's error mode and kept until the manager goes.
  template <class TEvenement>
  auto& GetInvocateurEvenement() {
    return GetInvocateurEvenementDe(static_cast<TEvenement*>(nullptr), std::type_index(typeid(TEvenement)));
  }

protected:
  TypeGestionExceptionInvocationMultiple GestionException() const { return FGestionException; }

private:
  TypeGestionExceptionInvocationMultiple FGestionException;
  std::map<PTypeInfo, Ref<IInterface>> FDictParTypeInfo;
  std::map<Guid, Ref<IInterface>> FDictParGuid;
  std::map<std::type_index, std::shared_ptr<void>> FDictEvenements;

  template <class... Args>
  TObjInvocateurMultiplePtrMethode<Args...>& GetInvocateurEvenementDe(TypePtrMethode<Args...>*, std::type_index AType) {
    using TypeInvocateur = TObjInvocateurMultiplePtrMethode<Args...>;
    std::shared_ptr<void>& invocateur = FDictEvenements[AType];
    if (!invocateur) invocateur = std::make_shared<TypeInvocateur>(FGestionException);
    return *static_cast<TypeInvocateur*>(invocateur.get());
  }
};

}  // namespace orv
