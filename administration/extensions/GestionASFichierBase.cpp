/*
 * Runs the base file of a remote data server: open, close, save, create, and the list of recent
 * bases. An operation gets its file name from the choosers, calls the service, shows a failure as
 * an information and asks the entity for a refresh; Actualiser then brings back what the server
 * holds. The openings meet in ChargerBase, which may call itself again when the server wants the
 * base saved under another name. What is known of the loaded base is emptied when the entity goes
 * off or is no longer displayed.
 */
#include "administration/extensions/GestionASFichierBase.h"

#include "administration/extensions/Chaines_Extensions.h"
#include "administration/extensions/NomsFichiersBase.h"
#include "database/file/ErreursFichier.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "platform/rtl/ToucheModificatrice.h"
#include "platform/win/Volumes.h"

namespace orv {

namespace {

// Opening demands an existing file, while writing demands only an existing folder and asks before
// replacing a file.
constexpr TOpenOptions kOptionsOuverture{ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofFileMustExist};
constexpr TOpenOptions kOptionsEcriture{ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofPathMustExist,
                                        ofCreatePrompt};

// The console lock's activity watch stays off while a base is read, and comes back whatever
// happens.
class TPauseControleActivite {
public:
  // Holds its own reference to the lock, so the destructor resumes the watch on the very object
  // that was paused. A nil lock makes both ends do nothing.
  explicit TPauseControleActivite(Ref<IVerrouillageAdministrationAuthentification> AVerrou)
      : FVerrou(std::move(AVerrou)) {
    if (FVerrou) FVerrou->ActiverControle(false);
  }
  ~TPauseControleActivite() {
    if (FVerrou) FVerrou->ActiverControle(true);
  }
  // A copy would switch the watch back on at its own destruction, while the first pause still
  // runs.
  TPauseControleActivite(const TPauseControleActivite&) = delete;
  TPauseControleActivite& operator=(const TPauseControleActivite&) = delete;

private:
  Ref<IVerrouillageAdministrationAuthentification> FVerrou;
};

}  // namespace

TGestionASFichierBase::TGestionASFichierBase(TGestionServeurAdministre& AGestion,
                                             const Ref<IFournisseurInfosFichier>& AFournisseur)
    : TObjetInterfacable(false),
      FGestionServeurAdministre(&AGestion),
      FFournisseurInfosFichier(AFournisseur),
      FInvocateurAbonnes(AGestion.GetInvocateurAbonnes()) {
  FInvocateurAbonnes->Ajouter(Ref<IInterface>(static_cast<IAbonneGestionServeurAdministre*>(this)), false);
  FInfosBaseChargee = {};
  FInvocateurEvenements = std::make_unique<TInvocateurEvenementsBasesOuvertes>();
  // The trace viewer is optional: without its factory FAfficheurTrace stays nil, which ChargerBase
  // tests before showing anything.
  if (const Ref<IFabriqueAfficheurTrace> fabrique = FenetreFichierBase<IFabriqueAfficheurTrace>()) {
    const Ref<IInformationApplication>& information = AGestion.InformationApplication();
    FAfficheurTrace = fabrique->CreerAfficheurTrace(information ? information->GetNomApplication() : String());
  }
  // ChargerBase and AfficherEchec choose their course by these exception types, so both are
  // declared before this object makes its first call to the service.
  DeclarerClasseSerialisable<EExceptionGestionFichierADistance>();
  DeclarerClasseSerialisable<EExceptionGFADDemandeEnregistrerSous>();
}

TGestionASFichierBase::~TGestionASFichierBase() {
  // The invoker is held here: the entity's own members may already be gone when its extensions are.
  FInvocateurAbonnes->Retirer(Ref<IInterface>(static_cast<IAbonneGestionServeurAdministre*>(this)));
}

// ---- Common steps

Ref<IServiceASFichierBase> TGestionASFichierBase::Service() {
  return FGestionServeurAdministre->GetService<IServiceASFichierBase>();
}

void TGestionASFichierBase::DemanderActualisation() { FGestionServeurAdministre->DemanderActualisation(true, 0, 0); }

// A remote failure brings its own title, replaced by ATitreSansTitre when empty; any other
// exception takes ATitreAutre. ChargerBase passes the same text for both, so there only a title
// sent by the server changes the heading.
void TGestionASFichierBase::AfficherEchec(const Exception& AErreur, StringView ATitreSansTitre,
                                          StringView ATitreAutre) {
  if (const auto* distante = dynamic_cast<const EExceptionGestionFichierADistance*>(&AErreur))
    AfficherInformation(AErreur.Message(), distante->FTitre.empty() ? ATitreSansTitre : StringView(distante->FTitre));
  else
    AfficherInformation(AErreur.Message(), ATitreAutre);
}

// The stand-by grid of CreerBase, worked out from today's date.
TypeParametresGrilleNouvelleBase TGestionASFichierBase::ParametresGrilleParDefaut() {
  TypeParametresGrilleNouvelleBase parametres;
  parametres.InitSelonPays(Date());
  return parametres;
}

// "\\srv\base" is settled by its first two characters; "Z:\base" has to be looked up, and is
// remote only if Z: is a mapped share.
bool TGestionASFichierBase::EstSurLecteurReseau(StringView AFichier) {
  // A name in network form is a share whatever this machine mounts.
  if (AFichier.size() >= 2 && (AFichier.substr(0, 2) == u"\\\\" || AFichier.substr(0, 2) == u"//")) return true;
  return TypeLecteur(AFichier) == DRIVE_REMOTE;
}

// ---- Refresh

void TGestionASFichierBase::Actualiser() {
  Ref<IServiceASFichierBase> service;
  if (FGestionServeurAdministre->EstAffichee() && FGestionServeurAdministre->TryGetServiceType(service)) {
    // Received in locals first: if GetInfos throws, the fields keep their former values together.
    TypeInfosBaseChargee infos;
    TypeInfosDernieresBasesOuvertesAS dernieres;
    service->GetInfos(infos, dernieres);
    FInfosBaseChargee = std::move(infos);
    FMaxBasesOuvertesMemorisees = dernieres.MaxBasesOuvertesMemorisees;
    FMaxBasesOuvertesVisibles = dernieres.MaxBasesOuvertesVisibles;
    FDernieresBasesOuvertes.assign(dernieres.DernieresBasesOuvertes.begin(), dernieres.DernieresBasesOuvertes.end());
  } else {
    // Only the loaded base is forgotten; the recent list and its two limits keep their last
    // values.
    FInfosBaseChargee = {};
  }
}

// ---- Choosers

bool TGestionASFichierBase::ChoisirBaseAOuvrir(String& AFichier) {
  const Ref<IGUIChoixFichier> choix = FGestionServeurAdministre->ChoisirFichier(false, kOptionsOuverture);
  // No chooser counts as a cancelled choice.
  if (!choix) return false;
  const String extension = FFournisseurInfosFichier->GetExtensionBase();
  const TypeDefinitionsFiltre filtres = FFournisseurInfosFichier->GetFiltresOuverture(false);
  // Drops the leading dot and keeps three characters at most: ".abc" gives "abc", ".abcd" gives
  // "abc" too, and "." alone gives an empty extension.
  const String extensionParDefaut = extension.size() > 1 ? extension.substr(1, 3) : String();
  return choix->ChoisirFichierAOuvrir(AFichier, true, u"", u"", DossierFichierBase(AFichier), extensionParDefaut,
                                      filtres, false);
}

// A local file passes without a question; on a network drive anything but a yes refuses it.
bool TGestionASFichierBase::ConfirmerEmplacementFichier(StringView AFichier) {
  if (!EstSurLecteurReseau(AFichier)) return true;
  return PoserQuestionOuiNon(RS_QuestionLecteurReseau) == mrYes;
}

bool TGestionASFichierBase::ChoisirFichierAEnregistrer(bool AForcerLocal, String& AFichier,
                                                       const TypeDefinitionsFiltre& AFiltres, StringView AExtension,
                                                       StringView ARepertoire, StringView ATitre,
                                                       TOpenOptions AOptions) {
  const Ref<IGUIChoixFichier> choix =
      FGestionServeurAdministre->ChoisirFichier(AForcerLocal, AOptions + kOptionsEcriture);
  if (!choix) return false;
  TypeDefinitionsFiltre filtres = AFiltres;
  // A dialogue needs at least one filter, so an empty set is replaced by a single one made from
  // AExtension.
  if (filtres.NombreFiltres() == 0)
    filtres = TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(RS_FiltreBases, AExtension)}, false);
  return choix->ChoisirFichierAEnregistrer(AFichier, true, ATitre, RS_BoutonEnregistrer, ARepertoire, AExtension,
                                           filtres);
}

bool TGestionASFichierBase::ChoisirNomFichierAEnregistrer(bool AForcerLocal, StringView AFichierPropose,
                                                          StringView ATitre, const TypeDefinitionsFiltre& AFiltres,
                                                          StringView AExtension, String& AFichier) {
  // AFichier is overwritten before the dialogue opens, so it holds the proposed name even after a
  // cancel. AFichierPropose is read again afterwards and must not be a view on AFichier itself.
  AFichier = String(AFichierPropose);
  return ChoisirFichierAEnregistrer(AForcerLocal, AFichier, AFiltres, AExtension, DossierFichierBase(AFichierPropose),
                                    ATitre, {});
}

// ---- Putting a base in service

bool TGestionASFichierBase::ChargerBase(StringView AFichier, StringView AFichierEnregistrerSous,
                                        bool AContexteBaseExemple) {
  bool resultat = false;
  bool actualiser = true;
  const Ref<IServiceASFichierBase> service = Service();
  try {
    String traces;
    // The tmMaj key is read at this moment, after the choosers have closed, so it must be held
    // down until then.
    service->ChargerBase(String(AFichier), String(AFichierEnregistrerSous), ToucheModificatriceEnfoncee(tmMaj),
                         AContexteBaseExemple, traces);
    if (traces.empty())
      resultat = true;
    else if (OptionsLibrairies().netbase.affichageTrace && FAfficheurTrace)
      FAfficheurTrace->AfficherTexte(RS_ErreursLectureBase, traces, RS_ErreursLectureBase, false, 1);
  } catch (const EExceptionGFADDemandeEnregistrerSous& e) {
    // The server wants another name first. The nested call does its own refresh, so this one skips
    // it; a cancelled choice changes nothing and needs none. If the second pass meets the same
    // demand, the chooser opens again.
    actualiser = false;
    String nom;
    if (ChoisirNomFichierAEnregistrer(false, AFichier, e.FTitre, {}, FFournisseurInfosFichier->GetExtensionBase(), nom))
      resultat = ChargerBase(AFichier, nom, AContexteBaseExemple);
  } catch (const Exception& e) {
    AfficherEchec(e, RS_OuvertureImpossible, RS_OuvertureImpossible);
  }
  // Reached after a failure as well, so that the console shows what the server really holds.
  if (actualiser) DemanderActualisation();
  return resultat;
}

bool TGestionASFichierBase::ChargerBaseSansControleActivite(StringView AFichier) {
  // Lives until the return, so the pause also covers the chooser and messages that ChargerBase may
  // open.
  const TPauseControleActivite pause(FGestionServeurAdministre->Verrouillage());
  return ChargerBase(AFichier, u"", false);
}

void TGestionASFichierBase::OuvrirBase() {
  Service();
  String fichier = FInfosBaseChargee.NomFichier;
  // Each step runs only if the one before agreed: a cancelled choice asks nothing about the drive,
  // and a refused drive loads nothing.
  if (ChoisirBaseAOuvrir(fichier) && ConfirmerEmplacementFichier(fichier)) ChargerBaseSansControleActivite(fichier);
}

// The name is already known, so neither the chooser nor the network question comes up.
bool TGestionASFichierBase::OuvrirFichierBase(StringView AFichier) {
  Service();
  return ChargerBaseSansControleActivite(AFichier);
}

void TGestionASFichierBase::OuvrirBaseExemple(const TypeBaseExemple& ABase) {
  // Thrown to the caller, before any dialogue, instead of being shown here.
  if (ABase.EstUneArchive) throw Exception(String(RS_BaseExempleArchivee));
  Service();
  String nom;
  if (ChoisirNomFichierAEnregistrer(false, u"", RS_PersonnaliserBaseExemple, {},
                                    FFournisseurInfosFichier->GetExtensionBase(), nom))
    ChargerBase(ABase.NomFichier, nom, true);
}

// ---- Close, save, create

void TGestionASFichierBase::FermerBase() {
  // Taken outside the try: what Service throws goes to the caller, and only a failure of the
  // closing itself is shown. The other operations below do the same.
  const Ref<IServiceASFichierBase> service = Service();
  try {
    service->FermerBase();
  } catch (const Exception& e) {
    AfficherEchec(e, u"", u"");
  }
  DemanderActualisation();
}

void TGestionASFichierBase::EnregistrerBase() {
  const Ref<IServiceASFichierBase> service = Service();
  try {
    service->EnregistrerBase();
  } catch (const Exception& e) {
    AfficherEchec(e, u"", u"");
  }
  DemanderActualisation();
}

void TGestionASFichierBase::EnregistrerBaseSous() {
  const Ref<IServiceASFichierBase> service = Service();
  String fichier = FInfosBaseChargee.NomFichier;
  // The dialogue starts from the loaded base's name; a cancel leaves before any call or refresh.
  if (!ChoisirFichierAEnregistrer(false, fichier, {}, FFournisseurInfosFichier->GetExtensionBase(), u"",
                                  RS_EnregistrerSous, {}))
    return;
  try {
    service->EnregistrerBaseSous(fichier);
  } catch (const Exception& e) {
    AfficherEchec(e, u"", u"");
  }
  DemanderActualisation();
}

void TGestionASFichierBase::CreerBase() {
  const Ref<IServiceASFichierBase> service = Service();
  TypeParametresGrilleNouvelleBase parametres;
  try {
    parametres = service->GetParametresGrilleNouvelleBase();
  } catch (const std::exception&) {
    // Whatever the server could not say, the administrator starts from the usual grid.
    parametres = ParametresGrilleParDefaut();
  }
  const Ref<IDialogueParametresGrille> dialogue = FenetreFichierBase<IDialogueParametresGrille>();
  TypeConservationDureeDesCours conservation = cdc_EnNombreDeSequences;
  // The dialogue edits the parameters in place, and its absence counts as a cancel.
  if (!dialogue || !dialogue->SaisirParametresGrille(false, parametres, conservation)) return;
  String fichier;
  // The drive is questioned only once a file has been chosen, and a no abandons the creation.
  if (!ChoisirFichierAEnregistrer(false, fichier, {}, FFournisseurInfosFichier->GetExtensionBase(),
                                  DossierFichierBase(FInfosBaseChargee.NomFichier), RS_CreerUneBase, {}) ||
      !ConfirmerEmplacementFichier(fichier))
    return;
  try {
    service->CreerEtChangerDeBaseEnService(fichier, parametres);
  } catch (const Exception& e) {
    AfficherEchec(e, u"", u"");
  }
  DemanderActualisation();
}

// ---- Recent bases

void TGestionASFichierBase::SetMaxBasesOuvertesVisibles(int32_t AMax) {
  const Ref<IServiceASFichierBase> service = Service();
  try {
    service->SetMaxDernieresBasesOuvertesVisibles(AMax);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
    // Nothing changed on the server, so unlike the other operations a failure asks for no refresh.
    return;
  }
  DemanderActualisation();
}

String TGestionASFichierBase::GetBaseOuverte(int32_t ARang) {
  // Ranks start at 0: with three bases, 0 to 2 answer a name, while -1 and 3 answer an empty one.
  if (ARang < 0 || static_cast<size_t>(ARang) >= FDernieresBasesOuvertes.size()) return {};
  return FDernieresBasesOuvertes[static_cast<size_t>(ARang)];
}

// ---- The entity's events

void TGestionASFichierBase::SurSignalement(TGestionServeurAdministre* AGestion) {
  // Empties the copy at once, without waiting for a refresh. The test on AGestion ignores signals
  // about another entity.
  if (AGestion == FGestionServeurAdministre && AGestion->EstEteint()) FInfosBaseChargee = {};
}

void TGestionASFichierBase::SurChangementEtat(TGestionServeurAdministre* AGestion) {
  if (AGestion == FGestionServeurAdministre && AGestion->EstEteint()) FInfosBaseChargee = {};
}

// Nothing kept here depends on the labels.
void TGestionASFichierBase::SurModificationLibelles(TGestionServeurAdministre* /*AGestion*/) {}

}  // namespace orv
