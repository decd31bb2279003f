// The interface concentrator: the object behind an interface that no class of
// this program implements by hand — a proxy of a server's service, or a
// multicast broadcaster. The interface's declaration (InterfaceInvocable.h)
// provides a generated implementation whose method i packs its arguments
// into a frame (TypePileAppel) and hands it, with i, to the concentrator's
// TraiterAppel; positions 0 to 2 (QueryInterface, _AddRef, _Release) are
// answered by the concentrator itself. Subclasses give TraiterAppel its
// meaning: the communication layer turns the call into a request, the
// broadcaster repeats it on each subscriber through TransmettreAppel, which
// calls a real implementation with the frame's arguments.
//
//   Ref<TConcentrateurDiffusion> diffusion = Creer<TConcentrateurDiffusion>(true);
//   diffusion->DefinirInfoService(InfoServiceInvocable<IAbonneX>());
//   diffusion->Abonner(abonne1);
//   Interroger<IAbonneX>(diffusion)->SurChangement(u"x");   // both subscribers are called
//
// A generated interface outlives its concentrator: once the concentrator is
// destroyed, a call through a pointer still held raises "Tentative d'accès à
// du code dynamique libéré." (its releases do nothing). Detached generated
// interfaces are kept ten minutes for such late calls, and reused meanwhile
// by new concentrators of the same interface.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/serialisation/InfoServiceInvocable.h"

namespace orv {

class TConcentrateurDInterface;

// The generated implementation of one declared interface, bound to a
// concentrator (see InterfaceInvocable.h).
class TInterfaceGeneree {
public:
  TInterfaceGeneree() = default;
  TInterfaceGeneree(const TInterfaceGeneree&) = delete;
  TInterfaceGeneree& operator=(const TInterfaceGeneree&) = delete;
  virtual ~TInterfaceGeneree() = default;

  // The implemented interface, as QueryInterface hands it out (not counted).
  virtual void* PointeurInterface() = 0;
  virtual IInterface* CommeIInterface() = 0;

  TConcentrateurDInterface* Concentrateur() const { return FConcentrateur; }
  void Attacher(TConcentrateurDInterface* AConcentrateur) { FConcentrateur = AConcentrateur; }

protected:
  // The concentrator; RS_AccesVTableLiberee once it is gone.
  TConcentrateurDInterface& ConcentrateurAppele() const;

private:
  TConcentrateurDInterface* FConcentrateur = nullptr;
};

class TConcentrateurDInterface : public TObjetInterfacable {
  ORV_CLASSE(TConcentrateurDInterface, TObjetInterfacable)
public:
  explicit TConcentrateurDInterface(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  // Detaches the generated interface: later calls through it raise.
  ~TConcentrateurDInterface() override;

  // Called once, when the description is known. The interface must be
  // declared in this program (TSingletonInterfacesInvocables), else
  // RS_ServiceNonDeclare_S. A description read from a peer is compared with
  // this program's own (DescriptionLocale, VerifierDescriptionRecue), which
  // is then kept with the peer's option bits: values are only ever handled
  // through this program's own description.
  void DefinirInfoService(const Ref<IInfoServiceInvocable>& AInfoService);
  const Ref<IInfoServiceInvocable>& InfoService() const { return FInfoService; }

  // The generated interface, counted (through the concentrator's _AddRef).
  Ref<IInterface> InterfaceGeneree();
  // The root's interfaces, then the generated interface for the service's GUID.
  bool ObtenirInterface(const Guid& AIid, void** AObj) override;

  // A call through the generated interface, positions from 3 on; returns the
  // size of the arguments the call used. Here: 0, nothing done.
  virtual int32_t TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile);
  // Calls method AIndiceMethode of AAbonne (an object providing the service
  // interface) with the arguments found in APile; the result, for a
  // function, goes to the result's address in APile. A position outside 3 ..
  // method count - 1 fails with RS_PositionMethodeInvalide_DS.
  void TransmettreAppel(IInterface* AAbonne, int32_t AIndiceMethode, TypePileAppel& APile);

private:
  Ref<IInfoServiceInvocable> FInfoService;
  const TDeclarationInterfaceInvocable* FDeclaration = nullptr;
  std::unique_ptr<TInterfaceGeneree> FInterfaceGeneree;
};

// A multicast broadcaster: every call through its generated interface is
// repeated on each subscriber, in subscription order, with the same
// arguments, each call made by InvoquerAbonne. Here the first exception
// raised by a subscriber ends the broadcast and reaches the caller; the
// multicast invokers of the communication layer queue the calls instead and
// apply their own exception policy. Built auto-free.
class TConcentrateurDiffusion : public TConcentrateurDInterface {
  ORV_CLASSE(TConcentrateurDiffusion, TConcentrateurDInterface)
public:
  explicit TConcentrateurDiffusion(bool AAutoLiberation) : TConcentrateurDInterface(AAutoLiberation) {}

  // At the head or at the end; false when already subscribed (same object).
  bool Abonner(const Ref<IInterface>& AAbonne, bool AEnTete = false);
  // False when it was not subscribed.
  bool Desabonner(const Ref<IInterface>& AAbonne);
  void Vider() { FAbonnes.clear(); }
  int32_t NombreAbonnes() const { return static_cast<int32_t>(FAbonnes.size()); }
  // The subscribers, in order; the list changes as they come and go.
  const std::vector<Ref<IInterface>>& Abonnes() const { return FAbonnes; }

  int32_t TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) override;

protected:
  // One subscriber's call (TransmettreAppel).
  virtual void InvoquerAbonne(IInterface* AAbonne, int32_t AIndiceMethode, TypePileAppel& APile);

private:
  std::vector<Ref<IInterface>> FAbonnes;
};

// The generated interfaces of destroyed concentrators, kept ten minutes for
// late calls (which raise) and reused meanwhile by new concentrators of the
// same interface. Process-wide, created on first use, freed by the early
// finalisers; its operations may be called from any thread.
class TSingletonInterfacesGenerees : public TClasseFinalisable {
public:
  // A kept interface of that declaration, else a new one; attached to
  // AConcentrateur.
  static std::unique_ptr<TInterfaceGeneree> Allouer(const TDeclarationInterfaceInvocable& ADeclaration,
                                                     TConcentrateurDInterface* AConcentrateur);
  // Detaches the interface and keeps it.
  static void Liberer(const TDeclarationInterfaceInvocable& ADeclaration,
                      std::unique_ptr<TInterfaceGeneree> AInterface);
  // How long a detached interface is kept, in milliseconds.
  static constexpr uint64_t kDelaiConservation = 600000;
  static void Finaliser();
};

}  // namespace orv
