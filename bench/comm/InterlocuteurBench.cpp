// One remote call end to end inside the process: Compter(S = "ab", var N = 5) returning True with
// N = 7, made through a generated proxy, a service invoker, two directly linked interlocutors (the
// caller's routes the request to the callee, which executes it on its proxy list and routes the
// response back to the pending exchange) and the serving dispatcher. The anchor is the same call
// made as a plain virtual call, with the binary-formatter writes and reads of its arguments and
// results that the bodies need. "ratio_direct" is our time over the anchor's; target: 25 or less.
#include <benchmark/benchmark.h>

#include "bench/foundation/Ancre.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(IServiceBancInterlocuteur, IInterface, "{8D41C2E7-6A09-4F3B-B5D8-2E7C90A1F463}",
                        (bool, Compter, (const, String, S), (var, int32_t, N)));

namespace {

constexpr int kAppels = 1000;

class TServiceBancInterlocuteur : public TServiceInvocable, public IServiceBancInterlocuteur {
  ORV_CLASSE(TServiceBancInterlocuteur, TServiceInvocable, IServiceBancInterlocuteur)
public:
  using TServiceInvocable::TServiceInvocable;
  bool Compter(const String& AS, int32_t& AN) override {
    AN = 7;
    return AS == u"ab";
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceBancInterlocuteur>(),
                                                         0xFFFFFFFFu, false));
  }
};

// The response arrives during the call: the wait has nothing to wait for.
class TAttenteBanc : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteBanc, TObjetInterfacable, IReveilThread, IAttente)
public:
  TAttenteBanc() : TObjetInterfacable(true) {}
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t) override {
    if (!ACondition->EstAtteinte(false, true)) throw Exception(u"réponse absente");
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
};

// The plain implementation the anchor calls.
class IServiceDirectBanc {
public:
  virtual ~IServiceDirectBanc() = default;
  virtual bool Compter(const String& AS, int32_t& AN) = 0;
};
class TServiceDirectBanc : public IServiceDirectBanc {
public:
  bool Compter(const String& AS, int32_t& AN) override {
    AN = 7;
    return AS == u"ab";
  }
};

struct TFluxBanc {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
};

int32_t Direct(IServiceDirectBanc& AService) {
  int32_t total = 0;
  for (int i = 0; i < kAppels; ++i) {
    TFluxBanc requete;
    requete.f.WriteString(u"ab");
    requete.f.WriteLongInt(5);
    requete.flux.SetPosition(0);
    const String s = requete.f.ReadString();
    int32_t n = requete.f.ReadLongInt();
    const bool resultat = AService.Compter(s, n);
    TFluxBanc reponse;
    reponse.f.WriteLongInt(n);
    reponse.f.WriteBoolean(resultat);
    reponse.flux.SetPosition(0);
    total += reponse.f.ReadLongInt() + (reponse.f.ReadBoolean() ? 1 : 0);
  }
  return total;
}

void BM_AppelEntreInterlocuteursRelies(benchmark::State& AState) {
  static const bool declarees = [] {
    DeclarerClassesFondation();
    DeclarerClassesComm();
    DeclarerInterfaceInvocable<IServiceBancInterlocuteur>();
    return true;
  }();
  (void)declarees;
  Ref<TInterlocuteur> appele = Creer<TInterlocuteur>(true, 1u, nullptr, nullptr, false);
  Ref<TInterlocuteur> appelant = Creer<TInterlocuteur>(true, 2u, nullptr, nullptr, false);
  Creer<TServiceBancInterlocuteur>(true, *appele->GetListeProxies());
  RelierInterlocuteurs(appele->Moi(), appelant->Moi());
  Ref<TProxyGeneriqueServiceInvocable> proxy = Creer<TProxyGeneriqueServiceInvocable>(
      true, InfoServiceInvocable<IServiceBancInterlocuteur>(), 0xFFFFFFFFu, false);
  proxy->SetInvocateur(Creer<TInvocateurServiceInterlocuteur>(true, appelant->Moi(), 0xFFFFFFFFu, appele->GetId(),
                                                              Ref<IAttente>(Creer<TAttenteBanc>().get()), nullptr));
  const Ref<IServiceBancInterlocuteur> distant = Interroger<IServiceBancInterlocuteur>(proxy);
  TServiceDirectBanc direct;

  auto nous = [&] {
    int32_t total = 0;
    const double t = bench::Chronometrer([&] {
      for (int i = 0; i < kAppels; ++i) {
        int32_t n = 5;
        total += distant->Compter(u"ab", n) ? n + 1 : n;
      }
    });
    benchmark::DoNotOptimize(total);
    return t;
  };
  auto ancre = [&] {
    int32_t total = 0;
    const double t = bench::Chronometrer([&] { total = Direct(direct); });
    benchmark::DoNotOptimize(total);
    return t;
  };
  int32_t n = 5;
  if (!distant->Compter(u"ab", n) || n != 7 || Direct(direct) != 8 * kAppels) {
    AState.SkipWithError("résultats différents");
  } else {
    bench::MesurerContreAncres(AState, nous, {{"direct", ancre}});
  }
  appelant->Fermer();
  appele->Fermer();
}

BENCHMARK(BM_AppelEntreInterlocuteursRelies)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
