/*
 * Turns the field tree of an import or export table into flat lists a screen can label, reorder,
 * duplicate and select from, and saves those choices in a property tree. A base view declares its
 * tables; activating one builds a table view, on which reading and writing options then work. The
 * table view keeps label rows in FListeViewChamps, field paths in display order in
 * FChampsDisponibles, and the chosen paths in FChampsAExporter. Paths link these lists to each
 * other and to the tree. Duplicating a group changes the table first and the lists afterwards,
 * because the new rows take their paths from the new fields.
 */
#include "import_export/moteur/ImportExportView.h"

#include <algorithm>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/Chaines_ImportExportView.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

// Whole labels are compared, so {"Contact"} begins {"Contact", "Mail"} but not {"Contact 2",
// "Mail"}; this keeps a numbered copy apart from its original group. An empty ADebut matches every
// row.
bool CommencePar(const std::vector<String>& ALabels, const std::vector<String>& ADebut) {
  return ALabels.size() >= ADebut.size() && std::equal(ADebut.begin(), ADebut.end(), ALabels.begin());
}

// The first entry with this exact name wins. The pointer goes into AListe and lasts only as long
// as that vector is left unchanged.
const TypeViewImportExportChamp* EntreeDe(const std::vector<TypeViewImportExportChamp>& AListe, StringView ANomRef) {
  for (const auto& entree : AListe)
    if (entree.NomRef == ANomRef) return &entree;
  return nullptr;
}

}  // namespace

// --- Source view ---

int32_t TViewImportSource::GetNbChampsSources() const { return FSource ? FSource->GetNbChampsSources() : 0; }

String TViewImportSource::GetChampSource(int32_t APosition) const {
  return FSource ? FSource->GetChampSource(APosition) : String();
}

// Gives -1 when there is no source, so a caller must test the result before using it as an index.
int32_t TViewImportSource::IndexDuChamp(StringView AChampSource) const {
  if (!FSource) return -1;
  return FSource->FChampsSources->IndexOf(AChampSource);
}

// --- Table view ---

TViewImportExportTable::TViewImportExportTable(TBaseXiAvecSession* ABaseXi, String ANomRef, String ALibelle,
                                               TImportExportClass ATable,
                                               const std::vector<TypeViewImportExportChamp>& AListeChamp,
                                               const std::vector<TypeViewImportExportChampCategorie>& ACategorieChamp,
                                               const TypeContexteImportExport& AContexte,
                                               const TypeInterfacesImportExport& AInterfaces)
    : FBase(ABaseXi), FNomRef(std::move(ANomRef)), FLibelle(std::move(ALibelle)) {
  // A nil class leaves FTable empty and ends in the same exception as a class that creates
  // nothing; past this point the methods use FTable without testing it.
  if (ATable) FTable.reset(ATable->Creer<TImportExport>(ABaseXi, AContexte, AInterfaces));
  if (!FTable) throw EInvalidOperation(String(SInvalidCast));
  // The rows must exist before the categories are attached, since both loops below find them by
  // path.
  AjouterChamps(AListeChamp);
  // Explicit categories go in first, so they stand before the group labels that DeclarerGroupe
  // appends. Categories whose field is unknown to the table, or has no row, are skipped here.
  for (const auto& categorie : ACategorieChamp) {
    const String path = FTable->GetPathChamp(categorie.NomRef);
    if (path.empty()) continue;
    const int32_t position = PremierVueChamp(path);
    if (position >= 0)
      FListeViewChamps[static_cast<size_t>(position)].Categories.push_back(TexteRessource(categorie.Categorie));
  }
  for (int32_t i = 0; i < FTable->GetNombreChamps(); ++i) {
    TChampImportExport& champ = *FTable->GetChamp(i);
    const String path = champ.GetPath();
    // A composite starts its label stack with its explicit categories, then its own display name.
    // Without an entry in AListeChamp the whole group is passed over, and its sub-fields get no
    // group label from it.
    if (champ.EstComposite()) {
      std::vector<String> labels;
      for (const auto& categorie : ACategorieChamp)
        if (FTable->GetPathChamp(categorie.NomRef) == path) labels.push_back(TexteRessource(categorie.Categorie));
      const TypeViewImportExportChamp* entree = EntreeDe(AListeChamp, path);
      if (!entree) continue;
      if (!entree->NomAffichage.empty()) labels.push_back(entree->NomAffichage);
      DeclarerGroupe(champ, labels, AListeChamp);
    } else if (champ.FEstDuplicable) {
      // A simple duplicable field is registered under the categories of its own row; without any
      // category it cannot be found by label, so it is not offered for duplication. DeclarerGroupe
      // needs a modifiable list, hence the copy.
      const TypeViewImportExportChampComplet* vue = VueChamp(path);
      if (vue && !vue->Categories.empty()) {
        std::vector<String> labels = vue->Categories;
        DeclarerGroupe(champ, labels, AListeChamp);
      }
    }
  }
}

TViewImportExportTable::~TViewImportExportTable() = default;

// Searches by path, not by display name, and gives the first match or -1.
int32_t TViewImportExportTable::PremierVueChamp(StringView APath) const {
  for (size_t i = 0; i < FListeViewChamps.size(); ++i)
    if (FListeViewChamps[i].NomRef == APath) return static_cast<int32_t>(i);
  return -1;
}

// The pointer goes into FListeViewChamps, so adding a duplicate's rows can invalidate it.
const TypeViewImportExportChampComplet* TViewImportExportTable::VueChamp(StringView APath) const {
  const int32_t position = PremierVueChamp(APath);
  return position < 0 ? nullptr : &FListeViewChamps[static_cast<size_t>(position)];
}

// Walks a group depth first, using ALabels as a stack of the enclosing group names; each level
// removes what it pushed, so the caller gets the list back unchanged. A field "Code" in "Ville"
// inside "Adresse" ends with the categories {"Adresse", "Ville"}. A duplicable group is registered
// with the labels in force at its own level, which AjouterVueDuplique later uses to find its rows.
void TViewImportExportTable::DeclarerGroupe(TChampImportExport& AGroupe, std::vector<String>& ALabels,
                                            const std::vector<TypeViewImportExportChamp>& AListeChamp) {
  if (AGroupe.FEstDuplicable && !ALabels.empty())
    FListeCategoriesDuplicables.push_back({AGroupe.GetPath(), ALabels, 0, AGroupe.FNombreDuplicationParDefaut});
  for (TChampImportExport* sousChamp : AGroupe.GetListeSousChamps()) {
    const int32_t position = PremierVueChamp(sousChamp->GetPath());
    TypeViewImportExportChampComplet* vue = position < 0 ? nullptr : &FListeViewChamps[static_cast<size_t>(position)];
    if (!sousChamp->EstComposite()) {
      if (vue && !ALabels.empty()) vue->Categories.insert(vue->Categories.end(), ALabels.begin(), ALabels.end());
      continue;
    }
    // A composite may also be a selectable row itself, when its entry has a size of at least 1. It
    // then receives the labels of the groups around it, not its own name, which is pushed only
    // afterwards.
    if (vue && !ALabels.empty() && vue->TailleFixe >= 1)
      vue->Categories.insert(vue->Categories.end(), ALabels.begin(), ALabels.end());
    // Nested groups are looked up by their bare name, not by their path. One without an entry ends
    // the descent, so nothing below it is labelled or registered.
    const TypeViewImportExportChamp* entree = EntreeDe(AListeChamp, sousChamp->FNom);
    if (!entree) continue;
    // A group with no display name adds no level: its fields appear directly under the labels of
    // the enclosing group.
    const bool empile = !entree->NomAffichage.empty();
    if (empile) ALabels.push_back(entree->NomAffichage);
    DeclarerGroupe(*sousChamp, ALabels, AListeChamp);
    if (empile) ALabels.pop_back();
  }
}

// Makes a row for each entry with a display name and a positive size; other entries can still name
// a group for the constructor. Rows store the path the table resolves, not the entry's name, and
// when two entries resolve to one path the first is kept.
void TViewImportExportTable::AjouterChamps(const std::vector<TypeViewImportExportChamp>& AListeChamp) {
  for (const auto& entree : AListeChamp) {
    if (entree.NomAffichage.empty() || entree.TailleFixe <= 0) continue;
    const String path = FTable->GetPathChamp(entree.NomRef);
    if (path.empty() || PremierVueChamp(path) >= 0) continue;
    FListeViewChamps.push_back({path, {}, entree.NomAffichage, entree.TailleFixe});
    FChampsDisponibles.push_back(path);
  }
}

String TViewImportExportTable::GetNomChampParPosition(int32_t APosition) const {
  if (APosition < 0 || APosition >= GetNombreChamps()) return {};
  return FChampsDisponibles[static_cast<size_t>(APosition)];
}

int32_t TViewImportExportTable::GetPositionChampParNom(StringView ANomChamp) const {
  for (size_t i = 0; i < FChampsDisponibles.size(); ++i)
    if (FChampsDisponibles[i] == ANomChamp) return static_cast<int32_t>(i);
  return -1;
}

// With categories, the labels are put in front from the outermost inwards: {"Adresse", "Ville"}
// and "Code" give "Adresse - Ville - Code". An unknown field gives an empty text.
String TViewImportExportTable::GetLibelleChampParNom(StringView ANomChamp, bool AAvecCategorie) const {
  const TypeViewImportExportChampComplet* vue = VueChamp(ANomChamp);
  if (!vue) return {};
  if (!AAvecCategorie) return vue->NomAffichage;
  String libelle;
  for (const String& categorie : vue->Categories) libelle += categorie + u" - ";
  return libelle + vue->NomAffichage;
}

String TViewImportExportTable::GetLibelleChampParPosition(int32_t APosition, bool AAvecCategorie) const {
  return GetLibelleChampParNom(GetNomChampParPosition(APosition), AAvecCategorie);
}

std::vector<String> TViewImportExportTable::GetCategorieChampParNom(StringView ANomChamp) const {
  const TypeViewImportExportChampComplet* vue = VueChamp(ANomChamp);
  return vue ? vue->Categories : std::vector<String>();
}

std::vector<String> TViewImportExportTable::GetCategoriesChampParPosition(int32_t APosition) const {
  return GetCategorieChampParNom(GetNomChampParPosition(APosition));
}

// The whole label list must be equal, not just its beginning. APosition receives the index that
// DupliquerCategorieParPosition expects, or -1 when the result is false.
bool TViewImportExportTable::EstCategorieDuplicable(const std::vector<String>& ACategorie, int32_t& APosition) const {
  for (size_t i = 0; i < FListeCategoriesDuplicables.size(); ++i)
    if (FListeCategoriesDuplicables[i].Categories == ACategorie) {
      APosition = static_cast<int32_t>(i);
      return true;
    }
  APosition = -1;
  return false;
}

// Adds the rows of copy ANumero, which the table must already hold. It finds the original block by
// its labels, chooses the place after the previous copy, opens empty rows there and fills them
// from the original. With "Contact" on rows 2 and 3, copy 2 finds no "Contact 1" and goes to rows
// 4 and 5; copy 3 finds "Contact 2" ending at row 5 and goes to rows 6 and 7.
void TViewImportExportTable::AjouterVueDuplique(const std::vector<String>& ACategories, uint32_t ANumero) {
  int32_t premier = -1, dernier = -1;
  for (size_t i = 0; i < FListeViewChamps.size(); ++i)
    if (CommencePar(FListeViewChamps[i].Categories, ACategories)) {
      if (premier < 0) premier = static_cast<int32_t>(i);
      dernier = static_cast<int32_t>(i);
    }
  // An empty label list would match every row, and the depth computed below would wrap around, so
  // it is refused along with a block that has no row.
  if (premier < 0 || ACategories.empty()) return;
  const TChampImportExport* champ =
      FTable->ChercherChamp(FTable->GetNomChampParPath(FListeViewChamps[static_cast<size_t>(premier)].NomRef));
  // A duplicable top field repeats itself; any other block is a group inside a composite whose
  // label, at the group's depth, gets the copy's number.
  const bool champHaut = champ && champ->FEstDuplicable && !champ->FPereComposite;
  const size_t profondeur = ACategories.size() - 1;
  int32_t insertion = dernier;
  if (ANumero > 1) {
    std::vector<String> precedente = ACategories;
    // Copies of a top field keep the original's categories and are numbered in their display name,
    // so the label search also finds earlier copies. The block is therefore cut to the one
    // original row, while the unchanged labels still lead to the last row to insert after.
    if (champHaut)
      dernier = premier;
    else
      precedente[profondeur] += u" " + IntToStr(ANumero - 1);
    // Searching from the end finds the last row of the previous copy. If there is none, the
    // insertion stays after the last row of the original block.
    for (size_t i = FListeViewChamps.size(); i-- > 0;)
      if (CommencePar(FListeViewChamps[i].Categories, precedente)) {
        insertion = static_cast<int32_t>(i);
        break;
      }
  }
  const size_t taille = static_cast<size_t>(dernier - premier + 1);
  const auto apres = static_cast<std::ptrdiff_t>(insertion + 1);
  // The insertion point lies after the original block, so the source rows keep their indexes and
  // can still be read from premier onwards.
  FListeViewChamps.insert(FListeViewChamps.begin() + apres, taille, TypeViewImportExportChampComplet{});
  // The list of available paths gets as many empty places, which the loop below fills, so that it
  // grows in step with the rows.
  FChampsDisponibles.insert(FChampsDisponibles.begin() +
                                std::min<std::ptrdiff_t>(apres, static_cast<std::ptrdiff_t>(FChampsDisponibles.size())),
                            taille, String());
  const String suffixe = u" " + IntToStr(ANumero);
  for (size_t k = 0; k < taille; ++k) {
    const TypeViewImportExportChampComplet source = FListeViewChamps[static_cast<size_t>(premier) + k];
    TypeViewImportExportChampComplet& cible = FListeViewChamps[static_cast<size_t>(apres) + k];
    // The row's path is turned into a field name, the table derives the copy's name from it, and
    // that name gives the path of the copy. An empty path leaves the row without label or size.
    const String nomCopie =
        FTable->GetNomChampDuplique(FTable->GetNomChampParPath(source.NomRef), static_cast<int32_t>(ANumero));
    cible.NomRef = nomCopie.empty() ? String() : FTable->GetPathChamp(nomCopie);
    FChampsDisponibles[static_cast<size_t>(apres) + k] = cible.NomRef;
    if (cible.NomRef.empty()) continue;
    cible.NomAffichage = source.NomAffichage;
    cible.TailleFixe = source.TailleFixe;
    cible.Categories = source.Categories;
    // The number goes where the user tells copies apart: in the field's own name for a top field
    // ("Mail 2"), otherwise in the label at the group's depth, so {"Client", "Contact"} becomes
    // {"Client", "Contact 2"}.
    if (champHaut)
      cible.NomAffichage += suffixe;
    else if (profondeur < cible.Categories.size())
      cible.Categories[profondeur] += suffixe;
  }
}

// The table duplicates the field first, because the new rows look up the paths of the copy. If the
// table gives no copy, neither the rows nor the counter change.
void TViewImportExportTable::DupliquerCategorieParPosition(int32_t APosition) {
  if (APosition < 0 || APosition >= static_cast<int32_t>(FListeCategoriesDuplicables.size())) return;
  const String nomRef = FListeCategoriesDuplicables[static_cast<size_t>(APosition)].NomRef;
  const TChampImportExport* copie = FTable->DupliquerChamp(FTable->GetNomChampParPath(nomRef));
  if (!copie) return;
  AjouterVueDuplique(FListeCategoriesDuplicables[static_cast<size_t>(APosition)].Categories, copie->FNumeroDuplique);
  FListeCategoriesDuplicables[static_cast<size_t>(APosition)].NombreDuplication++;
}

// When several groups bear the same path the last one is taken. An unknown path does nothing.
void TViewImportExportTable::DupliquerCategorieParNomRef(StringView ANomRef, uint32_t ANombreDuplication) {
  int32_t position = -1;
  for (size_t i = 0; i < FListeCategoriesDuplicables.size(); ++i)
    if (FListeCategoriesDuplicables[i].NomRef == ANomRef) position = static_cast<int32_t>(i);
  if (position < 0) return;
  for (uint32_t n = 0; n < ANombreDuplication; ++n) DupliquerCategorieParPosition(position);
}

// Adds the default number of copies each time it is called, without regard to those already there,
// so it belongs on a newly built view.
void TViewImportExportTable::ChargerDefautCategoriesDupliques() {
  for (size_t i = 0; i < FListeCategoriesDuplicables.size(); ++i) {
    const TypeViewImportExportCategorieDuplicable categorie = FListeCategoriesDuplicables[i];
    if (categorie.NombreDuplicationParDefaut > 0)
      DupliquerCategorieParNomRef(categorie.NomRef, categorie.NombreDuplicationParDefaut);
  }
}

// Makes rows for copies the table already holds; unlike DupliquerCategorieParPosition it creates
// no field, so the correspondence has to be read before. Values that are not cardinals are
// ignored, and a group that already counts copies is left alone, which keeps a second load from
// doubling its rows.
void TViewImportExportTable::ChargerCategoriesDupliques(const TProprietes& AProprietes) {
  for (int32_t i = 0; i < AProprietes.NbProprietes(); ++i) {
    String nom;
    TypeValeurProp valeur;
    AProprietes.GetPropNumero(i, nom, valeur);
    if (valeur.TypeProp() != tvCardinal) continue;
    const uint32_t copies = valeur.EnCardinal();
    for (auto& categorie : FListeCategoriesDuplicables) {
      if (categorie.NomRef != nom || categorie.NombreDuplication != 0) continue;
      // Bounded by the copies the table holds: a number from a file cannot make more views.
      for (uint32_t numero = 2; numero <= copies + 1 && numero > 1; ++numero) {
        const String copie = FTable->GetNomChampDuplique(FTable->GetNomChampParPath(nom), static_cast<int32_t>(numero));
        if (copie.empty() || !FTable->ChercherChamp(copie)) break;
        AjouterVueDuplique(categorie.Categories, numero);
      }
      categorie.NombreDuplication = copies;
    }
  }
}

// Groups without copies are not written; on reading, a missing entry simply adds no rows.
void TViewImportExportTable::SauvegarderCategoriesDupliques(TProprietes& AProprietes) const {
  for (const auto& categorie : FListeCategoriesDuplicables)
    if (categorie.NombreDuplication > 0) AProprietes.Affecter(categorie.NomRef, categorie.NombreDuplication);
}

void TViewImportExportTable::SetChoixTous(bool AEstAExporter) {
  FChampsAExporter = AEstAExporter ? FChampsDisponibles : std::vector<String>();
}

void TViewImportExportTable::SetChoixTousSauf(const std::vector<String>& ASauf) {
  FChampsAExporter.clear();
  for (const String& champ : FChampsDisponibles)
    if (std::find(ASauf.begin(), ASauf.end(), champ) == ASauf.end()) FChampsAExporter.push_back(champ);
}

// Inserts the field at the rank it has among the exported fields, counted from those displayed
// before it. With A, B, C, D displayed and A, D exported, choosing C counts only A, giving rank 1
// and the order A, C, D. A field already chosen is not added twice.
void TViewImportExportTable::SetExportChampParPosition(int32_t APosition) {
  if (APosition < 0 || APosition >= GetNombreChamps()) return;
  const String& champ = FChampsDisponibles[static_cast<size_t>(APosition)];
  if (GetPositionExportParNom(champ) >= 0) return;
  size_t rang = 0;
  for (int32_t i = 0; i < APosition; ++i)
    if (GetPositionExportParNom(FChampsDisponibles[static_cast<size_t>(i)]) >= 0) ++rang;
  FChampsAExporter.insert(FChampsAExporter.begin() + static_cast<std::ptrdiff_t>(rang), champ);
}

// An unknown name becomes position -1, which the method by position ignores.
void TViewImportExportTable::SetExportChampParNom(StringView ANom) {
  SetExportChampParPosition(GetPositionChampParNom(ANom));
}

int32_t TViewImportExportTable::GetPositionExportParNom(StringView ANom) const {
  for (size_t i = 0; i < FChampsAExporter.size(); ++i)
    if (FChampsAExporter[i] == ANom) return static_cast<int32_t>(i);
  return -1;
}

// When both fields are exported, their places in the export list are exchanged too: with A, B, C
// all exported, exchanging 0 and 2 gives C, B, A in both lists. The rows of FListeViewChamps do
// not move, as they are found by path.
void TViewImportExportTable::Exchange(int32_t AOrig, int32_t ADestin) {
  if (AOrig < 0 || ADestin < 0 || AOrig >= GetNombreChamps() || ADestin >= GetNombreChamps()) return;
  String& a = FChampsDisponibles[static_cast<size_t>(AOrig)];
  String& b = FChampsDisponibles[static_cast<size_t>(ADestin)];
  const int32_t exportA = GetPositionExportParNom(a), exportB = GetPositionExportParNom(b);
  if (exportA >= 0 && exportB >= 0)
    std::swap(FChampsAExporter[static_cast<size_t>(exportA)], FChampsAExporter[static_cast<size_t>(exportB)]);
  std::swap(a, b);
}

// The columns follow the order of FChampsAExporter. A table that is not an export table raises
// EInvalidCast.
std::unique_ptr<TCorrespondanceExport> TViewImportExportTable::CreerCorrespondanceExport() const {
  auto corresp = std::make_unique<TCorrespondanceExport>(FLibelle);
  auto* table = dynamic_cast<TExport*>(FTable.get());
  if (!table) throw EInvalidCast(String(SInvalidCast));
  for (const String& path : FChampsAExporter) corresp->Ajouter(table->GetChampExportParPath(path));
  return corresp;
}

// --- Base view ---

TViewImportExportBase::TViewImportExportBase(TBaseXiAvecSession* ABaseXi, const TypeContexteImportExport& AContexte,
                                             const TypeInterfacesImportExport& AInterfaces)
    : FBase(ABaseXi), FHashMapInterfaces(AInterfaces) {
  // Only these two settings are taken over from the caller's context; tables activated later
  // receive FContexte, not AContexte.
  FContexte.PeutGererDonneesSensibles = AContexte.PeutGererDonneesSensibles;
  FContexte.ModeAutomatique = AContexte.ModeAutomatique;
}

TViewImportExportBase::~TViewImportExportBase() = default;

void TViewImportExportBase::AfterConstruction() {
  TObject::AfterConstruction();
  // The tables are declared once construction has ended, because during a base constructor a
  // virtual call does not yet reach a derived class's version.
  DeclarerTables();
}

void TViewImportExportBase::DeclarerTable(String ANomRef, String ALibelle, TImportExportClass ATable,
                                          std::vector<TypeViewImportExportChamp> AChamps, String ANomFic) {
  FListeDescTable.push_back(
      {std::move(ANomRef), std::move(ALibelle), ATable, std::move(AChamps), {}, std::move(ANomFic)});
}

// The old view, with its copies and choices, is destroyed before the new one is built, even when
// the same table is activated again. FPositionCourante moves only once the new view exists; a
// position out of range changes nothing.
void TViewImportExportBase::SetTableActive(int32_t APosition) {
  if (APosition < 0 || APosition >= GetNombreTables()) return;
  FViewTable.reset();
  const TypeDescriptionTable& description = FListeDescTable[static_cast<size_t>(APosition)];
  FViewTable = std::make_unique<TViewImportExportTable>(
      FBase, description.NomRef, description.Libelle, description.Table, description.Champs,
      std::vector<TypeViewImportExportChampCategorie>(), FContexte, FHashMapInterfaces);
  FPositionCourante = APosition;
}

String TViewImportExportBase::GetLibelleTableParPosition(int32_t APosition) const {
  if (APosition < 0 || APosition >= GetNombreTables()) return {};
  return FListeDescTable[static_cast<size_t>(APosition)].Libelle;
}

String TViewImportExportBase::GetNomFichierTableCourante() const {
  if (FPositionCourante < 0 || FPositionCourante >= GetNombreTables()) return {};
  return FListeDescTable[static_cast<size_t>(FPositionCourante)].NomFic;
}

String TViewImportExportBase::GetNomRefTableCourante() const {
  if (FPositionCourante < 0 || FPositionCourante >= GetNombreTables()) return {};
  return FListeDescTable[static_cast<size_t>(FPositionCourante)].NomRef;
}

// A value of -1 means all lines; otherwise the export is limited to 10. Without an active export
// table the call has no effect.
void TViewExportBase::SetNombreDeLignes(bool AToutes) {
  if (auto* table = dynamic_cast<TExport*>(GetTable())) table->FNombreDeLignes = AToutes ? -1 : 10;
}

std::unique_ptr<TCorrespondanceExport> TViewExportBase::CreerCorrespondanceExport() const {
  return FViewTable ? FViewTable->CreerCorrespondanceExport() : nullptr;
}

// --- Saved options ---

std::shared_ptr<TProprietes> SousArbre(const TProprietes& AProprietes, StringView APath) {
  TypeValeurProp valeur;
  if (!AProprietes.ProprieteExiste(APath) || !AProprietes.ChercherValeur(APath, valeur) ||
      valeur.TypeProp() != tvProprietes)
    return nullptr;
  return valeur.EnProprietes();
}

// Gives the node at this path, creating it if needed. The reference outlives the local shared
// pointer because the tree itself owns the node, so it must not be used after the node is removed
// or replaced.
TProprietes& SousArbreModifiable(TProprietes& AProprietes, StringView APath) {
  if (std::shared_ptr<TProprietes> arbre = SousArbre(AProprietes, APath)) return *arbre;
  // A value of another type may occupy the path and is removed first. The new node is then read
  // back, so the reference designates what the tree really holds.
  AProprietes.Supprimer(APath, false);
  AProprietes.Ajouter(APath, std::make_shared<TProprietes>());
  return *SousArbre(AProprietes, APath);
}

namespace {

// The type must match exactly and nothing is converted: a number saved as text counts as absent,
// and the readers below return their default.
bool Valeur(const TProprietes& AProprietes, StringView APath, TypeTypeProp AType, TypeValeurProp& AValeur) {
  return AProprietes.ProprieteExiste(APath) && AProprietes.ChercherValeur(APath, AValeur) &&
         AValeur.TypeProp() == AType;
}

}  // namespace

int32_t LireEntierOption(const TProprietes& AProprietes, StringView APath, int32_t ADefaut) {
  TypeValeurProp valeur;
  return Valeur(AProprietes, APath, tvInteger, valeur) ? valeur.EnInteger() : ADefaut;
}

bool LireBooleenOption(const TProprietes& AProprietes, StringView APath, bool ADefaut) {
  TypeValeurProp valeur;
  return Valeur(AProprietes, APath, tvBoolean, valeur) ? valeur.EnBoolean() : ADefaut;
}

String LireChaineOption(const TProprietes& AProprietes, StringView APath, StringView ADefaut) {
  TypeValeurProp valeur;
  return Valeur(AProprietes, APath, tvString, valeur) ? valeur.EnString() : String(ADefaut);
}

bool TViewImportBase::ExisteOptions(const TProprietes& AProprietes) const {
  const String nomRef = GetNomRefTableCourante();
  return !nomRef.empty() && SousArbre(AProprietes, nomRef) != nullptr;
}

// Without saved options the view receives its default copies and the correspondence is emptied.
// With saved options the defaults are not applied; the copies come from the saved node.
void TViewImportBase::LireOptions(const TProprietes& AProprietes, TCorrespondanceImport* ACorresp) {
  if (!FViewTable) return;
  const std::shared_ptr<TProprietes> table = SousArbre(AProprietes, GetNomRefTableCourante());
  if (!table) {
    FViewTable->ChargerDefautCategoriesDupliques();
    if (ACorresp) ACorresp->Vider();
    return;
  }
  FViewTable->FNomFichier = LireChaineOption(*table, kCleNomDernierFichier, GetNomFichierTableCourante());
  if (!ACorresp) return;
  // This must precede the loading of the duplicated groups, which shows only the copies already
  // present in the table.
  FViewTable->GetTable()->LireCorrespondance(*ACorresp, *table);
  if (const std::shared_ptr<TProprietes> duplique = SousArbre(*table, kCleDuplique))
    FViewTable->ChargerCategoriesDupliques(*duplique);
}

// The table's node is emptied and rewritten, so nothing from an earlier save survives. Without
// ACorresp only the last file name is kept, and the saved correspondence and copies are lost.
void TViewImportBase::EcrireOptions(TProprietes& AProprietes, const TCorrespondanceImport* ACorresp) const {
  if (!FViewTable) throw EInvalidOperation(String(SArgumentInvalid));
  TProprietes& table = SousArbreModifiable(AProprietes, GetNomRefTableCourante());
  table.Vider();
  if (ACorresp) {
    ACorresp->EcrireCorrespondance(table);
    if (FViewTable->AvecDuplicationCategorie()) {
      TProprietes& duplique = SousArbreModifiable(table, kCleDuplique);
      duplique.Vider();
      FViewTable->SauvegarderCategoriesDupliques(duplique);
    }
  }
  // An older format kept the last file as a plain text.
  if (!SousArbre(table, kCleDernierFichier)) table.Supprimer(kCleDernierFichier, false);
  table.Affecter(kCleNomDernierFichier, FViewTable->FNomFichier);
}

// Restores the field order and the export choice of the active table. Without a saved node the
// view keeps its present state, FFormatTableVide included.
void TViewExportBase::LireOptions(const TProprietes& AProprietes) {
  if (!FViewTable) return;
  const std::shared_ptr<TProprietes> table = SousArbre(AProprietes, GetNomRefTableCourante());
  if (!table) return;
  TViewImportExportTable& vue = *FViewTable;
  vue.FNomFichier = LireChaineOption(*table, kCleDernierFichier, GetNomFichierTableCourante());
  vue.SetChoixTous(false);
  // The loop runs over a copy, because Exchange reorders FChampsDisponibles as it goes.
  const std::vector<String> ordre = vue.FChampsDisponibles;
  const int32_t nombre = vue.GetNombreChamps();
  for (const String& path : ordre) {
    if (vue.MemoriserOrdreDesChamps()) {
      // Saved positions start at 1, so 0 stands for a missing one and leaves the field where it
      // is. From A, B, C with A=3, B=1, C=2, placing A gives C, B, A, placing B gives B, C, A, and
      // C is then already in place.
      const int32_t position = LireEntierOption(*table, path, 0);
      const int32_t actuelle = vue.GetPositionChampParNom(path);
      if (position >= 1 && position <= nombre && position - 1 != actuelle) vue.Exchange(position - 1, actuelle);
    }
    // The field is chosen after being placed, since SetExportChampParNom takes its rank from the
    // current display order.
    if (LireBooleenOption(*table, String(kPrefixeExporter) + path, false)) vue.SetExportChampParNom(path);
  }
  // When no field was chosen in the saved options, the flag is set and the default choice applies:
  // all fields except those the export table leaves out by default.
  FFormatTableVide = vue.GetNombreChampsAExporter() == 0;
  if (!FFormatTableVide) return;
  std::vector<String> sauf;
  if (const auto* exportation = dynamic_cast<const TExport*>(GetTable()))
    for (const TChampImportExport* champ : exportation->GetChampsNonExportesParDefaut())
      sauf.push_back(champ->GetPath());
  vue.SetChoixTousSauf(sauf);
}

// Writes what LireOptions reads back: a position counted from 1 under the field's path, and the
// choice under the prefixed path. The node is not emptied first, so other entries in it stay.
void TViewExportBase::EcrireOptions(TProprietes& AProprietes) const {
  if (!FViewTable) return;
  TProprietes& table = SousArbreModifiable(AProprietes, GetNomRefTableCourante());
  table.Affecter(kCleDernierFichier, FViewTable->FNomFichier);
  for (int32_t i = 0; i < FViewTable->GetNombreChamps(); ++i) {
    const String path = FViewTable->GetNomChampParPosition(i);
    if (FViewTable->MemoriserOrdreDesChamps()) table.Affecter(path, i + 1);
    table.Affecter(String(kPrefixeExporter) + path, FViewTable->GetPositionExportParNom(path) >= 0);
  }
}

// --- Export target ---

String TViewExportCible::GetExtensionCible() const {
  switch (FTypeCible) {
    case tceTexteLongueurFixe:
    case tceTexteAvecSeparateur: return u"txt";
    case tceCSV: return u"csv";
    case tceDBASE: return u"dbf";
    case tceXML: return u"xml";
    default: return {};
  }
}

TypeDefinitionsFiltre TViewExportCible::GetFiltreCible() const {
  std::vector<TypeDefinitionFiltre> filtres;
  switch (FTypeCible) {
    case tceTexteLongueurFixe:
    case tceTexteAvecSeparateur:
      filtres.push_back(TypeDefinitionFiltre::Create(LoadResString(RS_FiltreFichierTexte), u".txt"));
      break;
    case tceCSV: filtres.push_back(TypeDefinitionFiltre::Create(LoadResString(RS_FiltreFichierCSV), u".csv")); break;
    case tceDBASE:
      filtres.push_back(TypeDefinitionFiltre::Create(LoadResString(RS_FiltreFichierDBASE), u".dbf"));
      break;
    case tceXML: filtres.push_back(TypeDefinitionFiltre::Create(LoadResString(RS_FiltreFichierXML), u".xml")); break;
    default: break;
  }
  return TypeDefinitionsFiltre::Create(std::move(filtres), false);
}

// Saved numbers are checked before being converted to enumerations; one out of range falls back to
// the same default as a missing one.
void TViewExportCible::LireOptions(const TProprietes& AProprietes) {
  const int32_t type = LireEntierOption(AProprietes, u"TYPECIBLE", tceTexteAvecSeparateur);
  FTypeCible = type >= 0 && type <= tceSimulation ? static_cast<TypeCibleExport>(type) : tceTexteAvecSeparateur;
  FAvecEntete = LireBooleenOption(AProprietes, u"AVECENTETE", true);
  const int32_t separateur = LireEntierOption(AProprietes, u"SEPARATEUR", 9);
  // The separator is saved as a character code, 9 being the tab. The upper bound prevents
  // truncation to 16 bits: 65600 would otherwise become 64, the "@" sign, instead of falling back
  // to the tab.
  FSeparateur = separateur > 0 && separateur <= 0xFFFF ? static_cast<char16_t>(separateur) : u'\t';
  const int32_t encodage = LireEntierOption(AProprietes, u"ENCODAGE", TEF_Unicode);
  FEncodage = encodage >= 0 && encodage <= TEF_ANSI ? static_cast<TypeEncodageFichier>(encodage) : TEF_Unicode;
}

// Enumerations and the separator are written as integers, the type LireEntierOption requires.
void TViewExportCible::EcrireOptions(TProprietes& AProprietes) const {
  AProprietes.Affecter(u"TYPECIBLE", int32_t{FTypeCible});
  AProprietes.Affecter(u"AVECENTETE", FAvecEntete);
  AProprietes.Affecter(u"SEPARATEUR", int32_t{FSeparateur});
  AProprietes.Affecter(u"ENCODAGE", int32_t{FEncodage});
}

// --- Field lists ---

std::vector<TypeViewImportExportChamp> ConvertirChampsPRS(const std::vector<TypeViewImportExportPRS>& AChamps,
                                                          StringView ASuffixe) {
  std::vector<TypeViewImportExportChamp> champs;
  champs.reserve(AChamps.size());
  for (const auto& champ : AChamps) {
    TypeViewImportExportChamp converti{champ.NomRef, TexteRessource(champ.NomAffichage), champ.TailleFixe};
    // The suffix is added to the label of these two fields only; their reference names stay as
    // they are, so lookups in the table are not affected.
    if (!ASuffixe.empty() && (champ.NomRef == u"IDRapproch" || champ.NomRef == u"NewIDRappr"))
      converti.NomAffichage += u" " + String(ASuffixe);
    champs.push_back(std::move(converti));
  }
  return champs;
}

// Inserts the fields after the first entry named ANomRef, even if the name occurs again; if it is
// not found, the list comes back unchanged. Here the suffix goes on the reference names and not on
// the labels, the reverse of ConvertirChampsPRS.
std::vector<TypeViewImportExportChamp> InsererChampsApres(StringView ANomRef, StringView ASuffixe,
                                                          const std::vector<TypeViewImportExportChamp>& AChamps,
                                                          const std::vector<TypeViewImportExportPRS>& AInseres) {
  std::vector<TypeViewImportExportChamp> champs;
  bool insere = false;
  for (const auto& champ : AChamps) {
    champs.push_back(champ);
    if (insere || champ.NomRef != ANomRef) continue;
    insere = true;
    for (const auto& ajout : AInseres)
      champs.push_back({ajout.NomRef + String(ASuffixe), TexteRessource(ajout.NomAffichage), ajout.TailleFixe});
  }
  return champs;
}

}  // namespace orv
