// The window that lists a data server's backups and archives with the identity card of the base
// each one holds, the base in service in a bottom row to compare with, and the action that puts a
// chosen file back in service. This generic window knows no server: a subclass says where the rows
// come from, where the column layout is kept and how a file is put in service. GUI thread only;
// shown modally.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "foundation/properties/I_PersistanceColonnes.h"
#include "screens/serveurs/TableAffOV_ListeSauvegardesEtArchives.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TInterfaceurListeLignes;
class TKBButton;
class TKBSkinListe;
class TKBSkinPanel;

// The key the column layout is kept under, and what of it is kept (ranks, widths, shown columns,
// sorts, grouping mode and levels).
inline constexpr StringView kClePersistanceListeSauvegardes = u"{35E21361-99BD-4A3E-85A1-B99117D7A009}";
inline constexpr uint32_t kElementsPersistanceListeSauvegardes = 231;

// The window's modes, as bits of a set.
inline constexpr uint8_t kModeListeDepuisParametres = 1;
inline constexpr uint8_t kModeListeConsultation = 2;
inline constexpr uint8_t kModeListeOuverture = 4;

class TFicheListeSauvegardesEtArchives : public TKBSkinForm {
public:
  explicit TFicheListeSauvegardesEtArchives(TComponent* AOwner);
  ~TFicheListeSauvegardesEtArchives() override;

  TKBSkinPanel* PanelBouton = nullptr;
  TKBButton* BtnClose = nullptr;
  TKBButton* BtnOuvrir = nullptr;
  TKBSkinListe* ListeArchives = nullptr;

  // The action button follows the modes: opening, else hidden (the close button then takes its
  // place).
  void DefinirModes(uint8_t AModes);
  uint8_t Modes() const { return FModes; }
  // The copy of the server's settings the mode "from the settings" lists from.
  void DefinirParametres(const TypeParametresSauvegarde& ASauvegarde, const TypeParametresArchivage& AArchivage);

  // The grid built from the rows, its layout loaded, the window sized: once, before the window
  // first shows (the rows are read while a wait window shows, before the list is on the screen).
  void Preparer();

  // Puts the first selected row's file in service; nothing without a selected row.
  void BtnRestauBaseClick();
  // The grid's context menu, built at each popup.
  void ConstruireMenuContextuel();
  // The grid's key button: the columns chosen, then the layout saved and the window sized again.
  void PersonnaliserColonnes();

  const TXiAffichageListeArchi* TableArchives() const { return FTableArchives.get(); }
  const TXiAffichageListeArchi* TableBaseCourante() const { return FTableBaseCourante.get(); }

protected:
  virtual String LibelleConsulter();
  virtual bool ConsulterArchive(StringView ACheminComplet, TypeFormatFichierArchive AFormat,
                                TypeEnumereTypeArchi ATypeArchi, TDateTime ADateArchi) = 0;
  virtual String LibelleOuvrir();
  virtual void MettreEnServiceArchive(StringView ACheminComplet, TypeFormatFichierArchive AFormat,
                                      TypeEnumereTypeArchi ATypeArchi, TDateTime ADateArchi) = 0;
  virtual TypeAffichageListeArchi GetLigneBaseCourante() = 0;
  virtual TArrayOfTypeAffichageListeArchi GetListeDuServeur() = 0;
  virtual TArrayOfTypeAffichageListeArchi GetListeDepuisParametres(const TypeParametresSauvegarde& ASauvegarde,
                                                                   const TypeParametresArchivage& AArchivage) = 0;
  // Nil when the layout is kept nowhere.
  virtual Ref<IPersistanceColonnes> GetPersistanceColonnes(StringView ACle) = 0;

  // Preparer, when the opener did not.
  void DoShow() override;
  // The layout saved.
  void DoClose(TCloseAction& AAction) override;

private:
  void RemplirTables();
  void AjusterTaille();
  void SauverColonnes();
  void ListeArchivesSurSelection();

  uint8_t FModes = 0;
  std::unique_ptr<TXiAffichageListeArchi> FTableArchives;
  std::unique_ptr<TXiAffichageListeArchi> FTableBaseCourante;
  Ref<TInterfaceurListeLignes> FModele;
  TypeParametresSauvegarde FParametresSauvegarde;
  TypeParametresArchivage FParametresArchivage;
  bool FColonnesConstruites = false;
};

}  // namespace orv
