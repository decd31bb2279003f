/*
 * Answers the server security interface from plain in-memory fields, so a value accepted by a
 * setter is what the next GetParametres hands back. The constructor fills those fields from the
 * options and from fixed samples; the publishing function declares the interfaces, then creates
 * the service on the caller's list. Each interface method notes its call before it changes or
 * returns state, so a call that ends in an exception still leaves its line.
 */
#include "tests/peers/ServiceSecuriteServeurTCPFaux.h"

#include <cstdio>
#include <string>

#include "administration/extensions/ServiceSecuriteServeurTCP.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

namespace {

// Flushed at once: standard output to a pipe or file is normally buffered, and a test waiting for
// the line would otherwise not see it while the peer runs.
void NoterSecuriteFaux(const std::string& AAppel) {
  std::printf("securite %s\n", AAppel.c_str());
  std::fflush(stdout);
}

class TServiceSecuriteServeurTCPFaux : public TServiceInvocable, public IServiceSecuriteServeurTCP {
  ORV_CLASSE(TServiceSecuriteServeurTCPFaux, TServiceInvocable, IServiceSecuriteServeurTCP)
public:
  TServiceSecuriteServeurTCPFaux(TListeProxiesServicesInvocables& AListe, const TOptionsSecuriteFaux& AOptions)
      : TServiceInvocable(true, AListe),
        FInterdiction{AOptions.Interdiction},
        FConsistant(AOptions.Consistant),
        FNiveauRefuse(AOptions.NiveauRefuse) {
    FBlocs[ParametreSecurite_AdresseInterdite] = {TypeBlocIp::Create({10, 9, 0, 0}, 16)};
    FBlocs[ParametreSecurite_AdresseServeur] = {TypeBlocIp::Create({192, 168, 1, 0}, 24)};
    FPostes = {{TBytes{10, 9, 1, 2}, u"PC-SALLE-12", true, 2, 40, 123456789}};
  }

  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override {
    NoterSecuriteFaux("GetParametres");
    ANiveauSecurite = FNiveau;
    AFiltrageDesApplications = FFiltrage;
    AGererParInterdiction = FParInterdiction;
    AInterdictionApplication = FInterdiction;
    ABlocsIpBlacklistage = FBlocs;
    AConsistant = FConsistant;
  }
  TArrayIPsPosteConnecte GetListePostesConnectes() override {
    NoterSecuriteFaux("GetListePostesConnectes");
    return FPostes;
  }
  TArrayDatesSaturation GetDatesSaturation() override {
    NoterSecuriteFaux("GetDatesSaturation");
    return {46000.5};
  }
  void SetNiveauSecurite(int32_t ANiveauSecurite) override {
    NoterSecuriteFaux("SetNiveauSecurite " + std::to_string(ANiveauSecurite));
    // The throw comes before the assignment, so a refused level leaves the old one in force: with
    // NiveauRefuse at 3, sending 3 is noted and raises, and GetParametres still answers 2. As 0
    // switches the test off, level 0 itself cannot be refused.
    if (FNiveauRefuse != 0 && ANiveauSecurite == FNiveauRefuse) throw Exception(u"Niveau de sécurité refusé");
    FNiveau = ANiveauSecurite;
  }
  void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) override {
    NoterSecuriteFaux("SetOptionsSecurite " + std::to_string(AFiltrageDesApplications) + " " +
                      std::to_string(AGererParInterdiction));
    FFiltrage = AFiltrageDesApplications;
    FParInterdiction = AGererParInterdiction;
  }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& AInterdictionApplication) override {
    NoterSecuriteFaux("SetInterdictionApplication " + std::to_string(AInterdictionApplication.FValeur));
    FInterdiction = AInterdictionApplication;
  }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocsIpBlacklistage) override {
    std::string tailles;
    // Only the length of each list is noted, in array order: a list of two blocks followed by an
    // empty one adds " 2 0".
    for (const TypeBlocsIp& liste : ABlocsIpBlacklistage) tailles += " " + std::to_string(liste.size());
    NoterSecuriteFaux("SetBlocsIpBlacklistage" + tailles);
    FBlocs = ABlocsIpBlacklistage;
  }
  void EffacerBlackList() override {
    NoterSecuriteFaux("EffacerBlackList");
    // Only the flag is cleared: the workstation stays in the list of those connected, and the
    // address blocks in FBlocs are untouched.
    for (TypeIPPosteConnecte& poste : FPostes) poste.EnBlackListe = false;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceSecuriteServeurTCP>(),
                                                         kTypeClientTous, false));
  }

private:
  int32_t FNiveau = 2;
  bool FFiltrage = true;
  bool FParInterdiction = false;
  TypeParametreInterdictionApplication FInterdiction;
  bool FConsistant = true;
  int32_t FNiveauRefuse = 0;
  TypeBlocsIpBlacklistage FBlocs;
  TArrayIPsPosteConnecte FPostes;
};

}  // namespace

void PublierServiceSecuriteServeurTCPFaux(TListeProxiesServicesInvocables& AListe,
                                          const TOptionsSecuriteFaux& AOptions) {
  // Declared before the service is created, so the interface descriptions exist by the time its
  // proxy may need them.
  DeclarerInterfacesSecuriteServeurTCP();
  Creer<TServiceSecuriteServeurTCPFaux>(AListe, AOptions);
}

}  // namespace orv
