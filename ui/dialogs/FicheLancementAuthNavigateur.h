// The window the OAuth token requests show while the user authorises the console at the identity
// provider: a button opens the authorisation address in this computer's browser; for another device
// the address is shown as a QR code and in a read-only field with a copy button. Meanwhile a timer
// polls (the relay gateway in the code grant, the token endpoint in the device grant) and the window
// closes with OK as soon as an answer no longer says the authorisation is pending; Cancel, Escape or
// closing the window gives up. TLancementAuthNavigateurFenetre is what the token requests are given:
// it makes one window per authorisation, shows it modally over its owner and frees it.
//
// GUI thread only. A polling request waits through the wait handle, which keeps messages flowing:
// the ticks that come meanwhile are skipped, a Cancel takes effect once the request has returned,
// and a window freed meanwhile interrupts the request and is not touched again.
#pragma once

#include <memory>

#include "mail/settings/LancementAuthNavigateur.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TImage;
class TKBButton;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBGaugeInfinie;
class TKBHTMLViewer;
class TKBLabel;
class TKBPanelTitre;
class TKBSkinPanel;
class TRequeteHttp;
class TTimer;

// The quiet zone around the QR code, in modules.
inline constexpr int kZoneCalmeCodeQR = 2;

// The QR picture of an address: one pixel per module, black and white, the quiet zone included;
// empty for an empty address.
std::unique_ptr<TBitmap> CreerImageCodeQR(StringView AAdresse);

// Whether the browser button may open an address: only web addresses (the address comes from a
// peer's answer).
bool AdresseNavigateurAutorisee(StringView AAdresse);

class TFicheLancementAuthNavigateur : public TKBSkinForm {
public:
  // The parameters are copied; their client and tracer are borrowed for the window's life.
  TFicheLancementAuthNavigateur(TComponent* AOwner, const TypeParametresLancementAuthNavigateur& AParametres);
  ~TFicheLancementAuthNavigateur() override;

  TKBHTMLViewer* HtlmViewerExplications = nullptr;
  TKBSkinPanel* PanelDemandes = nullptr;
  TKBPanelTitre* LabelDepuisCePoste = nullptr;
  TKBSkinPanel* PanelBoutonNavigateur = nullptr;
  TKBButton* btnNavigateur = nullptr;
  TKBLabel* LabelErreur = nullptr;
  TKBPanelTitre* LabelDepuisAutrePeripherique = nullptr;
  TKBLabel* LabelQRCode = nullptr;
  TKBSkinPanel* PanelFlashCode = nullptr;
  TImage* imgFlashCode = nullptr;
  TKBLabel* LabelAdresse = nullptr;
  TKBSkinPanel* PanelUrl = nullptr;
  TKBSkinPanel* PanelEditUrl = nullptr;
  TKBEdit* edUrl = nullptr;
  TKBFlatBoutonImage* btnCopierUrl = nullptr;
  // The user code of a device grant without a complete verification address; hidden otherwise.
  TKBLabel* LabelCode = nullptr;
  TKBSkinPanel* PanelCode = nullptr;
  TKBEdit* edCode = nullptr;
  TKBFlatBoutonImage* btnCopierCode = nullptr;
  TKBSkinPanel* PanelAnnuler = nullptr;
  TKBLabel* LabelPatience = nullptr;
  TKBGaugeInfinie* KBGauge = nullptr;
  TKBButton* btnAnnuler = nullptr;
  TTimer* tmPull = nullptr;

  void btnNavigateurClick();
  void btnCopierUrlClick();
  void btnCopierCodeClick();
  void tmPullTimer();
  // The client height fitted to the bottom of PanelAnnuler.
  void AjusterFenetre();

  // The last answer, once the window has closed with OK.
  const TypeReponseLancementAuthNavigateur& Reponse() const { return FReponse; }
  // The QR picture shown (empty for an empty address).
  const TBitmap& ImageCodeQR() const;
  // A polling request is running (the window waits in it).
  bool InterrogationEnCours() const { return FRequeteEnCours != nullptr; }

protected:
  void DoShow() override;
  void DoClose(TCloseAction& AAction) override;

private:
  TypeParametresLancementAuthNavigateur FParametres;
  TypeReponseLancementAuthNavigateur FReponse;
  TRequeteHttp* FRequeteEnCours = nullptr;
  // A polling error is being reported: no tick polls until the report is gone.
  bool FRapportErreurEnCours = false;
  // False once the window is being freed; a handler in a nested wait checks it before going on.
  std::shared_ptr<bool> FVivante = std::make_shared<bool>(true);
};

// The authorisation window of the console: one window per call, over AProprietaire (the form the
// request comes from; nil: the main form).
class TLancementAuthNavigateurFenetre : public ILancementAuthNavigateur {
public:
  explicit TLancementAuthNavigateurFenetre(TComponent* AProprietaire) : FProprietaire(AProprietaire) {}
  bool ExecuterModal(const TypeParametresLancementAuthNavigateur& AParametres,
                     TypeReponseLancementAuthNavigateur& AReponse) override;

private:
  TComponent* FProprietaire;
};

}  // namespace orv
