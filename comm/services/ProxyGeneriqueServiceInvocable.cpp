/*
 * Turns interface calls into binary requests and binary requests back into calls, driven by a
 * service description instead of code written per service. On the calling side the concentrator
 * receives the call and hands it to TraiterAppelDistant, which sends the request and reads the
 * response into the caller's arguments; on the serving side ExecuterRequete does the reverse on
 * the local implementation. Calls need a description held by the concentrator, while FInfoService
 * may also hold one kept only as data. A received description is checked against the options
 * recorded by DeclarerOptionsServiceInvocable, and a mismatch is stored as a refusal reason
 * instead of being thrown.
 */
#include "comm/services/ProxyGeneriqueServiceInvocable.h"

#include <map>
#include <mutex>
#include <vector>

#include "comm/services/Chaines_Services.h"
#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// A binary formatter over UTF-8 on AFlux, with the call's serialisation context.
std::unique_ptr<TBinaryFormatter> FormateurAppel(TStream& AFlux, const Ref<IContexteSerialisation>& AContexte) {
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &AFlux, false);
  static_cast<IBinaryFormatter&>(*formateur).SetContexteSerialisation(AContexte);
  return formateur;
}

IFormatter& CommeFormateur(const std::unique_ptr<TBinaryFormatter>& AFormateur) {
  return static_cast<IBinaryFormatter&>(*AFormateur);
}

}  // namespace

// ---- TConcentrateurServiceInvocable

int32_t TConcentrateurServiceInvocable::TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) {
  // Indices 0 to 2 are the methods of IInterface itself (query and reference counting) and are
  // answered locally. From 3 on the index is used as it stands: 3 is passed as 3 to
  // TraiterAppelDistant and to GetMethode, without a shift.
  if (AIndiceMethode < 3) return TConcentrateurDInterface::TraiterAppel(AIndiceMethode, APile);
  // The proxy may lose its last other reference during the call.
  const Ref<IInterface> garde(FProxy.CommeIInterface());
  FProxy.TraiterAppelDistant(AIndiceMethode, APile);
  // The guard is released only after this expression is evaluated, so the description can still be
  // read here.
  return InfoService()->GetMethode(AIndiceMethode)->TaillePile;
}

// ---- TProxyGeneriqueServiceInvocable

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(bool AAutoLiberation)
    : TProxyServiceInvocable(AAutoLiberation),
      FConcentrateur(new TConcentrateurServiceInvocable(true, *this)),
      FFormat(TFSTout::Classe()) {
  // The concentrator is made with a plain new, so this step is called by hand. It has no
  // description yet: until one is set, calls throw in DescriptionAppels and the service interface
  // is not offered.
  FConcentrateur->AfterConstruction();
  FConcentrateur->AttacherAuConteneur(CommeIInterface(), false);
}

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(bool AAutoLiberation,
                                                                 const Ref<IInfoServiceInvocable>& AInfo,
                                                                 uint32_t ATypeDeClient, bool AAsynchronePossible,
                                                                 TypeClasseFormatSerialisation AFormat)
    : TProxyServiceInvocable(AAutoLiberation, AInfo->GetGuidService(), ATypeDeClient, AAsynchronePossible),
      FConcentrateur(new TConcentrateurServiceInvocable(true, *this)),
      FFormat(AFormat ? AFormat : TFSTout::Classe()) {
  FConcentrateur->AfterConstruction();
  FConcentrateur->AttacherAuConteneur(CommeIInterface(), false);
  // C++ does not run the destructor of an object whose constructor throws, so the concentrator
  // must be freed here.
  try {
    SetInfoService(AInfo);
  } catch (...) {
    LibererPartie(FConcentrateur);
    throw;
  }
}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() { LibererPartie(FConcentrateur); }

void TProxyGeneriqueServiceInvocable::SetInfoService(const Ref<IInfoServiceInvocable>& AInfo) {
  // This comes first because it may throw: FInfoService and FMotifRefus then keep their values. On
  // success FInfoService takes the description the concentrator holds, so that both refer to the
  // same one.
  FConcentrateur->DefinirInfoService(AInfo);
  FInfoService = FConcentrateur->InfoService();
  FMotifRefus.clear();
}

IInfoServiceInvocable& TProxyGeneriqueServiceInvocable::DescriptionAppels() {
  // The concentrator is asked, not FInfoService, which may hold a description that was refused or
  // that belongs to a service not declared here. In that case FInfoService only supplies the name
  // for the message.
  const Ref<IInfoServiceInvocable>& info = FConcentrateur->InfoService();
  if (!info) {
    const String nom = FInfoService ? FInfoService->GetNomService() : GetGuidService().ToString();
    throw EInvalidOperation(Format(RS_InterfaceNonDeclaree_S, {nom}));
  }
  return *info;
}

bool TProxyGeneriqueServiceInvocable::ObtenirInterface(const Guid& AIid, void** AObj) {
  if (TProxyServiceInvocable::ObtenirInterface(AIid, AObj)) return true;
  // Without a description in the concentrator the service GUID is not answered, so
  // TryGetServiceDeGuid of the list returns false for such a proxy.
  if (AIid != GetGuidService() || !FConcentrateur->InfoService()) return false;
  return FConcentrateur->ObtenirInterface(AIid, AObj);
}

bool TProxyGeneriqueServiceInvocable::SansParametreSortant() {
  // Reads FInfoService, so a description kept only as data is enough for an answer; with none at
  // all the answer is true.
  return !FInfoService || FInfoService->SansParametreDeSortie(true);
}

void TProxyGeneriqueServiceInvocable::TraiterAppelDistant(int32_t AIndice, TypePileAppel& APile) {
  IInfoServiceInvocable& info = DescriptionAppels();
  TInfoMethodeServiceInvocable& methode = MethodeAppelee(info, AIndice);
  const Ref<IInvocateurService> invocateur = GetInvocateur();
  // Without an invoker the context is nil; the same context serves for the request and for the
  // response.
  const Ref<IContexteSerialisation> contexte = invocateur ? invocateur->GetContexteSerialisation() : nullptr;

  // The containers are released last first, without freeing anything of the caller's.
  TAppelServiceInvocable appel(methode, false);
  TBytes requete;
  {
    // The stream and its formatter live only in this block; the bytes alone are kept for the
    // remote call.
    TBytesStream flux;
    auto formateur = FormateurAppel(flux, contexte);
    appel.EcrireRequete(APile, CommeFormateur(formateur), FFormat);
    requete = flux.Bytes();
  }
  TBytes reponse;
  // Service and method options are combined: 1 for the service and 4 for the method are sent as 5.
  // ExecuterRequete computes the same union from its own description and compares.
  InvoquerDistant(reponse, AIndice, requete, info.GetAutorisationsSpeciales() | methode.AutorisationsSpeciales);
  TBytesStream flux(reponse);
  auto formateur = FormateurAppel(flux, contexte);
  // The object that wrote the request also reads the response, into the caller's own APile, so it
  // has to live across the remote call.
  appel.LireReponse(APile, CommeFormateur(formateur), FFormat);
}

// The description, implementation, method and options are checked before the arguments are read.
// AReponse is assigned last, so a failure at any step leaves it as the caller passed it.
void TProxyGeneriqueServiceInvocable::ExecuterRequete(TBytes& AReponse, int32_t AIndice,
                                                      const Ref<IContexteSerialisation>& AContexte,
                                                      const TBytes& ARequete, uint32_t AAutorisations,
                                                      IJournalInvocationsServices* AJournal) {
  IInfoServiceInvocable& info = DescriptionAppels();
  // The local object, which must provide the service interface.
  const Ref<IInterface> implementation = GetImplementation();
  if (!implementation) throw Exception(Format(RS_ProxySansImplementation_S, {info.GetNomService()}));
  {
    void* p = nullptr;
    if (implementation->QueryInterface(GetGuidService(), &p) != S_OK || !p)
      throw Exception(Format(RS_ProxySansImplementation_S, {info.GetNomService()}));
    // The query only tests that the interface is there, so its reference is given back at once;
    // the implementation reference above keeps the object alive during the call.
    static_cast<IInterface*>(p)->_Release();
  }
  TInfoMethodeServiceInvocable& methode = MethodeAppelee(info, AIndice);
  // Traced before the options are compared, so a call refused for its options still appears in the
  // journal.
  if (AJournal) AJournal->TracerInvocation(info.GetNomService(), methode.Nom);

  // The options the call was sent with must be those the method expects, transport bits apart:
  // otherwise nothing is read and nothing is called.
  const uint32_t attendues = info.GetAutorisationsSpeciales() | methode.AutorisationsSpeciales;
  // With 5 expected, 5 plus a transport bit passes, while 4 throws when bit 1 is not a transport
  // bit.
  if ((AAutorisations & ~kAutBitsTransport) != (attendues & ~kAutBitsTransport))
    throw Exception(String(RS_AutorisationsAlterees));

  // Values read and values returned are freed once the response is written, also on failure.
  TAppelServiceInvocable appel(methode, true);
  TBytesStream flux(ARequete);
  auto formateur = FormateurAppel(flux, AContexte);
  appel.LireRequete(CommeFormateur(formateur), FFormat);
  FConcentrateur->TransmettreAppel(implementation.get(), AIndice, appel.Pile());
  // The stream and formatter are used again for the response; the request bytes are dropped first
  // so that Bytes() gives the response alone.
  flux.Clear();
  appel.EcrireReponse(CommeFormateur(formateur), FFormat);
  AReponse = flux.Bytes();
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The base part goes first and the description second; Deserialiser reads in this same order, so
  // both must change together.
  TProxyServiceInvocable::Serialiser(AFormateur, AFormat);
  AFormat->Serialiser(FInfoService.get(), AFormateur);
}

void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TProxyServiceInvocable::Deserialiser(AFormateur, AFormat);
  Ref<TInfoServiceInvocable> lue = Creer<TInfoServiceInvocable>(0u);
  AFormat->Deserialiser(static_cast<IInfoServiceInvocable*>(lue.get()), AFormateur);
  // Later calls through this proxy are written and read in the format it was itself received in.
  FFormat = AFormat;
  // Stored before the checks, so the early returns below keep the description as data. They do not
  // touch the concentrator.
  FInfoService = lue;
  FMotifRefus.clear();
  const Guid guid = lue->GetGuidService();
  if (guid != GetGuidService()) {
    FMotifRefus = Format(RS_DescriptionServiceIncompatible_SS, {lue->GetNomService(), String(RS_DifferenceGuidProxy)});
    return;
  }
  // A service this program does not declare is kept as data: it has no interface here.
  if (!TSingletonInterfacesInvocables::Chercher(guid)) return;
  try {
    // Checked before SetInfoService, which would make the description usable for calls.
    VerifierOptionsRecues(*lue);
    SetInfoService(lue);
  } catch (const Exception& e) {
    // The refusal is recorded, not thrown: the proxy has been read completely by now, and
    // Admissible later finds the reason and keeps it out of the list.
    FInfoService = lue;
    FMotifRefus = e.Message();
  }
}

void TProxyGeneriqueServiceInvocable::EcrireTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TProxyServiceInvocable::EcrireTrace(AFormateur, AFormat);
  AFormat->Serialiser(FInfoService.get(), AFormateur);
}

// ---- Options expected of the services

namespace {

// The options expected of one service; Methodes is indexed by the position given to GetMethode.
struct TypeOptionsService {
  uint32_t Service = 0;
  std::vector<uint32_t> Methodes;
};

std::mutex& VerrouOptions() {
  // A local static is built on first use, so a declaration made during the initialisation of
  // another unit finds it ready; the same holds for the map below.
  static std::mutex verrou;
  return verrou;
}

// To be used only with VerrouOptions held, as the reference returned gives direct access to the
// shared map.
std::map<Guid, TypeOptionsService>& OptionsServices() {
  static std::map<Guid, TypeOptionsService> options;
  return options;
}

}  // namespace

void DeclarerOptionsServiceInvocable(IInfoServiceInvocable& AInfoLocale) {
  TypeOptionsService options;
  options.Service = AInfoLocale.GetAutorisationsSpeciales();
  for (int32_t i = 0; i < AInfoLocale.GetNombreMethodes(); ++i)
    options.Methodes.push_back(AInfoLocale.GetMethode(i)->AutorisationsSpeciales);
  // The options are collected before the lock is taken, so it covers only the map update. A second
  // declaration of the same GUID replaces the first.
  std::lock_guard verrou(VerrouOptions());
  OptionsServices()[AInfoLocale.GetGuidService()] = std::move(options);
}

void VerifierOptionsRecues(IInfoServiceInvocable& ARecue) {
  TypeOptionsService attendues;
  {
    std::lock_guard verrou(VerrouOptions());
    auto i = OptionsServices().find(ARecue.GetGuidService());
    // Copied, so that the comparison and the messages work without the lock. A service with no
    // recorded options keeps the defaults, and every option received must then be 0.
    if (i != OptionsServices().end()) attendues = i->second;
  }
  const TDeclarationInterfaceInvocable* declaration = TSingletonInterfacesInvocables::Chercher(ARecue.GetGuidService());
  // The name declared in this program is preferred to the one received, which serves only when
  // there is no declaration.
  const String service = declaration ? String(declaration->Nom) : ARecue.GetNomService();
  auto refuser = [&](const String& ADifference) {
    throw Exception(Format(RS_DescriptionServiceIncompatible_SS, {service, ADifference}));
  };
  if (ARecue.GetAutorisationsSpeciales() != attendues.Service) refuser(String(RS_DifferenceAutorisationsService));
  for (int32_t i = 0; i < ARecue.GetNombreMethodes(); ++i) {
    const auto position = static_cast<size_t>(i);
    // A method beyond those recorded is expected to have no options: with 0 and 4 recorded, a
    // third method received must carry 0. The first difference throws, so one message names one
    // method.
    const uint32_t attendue = position < attendues.Methodes.size() ? attendues.Methodes[position] : 0;
    if (ARecue.GetMethode(i)->AutorisationsSpeciales != attendue)
      refuser(Format(RS_DifferenceOptionsMethode_S, {ARecue.GetMethode(i)->Nom}));
  }
}

}  // namespace orv
