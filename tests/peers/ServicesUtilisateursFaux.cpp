#include "tests/peers/ServicesUtilisateursFaux.h"

#include <cstdio>
#include <string>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "tests/peers/BaseUtilisateursFaux.h"
#include "tests/peers/ServicesUtilisateursEnregistres.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv {
namespace {

constexpr size_t kLongueurMaxArguments = 4096;

class TServicesUtilisateursFaux : public TServiceInvocable, public TServicesUtilisateursEnregistres {
  ORV_CLASSE(TServicesUtilisateursFaux, TServiceInvocable, IServiceUtilisateur, IServiceFamilleBU,
             IServiceSousFamilleBU, IServiceRelationFamilleBU, IServiceIdSourceIdentifiant)
public:
  TServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                            std::set<std::string> ARefuses, TBaseUtilisateursFaux* ABase)
      : TServiceInvocable(true, AListe), FPrefixe(APrefixe), FRefuses(std::move(ARefuses)), FBase(ABase) {}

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

  // With a base, the changes are applied to it (and so sent to the consoles); without, only numbered.
  uint32_t CreerUtilisateur(const String& ACivilite, const String& ANom, const String& APrenom,
                            const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions) override {
    if (!FBase) return TServicesUtilisateursEnregistres::CreerUtilisateur(ACivilite, ANom, APrenom, ALogin, AFonctions);
    TXiUtilisateur& utilisateurs = *Base().GetTable<TXiUtilisateur>();
    for (const uint32_t numero : utilisateurs.GetNumeros()) {
      TypeUtilisateur autre;
      if (utilisateurs.LireUtilisateur(numero, autre) && autre.Nom == ANom && autre.Prenom == APrenom)
        throw EOperationImpossibleCS(u"Il existe déjà un utilisateur avec ce nom et ce prénom.");
    }
    TypeUtilisateur utilisateur;
    utilisateurs.ArticleVide(&utilisateur);
    utilisateur.Civilite = ACivilite;
    utilisateur.Nom = ANom;
    utilisateur.Prenom = APrenom;
    utilisateur.FonctionsUtilisateur = AFonctions;
    utilisateur.SecretAuthentification.AffecterLogin(ALogin);
    return FBase->Creer(utilisateurs, &utilisateur);
  }
  void ChangerUtilisateur(uint32_t ANumero, String TypeUtilisateur::*AChamp, const String& AValeur) override {
    ChangerUtilisateurPar(ANumero, [&](TypeUtilisateur& AUtilisateur) { AUtilisateur.*AChamp = AValeur; });
  }
  void ChangerUtilisateurPar(uint32_t ANumero, const std::function<void(TypeUtilisateur&)>& AChanger) override {
    if (!FBase) return;
    TXiUtilisateur& utilisateurs = *Base().GetTable<TXiUtilisateur>();
    TypeUtilisateur utilisateur;
    if (!utilisateurs.LireUtilisateur(ANumero, utilisateur))
      throw EOperationImpossibleCS(u"Cet utilisateur n'existe plus.");
    AChanger(utilisateur);
    FBase->Modifier(utilisateurs, ANumero, &utilisateur);
  }
  uint32_t CreerFamille(const String& ANom, TypeGenresFamillesBU AGenres) override {
    if (!FBase) return TServicesUtilisateursEnregistres::CreerFamille(ANom, AGenres);
    TypeFamilleBU famille;
    famille.GUID = CreateGUID();
    famille.Nom = ANom;
    famille.GenresFamilles = AGenres;
    return FBase->Creer(*Base().GetTable<TXiFamilleBU>(), &famille);
  }
  uint32_t CreerSousFamille(const String& ANom, uint32_t AFamille) override {
    if (!FBase) return TServicesUtilisateursEnregistres::CreerSousFamille(ANom, AFamille);
    TypeSousFamilleBU rubrique;
    rubrique.GUID = CreateGUID();
    rubrique.Nom = ANom;
    rubrique.NumeroFamille = AFamille;
    return FBase->Creer(*Base().GetTable<TXiSousFamilleBU>(), &rubrique);
  }
  uint32_t CreerRelation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille) override {
    if (!FBase) return TServicesUtilisateursEnregistres::CreerRelation(AGenre, AElement, ASousFamille);
    TypeSousFamilleBU rubrique;
    Base().GetTable<TXiSousFamilleBU>()->LireSousFamille(ASousFamille, rubrique);
    TypeRelationFamilleBU relation;
    relation.GenreElement = AGenre;
    relation.NumeroElement = AElement;
    relation.NumeroFamille = rubrique.NumeroFamille;
    relation.NumeroSousFamille = ASousFamille;
    return FBase->Creer(*Base().GetTable<TXiRelationFamilleBU>(), &relation);
  }
  void SupprimerRelation(uint32_t ANumero) override {
    if (FBase) FBase->Supprimer(*Base().GetTable<TXiRelationFamilleBU>(), {ANumero});
  }
  void RenommerFamille(uint32_t ANumero, const String& ANom) override {
    if (!FBase) return;
    TypeFamilleBU famille;
    if (!Base().GetTable<TXiFamilleBU>()->LireFamille(ANumero, famille)) return;
    famille.Nom = ANom;
    FBase->Modifier(*Base().GetTable<TXiFamilleBU>(), ANumero, &famille);
  }
  void SupprimerFamille(uint32_t ANumero) override {
    if (FBase) FBase->Supprimer(*Base().GetTable<TXiFamilleBU>(), {ANumero});
  }
  void RenommerSousFamille(uint32_t ANumero, const String& ANom) override {
    if (!FBase) return;
    TypeSousFamilleBU rubrique;
    if (!Base().GetTable<TXiSousFamilleBU>()->LireSousFamille(ANumero, rubrique)) return;
    rubrique.Nom = ANom;
    FBase->Modifier(*Base().GetTable<TXiSousFamilleBU>(), ANumero, &rubrique);
  }
  void SupprimerSousFamille(uint32_t ANumero) override {
    if (FBase) FBase->Supprimer(*Base().GetTable<TXiSousFamilleBU>(), {ANumero});
  }

private:
  TBaseXiUTI& Base() const { return FBase->Base(); }

  std::string FPrefixe;
  std::set<std::string> FRefuses;
  TBaseUtilisateursFaux* FBase;  // not owned; may be nil
};

}  // namespace

void PublierServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                     std::set<std::string> ARefuses, TBaseUtilisateursFaux* ABase) {
  Creer<TServicesUtilisateursFaux>(AListe, APrefixe, std::move(ARefuses), ABase);
}

}  // namespace orv
