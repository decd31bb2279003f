/*
 * Connects the console's screens to the rest of the program in two separate ways.
 * DeclarerClassesEcrans declares the groups of resource strings and keeps no state.
 * TEnregistrementFenetresEcrans puts models in the process-wide extension dictionary, notes the
 * interfaces it added and takes those out again when destroyed. Among the models are two tables of
 * tab makers, filled by RemplirTablesOnglets and then by the caller's own function before they are
 * registered.
 */
#include "screens/DeclarerClassesEcrans.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/win/Ressources.h"
#include "screens/communs/DlgVerificationMDP.h"
#include "screens/communs/EcrMotDePasse.h"
#include "screens/communs/FicheCreationNouvelUtilisateur.h"
#include "screens/communs/TablesOnglets.h"
#include "screens/onglets/FrameAS_AdministrationADistance.h"
#include "screens/onglets/FrameAS_ConfigurationEnvoiEmailServeur.h"
#include "screens/onglets/Frame_ConfigMajAS.h"
#include "screens/onglets/Frame_JournalEvenementsAS.h"
#include "screens/onglets/Frame_ParametreSecuriteClientServeurAS.h"
#include "screens/parametres/ConfigAdminServicesWindows.h"
#include "screens/parametres/FrameParametreMotDePasse.h"
#include "screens/serveurs/ChoixFichiersADistance.h"
#include "screens/serveurs/EcrConfArchiveEtCompacter.h"
#include "screens/serveurs/EcrListeSauvegardesEtArchivesAS.h"
#include "screens/serveurs/FicheParametresAutorisations.h"
#include "screens/serveurs/FicheSaisieLibellesServeurAdministre.h"
#include "screens/serveurs/FrameASListeServeurDonnees.h"
#include "screens/serveurs/FrameAS_ParametresPublication.h"
#include "screens/serveurs/FrameOV_GestionArchivageSauvegardeAS.h"
#include "screens/utilisateurs/FabriquePagesUtilisateurs.h"
#include "screens/utilisateurs/FicheListesAffectationUtilisateurs.h"
#include "screens/utilisateurs/FrameOV_Utilisateurs.h"
#include "screens/utilisateurs/Frame_UtilisateursConnectesAS.h"
#include "screens/utilisateurs/ImprimableEchangeMessage.h"
#include "screens/utilisateurs/OperationsListeUtilisateurs.h"

namespace orv {

// These getters are declared here, not in a header: a new group of screens needs its declaration
// here and a matching call in DeclarerClassesEcrans.
std::span<const TChaineRessource> ChainesRessourcesEcransCommuns();
std::span<const TChaineRessource> ChainesRessourcesEcransServeurs();
std::span<const TChaineRessource> ChainesRessourcesEcransParametres();
std::span<const TChaineRessource> ChainesRessourcesEcransUtilisateurs();
std::span<const TChaineRessource> ChainesRessourcesEcransOnglets();

// The five groups go in one after the other under the same HInstance. Nothing here touches the
// extension dictionary, so this call does not replace a TEnregistrementFenetresEcrans.
void DeclarerClassesEcrans() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesEcransCommuns());
  DeclarerChainesRessources(HInstance(), ChainesRessourcesEcransServeurs());
  DeclarerChainesRessources(HInstance(), ChainesRessourcesEcransParametres());
  DeclarerChainesRessources(HInstance(), ChainesRessourcesEcransUtilisateurs());
  DeclarerChainesRessources(HInstance(), ChainesRessourcesEcransOnglets());
}

// Only stores functions: each entry ties a tab key to a lambda without captures, and a frame maker
// is created each time that lambda is called, from the entity and parameters passed then. The
// lambdas of one table share one signature, so a parameter that a tab does not use stays unnamed.
void RemplirTablesOnglets(TTableOngletsClientControleur& AClientControleur, TTableOngletsServeurOV& AServeurOV) {
  AClientControleur.Ajouter(kOngletListePlannings, [](TGestionServeurAdministreClientControleurServeurOV& AEntite,
                                                      const TypeParametresFrameASListeServeurDonneesOV& APlannings,
                                                      const TypeParametresFrameOVUtilisateurs&) {
    // The Ref to the interface is built from the raw pointer while the temporary returned by Creer
    // still holds the object, so the maker survives the end of the expression.
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameASListeServeurDonneesOV>(&AEntite, APlannings).get());
  });
  AClientControleur.Ajouter(kOngletUtilisateursReseau, [](TGestionServeurAdministreClientControleurServeurOV& AEntite,
                                                          const TypeParametresFrameASListeServeurDonneesOV&,
                                                          const TypeParametresFrameOVUtilisateurs& AUtilisateurs) {
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameOVUtilisateurs>(&AEntite, AUtilisateurs).get());
  });
  // The connected users' tab owns a column manager of its own.
  AServeurOV.Ajouter(kOngletUtilisateursConnectes,
                     [](TGestionServeurAdministreServeurOV& AEntite, const TypeParametresFramesServeurOV&) {
                       return Ref<IInstanciateurFrameAS>(
                           Creer<TInstanciateurUtilisateurConnectesAS>(
                               AEntite, Ref<IGestionColonneApplication>(Creer<TGestionColonneApplicationOV>().get()))
                               .get());
                     });
  AServeurOV.Ajouter(kOngletUtilisateurs, [](TGestionServeurAdministreServeurOV& AEntite,
                                             const TypeParametresFramesServeurOV& AParametres) {
    // AEntite.Nom() is read when the maker is built, not when the table is filled, so the tab gets
    // the name the server has at that moment.
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameAffectationUtilisateurs>(
                                          &AEntite, AParametres.BaseUtilisateurs, AParametres.InformationApplication,
                                          AParametres.IdentifiantServeur, AEntite.Nom())
                                          .get());
  });
  AServeurOV.Ajouter(kOngletParametresConnexion, [](TGestionServeurAdministreServeurOV& AEntite,
                                                    const TypeParametresFramesServeurOV&) {
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameOVParametresPublication>(AEntite).get());
  });
  AServeurOV.Ajouter(kOngletSauvegardeEtArchivage, [](TGestionServeurAdministreServeurOV& AEntite,
                                                      const TypeParametresFramesServeurOV&) {
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameOVGestionArchivageEtSauvegarde>(AEntite).get());
  });
  // The server's settings tabs over the frames the console also uses for this machine.
  AServeurOV.Ajouter(kOngletParametresSecurite,
                     [](TGestionServeurAdministreServeurOV& AEntite, const TypeParametresFramesServeurOV& AParametres) {
                       return Ref<IInstanciateurFrameAS>(
                           Creer<TInstanciateurFrameParametreSecuriteClientServeurAS>(
                               AEntite, AParametres.ValeurParametresSecurite, AParametres.AideParametresSecurite)
                               .get());
                     });
  AServeurOV.Ajouter(kOngletEmailsServeur,
                     [](TGestionServeurAdministreServeurOV& AEntite, const TypeParametresFramesServeurOV& AParametres) {
                       return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameConfigurationEnvoiEmailServeurOV>(
                                                             AEntite, AParametres.SessionsHttp, AParametres.Attente)
                                                             .get());
                     });
  AServeurOV.Ajouter(kOngletMiseAJour,
                     [](TGestionServeurAdministreServeurOV& AEntite, const TypeParametresFramesServeurOV&) {
                       return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurConfigMajAS>(AEntite).get());
                     });
  AServeurOV.Ajouter(kOngletJournalAdmin, [](TGestionServeurAdministreServeurOV& AEntite,
                                             const TypeParametresFramesServeurOV& AParametres) {
    // The cast checks no range, so whoever fills the parameters must supply a GenreJournal that is
    // a value of TypeGenreApplicationKerbel.
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurJournalDesEvenements>(
                                          AEntite, static_cast<TypeGenreApplicationKerbel>(AParametres.GenreJournal))
                                          .get());
  });
  AServeurOV.Ajouter(kOngletAdministrationDistance, [](TGestionServeurAdministreServeurOV& AEntite,
                                                       const TypeParametresFramesServeurOV&) {
    return Ref<IInstanciateurFrameAS>(Creer<TInstanciateurFrameAdministrationADistance>(AEntite).get());
  });
}

// A model registered before this object was built stays in place and is not noted, so another
// layer can install its own window first and keep it after this object is gone. With two instances
// alive at once, the second adds nothing the first already registered, and those windows go when
// the first is destroyed.
TEnregistrementFenetresEcrans::TEnregistrementFenetresEcrans(const TAjoutsOnglets& AAjouts) {
  // AModele arrives already built: when its interface is known, the new object is simply not
  // registered.
  const auto enregistrer = [this](const Guid& AIID, const Ref<IInterface>& AModele) {
    if (TSingletonDictionnaireExtensions::Connait(AIID)) return;
    TSingletonDictionnaireExtensions::AjouterExtensions({AIID}, AModele);
    // Noted only after the addition succeeded, so the destructor does not remove an interface this
    // object did not add.
    FEnregistrees.push_back(AIID);
  };
  // CommeIInterface gives the IInterface view that the dictionary takes; the interface's own IID
  // is the key.
  enregistrer(IFabriqueDialogueVerificationMDP::IID,
              Ref<IInterface>(Creer<TFabriqueDialogueVerificationMDP>()->CommeIInterface()));
  enregistrer(IDialogueLoginAS::IID, Ref<IInterface>(Creer<TDialogueLoginAS>()->CommeIInterface()));
  enregistrer(IFormulaireCreationUtilisateurAS::IID,
              Ref<IInterface>(Creer<TFormulaireCreationUtilisateurAS>()->CommeIInterface()));
  enregistrer(ISaisieLibellesServeurAdministre::IID,
              Ref<IInterface>(Creer<TSaisieLibellesServeurAdministre>()->CommeIInterface()));
  enregistrer(IFabriqueChoixFichiersADistance::IID,
              Ref<IInterface>(Creer<TFabriqueChoixFichiersADistance>()->CommeIInterface()));
  enregistrer(IDialogueParametresGrille::IID, Ref<IInterface>(Creer<TDialogueParametresGrille>()->CommeIInterface()));
  enregistrer(IFicheParametresArchive::IID, Ref<IInterface>(Creer<TFicheParametresArchive>()->CommeIInterface()));
  enregistrer(IDialogueSauvegardeFichiersAnnexes::IID,
              Ref<IInterface>(Creer<TDialogueSauvegardeFichiersAnnexes>()->CommeIInterface()));
  enregistrer(IConfigurationServicesWindows::IID,
              Ref<IInterface>(Creer<TConfigurationServicesWindowsConsole>()->CommeIInterface()));
  enregistrer(IColonnesListeSauvegardes::IID, Ref<IInterface>(Creer<TColonnesListeSauvegardes>()->CommeIInterface()));
  enregistrer(IEditeurMotDePasse::IID, Ref<IInterface>(Creer<TEditeurMotDePasseConsole>()->CommeIInterface()));
  enregistrer(IEditeurPolitiqueMotDePasse::IID,
              Ref<IInterface>(Creer<TEditeurPolitiqueMotDePasseConsole>()->CommeIInterface()));
  enregistrer(IGenerateurPdfHtml::IID, Ref<IInterface>(Creer<TGenerateurPdfHtmlRapport>()->CommeIInterface()));
  enregistrer(IOperationsListeUtilisateurs::IID,
              Ref<IInterface>(Creer<TOperationsListeUtilisateurs>()->CommeIInterface()));
  // Kept in typed Refs because the tables have to be filled through their concrete class before
  // they are registered as plain IInterface.
  const Ref<TTableOngletsClientControleur> clientControleur = Creer<TTableOngletsClientControleur>();
  const Ref<TTableOngletsServeurOV> serveurOV = Creer<TTableOngletsServeurOV>();
  RemplirTablesOnglets(*clientControleur, *serveurOV);
  // Runs after the built-in makers and before registration, so a lookup does not meet a
  // half-filled table. An empty function, the default, adds nothing.
  if (AAjouts) AAjouts(*clientControleur, *serveurOV);
  // If the interface is already known, the table just filled, including what AAjouts put in it, is
  // not registered and the existing model keeps serving.
  enregistrer(IFabriqueInstanciateursFramesClientControleur::IID, Ref<IInterface>(clientControleur->CommeIInterface()));
  enregistrer(IFabriqueInstanciateursFramesServeurOV::IID, Ref<IInterface>(serveurOV->CommeIInterface()));
  // Same order as for the tabs: fill first, register after.
  const Ref<TTableFabriquesPagesUtilisateurs> pagesUtilisateurs = Creer<TTableFabriquesPagesUtilisateurs>();
  RemplirFabriquesPagesUtilisateurs(*pagesUtilisateurs);
  enregistrer(IFabriquePagesUtilisateurs::IID, Ref<IInterface>(pagesUtilisateurs->CommeIInterface()));
}

// Removal follows the order of registration and passes only the IID, so it goes by interface and
// not by which model is behind it.
TEnregistrementFenetresEcrans::~TEnregistrementFenetresEcrans() {
  for (const Guid& iid : FEnregistrees) TSingletonDictionnaireExtensions::SupprimerExtension(iid);
}

}  // namespace orv
