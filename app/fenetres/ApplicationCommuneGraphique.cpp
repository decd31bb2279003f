/*
 * Installs the graphical services around an application's own start and end, and removes them in
 * two stages. The calls go in the order AvantInitialisation, Initialiser, Finaliser,
 * ApresFinalisation. Flags record whether the skin manager and image cache were registered here,
 * so that ones found already in place are left alone. Released keys travel from the
 * application-wide hook to TraiterToucheRelachee, which hands them to the structure spy with
 * FParams.
 */
#include "app/fenetres/ApplicationCommuneGraphique.h"

#include <limits>

#include "debug/DeclarerClassesDebug.h"
#include "debug/espion/InstanciateurF11.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/RestrictionsApiWindows.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ToucheRelacheeApplication.h"
#include "screens/parametres/AffichageConfigAdminWindows.h"
#include "shell/noyau/ApplicationKerbel.h"
#include "shell/noyau/GestionGlobaleEvenements.h"
#include "system/windows/DroitsWindows.h"
#include "system/windows/Fichiers.h"
#include "ui/controls/KBHint.h"
#include "ui/dialogs/KBToastForm.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/messages/GestionMessageSimpleSkin.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/spelling/I_SpellKerbel.h"
#include "ui/spelling/I_SpellRichEditDialog.h"
#include "ui/spelling/InstanciateurSpellRichEditDialog.h"
#include "ui/spelling/KBMSKerbelSpellChecker.h"
#include "ui/spelling/KBWineKerbelSpellChecker.h"

namespace orv {

// The right is tested once after the grant to the group and, if missing, once more after the
// question. Answering No, or passing no ACorriger, still leads to the second test, so the outcome
// depends on the actual right and not on the answer.
void AssurerDroitEcritureDossierDonnees(StringView ADossier, const std::function<void(StringView)>& ACorriger,
                                        const std::function<bool(StringView)>& ADroitEcriture) {
  // An empty ADroitEcriture selects the file system's test; both checks below go through this
  // lambda and so apply the same one.
  const auto peutEcrire = [&ADroitEcriture](StringView ADossierTeste) {
    return ADroitEcriture ? ADroitEcriture(ADossierTeste) : TFile::DroitReelDEcrireDansRepertoire(ADossierTeste);
  };
  // Full control goes to the product's users group only; a failure (no such group) leaves the
  // folder as it is and the test below decides.
  DonnerControleTotalAuxUtilisateurs(ADossier, false);
  if (peutEcrire(ADossier)) return;
  if (PoserQuestionOuiNon(Format(RS_DroitsEcritureDossierDonnees_S, {String(ADossier)})) == mrYes && ACorriger)
    ACorriger(ADossier);
  if (!peutEcrire(ADossier)) throw Exception(String(RS_DroitsInsuffisantsDossierDonnees));
}

TApplicationCommuneGraphique::TApplicationCommuneGraphique() = default;

// The key hook holds this object's address and must not outlive it. After a complete end
// ApresFinalisation has cleared the flag, and nothing is left to do here.
TApplicationCommuneGraphique::~TApplicationCommuneGraphique() {
  // A console object that stopped half-way still leaves the process as it found it.
  if (FOutilsInstalles) DefinirToucheRelacheeApplication(nullptr);
}

void TApplicationCommuneGraphique::AvantInitialisation() {
  FPoliceInstallee = InstallerPolicePikt();
  FParams.Reset();
  // When a message service is already registered FPileMessages stays null, and ApresFinalisation
  // then removes no stack.
  if (!TSingletonDictionnaireExtensions::Connait(IAfficheurInformation::IID))
    FPileMessages = InstallerGestionMessageSimpleSkin();
}

void TApplicationCommuneGraphique::Initialiser(TApplicationKerbel& AApplication) {
  Ref<IDossierSpecial> dossiers;
  AApplication.GetExtension(dossiers, false);
  Ref<IGestionGlobaleEvenements> evenements;
  AApplication.GetExtension(evenements, false);

  // A skin manager or an image cache registered already (a test's) is kept, and left in place.
  FGestionSkin = TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionSkin>(true);
  if (!FGestionSkin) {
    FGestionSkin = Ref<IGestionSkin>(Creer<TGestionSkin>(true, &evenements->GetGestionnaireInvocateurs()).get());
    AApplication.AjouterExtension(IGestionSkin::IID, Ref<IInterface>(static_cast<IInterface*>(FGestionSkin.get())));
    // Set only when the registration was made here; Finaliser removes the extension on this flag
    // alone. FCacheEnregistre plays the same part for the image cache.
    FSkinEnregistre = true;
  }
  if (!TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID)) {
    const Ref<TGestionCacheImages> cache = Creer<TGestionCacheImages>(true);
    AApplication.AjouterExtensions({IGestionCacheImages::IID, IFournisseurTexteRemplacementImage::IID},
                                   Ref<IInterface>(cache->CommeIInterface()));
    FCacheEnregistre = true;
  }

  FHintMgr = std::make_unique<THintManager>();
  if (Application())
    Application()->OnShowHint = [hints = FHintMgr.get()](String& ATexte, bool& APeutMontrer, THintInfo& AInfo) {
      // A hint whose control kept the usual delay stays until the mouse leaves.
      if (AInfo.HideTimeout == THintInfo{}.HideTimeout) AInfo.HideTimeout = std::numeric_limits<int>::max();
      // Called after the delay is adjusted, so the manager receives the final value; a control
      // that chose its own delay keeps it.
      hints->OnShowHint(ATexte, APeutMontrer, AInfo);
    };

  // The shared windows the lower folders open through their global instanciator (the lists'
  // column chooser and statistics are the lists' start-up's; the debuggers and the table viewer
  // come with the developer tools below).
  TFabriqueSpellRichEditDialog::Definir(
      Ref<IInstanciateurSpellRichEditDialog>(Creer<TInstanciateurRichEditDialog>().get()));
  TFabriqueToastGlobale::Definir(Ref<IInstanciateurToast>(Creer<TInstanciateurToast>().get()));

  // Kept ahead of the choice below, where a set SpellCheckerFactoryNonRecense selects
  // TWineKerbelSpellChecker and a clear one TMSKerbelSpellChecker.
  SonderCorrecteurSysteme();
  if (RestrictionsApiWindows().SpellCheckerFactoryNonRecense)
    TSpellKerbel::Init(Ref<IKerbelSpellChecker>(Creer<TWineKerbelSpellChecker>().get()));
  else
    TSpellKerbel::Init(Ref<IKerbelSpellChecker>(Creer<TMSKerbelSpellChecker>().get()));

  InstallerOutilsDeveloppeur();
  // Set before the hook is installed and before the folder check, which can throw: the destructor
  // needs the flag to clear the hook after a start that stopped there.
  FOutilsInstalles = true;
  DefinirToucheRelacheeApplication([this](Word AKey, TShiftState) { return TraiterToucheRelachee(AKey); });

  const String dossier = dossiers->GetDossier(kRacineDonneesCommunes, NDS_Societe, kDossierCreer);
  // The lambda only opens the configuration screen on the folder; whether it helped is decided by
  // the second test in AssurerDroitEcritureDossierDonnees. If that raises, the exception leaves
  // Initialiser with the services above already installed.
  AssurerDroitEcritureDossierDonnees(dossier, [](StringView ADossier) {
    TypeParamConfigAdminWindows parametres;
    parametres.Titre = RS_TitreAttributionDroits;
    parametres.DossierConfig = String(ADossier);
    LancerConfigAdminWindows(nullptr, parametres, nullptr);
  });
}

void TApplicationCommuneGraphique::Finaliser() {
  // The hook goes first, so no released key reaches this object while its services are being taken
  // down.
  DefinirToucheRelacheeApplication(nullptr);
  FGestionSkin = nullptr;
  if (FCacheEnregistre) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  // Clearing each flag after its removal makes a repeated Finaliser skip it.
  FCacheEnregistre = false;
  if (FSkinEnregistre) TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  FSkinEnregistre = false;
  // The handler holds a raw pointer to the hint manager, so it must go before FHintMgr is reset.
  if (Application()) Application()->OnShowHint = nullptr;
  FHintMgr.reset();
  TSpellKerbel::SetNil();
  TFabriqueToastGlobale::Definir({});
  TFabriqueSpellRichEditDialog::Definir({});
}

void TApplicationCommuneGraphique::ApresFinalisation() {
  if (FPileMessages) RetirerPileGestionMessageSimple();
  FPileMessages = nullptr;
  // The flag stays set through Finaliser, which drops the key hook but keeps the developer tools;
  // they go only here.
  if (FOutilsInstalles) RetirerOutilsDeveloppeur();
  FOutilsInstalles = false;
}

bool TApplicationCommuneGraphique::TraiterToucheRelachee(Word AKey) {
  return TraiterToucheEspionStructure(AKey, FParams);
}

}  // namespace orv
