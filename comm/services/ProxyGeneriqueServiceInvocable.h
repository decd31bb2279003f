// The generic proxy: the one concrete proxy, built over the description of a service interface
// (InfoServiceInvocableAuto.h), in both directions.
// - Calling side: QueryInterface for the service GUID gives the interface generated from the
//   service's declaration (ORV_INTERFACE_INVOCABLE); each call of it writes the input parameters
//   (ascending) into the request payload, hands it to the invoker and reads the outputs back
//   from the response payload (descending, the result last) into the caller's arguments. Objects
//   received in outputs belong to the caller; nothing of the caller's is freed.
// - Serving side: ExecuterRequete checks the security options, reads the request into values of
//   its own, calls the local implementation through the declaration's dispatcher and writes the
//   outputs; objects read and objects returned are freed once the response is written.
// Neither payload carries the method index, the service GUID or a count.
//
// Serialised form: the proxy's (service GUID, AsynchronePossible), then the description written
// with the same format. A proxy read from a peer carries the peer's description: it is bound to
// this program's declaration of the same GUID and compared with it (methods, parameters, modes,
// serialisers, and the options and special authorisations the program expects, see
// DeclarerOptionsServiceInvocable). A difference leaves a refusal (MotifRefus) that keeps the
// proxy out of the proxy lists; a GUID that this program does not declare is kept as data only
// (no interface, so TryGetServiceDeGuid is false). A received description never decides how
// memory is read or written: calls always go through this program's own description.
#pragma once

#include "comm/services/ProxyServiceInvocable.h"
#include "foundation/serialisation/ConcentrateurDInterface.h"

namespace orv {

class TProxyGeneriqueServiceInvocable;

// The run-time interface of one generic proxy. A part of its proxy, which carries its count.
class TConcentrateurServiceInvocable : public TConcentrateurDInterface {
  ORV_CLASSE(TConcentrateurServiceInvocable, TConcentrateurDInterface)
public:
  TConcentrateurServiceInvocable(bool AAutoLiberation, TProxyGeneriqueServiceInvocable& AProxy)
      : TConcentrateurDInterface(AAutoLiberation), FProxy(AProxy) {}

  // Positions from 3 on: the proxy's TraiterAppelDistant, a reference to the proxy held; returns
  // the method's argument-area size.
  int32_t TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) override;

private:
  TProxyGeneriqueServiceInvocable& FProxy;
};

// Built auto-free.
class TProxyGeneriqueServiceInvocable : public TProxyServiceInvocable, public IAvecInfoServiceInvocable {
  ORV_CLASSE(TProxyGeneriqueServiceInvocable, TProxyServiceInvocable, IAvecInfoServiceInvocable)
public:
  // The streaming constructor.
  explicit TProxyGeneriqueServiceInvocable(bool AAutoLiberation);
  // AFormat: the format of the parameters' objects, TFSTout when nil.
  TProxyGeneriqueServiceInvocable(bool AAutoLiberation, const Ref<IInfoServiceInvocable>& AInfo,
                                  uint32_t ATypeDeClient, bool AAsynchronePossible,
                                  TypeClasseFormatSerialisation AFormat = nullptr);
  ~TProxyGeneriqueServiceInvocable() override;

  // The description: this program's own once bound, else the one read.
  Ref<IInfoServiceInvocable> GetInfoService() override { return FInfoService; }
  // Keeps the description and binds the run-time interface to it (the service must be declared
  // in this program: RS_InterfaceNonDeclaree_S otherwise).
  void SetInfoService(const Ref<IInfoServiceInvocable>& AInfo);
  TypeClasseFormatSerialisation FormatParametres() const { return FFormat; }
  // Empty, or why the description read from a peer was refused.
  const String& MotifRefus() const { return FMotifRefus; }

  // The inherited answer, then, for the service GUID, the generated interface.
  bool ObtenirInterface(const Guid& AIid, void** AObj) override;

  bool SansParametreSortant() override;
  void ExecuterRequete(TBytes& AReponse, int32_t AIndice, const Ref<IContexteSerialisation>& AContexte,
                       const TBytes& ARequete, uint32_t AAutorisations, IJournalInvocationsServices* AJournal) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The base elements, then the description.
  void EcrireTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // The calling side of method AIndice, whose arguments lie in APile.
  void TraiterAppelDistant(int32_t AIndice, TypePileAppel& APile);

private:
  // The description calls go through (the concentrator's); raises when the proxy is not bound.
  IInfoServiceInvocable& DescriptionAppels();

  Ref<IInfoServiceInvocable> FInfoService;
  TConcentrateurServiceInvocable* FConcentrateur;  // a part, freed with the proxy
  TypeClasseFormatSerialisation FFormat;
  String FMotifRefus;
};

// The options (special authorisations of the service, options of each method) that this
// program expects of the service described by AInfoLocale, for the check of the descriptions
// received from peers. A service not declared here is expected with none (0 everywhere), as its
// bare description InfoServiceInvocable<I>() gives. Declaring again replaces.
void DeclarerOptionsServiceInvocable(IInfoServiceInvocable& AInfoLocale);
// Raises RS_DescriptionServiceIncompatible_SS when the options of ARecue differ from those
// expected for its GUID.
void VerifierOptionsRecues(IInfoServiceInvocable& ARecue);

}  // namespace orv
