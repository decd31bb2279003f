/*
 * Shows and changes the proxy and TLS settings used by the HTTP clients. Choices are written
 * straight to the shared configuration object, so closing the window has nothing to save.
 * AfficherConfig is the one path back: it rereads the configuration into the controls, called by
 * the constructor and then by the subscriber at each change notice. A shared flag, cleared by the
 * destructor, tells posted work whether the window still exists. Testing and searching run behind
 * a progress window and hand their findings to separate result windows.
 */
#include "screens/parametres/FicheConfigClientsHttp.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/text/Chaine.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Thread.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/AffichageConfigAdminWindows.h"
#include "screens/parametres/Chaines_ConfigClientsHttp.h"
#include "screens/parametres/ContenusConfigClientsHttp.h"
#include "screens/parametres/ResultatsConfigClientsHttp.h"
#include "system/windows/OutilsSysteme.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

constexpr int kLargeurClient = 685;
constexpr int kHauteurClient = 620;
constexpr int kHauteurLigne = 23;
// The title and four rows of the credentials list, with its bar.
constexpr int kHauteurListeAuth = 118;

String Joindre(const std::vector<String>& ATextes) { return JoindreChainesNonVides(ATextes, u", "); }

template <class T>
T& PlacerControle(T& AControle, TWinControl& AParent, int AGauche, int AHaut, int ALargeur, int AHauteur) {
  AControle.SetParent(&AParent);
  AControle.SetBounds(AGauche, AHaut, ALargeur, AHauteur);
  return AControle;
}

}  // namespace

// --- Stored credentials

bool TContenuSelecProxiesAvecAuth::Remplir(TListeSelec&, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
                                           int32_t& ANombreLignes, bool) {
  // Row numbers index this copy, taken at each refill; the other methods read it and not the
  // configuration, so what they name is what the list shows.
  FProxies = FConfig->GetTabProxiesAvecInfoAuth();
  ASelectionnees.clear();
  ADecochees.clear();
  ANombreLignes = static_cast<int32_t>(FProxies.size());
  return ResultatRemplir(TypeRemplissage::Rempli);
}

String TContenuSelecProxiesAvecAuth::GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) {
  if (AColonne != 0 || ALigne < 0 || ALigne >= static_cast<int32_t>(FProxies.size())) return {};
  return FProxies[static_cast<size_t>(ALigne)];
}

String TContenuSelecProxiesAvecAuth::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne == 0 ? LoadResString(RS_TitreColonneProxiesAvecAuth) : String();
}

bool TContenuSelecProxiesAvecAuth::PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String& AMessage) {
  AMessage.clear();
  // The message names the proxy only for a selection of one; for several rows it stays empty. An
  // empty selection cannot be deleted.
  if (ALignes.size() == 1 && ALignes.front() >= 0 && ALignes.front() < static_cast<int32_t>(FProxies.size()))
    AMessage = FProxies[static_cast<size_t>(ALignes.front())];
  return !ALignes.empty();
}

void TContenuSelecProxiesAvecAuth::Supprimer(TListeSelec&, const TypeLignesSelec& ALignes) {
  // Rows are turned into names before the call, because the deletion may refill FProxies through a
  // change notice and shift its rows.
  std::vector<String> proxies;
  for (const int32_t ligne : ALignes)
    if (ligne >= 0 && ligne < static_cast<int32_t>(FProxies.size()))
      proxies.push_back(FProxies[static_cast<size_t>(ligne)]);
  FConfig->SupprimerInfoAuthDeProxies(proxies);
}

// --- The window's subscription: a change made on another thread is redrawn on the GUI thread, and
// not at all once the window is gone.

class TFicheConfigClientsHttp::TAbonne : public TObjetInterfacable, public IAbonneChangementConfigClientsHttp {
  ORV_CLASSE(TAbonne, TObjetInterfacable, IAbonneChangementConfigClientsHttp)
public:
  TAbonne(TFicheConfigClientsHttp& AFiche, std::shared_ptr<bool> AVivante)
      : TObjetInterfacable(true), FFiche(&AFiche), FVivante(std::move(AVivante)) {}

  // A notice on the GUI thread redraws at once, and so does one received when there is no main
  // loop; any other is posted to that loop. On both paths the flag is read just before the redraw.
  void SurChangementConfig() override {
    TBoucleMessages* boucle = BouclePrincipale();
    if (GetCurrentThreadId() == MainThreadID() || boucle == nullptr) {
      if (*FVivante) FFiche->AfficherConfig();
      return;
    }
    // The window pointer and the flag are copied into the task, not this, so it can still run
    // after the subscriber itself is released.
    boucle->Poster([fiche = FFiche, vivante = FVivante] {
      if (*vivante) fiche->AfficherConfig();
    });
  }

private:
  TFicheConfigClientsHttp* FFiche;  // borrowed while FVivante holds
  std::shared_ptr<bool> FVivante;
};

// --- The window

TFicheConfigClientsHttp::TFicheConfigClientsHttp(TComponent* AOwner, Ref<ISessionsClientsHttp> AConfigHttp,
                                                 Ref<IAttente> AAttente, bool AChercherMeilleureConfig,
                                                 std::optional<bool> AAdministrateur)
    : TKBSkinForm(AOwner, 1),
      FModificateurs([] { return ModificateursEnfonces(); }),
      FConfigHttp(std::move(AConfigHttp)),
      FAttente(std::move(AAttente)),
      FChercherMeilleureConfig(AChercherMeilleureConfig) {
  SetCaption(LoadResString(RS_TitreConfigClientsHttp));
  SetPosition(poMainFormCenter);
  SetBorderWidth(1);
  SetKeyPreview(true);
  SetBorderIcons({biSystemMenu, biMinimize});
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  DefinirTailleClient(*this, kLargeurClient, kHauteurClient);
  // The controls must exist before AfficherConfig, which uses them without testing for null.
  CreerControles();
  // The elevation mark depends on the caller's answer when one is given, else on the user's actual
  // rights; an administrator gets no mark.
  btnCopierConfigKerbelVersConfigSysteme->SetElevationRequired(
      !AAdministrateur.value_or(UtilisateurEstAdministrateur()));
  FConfigHttp->VerifierChangementConfig(true);
  AfficherConfig();
  // Subscribing comes last, so a notice cannot reach a window whose controls are not yet built.
  FAbonne = Ref<IAbonneChangementConfigClientsHttp>(Creer<TAbonne>(*this, FVivante).get());
  FConfigHttp->AjouterAbonne(FAbonne);
}

TFicheConfigClientsHttp::~TFicheConfigClientsHttp() {
  *FVivante = false;
  // The flag is already false here, so a redraw still waiting in the loop does nothing; removing
  // the subscriber then stops further notices.
  if (FConfigHttp && FAbonne) FConfigHttp->EnleverAbonne(FAbonne);
  // FContenuAuth owns the content and the list only points to it; detaching ends that link before
  // the content is destroyed.
  if (lstProxiesAvecInfoAuth != nullptr) lstProxiesAvecInfoAuth->DetacherContenu();
}

// Lays the window out from top to bottom: y is the top of the current row and each block advances
// it. The check box at the end runs from 554 to 573, above the buttons placed at 592 from the
// bottom edge, so one more row of 23 would overlap them.
void TFicheConfigClientsHttp::CreerControles() {
  const auto titre = [this](StringView ACaption, int AHaut) -> TKBPanelTitre& {
    auto& p = PlacerControle(Creer<TKBPanelTitre>(*this), *this, 0, AHaut, kLargeurClient, 22);
    p.SetCaption(LoadResString(ACaption));
    return p;
  };
  const auto radio = [this](StringView ACaption, int AHaut, TypeGenreConfigProxyClientsHttp AGenre) {
    auto& r = PlacerControle(Creer<TKBRadioButton>(*this), *this, 16, AHaut, kLargeurClient - 32, 19);
    r.SetCaption(LoadResString(ACaption));
    // The click only writes the kind; the enabled buttons and the colours follow when a change
    // notice runs AfficherConfig.
    r.OnClick = [this, AGenre](TComponent&) { FConfigHttp->SetGenreConfigProxy(AGenre); };
    return &r;
  };
  const auto libelle = [this](String ACaption, int AHaut) {
    auto& l = CreerLibelleDialogue(*this, *this, ACaption, 32, AHaut + 3);
    return &l;
  };
  const auto champ = [this](int AHaut, int ALargeur, StringView AAide) {
    auto& e = PlacerControle(Creer<TKBEdit>(*this), *this, 230, AHaut, ALargeur, 21);
    // Values are not typed here: the fields only display, and changes go through the buttons or a
    // double-click.
    e.SetReadOnly(true);
    e.SetTexteAide(LoadResString(AAide));
    e.SetStyleElements({seClient, seBorder});
    return &e;
  };
  const auto bouton = [this](int AGauche, int AHaut, std::function<void()> AAction) {
    auto& b = CreerBoutonDialogue(*this, *this, u"...", mrNone, alNone, TRect{}, AGauche, AHaut);
    b.SetBounds(AGauche, AHaut, 28, 22);
    b.OnClick = [AAction = std::move(AAction)](TComponent&) { AAction(); };
    return &b;
  };
  const String libelleExceptions = Format(LoadResString(RS_LibelleHttp_S), {LoadResString(RS_Exceptions)});
  constexpr int largeurChamp = 400;
  int y = 0;
  ptChoixProxy = &titre(RS_ChoixProxy, y);
  y += 30;
  rbConfigSysteme = radio(RS_ConfigSysteme, y, gcpConfigSysteme);
  y += 24;
  lbProxyHttpSysteme = libelle(LoadResString(RS_ProxyHttp), y);
  edProxyHttpSysteme = champ(y, largeurChamp, RS_PasDeProxy);
  y += kHauteurLigne;
  lbProxyHttpsSysteme = libelle(LoadResString(RS_ProxyHttps), y);
  edProxyHttpsSysteme = champ(y, largeurChamp, RS_PasDeProxy);
  y += kHauteurLigne;
  lbTabExceptionsProxiesSysteme = libelle(libelleExceptions, y);
  edTabExceptionsProxiesSysteme = champ(y, largeurChamp, RS_AucuneException);
  // These three keep the inactive colour for good, as AfficherConfig recolours only the fields of
  // the other choices.
  for (TKBEdit* e : {edProxyHttpSysteme, edProxyHttpsSysteme, edTabExceptionsProxiesSysteme})
    e->SetColor(kCouleurInactive);
  y += kHauteurLigne + 16;
  rbConfigKerbel = radio(RS_ConfigKerbel, y, gcpConfigKerbel);
  y += 24;
  // With fields from 230 to 630, the buttons start at 634 and end at 662, inside the width of 685.
  const int gaucheBouton = 230 + largeurChamp + 4;
  lbProxyHttpKerbel = libelle(LoadResString(RS_ProxyHttp), y);
  edProxyHttpKerbel = champ(y, largeurChamp, RS_PasDeProxy);
  btnProxyHttpKerbel = bouton(gaucheBouton, y, [this] { btnProxyHttpKerbelClick(); });
  y += kHauteurLigne;
  lbProxyHttpsKerbel = libelle(LoadResString(RS_ProxyHttps), y);
  edProxyHttpsKerbel = champ(y, largeurChamp, RS_PasDeProxy);
  btnProxyHttpsKerbel = bouton(gaucheBouton, y, [this] { btnProxyHttpsKerbelClick(); });
  y += kHauteurLigne;
  lbTabExceptionsProxiesKerbel = libelle(libelleExceptions, y);
  edTabExceptionsProxiesKerbel = champ(y, largeurChamp, RS_AucuneException);
  btnTabExceptionsProxiesKerbel = bouton(gaucheBouton, y, [this] { btnTabExceptionsProxiesKerbelClick(); });
  y += kHauteurLigne;
  btnCopierConfigKerbelVersConfigSysteme =
      &CreerBoutonDialogue(*this, *this, LoadResString(RS_CopierVersSysteme), mrNone, alNone, TRect{}, 230, y);
  btnCopierConfigKerbelVersConfigSysteme->SetBounds(230, y, largeurChamp, 22);
  btnCopierConfigKerbelVersConfigSysteme->OnClick = [this](TComponent&) {
    btnCopierConfigKerbelVersConfigSystemeClick();
  };
  // A double-click runs the same method as the button, and it works even while the button is
  // disabled, which is why those methods test the radio button.
  edProxyHttpKerbel->OnDblClick = [this](TComponent&) { btnProxyHttpKerbelClick(); };
  edProxyHttpsKerbel->OnDblClick = [this](TComponent&) { btnProxyHttpsKerbelClick(); };
  edTabExceptionsProxiesKerbel->OnDblClick = [this](TComponent&) { btnTabExceptionsProxiesKerbelClick(); };
  y += kHauteurLigne + 16;
  rbUrlConfigProxies = radio(RS_UrlConfigProxies, y, gcpUrlConfig);
  y += 24;
  edUrlConfigProxies = champ(y, largeurChamp, RS_UrlADefinir);
  // This field has no label, so it starts at 32; its width of 634 - 4 - 32 = 598 keeps its right
  // edge at 630, like the fields above.
  edUrlConfigProxies->SetLeft(32);
  edUrlConfigProxies->SetWidth(gaucheBouton - 4 - 32);
  btnUrlConfigProxies = bouton(gaucheBouton, y, [this] { btnUrlConfigProxiesClick(); });
  edUrlConfigProxies->OnDblClick = [this](TComponent&) { btnUrlConfigProxiesClick(); };
  y += kHauteurLigne + 16;
  rbWpad = radio(RS_Wpad, y, gcpWpad);
  y += 24 + 16;
  ptAuthentification = &titre(RS_ProxiesAvecAuthentifiants, y);
  y += 26;
  // The content must exist before SetContenu, which receives a bare pointer to it; the window
  // keeps the ownership.
  FContenuAuth = std::make_unique<TContenuSelecProxiesAvecAuth>(Ref<IConfigClientsHttp>(FConfigHttp));
  lstProxiesAvecInfoAuth = new TListeSelec(this);
  PlacerControle(*lstProxiesAvecInfoAuth, *this, 0, y, kLargeurClient - 200, kHauteurListeAuth);
  lstProxiesAvecInfoAuth->SetNombreLignesFixes(1);
  lstProxiesAvecInfoAuth->SetColonnes({0}, {kLargeurClient - 200 - 40}, {}, {});
  lstProxiesAvecInfoAuth->FLibelleZoneLibreListe = [] { return LoadResString(RS_AucunAuthentifiant); };
  lstProxiesAvecInfoAuth->SetContenu(FContenuAuth.get(),
                                     {cSelecAvecMultiSelection, cSelecSupprPoubelle, cSelecSansBoutonRecherche});
  lstProxiesAvecInfoAuth->ListeChoix().SetAvecBouton(bExport, false);
  lstProxiesAvecInfoAuth->SetHauteurMin(kHauteurListeAuth);
  lstProxiesAvecInfoAuth->SetBounds(0, y, kLargeurClient - 200, kHauteurListeAuth);
  y += kHauteurListeAuth + 8;
  ptAnciennesVersionsTLS = &titre(RS_SecuriteRequetesHttps, y);
  y += 28;
  cbAnciennesVersionsTLS = &PlacerControle(Creer<TKBCheckBox>(*this), *this, 16, y, kLargeurClient - 32, 19);
  cbAnciennesVersionsTLS->SetCaption(LoadResString(RS_AnciennesVersionsTLS));
  cbAnciennesVersionsTLS->OnClick = [this](TComponent&) { cbAnciennesVersionsTLSClick(); };

  const int hautBoutons = kHauteurClient - 28;
  btnFermer = &CreerBoutonDialogue(*this, *this, LoadResString(RS_Fermer), mrNone, alNone, TRect{}, kLargeurClient - 86,
                                   hautBoutons);
  btnFermer->OnClick = [this](TComponent&) { Close(); };
  // Escape acts as this button, which closes through Close and so through the window's normal
  // close handling.
  btnFermer->SetCancel(true);
  btnTester = &CreerBoutonDialogue(*this, *this, LoadResString(RS_TesterConfiguration), mrNone, alNone, TRect{},
                                   kLargeurClient - 86 - 6 - 137, hautBoutons);
  btnTester->SetWidth(137);
  btnTester->OnClick = [this](TComponent&) { btnTesterClick(); };
}

void TFicheConfigClientsHttp::AfficherConfig() {
  IConfigClientsHttp& config = *FConfigHttp;
  const TypeGenreConfigProxyClientsHttp genre = config.GetGenreConfigProxy();
  // Checked without its event: OnClick would write the kind back to the configuration while it is
  // being displayed.
  rbConfigSysteme->SetCheckedSansEvenement(genre == gcpConfigSysteme);
  edProxyHttpSysteme->SetText(config.GetProxyHttpSysteme());
  edProxyHttpsSysteme->SetText(config.GetProxyHttpsSysteme());
  edTabExceptionsProxiesSysteme->SetText(Joindre(config.GetTabExceptionsProxiesSysteme()));

  const bool kerbel = genre == gcpConfigKerbel;
  rbConfigKerbel->SetCheckedSansEvenement(kerbel);
  edProxyHttpKerbel->SetText(config.GetProxyHttpKerbel());
  edProxyHttpsKerbel->SetText(config.GetProxyHttpsKerbel());
  edTabExceptionsProxiesKerbel->SetText(Joindre(config.GetTabExceptionsProxiesKerbel()));
  // The choices of another kind keep their values on show; only their buttons are disabled and
  // their fields take the inactive colour.
  for (TKBButton* b : {btnProxyHttpKerbel, btnProxyHttpsKerbel, btnTabExceptionsProxiesKerbel}) b->SetEnabled(kerbel);
  for (TKBEdit* e : {edProxyHttpKerbel, edProxyHttpsKerbel, edTabExceptionsProxiesKerbel})
    e->SetColor(kerbel ? clWindow : kCouleurInactive);

  const bool url = genre == gcpUrlConfig;
  rbUrlConfigProxies->SetCheckedSansEvenement(url);
  edUrlConfigProxies->SetText(config.GetUrlConfigProxies());
  btnUrlConfigProxies->SetEnabled(url);
  edUrlConfigProxies->SetColor(url ? clWindow : kCouleurInactive);

  rbWpad->SetCheckedSansEvenement(genre == gcpWpad);

  // When the system decides the TLS versions, the box is disabled and shown unchecked; the stored
  // choice is not changed, and shows again once the system no longer decides.
  const bool tlsLibre = !config.GetUtiliserVersionsTLSDuSysteme();
  cbAnciennesVersionsTLS->SetEnabled(tlsLibre);
  cbAnciennesVersionsTLS->SetCheckedSansEvenement(tlsLibre && config.GetAnciennesVersionsTLS());

  // The refresh comes before Proxies is read, because that copy is renewed by Remplir. With no
  // name left, the bin button goes and the empty-list text appears.
  lstProxiesAvecInfoAuth->Actualiser(false);
  const bool aucun = FContenuAuth->Proxies().empty();
  lstProxiesAvecInfoAuth->ListeChoix().SetAvecBouton(bPoubelle, !aucun);
  lstProxiesAvecInfoAuth->ListeChoix().AfficherZoneLibre(aucun, LoadResString(RS_AucunAuthentifiant));
}

void TFicheConfigClientsHttp::Afficher(TComponent* AOwner, const Ref<ISessionsClientsHttp>& AConfigHttp,
                                       const Ref<IAttente>& AAttente, bool AChercherMeilleureConfig) {
  TComponent* proprietaire = AOwner != nullptr ? AOwner : &ComposantApplication();
  auto& fiche = Creer<TFicheConfigClientsHttp>(*proprietaire, AConfigHttp, AAttente, AChercherMeilleureConfig);
  // The window is freed whether ShowModal returns or throws; an exception goes on to the caller
  // after that.
  try {
    fiche.ShowModal();
  } catch (...) {
    Liberer(&fiche);
    throw;
  }
  Liberer(&fiche);
}

void TFicheConfigClientsHttp::DoShow() {
  TKBSkinForm::DoShow();
  if (!FChercherMeilleureConfig) return;
  // Cleared at once, so showing the window again does not start a second search.
  FChercherMeilleureConfig = false;
  TBoucleMessages* boucle = BouclePrincipale();
  if (boucle == nullptr) return;
  // Posted rather than called, so that the window finishes showing first. By the time it runs the
  // window may be gone or closing, hence both tests; false keeps quiet when nothing is found.
  boucle->Poster([this, vivante = FVivante] {
    if (*vivante && ModalResult() == mrNone) ChercherMeilleureConfig(false);
  });
}

void TFicheConfigClientsHttp::btnProxyHttpKerbelClick() {
  if (rbConfigKerbel->Checked()) ChoisirProxyConnu(Ref<IConfigClientsHttp>(FConfigHttp), FAttente, false);
}

void TFicheConfigClientsHttp::btnProxyHttpsKerbelClick() {
  if (rbConfigKerbel->Checked()) ChoisirProxyConnu(Ref<IConfigClientsHttp>(FConfigHttp), FAttente, true);
}

void TFicheConfigClientsHttp::btnTabExceptionsProxiesKerbelClick() {
  if (rbConfigKerbel->Checked()) ChoisirExceptionsProxies(Ref<IConfigClientsHttp>(FConfigHttp));
}

void TFicheConfigClientsHttp::btnUrlConfigProxiesClick() {
  if (rbUrlConfigProxies->Checked()) ChoisirUrlConfigProxies(Ref<IConfigClientsHttp>(FConfigHttp), FAttente);
}

void TFicheConfigClientsHttp::btnCopierConfigKerbelVersConfigSystemeClick() {
  // The system's settings belong to the machine: written by the configuration role, elevated.
  TypeParamConfigAdminWindows param;
  param.ChangerConfigHttpSysteme = true;
  LancerConfigAdminWindows(this, param, FConfigHttp);
}

void TFicheConfigClientsHttp::cbAnciennesVersionsTLSClick() {
  FConfigHttp->SetAnciennesVersionsTLS(cbAnciennesVersionsTLS->Checked());
}

void TFicheConfigClientsHttp::btnTesterClick() {
  // Shift and Ctrl held, and nothing else, skip the test and go straight to the search: with Alt
  // as well the sets differ and the test runs.
  const bool directementRecherche = FModificateurs && FModificateurs() == TShiftState{ssShift, ssCtrl};
  if (!directementRecherche) {
    TypeTabResultatsTestsConfigClientsHttp resultats;
    {
      // The inner block drops the progress reference as soon as the test ends, before the results
      // window opens.
      const Ref<IProgression> progression = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"");
      resultats = FConfigHttp->TesterConfig(FAttente);
    }
    const bool echec = ContientEchecAcces(resultats);
    // The offer of a better configuration is added only when a test failed. The search then needs
    // both a failure and a yes: with no failure the method ends whatever the window answered.
    const bool chercher = TContenuSelecResultat::AfficherResultats(
        Ref<IConfigClientsHttp>(FConfigHttp), LoadResString(RS_TestConfigurationCourante), resultats,
        kResultatsAvecColonneProxy | (echec ? kResultatsAvecMeilleureConfig : 0));
    if (!echec || !chercher) return;
  }
  ChercherMeilleureConfig(true);
}

void TFicheConfigClientsHttp::ChercherMeilleureConfig(bool AAvecMessage) {
  TypeTabPropositionsModifConfigClientsHttp propositions;
  {
    const Ref<IProgression> progression = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"");
    propositions = FConfigHttp->RechercherAutresConfigs(FAttente);
  }
  // An empty result is reported only to a user who asked for the search; the automatic one ends
  // silently.
  if (!propositions.empty())
    TContenuSelecProposition::AfficherPropositions(Ref<IConfigClientsHttp>(FConfigHttp), propositions);
  else if (AAvecMessage)
    AfficherErreur(LoadResString(RS_AucuneSuggestion));
}

}  // namespace orv
