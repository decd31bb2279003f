/*
 * Stores a table's articles in a list of slots, where the article numbered n sits at position n -
 * base - 1, and reuses the numbers freed by deletions. Each add, change or delete first asks the
 * hooks, which may refuse, then opens the waiting transaction level, alters the data and finally
 * notifies the hooks. Transactions nest: InitTrans only counts an opening, and the first change
 * after it creates a level holding a snapshot, backups, and the created and deleted articles.
 * Marks on the articles tell which level created or saved them; Commit merges a level into the
 * enclosing one, Rollback restores what it recorded.
 */
#include "database/tables/CustomXi.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#include "database/tables/Chaines_Xi.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "database/tables/IndexCreation.h"
#include "foundation/containers/MergeSort.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/InfosChamps.h"
#include "platform/rtl/Aleatoire.h"

namespace orv {

namespace {

// The debug numbering: each table built gets the next range of 1000 numbers. Touched only by
// table construction, from the thread that owns the tables.
uint32_t gCompteurDecalage = 0;

// With the fixed shift the first table gets base 11000, since the step is added before the value
// is returned, and its first article is 11001.
constexpr uint32_t cDebutDecalage = 10000;
constexpr uint32_t cPasDecalage = 1000;
// Once the counter has reached one of these two top bits, the next table starts the numbering
// again from cDebutDecalage.
constexpr uint32_t cBitsHautsDecalage = 0xC0000000u;
constexpr int32_t cPremierBlocArticles = 10;
constexpr int32_t cPremierBlocBackups = 5;
constexpr int32_t cPremierBlocTampons = 1;

// 0..98, for the random shift of the debug numbering (a diagnosis aid: nothing depends on it being
// unpredictable).
uint32_t DecalageAleatoire() {
  uint8_t octet = 0;
  OctetsAleatoires(&octet, 1);
  // The remainder keeps the shift between 0 and 98 steps, so the first base lies between 11000 and
  // 109000.
  return octet % 99u;
}

// ModifierChamp keeps which hooks read a field in one word.
constexpr std::size_t cLargeurMasqueHooks = 64;

// Fields written in place by their bytes: no text, array or record that owns memory.
bool ChampSimple(TTypeKind AGenre) {
  // Only these kinds may be overwritten by a raw byte copy; the others are refused by
  // TEcritureChamp, because copying the bytes of a managed value would bypass its reference
  // counting.
  switch (AGenre) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkFloat:
    case tkSet:
    case tkWChar:
    case tkInt64: return true;
    default: return false;
  }
}

}  // namespace

// The old pointer goes to the journal before the slot is overwritten, since a rollback of the list
// needs it to put the article back. Without a journal the slot is simply replaced.
void TListeArticlesXi::Affecter(int32_t AIndex, TArticleXi_* AArticle) {
  if (TJournalRollbackCollection* journal = Journal()) journal->AddOp<void*>(opSet, AIndex, (*this)[AIndex]);
  ItemsModifiables()[AIndex] = AArticle;
}

// Starts on the base itself, one before the first possible number, because MoveNext advances
// before it tests.
TypeIterateurNumerosXi::TypeIterateurNumerosXi(const TCustomXi* AXi)
    : FXi(AXi), FCourant(AXi == nullptr ? 0 : AXi->GetNumeroBase()) {}

// Skips the numbers without an article. The extent is read again at each step, so an article
// appended during the walk is still reached; a null table gives an empty walk.
bool TypeIterateurNumerosXi::MoveNext() {
  if (FXi == nullptr) return false;
  const uint32_t base = FXi->GetNumeroBase();
  while (FCourant - base < static_cast<uint32_t>(FXi->Etendue())) {
    ++FCourant;
    if (FXi->ArticleExiste(FCourant)) return true;
  }
  return false;
}

// A counter of 0 means that no base has been given since the start or the last reset. Two tables
// built in a row get bases 1000 apart, so their numbers overlap once the first one holds more than
// 1000.
uint32_t TCustomXi::NumeroBaseSuivant() {
  const TypeOptionDecalage option = OptionsLibrairies().xi.decalagenumeros;
  if (gCompteurDecalage == 0 || (gCompteurDecalage & cBitsHautsDecalage) != 0) {
    gCompteurDecalage = cDebutDecalage;
    if (option == cDecalageAleatoire) gCompteurDecalage += cPasDecalage * DecalageAleatoire();
  }
  gCompteurDecalage += cPasDecalage;
  return gCompteurDecalage;
}

// The next table built with a shift starts over from the beginning of the range.
void TCustomXi::ReinitialiserDecalageNumeros() { gCompteurDecalage = 0; }

// The description of the record must be filled first: the allocators and the default article take
// their sizes and offsets from it.
TCustomXi::TCustomXi(const TClasseArticleXi* AClasseArticle)
    : TObjetInterfacable(false), FClasseArticle(AClasseArticle) {
  if (OptionsLibrairies().xi.decalagenumeros != cDecalageAucun) FNumeroBase = NumeroBaseSuivant();
  FClasseArticle->DecrireArticle(FDescripteur);
  FAllocateurArticles = std::make_unique<TAllocateurArticlesXi>(FDescripteur, cPremierBlocArticles);
  FAllocateurBackups = std::make_unique<TAllocateurBackups>(FDescripteur, cPremierBlocBackups);
  FAllocateurBufferTmp =
      std::make_unique<TAllocateurBufferTmp>(static_cast<int32_t>(FDescripteur.TailleContenu), cPremierBlocTampons);
  // The default article: never in the list, never changed.
  const std::size_t taille = FDescripteur.OffsetContenu + FDescripteur.TailleContenu;
  // The article header and the content share one raw block, so the content has to be built by hand
  // here and finalised by hand in the destructor.
  FMemoireArticleDefaut = std::make_unique<std::byte[]>(taille);
  FArticleDefaut = reinterpret_cast<TArticleXi_*>(FMemoireArticleDefaut.get());
  FArticleDefaut->FMarqueTransaction = 0;
  FArticleDefaut->FNumero = 0;
  FDescripteur.Construire(ContenuArticle(FArticleDefaut, FDescripteur));
  FIndexCreation = std::make_unique<TIndexCreation_>(this);
}

TCustomXi::~TCustomXi() {
  // Every materialised level goes back: deleted articles return to their slots and everything
  // then goes back to the allocators with the table.
  FOuverturesEnAttente = 0;
  while (FTransaction != nullptr) RollbackNiveau();
  // The index creation object refers to this table and the hooks may do so too, so both go while
  // the articles are still allocated. The hooks leave in the reverse order of their addition.
  FIndexCreation.reset();
  while (!FHooks.empty()) FHooks.pop_back();
  FAllocateurArticles->Clear();
  FAllocateurBackups->Clear();
  // This record belongs to none of the allocators, and freeing its byte array would not release
  // the managed fields it holds.
  FDescripteur.Finaliser(ContenuArticle(FArticleDefaut, FDescripteur));
}

// Takes only the plain values. The slot list and the free numbers keep journals of their own, and
// the hooks' states are added by MaterialiserTransaction. A field added here must be restored in
// RecopierEtat as well.
void TCustomXi::RemplirEtat(TEtatTransactionXi& AEtat) const {
  AEtat.FTransaction = FTransaction;
  AEtat.FOuverturesEnAttente = FOuverturesEnAttente;
  AEtat.FNombreArticles = FNombreArticles;
  AEtat.FNumeroBase = FNumeroBase;
}

std::unique_ptr<TEtatTransactionXi> TCustomXi::SauverEtat() const {
  auto etat = std::make_unique<TEtatTransactionXi>();
  RemplirEtat(*etat);
  return etat;
}

// Also brings back the count of waiting openings, so those that had shared the cancelled level
// wait again for a first change.
void TCustomXi::RecopierEtat(const TEtatTransactionXi& AEtat) {
  FTransaction = AEtat.FTransaction;
  FOuverturesEnAttente = AEtat.FOuverturesEnAttente;
  FNombreArticles = AEtat.FNombreArticles;
  FNumeroBase = AEtat.FNumeroBase;
}

// Costs nothing until a change is made: a transaction that only reads never takes a snapshot.
void TCustomXi::InitTrans() { ++FOuverturesEnAttente; }

// Openings made before a change and that change share one level: the count of the earlier
// openings stays in the snapshot, and each of them closes into the same level.
void TCustomXi::MaterialiserTransaction() {
  // One opening becomes the level itself and the others go into the snapshot. After three
  // InitTrans and a change, the count drops from 3 to 2, the snapshot keeps 2 and the table's own
  // count ends at 0; two Commit calls then use up the 2 and the third closes the level.
  --FOuverturesEnAttente;
  std::unique_ptr<TEtatTransactionXi> instantane = SauverEtat();
  // Levels are numbered 4, 8, 12 and so on, which leaves room for the marks: code + 1 for an
  // article created in the level, code + 2 for one already saved in it. At the second level these
  // are 9 and 10.
  const int32_t code = FTransaction == nullptr ? 4 : FTransaction->FCode + 4;
  // Each step below is undone if a later one fails, so that a failed change leaves no level.
  std::size_t hooksOuverts = 0;
  bool libresOuverts = false;
  bool listeOuverte = false;
  try {
    // Reserving first means that adding a state to the list cannot fail after its hook has opened
    // its level, which would leave that hook open but uncounted.
    instantane->FEtatsHooks.reserve(FHooks.size());
    for (const auto& hook : FHooks) {
      instantane->FEtatsHooks.push_back(hook->InitTrans());
      ++hooksOuverts;
    }
    FNumerosLibres.InitTrans();
    libresOuverts = true;
    FListeArticles.InitTrans();
    listeOuverte = true;
    FTransaction = new TInfosTransaction(std::move(instantane), code);
  } catch (...) {
    // Undoes in the reverse order of the openings, and only what was really opened.
    if (listeOuverte) FListeArticles.Rollback();
    if (libresOuverts) FNumerosLibres.Rollback();
    while (hooksOuverts > 0) {
      --hooksOuverts;
      std::unique_ptr<TObject> etat = std::move(instantane->FEtatsHooks[hooksOuverts]);
      FHooks[hooksOuverts]->Rollback(etat.get());
    }
    // The opening is still owed a Commit or a Rollback by the caller, so it goes back among the
    // waiting ones.
    ++FOuverturesEnAttente;
    throw;
  }
  FOuverturesEnAttente = 0;
}

// Saves an article at most once per level, so the backup holds its content as it was when the
// level began. An article created in the level needs none, as a rollback releases it whole.
void TCustomXi::SauvegarderAvantModification(TArticleXi_* AArticle) {
  if (FTransaction == nullptr) return;
  const int32_t code = FTransaction->FCode;
  if (AArticle->FMarqueTransaction == code + 1 || AArticle->FMarqueTransaction == code + 2) return;
  TArticleXi_* backup = FAllocateurBackups->AllouerArticle();
  try {
    FDescripteur.Copier(ContenuArticle(AArticle, FDescripteur), ContenuArticle(backup, FDescripteur));
    // The backup is either in the level's list or given back: no failure leaves it without an
    // owner.
    FTransaction->FBackups.push_back(backup);
  } catch (...) {
    FAllocateurBackups->LibererArticle(backup);
    throw;
  }
  backup->FNumero = AArticle->FNumero;
  // The earlier mark travels with the backup so that closing the level can restore it. An article
  // created at level 4 has mark 5; when level 8 changes it, the backup keeps 5 and the article
  // takes 10.
  backup->FMarqueTransaction = AArticle->FMarqueTransaction;
  FAllocateurBackups->SetArticleSauve(backup, AArticle);
  AArticle->FMarqueTransaction = code + 2;
}

// Decides when a deleted article's memory may go. With no level it goes at once; an older article
// must wait in the level's list, because a rollback puts the same pointer back in its slot.
void TCustomXi::LibererArticleDansNiveau(TArticleXi_* AArticle, TInfosTransaction* ANiveau) {
  if (ANiveau == nullptr) {
    FAllocateurArticles->LibererArticle(AArticle);
    return;
  }
  if (AArticle->FMarqueTransaction == ANiveau->FCode + 1) {
    // Created in this level: nothing refers to it any more (newest first, where it usually is).
    auto& crees = ANiveau->FCrees;
    // The article has to leave the list of creations before its release, or a later rollback of
    // the level would release it a second time.
    for (auto i = crees.size(); i > 0; --i) {
      if (crees[i - 1] == AArticle) {
        crees.erase(crees.begin() + static_cast<std::ptrdiff_t>(i - 1));
        break;
      }
    }
    FAllocateurArticles->LibererArticle(AArticle);
    return;
  }
  ANiveau->FSupprimes.push_back(AArticle);
}

// An opening is closed at the cheapest place that still counts it: the waiting ones first, then
// those sharing the current level, and only the last one merges the level.
void TCustomXi::Commit() {
  if (FOuverturesEnAttente > 0) {
    --FOuverturesEnAttente;
    return;
  }
  if (FTransaction == nullptr) LeverAucuneTransactionOuverte();
  TEtatTransactionXi& instantane = FTransaction->Instantane();
  if (instantane.FOuverturesEnAttente > 0) {
    --instantane.FOuverturesEnAttente;
    return;
  }
  CommitNiveau();
}

// Merges the level into the enclosing one, or makes its changes final when there is none. The
// backups are handled before the deletions, because LibererArticleDansNiveau relies on the marks
// they restore.
void TCustomXi::CommitNiveau() {
  std::unique_ptr<TInfosTransaction> niveau(FTransaction);
  TInfosTransaction* englobant = niveau->Instantane().FTransaction;
  const int32_t codeEnglobant = englobant == nullptr ? 0 : englobant->FCode;
  // The room the enclosing level's lists need, taken first: nothing below may fail half-way.
  if (englobant != nullptr) {
    englobant->FBackups.reserve(englobant->FBackups.size() + niveau->FBackups.size());
    englobant->FSupprimes.reserve(englobant->FSupprimes.size() + niveau->FSupprimes.size());
    englobant->FCrees.reserve(englobant->FCrees.size() + niveau->FCrees.size());
  }
  for (TArticleXi_* backup : niveau->FBackups) {
    TArticleXi_* article = FAllocateurBackups->ArticleSauve(backup);
    article->FMarqueTransaction = backup->FMarqueTransaction;
    // A backup is dropped when no level encloses this one, or when the enclosing level created the
    // article or saved it earlier. Otherwise that level had not touched the article, so the backup
    // also shows its state at that level's start and moves up. Under level 4, restored marks 5 and
    // 6 drop the backup; any other hands it on and the article becomes 6.
    if (englobant == nullptr || article->FMarqueTransaction == codeEnglobant + 1 ||
        article->FMarqueTransaction == codeEnglobant + 2) {
      FAllocateurBackups->LibererArticle(backup);
    } else {
      englobant->FBackups.push_back(backup);
      article->FMarqueTransaction = codeEnglobant + 2;
    }
  }
  niveau->FBackups.clear();
  // An article deleted here but created in the enclosing level is released now; an older one waits
  // in the enclosing level's list.
  for (TArticleXi_* article : niveau->FSupprimes) LibererArticleDansNiveau(article, englobant);
  niveau->FSupprimes.clear();
  for (TArticleXi_* article : niveau->FCrees) {
    if (englobant != nullptr) {
      // The creations now belong to the enclosing level, whose rollback must release them.
      article->FMarqueTransaction = codeEnglobant + 1;
      englobant->FCrees.push_back(article);
    } else {
      article->FMarqueTransaction = cMarqueCreationValidee;
    }
  }
  niveau->FCrees.clear();
  // The snapshot outlives its level because the hooks' saved states are still needed below.
  std::unique_ptr<TEtatTransactionXi> instantane = std::move(niveau->FInstantane);
  niveau.reset();
  // Only the link to the enclosing level comes from the snapshot; the count of articles and the
  // base stay as the committed changes left them.
  FTransaction = instantane->FTransaction;
  FNumerosLibres.Commit();
  FListeArticles.Commit();
  // The second bound leaves out the hooks added after the level was opened, for which the snapshot
  // holds no state.
  for (std::size_t i = 0; i < FHooks.size() && i < instantane->FEtatsHooks.size(); ++i) {
    FHooks[i]->Commit(instantane->FEtatsHooks[i].get());
    instantane->FEtatsHooks[i].reset();
  }
}

// A waiting opening has no change behind it, so cancelling it is a matter of counting. Otherwise
// the whole current level is undone, even when several openings share it.
void TCustomXi::Rollback() {
  if (FOuverturesEnAttente > 0) {
    --FOuverturesEnAttente;
    return;
  }
  if (FTransaction == nullptr) LeverAucuneTransactionOuverte();
  RollbackNiveau();
}

void TCustomXi::RollbackNiveau() {
  std::unique_ptr<TInfosTransaction> niveau(FTransaction);
  for (auto i = niveau->FBackups.size(); i > 0; --i) {
    TArticleXi_* backup = niveau->FBackups[i - 1];
    TArticleXi_* article = FAllocateurBackups->ArticleSauve(backup);
    // The content is copied back into the same article, so pointers to it held by the list or by
    // an enclosing level's backups stay valid.
    FDescripteur.Copier(ContenuArticle(backup, FDescripteur), ContenuArticle(article, FDescripteur));
    article->FMarqueTransaction = backup->FMarqueTransaction;
    FAllocateurBackups->LibererArticle(backup);
  }
  niveau->FBackups.clear();
  // Their slots still hold these pointers until the list's own rollback at the end, so nothing may
  // read those articles in between.
  for (TArticleXi_* article : niveau->FCrees) FAllocateurArticles->LibererArticle(article);
  niveau->FCrees.clear();
  // The deleted articles were never released: the list's journal puts them back in their slots.
  niveau->FSupprimes.clear();
  std::unique_ptr<TEtatTransactionXi> instantane = std::move(niveau->FInstantane);
  niveau.reset();
  // No level is current while the hooks go back; RecopierEtat sets the enclosing one again.
  FTransaction = nullptr;
  for (std::size_t i = 0; i < FHooks.size() && i < instantane->FEtatsHooks.size(); ++i) {
    // A hook must restore itself from its saved state alone: the list, the free numbers and the
    // count are still those of the cancelled level.
    FHooks[i]->Rollback(instantane->FEtatsHooks[i].get());
    instantane->FEtatsHooks[i].reset();
  }
  FNumerosLibres.Rollback();
  RecopierEtat(*instantane);
  FListeArticles.Rollback();
}

// The caller's pointer is cleared before the commit, so that even if it throws, cleanup code finds
// null and does not close the same opening twice.
void CommitEtOublierXi(TCustomXi*& AXi) {
  if (AXi == nullptr) return;
  TCustomXi* xi = AXi;
  AXi = nullptr;
  xi->Commit();
}

// Clears the pointer first for the same reason as CommitEtOublierXi; a null pointer means there is
// nothing to close.
void RollbackEtOublierXi(TCustomXi*& AXi) {
  if (AXi == nullptr) return;
  TCustomXi* xi = AXi;
  AXi = nullptr;
  xi->Rollback();
}

// With no free number the articles fill the places without a gap, so the next number follows the
// count: with base 11000 and 3 articles it is 11004. Free numbers are stored relative to the base,
// hence the addition.
uint32_t TCustomXi::ProchainNumero() const {
  if (FNumerosLibres.Count() == 0) return FNumeroBase + static_cast<uint32_t>(FNombreArticles) + 1;
  return FNumeroBase + FNumerosLibres[0];
}

uint32_t TCustomXi::AjouterArticle(const void* AContenu) { return Ajouter(AContenu, nullptr); }

// The same pointer serves for reading and for moving. The hooks see the record before it is moved,
// so a refusal leaves the caller's record intact.
uint32_t TCustomXi::AjouterArticleEnDeplacant(void* AContenu) { return Ajouter(AContenu, AContenu); }

// Returns the new number, or 0 when a hook refuses, with that hook kept in FHookRefusant.
uint32_t TCustomXi::Ajouter(const void* AContenu, void* AADeplacer) {
  FHookRefusant = nullptr;
  const uint32_t numero = ProchainNumero();
  for (const auto& hook : FHooks) {
    if (!hook->AccepteAjout(numero, AContenu)) {
      FHookRefusant = hook.get();
      FDerniereErreur = cErreurXiAjoutRefuse;
      return 0;
    }
  }
  // Comes after the hooks' answers, so a refused add does not create a level for nothing.
  MaterialiserTransactionEnAttente();
  // The copy may fail (memory): nothing of the table has changed yet.
  TArticleXi_* article = FAllocateurArticles->AllouerArticle();
  try {
    if (AADeplacer != nullptr)
      FDescripteur.Deplacer(AADeplacer, ContenuArticle(article, FDescripteur));
    else
      FDescripteur.Copier(AContenu, ContenuArticle(article, FDescripteur));
  } catch (...) {
    FAllocateurArticles->LibererArticle(article);
    throw;
  }
  article->FNumero = numero;
  if (FTransaction != nullptr) {
    try {
      // The level learns of the article before the list does; if this fails, the article can be
      // released without any slot naming it.
      FTransaction->FCrees.push_back(article);
    } catch (...) {
      FAllocateurArticles->LibererArticle(article);
      throw;
    }
    article->FMarqueTransaction = FTransaction->FCode + 1;
  }
  const int32_t position = static_cast<int32_t>(numero - FNumeroBase - 1);
  // The slot may exist already, either as a hole or as a place left at the end. After articles 1
  // to 3 lose number 3, the list keeps its third slot, and the next add, position 2 of 3, fills
  // it.
  if (position < FListeArticles.Count()) {
    FListeArticles.Affecter(position, article);
  } else {
    FListeArticles.Ajouter(article);
  }
  // ProchainNumero gave out the first free number, so that one is now in use.
  if (FNumerosLibres.Count() > 0) FNumerosLibres.Supprimer(0);
  ++FNombreArticles;
  for (const auto& hook : FHooks) hook->ApresAjout(numero);
  FDerniereErreur = cErreurXiAjoute;
  return numero;
}

// Replaces the whole content, so every hook is asked with the old and the new record side by side,
// then told after the copy. A refusal or an unknown number changes nothing and returns false.
bool TCustomXi::ModifierArticle(uint32_t ANumero, const void* ANouveauContenu) {
  FHookRefusant = nullptr;
  if (!ArticleExiste(ANumero)) {
    FDerniereErreur = cErreurXiModificationInexistant;
    return false;
  }
  TArticleXi_* article = FListeArticles.Article(static_cast<int32_t>(ANumero - FNumeroBase - 1));
  void* contenu = ContenuArticle(article, FDescripteur);
  for (const auto& hook : FHooks) {
    if (!hook->AccepteModification(ANumero, contenu, ANouveauContenu)) {
      FHookRefusant = hook.get();
      FDerniereErreur = cErreurXiModificationRefusee;
      return false;
    }
  }
  MaterialiserTransactionEnAttente();
  // Must precede the copy, which overwrites the only other trace of the old content.
  SauvegarderAvantModification(article);
  FDescripteur.Copier(ANouveauContenu, contenu);
  for (const auto& hook : FHooks) hook->ApresModification(ANumero);
  FDerniereErreur = cErreurXiAucune;
  return true;
}

// The writer checks the field when it is built, so an unsuitable field throws even when the number
// names no article.
bool TCustomXi::ModifierChamp(uint32_t ANumero, const TInfoChamp& AChamp, const void* AValeur) {
  return TEcritureChamp(*this, AChamp).Ecrire(ANumero, AValeur);
}

TCustomXi::TEcritureChamp::TEcritureChamp(TCustomXi& AXi, const TInfoChamp& AChamp)
    : FXi(AXi), FOffset(AChamp.GetOffset()), FTaille(AChamp.GetSize()) {
  // The signs are tested before the casts, and the sum of two non-negative 32-bit signed values
  // fits in an unsigned one, so the bound check cannot wrap round.
  if (!ChampSimple(AChamp.GetTypeKind()) || FOffset < 0 || FTaille <= 0 ||
      static_cast<uint32_t>(FOffset) + static_cast<uint32_t>(FTaille) > AXi.FDescripteur.TailleContenu) {
    throw Exception(String(RS_ChampCalculeInvalide) + AChamp.GetNomChamp());
  }
  // The readers are looked up once for the field; a writer kept for many articles does not search
  // for them again unless hooks are added.
  FLecteurs = AXi.HooksLecteurs(FOffset, FTaille);
  FNombreHooks = AXi.FHooks.size();
}

// Writes one field without copying the record, and calls only the hooks that read its bytes.
// AValeur must point to at least FTaille bytes of the field's type.
bool TCustomXi::TEcritureChamp::Ecrire(uint32_t ANumero, const void* AValeur) {
  TCustomXi& xi = FXi;
  xi.FHookRefusant = nullptr;
  if (!xi.ArticleExiste(ANumero)) {
    xi.FDerniereErreur = cErreurXiModificationInexistant;
    return false;
  }
  // Hooks are only ever added: a longer list may read the field.
  if (FNombreHooks != xi.FHooks.size()) {
    FLecteurs = xi.HooksLecteurs(FOffset, FTaille);
    FNombreHooks = xi.FHooks.size();
  }
  TArticleXi_* article = xi.FListeArticles.Article(static_cast<int32_t>(ANumero - xi.FNumeroBase - 1));
  auto* contenu = static_cast<std::byte*>(ContenuArticle(article, xi.FDescripteur));
  // The hooks called: those of the mask, then every one past its width.
  const uint64_t lecteurs = FLecteurs;
  // Asks one hook and, on a refusal, records which one it was before the caller stops.
  const auto accepte = [&](std::size_t AIndice) {
    THookXi& hook = *xi.FHooks[AIndice];
    if (hook.AccepteModificationChamp(ANumero, contenu, FOffset, FTaille, AValeur)) return true;
    xi.FHookRefusant = &hook;
    xi.FDerniereErreur = cErreurXiModificationRefusee;
    return false;
  };
  // Each turn takes the lowest bit set and then clears it: a mask of binary 1010 asks hook 1, then
  // hook 3.
  for (uint64_t reste = lecteurs; reste != 0; reste &= reste - 1)
    if (!accepte(static_cast<std::size_t>(std::countr_zero(reste)))) return false;
  // Hooks from index 64 on have no bit in the mask, so they are asked whatever the field.
  for (std::size_t i = cLargeurMasqueHooks; i < xi.FHooks.size(); ++i)
    if (!accepte(i)) return false;
  xi.MaterialiserTransactionEnAttente();
  if (xi.FTransaction != nullptr) xi.SauvegarderAvantModification(article);
  if (FTaille == 1) {
    contenu[FOffset] = *static_cast<const std::byte*>(AValeur);
  } else {
    // Copying by bytes makes no assumption about the alignment of the field or of the value.
    std::memcpy(contenu + FOffset, AValeur, static_cast<std::size_t>(FTaille));
  }
  // Uses the local copy of the mask, so the hooks notified are those that were asked, even if a
  // hook's call leads this writer to refresh its own mask.
  for (uint64_t reste = lecteurs; reste != 0; reste &= reste - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(reste));
    if (i < xi.FHooks.size()) xi.FHooks[i]->ApresModification(ANumero);
  }
  for (std::size_t i = cLargeurMasqueHooks; i < xi.FHooks.size(); ++i) xi.FHooks[i]->ApresModification(ANumero);
  xi.FDerniereErreur = cErreurXiAucune;
  return true;
}

// Answers are kept per offset and size, so LitOctets is asked once per field until a hook is
// added; a hook's answer must therefore stay the same. If hooks 0 and 2 read the field, the mask
// is 5.
uint64_t TCustomXi::HooksLecteurs(int32_t AOffset, int32_t ATaille) {
  for (const TypeLecteursChamp& lecteurs : FLecteursChamps)
    if (lecteurs.Offset == AOffset && lecteurs.Taille == ATaille) return lecteurs.Hooks;
  uint64_t hooks = 0;
  for (std::size_t i = 0; i < FHooks.size() && i < cLargeurMasqueHooks; ++i)
    if (FHooks[i]->LitOctets(AOffset, ATaille)) hooks |= uint64_t{1} << i;
  FLecteursChamps.push_back({AOffset, ATaille, hooks});
  return hooks;
}

// All or nothing: one missing number or one refusal, and no article is deleted. The last error
// tells the two cases apart.
bool TCustomXi::SupprimerArticles(const TNumerosArticles& ANumeros) {
  FDerniereErreur = cErreurXiAucune;
  FHookRefusant = nullptr;
  for (uint32_t numero : ANumeros) {
    if (!ArticleExiste(numero)) {
      FDerniereErreur = cErreurXiSuppressionInexistant;
      return false;
    }
  }
  // A number named twice is deleted once: the second deletion would release the article again.
  TNumerosArticles sansDoublons;
  const TNumerosArticles* numeros = &ANumeros;
  if (ANumeros.size() > 1) {
    // Sorting a copy finds repeats cheaply; the slower search below runs only when there is one.
    // It keeps the order of first appearance, so 5, 3, 5 becomes 5, 3.
    TNumerosArticles tries(ANumeros);
    std::sort(tries.begin(), tries.end());
    if (std::adjacent_find(tries.begin(), tries.end()) != tries.end()) {
      for (uint32_t numero : ANumeros) {
        if (std::find(sansDoublons.begin(), sansDoublons.end(), numero) == sansDoublons.end()) {
          sansDoublons.push_back(numero);
        }
      }
      numeros = &sansDoublons;
    }
  }
  for (const auto& hook : FHooks) {
    if (!hook->AccepteSuppression(*numeros)) {
      FHookRefusant = hook.get();
      FDerniereErreur = cErreurXiModificationRefusee;
      return false;
    }
  }
  MaterialiserTransactionEnAttente();
  // The last moment when the hooks can still read the articles about to go.
  for (const auto& hook : FHooks) hook->AvantSuppression(*numeros);
  const int32_t nombreAvant = FNombreArticles;
  for (uint32_t numero : *numeros) {
    const uint32_t dernier = NumeroDuRang(nombreAvant);
    if (numero < dernier) {
      // A number below the last one leaves a hole, kept relative to the base for ProchainNumero to
      // reuse.
      FNumerosLibres.Ajouter(numero - FNumeroBase);
    } else if (numero == dernier) {
      // The last article goes: the extent shrinks to the article before it.
      const uint32_t precedent = nombreAvant == 1 ? 0 : NumeroDuRang(nombreAvant - 1) - FNumeroBase;
      // The free numbers past the new end are no longer holes. With base 0 and articles 1, 2 and
      // 5, deleting 5 drops 4 and 3 from the list, and the next number is 3 again, from the count
      // of 2.
      while (FNumerosLibres.Count() > 0 && FNumerosLibres[FNumerosLibres.Count() - 1] > precedent) {
        FNumerosLibres.Supprimer(FNumerosLibres.Count() - 1);
      }
    }
    const int32_t position = static_cast<int32_t>(numero - FNumeroBase - 1);
    TArticleXi_* article = FListeArticles.Article(position);
    // The slot is emptied through the journal before the release, so a rollback finds the pointer
    // to put back.
    FListeArticles.Affecter(position, nullptr);
    LibererArticle(article);
  }
  // The numbers are distinct by now, so their count is exactly the number of articles removed.
  FNombreArticles -= static_cast<int32_t>(numeros->size());
  for (const auto& hook : FHooks) hook->ApresSuppression(*numeros);
  return true;
}

// Reuses one member list to avoid an allocation for each deletion. The flag covers a hook that
// deletes another article during the call: the outer deletion is still reading the shared list, so
// the inner one builds its own.
bool TCustomXi::SupprimerArticle(uint32_t ANumero) {
  if (FNumeroASupprimerPris) return SupprimerArticles(TNumerosArticles{ANumero});
  FNumeroASupprimer.assign(1, ANumero);
  FNumeroASupprimerPris = true;
  try {
    const bool supprime = SupprimerArticles(FNumeroASupprimer);
    FNumeroASupprimerPris = false;
    return supprime;
  } catch (...) {
    // Without this reset, every later deletion would take the path that allocates.
    FNumeroASupprimerPris = false;
    throw;
  }
}

void TCustomXi::ArticleVide(void*) {}

// A negative limit checks every field, 0 checks none and answers true, and a limit beyond the list
// is cut to its length. Null entries are skipped.
bool TCustomXi::VerifierValeursChamps(const void* AContenu, const std::vector<TInfoChamp*>& AChamps,
                                      int32_t ALimite) {
  const std::size_t nombre =
      ALimite < 0 ? AChamps.size() : std::min(AChamps.size(), static_cast<std::size_t>(ALimite));
  for (std::size_t i = 0; i < nombre; ++i) {
    if (AChamps[i] != nullptr && !AChamps[i]->CheckValue(AContenu)) return false;
  }
  return true;
}

bool TCustomXi::ModificationAutorisee(uint32_t) { return true; }
bool TCustomXi::SuppressionAutorisee(uint32_t) { return true; }
bool TCustomXi::CreationAutorisee() { return true; }

// Empties the table without asking any hook for its agreement: they are only told, while the
// articles are still there.
void TCustomXi::Vider() {
  MaterialiserTransactionEnAttente();
  for (const auto& hook : FHooks) hook->Vider();
  if (FTransaction == nullptr) {
    FAllocateurArticles->Clear();
  } else {
    // Inside a level the articles are released one by one: those of earlier levels wait for the
    // end of this one, those created in it go back at once.
    const int32_t code = FTransaction->FCode;
    const int32_t etendue = Etendue();
    // Taking the room first keeps the loop from failing with some articles handed over and others
    // not.
    FTransaction->FSupprimes.reserve(FTransaction->FSupprimes.size() + static_cast<std::size_t>(FNombreArticles));
    for (int32_t i = 0; i < etendue; ++i) {
      TArticleXi_* article = FListeArticles.Article(i);
      if (article == nullptr) continue;
      if (article->FMarqueTransaction == code + 1) {
        FAllocateurArticles->LibererArticle(article);
      } else {
        FTransaction->FSupprimes.push_back(article);
      }
    }
    // Every article created in the level and still listed was live: all went back.
    FTransaction->FCrees.clear();
  }
  FNumerosLibres.Vider();
  FListeArticles.Vider();
  FNombreArticles = 0;
}

TArticleXi_* TCustomXi::GetArticle(uint32_t ANumero, uint8_t AMode) const {
  // The lower bound is tested first because the subtraction is unsigned and would wrap for a
  // number under the base. A hole inside the extent gives a null slot and falls through to the
  // mode.
  if (ANumero > FNumeroBase && ANumero - FNumeroBase <= static_cast<uint32_t>(Etendue())) {
    TArticleXi_* article = FListeArticles.Article(static_cast<int32_t>(ANumero - FNumeroBase - 1));
    if (article != nullptr) return article;
  }
  switch (AMode) {
    case cModeArticleNil:
      return nullptr;
    case cModeArticleException:
      throw EExceptionArticleInexistant(const_cast<TCustomXi*>(this), ANumero);
    default:
      // Every missing number shares this one article, so a caller must not write through the
      // pointer.
      return FArticleDefaut;
  }
}

// Fills the caller's record in either case: for a missing number it receives the default content
// and the result is false.
bool TCustomXi::LireArticle(uint32_t ANumero, void* AContenu) const {
  TArticleXi_* article = GetArticle(ANumero, cModeArticleDefaut);
  FDescripteur.Copier(ContenuArticle(article, FDescripteur), AContenu);
  return article != FArticleDefaut && ANumero != 0;
}

TNumerosArticles TCustomXi::GetNumeros() const {
  TNumerosArticles numeros;
  const int32_t etendue = Etendue();
  // No free number: every place holds an article (ArticleExiste relies on it too).
  if (FNumerosLibres.Count() == 0) {
    numeros.resize(static_cast<std::size_t>(etendue));
    // With base 11000 and an extent of 3 this gives 11001, 11002 and 11003 without reading the
    // slots.
    std::iota(numeros.begin(), numeros.end(), FNumeroBase + 1);
    return numeros;
  }
  numeros.reserve(static_cast<std::size_t>(FNombreArticles));
  for (int32_t i = 0; i < etendue; ++i) {
    if (FListeArticles[i] != nullptr) numeros.push_back(FNumeroBase + static_cast<uint32_t>(i) + 1);
  }
  return numeros;
}

// Keeps the caller's order and any repeated number.
TNumerosArticles TCustomXi::FiltrerNumerosExistants(const TNumerosArticles& ANumeros) const {
  TNumerosArticles existants;
  for (uint32_t numero : ANumeros) {
    if (ArticleExiste(numero)) existants.push_back(numero);
  }
  return existants;
}

// Sorts pointers to the contents, so the comparison must not add, change or delete articles.
// Numbers without an article and those the filter rejects are dropped before the sort; an empty
// filter keeps all.
TNumerosArticles TCustomXi::TrierNumeros(const TNumerosArticles& ANumeros, const TFiltreArticleXi& AFiltre,
                                         const TComparateurContenu_& AComparaison, bool ASupprimerDoublons) const {
  std::vector<const void*> contenus;
  contenus.reserve(ANumeros.size());
  for (uint32_t numero : ANumeros) {
    if (!ArticleExiste(numero)) continue;
    const void* contenu = ContenuSansControle(numero);
    if (AFiltre && !AFiltre(numero, contenu)) continue;
    contenus.push_back(contenu);
  }
  if (contenus.size() > 1) {
    TMergeSort<const void*>::Sort(contenus, [&](const void* AA, const void* AB) -> int32_t {
      const int32_t c = AComparaison(AA, AB, 0);
      if (c != 0) return c;
      // Equal articles are ordered by number, so the result does not depend on the order in which
      // they were given.
      const uint32_t na = NumeroDeContenu(AA);
      const uint32_t nb = NumeroDeContenu(AB);
      return na < nb ? -1 : (na > nb ? 1 : 0);
    });
  }
  TNumerosArticles resultat;
  resultat.reserve(contenus.size());
  for (const void* contenu : contenus) {
    const uint32_t numero = NumeroDeContenu(contenu);
    // Once sorted, a repeated number sits next to its twin, so looking at the last one kept is
    // enough.
    if (ASupprimerDoublons && !resultat.empty() && resultat.back() == numero) continue;
    resultat.push_back(numero);
  }
  return resultat;
}

uint32_t TCustomXi::NumeroDuRang(int32_t ARang) const {
  return TIndexCreation_::NumeroDuRangLibres(FNumeroBase, FNumerosLibres, FNombreArticles, ARang);
}

// Ranks start at 1, which leaves 0 to mean that the number has no article.
int32_t TCustomXi::RangDuNumero(uint32_t ANumero) const {
  if (!ArticleExiste(ANumero)) return 0;
  return TIndexCreation_::RangDuNumeroLibres(FNumeroBase, FNumerosLibres, ANumero);
}

// Built on the first request and then kept, so the reference stays the same from one call to the
// next.
TInfosChamps& TCustomXi::GetInfosChamps() const {
  if (!FInfosChamps) FInfosChamps = CreerInfosChamps(FDescripteur.TypeInfoEnregistrement);
  return *FInfosChamps;
}

Ref<ISerialisateurParametre> TCustomXi::GetSerialisateurEnregistrement() const {
  if (!FSerialisateur) FSerialisateur = SerialisateurDuType(FDescripteur.TypeInfoEnregistrement);
  return FSerialisateur;
}

// Without AZero, a record that has no managed field comes with whatever bytes the memory held, and
// the caller must fill it. Each buffer goes back through RendreArticleTemporaire.
void* TCustomXi::PrendreArticleTemporaire(bool AZero) {
  void* tampon = FAllocateurBufferTmp->Allouer();
  // A record holding managed fields is always built: its memory alone is no valid value.
  if (AZero || FDescripteur.Manage) FDescripteur.Construire(tampon);
  return tampon;
}

void TCustomXi::RendreArticleTemporaire(void* ATampon, bool AReinitialiser) {
  if (ATampon == nullptr) return;
  if (AReinitialiser) FDescripteur.Initialiser(ATampon);
  // The managed fields are released here, before the memory returns to its allocator; null is
  // accepted and ignored.
  FDescripteur.Finaliser(ATampon);
  FAllocateurBufferTmp->Liberer(ATampon);
}

THookXi* TCustomXi::AjouterHook(std::unique_ptr<THookXi> AHook) {
  // The kept masks were computed without the new hook. Writers already built notice it by the
  // length of the list.
  FLecteursChamps.clear();
  FHooks.push_back(std::move(AHook));
  // The table owns the hook; the returned pointer survives later additions, since the list moves
  // only its owning pointers and not the hooks.
  return FHooks.back().get();
}

}  // namespace orv
