/*
 * Fills and edits two lists of the users' base, the families and the sub-families of one family.
 * The display tables copy the records into sorted rows, and the contents on top of them handle
 * entry, creation, renaming and deletion. Changes go to the server's services first, and the rows
 * are then updated or read again from the local base, so a refused change does not stay on screen.
 * What both lists share is in a template that leaves the reading and the service calls to the two
 * derived contents.
 */
#include "screens/utilisateurs/AffCP_FamillesBU.h"

#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/results/Resultat.h"
#include "foundation/text/TypesUtiles.h"
#include "foundation/time/GroupementMilliers.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_FamillesBU.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "users/login/Chaines_Login.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/schema/ServicesFamillesBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv {

namespace {

constexpr int32_t kLongueurNom = 80;
const String kCRLF = u"\r\n";

// Names are compared without case, and the record number settles ties, so two different rows never
// compare as equal. "Sport" with number 4 comes before "SPORT" with number 9.
int32_t ComparerNoms(const String& AA, const String& AB, uint32_t ANumeroA, uint32_t ANumeroB) {
  int32_t resultat = 0;
  ComparerTextesSansCasse(AA, AB, resultat);
  if (resultat != 0) return resultat;
  return ANumeroA < ANumeroB ? -1 : ANumeroA > ANumeroB ? 1 : 0;
}

// A deletion's refusal shows the server's message; the rows read again then show what it kept.
template <class I>
void SupprimerSurServeur(const Ref<I>& AService, const std::vector<uint32_t>& ANumeros) {
  try {
    // The option asks the service to go on after an error, so some of the records may be deleted
    // even when a message is shown. The callers therefore read their rows again afterwards.
    AService->SupprimerTableau(ANumeros, OOT_ContinuerSiErreur);
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
  }
}

}  // namespace

// Null in two cases, no manager or no base loaded. Callers test the result and treat both as
// nothing to show.
TBaseXiUTI* BaseChargeeBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase) {
  return AGestionBase ? AGestionBase->GetBaseXiUTI() : nullptr;
}

TRequetesVisuFamilleBU RequetesFamillesBU(TBaseXiUTI& ABase) {
  return TRequetesVisuFamilleBU(ABase.GetTable<TXiFamilleBU>(), ABase.GetTable<TXiSousFamilleBU>(),
                                ABase.GetTable<TXiRelationFamilleBU>());
}

// An empty set gives an empty text, one kind gives its label alone, and two are joined with ", ",
// in the fixed order of the tests below.
String LibelleGenresFamillesBU(TypeGenresFamillesBU AGenres) {
  String texte;
  const auto ajouter = [&](StringView ALibelle) {
    if (!texte.empty()) texte += u", ";
    texte += ALibelle;
  };
  if (AGenres.Contient(GFBU_Utilisateur)) ajouter(LoadResString(RS_GFBU_Utilisateur));
  if (AGenres.Contient(GFBU_GroupeUtilisateurs)) ajouter(LoadResString(RS_GFBU_GroupeUtilisateurs));
  return texte;
}

// ---------------------------------------------------------------------------
// Display tables

TTableAffFamillesBU::TTableAffFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase)
    : TTableAff<TypeAffFamilleBU>(u"FValeurTri", u"", u"", u"", u"", {u"NumeroFamille"}), FGestionBase(AGestionBase) {}

void TTableAffFamillesBU::Remplir() {
  // Emptied before the base is looked for, so that without a base the list shows nothing rather
  // than old rows.
  Table().Vider();
  if (TBaseXiUTI* base = BaseChargeeBU(FGestionBase)) {
    TXiFamilleBU& familles = *base->GetTable<TXiFamilleBU>();
    for (const uint32_t numero : familles.GetNumeros()) {
      TypeFamilleBU famille;
      // A number whose record cannot be read gives no row.
      if (!familles.LireFamille(numero, famille)) continue;
      TypeAffFamilleBU ligne;
      Table().InitialiserContenu(ligne);
      ligne.NumeroFamille = numero;
      ligne.Nom = famille.Nom;
      // The kinds are copied as a set; their text stays empty and is made by CalculerColonne when
      // the column is first needed.
      ligne.GenresFamilles = famille.GenresFamilles;
      Table().AjouterArticle(ligne);
    }
  }
  // The index is rebuilt once, after the last row, and also when no row was added.
  Table().ActualiserIndex();
}

int32_t TTableAffFamillesBU::ComparerContenus(const TypeAffFamilleBU& AA, const TypeAffFamilleBU& AB) {
  return ComparerNoms(AA.Nom, AB.Nom, AA.NumeroFamille, AB.NumeroFamille);
}

String TTableAffFamillesBU::GetTexteColonne(uint32_t, const TypeAffFamilleBU& AContenu, int32_t ACol) {
  switch (ACol) {
    case 0: return AContenu.Nom;
    case 1: return AContenu.StrGenres;
    default: return {};
  }
}

// An empty text stands for "not calculated yet", which is why rows can be added without their
// texts.
bool TTableAffFamillesBU::ColonneACalculer(const TypeAffFamilleBU& AContenu, int32_t ACol) {
  return (ACol == 0 && AContenu.Nom.empty()) || (ACol == 1 && AContenu.StrGenres.empty());
}

bool TTableAffFamillesBU::CalculerColonne(TypeAffFamilleBU& AContenu, int32_t ACol) {
  if (ACol == 0 && AContenu.Nom.empty()) {
    TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
    // Without a base the name cannot be found: false leaves the row as it is.
    if (base == nullptr) return false;
    AContenu.Nom = RequetesFamillesBU(*base).NomFamille(AContenu.NumeroFamille);
    return true;
  }
  if (ACol == 1 && AContenu.StrGenres.empty()) {
    AContenu.StrGenres = LibelleGenresFamillesBU(AContenu.GenresFamilles);
    return true;
  }
  return false;
}

TTableAffSousFamillesBU::TTableAffSousFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase)
    : TTableAff<TypeAffSousFamilleBU>(u"FValeurTri", u"", u"", u"", u"", {u"NumeroSousFamille"}),
      FGestionBase(AGestionBase) {}

void TTableAffSousFamillesBU::Remplir(uint32_t AFamille) {
  Table().Vider();
  // Kept even if no base is loaded: creation and the reading after a deletion take the family from
  // here.
  FFamille = AFamille;
  if (TBaseXiUTI* base = BaseChargeeBU(FGestionBase)) {
    TXiSousFamilleBU& sousFamilles = *base->GetTable<TXiSousFamilleBU>();
    for (const uint32_t numero : sousFamilles.SousFamillesDeFamille(AFamille)) {
      TypeSousFamilleBU sousFamille;
      if (!sousFamilles.LireSousFamille(numero, sousFamille)) continue;
      TypeAffSousFamilleBU ligne;
      Table().InitialiserContenu(ligne);
      ligne.NumeroSousFamille = numero;
      ligne.Nom = sousFamille.Nom;
      Table().AjouterArticle(ligne);
    }
  }
  Table().ActualiserIndex();
}

int32_t TTableAffSousFamillesBU::ComparerContenus(const TypeAffSousFamilleBU& AA, const TypeAffSousFamilleBU& AB) {
  return ComparerNoms(AA.Nom, AB.Nom, AA.NumeroSousFamille, AB.NumeroSousFamille);
}

String TTableAffSousFamillesBU::GetTexteColonne(uint32_t, const TypeAffSousFamilleBU& AContenu, int32_t ACol) {
  return ACol == 0 ? AContenu.Nom : String();
}

bool TTableAffSousFamillesBU::ColonneACalculer(const TypeAffSousFamilleBU& AContenu, int32_t ACol) {
  return ACol == 0 && AContenu.Nom.empty();
}

bool TTableAffSousFamillesBU::CalculerColonne(TypeAffSousFamilleBU& AContenu, int32_t ACol) {
  TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
  // Nothing is done for another column, for a name already known, or without a base.
  if (ACol != 0 || !AContenu.Nom.empty() || base == nullptr) return false;
  AContenu.Nom = RequetesFamillesBU(*base).NomSousFamille(AContenu.NumeroSousFamille);
  return true;
}

// ---------------------------------------------------------------------------
// What both contents share

template <class T, uint32_t T::*Numero>
std::vector<uint32_t> TContenuNomsBU<T, Numero>::NumerosDeLignes(const TypeLignesSelec& ALignes) const {
  // The selection is copied and sorted, so the numbers come out in display order whatever order
  // the rows were selected in.
  std::vector<int32_t> lignes(ALignes.begin(), ALignes.end());
  std::sort(lignes.begin(), lignes.end());
  std::vector<uint32_t> numeros;
  // A line without an article, such as the "new" row, is skipped, so the result can be shorter
  // than the selection or empty. Callers test for that.
  for (const int32_t ligne : lignes)
    if (const T* contenu = this->Table().Table().Contenu(this->Table().NumeroArticleDeLigne(ligne)))
      numeros.push_back(contenu->*Numero);
  return numeros;
}

template <class T, uint32_t T::*Numero>
bool TContenuNomsBU<T, Numero>::PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String& ALibelle) {
  ALibelle.clear();
  // Several lines are accepted without a check and without a label. A single one must still exist
  // in the base, and its present name becomes the label.
  if (ALignes.size() != 1) return true;
  const std::vector<uint32_t> numeros = NumerosDeLignes(ALignes);
  return !numeros.empty() && Existe(numeros.front(), ALibelle);
}

template <class T, uint32_t T::*Numero>
String TContenuNomsBU<T, Numero>::GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) {
  // Line -1 is the "new" row. It has no article, so its text comes from FNouveau, with 0 as the
  // number, and it is blank while no creation is under way.
  if (ALigne == -1) return FNouveauEnCours ? this->Table().GetTexteColonne(0, FNouveau, AColonne) : String();
  return TContenuSelecAff<T>::GetTexteCellule(AListe, AColonne, ALigne);
}

template <class T, uint32_t T::*Numero>
void TContenuNomsBU<T, Numero>::SurCreation(TListeSelec&, TypeEtatValidation AEtat) {
  switch (AEtat) {
    case cValidationDebut:
      // A name refused on the way stays in the "new" row until it is created or abandoned.
      if (!FNouveauEnCours) {
        FNouveau = T{};
        this->Table().Table().InitialiserContenu(FNouveau);
      }
      FNouveauEnCours = true;
      break;
    case cValidationOk:
      // The flag falls after the creation. If the server refuses by an exception, it stays up and
      // the name typed is still there at the next start.
      CreerLigne(FNouveau);
      FNouveauEnCours = false;
      break;
    case cValidationAbort: FNouveauEnCours = false; break;
    default: break;
  }
}

template <class T, uint32_t T::*Numero>
bool TContenuNomsBU<T, Numero>::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                              int32_t& ALigne) {
  // The name in column 0 is the one thing that can be typed, and then only in a list opened for
  // editing.
  if (AColonne != 0 || !AListe.AvecOption(cSelecEditableDoubleClic)) return false;
  T contenu{};
  uint32_t article = 0;
  if (AMode == cEditSelecNouveau) {
    contenu = FNouveau;
  } else {
    article = this->Table().NumeroArticleDeLigne(ALigne);
    // For an existing row the edit works on a copy, so a cancelled or refused entry leaves the
    // table untouched.
    if (article == 0 || !this->Table().Table().EssayerLireArticle(article, contenu)) return false;
  }
  String saisi = contenu.Nom;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteCellule(AListe.Grille(), kLongueurNom, true, false, ToucheValidationEntreeTabulation, touche, saisi))
    return false;
  saisi = String(Trim(saisi));
  // A blank or unchanged name counts as no edit: no call to the server. The blanks around the name
  // are removed first, so " Sport " typed over "Sport" is unchanged.
  if (saisi.empty() || saisi == contenu.Nom) return false;
  contenu.Nom = saisi;
  if (AMode == cEditSelecNouveau) {
    // A new row is just remembered here. The server hears of it when SurCreation receives
    // cValidationOk.
    FNouveau = contenu;
    return true;
  }
  ValiderModification(article, contenu, AColonne);
  this->Table().Table().ActualiserIndex();
  // A new name can move the row in the sort order, so the caller's line is set to the article's
  // new place.
  ALigne = this->Table().LigneDeNumeroArticle(article);
  return true;
}

template <class T, uint32_t T::*Numero>
uint32_t TContenuNomsBU<T, Numero>::CreerLigne(const T& AContenu) {
  const uint32_t numero = CreerSurServeur(AContenu.Nom);
  // Number 0 means that nothing was created, and no row is added.
  if (numero == 0) return 0;
  // The row is built from the base and not from AContenu, so it shows what was really recorded.
  const uint32_t article = this->Table().Table().AjouterArticle(LireDepuisBase(numero));
  this->Table().Table().ActualiserIndex();
  return article;
}

template <class T, uint32_t T::*Numero>
void TContenuNomsBU<T, Numero>::ValiderModification(uint32_t AArticle, const T& AContenu, int32_t AColonne) {
  // The server comes first: if it refuses by an exception, the local row below keeps its old name.
  if (AColonne == 0) RenommerSurServeur(AContenu.*Numero, AContenu.Nom);
  this->Table().Table().ModifierArticle(AArticle, AContenu);
}

template <class T, uint32_t T::*Numero>
bool TContenuNomsBU<T, Numero>::GererExceptionEdition(int32_t AGenre, const Exception& AException) {
  AfficherInformation(LoadResString(RS_DonneeExisteDeja), AGenre == cEditSelecNouveau
                                                              ? LoadResString(RS_TitreCreationImpossibleFamilles)
                                                              : LoadResString(RS_TitreModificationImpossibleFamilles));
  // A cast to a pointer gives null instead of throwing, so this answers true for these two
  // exceptions and those derived from them, and false for the rest.
  return dynamic_cast<const EOperationImpossibleCS*>(&AException) != nullptr ||
         dynamic_cast<const EResultatAnnulation*>(&AException) != nullptr;
}

// The template's methods are defined in this file, so the two versions used elsewhere must be
// instantiated here. A third kind of row would need its own line.
template class TContenuNomsBU<TypeAffFamilleBU, &TypeAffFamilleBU::NumeroFamille>;
template class TContenuNomsBU<TypeAffSousFamilleBU, &TypeAffSousFamilleBU::NumeroSousFamille>;

// ---------------------------------------------------------------------------
// Families

TContenuFamillesBU::TContenuFamillesBU(std::unique_ptr<TTableAffFamillesBU> ATable,
                                       const Ref<IGestionBaseUtilisateurs>& AGestionBase)
    : TContenuNomsBU(std::move(ATable), AGestionBase) {}

String TContenuFamillesBU::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  switch (AColonne) {
    case 0: return LoadResString(RS_ColonneLibelleFamille);
    case 1: return LoadResString(RS_ColonneGenresFamille);
    default: return {};
  }
}

void TContenuFamillesBU::Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) {
  const std::vector<uint32_t> numeros = NumerosDeLignes(ALignes);
  if (numeros.empty()) return;
  int64_t utilisees = 0;
  if (TBaseXiUTI* base = Base()) {
    TXiRelationFamilleBU& relations = *base->GetTable<TXiRelationFamilleBU>();
    // Counts families and not relations: a family with ten relations adds one. Used families stay
    // in the deletion; the count serves to word the question.
    for (const uint32_t numero : numeros)
      if (!relations.RelationsDeFamille(numero).empty()) ++utilisees;
  }
  const String total = FormaterEntierAvecSeparateurMilliers(static_cast<int64_t>(numeros.size()));
  String question;
  // With three families selected, none used gives the plain question, one used gives the singular
  // text with the total 3, and two used gives the plural text with 2 and 3.
  if (utilisees == 0)
    question = LoadResString(RS_ConfirmezSuppressionSelection);
  else if (utilisees == 1)
    question = LoadResString(RS_UneFamilleSur) + u" " + total + u" " + LoadResString(RS_EstUtilisee) + kCRLF +
               LoadResString(RS_ConfirmezSuppressionFamille);
  else
    question = FormaterEntierAvecSeparateurMilliers(utilisees) + u" " + LoadResString(RS_FamillesSur) + u" " + total +
               u" " + LoadResString(RS_SontUtilises) + kCRLF + LoadResString(RS_ConfirmezSuppressionFamilles);
  if (PoserQuestionOuiNon(question) == mrYes) {
    SupprimerSurServeur(ServiceBaseUTI<IServiceFamilleBU>(Base()), numeros);
  }
  // Done whatever the answer, so the list also takes in changes made meanwhile and shows what a
  // partly refused deletion left.
  GetTable().Remplir();
  AListe.Actualiser(true);
}

bool TContenuFamillesBU::Existe(uint32_t ANumero, String& ANom) const {
  TypeFamilleBU famille;
  TBaseXiUTI* base = Base();
  // ANom is left as it was when the record cannot be read.
  if (base == nullptr || !base->GetTable<TXiFamilleBU>()->LireFamille(ANumero, famille)) return false;
  ANom = famille.Nom;
  return true;
}

uint32_t TContenuFamillesBU::CreerSurServeur(const String& ANom) {
  uint32_t numero = 0;
  // A family created from this list is given the user kind. The service fills in the number, which
  // otherwise stays 0, the value CreerLigne takes as a failure.
  ServiceBaseUTI<IServiceFamilleBU>(Base())->Creer(ANom, TypeGenresFamillesBU{GFBU_Utilisateur}, numero);
  return numero;
}

void TContenuFamillesBU::RenommerSurServeur(uint32_t ANumero, const String& ANom) {
  ServiceBaseUTI<IServiceFamilleBU>(Base())->ModifierNom(ANumero, ANom);
}

TypeAffFamilleBU TContenuFamillesBU::LireDepuisBase(uint32_t ANumero) const {
  TypeAffFamilleBU ligne;
  GetTable().Table().InitialiserContenu(ligne);
  // The number is set before the reading, so a record not yet readable still gives a row, whose
  // empty name can be calculated later.
  ligne.NumeroFamille = ANumero;
  TypeFamilleBU famille;
  if (TBaseXiUTI* base = Base(); base != nullptr && base->GetTable<TXiFamilleBU>()->LireFamille(ANumero, famille)) {
    ligne.Nom = famille.Nom;
    ligne.GenresFamilles = famille.GenresFamilles;
  }
  return ligne;
}

// ---------------------------------------------------------------------------
// Sub-families

TContenuSousFamillesBU::TContenuSousFamillesBU(std::unique_ptr<TTableAffSousFamillesBU> ATable,
                                               const Ref<IGestionBaseUtilisateurs>& AGestionBase)
    : TContenuNomsBU(std::move(ATable), AGestionBase) {}

String TContenuSousFamillesBU::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne == 0 ? LoadResString(RS_ColonneRubriques) : String();
}

void TContenuSousFamillesBU::Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) {
  const std::vector<uint32_t> numeros = NumerosDeLignes(ALignes);
  if (numeros.empty()) return;
  // Unlike families, sub-families in use are taken out of the deletion. Without a base this stays
  // empty and the method ends at the message below.
  std::vector<uint32_t> supprimables;
  if (TBaseXiUTI* base = Base()) {
    TXiRelationFamilleBU& relations = *base->GetTable<TXiRelationFamilleBU>();
    for (const uint32_t numero : numeros)
      if (relations.RelationsDeSousFamille(numero).empty()) supprimables.push_back(numero);
  }
  if (supprimables.empty()) {
    AfficherInformation(LoadResString(numeros.size() == 1 ? RS_RubriqueUtilisee : RS_RubriquesUtilisees),
                        LoadResString(RS_TitreSuppressionImpossibleFamilles));
    return;
  }
  // With five selected and two used, the question shows 2 and 5, and the three others are deleted
  // after a yes.
  const int32_t utilisees = static_cast<int32_t>(numeros.size() - supprimables.size());
  const String question = utilisees == 0 ? LoadResString(RS_ConfirmezSuppressionSelection)
                                         : Format(LoadResString(RS_RubriquesSurUtilisees),
                                                  {utilisees, static_cast<int32_t>(numeros.size())}) +
                                               kCRLF + LoadResString(RS_ConfirmezSuppressionAutresRubriques);
  if (PoserQuestionOuiNon(question) != mrYes) return;
  SupprimerSurServeur(ServiceBaseUTI<IServiceSousFamilleBU>(Base()), supprimables);
  // Read again for the same family, the one kept by the previous filling.
  GetTable().Remplir(GetTable().Famille());
  AListe.Actualiser(true);
}

bool TContenuSousFamillesBU::Existe(uint32_t ANumero, String& ANom) const {
  TypeSousFamilleBU sousFamille;
  TBaseXiUTI* base = Base();
  if (base == nullptr || !base->GetTable<TXiSousFamilleBU>()->LireSousFamille(ANumero, sousFamille)) return false;
  ANom = sousFamille.Nom;
  return true;
}

uint32_t TContenuSousFamillesBU::CreerSurServeur(const String& ANom) {
  uint32_t numero = 0;
  // The new sub-family goes under the family now displayed, so the table must have been filled for
  // that family first.
  ServiceBaseUTI<IServiceSousFamilleBU>(Base())->Creer(ANom, GetTable().Famille(), numero);
  return numero;
}

void TContenuSousFamillesBU::RenommerSurServeur(uint32_t ANumero, const String& ANom) {
  ServiceBaseUTI<IServiceSousFamilleBU>(Base())->ModifierNom(ANumero, ANom);
}

TypeAffSousFamilleBU TContenuSousFamillesBU::LireDepuisBase(uint32_t ANumero) const {
  TypeAffSousFamilleBU ligne;
  GetTable().Table().InitialiserContenu(ligne);
  ligne.NumeroSousFamille = ANumero;
  TypeSousFamilleBU sousFamille;
  // As for families, a failed reading leaves a row with its number and an empty name.
  if (TBaseXiUTI* base = Base();
      base != nullptr && base->GetTable<TXiSousFamilleBU>()->LireSousFamille(ANumero, sousFamille))
    ligne.Nom = sousFamille.Nom;
  return ligne;
}

}  // namespace orv
