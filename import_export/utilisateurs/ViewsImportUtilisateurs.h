// The views through which the import windows reach the users import: the importable base of a
// server (one table, the users, with its fields, their labels and lengths, and the services the
// import needs), the simulation view of a text or clipboard source with the users import's
// options, and the simulation view of a directory source, which also keeps the connection to the
// directory and the queries of each table in the format, the sensitive ones enciphered.
// The directory password is kept only in the user's own formats, enciphered with a key of that
// user (a binary value of the user's registry hive, a file only its owner reads, drawn at first
// use); a format the application shares with every user never holds it. Passwords of older
// formats are still read, and written in the new form at the next save.
// GUI thread only.
#pragma once

#include <memory>

#include "import_export/moteur/ImportExportView.h"
#include "import_export/simulation/ImportExportSimulation.h"
#include "import_export/sources/ImportLDAP.h"
#include "import_export/utilisateurs/OptionsFormatImportOV.h"

namespace orv {

class IChiffreur;
class IGestionBaseUtilisateurs;
class IGestionDroitsFonctionnelsAdmin;
class IInfosPublicationEnCours;

// Adds a service to a map by its interface identifier; raises EListError "Doublons non
// autorisés" when the identifier is there already.
void AjouterServiceImport(TypeInterfacesImportExport& AInterfaces, const Guid& AIID, Ref<IInterface> AService);

class TViewImportBaseUtilisateurs : public TViewImportBase {
  ORV_CLASSE(TViewImportBaseUtilisateurs, TViewImportBase)
public:
  // Each service may be absent.
  TViewImportBaseUtilisateurs(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                              const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                              const Ref<IInfosPublicationEnCours>& APublication);
  ~TViewImportBaseUtilisateurs() override;

  // The users table also attaches the users it imports to their sub-families.
  void SetTableActive(int32_t APosition) override;
  // The table's correspondence from the sub-tree named after it; emptied without one.
  void LireOptions(const TProprietes& AProprietes, TCorrespondanceImport* ACorresp) override;
  void EcrireOptions(TProprietes& AProprietes, const TCorrespondanceImport* ACorresp) const override;

  Ref<IGestionBaseUtilisateurs> FGestionBaseUti;

  static constexpr StringView kNomTable = u"Users";

protected:
  void DeclarerTables() override;
};

class TViewImportSimulationUtilisateurs : public TViewImportSimulation {
  ORV_CLASSE(TViewImportSimulationUtilisateurs, TViewImportSimulation)
public:
  TViewImportSimulationUtilisateurs();
  void LireOptions(const TProprietes& AProprietes) override;
  void EcrireOptions(TProprietes& AProprietes) const override;
  TOptionsFormatImportOV& OptionsFormatOV() const { return static_cast<TOptionsFormatImportOV&>(*FOptionsFormat); }
};

class TViewImportSimulationLDAP : public TViewImportSimulation {
  ORV_CLASSE(TViewImportSimulationLDAP, TViewImportSimulation)
public:
  TViewImportSimulationLDAP();
  ~TViewImportSimulationLDAP() override;

  TViewSourceImportLDAP& VueLDAP() const { return static_cast<TViewSourceImportLDAP&>(*FViewSource); }

  void LireOptions(const TProprietes& AProprietes) override;
  void EcrireOptions(TProprietes& AProprietes) const override;
  void LireOptionsTable(const TProprietes& AProprietes, StringView ANomTable) override;
  void EcrireOptionsTable(TProprietes& AProprietes, StringView ANomTable) const override;

  // The version of the format read (4 for what this view writes).
  int32_t FVersionProprietes = 4;
  // Set while a format shared with every user is written: no password goes into it.
  bool FFormatPartage = false;

  static constexpr int32_t kVersionFormat = 4;

private:
  // The protected texts of versions 3 and later.
  String LireProtege(const TProprietes& AProprietes, StringView APath) const;
  String LireTexte(const TProprietes& AProprietes, StringView APath, bool AProtege) const;
  String LireMotDePasse(const TProprietes& AProprietes) const;
};

// The cipher of the directory passwords kept in the current user's formats (its key drawn and
// stored in the user's hive at first use); nil when the hive cannot keep it.
Ref<IChiffreur> ChiffreurMotsDePasseUtilisateur();
// The registry value that holds its key, under SOFTWARE\Kerbel\Systeme of the user's hive.
inline constexpr StringView kValeurCleMotsDePasseFormats = u"CleMotsDePasseFormatsImport";

}  // namespace orv
