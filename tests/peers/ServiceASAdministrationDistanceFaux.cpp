/*
 * Keeps the remote-administration settings, the allowed address blocks and a status message in
 * memory, and lets a console read and replace them. Setters store what GetParametresAdministration
 * later copies out, so a change, or the reason of a refusal, is seen on the next read. No socket
 * is opened: listening is only a flag here.
 */
#include "tests/peers/ServiceASAdministrationDistanceFaux.h"

#include <cstdio>
#include <string>

#include "administration/extensions/ServiceASAdministrationDistance.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// The flush makes the line visible at once to a program reading the output through a pipe, where
// stdout is normally buffered in blocks.
void EcrireLigneAdministrationDistance(const std::string& ATexte) {
  std::printf("administration-distance %s\n", ATexte.c_str());
  std::fflush(stdout);
}

class TServiceASAdministrationDistanceFaux : public TServiceInvocable, public IServiceASAdministrationDistance {
  ORV_CLASSE(TServiceASAdministrationDistanceFaux, TServiceInvocable, IServiceASAdministrationDistance)
public:
  TServiceASAdministrationDistanceFaux(TListeProxiesServicesInvocables& AListe, bool ARefuserActivation)
      : TServiceInvocable(true, AListe), FRefuserActivation(ARefuserActivation) {}

  void InitialiserParametres() override {
    EcrireLigneAdministrationDistance("InitialiserParametres");
    FParametres = {false, u"127.0.0.1", 21300};
    FBlocs.clear();
    FMessage.clear();
  }
  void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministrationDistance,
                                   TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) override {
    EcrireLigneAdministrationDistance("GetParametresAdministration");
    AAdministrationDistance = FParametres;
    ABlocsIpAutorisees = FBlocs;
    AMessage = FMessage;
  }
  void SetParametresAdministration(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP) override {
    EcrireLigneAdministrationDistance("SetParametresAdministration " + std::to_string(AActiver ? 1 : 0) + " " +
                                      UTF8Encode(AAdresseEcoute) + " " + std::to_string(APortTCP));
    // Only turning the listening on can be refused; turning it off goes through even with
    // FRefuserActivation. The message is stored before the throw, while FParametres keeps its
    // former values, so the next read shows the old settings with the reason.
    if (AActiver && FRefuserActivation) {
      FMessage = u"Le port 21300 est déjà utilisé par une autre application.";
      throw Exception(u"Le port est déjà utilisé.");
    }
    FParametres = {AActiver, AAdresseEcoute, APortTCP};
    // Turning the listening off empties the message, which also removes the text of an earlier
    // refusal.
    FMessage = AActiver ? u"Administration à distance active." : u"";
  }
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) override {
    std::string blocs;
    for (const TypeBlocIp& bloc : ABlocsIpAutorisees) {
      blocs += blocs.empty() ? "" : ",";
      for (size_t i = 0; i < bloc.Plage.Debut.size(); ++i)
        blocs += (i ? "." : "") + std::to_string(bloc.Plage.Debut[i]);
      blocs += "/" + std::to_string(bloc.NombreBits);
    }
    // An empty list is written as "-", so that the line still has an argument.
    EcrireLigneAdministrationDistance("AffecterBlocsIpAutorisees " + (blocs.empty() ? std::string("-") : blocs));
    // The list is replaced, not merged: blocks absent from the argument are no longer allowed.
    FBlocs = ABlocsIpAutorisees;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASAdministrationDistance>(),
                                                         kTypeClientTous, false));
  }

private:
  bool FRefuserActivation;
  // The state before any call is already listening with two blocks; it differs from the one
  // InitialiserParametres sets.
  TypeParametresAdministrationDistance FParametres{true, u"127.0.0.1", 21300};
  TypeBlocsIp FBlocs{TypeBlocIp::Create({192, 168, 1, 0}, 24), TypeBlocIp::Create({10, 0, 0, 0}, 8)};
  String FMessage = u"Administration à distance active.";
};

}  // namespace

void PublierServiceASAdministrationDistanceFaux(TListeProxiesServicesInvocables& AListe, bool ARefuserActivation) {
  DeclarerInterfacesAdministrationDistance();
  Creer<TServiceASAdministrationDistanceFaux>(AListe, ARefuserActivation);
}

}  // namespace orv
