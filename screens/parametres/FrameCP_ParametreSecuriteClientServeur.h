// The screen where the administrator sets how a server protects itself against the addresses that
// connect to it: the control level (a slider of four positions), the mode (forbid or control every
// address but the listed ones), the privileged and controlled (or forbidden) address blocks, the
// addresses each kind of connecting application may come from and which applications a list's
// addresses are forbidden to; with two more tabs, the current connections and the security events
// of the server's journal. Every change is sent at once through the server's security service;
// loading never sends anything back. A refused change is shown and the server's values are read
// again. The server screens place it in the data server's tab. GUI thread only (the calls block).
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "lists/colonnes/InfoColonneClientGraphique.h"
#include "screens/parametres/DonneesSecuriteClientServeur.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class IInformationApplication;
class TEntiteAdministrable;
class TFicheParametreSecuriteClientServeur;
class TFrameCP_PanneauControleSecuriteClientServeur;
class TFrameJournalDesEvenements;
class TGestionCacheParametresSecurite;
class TInterfaceurListeLignes;
class TKBCheckBox;
class TKBCheckBoxGroupBox;
class TKBGroupBox;
class TKBLabel;
class TKBPageControl;
class TKBPanelTitre;
class TKBRadioButton;
class TKBSkinListe;
class TKBSkinPanel;
class TKBTrackBar;
class TTabSheet;

using TypeGenresApplicationKerbel = KbSet<TypeGenreApplicationKerbel, GAI_Monoposte, GAI_ClientEchangeData>;

// The single column "BlocIp" of the screen's block lists; the screen draws and edits its cells.
class TInfoColonneListeCommune : public TKBInfoColonneClientGraphique {
public:
  static TInfoColonneListeCommune* CreateCol(TFicheParametreSecuriteClientServeur& AFiche, TKBSkinListe& AListe,
                                             int32_t ALargeur, StringView ADefaultHintCelluleTitre);

  String NomClasse() const override { return u"TInfoColonneListeCommune"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;
  bool EditableAvecProcedureEdition() override { return true; }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override;

  using TKBInfoColonneClientGraphique::TKBInfoColonneClientGraphique;

private:
  TFicheParametreSecuriteClientServeur* FFiche = nullptr;  // owns the list, hence the column
  TKBSkinListe* FPanneau = nullptr;                        // the list that holds the column
};

class TFicheParametreSecuriteClientServeur : public TKBSkinFrame {
public:
  // The number of lists the screen shows (the client addresses have none).
  static constexpr size_t kNombreListes = 7;

  explicit TFicheParametreSecuriteClientServeur(TComponent* AOwner);
  ~TFicheParametreSecuriteClientServeur() override;

  TKBPanelTitre* ZiZPanelTitre = nullptr;
  TKBSkinPanel* ZiZPanelConteneur = nullptr;
  TKBPageControl* PageControlSecurite = nullptr;
  TTabSheet* TabSheetTouteConnexion = nullptr;
  TTabSheet* TabSheetVoirLesConnexions = nullptr;
  TTabSheet* TabSheetJournalEvenements = nullptr;
  TKBGroupBox* GroupBoxNiveauSecurite = nullptr;
  TKBLabel* LabelTexteNiveauDesactive = nullptr;
  TKBLabel* LabelTexteNiveauFaible = nullptr;
  TKBLabel* LabelTexteNiveauMoyen = nullptr;
  TKBLabel* LabelTexteNiveauEleve = nullptr;
  TKBTrackBar* TrackBarNiveauSecurite = nullptr;
  TKBSkinPanel* PanelConteneurTexteNiveauSecurite = nullptr;
  TKBLabel* LabelTitreTexteNiveauSecurite = nullptr;
  TKBLabel* LabelProtectionDesIdentifiants = nullptr;
  TKBLabel* LabeljournalisationSaturation = nullptr;
  TKBLabel* LabelLimitationDuNombreDeTentative = nullptr;
  TKBSkinPanel* KBSkinPanelTop = nullptr;
  TKBCheckBoxGroupBox* GroupBoxAdresseApplications = nullptr;
  TKBCheckBox* CheckBoxAdresseApplication = nullptr;  // the title box of GroupBoxAdresseApplications
  TKBSkinPanel* PanelRelais = nullptr;
  TKBSkinPanel* PanelServeurHttp = nullptr;
  TKBSkinPanel* PanelServeur = nullptr;
  TKBSkinPanel* PanelServiceWeb = nullptr;
  TKBSkinPanel* PanelEchangeData = nullptr;
  TKBLabel* LabelAutoriserRelais = nullptr;
  TKBLabel* LabelAutoriserPointNet = nullptr;
  TKBLabel* LabelAutoriserServeur = nullptr;
  TKBLabel* LabelAutoriserServiceWeb = nullptr;
  TKBLabel* LabelAutoriserEchangeData = nullptr;
  TKBSkinListe* ListeIPRelaisAutorisees = nullptr;
  TKBSkinListe* ListeIPPointNetAutorisees = nullptr;
  TKBSkinListe* ListeIPServeurAutorisees = nullptr;
  TKBSkinListe* ListeIPServiceWebAutorisees = nullptr;
  TKBSkinListe* ListeIPEchangeDataAutorisees = nullptr;
  TKBSkinPanel* PanelServeurInterdirePour = nullptr;
  TKBLabel* LabelInterdireCesAdressesPour = nullptr;
  // The boxes in the order of TypeCaseInterdiction.
  std::array<TKBCheckBox*, kNombreCasesInterdiction> CasesInterdiction{};
  TKBGroupBox* KBSkinGroupBoxAdressesIP = nullptr;
  TKBSkinPanel* KBSkinPanelChoixMode = nullptr;
  TKBRadioButton* RadioButtonInterdireParDefaut = nullptr;
  TKBRadioButton* RadioButtonControlerParDefaut = nullptr;
  TKBLabel* LabelInfoFonctionnementMode = nullptr;
  TKBLabel* LabelAvertissementParametresIncoherents = nullptr;
  TKBSkinPanel* KBSkinPanelPriviligies = nullptr;
  TKBLabel* LabelAdressesPrivilegiees = nullptr;
  TKBLabel* LabelInfoPrivilegiees = nullptr;
  TKBSkinListe* ListeAdressesPrivilegieesClient = nullptr;
  TKBSkinPanel* KBSkinPanelControles = nullptr;
  TKBLabel* LabelAdressesControlees = nullptr;
  TKBLabel* LabelInfoControlees = nullptr;
  TKBSkinListe* ListeAdressesControleesOuInterditesClient = nullptr;
  TKBSkinPanel* PanelVoirLesConnexions = nullptr;
  TKBSkinPanel* PanelJournalEvenements = nullptr;
  TFrameCP_PanneauControleSecuriteClientServeur* PanneauControle = nullptr;
  TFrameJournalDesEvenements* FrameJournal = nullptr;

  // Called once after the constructor. ACache must outlive the frame; AGenres: the kinds of
  // application that may connect to the server; AConnexionsSeules: only the connections are shown.
  // AEntite: what the journal's support mail is about (may be nil).
  void Initialiser(TGestionCacheParametresSecurite& ACache, const Ref<IInformationApplication>& AInformation,
                   TypeGenresApplicationKerbel AGenres, StringView AIdentifiantAide, bool AConnexionsSeules,
                   TEntiteAdministrable* AEntite = nullptr);
  // Reads everything from the server again and redraws, unless an input is in progress.
  void Actualiser();

  // What the frame holds of the server's settings.
  const TDonneesSecuriteClientServeur& Donnees() const { return FDonnees; }
  // The list kind a list shows now (the second list follows the mode).
  TypeParametreSecuriteClientServeur GenreListe(const TKBSkinListe& AListe) const;
  TKBSkinListe* Liste(size_t AIndex) const { return FListes[AIndex]; }

  // What the controls do.
  void ChangerLeNiveauDeSecurite();
  void SurModificationDonnees();
  void PageControlSecuriteChange();
  void KBSkinPanelTopResize();
  void KBSkinPanelPriviligiesResize();
  void GroupBoxAdresseApplicationsResize();
  void ListeResize(TKBSkinListe& AListe);
  // The list's block of grid row ARow edited (the creation line adds one); true when validated.
  bool EditerBloc(TKBSkinListe& AListe, int32_t ARow);
  void ListesSurSuppression(TKBSkinListe& AListe);
  String ListesSurAccederHint(TKBSkinListe& AListe, int32_t ALigne);
  String ListesSurAccederInfoFantome(TKBSkinListe& AListe);
  void DessinerCellule(TKBSkinListe& AListe, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat);
  void DessinerCelluleTitre(TKBSkinListe& AListe, const TRect& ARect);

private:
  void Charger();
  void Redessiner();
  void ActualiserNombresLignes();
  void LireControles();
  void ChargerPanneauControle(bool AActualiserCache);
  TKBSkinListe& CreerListe(TWinControl& AParent, size_t AIndex);
  TKBSkinPanel& CreerPanneauApplication(TWinControl& AParent, TKBLabel*& ALabel, TKBSkinListe*& AListe,
                                        size_t AIndexListe);

  TDonneesSecuriteClientServeur FDonnees;
  std::array<TKBSkinListe*, kNombreListes> FListes{};
  std::array<Ref<TInterfaceurListeLignes>, kNombreListes> FModeles;
  TGestionCacheParametresSecurite* FCache = nullptr;
  Ref<IInformationApplication> FInformation;
  TypeGenresApplicationKerbel FGenres;
  bool FConnexionsSeules = false;
  // Off while the frame writes the server's values into its controls: loading sends nothing back.
  bool FModificationAttachee = false;
};

}  // namespace orv
