/*
 * Encodes the remote-call parameters that depend on the connection or on the local clock. Writing
 * a callback wraps the local object in a serving proxy, registers it with the interlocutor's
 * pending-responses manager and sends the resulting id; reading the id builds a calling proxy
 * whose invoker targets it. Calls coming back reach the subscriber, which runs them on the local
 * object until Terminer drops the proxy. A converter is applied at both ends when the local
 * interface differs from the one that travels. Tick counts are rebased on the clocks of whichever
 * side is writing or reading.
 */
#include "comm/services/SerialisateursParametresInterlocuteur.h"

#include <limits>

#include "comm/services/Chaines_ServicesInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/serialisation/CallbackAvecAttente.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/time/HeureSysteme.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// A callback proxy: offered to the communication layer's client type, its calls never awaited.
Ref<TProxyGeneriqueServiceInvocable> CreerProxyCallback(IInfoServiceInvocable& AInfo) {
  return Creer<TProxyGeneriqueServiceInvocable>(true, Ref<IInfoServiceInvocable>(&AInfo),
                                                kTypeClientServicesCommunication, true);
}

// Goes through uint64_t because signed overflow is undefined in C++, while unsigned arithmetic
// wraps. The operands may come from a peer and can hold extreme values.
int64_t Ajouter(int64_t AA, int64_t AB) {
  return static_cast<int64_t>(static_cast<uint64_t>(AA) + static_cast<uint64_t>(AB));
}
int64_t Soustraire(int64_t AA, int64_t AB) {
  return static_cast<int64_t>(static_cast<uint64_t>(AA) - static_cast<uint64_t>(AB));
}

}  // namespace

// A context entry that does not answer IInterlocuteur raises the same exception as a formatter
// without a context, so callers get a usable reference or an exception, not nil.
Ref<IInterlocuteur> InterlocuteurDuContexte(IFormatter& AFormateur) {
  const Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation();
  if (!contexte) throw Exception(String(SGenericItemNotFound));
  Ref<IInterlocuteur> interlocuteur = Interroger<IInterlocuteur>(contexte->GetInterface(kNomContexteInterlocuteur));
  if (!interlocuteur) throw Exception(String(SGenericItemNotFound));
  return interlocuteur;
}

// ---- Callback

TSerialisateurParametreCallback::TSerialisateurParametreCallback(bool AAutoLiberation)
    : TSerialisateurParametreInterface(AAutoLiberation) {}

// With a converter, the base class receives the GUID of the local form, since that is what the
// parameter values are, while FInfoCallback still describes the form that travels. Without one,
// both are the same interface and AInfo must not be nil, as its GUID is read here.
TSerialisateurParametreCallback::TSerialisateurParametreCallback(
    bool AAutoLiberation, const Ref<IInfoServiceInvocable>& AInfo,
    const Ref<IConvertisseurInterfaceAsync>& AConvertisseur)
    : TSerialisateurParametreInterface(AAutoLiberation, AConvertisseur ? AConvertisseur->GetGuidInterfaceSynchrone()
                                                                       : AInfo->GetGuidService()),
      FInfoCallback(AInfo),
      FConvertisseur(AConvertisseur) {}

IInfoServiceInvocable& TSerialisateurParametreCallback::DescriptionValeurs() {
  if (!FInfoCallback) throw Exception(String(RS_CallbackSansDescription));
  return *FInfoCallback;
}

// A factory kept by Deserialiser is used first. One obtained from the interlocutor is not stored
// in FFabrique, so a later call with another interlocutor asks that one for its own.
Ref<IFabriqueInvocateursInterlocuteurs> TSerialisateurParametreCallback::Fabrique(
    const Ref<IInterlocuteur>& AInterlocuteur) {
  Ref<IFabriqueInvocateursInterlocuteurs> fabrique = FFabrique;
  if (!fabrique) fabrique = Interroger<IFabriqueInvocateursInterlocuteurs>(AInterlocuteur->GetFabriqueInvocateurs());
  if (!fabrique) throw Exception(String(RS_InterlocuteurSansFabriqueInvocateurs));
  return fabrique;
}

void TSerialisateurParametreCallback::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation, bool AEnPlace) {
  // LireValeur skips the same pass. The two tests must stay alike, otherwise the reader would take
  // the bytes of the next value for an id.
  if (AEnPlace) return;
  const Ref<IInterface> valeur = ValeurDuConteneur(AConteneur);
  uint32_t id = 0;
  if (valeur) {
    const Ref<IInterlocuteur> interlocuteur = InterlocuteurDuContexte(AFormateur);
    Ref<TProxyGeneriqueServiceInvocable> proxy = CreerProxyCallback(DescriptionValeurs());
    Ref<IInterface> implementation = valeur;
    // The proxy dispatches calls through the description of the travelling form, so it must be
    // given the converted object and not the caller's own.
    if (FConvertisseur) FConvertisseur->ConvertirVersAsync(implementation, valeur);
    proxy->SetImplementation(implementation);
    // Registration comes before the id is written, so the subscriber is already in place when the
    // other side can first use the id. The subscriber holds the proxy and the proxy holds the
    // local object, which keeps the callback alive until Terminer.
    id = static_cast<uint32_t>(interlocuteur->GetGestionnaireReponses()->Ajouter(
        Creer<TAbonneReponseCallback>(true, Ref<IProxyServiceInvocable>(proxy))));
  }
  AFormateur.WriteCardinal(id);
}

void TSerialisateurParametreCallback::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation, bool AEnPlace) {
  if (AEnPlace) return;
  const uint32_t id = AFormateur.ReadCardinal();
  // Nil is settled before the interlocutor and the description are asked for, so a nil callback
  // can be read even where either is missing.
  if (id == 0) {
    FixerValeurDuConteneur(AConteneur, nullptr);
    return;
  }
  // The ids a pending-responses manager gives are positive 32-bit integers.
  if (id > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) throw EReadError(String(RS_ErreurLectureFlux));
  const Ref<IInterlocuteur> interlocuteur = InterlocuteurDuContexte(AFormateur);
  IInfoServiceInvocable& info = DescriptionValeurs();
  Ref<TProxyGeneriqueServiceInvocable> proxy = CreerProxyCallback(info);
  // The caller's id is taken now, while its request is being served, and given to the invoker with
  // the received callback id. The service's special authorisations are kept, and kAutCallback is
  // added to mark the calls as callback messages.
  proxy->SetInvocateur(Fabrique(interlocuteur)->CreerInvocateur(interlocuteur, interlocuteur->GetIdAppelant(),
                                                                static_cast<int32_t>(id),
                                                                info.GetAutorisationsSpeciales() | kAutCallback));
  Ref<IInterface> valeur(static_cast<IProxyServiceInvocable*>(proxy.get()));
  if (FConvertisseur) {
    Ref<IInterface> converti;
    // The converter receives the proxy, which answers the travelling interface, and what it
    // returns replaces the proxy as the parameter's value, nil included.
    FConvertisseur->ConvertirDepuisAsync(converti, valeur);
    valeur = converti;
  }
  FixerValeurDuConteneur(AConteneur, valeur.get());
}

bool TSerialisateurParametreCallback::MemeEncodage(TSerialisateurParametre& AAutre) {
  if (!TSerialisateurParametreInterface::MemeEncodage(AAutre)) return false;
  const auto& autre = static_cast<TSerialisateurParametreCallback&>(AAutre);
  // Two serialisers without a description match, and one with and one without do not. When both
  // have one, only the service GUIDs are compared here, not the methods.
  if (!FInfoCallback || !autre.FInfoCallback) return !FInfoCallback && !autre.FInfoCallback;
  return FInfoCallback->GetGuidService() == autre.FInfoCallback->GetGuidService();
}

void TSerialisateurParametreCallback::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::Serialiser(AFormateur, AFormat);
  AFormat->Serialiser(&DescriptionValeurs(), AFormateur);
}

void TSerialisateurParametreCallback::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::Deserialiser(AFormateur, AFormat);
  // The description is read into a new object and assigned only once the read has succeeded, so a
  // failed read leaves the former FInfoCallback in place.
  Ref<TInfoServiceInvocable> lue = Creer<TInfoServiceInvocable>(0u);
  AFormat->Deserialiser(static_cast<IInfoServiceInvocable*>(lue.get()), AFormateur);
  FInfoCallback = lue;
  // A serialiser read here describes a peer's parameter and handles no value: the factory is
  // kept when the context offers an interlocutor, and not asked for otherwise.
  FFabrique = nullptr;
  Ref<IInterface> interlocuteur;
  if (const Ref<IContexteSerialisation> contexte = AFormateur.GetContexteSerialisation();
      contexte && contexte->TryGetInterface(kNomContexteInterlocuteur, interlocuteur))
    if (const Ref<IInterlocuteur> i = Interroger<IInterlocuteur>(interlocuteur))
      FFabrique = Interroger<IFabriqueInvocateursInterlocuteurs>(i->GetFabriqueInvocateurs());
  // The converter is not part of the serialised form. It is recreated through the virtual method,
  // so that a subclass gets its own kind back.
  FConvertisseur = CreerConvertisseur();
}

void TSerialisateurParametreCallback::EcrireDescription(IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::EcrireDescription(AFormateur, AFormat);
  // The element is written even without a description and is then empty, whereas Serialiser raises
  // in that case.
  ElementTrace(AFormateur, u"InfoService", [&] {
    if (FInfoCallback) AFormat->Serialiser(FInfoCallback.get(), AFormateur);
  });
}

// ---- Passing side of a callback

void TAbonneReponseCallback::SurReponse(int32_t AIndice, const Ref<IInterface>& AContexte, const TBytes& ADonnees,
                                        uint32_t AAutorisations) {
  // A call arriving after Terminer finds no proxy and is dropped.
  if (!FProxy || AIndice < 0) return;
  // ExecuterRequete fills a response payload in any case; it is discarded because callback calls
  // are not awaited.
  TBytes ignoree;
  FProxy->ExecuterRequete(ignoree, AIndice, Interroger<IContexteSerialisation>(AContexte), ADonnees, AAutorisations,
                          nullptr);
}

void TAbonneReponseCallback::Terminer(bool AEchec, const String& AMessage) {
  // The proxy is moved out before the local object is told, so a call back into Terminer or
  // SurReponse from SignalerAbandon finds FProxy nil. The local reference keeps the proxy alive
  // until this method returns.
  const Ref<IProxyServiceInvocable> proxy = std::move(FProxy);
  FProxy = nullptr;
  if (!proxy) return;
  if (const Ref<ICallbackServiceAsynchrone> callback = Interroger<ICallbackServiceAsynchrone>(proxy->GetImplementation()))
    callback->SignalerAbandon(AEchec, AMessage);
}

// ---- Progress factory

TSerialisateurFabriqueProgression::TSerialisateurFabriqueProgression(bool AAutoLiberation)
    : TSerialisateurParametreCallback(AAutoLiberation, InfoServiceInvocable<IFabriqueProgressionAsync>(),
                                      Creer<TConvertisseurFabriqueProgression>(true)) {}

// Serves Deserialiser. The constructor passes a converter explicitly, because a virtual call made
// from the base constructor would reach the base version and give nil.
Ref<IConvertisseurInterfaceAsync> TSerialisateurFabriqueProgression::CreerConvertisseur() {
  return Creer<TConvertisseurFabriqueProgression>(true);
}

Guid TConvertisseurFabriqueProgression::GetGuidInterfaceSynchrone() { return IFabriqueProgression::IID; }

void TConvertisseurFabriqueProgression::ConvertirVersAsync(Ref<IInterface>& AAsync, const Ref<IInterface>& ASynchrone) {
  const Ref<IFabriqueProgression> fabrique = Interroger<IFabriqueProgression>(ASynchrone);
  AAsync = fabrique ? Ref<IInterface>(fabrique->GetFabriqueAsync()) : nullptr;
}

void TConvertisseurFabriqueProgression::ConvertirDepuisAsync(Ref<IInterface>& ASynchrone,
                                                             const Ref<IInterface>& AAsync) {
  const Ref<IFabriqueProgressionAsync> fabrique = Interroger<IFabriqueProgressionAsync>(AAsync);
  ASynchrone = fabrique ? Ref<IInterface>(CreerFabriqueProgression(fabrique)) : nullptr;
}

// ---- Tick count

int64_t TickCountVersValeurEnvoyee(int64_t AValeur, TypeGenreConversionTickCountRel AGenre, int64_t ATickCount,
                                   int64_t AHeureSystemeMs) {
  // With a value of 5000, a tick count of 2000 and a system time of 1000000, the moment lies 3000
  // ms ahead: the absolute genre sends 1003000, the relative one 3000.
  switch (AGenre) {
    case gctTickCountAbsolu: return Soustraire(Ajouter(AValeur, AHeureSystemeMs), ATickCount);
    case gctRelatifAMaintenant: return Soustraire(AValeur, ATickCount);
  }
  return 0;
}

int64_t ValeurRecueVersTickCount(int64_t AValeur, TypeGenreConversionTickCountRel AGenre, int64_t APrecision,
                                 int64_t ATickCount, int64_t AHeureSystemeMs) {
  int64_t v = 0;
  // Suppose 1003000 or 3000 arrives after 100 ms in transit, when the reader's tick count is 800
  // and its system time 1000100. The absolute genre gives 1003000 + 800 - 1000100 = 3700, which
  // allows for the transit but needs both system clocks to agree. The relative genre gives 3000 +
  // 800 = 3800: it needs no common clock, but the transit time is added to the delay.
  switch (AGenre) {
    case gctTickCountAbsolu: v = Soustraire(Ajouter(AValeur, ATickCount), AHeureSystemeMs); break;
    case gctRelatifAMaintenant: v = Ajouter(AValeur, ATickCount); break;
  }
  // A precision of -1 leaves no remainder (and the lowest Int64 divided by it would overflow).
  if (APrecision != 0 && APrecision != -1) {
    // With a precision of 100, 3740 becomes 3790, loses its remainder of 90 and gives 3700, while
    // 3750 becomes 3800 and stays there.
    v = Ajouter(v, APrecision / 2);
    v = Soustraire(v, v % APrecision);
  }
  return v;
}

// The raw base is given 8 bytes, the size of the int64_t that EcrireValeur and LireValeur access
// directly, so the parameter must be a 64-bit integer.
TSerialisateurParametreTickCountRel::TSerialisateurParametreTickCountRel(bool AAutoLiberation,
                                                                         TypeGenreConversionTickCountRel AGenre,
                                                                         int64_t APrecision)
    : TSerialisateurParametreRaw(AAutoLiberation, 8), FGenre(AGenre), FPrecision(APrecision) {}

void TSerialisateurParametreTickCountRel::EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                       TypeClasseFormatSerialisation, bool) {
  // The pass flag is ignored, so unlike a callback a tick count is also written on the output
  // pass. The precision plays no part here; it is applied on reading.
  const int64_t valeur = *static_cast<const int64_t*>(AConteneur.AdresseValeur());
  AFormateur.WriteInt64(TickCountVersValeurEnvoyee(valeur, FGenre, static_cast<int64_t>(LireTickCount()),
                                                   LireHeureSystemeMs()));
}

void TSerialisateurParametreTickCountRel::LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                                     TypeClasseFormatSerialisation, bool) {
  // The value is read before the clocks are, so time spent waiting in the formatter is already
  // counted in them.
  const int64_t recue = AFormateur.ReadInt64();
  *static_cast<int64_t*>(AConteneur.AdresseValeur()) = ValeurRecueVersTickCount(
      recue, FGenre, FPrecision, static_cast<int64_t>(LireTickCount()), LireHeureSystemeMs());
}

bool TSerialisateurParametreTickCountRel::MemeEncodage(TSerialisateurParametre& AAutre) {
  if (!TSerialisateurParametreRaw::MemeEncodage(AAutre)) return false;
  const auto& autre = static_cast<TSerialisateurParametreTickCountRel&>(AAutre);
  // The precision does not change the bytes of a value, yet a difference still makes the encodings
  // unequal, so both ends must declare the same one.
  return autre.FGenre == FGenre && autre.FPrecision == FPrecision;
}

void TSerialisateurParametreTickCountRel::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Serialiser(AFormateur, AFormat);
  // The genre goes through the type-information writer, and Deserialiser must read it with the
  // same TypeInfo, before the precision.
  AFormateur.GetMethodesParametrees()->Write(&FGenre, {}, TypeInfo<TypeGenreConversionTickCountRel>());
  AFormateur.WriteInt64(FPrecision);
}

void TSerialisateurParametreTickCountRel::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::Deserialiser(AFormateur, AFormat);
  AFormateur.GetMethodesParametrees()->Read(&FGenre, {}, TypeInfo<TypeGenreConversionTickCountRel>());
  FPrecision = AFormateur.ReadInt64();
}

void TSerialisateurParametreTickCountRel::EcrireDescription(IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreRaw::EcrireDescription(AFormateur, AFormat);
  ElementTrace(AFormateur, u"Genre", [&] {
    AFormateur.GetMethodesParametrees()->Write(&FGenre, {}, TypeInfo<TypeGenreConversionTickCountRel>());
  });
  ElementTrace(AFormateur, u"Precision", [&] { AFormateur.WriteInt64(FPrecision); });
}

// Declares the three classes that have a serialised form. The converter and the subscriber are
// created locally and have none.
void DeclarerSerialisateursParametresInterlocuteur() {
  DeclarerClasseSerialisable<TSerialisateurParametreCallback>();
  DeclarerClasseSerialisable<TSerialisateurParametreTickCountRel>();
  DeclarerClasseSerialisable<TSerialisateurFabriqueProgression>();
}

}  // namespace orv
