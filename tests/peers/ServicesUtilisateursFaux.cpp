#include "tests/peers/ServicesUtilisateursFaux.h"

#include <cstdio>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "tests/peers/ServicesUtilisateursEnregistres.h"

namespace orv {
namespace {

// The users table as a result names it: by the console's data set, each user number standing for
// the user's Ident (this peer holds no base; the console's copy translates the Idents back).
class TTableUtilisateursFaux : public TObjetInterfacable, public IXiClientServeur, public IPersistanceXi {
  ORV_CLASSE(TTableUtilisateursFaux, TObjetInterfacable, IXiClientServeur, IPersistanceXi)
public:
  TTableUtilisateursFaux() : TObjetInterfacable(true) {}
  Ref<IPersistanceXi> GetDelegueModifications() override { return Ref<IPersistanceXi>(this); }
  void SetDelegueModifications(Ref<IPersistanceXi>) override {}
  bool ArticleExiste(uint32_t ANumero) override { return ANumero != 0; }
  uint32_t IdentDeNumero(uint32_t ANumero) override { return ANumero; }
  uint32_t IdentDeNumeroOuErreur(uint32_t ANumero) override { return ANumero; }
  uint32_t NumeroDIdent(uint32_t AIdent) override { return AIdent; }
  uint32_t NumeroDIdentOuErreur(uint32_t AIdent) override { return AIdent; }
  uint32_t Creer(void*) override { return 0; }
  void Modifier(uint32_t, const void*) override {}
  void Supprimer(const std::vector<uint32_t>&) override {}
  String GetNom() override { return u"Utilisateur"; }
};

class TServicesUtilisateursFaux : public TServiceInvocable, public TServicesUtilisateursEnregistres {
  ORV_CLASSE(TServicesUtilisateursFaux, TServiceInvocable, IServiceUtilisateur, IServiceFamilleBU,
             IServiceSousFamilleBU, IServiceRelationFamilleBU, IServiceIdSourceIdentifiant)
public:
  TServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                            std::set<std::string> ARefuses, std::set<uint32_t> AUtilisateursRefuses)
      : TServiceInvocable(true, AListe),
        FPrefixe(APrefixe),
        FRefuses(std::move(ARefuses)),
        FUtilisateursRefuses(std::move(AUtilisateursRefuses)) {}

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
      std::printf("%s %s %s\n", FPrefixe.c_str(), AMethode.c_str(), AArguments().c_str());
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

  bool UtilisateurRefuse(uint32_t ANumero) override { return FUtilisateursRefuses.contains(ANumero); }
  // The refused users named as failures, the others as successes.
  Ref<IResultat> ResultatTableau(std::span<const uint32_t> ANumeros) override {
    std::vector<uint32_t> succes;
    const Ref<TResultatOperationTableau> resultat = orv::Creer<TResultatOperationTableau>(true);
    resultat->SetTable(FTable.get());
    bool refus = false;
    for (const uint32_t numero : ANumeros) {
      if (UtilisateurRefuse(numero)) {
        resultat->AjouterEchec(numero);
        refus = true;
      } else {
        succes.push_back(numero);
      }
    }
    if (!refus) return {};
    resultat->AjouterSucces(succes);
    return Ref<IResultat>(static_cast<IResultatOperationTableau*>(resultat.get()));
  }

private:
  std::string FPrefixe;
  std::set<std::string> FRefuses;
  std::set<uint32_t> FUtilisateursRefuses;
  Ref<TTableUtilisateursFaux> FTable = orv::Creer<TTableUtilisateursFaux>();
};

}  // namespace

void PublierServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                     std::set<std::string> ARefuses, std::set<uint32_t> AUtilisateursRefuses) {
  Creer<TServicesUtilisateursFaux>(AListe, APrefixe, std::move(ARefuses), std::move(AUtilisateursRefuses));
}

}  // namespace orv
