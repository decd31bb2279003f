/*
 * Answers the application administration calls with nothing but a log line and one switch held in
 * memory. Each method writes its line first, so a call that ends in an exception is still visible
 * on the output. Stopping the application is only logged: the process goes on and later calls are
 * still answered.
 */
#include "tests/peers/ServiceAdministrationApplicatifServeurFaux.h"

#include <cstdio>
#include <string>

#include "administration/entites/ServicesServeurAdministre.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

void NoterApplicatifFaux(const std::string& ATexte) {
  std::printf("applicatif %s\n", ATexte.c_str());
  std::fflush(stdout);
}

class TServiceAdministrationApplicatifServeurFaux : public TServiceInvocable,
                                                    public IServiceAdministrationApplicatifServeur {
  ORV_CLASSE(TServiceAdministrationApplicatifServeurFaux, TServiceInvocable, IServiceAdministrationApplicatifServeur)
public:
  using TServiceInvocable::TServiceInvocable;

  // The two labels are joined by '|' and not kept, as in "AffecterLibelles Lycee|Serveur
  // principal".
  void AffecterLibelles(const String& ANom, const String& ADescriptif) override {
    NoterApplicatifFaux("AffecterLibelles " + UTF8Encode(ANom) + "|" + UTF8Encode(ADescriptif));
  }
  void StopperApplication() override { NoterApplicatifFaux("StopperApplication"); }
  // Throws on every call, after the log line has been flushed.
  void GenererException() override {
    NoterApplicatifFaux("GenererException");
    throw Exception(u"Exception de test du serveur");
  }
  bool GetConfigRapportErreur() override {
    NoterApplicatifFaux("GetConfigRapportErreur");
    return FRapportErreur;
  }
  // Written as 0 or 1 and kept for GetConfigRapportErreur, so a console reads back the last value
  // set.
  void SetConfigRapportErreur(bool AActif) override {
    NoterApplicatifFaux("SetConfigRapportErreur " + std::to_string(AActif ? 1 : 0));
    FRapportErreur = AActif;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceAdministrationApplicatifServeur>(), kTypeClientTous, false));
  }

private:
  bool FRapportErreur = false;
};

}  // namespace

void PublierServiceAdministrationApplicatifServeurFaux(TListeProxiesServicesInvocables& AListe) {
  DeclarerServiceAdministrationApplicatifServeur();
  // The reference returned is dropped; passing AListe to the constructor is what ties the service
  // to the list.
  Creer<TServiceAdministrationApplicatifServeurFaux>(true, AListe);
}

}  // namespace orv
