/*
 * Runs the plannings list of the network controller: its cells, the typing of names, and the
 * duplication, deletion and launch of a planning. Rows come from the display table, while changes
 * go to the controller's planning service; the table is then updated or refilled and the list
 * redrawn. Two numberings meet here: the article of a row in the table, and NumeroServeurDonnees,
 * which the controller knows. Commands on the selection start from PlanningSelectionne, which
 * returns a row only when exactly one planning is selected. Administration and the removal of a
 * known server are queued as deferred work, whereas a service is uninstalled at once.
 */
#include "screens/serveurs/ContenuServeurDonnees.h"

#include "administration/serveurs/GestionServeursAdministres.h"
#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/results/Resultat.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ServeursADistance.h"
#include "screens/serveurs/Chaines_ServeursDonnees.h"
#include "screens/serveurs/SupContenuAdressesIP.h"
#include "ui/dialogs/FichePanelTabrixMessage.h"
#include "ui/drawing/KBPngImage.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kLongueurNomPlanning = 255;

// A grey planning (ESA_EteintAvecService) does not count here, even when it is located on another
// workstation.
bool SurAutrePosteEnMarche(const TypeAffServeurDonnees& ALigne) {
  return ALigne.EtatLocalisation == SurAutresPostes && (ALigne.Etat == ESA_Arrete || ALigne.Etat == ESA_EnService);
}

// The connected user made an administrator of the copy ANumero, through the first profile of
// administration; nothing for the reserved user, or without such a profile.
void AffecterCopieAuConnecte(IGestionBaseUtilisateurs* AGestionBase, uint32_t ANumero) {
  TBaseXiUTI* base = AGestionBase ? AGestionBase->GetBaseXiUTI() : nullptr;
  // Without a base, a session or a TQuiUTI behind it, qui is null and the copy gets no
  // administrator from here.
  auto* qui = base != nullptr && base->GetSession() ? dynamic_cast<TQuiUTI*>(base->GetQui()) : nullptr;
  if (qui == nullptr) return;
  const uint32_t utilisateur = qui->GetNumeroUtilisateur();
  if (base->GetTable<TXiUtilisateur>()->EstUtilisateurReserve(utilisateur)) return;
  const TNumerosArticles groupes = base->GetTable<TXiGroupeUtilisateurs>()->NumerosGroupesDAutorisation(GA_Admin);
  if (groupes.empty()) return;
  Ref<IInterface> service;
  Ref<IServiceAffectationUtilisateur> affectation;
  if (base->TryGetServiceDeGuid(IServiceAffectationUtilisateur::IID, service))
    affectation = Interroger<IServiceAffectationUtilisateur>(service);
  // Looked for only once a user and a profile are known, so a controller without this service
  // raises nothing for the reserved user or when there is no administration profile.
  if (!affectation) throw EOperationImpossibleCS(LoadResString(RS_AffectationPlanningAbsente));
  uint32_t cree = 0;
  affectation->AffecterUtilisateurAuGroupe(ANumero, utilisateur, groupes.front(), cree);
}

}  // namespace

// FEntite is kept as a reference, so the entity must outlive this content. AGestionBase may be
// null: the application information is then built from a null pointer, and the methods that read
// the base test it first.
TContenuServeurDonnees::TContenuServeurDonnees(std::unique_ptr<TTableAffServeurDonnees> ATable,
                                               TEntiteAdministrable& AEntite,
                                               const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                               const Ref<IParametresConnexionServiceNTClient>& AParametresConnexion,
                                               const Ref<IInstanciateurParametresServiceNT>& AInstanciateur,
                                               StringView ACheminCompletExecutableServeur,
                                               const Ref<IInvocateurMultiple>& AInvocateur, TypePosteLocal APoste)
    : TContenuSelecAff<TypeAffServeurDonnees>(false, std::move(ATable)),
      FEntite(AEntite),
      FGestionBase(AGestionBase),
      FParametresConnexion(AParametresConnexion),
      FInstanciateur(AInstanciateur),
      FInformationApplication(
          InformationApplicationServeurDonnees(AGestionBase ? AGestionBase->GetInformationApplication() : nullptr)),
      FCheminCompletExecutableServeur(ACheminCompletExecutableServeur),
      FInvocateur(AInvocateur),
      FPoste(std::move(APoste)) {}

TTableAffServeurDonnees& TContenuServeurDonnees::GetTableServeurDonnees() const {
  // The cast holds because the constructor accepts no other type of table.
  return static_cast<TTableAffServeurDonnees&>(GetTableAff());
}

String TContenuServeurDonnees::TitreColonne(int32_t AColonne) {
  // These numbers are used throughout the class: 1 is the name, with its lamp and its typing, and
  // 3 is the base, with its full path as a hint. Moving a column means changing those tests too.
  switch (AColonne) {
    case 1: return LoadResString(RS_Nom);
    case 2: return LoadResString(RS_NomPublic);
    case 3: return LoadResString(RS_Base);
    case 4: return LoadResString(RS_Localisation);
    case 5: return LoadResString(RS_Administrateur);
    default: return {};
  }
}

String TContenuServeurDonnees::GetHintTitre(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  switch (AColonne) {
    case 4: return LoadResString(RS_HintLocalisation);
    case 5: return LoadResString(RS_HintAdministrateur);
    default: return {};
  }
}

const TypeAffServeurDonnees* TContenuServeurDonnees::PlanningSelectionne(TListeSelec& AListe, uint32_t* AArticle) {
  // Several selected lines, a group line or a line without an article (0) all give null. AArticle
  // is written on success only. The pointer is the one the table gives, so a caller that changes
  // the table afterwards must copy the row first.
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  if (lignes.size() != 1) return nullptr;
  const uint32_t article = ArticleDeLigne(lignes.front());
  const TypeAffServeurDonnees* contenu = article != 0 ? GetTable().Contenu(article) : nullptr;
  if (contenu == nullptr || contenu->FNiveau != LigneServeur) return nullptr;
  if (AArticle != nullptr) *AArticle = article;
  return contenu;
}

bool TContenuServeurDonnees::EstCelluleAdministrable(int32_t ALigne, int32_t AColonne) {
  const uint32_t article = ALigne >= 0 ? ArticleDeLigne(ALigne) : 0;
  const TypeAffServeurDonnees* contenu = article != 0 ? GetTable().Contenu(article) : nullptr;
  // The name column is left out because it is for typing. A planning located on another
  // workstation is excluded whatever its state.
  return contenu != nullptr && contenu->FNiveau == LigneServeur && AColonne != 1 &&
         contenu->EtatLocalisation != SurAutresPostes;
}

// --- Cells

String TContenuServeurDonnees::GetHintCelluleAff(TListeSelec&, uint32_t, const TypeAffServeurDonnees& AContenu,
                                                 int32_t AColonne, int32_t, bool& AForcer) {
  if (AContenu.FNiveau != LigneServeur || AColonne != 3) return {};
  // Set for the base column only; the other cells return an empty hint and leave AForcer as the
  // caller set it.
  AForcer = true;
  return AContenu.FichierBaseComplet;
}

TGraphic* TContenuServeurDonnees::GetImageCelluleAff(TListeSelec&, uint32_t, const TypeAffServeurDonnees& AContenu,
                                                     int32_t AColonne, int32_t,
                                                     TypeOptionsAffichageImageCellule& AOptions) {
  if (AContenu.FNiveau != LigneServeur || AColonne != 1) return nullptr;
  AOptions.HAlign = taLeftJustify;
  // The name cell gets a grey, red or green lamp by state; a state outside these three has no
  // image.
  switch (AContenu.Etat) {
    case ESA_EteintAvecService: return GetImageCache(u"DiodeGris");
    case ESA_Arrete: return GetImageCache(u"DiodeRouge");
    case ESA_EnService: return GetImageCache(u"DiodeVerte");
    default: return nullptr;
  }
}

bool TContenuServeurDonnees::GetInfosCellAff(TListeSelec&, uint32_t, const TypeAffServeurDonnees& AContenu,
                                             int32_t AColonne, int32_t, TypeOptionsAffichageCellule& AOptions) {
  if (AContenu.FNiveau == LigneCumul) {
    AOptions.InitCumul(1, false);
    return true;
  }
  const bool allumeAilleurs =
      AContenu.EtatLocalisation == SurAutresPostes &&
      (AContenu.Etat == ESA_EteintAvecService || AContenu.Etat == ESA_Arrete || AContenu.Etat == ESA_EnService);
  // The name can be typed unless the planning is in service or has one of the three lamp states on
  // another workstation. So a red planning located here is editable, and the same one located
  // elsewhere is not.
  AOptions.EstEditable = AColonne == 1 && AContenu.Etat != ESA_EnService && !allumeAilleurs;
  return true;
}

bool TContenuServeurDonnees::ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero,
                                                   const TypeAffServeurDonnees& AContenu, int32_t AColonne) {
  return AContenu.FNiveau == LigneServeur &&
         TContenuSelecAff<TypeAffServeurDonnees>::ArticleSelectionnable(AListe, ANumero, AContenu, AColonne);
}

// --- Entries

void TContenuServeurDonnees::InitialiserNouveau(TypeAffServeurDonnees& ALigne) {
  // The order matters: the row is cleared, the table sets its defaults, and the level and location
  // come last so that those defaults cannot replace them.
  ALigne = TypeAffServeurDonnees{};
  GetTable().InitialiserContenu(ALigne);
  ALigne.FNiveau = LigneServeur;
  ALigne.EtatLocalisation = SurAucunPoste;
}

bool TContenuServeurDonnees::SaisieCustom(TListeSelec& AListe, int32_t AColonne, TypeAffServeurDonnees& ALigne) {
  // True means that a new name is in ALigne and has to be saved. Every other outcome returns
  // false, including a launch, which changes nothing in the row.
  if (ALigne.FNiveau != LigneServeur || SurAutrePosteEnMarche(ALigne)) return false;
  if (AColonne == 1 && ALigne.Etat != ESA_EnService) {
    TypeToucheDeValidation touche = tvAucune;
    String saisi = ALigne.Nom;
    if (!SaisirTexteCellule(AListe.Grille(), kLongueurNomPlanning, true, true, ToucheValidationEntreeTabulation, touche,
                            saisi))
      return false;
    saisi = String(Trim(saisi));
    // Compared after trimming: typing " Paris " over "Paris" is no change, and blanks alone are
    // refused like an empty name.
    if (saisi.empty() || saisi == ALigne.Nom) return false;
    ALigne.Nom = saisi;
    return true;
  }
  // Reached from the columns other than the name, and from the name itself when the planning is in
  // service and cannot be renamed.
  Administrer(ALigne);
  return false;
}

void TContenuServeurDonnees::CreerArticle(const TypeAffServeurDonnees& ALigne, uint32_t& ANumero) {
  // Zeroed first, so that if the creation raises, the caller is not left with the number of an
  // earlier row.
  ANumero = 0;
  uint32_t cree = 0;
  ServiceServeurDonneesDeBase(FGestionBase.get())->Creer(ALigne.Nom, true, cree);
  // Turns the controller's number into a row: cree is the planning, and ANumero receives the
  // article that shows it.
  GetTableServeurDonnees().MettreAJourLigne(cree, ANumero);
  GetTable().ActualiserIndex();
}

void TContenuServeurDonnees::ValiderModification(uint32_t ANumero, const TypeAffServeurDonnees& ALigne,
                                                 int32_t AColonne) {
  if (AColonne != 1) return;
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  uint32_t homonyme = 0;
  if (base != nullptr) {
    TXiServeurDonnees& plannings = *base->GetTable<TXiServeurDonnees>();
    TypeServeurDonnees clef;
    clef.NomSysteme = ALigne.Nom;
    // The index gives 0 when no planning has this name, and may give the renamed planning itself.
    // For planning 7, results 0 and 7 let the rename go on, while 9 shows the message. Without a
    // base the search is skipped and the service alone decides.
    homonyme = plannings.FIndexNomSysteme->Chercher(clef);
  }
  if (homonyme != 0 && homonyme != ALigne.NumeroServeurDonnees)
    AfficherInformation(LoadResString(RS_NomDejaUtilise), u"");
  else
    ServiceServeurDonneesDeBase(FGestionBase.get())->ModifierNomSysteme(ALigne.NumeroServeurDonnees, ALigne.Nom);
  // The row shows the typed name until the next fill.
  GetTable().ModifierArticle(ANumero, ALigne);
}

bool TContenuServeurDonnees::GererExceptionEdition(int32_t, const Exception& AException) {
  // Only a refused operation or a cancelled result is reported as a name already used; false
  // leaves other exceptions to the caller.
  if (dynamic_cast<const EOperationImpossibleCS*>(&AException) == nullptr &&
      dynamic_cast<const EResultatAnnulation*>(&AException) == nullptr)
    return false;
  AfficherErreurAvecTitre(LoadResString(RS_NomDejaUtilise), LoadResString(RS_CreationServeurImpossible));
  return true;
}

// --- Duplication and deletion

void TContenuServeurDonnees::Dupliquer(TListeSelec& AListe) {
  const TypeAffServeurDonnees* planning = PlanningSelectionne(AListe);
  if (planning == nullptr) return;
  // The number is copied before the dialog opens, so nothing after it depends on the row pointer.
  const uint32_t numero = planning->NumeroServeurDonnees;
  bool recuperer = true;
  if (ConfirmerAvecCaseACocher(true, LoadResString(RS_ConfirmezDuplication), LoadResString(RS_RecupererUtilisateurs),
                               true, true, recuperer, u"", false, false) != mrYes)
    return;
  uint32_t cree = 0;
  try {
    ServiceServeurDonneesDeBase(FGestionBase.get())->Dupliquer(numero, recuperer, cree);
  } catch (const Exception&) {
    // The service may have written a number before raising; back at 0, both kinds of failure take
    // the same path below.
    cree = 0;
  }
  if (cree == 0) {
    AfficherInformation(LoadResString(RS_DuplicationEchouee), LoadResString(RS_DuplicationImpossible));
    return;
  }
  AffecterCopieAuConnecte(FGestionBase.get(), cree);
  uint32_t article = 0;
  // The row is added, then indexed, then drawn, and only then selected, since the copy cannot be
  // selected before the list shows it. The selection takes the planning's number, not its article.
  GetTableServeurDonnees().MettreAJourLigne(cree, article);
  GetTable().ActualiserIndex();
  AListe.Actualiser(true);
  GetTableServeurDonnees().SelectionnerNumeros(*this, AListe, {cree});
}

bool TContenuServeurDonnees::PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec&, String& ALibelle) {
  ALibelle.clear();
  const TypeAffServeurDonnees* planning = PlanningSelectionne(AListe);
  if (planning == nullptr) return false;
  // The name serves as the label of what would be deleted; it stays empty when the answer is
  // false.
  ALibelle = planning->Nom;
  return true;
}

// Returns false on every path, success included: the method refills the table and redraws the list
// itself, so the result does not tell whether the planning was deleted.
bool TContenuServeurDonnees::SupprimerPlanning(TListeSelec& AListe) {
  uint32_t article = 0;
  const TypeAffServeurDonnees* selection = PlanningSelectionne(AListe, &article);
  if (selection == nullptr) return false;
  // A copy, because the fields are still read after the question, the controller's deletion and
  // the removal of the service.
  const TypeAffServeurDonnees planning = *selection;
  if (planning.Etat == ESA_Arrete || planning.Etat == ESA_EnService) {
    AfficherInformation(LoadResString(RS_ArreterServiceAvantSuppression),
                        LoadResString(RS_SuppressionPlanningImpossible));
    return false;
  }
  const Ref<IGestionServeursAdministres> registre = TTableAffServeurDonnees::GetServeursAdministres();
  // True when the planning has a service identifier and the register knows a server under it.
  // Without a register it is false, and only the planning and any installed service are removed.
  const bool connu = registre && !planning.IdentifiantServiceWindows.empty() &&
                     registre->ExisteServeur(planning.IdentifiantServiceWindows);
  // The installed service is tested first, so a planning that has both a service and a known
  // server gets the question that names both.
  const StringView question = planning.ServiceNTInstalle ? RS_ConfirmezSuppressionPlanningServeurService
                              : connu                    ? RS_ConfirmezSuppressionPlanningServeur
                                                         : RS_ConfirmezSuppressionPlanning;
  if (PoserQuestionOuiNon(LoadResString(question)) != mrYes) return false;
  // The controller first: when it refuses, the planning keeps its service.
  ServiceServeurDonneesDeBase(FGestionBase.get())->Supprimer(planning.NumeroServeurDonnees);
  // Has to come before the refill below: the uninstallation finds the planning again through its
  // article, which must still be in the table.
  if (planning.ServiceNTInstalle) InstallerOuDesinstallerService(AListe, article, false);
  if (connu) {
    // The server is asked for again by its identifier, as it may be gone since the first test. Its
    // removal from the register is queued, so it may still be there when this method returns.
    if (TGestionServeurAdministreSignale* serveur = registre->GetServeur(planning.IdentifiantServiceWindows))
      if (const Ref<IGestionTraitementDiffere> gestion = GetGestionTraitementDiffere(true))
        gestion->Ajouter(Creer<TTraitementDiffereSupprimerServeur>(registre, serveur, false), true);
  }
  GetTableServeurDonnees().Remplir();
  AListe.Actualiser(true);
  return false;
}

// --- Service and administration

TypePlanningALancer TContenuServeurDonnees::PlanningALancer(const TypeAffServeurDonnees& ALigne) const {
  // Gathers what a launch, an uninstallation or a stop needs in one value: the shared services
  // from the members, the GUID and both names from the row.
  TypePlanningALancer planning;
  planning.GestionBase = FGestionBase;
  planning.ParametresConnexion = FParametresConnexion;
  planning.Instanciateur = FInstanciateur;
  planning.Invocateur = FInvocateur;
  planning.InformationApplication = FInformationApplication;
  planning.CheminExecutableServeur = FCheminCompletExecutableServeur;
  planning.GUID = ALigne.GUID;
  planning.Nom = ALigne.Nom;
  planning.NomPublie = ALigne.NomPublie;
  // A copy: the deferred administration may run after the list is gone.
  planning.EtatService = GetTableServeurDonnees().LecteurEtatService();
  return planning;
}

void TContenuServeurDonnees::Administrer(const TypeAffServeurDonnees& ALigne) {
  // Nothing is queued without a base, or when the launch from this workstation is not confirmed.
  // The deferred work receives its own TypePlanningALancer and does not refer back to the row.
  if (!FGestionBase || !ConfirmerLancementSurCePoste(*FGestionBase, ALigne.NumeroServeurDonnees, FPoste)) return;
  if (const Ref<IGestionTraitementDiffere> gestion = GetGestionTraitementDiffere(true))
    gestion->Ajouter(Creer<TTraitementDiffereInstallerServiceServeurDonnees>(PlanningALancer(ALigne)), true);
}

void TContenuServeurDonnees::InstallerOuDesinstallerService(TListeSelec&, uint32_t AArticle, bool AInstaller) {
  const TypeAffServeurDonnees* contenu = AArticle != 0 ? GetTable().Contenu(AArticle) : nullptr;
  if (contenu == nullptr || contenu->FNiveau != LigneServeur) return;
  // Copied so that the work below does not depend on the table keeping this row in place.
  const TypeAffServeurDonnees ligne = *contenu;
  if (AInstaller) {
    Administrer(ligne);
    return;
  }
  TypePlanningALancer planning = PlanningALancer(ligne);
  // Only this local value loses its connection parameters; the member keeps them for later
  // launches.
  planning.ParametresConnexion = nullptr;
  InstallerOuSupprimerServiceWindows(planning, false);
  // Once the service is removed, the subscribers are told to refresh the entity bearing the
  // planning's service identifier.
  if (FInvocateur)
    Interroger<IAbonneDemandeActionSurEntiteAdministrable>(FInvocateur->GetDiffuseur())
        ->Actualiser(IdentifiantServicePlanning(planning));
}

void TContenuServeurDonnees::InstallerServiceSelection(TListeSelec& AListe, bool AInstaller) {
  uint32_t article = 0;
  if (PlanningSelectionne(AListe, &article) == nullptr) return;
  InstallerOuDesinstallerService(AListe, article, AInstaller);
  // An installation is only queued at this point, so there is no new state to show yet. The
  // uninstallation has already run, and its row is read again at once.
  if (!AInstaller) {
    // A separate variable, because MettreAJourLigne writes the article back through this argument
    // while article is still read in the same call.
    uint32_t reecrit = article;
    GetTableServeurDonnees().MettreAJourLigne(GetTable().Contenu(article)->NumeroServeurDonnees, reecrit);
    AListe.Actualiser(true);
  }
}

void TContenuServeurDonnees::ArreterServiceSelection(TListeSelec& AListe) {
  const TypeAffServeurDonnees* planning = PlanningSelectionne(AListe);
  // The entity goes along with the planning here, unlike in the uninstallation, which works from
  // the planning alone.
  if (planning != nullptr) ArreterServiceWindowsPlanning(FEntite, PlanningALancer(*planning));
}

}  // namespace orv
