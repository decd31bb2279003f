// The users-base services of the users screens' tests, answered in-process: each call is recorded as
// a line "<Method> <arguments>", a method listed in Refuser raises as the server refuses (a name
// already taken), the others are applied to the base (users, families, sub-families). The services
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
#include "tests/peers/ServicesUtilisateursEnregistres.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv::test {

class TServicesBaseUTIEcrans : public TObjetInterfacable, public TServicesUtilisateursEnregistres {
  ORV_CLASSE(TServicesBaseUTIEcrans, TObjetInterfacable, IServiceUtilisateur, IServiceFamilleBU, IServiceSousFamilleBU,
             IServiceRelationFamilleBU)
public:
  explicit TServicesBaseUTIEcrans(TBaseXiUTI& ABase) : TObjetInterfacable(true), FBase(ABase) {}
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
    TypeUtilisateur u;
    if (!FBase.GetTable<TXiUtilisateur>()->LireUtilisateur(ANumero, u)) return;
    u.*AChamp = AValeur;
    FBase.GetTable<TXiUtilisateur>()->ModifierArticle(ANumero, &u);
  }
  uint32_t CreerFamille(const String& ANom, TypeGenresFamillesBU AGenres) override {
    TypeFamilleBU famille;
    famille.Ident = ++FNumero;
    famille.GUID = CreateGUID();
    famille.Nom = ANom;
    famille.GenresFamilles = AGenres;
    return FBase.GetTable<TXiFamilleBU>()->AjouterArticle(&famille);
  }
  uint32_t CreerSousFamille(const String& ANom, uint32_t AFamille) override {
    TypeSousFamilleBU rubrique;
    rubrique.Ident = ++FNumero;
    rubrique.GUID = CreateGUID();
    rubrique.Nom = ANom;
    rubrique.NumeroFamille = AFamille;
    return FBase.GetTable<TXiSousFamilleBU>()->AjouterArticle(&rubrique);
  }
  void RenommerFamille(uint32_t ANumero, const String& ANom) override {
    TypeFamilleBU famille;
    if (!FBase.GetTable<TXiFamilleBU>()->LireFamille(ANumero, famille)) return;
    famille.Nom = ANom;
    FBase.GetTable<TXiFamilleBU>()->ModifierArticle(ANumero, &famille);
  }
  void SupprimerSousFamille(uint32_t ANumero) override {
    FBase.GetTable<TXiSousFamilleBU>()->SupprimerArticle(ANumero);
  }

private:
  TBaseXiUTI& FBase;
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
