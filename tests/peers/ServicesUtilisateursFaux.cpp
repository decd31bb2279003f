#include "tests/peers/ServicesUtilisateursFaux.h"

#include <cstdio>
#include <span>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/ServicesFamillesBU.h"

namespace orv {
namespace {

class TServicesUtilisateursFaux : public TServiceInvocable,
                                  public IServiceUtilisateur,
                                  public IServiceFamilleBU,
                                  public IServiceSousFamilleBU,
                                  public IServiceRelationFamilleBU {
  ORV_CLASSE(TServicesUtilisateursFaux, TServiceInvocable, IServiceUtilisateur, IServiceFamilleBU,
             IServiceSousFamilleBU, IServiceRelationFamilleBU)
public:
  TServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                            std::set<std::string> ARefuses)
      : TServiceInvocable(true, AListe), FPrefixe(APrefixe), FRefuses(std::move(ARefuses)) {}

  void Creer(const String& ACivilite, const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
             TypeFonctionsUtilisateur AFonctions, uint32_t& ANumeroCree) override {
    Noter("Creer", T(ACivilite) + "|" + T(ANom) + "|" + T(APrenom) + "|" + T(ALogin.ValeurEnClair()) + "|" +
                       std::to_string(AFonctions.Octets()[0]));
    ANumeroCree = ++FNumero;
  }
  void Supprimer(uint32_t ANumero) override { Noter("Supprimer", std::to_string(ANumero)); }
  void ModifierCivilite(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierCivilite", ANumero, AValeur);
  }
  void ModifierNom(uint32_t ANumero, const String& AValeur) override { Noter("ModifierNom", ANumero, AValeur); }
  void ModifierPrenom(uint32_t ANumero, const String& AValeur) override { Noter("ModifierPrenom", ANumero, AValeur); }
  void ModifierLogin(uint32_t ANumero, const TypeLoginOffusque& ALogin) override {
    Noter("ModifierLogin", ANumero, ALogin.ValeurEnClair());
  }
  void AffecterMotDePasseInitial(uint32_t ANumero, const TypeMotDePasseOffusque& AMotDePasse,
                                 uint32_t AServeur) override {
    Noter("AffecterMotDePasseInitial", std::to_string(ANumero) + " " +
                                           std::to_string(AMotDePasse.ValeurEnClair().size()) + " " +
                                           std::to_string(AServeur));
  }
  void ModifierIdentifiantLDAP(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIdentifiantLDAP", ANumero, AValeur);
  }
  void ModifierIdentifiantCAS(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIdentifiantCAS", ANumero, AValeur);
  }
  void ModifierIdentifiantADFS(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIdentifiantADFS", ANumero, AValeur);
  }
  void ModifierIdentifiantSAML(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIdentifiantSAML", ANumero, AValeur);
  }
  void EffacerIdentifiantCASTableau(std::span<const uint32_t> ANumeros) override {
    Noter("EffacerIdentifiantCASTableau", Liste(ANumeros));
  }
  void EffacerIdentifiantADFSTableau(std::span<const uint32_t> ANumeros) override {
    Noter("EffacerIdentifiantADFSTableau", Liste(ANumeros));
  }
  void EffacerIdentifiantSAMLTableau(std::span<const uint32_t> ANumeros) override {
    Noter("EffacerIdentifiantSAMLTableau", Liste(ANumeros));
  }
  // The address travels enciphered with the base's cipher, which this peer does not hold.
  void ModifierEmail(uint32_t ANumero, const TypeChaineChiffreeSensible& AEmail) override {
    Noter("ModifierEmail", std::to_string(ANumero) + " " + std::to_string(AEmail.FValeurChiffree.size()));
  }
  void ModifierIndicatifTelephoneFixe(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIndicatifTelephoneFixe", ANumero, AValeur);
  }
  void ModifierNumeroTelephoneFixe(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierNumeroTelephoneFixe", ANumero, AValeur);
  }
  void ModifierIndicatifTelephonePortable(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierIndicatifTelephonePortable", ANumero, AValeur);
  }
  void ModifierNumeroTelephonePortable(uint32_t ANumero, const String& AValeur) override {
    Noter("ModifierNumeroTelephonePortable", ANumero, AValeur);
  }
  void Creer(const String& ANom, TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) override {
    Noter("Famille.Creer", T(ANom) + "|" + std::to_string(AGenres.Octets()[0]));
    ANumeroCree = ++FNumero;
  }
  void Creer(const String& ANom, uint32_t AFamille, uint32_t& ANumeroCree) override {
    Noter("SousFamille.Creer", T(ANom) + "|" + std::to_string(AFamille));
    ANumeroCree = ++FNumero;
  }
  void Creer(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille, uint32_t& ANumeroCree) override {
    Noter("Relation.Creer",
          std::to_string(AGenre) + "|" + std::to_string(AElement) + "|" + std::to_string(ASousFamille));
    ANumeroCree = ++FNumero;
  }

protected:
  void DeclarerProxies() override {
    for (const Ref<IInfoServiceInvocable>& info :
         {InfoServiceInvocable<IServiceUtilisateur>(), InfoServiceInvocable<IServiceFamilleBU>(),
          InfoServiceInvocable<IServiceSousFamilleBU>(), InfoServiceInvocable<IServiceRelationFamilleBU>()})
      RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, info, kTypeClientTous, false));
  }

private:
  static std::string T(const String& ATexte) { return UTF8Encode(ATexte); }
  static std::string Liste(std::span<const uint32_t> ANumeros) {
    std::string texte;
    for (uint32_t n : ANumeros) texte += (texte.empty() ? "" : ",") + std::to_string(n);
    return texte;
  }
  void Noter(const std::string& AMethode, const std::string& AArguments) {
    std::printf("%s %s %s\n", FPrefixe.c_str(), AMethode.c_str(), AArguments.c_str());
    std::fflush(stdout);
    if (FRefuses.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }
  void Noter(const std::string& AMethode, uint32_t ANumero, const String& AValeur) {
    Noter(AMethode, std::to_string(ANumero) + " " + T(AValeur));
  }

  std::string FPrefixe;
  std::set<std::string> FRefuses;
  uint32_t FNumero = 5000;
};

}  // namespace

void PublierServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                     std::set<std::string> ARefuses) {
  Creer<TServicesUtilisateursFaux>(AListe, APrefixe, std::move(ARefuses));
}

}  // namespace orv
