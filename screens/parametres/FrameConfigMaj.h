// The update settings of an application: whether it is connected to the machine's update service
// (with a link that starts the service when it is stopped), automatic update at a fixed hour or as
// soon as possible, update at each start or connection, a search for a newer version now, and the
// update service's journal. Every change goes at once to the update client the owner gives; the
// client's "latest version" option is shown, never changed. The expert options (Shift and Ctrl held
// at creation) let the administrator choose between a fixed hour and as soon as possible. GUI
// thread only.
#pragma once

#include <cstdint>

#include "platform/vcl/Controls.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class IGestionnaireServices;
class TKBButton;
class TKBCheckBox;
class TKBCheckBoxGroupBox;
class TKBLabel;
class TKBPanelEdit;
class TKBRadioButton;
class TKBSkinPanel;

// The update service's name in the machine's service manager.
inline constexpr StringView kServiceMiseAJour = u"MajKerbelService";

class TFrameConfigMaj : public TKBSkinFrame {
public:
  using TModificateurs = std::function<TShiftState()>;
  // AModificateurs: the keys held (the keyboard's by default), read at creation for the expert
  // options and at the journal's opening. AServices: the service manager asked for the update
  // service's state (the system's by default); it must outlive the frame.
  explicit TFrameConfigMaj(TComponent* AOwner, TModificateurs AModificateurs = nullptr,
                           IGestionnaireServices* AServices = nullptr);
  ~TFrameConfigMaj() override;

  TKBLabel* LabelConnecte = nullptr;
  TKBLabel* hlAction = nullptr;
  TKBCheckBoxGroupBox* gbMajAutomatique = nullptr;
  TKBRadioButton* rbMajHeureFixe = nullptr;
  TKBRadioButton* rbMajDesQuePossible = nullptr;
  TKBSkinPanel* PanelMajHeureFixe = nullptr;
  TKBCheckBox* cbMajHeureFixe = nullptr;
  TKBCheckBox* cbMajDesQuePossible = nullptr;
  TKBCheckBox* cbMajDemarrage = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBButton* btnRechercherMaj = nullptr;
  TKBButton* btnJournal = nullptr;
  TKBLabel* LabelMeilleureVersion = nullptr;
  TKBPanelEdit* edHeureMaj = nullptr;

  // Keeps the client and fills the frame from it (waits a bounded time for the service).
  void Initialiser(const Ref<IClientSvcMaj>& AClient);
  bool ModeExpert() const { return FModeExpert; }
  int32_t HeureMaj() const { return FHeureMaj; }

  // What the controls do.
  void SurModifMajAutomatique();
  void edHeureMajClick();
  // A validated hour typed in the hour field (what the in-place input gives).
  void SaisirHeureMaj(double AFractionJour, StringView ATexte);
  void btnRechercherMajClick();
  void btnJournalClick();
  void DemarrerServiceMaj();

  // The settings the controls say now.
  TypeParamClientSvcMaj LireParam() const;

private:
  void AfficherParam(const TypeParamClientSvcMaj& AParam);
  void ActualiserEtats();
  void AfficherMeilleureVersion();
  void PlacerHeure();
  void OrdonnerLignes();

  TModificateurs FModificateurs;
  IGestionnaireServices* FServices;
  Ref<IClientSvcMaj> FClient;
  String FNomApplication;
  bool FHeureFixe = false;
  bool FDerniereVersion = false;
  int32_t FHeureMaj = 0;
  bool FModeExpert = false;
};

}  // namespace orv
