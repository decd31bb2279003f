// The base file search: finds on the disks of this workstation the files that may hold a base
// (base files, backups, archives) under a folder, lists them with their folder, size and date,
// sorts them by any column, deletes one on request and hands the one chosen to the data server's
// opener. The data-server banner opens it for a server that runs on this machine. The walk runs
// on a thread of its own and the window stays live meanwhile; the folders searched, the patterns
// and the window's place are remembered in the application's parameter file. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "administration/extensions/OuvertureFichierTrouveAdminServeur.h"
#include "system/windows/ChoixFichiers.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class IPersistanceParametresApplicatif;
class IVerrouillageAdministrationAuthentification;
class TKBButton;
class TKBComboBox;
class TKBEdit;
class TKBGroupBox;
class TKBLabel;
class TKBListView;
class TKBSkinPanel;
class TListItem;
class TParcoursRechercheFichiers;
class TStockageParametresRechercherBases;
class TXiLigne;
struct TypeLigne;

class TRechercheFichiers : public TKBSkinForm {
public:
  // APersistance: where the settings are kept (nil: nowhere).
  TRechercheFichiers(TComponent* AOwner, Ref<IPersistanceParametresApplicatif> APersistance);
  ~TRechercheFichiers() override;

  // Shows the window modally for the extensions (".orv"...), with the lock's inactivity watch
  // off meanwhile; ATitre, when given, replaces the caption. The modal result.
  static TModalResult Rechercher(const std::vector<String>& AExtensions, const Ref<IActionFichierTrouve>& AAction,
                                 const Ref<IVerrouillageAdministrationAuthentification>& AVerrou,
                                 const Ref<IGUIChoixRepertoire>& AChoixRepertoire, StringView ATitre = {});

  // The pattern items from the extensions, the one last searched selected.
  void RemplirMotifs(const std::vector<String>& AExtensions);
  void DefinirAction(const Ref<IActionFichierTrouve>& AAction) { FAction = AAction; }
  void DefinirChoixRepertoire(const Ref<IGUIChoixRepertoire>& AChoix) { FChoixRepertoire = AChoix; }
  // Called on the walk's thread before each folder is read (to hold a walk at a known point).
  void DefinirAvantDossier(std::function<void(const String&)> AAvantDossier) {
    FAvantDossier = std::move(AAvantDossier);
  }

  // The commands, as the buttons, the list and the keys run them.
  void BtnRechercherClick();
  void BtnArreterClick();
  void BtnModifierClick();
  void BtnOuvrirFichierClick();
  void ListeRechercheColumnClick(int AColonne);
  // The Delete key on the list.
  void SupprimerSelection();

  // Whether a walk is running.
  bool RechercheEnCours() const { return FParcours != nullptr; }
  const String& RepertoireCourant() const { return FRepertoireCourant; }
  const TStockageParametresRechercherBases& Stockage() const { return *FStockage; }

  TKBSkinPanel* Panel3 = nullptr;
  TKBSkinPanel* PanelTop = nullptr;
  TKBGroupBox* GBFichierExtension = nullptr;
  TKBLabel* LabelNom = nullptr;
  TKBLabel* LabelDans = nullptr;
  TKBComboBox* ComboRech = nullptr;
  TKBComboBox* ComboPath = nullptr;
  TKBButton* BtnModifier = nullptr;
  TKBSkinPanel* Panel2 = nullptr;
  TKBButton* BtnRechercher = nullptr;
  TKBButton* BtnArreter = nullptr;
  TKBSkinPanel* Panel4 = nullptr;
  TKBLabel* LabelResultat = nullptr;
  TKBSkinPanel* Panel5 = nullptr;
  TKBEdit* PanelTrouve = nullptr;
  TKBSkinPanel* PanelMain = nullptr;
  TKBSkinPanel* PanelContainer = nullptr;
  TKBListView* ListeRecherche = nullptr;
  TKBSkinPanel* PanelBottom = nullptr;
  TKBButton* BtnAnnuler = nullptr;
  TKBButton* BtnOuvrirFichier = nullptr;

protected:
  void Resize() override;
  void Activate() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;

private:
  void CreerControles();
  void DisposerControles();
  // ComboPath's entries from the history; ASelectionner: the first one chosen.
  void RemplirHistorique(bool ASelectionner);
  void ComboPathChange();
  void ComboRechChange();
  void MettreAJourBtnRechercher();
  void ListeRechercheSelection();
  // A row at its place (by name while the rows come, else last); ANumero: its article.
  void AjouterUnFichierALaListe(const TypeLigne& ALigne, uint32_t ANumero);
  void AfficherCompteurs(bool AStoppee);
  void FinRecherche(bool AStoppee);
  String CheminSelection() const;
  int Echelle(int AValeur) const;

  String FRepertoireCourant;
  int32_t FNombreFichiers = 0;
  int32_t FNombreRepertoires = 0;
  std::unique_ptr<TXiLigne> FTable;
  // The table's article of each row of the list, in the list's order.
  std::vector<uint32_t> FNumerosLignes;
  // The rows come in the order of their names until a column is chosen.
  bool FTriParNom = true;
  std::unique_ptr<TParcoursRechercheFichiers> FParcours;
  Ref<IActionFichierTrouve> FAction;
  Ref<IGUIChoixRepertoire> FChoixRepertoire;
  std::unique_ptr<TStockageParametresRechercherBases> FStockage;
  bool FMiseEnPage = false;
  std::function<void(const String&)> FAvantDossier;
};

}  // namespace orv
