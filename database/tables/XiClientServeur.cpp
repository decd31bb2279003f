/*
 * Implements tables whose articles carry an Ident and references to other tables, with a masked
 * clear-text cache behind comparisons of their enciphered fields. The constructor installs
 * comparers on those fields and one hook that feeds their caches; AfterConstruction then creates
 * the Ident index on which Ident lookups depend. A client-server change is checked against the
 * declared references and the Ident, then goes to the delegate if one is set, otherwise to
 * TCustomXi. Deletion is checked against the opposite list, the references that point at this
 * table. The cipher provider must be set before differing enciphered values are compared.
 */
#include "database/tables/XiClientServeur.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "database/tables/Chaines_XiClientServeur.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/serialisation/InfosChamps.h"
#include "foundation/text/ComparaisonLocale.h"
#include "system/crypto/Offuscation.h"

namespace orv {

namespace {

// AValeur must be the address of the field itself, not of the record. Sensitive fields are read
// through this same cast, so both string types must keep FValeurChiffree at the same place. The
// result refers into the record and lives no longer than it.
const TOctetsCompacts& OctetsChiffresDe(const void* AValeur) {
  return static_cast<const TypeChaineChiffree*>(AValeur)->FValeurChiffree;
}

// Keeps the comparers' caches of a table in step with its articles: entries made when an article
// is added or changed (before the indexes compare it), dropped when it is deleted or its value
// replaced. An entry taken for a change a later hook refuses is given back at the next change.
//
// The caches sleep until one of the table's enciphered fields is first compared: most tables hold
// such fields only to hand them back, and deciphering every value of a base at its reading would
// cost more than the whole reading. At that first comparison every cache of the table is filled
// from the articles (Reveiller); from then on the hook keeps them in step, until a rollback or an
// emptying puts them back to sleep.
class THookCacheChaineChiffree : public THookXi {
  ORV_CLASSE(THookCacheChaineChiffree, THookXi)
public:
  // The comparers are borrowed pointers: the Ref handed to the field information is what must keep
  // them alive as long as this hook.
  THookCacheChaineChiffree(TCustomXi* AXi, std::vector<std::pair<TComparateurChaineChiffreeXi*, int32_t>> AChamps)
      : THookXi(AXi), FChamps(std::move(AChamps)) {}

  bool AccepteAjout(uint32_t, const void* AContenu) override {
    RendreEnAttente();
    // Remembered so that ApresAjout can tell a cache that was awake already, and counted the value
    // here, from one woken in between.
    FEveilAvant = FEveille;
    if (FEveille) Retenir(AContenu);
    return true;
  }
  void ApresAjout(uint32_t ANumero) override {
    // The addition went through, so the counts taken by Retenir become definitive; clearing the
    // list keeps the next change from giving them back.
    FEnAttente.clear();
    // Woken by a comparison of this very addition: the filling did not see the new article.
    if (FEveille && !FEveilAvant) RetenirSansAttente(GetXi()->ContenuSansControle(ANumero));
  }
  bool AccepteModification(uint32_t, const void* AContenuCourant, const void* ANouveauContenu) override {
    RendreEnAttente();
    FAnciens.clear();
    FEveilAvant = FEveille;
    // The old values are kept even asleep: a comparison of this change may wake the caches, filled
    // then with the old content.
    for (const auto& [comparateur, offset] : FChamps)
      FAnciens.push_back(OctetsChiffresDe(Champ(AContenuCourant, offset)));
    // The new value is counted before ApresModification forgets the old one. A field left
    // unchanged goes from 1 to 2 and back to 1, so its entry survives and is not deciphered again.
    if (FEveille) Retenir(ANouveauContenu);
    return true;
  }
  void ApresModification(uint32_t ANumero) override {
    FEnAttente.clear();
    // If the fill took place during this change, it counted the old content: the new value is
    // added here and the old one is dropped just below, as on the ordinary path.
    if (FEveille && !FEveilAvant) RetenirSansAttente(GetXi()->ContenuSansControle(ANumero));
    if (FEveille) {
      // FAnciens was filled in the order of FChamps, so the same index designates the same field
      // in both.
      for (std::size_t i = 0; i < FChamps.size() && i < FAnciens.size(); ++i) {
        // Oublier expects the address of a field, so the saved bytes are wrapped in a temporary
        // value.
        TypeChaineChiffree ancien{std::move(FAnciens[i])};
        FChamps[i].first->Oublier(&ancien);
      }
    }
    FAnciens.clear();
  }
  // Runs before the deletion because the ciphertexts that key the entries are read from the
  // articles themselves. Asleep, there is nothing to drop.
  void AvantSuppression(const TNumerosArticles& ANumeros) override {
    RendreEnAttente();
    if (!FEveille) return;
    for (uint32_t numero : ANumeros) {
      const void* contenu = GetXi()->ContenuOuNil(numero);
      if (contenu == nullptr) continue;
      for (const auto& [comparateur, offset] : FChamps) comparateur->Oublier(Champ(contenu, offset));
    }
  }
  void Vider() override { Endormir(); }
  // No state is kept per transaction level: Rollback empties the caches instead of restoring them,
  // which the articles make possible.
  std::unique_ptr<TObject> InitTrans() override { return nullptr; }
  // The contents come back without telling the hooks: the caches sleep until their next use.
  void Rollback(TObject*) override { Endormir(); }
  void Commit(TObject*) override {}

  // Fills every cache of the table from its articles (first comparison after a sleep); awake, only
  // that of AComparateur (emptied by a change of cipher).
  void Reveiller(TComparateurChaineChiffreeXi* AComparateur) {
    // Read before FEveille is raised, since it decides between filling all the caches and filling
    // one.
    const bool tous = !FEveille;
    FEveille = true;
    for (const auto& [comparateur, offset] : FChamps) {
      if (!tous && comparateur != AComparateur) continue;
      // This also lowers the rebuild flag of the comparer, so the first comparison of another
      // field of the table does not start a second fill.
      comparateur->CommencerRemplissage();
      for (uint32_t numero : GetXi()->Numeros())
        comparateur->Retenir(Champ(GetXi()->ContenuSansControle(numero), offset));
    }
  }

private:
  static const void* Champ(const void* AContenu, int32_t AOffset) {
    return static_cast<const uint8_t*>(AContenu) + AOffset;
  }
  void Retenir(const void* AContenu) {
    for (const auto& [comparateur, offset] : FChamps) {
      comparateur->Retenir(Champ(AContenu, offset));
      // The bytes are copied because a refused content may no longer exist when RendreEnAttente
      // needs them.
      FEnAttente.emplace_back(comparateur, OctetsChiffresDe(Champ(AContenu, offset)));
    }
  }
  void RetenirSansAttente(const void* AContenu) {
    for (const auto& [comparateur, offset] : FChamps) comparateur->Retenir(Champ(AContenu, offset));
  }
  // Undoes the counts of a change that never reached its Apres method. For a ciphertext held by 2
  // articles, a refused addition leaves the count at 3 and this brings it back to 2; otherwise the
  // entry would outlive its articles.
  void RendreEnAttente() {
    for (auto& [comparateur, octets] : FEnAttente) {
      TypeChaineChiffree valeur{std::move(octets)};
      comparateur->Oublier(&valeur);
    }
    FEnAttente.clear();
  }
  // The waiting lists go with the entries they describe. If they stayed, a later RendreEnAttente
  // would lower counts made by a newer fill.
  void Endormir() {
    FEveille = false;
    FEnAttente.clear();
    FAnciens.clear();
    for (const auto& [comparateur, offset] : FChamps) comparateur->ViderCache();
  }

  // Pairs a comparer with the offset of its field in the table's records; the list is fixed at
  // construction.
  std::vector<std::pair<TComparateurChaineChiffreeXi*, int32_t>> FChamps;
  std::vector<std::pair<TComparateurChaineChiffreeXi*, TOctetsCompacts>> FEnAttente;
  // Filled by AccepteModification and consumed by ApresModification, in the order of FChamps.
  std::vector<TOctetsCompacts> FAnciens;
  bool FEveille = false;
  // Whether the caches were awake when the change in progress was accepted.
  bool FEveilAvant = false;
};

}  // namespace

// --- TComparateurChaineChiffreeXi ---

struct TComparateurChaineChiffreeXi::TCache {
  // Hashes the content of the bytes, so two separate copies of one ciphertext find the same entry.
  struct THache {
    std::size_t operator()(const TOctetsCompacts& AOctets) const noexcept {
      return std::hash<std::string_view>()(
          std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
    }
  };
  struct TEntree {
    TBytes FTexteMasque;  // the clear text, obfuscated
    int32_t FNombre = 0;  // articles holding that ciphertext
  };
  std::unordered_map<TOctetsCompacts, TEntree, THache> FEntrees;
  IChiffreur* FChiffreur = nullptr;  // the cipher the entries were made with (identity only)
  // Asleep at first: filled from the articles at the first comparison.
  bool FAReconstruire = true;
  THookCacheChaineChiffree* FHook = nullptr;  // the table's, which fills every cache of the table
  // Negative while no offset is known; Comparer then cannot refill the cache by itself and
  // deciphers what it does not find.
  int32_t FOffset = -1;
};

TComparateurChaineChiffreeXi::TComparateurChaineChiffreeXi(TXiClientServeur_* AXi, TypeSensibiliteDonnees ASensibilite)
    : TComparateurChaineChiffree_(true),
      FXi(AXi),
      FSensibiliteDonnees(ASensibilite),
      FCache(std::make_unique<TCache>()) {}

// Defined here because TCache is incomplete in the header, and unique_ptr needs the full type to
// destroy it.
TComparateurChaineChiffreeXi::~TComparateurChaineChiffreeXi() = default;

// The provider is asked again at each call, so a change of cipher is noticed by the callers, which
// compare the address they get with the one kept in the cache.
Ref<IChiffreur> TComparateurChaineChiffreeXi::Chiffreur() {
  const Ref<IFournisseurChiffreurs>& fournisseur = FXi->GetFournisseurChiffreurs();
  if (!fournisseur) throw Exception(String(RS_AppelHorsDePropos));
  return FSensibiliteDonnees == SD_Sensible ? fournisseur->ChiffreurSensible(false)
                                            : fournisseur->ChiffreurNormal(false);
}

// Counts one more article holding this ciphertext. The lookup comes before the cipher is
// requested, so three articles with the same bytes cost one decipherment and end with a count of
// 3.
void TComparateurChaineChiffreeXi::Retenir(const void* AValeur) {
  const TOctetsCompacts& octets = OctetsChiffresDe(AValeur);
  // Empty values have no entry: Comparer takes them as an empty text without using the cipher.
  if (octets.empty()) return;
  if (auto it = FCache->FEntrees.find(octets); it != FCache->FEntrees.end()) {
    ++it->second.FNombre;
    return;
  }
  // A value the cipher refuses stays out of the cache: its comparisons raise as they would without.
  try {
    Ref<IChiffreur> chiffreur = Chiffreur();
    IChiffreur& c = detail::ChiffreurExigeant(chiffreur);
    // Texts obtained with another cipher must not be mixed with those of this one. FChiffreur
    // starts null, so the first value kept also passes here.
    if (FCache->FChiffreur != &c) {
      FCache->FEntrees.clear();
      FCache->FChiffreur = &c;
    }
    String texte = detail::DechiffrerTexte(octets, c);
    TBytes masque = OffusquerChaine(texte);
    // The mask must be made before the clear text is erased; from here on the cache holds the
    // masked form alone.
    EffacerChaine(texte);
    FCache->FEntrees.emplace(octets, TCache::TEntree{std::move(masque), 1});
  } catch (const Exception&) {
  }
}

// A value without an entry is a normal case: it may be empty, refused by the cipher, or lost when
// the cipher changed. Otherwise the count drops, and the entry goes with its last article: 2
// becomes 1 and stays, 1 becomes 0 and is erased.
void TComparateurChaineChiffreeXi::Oublier(const void* AValeur) {
  const auto it = FCache->FEntrees.find(OctetsChiffresDe(AValeur));
  if (it != FCache->FEntrees.end() && --it->second.FNombre <= 0) FCache->FEntrees.erase(it);
}

void TComparateurChaineChiffreeXi::ViderCache() {
  FCache->FEntrees.clear();
  FCache->FAReconstruire = true;
}

// Differs from ViderCache by the flag: lowered here because the fill follows at once, raised there
// so that the next comparison asks for one.
void TComparateurChaineChiffreeXi::CommencerRemplissage() {
  FCache->FEntrees.clear();
  FCache->FAReconstruire = false;
}

// Counts distinct ciphertexts, not articles: three articles of which two hold the same bytes give
// 2.
std::size_t TComparateurChaineChiffreeXi::TailleCache() const { return FCache->FEntrees.size(); }

void TComparateurChaineChiffreeXi::DefinirOffset(int32_t AOffset) { FCache->FOffset = AOffset; }

// AHook must be a THookCacheChaineChiffree, as the cast does not check it. The pointer is not
// owned.
void TComparateurChaineChiffreeXi::DefinirHook(THookXi* AHook) {
  FCache->FHook = static_cast<THookCacheChaineChiffree*>(AHook);
}

int32_t TComparateurChaineChiffreeXi::Comparer(const void* AA, const void* AB) {
  const TOctetsCompacts& A = OctetsChiffresDe(AA);
  const TOctetsCompacts& B = OctetsChiffresDe(AB);
  // Identical bytes are equal without any decipherment, so this path works even with no provider
  // and covers two empty values. Different bytes may still compare equal, since the clear texts
  // decide below.
  if (A == B) return 0;
  Ref<IChiffreur> chiffreur = Chiffreur();
  IChiffreur& c = detail::ChiffreurExigeant(chiffreur);
  // Entries made with another cipher are dropped before any lookup can use them. A refill is
  // requested if the field's offset is known; without it the flag goes down and the values are
  // deciphered directly.
  if (FCache->FChiffreur != &c) {
    FCache->FEntrees.clear();
    FCache->FChiffreur = &c;
    FCache->FAReconstruire = FCache->FOffset >= 0;
  }
  if (FCache->FAReconstruire) {
    // Lowered before the fill, so that later comparisons go straight to the lookups.
    FCache->FAReconstruire = false;
    if (FCache->FHook != nullptr) {
      FCache->FHook->Reveiller(this);
    } else if (FCache->FOffset >= 0) {
      // Without a hook the comparer fills its own cache alone, reading its field in each article
      // of the table.
      for (uint32_t numero : FXi->Numeros()) {
        Retenir(static_cast<const uint8_t*>(FXi->ContenuSansControle(numero)) + FCache->FOffset);
      }
    }
  }
  // Gives the clear text of one side. A search key, or the value of an article still being added,
  // may have no entry and is deciphered on the spot; a mask that cannot be undone leads to the
  // same fallback. A value the cipher refuses therefore raises here, not in Retenir.
  const auto texte = [&](const TOctetsCompacts& AOctets) {
    if (AOctets.empty()) return String();
    const auto it = FCache->FEntrees.find(AOctets);
    if (it == FCache->FEntrees.end()) return detail::DechiffrerTexte(AOctets, c);
    String clair;
    if (!TryDesoffusquerChaine(it->second.FTexteMasque, clair)) return detail::DechiffrerTexte(AOctets, c);
    return clair;
  };
  // Both texts are passed as functions, which leaves it to the helper to obtain them.
  return detail::ComparerClairsSansCasse([&] { return texte(A); }, [&] { return texte(B); });
}

// --- TXiClientServeur_ ---

TXiClientServeur_::TXiClientServeur_(const TClasseArticleXi* AClasseArticle) : TCustomXi(AClasseArticle) {
  // The field counts as the Ident if it is a uint32_t, the type IdentDeContenu reads through a raw
  // pointer. With another type the offset stays at -1 and the Ident accessors give 0.
  if (TInfoChamp* champ = GetInfosChamps().GetInfoChamp(u"Ident");
      champ != nullptr && champ->GetTypeInfo() == TypeInfo<uint32_t>()) {
    FOffsetIdent = champ->GetOffset();
    FInfoChampIdent = champ;
  }
  // NouvelIdent increments before returning, so the first Ident handed out is 1 and 0 remains free
  // to mean none.
  FDernierIdent = 0;
  // Before the typed layer declares its indexes, which take the field comparers as they are.
  InstallerComparateursChiffres();
}

TXiClientServeur_::~TXiClientServeur_() = default;

void TXiClientServeur_::AfterConstruction() {
  TCustomXi::AfterConstruction();
  // These virtual calls cannot be made in the constructor, where C++ would not reach the derived
  // overrides. Any other mode leaves the table without an Ident index, and the lookups then return
  // 0.
  switch (ModeIndexIdent()) {
    case modeUnique: FIndexIdent = CreerIndexIdent(true); break;
    case modeNonUnique: FIndexIdent = CreerIndexIdent(false); break;
    default: FIndexIdent = nullptr; break;
  }
}

void TXiClientServeur_::InstallerComparateursChiffres() {
  std::vector<std::pair<TComparateurChaineChiffreeXi*, int32_t>> champs;
  for (TInfoChamp* champ : GetInfosChamps().GetListeChamps()) {
    // An ordinary enciphered field that already has a comparer keeps it; a sensitive one has its
    // comparer replaced in all cases.
    const bool normal = champ->GetTypeInfo() == TypeInfo<TypeChaineChiffree>() && !champ->GetComparateur();
    const bool sensible = champ->GetTypeInfo() == TypeInfo<TypeChaineChiffreeSensible>();
    if (!normal && !sensible) continue;
    Ref<TComparateurChaineChiffreeXi> comparateur =
        Creer<TComparateurChaineChiffreeXi>(this, sensible ? SD_Sensible : SD_Normale);
    comparateur->DefinirOffset(champ->GetOffset());
    champs.emplace_back(comparateur.get(), champ->GetOffset());
    champ->SetComparateur(Ref<IComparateurNonType>(comparateur));
  }
  if (champs.empty()) return;
  // The pointers are copied first because champs is moved into the hook, while the hook must exist
  // before it can be given to the comparers.
  std::vector<TComparateurChaineChiffreeXi*> comparateurs;
  for (const auto& [comparateur, offset] : champs) comparateurs.push_back(comparateur);
  THookXi* hook = AjouterHook(std::make_unique<THookCacheChaineChiffree>(this, std::move(champs)));
  for (TComparateurChaineChiffreeXi* comparateur : comparateurs) comparateur->DefinirHook(hook);
}

// Brings the Ident counter back with the rest. If the state was saved at 10 and two Idents were
// taken since, the counter returns from 12 to 10 and the next one is 11. A state of another type
// leaves the counter alone.
void TXiClientServeur_::RecopierEtat(const TEtatTransactionXi& AEtat) {
  TCustomXi::RecopierEtat(AEtat);
  if (const auto* etat = dynamic_cast<const TEtatTransactionXiClientServeur*>(&AEtat))
    FDernierIdent = etat->FDernierIdent;
}

std::unique_ptr<TEtatTransactionXi> TXiClientServeur_::SauverEtat() const {
  auto etat = std::make_unique<TEtatTransactionXiClientServeur>();
  // Fills the inherited part of the state; the Ident counter is added separately because TCustomXi
  // does not know it.
  RemplirEtat(*etat);
  etat->FDernierIdent = FDernierIdent;
  return etat;
}

bool TXiClientServeur_::ModifierArticle(uint32_t ANumero, const void* ANouveauContenu) {
  return ModifierLocalement(ANumero, ANouveauContenu, false);
}

bool TXiClientServeur_::VerifierValeursChamps(const void* AContenu, const std::vector<TInfoChamp*>& AChamps,
                                              int32_t ALimite) {
  // 0 stands for every field here as well.
  if (!TCustomXi::VerifierValeursChamps(AContenu, AChamps, ALimite <= 0 ? -1 : ALimite)) return false;
  // Number of leading fields to check. With 5 fields, a limit of 2 keeps the first two, while 0, a
  // negative value or 9 keeps all 5, so the end iterator below never passes the end of the list.
  const std::size_t limite = ALimite <= 0 || static_cast<std::size_t>(ALimite) > AChamps.size()
                                 ? AChamps.size()
                                 : static_cast<std::size_t>(ALimite);
  const auto debut = AChamps.begin();
  const auto fin = AChamps.begin() + static_cast<std::ptrdiff_t>(limite);
  for (const auto& reference : FReferencements) {
    // A reference on a field outside the checked part does not count, even if its value is
    // invalid.
    if (std::find(debut, fin, reference->GetChamp()) == fin) continue;
    if (reference->EstValide(AContenu, true)) continue;
    if (OptionsLibrairies().xi.autoriseZeroDansMasqueRecherche && reference->NumeroReference(AContenu) == 0) continue;
    auto* impl = dynamic_cast<TImplReferencement*>(reference.get());
    // The cast gives null for a reference not derived from TImplReferencement, which then gets no
    // such tolerance.
    if (OptionsLibrairies().xi.autoriseErreurGenreDansMasqueRecherche && impl != nullptr && impl->FErreurGenre)
      continue;
    return false;
  }
  return true;
}

void TXiClientServeur_::ReinitialiserReferencements() {
  for (const auto& reference : FReferencements) reference->LibererValeursInterdites();
}

// Both the index and the offset are required: a table that has the field but declares no index
// answers 0. AContenu must have this table's record layout.
uint32_t TXiClientServeur_::IdentDeContenu(const void* AContenu) const {
  if (FIndexIdent == nullptr || FOffsetIdent < 0) return 0;
  return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(AContenu) + FOffsetIdent);
}

void TXiClientServeur_::SetIdentDeContenu(void* AContenu, uint32_t AIdent) const {
  if (FIndexIdent == nullptr || FOffsetIdent < 0) return;
  *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(AContenu) + FOffsetIdent) = AIdent;
}

uint32_t TXiClientServeur_::IdentDeNumero(uint32_t ANumero) {
  const void* contenu = ContenuOuNil(ANumero);
  return contenu == nullptr ? 0 : IdentDeContenu(contenu);
}

uint32_t TXiClientServeur_::IdentDeNumeroOuErreur(uint32_t ANumero) {
  if (ANumero == 0) return 0;
  const uint32_t ident = IdentDeNumero(ANumero);
  // An article that exists but whose Ident is 0 raises too, since IdentDeNumero gives the same 0
  // for both cases.
  if (ident == 0) throw EExceptionArticleInexistant(this, ANumero);
  return ident;
}

uint32_t TXiClientServeur_::NumeroDIdent(uint32_t AIdent) {
  if (FIndexIdent == nullptr || FOffsetIdent < 0) return 0;
  // A temporary article serves as the search key, with just its Ident set by this method. It must
  // be given back on both paths, with the same flag as when taken, hence the catch that rethrows.
  void* recherche = PrendreArticleTemporaire(true);
  uint32_t numero = 0;
  try {
    SetIdentDeContenu(recherche, AIdent);
    numero = FIndexIdent->ChercherArticle(recherche, 0);
  } catch (...) {
    RendreArticleTemporaire(recherche, true);
    throw;
  }
  RendreArticleTemporaire(recherche, true);
  return numero;
}

uint32_t TXiClientServeur_::NumeroDIdentOuErreur(uint32_t AIdent) {
  if (AIdent == 0) return 0;
  const uint32_t numero = NumeroDIdent(AIdent);
  // The exception receives the Ident that was sought, not an article number.
  if (numero == 0) throw EExceptionArticleInexistant(this, AIdent);
  return numero;
}

TNumerosArticles TXiClientServeur_::NumerosParIdent() {
  return FIndexIdent == nullptr ? TNumerosArticles{} : FIndexIdent->Numeros();
}

// --- Changes ---

void TXiClientServeur_::VerifierModification(uint32_t ANumero, const void* ANouveauContenu) {
  const void* courant = ContenuOuNil(ANumero);
  if (courant == nullptr) throw EExceptionArticleInexistant(this, ANumero);
  // The invalid references are gathered before raising, so the exception carries them all and not
  // just the first.
  std::vector<TReferencement*> invalides;
  for (const auto& reference : FReferencements) {
    // A reference whose value does not change is not validated again, so an article holding an
    // outdated reference can still be changed in its other fields.
    if (!reference->MemeValeur(ANouveauContenu, courant) && !reference->EstValide(ANouveauContenu, false)) {
      invalides.push_back(reference.get());
    }
  }
  if (!invalides.empty()) throw EExceptionReferencementInvalide(std::move(invalides));
  if (IdentDeNumero(ANumero) != IdentDeContenu(ANouveauContenu)) throw EExceptionModificationIdent();
}

uint32_t TXiClientServeur_::CreerArticleCS(void* AArticle) {
  if (FDelegueModifications) return FDelegueModifications->Creer(AArticle);
  const uint32_t numero = AjouterArticle(AArticle);
  if (numero == 0) throw EExceptionCreationImpossible(this);
  return numero;
}

void TXiClientServeur_::ModifierArticleCS(uint32_t ANumero, const void* ANouveauContenu) {
  // Checked before the choice of path, so the delegate too receives content that passed, and the
  // caller gets a precise exception instead of a plain refusal.
  VerifierModification(ANumero, ANouveauContenu);
  if (FDelegueModifications) {
    FDelegueModifications->Modifier(ANumero, ANouveauContenu);
  } else if (!ModifierLocalement(ANumero, ANouveauContenu, true)) {
    throw EExceptionModificationImpossible();
  }
}

bool TXiClientServeur_::ModificationValide(uint32_t ANumero, const void* ANouveauContenu, bool AValider) {
  const void* courant = ContenuOuNil(ANumero);
  // The base operation reports the missing article.
  if (courant == nullptr) return true;
  for (const auto& reference : FReferencements) {
    if (reference->MemeValeur(courant, ANouveauContenu)) continue;
    // Without AValider a changed reference is refused at once, whatever its new value; with it,
    // the new value must be valid.
    if (!AValider || !reference->EstValide(ANouveauContenu, false)) return false;
  }
  return IdentDeContenu(courant) == IdentDeContenu(ANouveauContenu);
}

bool TXiClientServeur_::ModifierLocalement(uint32_t ANumero, const void* ANouveauContenu, bool AValider) {
  if (!ModificationValide(ANumero, ANouveauContenu, AValider)) return false;
  // The qualified call is essential: the virtual ModifierArticle of this class comes back to this
  // method and would recurse without end.
  return TCustomXi::ModifierArticle(ANumero, ANouveauContenu);
}

bool TXiClientServeur_::SupprimerArticlesCS(const TNumerosArticles& ANumeros) {
  VerifierSuppression(ANumeros);
  if (FDelegueModifications) {
    FDelegueModifications->Supprimer(ANumeros);
    return true;
  }
  return TCustomXi::SupprimerArticles(ANumeros);
}

void TXiClientServeur_::VerifierSuppression(const TNumerosArticles& ANumeros) {
  if (ANumeros.size() == 1) {
    // Number 0 designates no article and passes without a search.
    if (ANumeros[0] != 0 && EstReference(ANumeros[0])) {
      throw EExceptionReferencementArticleSurSuppression(this, ANumeros[0], FReferencant);
    }
    return;
  }
  std::unordered_set<uint32_t> supprimes;
  const bool autoReference =
      std::any_of(FReferencant.begin(), FReferencant.end(), [](TReferencement* AR) { return AR->EstAutoReference(); });
  // The set stays empty unless the table references itself, the one case where a referencing
  // article may disappear in the same deletion.
  if (autoReference) supprimes.insert(ANumeros.begin(), ANumeros.end());
  for (TReferencement* reference : FReferencant) {
    // Numbers are local to a table, so the set cannot excuse an article of another one. When
    // deleting 3 and 5, a reference to 3 held by article 5 of this table is accepted; held by
    // article 8 here, or by article 5 elsewhere, it refuses the whole deletion.
    const bool autreTable = reference->GetOwner() != this;
    for (uint32_t numero : ANumeros) {
      for (uint32_t referencant : reference->ListeNumerosReferencant(this, numero, true)) {
        if (autreTable || !supprimes.contains(referencant)) {
          throw EExceptionReferencementArticleSurSuppression(this, numero, FReferencant);
        }
      }
    }
  }
}

// --- References ---

void TXiClientServeur_::DeclarerReferencement(StringView ANomChamp, TXiClientServeur_* ATableDest, bool ANullAutorise) {
  for (TInfoChamp* champ : GetInfosChamps().GetChamps(ANomChamp)) {
    AjouterReferencement(std::make_unique<TReferencementSimple>(champ, this, ATableDest, ANullAutorise));
  }
}

void TXiClientServeur_::DeclarerReferencementParGenre(PTypeInfo ATypeGenre, bool AParIdent, StringView ANomChamp,
                                                      StringView ANomChampGenre, bool ANullAutorise) {
  TInfoChamp* champGenre = GetInfosChamps().GetInfoChamp(ANomChampGenre);
  // Raised before the loop, so an unknown kind field leaves no reference half declared.
  if (champGenre == nullptr) throw Exception(String(RS_ReferenceChampInvalide) + String(ANomChampGenre));
  for (TInfoChamp* champ : GetInfosChamps().GetChamps(ANomChamp)) {
    AjouterReferencement(
        std::make_unique<TReferencementParGenre>(champ, this, ATypeGenre, champGenre, ANullAutorise, AParIdent));
  }
}

void TXiClientServeur_::AjouterReferencement(std::unique_ptr<TReferencement> AReferencement) {
  // The table takes ownership before registration. The object sits behind a unique_ptr, so raw
  // pointers to it stay valid when the vector grows.
  FReferencements.push_back(std::move(AReferencement));
  FReferencements.back()->Enregistrer();
}

TReferencement* TXiClientServeur_::ReferencementDeChamp(TInfoChamp* AChamp) const {
  for (const auto& reference : FReferencements) {
    if (reference->GetChamp() == AChamp) return reference.get();
  }
  return nullptr;
}

void TXiClientServeur_::DefinirGenresAutorises(StringView ANomChamp, const std::vector<int32_t>& AGenres) {
  TInfoChamp* champ = GetInfosChamps().GetInfoChamp(ANomChamp);
  if (champ == nullptr) throw Exception(String(RS_ReferenceChampInvalide) + String(ANomChamp));
  // The cast of a null pointer gives null, so the single test below covers both a field without a
  // reference and one whose reference is not by kind.
  auto* reference = dynamic_cast<TReferencementParGenre*>(ReferencementDeChamp(champ));
  if (reference == nullptr) throw Exception(String(RS_ReferencementNonDeclare) + String(ANomChamp));
  reference->DefinirGenresAutorises(AGenres);
}

// A reference is listed once even if it registers again; a duplicate would make
// NombreReferencements count its articles twice.
void TXiClientServeur_::AjouterReferencant(TReferencement* AReferencement) {
  if (std::find(FReferencant.begin(), FReferencant.end(), AReferencement) == FReferencant.end()) {
    FReferencant.push_back(AReferencement);
  }
}

void TXiClientServeur_::RetirerReferencant(TReferencement* AReferencement) { std::erase(FReferencant, AReferencement); }

bool TXiClientServeur_::EstReference(uint32_t ANumero) {
  return std::any_of(FReferencant.begin(), FReferencant.end(),
                     [&](TReferencement* AR) { return !AR->ListeNumerosReferencant(this, ANumero, true).empty(); });
}

// Adds up the lists of all the references pointing here, so an article that reaches ANumero
// through two declared references counts in both.
int32_t TXiClientServeur_::NombreReferencements(uint32_t ANumero) {
  std::size_t total = 0;
  for (TReferencement* r : FReferencant) total += r->ListeNumerosReferencant(this, ANumero, true).size();
  return static_cast<int32_t>(total);
}

TIndexComparaison_* TXiClientServeur_::ChercherOuCreerIndex(const std::vector<TInfoChamp*>& AChamps) {
  const std::size_t nombre = AChamps.size();
  TIndexComparaison_* nonUnique = nullptr;
  for (const auto& hook : GetHooks()) {
    auto* index = dynamic_cast<TIndexComparaison_*>(hook.get());
    if (index == nullptr || !index->EstDeclare()) continue;
    const std::vector<TInfoChamp*>& cle = index->GetChampsCle();
    // The size test must come first, as it keeps the iterator within the key. For the fields b and
    // a, an index on a, b, c fits because its first two fields are those, while one on a, c, b
    // does not.
    if (cle.size() < nombre || !std::is_permutation(cle.begin(), cle.begin() + static_cast<std::ptrdiff_t>(nombre),
                                                    AChamps.begin(), AChamps.end())) {
      continue;
    }
    // A unique index ends the search at once; the first non-unique one is set aside in case no
    // unique one follows.
    if (index->EstUnique()) return index;
    if (nonUnique == nullptr) nonUnique = index;
  }
  if (nonUnique != nullptr) return nonUnique;
  return TIndexComparaison_::Installer<TIndexComparaisonInterne_>(
      this, TComparateurChamps::CreerDepuisInfosChamps(AChamps), TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique),
      std::unique_ptr<TObject>());
}

// --- Enciphered strings ---

IFournisseurChiffreurs& TXiClientServeur_::Fournisseur() const {
  // The shared guard of the three methods below: without a provider they raise before any text is
  // enciphered or deciphered.
  if (!FFournisseurChiffreurs) throw Exception(String(RS_AppelHorsDePropos));
  return *FFournisseurChiffreurs;
}

TypeChaineChiffree TXiClientServeur_::ChiffrerChaine(StringView ATexte) {
  TypeChaineChiffree valeur;
  valeur.ChiffrerAvecFournisseur(ATexte, Fournisseur());
  return valeur;
}

TypeChaineChiffreeSensible TXiClientServeur_::ChiffrerChaineSensible(StringView ATexte) {
  TypeChaineChiffreeSensible valeur;
  valeur.ChiffrerAvecFournisseur(ATexte, Fournisseur());
  return valeur;
}

String TXiClientServeur_::DechiffrerChaineSensible(const TypeChaineChiffreeSensible& AValeur) {
  return AValeur.DechiffrerAvecFournisseur(Fournisseur());
}

}  // namespace orv
