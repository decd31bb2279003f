// Update mode (the switch "maj"): the console opens no window. It connects to each server of the
// saved remote-servers list, learns which version of the data server each runs, keeps the best
// one newer than its own, and asks the machine's update service to install it; then it quits.
// This keeps a remote console at the version of the servers it administers. Everything is traced
// in the trace "TracesMaJ" (active with the switch "traces").
//
// Each connection reports once, from the communication layer's threads; the report comes to the
// main loop through a deferred treatment, so the list of connections and the best version are
// only touched there. A server that cannot be reached, fails or is incompatible reports an empty
// version: it never holds up the decision.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "foundation/logging/TraceSimple.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "shell/noyau/ApplicationKerbelVcl.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

class TApplicationAdminServeurPourMaJ;
class TAbonneInterlocuteurClientMaJ;

// One saved server: connects, then reports the server's version (or an empty one) once.
class TGestionConnexionServeurAdministre : public TObject {
  ORV_CLASSE(TGestionConnexionServeurAdministre, TObject)
public:
  TGestionConnexionServeurAdministre(const TypeServeurAdministreADistance& AServeur,
                                     TypeGenreApplicationKerbel AApplicationCompatible,
                                     TApplicationAdminServeurPourMaJ& AApplication,
                                     const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                     const Ref<IInformationApplication>& AInformationApplication,
                                     const Ref<IAttente>& AAttente, const Ref<IRefJsonObject>& ADescription,
                                     const Ref<IClientSvcMajSecondaire>& AClientSvcMajSecondaire);
  // Unsubscribes and closes the connection.
  ~TGestionConnexionServeurAdministre() override;

  // Resolves the address and opens the connection; false when any step fails.
  bool Demarrer();
  // The server's version when it is a compatible data server, else an empty one.
  void NotifierConnexion(const Ref<IInformationApplication>& AInfoServeur);
  void NotifierErreur();
  // Queues the report on the main loop and stops listening; only the first report counts.
  void SignalerVersion(const TypeVersion& AVersion);

  const TypeServeurAdministreADistance& Serveur() const { return FServeurAdministreADistance; }

private:
  void Desabonner();

  TypeServeurAdministreADistance FServeurAdministreADistance;
  Ref<IConnecteurServiceCommunication> FConnecteur;
  Ref<IInterlocuteur> FInterlocuteurLocal;
  Ref<TAbonneInterlocuteurClientMaJ> FAbonneInterlocuteur;
  TApplicationAdminServeurPourMaJ& FApplicationAdminServeurPourMaJ;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IAttente> FAttente;
  Ref<IClientSvcMajSecondaire> FClientSvcMajSecondaire;
  Ref<IRefJsonObject> FDescription;
  Ref<IInformationApplication> FInfoAppServeurCompatible;
  std::atomic<bool> FVersionSignalee{false};
};

// Hears the connection of one saved server: the peer's description, or an error.
class TAbonneInterlocuteurClientMaJ : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonneInterlocuteurClientMaJ, TObjetInterfacable, IAbonneInterlocuteur)
public:
  explicit TAbonneInterlocuteurClientMaJ(TGestionConnexionServeurAdministre* AConnexion)
      : TObjetInterfacable(true), FConnexion(AConnexion) {}
  void Detacher() { FConnexion = nullptr; }

  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override;
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

private:
  // Not counted: the connection owns this subscriber and detaches it before it goes.
  std::atomic<TGestionConnexionServeurAdministre*> FConnexion;
};

// Brings one connection's report to the main loop.
class TTraitementDiffereSignalementVersion : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereSignalementVersion, TTraitementDiffere)
public:
  TTraitementDiffereSignalementVersion(TApplicationAdminServeurPourMaJ& AApplication, const TypeVersion& AVersion,
                                       const Ref<IClientSvcMajSecondaire>& AClient,
                                       TGestionConnexionServeurAdministre* AConnexion)
      : TTraitementDiffere(true),
        FApplication(AApplication),
        FVersion(AVersion),
        FClient(AClient),
        FConnexion(AConnexion) {}
  bool Executer() override;

private:
  TApplicationAdminServeurPourMaJ& FApplication;
  TypeVersion FVersion;
  Ref<IClientSvcMajSecondaire> FClient;
  TGestionConnexionServeurAdministre* FConnexion;
};

class TApplicationAdminServeurPourMaJ : public TApplicationKerbelVcl {
  ORV_CLASSE(TApplicationAdminServeurPourMaJ, TApplicationKerbelVcl)
public:
  // AApplicationCompatible: the kind of server whose version counts. ABoucle: as
  // TApplicationKerbelVcl's (tests give one over a manual clock).
  TApplicationAdminServeurPourMaJ(const Ref<IInformationApplication>& AInformationApplication,
                                  TypeGenreApplicationKerbel AApplicationCompatible = GAI_ServeurDonnees,
                                  TBoucleMessages* ABoucle = nullptr);
  ~TApplicationAdminServeurPourMaJ() override;

  // One connection's report, on the main loop: forgets the connection, keeps the best version,
  // and once the last has reported asks for the install or quits.
  void RecevoirVersion(TGestionConnexionServeurAdministre* AConnexion, const TypeVersion& AVersion,
                       const Ref<IClientSvcMajSecondaire>& AClient);

  TTraceSimple* Trace() const { return FTrace.get(); }

protected:
  void Initialiser() override;
  void AvantBouclePrincipale() override;
  void ApresBouclePrincipale() override;
  void Finaliser() override;

private:
  void Tracer(StringView ALigne);

  TypeGenreApplicationKerbel FApplicationCompatible;
  std::vector<std::unique_ptr<TGestionConnexionServeurAdministre>> FListeConnexionServeurAdministre;
  TypeVersion FMeilleureVersion;
  TypeVersion FVersionActuelle;
  std::unique_ptr<TTraceSimple> FTrace;
};

}  // namespace orv
