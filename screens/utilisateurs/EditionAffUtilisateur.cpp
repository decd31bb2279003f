// The users list's in-place entries and the creation of a user from its "new" row (the editing side
// of TContenuAffUtilisateur).
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/win/Ressources.h"
#include "screens/communs/ChoixStatutUtilisateur.h"
#include "screens/communs/ViewerContraintesMotDePasse.h"
#include "screens/utilisateurs/Chaines_EditionUtilisateurs.h"
#include "screens/utilisateurs/ContenuAffUtilisateur.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "system/environnement/InformationApplication.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "users/connexion/DroitsUTI.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"

namespace orv {

namespace {

// Entry lengths that Saisir passes on to SaisirTexteCellule. The surname's length also serves for
// the first name, so changing it moves both limits.
constexpr int32_t kLongueurLogin = 128;
constexpr int32_t kLongueurNomUtilisateur = 100;
constexpr int32_t kLongueurCivilite = 30;
constexpr int32_t kLongueurEmail = 100;
constexpr int32_t kLongueurIdentifiant = 80;
constexpr int32_t kLongueurMotDePasse = 32;

// "<text> "<surname>" !": a cell of the supervisor's row.
String RefusSuperviseur(StringView ATexte, const TypeAffUtilisateur& AContenu) {
  // Nom is read from the row being edited, so the message shows the stored surname and not the
  // text being typed.
  return String(ATexte) + u" \"" + AContenu.Utilisateur.Nom + u"\" !";
}

// The typed text, trimmed; false when cancelled or unchanged. In the "new" row (ANouveau) a text
// confirmed by a key is taken even unchanged: the row keeps what a refused round typed, and the
// next round goes on from it without retyping (an empty first name is confirmed likewise).
bool Saisir(TListeSelec& AListe, int32_t ALongueur, String& ATexte, bool ANouveau = false) {
  // ATexte is both the starting text and the result, and it is written just before returning true,
  // so a caller may ignore it after false. The comparison comes after the trim: "Paul" retyped as
  // " Paul " counts as unchanged and returns false in an ordinary row. In the "new" row the same
  // entry returns true if a validation key closed it, and false if touche stayed at tvAucune.
  String saisi = ATexte;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteCellule(AListe.Grille(), ALongueur, true, false, ToucheValidationEntreeTabulation, touche, saisi))
    return false;
  saisi = String(Trim(saisi));
  if (saisi == ATexte && !(ANouveau && touche != tvAucune)) return false;
  ATexte = saisi;
  return true;
}

}  // namespace

// Line -1 is the "new" row, which has no article in the table; its text comes from FNouveau, and
// other lines go to the inherited method. FNouveau still holds the last user's values after a
// creation, so the FNouveauEnCours test is what makes the row read empty then.
String TContenuAffUtilisateur::GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) {
  if (ALigne != -1) return TContenuSelecAff<TypeAffUtilisateur>::GetTexteCellule(AListe, AColonne, ALigne);
  if (!FNouveauEnCours) return {};
  switch (AColonne) {
    case cColUtiLogin: return FNouveau.LoginUtilisateur;
    case cColUtiNom: return FNouveau.Utilisateur.Nom;
    case cColUtiPrenom: return FNouveau.Utilisateur.Prenom;
    default: return {};
  }
}

// Applies one entry to AContenu and returns true if it was taken; nothing is saved here.
// EditerCellule passes a copy, stores it in FNouveau for the "new" row or hands it to
// ValiderModification for an existing one. The columns are handled in stages: login and names for
// both kinds of row, then those of existing users, then those with an extra condition for the
// supervisor. Moving a column to another stage changes who may edit it.
bool TContenuAffUtilisateur::SaisirCelluleUtilisateur(TListeSelec& AListe, bool ANouveau, int32_t AColonne,
                                                      TypeAffUtilisateur& AContenu) {
  TypeUtilisateur& u = AContenu.Utilisateur;
  if (AContenu.EstSuperviseur && AColonne >= cColUtiLogin && AColonne <= cColUtiCivilite) {
    // Indexed by the column's distance from cColUtiLogin, so login, surname, first name and
    // civility must stay consecutive and in this order: the first name, two columns after the
    // login, takes kRefus[2]. A column inserted between them needs its own text here.
    constexpr StringView kRefus[] = {RS_ImpossibleModifierIdentifiant, RS_ImpossibleModifierNom,
                                     RS_ImpossibleModifierPrenom, RS_ImpossibleModifierCivilite};
    AfficherInformation(RefusSuperviseur(kRefus[AColonne - cColUtiLogin], AContenu), u"");
    return false;
  }
  switch (AColonne) {
    case cColUtiLogin: {
      String login = AContenu.LoginUtilisateur;
      // An empty login left as it was ends the round without a word, as in any other cell.
      if (!Saisir(AListe, kLongueurLogin, login, ANouveau && !login.empty())) return false;
      const TypeLoginOffusque nouveau = TypeLoginOffusque::Create(login);
      String message;
      // Skipped for the "new" row, which has no earlier secret to compare a new login with.
      if (!ANouveau && !u.SecretAuthentification.ControlerNouveauLogin(nouveau, message, false)) {
        AfficherInformation(message, u"");
        return false;
      }
      // Two characters are the minimum: "a" has size 1 and is refused, "ab" passes. An emptied
      // login is refused here as well.
      if (login.size() <= 1) {
        AfficherInformation(LoadResString(RS_LoginDeuxCaracteres),
                            LoadResString(RS_TitreCreationUtilisateurImpossible));
        return false;
      }
      TBaseXiUTI* base = GetTableAff().BaseChargee();
      // Looks up which user already holds this login, through its fingerprint. 0 means that nobody
      // does, or that no base is loaded, in which case the duplicate test below passes.
      const uint32_t titulaire = base != nullptr ? base->GetTable<TXiUtilisateur>()->NumeroUtilisateurDEmpreinteLogin(
                                                       CalculerEmpreinteEmpreinteLogin(nouveau))
                                                 : 0;
      // Finding the user himself is no conflict when an existing row is edited: user 12 may retype
      // his own login, whereas a holder 15 refuses it. In a creation, a holder of whatever number
      // is a duplicate.
      if (titulaire != 0 && (ANouveau || titulaire != AContenu.NumeroUtilisateur)) {
        AfficherInformation(LoadResString(RS_IdentifiantDejaExistant),
                            LoadResString(ANouveau ? RS_TitreCreationUtilisateurImpossible
                                                   : RS_TitreModificationUtilisateurImpossible));
        return false;
      }
      u.SecretAuthentification.AffecterLogin(nouveau);
      AContenu.LoginUtilisateur = login;
      return true;
    }
    case cColUtiNom: {
      String nom = u.Nom;
      if (!Saisir(AListe, kLongueurNomUtilisateur, nom, ANouveau)) return false;
      // An empty surname is refused as such, even beside an empty initial password.
      if (nom.empty()) {
        AfficherInformation(LoadResString(RS_SaisieNomObligatoire), u"");
        return false;
      }
      const TypeSecretAuthentification& secret = u.SecretAuthentification;
      // A password still in its initial state must not equal the surname, so the surname is tried
      // as a password against the secret. The "new" row has no password yet and skips this.
      if (!ANouveau && secret.StatutMDP_ == SMDP_Initial &&
          secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(nom))) {
        AfficherInformation(LoadResString(RS_NomDifferentMotDePasse), u"");
        return false;
      }
      u.Nom = nom;
      // Emptied so that no text made from the old name remains. ValiderModification copies the
      // emptied field to the user's other rows too.
      AContenu.StrNomPrenom.clear();
      return true;
    }
    case cColUtiPrenom:
    case cColUtiCivilite: {
      String& champ = AColonne == cColUtiPrenom ? u.Prenom : u.Civilite;
      String texte = champ;
      if (!Saisir(AListe, AColonne == cColUtiPrenom ? kLongueurNomUtilisateur : kLongueurCivilite, texte, ANouveau))
        return false;
      champ = texte;
      AContenu.StrNomPrenom.clear();
      return true;
    }
    default: break;
  }
  // The "new" row makes a user of its login and names alone: its other cells take nothing.
  if (ANouveau) return false;
  switch (AColonne) {
    // This cell opens no entry: editing it flips the flag. EstDesactive is then recomputed from
    // the flag, because ValiderModification sends EstDesactive to the service and not the flag
    // itself.
    case cColUtiActif:
      if (u.CaracteristiquesUtilisateur.Contient(CU_ConnexionInterdite))
        u.CaracteristiquesUtilisateur.Exclure(CU_ConnexionInterdite);
      else
        u.CaracteristiquesUtilisateur.Inclure(CU_ConnexionInterdite);
      AContenu.EstDesactive = u.CaracteristiquesUtilisateur.Contient(CU_ConnexionInterdite);
      return true;
    case cColUtiStatut: return SaisirStatut(AContenu);
    case cColUtiMotDePasse: return SaisirMotDePasse(AListe, AContenu);
    default: break;
  }
  // The supervisor's other cells change only for a superadministrator, without a word otherwise.
  if (AContenu.EstSuperviseur) {
    Ref<IDroitGestionSecuriteUTI> droits;
    // Failing to obtain the rights object, for instance, counts as not being a superadministrator,
    // so the entry is refused and not let through.
    if (!TryGetDroitGestionSecuriteUTI(GetTableAff().BaseChargee(), droits) || !droits ||
        !droits->EstSuperAdministrateur())
      return false;
  }
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  switch (AColonne) {
    case cColUtiEmail: {
      if (base == nullptr) return false;
      // The stored address is encrypted, so the entry starts from the column's displayed text and
      // the result is encrypted again with the loaded base. That is why the cell cannot be edited
      // without a base.
      String adresse = GetTableAff().GetTexteColonne(0, AContenu, cColUtiEmail);
      if (!Saisir(AListe, kLongueurEmail, adresse)) return false;
      u.Email = base->ChiffrerChaineSensible(adresse);
      return true;
    }
    case cColUtiIdentCas:
    case cColUtiIdentWsFed:
    case cColUtiIdentSaml: {
      // A reference to the field of the chosen column, so one entry path serves the three
      // identifiers. Whether another user already holds a CAS identifier is checked later, in
      // EnregistrerIdentifiantCAS.
      String& champ = AColonne == cColUtiIdentCas     ? AContenu.IdentifiantCas
                      : AColonne == cColUtiIdentWsFed ? AContenu.IdentifiantWsFed
                                                      : AContenu.IdentifiantSaml;
      String identifiant = champ;
      if (!Saisir(AListe, kLongueurIdentifiant, identifiant)) return false;
      champ = identifiant;
      return true;
    }
    default: return SaisirCoordonnee(AListe, AColonne, AContenu);
  }
}

// Changes the administrator functions in AContenu; ValiderModification sends them afterwards. The
// supervisor's status is fixed, and for other users the person connected must be a
// superadministrator.
bool TContenuAffUtilisateur::SaisirStatut(TypeAffUtilisateur& AContenu) {
  if (AContenu.EstSuperviseur) {
    AfficherInformation(LoadResString(RS_SuperviseurToujoursSPR), u"");
    return false;
  }
  Ref<IDroitGestionSecuriteUTI> droits;
  if (!TryGetDroitGestionSecuriteUTI(GetTableAff().BaseChargee(), droits) || !droits ||
      !droits->EstSuperAdministrateur()) {
    AfficherInformation(LoadResString(RS_SeulSPRPeutAffecterAdminPotentiel), u"");
    return false;
  }
  TypeFonctionsUtilisateur& fonctions = AContenu.Utilisateur.FonctionsUtilisateur;
  // The dialog works on a number: 6 for a superadministrator, 2 for a potential base
  // administrator, 0 for neither. The superadministrator is tested first because the choice of 6
  // below sets both functions, and such a user would otherwise show as 2.
  uint8_t statut = fonctions.Contient(FU_SuperAdministrateur) ? 6 : fonctions.Contient(FU_AdminBasePotentiel) ? 2 : 0;
  if (!ChoisirStatutUtilisateur(statut)) return false;
  // The person connected is a superadministrator at this point, so choosing 2 or 0 on his own row
  // takes that right away from him. An answer other than yes leaves the functions as they were.
  if (statut != 6 && droits->EstUtilisateurConnecte(AContenu.NumeroUtilisateur) &&
      PoserQuestionOuiNon(LoadResString(RS_QuestionPerteDroitsSPR)) != mrYes)
    return false;
  // Both functions are set or cleared explicitly in each case, so the result does not depend on
  // the previous status: going from 6 to 2 removes FU_SuperAdministrateur and keeps
  // FU_AdminBasePotentiel.
  switch (statut) {
    case 6:
      fonctions.Inclure(FU_SuperAdministrateur);
      fonctions.Inclure(FU_AdminBasePotentiel);
      break;
    case 2:
      fonctions.Exclure(FU_SuperAdministrateur);
      fonctions.Inclure(FU_AdminBasePotentiel);
      break;
    default:
      fonctions.Exclure(FU_SuperAdministrateur);
      fonctions.Exclure(FU_AdminBasePotentiel);
      break;
  }
  AContenu.OrdreFctUtilisateur = 0;
  return true;
}

bool TContenuAffUtilisateur::SaisirMotDePasse(TListeSelec& AListe, TypeAffUtilisateur& AContenu) {
  if (!PeutGererSecurite(AContenu.NumeroUtilisateur)) {
    AfficherInformation(LoadResString(RS_DroitsInsuffisantsMotDePasse), u"");
    return false;
  }
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  if (base == nullptr) return false;
  TypeSecretAuthentification& secret = AContenu.Utilisateur.SecretAuthentification;
  String texte = secret.StrMotDePasseEdition(true);
  if (!Saisir(AListe, kLongueurMotDePasse, texte)) return false;
  // The mask stands for a hidden password; without this test, confirming it would make the mask's
  // own characters the new password.
  if (texte == TUtilitaireMotDePasseFrame::kMasqueMotDePasse) return false;
  TypePolitiqueSecurite politique;
  base->GetTable<TXiPolitiqueSecurite>()->LirePolitique(GIAU_Administratif, politique);
  // The user's surname and login are handed to the constraint check as forbidden texts. They come
  // from the row as stored, since this cell's entry changes neither.
  const std::vector<String> interdites{AContenu.Utilisateur.Nom, AContenu.LoginUtilisateur};
  if (!TUtilitaireMotDePasseFrame::VerifContraintesMessageKB(
          politique.TailleMinMotDePasse, politique.OptionsGenerationMotDePasse, texte, interdites, false, false))
    return false;
  AContenu.MotDePasseSaisi = TypeMotDePasseOffusque::Create(texte);
  std::fill(texte.begin(), texte.end(), u'\0');
  // Provisional: when the user is changing his own password, EnregistrerMotDePasse replaces this
  // state with that of a personalised password.
  secret.AffecterMotDePasseInitial(AContenu.MotDePasseSaisi);
  AContenu.StrMotDePasseVisu.clear();
  return true;
}

// Runs one cell entry, from reading the row to saving it. FEditionEnCours is raised first and
// lowered on each refusal for an existing row; after an accepted entry ValiderModification lowers
// it, or GererExceptionEdition if saving throws. In the "new" row it stays raised between cells,
// until the row is created, aborted or fails.
bool TContenuAffUtilisateur::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                           int32_t& ALigne) {
  FEditionEnCours = true;
  if (AMode == cEditSelecNouveau) {
    // The entry works on a copy, so a refused cell leaves FNouveau with what the earlier cells put
    // in it.
    TypeAffUtilisateur copie = FNouveau;
    const bool change = SaisirCelluleUtilisateur(AListe, true, AColonne, copie);
    if (change) FNouveau = copie;
    return change;
  }
  const uint32_t article = ArticleDeLigne(ALigne);
  const TypeAffUtilisateur* stocke = article != 0 ? GetTable().Contenu(article) : nullptr;
  // Article 0 means that the line has no row. Rows of another level, such as the sub-family
  // headings when the list is grouped, carry no user to edit.
  if (stocke == nullptr || stocke->FNiveauAff != NA_Utilisateur) {
    FEditionEnCours = false;
    return false;
  }
  // Family columns are edited by their own method and do not pass through ValiderModification.
  if (GetTableAff().FamilleDeColonne(AColonne) != 0) {
    const bool change = EditerFamillesUtilisateur(AListe, AColonne, ALigne, *stocke);
    FEditionEnCours = false;
    return change;
  }
  TypeAffUtilisateur contenu = *stocke;
  if (!SaisirCelluleUtilisateur(AListe, false, AColonne, contenu)) {
    FEditionEnCours = false;
    return false;
  }
  ValiderModification(article, contenu, AColonne);
  // Identifiers are entered row after row.
  if (AColonne == cColUtiIdentCas || AColonne == cColUtiIdentWsFed || AColonne == cColUtiIdentSaml) ++ALigne;
  return true;
}

// Sends the one field of AColonne to the service, then copies the result to the user's rows. The
// service comes first: if it throws, the rows are still unchanged and GererExceptionEdition shows
// the message. The article number is not used, because the rows are found from the user's number.
void TContenuAffUtilisateur::ValiderModification(uint32_t, const TypeAffUtilisateur& AContenu, int32_t AColonne) {
  if (FInformationApplication && FInformationApplication->GetGenre() == GAI_Client && !VerifierControleurConnecte()) {
    FEditionEnCours = false;
    return;
  }
  const Ref<IServiceUtilisateur> service = ServiceBaseUTI<IServiceUtilisateur>(GetTableAff().BaseChargee());
  const uint32_t utilisateur = AContenu.NumeroUtilisateur;
  const TypeUtilisateur& u = AContenu.Utilisateur;
  // The server's refusal of a name is a duplicate name and first name.
  const auto nom = [&](auto AAppel) {
    try {
      AAppel();
    } catch (const Exception&) {
      throw Exception(LoadResString(RS_UtilisateurMemeNomPrenom));
    }
  };
  // A working copy, because saving may itself alter the content: EnregistrerMotDePasse changes the
  // secret and erases the typed password. The rows are then filled from this copy and not from
  // AContenu.
  TypeAffUtilisateur ecrit = AContenu;
  switch (AColonne) {
    case cColUtiActif: service->GererDesactivation(utilisateur, AContenu.EstDesactive); break;
    case cColUtiLogin: service->ModifierLogin(utilisateur, u.SecretAuthentification.Login); break;
    case cColUtiNom: nom([&] { service->ModifierNom(utilisateur, u.Nom); }); break;
    case cColUtiPrenom: nom([&] { service->ModifierPrenom(utilisateur, u.Prenom); }); break;
    case cColUtiCivilite: service->ModifierCivilite(utilisateur, u.Civilite); break;
    case cColUtiStatut: service->ModifierFonctions(utilisateur, u.FonctionsUtilisateur); break;
    case cColUtiMotDePasse: EnregistrerMotDePasse(*service, ecrit); break;
    case cColUtiEmail: service->ModifierEmail(utilisateur, u.Email); break;
    case cColUtiIdentCas: EnregistrerIdentifiantCAS(*service, AContenu); break;
    case cColUtiIdentWsFed:
    case cColUtiIdentSaml: EnregistrerIdentifiantSource(AContenu, AColonne); break;
    default: EnregistrerCoordonnee(*service, ecrit, AColonne); break;
  }
  // Every row of the user (one per group it is in) shows the change.
  for (const uint32_t article : GetTableAff().ArticlesUtilisateur(utilisateur)) {
    const TypeAffUtilisateur* ligne = GetTable().Contenu(article);
    if (ligne == nullptr) continue;
    // Starts from the row's own content and replaces just the user's fields, so what belongs to
    // the row itself stays. A user in two groups has two rows: both take the new values, and each
    // keeps its place. A new editable field must be added to this list, or the rows go on showing
    // its old value.
    TypeAffUtilisateur copie = *ligne;
    copie.Utilisateur = ecrit.Utilisateur;
    copie.EstDesactive = ecrit.EstDesactive;
    copie.OrdreFctUtilisateur = ecrit.OrdreFctUtilisateur;
    copie.LoginUtilisateur = ecrit.LoginUtilisateur;
    copie.StrNomPrenom = ecrit.StrNomPrenom;
    copie.StrMotDePasseVisu = ecrit.StrMotDePasseVisu;
    copie.MotDePasseSaisi = {};
    copie.IdentifiantCas = ecrit.IdentifiantCas;
    copie.IdentifiantWsFed = ecrit.IdentifiantWsFed;
    copie.IdentifiantSaml = ecrit.IdentifiantSaml;
    // The name of the town, region or country chosen, before the server's copy comes back.
    if (AColonne == cColUtiVille) copie.StrVille = NomReference(AColonne, ecrit.Utilisateur.NumeroVille);
    if (AColonne == cColUtiRegion) copie.StrRegion = NomReference(AColonne, ecrit.Utilisateur.NumeroRegion);
    if (AColonne == cColUtiPays) copie.StrPays = NomReference(AColonne, ecrit.Utilisateur.NumeroPays);
    GetTable().ModifierArticle(article, copie);
  }
  // Done once after the loop, since the changed values may affect the order of the rows.
  GetTable().ActualiserIndex();
  FEditionEnCours = false;
}

// Refuses an identifier held by someone else, then replaces the user's own. If user 12 enters an
// identifier held by 15, the first exception is thrown; if 12 holds it already, the second. Both
// come before the service is called, so the stored identifier is kept.
void TContenuAffUtilisateur::EnregistrerIdentifiantCAS(IServiceUtilisateur& AService,
                                                       const TypeAffUtilisateur& AContenu) {
  TBaseXiUTI* base = GetTableAff().BaseChargee();
  const uint32_t utilisateur = AContenu.NumeroUtilisateur;
  const uint32_t titulaire = base != nullptr ? base->GetTable<TXiIdSourceIdentifiant>()->UtilisateurDIdentifiant(
                                                   SI_Cas, TypeLoginOffusque::Create(AContenu.IdentifiantCas))
                                             : 0;
  if (titulaire != 0 && titulaire != utilisateur) throw Exception(LoadResString(RS_IdentifiantAffecteAutre));
  // The user's own identifier again (case ignored) is no change.
  if (titulaire == utilisateur) throw Exception(LoadResString(RS_UtilisateurNonModifie));
  const uint32_t numeros[] = {utilisateur};
  // The old identifier is erased before the new one is written; in the opposite order the erasure
  // would take away the one just entered.
  AService.EffacerIdentifiantCASTableau(numeros);
  AService.ModifierIdentifiantCAS(utilisateur, AContenu.IdentifiantCas);
}

void TContenuAffUtilisateur::EnregistrerMotDePasse(IServiceUtilisateur& AService, TypeAffUtilisateur& AContenu) {
  TypeSecretAuthentification& secret = AContenu.Utilisateur.SecretAuthentification;
  Ref<IDroitGestionSecuriteUTI> droits;
  // Decides the kind of password: one chosen by the connected user for himself is personalised,
  // one given to somebody else is initial. If the rights object cannot be obtained, the password
  // is treated as given to somebody else.
  const bool soiMeme = TryGetDroitGestionSecuriteUTI(GetTableAff().BaseChargee(), droits) && droits &&
                       droits->EstUtilisateurConnecte(AContenu.NumeroUtilisateur);
  // The typed password leaves the row whatever the server answers.
  const TypeMotDePasseOffusque motDePasse = AContenu.MotDePasseSaisi;
  AContenu.MotDePasseSaisi = {};
  if (soiMeme) {
    // The service is called before the local secret is changed, so the row's secret takes the
    // personalised or initial state once the server has accepted the same one.
    AService.AffecterMotDePassePersonnalise(AContenu.NumeroUtilisateur, motDePasse, FNumeroPlanning);
    secret.AffecterMotDePassePersonnalise(motDePasse);
  } else {
    AService.AffecterMotDePasseInitial(AContenu.NumeroUtilisateur, motDePasse, FNumeroPlanning);
    secret.AffecterMotDePasseInitial(motDePasse);
  }
  AContenu.StrMotDePasseVisu.clear();
}

// Follows the "new" row through its validation: the start prepares FNouveau, the entries of
// EditerCellule fill it, and the confirmation creates the user.
void TContenuAffUtilisateur::SurCreation(TListeSelec&, TypeEtatValidation AEtat) {
  switch (AEtat) {
    case cValidationDebut:
      // A row refused on the way keeps what was typed in it until it is created or abandoned.
      if (!FNouveauEnCours) {
        FNouveau = TypeAffUtilisateur{};
        GetTable().InitialiserContenu(FNouveau);
        FNouveau.FNiveauAff = NA_Utilisateur;
      }
      FNouveauEnCours = true;
      break;
    case cValidationOk:
      // FNouveauEnCours is lowered after the creation, not before: if CreerLigne throws, it stays
      // true and the next start keeps the login and names already typed.
      CreerLigne(FNouveau);
      FNouveauEnCours = false;
      break;
    case cValidationAbort: FEditionEnCours = false; break;
    default: break;
  }
}

// Creates the user on the server, then adds his row without waiting for a full refresh. Returns
// the article of the new row, or 0 if the service gave no user number; failures come out as
// exceptions, which GererExceptionEdition turns into messages.
uint32_t TContenuAffUtilisateur::CreerLigne(const TypeAffUtilisateur& AContenu) {
  if (FInformationApplication && FInformationApplication->GetGenre() == GAI_Client && !ControleurConnecte())
    throw EControleurDeconnecte();
  TTableAffUtilisateur& table = GetTableAff();
  uint32_t numero = 0;
  ServiceBaseUTI<IServiceUtilisateur>(table.BaseChargee())
      ->Creer(u"", AContenu.Utilisateur.Nom, AContenu.Utilisateur.Prenom,
              AContenu.Utilisateur.SecretAuthentification.Login, TypeFonctionsUtilisateur{FU_UtilisateurBase}, numero);
  uint32_t article = 0;
  if (numero != 0) {
    // The second argument, 0, is the group without a sub-family, the same 0 used below to find its
    // heading and mark it open.
    article = table.AjouterLigne(numero, 0);
    if (table.Regroupement()) {
      // The new user is under "Sans rubrique", shown open.
      const uint32_t groupe = table.ArticleRubrique(0);
      if (const TypeAffUtilisateur* rubrique = groupe != 0 ? GetTable().Contenu(groupe) : nullptr) {
        TypeAffUtilisateur ouverte = *rubrique;
        ouverte.FDeployee = true;
        GetTable().ModifierArticle(groupe, ouverte);
      }
      // Recorded in addition to the heading row's own FDeployee, and even when that row was not
      // found, so the group counts as open in both places.
      table.RubriquesDeployees().Ajouter(0);
    }
    GetTable().ActualiserIndex();
  }
  FEditionEnCours = false;
  return article;
}

// Shows why an entry could not be saved. An exception skips the normal end of ValiderModification
// or CreerLigne, so the editing flag is lowered here first. For an existing row the exception's
// own text is shown, such as the one about an identifier held by another user; for the "new" row
// the message depends on the exception's type.
bool TContenuAffUtilisateur::GererExceptionEdition(int32_t AGenre, const Exception& AException) {
  FEditionEnCours = false;
  if (AGenre != cEditSelecNouveau) {
    AfficherErreurAvecTitre(AException.Message(), LoadResString(RS_TitreModificationUtilisateurImpossible));
  } else if (dynamic_cast<const EControleurDeconnecte*>(&AException) != nullptr) {
    AfficherControleurDesactive();
  } else {
    AfficherErreurAvecTitre(LoadResString(RS_UtilisateurMemeNomPrenom),
                            LoadResString(RS_TitreCreationUtilisateurImpossible));
  }
  return true;
}

}  // namespace orv
