/*
 * Supplies the users list with what it shows and allows: titles and their buttons, hints,
 * pictures, editable cells, search by typed text, choice of family and deletion. The answers
 * depend on the column, fixed up to cDerniereColonneUtilisateur and one per family beyond, and on
 * the row, a user or a group heading (NA_Rubrique). The data comes from the TTableAffUtilisateur
 * handed to the base class, and security rights are asked of its loaded base. Actions end in
 * FActualiser, called at once or queued by ProgrammerActualisation; a life token makes a queued
 * refresh do nothing once this object is gone.
 */
#include "screens/utilisateurs/ContenuAffUtilisateur.h"

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Menus.h"
#include "screens/communs/Chaines_EcransUtilisateurs.h"
#include "screens/communs/EditeurPolitiqueMotDePasse.h"
#include "screens/communs/EtatUtilisateur.h"
#include "screens/utilisateurs/Chaines_ListeUtilisateurs.h"
#include "screens/utilisateurs/FicheCP_EditionFamilles.h"
#include "screens/utilisateurs/OperationsListeUtilisateurs.h"
#include "system/environnement/InformationApplication.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/menus/KBPopupMenu.h"
#include "users/login/ColonnesUtilisateurs.h"

namespace orv {

namespace {

// The four codes lie in Unicode's private use area: they have a drawing only in a font that
// defines them, so they go together with the font used by the list.
constexpr TypeCodeChar kPictoPastille = 0xE9DE;
constexpr TypeCodeChar kPictoSuperAdministrateur = 0xEA45;
constexpr TypeCodeChar kPictoAdminBase = 0xE96B;
constexpr TypeCodeChar kPictoUtilisateur = 0xF2C0;
// Key under which the picture is asked of the images cache; it must match the name known there.
constexpr StringView kImageMotDePassePersonnalise = u"IconeMdpPersonnalise";

// Compares ignoring case, and only over the length of ADebut. A text shorter than ADebut is
// refused first, so a partly typed label does not match.
bool CommencePar(StringView ATexte, StringView ADebut) {
  if (ATexte.size() < ADebut.size()) return false;
  int32_t r;
  ComparerTextesSansCasse(ATexte.substr(0, ADebut.size()), ADebut, r);
  return r == 0;
}

}  // namespace

// Keeps its own copy of the refresh function, but only a weak reference to the token: waiting in
// the queue does not prolong the life of the content.
TTraitementDiffereActualiserListe::TTraitementDiffereActualiserListe(std::function<void()> AActualiser,
                                                                     std::weak_ptr<bool> AJetonVie)
    : TTraitementDiffere(true), FActualiser(std::move(AActualiser)), FJetonVie(std::move(AJetonVie)) {}

// The token expires when the content is destroyed, after which calling the function could reach a
// dead object. An empty function is tested too, since calling it would throw. The result is true
// in both cases, whether or not a refresh took place.
bool TTraitementDiffereActualiserListe::Executer() {
  if (!FJetonVie.expired() && FActualiser) FActualiser();
  return true;
}

TContenuAffUtilisateur::TContenuAffUtilisateur(std::unique_ptr<TTableAffUtilisateur> ATable,
                                               const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                               const Ref<IInformationApplication>& AInformationApplication,
                                               uint32_t ANumeroPlanning, std::function<void()> AActualiser)
    : TContenuSelecAff<TypeAffUtilisateur>(false, std::move(ATable)),
      FGestionBase(AGestionBase),
      FInformationApplication(AInformationApplication),
      FNumeroPlanning(ANumeroPlanning),
      FActualiser(std::move(AActualiser)) {
  // Created without an owner, so nothing else frees it: the destructor does.
  FMenuFamilles = new TKBPopupMenu(nullptr);
  // ATable has been moved into the base class by now; the table must be reached through
  // GetTableAff.
  GetTableAff().VerifierFamillesChoisies();
}

TContenuAffUtilisateur::~TContenuAffUtilisateur() {
  // Released before anything else is torn down, so that a refresh still queued finds the token
  // expired.
  FJetonVie.reset();
  delete FMenuFamilles;
}

// ---------------------------------------------------------------------------
// Titles

String TContenuAffUtilisateur::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  TTableAffUtilisateur& table = GetTableAff();
  // The family column bears the name of the family on display, or the general word when that name
  // is empty.
  if (AColonne == cColUtiFamille) {
    const String nom = table.NomFamille(table.FamilleAffichee());
    return nom.empty() ? String(RS_Familles) : nom;
  }
  // Beyond the fixed columns, each column stands for one family: a family "Service" gives "Service
  // (Familles)".
  if (AColonne > cDerniereColonneUtilisateur)
    return table.NomFamille(table.FamilleDeColonne(AColonne)) + u" (" + String(RS_Familles) + u")";
  // Only 0 to cDerniereColonneUtilisateur get here with a title, which is what makes the cast to
  // the columns' type meaningful; a negative column gives an empty text.
  return AColonne >= 0 ? TitreLongColonneUtilisateurs(static_cast<TypeColonneUtilisateurs>(AColonne)) : String();
}

// Differs from the long title for the additional family columns, where the bracketed word is
// dropped: "Service" instead of "Service (Familles)".
String TContenuAffUtilisateur::GetTitreCourtColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) {
  if (AColonne == cColUtiFamille) return GetTitreColonne(AListe, AColonne, ALigneTitre);
  if (AColonne > cDerniereColonneUtilisateur) return GetTableAff().NomFamille(GetTableAff().FamilleDeColonne(AColonne));
  return AColonne >= 0 ? TitreCourtColonneUtilisateurs(static_cast<TypeColonneUtilisateurs>(AColonne)) : String();
}

// The bound on both sides excludes the additional family columns, which have no entry in the
// columns' type and so no hint.
String TContenuAffUtilisateur::GetHintTitre(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne >= 0 && AColonne <= cDerniereColonneUtilisateur
             ? HintColonneUtilisateurs(static_cast<TypeColonneUtilisateurs>(AColonne))
             : String();
}

// Same dot and same green as in the cells of the users who are not disabled, so title and cells
// must change together.
TypeInfoChar TContenuAffUtilisateur::GetInfoCharTitre(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne == cColUtiActif ? TypeInfoChar::CreateBasic(kPictoPastille, GetCouleurVerte(), efsNormal, rNormal)
                                  : TypeInfoChar{};
}

bool TContenuAffUtilisateur::GetOptionsAffichageTitre(TListeSelec&, TypeLigneTitre, int32_t AColonne,
                                                      TypeOptionsAffichageTitre& AOptions) {
  if (AColonne == cColUtiMotDePasse) {
    // Without a registered policy editor the title simply has no button. The lambda holds its own
    // reference on the editor, which therefore stays alive as long as the button's action.
    if (const Ref<IEditeurPolitiqueMotDePasse> editeur =
            TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IEditeurPolitiqueMotDePasse>(true))
      AOptions.AjouterBoutonParametres(u"", [this, editeur](TComponent&) {
        editeur->Editer(FGestionBase, FInformationApplication);
        if (FActualiser) FActualiser();
      });
    return true;
  }
  // The popup is offered only when there is a family to choose. It is filled by the callback
  // rather than here, so its entries and check mark come from the table's state at that moment.
  if (AColonne == cColUtiFamille && !GetTableAff().FamillesUtilisateurs().empty()) {
    AOptions.AjouterBoutonPopup(FMenuFamilles, u"", [this](TComponent&) { RemplirMenuFamilles(); });
    AOptions.FTitreColBtnCle = String(RS_ToutesLesFamilles);
  }
  // Outside the test on existing families, so the families window can be reached even when there
  // are none yet.
  if (AColonne == cColUtiFamille || AColonne > cDerniereColonneUtilisateur)
    AOptions.AjouterBoutonParametres(RS_AccederListeFamilles, [this](TComponent&) { EditerFamilles(); });
  return true;
}

// The refresh is requested whatever happened in the window, since no result of the edition is
// examined here.
void TContenuAffUtilisateur::EditerFamilles() {
  EditerFamillesBU(FGestionBase);
  ProgrammerActualisation();
}

// ---------------------------------------------------------------------------
// Cells

bool TContenuAffUtilisateur::PeutGererSecurite(uint32_t AUtilisateur) const {
  // Refuses by default: no rights service, an empty reference or a negative answer all give false.
  // The question is put again at each call, so a change of the loaded base is taken into account.
  Ref<IDroitGestionSecuriteUTI> droits;
  return TryGetDroitGestionSecuriteUTI(GetTableAff().BaseChargee(), droits) && droits &&
         droits->PeutGererSecuriteUtilisateur(AUtilisateur);
}

bool TContenuAffUtilisateur::EstLectureSeule(TListeSelec&, int32_t AColonne, int32_t ALigne) {
  const uint32_t numero = ArticleDeLigne(ALigne);
  const TypeAffUtilisateur* contenu = numero != 0 ? GetTable().Contenu(numero) : nullptr;
  // A row without an article or content is not declared read-only.
  if (contenu == nullptr) return false;
  // A group heading has no user behind it, so all its columns are locked, before any user field is
  // read.
  if (contenu->FNiveauAff == NA_Rubrique) return true;
  switch (AColonne) {
    case cColUtiMotDePasse: return !PeutGererSecurite(contenu->NumeroUtilisateur);
    case cColUtiIdentLdap: return true;
    // A dialling code has no use without its number: a user with no landline has this cell locked
    // until a number is entered in cColUtiTelFixe. The mobile pair follows the same rule.
    case cColUtiIndicatifFixe: return GetTableAff().GetTexteColonne(numero, *contenu, cColUtiTelFixe).empty();
    case cColUtiIndicatifPortable: return GetTableAff().GetTexteColonne(numero, *contenu, cColUtiTelPortable).empty();
    default: return false;
  }
}

String TContenuAffUtilisateur::GetHintCelluleAff(TListeSelec&, uint32_t, const TypeAffUtilisateur& AContenu,
                                                 int32_t AColonne, int32_t, bool&) {
  if (AContenu.FNiveauAff != NA_Utilisateur) return {};
  const TypeFonctionsUtilisateur& fonctions = AContenu.Utilisateur.FonctionsUtilisateur;
  if (AColonne == cColUtiStatut) {
    // The order decides for a user holding both functions: the superadministrator hint wins.
    // GetInfoCharCelluleAff tests in the same order, so hint and pictogram agree.
    if (fonctions.Contient(FU_SuperAdministrateur)) return String(RS_AideStatutSuperAdministrateur);
    if (fonctions.Contient(FU_AdminBasePotentiel)) return String(RS_AideStatutAdministrateurDeBase);
    return String(RS_AideStatutUtilisateur);
  }
  // The password hint is reserved for those who may manage this user's security; for others the
  // cell has no hint.
  if (AColonne == cColUtiMotDePasse && PeutGererSecurite(AContenu.NumeroUtilisateur))
    return AContenu.Utilisateur.SecretAuthentification.StrHintMotDePasse(true);
  return {};
}

TGraphic* TContenuAffUtilisateur::GetImageCelluleAff(TListeSelec&, uint32_t, const TypeAffUtilisateur& AContenu,
                                                     int32_t AColonne, int32_t,
                                                     TypeOptionsAffichageImageCellule& AOptions) {
  if (AColonne != cColUtiMotDePasse || AContenu.FNiveauAff != NA_Utilisateur) return nullptr;
  const TypeSecretAuthentification& secret = AContenu.Utilisateur.SecretAuthentification;
  // The picture needs both one of these two statuses and a non-empty password: a user with the
  // status but no password gets none.
  const TypeStatutMotDePasse statut = secret.StatutMDP_;
  if ((statut != SMDP_ForcerModif && statut != SMDP_PersonnaliseProjete) || !secret.EstUnMotDePasseNonVide())
    return nullptr;
  const Ref<IGestionCacheImages> cache =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionCacheImages>(true);
  if (!cache) return nullptr;
  // Set only once the cache has been found, so the options stay as received whenever no picture is
  // returned.
  AOptions.HAlign = taRightJustify;
  return cache->GetImage(kImageMotDePassePersonnalise);
}

TypeInfoChar TContenuAffUtilisateur::GetInfoCharCelluleAff(TListeSelec&, uint32_t, const TypeAffUtilisateur& AContenu,
                                                           int32_t AColonne, int32_t,
                                                           TypeOptionsAffichageImageCellule& AOptions) {
  if (AContenu.FNiveauAff != NA_Utilisateur) return {};
  const TypeFonctionsUtilisateur& fonctions = AContenu.Utilisateur.FonctionsUtilisateur;
  switch (AColonne) {
    case cColUtiActif:
      return TypeInfoChar::CreateBasic(
          kPictoPastille, AContenu.EstDesactive ? TEtatUTIBase::EstDesactiveCouleurPastille() : GetCouleurVerte(),
          efsNormal, rNormal);
    case cColUtiStatut: {
      // First match wins: super administrator, then potential base administrator, then plain user,
      // which also covers users with neither function.
      const TypeCodeChar code = fonctions.Contient(FU_SuperAdministrateur)  ? kPictoSuperAdministrateur
                                : fonctions.Contient(FU_AdminBasePotentiel) ? kPictoAdminBase
                                                                            : kPictoUtilisateur;
      return TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal);
    }
    case cColUtiMotDePasse: {
      const TypeModeGestionDoubleAuthentification mode = AContenu.Utilisateur.GestionDoubleAuthentification.Mode;
      const uint16_t code = PictoModeDoubleAuthentification(mode);
      // A mode without pictogram is recognised by code 0; leaving here keeps alignment and hint
      // untouched for it.
      if (code == 0) return {};
      AOptions.HAlign = taRightJustify;
      AOptions.Hint = StrModeGestionDoubleAuthentification(mode);
      return TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal);
    }
    default: return {};
  }
}

bool TContenuAffUtilisateur::GetInfosCellAff(TListeSelec&, uint32_t, const TypeAffUtilisateur& AContenu,
                                             int32_t AColonne, int32_t, TypeOptionsAffichageCellule& AOptions) {
  // Headings are dressed as totals and leave at once, since the user fields read below have no
  // meaning for them.
  if (AContenu.FNiveauAff == NA_Rubrique) {
    AOptions.InitCumul(1, false);
    return true;
  }
  if (AContenu.EstDesactive) TEtatUTIDessin::TSetTypeOptionsAffichageCellule::Desactive(AOptions);
  // Stays false when the rights cannot be obtained, which locks the status column and the
  // supervisor's protected cells.
  bool superAdministrateurConnecte = false;
  Ref<IDroitGestionSecuriteUTI> droits;
  if (TryGetDroitGestionSecuriteUTI(GetTableAff().BaseChargee(), droits) && droits)
    superAdministrateurConnecte = droits->EstSuperAdministrateur();
  // The range relies on the order of the column numbers from cColUtiLogin to cColUtiStatut: a
  // column inserted between them becomes protected on the supervisor's row. For an administrator
  // without super rights, the supervisor's login is locked, his e-mail outside that range is not,
  // and the status is locked on all users' rows. EstLectureSeule adds its own locks, so both
  // methods count.
  if (AContenu.EstSuperviseur && AColonne >= cColUtiLogin && AColonne <= cColUtiStatut)
    AOptions.EstEditable = superAdministrateurConnecte;
  else if (AColonne == cColUtiStatut)
    AOptions.EstEditable = superAdministrateurConnecte;
  else
    AOptions.EstEditable = AColonne != cColUtiIdentLdap;
  return true;
}

TypeAffUtilisateur TContenuAffUtilisateur::GetContenuRecherche(TListeSelec&, StringView ATexte, int32_t AColonneTri) {
  return ArticleDepuisTexte(ATexte, AColonneTri);
}

// Makes a specimen user in which only the field of the sorted column holds the typed text, so that
// the search can compare it with the rows as if it were one of them.
TypeAffUtilisateur TContenuAffUtilisateur::ArticleDepuisTexte(StringView ATexte, int32_t AColonneTri) {
  TTableAffUtilisateur& table = GetTableAff();
  TypeAffUtilisateur contenu;
  GetTable().InitialiserContenu(contenu);
  // Marks the specimen as a user rather than a group heading.
  contenu.FNiveauAff = NA_Utilisateur;
  const String texte(ATexte);
  TypeUtilisateur& u = contenu.Utilisateur;
  TBaseXiUTI* base = table.BaseChargee();
  switch (AColonneTri) {
    case cColUtiLogin:
    // The password column shares the login's case: text typed there is searched among the logins,
    // not the passwords.
    case cColUtiMotDePasse: contenu.LoginUtilisateur = texte; break;
    case cColUtiNom: u.Nom = texte; break;
    case cColUtiPrenom: u.Prenom = texte; break;
    case cColUtiCivilite: u.Civilite = texte; break;
    case cColUtiStatut:
      // Turns the status into its rank, 1 to 3. The typed text must contain the whole label to get
      // 1 or 2; anything else, even a partial label, falls to 3.
      contenu.OrdreFctUtilisateur = CommencePar(texte, RS_StatutSuperAdministrateur)    ? 1
                                    : CommencePar(texte, RS_StatutAdministrateurDeBase) ? 2
                                                                                        : 3;
      break;
    case cColUtiIdentLdap: contenu.IdentifiantLdap = texte; break;
    case cColUtiIdentCas: contenu.IdentifiantCas = texte; break;
    case cColUtiIdentWsFed: contenu.IdentifiantWsFed = texte; break;
    case cColUtiIdentSaml: contenu.IdentifiantSaml = texte; break;
    case cColUtiVille: contenu.StrVille = texte; break;
    case cColUtiRegion: contenu.StrRegion = texte; break;
    case cColUtiPays: contenu.StrPays = texte; break;
    default:
      // Family columns have no constant of their own and are recognised by a number other than 0.
      // They are handled before the test on the base because their text is stored as typed.
      if (const uint32_t famille = table.FamilleDeColonne(AColonneTri); famille != 0) {
        contenu.Rubriques.AjouterOuModifier(famille, texte);
      } else if (base != nullptr) {
        // The encrypted columns: the typed text encrypted as the stored values, so that the
        // comparison reads both the same way.
        switch (AColonneTri) {
          case cColUtiEmail: u.Email = base->ChiffrerChaineSensible(texte); break;
          case cColUtiIndicatifFixe:
          case cColUtiTelFixe:
          case cColUtiIndicatifPortable:
          case cColUtiTelPortable: {
            const Ref<IFournisseurChiffreurs>& fournisseur = base->GetFournisseurChiffreurs();
            // Leaves only the inner switch: the phone stays as initialised, and the sort key is
            // still computed below.
            if (!fournisseur) break;
            // Only four columns reach this line, and the comparison assumes that both landline
            // columns are numbered up to cColUtiTelFixe and both mobile ones after it.
            TypeTelephoneChiffre& tel = AColonneTri <= cColUtiTelFixe ? u.TelephoneFixe : u.TelephonePortable;
            if (AColonneTri == cColUtiIndicatifFixe || AColonneTri == cColUtiIndicatifPortable)
              tel.SetIndicatif(texte, *fournisseur);
            else
              tel.SetNumero(texte, *fournisseur);
            break;
          }
          case cColUtiAdresse1: u.Adresse1 = base->ChiffrerChaine(texte); break;
          // The address lines have four consecutive column numbers, cColUtiAdresse1 to
          // cColUtiAdresse1 + 3, so no other column may be inserted among them.
          case cColUtiAdresse1 + 1: u.Adresse2 = base->ChiffrerChaine(texte); break;
          case cColUtiAdresse1 + 2: u.Adresse3 = base->ChiffrerChaine(texte); break;
          case cColUtiAdresse1 + 3: u.Adresse4 = base->ChiffrerChaine(texte); break;
          case cColUtiCodePostal: u.CodePostal = base->ChiffrerChaine(texte); break;
          default: break;
        }
      }
      break;
  }
  // The search compares on the sort keys, made here as a sort makes them.
  table.CalculerColonne(contenu, AColonneTri);
  // The key has to be computed after the field is filled: done earlier, it would be that of an
  // empty user.
  return contenu;
}

// ---------------------------------------------------------------------------
// Groups and families

void TContenuAffUtilisateur::DeployerRubriquesSelection(TListeSelec& AListe) {
  TTableAffUtilisateur& table = GetTableAff();
  // Nothing to open when the list is not grouped; lists with check boxes are left alone too.
  if (!table.Regroupement() || AListe.AvecOption(cSelecAvecCheck)) return;
  bool deploye = false;
  for (const uint32_t article : ArticlesSelectionnes().Elements()) {
    const TypeAffUtilisateur* contenu = GetTable().Contenu(article);
    // A parent number of 0 means that the row belongs to no group.
    if (contenu == nullptr || contenu->FChampParente == 0) continue;
    const TypeAffUtilisateur* rubrique = GetTable().Contenu(contenu->FChampParente);
    // Skips groups already open. Two selected users of one group therefore open it once: the
    // second finds the change made for the first.
    if (rubrique == nullptr || rubrique->FDeployee) continue;
    // Contenu gives read access only, so the change is made on a copy and written back through
    // ModifierArticle.
    TypeAffUtilisateur ouverte = *rubrique;
    ouverte.FDeployee = true;
    GetTable().ModifierArticle(contenu->FChampParente, ouverte);
    // The open groups are remembered by NumeroRubrique, not by the article number used to modify
    // the row just above.
    table.RubriquesDeployees().Ajouter(ouverte.NumeroRubrique);
    deploye = true;
  }
  // One refresh for all the groups opened, and none when nothing changed.
  if (deploye) AListe.Actualiser(true);
}

void TContenuAffUtilisateur::RemplirMenuFamilles() {
  TTableAffUtilisateur& table = GetTableAff();
  // The same menu object serves at each opening; without this the entries would pile up.
  FMenuFamilles->Items().Clear();
  FMenuFamilles->AjouterItem(RS_NouvelleFamille, [this](TComponent&) {
    EditerFamillesBU(FGestionBase);
    if (FActualiser) FActualiser();
  });
  for (const uint32_t famille : table.FamillesUtilisateurs()) {
    // The family number is captured by value, as the loop variable is gone when the entry is
    // clicked. The table is fetched again for the same reason, instead of capturing the local
    // reference.
    TMenuItem& item = FMenuFamilles->AjouterItem(table.NomFamille(famille), [this, famille](TComponent&) {
      TTableAffUtilisateur& t = GetTableAff();
      t.SetFamilleAffichee(famille);
      // The choice is also recorded in the parameters when there are any; without them it lives
      // only in the table.
      if (t.Parametres()) t.Parametres()->SetNumeroFamilleCourante(famille);
      ProgrammerActualisation();
    });
    item.SetTag(static_cast<intptr_t>(famille));
    // Exactly the displayed family is checked; since the menu is rebuilt each time, no old mark
    // has to be removed.
    item.SetChecked(famille == table.FamilleAffichee());
  }
}

void TContenuAffUtilisateur::ChoisirDansPopUpFamille(const TPoint& APoint) {
  // Filling comes first, otherwise the menu would open empty or with the entries of its last use.
  RemplirMenuFamilles();
  FMenuFamilles->Popup(APoint.X, APoint.Y);
}

// Creates the deferred refresh on first need and then hands out the same object. It copies
// FActualiser at that moment, so a later change of the member would not reach it.
const Ref<TTraitementDiffereActualiserListe>& TContenuAffUtilisateur::TraitementActualisation() {
  if (!FActualisationDifferee)
    FActualisationDifferee = Creer<TTraitementDiffereActualiserListe>(FActualiser, std::weak_ptr<bool>(FJetonVie));
  return FActualisationDifferee;
}

void TContenuAffUtilisateur::ProgrammerActualisation() {
  // Called for its effect: it guarantees that FActualisationDifferee exists before it is queued
  // below.
  TraitementActualisation();
  const Ref<IGestionTraitementDiffere> differes =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionTraitementDiffere>(true);
  // When no service for deferred work is registered, the refresh runs at once, inside the caller's
  // action; callers must therefore not count on it happening later.
  if (differes)
    differes->Ajouter(Ref<ITraitementDiffere>(FActualisationDifferee.get()), true);
  else if (FActualiser)
    FActualiser();
}

// The decision and the text put in ALibelle come from PeutSupprimerUtilisateurs, which works on
// the rows received.
bool TContenuAffUtilisateur::PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String& ALibelle) {
  return PeutSupprimerUtilisateurs(*this, ALignes, ALibelle);
}

// Passes the rows on as received and does not call PeutSupprimer itself.
void TContenuAffUtilisateur::Supprimer(TListeSelec&, const TypeLignesSelec& ALignes) {
  SupprimerUtilisateurs(*this, ALignes);
}

}  // namespace orv
