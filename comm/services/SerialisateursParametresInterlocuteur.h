// The parameter serialisers of remote calls that need the interlocutor carrying the call, found in
// the formatter's serialisation context under "Interlocuteur":
// - a callback: an interface the caller hands to the remote method, which calls it back. Only a
//   callback id travels (a Cardinal, 0 for nil). The passing side registers a subscriber under
//   that id in its pending-responses manager, and the calls coming back under the id run on the
//   local object; the receiving side gets a proxy whose invoker sends the calls back, and ends
//   the callback when it lets the proxy go.
// - a progress factory: a callback whose local form (IFabriqueProgression) differs from the form
//   that travels (IFabriqueProgressionAsync), a converter passing from one to the other.
// - a tick count: a moment of this process's monotonic clock, sent as a UTC time or as a delay
//   from now, and turned back into the reader's own tick count.
// The value of a callback parameter is never written on the output pass of an in-out parameter.
#pragma once

#include <cstdint>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"

namespace orv {

// The name under which a formatter's context holds the interlocutor of the call.
inline constexpr StringView kNomContexteInterlocuteur = u"Interlocuteur";

// Passes between the local form of a callback interface and the form that travels.
class IConvertisseurInterfaceAsync : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5208B61E-752C-482D-B076-9B4F477DE66B}");
  // The local form's GUID.
  virtual Guid GetGuidInterfaceSynchrone() = 0;
  // Nil when ASynchrone is nil or lacks the local form.
  virtual void ConvertirVersAsync(Ref<IInterface>& AAsync, const Ref<IInterface>& ASynchrone) = 0;
  virtual void ConvertirDepuisAsync(Ref<IInterface>& ASynchrone, const Ref<IInterface>& AAsync) = 0;
};

// The interlocutor of the formatter's context; raises the context's "Élément introuvable" when
// the context lacks it, and when the formatter has no context.
Ref<IInterlocuteur> InterlocuteurDuContexte(IFormatter& AFormateur);

// Built auto-free.
class TSerialisateurParametreCallback : public TSerialisateurParametreInterface {
  ORV_CLASSE(TSerialisateurParametreCallback, TSerialisateurParametreInterface)
public:
  // The streaming constructor: no description until one is read.
  explicit TSerialisateurParametreCallback(bool AAutoLiberation = true);
  // AInfo: this program's description of the callback interface (the form that travels). The
  // values are of that interface, or, with a converter, of its local form.
  TSerialisateurParametreCallback(bool AAutoLiberation, const Ref<IInfoServiceInvocable>& AInfo,
                                  const Ref<IConvertisseurInterfaceAsync>& AConvertisseur = nullptr);

  // Nothing on the output pass (AEnPlace); otherwise the callback id, after registering the
  // callback with the interlocutor's pending-responses manager.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  // Nothing on the output pass; otherwise the id read, and for an id other than 0 a proxy of the
  // callback whose invoker sends the calls back to the caller of the request being served.
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  // Also the same callback service.
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;

  // The base form, then the description.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The base elements, then "InfoService".
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  const Ref<IInfoServiceInvocable>& InfoCallback() const { return FInfoCallback; }

protected:
  // The converter of this kind of callback: nil for plain callbacks.
  virtual Ref<IConvertisseurInterfaceAsync> CreerConvertisseur() { return nullptr; }

private:
  // The description values are handled with: raises when there is none.
  IInfoServiceInvocable& DescriptionValeurs();
  Ref<IFabriqueInvocateursInterlocuteurs> Fabrique(const Ref<IInterlocuteur>& AInterlocuteur);

  Ref<IInfoServiceInvocable> FInfoCallback;
  Ref<IFabriqueInvocateursInterlocuteurs> FFabrique;
  Ref<IConvertisseurInterfaceAsync> FConvertisseur;
};

// The passing side of one callback: the calls that come back under its id run on the local
// object through a serving proxy; the end of the callback tells the local object, when it wants
// to know (ICallbackServiceAsynchrone), and lets it go. Built auto-free.
class TAbonneReponseCallback : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
  ORV_CLASSE(TAbonneReponseCallback, TObjetInterfacable, IAbonneReponseServiceInvocable)
public:
  TAbonneReponseCallback(bool AAutoLiberation, Ref<IProxyServiceInvocable> AProxy)
      : TObjetInterfacable(AAutoLiberation), FProxy(std::move(AProxy)) {}

  // Runs method AIndice locally; nothing is sent back. The end mark (a negative index) runs
  // nothing: Terminer follows it.
  void SurReponse(int32_t AIndice, const Ref<IInterface>& AContexte, const TBytes& ADonnees,
                  uint32_t AAutorisations) override;
  void SurException(std::unique_ptr<Exception>) override {}
  // Once: later calls find the proxy gone.
  void Terminer(bool AEchec, const String& AMessage) override;

private:
  Ref<IProxyServiceInvocable> FProxy;
};

// A progress factory passed to a remote method. Built auto-free.
class TSerialisateurFabriqueProgression : public TSerialisateurParametreCallback {
  ORV_CLASSE(TSerialisateurFabriqueProgression, TSerialisateurParametreCallback)
public:
  // Over IFabriqueProgressionAsync, values of IFabriqueProgression.
  explicit TSerialisateurFabriqueProgression(bool AAutoLiberation = true);

protected:
  Ref<IConvertisseurInterfaceAsync> CreerConvertisseur() override;
};

// IFabriqueProgression here, IFabriqueProgressionAsync on the wire. Built auto-free.
class TConvertisseurFabriqueProgression : public TObjetInterfacable, public IConvertisseurInterfaceAsync {
  ORV_CLASSE(TConvertisseurFabriqueProgression, TObjetInterfacable, IConvertisseurInterfaceAsync)
public:
  explicit TConvertisseurFabriqueProgression(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}

  Guid GetGuidInterfaceSynchrone() override;
  // The local factory's asynchronous form.
  void ConvertirVersAsync(Ref<IInterface>& AAsync, const Ref<IInterface>& ASynchrone) override;
  // A new local factory over the received one.
  void ConvertirDepuisAsync(Ref<IInterface>& ASynchrone, const Ref<IInterface>& AAsync) override;
};

ORV_ENUMERATION(TypeGenreConversionTickCountRel, uint8_t, gctTickCountAbsolu, gctRelatifAMaintenant);

// What travels for the tick count AValeur, given the clocks read now: the UTC time (ms since
// 1601) at which it falls, or the delay from now; 0 for another genre. Wrapping arithmetic.
int64_t TickCountVersValeurEnvoyee(int64_t AValeur, TypeGenreConversionTickCountRel AGenre, int64_t ATickCount,
                                   int64_t AHeureSystemeMs);
// The reader's tick count for a received value, rounded to the nearest multiple of APrecision
// (0: none) by adding half of it and taking away the remainder, divisions truncated.
int64_t ValeurRecueVersTickCount(int64_t AValeur, TypeGenreConversionTickCountRel AGenre, int64_t APrecision,
                                 int64_t ATickCount, int64_t AHeureSystemeMs);

// A tick count (8 bytes) passed to or returned by a remote method. Built auto-free.
class TSerialisateurParametreTickCountRel : public TSerialisateurParametreRaw {
  ORV_CLASSE(TSerialisateurParametreTickCountRel, TSerialisateurParametreRaw)
public:
  explicit TSerialisateurParametreTickCountRel(bool AAutoLiberation = true,
                                               TypeGenreConversionTickCountRel AGenre = gctTickCountAbsolu,
                                               int64_t APrecision = 0);

  // The converted value as an Int64, with LireTickCount and LireHeureSystemeMs.
  void EcrireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                    bool AEnPlace) override;
  void LireValeur(TConteneurParametre& AConteneur, IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat,
                  bool AEnPlace) override;
  // Also the same genre and precision.
  bool MemeEncodage(TSerialisateurParametre& AAutre) override;

  // The base form, the genre, the precision.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The base elements, then "Genre" and "Precision".
  void EcrireDescription(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeGenreConversionTickCountRel Genre() const { return FGenre; }
  int64_t Precision() const { return FPrecision; }

private:
  TypeGenreConversionTickCountRel FGenre;
  int64_t FPrecision;
};

// Enters the classes of this unit in the meta-information registry.
void DeclarerSerialisateursParametresInterlocuteur();

}  // namespace orv
