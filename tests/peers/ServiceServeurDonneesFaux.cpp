/*
 * Plays the data-servers service by tracing each request and, for the publication settings,
 * editing a users base held by the caller. A request goes through Appel, which writes its line and
 * may refuse it; a setting then goes through Changer, which reads the record, lets a lambda alter
 * it and writes it back. Creations and duplications only draw a number from a counter and add no
 * record to the base. When no base is given, a second small service answers the assignment of a
 * user to a group.
 */
#include "tests/peers/ServiceServeurDonneesFaux.h"

#include <cstdio>
#include <functional>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "tests/peers/BaseUtilisateursFaux.h"
#include "tests/peers/ServicesAffectationsFaux.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {
namespace {

class TServiceServeurDonneesFaux : public TServiceInvocable, public IServiceServeurDonnees {
  ORV_CLASSE(TServiceServeurDonneesFaux, TServiceInvocable, IServiceServeurDonnees)
public:
  TServiceServeurDonneesFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses,
                             TBaseUtilisateursFaux* ABase)
      : TServiceInvocable(true, AListe), FRefuses(std::move(ARefuses)), FBase(ABase) {}

  // No record is added for the new number, so with a base a later publication setting on it raises
  // the "n'existe plus" error unless the base already holds that number. A refusal throws in Appel
  // before the counter moves, so refused creations use up no number.
  void Creer(const String& ANomSysteme, bool ADevenirAdmin, uint32_t& ANumeroCree) override {
    Appel("Creer", UTF8Encode(ANomSysteme) + (ADevenirAdmin ? " admin" : ""));
    ANumeroCree = ++FDernier;
  }
  // NonGere does not return, so the output number is left as the caller had it.
  void CreerSansNom(uint32_t&) override { NonGere("CreerSansNom"); }
  void CreerAvecGUID(const String&, uint32_t&) override { NonGere("CreerAvecGUID"); }
  void Dupliquer(uint32_t ANumeroServeurDonnees, bool ARecupererUtilisateurs, uint32_t& ANumeroCree) override {
    Appel("Dupliquer", std::to_string(ANumeroServeurDonnees) + (ARecupererUtilisateurs ? " utilisateurs" : ""));
    // Shares the counter with Creer: a creation answered 6000 is followed by a duplication
    // answered 6001.
    ANumeroCree = ++FDernier;
  }
  void ModifierNomSysteme(uint32_t ANumeroServeurDonnees, const String& ANomSysteme) override {
    // Traced only: the system name in the base's record stays as it was, unlike the published name
    // below.
    Appel("ModifierNomSysteme", std::to_string(ANumeroServeurDonnees) + " " + UTF8Encode(ANomSysteme));
  }
  void ModifierNomPublie(uint32_t ANumeroServeurDonnees, const String& ANomPublie) override {
    Appel("ModifierNomPublie", std::to_string(ANumeroServeurDonnees) + " " + UTF8Encode(ANomPublie));
    // Tested before Changer, so a blank name is refused even without a base. Trim serves the test
    // only; an accepted name is compared and stored as it was sent, with its spaces.
    if (Trim(ANomPublie).empty()) throw EOperationImpossibleCS(u"Le nom de publication doit être renseigné");
    Changer(ANumeroServeurDonnees, [&](TypeServeurDonnees& AServeur) {
      for (const uint32_t autre : Serveurs().GetNumeros()) {
        TypeServeurDonnees serveur;
        // The server's own number is skipped, so sending it the name it already has is accepted. A
        // number whose record cannot be read is passed over. The throw leaves through Changer
        // before its write, so a taken name changes nothing in the base.
        if (autre != ANumeroServeurDonnees && Serveurs().LireServeurDonnees(autre, serveur) &&
            serveur.NomPublie == ANomPublie)
          throw EOperationImpossibleCS(u"Ce nom de publication est déjà utilisé par un autre serveur.");
      }
      AServeur.NomPublie = ANomPublie;
    });
  }
  void ModifierAdresseIpEcoute(uint32_t ANumeroServeurDonnees, const String& AAdresseIp) override {
    Appel("ModifierAdresseIpEcoute", std::to_string(ANumeroServeurDonnees) + " " + UTF8Encode(AAdresseIp));
    Changer(ANumeroServeurDonnees,
            [&](TypeServeurDonnees& AServeur) { AServeur.ParametresPublication.AdresseIPEcoute = AAdresseIp; });
  }
  void ModifierPortTcpEcoute(uint32_t ANumeroServeurDonnees, uint16_t APort) override {
    Appel("ModifierPortTcpEcoute", std::to_string(ANumeroServeurDonnees) + " " + std::to_string(APort));
    Changer(ANumeroServeurDonnees,
            [&](TypeServeurDonnees& AServeur) { AServeur.ParametresPublication.PortTcpEcoute = APort; });
  }
  void ModifierAdresseIpEcouteAdmin(uint32_t, const String&) override { NonGere("ModifierAdresseIpEcouteAdmin"); }
  void ModifierPortTcpEcouteAdmin(uint32_t, uint16_t) override { NonGere("ModifierPortTcpEcouteAdmin"); }
  void ModifierAdressesIpLocales(uint32_t ANumeroServeurDonnees, std::span<const String> AAdresses) override {
    std::string texte;
    // The comma is put before an address only once the text is non-empty, so two addresses read
    // "a,b" and an empty list leaves nothing after the number.
    for (const String& adresse : AAdresses) texte += (texte.empty() ? "" : ",") + UTF8Encode(adresse);
    Appel("ModifierAdressesIpLocales", std::to_string(ANumeroServeurDonnees) + " " + texte);
    const std::set<String> distinctes(AAdresses.begin(), AAdresses.end());
    if (distinctes.size() != AAdresses.size()) throw EOperationImpossibleCS(u"L'adresse IP est déjà dans la liste");
    Changer(ANumeroServeurDonnees, [&](TypeServeurDonnees& AServeur) {
      // Replaces the whole list, so an empty one clears it. The strings are copied because the
      // span only borrows the caller's storage.
      AServeur.ParametresPublication.AdressesIPLocale.assign(AAdresses.begin(), AAdresses.end());
    });
  }
  void ModifierNomMachineLocale(uint32_t ANumeroServeurDonnees, const String& ANom) override {
    Appel("ModifierNomMachineLocale", std::to_string(ANumeroServeurDonnees) + " " + UTF8Encode(ANom));
    Changer(ANumeroServeurDonnees,
            [&](TypeServeurDonnees& AServeur) { AServeur.ParametresPublication.NomMachineLocal = ANom; });
  }
  void ModifierAdressePublique(uint32_t ANumeroServeurDonnees, const String& AAdresse) override {
    Appel("ModifierAdressePublique", std::to_string(ANumeroServeurDonnees) + " " + UTF8Encode(AAdresse));
    Changer(ANumeroServeurDonnees,
            [&](TypeServeurDonnees& AServeur) { AServeur.ParametresPublication.AdressePublique = AAdresse; });
  }
  void ModifierPortTcpPublic(uint32_t ANumeroServeurDonnees, uint16_t APort) override {
    Appel("ModifierPortTcpPublic", std::to_string(ANumeroServeurDonnees) + " " + std::to_string(APort));
    Changer(ANumeroServeurDonnees,
            [&](TypeServeurDonnees& AServeur) { AServeur.ParametresPublication.PortTcpPublic = APort; });
  }
  void SupprimerAssociationPosteHote(uint32_t ANumeroServeurDonnees) override {
    Appel("SupprimerAssociationPosteHote", std::to_string(ANumeroServeurDonnees));
  }
  void ModifierNbJetonsReservesDuGenre(uint32_t, TypeGenreJeton, int32_t) override {
    NonGere("ModifierNbJetonsReservesDuGenre");
  }
  void ModifierNbLimiteJetonsDuGenre(uint32_t, TypeGenreJeton, int32_t) override {
    NonGere("ModifierNbLimiteJetonsDuGenre");
  }
  // Traced only: the record stays in the peer's base after the answer.
  void Supprimer(uint32_t ANumeroServeurDonnees) override { Appel("Supprimer", std::to_string(ANumeroServeurDonnees)); }
  void SupprimerTableau(std::span<const uint32_t>) override { NonGere("SupprimerTableau"); }
  void AppliquerUnModele(uint32_t ANumeroServeurDonnees, uint32_t AModele) override {
    Appel("AppliquerUnModele", std::to_string(ANumeroServeurDonnees) + " " + std::to_string(AModele));
    // Reached only when Appel has not refused the call, so a refused model is never applied.
    AppliquerModeleFaux(FBase, ANumeroServeurDonnees, AModele);
  }

protected:
  void DeclarerProxies() override {
    // Qualified with orv:: because this class has a Creer method of its own; an unqualified name
    // would find that one and hide the factory template.
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceServeurDonnees>(),
                                                              kTypeClientTous, false));
  }

private:
  // The common gate of the service's methods. AMethode is both the word written and the key looked
  // up in FRefuses, so the two spellings must agree exactly. The line goes out before the refusal,
  // so a test sees the attempt as well as the error.
  void Appel(const std::string& AMethode, const std::string& AArguments) {
    std::printf("sd %s %s\n", AMethode.c_str(), AArguments.c_str());
    std::fflush(stdout);
    if (FRefuses.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }
  [[noreturn]] void NonGere(const std::string& AMethode) {
    // When the method is also in the refused set, Appel throws first and the text is "refusé par
    // le serveur"; otherwise the throw below gives the unsupported text.
    Appel(AMethode, "");
    throw EInvalidOperation(u"non géré par le faux contrôleur");
  }

  // Dereferences FBase, so it may be called only once that is known not to be null. Changer checks
  // it first, and the lambda in ModifierNomPublie runs only from there.
  TXiServeurDonnees& Serveurs() const { return *FBase->Base().GetTable<TXiServeurDonnees>(); }
  // With the peer's copy of the users base, the data server's record changed there (and sent to the
  // consoles); without, nothing.
  void Changer(uint32_t ANumero, const std::function<void(TypeServeurDonnees&)>& AChanger) {
    // Without a base the setting succeeds silently for any server number, existing or not.
    if (FBase == nullptr) return;
    TypeServeurDonnees serveur;
    if (!Serveurs().LireServeurDonnees(ANumero, serveur))
      throw EOperationImpossibleCS(u"Ce serveur de planning n'existe plus.");
    // AChanger works on a local copy. If it throws, Modifier is not reached and the stored record
    // keeps its old values.
    AChanger(serveur);
    FBase->Modifier(Serveurs(), ANumero, &serveur);
  }

  std::set<std::string> FRefuses;
  TBaseUtilisateursFaux* FBase;  // not owned; may be nil
  // Incremented before use, so the first number answered is 6000.
  uint32_t FDernier = 5999;
};

// The one assignment the plannings list makes (the duplicating user made an administrator of the
// copy), answered with a number from 7000 on; the other methods raise as unsupported.
class TServiceAffectationPlanningFaux : public TServiceInvocable, public IServiceAffectationUtilisateur {
  ORV_CLASSE(TServiceAffectationPlanningFaux, TServiceInvocable, IServiceAffectationUtilisateur)
public:
  explicit TServiceAffectationPlanningFaux(TListeProxiesServicesInvocables& AListe) : TServiceInvocable(true, AListe) {}

  // The unsupported methods of this class throw directly: they write no line and consult no
  // refused set, unlike those of the data-servers service.
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override {
    throw EInvalidOperation(u"non géré par le faux contrôleur");
  }
  void AffecterUtilisateurAuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur, uint32_t ANumeroGroupe,
                                   uint32_t& ANumeroCree) override {
    std::printf("sd AffecterUtilisateurAuGroupe %u %u %u\n", ANumeroServeurDonnees, ANumeroUtilisateur, ANumeroGroupe);
    std::fflush(stdout);
    ANumeroCree = ++FDernier;
  }
  void AffecterTableauUtilisateursAuGroupe(uint32_t, std::span<const uint32_t>, uint32_t) override {
    throw EInvalidOperation(u"non géré par le faux contrôleur");
  }
  void RetirerTableauUtilisateursDuGroupe(uint32_t, std::span<const uint32_t>, uint32_t) override {
    throw EInvalidOperation(u"non géré par le faux contrôleur");
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceAffectationUtilisateur>(), kTypeClientTous, false));
  }

private:
  // Incremented before use, so the first assignment is 7000. Creations count from 6000, which
  // keeps the two ranges apart for the first thousand of them, 6000 to 6999.
  uint32_t FDernier = 6999;
};

}  // namespace

void PublierServiceServeurDonneesFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses,
                                      TBaseUtilisateursFaux* ABase) {
  Creer<TServiceServeurDonneesFaux>(AListe, std::move(ARefuses), ABase);
  // With a kept base, the assignments are the base's own services.
  if (ABase == nullptr) Creer<TServiceAffectationPlanningFaux>(AListe);
}

}  // namespace orv
