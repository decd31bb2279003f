/*
 * Plays the server side of putting a planning in and out of service, keeping its whole state in
 * one TypeInfosEtatServeur. The publishing function at the end declares what can cross the wire
 * and the consoles' notification proxy, then creates the service on the same invoker manager. A
 * console's call is logged first, then either refused by an exception that leaves the state
 * unchanged or applied to FEtat, which GetInfosEtatServeur gives back.
 */
#include "tests/peers/ServiceASPublicationServeurFaux.h"

#include <cstdio>
#include <string>

#include "administration/extensions/ServiceASPublicationServeur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv {

namespace {

// Flushed at once because redirected standard output is usually block-buffered, and a reader
// waiting for the line would otherwise get it late.
void NoterPublicationFaux(const std::string& AAppel) {
  std::printf("publication %s\n", AAppel.c_str());
  std::fflush(stdout);
}

class TServiceASPublicationServeurFaux : public TServiceInvocable, public IServiceASPublicationServeurOV {
  ORV_CLASSE(TServiceASPublicationServeurFaux, TServiceInvocable, IServiceASPublicationServeurOV)
public:
  TServiceASPublicationServeurFaux(TListeProxiesServicesInvocables& AListe,
                                   TGestionnaireInvocateursMultiplesCS& AGestionnaire, int AClients)
      : TServiceInvocable(true, AListe), FGestionnaire(AGestionnaire), FClients(AClients) {
    FEtat.IdentServeurDonnees = 77;
    FEtat.BaseChargee = true;
  }

  // Both flags are written side by side, so "MettreEnService 10" means the place is checked and
  // the backup is not. The second flag is only logged. The refusal comes before the notification,
  // so a refused call tells the consoles nothing.
  void MettreEnService(const TypeContexteActivation& AContexte) override {
    NoterPublicationFaux("MettreEnService " + std::to_string(AContexte.VerifierEmplacementBase) +
                         std::to_string(AContexte.VerifierArchiveSauvegarde));
    if (AContexte.VerifierEmplacementBase)
      throw EErreurMiseEnServiceEmplacementBaseInaproprie(u"La base est sur un lecteur réseau.", u"/b/Lycee.orv", true);
    // Relies on the notification proxy having been declared in this same manager by the publishing
    // function. Actif turns true only after this call returns.
    Interroger<INotifieurASEvenementBase>(FGestionnaire.GetInvocateur(INotifieurASEvenementBase::IID)->GetDiffuseur())
        ->SurErreurArchiveSauvegardeSurMiseEnService();
    FEtat.Actif = true;
  }
  // The refusal follows VerifierClients alone; FClients plays no part in it, and the exception
  // carries an empty session count.
  void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) override {
    NoterPublicationFaux("ArreterMiseEnService " + std::to_string(AContexte.Motif) + " " +
                         std::to_string(AContexte.VerifierClients));
    if (AContexte.VerifierClients) throw EErreurArretMiseEnServiceClientsConnectes(u"LYCEE", TypeDecompteSessions{});
    FEtat.Actif = false;
  }
  TypeInfosEtatServeur GetInfosEtatServeur() override {
    NoterPublicationFaux("GetInfosEtatServeur");
    return FEtat;
  }
  String GetTexteClientsConnectes() override {
    NoterPublicationFaux("GetTexteClientsConnectes");
    if (FClients == 0) return u"Aucun client connecté";
    if (FClients == 1) return u"1 client connecté";
    return UTF8ToString(std::to_string(FClients)) + u" clients connectés";
  }
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASPublicationServeurOV>(),
                                                         kTypeClientTous, false));
  }

private:
  // Held by reference, so the manager must outlive the service.
  TGestionnaireInvocateursMultiplesCS& FGestionnaire;
  const int FClients;
  TypeInfosEtatServeur FEtat;
};

}  // namespace

void PublierServiceASPublicationServeurFaux(TListeProxiesServicesInvocables& AListe,
                                            TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                            const Ref<IInterlocuteur>& AInterlocuteur, int AClients) {
  // The interfaces and both exception classes are declared before the service exists, so they are
  // ready for its first refusal.
  DeclarerInterfacesPublicationServeur();
  DeclarerClasseSerialisable<EErreurMiseEnServiceEmplacementBaseInaproprie>();
  DeclarerClasseSerialisable<EErreurArretMiseEnServiceClientsConnectes>();
  TDeclProxyNotification(AGestionnaire, CreerInvocateurNotification(AInterlocuteur, kTypeClientTous),
                         [](const TypeDeclarationProxy& ADeclarer) {
                           ADeclarer(Creer<TProxyGeneriqueServiceInvocable>(
                               true, InfoServiceInvocable<INotifieurASEvenementBase>(), kTypeClientTous, false));
                         });
  Creer<TServiceASPublicationServeurFaux>(AListe, AGestionnaire, AClients);
}

}  // namespace orv
