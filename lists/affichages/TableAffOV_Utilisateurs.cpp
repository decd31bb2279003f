/*
 * Builds the rows of the console's user list, either flat or grouped under the subfamilies of a
 * chosen family, from the loaded users base. Remplir brings the rows in line with the base: it
 * drops outdated ones, adds or refreshes the others and finally recounts the group titles. A row
 * first receives the cheap fields of its user. The costlier texts and sort keys are computed
 * column by column through CalculerColonne, at once for the sort columns, and the comparisons rely
 * on those keys. The base is asked for again at each entry point, and without its main tables the
 * look-ups return empty results.
 */
#include "lists/affichages/TableAffOV_Utilisateurs.h"

#include <algorithm>

#include "administration/extensions/ParametresListeUtilisateurs.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/affichages/Chaines_TablesAff.h"
#include "platform/rtl/Format.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/schema/RequetesVisuUtilisateur.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/schema/TableUTI_VilleBU.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

int32_t ComparerSansCasse(StringView AA, StringView AB) {
  int32_t r;
  ComparerTextesSansCasse(AA, AB, r);
  return r;
}

// Only the sign of compare() is defined, so it is brought down to -1, 0 or 1.
int32_t ComparerCles(const TypeTexteCleTri& AA, const TypeTexteCleTri& AB) {
  const int32_t c = AA.Cle.compare(AB.Cle);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Keys are trusted as they were made when the column was last computed (a sort computes its
// columns first, and a changed row has its sort columns computed again): checking each text
// against its key on every comparison would cost what the keys save.
bool AvecCle(const TypeTexteCleTri& ACle, StringView ATexte) { return !ACle.Cle.empty() || ATexte.empty(); }

// An empty text has the empty key, which sorts first as the empty text does.
bool CleAJour(const TypeTexteCleTri& ACle, StringView ATexte) {
  // The text is stored beside its key to detect a change: a key made for "Paul" is stale once the
  // text is "Pierre". An empty key is current only for an empty text, so a new row with an empty
  // login needs no computation.
  return ACle.Texte == ATexte && (!ACle.Cle.empty() || ATexte.empty());
}

TypeTexteCleTri CalculerCle(StringView ATexte) {
  return {String(ATexte), ATexte.empty() ? std::string() : CleTriSansCasse(ATexte)};
}

// The view points into the row's own string, so it must not be kept once the row's Rubriques
// change. A family with no entry gives an empty text.
StringView TexteRubrique(const TypeAffUtilisateur& AContenu, uint32_t ARubrique) {
  const String* texte = AContenu.Rubriques.Trouver(ARubrique);
  return texte != nullptr ? StringView(*texte) : StringView();
}

// Returns null when the key is absent as well as when it is stale. An empty text therefore still
// needs an entry of its own before it counts as computed.
const TypeTexteCleTri* CleRubrique(const TypeAffUtilisateur& AContenu, uint32_t ARubrique, StringView ATexte) {
  const TypeTexteCleTri* cle = AContenu.ClesRubriques.Trouver(ARubrique);
  return cle != nullptr && CleAJour(*cle, ATexte) ? cle : nullptr;
}

// The tables the list reads, found by class in the loaded base (every call asks again: the base
// may be reloaded between two calls), and its display queries over them.
struct TAccesBaseUTI {
  explicit TAccesBaseUTI(TBaseXiUTI& ABase)
      : Base(ABase),
        Utilisateurs(ABase.GetTable<TXiUtilisateur>()),
        Familles(ABase.GetTable<TXiFamilleBU>()),
        SousFamilles(ABase.GetTable<TXiSousFamilleBU>()),
        Relations(ABase.GetTable<TXiRelationFamilleBU>()),
        IdSources(ABase.GetTable<TXiIdSourceIdentifiant>()),
        VisuFamilles(Familles, SousFamilles, Relations),
        VisuUtilisateurs(Utilisateurs, ABase.GetTable<TXiVilleBU>(), ABase.GetTable<TXiRegionBU>(),
                         ABase.GetTable<TXiPaysBU>(), IdSources) {}
  // Members are initialised in the order of these declarations, so the table pointers must stay
  // above the two query objects built from them.
  TBaseXiUTI& Base;
  TXiUtilisateur* Utilisateurs;
  TXiFamilleBU* Familles;
  TXiSousFamilleBU* SousFamilles;
  TXiRelationFamilleBU* Relations;
  TXiIdSourceIdentifiant* IdSources;
  TRequetesVisuFamilleBU VisuFamilles;
  TRequetesVisuUtilisateur VisuUtilisateurs;
};

// The layout of the name shown in the list's name columns.
constexpr int32_t kLayoutNomPrenom = 5;

// 0 stands for no family. Any other number counts only if its record can still be read, which
// rejects saved choices whose family was deleted.
bool FamilleExiste(const TAccesBaseUTI& AAcces, uint32_t AFamille) {
  TypeFamilleBU famille;
  return AFamille != 0 && AAcces.Familles->LireFamille(AFamille, famille);
}

// Keeps only the families of the user kind, in the order of the name index. Callers take the first
// one as the default.
TNumerosArticles FamillesDUtilisateurs(const TAccesBaseUTI& AAcces) {
  return AAcces.Familles->FIndexNom->TrierNumeros(AAcces.Familles->NumerosFamillesDeGenre(GFBU_Utilisateur), true);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows

void TypeAffUtilisateur::InitLigneCumul(const TRequetesVisuFamilleBU& ARequetesVisuFamillesBU,
                                        const TypeEnsemble<uint32_t>& ARubriquesDeployees, uint32_t ANumeroRubrique) {
  FNiveauAff = NA_Rubrique;
  NumeroRubrique = ANumeroRubrique;
  // The expanded state comes from the set kept by the table, not from an earlier row, so a group
  // that is deleted and created again opens as the user left it.
  FDeployee = ARubriquesDeployees.Contient(ANumeroRubrique);
  StrCumul = ANumeroRubrique == 0 ? String(RS_SansRubrique) : ARequetesVisuFamillesBU.NomSousFamille(ANumeroRubrique);
}

void TypeAffUtilisateur::MAJUtilisateur(const TXiUtilisateur& AXiUtilisateur,
                                        TXiIdSourceIdentifiant* AXiIdSourceIdentifiant,
                                        const TRequetesVisuUtilisateur* /*ARequetesVisuUtilisateurs*/) {
  // The row must already carry its NumeroUtilisateur, which selects the record here and the
  // identifiers below.
  AXiUtilisateur.LireUtilisateur(NumeroUtilisateur, Utilisateur);
  // A record without login (never written, as a base may hold one) shows an empty login rather
  // than stopping the list: an empty obfuscated value does not reveal.
  const TypeLoginOffusque& login = Utilisateur.SecretAuthentification.Login;
  LoginUtilisateur = login.ValeurOffusquee.Taille() == 0 ? String() : login.ValeurEnClair();
  EstSuperviseur = NumeroUtilisateur != 0 && AXiUtilisateur.EstUtilisateurReserve(NumeroUtilisateur);
  // Ties each identifier source to the row field that shows it, so one loop serves them all. A
  // further source needs an entry here and a field in the row.
  const struct {
    TypeSrcIdentifiant Source;
    String TypeAffUtilisateur::*Champ;
  } identifiants[] = {{SI_Cas, &TypeAffUtilisateur::IdentifiantCas},
                      {SI_LDap, &TypeAffUtilisateur::IdentifiantLdap},
                      {SI_WsFed, &TypeAffUtilisateur::IdentifiantWsFed},
                      {SI_Saml, &TypeAffUtilisateur::IdentifiantSaml}};
  for (const auto& i : identifiants) {
    String& champ = this->*i.Champ;
    // Cleared before the look-up, so a refreshed row does not keep an identifier that its user no
    // longer has.
    champ.clear();
    if (AXiIdSourceIdentifiant == nullptr) continue;
    TypeIdSourceIdentifiant* article = nullptr;
    if (AXiIdSourceIdentifiant->TrouverArticle(
            AXiIdSourceIdentifiant->NumeroIdSourceDUtilisateur(NumeroUtilisateur, i.Source), article))
      champ = article->Identifiant.ValeurEnClair();
  }
}

// ---------------------------------------------------------------------------
// Table

TTableAffUtilisateur::TTableAffUtilisateur()
    : TTableAff<TypeAffUtilisateur>(u"FValeurTri", u"FVisible", u"FChampParente", u"", u"FDeployee",
                                    {u"NumeroUtilisateur", u"NumeroRubrique"}),
      FIndexRubriques(Table().DeclarerIndex({u"FNiveauAff", u"NumeroRubrique"})) {}

TTableAffUtilisateur::TTableAffUtilisateur(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                           const Ref<IGestionParamsAffListeUtilisateurs>& AParametres,
                                           int32_t APremiereColonneTri)
    : TTableAffUtilisateur() {
  FGestionBase = AGestionBase;
  FParametres = AParametres;
  // Set before any row exists, because AjouterLigne computes the sort columns of each row as it
  // goes in.
  SetColonnesTri({APremiereColonneTri}, false);
}

// Returns the base only if the four tables that the list cannot do without are loaded. The
// identifier table is not among them, so its pointer may be null and MAJUtilisateur tests it.
TBaseXiUTI* TTableAffUtilisateur::BaseChargee() const {
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  return base != nullptr && base->GetTable<TXiUtilisateur>() != nullptr && base->GetTable<TXiFamilleBU>() != nullptr &&
                 base->GetTable<TXiSousFamilleBU>() != nullptr && base->GetTable<TXiRelationFamilleBU>() != nullptr
             ? base
             : nullptr;
}

TNumerosArticles TTableAffUtilisateur::FamillesUtilisateurs() const {
  TBaseXiUTI* base = BaseChargee();
  return base != nullptr ? FamillesDUtilisateurs(TAccesBaseUTI(*base)) : TNumerosArticles{};
}

// Empty without a base or for family 0, so callers need no test of their own.
TNumerosArticles TTableAffUtilisateur::SousFamillesUtilisateur(uint32_t AFamille, uint32_t AUtilisateur) const {
  TBaseXiUTI* base = BaseChargee();
  if (base == nullptr || AFamille == 0) return {};
  return TAccesBaseUTI(*base).Relations->SousFamillesDeElement(AFamille, AUtilisateur, GFBU_Utilisateur);
}

String TTableAffUtilisateur::NomFamille(uint32_t AFamille) const {
  TBaseXiUTI* base = BaseChargee();
  return base != nullptr ? TAccesBaseUTI(*base).VisuFamilles.NomFamille(AFamille) : String();
}

String TTableAffUtilisateur::NomSousFamille(uint32_t ASousFamille) const {
  TBaseXiUTI* base = BaseChargee();
  return base != nullptr ? TAccesBaseUTI(*base).VisuFamilles.NomSousFamille(ASousFamille) : String();
}

// Gives 0 for a column that shows no family. The fixed family column follows the displayed family,
// while columns beyond the last fixed one each have their own family in FColonnesRubriques.
uint32_t TTableAffUtilisateur::FamilleDeColonne(int32_t ACol) const {
  if (ACol == cColUtiFamille) return FFamilleAffichee;
  return ACol > cDerniereColonneUtilisateur ? FColonnesRubriques.ValeurOuZero(static_cast<uint32_t>(ACol)) : 0;
}

void TTableAffUtilisateur::VerifierFamillesChoisies() {
  TBaseXiUTI* base = BaseChargee();
  if (base == nullptr) return;
  const TAccesBaseUTI acces(*base);
  if (FParametres) {
    // A saved number replaces the current one only if its family still exists. The grouping flag
    // below is taken over without such a test.
    if (const uint32_t f = FParametres->GetNumeroFamilleCourante(); FamilleExiste(acces, f)) FFamilleAffichee = f;
    if (const uint32_t f = FParametres->GetNumeroFamilleCumul(); FamilleExiste(acces, f)) FFamilleTri = f;
    FRegroupement = FParametres->GetFamilleAvecCumul();
  }
  const TNumerosArticles familles = FamillesDUtilisateurs(acces);
  // Falls back to the first family by name and saves that choice, so the parameters do not keep
  // pointing at a family that is gone.
  if (!FamilleExiste(acces, FFamilleAffichee) && !familles.empty()) {
    FFamilleAffichee = familles.front();
    if (FParametres) FParametres->SetNumeroFamilleCourante(FFamilleAffichee);
  }
  // A grouping family that was deleted is not used.
  if ((FFamilleTri == 0 || !FamilleExiste(acces, FFamilleTri)) && !familles.empty()) FFamilleTri = familles.front();
  // With no user family at all there is nothing to group by, so grouping is switched off both here
  // and in the saved parameters.
  if (FRegroupement && familles.empty()) {
    FRegroupement = false;
    FFamilleTri = 0;
    if (FParametres) {
      FParametres->SetFamilleAvecCumul(false);
      FParametres->SetNumeroFamilleCumul(0);
    }
  }
}

void TTableAffUtilisateur::Remplir(bool ARegroupement, uint32_t AFamilleTri, uint32_t AFamilleAffichee) {
  // Rows are tied to their group, so a change of grouping, or of the grouping family while
  // grouped, starts from an empty table. With grouping off, going from family 3 to family 4 keeps
  // the rows.
  if (ARegroupement != FRegroupement || (ARegroupement && AFamilleTri != FFamilleTri)) Table().Vider();
  FRegroupement = ARegroupement;
  FFamilleTri = AFamilleTri;
  FFamilleAffichee = AFamilleAffichee;
  TBaseXiUTI* base = BaseChargee();
  if (base == nullptr) {
    Table().Vider();
    return;
  }
  const TAccesBaseUTI acces(*base);
  // First pass: drops the rows of users that no longer exist. The null test matters because
  // SupprimerLigne may also remove the group row along with its last child.
  for (const uint32_t article : Table().GetNumeros()) {
    const TypeAffUtilisateur* contenu = Table().Contenu(article);
    if (contenu != nullptr && contenu->FNiveauAff == NA_Utilisateur &&
        !acces.Utilisateurs->ArticleExiste(contenu->NumeroUtilisateur))
      SupprimerLigne(article);
  }
  VerifierFamillesChoisies();
  const bool regroupe = FRegroupement && FFamilleTri != 0;
  for (const uint32_t utilisateur : acces.Utilisateurs->GetNumeros()) {
    TNumerosArticles rubriques;
    if (regroupe) rubriques = acces.Relations->SousFamillesDeElement(FFamilleTri, utilisateur, GFBU_Utilisateur);
    // 0 is the group of users without a subfamily, and also the value used when the list is flat,
    // so each user gets at least one row. When grouped, a user in subfamilies 5 and 9 gets two.
    if (rubriques.empty()) rubriques = {0};
    // The binary search below needs sorted numbers.
    std::sort(rubriques.begin(), rubriques.end());
    // Outdated rows go before new ones are added: a user moved from subfamily 5 to 9 loses the row
    // under 5, then gains one under 9.
    for (const uint32_t article : ArticlesUtilisateur(utilisateur))
      if (!std::binary_search(rubriques.begin(), rubriques.end(), Table().Contenu(article)->NumeroRubrique))
        SupprimerLigne(article);
    for (const uint32_t rubrique : rubriques) AjouterLigne(utilisateur, rubrique);
  }
  // Comes last because the titles show the number of children, which is final only now.
  ActualiserTitresRubriques(*base);
}

// Returns the number of the row, new or refreshed, or 0 when no base is loaded. A user has at most
// one row per subfamily, so an existing row is updated in place and keeps its number.
uint32_t TTableAffUtilisateur::AjouterLigne(uint32_t AUtilisateur, uint32_t ARubrique) {
  TBaseXiUTI* base = BaseChargee();
  if (base == nullptr) return 0;
  if (const uint32_t existant = ArticleUtilisateur(AUtilisateur, ARubrique); existant != 0) {
    TypeAffUtilisateur contenu = Table().LireArticle(existant);
    LireUtilisateur(contenu, *base);
    // LireUtilisateur has just cleared the computed texts, so the sort columns are filled again
    // before the row is stored and compared with its neighbours.
    for (const int32_t col : ColonnesTri()) CalculerColonne(contenu, col);
    Table().ModifierArticle(existant, contenu);
    return existant;
  }
  uint32_t parent = 0;
  // The group row is created on demand, with its first user. In a flat list the parent stays 0,
  // which ContenuVisible takes as a row of the top level.
  if (FRegroupement) {
    parent = ArticleRubrique(ARubrique);
    if (parent == 0) {
      TypeAffUtilisateur rubrique;
      Table().InitialiserContenu(rubrique);
      rubrique.InitLigneCumul(TAccesBaseUTI(*base).VisuFamilles, FRubriquesDeployees, ARubrique);
      parent = Table().AjouterArticle(rubrique);
    }
  }
  TypeAffUtilisateur contenu;
  Table().InitialiserContenu(contenu);
  contenu.FNiveauAff = NA_Utilisateur;
  contenu.FChampParente = parent;
  contenu.NumeroUtilisateur = AUtilisateur;
  contenu.NumeroRubrique = ARubrique;
  LireUtilisateur(contenu, *base);
  for (const int32_t col : ColonnesTri()) CalculerColonne(contenu, col);
  return Table().AjouterArticle(contenu);
}

void TTableAffUtilisateur::SupprimerLigne(uint32_t AArticle) {
  const TypeAffUtilisateur* contenu = Table().Contenu(AArticle);
  if (contenu == nullptr) return;
  // Read before the deletion, since contenu points into the table and must not be used afterwards.
  const uint32_t parent = contenu->FChampParente;
  Table().SupprimerArticle(AArticle);
  // A group does not outlive its last child, so no empty group remains in the list.
  if (parent != 0 && GetListeFils(parent, true).empty()) Table().SupprimerArticle(parent);
}

void TTableAffUtilisateur::LireUtilisateur(TypeAffUtilisateur& AContenu, TBaseXiUTI& ABase) {
  const TAccesBaseUTI acces(ABase);
  AContenu.MAJUtilisateur(*acces.Utilisateurs, acces.IdSources, nullptr);
  AContenu.EstDesactive = TXiUtilisateur::EstConnexionInterdite(AContenu.Utilisateur);
  // 0 marks the rank as not yet computed, just as an empty text does for the fields below and a
  // lacking entry does for Rubriques. The sort keys are left alone: ColonneACalculer compares them
  // with their texts later.
  AContenu.OrdreFctUtilisateur = 0;
  AContenu.StrNomPrenom.clear();
  AContenu.StrMotDePasseVisu.clear();
  AContenu.StrVille.clear();
  AContenu.StrRegion.clear();
  AContenu.StrPays.clear();
  AContenu.Rubriques.Vider();
}

void TTableAffUtilisateur::ActualiserTitresRubriques(TBaseXiUTI& ABase) {
  const TAccesBaseUTI acces(ABase);
  for (const uint32_t article : Table().GetNumeros()) {
    const TypeAffUtilisateur* contenu = Table().Contenu(article);
    if (contenu == nullptr || contenu->FNiveauAff != NA_Rubrique) continue;
    TypeAffUtilisateur rubrique = *contenu;
    // The title is rebuilt from the name each time, so counts do not pile up: a group "Sport" with
    // 12 children reads "Sport (12)".
    const String nom = rubrique.NumeroRubrique == 0 ? String(RS_SansRubrique)
                                                    : acces.VisuFamilles.NomSousFamille(rubrique.NumeroRubrique);
    rubrique.StrCumul = nom + u" (" + IntToStr(static_cast<int64_t>(GetListeFils(article, true).size())) + u")";
    // Rows whose title is already right are left alone, so the table sees no needless change.
    if (rubrique.StrCumul != contenu->StrCumul) Table().ModifierArticle(article, rubrique);
  }
}

// Fills the display text behind one column and tells whether the row changed. Group rows are
// refused, as their title is made elsewhere.
bool TTableAffUtilisateur::CompleterChamp(TypeAffUtilisateur& AContenu, int32_t ACol) {
  TBaseXiUTI* base = BaseChargee();
  if (base == nullptr || AContenu.FNiveauAff != NA_Utilisateur) return false;
  const TAccesBaseUTI acces(*base);
  const uint32_t numero = AContenu.NumeroUtilisateur;
  // Assigns only a different value, so the returned flag means a real change and not merely a
  // computation.
  const auto changer = [](auto& AChamp, auto AValeur) {
    if (AChamp == AValeur) return false;
    AChamp = std::move(AValeur);
    return true;
  };
  switch (ACol) {
    case cColUtiActif:
      return changer(AContenu.EstDesactive, TXiUtilisateur::EstConnexionInterdite(AContenu.Utilisateur));
    case cColUtiNom:
    case cColUtiPrenom:
    case cColUtiCivilite:
      // The three name columns share one label, which is built once and kept until LireUtilisateur
      // clears it.
      return AContenu.StrNomPrenom.empty() &&
             changer(AContenu.StrNomPrenom, acces.Utilisateurs->GetLibelleUtilisateur(numero, kLayoutNomPrenom));
    case cColUtiStatut: {
      if (AContenu.OrdreFctUtilisateur != 0) return false;
      const TypeFonctionsUtilisateur& f = AContenu.Utilisateur.FonctionsUtilisateur;
      // The highest function wins: a user with both FU_SuperAdministrateur and
      // FU_AdminBasePotentiel ranks 1, the second alone 2, neither 3.
      AContenu.OrdreFctUtilisateur = f.Contient(FU_SuperAdministrateur) ? 1 : f.Contient(FU_AdminBasePotentiel) ? 2 : 3;
      return true;
    }
    case cColUtiMotDePasse:
      return AContenu.StrMotDePasseVisu.empty() &&
             changer(AContenu.StrMotDePasseVisu, AContenu.Utilisateur.SecretAuthentification.StrMotDePasseVisu(false));
    case cColUtiVille: return changer(AContenu.StrVille, acces.VisuUtilisateurs.NomVille(numero));
    case cColUtiRegion: return changer(AContenu.StrRegion, acces.VisuUtilisateurs.NomRegion(numero));
    case cColUtiPays: return changer(AContenu.StrPays, acces.VisuUtilisateurs.NomPays(numero));
    default: break;
  }
  const uint32_t famille = FamilleDeColonne(ACol);
  if (famille == 0 || (ACol > cDerniereColonneUtilisateur && !FColonnesRubriques.Contient(static_cast<uint32_t>(ACol))))
    return false;
  const String texte =
      acces.VisuFamilles.NomsSousFamilles(acces.Relations->SousFamillesDeElement(famille, numero, GFBU_Utilisateur));
  const String* actuel = AContenu.Rubriques.Trouver(famille);
  if (actuel != nullptr && *actuel == texte) return false;
  // Stored even when the text is empty, because the presence of the entry tells ColonneACalculer
  // that this family has been read.
  AContenu.Rubriques.AjouterOuModifier(famille, texte);
  return true;
}

// Deciphers on each call and keeps nothing in the row, so the clear text of these fields is not
// stored with the list. The telephone columns also need a cipher provider and are empty without
// one.
String TTableAffUtilisateur::TexteChiffre(const TypeAffUtilisateur& AContenu, int32_t ACol) const {
  TBaseXiUTI* base = BaseChargee();
  if (base == nullptr) return {};
  const TypeUtilisateur& u = AContenu.Utilisateur;
  const Ref<IFournisseurChiffreurs>& fournisseur = base->GetFournisseurChiffreurs();
  try {
    switch (ACol) {
      case cColUtiEmail: return base->DechiffrerChaineSensible(u.Email);
      case cColUtiIndicatifFixe: return fournisseur ? u.TelephoneFixe.GetIndicatif(*fournisseur) : String();
      case cColUtiTelFixe: return fournisseur ? u.TelephoneFixe.GetNumero(*fournisseur) : String();
      case cColUtiIndicatifPortable: return fournisseur ? u.TelephonePortable.GetIndicatif(*fournisseur) : String();
      case cColUtiTelPortable: return fournisseur ? u.TelephonePortable.GetNumero(*fournisseur) : String();
      case cColUtiAdresse1: return base->DechiffrerChaine(u.Adresse1);
      // The four address lines take consecutive column numbers from cColUtiAdresse1, so the three
      // numbers after it must not be given to other columns.
      case cColUtiAdresse1 + 1: return base->DechiffrerChaine(u.Adresse2);
      case cColUtiAdresse1 + 2: return base->DechiffrerChaine(u.Adresse3);
      case cColUtiAdresse1 + 3: return base->DechiffrerChaine(u.Adresse4);
      case cColUtiCodePostal: return base->DechiffrerChaine(u.CodePostal);
      default: return {};
    }
  } catch (const Exception&) {
    // A value the cipher refuses shows nothing rather than stopping the list.
    return {};
  }
}

String TTableAffUtilisateur::GetTexteColonne(uint32_t, const TypeAffUtilisateur& AContenu, int32_t ACol) {
  // A group row gives its title for whatever column is asked.
  if (AContenu.FNiveauAff == NA_Rubrique) return AContenu.StrCumul;
  switch (ACol) {
    case cColUtiActif:
    case cColUtiStatut: return {};
    case cColUtiLogin: return AContenu.LoginUtilisateur;
    case cColUtiNom: return AContenu.Utilisateur.Nom;
    case cColUtiPrenom: return AContenu.Utilisateur.Prenom;
    case cColUtiCivilite: return AContenu.Utilisateur.Civilite;
    case cColUtiMotDePasse: return AContenu.StrMotDePasseVisu;
    case cColUtiIdentLdap: return AContenu.IdentifiantLdap;
    case cColUtiIdentCas: return AContenu.IdentifiantCas;
    case cColUtiIdentWsFed: return AContenu.IdentifiantWsFed;
    case cColUtiIdentSaml: return AContenu.IdentifiantSaml;
    case cColUtiVille: return AContenu.StrVille;
    case cColUtiRegion: return AContenu.StrRegion;
    case cColUtiPays: return AContenu.StrPays;
    default: break;
  }
  // The family column is answered here even when no family is displayed, giving an empty text. Any
  // other column that has no family goes on to the enciphered fields.
  if (const uint32_t famille = FamilleDeColonne(ACol); famille != 0 || ACol == cColUtiFamille)
    return AContenu.Rubriques.ValeurOuVide(famille);
  return TexteChiffre(AContenu, ACol);
}

bool TTableAffUtilisateur::ContenuVisible(const TypeAffUtilisateur& AContenu) {
  if (AContenu.FChampParente == 0) return true;
  const TypeAffUtilisateur* parent = Table().Contenu(AContenu.FChampParente);
  // The test climbs the parents: a row shows only if each ancestor exists and is expanded.
  return parent != nullptr && parent->FDeployee && ContenuVisible(*parent);
}

bool TTableAffUtilisateur::EstDeployable(uint32_t, const TypeAffUtilisateur& AContenu) {
  return AContenu.FNiveauAff == NA_Rubrique;
}

// Remembers expanded groups by subfamily number rather than by row, because row numbers are lost
// when Remplir empties the table.
void TTableAffUtilisateur::SurDeploiement(uint32_t, const TypeAffUtilisateur& AContenu, bool AValeur) {
  if (AContenu.FNiveauAff != NA_Rubrique) return;
  if (AValeur)
    FRubriquesDeployees.Ajouter(AContenu.NumeroRubrique);
  else
    FRubriquesDeployees.Enlever(AContenu.NumeroRubrique);
}

bool TTableAffUtilisateur::GetInfosCumulArticle(uint32_t ANumeroArticle, TypeInfoCumul& AInfos) {
  if (!TTableAff<TypeAffUtilisateur>::GetInfosCumulArticle(ANumeroArticle, AInfos)) return false;
  AInfos.Texte = Table().Contenu(ANumeroArticle)->StrCumul;
  return true;
}

void TTableAffUtilisateur::SetNumeroRef(TypeAffUtilisateur& AContenu, uint32_t AValeur) {
  AContenu.NumeroUtilisateur = AValeur;
  AContenu.NumeroRubrique = 0;
  int32_t premiere = -1;
  for (const uint32_t article : ArticlesUtilisateur(AValeur)) {
    const int32_t ligne = LigneDeNumeroArticle(article);
    if (ligne >= 0 && (premiere < 0 || ligne < premiere)) {
      premiere = ligne;
      AContenu.NumeroRubrique = Table().Contenu(article)->NumeroRubrique;
    }
  }
}

uint32_t TTableAffUtilisateur::ArticleRubrique(uint32_t ANumeroRubrique) {
  TypeAffUtilisateur clef;
  clef.FNiveauAff = NA_Rubrique;
  clef.NumeroRubrique = ANumeroRubrique;
  // Only the two fields of this index need to be set in the search key. AjouterLigne reads a
  // result of 0 as "no such group".
  return FIndexRubriques->Chercher(clef);
}

uint32_t TTableAffUtilisateur::ArticleUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroRubrique) {
  TypeAffUtilisateur clef;
  clef.NumeroUtilisateur = ANumeroUtilisateur;
  clef.NumeroRubrique = ANumeroRubrique;
  return FRechercheCle->Chercher(clef);
}

TNumerosArticles TTableAffUtilisateur::ArticlesUtilisateur(uint32_t ANumeroUtilisateur) {
  TypeAffUtilisateur clef;
  clef.NumeroUtilisateur = ANumeroUtilisateur;
  // Searches on the first field of the row key alone, the user number, and so finds that user's
  // rows under whatever subfamily. This depends on NumeroUtilisateur staying first in the key
  // declared by the constructor.
  return FRechercheCle->ChercherTous(clef, 1);
}

int32_t TTableAffUtilisateur::ComparerColonne(const TypeAffUtilisateur& AA, const TypeAffUtilisateur& AB,
                                              int32_t ACol) {
  // Rows of different levels are separated before any column is looked at, so a group is not
  // compared with a user by text.
  if (AA.FNiveauAff != AB.FNiveauAff) return AA.FNiveauAff < AB.FNiveauAff ? -1 : 1;
  if (AA.FNiveauAff == NA_Rubrique) {
    // Group rows are ordered by the last, undirected call only: "Sans rubrique" stays last in both
    // directions.
    if (ACol >= 0) return 0;
    // Subfamily 0 goes after the others whatever its title, and the rest are ordered by title
    // without regard to case.
    if ((AA.NumeroRubrique == 0) != (AB.NumeroRubrique == 0)) return AA.NumeroRubrique == 0 ? 1 : -1;
    return ComparerSansCasse(AA.StrCumul, AB.StrCumul);
  }
  int32_t c = 0;
  if (ACol > cDerniereColonneUtilisateur) {
    // Keys read in place (a sort compares these many times); the texts when a key is missing.
    const uint32_t rubrique = FColonnesRubriques.ValeurOuZero(static_cast<uint32_t>(ACol));
    const TypeTexteCleTri* cleA = AA.ClesRubriques.Trouver(rubrique);
    const TypeTexteCleTri* cleB = AB.ClesRubriques.Trouver(rubrique);
    // Two keys or two texts, not one of each: a key is an encoded form that cannot be compared
    // with plain text.
    c = cleA != nullptr && cleB != nullptr
            ? ComparerCles(*cleA, *cleB)
            : ComparerSansCasse(TexteRubrique(AA, rubrique), TexteRubrique(AB, rubrique));
  } else if (ACol >= 0) {
    c = ComparerColonneUtilisateur(AA, AB, ACol);
  }
  // Equal values are settled by login, so two users in the same town keep a steady order. A
  // negative column reaches this point directly and compares logins alone.
  if (c != 0) return c;
  return AvecCle(AA.CleLogin, AA.LoginUtilisateur) && AvecCle(AB.CleLogin, AB.LoginUtilisateur)
             ? ComparerCles(AA.CleLogin, AB.CleLogin)
             : ComparerSansCasse(AA.LoginUtilisateur, AB.LoginUtilisateur);
}

int32_t TTableAffUtilisateur::ComparerColonneUtilisateur(const TypeAffUtilisateur& AA, const TypeAffUtilisateur& AB,
                                                         int32_t ACol) {
  const auto entiers = [](int32_t AX, int32_t AY) { return AX < AY ? -1 : AX > AY ? 1 : 0; };
  switch (ACol) {
    // The flag converts to 0 or 1, so active users come before disabled ones in ascending order.
    case cColUtiActif: return entiers(AA.EstDesactive, AB.EstDesactive);
    case cColUtiStatut: return entiers(AA.OrdreFctUtilisateur, AB.OrdreFctUtilisateur);
    case cColUtiLogin:
    // The password column sorts by login, so the order of the rows tells nothing about the
    // passwords.
    case cColUtiMotDePasse:
      return AvecCle(AA.CleLogin, AA.LoginUtilisateur) && AvecCle(AB.CleLogin, AB.LoginUtilisateur)
                 ? ComparerCles(AA.CleLogin, AB.CleLogin)
                 : ComparerSansCasse(AA.LoginUtilisateur, AB.LoginUtilisateur);
    case cColUtiFamille: {
      const TypeTexteCleTri* cleA = AA.ClesRubriques.Trouver(FFamilleAffichee);
      const TypeTexteCleTri* cleB = AB.ClesRubriques.Trouver(FFamilleAffichee);
      return cleA != nullptr && cleB != nullptr
                 ? ComparerCles(*cleA, *cleB)
                 : ComparerSansCasse(TexteRubrique(AA, FFamilleAffichee), TexteRubrique(AB, FFamilleAffichee));
    }
    // The remaining columns compare the text they display. For the enciphered ones, such as the
    // email, this means deciphering both values at each comparison.
    default: return ComparerSansCasse(GetTexteColonne(0, AA, ACol), GetTexteColonne(0, AB, ACol));
  }
}

// Tells whether CalculerColonne has work to do on this row. The login key is checked whatever the
// column, since it settles ties in every sort.
bool TTableAffUtilisateur::ColonneACalculer(const TypeAffUtilisateur& AContenu, int32_t ACol) {
  if (AContenu.FNiveauAff != NA_Utilisateur) return false;
  if (!CleAJour(AContenu.CleLogin, AContenu.LoginUtilisateur)) return true;
  // Without a loaded base the texts cannot be read, but keys can still be made from the texts
  // already in the row.
  const bool avecBase = FGestionBase && BaseChargee() != nullptr;
  switch (ACol) {
    case cColUtiNom:
    case cColUtiPrenom:
    case cColUtiCivilite: return avecBase && AContenu.StrNomPrenom.empty();
    case cColUtiStatut: return avecBase && AContenu.OrdreFctUtilisateur == 0;
    case cColUtiMotDePasse:
      // The second condition stops endless work: a user without a password keeps an empty text,
      // which would otherwise look uncomputed each time. The town, region and country tests below
      // do the same with their numbers.
      return avecBase && AContenu.StrMotDePasseVisu.empty() &&
             AContenu.Utilisateur.SecretAuthentification.EstUnMotDePasseNonVide();
    case cColUtiVille: return avecBase && AContenu.StrVille.empty() && AContenu.Utilisateur.NumeroVille != 0;
    case cColUtiRegion: return avecBase && AContenu.StrRegion.empty() && AContenu.Utilisateur.NumeroRegion != 0;
    case cColUtiPays: return avecBase && AContenu.StrPays.empty() && AContenu.Utilisateur.NumeroPays != 0;
    default: break;
  }
  if (ACol != cColUtiFamille && ACol <= cDerniereColonneUtilisateur) return false;
  const uint32_t rubrique = FamilleDeColonne(ACol);
  if (ACol == cColUtiFamille && rubrique == 0) return false;
  // Tests for an entry rather than for text, since a user in no subfamily has a valid empty text.
  if (avecBase && rubrique != 0 && !AContenu.Rubriques.Contient(rubrique)) return true;
  return CleRubrique(AContenu, rubrique, TexteRubrique(AContenu, rubrique)) == nullptr;
}

bool TTableAffUtilisateur::CalculerColonne(TypeAffUtilisateur& AContenu, int32_t ACol) {
  if (!ColonneACalculer(AContenu, ACol)) return false;
  // Texts come before keys, because the keys below are made from them. The result is ignored: a
  // key may be out of date even when the text did not change.
  CompleterChamp(AContenu, ACol);
  if (!CleAJour(AContenu.CleLogin, AContenu.LoginUtilisateur))
    AContenu.CleLogin = CalculerCle(AContenu.LoginUtilisateur);
  if (ACol == cColUtiFamille || ACol > cDerniereColonneUtilisateur) {
    const uint32_t rubrique = FamilleDeColonne(ACol);
    // Made again whenever this point is reached, so the key follows the text that has just been
    // completed.
    AContenu.ClesRubriques.AjouterOuModifier(rubrique, CalculerCle(TexteRubrique(AContenu, rubrique)));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Look-ups

bool TryGetDroitGestionSecuriteUTI(Ref<IDroitGestionSecuriteUTI>& ADroits) {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(ADroits);
}

bool TryGetDroitGestionSecuriteUTI(TBaseXiUTI* ABase, Ref<IDroitGestionSecuriteUTI>& ADroits) {
  // Without a base or an open session the question goes to the application-wide dictionary.
  if (ABase == nullptr || !ABase->GetSession()) return TryGetDroitGestionSecuriteUTI(ADroits);
  // Cleared first, so a failed search does not leave the caller with an earlier reference. When
  // there is a session only its own extensions are asked, with no fallback to the application-wide
  // ones.
  ADroits = {};
  TDictExtensionsParcourable* extensions = ABase->GetExtensionsSession();
  return extensions != nullptr && extensions->TryGet(ADroits);
}

// Accepts classes derived from TQuiUTI as well, and a null object gives false.
bool EstQuiUTI(const TObject* AObjet) { return AObjet != nullptr && AObjet->InheritsFrom(TQuiUTI::StaticClassType()); }

}  // namespace orv
