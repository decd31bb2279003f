// The window "Configuration HTTP": how the programs of the machine reach the internet (the system's
// proxy settings, custom settings, an automatic configuration address or WPAD detection), the
// proxies whose credentials are stored, the old TLS versions, the test of the configuration and the
// search for a better one. It keeps nothing of its own: every value is read from, and every change
// written at once to, the HTTP client configuration, whose changes it follows (handed to the GUI
// thread when another thread makes them). Shown modally by the graphical HTTP sessions. GUI thread
// only.
#pragma once

#include <memory>
#include <optional>

#include "foundation/object/Attente.h"
#include "lists/selection/ContenuSelec.h"
#include "system/http/SessionsClientsHttp.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBEdit;
class TKBLabel;
class TKBPanelTitre;
class TKBRadioButton;
class TListeSelec;

// The proxies whose credentials are stored; deleting rows forgets their credentials.
class TContenuSelecProxiesAvecAuth : public TContenuSelec {
public:
  explicit TContenuSelecProxiesAvecAuth(Ref<IConfigClientsHttp> AConfig)
      : TContenuSelec(false), FConfig(std::move(AConfig)) {}

  const std::vector<String>& Proxies() const { return FProxies; }

  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
               int32_t& ANombreLignes, bool AGarderSelection) override;
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  bool EstLectureSeule(TListeSelec&, int32_t, int32_t) override { return true; }
  bool PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage) override;
  bool ConfirmerSuppression(TListeSelec&, const TypeLignesSelec&) override { return true; }
  void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;

private:
  Ref<IConfigClientsHttp> FConfig;
  std::vector<String> FProxies;
};

class TFicheConfigClientsHttp : public TKBSkinForm {
public:
  // The edits outside the chosen mode: the fixed light grey.
  static constexpr TColor kCouleurInactive = 0xEDEDED;

  // AAdministrateur: whether the process runs as an administrator (the system's answer when not
  // given); otherwise the copy to the system's settings shows it needs elevation.
  TFicheConfigClientsHttp(TComponent* AOwner, Ref<ISessionsClientsHttp> AConfigHttp, Ref<IAttente> AAttente,
                          bool AChercherMeilleureConfig, std::optional<bool> AAdministrateur = std::nullopt);
  ~TFicheConfigClientsHttp() override;

  // Shows the window modally over AOwner and frees it.
  static void Afficher(TComponent* AOwner, const Ref<ISessionsClientsHttp>& AConfigHttp, const Ref<IAttente>& AAttente,
                       bool AChercherMeilleureConfig);

  // Reads every value from the configuration again; check states set without click events.
  void AfficherConfig();

  // The handlers.
  void btnProxyHttpKerbelClick();
  void btnProxyHttpsKerbelClick();
  void btnTabExceptionsProxiesKerbelClick();
  void btnUrlConfigProxiesClick();
  void btnCopierConfigKerbelVersConfigSystemeClick();
  void cbAnciennesVersionsTLSClick();
  void btnTesterClick();
  // The search for a better configuration: the propositions, or with AAvecMessage the message that
  // there are none.
  void ChercherMeilleureConfig(bool AAvecMessage);

  // What the test button's Shift and Ctrl check reads, replaceable by the tests.
  std::function<TShiftState()> FModificateurs;

  TKBPanelTitre* ptChoixProxy = nullptr;
  TKBRadioButton* rbConfigSysteme = nullptr;
  TKBLabel* lbProxyHttpSysteme = nullptr;
  TKBEdit* edProxyHttpSysteme = nullptr;
  TKBLabel* lbProxyHttpsSysteme = nullptr;
  TKBEdit* edProxyHttpsSysteme = nullptr;
  TKBLabel* lbTabExceptionsProxiesSysteme = nullptr;
  TKBEdit* edTabExceptionsProxiesSysteme = nullptr;
  TKBRadioButton* rbConfigKerbel = nullptr;
  TKBLabel* lbProxyHttpKerbel = nullptr;
  TKBEdit* edProxyHttpKerbel = nullptr;
  TKBButton* btnProxyHttpKerbel = nullptr;
  TKBLabel* lbProxyHttpsKerbel = nullptr;
  TKBEdit* edProxyHttpsKerbel = nullptr;
  TKBButton* btnProxyHttpsKerbel = nullptr;
  TKBLabel* lbTabExceptionsProxiesKerbel = nullptr;
  TKBEdit* edTabExceptionsProxiesKerbel = nullptr;
  TKBButton* btnTabExceptionsProxiesKerbel = nullptr;
  TKBButton* btnCopierConfigKerbelVersConfigSysteme = nullptr;
  TKBRadioButton* rbUrlConfigProxies = nullptr;
  TKBEdit* edUrlConfigProxies = nullptr;
  TKBButton* btnUrlConfigProxies = nullptr;
  TKBRadioButton* rbWpad = nullptr;
  TKBPanelTitre* ptAuthentification = nullptr;
  TListeSelec* lstProxiesAvecInfoAuth = nullptr;
  TKBPanelTitre* ptAnciennesVersionsTLS = nullptr;
  TKBCheckBox* cbAnciennesVersionsTLS = nullptr;
  TKBButton* btnTester = nullptr;
  TKBButton* btnFermer = nullptr;

protected:
  void DoShow() override;

private:
  class TAbonne;
  void CreerControles();

  Ref<ISessionsClientsHttp> FConfigHttp;
  Ref<IAttente> FAttente;
  bool FChercherMeilleureConfig;
  std::unique_ptr<TContenuSelecProxiesAvecAuth> FContenuAuth;
  Ref<IAbonneChangementConfigClientsHttp> FAbonne;
  // Shared with the tasks posted to the loop: false once the window is gone.
  std::shared_ptr<bool> FVivante = std::make_shared<bool>(true);
};

}  // namespace orv
