#include "tests/peers/ServicesUtilisateursFaux.h"

#include <cstdio>
#include <string>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "tests/peers/ServicesUtilisateursEnregistres.h"

namespace orv {
namespace {

constexpr size_t kLongueurMaxArguments = 4096;

class TServicesUtilisateursFaux : public TServiceInvocable, public TServicesUtilisateursEnregistres {
  ORV_CLASSE(TServicesUtilisateursFaux, TServiceInvocable, IServiceUtilisateur, IServiceFamilleBU,
             IServiceSousFamilleBU, IServiceRelationFamilleBU, IServiceIdSourceIdentifiant)
public:
  TServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                            std::set<std::string> ARefuses)
      : TServiceInvocable(true, AListe), FPrefixe(APrefixe), FRefuses(std::move(ARefuses)) {}

protected:
  void DeclarerProxies() override {
    for (const Ref<IInfoServiceInvocable>& info :
         {InfoServiceInvocable<IServiceUtilisateur>(), InfoServiceInvocable<IServiceFamilleBU>(),
          InfoServiceInvocable<IServiceSousFamilleBU>(), InfoServiceInvocable<IServiceRelationFamilleBU>(),
          InfoServiceInvocable<IServiceIdSourceIdentifiant>()})
      RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(true, info, kTypeClientTous, false));
  }
  void Appel(const std::string& AMethode, const std::function<std::string()>& AArguments) override {
    if (!FPrefixe.empty()) {
      // The line is cut past a bound: a test reads these lines only when it looks at the calls, and
      // a value of a megabyte would fill the pipe and stop this peer before its answer.
      std::string arguments = AArguments();
      if (arguments.size() > kLongueurMaxArguments)
        arguments = arguments.substr(0, kLongueurMaxArguments) + "...(" + std::to_string(arguments.size()) + ")";
      std::printf("%s %s %s\n", FPrefixe.c_str(), AMethode.c_str(), arguments.c_str());
      std::fflush(stdout);
    }
    if (FRefuses.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }
  // A password as its length only; the address travels enciphered with the base's cipher, which
  // this peer does not hold.
  std::string TexteMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) override {
    return std::to_string(AMotDePasse.ValeurEnClair().size());
  }
  std::string TexteEmail(const TypeChaineChiffreeSensible& AEmail) override {
    return std::to_string(AEmail.FValeurChiffree.size());
  }

private:
  std::string FPrefixe;
  std::set<std::string> FRefuses;
};

}  // namespace

void PublierServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                     std::set<std::string> ARefuses) {
  Creer<TServicesUtilisateursFaux>(AListe, APrefixe, std::move(ARefuses));
}

}  // namespace orv
