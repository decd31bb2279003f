#include "tests/peers/ServiceServeurDonneesFaux.h"

#include <cstdio>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "users/schema/ServiceServeurDonnees.h"

namespace orv {
namespace {

class TServiceServeurDonneesFaux : public TServiceInvocable, public IServiceServeurDonnees {
  ORV_CLASSE(TServiceServeurDonneesFaux, TServiceInvocable, IServiceServeurDonnees)
public:
  TServiceServeurDonneesFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses)
      : TServiceInvocable(true, AListe), FRefuses(std::move(ARefuses)) {}

  void Creer(const String& ANomSysteme, bool ADevenirAdmin, uint32_t& ANumeroCree) override {
    Appel("Creer", UTF8Encode(ANomSysteme) + (ADevenirAdmin ? " admin" : ""));
    ANumeroCree = ++FDernier;
  }
  void CreerSansNom(uint32_t&) override { NonGere("CreerSansNom"); }
  void CreerAvecGUID(const String&, uint32_t&) override { NonGere("CreerAvecGUID"); }
  void Dupliquer(uint32_t ANumeroServeurDonnees, bool ARecupererUtilisateurs, uint32_t& ANumeroCree) override {
    Appel("Dupliquer", std::to_string(ANumeroServeurDonnees) + (ARecupererUtilisateurs ? " utilisateurs" : ""));
    ANumeroCree = ++FDernier;
  }
  void ModifierNomSysteme(uint32_t ANumeroServeurDonnees, const String& ANomSysteme) override {
    Appel("ModifierNomSysteme", std::to_string(ANumeroServeurDonnees) + " " + UTF8Encode(ANomSysteme));
  }
  void ModifierNomPublie(uint32_t, const String&) override { NonGere("ModifierNomPublie"); }
  void ModifierAdresseIpEcoute(uint32_t ANumeroServeurDonnees, const String& AAdresseIp) override {
    Appel("ModifierAdresseIpEcoute", std::to_string(ANumeroServeurDonnees) + " " + UTF8Encode(AAdresseIp));
  }
  void ModifierPortTcpEcoute(uint32_t, uint16_t) override { NonGere("ModifierPortTcpEcoute"); }
  void ModifierAdresseIpEcouteAdmin(uint32_t, const String&) override { NonGere("ModifierAdresseIpEcouteAdmin"); }
  void ModifierPortTcpEcouteAdmin(uint32_t, uint16_t) override { NonGere("ModifierPortTcpEcouteAdmin"); }
  void ModifierAdressesIpLocales(uint32_t, std::span<const String>) override { NonGere("ModifierAdressesIpLocales"); }
  void ModifierNomMachineLocale(uint32_t, const String&) override { NonGere("ModifierNomMachineLocale"); }
  void ModifierAdressePublique(uint32_t, const String&) override { NonGere("ModifierAdressePublique"); }
  void ModifierPortTcpPublic(uint32_t, uint16_t) override { NonGere("ModifierPortTcpPublic"); }
  void SupprimerAssociationPosteHote(uint32_t ANumeroServeurDonnees) override {
    Appel("SupprimerAssociationPosteHote", std::to_string(ANumeroServeurDonnees));
  }
  void ModifierNbJetonsReservesDuGenre(uint32_t, TypeGenreJeton, int32_t) override {
    NonGere("ModifierNbJetonsReservesDuGenre");
  }
  void ModifierNbLimiteJetonsDuGenre(uint32_t, TypeGenreJeton, int32_t) override {
    NonGere("ModifierNbLimiteJetonsDuGenre");
  }
  void Supprimer(uint32_t ANumeroServeurDonnees) override { Appel("Supprimer", std::to_string(ANumeroServeurDonnees)); }
  void SupprimerTableau(std::span<const uint32_t>) override { NonGere("SupprimerTableau"); }
  void AppliquerUnModele(uint32_t, uint32_t) override { NonGere("AppliquerUnModele"); }

protected:
  void DeclarerProxies() override {
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceServeurDonnees>(),
                                                              kTypeClientTous, false));
  }

private:
  void Appel(const std::string& AMethode, const std::string& AArguments) {
    std::printf("sd %s %s\n", AMethode.c_str(), AArguments.c_str());
    std::fflush(stdout);
    if (FRefuses.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }
  [[noreturn]] void NonGere(const std::string& AMethode) {
    Appel(AMethode, "");
    throw EInvalidOperation(u"non géré par le faux contrôleur");
  }

  std::set<std::string> FRefuses;
  uint32_t FDernier = 5999;
};

}  // namespace

void PublierServiceServeurDonneesFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses) {
  Creer<TServiceServeurDonneesFaux>(AListe, std::move(ARefuses));
}

}  // namespace orv
