/*
 * Builds a tree of rows from their levels alone, then ranks, expands and describes them for the
 * display table. Adding a row records it as the last of its level, and the next row one level
 * deeper takes it as parent, so the order of the calls shapes the tree. ViderLignes has to come
 * before a rebuild, and CalculerStringsTri after the rows are added. The callbacks supply texts
 * and comparisons; a row's creation number settles ties.
 */
#include "lists/selection/TableAffBalaise.h"

#include "foundation/text/TypesUtiles.h"

namespace orv {

namespace {

// The rank characters of the sort texts: special rows, before the ordinary ones, ordinary, after.
constexpr StringView cPrefixesTri = u"01589";
// Positions in cPrefixesTri, not characters: 0 gives '0' and 2 gives '5', so special texts sort
// first. The sort text callback may pick 1, 3 or 4 to place a row between or after them.
constexpr uint8_t cIndicePrefixeSpecial = 0;
constexpr uint8_t cIndicePrefixeOrdinaire = 2;

// Compares instead of subtracting, which could overflow for values far apart.
int32_t ComparerEntiers(int32_t AA, int32_t AB) { return AA < AB ? -1 : AA > AB ? 1 : 0; }

}  // namespace

// The texts are field names of TypeContenuLigne and have to follow a renaming there. The last four
// form the key that ArticlesDesInfosSelection fills.
TTableAffBalaise::TTableAffBalaise(TypeMethodeGetTexteChamp AMethodeGetTexteChamp,
                                   TypeMethodeSurDeploiementArticle AMethodeSurDeploiementArticle,
                                   TypeMethodeRemplirContenuRef AMethodeRemplirContenuRef)
    : TTableAff<TypeContenuLigne>(u"FValeurTri", u"FEstVisible", u"FChampParente", u"FEstDeployable", u"FEstDeploye",
                                  {u"NumeroRef", u"GenreLigne", u"ComplementRef", u"ChaineComplementRef"}),
      FMethodeGetTexteChamp(std::move(AMethodeGetTexteChamp)),
      FMethodeSurDeploiementArticle(std::move(AMethodeSurDeploiementArticle)),
      FMethodeRemplirContenuRef(std::move(AMethodeRemplirContenuRef)) {}

uint32_t TTableAffBalaise::AjouterLigne(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef, uint32_t AComplementRef,
                                        TypeIndentation AIndentation, TypeCliquabiliteLigne ACliquabilite,
                                        TypeEtatCoche ACheckInitiale, TypeSelectionLigne ASelection) {
  // With levels 0, 1, 1 added as articles 1, 2, 3, the last two both find article 1. A level 0 row
  // looks for level -1, normally finds nothing and gets parent 0, which means no parent.
  const auto parent = FDernierArticleParIndentation.find(AIndentation - 1);
  TypeContenuLigne ligne;
  ligne.GenreLigne = AGenreLigne;
  ligne.NumeroRef = ANumeroRef;
  ligne.ComplementRef = AComplementRef;
  ligne.FChampParente = parent != FDernierArticleParIndentation.end() ? parent->second : 0;
  ligne.Indentation = AIndentation;
  ligne.Cliquabilite = ACliquabilite;
  ligne.FEstDeployable = ACliquabilite.Contient(cCategorie);
  // A row that is no category counts as expanded.
  ligne.FEstDeploye = !ACliquabilite.Contient(cCategorie) || ACliquabilite.Contient(cDeployee);
  ligne.Selection = ASelection;
  ligne.CheckInitiale = ACheckInitiale;
  ligne.FOrdreCreation = ++FCompteurCreation;
  // True while no selectable row has been added below; the climb at the end of this method clears
  // it on the ancestors, not on the row itself.
  ligne.FCumulSansEsclave = true;
  const uint32_t numero = Table().AjouterArticle(ligne);
  FDernierArticleParIndentation[AIndentation] = numero;
  // Its categories now hold a row that may be chosen.
  if (!ACliquabilite.Contient(cNonSelectionnable))
    for (uint32_t ancetre = ligne.FChampParente; ancetre != 0; ancetre = GetNumeroParent(ancetre)) {
      // The record is changed in a copy and handed back through ModifierArticle, not written in
      // place. An ancestor already cleared is skipped, but the climb goes on to the top.
      TypeContenuLigne* contenu = Table().PointeurArticle(ancetre, cModeArticleNil);
      if (contenu == nullptr || !contenu->FCumulSansEsclave) continue;
      TypeContenuLigne copie = *contenu;
      copie.FCumulSansEsclave = false;
      Table().ModifierArticle(ancetre, copie);
    }
  return numero;
}

uint32_t TTableAffBalaise::AjouterLigneAvecStringTri(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef,
                                                     uint32_t AComplementRef, TypeIndentation AIndentation,
                                                     TypeCliquabiliteLigne ACliquabilite, StringView AStringTri,
                                                     TypeEtatCoche ACheckInitiale, TypeSelectionLigne ASelection) {
  const uint32_t numero =
      AjouterLigne(AGenreLigne, ANumeroRef, AComplementRef, AIndentation, ACliquabilite, ACheckInitiale, ASelection);
  // The text is stored as given, without a rank character. A later CalculerStringsTri replaces it.
  TypeContenuLigne ligne = Table().LireArticle(numero);
  ligne.FStringTri = String(AStringTri);
  Table().ModifierArticle(numero, ligne);
  return numero;
}

std::vector<uint32_t> TTableAffBalaise::ArticlesDesInfosSelection(
    const std::vector<TypeInfoSelectionBalaise>& AReferences) {
  std::vector<uint32_t> articles;
  // One key record serves every reference because all four key fields are rewritten each time. A
  // reference without a match adds nothing, and one given twice adds its articles twice.
  TypeContenuLigne cle;
  for (const TypeInfoSelectionBalaise& reference : AReferences) {
    cle.NumeroRef = reference.NumeroRef;
    cle.GenreLigne = reference.GenreLigne;
    cle.ComplementRef = reference.ComplementRef;
    cle.ChaineComplementRef = reference.ChaineComplementRef;
    for (const uint32_t numero : RechercherParCle(cle)) articles.push_back(numero);
  }
  return articles;
}

void TTableAffBalaise::ViderLignes() {
  Table().Vider();
  // Kept entries would give new rows a parent from the emptied table.
  FDernierArticleParIndentation.clear();
  FCompteurCreation = 0;
}

void TTableAffBalaise::CalculerStringsTri() {
  for (const uint32_t numero : Table().GetNumeros()) {
    TypeContenuLigne ligne = Table().LireArticle(numero);
    uint8_t indice = ligne.GenreLigne == cGenreLigneSpeciale ? cIndicePrefixeSpecial : cIndicePrefixeOrdinaire;
    // The callback must be set, since calling an empty std::function throws. The index is passed
    // by reference: it enters as 0 or 2 and the callback may change it.
    const String texte = FMethodeStringTri(ligne, indice);
    // An index past the rank characters places the row among the ordinary ones.
    if (indice >= cPrefixesTri.size()) indice = cIndicePrefixeOrdinaire;
    // An ordinary row whose text is "Salle" is stored as "5Salle", a special one as "0Salle",
    // unless the callback changed the index.
    ligne.FStringTri = String(1, cPrefixesTri[indice]) + texte;
    Table().ModifierArticle(numero, ligne);
  }
}

bool TTableAffBalaise::EstToutDeploye() {
  // Only the indexed rows are examined, whereas ToutDeployer goes through every article. An empty
  // table answers false.
  const int32_t nombre = Table().NombreArticlesIndex();
  if (Table().NombreArticles() == 0) return false;
  for (int32_t r = 0; r < nombre; ++r) {
    const TypeContenuLigne* ligne = Table().Contenu(NumeroArticleDeLigne(r));
    // Categories that ToutDeployer leaves alone are ignored here too; otherwise one of them,
    // collapsed, would keep the answer false for ever.
    if (ligne != nullptr && ligne->A(cCategorie) && !ligne->A(cSansEffetSurToutDeployer) && !ligne->A(cDeployee))
      return false;
  }
  return true;
}

bool TTableAffBalaise::ToutDeployer(bool AValeur) {
  for (const uint32_t numero : Table().GetNumeros()) {
    TypeContenuLigne ligne = Table().LireArticle(numero);
    if (!ligne.A(cCategorie) || ligne.A(cSansEffetSurToutDeployer)) continue;
    // The flag and FEstDeploye have to change together: EstToutDeploye and GetOptionsCumul read
    // the flag, while FEstDeploye is the field declared to the base table.
    if (AValeur)
      ligne.Cliquabilite.Inclure(cDeployee);
    else
      ligne.Cliquabilite.Exclure(cDeployee);
    ligne.FEstDeploye = AValeur;
    Table().ModifierArticle(numero, ligne);
  }
  return true;
}

void TTableAffBalaise::SetNumeroRef(TypeContenuLigne& AContenu, uint32_t AValeur) {
  AContenu.NumeroRef = AValeur;
  AContenu.GenreLigne = FGenreLigneCourant;
  // Called once number and kind are in place, so the callback can read both while it completes the
  // key.
  if (FMethodeRemplirContenuRef) FMethodeRemplirContenuRef(AContenu, AValeur);
  AContenu.ChaineComplementRef.clear();
}

int32_t TTableAffBalaise::ComparerColonne(const TypeContenuLigne& AA, const TypeContenuLigne& AB, int32_t ACol) {
  const bool speciale = AA.GenreLigne == cGenreLigneSpeciale;
  // Column -1 stands for the overall order, where the special row comes first. For any other
  // column a special row and an ordinary one compare as equal.
  if (speciale != (AB.GenreLigne == cGenreLigneSpeciale)) return ACol != -1 ? 0 : speciale ? -1 : 1;
  if (speciale) return ACol != -1 ? 0 : ComparerEntiers(AA.FOrdreCreation, AB.FOrdreCreation);
  int32_t resultat = 0;
  // A comparison callback replaces the sort texts entirely; they are read only when none is set.
  if (FMethodeComparaison)
    resultat = FMethodeComparaison(AA, AB, ACol);
  else
    ComparerTextesSansCasse(AA.FStringTri, AB.FStringTri, resultat);
  // Ties are broken for the overall order only, so a real column can still report two rows as
  // equal.
  if (ACol == -1 && resultat == 0) resultat = ComparerEntiers(AA.FOrdreCreation, AB.FOrdreCreation);
  return resultat;
}

String TTableAffBalaise::GetTexteColonne(uint32_t ANumeroArticle, const TypeContenuLigne& AContenu, int32_t ACol) {
  return FMethodeGetTexteChamp ? FMethodeGetTexteChamp(ANumeroArticle, AContenu, ACol) : String();
}

void TTableAffBalaise::GetOptionsCumul(uint32_t, const TypeContenuLigne& AContenu,
                                       TypeOptionsAffichageCumul& AOptions) {
  // The level passed on is counted from 1: a category at indentation 0 in a tree of three levels
  // gives 1 and 3.
  if (AContenu.A(cCategorie))
    AOptions.InitCumulLigne(AContenu.A(cDeployee), false, AContenu.Indentation + 1, NombreNiveaux());
  const bool recuperable = AContenu.A(cColonneCocheRecuperable);
  // With cCumulableSiCheck alone both options are true. Adding cEchoSelectionVersFils keeps the
  // propagation but turns FEstCheckCumul off. cEchoSelectionVersFils with
  // cColonneCocheRecuperable, and without cCumulableSiCheck, gives neither.
  AOptions.FPropagerCoche = AContenu.A(cCumulableSiCheck) || (AContenu.A(cEchoSelectionVersFils) && !recuperable);
  AOptions.FEstCheckCumul = AContenu.A(cCumulableSiCheck) && !AContenu.A(cEchoSelectionVersFils) && !recuperable;
  AOptions.FEstSelectionnable = !AContenu.A(cNonSelectionnable);
}

bool TTableAffBalaise::GetInfosCumulArticle(uint32_t ANumeroArticle, TypeInfoCumul& AInfos) {
  // The base answer is tested first because the next step dereferences the article's content.
  if (!TTableAff<TypeContenuLigne>::GetInfosCumulArticle(ANumeroArticle, AInfos)) return false;
  AInfos.Texte = GetTexteColonne(ANumeroArticle, *Table().Contenu(ANumeroArticle), 0);
  return true;
}

void TTableAffBalaise::SurDeploiement(uint32_t ANumeroArticle, const TypeContenuLigne& AContenu, bool AValeur) {
  if (FMethodeSurDeploiementArticle) FMethodeSurDeploiementArticle(ANumeroArticle, AContenu, AValeur);
}

}  // namespace orv
