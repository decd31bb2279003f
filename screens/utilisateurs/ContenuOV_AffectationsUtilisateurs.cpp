/*
 * Lists the usage profiles of one planning, each as a header with its assigned users below it, and
 * lets an administrator add, remove or drag users between profiles. RemplirLignes builds the rows
 * from the local user base and sets FModification, which the click, removal and drag methods then
 * test before they act. A user row carries the user in NumeroRef and the profile in ComplementRef;
 * the drag code finds its target profile from that pair. Changes go to the server through
 * IServiceAffectationUtilisateur or through the user picker, while the texts and most checks read
 * the base's tables. Base() may be null, so the methods that use it test it first.
 */
#include "screens/utilisateurs/ContenuOV_AffectationsUtilisateurs.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_AffectationsUtilisateurs.h"
#include "screens/utilisateurs/ContenuSelecUtilisateursAffectables.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "ui/forms/KBDragControlKerbel.h"
#include "users/connexion/DroitsUTI.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kColLoginAffectations = 0;
constexpr int32_t kColNomAffectations = 1;
constexpr int32_t kLayoutUtilisateurAffectations = 5;
constexpr int32_t kDecalageTexteProfilAffectations = 3;
const String kFinLigneAffectations = u"\r\n";
// The sign of the headers where users are added.
constexpr TypeCodeChar kPictoAjoutProfil = 0xF067;

// The result comes back through the third argument; it starts at 0, so the two texts count as
// equal unless the comparison writes something else.
int32_t ComparerSansCasseAffectations(StringView AA, StringView AB) {
  int32_t resultat = 0;
  ComparerTextesSansCasse(AA, AB, resultat);
  return resultat;
}

// False also when the user can't be read, so a caller that requires the function refuses an
// unknown user.
bool AFonctionAffectations(TBaseXiUTI& ABase, uint32_t AUtilisateur, TypeFonctionUtilisateur AFonction) {
  TypeUtilisateur utilisateur;
  return ABase.GetTable<TXiUtilisateur>()->LireUtilisateur(AUtilisateur, utilisateur) &&
         utilisateur.FonctionsUtilisateur.Contient(AFonction);
}

}  // namespace

TContenuOV_AffectationsUtilisateurs::TContenuOV_AffectationsUtilisateurs(Ref<IGestionBaseUtilisateurs> ABase,
                                                                         Ref<IInformationApplication> AInformation)
    : FBase(std::move(ABase)), FInformation(std::move(AInformation)) {}

TBaseXiUTI* TContenuOV_AffectationsUtilisateurs::Base() const { return FBase ? FBase->GetBaseXiUTI() : nullptr; }

// The session is tested before the identity is asked for, and the cast gives null for an identity
// of another class. Callers must therefore treat null as nobody connected.
TQuiUTI* TContenuOV_AffectationsUtilisateurs::Qui() const {
  TBaseXiUTI* base = Base();
  return base != nullptr && base->GetSession() ? dynamic_cast<TQuiUTI*>(base->GetQui()) : nullptr;
}

// 0 stands for nobody connected. SurClicCelluleAff tests for it explicitly before it protects the
// connected user's own assignment.
uint32_t TContenuOV_AffectationsUtilisateurs::UtilisateurConnecte() const {
  TQuiUTI* qui = Qui();
  return qui != nullptr ? qui->GetNumeroUtilisateur() : 0;
}

// Asks the session's IDroitGestionServeur extension whether the connected user may assign to this
// profile on FPlanning. Each missing piece (base, valid session, extension) answers no, so the
// right is granted only by an explicit yes.
bool TContenuOV_AffectationsUtilisateurs::PeutAffecterAdministrateurs(uint32_t AProfil) const {
  TBaseXiUTI* base = Base();
  const Ref<ISessionUtilisateur> session = base != nullptr ? base->GetSession() : nullptr;
  Ref<IInterface> extension;
  if (!session || !session->EstValide() || !session->TryGetExtension(IDroitGestionServeur::IID, extension))
    return false;
  const Ref<IDroitGestionServeur> droit = Interroger<IDroitGestionServeur>(extension);
  try {
    return droit && droit->PeutAffecterGroupe(FPlanning, AProfil);
  } catch (const Exception&) {
    // A profile the base no longer has.
    return false;
  }
}

// The right to modify is cleared before the early return, so a content without base or planning
// stays read-only. It is worked out again at each fill: a super administrator or an administrator
// of this planning gets it.
void TContenuOV_AffectationsUtilisateurs::RemplirLignes() {
  FModification = false;
  TBaseXiUTI* base = Base();
  if (base == nullptr || FPlanning == 0) return;
  if (TQuiUTI* qui = Qui())
    FModification = qui->EstSuperAdministrateur() || qui->EstAdministrateurServeurDonnees(FPlanning);
  auto* affectations = base->GetTable<TXiAffectationUtilisateur>();
  auto* utilisateurs = base->GetTable<TXiUtilisateur>();
  const TypeCliquabiliteLigne entete{cNonSelectionnable, cCategorie, cDeployee, cCumulableSiCheck};
  // A header is added even for a profile without users, so that it can still be clicked to add
  // some or serve as a drop target. Reserved users are left out. For example user 12 in profile 3
  // gives a header with NumeroRef 3, then a row with NumeroRef 12, ComplementRef 3 and level 1.
  for (const uint32_t profil : base->GetTable<TXiGroupeUtilisateurs>()->GetNumeros()) {
    GetTable().AjouterLigne(cLigneProfilAffectation, profil, 0, 0, entete, cEtatDecoche);
    for (const uint32_t utilisateur : affectations->UtilisateursDuGroupeSurServeur(profil, FPlanning))
      if (!utilisateurs->EstUtilisateurReserve(utilisateur))
        GetTable().AjouterLigne(cLigneUtilisateurAffecte, utilisateur, profil, 1, TypeCliquabiliteLigne{},
                                cEtatDecoche);
  }
}

String TContenuOV_AffectationsUtilisateurs::GetTexteChamp(uint32_t, const TypeContenuLigne& ALigne, int32_t ACol) {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return {};
  if (ALigne.GenreLigne == cLigneProfilAffectation) {
    // The header's band reads its first column.
    if (ACol > kColLoginAffectations) return {};
    TypeGroupeUtilisateurs profil;
    return base->GetTable<TXiGroupeUtilisateurs>()->LireGroupe(ALigne.NumeroRef, profil) ? profil.Nom : String();
  }
  if (ALigne.GenreLigne != cLigneUtilisateurAffecte) return {};
  // Only the name column is tested: a user row answers the login for any other column.
  if (ACol == kColNomAffectations)
    return base->GetTable<TXiUtilisateur>()->GetLibelleUtilisateur(ALigne.NumeroRef, kLayoutUtilisateurAffectations);
  TypeUtilisateur utilisateur;
  return base->GetTable<TXiUtilisateur>()->LireUtilisateur(ALigne.NumeroRef, utilisateur)
             ? utilisateur.SecretAuthentification.Login.ValeurEnClair()
             : String();
}

String TContenuOV_AffectationsUtilisateurs::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  switch (AColonne) {
    case kColLoginAffectations: return LoadResString(RS_ColonneLoginAffectations);
    case kColNomAffectations: return LoadResString(RS_ColonneNomAffectations);
    default: return {};
  }
}

// Rows of different kinds compare as equal. Two headers are ordered by profile name only when ACol
// is -1 and tie on the login and name columns, so sorting users by a column gives no order between
// profiles. Users are compared on the values read from the base, without regard to case.
int32_t TContenuOV_AffectationsUtilisateurs::Comparer(const TypeContenuLigne& AA, const TypeContenuLigne& AB,
                                                      int32_t ACol) const {
  TBaseXiUTI* base = Base();
  if (base == nullptr || AA.GenreLigne != AB.GenreLigne) return 0;
  if (AA.GenreLigne == cLigneProfilAffectation) {
    if (ACol != -1) return 0;
    auto* profils = base->GetTable<TXiGroupeUtilisateurs>();
    TypeGroupeUtilisateurs a, b;
    profils->LireGroupe(AA.NumeroRef, a);
    profils->LireGroupe(AB.NumeroRef, b);
    return ComparerSansCasseAffectations(a.Nom, b.Nom);
  }
  auto* utilisateurs = base->GetTable<TXiUtilisateur>();
  TypeUtilisateur a, b;
  utilisateurs->LireUtilisateur(AA.NumeroRef, a);
  utilisateurs->LireUtilisateur(AB.NumeroRef, b);
  if (ACol == kColLoginAffectations)
    return ComparerSansCasseAffectations(a.SecretAuthentification.Login.ValeurEnClair(),
                                         b.SecretAuthentification.Login.ValeurEnClair());
  // Surname then first name, with a space between them, so users who share a surname are ordered
  // by first name.
  if (ACol == kColNomAffectations)
    return ComparerSansCasseAffectations(a.Nom + u" " + a.Prenom, b.Nom + u" " + b.Prenom);
  return 0;
}

void TContenuOV_AffectationsUtilisateurs::Attacher(TListeSelec& AListe) {
  // The comparison calls back into this object, so it must not be used once the content is
  // destroyed.
  GetTable().FMethodeComparaison = [this](const TypeContenuLigne& AA, const TypeContenuLigne& AB, int32_t ACol) {
    return Comparer(AA, AB, ACol);
  };
  // A sort the user chose stays over the refreshes.
  if (!AListe.EstTriee()) AListe.SetColonnesTri(kColNomAffectations, -1);
}

TypeInfoChar TContenuOV_AffectationsUtilisateurs::GetInfoCharCelluleAff(TListeSelec&, uint32_t,
                                                                        const TypeContenuLigne& AContenu,
                                                                        int32_t AColonne, int32_t,
                                                                        TypeOptionsAffichageImageCellule& AOptions) {
  // The sign goes in the login column because that is the one where GetTexteChamp gives the header
  // its text.
  if (AContenu.GenreLigne != cLigneProfilAffectation || AColonne != kColLoginAffectations) return {};
  // After the profile's name.
  AOptions.HAlign = taRightJustify;
  return TypeInfoChar::CreateBasic(kPictoAjoutProfil, clNone, efsNormal, rNormal);
}

bool TContenuOV_AffectationsUtilisateurs::GetInfosCellAff(TListeSelec&, uint32_t, const TypeContenuLigne& AContenu,
                                                          int32_t AColonne, int32_t,
                                                          TypeOptionsAffichageCellule& AOptions) {
  if (AContenu.GenreLigne == cLigneProfilAffectation) {
    AOptions.InfosCumul.DessinCumul = dcLigneCustom;
    AOptions.DecalageDroiteTexte = kDecalageTexteProfilAffectations;
  } else if (AContenu.GenreLigne == cLigneUtilisateurAffecte && AColonne == kColLoginAffectations) {
    AOptions.Indentation = 1;
  }
  return true;
}

// Headers are refused before the inherited rule is asked, so a selection holds users only.
bool TContenuOV_AffectationsUtilisateurs::ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero,
                                                                const TypeContenuLigne& AContenu, int32_t AColonne) {
  return AContenu.GenreLigne == cLigneUtilisateurAffecte &&
         TContenuSelecBalaise::ArticleSelectionnable(AListe, ANumero, AContenu, AColonne);
}

// A click on a header's text or to the right of it opens the user picker for that profile; other
// clicks are ignored here. The answer is false on each path, even after the picker was shown.
bool TContenuOV_AffectationsUtilisateurs::SurClicCelluleAff(TListeSelec& AListe, uint32_t, TypeContenuLigne& AContenu,
                                                            int32_t, int32_t, TShiftState, const TPoint& APoint) {
  TBaseXiUTI* base = Base();
  if (base == nullptr || AContenu.GenreLigne != cLigneProfilAffectation || !FModification) return false;
  TKerbelListe& grille = AListe.Grille();
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  const TListCoord cellule = grille.MouseCoord(APoint.X, APoint.Y);
  // MouseCoord gives a negative row outside the grid. The limit itself is excluded: with text
  // starting at 20, a click at 20 does nothing here and one at 21 goes on.
  if (cellule.Y < 0 || !grille.InfosCumulLigne(cellule.Y, cumul, infos) || APoint.X <= grille.DebutTexteCumul(cumul))
    return false;
  const uint32_t profil = AContenu.NumeroRef;
  // An administrators' profile needs the session's own agreement in addition to FModification.
  if (base->GetTable<TXiGroupeUtilisateurs>()->EstGroupeAdministrateurs(profil) &&
      !PeutAffecterAdministrateurs(profil)) {
    AfficherInformation(LoadResString(RS_AffecterAdministrateursPropreProfil),
                        LoadResString(RS_TitreAffectationImpossible));
    return false;
  }
  // The connected administrator stays in his own profile of the planning he is connected to.
  const uint32_t connecte = UtilisateurConnecte();
  const bool protege = FPlanning == FPlanningConnecte && connecte != 0 &&
                       !base->GetTable<TXiUtilisateur>()->EstUtilisateurReserve(connecte) &&
                       base->GetTable<TXiAffectationUtilisateur>()->GroupeDeUtilisateur(connecte, FPlanning) == profil;
  // The fourth argument is the user to keep in the profile, or 0 when there is none to protect.
  // The list is refreshed afterwards whatever was done in the picker.
  ChoisirUtilisateursAAffecter(*base, FPlanning, profil, protege ? connecte : 0, FInformation);
  AListe.Actualiser(true);
  return false;
}

// Refuses nothing: it fills AMessage with the names of the selected users, one per line, and
// leaves it empty without the right to modify. ConfirmerSuppression decides which rows are really
// removed.
bool TContenuOV_AffectationsUtilisateurs::PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes,
                                                        String& AMessage) {
  AMessage.clear();
  TBaseXiUTI* base = Base();
  if (!FModification || base == nullptr) return true;
  for (const int32_t ligne : ALignes) {
    TypeContenuLigne contenu;
    if (!LireLigne(ligne, contenu) || contenu.GenreLigne != cLigneUtilisateurAffecte) continue;
    if (!AMessage.empty()) AMessage += kFinLigneAffectations;
    AMessage +=
        base->GetTable<TXiUtilisateur>()->GetLibelleUtilisateur(contenu.NumeroRef, kLayoutUtilisateurAffectations);
  }
  return true;
}

// Sorts the selected rows into those to remove and the connected user's own, asks for
// confirmation, then removes the assignments in a single server call. False is returned only
// without a base or the right to modify; a refusal, a "no" or a server error still returns true.
bool TContenuOV_AffectationsUtilisateurs::ConfirmerSuppression(TListeSelec&, const TypeLignesSelec& ALignes) {
  TBaseXiUTI* base = Base();
  if (!FModification || base == nullptr) return false;
  auto* affectations = base->GetTable<TXiAffectationUtilisateur>();
  const uint32_t connecte = UtilisateurConnecte();
  std::vector<uint32_t> retenues;
  int32_t nombreRetenues = 0;
  String note;
  for (const int32_t ligne : ALignes) {
    TypeContenuLigne contenu;
    if (!LireLigne(ligne, contenu) || contenu.GenreLigne != cLigneUtilisateurAffecte) continue;
    const uint32_t affectation = affectations->NumeroAffectation(FPlanning, contenu.NumeroRef);
    // The connected user may be removed only from a planning other than the one he is connected
    // to, and only if he has an assignment there. With user 7 connected and rows 7 and 9 selected
    // on the connected planning, 9 is kept for removal and 7 only sets the note.
    if (contenu.NumeroRef != connecte || (affectation != 0 && FPlanning != FPlanningConnecte)) {
      ++nombreRetenues;
      // A row whose assignment is already gone is counted but not sent. Three rows with one such
      // case give a count of 3 and two numbers in the call, so one failure reads "1/3".
      if (affectation != 0) retenues.push_back(affectation);
    } else {
      note = LoadResString(RS_AdministrateurNePeutSeDesaffecter);
    }
  }
  const String titre = LoadResString(RS_TitreSuppressionAffectationImpossible);
  if (nombreRetenues == 0) {
    AfficherInformation(note, titre);
    return true;
  }
  // When the connected user was skipped, the note comes before the question, so the user knows the
  // removal will cover the other rows only.
  const String question = (note.empty() ? String() : note + kFinLigneAffectations + kFinLigneAffectations) +
                          LoadResString(RS_ConfirmerRetraitProfil);
  if (PoserQuestionOuiNon(question) != mrYes) return true;
  Ref<IResultat> resultat;
  try {
    // With OOT_ContinuerSiErreur one failure doesn't stop the others. Failures of single rows are
    // read from the result below, whereas an exception means the call itself failed.
    resultat = ServiceBaseUTI<IServiceAffectationUtilisateur>(base)->SupprimerTableau(retenues, OOT_ContinuerSiErreur);
  } catch (const Exception&) {
    AfficherInformation(LoadResString(RS_DroitsInsuffisantsAffectations), titre);
    return true;
  }
  if (const Ref<IResultatOperationTableau> tableau = Interroger<IResultatOperationTableau>(resultat);
      tableau && tableau->NbEchecs() > 0)
    AfficherErreurAvecTitre(IntToStr(tableau->NbEchecs()) + u"/" + IntToStr(nombreRetenues) + u" " +
                                LoadResString(RS_AffectationsNonSupprimees),
                            titre);
  return true;
}

bool TContenuOV_AffectationsUtilisateurs::PeutCommencerGlisser(TListeSelec& AListe, int32_t,
                                                               const TypeCoordListeSelec&) {
  // No drag starts while the list's search is visible.
  return FModification && !AListe.ListeChoix().RechercheVisible();
}

void TContenuOV_AffectationsUtilisateurs::SurInfosGlisser(TListeSelec& AListe, TDragObject* AInfos, TDragState,
                                                          const TypeCoordListeSelec& AOrigine,
                                                          const TypeCoordListeSelec& ADestination) {
  auto* glisser = dynamic_cast<TDragControlKerbel*>(AInfos);
  if (glisser == nullptr) return;
  if (ADestination.Rang < 0 || ADestination.Rang >= AListe.NombreLignes()) {
    glisser->SetAcceptDrag(false);
    return;
  }
  glisser->SetLookDragAction(dlaChangerPosition);
  glisser->Hint = LoadResString(RS_ChangerDeProfil);
  // The mark is drawn on the side the row is moving towards: from row 5 to row 2 it is at the top,
  // from 2 to 5 at the bottom. Staying on the same row also gives the bottom.
  glisser->OverlayLine = ADestination.Rang < AOrigine.Rang ? TDragControlKerbel::dlpTop : TDragControlKerbel::dlpBottom;
}

// Gives the profile a row belongs to, whether it is the header or one of its users, so a drop on
// either reaches the same profile. 0 means no profile.
uint32_t TContenuOV_AffectationsUtilisateurs::ProfilDeLigne(int32_t ALigne) const {
  TypeContenuLigne contenu;
  if (ALigne < 0 || !LireLigne(ALigne, contenu)) return 0;
  if (contenu.GenreLigne == cLigneProfilAffectation) return contenu.NumeroRef;
  return contenu.GenreLigne == cLigneUtilisateurAffecte ? contenu.ComplementRef : 0;
}

// The table is searched by article number, and the number found is then turned into a list row,
// since the two orders can differ after a sort. Both the user and the profile must match; -1 when
// no row does.
int32_t TContenuOV_AffectationsUtilisateurs::LigneUtilisateur(uint32_t AProfil, uint32_t AUtilisateur) const {
  for (const uint32_t numero : GetTable().Table().GetNumeros()) {
    const TypeContenuLigne* contenu = GetTable().Table().Contenu(numero);
    if (contenu != nullptr && contenu->GenreLigne == cLigneUtilisateurAffecte && contenu->NumeroRef == AUtilisateur &&
        contenu->ComplementRef == AProfil)
      return LigneDeArticle(numero);
  }
  return -1;
}

int32_t TContenuOV_AffectationsUtilisateurs::LigneProfil(uint32_t AProfil) const {
  for (const uint32_t numero : GetTable().Table().GetNumeros()) {
    const TypeContenuLigne* contenu = GetTable().Table().Contenu(numero);
    if (contenu != nullptr && contenu->GenreLigne == cLigneProfilAffectation && contenu->NumeroRef == AProfil)
      return LigneDeArticle(numero);
  }
  return -1;
}

// Judges only the dragged row, not the whole selection. A super administrator can't be dropped on
// an ordinary profile. An administrators' profile takes only users with FU_AdminBasePotentiel, and
// only from a super administrator or a member of that same profile on this planning.
bool TContenuOV_AffectationsUtilisateurs::PeutDeplacer(TListeSelec&, const TypeCoordListeSelec& AOrigine,
                                                       const TypeCoordListeSelec& ADestination, bool) {
  TBaseXiUTI* base = Base();
  TypeContenuLigne glisse;
  if (!FModification || base == nullptr || !LireLigne(AOrigine.Rang, glisse) || glisse.A(cCategorie)) return false;
  const uint32_t profil = ProfilDeLigne(ADestination.Rang);
  auto* profils = base->GetTable<TXiGroupeUtilisateurs>();
  TypeGroupeUtilisateurs groupe;
  // A target without a known profile is accepted here; when the row gives no profile at all,
  // Deplacer then stops without changing anything.
  if (profil == 0 || !profils->LireGroupe(profil, groupe)) return true;
  if (!profils->EstGroupeAdministrateurs(profil))
    return !AFonctionAffectations(*base, glisse.NumeroRef, FU_SuperAdministrateur);
  if (!AFonctionAffectations(*base, glisse.NumeroRef, FU_AdminBasePotentiel)) return false;
  TQuiUTI* qui = Qui();
  if (qui != nullptr && qui->EstSuperAdministrateur()) return true;
  return base->GetTable<TXiAffectationUtilisateur>()->GroupeDeUtilisateur(UtilisateurConnecte(), FPlanning) == profil;
}

// Assigns each selected user to the target's profile, one server call per user, so a failure
// leaves the earlier moves in place and the loop goes on. The connected user is passed over
// without a message. The answer is -1 on each path, moves made or not.
int32_t TContenuOV_AffectationsUtilisateurs::Deplacer(TListeSelec& AListe, const TypeCoordListeSelec&,
                                                      const TypeCoordListeSelec& ADestination) {
  TBaseXiUTI* base = Base();
  TypeContenuLigne cible;
  if (!FModification || base == nullptr || !LireLigne(ADestination.Rang, cible)) return -1;
  const uint32_t profil = ProfilDeLigne(ADestination.Rang);
  if (profil == 0) return -1;
  const bool administration = base->GetTable<TXiGroupeUtilisateurs>()->EstGroupeAdministrateurs(profil);
  const uint32_t connecte = UtilisateurConnecte();
  const String titre = LoadResString(RS_TitreAffectationImpossible);
  String message;
  for (const int32_t ligne : AListe.GetLignesSelectionnees()) {
    TypeContenuLigne contenu;
    if (!LireLigne(ligne, contenu) || contenu.GenreLigne != cLigneUtilisateurAffecte || contenu.NumeroRef == connecte)
      continue;
    const uint32_t utilisateur = contenu.NumeroRef;
    bool accepte = true;
    // For an administrators' profile each selected user is tested here, because PeutDeplacer
    // looked at the dragged row alone. A refused user is reported and skipped, and the next ones
    // are still tried.
    if (administration) {
      if (!AFonctionAffectations(*base, utilisateur, FU_AdminBasePotentiel)) {
        accepte = false;
        message += kFinLigneAffectations + LoadResString(RS_DesignerAdministrateur);
      } else if (!PeutAffecterAdministrateurs(profil)) {
        accepte = false;
        message = LoadResString(RS_AffecterAdministrateursPropreProfil);
      }
    }
    if (!accepte) {
      AfficherInformation(message, titre);
      continue;
    }
    try {
      uint32_t numero = 0;
      ServiceBaseUTI<IServiceAffectationUtilisateur>(base)->AffecterUtilisateurAuGroupe(FPlanning, utilisateur, profil,
                                                                                        numero);
    } catch (const Exception& e) {
      // The server's own reason when nothing was refused here before.
      AfficherInformation(message.empty() ? e.Message() : message, titre);
    }
  }
  return -1;
}

}  // namespace orv
