/*
 * Ties the console's controller client to its saved connection settings, its connect/disconnect
 * switch and its tabs. The entity's constructor first makes the parameter object, then a
 * connection manager sharing that object, the information object and the state machine with the
 * entity. Address and port edits go to the parameters; the switch copies them into the information
 * object just before it moves the machine to the disconnected state, from which a new search
 * starts. The tabs are built on request: the entity gathers what their frames need and passes it
 * to factories found in the extension dictionary, either of which may be absent.
 */
#include "administration/controleur/ClientControleurServeurOV.h"

#include "administration/controleur/Chaines_Controleur.h"
#include "administration/entites/GestionOptionsDynamiques.h"
#include "administration/extensions/GestionASParametresAffichage.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"

namespace orv {

// ---- The connection manager

TGestionConnexionClientControleur::TGestionConnexionClientControleur(
    const Ref<IInformationsMachineAEtats>& AInformations, const Ref<IMachineAEtatsClientControleurOV>& AMachine,
    const Ref<IGestionClient>& AClient, TGestionServeurAdministreClientControleurServeurOV* AEntite,
    const Ref<IParametresConnexionServiceNTClient>& AParametres, SourceTickCount AHorloge)
    : TObjetInterfacable(true),
      FInformations(AInformations),
      FMachine(AMachine),
      FClient(AClient),
      FEntite(AEntite),
      FParametres(AParametres),
      FHorloge(AHorloge) {
  // Seeds the shared information object, so it holds the saved target before the first switch.
  // Both references are used at once here, so neither may be nil.
  FInformations->SetAdresse(FParametres->GetAdresseIP());
  FInformations->SetPort(FParametres->GetPortTCP());
}

// Relies on the declaration order of the state enumeration: a state inserted inside either range
// takes that range's result, and one outside both gives 0.
uint8_t TGestionConnexionClientControleur::GetEtatConnexion() {
  const TypeEtatClientControleurOV etat = FMachine->GetEtat();
  if (etat >= ECC_DeconnecteDuControleur && etat <= ECC_ConnecteAuControleur) return 1;
  if (etat >= ECC_InterlocuteurPret && etat <= ECC_EnEdition) return 2;
  return 0;
}

// Changes the parameters only. The information object keeps the previous address and port until
// BasculerConnexion next starts a series.
void TGestionConnexionClientControleur::Reinitialiser() {
  FParametres->SetAdresseIP(u"");
  FParametres->SetPortTCP(kPortControleurParDefaut);
}

void TGestionConnexionClientControleur::BasculerConnexion() {
  // The state is tested as well as the link, because between two attempts the link may be off
  // while a search is still running; the switch must then stop it, not start another.
  if (FClient->ConnecteurActif() || FMachine->GetEtat() == ECC_ControleurTrouveOuDeconnecteDuServeur) {
    // The flags are settled before the machine changes state, so anything reacting to the change
    // already sees them.
    FMachine->SetConnexionSuspendue(false);
    FInformations->SetTentativesActives(false);
    FMachine->ChangerEtat(ECC_SuspendreRecherche);
    return;
  }
  // The reading is compared with a tick kept by the machine, so both must come from the same
  // clock; the entity passes one clock to its base class and to this manager.
  const uint64_t maintenant = FHorloge ? FHorloge() : LireTickCount();
  // The end tick itself is allowed: with an end at 5000, a call at 4999 is refused and one at 5000
  // goes on. A refusal leaves the attempt and suspension flags as they were.
  if (maintenant < FMachine->GetFinBlacklistage()) {
    FMachine->ChangerEtat(ECC_SuspendreRecherche);
    AfficherInformation(LoadResString(RS_AdresseBlacklistee), u"");
    return;
  }
  FMachine->SetConnexionSuspendue(false);
  // Switching attempts on restarts the series and clears its noted attempt, so the first
  // EstTempsDeTenter finds an attempt due at once, whatever the interval.
  FInformations->SetTentativesActives(true);
  // SetAdresse and SetPort write only to the parameters, so edits made since the last start reach
  // the information object here, before the state change.
  FInformations->SetAdresse(FParametres->GetAdresseIP());
  FInformations->SetPort(FParametres->GetPortTCP());
  FMachine->ChangerEtat(ECC_DeconnecteDuControleur);
}

// ---- The entity

TGestionServeurAdministreClientControleurServeurOV::TGestionServeurAdministreClientControleurServeurOV(
    const Ref<IPersistanceParametresApplicatif>& AParametresApplicatif,
    const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    const Ref<IInformationApplication>& AInformationApplicationConsole,
    const Ref<IGestionGlobaleEvenements>& AGestionGlobaleEvenements, StringView ACheminServeurCompatible,
    const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
    const Ref<IRefJsonObject>& ADescription, const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages,
    SourceTickCount AHorloge, TFabriqueInstanciateurBaseUTI AFabriqueInstanciateurBase)
    : TGestionServeurAdministreClientControleur(AParametresApplicatif, AVerrouillage, AGestionTraitementDiffere,
                                                AInformationApplicationConsole, AGestionGlobaleEvenements,
                                                ACheminServeurCompatible, ASessionsHttp, AAttente, ADescription,
                                                AGestionMessages, AHorloge, std::move(AFabriqueInstanciateurBase)) {
  // Must come before the connection manager, whose constructor reads the address and port from
  // this object. Called during construction, it runs this class's version even if a derived class
  // overrides it.
  CreerParametresConnexion();
  // 1.
  TGestionASParametresAffichage::Creer(*this, Ref<IGestionBaseUtilisateurs>(FBaseUtilisateurs.get()),
                                       FParametresApplicatif);
  // 2.
  FGestionConnexion = Ref<IGestionConnexionControleur>(
      Creer<TGestionConnexionClientControleur>(FInformations, FMachine, FLienControleur, this, FParametresConnexion,
                                               AHorloge)
          .get());
  // 3.
  FInstanciateurParametresServiceNT = Ref<IInstanciateurParametresServiceNT>(
      Creer<TInstanciateurParametresServiceNTServeurOV>(true, FInformationApplication, nullptr,
                                                        Ref<IGestionBaseUtilisateurs>(FBaseUtilisateurs.get()),
                                                        CheminExecutable())
          .get());
  // 4.
  FGestionConnexion->SetAdresse(FParametresConnexion->GetAdresseIP());
  FGestionConnexion->SetPort(FParametresConnexion->GetPortTCP());
}

// The manager goes first, since it holds a plain pointer back to this entity as well as the
// parameters released last.
TGestionServeurAdministreClientControleurServeurOV::~TGestionServeurAdministreClientControleurServeurOV() {
  FGestionConnexion = nullptr;
  if (auto* affichage = Get<TGestionASParametresAffichage>()) affichage->LibererParametresListe();
  LibererParametresConnexion();
}

void TGestionServeurAdministreClientControleurServeurOV::CreerParametresConnexion() {
  FParametresConnexion = Ref<IParametresConnexionServiceNTClient>(
      Creer<TParametresConnexionServiceNTClient>(true, FParametresApplicatif, nullptr, kPortControleurParDefaut).get());
}

// Drops only the entity's own reference; a manager or a planning structure still holding the
// object keeps its own.
void TGestionServeurAdministreClientControleurServeurOV::LibererParametresConnexion() {
  FParametresConnexion = nullptr;
}

// Builds a new structure at each call. One handed out earlier keeps the parameter object it was
// given, even if CreerParametresConnexion makes another later.
TypeParametresFrameASListeServeurDonneesOV
TGestionServeurAdministreClientControleurServeurOV::ParametresListePlannings() {
  TypeParametresFrameASListeServeurDonneesOV parametres;
  parametres.BaseUtilisateurs = Ref<IGestionNetBaseUtilisateurs>(FBaseUtilisateurs.get());
  parametres.InstanciateurParametresServiceNT = FInstanciateurParametresServiceNT;
  parametres.ParametresConnexion = FParametresConnexion;
  parametres.LienControleur = FLienControleur;
  parametres.Informations = FInformations;
  parametres.CheminServeurCompatible = FCheminServeurCompatible;
  parametres.InvocateurDemandesAction = FInvocateurDemandesAction;
  return parametres;
}

// The controller has no dynamic options; defined here, where the type is complete, so that every
// compiler can destroy what it returns.
std::unique_ptr<TGestionOptionsDynamiques>
TGestionServeurAdministreClientControleurServeurOV::CreerGestionOptionsDynamiques() {
  return nullptr;
}

std::unique_ptr<TCollectionAffichage> TGestionServeurAdministreClientControleurServeurOV::CreerCollectionAffichage() {
  Ref<IFabriqueInstanciateursFramesClientControleur> fabrique;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(fabrique);
  const TypeParametresFrameASListeServeurDonneesOV plannings = ParametresListePlannings();
  TypeParametresFrameOVUtilisateurs utilisateurs;
  utilisateurs.Entite = this;
  utilisateurs.BaseUtilisateurs = Ref<IGestionNetBaseUtilisateurs>(FBaseUtilisateurs.get());
  utilisateurs.Droits = FDroitsAdmin;
  Ref<IFabriqueGestionImportUtilisateurs> fabriqueImport;
  // The database and rights are filled in before this point because the import is made from them.
  if (TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(fabriqueImport))
    utilisateurs.Import = fabriqueImport->CreerGestionImport(*this, utilisateurs.BaseUtilisateurs, utilisateurs.Droits);

  auto onglets = std::make_unique<TCollectionAffichage>(nullptr);
  // Libelle holds a resource identifier, turned into text only when the tab is made.
  struct TypeOnglet {
    StringView Identifiant;
    StringView Libelle;
    StringView Icone;
    bool ToujoursAccessible;
  };
  const TypeOnglet descriptions[] = {{.Identifiant = kOngletConnexionControleur,
                                      .Libelle = RS_OngletConnexionControleur,
                                      .Icone = u"ConsoleConnexionControleur",
                                      .ToujoursAccessible = true},
                                     {.Identifiant = kOngletListePlannings,
                                      .Libelle = RS_OngletListePlannings,
                                      .Icone = u"ConsoleUtilisateurConnecte",
                                      .ToujoursAccessible = false},
                                     {.Identifiant = kOngletUtilisateursReseau,
                                      .Libelle = RS_OngletUtilisateursReseau,
                                      .Icone = u"ConsoleUtilisateursReseau",
                                      .ToujoursAccessible = false}};
  for (const TypeOnglet& description : descriptions) {
    // Without the factory the tab is still created, with a nil frame maker.
    const Ref<IInstanciateurFrameAS> instanciateur =
        fabrique ? fabrique->CreerInstanciateur(description.Identifiant, *this, plannings, utilisateurs) : nullptr;
    TOngletAS* onglet = onglets->Creer<TOngletAS>(description.Identifiant, this, instanciateur);
    onglet->Libelle = LoadResString(description.Libelle);
    onglet->SetIcone(description.Icone);
    // The connection tab gets no access handler, since it has to stay usable before login.
    if (!description.ToujoursAccessible) {
      // Not logged in yet: the first refresh would say the same.
      TSetupObjetAffichage::SetActif(*onglet, false);
      // The handler captures the entity by plain pointer, so the tabs must not be refreshed after
      // the entity is destroyed.
      onglet->OnMiseAJour = [this](TObject* AContexte, TObjetAffichage& AObjet, TypeEtatObjetAffichage& AEtat) {
        EstOngletAccessible(AContexte, AObjet, AEtat.Visible, AEtat.Actif);
      };
    }
  }
  return onglets;
}

}  // namespace orv
