// Fuzz target of the messages an interlocutor receives from a channel: the kind word, the source
// (known through the channel or not), the target, the exchange and the payload come from the peer;
// a request may also carry a well-formed envelope around the peer's parameters for the fuzzed
// service. Whatever comes, Transmettre fails with an exception or returns; the interlocutor stays
// active with its own route, and everything it hands back to the channel is a message that reads
// back whole.
#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "fuzz/Commun.h"
#include "fuzz/ServiceFuzz.h"

namespace orv::fuzz {
namespace {

constexpr Guid kDistantFuzz = Guid::Litteral("{4B7E9C21-0D3A-4F65-8A19-2C6E5B8D7F30}");

// Records the messages handed to the channel and checks that each reads back.
class TCanalFuzz : public TObjetInterfacable, public IIntermediaireCommunication {
  ORV_CLASSE(TCanalFuzz, TObjetInterfacable, IIntermediaire, IIntermediaireCommunication)
public:
  explicit TCanalFuzz(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  Ref<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(const Ref<IIntermediaire>&, const Guid&, const Guid&, int32_t, uint32_t AAutorisations,
                   const TBytes& ADonnees) override {
    try {
      Relire(AAutorisations, ADonnees);
    } catch (const std::exception&) {
      ORV_FUZZ_VERIFIER(!"a message handed to the channel does not read back");
    }
  }
  void DefinirCleChiffrement(const TBytes&) override {}
  void FermerCanal() override {}

private:
  static void Relire(uint32_t AAutorisations, const TBytes& ADonnees) {
    switch (GenreMessage(AAutorisations)) {
      case gmiDeclaration:
      case gmiRetrait: LireDeclaration(ADonnees); break;
      case gmiRequete: LireRequete(ADonnees); break;
      case gmiReponse: LireReponse(ADonnees); break;
      case gmiCleCanal: LireCleCanal(ADonnees); break;
      case gmiFermetureCanal: LireFermetureCanal(ADonnees); break;
      case gmiSondeRoute: ORV_FUZZ_VERIFIER(ADonnees.empty()); break;
    }
  }
};

struct TRoutageFuzz {
  TRoutageFuzz() {
    Interlocuteur = Creer<TInterlocuteur>(true, 1u, nullptr, nullptr, false);
    Ref<TProxyGeneriqueServiceInvocable> proxy =
        Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceFuzz>(), 0xFFFFFFFFu, false);
    proxy->SetImplementation(Ref<IInterface>(Creer<TServiceFuzz>(true)->CommeIInterface()));
    Interlocuteur->GetListeProxies()->AjouterProxy(proxy);
  }
  Ref<TInterlocuteur> Interlocuteur;
  std::unique_ptr<TCanalFuzz> Canal = CreerPossede<TCanalFuzz>(false);
};

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  static TRoutageFuzz* routage = [] {
    DeclarerClassesComm();
    return new TRoutageFuzz();
  }();
  if (ATaille < 4) return 0;
  static constexpr uint32_t kGenres[] = {0x1,      0x2,    0x4000,    0x4,         0x8,       0x200000,
                                         0x400000, 0x14,   0x100004,  0x80004,     0x48,      0x1024,
                                         0x0,      0x2004, 0x1000008, 0x400 | 0x4, 0x40000004};
  const uint32_t autorisations = kGenres[AOctets[0] % std::size(kGenres)] | (AOctets[1] & 0x20u);
  TInterlocuteur& interlocuteur = *routage->Interlocuteur;
  // The source is known through the channel, or not; the target is this interlocutor, the
  // distant one, or unknown.
  const Guid source = (AOctets[1] & 1) ? kDistantFuzz : Guid::Litteral("{00000000-0000-0000-0000-000000000001}");
  const Guid cibles[] = {interlocuteur.GetId(), kDistantFuzz, Guid::Litteral("{00000000-0000-0000-0000-000000000002}")};
  const Guid cible = cibles[(AOctets[1] >> 1) % 3];
  const int32_t echange = static_cast<int8_t>(AOctets[2]);
  TBytes donnees = Octets(AOctets + 4, ATaille - 4);
  // A well-formed request envelope around the peer's parameters.
  if ((AOctets[1] & 0x80) && (autorisations & kAutRequete))
    donnees = EcrireRequete({IServiceFuzz::IID, static_cast<int8_t>(AOctets[3]), donnees, {}});

  const Ref<IIntermediaire> canal(routage->Canal.get());
  interlocuteur.AjouterInterlocuteursConnectes({{kDistantFuzz, nullptr, Guid(), {}, false}}, canal, false);
  try {
    interlocuteur.Transmettre(canal, source, cible, echange, autorisations, donnees);
  } catch (const std::exception&) {
  }
  ORV_FUZZ_VERIFIER(interlocuteur.EstActif());
  ORV_FUZZ_VERIFIER(interlocuteur.Table().contains(interlocuteur.GetId()));
  // What a declaration taught goes with the channel: the next input starts from the same table.
  interlocuteur.RetirerInterlocuteursConnectes(interlocuteur.GetInterlocuteursConnectes(nullptr, false), canal);
  ORV_FUZZ_VERIFIER(interlocuteur.Table().size() == 1 && interlocuteur.GetInterlocuteursRelies().empty());
  return 0;
}
