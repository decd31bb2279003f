// The data model of the generic selection lists (users, data servers, remote servers, base
// operations, families): a table (TTableAff<T>) that owns a display table of records T
// (TXiTableAffListeSelec<T>), binds their special fields by name, keeps the filter, the sort
// columns and the key index, and exposes the typed hooks a concrete list overrides (comparison,
// cell text, computed columns, group rows). The display table hands its record-level questions
// to its owning table. Rows are the articles of the display index in rank order. GUI thread only.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "database/tables/ExceptionArticleInexistant.h"
#include "foundation/containers/TypeEnsemble.h"
#include "foundation/serialisation/AttributsTypes.h"
#include "lists/cells/InfosCell.h"
#include "lists/tables/XiTableAffListe.h"

namespace orv {

class TTableAff_;

// A display table whose record-level questions go to its owning table.
class TXiTableAffListeSelec_ : public TXiTableAffListe_ {
  ORV_CLASSE(TXiTableAffListeSelec_, TXiTableAffListe_)
public:
  using TXiTableAffListe_::TXiTableAffListe_;

  // Under an owner, deployability is the owner's (no inference from group levels).
  void SetProprietaire(TTableAff_* AProprietaire) {
    FProprietaire = AProprietaire;
    FDeploiementDelegue = AProprietaire != nullptr;
  }
  TTableAff_* GetProprietaire() const { return FProprietaire; }

  void Vider() override;
  bool ArticleVisible(uint32_t ANumero) override;
  bool ContenuVisible_(const void* AContenu) override;
  int32_t ComparerContenus_(const void* AA, const void* AB) final;
  TypeEtatOrdre EtatOrdreTri_(const TNumerosArticles& AOrdre, int32_t AOffsetRang) final;
  bool EstDeployable_(uint32_t ANumero, const void* AContenu) override;
  void SurDeploiement_(uint32_t ANumero, const void* AContenu, bool ADeploye) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  void GetInfosCumulContenu_(TypeInfoCumul& AInfosCumul, uint32_t ANumero, const void* AContenu) override;
  bool ToutDeployer(bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros) override;
  bool EstToutDeploye() override;

  // Emptied since the content last looked (the content clears it).
  bool FVidee = false;

private:
  TTableAff_* FProprietaire = nullptr;  // owns this table
};

template <class T>
class TXiTableAffListeSelec : public TXiTableAffListeSelec_ {
  ORV_CLASSE_NOMMEE(TXiTableAffListeSelec, u"TXiTableAffListeSelec", TXiTableAffListeSelec_)
public:
  TXiTableAffListeSelec() : TXiTableAffListeSelec_(TArticle<T>::Classe()) {}

  void ArticleVide(void* AContenu) override { InitialiserContenu(*static_cast<T*>(AContenu)); }
  virtual void InitialiserContenu(T& AContenu) { InitialiserEnregistrement(&AContenu); }
  virtual Ref<IChampTri> CreerChampTri(StringView ANomChamp, TComparateurContenu_ AComparaison) {
    return CreerChampTriNomme(this, ANomChamp, std::move(AComparaison));
  }
  virtual Ref<IChampTri> CreerChampTriAvecParente(StringView ANomChamp, StringView ANomChampParent,
                                                  TComparateurContenu_ AComparaison) {
    return CreerChampTriAvecParenteNomme(this, ANomChamp, ANomChampParent, std::move(AComparaison));
  }
  String NomClasseTable() const override { return u"TXiTableAffListeSelec"; }

  // A sorted index over the fields named that exist (every article, not unique).
  TIndexComparaison<T>* DeclarerIndex(const std::vector<String>& AChamps) {
    std::vector<String> noms;
    for (const String& nom : AChamps)
      if (GetInfosChamps().GetInfoChamp(nom) != nullptr) noms.push_back(nom);
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(
        this, TComparateurChamps::CreerDepuisChamps(noms, GetInfosChamps()),
        TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  }

  // The stored record, nil when the article does not exist.
  const T* Contenu(uint32_t ANumero) const { return static_cast<const T*>(ContenuOuNil(ANumero)); }

  // Typed reads and writes of the rows, as the typed in-memory tables give them.
  using TCustomXi::AjouterArticle;
  using TCustomXi::LireArticle;
  using TCustomXi::ModifierArticle;
  uint32_t AjouterArticle(const T& AArticle) { return TCustomXi::AjouterArticle(&AArticle); }
  bool ModifierArticle(uint32_t ANumero, const T& AArticle) {
    return ModifierArticle(ANumero, static_cast<const void*>(&AArticle));
  }
  // Raises EExceptionArticleInexistant when there is none.
  T LireArticle(uint32_t ANumero) const {
    T article{};
    if (!TCustomXi::LireArticle(ANumero, &article))
      throw EExceptionArticleInexistant(const_cast<TXiTableAffListeSelec*>(this), ANumero);
    return article;
  }
  // The default row and False when there is none.
  bool EssayerLireArticle(uint32_t ANumero, T& AArticle) const { return TCustomXi::LireArticle(ANumero, &AArticle); }
  T* PointeurArticle(uint32_t ANumero, uint8_t AMode = cModeArticleException) const {
    TArticleXi_* article = GetArticle(ANumero, AMode);
    return article == nullptr ? nullptr : static_cast<T*>(ContenuDeArticle(article));
  }
  bool TrouverArticle(uint32_t ANumero, T*& AArticle) const {
    AArticle = static_cast<T*>(ContenuOuNil(ANumero));
    return AArticle != nullptr;
  }
};

class TTableAff_ : public TObject {
  ORV_CLASSE(TTableAff_, TObject)
public:
  TTableAff_() = default;
  TTableAff_(const TTableAff_&) = delete;
  TTableAff_& operator=(const TTableAff_&) = delete;

  // The untyped entry points of the display table (the typed layer implements them).
  virtual bool ArticleVisible(uint32_t ANumeroArticle) = 0;
  virtual int32_t ComparerContenus_(const void* AA, const void* AB) = 0;
  // The state of the sort field's order with ComparerContenus_ (EtatSuiteOrdonnee over AXi).
  virtual TypeEtatOrdre EtatOrdreTri_(const TCustomXi& AXi, const TNumerosArticles& AOrdre, int32_t AOffsetRang) = 0;
  virtual bool ContenuVisible_(const void* AContenu) = 0;
  virtual bool EstDeployable_(uint32_t ANumeroArticle, const void* AContenu) = 0;
  virtual void SurDeploiement_(uint32_t ANumeroArticle, const void* AContenu, bool AValeur) = 0;
  virtual bool GetInfosCumulArticle(uint32_t ANumeroArticle, TypeInfoCumul& AInfos) = 0;
  virtual void GetInfosCumulContenu_(TypeInfoCumul& AInfos, uint32_t ANumeroArticle, const void* AContenu) = 0;
  virtual bool FiltreAccepte_(const void* AContenu) = 0;
  virtual std::vector<uint32_t> RechercherParCle_(const void* AContenu) = 0;
  // The display table's own rules.
  virtual bool EstToutDeploye();
  virtual bool ToutDeployer(bool AValeur);

  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects) {
    return FXi->GetListeFils(ANumeroPere, AFilsDirects, false);
  }
  uint32_t GetNumeroParent(uint32_t ANumeroArticle) { return FXi->GetNumeroParent(ANumeroArticle); }
  bool EstDeploye(const void* AContenu) const {
    return FChampDeploiement != nullptr && FChampDeploiement->GetBoolean(AContenu);
  }
  uint32_t GetNumeroParentContenu(const void* AContenu) const {
    return FChampParent != nullptr ? FChampParent->GetCardinal(AContenu) : 0;
  }
  // The group information of a row from its options.
  void GetInfosCumul(TXiTableAffListe_& AXi, TypeInfoCumul& AInfos, uint32_t ANumeroArticle, const void* AContenu,
                     const TypeOptionsAffichageCumul& AOptions);
  void DeployerNumero(uint32_t ANumero, bool AValeur);
  bool ToutEstDeploye() { return EstToutDeploye(); }
  bool GetNumeroArticle(uint32_t ADeNumeroRef, uint32_t& ANumero);

  const TInfoChamp* ChampRef() const { return FChampRef; }

protected:
  // Binds this table's special fields (a name that does not bind leaves its feature off).
  void DeclarerChamps(TXiTableAffListeSelec_* AXi, StringView AChampDeploiement, const std::vector<String>& AChampsCle,
                      StringView AChampParent, StringView AChampVisible);

  const TInfoChamp* FChampDeploiement = nullptr;
  const TInfoChamp* FChampRef = nullptr;
  // Where the reference field lies when it is an unsigned 32-bit number (-1 otherwise: it reads 0).
  int32_t FOffsetRefCardinal = -1;
  const TInfoChamp* FChampParent = nullptr;
  const TInfoChamp* FChampVisible = nullptr;
  TXiTableAffListeSelec_* FXi = nullptr;  // owned by the typed layer
  // Set by a concrete table whose declared names must all bind (checked in debug builds).
  std::vector<String> FChampsNonLies;
};

template <class T>
class TTableAff : public TTableAff_ {
  ORV_CLASSE_NOMMEE(TTableAff, u"TTableAff", TTableAff_)
public:
  using TypeFiltre = std::function<bool(const T& AContenu)>;

  TTableAff(StringView ANomChampTri, StringView ANomChampVisible, StringView ANomChampParent,
            StringView ANomChampDeployable, StringView ANomChampDeploiement, const std::vector<String>& AChampsCle,
            TypeFiltre AFiltre = nullptr)
      : FTable(CreerPossede<TXiTableAffListeSelec<T>>()) {
    FTable->SetProprietaire(this);
    FRechercheCle = FTable->DeclarerIndex(AChampsCle);
    DeclarerChamps(FTable.get(), ANomChampDeploiement, AChampsCle, ANomChampParent, ANomChampVisible);
    FTable->DeclarerChamps(ANomChampParent, {}, ANomChampDeployable, ANomChampDeploiement, ANomChampTri,
                           ANomChampVisible);
    FChampsNonLies.insert(FChampsNonLies.end(), FTable->ChampsNonLies().begin(), FTable->ChampsNonLies().end());
    // A list names its own fields: a name that does not bind is a slip of the list's code.
    assert(FChampsNonLies.empty());
    FOrdreAffichage = FTable->GetIndexCourant();
    FOrdreTri = FTable->DeclarerIndex({String(ANomChampTri)});
    FFiltre = std::move(AFiltre);
    FTable->FVidee = false;
    FContenuCreation = T{};
    FTable->InitialiserContenu(FContenuCreation);
  }
  ~TTableAff() override { FTable->SetProprietaire(nullptr); }

  TXiTableAffListeSelec<T>& Table() const { return *FTable; }
  // The names given at construction that did not bind (a concrete table's test asserts none).
  const std::vector<String>& ChampsNonLies() const { return FChampsNonLies; }

  // The untyped entry points.
  bool ArticleVisible(uint32_t ANumeroArticle) override {
    return FTable->AvecCalculVisibilite() ? FTable->TXiTableAffListe_::ArticleVisible(ANumeroArticle) : true;
  }
  int32_t ComparerContenus_(const void* AA, const void* AB) final {
    return ComparerContenus(*static_cast<const T*>(AA), *static_cast<const T*>(AB));
  }
  // The same comparison, each pair compared typed.
  TypeEtatOrdre EtatOrdreTri_(const TCustomXi& AXi, const TNumerosArticles& AOrdre, int32_t AOffsetRang) final {
    return EtatSuiteOrdonnee(AXi, AOrdre, AOffsetRang, [this](const void* AA, const void* AB) {
      return ComparerContenus(*static_cast<const T*>(AA), *static_cast<const T*>(AB));
    });
  }
  bool ContenuVisible_(const void* AContenu) override { return ContenuVisible(*static_cast<const T*>(AContenu)); }
  bool EstDeployable_(uint32_t ANumeroArticle, const void* AContenu) final {
    return EstDeployable(ANumeroArticle, *static_cast<const T*>(AContenu));
  }
  void SurDeploiement_(uint32_t ANumeroArticle, const void* AContenu, bool AValeur) override {
    SurDeploiement(ANumeroArticle, *static_cast<const T*>(AContenu), AValeur);
  }
  bool GetInfosCumulArticle(uint32_t ANumeroArticle, TypeInfoCumul& AInfos) override {
    AInfos = TypeInfoCumul{};
    const T* contenu = FTable->Contenu(ANumeroArticle);
    if (contenu == nullptr) return false;
    TypeOptionsAffichageCumul options;
    options.Initialiser();
    GetOptionsCumul(ANumeroArticle, *contenu, options);
    if (!options.FEstUnCumul) return false;
    GetInfosCumul(*FTable, AInfos, ANumeroArticle, contenu, options);
    return true;
  }
  void GetInfosCumulContenu_(TypeInfoCumul& AInfos, uint32_t ANumeroArticle, const void* AContenu) override {
    const T contenu = *static_cast<const T*>(AContenu);
    TypeOptionsAffichageCumul options;
    options.Initialiser();
    GetOptionsCumul(ANumeroArticle, contenu, options);
    GetInfosCumul(*FTable, AInfos, ANumeroArticle, &contenu, options);
  }
  bool FiltreAccepte_(const void* AContenu) override { return FiltreAccepte(*static_cast<const T*>(AContenu)); }
  std::vector<uint32_t> RechercherParCle_(const void* AContenu) override {
    return RechercherParCle(*static_cast<const T*>(AContenu));
  }

  bool FiltreAccepte(const T& AContenu) { return FFiltre && FFiltre(AContenu); }
  std::vector<uint32_t> RechercherParCle(const T& AContenu) { return FRechercheCle->ChercherTous(AContenu); }
  // What RechercherParCle finds for the key SetNumeroRef makes of each reference, all together (a
  // number may come twice). When the key is the reference field alone, compared as an unsigned
  // number, a search finds exactly the articles whose field holds the key's value: the key index
  // matches all the values at once.
  std::vector<uint32_t> RechercherParReferences(const std::vector<uint32_t>& AReferences) {
    std::vector<uint32_t> articles;
    if (AReferences.empty()) return articles;
    T cle{};
    FTable->InitialiserContenu(cle);
    if (CleEstNumeroRef()) {
      std::vector<uint32_t> valeurs;
      valeurs.reserve(AReferences.size());
      // The key field is an unsigned 32-bit number (FOffsetRefCardinal then gives its place).
      for (const uint32_t reference : AReferences) {
        SetNumeroRef(cle, reference);
        valeurs.push_back(LireCardinal(&cle, FOffsetRefCardinal));
      }
      return FRechercheCle->ChercherArticlesDeValeurs(std::move(valeurs));
    }
    for (const uint32_t reference : AReferences) {
      SetNumeroRef(cle, reference);
      for (const uint32_t numero : RechercherParCle(cle)) articles.push_back(numero);
    }
    return articles;
  }

  // The typed hooks a concrete list overrides.
  virtual void SetNumeroRef(T& AContenu, uint32_t AValeur) {
    if (FChampRef != nullptr) FChampRef->SetCardinal(&AContenu, AValeur);
  }
  virtual uint32_t GetNumeroRef(const T& AContenu) {
    return FOffsetRefCardinal >= 0 ? LireCardinal(&AContenu, FOffsetRefCardinal) : 0;
  }
  virtual bool ContenuVisible(const T& /*AContenu*/) { return true; }
  // The sort columns, each in its level's direction, then column -1 undirected.
  virtual int32_t ComparerContenus(const T& AA, const T& AB) {
    // Without sort columns (a sort check compares every pair of neighbours), column -1 straight away.
    if (FColonnesTri.empty()) return ComparerColonne(AA, AB, -1);
    return ComparerSelonColonnesTri(AA, AB);
  }
  virtual int32_t ComparerColonne(const T& /*AA*/, const T& /*AB*/, int32_t /*ACol*/) { return 0; }
  virtual String GetTexteColonne(uint32_t /*ANumeroArticle*/, const T& /*AContenu*/, int32_t /*ACol*/) { return {}; }
  // Fills the value of column ACol when it is missing; true when it changed the record. A table
  // that computes columns says which values are missing through ColonneACalculer.
  virtual bool CalculerColonne(T& /*AContenu*/, int32_t /*ACol*/) { return false; }
  virtual bool ColonneACalculer(const T& /*AContenu*/, int32_t /*ACol*/) { return false; }
  virtual void GetOptionsCumul(uint32_t ANumeroArticle, const T& AContenu, TypeOptionsAffichageCumul& AOptions) {
    if (EstDeployable_(ANumeroArticle, &AContenu)) AOptions.InitCumulLigne(EstDeploye(&AContenu), false, 1, 2);
  }
  virtual bool EstDeployable(uint32_t ANumeroArticle, const T& AContenu) {
    return FTable->EstDeployableSelonTable(ANumeroArticle, &AContenu);
  }
  virtual void SurDeploiement(uint32_t /*ANumeroArticle*/, const T& /*AContenu*/, bool /*AValeur*/) {}

  // Rows (0-based) and articles.
  uint32_t NumeroArticleDeLigne(int32_t ALigne) const {
    return ALigne < 0 ? 0 : FOrdreAffichage->NumeroDuRang(ALigne + 1);
  }
  int32_t LigneDeNumeroArticle(uint32_t ANumero) const {
    return ANumero == 0 ? -1 : FOrdreAffichage->RangDuNumero(ANumero) - 1;
  }
  std::vector<int32_t> LignesDeNumerosArticles(std::span<const uint32_t> ANumeros) const {
    std::vector<int32_t> lignes, aucune;
    LignesDeNumerosArticles(ANumeros, {}, lignes, aucune);
    return lignes;
  }
  // The rows of two lists of articles (the chosen and the unchecked ones) in one go, each in the
  // order given, without the articles not shown.
  void LignesDeNumerosArticles(std::span<const uint32_t> ANumeros, std::span<const uint32_t> AAutres,
                               std::vector<int32_t>& ALignes, std::vector<int32_t>& ALignesAutres) const {
    ALignes.clear();
    ALignesAutres.clear();
    ALignes.reserve(ANumeros.size());
    ALignesAutres.reserve(AAutres.size());
    // Past a part of the rows, one walk of the display order costs less than a search per article.
    constexpr std::size_t cPartRechercheLignes = 16;
    if ((ANumeros.size() + AAutres.size()) * cPartRechercheLignes >=
        static_cast<std::size_t>(FTable->NombreArticles())) {
      const TNumerosArticles ordre = FOrdreAffichage->Numeros();
      const uint32_t base = FTable->GetNumeroBase();
      std::vector<int32_t> rangs(static_cast<std::size_t>(FTable->Etendue()) + 1, 0);
      for (std::size_t i = 0; i < ordre.size(); ++i) rangs[ordre[i] - base] = static_cast<int32_t>(i) + 1;
      const auto lignes = [&](std::span<const uint32_t> ALesNumeros, std::vector<int32_t>& ALesLignes) {
        for (const uint32_t numero : ALesNumeros)
          if (numero > base && numero - base < rangs.size() && rangs[numero - base] > 0)
            ALesLignes.push_back(rangs[numero - base] - 1);
      };
      lignes(ANumeros, ALignes);
      lignes(AAutres, ALignesAutres);
      return;
    }
    for (const uint32_t numero : ANumeros)
      if (const int32_t ligne = LigneDeNumeroArticle(numero); ligne >= 0) ALignes.push_back(ligne);
    for (const uint32_t numero : AAutres)
      if (const int32_t ligne = LigneDeNumeroArticle(numero); ligne >= 0) ALignesAutres.push_back(ligne);
  }
  TypeEnsemble<uint32_t> ArticlesDeLignes(const std::vector<int32_t>& ALignes) const {
    std::vector<uint32_t> numeros;
    numeros.reserve(ALignes.size());
    for (const int32_t ligne : ALignes)
      if (const uint32_t numero = NumeroArticleDeLigne(ligne)) numeros.push_back(numero);
    return TypeEnsemble<uint32_t>(std::span<const uint32_t>(numeros));
  }

  // The stored record with the values of ACols computed (written back once), the empty record
  // when the article does not exist or ACols is empty.
  T LireContenuCalcule(uint32_t ANumero, const std::vector<int32_t>& ACols) {
    if (ACols.empty()) return FContenuVide();
    const T* stocke = FTable->Contenu(ANumero);
    if (stocke == nullptr) return FContenuVide();
    T contenu = *stocke;
    bool change = false;
    for (const int32_t col : ACols) change = CalculerColonne(contenu, col) || change;
    if (change) FTable->ModifierArticle(ANumero, &contenu);
    return contenu;
  }
  // The stored record for drawing one cell: read in place unless column ACol is missing, then
  // computed and written back once. Nil when the article does not exist.
  const T* ContenuPourColonne(uint32_t ANumero, int32_t ACol) {
    const T* stocke = FTable->Contenu(ANumero);
    if (stocke == nullptr || !ColonneACalculer(*stocke, ACol)) return stocke;
    LireContenuCalcule(ANumero, {ACol});
    return FTable->Contenu(ANumero);
  }

  // The row shown at display row ALigne with the values of ACols computed; the empty row when no
  // article is shown there or ACols is empty. An empty display index is refreshed first.
  T LireLigne(int32_t ALigne, const std::vector<int32_t>& ACols) {
    if (FTable->NombreArticlesIndex() == 0) Actualiser();
    return LireContenuCalcule(NumeroArticleDeLigne(ALigne), ACols);
  }

  // Keeps the columns other than -1; computes their values so that sorting sees them.
  void SetColonnesTri(const std::vector<int32_t>& ACols, bool AActualiser) {
    FColonnesTri.clear();
    for (const int32_t col : ACols)
      if (col != -1) FColonnesTri.push_back(col);
    for (const int32_t col : FColonnesTri)
      for (const uint32_t numero : FTable->GetNumeros())
        if (ColonneACalculer(*FTable->Contenu(numero), col)) LireContenuCalcule(numero, {col});
    if (AActualiser) ActualiserTri();
  }
  const std::vector<int32_t>& ColonnesTri() const { return FColonnesTri; }

  void ActualiserTri() {
    if (FMiseAJourBloquee || !FTable->Interfaceur()->GetSurActualisationDonnees()) return;
    if (FTable->AvecChampTri()) FTable->ActualiserIndex();
  }
  void RecalculerVisibilite() {
    if (!FMiseAJourBloquee && FTable->AvecCalculVisibilite()) FTable->RecalculerVisibilite();
  }
  void Actualiser() {
    RecalculerVisibilite();
    ActualiserTri();
  }

  bool EstDeployeArticle(uint32_t ANumero) const {
    const T* contenu = FTable->Contenu(ANumero);
    return contenu != nullptr && EstDeploye(contenu);
  }
  TypeEnsemble<uint32_t> ArticlesRefusesParFiltre() const {
    TypeEnsemble<uint32_t> refuses;
    if (!FFiltre) return refuses;
    for (const uint32_t numero : FTable->Numeros())
      if (!FFiltre(*FTable->Contenu(numero))) refuses.Ajouter(numero);
    return refuses;
  }
  TIndexComparaison_* OrdreParents() const { return FTable->IndexPere(); }
  std::vector<uint32_t> ArticlesMemeReference(const std::vector<uint32_t>& ANumeros) {
    TypeEnsemble<uint32_t> articles;
    for (const uint32_t numero : ANumeros)
      if (const T* contenu = FTable->Contenu(numero))
        for (const uint32_t meme : FRechercheCle->ChercherTous(*contenu)) articles.Ajouter(meme);
    const auto elements = articles.Elements();
    return std::vector<uint32_t>(elements.begin(), elements.end());
  }

  TIndexComparaison_* FOrdreAffichage = nullptr;
  TIndexComparaison<T>* FOrdreTri = nullptr;
  TIndexComparaison<T>* FRechercheCle = nullptr;
  TypeFiltre FFiltre;
  TypeEnsemble<uint32_t> FArticlesModifies;
  T FContenuCreation{};
  bool FMiseAJourBloquee = false;

private:
  // The key index compares the unsigned reference field alone: equal keys are equal values.
  bool CleEstNumeroRef() const {
    const std::vector<TInfoChamp*>& champs = FRechercheCle->GetChampsCle();
    if (FChampRef == nullptr || champs.size() != 1 || champs[0] != FChampRef ||
        FChampRef->GetTypeInfo() != TypeInfo<uint32_t>())
      return false;
    const auto* comparaison =
        dynamic_cast<const TComparateurNonTypeFoncComparaison*>(FChampRef->GetComparateur().get());
    return comparaison != nullptr && comparaison->Fonction() == &TBaseComparer::ComparerCardinal;
  }
  T FContenuVide() const {
    T contenu{};
    FTable->InitialiserContenu(contenu);
    return contenu;
  }

  // Kept out of line: the common case above then costs a test and a jump.
  [[gnu::noinline]] int32_t ComparerSelonColonnesTri(const T& AA, const T& AB) {
    for (size_t i = 0; i < FColonnesTri.size(); ++i)
      if (const int32_t c = FTable->SensTri(static_cast<int32_t>(i) + 1) * ComparerColonne(AA, AB, FColonnesTri[i]))
        return c;
    return ComparerColonne(AA, AB, -1);
  }

  std::unique_ptr<TXiTableAffListeSelec<T>> FTable;
  std::vector<int32_t> FColonnesTri;
};

}  // namespace orv
