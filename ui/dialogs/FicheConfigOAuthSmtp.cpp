/*
 * Builds a modal form that edits a private copy of an SMTP account's OAuth settings, and runs the
 * token requests and a test send from it. The constructor reads the machine settings, fills one
 * predefined configuration per scenario, then creates the controls. After that FScenario and
 * FAvecAppPredefinie hold the user's choice, MajVisibilite shows the matching rows, and the edits
 * keep the texts until LireConfig writes them into Config(). Each action that uses the
 * configuration must therefore call LireConfig first. Tokens go straight into Config(), and
 * GetConfigOAuth hands out the result.
 */
#include "ui/dialogs/FicheConfigOAuthSmtp.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/Chaines_EnumerationsPartagees.h"
#include "foundation/results/Resultat.h"
#include "foundation/time/HeureSysteme.h"
#include "mail/ConvertisseurEMail.h"
#include "mail/EnvoiCourriersHtml.h"
#include "mail/GestionnaireMethodeEnvoiEMail.h"
#include "mail/settings/RecuperateurJetonsOAuth2ClientGraphique.h"
#include "mail/smtp/MethodeSmtp.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Ressources.h"
#include "system/windows/OutilsSysteme.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/controls/ServiceLiensAssistance.h"
#include "ui/dialogs/Chaines_AutorisationOAuth.h"
#include "ui/dialogs/FicheLancementAuthNavigateur.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// Narrower than 810 so that the whole form shows on an 800-pixel screen.
constexpr int kLargeurConfigOAuth = 780;
// Used as the form's border and subtracted twice from the width wherever a row is laid out: 780 -
// 2 * 8 leaves 764 usable pixels.
constexpr int kMargeConfigOAuth = 8;
constexpr int kHauteurScenario = 74;
// The two application groups take each other's place: one height for both.
constexpr int kHauteurAppPerso = 84;
constexpr int kHauteurAppKerbel = kHauteurAppPerso;
// Holds the 22-pixel edit that LigneOAuth places at top 4, which leaves 6 pixels below it.
constexpr int kHauteurLignePointTerm = 32;
constexpr int kHauteurPkce = 28;
constexpr int kHauteurInfos = 30;
constexpr int kHauteurBoutonsOAuth = 40;

// On Microsoft's identity platform the "common" tenant signs in both personal and work or school
// accounts.
constexpr StringView kCodeGrantAutorisation = u"/common/oauth2/v2.0/authorize";
constexpr StringView kCodeGrantJeton = u"/common/oauth2/v2.0/token";
constexpr StringView kDeviceGrantPeripherique = u"/common/oauth2/v2.0/devicecode";
// The "organizations" tenant accepts work or school accounts but no personal ones. There is no
// device path beside these two, so the ministry's application is offered for the code grant alone.
constexpr StringView kMinistereAutorisation = u"/organizations/oauth2/v2.0/authorize";
constexpr StringView kMinistereJeton = u"/organizations/oauth2/v2.0/token";

// A read that throws gives an empty text, so one bad setting can't stop the form from opening;
// callers need only test for empty. The trim also turns a value made of blanks into an absent one.
String ReglageOAuth(StringView ANom) {
  try {
    return String(Trim(ReglageSysteme(ANom, u"")));
  } catch (const std::exception&) {
    return {};
  }
}

// The setting must hold the hexadecimal storage form. A text that CreateHexa rejects falls through
// to the same result as an absent setting, and the application then counts as not existing.
TypeLoginOffusque IdentifiantReglage(StringView ANom) {
  const String texte = ReglageOAuth(ANom);
  try {
    if (!texte.empty()) return TypeLoginOffusque::CreateHexa(texte);
  } catch (const std::exception&) {
  }
  return TypeLoginOffusque::Create(u"");
}

// Checks the stored size first, so that an empty value gives an empty text without being decoded.
// The password overload below follows the same rule.
String EnClair(const TypeLoginOffusque& ALogin) {
  return ALogin.ValeurOffusquee.Taille() ? ALogin.ValeurEnClair() : String();
}

String EnClair(const TypeMotDePasseOffusque& AMotDePasse) {
  return AMotDePasse.ValeurOffusquee.Taille() ? AMotDePasse.ValeurEnClair() : String();
}

// An empty predefined identifier matches nothing. Without that test, a configuration with no
// client and a setting that is absent would compare equal, and the constructor would clear the
// secret typed beside it.
bool MemeIdentifiant(const TypeLoginOffusque& AIdClient, const TypeLoginOffusque& APredefini) {
  const String predefini = EnClair(APredefini);
  return !predefini.empty() && EnClair(AIdClient) == predefini;
}

// The "@" is part of the compared suffix, so the domain b.fr accepts a login ending in @b.fr but
// neither @ab.fr nor @x.b.fr. The size test must stay before the substr: the subtraction is
// unsigned and would wrap on a login shorter than the suffix.
bool TermineParDomaine(StringView ALogin, StringView ADomaine) {
  const String suffixe = u"@" + String(ADomaine);
  return !ADomaine.empty() && ALogin.size() >= suffixe.size() &&
         EgalSansCasse(ALogin.substr(ALogin.size() - suffixe.size()), suffixe);
}

// Groups are top-aligned, so their place comes from the stacking order that MajVisibilite
// reimposes, not from coordinates given here.
TKBGroupBox& GroupeOAuth(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, int AHauteur) {
  auto& groupe = Creer<TKBGroupBox>(AProprietaire);
  groupe.SetParent(&AParent);
  groupe.SetCaption(ACaption);
  groupe.SetAlign(alTop);
  groupe.SetHeight(AHauteur);
  return groupe;
}

TKBLabel& LibelleOAuth(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, int AGauche, int AHaut) {
  auto& libelle = Creer<TKBLabel>(AProprietaire);
  libelle.SetParent(&AParent);
  libelle.SetCaption(ACaption);
  libelle.SetLeft(AGauche);
  libelle.SetTop(AHaut);
  return libelle;
}

// The edit class is a parameter so that plain and password fields share one height and one way of
// being placed.
template <class E>
E& ChampOAuth(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut, int ALargeur) {
  auto& champ = Creer<E>(AProprietaire);
  champ.SetParent(&AParent);
  champ.SetBounds(AGauche, AHaut, ALargeur, 22);
  return champ;
}

TKBButton& BoutonOAuth(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, int AGauche, int AHaut,
                       int ALargeur) {
  auto& bouton = Creer<TKBButton>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetCaption(ACaption);
  bouton.SetBounds(AGauche, AHaut, ALargeur, 25);
  return bouton;
}

// A row of one label and one edit of the whole width.
TKBSkinPanel& LigneOAuth(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, TKBLabel*& ALibelle,
                         TKBEdit*& AChamp) {
  // Label and edit sit on their own panel, so hiding the panel removes the whole row and lets the
  // rows below move up.
  TKBSkinPanel& ligne = CreerPanneauMiseEnPage(AProprietaire, AParent, alTop);
  ligne.SetHeight(kHauteurLignePointTerm);
  ALibelle = &LibelleOAuth(AProprietaire, ligne, ACaption, 4, 8);
  // Comes to 780 - 16 - 248 = 516 pixels. Starting at 240, the edit ends at 756, 8 pixels short of
  // the usable width.
  AChamp = &ChampOAuth<TKBEdit>(AProprietaire, ligne, 240, 4, kLargeurConfigOAuth - 2 * kMargeConfigOAuth - 248);
  AChamp->SetMaxLength(1024);
  return ligne;
}

}  // namespace

// offline_access is the standard scope that asks for a refresh token along with the access token;
// without it btnActualiserJetonsClick would have nothing to renew from.
String TypeApplicationsOAuthPredefinies::Etendue() const {
  return u"https://" + HoteServiceOutlook + u"/SMTP.Send offline_access";
}

TypeConfigOAuthSmtp TypeApplicationsOAuthPredefinies::Config(TypeScenarioOAuth AScenario,
                                                             StringView ACheminAutorisation, StringView ACheminJeton,
                                                             StringView ACheminPeripherique,
                                                             const TypeLoginOffusque& AIdClient,
                                                             const TypeMotDePasseOffusque& ASecretClient) const {
  // An empty path has to give an empty endpoint, not the bare host, because each scenario leaves
  // out the endpoint it doesn't use.
  const auto adresse = [this](StringView AChemin) {
    return AChemin.empty() ? String() : u"https://" + HotePlateformeIdentite + String(AChemin);
  };
  TypeConfigOAuthSmtp config;
  config.Scenario = AScenario;
  // Identifier and secret are rebuilt from their clear text, so the configuration gets values of
  // its own. The comparison mode is then reset exactly as LireConfig does for a typed identifier,
  // which keeps both origins alike.
  config.IdClient = TypeLoginOffusque::Create(EnClair(AIdClient));
  config.IdClient.ModeComparaison = {};
  config.SecretClient = TypeMotDePasseOffusque::Create(EnClair(ASecretClient));
  config.PointTermAutorisation = adresse(ACheminAutorisation);
  config.PointTermJeton = adresse(ACheminJeton);
  config.PointTermPeripherique = adresse(ACheminPeripherique);
  config.Etendue = Etendue();
  return config;
}

TypeApplicationsOAuthPredefinies LireApplicationsOAuthPredefinies() {
  TypeApplicationsOAuthPredefinies applications;
  applications.HoteSmtp = ReglageOAuth(kValeurHoteSmtpMicrosoft365);
  applications.HotePlateformeIdentite = ReglageOAuth(kValeurHotePlateformeIdentite);
  applications.HoteServiceOutlook = ReglageOAuth(kValeurHoteServiceOutlook);
  const String domaines = ReglageOAuth(kValeurDomainesMinistere);
  size_t debut = 0;
  // Walks the list with debut as the start of the next item. For "a.fr; b.fr;" it takes "a.fr",
  // then " b.fr" trimmed, then an empty item at position 11 that is skipped; debut becomes 12,
  // past the size, and the loop ends. An empty setting makes one pass and adds nothing.
  while (debut <= domaines.size()) {
    size_t fin = domaines.find(u';', debut);
    if (fin == String::npos) fin = domaines.size();
    const StringView domaine = Trim(StringView(domaines).substr(debut, fin - debut));
    if (!domaine.empty()) applications.DomainesMinistere.emplace_back(domaine);
    debut = fin + 1;
  }
  applications.IdClientKerbel = IdentifiantReglage(kValeurIdClientKerbel);
  applications.IdClientMinistere = IdentifiantReglage(kValeurIdClientMinistere);
  const String secret = ReglageOAuth(kValeurSecretClientMinistere);
  // Set before the decoding is tried, so that a secret which can't be decoded leaves this value in
  // place.
  applications.SecretClientMinistere = TypeMotDePasseOffusque::Create(u"");
  try {
    if (!secret.empty()) applications.SecretClientMinistere = TypeMotDePasseOffusque::CreateHexa(secret);
  } catch (const std::exception&) {
  }
  return applications;
}

// Called when the link is created, to decide whether it shows, and again at each click; both
// callers take an empty address as "no help available".
String AdresseAideEnLigneOAuth(const Ref<IInformationApplication>& AInformationApplication) {
  const Ref<IServiceLiensAssistance> service =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IServiceLiensAssistance>(true);
  if (!service) return {};
  return service->AdresseAideEnLigne(AInformationApplication, u"configuration_oauth",
                                     LoadResString(RS_SP_CodeLangueIso639_1), u"TFicheConfigOAuthSmtp");
}

// The order matters: copy the parameters, choose the predefined application, drop an identifier
// that isn't to be shown, complete the defaults, and create the controls last, since they read all
// of these.
TFicheConfigOAuthSmtp::TFicheConfigOAuthSmtp(TComponent* AOwner,
                                             const Ref<IInformationApplication>& AInformationApplication,
                                             TSessionClientsHttp& ASessionHttp, const Ref<IAttente>& AAttente,
                                             const TypeParametresSmtp& AParametres, StringView AUrlPasserelle,
                                             bool AAvecChoixScenario, TCustomTraceur* ATraceur)
    : TKBSkinForm(AOwner, 1),
      FInformationApplication(AInformationApplication),
      FSessionHttp(&ASessionHttp),
      FAttente(AAttente),
      FParametres(AParametres),
      FAvecChoixScenario(AAvecChoixScenario),
      FUrlPasserelle(AUrlPasserelle),
      FTraceur(ATraceur) {
  // Replaces the member-wise copy by a duplicate, so that what the form writes, tokens included,
  // stays out of the caller's configuration until the caller asks for it.
  FParametres.ConfigSmtp = AParametres.ConfigSmtp.Dupliquer();
  // Read once from the SMTP account. It decides the ministry test below and the test button's
  // visibility, and goes along with the token requests as the login hint.
  FLoginHint = EnClair(FParametres.ConfigSmtp.Identifiant);
  TypeConfigOAuthSmtp& config = Config();

  const TypeApplicationsOAuthPredefinies applications = LireApplicationsOAuthPredefinies();
  if (!applications.HoteSmtp.empty() && EgalSansCasse(Trim(FParametres.ConfigSmtp.NomServeur), applications.HoteSmtp)) {
    bool ministere = false;
    for (const String& domaine : applications.DomainesMinistere) ministere |= TermineParDomaine(FLoginHint, domaine);
    // Ctrl and Shift held together while the form is being built swap the two applications. The
    // keys are read here once, so pressing them later changes nothing.
    const TShiftState touches = ModificateursEnfonces();
    const bool inversion = touches.Contient(ssCtrl) && touches.Contient(ssShift);
    const TypeMotDePasseOffusque sansSecret = TypeMotDePasseOffusque::Create(u"");
    const TypeLoginOffusque* autre = nullptr;
    // Equality picks the Kerbel application when the login is outside the ministry and no keys are
    // held (false, false), or inside it with the keys held (true, true). Exactly one of the two
    // leads to the ministry's application.
    if (ministere == inversion) {
      // Existence depends on the client identifier alone; with no identifier the slot is still
      // filled but is not offered.
      const bool existe = !EnClair(applications.IdClientKerbel).empty();
      FPredefinies[soaCodeGrant] = {existe, applications.Config(soaCodeGrant, kCodeGrantAutorisation, kCodeGrantJeton,
                                                                u"", applications.IdClientKerbel, sansSecret)};
      FPredefinies[soaDeviceGrant] = {
          existe, applications.Config(soaDeviceGrant, u"", kCodeGrantJeton, kDeviceGrantPeripherique,
                                      applications.IdClientKerbel, sansSecret)};
      FTexteAppPredefinie = LoadResString(RS_AppKerbel);
      autre = &applications.IdClientMinistere;
    } else {
      // Only the code grant slot is filled. The device slot keeps Existe at false, which makes
      // ChoisirScenario fall back to the user's own application.
      FPredefinies[soaCodeGrant] = {
          !EnClair(applications.IdClientMinistere).empty(),
          applications.Config(soaCodeGrant, kMinistereAutorisation, kMinistereJeton, u"",
                              applications.IdClientMinistere, applications.SecretClientMinistere)};
      FTexteAppPredefinie = LoadResString(RS_AppMinistere);
      autre = &applications.IdClientKerbel;
    }
    // The saved account may still carry the identifier of the application not selected here. It
    // would not match the predefined one, so AfficherConfig would write it in clear in the client
    // field; it is removed together with its secret.
    if (MemeIdentifiant(config.IdClient, *autre)) {
      config.IdClient = TypeLoginOffusque::Create(u"");
      config.SecretClient = TypeMotDePasseOffusque::Create(u"");
    }
  } else if (MemeIdentifiant(config.IdClient, applications.IdClientKerbel) ||
             MemeIdentifiant(config.IdClient, applications.IdClientMinistere)) {
    // For another SMTP host neither application is offered, so both identifiers are checked and
    // removed for the same reason.
    config.IdClient = TypeLoginOffusque::Create(u"");
    config.SecretClient = TypeMotDePasseOffusque::Create(u"");
  }
  // Done for both slots, even those that don't exist: the code grant slot serves as the starting
  // configuration below, and must have a scenario and defaults on any host.
  FPredefinies[soaCodeGrant].Config.Scenario = soaCodeGrant;
  FPredefinies[soaCodeGrant].Config.Pkce = true;
  FPredefinies[soaDeviceGrant].Config.Scenario = soaDeviceGrant;
  for (TAppPredefinie& predefinie : FPredefinies) predefinie.Config.CompleterValeursParDefaut();
  // Tested after the removals above, so that an account emptied by them also starts from the code
  // grant configuration. Duplicated because the slot must stay intact for later returns to the
  // predefined application.
  if (config.EstVide()) config = FPredefinies[soaCodeGrant].Config.Dupliquer();

  CreerControles();
}

void TFicheConfigOAuthSmtp::CreerControles() {
  SetCaption(LoadResString(RS_TitreConfigOAuth));
  SetPosition(poOwnerFormCenter);
  SetBorderIcons({biSystemMenu});
  SetBorderWidth(kMargeConfigOAuth);
  // Sum of every row, shown or not: 74 + 84 + 84 + 4 * 32 + 28 + 30 + 40 = 468. The rows that
  // can't be visible together are taken off further down. A new row must be added here too.
  int hauteur = kHauteurScenario + kHauteurAppPerso + kHauteurAppKerbel + 4 * kHauteurLignePointTerm + kHauteurPkce +
                kHauteurInfos + kHauteurBoutonsOAuth;

  // Bottom rows first: the last bottom-aligned control is the highest.
  pnBoutons = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  pnBoutons->SetHeight(kHauteurBoutonsOAuth);
  const int largeur = kLargeurConfigOAuth - 2 * kMargeConfigOAuth;
  btnDemanderJetons = &BoutonOAuth(*this, *pnBoutons, LoadResString(RS_DemanderJetonsOAuth), 0, 10, 170);
  btnDemanderJetons->OnClick = [this](TComponent&) { btnDemanderJetonsClick(); };
  btnActualiserJetons = &BoutonOAuth(*this, *pnBoutons, LoadResString(RS_ActualiserJetonsOAuth), 176, 10, 170);
  btnActualiserJetons->OnClick = [this](TComponent&) { btnActualiserJetonsClick(); };
  btnTestEMail = &BoutonOAuth(*this, *pnBoutons, LoadResString(RS_BoutonTesterSmtp), 352, 10, 160);
  btnTestEMail->OnClick = [this](TComponent&) { btnTestEMailClick(); };
  // The two closing buttons are placed from the right edge: with 764 usable pixels, this one
  // covers 588 to 672 and the next 678 to 762.
  btnAnnuler = &BoutonOAuth(*this, *pnBoutons, LoadResString(RS_BoutonAnnulerConfigOAuth), largeur - 176, 10, 84);
  btnAnnuler->SetCancel(true);
  btnAnnuler->SetModalResult(mrCancel);
  btnValider = &BoutonOAuth(*this, *pnBoutons, LoadResString(RS_BoutonValiderConfigOAuth), largeur - 86, 10, 84);
  // Sets nothing but the modal result. The fields are read when the opener calls GetConfigOAuth,
  // so that must happen before the form is freed.
  btnValider->SetModalResult(mrOk);
  pnInfos = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  pnInfos->SetHeight(kHauteurInfos);
  lbInfoJetons = &LibelleOAuth(*this, *pnInfos, u"", 4, 8);
  lbInfoJetons->OnClick = [this](TComponent&) { MajVisibilite(); };
  lbEnSavoirPlus = &LibelleOAuth(*this, *pnInfos, LoadResString(RS_EnSavoirPlusOAuth), largeur - 250, 8);
  lbEnSavoirPlus->SetLblStyle(lHyperText);
  lbEnSavoirPlus->OnClick = [this](TComponent&) { lbEnSavoirPlusClick(); };
  lbEnSavoirPlus->SetVisible(!AdresseAideEnLigneOAuth(FInformationApplication).empty());

  gbScenario = &GroupeOAuth(*this, *this, LoadResString(RS_ScenarioOAuth), kHauteurScenario);
  rbCodeGrant = &Creer<TKBRadioButton>(*this);
  rbCodeGrant->SetParent(gbScenario);
  rbCodeGrant->SetBounds(12, 22, 600, 19);
  rbCodeGrant->SetCaption(LoadResString(RS_ScenarioCodeGrant));
  rbCodeGrant->SetCheckedSansEvenement(true);
  rbCodeGrant->OnClick = [this](TComponent&) { ChoisirScenario(soaCodeGrant); };
  rbDeviceGrant = &Creer<TKBRadioButton>(*this);
  rbDeviceGrant->SetParent(gbScenario);
  rbDeviceGrant->SetBounds(12, 46, 600, 19);
  rbDeviceGrant->SetCaption(LoadResString(RS_ScenarioDeviceGrant));
  rbDeviceGrant->OnClick = [this](TComponent&) { ChoisirScenario(soaDeviceGrant); };

  gbAppPerso = &GroupeOAuth(*this, *this, LoadResString(RS_EnregistrementApplication), kHauteurAppPerso);
  lbIdClient = &LibelleOAuth(*this, *gbAppPerso, LoadResString(RS_LibelleIdClientOAuth), 12, 24);
  edIdClient = &ChampOAuth<TKBEdit>(*this, *gbAppPerso, 100, 20, 420);
  edIdClient->SetMaxLength(255);
  lbSecretClient = &LibelleOAuth(*this, *gbAppPerso, LoadResString(RS_LibelleSecretClientOAuth), 12, 54);
  edSecretClient = &ChampOAuth<TKBEditPassword>(*this, *gbAppPerso, 100, 50, 420);
  edSecretClient->SetCaractereMasque(u'*');
  edSecretClient->SetMaxLength(255);
  btnVersAppKerbel = &BoutonOAuth(*this, *gbAppPerso, LoadResString(RS_RevenirAppPredefinie), 530, 34, 220);
  btnVersAppKerbel->OnClick = [this](TComponent&) { btnVersAppKerbelClick(); };

  gbAppKerbel = &GroupeOAuth(*this, *this, LoadResString(RS_EnregistrementApplication), kHauteurAppKerbel);
  // The text is empty when the host has no predefined application, but this group is then hidden
  // as well.
  lbAppKerbel = &LibelleOAuth(*this, *gbAppKerbel, FTexteAppPredefinie, 12, 40);
  btnVersAppPerso = &BoutonOAuth(*this, *gbAppKerbel, LoadResString(RS_UtiliserVotreApplication), 530, 34, 220);
  btnVersAppPerso->OnClick = [this](TComponent&) { btnVersAppPersoClick(); };

  pnPointTermAutorisation = &LigneOAuth(*this, *this, LoadResString(RS_PointTermAutorisation), lbPointTermAutorisation,
                                        edPointTermAutorisation);
  pnPointTermPeripherique = &LigneOAuth(*this, *this, LoadResString(RS_PointTermPeripherique), lbPointTermPeripherique,
                                        edPointTermPeripherique);
  pnPointTermJeton = &LigneOAuth(*this, *this, LoadResString(RS_PointTermJeton), lbPointTermJeton, edPointTermJeton);
  pnEtendue = &LigneOAuth(*this, *this, LoadResString(RS_AutorisationsDemandees), lbEtendue, edEtendue);
  cbPkce = &Creer<TKBCheckBox>(*this);
  cbPkce->SetParent(this);
  cbPkce->SetAlign(alTop);
  cbPkce->SetHeight(kHauteurPkce);
  cbPkce->SetCaption(LoadResString(RS_UtiliserPkce));
  cbPkce->SetCheckedSansEvenement(true);

  // One endpoint row and one application group are always hidden.
  gbScenario->SetVisible(FAvecChoixScenario);
  // Leaves 468 - 32 - 84 = 352, or 278 without the scenario group; the two margins then give 368
  // or 294. The size is set once and not on a scenario change, so the device grant, which also
  // hides the PKCE row, leaves 28 pixels free.
  hauteur -= kHauteurLignePointTerm + kHauteurAppPerso;
  if (!FAvecChoixScenario) hauteur -= kHauteurScenario;
  DefinirTailleClient(*this, kLargeurConfigOAuth, hauteur + 2 * kMargeConfigOAuth);

  // Must come before AfficherConfig: its initial call runs MajInfosJetons, which updates this
  // button's enabled state only if it is visible.
  btnTestEMail->SetVisible(!FLoginHint.empty() && !FParametres.ComptesExpediteur.ParametresIncomplets());
  AfficherConfig(Config(), true);
  MajVisibilite();
}

// LireConfig leaves the token fields alone, so those obtained in this window come out with the
// edited values. The duplicate doesn't tie the caller to the form's member.
TypeConfigOAuthSmtp TFicheConfigOAuthSmtp::GetConfigOAuth() {
  LireConfig();
  return Config().Dupliquer();
}

// With AInitial, the scenario, the application mode and the token line are also derived from
// AConfig. Otherwise only the fields change, and the caller must have set FScenario and
// FAvecAppPredefinie beforehand.
void TFicheConfigOAuthSmtp::AfficherConfig(const TypeConfigOAuthSmtp& AConfig, bool AInitial) {
  if (AInitial) {
    FScenario = AConfig.Scenario;
    // The predefined mode is recognised by comparing identifiers, as no flag for it is written to
    // the configuration. Existe is needed too, or a slot without an identifier could be taken for
    // a match.
    FAvecAppPredefinie =
        FPredefinies[FScenario].Existe && AConfig.IdClient.MemeValeurQue(FPredefinies[FScenario].Config.IdClient);
    (FScenario == soaDeviceGrant ? rbDeviceGrant : rbCodeGrant)->SetCheckedSansEvenement(true);
    MajInfosJetons();
  }
  // In predefined mode the two fields are left untouched. That keeps the application's identifier
  // off the screen, and what the user typed is still there on returning to their own application.
  if (!FAvecAppPredefinie) {
    edIdClient->SetText(EnClair(AConfig.IdClient));
    edSecretClient->SetText(EnClair(AConfig.SecretClient));
  }
  edPointTermAutorisation->SetText(AConfig.PointTermAutorisation);
  edPointTermPeripherique->SetText(AConfig.PointTermPeripherique);
  edPointTermJeton->SetText(AConfig.PointTermJeton);
  edEtendue->SetText(AConfig.Etendue);
  cbPkce->SetCheckedSansEvenement(AConfig.Pkce);
}

// Overwrites everything in Config() except the tokens and their expiry. Hidden fields are read as
// well, so the endpoint of the other scenario is kept.
void TFicheConfigOAuthSmtp::LireConfig() {
  TypeConfigOAuthSmtp& config = Config();
  config.Scenario = FScenario;
  if (FAvecAppPredefinie) {
    // The identifier and secret come from the slot, because the edits don't show them in this
    // mode. The endpoints and scope below still come from the edits, where the user may have
    // changed them.
    config.IdClient = FPredefinies[FScenario].Config.IdClient;
    config.SecretClient = FPredefinies[FScenario].Config.SecretClient;
  } else {
    config.IdClient = TypeLoginOffusque::Create(edIdClient->Text());
    config.IdClient.ModeComparaison = {};
    config.SecretClient = TypeMotDePasseOffusque::Create(edSecretClient->Text());
  }
  config.PointTermAutorisation = String(Trim(edPointTermAutorisation->Text()));
  config.PointTermPeripherique = String(Trim(edPointTermPeripherique->Text()));
  config.PointTermJeton = String(Trim(edPointTermJeton->Text()));
  config.Etendue = String(Trim(edEtendue->Text()));
  config.Pkce = cbPkce->Checked();
}

void TFicheConfigOAuthSmtp::MajInfosJetons() {
  const TypeConfigOAuthSmtp& config = Config();
  if (config.AvecJetons) {
    // The expiry is a signed tick count. It is raised to 0 before the unsigned cast, since -1
    // would otherwise become 18446744073709551615 and give an absurd date.
    lbInfoJetons->SetCaption(LoadResString(RS_JetonsOAuthPresents) + u" " + LoadResString(RS_ExpirationJetonAcces) +
                             u" " +
                             DateTimeToStr(TickCountEnDateTime(
                                 static_cast<uint64_t>(std::max<int64_t>(config.ExpirationJetonAcces, 0)), false)));
  } else {
    lbInfoJetons->SetCaption(LoadResString(RS_PasDeJetonOAuth));
  }
  btnActualiserJetons->SetEnabled(config.AvecJetons);
  // A test needs tokens that aren't due for renewal; when they are, the refresh button stays
  // enabled and a successful refresh comes back through here.
  if (btnTestEMail->Visible()) btnTestEMail->SetEnabled(config.AvecJetons && !config.JetonsOAuthAMettreAJour());
}

void TFicheConfigOAuthSmtp::MajVisibilite() {
  if (FAvecAppPredefinie) {
    gbAppPerso->SetVisible(false);
    gbAppKerbel->SetVisible(true);
  } else {
    gbAppPerso->SetVisible(true);
    // The way back is offered only if the current scenario has a predefined application, which
    // btnVersAppKerbelClick relies on without checking again.
    btnVersAppKerbel->SetVisible(FPredefinies[FScenario].Existe);
    gbAppKerbel->SetVisible(false);
  }
  pnPointTermAutorisation->SetVisible(FScenario == soaCodeGrant);
  cbPkce->SetVisible(FScenario == soaCodeGrant);
  pnPointTermPeripherique->SetVisible(FScenario == soaDeviceGrant);
  // Top-aligned controls are stacked by position, and one that was hidden may come back in the
  // wrong place. The full list is therefore given again after each change, in the order wanted
  // from top to bottom.
  OrdonnerControlesAlignes({gbScenario, gbAppPerso, gbAppKerbel, pnPointTermAutorisation, pnPointTermPeripherique,
                            pnPointTermJeton, pnEtendue, cbPkce});
}

// In the user's own mode only the visibility changes and all texts stay. In predefined mode the
// new slot replaces the endpoints, scope and PKCE choice, including any edits made to them.
void TFicheConfigOAuthSmtp::ChoisirScenario(TypeScenarioOAuth AScenario) {
  FScenario = AScenario;
  if (FAvecAppPredefinie) {
    // With the ministry's application, choosing the device grant finds no slot and switches to the
    // user's own mode. Choosing the code grant again doesn't undo that; the button back to the
    // predefined application does.
    if (FPredefinies[AScenario].Existe)
      AfficherConfig(FPredefinies[AScenario].Config, false);
    else
      FAvecAppPredefinie = false;
  }
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnVersAppKerbelClick() {
  // Must precede AfficherConfig, which would otherwise write the predefined identifier and secret
  // into the user's fields.
  FAvecAppPredefinie = true;
  AfficherConfig(FPredefinies[FScenario].Config, false);
  MajVisibilite();
}

// Endpoints and scope stay as shown, giving the user a starting point. The client fields show what
// they last held, which is nothing if the form opened in predefined mode.
void TFicheConfigOAuthSmtp::btnVersAppPersoClick() {
  FAvecAppPredefinie = false;
  MajVisibilite();
}

void TFicheConfigOAuthSmtp::btnDemanderJetonsClick() {
  try {
    // Inside the try, like the completeness check, so that the exception thrown for missing
    // parameters is shown by the same handler as a failed request.
    LireConfig();
    TypeConfigOAuthSmtp& config = Config();
    if (config.ParametresIncomplets(false)) throw Exception(LoadResString(RS_ConfigOAuthIncomplete));
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
        FAttente, *FSessionHttp, FScenario, FUrlPasserelle, config.PointTermAutorisation, config.PointTermPeripherique,
        config.PointTermJeton, config.IdClient, config.SecretClient, config.Etendue, FLoginHint, config.Pkce,
        LoadResString(RS_ExplicationsAutorisationOAuth), false, SecretControlePasserelleNavigateur());
    recuperateur.SetTraceur(FTraceur);
    TLancementAuthNavigateurFenetre fenetre(this);
    bool obtenus = false;
    if (FScenario == soaCodeGrant)
      recuperateur.DemanderJetonsCodeGrant(fenetre, FTraceur, obtenus, config.AvecJetons, config.JetonAcces,
                                           config.JetonActualisation, config.ExpirationJetonAcces);
    else
      recuperateur.DemanderJetonsDeviceGrant(fenetre, FTraceur, obtenus, config.AvecJetons, config.JetonAcces,
                                             config.JetonActualisation, config.ExpirationJetonAcces);
    // Nothing obtained and no exception: the method ends without a message, and the token line
    // stays as it was.
    if (!obtenus) return;
    MajInfosJetons();
    // Shown as an information box by the skinned message handler.
    AfficherErreur(LoadResString(RS_SuccesDemandeJetons));
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

void TFicheConfigOAuthSmtp::btnActualiserJetonsClick() {
  try {
    LireConfig();
    TypeConfigOAuthSmtp& config = Config();
    if (config.ParametresIncomplets(true)) throw Exception(LoadResString(RS_ConfigOAuthIncomplete));
    TRecuperateurJetonsOAuth2ClientGraphique recuperateur(
        FAttente, *FSessionHttp, FScenario, FUrlPasserelle, config.PointTermAutorisation, config.PointTermPeripherique,
        config.PointTermJeton, config.IdClient, config.SecretClient, config.Etendue, FLoginHint, config.Pkce, u"",
        false, SecretControlePasserelleNavigateur());
    recuperateur.SetTraceur(FTraceur);
    bool obtenus = false;
    // One call serves both scenarios, and no browser window is passed, unlike the request for new
    // tokens.
    recuperateur.ActualiserJetons(obtenus, config.AvecJetons, config.JetonAcces, config.JetonActualisation,
                                  config.ExpirationJetonAcces);
    if (!obtenus) return;
    MajInfosJetons();
    AfficherErreur(LoadResString(RS_SuccesActualisationJetons));
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

// Tests what the form currently holds, not the saved account: LireConfig updates FParametres,
// which is then handed to the test.
void TFicheConfigOAuthSmtp::btnTestEMailClick() {
  LireConfig();
  const Ref<IGestionnaireMethodeEnvoiEMail> gestionnaire(
      Creer<TGestionnaireMethodeEnvoiEMail>(
          Ref<IInstanciateurConvertisseurEMail>(Creer<TInstanciateurConvertisseurStandard>(true).get()), nullptr)
          .get());
  // The manager is built for this one test and given a single SMTP method, so the program's other
  // sending methods play no part in it.
  gestionnaire->AjouterConstructeur(
      Ref<IConstructeurMethodeEnvoiEMail>(Creer<TConstructeurMethodeSmtpAsync>(FAttente).get()));
  TTestParametresSMTP test(FInformationApplication);
  test.FParametresSmtp = FParametres;
  test.FGestionnaireMethodeEnvoiEMail = gestionnaire;
  test.FTraceur = FTraceur;
  Ref<IResultat> resultat;
  test.Tester(resultat);
  // A null result and one whose texts join to nothing are treated alike: both lead to the success
  // message.
  const String texte = resultat ? ConcatenerResultats(resultat) : String();
  AfficherErreur(texte.empty() ? LoadResString(RS_SuccesTestConfigOAuth) : texte);
}

void TFicheConfigOAuthSmtp::lbEnSavoirPlusClick() {
  const String adresse = AdresseAideEnLigneOAuth(FInformationApplication);
  if (adresse.empty()) return;
  // "open" is the Windows shell verb, which hands the address to the program registered for it,
  // normally the default browser.
  LancerProcessusExterne(adresse, u"", u"", u"open", false, AffichageFenetreNormale, true);
}

}  // namespace orv
