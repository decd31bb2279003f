/*
 * Keeps the rows of a list grid in step with a table of records that hold their own sort rank,
 * expanded, visible and parent fields. DeclarerChamps binds those fields and must run first: the
 * index, the sort fields and the visibility rule are built on them. A change passes through the
 * hook, which notes the article for the next visibility pass and tells the grid through the data
 * interface. The grid calls back through procedures bound to the table. The selection is held as
 * references rather than ranks, so it can be placed again after a sort or a collapse.
 */
#include "lists/tables/XiTableAffListe.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/serialisation/InfosChamps.h"

namespace orv {

namespace {

// A scratch record of the table, given back at the end of the scope.
class TTamponArticle {
public:
  explicit TTamponArticle(TCustomXi& AXi) : FXi(AXi), FTampon(AXi.PrendreArticleTemporaire(true)) {}
  ~TTamponArticle() { FXi.RendreArticleTemporaire(FTampon, true); }
  // Not copyable: a second holder would give the same record back twice.
  TTamponArticle(const TTamponArticle&) = delete;
  TTamponArticle& operator=(const TTamponArticle&) = delete;
  void* Get() const { return FTampon; }

private:
  TCustomXi& FXi;
  void* FTampon;
};

// Restores a flag at the end of the scope, also when the work raised.
class TRestaurerDrapeau {
public:
  // FAncienne is read in the initialiser list, before the body overwrites the flag; done the other
  // way round, the destructor would restore the new value.
  TRestaurerDrapeau(bool& ADrapeau, bool AValeur) : FDrapeau(ADrapeau), FAncienne(ADrapeau) { ADrapeau = AValeur; }
  ~TRestaurerDrapeau() { FDrapeau = FAncienne; }
  TRestaurerDrapeau(const TRestaurerDrapeau&) = delete;
  TRestaurerDrapeau& operator=(const TRestaurerDrapeau&) = delete;

private:
  bool& FDrapeau;
  bool FAncienne;
};

}  // namespace

// Suspensions nest through a counter. Only the outermost one clears the pending mark, so a change
// noted earlier in an enclosing scope is not lost when an inner scope opens.
TSuspensionNotifications::TSuspensionNotifications(TXiTableAffListe_& AXi) : FXi(AXi) {
  if (FXi.FSuspensions++ == 0) FXi.FChangementSuspendu = false;
}

// The last scope to end sends one notice of kind 1 for all those held back: two nested suspensions
// around fifty changes give a single call. The counter is already at 0 when Signaler runs, so the
// notice goes out instead of being noted again.
TSuspensionNotifications::~TSuspensionNotifications() {
  if (--FXi.FSuspensions == 0 && FXi.FChangementSuspendu) {
    FXi.FChangementSuspendu = false;
    FXi.FHookModification->Signaler(1);
  }
}

// ---------------------------------------------------------------------------
// Selection by reference

void TSelectionManagerLigneRef::AjouterRangs(const std::vector<uint32_t>& ARangs) {
  // A rank that leads to no reference is skipped, so FReferences never receives an empty entry
  // from here.
  bool vide = false;
  for (const uint32_t rang : ARangs) {
    TypeReferenceLigne reference = FXi->ReferenceDeRang(static_cast<int32_t>(rang));
    if (reference.empty()) {
      vide = true;
      continue;
    }
    FReferences.push_back(std::move(reference));
  }
  if (vide) FReferences.shrink_to_fit();
}

void TSelectionManagerLigneRef::Remplacer(const std::vector<uint32_t>& ARangs) {
  FReferences.clear();
  AjouterRangs(ARangs);
}

void TSelectionManagerLigneRef::Retirer(uint32_t ARang) {
  const TypeReferenceLigne reference = FXi->ReferenceDeRang(static_cast<int32_t>(ARang));
  const auto trouve = std::find(FReferences.begin(), FReferences.end(), reference);
  if (trouve != FReferences.end()) FReferences.erase(trouve);
}

// Mode 0 takes the rows the grid has selected, if there is a grid; otherwise the ranks are worked
// out from the references. Mode 1 keeps a reference that has no rank at present, while mode 2
// erases it for good. The set merges references that lead to the same row.
std::vector<uint32_t> TSelectionManagerLigneRef::RangsSelectionnes(int32_t AMode) {
  TypeEnsemble<uint32_t> rangs;
  ISelectionManagerListe* grille = FXi->Interfaceur()->GetSelectionManager();
  if (AMode == 0 && grille != nullptr) {
    for (const uint32_t ligne : grille->LignesSelection()) rangs.Ajouter(ligne);
  } else {
    // Walked from the end because mode 2 erases on the way: erasing entry 3 moves only entries 4
    // and up, which have been handled already. The test comes before the decrement takes effect,
    // so an empty list ends at once without the unsigned index wrapping.
    for (size_t i = FReferences.size(); i-- > 0;) {
      const int32_t rang = FXi->RangDeReference(FReferences[i]);
      if (rang > 0) {
        rangs.Ajouter(static_cast<uint32_t>(rang));
      } else if (AMode == 2) {
        FReferences.erase(FReferences.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  const auto elements = rangs.Elements();
  return std::vector<uint32_t>(elements.begin(), elements.end());
}

// Unfiltered, the result also holds references whose article has no rank now. The code that
// reopens the ancestors of selected rows asks for that form, as it looks for the very rows that
// are hidden.
std::vector<TypeReferenceLigne> TSelectionManagerLigneRef::References(bool AFiltrer) const {
  if (!AFiltrer) return FReferences;
  std::vector<TypeReferenceLigne> references;
  for (const TypeReferenceLigne& reference : FReferences)
    if (FXi->RangDeReference(reference) > 0) references.push_back(reference);
  return references;
}

// ---------------------------------------------------------------------------
// Data interface

TInterfaceurListe::TInterfaceurListe(bool AAutoLiberation, TCustomXi* AXi, String ANomClasseTable)
    : TInterfaceurListeBase(AAutoLiberation), FXi(AXi), FNomClasseTable(std::move(ANomClasseTable)) {}

// The cast of a null pointer gives null, so once OublierTable has run the name given at
// construction answers instead of the table's.
String TInterfaceurListe::GetNomUnite() {
  if (const auto* table = dynamic_cast<const TXiTableAffListe_*>(FXi)) return table->NomClasseTable();
  return FNomClasseTable;
}

// An unbound procedure answers false and leaves ACumul as it was; the other queries of this class
// follow the same pattern with false, 0 or an empty list.
bool TInterfaceurListe::GetInfoCumul(uint32_t AArticle, TypeInfoCumul& ACumul) {
  return FProcGetInfosCumul && FProcGetInfosCumul(AArticle, ACumul);
}

// ALignes is emptied before the procedure is tested, so no rows of an earlier call remain when
// nothing is bound. The table's procedure takes AConserver by value and does not change the
// caller's variable.
bool TInterfaceurListe::Deployer(uint32_t AArticle, bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  return FProcDeployer && FProcDeployer(AArticle, ADeployer, AConserver, ALignes);
}

bool TInterfaceurListe::DeployerArticles(const std::vector<uint32_t>& AArticles, bool ADeployer, bool& AConserver,
                                         std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  return FProcDeployerArticles && FProcDeployerArticles(AArticles, ADeployer, AConserver, ALignes);
}

bool TInterfaceurListe::DeployerTout(bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) {
  ALignes.clear();
  return FProcToutDeployer && FProcToutDeployer(ADeployer, AConserver, ALignes);
}

bool TInterfaceurListe::EstToutDeploye() { return FProcEstToutDeploye && FProcEstToutDeploye(); }

void TInterfaceurListe::GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool ARecursif,
                                   bool AOrdreAffichage) {
  AArticles.clear();
  // The flag is turned round: this method asks for recursion, the table asks for direct children
  // only. ARecursif true therefore becomes ADirects false, and the whole subtree comes back.
  if (FProcGetListeFils) AArticles = FProcGetListeFils(AArticle, !ARecursif, AOrdreAffichage);
}

uint32_t TInterfaceurListe::GetParent(uint32_t AArticle) {
  return FProcGetNumeroParent ? FProcGetNumeroParent(AArticle) : 0;
}

bool TInterfaceurListe::AvecFils(uint32_t AArticle) { return FProcAFils && FProcAFils(AArticle); }

// A null list means no selection: it replaces the references with an empty list.
void TInterfaceurListe::AffecterSelection(const std::vector<uint32_t>* ALignes) {
  if (FSelection != nullptr) FSelection->Remplacer(ALignes != nullptr ? *ALignes : std::vector<uint32_t>{});
}

void TInterfaceurListe::AjouterSelection(uint32_t ALigne) {
  if (FSelection != nullptr) FSelection->AjouterRang(ALigne);
}

void TInterfaceurListe::RetirerSelection(uint32_t ALigne) {
  if (FSelection != nullptr) FSelection->Retirer(ALigne);
}

// Bound to ActualiserSelection in mode 2, so references that no longer have a rank are dropped
// here, not merely skipped.
void TInterfaceurListe::NombreLignesModifie() {
  if (FProcActualiserSelection) FProcActualiserSelection();
}

bool TInterfaceurListe::SuitSelection() { return FProcAvecSelectionParReference && FProcAvecSelectionParReference(); }

// The bound procedures capture the raw table pointer, and this object may outlive the table.
// Everything that leads back to the table is emptied here, after which each query falls to its
// default answer. A procedure added to LierProcedures must be cleared here too.
void TInterfaceurListe::OublierTable() {
  FXi = nullptr;
  FSelection = nullptr;
  FIndexCourant = nullptr;
  FNotifierListe = nullptr;
  FProcGetInfosCumul = nullptr;
  FProcDeployer = nullptr;
  FProcDeployerArticles = nullptr;
  FProcToutDeployer = nullptr;
  FProcEstToutDeploye = nullptr;
  FProcGetListeFils = nullptr;
  FProcGetNumeroParent = nullptr;
  FProcAFils = nullptr;
  FProcActualiserSelection = nullptr;
  FProcAvecSelectionParReference = nullptr;
}

// Rows are ranks counted from 1, and 0 stands for no row or no article, in both directions.
uint32_t TInterfaceurListe::ArticleDeLigne(int32_t ALigne) {
  return FIndexCourant != nullptr && ALigne > 0 ? FIndexCourant->NumeroDuRang(ALigne) : 0;
}

int32_t TInterfaceurListe::LigneDeArticle(uint32_t AArticle) {
  return FIndexCourant != nullptr && AArticle != 0 ? FIndexCourant->RangDuNumero(AArticle) : 0;
}

int32_t TInterfaceurListe::NombreLignes() { return FIndexCourant != nullptr ? FIndexCourant->Nombre() : 0; }

// ---------------------------------------------------------------------------
// Change notifier

THookXiModification::THookXiModification(TXiTableAffListe_* AXi, TInterfaceurListe* AInterfaceur)
    : THookXi(AXi), FTable(AXi), FInterfaceur(AInterfaceur) {}

// Only kind 1, the change of content, can wait for the end of a suspension. The kinds 0 (after an
// addition) and 3 (after emptying) go out at once, even inside one.
void THookXiModification::Signaler(int32_t AKind) {
  if (FInterfaceur == nullptr) return;
  if (AKind == 1 && FTable->NotificationsSuspendues()) {
    FTable->NoterChangementSuspendu();
    return;
  }
  // A copy: the grid may detach from inside its procedure.
  const TSurActualisationDonnees proc = FInterfaceur->GetSurActualisationDonnees();
  if (proc) proc(AKind);
}

// A new article that already has a parent counts as a change of links; one at the root, with
// parent 0, is noted alone.
void THookXiModification::ApresAjout(uint32_t ANumero) {
  FTable->NoterChangement(ANumero, FTable->GetNumeroParent(ANumero) != 0);
  Signaler(0);
}

// False only for a write of exactly the visible field, so the visibility pass does not note its
// own results as new changes. With that field at offset 12 and size 1, a write of one byte at 12
// is ignored, but a write of four bytes at 12 is still read.
bool THookXiModification::LitOctets(int32_t AOffset, int32_t ATaille) const {
  const TInfoChamp* visible = FTable->FChampVisible;
  return visible == nullptr || AOffset != visible->GetOffset() || ATaille != visible->GetSize();
}

// The parent is compared here because both contents are at hand. The answer waits in FPereChange
// until ApresModification, which no longer receives the old content. The change itself is never
// refused.
bool THookXiModification::AccepteModification(uint32_t /*ANumero*/, const void* AContenuCourant,
                                              const void* ANouveauContenu) {
  const TInfoChamp* pere = FTable->FChampPere;
  FPereChange = pere != nullptr && pere->GetCardinal(AContenuCourant) != pere->GetCardinal(ANouveauContenu);
  return true;
}

bool THookXiModification::AccepteModificationChamp(uint32_t /*ANumero*/, const void* /*AContenuCourant*/,
                                                   int32_t AOffset, int32_t ATaille, const void* /*AValeur*/) {
  // Only the bytes of the parent field may move the article under another one.
  const TInfoChamp* pere = FTable->FChampPere;
  // An overlap test of two byte ranges. With the parent at offset 8 and size 4, a write of 4 bytes
  // at 4 ends where the field starts and does not count, while 2 bytes at 10 do. The values are
  // not compared, so writing the same parent again also counts.
  FPereChange =
      pere != nullptr && pere->GetOffset() < AOffset + ATaille && AOffset < pere->GetOffset() + pere->GetSize();
  return true;
}

void THookXiModification::ApresModification(uint32_t ANumero) {
  FTable->NoterChangement(ANumero, FPereChange);
  // Cleared after use, so that the next modification does not inherit the mark.
  FPereChange = false;
  Signaler(1);
}

void THookXiModification::AvantSuppression(const TNumerosArticles& ANumeros) {
  // The articles under a deleted one lose their parent: they are reached from its number.
  for (const uint32_t numero : ANumeros) FTable->NoterChangement(numero, true);
  if (FInterfaceur != nullptr) FTable->AvantSuppression(ANumeros);
}

// The rollback gives no list of articles here, so the visibility is invalidated as a whole and not
// article by article.
void THookXiModification::Rollback(TObject*) { FTable->InvaliderVisibilite(); }

// Handled as the deletion of all the articles: their numbers go through AvantSuppression, then the
// grid gets one notice of kind 3, which a suspension does not hold back.
void THookXiModification::Vider() {
  FTable->InvaliderVisibilite();
  if (FInterfaceur == nullptr) return;
  FTable->AvantSuppression(FTable->GetNumeros());
  Signaler(3);
}

// ---------------------------------------------------------------------------
// Display table

TXiTableAffListe_::TXiTableAffListe_(const TClasseArticleXi* AClasseArticle)
    : TCustomXi(AClasseArticle), FSelection(this) {
  FInterfaceur = Creer<TInterfaceurListe>(true, this, String(u"TXiTableAffListe_"));
  FInterfaceur->SetSelection(&FSelection);
  FInterfaceur->SetNotifierListe([this]() { NotifierListe(); });
  LierProcedures();
  auto hook = std::make_unique<THookXiModification>(this, FInterfaceur.get());
  // The raw pointer is taken before the move: AjouterHook receives the ownership, and the table
  // goes on calling the hook through this member.
  FHookModification = hook.get();
  AjouterHook(std::move(hook));
}

TXiTableAffListe_::~TXiTableAffListe_() {
  // The grid lets go first; it may keep the data interface, which no longer reaches the table.
  if (const TSurDetachementInterfaceur proc = FInterfaceur->GetSurDetachement()) proc();
  // The hook is detached before the articles are let go, and the interface forgets the table last,
  // so AvantSuppression still runs with the procedures and the selection in place.
  FHookModification->Detacher();
  AvantSuppression(GetNumeros());
  FInterfaceur->OublierTable();
}

void TXiTableAffListe_::LierProcedures() {
  TInterfaceurListe& i = *FInterfaceur;
  i.SetProcGetInfosCumul([this](uint32_t ANumero, TypeInfoCumul& AInfos) { return GetInfosCumul(ANumero, AInfos); });
  i.SetProcDeployer([this](uint32_t ANumero, bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros) {
    return Deployer(ANumero, ADeployer, AContexte, ANumeros);
  });
  i.SetProcDeployerArticles(
      [this](const std::vector<uint32_t>& ANumeros, bool ADeployer, bool AContexte, std::vector<uint32_t>& AOut) {
        return DeployerArticles(ANumeros, ADeployer, AContexte, AOut);
      });
  i.SetProcToutDeployer([this](bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros) {
    return ToutDeployer(ADeployer, AContexte, ANumeros);
  });
  i.SetProcEstToutDeploye([this]() { return EstToutDeploye(); });
  i.SetProcGetListeFils(
      [this](uint32_t APere, bool ADirects, bool ATrier) { return GetListeFils(APere, ADirects, ATrier); });
  i.SetProcGetNumeroParent([this](uint32_t ANumero) { return GetNumeroParent(ANumero); });
  i.SetProcAFils([this](uint32_t ANumero) { return AFils(ANumero); });
  i.SetProcActualiserSelection([this]() { ActualiserSelection(2); });
  i.SetProcAvecSelectionParReference([this]() { return AvecSelectionParReference(); });
}

// An empty name means the field is not wanted and gives null quietly. An unknown name, or a field
// of another type than AType, also gives null but is kept in FChampsNonLies. A null AType accepts
// whatever type the field has.
const TInfoChamp* TXiTableAffListe_::Lier(StringView ANom, PTypeInfo AType) {
  if (ANom.empty()) return nullptr;
  const TInfoChamp* champ = GetInfosChamps().GetInfoChamp(ANom);
  if (champ == nullptr || (AType != nullptr && champ->GetTypeInfo() != AType)) {
    FChampsNonLies.emplace_back(ANom);
    return nullptr;
  }
  return champ;
}

void TXiTableAffListe_::DeclarerChamps(StringView AChampPere, StringView AChampCumul, StringView AChampDeployable,
                                       StringView AChampDeploye, StringView AChampValeurTri, StringView AChampVisible) {
  FChampsNonLies.clear();
  const PTypeInfo booleen = TypeInfo<bool>();
  const PTypeInfo cardinal = TypeInfo<uint32_t>();
  FChampPere = Lier(AChampPere, cardinal);
  FChampCumul = Lier(AChampCumul, booleen);
  FChampDeployable = Lier(AChampDeployable, booleen);
  FChampDeploye = Lier(AChampDeploye, booleen);
  // The sort field objects rank the articles into this field: it holds a 32-bit unsigned rank.
  FChampValeurTri = Lier(AChampValeurTri, cardinal);
  FChampVisible = Lier(AChampVisible, booleen);
  // The value -1 marks a field that is not bound, since 0 is a valid offset.
  FOffsetDeploye = FChampDeploye != nullptr ? FChampDeploye->GetOffset() : -1;
  FOffsetVisible = FChampVisible != nullptr ? FChampVisible->GetOffset() : -1;

  FAvecChampCumul = FChampCumul != nullptr;
  // Tree mode follows the name asked for, not the result of the binding, so it can be on while
  // FChampPere is null. This is why code that needs the parent field tests the pointer as well.
  FInterfaceur->SetArborescent(!AChampPere.empty());
  InvaliderVisibilite();

  // The current index is ordered by the sort rank alone, or has an empty key if that field is not
  // bound. The visible field filters it, so the visibility must be up to date for the ranks to
  // match what is shown. The filter object is handed to the index, which uses it through the mode.
  std::vector<String> cle;
  if (FChampValeurTri != nullptr) cle.push_back(FChampValeurTri->GetNomChamp());
  std::unique_ptr<TFiltreChampBool> filtre;
  TProcModeIndex_ mode = ConstruireFiltreChampBool(
      this, FChampVisible != nullptr ? StringView(FChampVisible->GetNomChamp()) : StringView(), false, filtre);
  SetIndexCourant(TIndexComparaison_::Installer<TIndexComparaison_>(
      this, TComparateurChamps::CreerDepuisChamps(cle, GetInfosChamps()), std::move(mode),
      std::unique_ptr<TObject>(std::move(filtre))));

  // Both sort fields share this comparison of contents, so flat and tree order agree on how two
  // articles compare. The tree variant exists only when a parent field is bound too.
  const auto comparaison = [this](const void* AA, const void* AB, int32_t) { return ComparerContenus_(AA, AB); };
  FChampTri = nullptr;
  FChampTriAvecParente = nullptr;
  if (FChampValeurTri != nullptr) {
    FChampTri = orv::CreerChampTri(
        this, FChampValeurTri, comparaison,
        [this](const TNumerosArticles& AOrdre, int32_t AOffsetRang) { return EtatOrdreTri_(AOrdre, AOffsetRang); });
    if (FChampPere != nullptr)
      FChampTriAvecParente = orv::CreerChampTriAvecParente(this, FChampValeurTri, FChampPere, comparaison);
  }
}

// A name that fails to bind is left out and the later ones move down: if the second of three
// fails, references hold two numbers. Call this after DeclarerChamps, which empties FChampsNonLies
// and supplies the sort field used in the reference index. The index pointers are reset because
// they were built for the former fields; ArticleDeReference installs new ones when needed.
void TXiTableAffListe_::DeclarerChampsReference(const std::vector<String>& ANoms) {
  FChampsReference.clear();
  for (const String& nom : ANoms)
    if (const TInfoChamp* champ = Lier(nom, TypeInfo<uint32_t>())) FChampsReference.push_back(champ);
  FIndexReference = nullptr;
  FIndexNiveauxReference.assign(FChampsReference.size(), nullptr);
}

// ---------------------------------------------------------------------------
// Ranks

int32_t TXiTableAffListe_::RangArticle(uint32_t ANumero) const {
  TIndexComparaison_* index = GetIndexCourant();
  return index != nullptr && ANumero != 0 ? index->RangDuNumero(ANumero) : 0;
}

uint32_t TXiTableAffListe_::ArticleAuRang(int32_t ARang) const {
  TIndexComparaison_* index = GetIndexCourant();
  return index != nullptr && ARang > 0 ? index->NumeroDuRang(ARang) : 0;
}

int32_t TXiTableAffListe_::NombreArticlesIndex() const {
  TIndexComparaison_* index = GetIndexCourant();
  return index != nullptr ? index->Nombre() : 0;
}

// Needs a bound sort field, otherwise there is no sort object to call; SetArborescent tests
// AvecChampTri first for this reason.
void TXiTableAffListe_::ActualiserIndex() {
  const Ref<IChampTri>& champ = EstArborescent() && FChampTriAvecParente ? FChampTriAvecParente : FChampTri;
  {
    // The ranks are rewritten under a suspension so that the grid hears of them once. The inner
    // scope ends before the selection is refreshed: the grid gets the notice first, then the
    // selected rows at their new ranks. Mode 1 keeps the references that have no rank.
    TSuspensionNotifications suspension(*this);
    champ->MettreAJour();
  }
  ActualiserSelection(1);
}

// Tries the short way first, which computes only the noted articles, and falls back to the full
// calculation when that way gives up. After a full calculation the notes are forgotten, since it
// covered them. The visible field must be bound: the callers here ask AvecCalculVisibilite
// beforehand.
void TXiTableAffListe_::RecalculerVisibilite() {
  if (!FCalculVisibilite) {
    const auto regle = [this](uint32_t ANumero, const void* AContenu) {
      const bool visible = ArticleVisible(ANumero);
      // The change hook does not read the visible field: the grid hears of the write here.
      if (visible != EstVisible(AContenu)) FHookModification->Signaler(1);
      return visible;
    };
    FCalculVisibilite = FChampPere != nullptr ? CreerCalculChampBoolAvecParente(this, FChampVisible, FChampPere, regle)
                                              : CreerCalculChampBool(this, FChampVisible, regle);
  }
  // Built before the walk: expanding the selection's ancestors orders them by their parent.
  if (EstArborescent()) IndexPere();
  // Resets the mark however the pass ends, also by an exception, so that the next pass opens the
  // ancestors of the selection again. Within one pass the mark makes ArticleVisible do so only
  // once.
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FAscendantsSelectionDeployes};
  TSuspensionNotifications suspension(*this);
  if (RecalculerVisibiliteNotee()) return;
  FCalculVisibilite->MettreAJour();
  FSuiviVisibilite.Oublier();
}

// Two notes are kept apart: the article itself, and the fact that links between articles moved,
// which makes the order of parents and children worth working out again.
void TXiTableAffListe_::NoterChangement(uint32_t ANumero, bool APereChange) {
  FSuiviVisibilite.NoterArticle(ANumero, GetNumeroBase());
  if (APereChange) FSuiviVisibilite.NoterLiens();
}

// Returns false when the caller must recompute everything: all is marked for recomputation, no
// order can be had, or notes remain after four rounds. Expanding an ancestor inside the rule goes
// through the change hook and adds notes, which the next round takes up.
bool TXiTableAffListe_::RecalculerVisibiliteNotee() {
  // Rounds: the rule may change articles itself (the ancestors of the selection it expands).
  constexpr int32_t kToursMax = 4;
  constexpr std::size_t kAvance = 6;
  if (FSuiviVisibilite.ToutARecalculer()) return false;
  NoterSelectionCachee();
  std::vector<uint32_t> ordre;
  // Refused articles are set aside and noted after the loop; noted at once, they would keep the
  // loop from finding nothing left and push it to its limit.
  std::vector<uint32_t> refuses;
  // The rule reads the parent field and the flags: the lines that hold them.
  const int32_t offsetPere = FChampPere != nullptr ? FChampPere->GetOffset() : FOffsetVisible;
  TEcritureChamp ecriture(*this, *FChampVisible);
  bool ecrit = false;
  for (int32_t tour = 0; !FSuiviVisibilite.RienANoter(); ++tour) {
    if (tour == kToursMax || !FSuiviVisibilite.Ordre(*this, FChampPere, ordre)) return false;
    // With ten articles, the step at index 3 asks ahead for the record at index 9, and from index
    // 4 on nothing is asked.
    for (std::size_t i = 0; i < ordre.size(); ++i) {
      // The records lie apart: asked ahead, their reads overlap.
      if (const void* suivant = i + kAvance < ordre.size() ? ContenuOuNil(ordre[i + kAvance]) : nullptr) {
        __builtin_prefetch(static_cast<const char*>(suivant) + offsetPere);
        __builtin_prefetch(static_cast<const char*>(suivant) + FOffsetVisible);
      }
      const uint32_t numero = ordre[i];
      const void* contenu = ContenuOuNil(numero);
      if (contenu == nullptr) continue;
      const bool visible = ArticleVisible(numero);
      if (EstVisible(contenu) == visible) continue;
      if (!ecriture.Ecrire(numero, &visible)) {
        refuses.push_back(numero);
      } else if (!ecrit) {
        // The change hook does not read the visible field: the grid hears of the writes here.
        ecrit = true;
        FHookModification->Signaler(1);
      }
    }
  }
  // A refused write is tried again next time, as a full recomputation would.
  for (const uint32_t numero : refuses) FSuiviVisibilite.NoterArticle(numero, GetNumeroBase());
  return true;
}

void TXiTableAffListe_::NoterSelectionCachee() {
  // A full recomputation opens the ancestors of the selected rows: a selected article left hidden
  // is computed again, and its rule opens them.
  if (!EstArborescent() || FAscendantsSelectionDeployes || !AvecSelectionParReference()) return;
  // The references are taken unfiltered because a hidden article has no rank to be found by. The
  // test above also leaves when the ancestors are already marked as opened, which ApresDeploiement
  // relies on to keep closed rows closed.
  for (const TypeReferenceLigne& reference : FSelection.References(false)) {
    const uint32_t article = ArticleDeReference(reference);
    const void* contenu = article != 0 ? ContenuOuNil(article) : nullptr;
    if (contenu != nullptr && !EstVisible(contenu)) FSuiviVisibilite.NoterArticle(article, GetNumeroBase());
  }
}

// Does nothing unless the table selects by reference and a grid is present. See RangsSelectionnes
// for what each mode keeps or drops.
void TXiTableAffListe_::ActualiserSelection(int32_t AMode) {
  ISelectionManagerListe* grille = FInterfaceur->GetSelectionManager();
  if (!AvecSelectionParReference() || grille == nullptr) return;
  grille->AjouterLignesSelection(FSelection.RangsSelectionnes(AMode));
}

// The selection is refreshed after the deletion, whatever its result, so that references to
// vanished articles fail to find a rank and are erased.
bool TXiTableAffListe_::SupprimerArticles(const TNumerosArticles& ANumeros) {
  const bool fait = TCustomXi::SupprimerArticles(ANumeros);
  ActualiserSelection(2);
  return fait;
}

// ---------------------------------------------------------------------------
// Fields of a record

void TXiTableAffListe_::SetDeploye(void* AContenu, bool AValeur) const {
  if (FChampDeploye != nullptr) FChampDeploye->SetBoolean(AContenu, AValeur);
}

// ---------------------------------------------------------------------------
// Visibility and grouping

bool TXiTableAffListe_::ArticleVisible(uint32_t ANumero) {
  if (FChampVisible == nullptr) return true;
  const bool arborescent = EstArborescent();
  if (arborescent && !FAscendantsSelectionDeployes) {
    DeployerAscendantsSelection();
    FAscendantsSelectionDeployes = true;
  }
  // Read after the expansion above, which may have modified this very article.
  const void* contenu = ContenuOuNil(ANumero);
  if (contenu == nullptr) return false;
  uint32_t pere = 0;
  if (FChampPere != nullptr)
    std::memcpy(&pere, static_cast<const std::byte*>(contenu) + FChampPere->GetOffset(), sizeof pere);
  if (pere != 0 && arborescent) {
    // The parent first: under a closed or hidden row, the content's own rule need not be asked.
    const void* parent = ContenuOuNil(pere);
    if (parent == nullptr || !EstDeploye(parent) || !EstVisible(parent)) return false;
  }
  return ContenuVisible_(contenu);
}

// Collects the ancestors of each selected article, except those whose own content is hidden, as
// opening rows would not show them. Only the rows whose state really changes are reported to
// SurDeploiement_.
void TXiTableAffListe_::DeployerAscendantsSelection() {
  TypeEnsemble<uint32_t> ascendants;
  for (const TypeReferenceLigne& reference : FSelection.References(false)) {
    const uint32_t article = ArticleDeReference(reference);
    const void* contenu = article != 0 ? ContenuOuNil(article) : nullptr;
    if (contenu == nullptr || !ContenuVisible_(contenu)) continue;
    // Climbs until the root or a parent already collected, which also ends a loop of links. If 9
    // lies under 5 and 5 under 2, it collects 5 and 2; a second selected article under 5 then
    // stops at once.
    for (uint32_t pere = GetNumeroParent(article); pere != 0 && ascendants.Ajouter(pere);) pere = GetNumeroParent(pere);
  }
  if (FChampDeploye == nullptr || ascendants.Count() == 0) return;
  const auto elements = ascendants.Elements();
  const TNumerosArticles ordre = IndexPere()->TrierNumeros(TNumerosArticles(elements.begin(), elements.end()), false);
  for (const uint32_t numero : ordre)
    if (DeployerArticle(numero, true)) SurDeploiement_(numero, ContenuSansControle(numero), true);
}

TypeEtatOrdre TXiTableAffListe_::EtatOrdreTri_(const TNumerosArticles& AOrdre, int32_t AOffsetRang) {
  return EtatSuiteOrdonnee(*this, AOrdre, AOffsetRang,
                           [this](const void* AA, const void* AB) { return ComparerContenus_(AA, AB); });
}

bool TXiTableAffListe_::EstDeployable_(uint32_t ANumero, const void* AContenu) {
  return EstDeployableSelonTable(ANumero, AContenu);
}

// A row at level 1 of 3 can be expanded, one at level 3 of 3 cannot, nor can a row without group
// information.
bool TXiTableAffListe_::EstDeployableSelonNiveaux(uint32_t ANumero) {
  TypeInfoCumul infos;
  return GetInfosCumul(ANumero, infos) && infos.FLevel != infos.FLevelMax;
}

// On false, AInfosCumul is left untouched. On true it is reset before being filled, so no value of
// an earlier row remains.
bool TXiTableAffListe_::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  if (FChampCumul == nullptr || !EstArborescent()) return false;
  const void* contenu = ContenuOuNil(ANumero);
  if (contenu == nullptr || !FChampCumul->GetBoolean(contenu)) return false;
  AInfosCumul = TypeInfoCumul{};
  GetInfosCumulContenu_(AInfosCumul, ANumero, contenu);
  return true;
}

// ---------------------------------------------------------------------------
// Expanding and collapsing

bool TXiTableAffListe_::DeployerArticle(uint32_t ANumero, bool ADeployer) {
  const void* stocke = ContenuOuNil(ANumero);
  if (stocke == nullptr || !EstDeployable_(ANumero, stocke) || EstDeploye(stocke) == ADeployer) return false;
  // The change is made on a copy and passed to ModifierArticle, never written straight into the
  // stored record, so the hooks see the old and the new content.
  TTamponArticle tampon(*this);
  CopierContenu(stocke, tampon.Get());
  SetDeploye(tampon.Get(), ADeployer);
  return ModifierArticle(ANumero, tampon.Get());
}

// The visibility comes first, so that the list of rows to refresh is drawn up from the new state.
void TXiTableAffListe_::ApresDeploiement(bool AContexte, std::vector<uint32_t>& ANumeros) {
  {
    // The selection does not open again what the user has just closed.
    TRestaurerDrapeau garde(FAscendantsSelectionDeployes, true);
    if (AvecCalculVisibilite()) RecalculerVisibilite();
  }
  ArticlesAActualiser(AContexte, ANumeros);
}

// SurDeploiement_ is called here even when the state did not change, and after the visibility
// pass. DeployerArticles differs on both points: it reports only changed articles, and before the
// pass.
bool TXiTableAffListe_::Deployer(uint32_t ANumero, bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros) {
  ANumeros.clear();
  if (!ArticleExiste(ANumero) || FChampDeploye == nullptr) return false;
  const bool change = DeployerArticle(ANumero, ADeployer);
  if (change) ApresDeploiement(AContexte, ANumeros);
  SurDeploiement_(ANumero, ContenuSansControle(ANumero), ADeployer);
  return change;
}

// The visibility is computed once after all the articles have been switched, not once for each of
// them.
bool TXiTableAffListe_::DeployerArticles(const std::vector<uint32_t>& ANumeros, bool ADeployer, bool AContexte,
                                         std::vector<uint32_t>& ANumerosActualises) {
  ANumerosActualises.clear();
  if (FChampDeploye == nullptr) return false;
  bool change = false;
  for (const uint32_t numero : ANumeros) {
    if (!DeployerArticle(numero, ADeployer)) continue;
    change = true;
    SurDeploiement_(numero, ContenuSansControle(numero), ADeployer);
  }
  if (change) ApresDeploiement(AContexte, ANumerosActualises);
  return change;
}

bool TXiTableAffListe_::ToutDeployer(bool ADeployer, bool AContexte, std::vector<uint32_t>& ANumeros) {
  return DeployerArticles(GetNumeros(), ADeployer, AContexte, ANumeros);
}

// False for an empty table, but true for a table with articles of which none can be expanded.
bool TXiTableAffListe_::EstToutDeploye() {
  if (FChampDeploye == nullptr) return false;
  for (const uint32_t numero : Numeros()) {
    const void* contenu = ContenuSansControle(numero);
    if (EstDeployable_(numero, contenu) && !EstDeploye(contenu)) return false;
  }
  return NombreArticles() > 0;
}

// The mode changes the rule for all articles, so the whole visibility is invalidated. It is
// computed before the ranks.
void TXiTableAffListe_::SetArborescent(bool AValeur) {
  FInterfaceur->SetArborescent(AValeur);
  InvaliderVisibilite();
  if (AvecCalculVisibilite()) RecalculerVisibilite();
  if (AvecChampTri()) ActualiserIndex();
}

// ---------------------------------------------------------------------------
// Children

TIndexComparaison_* TXiTableAffListe_::IndexPere() {
  if (FChampPere == nullptr) return nullptr;
  if (FIndexPere == nullptr) {
    FIndexPere = TIndexComparaison_::Installer<TIndexComparaison_>(
        this, TComparateurChamps::CreerDepuisChamps({FChampPere->GetNomChamp()}, GetInfosChamps()),
        TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  }
  return FIndexPere;
}

// Searches the parent index with a scratch record in which only the parent number is set. If 5 and
// 6 lie under 2, and 9 under 5, the direct children of 2 are 5 and 6, and the full walk gives 5,
// 9, 6. ATrier then puts the result in the order of the current index. Parent 0 gives the roots.
std::vector<uint32_t> TXiTableAffListe_::GetListeFils(uint32_t ANumeroPere, bool AFilsDirects, bool ATrier) {
  std::vector<uint32_t> fils;
  TIndexComparaison_* index = IndexPere();
  if (index == nullptr) return fils;
  TTamponArticle clef(*this);
  // Depth first; a loop of parent links is walked once.
  TypeEnsemble<uint32_t> vus;
  std::function<void(uint32_t)> ajouter = [&](uint32_t APere) {
    FChampPere->SetCardinal(clef.Get(), APere);
    for (const uint32_t numero : index->ChercherArticles(clef.Get(), 1)) {
      if (!vus.Ajouter(numero)) continue;
      fils.push_back(numero);
      if (!AFilsDirects) ajouter(numero);
    }
  };
  ajouter(ANumeroPere);
  if (ATrier && GetIndexCourant() != nullptr) fils = GetIndexCourant()->TrierNumeros(fils, false);
  return fils;
}

bool TXiTableAffListe_::AFils(uint32_t ANumero) { return NombreFils(ANumero) > 0; }

int32_t TXiTableAffListe_::NombreFils(uint32_t ANumero) {
  TIndexComparaison_* index = IndexPere();
  if (index == nullptr) return 0;
  TTamponArticle clef(*this);
  FChampPere->SetCardinal(clef.Get(), ANumero);
  return index->CompterArticles(clef.Get(), 1);
}

// 0 means a root, but also a missing article or a table without parent field.
uint32_t TXiTableAffListe_::GetNumeroParent(uint32_t ANumero) {
  if (FChampPere == nullptr) return 0;
  const void* contenu = ContenuOuNil(ANumero);
  return contenu != nullptr ? FChampPere->GetCardinal(contenu) : 0;
}

// ---------------------------------------------------------------------------
// References

TypeReferenceLigne TXiTableAffListe_::ReferenceArticle(uint32_t ANumero) const {
  TypeReferenceLigne reference;
  const void* contenu = FChampsReference.empty() ? nullptr : ContenuOuNil(ANumero);
  if (contenu == nullptr) return reference;
  reference.reserve(FChampsReference.size());
  for (const TInfoChamp* champ : FChampsReference) reference.push_back(champ->GetCardinal(contenu));
  return reference;
}

// Accepts a reference shorter than the declared fields: with three fields, a reference of two
// numbers is searched on the first two parts of the key. One that is empty or too long finds
// nothing.
uint32_t TXiTableAffListe_::ArticleDeReference(const TypeReferenceLigne& AReference) {
  if (FChampsReference.empty() || AReference.empty() || AReference.size() > FChampsReference.size()) return 0;
  if (FIndexReference == nullptr) {
    std::vector<String> noms;
    for (const TInfoChamp* champ : FChampsReference) noms.push_back(champ->GetNomChamp());
    // The sort rank closes the key, so articles that share a reference lie in sorted order within
    // the index.
    if (FChampValeurTri != nullptr) noms.push_back(FChampValeurTri->GetNomChamp());
    FIndexReference = TIndexComparaison_::Installer<TIndexComparaison_>(
        this, TComparateurChamps::CreerDepuisChamps(noms, GetInfosChamps()),
        TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  }
  TTamponArticle clef(*this);
  for (size_t i = 0; i < AReference.size(); ++i) FChampsReference[i]->SetCardinal(clef.Get(), AReference[i]);
  if (const uint32_t trouve = FIndexReference->ChercherArticle(clef.Get(), static_cast<int32_t>(AReference.size())))
    return trouve;
  if (FChampsReference.size() < 2) return 0;
  // The deepest level that names something: its first article the table shows.
  size_t niveau = AReference.size();
  while (niveau > 0 && AReference[niveau - 1] == 0) --niveau;
  if (niveau == 0) return 0;
  --niveau;
  // A reference to the slot, so the index installed below is kept for later searches at this
  // level. DeclarerChampsReference sizes the list to match the fields.
  TIndexComparaison_*& index = FIndexNiveauxReference[niveau];
  if (index == nullptr) {
    index = TIndexComparaison_::Installer<TIndexComparaison_>(
        this, TComparateurChamps::CreerDepuisChamps({FChampsReference[niveau]->GetNomChamp()}, GetInfosChamps()),
        TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
  }
  TTamponArticle clefNiveau(*this);
  FChampsReference[niveau]->SetCardinal(clefNiveau.Get(), AReference[niveau]);
  // Tests the article's own rule and not its stored visible flag, so a row under a closed parent
  // can still be found and its ancestors opened for it.
  for (const uint32_t numero : index->ChercherArticles(clefNiveau.Get(), 1))
    if (ContenuVisible_(ContenuSansControle(numero))) return numero;
  return 0;
}

}  // namespace orv
