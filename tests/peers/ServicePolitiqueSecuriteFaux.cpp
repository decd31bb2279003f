/*
 * Turns each call of the security policy service into one printed line and, for the methods chosen
 * at publication, into an exception. The overrides only put their arguments into text and pass
 * them to Appel, which prints first and refuses afterwards. No policy is kept, so a call has no
 * effect on the ones that follow.
 */
#include "tests/peers/ServicePolitiqueSecuriteFaux.h"

#include <cstdio>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "users/evenements/ServicesUTI.h"

namespace orv {
namespace {

class TServicePolitiqueSecuriteFaux : public TServiceInvocable, public IServicePolitiqueSecurite {
  ORV_CLASSE(TServicePolitiqueSecuriteFaux, TServiceInvocable, IServicePolitiqueSecurite)
public:
  TServicePolitiqueSecuriteFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses)
      : TServiceInvocable(true, AListe), FRefuses(std::move(ARefuses)) {}

  // None of the settings received is printed: the line has kind 0 and an empty value, and so ends
  // with the space before it.
  void CreerPolitiqueSecurite(TypeGenreIndividuAuthentifiable, int32_t, TypeOptionsGenerationMotDePasse, bool, int32_t,
                              TypePolitiqueChangementMotDePassePerime, bool, TypeModesGestionDoubleAuthentification,
                              bool, bool) override {
    Appel("CreerPolitiqueSecurite", 0, "");
  }
  // A deletion names a policy number and no kind, so 0 fills the kind's place: number 7 gives "ps
  // Supprimer 0 7".
  void Supprimer(uint32_t ANumero) override { Appel("Supprimer", 0, std::to_string(ANumero)); }
  void ModifierTailleMinMotDePasse(TypeGenreIndividuAuthentifiable AGenre, int32_t ATaille) override {
    Appel("ModifierTailleMinMotDePasse", AGenre, std::to_string(ATaille));
  }
  void ModifierOptionsGenerationMotDePasse(TypeGenreIndividuAuthentifiable AGenre,
                                           TypeOptionsGenerationMotDePasse AOptions) override {
    // The first byte of the set is printed as a decimal number: with only its two lowest bits on,
    // it reads 3.
    Appel("ModifierOptionsGenerationMotDePasse", AGenre, std::to_string(AOptions.Octets()[0]));
  }
  void ModifierDureeMaximumMotDePasse(TypeGenreIndividuAuthentifiable AGenre, int32_t AJours) override {
    Appel("ModifierDureeMaximumMotDePasse", AGenre, std::to_string(AJours));
  }
  void AutoriserReInitialisationMotDePasse(TypeGenreIndividuAuthentifiable AGenre, bool AAutoriser) override {
    Appel("AutoriserReInitialisationMotDePasse", AGenre, AAutoriser ? "1" : "0");
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServicePolitiqueSecurite>(),
                                                              kTypeClientTous, false));
  }

private:
  // Printing comes before the refusal, so a refused call leaves its line too. A new override must
  // come through here to be noted and to be refusable.
  void Appel(const std::string& AMethode, int AGenre, const std::string& AValeur) {
    std::printf("ps %s %d %s\n", AMethode.c_str(), AGenre, AValeur.c_str());
    std::fflush(stdout);
    if (FRefuses.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }

  // Names are compared exactly, case included, with the text each override passes to Appel; a name
  // that matches none has no effect.
  std::set<std::string> FRefuses;
};

}  // namespace

void PublierServicePolitiqueSecuriteFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses) {
  Creer<TServicePolitiqueSecuriteFaux>(AListe, std::move(ARefuses));
}

}  // namespace orv
