/*
 * Builds the rows of the data-servers list from the users base, the registry of administered
 * servers and the system services. Remplir chooses the plannings by the connected user's rights
 * and hands each number to MettreAJourLigne, which gathers its fields and asks GetLigneGroupe for
 * the parent row, so a group row appears only once a planning needs it. The article numbers of the
 * group rows are remembered in FLignesGroupes and are valid only until the table is emptied. The
 * selection methods go the other way, from planning numbers to articles.
 */
#include "lists/affichages/TableAffServeurDonnees.h"

#include <algorithm>

#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "comm/channels/IdentiteMachine.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/affichages/Chaines_TablesAff.h"
#include "platform/win/Ressources.h"
#include "system/windows/ServicesNT.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// The file name part of a path written with either separator.
String PartieNomFichier(StringView AChemin) {
  // "C:\data/base.db" gives "base.db"; a path without separator comes back whole, and one that
  // ends with a separator gives an empty text.
  const size_t separateur = AChemin.find_last_of(u"/\\");
  return String(separateur == StringView::npos ? AChemin : AChemin.substr(separateur + 1));
}

// The connected user of the base's current session; nil without session or identity.
TQuiUTI* QuiConnecte(TBaseXiUTI& ABase) {
  // An identity of another type than TQuiUTI also gives nil through the cast, and Remplir then
  // lists nothing.
  return ABase.GetSession() ? dynamic_cast<TQuiUTI*>(ABase.GetQui()) : nullptr;
}

}  // namespace

String LibelleGroupeServeurDonnees(TypeEtatLocalisationServeurDonnes ALocalisation) {
  switch (ALocalisation) {
    case SurCePoste: return LoadResString(RS_SurCePoste);
    case SurAucunPoste: return LoadResString(RS_SurAucunPoste);
    // Stands for SurAutresPostes; a value added to the enumeration would silently take this
    // caption.
    default: return LoadResString(RS_SurAutresPostes);
  }
}

TTableAffServeurDonnees::TTableAffServeurDonnees()
    : TTableAff<TypeAffServeurDonnees>(u"FValeurTri", u"FVisible", u"FParente", u"", u"", {u"NumeroServeurDonnees"}) {}

TTableAffServeurDonnees::TTableAffServeurDonnees(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                                 const Ref<IInstanciateurParametresServiceNT>& AInstanciateur,
                                                 TLecteurEtatServiceNT AEtatService, StringView ANomDns)
    : TTableAffServeurDonnees() {
  FGestionBase = AGestionBase;
  FInstanciateur = AInstanciateur;
  // Looked up once and kept: a registry that joins the extensions dictionary later is not seen by
  // this table.
  FServeursAdministres = GetServeursAdministres();
  FEtatService = std::move(AEtatService);
  FNomDns = ANomDns.empty() ? NomCompletMachine() : String(ANomDns);
}

// Also empty when the instanciator has no parameters for the GUID. The empty text is then a valid
// argument for EtatServiceNT, which answers kEtatServiceNTInconnu without asking for any service.
String TTableAffServeurDonnees::IdentifiantServiceDeGUID(StringView AGUID) const {
  if (!FInstanciateur) return {};
  const Ref<IParametresServicesNT> parametres = FInstanciateur->GetParametresServiceNT(AGUID);
  return parametres ? parametres->Identifiant() : String();
}

uint32_t TTableAffServeurDonnees::EtatServiceNT(const String& AIdentifiant) const {
  if (AIdentifiant.empty()) return kEtatServiceNTInconnu;
  return FEtatService ? FEtatService(AIdentifiant) : TServiceControlManager::EtatDuServiceNT(AIdentifiant);
}

void TTableAffServeurDonnees::Remplir() {
  Table().Vider();
  // Must go with the emptying: a number kept from the old rows would make GetLigneGroupe return an
  // article that is gone, and the new plannings would hang under it.
  FLignesGroupes.fill(0);
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  TQuiUTI* qui = base ? QuiConnecte(*base) : nullptr;
  if (qui != nullptr) {
    const bool superAdministrateur = qui->EstSuperAdministrateur();
    for (const uint32_t numero : base->GetTable<TXiServeurDonnees>()->GetNumeros())
      if (superAdministrateur || qui->EstAdministrateurServeurDonnees(numero)) {
        // 0 asks MettreAJourLigne for a new row; the number it gives back is not needed here.
        uint32_t article = 0;
        MettreAJourLigne(numero, article);
      }
  }
  Table().ActualiserIndex();
}

uint32_t TTableAffServeurDonnees::GetLigneGroupe(TypeEtatLocalisationServeurDonnes ALocalisation) {
  // A reference to the slot, so that the article added below is remembered. The location's rank is
  // the index: the array's three places match the three enumeration values, and a fourth value
  // would need a larger array.
  uint32_t& article = FLignesGroupes[static_cast<size_t>(ALocalisation)];
  if (article == 0) {
    TypeAffServeurDonnees groupe;
    Table().InitialiserContenu(groupe);
    groupe.FVisible = true;
    groupe.FNiveau = LigneCumul;
    groupe.FParente = 0;
    groupe.EtatLocalisation = ALocalisation;
    groupe.Nom = LibelleGroupeServeurDonnees(ALocalisation);
    article = Table().AjouterArticle(groupe);
  }
  return article;
}

void TTableAffServeurDonnees::MettreAJourLigne(uint32_t ANumero, uint32_t& AArticle) {
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  TypeServeurDonnees planning;
  // Leaves before any change to the table or to AArticle when the planning cannot be read.
  if (base == nullptr || !base->GetTable<TXiServeurDonnees>()->LireServeurDonnees(ANumero, planning)) return;
  TypeAffServeurDonnees ligne;
  // Starting from the existing row keeps the fields not rewritten below, such as FValeurTri. An
  // article number the table does not know is put back to 0, so that the end of the method adds a
  // row instead of modifying one.
  if (const TypeAffServeurDonnees* existant = AArticle != 0 ? Table().Contenu(AArticle) : nullptr)
    ligne = *existant;
  else {
    AArticle = 0;
    Table().InitialiserContenu(ligne);
  }
  ligne.FVisible = true;
  ligne.Nom = planning.NomSysteme;
  ligne.NumeroServeurDonnees = ANumero;
  ligne.GUID = planning.GUID;
  ligne.NomPublie = planning.NomPublie;
  ligne.Localisation = planning.ParametresPublication.NomMachineLocal;
  ligne.FNiveau = LigneServeur;
  ligne.IdentifiantServiceWindows = IdentifiantServiceDeGUID(planning.GUID);
  // Any known state, even stopped, counts as installed. Without service identifier the state is
  // unknown and the service counts as not installed.
  ligne.ServiceNTInstalle = EtatServiceNT(ligne.IdentifiantServiceWindows) != kEtatServiceNTInconnu;
  // The registry's state wins when it knows the identifier; the state stored in the users base is
  // used only otherwise.
  if (FServeursAdministres && !ligne.IdentifiantServiceWindows.empty() &&
      FServeursAdministres->ExisteServeur(ligne.IdentifiantServiceWindows))
    ligne.Etat = FServeursAdministres->GetEtatServeur(ligne.IdentifiantServiceWindows);
  else
    switch (planning.Etat) {
      case ES_Lance: ligne.Etat = ESA_Arrete; break;
      case ES_EnService: ligne.Etat = ESA_EnService; break;
      default: ligne.Etat = ligne.ServiceNTInstalle ? ESA_EteintAvecService : ESA_EteintSansService; break;
    }
  // The names are compared exactly: a workstation renamed only in case is another workstation.
  ligne.EtatLocalisation = ligne.Localisation.empty()      ? SurAucunPoste
                           : ligne.Localisation == FNomDns ? SurCePoste
                                                           : SurAutresPostes;
  // May add a group row to the table; the planning's row is still a local copy at this point, so
  // it is not affected. When a planning changes location it moves under the other group, and its
  // former group row stays, even without plannings, until the next Remplir.
  ligne.FParente = GetLigneGroupe(ligne.EtatLocalisation);
  ligne.FichierBase = PartieNomFichier(planning.FichierBase);
  ligne.FichierBaseComplet = planning.FichierBase;
  // A rewritten row starts with its previous logins, which would otherwise be listed twice.
  ligne.Administrateur.clear();
  auto* utilisateurs = base->GetTable<TXiUtilisateur>();
  auto* affectations = base->GetTable<TXiAffectationUtilisateur>();
  if (utilisateurs != nullptr && affectations != nullptr) {
    TNumerosArticles numeros = utilisateurs->GetNumeros();
    // Sorted by user number so that the logins come in the same order at each update.
    std::sort(numeros.begin(), numeros.end());
    for (const uint32_t utilisateur : numeros) {
      if (utilisateurs->EstUtilisateurReserve(utilisateur) ||
          !affectations->EstAdministrateurServeurDonnees(utilisateur, ANumero))
        continue;
      if (!ligne.Administrateur.empty()) ligne.Administrateur += u", ";
      ligne.Administrateur += utilisateurs->LoginUtilisateur(utilisateur).ValeurEnClair();
    }
  }
  if (AArticle == 0)
    AArticle = Table().AjouterArticle(ligne);
  else
    Table().ModifierArticle(AArticle, ligne);
}

String TTableAffServeurDonnees::GetTexteColonne(uint32_t, const TypeAffServeurDonnees& AContenu, int32_t ACol) {
  if (AContenu.FNiveau == LigneCumul) return AContenu.Nom;
  switch (ACol) {
    case 1: return AContenu.Nom;
    case 2: return AContenu.NomPublie;
    case 3: return AContenu.FichierBase;
    case 4: return AContenu.Localisation;
    case 5: return AContenu.Administrateur;
    default: return {};
  }
}

int32_t TTableAffServeurDonnees::ComparerColonne(const TypeAffServeurDonnees& AA, const TypeAffServeurDonnees& AB,
                                                 int32_t /*ACol*/) {
  // Only the first row's level is tested, so both rows are expected to be of the same level.
  // Groups follow the enumeration's order: SurCePoste against SurAucunPoste gives -1, which puts
  // this workstation's group first.
  if (AA.FNiveau == LigneCumul)
    return AA.EtatLocalisation < AB.EtatLocalisation ? -1 : AA.EtatLocalisation > AB.EtatLocalisation ? 1 : 0;
  int32_t resultat;
  ComparerTextesSansCasse(AA.Nom, AB.Nom, resultat);
  return resultat;
}

// The articles follow the order of ANumeros, and a number given twice gives its articles twice.
// The number 0 finds the group rows, which the level test drops.
std::vector<uint32_t> TTableAffServeurDonnees::ArticlesDeNumeros(const std::vector<uint32_t>& ANumeros) {
  std::vector<uint32_t> articles;
  TypeAffServeurDonnees clef;
  for (const uint32_t numero : ANumeros) {
    clef.NumeroServeurDonnees = numero;
    for (const uint32_t article : FRechercheCle->ChercherTous(clef))
      if (Table().Contenu(article)->FNiveau != LigneCumul) articles.push_back(article);
  }
  return articles;
}

void TTableAffServeurDonnees::SelectionnerNumeros(TContenuSelecAff<TypeAffServeurDonnees>& AContenu,
                                                  TListeSelec& AListe, const std::vector<uint32_t>& ANumeros) {
  if (AListe.AvecOption(cSelecAvecCheck)) return;
  std::vector<uint32_t> articles;
  // A negative line means that the article is not among the shown rows; it is left out of the
  // selection.
  for (const uint32_t article : ArticlesDeNumeros(ANumeros))
    if (LigneDeNumeroArticle(article) >= 0) articles.push_back(article);
  AContenu.SelectionnerArticles(AListe, articles);
}

Ref<IGestionServeursAdministres> TTableAffServeurDonnees::GetServeursAdministres() {
  Ref<IGestionServeursAdministres> registre;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(registre);
  return registre;
}

}  // namespace orv
