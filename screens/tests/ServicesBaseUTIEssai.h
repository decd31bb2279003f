// The users-base services of the users screens' tests, answered in-process: each call is recorded as
// a line "<Method> <arguments>", a method listed in Refuser raises as the server refuses (a name
// already taken), the others are applied to the base (users, families, sub-families, relations). The services
// of a base are published on an interlocutor of their own, which the base takes as its provider.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/ServicesBaseUTIAppliques.h"

namespace orv::test {

class TServicesBaseUTIEcrans : public TObjetInterfacable, public TServicesBaseUTIAppliques {
  ORV_CLASSE(TServicesBaseUTIEcrans, TObjetInterfacable, IServiceUtilisateur, IServiceFamilleBU, IServiceSousFamilleBU,
             IServiceRelationFamilleBU, IServiceIdSourceIdentifiant)
public:
  explicit TServicesBaseUTIEcrans(TBaseXiUTI& ABase) : TObjetInterfacable(true), TServicesBaseUTIAppliques(ABase) {}
  std::vector<std::string> Appels;
  std::set<std::string> Refuser;

protected:
  void Appel(const std::string& AMethode, const std::function<std::string()>& AArguments) override {
    Appels.push_back(AMethode + " " + AArguments());
    if (Refuser.contains(AMethode)) throw EOperationImpossibleCS(u"refusé par le serveur");
  }
  std::string TexteMotDePasse(const TypeMotDePasseOffusque&) override { return {}; }
  std::string TexteEmail(const TypeChaineChiffreeSensible&) override { return {}; }
  uint32_t CreerUtilisateur(const String&, const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
                            TypeFonctionsUtilisateur AFonctions) override {
    TypeUtilisateur u;
    FBase.GetTable<TXiUtilisateur>()->ArticleVide(&u);
    u.Ident = ++FNumero;
    u.Nom = ANom;
    u.Prenom = APrenom;
    u.FonctionsUtilisateur = AFonctions;
    u.SecretAuthentification.AffecterLogin(ALogin);
    return FBase.GetTable<TXiUtilisateur>()->AjouterArticle(&u);
  }
  void ChangerUtilisateur(uint32_t ANumero, String TypeUtilisateur::*AChamp, const String& AValeur) override {
    ChangerUtilisateurPar(ANumero, [&](TypeUtilisateur& AUtilisateur) { AUtilisateur.*AChamp = AValeur; });
  }
  void ChangerUtilisateurPar(uint32_t ANumero, const std::function<void(TypeUtilisateur&)>& AChanger) override {
    TypeUtilisateur u;
    if (!FBase.GetTable<TXiUtilisateur>()->LireUtilisateur(ANumero, u)) return;
    AChanger(u);
    FBase.GetTable<TXiUtilisateur>()->ModifierArticle(ANumero, &u);
  }
  void PoserIdentifiant(uint32_t ANumero, TypeSrcIdentifiant ASource, const String& AValeur) override {
    TypeIdSourceIdentifiant identifiant;
    identifiant.Ident = ++FNumero;
    identifiant.NumeroUtilisateur = ANumero;
    identifiant.SourceIdentifiant = ASource;
    identifiant.Identifiant = TypeLoginOffusque::Create(AValeur);
    FBase.GetTable<TXiIdSourceIdentifiant>()->AjouterArticle(&identifiant);
  }
  void SupprimerIdentifiant(uint32_t ANumero) override {
    FBase.GetTable<TXiIdSourceIdentifiant>()->SupprimerArticle(ANumero);
  }
};

// Routes the base's calls of one service to its implementation, in-process.
class TProxyServiceEcrans : public TProxyServiceInvocable {
  ORV_CLASSE(TProxyServiceEcrans, TProxyServiceInvocable)
public:
  TProxyServiceEcrans(const Guid& AGuid, const Ref<IInterface>& AImplementation)
      : TProxyServiceInvocable(true, AGuid, kTypeClientTous, false) {
    SetImplementation(AImplementation);
  }
  bool SansParametreSortant() override { return false; }
  void ExecuterRequete(TBytes&, int32_t, const Ref<IContexteSerialisation>&, const TBytes&, uint32_t,
                       IJournalInvocationsServices*) override {}
};

// The services given, each under its interface, published for ABase while this lives.
class TPublicationServicesEcrans {
public:
  TPublicationServicesEcrans(TBaseXi& ABase, std::initializer_list<std::pair<Guid, IInterface*>> AServices) {
    for (const auto& [guid, service] : AServices)
      FInterlocuteur->GetListeProxies()->AjouterProxy(Creer<TProxyServiceEcrans>(guid, Ref<IInterface>(service)));
    TSetupBaseXi::SetFournisseurServices(&ABase, Ref<IInterlocuteur>(FInterlocuteur.get()), nullptr);
  }
  ~TPublicationServicesEcrans() {
    FInterlocuteur->GetListeProxies()->Vider();
    FInterlocuteur->Fermer();
  }
  TPublicationServicesEcrans(const TPublicationServicesEcrans&) = delete;
  TPublicationServicesEcrans& operator=(const TPublicationServicesEcrans&) = delete;

private:
  Ref<TInterlocuteur> FInterlocuteur = Creer<TInterlocuteur>(true, 0x2000u, nullptr, nullptr, false);
};

}  // namespace orv::test
