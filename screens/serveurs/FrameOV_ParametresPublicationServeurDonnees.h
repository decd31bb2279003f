// How the clients of a data server reach its planning, as its publication tab shows and edits it:
// the published name, the internal network (one network card: its address, the machine's name and
// the port; several cards: the list of the machine's addresses, the name, all addresses or one of
// them, and the port) and the access from outside (public address or name, public port). The values
// are the data server's record in the users base; each change goes at once to the controller's
// data-servers service, then the field shows the record again, so that a refused change leaves the
// old value in view. Editing is a super-administrator's or this data server's administrator's, and
// shrinks while the server runs (mode 1) and again once it is in service (mode 2). A display never
// sends anything. GUI thread only; each service call is synchronous.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/forms/KBSkinFrame.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class IServiceServeurDonnees;
class TContenuAffAdresseIP;
class TImage;
class TKBComboBox;
class TKBLabel;
class TKBPanelEdit;
class TKBRadioButton;
class TKBSkinPanel;
class TListeSelec;
struct TypeServeurDonnees;

// The server's state as the tab sees it.
inline constexpr uint8_t kModePublicationArrete = 0;
inline constexpr uint8_t kModePublicationLance = 1;
inline constexpr uint8_t kModePublicationEnService = 2;

class TFrameParametresPublicationServeurDonnees : public TKBSkinFrame {
public:
  // AGestionBase: the users-base manager of the server (its base nil until loaded).
  TFrameParametresPublicationServeurDonnees(TComponent* AOwner, Ref<IGestionBaseUtilisateurs> AGestionBase);
  ~TFrameParametresPublicationServeurDonnees() override;

  // Shows the record of data server ANumero in mode AMode (nothing editable without a loaded base).
  void Afficher(uint32_t ANumero, uint8_t AMode);
  // Shows again with the current number and mode.
  virtual void Actualiser();
  // Leaves the entry in progress; true when the caller must give up its action.
  static bool SortieSiEnSaisie();

  uint32_t NumeroServeurDonnees() const { return FNumeroServeurDonnees; }
  uint8_t Mode() const { return FMode; }
  TListeSelec* ListeAdresses() const { return FListe; }
  TContenuAffAdresseIP* ContenuAdresses() const { return FContenu.get(); }

  TKBSkinPanel* PanelNomPublication = nullptr;
  TKBLabel* LabelNomPublication = nullptr;
  TImage* ImageExplication = nullptr;
  TKBPanelEdit* EditNomPublication = nullptr;

  TKBSkinPanel* PanelReseauInterne = nullptr;
  TKBLabel* LabelReseauInterne = nullptr;
  TKBSkinPanel* PanelUneCarteReseau = nullptr;
  TKBLabel* LabelUneCarteReseau = nullptr;
  TKBRadioButton* RBUneCarteReseau = nullptr;
  TKBLabel* Label1CRAdresseIP = nullptr;
  TKBPanelEdit* Edit1CRAdresseIP = nullptr;
  TKBLabel* Label1CRNom = nullptr;
  TKBPanelEdit* Edit1CRNom = nullptr;
  TKBLabel* Label1CRPort = nullptr;
  TKBPanelEdit* Edit1CRPort = nullptr;
  TKBSkinPanel* PanelPlusieursCartesReseau = nullptr;
  TKBLabel* LabelPlusieursCartesReseau = nullptr;
  TKBRadioButton* RBPlusieursCartesReseau = nullptr;
  TKBSkinPanel* PanelPCRListe = nullptr;
  TKBSkinPanel* PanelPCRParametres = nullptr;
  TKBLabel* LabelPCRNom = nullptr;
  TKBPanelEdit* EditPCRNom = nullptr;
  TKBLabel* LabelPCREcouterSur = nullptr;
  TKBRadioButton* RBPCRToutesLesAdresses = nullptr;
  TKBRadioButton* RBPCRUniquementAdresse = nullptr;
  TKBComboBox* CBPCRUniquementAdresse = nullptr;
  TKBLabel* LabelPCRPortEcoute = nullptr;
  TKBPanelEdit* EditPCRPortEcoute = nullptr;

  TKBSkinPanel* PanelAccesExterieur = nullptr;
  TKBLabel* LabelAccesExterieur = nullptr;
  TKBLabel* LabelURLPubliqueServeur = nullptr;
  TKBPanelEdit* EditURLServeurExterne = nullptr;
  TKBLabel* LabelPortTCPServeur = nullptr;
  TKBPanelEdit* EditTCPServeurExterne = nullptr;

  TKBSkinPanel* PanelErreur = nullptr;
  TKBLabel* LabelErreur = nullptr;

  // What the mouse does.
  void EditNomPublicationClick();
  void EditNomPosteClick(TKBPanelEdit& AChamp);
  void Edit1CRAdresseIPClick();
  void EditPortEcouteClick(TKBPanelEdit& AChamp);
  void EditURLServeurExterneClick();
  void EditTCPServeurExterneClick();
  void RBEcouterSurClick();
  void CBPCRUniquementAdresseChange();
  void RBUneCarteReseauClick();
  void RBPlusieursCartesReseauClick();

protected:
  void ApresCreation() override;
  void Resize() override;

private:
  class THote;

  bool BaseChargee() const;
  // The record of the current number (the default record when it cannot be read).
  TypeServeurDonnees LireServeur() const;
  bool EditionAutorisee() const;
  // Refills the combo with the local addresses (when "several cards" is chosen), selecting
  // AAdresse when present; with at most one address, "all addresses" is chosen, with its click
  // (which sends it) only when AAvecEvenement: a display never sends.
  void RemplirComboAdresses(const TypeServeurDonnees& AServeur, StringView AAdresse, bool AAvecEvenement);
  // The list's notice of a change made through it.
  void SurModificationListe();
  // Gives the list its content and options, and its enabled state.
  void PreparerListe();
  void AjusterLibelles();
  void Disposer();
  // The field AChamp shows the value the record holds now (nothing when the frame has gone).
  void RafraichirChamp(TKBPanelEdit& AChamp);
  // Runs AAppel against the service; a failure shows AMessage titled "Modification impossible !".
  bool Envoyer(StringView AMessage, const std::function<void(IServiceServeurDonnees&)>& AAppel);

  Ref<IGestionBaseUtilisateurs> FGestionBase;
  uint32_t FNumeroServeurDonnees = 0;
  uint8_t FMode = kModePublicationArrete;
  bool FEditionAutorisee = false;
  std::unique_ptr<THote> FHote;
  std::unique_ptr<TContenuAffAdresseIP> FContenu;
  TListeSelec* FListe = nullptr;  // owned by the frame
};

}  // namespace orv
