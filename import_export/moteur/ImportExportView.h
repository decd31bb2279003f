// The views between the import and export screens and the engine. A base view lists the tables a
// screen offers and keeps one active table view, which owns the table object and presents its
// fields to the screen: their display names, the groups (categories) they belong to, their order,
// which are chosen for an export, and the repetition of duplicable groups (a second parent, a
// third telephone), whose copies are labelled " 2", " 3"... The source view presents a source's
// columns; the export target view keeps an export target's options (no export is written here).
//
// GUI thread only. The table view owns its table; the base view owns the table view.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/TypeInfo.h"
#include "import_export/moteur/ImportExport.h"
#include "platform/rtl/String.h"
#include "system/windows/FiltresFichiers.h"

namespace orv {

class TProprietes;

// A table class: created through its factory (ClassInfo::Creer<TImportExport>).
using TImportExportClass = const ClassInfo*;

// Display texts are resource strings, referenced (nil: no text).
struct TypeViewImportExportPRS {
  String NomRef;
  const StringView* NomAffichage = nullptr;
  int32_t TailleFixe = 0;
};

struct TypeViewImportExportChamp {
  String NomRef;
  String NomAffichage;
  int32_t TailleFixe = 0;
};
using TListeViewImportExportChamps = std::vector<TypeViewImportExportChamp>;

struct TypeViewImportExportChampCategorie {
  String NomRef;
  const StringView* Categorie = nullptr;
};

struct TypeViewImportExportChampComplet {
  // The field's path.
  String NomRef;
  // The labels of the groups above the field, outermost first.
  std::vector<String> Categories;
  String NomAffichage;
  int32_t TailleFixe = 0;
};
using TListeViewImportExportChampsComplet = std::vector<TypeViewImportExportChampComplet>;

struct TypeViewImportExportCategorieDuplicable {
  // The path of the duplicable field.
  String NomRef;
  // The labels that identify its block of view fields.
  std::vector<String> Categories;
  uint32_t NombreDuplication = 0;
  uint32_t NombreDuplicationParDefaut = 0;
};
using TListeViewImportExportCategorieDuplicable = std::vector<TypeViewImportExportCategorieDuplicable>;

struct TypeDescriptionTable {
  String NomRef;
  String Libelle;
  TImportExportClass Table = nullptr;
  std::vector<TypeViewImportExportChamp> Champs;
  std::vector<TypeViewImportExportChampCategorie> Categories;
  String NomFic;
};

class TViewImportSource : public TObject {
  ORV_CLASSE(TViewImportSource, TObject)
public:
  virtual int32_t GetNbChampsSources() const;
  virtual String GetChampSource(int32_t APosition) const;
  // -1 when the source has no such column.
  virtual int32_t IndexDuChamp(StringView AChampSource) const;

  // -1 for all lines.
  int32_t FNombreLignesASimuler = 10;
  bool FMasquerChampsIgnores = false;
  bool FAvecEntete = false;
  int32_t FNePasImporterXPremieresLignes = 0;
  // Not owned.
  TSourceImport* FSource = nullptr;
};

class TViewImportExportTable : public TObject {
  ORV_CLASSE(TViewImportExportTable, TObject)
public:
  // Creates the table through its class, offers its fields and declares its groups.
  TViewImportExportTable(TBaseXiAvecSession* ABaseXi, String ANomRef, String ALibelle, TImportExportClass ATable,
                         const std::vector<TypeViewImportExportChamp>& AListeChamp,
                         const std::vector<TypeViewImportExportChampCategorie>& ACategorieChamp,
                         const TypeContexteImportExport& AContexte, const TypeInterfacesImportExport& AInterfaces);
  ~TViewImportExportTable() override;

  // Offers each entry with a display name and a width whose field exists and is not offered yet.
  void AjouterChamps(const std::vector<TypeViewImportExportChamp>& AListeChamp);
  int32_t GetNombreChamps() const { return static_cast<int32_t>(FChampsDisponibles.size()); }
  String GetNomChampParPosition(int32_t APosition) const;
  int32_t GetPositionChampParNom(StringView ANomChamp) const;
  // With AAvecCategorie: the categories then the display name, joined by " - ".
  String GetLibelleChampParNom(StringView ANomChamp, bool AAvecCategorie) const;
  String GetLibelleChampParPosition(int32_t APosition, bool AAvecCategorie) const;
  std::vector<String> GetCategorieChampParNom(StringView ANomChamp) const;
  std::vector<String> GetCategoriesChampParPosition(int32_t APosition) const;

  bool EstCategorieDuplicable(const std::vector<String>& ACategorie, int32_t& APosition) const;
  bool AvecDuplicationCategorie() const { return !FListeCategoriesDuplicables.empty(); }
  void DupliquerCategorieParPosition(int32_t APosition);
  void DupliquerCategorieParNomRef(StringView ANomRef, uint32_t ANombreDuplication);
  // The saved "Duplique" sub-tree: the table's copies exist already; their view fields are added.
  void ChargerCategoriesDupliques(const TProprietes& AProprietes);
  void ChargerDefautCategoriesDupliques();
  void SauvegarderCategoriesDupliques(TProprietes& AProprietes) const;

  // Export choice.
  void SetChoixTous(bool AEstAExporter);
  void SetChoixTousSauf(const std::vector<String>& ASauf);
  void SetExportChampParPosition(int32_t APosition);
  void SetExportChampParNom(StringView ANom);
  int32_t GetNombreChampsAExporter() const { return static_cast<int32_t>(FChampsAExporter.size()); }
  int32_t GetPositionExportParNom(StringView ANom) const;
  void Exchange(int32_t AOrig, int32_t ADestin);
  bool MemoriserOrdreDesChamps() const { return !FTable || FTable->FMemoriserOrdreDesChamps; }
  // The chosen export fields in export order (the table must be an export table).
  virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport() const;

  TImportExport* GetTable() const { return FTable.get(); }

  TBaseXiAvecSession* FBase;
  String FNomFichier;
  std::unique_ptr<TImportExport> FTable;
  String FNomRef;
  String FLibelle;
  TListeViewImportExportChampsComplet FListeViewChamps;
  TListeViewImportExportCategorieDuplicable FListeCategoriesDuplicables;
  std::vector<String> FChampsDisponibles;
  std::vector<String> FChampsAExporter;

private:
  int32_t PremierVueChamp(StringView APath) const;
  const TypeViewImportExportChampComplet* VueChamp(StringView APath) const;
  void DeclarerGroupe(TChampImportExport& AGroupe, std::vector<String>& ALabels,
                      const std::vector<TypeViewImportExportChamp>& AListeChamp);
  void AjouterVueDuplique(const std::vector<String>& ACategories, uint32_t ANumero);
};

class TViewImportExportBase : public TObject {
  ORV_CLASSE(TViewImportExportBase, TObject)
public:
  ~TViewImportExportBase() override;

  // Runs DeclarerTables once the whole view is built.
  void AfterConstruction() override;

  void DeclarerTable(String ANomRef, String ALibelle, TImportExportClass ATable,
                     std::vector<TypeViewImportExportChamp> AChamps, String ANomFic);
  // Outside the tables nothing happens; otherwise a new table view replaces the current one.
  virtual void SetTableActive(int32_t APosition);
  int32_t GetNombreTables() const { return static_cast<int32_t>(FListeDescTable.size()); }
  String GetLibelleTableParPosition(int32_t APosition) const;
  String GetNomFichierTableCourante() const;
  String GetNomRefTableCourante() const;
  TImportExport* GetTable() const { return FViewTable ? FViewTable->GetTable() : nullptr; }

  TBaseXiAvecSession* FBase;
  TypeContexteImportExport FContexte;
  int32_t FPositionCourante = -1;
  std::vector<TypeDescriptionTable> FListeDescTable;
  TypeInterfacesImportExport FHashMapInterfaces;
  std::unique_ptr<TViewImportExportTable> FViewTable;

protected:
  TViewImportExportBase(TBaseXiAvecSession* ABaseXi, const TypeContexteImportExport& AContexte,
                        const TypeInterfacesImportExport& AInterfaces);
  virtual void DeclarerTables() = 0;
};

class TViewExportBase : public TViewImportExportBase {
  ORV_CLASSE(TViewExportBase, TViewImportExportBase)
public:
  virtual void SetNombreDeLignes(bool AToutes);
  virtual std::unique_ptr<TCorrespondanceExport> CreerCorrespondanceExport() const;
  // The table's tree: last file, order of the fields, "Exporter_" choices.
  virtual void LireOptions(const TProprietes& AProprietes);
  virtual void EcrireOptions(TProprietes& AProprietes) const;

  bool FFormatTableVide = false;

protected:
  using TViewImportExportBase::TViewImportExportBase;
};

class TViewImportBase : public TViewImportExportBase {
  ORV_CLASSE(TViewImportBase, TViewImportExportBase)
public:
  // The current table's tree: its copies of groups, its correspondence, its last file. Without
  // the tree the groups take their default copies and the correspondence is emptied.
  virtual void LireOptions(const TProprietes& AProprietes, TCorrespondanceImport* ACorresp);
  virtual bool ExisteOptions(const TProprietes& AProprietes) const;
  // Writes the current table's tree anew (a current table is required).
  virtual void EcrireOptions(TProprietes& AProprietes, const TCorrespondanceImport* ACorresp) const;

protected:
  using TViewImportExportBase::TViewImportExportBase;
};

ORV_ENUMERATION(TypeCibleExport, uint8_t, tceTexteLongueurFixe, tceTexteAvecSeparateur, tceCSV, tceDBASE, tceXML,
                tceClipboard, tceSimulation);
ORV_ENUMERATION(TypeEncodageFichier, uint8_t, TEF_Utf8, TEF_Unicode, TEF_ANSI);

class TViewExportCible : public TObject {
  ORV_CLASSE(TViewExportCible, TObject)
public:
  // "txt", "csv", "dbf", "xml", or empty for the clipboard and the simulation.
  virtual String GetExtensionCible() const;
  // One filter, without the entry for all files; none for the clipboard and the simulation.
  virtual TypeDefinitionsFiltre GetFiltreCible() const;
  // "TYPECIBLE", "AVECENTETE", "SEPARATEUR", "ENCODAGE" at the tree given.
  virtual void LireOptions(const TProprietes& AProprietes);
  virtual void EcrireOptions(TProprietes& AProprietes) const;

  char16_t FSeparateur = u'\t';
  bool FAvecEntete = false;
  TypeCibleExport FTypeCible = tceTexteAvecSeparateur;
  TypeEncodageFichier FEncodage = TEF_Unicode;
};

// The keys of a saved format.
inline constexpr StringView kCleDernierFichier = u"DernierFichier";
inline constexpr StringView kCleNomDernierFichier = u"DernierFichier.Nom";
inline constexpr StringView kPrefixeExporter = u"Exporter_";

// The nested tree at a path of a format, nil when absent or of another kind.
std::shared_ptr<TProprietes> SousArbre(const TProprietes& AProprietes, StringView APath);
// The same, created (or put in place of a value of another kind) when needed.
TProprietes& SousArbreModifiable(TProprietes& AProprietes, StringView APath);

// A format's value at a path, or the default when it is absent, of another kind or behind a value
// that is no tree (a format file is outside input).
int32_t LireEntierOption(const TProprietes& AProprietes, StringView APath, int32_t ADefaut);
bool LireBooleenOption(const TProprietes& AProprietes, StringView APath, bool ADefaut);
String LireChaineOption(const TProprietes& AProprietes, StringView APath, StringView ADefaut);

// The fields of a description with their display texts loaded; with a suffix, "IDRapproch" and
// "NewIDRappr" get it after a space.
std::vector<TypeViewImportExportChamp> ConvertirChampsPRS(const std::vector<TypeViewImportExportPRS>& AChamps,
                                                          StringView ASuffixe);
// AChamps with, right after the first field named ANomRef, the fields of AInseres (names suffixed).
std::vector<TypeViewImportExportChamp> InsererChampsApres(StringView ANomRef, StringView ASuffixe,
                                                          const std::vector<TypeViewImportExportChamp>& AChamps,
                                                          const std::vector<TypeViewImportExportPRS>& AInseres);

}  // namespace orv
