// The display table of a list: an in-memory table whose articles carry a few fields with special
// roles (sort value, visible flag, parent number, deployable and expanded flags, total flag,
// reference fields), found by name. The table keeps those fields up to date and answers the grid
// through its data interface (TInterfaceurListe): which articles have a row and in which order,
// which rows group others and how they expand, which articles are children of which, and which
// rows are selected, held by reference so that the selection follows its articles through sorts
// and filters. Every list of the console derives its table from the typed layer
// TXiTableAffListe<T>. GUI thread only, with the grid.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "database/tables/CalculChampBool.h"
#include "database/tables/ChampTri.h"
#include "database/tables/CustomXi.h"
#include "database/tables/IndexComparaison.h"
#include "lists/cells/InterfaceurListeBase.h"
#include "lists/cells/TypesListeKerbel.h"
#include "lists/tables/SuiviVisibilite.h"

namespace orv {

class TXiTableAffListe_;

// The table behind a data interface.
class IGetCustomXi : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2DF82A22-A2F4-48CC-B970-E753C431CCCA}");
  virtual TCustomXi* GetCustomXi() = 0;

protected:
  ~IGetCustomXi() = default;
};

// The values of the reference fields of an article: what identifies its row for the selection.
using TypeReferenceLigne = std::vector<uint32_t>;

// The selection of a display table, one reference per selected row.
class TSelectionManagerLigneRef {
public:
  explicit TSelectionManagerLigneRef(TXiTableAffListe_* AXi) : FXi(AXi) {}
  TSelectionManagerLigneRef(const TSelectionManagerLigneRef&) = delete;
  TSelectionManagerLigneRef& operator=(const TSelectionManagerLigneRef&) = delete;

  // Ranks are 1-based ranks of the table's current index.
  void AjouterRangs(const std::vector<uint32_t>& ARangs);
  void AjouterRang(uint32_t ARang) { AjouterRangs({ARang}); }
  void Remplacer(const std::vector<uint32_t>& ARangs);
  void Retirer(uint32_t ARang);
  // Mode 0 with a grid attached: the grid's own selection. Otherwise the ranks of the stored
  // references; mode 2 drops the references that have no rank any more. Ascending.
  std::vector<uint32_t> RangsSelectionnes(int32_t AMode);
  // With AFiltrer, only the references whose article has a rank.
  std::vector<TypeReferenceLigne> References(bool AFiltrer) const;

private:
  TXiTableAffListe_* FXi;  // the owner
  std::vector<TypeReferenceLigne> FReferences;
};

// The data interface of a display table, or of a plain table whose owner binds only the
// operations it serves: an operation whose procedure is not bound answers False, 0 or nothing.
class TInterfaceurListe : public TInterfaceurListeBase, public IGetCustomXi, public IIndexAffichageListe {
  ORV_CLASSE(TInterfaceurListe, TInterfaceurListeBase, IGetCustomXi)
public:
  TInterfaceurListe(bool AAutoLiberation, TCustomXi* AXi, String ANomClasseTable);

  // The procedures of the data operations, bound by the table (or by the owner of a plain table).
  using TProcGetInfosCumul = std::function<bool(uint32_t ANumero, TypeInfoCumul& AInfos)>;
  using TProcDeployer =
      std::function<bool(uint32_t ANumero, bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros)>;
  using TProcDeployerArticles = std::function<bool(const std::vector<uint32_t>& ANumeros, bool ADeployer,
                                                   bool AContexte, std::vector<uint32_t>& ANumerosActualises)>;
  using TProcToutDeployer = std::function<bool(bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros)>;
  using TProcBooleen = std::function<bool()>;
  using TProcGetListeFils = std::function<std::vector<uint32_t>(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier)>;
  using TProcNumero = std::function<uint32_t(uint32_t ANumero)>;
  using TProcAFils = std::function<bool(uint32_t ANumero)>;
  using TProcActualiserSelection = std::function<void()>;
  void SetProcGetInfosCumul(TProcGetInfosCumul AProc) { FProcGetInfosCumul = std::move(AProc); }
  void SetProcDeployer(TProcDeployer AProc) { FProcDeployer = std::move(AProc); }
  void SetProcDeployerArticles(TProcDeployerArticles AProc) { FProcDeployerArticles = std::move(AProc); }
  void SetProcToutDeployer(TProcToutDeployer AProc) { FProcToutDeployer = std::move(AProc); }
  void SetProcEstToutDeploye(TProcBooleen AProc) { FProcEstToutDeploye = std::move(AProc); }
  void SetProcGetListeFils(TProcGetListeFils AProc) { FProcGetListeFils = std::move(AProc); }
  void SetProcGetNumeroParent(TProcNumero AProc) { FProcGetNumeroParent = std::move(AProc); }
  void SetProcAFils(TProcAFils AProc) { FProcAFils = std::move(AProc); }
  void SetProcActualiserSelection(TProcActualiserSelection AProc) { FProcActualiserSelection = std::move(AProc); }
  void SetProcAvecSelectionParReference(TProcBooleen AProc) { FProcAvecSelectionParReference = std::move(AProc); }

  // The grid's contract.
  uint16_t GetEtatTri() override { return FEtatTri; }
  void SetEtatTri(uint16_t AEtat) override { FEtatTri = AEtat; }
  bool GetInfoCumul(uint32_t AArticle, TypeInfoCumul& ACumul) override;
  bool Deployer(uint32_t AArticle, bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) override;
  bool DeployerArticles(const std::vector<uint32_t>& AArticles, bool ADeployer, bool& AConserver,
                        std::vector<uint32_t>& ALignes) override;
  bool DeployerTout(bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) override;
  void GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool ARecursif, bool AOrdreAffichage) override;
  uint32_t GetParent(uint32_t AArticle) override;
  bool AvecFils(uint32_t AArticle) override;
  IIndexAffichageListe* GetIndexAffichage() override { return FIndexCourant != nullptr ? this : nullptr; }
  bool AvecRegroupement() override { return FArborescent; }
  void AffecterSelection(const std::vector<uint32_t>* ALignes) override;
  void AjouterSelection(uint32_t ALigne) override;
  void RetirerSelection(uint32_t ALigne) override;
  void NombreLignesModifie() override;
  bool SuitSelection() override;
  // The table's class name (the name it gives itself, else the one given at construction).
  String GetNomUnite() override;

  // The operations the grid's contract does not carry.
  bool EstToutDeploye();
  bool ArticleExiste(uint32_t ANumero) const { return FXi != nullptr && FXi->ArticleExiste(ANumero); }
  TIndexComparaison_* GetIndexCourant() const { return FIndexCourant; }
  void SetIndexCourant(TIndexComparaison_* AIndex) { FIndexCourant = AIndex; }
  bool EstArborescent() const { return FArborescent; }
  void SetArborescent(bool AValeur) { FArborescent = AValeur; }
  const std::function<void()>& GetNotifierListe() const { return FNotifierListe; }
  void SetNotifierListe(std::function<void()> AProc) { FNotifierListe = std::move(AProc); }
  void SetSelection(TSelectionManagerLigneRef* ASelection) { FSelection = ASelection; }
  // Direction of sort level 1 or 2: 1 ascending, anything else descending (sign-extended).
  int32_t SensTri(int32_t ANiveau) const { return static_cast<int8_t>(ANiveau == 1 ? FEtatTri & 0xFF : FEtatTri >> 8); }
  // The table goes: every procedure unbound, the table forgotten (the grid may keep this object).
  void OublierTable();

  TCustomXi* GetCustomXi() override { return FXi; }

  // The current index as the grid reads it: data row n is the article of rank n.
  uint32_t ArticleDeLigne(int32_t ALigne) override;
  int32_t LigneDeArticle(uint32_t AArticle) override;
  int32_t NombreLignes() override;

private:
  TCustomXi* FXi;  // the table, which holds this object
  String FNomClasseTable;
  TSelectionManagerLigneRef* FSelection = nullptr;  // the table's
  TIndexComparaison_* FIndexCourant = nullptr;      // a hook of the table
  bool FArborescent = false;
  uint16_t FEtatTri = 0x0101;
  std::function<void()> FNotifierListe;
  TProcGetInfosCumul FProcGetInfosCumul;
  TProcDeployer FProcDeployer;
  TProcDeployerArticles FProcDeployerArticles;
  TProcToutDeployer FProcToutDeployer;
  TProcBooleen FProcEstToutDeploye;
  TProcGetListeFils FProcGetListeFils;
  TProcNumero FProcGetNumeroParent;
  TProcAFils FProcAFils;
  TProcActualiserSelection FProcActualiserSelection;
  TProcBooleen FProcAvecSelectionParReference;
};

// Turns the table's changes into calls of the grid's change procedure: kind 0 an article added,
// 1 changed, 2 deleted, 3 the table emptied.
class THookXiModification : public THookXi {
  ORV_CLASSE(THookXiModification, THookXi)
public:
  THookXiModification(TXiTableAffListe_* AXi, TInterfaceurListe* AInterfaceur);

  void ApresAjout(uint32_t ANumero) override;
  // The visible field is written by the table alone, which notes those writes itself.
  bool LitOctets(int32_t AOffset, int32_t ATaille) const override;
  bool AccepteModification(uint32_t ANumero, const void* AContenuCourant, const void* ANouveauContenu) override;
  bool AccepteModificationChamp(uint32_t ANumero, const void* AContenuCourant, int32_t AOffset, int32_t ATaille,
                                const void* AValeur) override;
  void ApresModification(uint32_t ANumero) override;
  void AvantSuppression(const TNumerosArticles& ANumeros) override;
  void ApresSuppression(const TNumerosArticles& /*ANumeros*/) override { Signaler(2); }
  void Vider() override;
  std::unique_ptr<TObject> InitTrans() override { return nullptr; }
  // The articles put back are not told one by one: every visible field is computed again.
  void Rollback(TObject*) override;
  void Commit(TObject*) override {}
  // The table goes: nothing more is told.
  void Detacher() { FInterfaceur = nullptr; }
  // Tells the grid of a change of kind AKind; a change (kind 1) waits while the table holds its
  // notices.
  void Signaler(int32_t AKind);

private:
  TXiTableAffListe_* FTable;
  TInterfaceurListe* FInterfaceur;  // held by the table
  bool FPereChange = false;         // by the change being accepted
};

class TXiTableAffListe_ : public TCustomXi {
  ORV_CLASSE(TXiTableAffListe_, TCustomXi)
public:
  explicit TXiTableAffListe_(const TClasseArticleXi* AClasseArticle);
  ~TXiTableAffListe_() override;

  // Binds the special fields by name; a name that is empty, unknown or of another type than
  // required (32-bit unsigned for the parent and the sort value, Boolean for the flags) leaves its
  // feature off. Builds the default display index and the sort field objects. Called once.
  void DeclarerChamps(StringView AChampPere, StringView AChampCumul, StringView AChampDeployable,
                      StringView AChampDeploye, StringView AChampValeurTri, StringView AChampVisible);
  // The reference fields (32-bit unsigned each, most significant first) that keep the selection;
  // the names that do not bind are left out.
  void DeclarerChampsReference(const std::vector<String>& ANoms);
  // The names that did not bind at the last declarations (for the tables' own checks).
  const std::vector<String>& ChampsNonLies() const { return FChampsNonLies; }

  // Operations the display table adds, in this order.
  virtual void NotifierListe() {}
  virtual void AvantSuppression(const TNumerosArticles& /*ANumeros*/) {}
  virtual bool ArticleVisible(uint32_t ANumero);
  virtual bool ContenuVisible_(const void* AContenu) = 0;
  virtual int32_t ComparerContenus_(const void* AA, const void* AB) = 0;
  // The state of the sort field's order (EtatSuiteOrdonnee with ComparerContenus_).
  virtual TypeEtatOrdre EtatOrdreTri_(const TNumerosArticles& AOrdre, int32_t AOffsetRang);
  virtual bool EstDeployable_(uint32_t ANumero, const void* AContenu);
  // This table's own rule for EstDeployable_ (a fill asks it of every row, hence inline): the
  // deployable field when bound, never under an owner, else the group levels.
  bool EstDeployableSelonTable(uint32_t ANumero, const void* AContenu) {
    if (FChampDeployable != nullptr) return FChampDeployable->GetBoolean(AContenu);
    if (FDeploiementDelegue) return false;
    return EstDeployableSelonNiveaux(ANumero);
  }
  virtual void SurDeploiement_(uint32_t /*ANumero*/, const void* /*AContenu*/, bool /*ADeploye*/) {}
  virtual bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul);
  virtual void GetInfosCumulContenu_(TypeInfoCumul& AInfosCumul, uint32_t ANumero, const void* AContenu) = 0;
  virtual bool Deployer(uint32_t ANumero, bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros);
  virtual bool ToutDeployer(bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros);
  virtual std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier);
  virtual bool AFils(uint32_t ANumero);
  virtual int32_t NombreFils(uint32_t ANumero);
  virtual uint32_t GetNumeroParent(uint32_t ANumero);
  virtual bool EstArborescent() { return FInterfaceur->EstArborescent(); }
  virtual void SetArborescent(bool AValeur);
  virtual bool EstToutDeploye();
  virtual void ArticlesAActualiser(bool /*AContexte*/, std::vector<uint32_t>& ANumeros) { ANumeros.clear(); }

  bool SupprimerArticles(const TNumerosArticles& ANumeros) override;

  const Ref<TInterfaceurListe>& Interfaceur() const { return FInterfaceur; }
  TIndexComparaison_* GetIndexCourant() const { return FInterfaceur->GetIndexCourant(); }
  void SetIndexCourant(TIndexComparaison_* AIndex) { FInterfaceur->SetIndexCourant(AIndex); }
  // 1-based ranks of the current index; 0 when out of it or without index.
  int32_t RangArticle(uint32_t ANumero) const;
  uint32_t ArticleAuRang(int32_t ARang) const;
  int32_t NombreArticlesIndex() const;
  int32_t SensTri(int32_t ANiveau) const { return FInterfaceur->SensTri(ANiveau); }

  // Sorts again by the sort field (the callers check AvecChampTri), then gives the grid back its
  // selection.
  void ActualiserIndex();
  // Brings every visible field up to date (the callers check AvecCalculVisibilite). Only the
  // articles added, changed or deleted since the last time are computed again, each with the
  // articles under it; the rule (ArticleVisible, ContenuVisible) may read the article's record and
  // its ancestors'. A table whose rule reads anything else calls InvaliderVisibilite when that
  // changes, so that the next recomputation takes every article.
  void RecalculerVisibilite();
  void InvaliderVisibilite() { FSuiviVisibilite.ToutNoter(); }
  // Mode 1 after a sort (hidden rows stay selected), 2 after a deletion (vanished articles go).
  void ActualiserSelection(int32_t AMode);
  bool DeployerArticles(const std::vector<uint32_t>& ANumeros, bool ADeployer, bool AContexte,
                        std::vector<uint32_t>& ANumerosActualises);

  bool AvecCalculVisibilite() const { return FChampVisible != nullptr; }
  bool AvecChampTri() const { return static_cast<bool>(FChampTri); }
  bool AvecSelectionParReference() const { return !FChampsReference.empty(); }
  bool AvecChampCumul() const { return FAvecChampCumul; }

  bool EstDeploye(const void* AContenu) const { return LireBooleen(AContenu, FOffsetDeploye); }
  void SetDeploye(void* AContenu, bool AValeur) const;
  bool EstVisible(const void* AContenu) const { return LireBooleen(AContenu, FOffsetVisible); }

  TypeReferenceLigne ReferenceArticle(uint32_t ANumero) const;
  uint32_t ArticleDeReference(const TypeReferenceLigne& AReference);
  int32_t RangDeReference(const TypeReferenceLigne& AReference) { return RangArticle(ArticleDeReference(AReference)); }
  TypeReferenceLigne ReferenceDeRang(int32_t ARang) const { return ReferenceArticle(ArticleAuRang(ARang)); }
  TSelectionManagerLigneRef& Selection() { return FSelection; }

  // The index over the parent field (nil without one), built on first use.
  TIndexComparaison_* IndexPere();
  const TInfoChamp* ChampPere() const { return FChampPere; }
  const TInfoChamp* ChampDeploye() const { return FChampDeploye; }
  const TInfoChamp* ChampVisible() const { return FChampVisible; }

  // While the table writes its own sort values and visible fields, the grid hears of them once, at
  // the end, as one change (kind 1), rather than once per article.
  bool NotificationsSuspendues() const { return FSuspensions > 0; }
  void NoterChangementSuspendu() { FChangementSuspendu = true; }

  // The name lists and the grid read: the class name given by the concrete table.
  virtual String NomClasseTable() const { return u"TXiTableAffListe_"; }

protected:
  // Set by a table that decides expansion itself.
  bool FDeploiementDelegue = false;
  bool FAvecChampCumul = false;

private:
  // Deployable by the group levels: a group row above the last level.
  bool EstDeployableSelonNiveaux(uint32_t ANumero);
  // Reads, changes and stores an article; true when its expanded field changed.
  bool DeployerArticle(uint32_t ANumero, bool ADeployer);
  void ApresDeploiement(bool AContexte, std::vector<uint32_t>& ANumeros);
  void DeployerAscendantsSelection();
  // The recomputation of the articles noted since the last one; false when every article must be.
  bool RecalculerVisibiliteNotee();
  void NoterSelectionCachee();
  void NoterChangement(uint32_t ANumero, bool APereChange);
  friend class TSuspensionNotifications;
  friend class THookXiModification;
  void LierProcedures();
  const TInfoChamp* Lier(StringView ANom, PTypeInfo AType);
  // The special fields read by their place in the record (their type was checked when bound);
  // False for an unbound field (offset -1).
  static bool LireBooleen(const void* AContenu, int32_t AOffset) {
    return AOffset >= 0 && static_cast<const uint8_t*>(AContenu)[AOffset] != 0;
  }

  Ref<TInterfaceurListe> FInterfaceur;
  THookXiModification* FHookModification = nullptr;  // a hook of the table
  TSelectionManagerLigneRef FSelection;
  Ref<IMajChampBool> FCalculVisibilite;
  Ref<IChampTri> FChampTri;
  Ref<IChampTri> FChampTriAvecParente;
  const TInfoChamp* FChampPere = nullptr;
  const TInfoChamp* FChampDeployable = nullptr;
  const TInfoChamp* FChampDeploye = nullptr;
  const TInfoChamp* FChampCumul = nullptr;
  const TInfoChamp* FChampVisible = nullptr;
  const TInfoChamp* FChampValeurTri = nullptr;
  int32_t FOffsetDeploye = -1;
  int32_t FOffsetVisible = -1;
  std::vector<const TInfoChamp*> FChampsReference;
  TIndexComparaison_* FIndexPere = nullptr;  // hooks of the table, built on first use
  TIndexComparaison_* FIndexReference = nullptr;
  std::vector<TIndexComparaison_*> FIndexNiveauxReference;
  bool FAscendantsSelectionDeployes = false;
  std::vector<String> FChampsNonLies;
  int32_t FSuspensions = 0;
  bool FChangementSuspendu = false;
  TSuiviVisibilite FSuiviVisibilite;
};

// Holds the change notices of the table's own bookkeeping and gives one at the end (also when the
// work raised: the grid then shows what was written).
class TSuspensionNotifications {
public:
  explicit TSuspensionNotifications(TXiTableAffListe_& AXi);
  ~TSuspensionNotifications();
  TSuspensionNotifications(const TSuspensionNotifications&) = delete;
  TSuspensionNotifications& operator=(const TSuspensionNotifications&) = delete;

private:
  TXiTableAffListe_& FXi;
};

// The typed layer: a display table of records T.
template <class T>
class TXiTableAffListe : public TXiTableAffListe_ {
  ORV_CLASSE_NOMMEE(TXiTableAffListe, u"TXiTableAffListe", TXiTableAffListe_)
public:
  TXiTableAffListe() : TXiTableAffListe_(TArticle<T>::Classe()) {}

  void ArticleVide(void* AContenu) override { InitialiserContenu(*static_cast<T*>(AContenu)); }
  bool ContenuVisible_(const void* AContenu) override { return ContenuVisible(*static_cast<const T*>(AContenu)); }
  int32_t ComparerContenus_(const void* AA, const void* AB) override {
    return ComparerContenus(*static_cast<const T*>(AA), *static_cast<const T*>(AB));
  }
  bool EstDeployable_(uint32_t ANumero, const void* AContenu) override {
    return EstDeployable(ANumero, *static_cast<const T*>(AContenu));
  }
  void SurDeploiement_(uint32_t ANumero, const void* AContenu, bool ADeploye) override {
    SurDeploiement(ANumero, *static_cast<const T*>(AContenu), ADeploye);
  }
  void GetInfosCumulContenu_(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AContenu) override {
    GetInfosCumulContenu(AInfos, ANumero, *static_cast<const T*>(AContenu));
  }

  // Operations the typed layer adds, in this order.
  virtual void InitialiserContenu(T& AContenu) { InitialiserEnregistrement(&AContenu); }
  virtual Ref<IChampTri> CreerChampTri(StringView ANomChamp, TComparateurContenu_ AComparaison) {
    return CreerChampTriNomme(this, ANomChamp, std::move(AComparaison));
  }
  virtual Ref<IChampTri> CreerChampTriAvecParente(StringView ANomChamp, StringView ANomChampPere,
                                                  TComparateurContenu_ AComparaison) {
    return CreerChampTriAvecParenteNomme(this, ANomChamp, ANomChampPere, std::move(AComparaison));
  }
  virtual int32_t ComparerContenus(const T& /*AA*/, const T& /*AB*/) { return 0; }
  virtual void GetInfosCumulContenu(TypeInfoCumul& AInfos, uint32_t /*ANumero*/, const T& /*AContenu*/) {
    AInfos = TypeInfoCumul{};
  }
  virtual bool EstDeployable(uint32_t ANumero, const T& AContenu) {
    return TXiTableAffListe_::EstDeployable_(ANumero, &AContenu);
  }
  virtual void SurDeploiement(uint32_t /*ANumero*/, const T& /*AContenu*/, bool /*ADeploye*/) {}
  virtual bool ContenuVisible(const T& /*AContenu*/) { return true; }

  // The stored record, nil when the article does not exist.
  const T* Contenu(uint32_t ANumero) const { return static_cast<const T*>(ContenuOuNil(ANumero)); }
};

}  // namespace orv
