// The in-memory table of the database engine: an ordered collection of fixed-layout records
// (articles), each named by a 32-bit number that the table hands out. Every table of the users
// base and every list the console builds from its own data is one. The table numbers its articles
// base+1, base+2, ... and reuses the numbers of deleted articles smallest first; it tells its
// hooks about every change and lets them refuse one, reporting the refusal by its result and a
// last-error code. TXi<T> (Xi.h) is the typed layer that concrete tables derive from.
//
// A table belongs to one thread; nothing here takes a lock. Article contents keep their address
// while the article exists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/tables/ArticleXi.h"
#include "database/tables/HookXi.h"
#include "foundation/object/CollectionTransactionnelle.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class ISerialisateurParametre;
class TInfoChamp;
class TInfosChamps;
class TInfosTransaction;
class TCustomXi;

// Lookup modes of GetArticle: what a number without article gives.
inline constexpr uint8_t cModeArticleNil = 0;
inline constexpr uint8_t cModeArticleException = 1;
inline constexpr uint8_t cModeArticleDefaut = 2;
inline constexpr uint8_t cModeArticleDefautBis = 3;

// Last error codes of the article operations.
inline constexpr int32_t cErreurXiAjoute = 1;
inline constexpr int32_t cErreurXiAucune = 0;
inline constexpr int32_t cErreurXiAjoutRefuse = -2;
inline constexpr int32_t cErreurXiSuppressionInexistant = -3;
inline constexpr int32_t cErreurXiModificationInexistant = -4;
inline constexpr int32_t cErreurXiModificationRefusee = -5;

// The article pointers of a table: slot i holds the article numbered base+1+i, nil for a free
// number. Setting a slot is recorded while a transaction level is open.
class TListeArticlesXi : public TCollection_Transactionnelle<void*> {
public:
  TArticleXi_* Article(int32_t AIndex) const { return static_cast<TArticleXi_*>((*this)[AIndex]); }
  void Affecter(int32_t AIndex, TArticleXi_* AArticle);
  void Ajouter(TArticleXi_* AArticle) { Inserer(Count(), AArticle); }
};

// The numbers of a table's existing articles in ascending order, read as the walk goes: the table
// may change between two steps (the extent is read again at each one).
class TypeIterateurNumerosXi {
public:
  explicit TypeIterateurNumerosXi(const TCustomXi* AXi);
  // Steps to the next existing number; false past the end.
  bool MoveNext();
  uint32_t Current() const { return FCourant; }

private:
  const TCustomXi* FXi;
  uint32_t FCourant;
};

class TypeNumerosXi {
public:
  explicit TypeNumerosXi(const TCustomXi* AXi) : FXi(AXi) {}
  TypeIterateurNumerosXi GetEnumerator() const { return TypeIterateurNumerosXi(FXi); }

  // For range-based loops.
  class iterator {
  public:
    explicit iterator(const TCustomXi* AXi) : FIterateur(AXi), FFin(AXi == nullptr || !FIterateur.MoveNext()) {}
    iterator() : FIterateur(nullptr), FFin(true) {}
    uint32_t operator*() const { return FIterateur.Current(); }
    iterator& operator++() {
      FFin = !FIterateur.MoveNext();
      return *this;
    }
    bool operator==(const iterator& AAutre) const { return FFin && AAutre.FFin; }

  private:
    TypeIterateurNumerosXi FIterateur;
    bool FFin;
  };
  iterator begin() const { return iterator(FXi); }
  iterator end() const { return iterator(); }

private:
  const TCustomXi* FXi;
};

// TrierNumeros: a filter of articles (number, content) and a comparison of contents.
using TFiltreArticleXi = std::function<bool(uint32_t ANumero, const void* AContenu)>;

// The state of a table kept by a transaction level when it is materialised, given back to the
// table when the level is rolled back: the enclosing level, the openings still pending, the
// article count and the base number, and the state object each hook returned from InitTrans (nil
// for indexes), at the hook's position. A table that keeps more state derives its own class
// (SauverEtat / RecopierEtat).
class TEtatTransactionXi {
public:
  TEtatTransactionXi() = default;
  TEtatTransactionXi(const TEtatTransactionXi&) = delete;
  TEtatTransactionXi& operator=(const TEtatTransactionXi&) = delete;
  virtual ~TEtatTransactionXi() = default;

  TInfosTransaction* FTransaction = nullptr;
  int32_t FOuverturesEnAttente = 0;
  int32_t FNombreArticles = 0;
  uint32_t FNumeroBase = 0;
  std::vector<std::unique_ptr<TObject>> FEtatsHooks;
};

// One materialised transaction level of a table. Its code is 4 for an outermost level and the
// enclosing level's code + 4 otherwise; an article created in the level is marked code + 1, an
// article backed up in it code + 2.
class TInfosTransaction : public TObject {
public:
  TInfosTransaction(std::unique_ptr<TEtatTransactionXi> AInstantane, int32_t ACode)
      : FInstantane(std::move(AInstantane)), FCode(ACode) {}

  TEtatTransactionXi& Instantane() const { return *FInstantane; }
  int32_t Code() const { return FCode; }
  // Copies of articles taken before their first change in the level (from the backup
  // allocator, which keeps the live article of each one).
  const std::vector<TArticleXi_*>& Backups() const { return FBackups; }
  const std::vector<TArticleXi_*>& Crees() const { return FCrees; }
  // Articles deleted in the level, released when it ends.
  const std::vector<TArticleXi_*>& Supprimes() const { return FSupprimes; }

private:
  friend class TCustomXi;
  std::unique_ptr<TEtatTransactionXi> FInstantane;
  int32_t FCode;
  std::vector<TArticleXi_*> FBackups;
  std::vector<TArticleXi_*> FCrees;
  std::vector<TArticleXi_*> FSupprimes;
};

class TCustomXi : public TObjetInterfacable {
  ORV_CLASSE(TCustomXi, TObjetInterfacable)
public:
  explicit TCustomXi(const TClasseArticleXi* AClasseArticle);
  ~TCustomXi() override;

  // Operations that subclasses and the transaction levels change, in this order.
  // Takes back the state a transaction level kept (SauverEtat): enclosing level, pending
  // openings, article count and base number.
  virtual void RecopierEtat(const TEtatTransactionXi& AEtat);
  // Transaction levels. InitTrans only counts an opening: the level is materialised before the
  // next change. Commit hands the level's changes to the enclosing level (or makes them final);
  // Rollback puts the table back as it was before the level's first change. Both raise the
  // internal error "aucune transaction ouverte" when nothing is open.
  virtual void Commit();
  virtual void Rollback();
  // Replaces the content of article ANumero; false when it does not exist (-4) or a hook refused
  // the change (-5).
  virtual bool ModifierArticle(uint32_t ANumero, const void* ANouveauContenu);
  // The content of a new article; nothing here (the typed layer fills a default record).
  virtual void ArticleVide(void* AContenu);
  // Checks the first ALimite fields of AChamps (all of them when ALimite < 0): false at the first
  // enumerated field whose value is outside its type.
  virtual bool VerifierValeursChamps(const void* AContenu, const std::vector<TInfoChamp*>& AChamps,
                                     int32_t ALimite);
  // Deletes every article named, or none: false when one does not exist (-3) or a hook refused.
  virtual bool SupprimerArticles(const TNumerosArticles& ANumeros);
  // Policy queries for callers; the table's own operations do not consult them.
  virtual bool ModificationAutorisee(uint32_t ANumero);
  virtual bool SuppressionAutorisee(uint32_t ANumero);
  virtual bool CreationAutorisee();
  virtual void InitTrans();
  virtual void Vider();
  // The state a new transaction level keeps (the other half of RecopierEtat): a subclass that
  // keeps more returns its own class, filled by RemplirEtat and then by its own fields.
  virtual std::unique_ptr<TEtatTransactionXi> SauverEtat() const;

  // Adds a copy of AContenu: its number, or 0 when a hook refused it (-2).
  uint32_t AjouterArticle(const void* AContenu);
  // The same, moving AContenu into the table instead of copying it: once added, AContenu holds an
  // emptied value (left as it was when refused). For records read and then dropped.
  uint32_t AjouterArticleEnDeplacant(void* AContenu);
  // ANombre articles are about to be added (a table read): their memory is taken in one block of
  // AOctetsMax bytes at most.
  void PrevoirArticles(int32_t ANombre, int64_t AOctetsMax) {
    const int64_t parOctets = AOctetsMax / FAllocateurArticles->TailleElement();
    FAllocateurArticles->Prevoir(static_cast<int32_t>(std::min<int64_t>(ANombre, parOctets)));
  }
  bool SupprimerArticle(uint32_t ANumero);
  // Writes one plain field (a number, a Boolean, an enumeration: no text) of article ANumero in
  // place from AValeur (the field's size): as ModifierArticle of the record changed in that field
  // alone, with the same results and error codes, but only the hooks that read the field are
  // called (THookXi::LitOctets) and nothing else of the record is copied. It is the engine's own
  // write, below what a subclass adds to ModifierArticle: for the fields a table computes into
  // itself (computed Boolean fields, visible flags). Raises an internal error for a field that is
  // not plain or lies outside the record.
  bool ModifierChamp(uint32_t ANumero, const TInfoChamp& AChamp, const void* AValeur);
  // ModifierChamp for a run of writes of one field, as a table that recomputes a field of its own
  // over many articles does: the field is checked and the hooks that read it found once, at
  // construction (a hook added since is found at the next write). Lives shorter than its table.
  class TEcritureChamp {
  public:
    // Raises as ModifierChamp for a field that cannot be written in place.
    TEcritureChamp(TCustomXi& AXi, const TInfoChamp& AChamp);
    TEcritureChamp(const TEcritureChamp&) = delete;
    TEcritureChamp& operator=(const TEcritureChamp&) = delete;
    // As ModifierChamp of the field.
    bool Ecrire(uint32_t ANumero, const void* AValeur);

  private:
    TCustomXi& FXi;
    int32_t FOffset;
    int32_t FTaille;
    std::size_t FNombreHooks;  // when the readers were found
    uint64_t FLecteurs;
  };
  // The article of ANumero; without one, by AMode: nil, EExceptionArticleInexistant, or the
  // default article.
  TArticleXi_* GetArticle(uint32_t ANumero, uint8_t AMode) const;
  // Copies the content of article ANumero (the default content when there is none) into
  // AContenu; true when the article exists.
  bool LireArticle(uint32_t ANumero, void* AContenu) const;
  bool ArticleExiste(uint32_t ANumero) const {
    const uint32_t relatif = ANumero - FNumeroBase;
    if (ANumero <= FNumeroBase || relatif > static_cast<uint32_t>(Etendue())) return false;
    return FNumerosLibres.Count() == 0 || FListeArticles[static_cast<int32_t>(relatif - 1)] != nullptr;
  }
  int32_t NombreArticles() const { return FNombreArticles; }
  // The number the next added article gets.
  uint32_t ProchainNumero() const;
  TNumerosArticles GetNumeros() const;
  TypeNumerosXi Numeros() const { return TypeNumerosXi(this); }
  // The numbers given that exist, in the given order.
  TNumerosArticles FiltrerNumerosExistants(const TNumerosArticles& ANumeros) const;
  // The numbers given whose article exists and passes AFiltre (when given), sorted by AComparaison
  // (at level 0) and then by number; with ASupprimerDoublons, a number equal to the one before it
  // is dropped.
  TNumerosArticles TrierNumeros(const TNumerosArticles& ANumeros, const TFiltreArticleXi& AFiltre,
                                const TComparateurContenu_& AComparaison, bool ASupprimerDoublons) const;

  // Ranks in creation order (the order of numbers): the number at a 1-based rank (0 outside
  // 1..NombreArticles) and the rank of a number (0 when it names no article).
  uint32_t NumeroDuRang(int32_t ARang) const;
  int32_t RangDuNumero(uint32_t ANumero) const;

  // The descriptions of the record's fields, built on first use.
  TInfosChamps& GetInfosChamps() const;
  TInfosChamps& InfosChamps() const { return GetInfosChamps(); }
  // The serialiser of the record type, built on first request.
  Ref<ISerialisateurParametre> GetSerialisateurEnregistrement() const;
  // Resets a record to its default value.
  void InitialiserEnregistrement(void* AContenu) const { FDescripteur.Initialiser(AContenu); }
  // A scratch record of the content size (at its default value when AZero); to give back with
  // RendreArticleTemporaire, which first resets it when AReinitialiser.
  void* PrendreArticleTemporaire(bool AZero);
  void RendreArticleTemporaire(void* ATampon, bool AReinitialiser);

  // Content access for the hooks, indexes and sort fields. ContenuSansControle trusts the number.
  void* ContenuSansControle(uint32_t ANumero) const {
    return ContenuArticle(FListeArticles.Article(static_cast<int32_t>(ANumero - FNumeroBase - 1)), FDescripteur);
  }
  void* ContenuDeArticle(TArticleXi_* AArticle) const { return ContenuArticle(AArticle, FDescripteur); }
  uint32_t NumeroDeContenu(const void* AContenu) const { return ArticleDeContenu(AContenu, FDescripteur)->FNumero; }
  // Nil when no article has the number.
  void* ContenuOuNil(uint32_t ANumero) const {
    return ArticleExiste(ANumero) ? ContenuSansControle(ANumero) : nullptr;
  }
  void CopierContenu(const void* ASource, void* ADestination) const { FDescripteur.Copier(ASource, ADestination); }

  // Adds a hook at the end of the list; the table owns it and calls it after the others. What a
  // hook answers to LitOctets is asked once per field and kept for the hook's life.
  THookXi* AjouterHook(std::unique_ptr<THookXi> AHook);
  const std::vector<std::unique_ptr<THookXi>>& GetHooks() const { return FHooks; }
  // The creation-order index, which every table owns outside its hook list.
  TIndexXi* GetIndexCreation() const { return FIndexCreation.get(); }
  // Relative numbers (number - base) of the deleted articles inside the extent, ascending.
  const TEnsemble_Transactionnel& GetNumerosLibres() const { return FNumerosLibres; }

  uint32_t GetNumeroBase() const { return FNumeroBase; }
  // Relative numbers 1..Etendue are either an article or a free number.
  int32_t Etendue() const { return FNombreArticles + FNumerosLibres.Count(); }
  int32_t GetDerniereErreur() const { return FDerniereErreur; }
  // The hook that refused the last add or change, else nil.
  THookXi* GetHookRefusant() const { return FHookRefusant; }
  const TypeDescripteurArticleXi& GetDescripteur() const { return FDescripteur; }
  const TClasseArticleXi* GetClasseArticle() const { return FClasseArticle; }
  TArticleXi_* GetArticleDefaut() const { return FArticleDefaut; }
  int32_t GetNbTransactionsEnAttente() const { return FOuverturesEnAttente; }
  // The innermost materialised transaction level, nil when none.
  TInfosTransaction* GetInfosTransaction() const { return FTransaction; }

  // The process-wide counter of the debug numbering: back to its initial state (tests).
  static void ReinitialiserDecalageNumeros();

protected:
  // Fills the fields of TEtatTransactionXi (not the hooks' state objects).
  void RemplirEtat(TEtatTransactionXi& AEtat) const;

private:
  // AjouterArticle; AADeplacer (AContenu itself, or nil to copy) is moved into the new article.
  uint32_t Ajouter(const void* AContenu, void* AADeplacer);
  // The hooks among the first 64 that read ATaille bytes at AOffset (bit i: hook i), asked once.
  uint64_t HooksLecteurs(int32_t AOffset, int32_t ATaille);
  // Transaction steps around the changes.
  void MaterialiserTransactionEnAttente() {
    if (FOuverturesEnAttente > 0) MaterialiserTransaction();
  }
  void MaterialiserTransaction();
  void SauvegarderAvantModification(TArticleXi_* AArticle);
  // Releases an article as seen from the level ANiveau (nil: no level).
  void LibererArticleDansNiveau(TArticleXi_* AArticle, TInfosTransaction* ANiveau);
  void LibererArticle(TArticleXi_* AArticle) { LibererArticleDansNiveau(AArticle, FTransaction); }
  void CommitNiveau();
  void RollbackNiveau();

  static uint32_t NumeroBaseSuivant();

  uint32_t FNumeroBase = 0;
  // The innermost materialised transaction level (owned), nil when none.
  TInfosTransaction* FTransaction = nullptr;
  const TClasseArticleXi* FClasseArticle;
  TypeDescripteurArticleXi FDescripteur;
  std::unique_ptr<TAllocateurBackups> FAllocateurBackups;
  std::unique_ptr<TAllocateurArticlesXi> FAllocateurArticles;
  std::unique_ptr<TAllocateurBufferTmp> FAllocateurBufferTmp;
  int32_t FNombreArticles = 0;
  std::vector<std::unique_ptr<THookXi>> FHooks;
  TListeArticlesXi FListeArticles;
  // Raw memory holding the default article (zero content, number 0).
  std::unique_ptr<std::byte[]> FMemoireArticleDefaut;
  TArticleXi_* FArticleDefaut = nullptr;
  // Relative numbers (number - base) of deleted articles inside the extent.
  TEnsemble_Transactionnel FNumerosLibres;
  mutable std::unique_ptr<TInfosChamps> FInfosChamps;
  std::unique_ptr<TIndexXi> FIndexCreation;
  mutable Ref<ISerialisateurParametre> FSerialisateur;
  THookXi* FHookRefusant = nullptr;  // not owned
  struct TypeLecteursChamp {
    int32_t Offset;
    int32_t Taille;
    uint64_t Hooks;
  };
  std::vector<TypeLecteursChamp> FLecteursChamps;  // of the fields ModifierChamp wrote; emptied by AjouterHook
  int32_t FOuverturesEnAttente = 0;
  int32_t FDerniereErreur = 0;
  // The one number of SupprimerArticle, kept so that deleting one article takes nothing from the
  // heap; in use while that deletion runs (a hook may delete another article meanwhile).
  TNumerosArticles FNumeroASupprimer;
  bool FNumeroASupprimerPris = false;
};

// End the level a base transaction opened on a table, then clear the reference (nothing when it
// is already nil).
void CommitEtOublierXi(TCustomXi*& AXi);
void RollbackEtOublierXi(TCustomXi*& AXi);

// The article count of a table that may be nil (0 then).
inline int32_t NombreArticles(const TCustomXi* AXi) { return AXi == nullptr ? 0 : AXi->NombreArticles(); }

}  // namespace orv
