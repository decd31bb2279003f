/*
 * Keeps a list of column names, each paired with a borrowed field pointer or null, and answers
 * questions from column to field and from field to column. Associer fills the list; the
 * requirement methods then combine it with the tree of composite fields, walking down for what is
 * mapped and up for what is mandatory. The import kind sorts the list, so positions follow the
 * names, while the export kind keeps the order of insertion. The fields are not owned here and
 * must outlive their entries.
 */
#include "import_export/moteur/CorrespondanceImportExport.h"

#include "foundation/properties/Proprietes.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

TChampImportExport* ChampDe(void* AObjet) { return static_cast<TChampImportExport*>(AObjet); }

// The whole trimmed name must be an integer: "12" passes, "Col12" does not.
bool NomNumerique(const TChampImportExport* AChamp) {
  int32_t numero;
  return TryStrToInt(Trim(AChamp->FNom), numero);
}

}  // namespace

TCorrespondanceImportExport::~TCorrespondanceImportExport() = default;

void TCorrespondanceImportExport::Vider() { FListe.Clear(); }

void TCorrespondanceImportExport::Associer(StringView AChampSource, TChampImportExport* AChamp) {
  // The old column stays in the list, mapped to nothing. With A on field X, Associer(B, X) leaves
  // A empty and B on X, so GetNombre gives 2 and GetNombreAssocies 1. A null field skips this
  // step, as several columns may map to nothing.
  if (AChamp && !AChamp->AutoriseAssociationMultiple())
    for (int32_t i = 0; i < FListe.Count(); ++i)
      if (FListe.Objects(i) == AChamp) FListe.SetObjects(i, nullptr);
  const int32_t index = FListe.IndexOf(AChampSource);
  if (index < 0)
    FListe.AddObject(AChampSource, AChamp);
  else
    FListe.SetObjects(index, AChamp);
}

TChampImport* TCorrespondanceImportExport::GetChamp(StringView AChampSource) const {
  const int32_t index = FListe.IndexOf(AChampSource);
  if (index < 0) return nullptr;
  // A column mapped to nothing and a field that is not an import field both give null here.
  return dynamic_cast<TChampImport*>(ChampDe(FListe.Objects(index)));
}

int32_t TCorrespondanceImportExport::GetNombreAssocies() const {
  int32_t nombre = 0;
  for (int32_t i = 0; i < FListe.Count(); ++i)
    if (FListe.Objects(i)) ++nombre;
  return nombre;
}

String TCorrespondanceImportExport::GetChampSourceParPosition(int32_t APosition) const {
  if (APosition < 0 || APosition >= FListe.Count()) return {};
  return FListe.Strings(APosition);
}

TChampImport* TCorrespondanceImportExport::GetChampParPosition(int32_t APosition) const {
  if (APosition < 0 || APosition >= FListe.Count()) return nullptr;
  return dynamic_cast<TChampImport*>(ChampDe(FListe.Objects(APosition)));
}

bool TCorrespondanceImportExport::EstAssocie(const TChampImportExport* AChamp) const {
  // Without the null test, a null field would match the first column mapped to nothing.
  return AChamp && FListe.IndexOfObject(AChamp) >= 0;
}

bool TCorrespondanceImportExport::EstAssocieOuSousChamp(const TChampImportExport* AChamp) const {
  if (!AChamp) return false;
  if (EstAssocie(AChamp)) return true;
  for (const TChampImportExport* sousChamp : AChamp->GetListeSousChamps())
    if (EstAssocieOuSousChamp(sousChamp)) return true;
  return false;
}

bool TCorrespondanceImportExport::EstRequis(const TChampImportExport* AChamp) const {
  if (!AChamp) return false;
  const TChampImportExport* pere = AChamp->FPereComposite;
  if (AChamp->FEstObligatoire) return pere ? EstRequis(pere) : true;
  if (AChamp->EstComposite()) {
    if (EstAssocieOuSousChamp(AChamp) && AChamp->AUnFilsDirectObligatoire()) return true;
    // When a composite has no mandatory direct child, its children are alternatives: a nested
    // composite stops being required once anything under the parent is mapped.
    if (pere && !pere->AUnFilsDirectObligatoire()) return EstRequis(pere) && !EstAssocieOuSousChamp(pere);
    return false;
  }
  // A simple alternative stays required even after a sibling is mapped; EstRequisNonAssocie is
  // what takes the sibling into account.
  return pere && !pere->AUnFilsDirectObligatoire() && EstRequis(pere);
}

// With a mandatory composite holding optional A and B, both are reported while neither is mapped;
// mapping A clears A by the first test and B by the parent's.
bool TCorrespondanceImportExport::EstRequisNonAssocie(const TChampImportExport* AChamp) const {
  if (!EstRequis(AChamp) || EstAssocieOuSousChamp(AChamp)) return false;
  const TChampImportExport* pere = AChamp->FPereComposite;
  // One mapped alternative satisfies the others.
  if (pere && EstRequis(pere) && !pere->AUnFilsDirectObligatoire()) return !EstAssocieOuSousChamp(pere);
  return true;
}

String TCorrespondanceImportExport::GetChampSource(const TChampImportExport* AChamp) const {
  if (!AChamp) return {};
  // A numeric name is returned without searching the list, so a result here does not prove that a
  // column is mapped.
  if (NomNumerique(AChamp)) return AChamp->FNom;
  const int32_t index = FListe.IndexOfObject(AChamp);
  return index < 0 ? String() : FListe.Strings(index);
}

std::vector<String> TCorrespondanceImportExport::GetChampsSources(const TChampImportExport* AChamp) const {
  if (!AChamp) return {};
  if (NomNumerique(AChamp)) return {AChamp->FNom};
  std::vector<String> colonnes;
  for (int32_t i = 0; i < FListe.Count(); ++i)
    if (FListe.Objects(i) == AChamp) colonnes.push_back(FListe.Strings(i));
  return colonnes;
}

void TCorrespondanceImportExport::EcrireCorrespondance(TProprietes& AProprietes) const {
  for (int32_t i = 0; i < FListe.Count(); ++i) {
    const TChampImportExport* champ = ChampDe(FListe.Objects(i));
    AProprietes.Affecter(FListe.Strings(i), champ ? champ->FNom : String());
  }
}

// --- Import ---

TCorrespondanceImport::TCorrespondanceImport(bool ACorriger) : FCorriger(ACorriger) {
  // Column names match whatever their case, so "Nom" and "NOM" are one entry. As the list is
  // sorted, adding a column can shift the positions of others.
  FListe.SetCaseSensitive(false);
  FListe.SetDuplicates(dupError);
  FListe.SetSorted(true);
}

bool TCorrespondanceImport::AffecterValeur(StringView AChampSource, TOptionsFormatImportExport& AFormat,
                                           StringView AValeur) {
  TChampImport* champ = GetChamp(AChampSource);
  if (!champ) return false;
  champ->AffecterValeurSource(AValeur, AFormat, FCorriger);
  return true;
}

// --- Export ---

TCorrespondanceExport::TCorrespondanceExport(String ALibelle) : FLibelle(std::move(ALibelle)) {
  FListe.SetDuplicates(dupError);
}

void TCorrespondanceExport::Ajouter(TChampImportExport* AChamp) {
  if (!AChamp) return;
  // Removing first makes a second call move the field to the end: A, B becomes B, A after
  // Ajouter(A).
  Retirer(AChamp);
  FListe.AddObject(AChamp->FNom, AChamp);
}

void TCorrespondanceExport::Retirer(const TChampImportExport* AChamp) {
  const int32_t index = FListe.IndexOfObject(AChamp);
  if (index >= 0) FListe.Delete(index);
}

}  // namespace orv
