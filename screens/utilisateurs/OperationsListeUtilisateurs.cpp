/*
 * Runs the commands of the users list on its selected rows: changing contact data, families and
 * status, resetting passwords and the PIN, erasing external identifiers and deleting users.
 * Executer routes a command to its helper, which turns the selected lines into copied user rows
 * through LignesUtilisateurs. The contact and family helpers go through CollecterSelection, which
 * sets aside the rows the connected user may not change, and end with SignalerEchecs. The status,
 * password, PIN and identifier helpers instead take the changed records again from the users base
 * with RelireUtilisateur. Nothing is kept between calls: the state lives in the content, the list
 * and the base.
 */
#include "screens/utilisateurs/OperationsListeUtilisateurs.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/results/ResultatBase.h"
#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/text/Telephone.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/communs/ChoixStatutUtilisateur.h"
#include "screens/communs/SaisirMotDePasse.h"
#include "screens/utilisateurs/AffCP_SelecFamillesBU.h"
#include "screens/utilisateurs/Chaines_EditionUtilisateurs.h"
#include "screens/utilisateurs/Chaines_OperationsUtilisateurs.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "screens/utilisateurs/FicheCP_SelecReferencesBU.h"
#include "screens/utilisateurs/ReinitialisationCodePIN.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "ui/dialogs/FicheTexteSkin.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "users/connexion/DroitsUTI.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"

namespace orv {

namespace {

constexpr StringView kSautLigneOperations = u"\r\n";
// Lengths handed to the input windows: the first two go to SaisirTexte, the third to the password
// window, just after the minimum length taken from the security policy.
constexpr int32_t kLongueurCodePostalTableau = 8;
constexpr int32_t kLongueurIndicatifTableau = 4;
constexpr int32_t kLongueurMotDePasseTableau = 32;

// The connected user's rights, from the session of the list's users base.
Ref<IDroitGestionSecuriteUTI> DroitsSecuriteConnecte(TContenuAffUtilisateur& AContenu) {
  // An empty reference means that the session gives no rights. The two helpers below read it as
  // "no", so a missing session grants neither super administrator rights nor an identity.
  Ref<IDroitGestionSecuriteUTI> droits;
  if (!TryGetDroitGestionSecuriteUTI(AContenu.GetTableAff().BaseChargee(), droits)) return {};
  return droits;
}

bool SuperAdministrateurConnecte(TContenuAffUtilisateur& AContenu) {
  const Ref<IDroitGestionSecuriteUTI> droits = DroitsSecuriteConnecte(AContenu);
  return droits && droits->EstSuperAdministrateur();
}

// False also when there are no rights to ask. A caller that needs to tell "another user" from
// "unknown" has to test DroitsSecuriteConnecte first, as PeutForcerChangementMotDePasse does.
bool UtilisateurConnecte(TContenuAffUtilisateur& AContenu, uint32_t AUtilisateur) {
  const Ref<IDroitGestionSecuriteUTI> droits = DroitsSecuriteConnecte(AContenu);
  return droits && droits->EstUtilisateurConnecte(AUtilisateur);
}

// The controller guard of a client console.
bool ControleurPretOperations(TContenuAffUtilisateur& AContenu) {
  // Only an application whose kind is GAI_Client has its controller checked; with no application
  // information, or with another kind, the operation goes ahead without the call.
  const Ref<IInformationApplication>& information = AContenu.InformationApplication();
  return !information || information->GetGenre() != GAI_Client || VerifierControleurConnecte();
}

// A row's article number with a copy of its content. The copy lets the helpers write to the table,
// or remove rows from it, while they still go through the selection.
struct TLigneSelectionUtilisateur {
  uint32_t Article = 0;
  TypeAffUtilisateur Contenu;
};

// The user rows among ALignes, in ascending article order.
std::vector<TLigneSelectionUtilisateur> LignesUtilisateurs(TContenuAffUtilisateur& AContenu,
                                                           const TypeLignesSelec& ALignes) {
  // Article 0 stands for a line without article and is dropped. Sorting comes before unique, which
  // only removes neighbouring doubles: lines giving articles 7, 3, 7 end as 3, 7.
  std::vector<uint32_t> articles;
  for (const int32_t ligne : ALignes)
    if (const uint32_t article = AContenu.ArticleDeLigne(ligne); article != 0) articles.push_back(article);
  std::sort(articles.begin(), articles.end());
  articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
  std::vector<TLigneSelectionUtilisateur> lignes;
  for (const uint32_t article : articles) {
    const TypeAffUtilisateur* contenu = AContenu.GetTable().Contenu(article);
    // Header rows and rows without a user number are left out here, so the callers can use
    // NumeroUtilisateur without testing it for 0.
    if (contenu != nullptr && contenu->FNiveauAff == NA_Utilisateur && contenu->NumeroUtilisateur != 0)
      lignes.push_back({article, *contenu});
  }
  return lignes;
}

// The selection split into the rows this connected user may change and the count of the others.
struct TCollecteSelection {
  // Every selected line, including those that are not user rows; it is the total shown beside
  // Echecs in the report.
  int32_t NbLignes = 0;
  // Starts with the rows refused locally; the failures of the service calls are added to it
  // afterwards.
  int32_t Echecs = 0;
  // Rows in ascending article order. The last one supplies the value first proposed in the input
  // windows.
  std::vector<TLigneSelectionUtilisateur> Eligibles;
  // Each user once, in row order.
  std::vector<uint32_t> Utilisateurs;
  // Text of the exception that stopped the call for the whole table; empty when the call came
  // back.
  String MessageServeur;
};

// A linear search keeps the order of first appearance, which sorting would lose. The same user can
// come several times, since one user can have several rows.
void AjouterUtilisateurUnique(std::vector<uint32_t>& ANumeros, uint32_t ANumero) {
  if (std::find(ANumeros.begin(), ANumeros.end(), ANumero) == ANumeros.end()) ANumeros.push_back(ANumero);
}

// Splits the selection without asking anything. With 5 lines, one of them a supervisor's row, and
// a connected user who is not super administrator, NbLignes is 5, Echecs is 1 and Eligibles holds
// at most 4 rows.
TCollecteSelection CollecterSelection(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  TCollecteSelection collecte;
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  collecte.NbLignes = static_cast<int32_t>(lignes.size());
  const bool superAdministrateur = SuperAdministrateurConnecte(AContenu);
  for (TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, lignes)) {
    if (ligne.Contenu.EstSuperviseur && !superAdministrateur) {
      ++collecte.Echecs;
      continue;
    }
    // The number has to be read before the row is moved into Eligibles on the next line.
    AjouterUtilisateurUnique(collecte.Utilisateurs, ligne.Contenu.NumeroUtilisateur);
    collecte.Eligibles.push_back(std::move(ligne));
  }
  return collecte;
}

// The users a result names as failed; every user sent when the result is an error of another kind.
int32_t EchecsResultat(const Ref<IResultat>& AResultat, size_t ANbEnvoyes) {
  // No result counts as no failure. A result that can be queried as IResultatOperationTableau
  // gives its own count; another result counts for ANbEnvoyes when it is an error, otherwise for
  // 0.
  if (!AResultat) return 0;
  if (const Ref<IResultatOperationTableau> tableau = Interroger<IResultatOperationTableau>(AResultat))
    return tableau->NbEchecs();
  return AResultat->EstErreur() ? static_cast<int32_t>(ANbEnvoyes) : 0;
}

// One call for the gathered users: the server's refusals are counted with the local ones, and a
// failure of the call counts them all (its message is kept for the report).
void EnvoyerTableau(TCollecteSelection& ACollecte, const std::function<Ref<IResultat>()>& AAppel) {
  // With 1 local refusal and 4 users sent, a result naming 2 failures brings Echecs to 3, while an
  // exception brings it to 5. An exception leaves before the first addition is made, so nothing is
  // counted twice.
  try {
    ACollecte.Echecs += EchecsResultat(AAppel(), ACollecte.Utilisateurs.size());
  } catch (const Exception& e) {
    ACollecte.Echecs += static_cast<int32_t>(ACollecte.Utilisateurs.size());
    ACollecte.MessageServeur = e.Message();
  }
}

void SignalerEchecs(const TCollecteSelection& ACollecte) {
  // Silent when nothing failed. A server message is not lost by this, because EnvoyerTableau is
  // called with at least one user and so always adds to Echecs when it stores one.
  if (ACollecte.Echecs == 0) return;
  String texte = Format(LoadResString(RS_OpUtiEchecs), {ACollecte.Echecs, ACollecte.NbLignes});
  if (!ACollecte.MessageServeur.empty()) texte += String(kSautLigneOperations) + ACollecte.MessageServeur;
  AfficherInformation(texte, u"");
}

// Every row of AUtilisateur takes its record again from the users base, AAjuster applied.
void RelireUtilisateur(TContenuAffUtilisateur& AContenu, uint32_t AUtilisateur,
                       const std::function<void(TypeAffUtilisateur&)>& AAjuster = nullptr) {
  // Leaves the rows as they are when no base is loaded or when the user can't be read from it.
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  if (base == nullptr) return;
  TypeUtilisateur utilisateur;
  if (!base->GetTable<TXiUtilisateur>()->LireUtilisateur(AUtilisateur, utilisateur)) return;
  // One user can stand on several rows, for instance under several headings when the list is
  // grouped, so the record goes to every article found for the number.
  for (const uint32_t article : AContenu.GetTableAff().ArticlesUtilisateur(AUtilisateur)) {
    const TypeAffUtilisateur* ligne = AContenu.GetTable().Contenu(article);
    if (ligne == nullptr) continue;
    // Works on a copy and hands it back through ModifierArticle. The fields beside the record keep
    // their old value unless they are reset here or by AAjuster.
    TypeAffUtilisateur copie = *ligne;
    copie.Utilisateur = utilisateur;
    // These two values are emptied rather than carried over beside the new record. A reader must
    // accept them empty: PeutSupprimerUtilisateurs then builds the name from Nom and Prenom.
    copie.OrdreFctUtilisateur = 0;
    copie.StrNomPrenom.clear();
    if (AAjuster) AAjuster(copie);
    AContenu.GetTable().ModifierArticle(article, copie);
  }
}

// Also false when no base is loaded, so a caller that removes rows on this answer must check the
// base first, as SupprimerUtilisateurs does.
bool UtilisateurExiste(TContenuAffUtilisateur& AContenu, uint32_t AUtilisateur) {
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  return base != nullptr && base->GetTable<TXiUtilisateur>()->ArticleExiste(AUtilisateur);
}

// Asks for one postal code and sends it for all the eligible users in a single call. The window
// opens even when no row is eligible; nothing is sent then, but the refusals are still reported.
// The return is true after a cancel as well.
bool AffecterCodePostal(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  TCollecteSelection collecte = CollecterSelection(AContenu, AListe);
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  String texte;
  if (!collecte.Eligibles.empty()) {
    const TLigneSelectionUtilisateur& dernier = collecte.Eligibles.back();
    // The text proposed is the one the list shows in that column for the last eligible row.
    texte = AContenu.GetTableAff().GetTexteColonne(dernier.Article, dernier.Contenu, cColUtiCodePostal);
  }
  if (::orv::SaisirTexte(RS_OpUtiAffecter, kLongueurCodePostalTableau, RS_OpUtiCodePostal, true, texte, true) &&
      !collecte.Utilisateurs.empty() && base != nullptr) {
    // Encrypted once with the users table before the call: the service receives the encrypted
    // string, the same for every user.
    const TypeChaineChiffree code = base->GetTable<TXiUtilisateur>()->ChiffrerChaine(texte);
    EnvoyerTableau(collecte, [&] {
      return ServiceBaseUTI<IServiceUtilisateur>(base)->ModifierTableauCodePostal(collecte.Utilisateurs, code,
                                                                                  OOT_ContinuerSiErreur);
    });
  }
  SignalerEchecs(collecte);
  return true;
}

// The town, region or country chosen in its window, sent for all.
bool AffecterReference(TContenuAffUtilisateur& AContenu, TListeSelec& AListe, uint32_t TypeUtilisateur::*AChamp,
                       bool (*AChoisir)(TBaseXiUTI&, uint32_t&),
                       Ref<IResultat> (IServiceUtilisateur::*AEnvoyer)(std::span<const uint32_t>, uint32_t,
                                                                       TypeOptionOperationTableau)) {
  // The member pointers make one body serve three fields. For Op::Ville, AChamp is NumeroVille,
  // AChoisir is ChoisirVilleBU and AEnvoyer is ModifierTableauVille; the three must speak of the
  // same reference, which the compiler can't check since all the numbers are uint32_t.
  TCollecteSelection collecte = CollecterSelection(AContenu, AListe);
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  if (base != nullptr) {
    // Goes into the window as the current choice and comes out as the chosen one; 0 when no row is
    // eligible.
    uint32_t numero = collecte.Eligibles.empty() ? 0 : collecte.Eligibles.back().Contenu.Utilisateur.*AChamp;
    if (AChoisir(*base, numero) && !collecte.Utilisateurs.empty())
      EnvoyerTableau(collecte, [&] {
        // The service reference is a temporary that lives until the end of this full expression,
        // which is what keeps the raw pointer from get() valid during the call.
        return (ServiceBaseUTI<IServiceUtilisateur>(base).get()->*AEnvoyer)(collecte.Utilisateurs, numero,
                                                                            OOT_ContinuerSiErreur);
      });
  }
  SignalerEchecs(collecte);
  return true;
}

// Unlike the postal code, the dialling code is sent row by row, because the value stored for a
// mobile phone can differ from one user to the next. False when no base is loaded or the input is
// cancelled; in both cases the refusals are not reported.
bool AffecterIndicatif(TContenuAffUtilisateur& AContenu, TListeSelec& AListe, bool AFixe) {
  TCollecteSelection collecte = CollecterSelection(AContenu, AListe);
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  if (base == nullptr) return false;
  IFournisseurChiffreurs& fournisseur = *base->GetTable<TXiUtilisateur>()->GetFournisseurChiffreurs();
  // Returns a reference, so the same lambda serves to read the proposed code and, further down, to
  // change the row's copy.
  const auto telephone = [AFixe](TypeAffUtilisateur& AContenuLigne) -> TypeTelephoneChiffre& {
    return AFixe ? AContenuLigne.Utilisateur.TelephoneFixe : AContenuLigne.Utilisateur.TelephonePortable;
  };
  String texte;
  if (!collecte.Eligibles.empty()) texte = telephone(collecte.Eligibles.back().Contenu).GetIndicatif(fournisseur);
  if (!::orv::SaisirTexte(RS_OpUtiAffecter, kLongueurIndicatifTableau,
                          AFixe ? RS_OpUtiIndicatifFixe : RS_OpUtiIndicatifPortable, true, texte, true))
    return false;
  // Counts the rows for which AjusterIndicatif returned a message, shown once after the loop
  // instead of one window per row.
  int32_t remplaces = 0;
  for (TLigneSelectionUtilisateur& ligne : collecte.Eligibles) {
    // Starts again from the typed text for every row, so that a code adjusted for one user's
    // number doesn't pass on to the next.
    String indicatif = texte;
    try {
      const Ref<IServiceUtilisateur> service = ServiceBaseUTI<IServiceUtilisateur>(base);
      if (AFixe) {
        service->ModifierIndicatifTelephoneFixe(ligne.Contenu.NumeroUtilisateur, indicatif);
      } else {
        TypeTelephone normalise;
        String message;
        // The typed code is judged together with the user's own mobile number and the default
        // code. What is sent and shown is the code of the adjusted result, not the typed text.
        AjusterIndicatif(normalise,
                         TypeTelephone(texte, ligne.Contenu.Utilisateur.TelephonePortable.GetNumero(fournisseur)),
                         AContenu.IndicatifParDefaut(), message);
        if (!message.empty()) ++remplaces;
        indicatif = normalise.Indicatif();
        service->ModifierIndicatifTelephonePortable(ligne.Contenu.NumeroUtilisateur, indicatif);
      }
      // Reached only if the service call didn't throw: a refused row keeps its old code in the
      // list and counts as one failure, and the loop goes on with the next row.
      telephone(ligne.Contenu).SetIndicatif(indicatif, fournisseur);
      AContenu.GetTable().ModifierArticle(ligne.Article, ligne.Contenu);
    } catch (const Exception&) {
      ++collecte.Echecs;
    }
  }
  if (remplaces > 0) AfficherErreur(Format(LoadResString(RS_OpUtiIndicatifsRemplaces), {remplaces}));
  SignalerEchecs(collecte);
  return true;
}

// AFamille 0 opens the choice on all the families, another value on that family alone. The list is
// then refilled whole, since a changed assignment can move a user to other headings.
bool AffecterFamilles(TContenuAffUtilisateur& AContenu, TListeSelec& AListe, uint32_t AFamille) {
  TCollecteSelection collecte = CollecterSelection(AContenu, AListe);
  ChoisirFamillesBU(AContenu.GestionBase(), collecte.Utilisateurs, GFBU_Utilisateur, AFamille, AFamille == 0);
  TTableAffUtilisateur& table = AContenu.GetTableAff();
  // The button only has a use while at least one user family exists, and the choice just made may
  // have changed that.
  AListe.ListeChoix().GetBoutonInterne(bCumulEnListe).SetEnabled(!table.FamillesUtilisateurs().empty());
  SignalerEchecs(collecte);
  // In a grouped list, the heading of each user's first sub-family is marked as unfolded, or
  // heading 0 for a user without one. This is done before the refill, while the new assignments
  // can already be read.
  if (table.Regroupement())
    for (const uint32_t utilisateur : collecte.Utilisateurs) {
      const TNumerosArticles rubriques = table.SousFamillesUtilisateur(table.FamilleTri(), utilisateur);
      table.RubriquesDeployees().Ajouter(rubriques.empty() ? 0 : rubriques.front());
    }
  // The order counts: the rows are filled first, then the index is brought up to date, and only
  // then is the list redrawn from them.
  table.Remplir(table.Regroupement(), table.FamilleTri(), table.FamilleAffichee());
  AContenu.GetTable().ActualiserIndex();
  AListe.Actualiser(true);
  // The articles are looked up again from the user numbers, because those collected before the
  // refill need not designate the same rows any more.
  if (table.Regroupement()) {
    std::vector<uint32_t> articles;
    for (const uint32_t utilisateur : collecte.Utilisateurs)
      for (const uint32_t article : table.ArticlesUtilisateur(utilisateur)) articles.push_back(article);
    AContenu.SelectionnerArticles(AListe, articles);
  }
  return true;
}

// Reserved to a super administrator, hence no sorting out of supervisor rows as in
// CollecterSelection. False when refused, when no user is selected or when one of the windows is
// declined; true once the calls have been tried.
bool ModifierStatut(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  if (!SuperAdministrateurConnecte(AContenu)) {
    AfficherInformation(LoadResString(RS_SeulSPRPeutAffecterAdminPotentiel), u"");
    return false;
  }
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  std::vector<uint32_t> utilisateurs;
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, lignes))
    AjouterUtilisateurUnique(utilisateurs, ligne.Contenu.NumeroUtilisateur);
  if (utilisateurs.empty()) {
    AfficherInformation(LoadResString(RS_OpUtiStatutImpossible),
                        LoadResString(RS_TitreModificationUtilisateurImpossible));
    return false;
  }
  uint8_t statut = 0;
  if (!ChoisirStatutUtilisateur(statut)) return false;
  // The warning about losing one's own rights replaces the ordinary question when the connected
  // user is in the selection and the chosen status isn't 6, the only one that keeps the super
  // administrator right.
  const bool soiMeme = std::any_of(utilisateurs.begin(), utilisateurs.end(),
                                   [&](uint32_t AUtilisateur) { return UtilisateurConnecte(AContenu, AUtilisateur); });
  const StringView question = soiMeme && statut != 6 ? RS_QuestionPerteDroitsSPR : RS_OpUtiQuestionStatut;
  if (PoserQuestionOuiNon(LoadResString(question)) != mrYes) return false;
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  int32_t echecs = 0;
  // Takes the refused users out of the list and adds them to the count. A user refused by the
  // first call is therefore not sent to the second, and is counted once.
  const auto retirerEchecs = [&](const Ref<IResultat>& AResultat) {
    const Ref<IResultatOperationTableau> tableau = Interroger<IResultatOperationTableau>(AResultat);
    if (!tableau) return;
    for (const uint32_t utilisateur : tableau->GetEchecs())
      utilisateurs.erase(std::remove(utilisateurs.begin(), utilisateurs.end(), utilisateur), utilisateurs.end());
    echecs += tableau->NbEchecs();
  };
  try {
    const Ref<IServiceUtilisateur> service = ServiceBaseUTI<IServiceUtilisateur>(base);
    // Status 6 skips this call and only grants the super administrator right. Status 0 sends false
    // to both calls; any other status sends true here and false to the next call, which withdraws
    // the super administrator right.
    if (statut != 6) retirerEchecs(service->ModifierTableauAdminPotentiel(utilisateurs, statut != 0));
    retirerEchecs(service->ModifierTableauSuperAdministrateur(utilisateurs, statut == 6));
  } catch (const EErreurModificationImpossible&) {
  }
  if (echecs > 0)
    AfficherInformation(Format(LoadResString(RS_OpUtiEchecs), {echecs, static_cast<int32_t>(lignes.size())}), u"");
  // The users are taken again from the selected lines because the working list has lost the
  // refused ones; their rows are reread too.
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, lignes))
    RelireUtilisateur(AContenu, ligne.Contenu.NumeroUtilisateur);
  return true;
}

// The selected users whose security the connected user manages, each once.
std::vector<uint32_t> UtilisateursSecuriteGerable(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  std::vector<uint32_t> utilisateurs;
  // Rows whose security the connected user can't manage are dropped without a message. The callers
  // only report when nobody is left.
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, AListe.GetLignesSelectionnees()))
    if (AContenu.PeutGererSecurite(ligne.Contenu.NumeroUtilisateur))
      AjouterUtilisateurUnique(utilisateurs, ligne.Contenu.NumeroUtilisateur);
  return utilisateurs;
}

// The displayed password text sits beside the record, so rereading the record alone would leave
// the old text on the row.
void RelireMotsDePasse(TContenuAffUtilisateur& AContenu, const std::vector<uint32_t>& AUtilisateurs) {
  for (const uint32_t utilisateur : AUtilisateurs)
    RelireUtilisateur(AContenu, utilisateur, [](TypeAffUtilisateur& ALigne) { ALigne.StrMotDePasseVisu.clear(); });
}

// Has the service generate new passwords for the users whose security can be managed, in one call,
// after a confirmation.
bool ReinitialiserMotsDePasse(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  const std::vector<uint32_t> utilisateurs = UtilisateursSecuriteGerable(AContenu, AListe);
  if (utilisateurs.empty()) {
    AfficherInformation(LoadResString(RS_DroitsInsuffisantsMotDePasse),
                        LoadResString(RS_TitreModificationUtilisateurImpossible));
    return false;
  }
  // The number shown is that of the users kept, not of the selected lines: with 5 lines of which 2
  // users can be managed, the question says 2.
  if (PoserQuestionOuiNon(Format(LoadResString(RS_OpUtiQuestionGenererMotsDePasse),
                                 {static_cast<int32_t>(utilisateurs.size())})) != mrYes)
    return false;
  try {
    ServiceBaseUTI<IServiceUtilisateur>(AContenu.GetTableAff().BaseChargee())
        ->GenererAutomatiquementMotDePasseTableau(utilisateurs, AContenu.NumeroPlanning());
  } catch (const Exception&) {
  }
  // Runs whether or not the call threw, so the rows take the records the base holds at that
  // moment.
  RelireMotsDePasse(AContenu, utilisateurs);
  return true;
}

// Gives one typed password to every manageable user of the selection, as their initial password.
bool AffecterMotDePasse(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  const std::vector<uint32_t> utilisateurs = UtilisateursSecuriteGerable(AContenu, AListe);
  if (utilisateurs.empty()) {
    AfficherInformation(LoadResString(RS_DroitsInsuffisantsMotDePasse),
                        LoadResString(RS_TitreModificationUtilisateurImpossible));
    return false;
  }
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  if (base == nullptr) return false;
  TypePolitiqueSecurite politique;
  // A single policy, that of GIAU_Administratif, sets the rules of the window for the whole
  // selection, since one password is typed for everybody.
  base->GetTable<TXiPolitiqueSecurite>()->LirePolitique(GIAU_Administratif, politique);
  // The logins and surnames of the selected rows, each once.
  std::vector<String> interdites;
  const auto interdire = [&interdites](const String& ATexte) {
    if (std::find(interdites.begin(), interdites.end(), ATexte) == interdites.end()) interdites.push_back(ATexte);
  };
  // Goes over all the selected user rows, including those whose security can't be managed, so the
  // forbidden words can cover more users than those who receive the password.
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, AListe.GetLignesSelectionnees())) {
    interdire(ligne.Contenu.LoginUtilisateur);
    interdire(ligne.Contenu.Utilisateur.Nom);
  }
  TFicheSaisirMotDePasse fiche(nullptr);
  fiche.Initialiser(politique.OptionsGenerationMotDePasse, politique.TailleMinMotDePasse, kLongueurMotDePasseTableau,
                    interdites, AContenu.InformationApplication());
  if (fiche.ShowModal() != mrOk) return false;
  String texte = fiche.GetMotDePasse();
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(texte);
  // Overwrites this local copy of the clear text once motDePasse has been built from it. Done
  // earlier, it would leave only null characters to convert.
  std::fill(texte.begin(), texte.end(), u'\0');
  try {
    ServiceBaseUTI<IServiceUtilisateur>(base)->AffecterMotDePasseInitialTableau(utilisateurs, motDePasse,
                                                                                AContenu.NumeroPlanning());
  } catch (const Exception&) {
  }
  RelireMotsDePasse(AContenu, utilisateurs);
  return true;
}

// True when the status is one of these three and a password is really present; the status alone is
// not enough. It decides which users can be made to change their password.
bool MotDePasseChoisi(const TypeUtilisateur& AUtilisateur) {
  const TypeSecretAuthentification& secret = AUtilisateur.SecretAuthentification;
  const TypeStatutMotDePasse statut = secret.StatutMDP_;
  return (statut == SMDP_Personnalise || statut == SMDP_ForcerModif || statut == SMDP_PersonnaliseProjete) &&
         secret.EstUnMotDePasseNonVide();
}

// The controller is checked before anything is asked. An exception from the service isn't caught
// here: it goes to the caller and the rows are not reread.
bool ForcerChangementMotDePasse(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  if (!ControleurPretOperations(AContenu)) return false;
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  std::vector<uint32_t> utilisateurs;
  // Both conditions are needed for a user to be sent; the others are left out, and the message
  // comes only when no user remains.
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, lignes))
    if (MotDePasseChoisi(ligne.Contenu.Utilisateur) && AContenu.PeutGererSecurite(ligne.Contenu.NumeroUtilisateur))
      AjouterUtilisateurUnique(utilisateurs, ligne.Contenu.NumeroUtilisateur);
  if (utilisateurs.empty()) {
    AfficherInformation(LoadResString(RS_DroitsInsuffisantsMotDePasse), u"");
    return false;
  }
  if (PoserQuestionOuiNon(LoadResString(RS_OpUtiQuestionForcerChangement)) != mrYes) return false;
  ServiceBaseUTI<IServiceUtilisateur>(AContenu.GetTableAff().BaseChargee())
      ->ForcerChangementMotPasseTableau(utilisateurs, AContenu.NumeroPlanning());
  // Rereads every selected user, including those left out above, from the same line numbers.
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, lignes))
    RelireUtilisateur(AContenu, ligne.Contenu.NumeroUtilisateur);
  return true;
}

bool GenererNouveauCodePIN(TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  // The limit is on selected lines, before they are sorted into user rows: a header and a user, or
  // two rows of the same user, are refused too.
  if (lignes.size() > 1) {
    AfficherErreur(LoadResString(RS_OpUtiPINMultiselection));
    return false;
  }
  const std::vector<TLigneSelectionUtilisateur> utilisateurs = LignesUtilisateurs(AContenu, lignes);
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  if (utilisateurs.empty() || base == nullptr) return false;
  const uint32_t utilisateur = utilisateurs.front().Contenu.NumeroUtilisateur;
  // False leaves the rows untouched; the record is only read again after a successful reset.
  if (!ReinitialiserCodePINUtilisateur(*base, AContenu.InformationApplication(), utilisateur)) return false;
  RelireUtilisateur(AContenu, utilisateur);
  return true;
}

// The values index kQuestions in EffacerIdentifiants, so the order here and the order there must
// stay the same.
enum class TypeIdentifiantEfface : uint8_t { CAS, WsFed, Saml };

bool EffacerIdentifiants(TContenuAffUtilisateur& AContenu, TListeSelec& AListe, TypeIdentifiantEfface AGenre) {
  constexpr StringView kQuestions[] = {RS_OpUtiQuestionEffacerCAS, RS_OpUtiQuestionEffacerWsFed,
                                       RS_OpUtiQuestionEffacerSaml};
  if (PoserQuestionOuiNon(LoadResString(kQuestions[static_cast<int>(AGenre)])) != mrYes) return false;
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  std::vector<uint32_t> utilisateurs;
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, lignes))
    AjouterUtilisateurUnique(utilisateurs, ligne.Contenu.NumeroUtilisateur);
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  try {
    // CAS identifiers are erased through the users service; the other two go through the
    // identifier source service, told apart by SI_WsFed and SI_Saml.
    if (AGenre == TypeIdentifiantEfface::CAS)
      ServiceBaseUTI<IServiceUtilisateur>(base)->EffacerIdentifiantCASTableau(utilisateurs);
    else
      ServiceBaseUTI<IServiceIdSourceIdentifiant>(base)->SupprimerIDSourceIdentifiantDesUtilisateurs(
          utilisateurs, AGenre == TypeIdentifiantEfface::WsFed ? SI_WsFed : SI_Saml, OOT_ContinuerSiErreur);
  } catch (const Exception&) {
    AfficherInformation(LoadResString(RS_OpUtiModificationPartielleTexte),
                        LoadResString(RS_OpUtiModificationPartielle));
  }
  for (const uint32_t utilisateur : utilisateurs)
    RelireUtilisateur(AContenu, utilisateur, [AGenre](TypeAffUtilisateur& ALigne) {
      // The identifiers shown are fields of the row beside the user record, so RelireUtilisateur
      // would copy their old text along. Only the kind being erased is emptied.
      switch (AGenre) {
        case TypeIdentifiantEfface::CAS: ALigne.IdentifiantCas.clear(); break;
        case TypeIdentifiantEfface::WsFed: ALigne.IdentifiantWsFed.clear(); break;
        case TypeIdentifiantEfface::Saml: ALigne.IdentifiantSaml.clear(); break;
      }
    });
  return true;
}

}  // namespace

// AFamille is used by Op::Famille alone. The result is that of the helper, and false for a value
// outside the listed ones.
bool TOperationsListeUtilisateurs::Executer(TypeOperationListeUtilisateurs AOperation, uint32_t AFamille,
                                            TContenuAffUtilisateur& AContenu, TListeSelec& AListe) {
  using Op = TypeOperationListeUtilisateurs;
  switch (AOperation) {
    // Passes 0, which AffecterFamilles takes as "all the families"; Op::Famille given AFamille 0
    // would behave the same.
    case Op::ToutesLesFamilles: return AffecterFamilles(AContenu, AListe, 0);
    case Op::Famille: return AffecterFamilles(AContenu, AListe, AFamille);
    case Op::CodePostal: return AffecterCodePostal(AContenu, AListe);
    case Op::Ville:
      return AffecterReference(AContenu, AListe, &TypeUtilisateur::NumeroVille, &ChoisirVilleBU,
                               &IServiceUtilisateur::ModifierTableauVille);
    case Op::Region:
      return AffecterReference(AContenu, AListe, &TypeUtilisateur::NumeroRegion, &ChoisirRegionBU,
                               &IServiceUtilisateur::ModifierTableauRegion);
    case Op::Pays:
      return AffecterReference(AContenu, AListe, &TypeUtilisateur::NumeroPays, &ChoisirPaysBU,
                               &IServiceUtilisateur::ModifierTableauPays);
    case Op::IndicatifFixe: return AffecterIndicatif(AContenu, AListe, true);
    case Op::IndicatifPortable: return AffecterIndicatif(AContenu, AListe, false);
    case Op::Statut: return ModifierStatut(AContenu, AListe);
    case Op::ReinitialiserMotDePasse: return ReinitialiserMotsDePasse(AContenu, AListe);
    case Op::MotDePasse: return AffecterMotDePasse(AContenu, AListe);
    case Op::ForcerChangementMotDePasse: return ForcerChangementMotDePasse(AContenu, AListe);
    case Op::NouveauCodePIN: return GenererNouveauCodePIN(AContenu, AListe);
    case Op::EffacerIdentifiantsCAS: return EffacerIdentifiants(AContenu, AListe, TypeIdentifiantEfface::CAS);
    case Op::EffacerIdentifiantsWsFed: return EffacerIdentifiants(AContenu, AListe, TypeIdentifiantEfface::WsFed);
    case Op::EffacerIdentifiantsSAML: return EffacerIdentifiants(AContenu, AListe, TypeIdentifiantEfface::Saml);
    // Deletion takes the line numbers rather than the list, so it can also be called without a
    // list control.
    case Op::Supprimer: return SupprimerUtilisateurs(AContenu, AListe.GetLignesSelectionnees());
  }
  return false;
}

bool TOperationsListeUtilisateurs::PeutForcerChangementMotDePasse(TContenuAffUtilisateur& AContenu,
                                                                  TListeSelec& AListe) {
  // Needed before the loop: without rights UtilisateurConnecte answers false for everyone, and the
  // connected user's own row would pass for another's.
  if (!DroitsSecuriteConnecte(AContenu)) return false;
  for (const TLigneSelectionUtilisateur& ligne : LignesUtilisateurs(AContenu, AListe.GetLignesSelectionnees()))
    if (!UtilisateurConnecte(AContenu, ligne.Contenu.NumeroUtilisateur) && MotDePasseChoisi(ligne.Contenu.Utilisateur))
      return true;
  return false;
}

// Tells whether the lines hold a user to delete and gives the label to show. It doesn't look at
// rights or assignments: SupprimerUtilisateurs decides those refusals. The label is overwritten at
// each user row, so with several users the last line in the order of ALignes gives it.
bool PeutSupprimerUtilisateurs(TContenuAffUtilisateur& AContenu, const TypeLignesSelec& ALignes, String& ALibelle) {
  ALibelle.clear();
  for (const int32_t ligne : ALignes) {
    const uint32_t article = AContenu.ArticleDeLigne(ligne);
    const TypeAffUtilisateur* contenu = article != 0 ? AContenu.GetTable().Contenu(article) : nullptr;
    if (contenu == nullptr || contenu->FNiveauAff != NA_Utilisateur) continue;
    // Without a surname the login serves as label. Otherwise the prepared full name is taken if
    // there is one, else surname and first name are joined and trimmed, so an empty first name
    // leaves no trailing space.
    if (contenu->Utilisateur.Nom.empty())
      ALibelle = contenu->LoginUtilisateur;
    else if (!contenu->StrNomPrenom.empty())
      ALibelle = contenu->StrNomPrenom;
    else
      ALibelle = String(Trim(contenu->Utilisateur.Nom + u" " + contenu->Utilisateur.Prenom));
  }
  // The label doubles as the answer: it stays empty when no line is a user row, or when the texts
  // of the last one are all empty.
  return !ALibelle.empty();
}

// Sorts the users into those that can go and the reasons for refusing the others, asks for
// confirmation, deletes through the service, then removes the rows of the users gone. Returns true
// only after a yes.
bool SupprimerUtilisateurs(TContenuAffUtilisateur& AContenu, const TypeLignesSelec& ALignes) {
  if (!ControleurPretOperations(AContenu)) return false;
  TBaseXiUTI* base = AContenu.GetTableAff().BaseChargee();
  if (base == nullptr) return false;
  TXiUtilisateur& table = *base->GetTable<TXiUtilisateur>();
  TXiAffectationUtilisateur* affectations = base->GetTable<TXiAffectationUtilisateur>();
  const bool superAdministrateur = SuperAdministrateurConnecte(AContenu);
  // The values index refus, kListe and kSeul. A new reason goes before NbRefus, with a text at the
  // same place in both tables.
  enum Refus { Superviseur, Connecte, Affecte, SPR, NbRefus };
  bool refus[NbRefus] = {};
  std::vector<uint32_t> retenus;
  const std::vector<TLigneSelectionUtilisateur> lignes = LignesUtilisateurs(AContenu, ALignes);
  for (const TLigneSelectionUtilisateur& ligne : lignes) {
    const uint32_t utilisateur = ligne.Contenu.NumeroUtilisateur;
    TypeUtilisateur u;
    // A user that can't be read is neither refused nor kept for deletion.
    if (!table.LireUtilisateur(utilisateur, u)) continue;
    // The first reason that applies is the only one noted, so the order is a priority. The last
    // two reasons don't hold back a super administrator, while reserved users and the connected
    // user are refused to everybody.
    if (table.EstUtilisateurReserve(utilisateur))
      refus[Superviseur] = true;
    else if (UtilisateurConnecte(AContenu, utilisateur))
      refus[Connecte] = true;
    else if (!superAdministrateur && affectations != nullptr && affectations->UtilisateurAffecte(utilisateur))
      refus[Affecte] = true;
    else if (!superAdministrateur && u.FonctionsUtilisateur.Contient(FU_SuperAdministrateur))
      refus[SPR] = true;
    else
      AjouterUtilisateurUnique(retenus, utilisateur);
  }
  // Counts the selected lines, not the users, and selects between the list wording and the single
  // wording of the reasons.
  const bool plusieurs = ALignes.size() > 1;
  String texte;
  if (std::any_of(std::begin(refus), std::end(refus), [](bool ARefuse) { return ARefuse; })) {
    constexpr StringView kListe[] = {RS_OpUtiListeSuperviseur, RS_OpUtiListeConnecte, RS_OpUtiListeAffectes,
                                     RS_OpUtiListeSPR};
    constexpr StringView kSeul[] = {RS_OpUtiSeulSuperviseur, RS_OpUtiSeulConnecte, RS_OpUtiSeulAffecte,
                                    RS_OpUtiSeulSPR};
    if (retenus.empty()) texte = LoadResString(RS_OpUtiNonSupprimables) + String(kSautLigneOperations);
    // With several lines, each reason found adds one dashed line, once however many users it
    // concerns. With a single line, the assignment replaces the heading put in texte just above,
    // so the message is the single reason alone.
    for (int genre = 0; genre < NbRefus; ++genre) {
      if (!refus[genre]) continue;
      if (plusieurs)
        texte += u" - " + LoadResString(kListe[genre]) + String(kSautLigneOperations);
      else
        texte = LoadResString(kSeul[genre]);
    }
  }
  // Nothing to delete: the reasons are shown if there are any. The text is empty when no line held
  // a readable user, and the method then ends without a message.
  if (retenus.empty()) {
    if (!texte.empty()) AfficherInformation(texte, LoadResString(RS_OpUtiSuppressionImpossible));
    return false;
  }
  TModalResult reponse = mrNone;
  // An empty text means that no user was refused, so the plain question is enough. Otherwise the
  // reasons follow the question, and a yes deletes only the users kept in retenus.
  if (texte.empty())
    reponse = PoserQuestionOuiNon(LoadResString(RS_OpUtiQuestionSupprimer));
  else
    reponse =
        PoserQuestionOuiNon(LoadResString(RS_OpUtiQuestionSupprimer) + String(kSautLigneOperations) +
                                LoadResString(RS_OpUtiCertainsNonSupprimables) + String(kSautLigneOperations) + texte,
                            LoadResString(RS_OpUtiSuppressionPartielle));
  if (reponse == mrYes) {
    try {
      ServiceBaseUTI<IServiceUtilisateur>(base)->SupprimerTableau(retenus);
    } catch (const Exception&) {
    }
  }
  // The rows of the users the base no longer holds go, whatever the answer.
  for (const TLigneSelectionUtilisateur& ligne : lignes)
    if (!UtilisateurExiste(AContenu, ligne.Contenu.NumeroUtilisateur) &&
        AContenu.GetTable().Contenu(ligne.Article) != nullptr)
      AContenu.GetTableAff().SupprimerLigne(ligne.Article);
  // Reflects the answer, not the outcome of the deletion: the result stays true when the service
  // call threw.
  return reponse == mrYes;
}

}  // namespace orv
