// The sorted indexes of the in-memory tables: the article numbers in the order of a comparison of
// their contents, each article with an indexation mode of its own (not indexed, unique, non-unique).
// The index answers key searches, ranks and walks, and refuses an article whose key would repeat
// that of another unique-mode article. Non-unique insertions wait in a pending set and go into the
// tree as one sorted batch before the next read; unique ones go in at once, since their duplicate
// check needs the tree up to date.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/tables/BitsArticles.h"
#include "database/tables/Chaines_Xi.h"
#include "database/tables/CustomXi.h"
#include "database/tables/HookXi.h"
#include "foundation/containers/BTree.h"
#include "foundation/serialisation/InfosChamps.h"
#include "foundation/text/ComparaisonLocale.h"

namespace orv {

enum TypeModeIndexation : uint8_t { modeNonIndexe = 0, modeUnique = 1, modeNonUnique = 2 };

// The indexation mode of one article, from its content.
using TProcModeIndex_ = std::function<TypeModeIndexation(const void* AContenuArticle)>;

// The constant modes of an index that holds every article in one mode (a declared index).
class TAuxDeclIndex {
public:
  static TypeModeIndexation DeclIndexUnique(const void*) { return modeUnique; }
  static TypeModeIndexation DeclIndexNonUnique(const void*) { return modeNonUnique; }
};

// The mode of an article from one of its Boolean fields.
class TFiltreChampBool : public TObject {
  ORV_CLASSE(TFiltreChampBool, TObject)
public:
  int32_t FOffset = 0;
  TypeModeIndexation FVals[2] = {modeNonIndexe, modeNonIndexe};  // by the field's value, False first

  TypeModeIndexation Filtrer(const void* AContenu) const {
    return FVals[static_cast<const uint8_t*>(AContenu)[FOffset] != 0 ? 1 : 0];
  }
};

// The mode method of an index filtered on one Boolean field: the filter's answer.
struct TModeFiltreChampBool {
  const TFiltreChampBool* Filtre;  // owned by the index's mode object
  TypeModeIndexation operator()(const void* AContenu) const { return Filtre->Filtrer(AContenu); }
};

// The mode method of an index filtered on the Boolean field AChamp of the table (all articles when
// empty); "!" in front of the name keeps the articles where the field is False. The filter object,
// when there is one, goes to AFiltre and belongs to the caller. Raises EExceptionErreurCreationIndex
// for a field the record does not have or that is not Boolean.
TProcModeIndex_ ConstruireFiltreChampBool(const TCustomXi* AXi, StringView AChamp, bool AUnique,
                                          std::unique_ptr<TFiltreChampBool>& AFiltre);

class TIndexComparaison_ : public TIndexXi {
  ORV_CLASSE(TIndexComparaison_, TIndexXi)
public:
  // The sorted numbers: a tree ordered by the index's comparison, then mode, then number, which
  // counts its changes.
  class TListeTrieeParNumeros : public BTreeSet {
  public:
    explicit TListeTrieeParNumeros(TIndexComparaison_* AIndex);
    int32_t Version() const { return static_cast<int32_t>(FVersion); }

  protected:
    void BeforeModify() override {
      // -1 is the version of a place the index did not hand out.
      if (++FVersion == 0xFFFFFFFFu) FVersion = 0;
    }
    bool PrefixesUtilisables() const override { return FIndex->PrefixesUtilisables(); }

  private:
    TIndexComparaison_* FIndex;
    uint32_t FVersion = 0;
  };

  // A comparer built from field names: its fields make the key.
  TIndexComparaison_(TCustomXi* AXi, std::unique_ptr<TComparateurChamps> AComparateur, TProcModeIndex_ AModeIndex,
                     std::unique_ptr<TObject> AObjetMode);
  // An explicit comparison (AChampsCle may be empty).
  TIndexComparaison_(TCustomXi* AXi, std::vector<TInfoChamp*> AChampsCle, TComparateurContenu_ AComparaison,
                     std::unique_ptr<TObject> AComparateur, TProcModeIndex_ AModeIndex,
                     std::unique_ptr<TObject> AObjetMode);
  ~TIndexComparaison_() override;

  // Builds an index of class I (constructor arguments after the table), indexes the table's
  // articles and adds it at the end of the table's hooks, which owns it.
  template <class I, class... A>
  static I* Installer(TCustomXi* AXi, A&&... AArguments) {
    auto index = std::make_unique<I>(AXi, std::forward<A>(AArguments)...);
    index->IndexerArticlesExistants();
    return static_cast<I*>(AXi->AjouterHook(std::move(index)));
  }
  static TIndexComparaison_* Create(TCustomXi* AXi, std::unique_ptr<TComparateurChamps> AComparateur,
                                    TProcModeIndex_ AModeIndex, std::unique_ptr<TObject> AObjetMode);
  static TIndexComparaison_* CreateSurMethode(TCustomXi* AXi, std::vector<TInfoChamp*> AChampsCle,
                                              TComparateurContenu_ AComparaison, std::unique_ptr<TObject> AComparateur,
                                              TProcModeIndex_ AModeIndex, std::unique_ptr<TObject> AObjetMode);

  bool AccepteAjout(uint32_t ANumero, const void* AContenu) override;
  void ApresAjout(uint32_t ANumero) override;
  bool AccepteModification(uint32_t ANumero, const void* AContenuCourant, const void* ANouveauContenu) override;
  void ApresModification(uint32_t ANumero) override;
  // An index reads its key fields and the Boolean of its filter; an explicit comparison or mode
  // method may read any field. A write of the filter's Boolean alone changes only the mode.
  bool LitOctets(int32_t AOffset, int32_t ATaille) const override;
  bool AccepteModificationChamp(uint32_t ANumero, const void* AContenuCourant, int32_t AOffset, int32_t ATaille,
                                const void* AValeur) override;
  void AvantSuppression(const TNumerosArticles& ANumeros) override;
  void Vider() override;
  // A transaction level in both trees; nothing to keep per level.
  std::unique_ptr<TObject> InitTrans() override;
  void Rollback(TObject* AEtat) override;
  void Commit(TObject* AEtat) override;
  // Inserts "_dupl" before the last "." of the key's first text field (or at its end) until no
  // article has the whole key, at most 5 times.
  bool RendreCleUnique(void* AContenu) override;

  void Premier(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) override;
  void Suivant(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) override;
  uint32_t NumeroDuRang(int32_t ARang) override;
  int32_t RangDuNumero(uint32_t ANumero) override;
  TNumerosArticles Numeros() override;
  int32_t Nombre() override;

  // The first article in index order equal to AClef at ANiveau (the whole key when <= 0); 0 when none.
  uint32_t ChercherArticle(const void* AClef, int32_t ANiveau);
  // All of them, in index order.
  TNumerosArticles ChercherArticles(const void* AClef, int32_t ANiveau);
  // For a key of one unsigned 32-bit field: the articles whose key holds one of AValeurs (in any
  // order, repeats allowed), those of each value in index order, the values ascending. Where the
  // tree's images are the values themselves, one walk of the leaves matches them all without
  // reading an article; otherwise each value is searched. Raises EArgumentException for another
  // key.
  TNumerosArticles ChercherArticlesDeValeurs(std::vector<uint32_t> AValeurs);
  std::vector<TArticleXi_*> ChercherObjetsArticles(const void* AClef, int32_t ANiveau);
  int32_t CompterArticles(const void* AClef, int32_t ANiveau);
  // The numbers given whose article exists and is in the index, in index order; with
  // ASupprimerDoublons a number given twice comes once.
  TNumerosArticles TrierNumeros(const TNumerosArticles& ANumeros, bool ASupprimerDoublons);
  // Every article is in the index in one mode; EstUnique: that mode is modeUnique.
  bool EstDeclare() const { return FModeDeclare; }
  bool EstUnique() const;
  TypeModeIndexation ModeArticle(const void* AContenu) const { return FModeIndex(AContenu); }
  const std::vector<TInfoChamp*>& GetChampsCle() const { return FChampsCle; }
  // The tree's version: it changes with every change of the sorted numbers.
  int32_t GetVersion() const { return FTriee.Version(); }
  // Raises a plain Exception when two neighbours of the sorted numbers are out of order, or when a
  // prefix kept in the tree is not that of its article.
  void VerifierOrdre();
  // Runs the pending insertions.
  void AppliquerMisesAJour();
  // Indexes the table's articles (construction).
  void IndexerArticlesExistants();

private:
  TIndexComparaison_(TCustomXi* AXi, const TComparateurChamps& AChamps,
                     std::unique_ptr<TComparateurChamps>&& AComparateur, TProcModeIndex_ AModeIndex,
                     std::unique_ptr<TObject> AObjetMode);

  struct TypePlace {
    LeafNodeRef Position;
    int32_t Rang = 0;
    uint32_t Numero = 0;
    int32_t Version = cVersionPlaceVide;
  };
  static constexpr int32_t cVersionPlaceVide = -1;

  // Prepares the move of an article whose mode or key changes (AccepteModification's second half).
  bool PreparerChangement(uint32_t ANumero, TypeModeIndexation AAncienMode, const void* ANouveauContenu);
  bool CleTouchee(int32_t AOffset, int32_t ATaille) const;
  // The order of the tree between two numbers of existing articles.
  int32_t ComparerNumeros(uint32_t AA, uint32_t AB);
  // The prefix kept beside a number in the tree: the image of its article's key.
  ImageCle PrefixeNumero(uint32_t ANumero) { return FPrefixe(Contenu(ANumero)); }
  bool PrefixesUtilisables() const { return FPrefixe && (!FPrefixe.TexteNatif || ComparaisonTextesNative()); }
  using TypeRecherche = TypePrefixeCle::TypeRecherche;
  // The place found by a searcher, led by the image of the searched key when the tree has images.
  template <class S>
  LeafNodeRef Chercher(const S& AChercheur, const TypeRecherche* ARecherche) {
    const NodeSearcher chercheur = NodeSearcher::De(AChercheur);
    return ARecherche != nullptr ? FTriee.FindNodeRef(chercheur, ARecherche->Image) : FTriee.FindNodeRef(chercheur);
  }
  // The first place whose image is not below the searched one's (its index -1 when none).
  LeafNodeRef PremierNonInferieur(const TypeRecherche& ARecherche) const;
  // The place holds a number whose image begins as the searched one's.
  static bool Couvre(const LeafNodeRef& APlace, const TypeRecherche& ARecherche) {
    return APlace.IsValid() &&
           TypePrefixeCle::MemeDebut(APlace.node->prefix(APlace.index), ARecherche.Image, ARecherche.Determines);
  }
  const void* Contenu(uint32_t ANumero) const;
  bool EstIndexe(const void* AContenu) const { return EstDeclare() || FModeIndex(AContenu) != modeNonIndexe; }
  // The lower bound of the key: the first place whose article is not below it. AImages tells
  // whether the tree's images served, ARecherche then holds the key's.
  LeafNodeRef PremierEgal(const void* AClef, int32_t ANiveau, TypeRecherche& ARecherche, bool& AImages);
  // The places whose one-word image is one of ACibles (strictly ascending), in index order.
  TNumerosArticles ChercherArticlesDImages(const std::vector<uint64_t>& ACibles);
  // The lower bound found from the first place APlace whose image is not below the key's, walking
  // the places whose image begins as the key's, their articles asked for a batch at a time;
  // ADecide is false when that run is too long to walk (the caller then searches by comparisons).
  LeafNodeRef PremierEgalDansRun(const void* AClef, int32_t ANiveau, const TypeRecherche& ARecherche,
                                 LeafNodeRef APlace, bool& ADecide);
  // At most cRunMax places from APlace on whose image begins as the searched one's (read in the tree alone).
  static constexpr int32_t cRunMax = 16;
  static bool RunCourt(LeafNodeRef APlace, const TypeRecherche& ARecherche);
  // Up to cLotArticles places from APlace on (moved past them), their contents in AContenus, while
  // their image begins as ARecherche's (any image when nil); their key fields up to ANiveau are
  // asked for together. The count taken.
  static constexpr int32_t cLotArticles = 8;
  int32_t PrendreLot(LeafNodeRef& APlace, const TypeRecherche* ARecherche, int32_t ANiveau, LeafNodeRef* APlaces,
                     const void** AContenus) const;
  // Where (AContenu, modeUnique, ANumero) goes; false when a unique-mode article has the same key.
  bool PlacePourUnique(const void* AContenu, LeafNodeRef& APlace);
  // The same from a walk of the run of places whose image begins as that of AContenu; ADecide is
  // false when the run is too long to walk.
  bool PlacePourUniqueDansRun(const void* AContenu, const TypeRecherche& ARecherche, LeafNodeRef& APlace,
                              bool& ADecide);
  void InsererNormalement(uint32_t ANumero);
  // Removes the number of rank ARang (checked: found by a pass over the tree when the rank is stale).
  void SupprimerAuRang(uint32_t ANumero, int32_t ARang, int32_t AVersion);
  bool SupprimerParParcours(uint32_t ANumero);
  void ViderCacheRang() { FCacheRang = TypePlace{}; }
  static bool VerificationActive();

  TListeTrieeParNumeros FTriee;
  TypePrefixeCle FPrefixe;
  std::vector<TInfoChamp*> FChampsCle;
  // Where the key fields lie in a record, and which of them hold their text elsewhere.
  struct TypeChampLot {
    int32_t Offset;
    bool Texte;
  };
  std::vector<TypeChampLot> FChampsLot;
  TypeModeIndexation FModeCourant = modeNonIndexe;
  uint8_t FEtatModification = 0;
  TProcModeIndex_ FModeIndex;
  std::unique_ptr<TObject> FObjetMode;
  // The comparison is that of a comparer of fields: it reads the key fields only.
  bool FCleParChamps = false;
  // What the mode method is, read once (asking a function object costs a comparison of type names).
  bool FModeDeclare = false;
  const TFiltreChampBool* FFiltreMode = nullptr;  // when the mode is a Boolean field's filter
  // The filter's byte lies outside the key: writing it alone can only change the mode.
  bool FFiltreHorsCle = false;
  TypePlace FCacheRang;
  TypePlace FPointInsertion;
  int32_t FAncienRang = 0;
  int32_t FNouveauRang = 0;
  bool FApresDernier = false;
  int32_t FVersionRangs = cVersionPlaceVide;
  TBitsArticles FEnAttente;
};

// An index the client-server layer builds for its reference searches.
class TIndexComparaisonInterne_ : public TIndexComparaison_ {
  ORV_CLASSE(TIndexComparaisonInterne_, TIndexComparaison_)
public:
  using TIndexComparaison_::TIndexComparaison_;
  String ToString() const override;
};

// A sorted index of a table of records T, with searches by record.
template <class T>
class TIndexComparaison : public TIndexComparaison_ {
  ORV_CLASSE_NOMMEE(TIndexComparaison, u"TIndexComparaison", TIndexComparaison_)
public:
  using TIndexComparaison_::TIndexComparaison_;

  uint32_t Chercher(const T& AClef, int32_t ANiveau = 0) { return ChercherArticle(&AClef, ANiveau); }
  TNumerosArticles ChercherTous(const T& AClef, int32_t ANiveau = 0) { return ChercherArticles(&AClef, ANiveau); }
  // The found article copied into AArticle; false (and AArticle untouched) when none.
  bool ChercherEtLire(const T& AClef, T& AArticle, int32_t ANiveau = 0) {
    const uint32_t numero = ChercherArticle(&AClef, ANiveau);
    return numero != 0 && GetXi()->LireArticle(numero, &AArticle);
  }
  // A record with only its first key fields set to AValeurs (one per field, of the field's type),
  // searched at the level of the number of values.
  template <class... V>
  uint32_t ChercherValeurs(const V&... AValeurs) {
    const T clef = ClefDe(AValeurs...);
    return ChercherArticle(&clef, static_cast<int32_t>(sizeof...(V)));
  }
  template <class... V>
  bool ChercherValeursEtLire(T& AArticle, const V&... AValeurs) {
    const T clef = ClefDe(AValeurs...);
    return ChercherEtLire(clef, AArticle, static_cast<int32_t>(sizeof...(V)));
  }
  template <class... V>
  T ClefDe(const V&... AValeurs) const {
    T clef{};
    std::size_t i = 0;
    (AffecterChampCle(clef, i++, AValeurs), ...);
    return clef;
  }

private:
  template <class V>
  void AffecterChampCle(T& AClef, std::size_t AIndice, const V& AValeur) const {
    const std::vector<TInfoChamp*>& champs = GetChampsCle();
    if (AIndice >= champs.size() || champs[AIndice]->GetTypeInfo() != TypeInfo<V>()) {
      throw EArgumentException(String(RS_TypeValeurCleIndex));
    }
    *reinterpret_cast<V*>(reinterpret_cast<uint8_t*>(&AClef) + champs[AIndice]->GetOffset()) = AValeur;
  }
};

}  // namespace orv
