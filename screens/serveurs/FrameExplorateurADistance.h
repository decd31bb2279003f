// The remote file explorer: the file system of the machine that hosts an administered data server,
// as the server process sees it, in a tree of three roots (the server machine's disks, the shares
// this workstation's network mounts name, "Autres partages" the server remembers) loaded one folder
// at a time from the server, and, when files are chosen, the chosen folder's folders and files with
// a file name field and a type filter. Its context menu creates and renames folders and declares or
// forgets shares on the server. Everything shown comes from the server's file-system service; a
// navigation declares an unknown share at most once. It lives in the remote chooser form, which
// gives it the service calls, the start path, the options and the filters. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "screens/serveurs/AppelsSystemeFichiersADistance.h"
#include "system/windows/FiltresFichiers.h"

namespace orv {

class TKBComboBox;
class TKBEdit;
class TKBLabel;
class TKBSkinPanel;
class TKBSplitter;
class TKBTreeviewListe;
class TListItem;
class TListView;
class TPopupMenu;
struct TypeTreeNode;

// The kinds of the tree's nodes (also their sort order and picture).
enum TypeNoeudExplorateur : int32_t {
  NEX_DisqueServeur = 0,
  NEX_LecteurReseauPoste = 1,
  NEX_Dossier = 2,
  NEX_RacinePoste = 3,
  NEX_RacineAutresPartages = 4,
  NEX_PartageMemorise = 5,
};

// The folder-name check of the explorer's dialogs: false, with the message shown, for a name
// holding one of the nine characters a name cannot hold.
bool ValiderNomDossier(StringView ANom);
// The share check: "\\server\share" (either separator), nothing more, valid characters only.
bool ValiderNomPartage(StringView ANom);

class TFrameExplorateurADistance : public TCustomFrame {
public:
  // The change event: the path now chosen, and whether it is to be validated at once.
  using TypeSurChangement = std::function<void(const String& AChemin, bool AValider)>;

  explicit TFrameExplorateurADistance(TComponent* AOwner);
  ~TFrameExplorateurADistance() override;

  // The calls (borrowed; they outlive the frame).
  void DefinirService(TAppelsSystemeFichiersADistance& AAppels) { FAppels = &AAppels; }
  // Builds the whole view once. AOptions: the choice's option bits (ChoixFichiersADistance.h).
  void Init(StringView AChemin, uint8_t AOptions, const TypeDefinitionsFiltre& AFiltres, TypeSurChangement AEvenement);
  // The network mounts of this workstation are read from this file (the system's mount table
  // unless a test gives another).
  void DefinirTableMontages(String AFichier) { FTableMontages = std::move(AFichier); }

  // Navigation: selects the folder of AChemin (loading what it needs) and, in files mode, the file.
  void AllerAuChemin(StringView AChemin);
  // The node of the folder AChemin under ANoeud (0: everywhere), loading what it crosses; 0 when none.
  uint32_t TrouverNoeud(StringView AChemin, uint32_t ANoeud);
  // Empties the node and loads it again, then selects its child named ANom when given.
  void RafraichirNoeud(uint32_t ANumero, StringView ANom = {});
  // The sort of the file list on column AColonne: the same column reverses the order.
  void TrierSurColonne(int32_t AColonne);
  // The entries of the context menu of that node (empty for a root of the server or the workstation).
  std::vector<String> EntreesMenu(uint32_t ANumero) const;
  // Runs entry AEntree of the node's context menu (the menu shows on a right click on the current
  // node).
  void ExecuterMenu(uint32_t ANumero, StringView AEntree);

  const String& CheminCourant() const { return FCheminCourant; }
  uint32_t NoeudDisquesLocaux() const { return FNoeudDisquesLocaux; }
  uint32_t NoeudPartagesDuPoste() const { return FNoeudPartagesDuPoste; }
  uint32_t NoeudAutresPartages() const { return FNoeudAutresPartages; }
  int32_t ColonneTri() const { return FColonneTri; }
  bool TriAscendant() const { return FTriAscendant; }

  TKBSkinPanel* PanelHaut;
  TKBTreeviewListe* FTVExplorateur;
  TKBSplitter* FSplitter;
  TKBSkinPanel* PanelVueFichiers;
  TListView* FListView;
  TKBSkinPanel* PanelBas;
  TKBLabel* LabelNomFichier;
  TKBEdit* EditNomFichier;
  TKBSkinPanel* PanelBasDroit;
  TKBComboBox* CBFiltres;

  // Given a parent, the tree takes a third of its width.
  void SetParent(TWinControl* AParent) override;

private:
  struct TInfosFiltre {
    String NomType;
    int32_t CBItemIndex = -1;
    bool FiltreTous = false;
  };
  struct TItemData {
    bool EstRepertoire = false;
    String Chemin;
    TDateTime DateModification = 0;
    String Nom;
    String DateTexte;
    String Type;
    String Taille;
  };

  bool ModeFichiers() const { return (FOptions & 1) != 0; }
  bool FichiersCaches() const { return (FOptions & 4) != 0; }
  uint32_t AjouterNoeud(uint32_t APere, StringView ACaption, StringView AChemin, TypeNoeudExplorateur AGenre,
                        bool AAvecFils, bool ACharge);
  void AjouterNoeudsFilsRepertoire(uint32_t ANumero);
  void AjouterPartagesMemorises(uint32_t ANumero, const TDisqueOuPartageDynArray& APartages);
  void SurNoeudDeploiement(uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept);
  void SurNoeudChange(uint32_t ANumero, const TypeTreeNode& ANode);
  // Right click on the current node: the menu of its kind.
  void SurMenuContextuel(TPoint APosition, bool& AHandled);
  void VisualiserFichiers(StringView ARepertoire);
  void RemplirListe();
  int Comparer(const TItemData& AA, const TItemData& AB) const;
  void SurSelectionFichier(TListItem& AItem, bool ASelectionne);
  void SurDoubleClic(TListItem& AItem);
  void SurChangementFiltre();
  void SurSortieNomFichier();
  void Signaler(const String& AChemin, bool AValider);
  String TypeDeFichier(StringView AExtension);
  // A navigation; ADeclarationFaite: the unknown share was declared already.
  void Naviguer(StringView AChemin, bool ADeclarationFaite);
  void SelectionnerFils(uint32_t ANumero, StringView ANom);
  // The warning box of a failed menu action or folder load.
  static void Avertir(const Exception& AException);

  TAppelsSystemeFichiersADistance* FAppels = nullptr;
  TPopupMenu* FMenuContextuel = nullptr;
  std::vector<std::unique_ptr<TItemData>> FItemDatas;  // in the list's order
  bool FEnInitialisation = false;
  uint32_t FNoeudDisquesLocaux = 0;
  uint32_t FNoeudPartagesDuPoste = 0;
  uint32_t FNoeudAutresPartages = 0;
  uint8_t FOptions = 0;
  std::map<String, TInfosFiltre> FFiltres;
  int32_t FColonneTri = 0;
  bool FTriAscendant = true;
  String FCheminCourant;
  TypeSurChangement FSurChangement;
  String FTableMontages = u"/proc/self/mounts";
};

}  // namespace orv
