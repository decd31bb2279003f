/*
 * Handles fields through which an article of one table refers to an article of another, by number
 * or by Ident. The base class reads and writes the field inside the raw content; the shared
 * implementation validates it and searches for referencing articles, asking its subclass for the
 * destination table and the forbidden values. One subclass has a single fixed destination, the
 * other picks it from a kind byte held in the same content. Constructing a reference prepares its
 * search index, but destination tables learn of it only through Enregistrer.
 */
#include "database/tables/Referencement.h"

#include <algorithm>

#include "database/tables/Chaines_XiClientServeur.h"
#include "database/tables/IndexComparaison.h"
#include "database/tables/XiClientServeur.h"
#include "foundation/serialisation/InfosChamps.h"

namespace orv {

// Walks the chain from this node on, so a call on a later node does not see the values before it.
bool TListeValInterdites::Contient(uint32_t AValeur) const {
  for (const TListeValInterdites* v = this; v != nullptr; v = v->FNext.get()) {
    if (v->FValeur == AValeur) return true;
  }
  return false;
}

// The result points into FAssoc itself and is valid only as long as that entry; null means that no
// tables are recorded for the kind type.
const std::vector<TXiClientServeur_*>* TAssocParGenreValeurEtTable::TablesDe(PTypeInfo AGenre) const {
  const auto it = FAssoc.find(AGenre);
  return it == FAssoc.end() ? nullptr : &it->second;
}

// --- TReferencement ---

uint32_t TReferencement::Valeur(const void* AContenu) const {
  // The offset counts bytes, hence the cast to a byte pointer before it is added.
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(AContenu) + FChamp->GetOffset());
}

void TReferencement::SetValeur(void* AContenu, uint32_t AValeur) const {
  *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(AContenu) + FChamp->GetOffset()) = AValeur;
}

// The parts join as owner, flags, field and destination, for example "TA : (par_ident, null_ok)
// Champ -> TB"; a missing owner shows as NIL.
String TReferencement::ToString() const {
  String texte = FOwner == nullptr ? String(u"NIL") : FOwner->ClassName();
  texte += u" : ";
  texte += TexteDrapeaux();
  texte += FChamp->GetNomChamp();
  texte += u" -> ";
  texte += TexteDestination();
  return texte;
}

// Numbers 4 and 9 add "[4, 9]" to the reference's text, and an empty list adds "[]".
String TReferencement::ToStringAvecNumeros(const TNumerosArticles& ANumeros) const {
  String texte = ToString() + u"[";
  for (std::size_t i = 0; i < ANumeros.size(); ++i) {
    if (i > 0) texte += u", ";
    texte += IntToStr(static_cast<int64_t>(ANumeros[i]));
  }
  return texte + u"]";
}

// --- TImplReferencement ---

TImplReferencement::TImplReferencement(TInfoChamp* AChamp, TXiClientServeur_* AOwner, bool ANullAutorise,
                                       bool AParIdent)
    : TReferencement(AChamp, AOwner), FNullAutorise(ANullAutorise), FParIdent(AParIdent) {}

String TImplReferencement::TexteDrapeaux() const {
  // With no flag set the text is empty, so that ToString shows no empty parentheses.
  if (!FParIdent && !FNullAutorise) return {};
  String texte = u"(";
  if (FParIdent) texte += u"par_ident";
  if (FNullAutorise) texte += FParIdent ? u", null_ok" : u"null_ok";
  return texte + u") ";
}

// The kind is checked before anything else, and FErreurGenre keeps the cause of a refusal: true
// for a kind that is not permitted, false when the value itself is at fault.
bool TImplReferencement::EstValide(const void* AContenu, bool AIgnorerValeursInterdites) {
  if (!GenreAutorise(AContenu)) {
    FErreurGenre = true;
    return false;
  }
  FErreurGenre = false;
  TXiClientServeur_* destination = TableDestination(AContenu);
  // A permitted kind without a table leaves nothing to check against, so any value passes, 0
  // included.
  if (destination == nullptr) return true;
  uint32_t valeur = Valeur(AContenu);
  if (valeur == 0) return FNullAutorise;
  bool valide;
  if (FParIdent) {
    // From here on valeur is an article number in both modes, and the forbidden list is compared
    // with numbers. If Ident 500 belongs to article 12, it is 12 that is looked up there.
    valeur = destination->NumeroDIdent(valeur);
    valide = valeur != 0;
  } else {
    // The qualified call runs TCustomXi's own test, even where the table's class overrides it.
    valide = destination->TCustomXi::ArticleExiste(valeur);
  }
  if (valide && !AIgnorerValeursInterdites) {
    const TListeValInterdites* interdites = ValeursInterdites(AContenu);
    if (interdites != nullptr && interdites->Contient(valeur)) valide = false;
  }
  return valide;
}

// Gives 0 for a null reference, for an Ident that has no destination table, and for one the table
// does not find. A reference by number is returned as stored, without a check that the article
// exists.
uint32_t TImplReferencement::NumeroReference(const void* AContenu) {
  const uint32_t valeur = Valeur(AContenu);
  if (!FParIdent || valeur == 0) return valeur;
  // An Ident names an article of the destination table.
  TXiClientServeur_* destination = TableDestination(AContenu);
  return destination == nullptr ? 0 : destination->NumeroDIdent(valeur);
}

// Appends to AResultat without clearing it, so a caller can gather several searches. ARecherche
// must already hold the other fields among the first FNbChamps of the index; only the reference
// field is filled in here.
void TImplReferencement::AjouterReferencants(void* ARecherche, TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                             uint32_t ASauf, TNumerosArticles& AResultat) {
  const uint32_t valeur = FParIdent ? ATableDest->IdentDeNumero(ANumeroArticle) : ANumeroArticle;
  // Value 0 stands for a null reference, so searching for it would list articles that refer to
  // nothing.
  if (valeur == 0) return;
  SetValeur(ARecherche, valeur);
  for (uint32_t numero : FIndexRecherche_->ChercherArticles(ARecherche, FNbChamps)) {
    if (numero != ASauf) AResultat.push_back(numero);
  }
}

// --- TReferencementSimple ---

TReferencementSimple::TReferencementSimple(TInfoChamp* AChamp, TXiClientServeur_* AOwner, TXiClientServeur_* ATableDest,
                                           bool ANullAutorise, bool AParIdent)
    : TImplReferencement(AChamp, AOwner, ANullAutorise, AParIdent), FTableDest(ATableDest) {
  // The index starts with the reference field alone, so FNbChamps is 1 and a search compares just
  // that field.
  FIndexRecherche_ = AOwner->ChercherOuCreerIndex({AChamp});
  FNbChamps = 1;
}

bool TReferencementSimple::GenreAutorise(const void*) { return true; }

TXiClientServeur_* TReferencementSimple::TableDestination(const void*) { return FTableDest; }

void TReferencementSimple::ConvertirReference(void* AContenu, const TConversionReference& AConversion) {
  // The field is overwritten with whatever the conversion returns. The callback lets the
  // conversion ask whether two table classes may stand for each other.
  SetValeur(AContenu,
            AConversion(FChamp->GetNomChamp(), FTableDest, Valeur(AContenu), FParIdent, FNullAutorise,
                        [this](const ClassInfo* AA, const ClassInfo* AB) { return TablesEquivalentes(AA, AB); }));
}

// With one fixed destination there is no other table to switch to, so only the identical class is
// accepted.
bool TReferencementSimple::TablesEquivalentes(const ClassInfo* AA, const ClassInfo* AB) { return AA == AB; }

bool TReferencementSimple::EstAutoReference() { return FTableDest == FOwner; }

void TReferencementSimple::Enregistrer() {
  if (FTableDest != nullptr) FTableDest->AjouterReferencant(this);
}

bool TReferencementSimple::MemeValeur(const void* AContenu1, const void* AContenu2) {
  return Valeur(AContenu1) == Valeur(AContenu2);
}

// Holds exactly one entry, which is null when there is no destination; the version by kind leaves
// null tables out.
std::vector<TXiClientServeur_*> TReferencementSimple::TablesDestination() { return {FTableDest}; }

void TReferencementSimple::LibererValeursInterdites() { FValsInterdites.reset(); }

TNumerosArticles TReferencementSimple::ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                                               bool AIgnorerAutoreference) {
  TNumerosArticles resultat;
  if (ATableDest != FTableDest || ATableDest == nullptr) return resultat;
  // An article is left out of its own list only when the destination is also the owner, since
  // equal numbers in two different tables name different articles. 0 excludes nothing, because it
  // is no article's number.
  const uint32_t sauf = AIgnorerAutoreference && ATableDest == FOwner ? ANumeroArticle : 0;
  // The search needs a content to carry the key. It is borrowed from the owner and must go back on
  // both paths, which is why the handler returns it before rethrowing.
  void* recherche = FOwner->PrendreArticleTemporaire(true);
  try {
    AjouterReferencants(recherche, ATableDest, ANumeroArticle, sauf, resultat);
  } catch (...) {
    FOwner->RendreArticleTemporaire(recherche, true);
    throw;
  }
  FOwner->RendreArticleTemporaire(recherche, true);
  return resultat;
}

TListeValInterdites* TReferencementSimple::ValeursInterdites(const void*) { return FValsInterdites.get(); }

String TReferencementSimple::TexteDestination() const {
  return FTableDest == nullptr ? String(u"NIL") : FTableDest->ClassName();
}

// --- TReferencementParGenre ---

TReferencementParGenre::TReferencementParGenre(TInfoChamp* AChamp, TXiClientServeur_* AOwner, PTypeInfo ATypeGenre,
                                               TInfoChamp* AChampGenre, bool ANullAutorise, bool AParIdent)
    : TImplReferencement(AChamp, AOwner, ANullAutorise, AParIdent),
      FChampGenre(AChampGenre),
      FTypeInfoChampGenre(ATypeGenre) {
  // The kind comes before the value in the index, so a search must set both fields, and FNbChamps
  // is 2 to compare both.
  FIndexRecherche_ = AOwner->ChercherOuCreerIndex({AChampGenre, AChamp});
  FNbChamps = 2;
  // Without an association, or without an entry for ATypeGenre, FTables stays empty and
  // FMaxValGenre is 0, which makes GenreAutorise refuse every kind.
  if (const TAssocParGenreValeurEtTable* assoc = AOwner->GetAssocGenres()) {
    if (const auto* tables = assoc->TablesDe(ATypeGenre)) FTables = *tables;
  }
  FMaxValGenre = static_cast<int32_t>(FTables.size());
  // FAutorises and FValsInterdites run parallel to FTables, all indexed by kind, so their sizes
  // must stay equal. Every kind starts out permitted.
  FAutorises.assign(FTables.size(), true);
  FValsInterdites.resize(FTables.size());
}

uint8_t TReferencementParGenre::Genre(const void* AContenu) const {
  return static_cast<const uint8_t*>(AContenu)[FChampGenre->GetOffset()];
}

bool TReferencementParGenre::GenreAutorise(const void* AContenu) {
  const uint8_t genre = Genre(AContenu);
  // The range test must come first, as it guards the indexing: with 3 tables, kinds 0 to 2 reach
  // FAutorises and kind 3 is refused.
  return genre < FMaxValGenre && FAutorises[genre];
}

// Null covers both a refused kind and a permitted kind without a table; EstValide tells them apart
// by calling GenreAutorise beforehand.
TXiClientServeur_* TReferencementParGenre::TableDestination(const void* AContenu) {
  return GenreAutorise(AContenu) ? FTables[Genre(AContenu)] : nullptr;
}

void TReferencementParGenre::ConvertirReference(void* AContenu, const TConversionReference& AConversion) {
  // TablesEquivalentes may set this flag while the conversion runs, so it is cleared first;
  // otherwise a change of kind left from an earlier article would be applied to this one.
  FAvecTransfo = false;
  SetValeur(AContenu,
            AConversion(FChamp->GetNomChamp(), TableDestination(AContenu), Valeur(AContenu), FParIdent, FNullAutorise,
                        [this](const ClassInfo* AA, const ClassInfo* AB) { return TablesEquivalentes(AA, AB); }));
  // The kind is written after the conversion, because the destination passed to it had to be found
  // from the old kind.
  if (FAvecTransfo) static_cast<uint8_t*>(AContenu)[FChampGenre->GetOffset()] = FGenreCibleTransfo;
}

// Besides answering, this records which kind leads to class AB, for ConvertirReference to store.
// The lowest permitted kind wins: with tables A, B, B, a move from A to B records kind 1.
// Identical classes need no change of kind and record nothing.
bool TReferencementParGenre::TablesEquivalentes(const ClassInfo* AA, const ClassInfo* AB) {
  if (AA == AB) return true;
  for (int32_t genre = 0; genre < FMaxValGenre; ++genre) {
    if (FAutorises[genre] && FTables[genre] != nullptr && FTables[genre]->ClassType() == AB) {
      FGenreCibleTransfo = static_cast<uint8_t>(genre);
      FAvecTransfo = true;
      return true;
    }
  }
  return false;
}

// One permitted kind that leads back to the owner is enough, whatever kind a given article holds.
bool TReferencementParGenre::EstAutoReference() {
  for (int32_t genre = 0; genre < FMaxValGenre; ++genre) {
    if (FAutorises[genre] && FTables[genre] == FOwner) return true;
  }
  return false;
}

void TReferencementParGenre::Enregistrer() {
  std::vector<TXiClientServeur_*> faites;
  for (TXiClientServeur_* table : FTables) {
    // A table that serves several kinds lists the reference once.
    if (table == nullptr || std::find(faites.begin(), faites.end(), table) != faites.end()) continue;
    faites.push_back(table);
    table->AjouterReferencant(this);
  }
}

bool TReferencementParGenre::MemeValeur(const void* AContenu1, const void* AContenu2) {
  // The value alone does not identify the target: number 5 under kind 0 and number 5 under kind 1
  // may lie in different tables.
  return Valeur(AContenu1) == Valeur(AContenu2) && Genre(AContenu1) == Genre(AContenu2);
}

// Gives one entry per permitted kind that has a table, so a table serving two kinds appears twice.
std::vector<TXiClientServeur_*> TReferencementParGenre::TablesDestination() {
  std::vector<TXiClientServeur_*> tables;
  for (int32_t genre = 0; genre < FMaxValGenre; ++genre) {
    if (FAutorises[genre] && FTables[genre] != nullptr) tables.push_back(FTables[genre]);
  }
  return tables;
}

void TReferencementParGenre::LibererValeursInterdites() {
  // Only the lists are released; the vector keeps its size, since ValeursInterdites indexes it by
  // kind.
  for (auto& liste : FValsInterdites) liste.reset();
}

TNumerosArticles TReferencementParGenre::ListeNumerosReferencant(TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                                                 bool AIgnorerAutoreference) {
  TNumerosArticles resultat;
  if (ATableDest == nullptr) return resultat;
  const uint32_t sauf = AIgnorerAutoreference && ATableDest == FOwner ? ANumeroArticle : 0;
  void* recherche = FOwner->PrendreArticleTemporaire(true);
  try {
    for (int32_t genre = 0; genre < FMaxValGenre; ++genre) {
      // Several kinds may lead to the same table, and each has its own range in the index. An
      // article holds a single kind, so these searches do not return it twice.
      if (!FAutorises[genre] || FTables[genre] != ATableDest) continue;
      // The kind must be in place before the search, being the first field the index compares.
      static_cast<uint8_t*>(recherche)[FChampGenre->GetOffset()] = static_cast<uint8_t>(genre);
      AjouterReferencants(recherche, ATableDest, ANumeroArticle, sauf, resultat);
    }
  } catch (...) {
    FOwner->RendreArticleTemporaire(recherche, true);
    throw;
  }
  FOwner->RendreArticleTemporaire(recherche, true);
  return resultat;
}

TListeValInterdites* TReferencementParGenre::ValeursInterdites(const void* AContenu) {
  const uint8_t genre = Genre(AContenu);
  // Checks the range but not the permission, so a kind that is not permitted still finds its list;
  // EstValide has already refused such a kind by then.
  return genre < FMaxValGenre ? FValsInterdites[genre].get() : nullptr;
}

String TReferencementParGenre::TexteDestination() const { return String(RS_TableDuGenre) + FChampGenre->GetNomChamp(); }

void TReferencementParGenre::DefinirGenresAutorises(const std::vector<int32_t>& AGenres) {
  // The destinations are taken before and after the change, to find the tables that no permitted
  // kind reaches any more. With tables A, B, A and only kind 0 kept, B drops the reference while A
  // keeps it. Registrations are only withdrawn here; adding them is left to Enregistrer.
  const std::vector<TXiClientServeur_*> avant = TablesDestination();
  std::fill(FAutorises.begin(), FAutorises.end(), false);
  for (int32_t genre : AGenres) {
    // Kinds outside the table list are ignored, and an empty AGenres leaves none permitted.
    if (genre >= 0 && genre < FMaxValGenre) FAutorises[genre] = true;
  }
  const std::vector<TXiClientServeur_*> apres = TablesDestination();
  for (TXiClientServeur_* table : avant) {
    if (std::find(apres.begin(), apres.end(), table) == apres.end()) table->RetirerReferencant(this);
  }
}

}  // namespace orv
