// The operations of the base-file client that turn the server's base into another file or bring one
// back: conversion, archives, next year's file, the copy of the base, the recoveries and the
// decryption.
#include "administration/extensions/Chaines_Extensions.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/extensions/NomsFichiersBase.h"
#include "database/file/ErreursFichier.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/FichiersSysteme.h"

namespace orv {

namespace {

// Shared by the three operations that pick an existing file to recover or decrypt. The dialog
// refuses a name that does not exist, and ofNoChangeDir keeps browsing from moving the process's
// current directory.
constexpr TOpenOptions kOptionsOuvertureArchive{ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofFileMustExist};

// Where an archive or next year's file is made.
enum class TypeLieuArchive : uint8_t {
  ServeurLocal,        // the server runs on this machine: it writes the file the administrator named
  MachineServeur,      // a remote server writes it in its own file system
  PosteAdministration  // a remote server sends it back, and this workstation writes it
};

// The archive form of a remote server: false when cancelled (or without the form's window).
bool ConfirmerLieuArchive(StringView ATitre, TypeFichiersAnnexesArchives AProposes,
                          TypeFichiersAnnexesArchives& AChoisis, TypeLieuArchive& ALieu) {
  const Ref<IFicheParametresArchive> fiche = FenetreFichierBase<IFicheParametresArchive>();
  if (!fiche) return false;
  bool surServeur = false;
  if (!fiche->Confirmer(ATitre, RS_ArchiveSurServeur, RS_ArchiveSurAdministration, AProposes, AChoisis, surServeur))
    return false;
  // ALieu is written only once the form is confirmed, and never as ServeurLocal: callers start
  // from that value and skip this form when the server is local.
  ALieu = surServeur ? TypeLieuArchive::MachineServeur : TypeLieuArchive::PosteAdministration;
  return true;
}

}  // namespace

// Chooses the base to convert, then its grid settings, then the new file's name, and only then
// asks the server to convert and switch to the result. Giving up at one of these dialogs ends the
// operation before the conversion call.
void TGestionASFichierBase::ConvertirBase() {
  // Both names are copied before FermerBase, because FInfosBaseChargee follows what the server
  // last said of its base and may no longer describe this one after the close.
  const String dossier = DossierFichierBase(FInfosBaseChargee.NomFichier);
  const String nomCourant = FInfosBaseChargee.NomFichier;
  FermerBase();
  const Ref<IServiceASFichierBase> service = Service();
  String base = nomCourant;
  if (!ChoisirBaseAOuvrir(base)) return;
  TypeParametresGrilleNouvelleBase parametres;
  // A base whose grid settings cannot be read is still convertible: the dialog then starts from
  // the default grid, and the failure is not shown.
  try {
    parametres = service->GetParametresGrilleBase(base);
  } catch (const std::exception&) {
    parametres = ParametresGrilleParDefaut();
  }
  const Ref<IDialogueParametresGrille> dialogue = FenetreFichierBase<IDialogueParametresGrille>();
  TypeConservationDureeDesCours conservation = cdc_EnNombreDeSequences;
  if (!dialogue || !dialogue->SaisirParametresGrille(true, parametres, conservation)) return;
  String nouveau = base;
  if (!ChoisirFichierAEnregistrer(false, nouveau, {}, FFournisseurInfosFichier->GetExtensionBase(), dossier,
                                  RS_EnregistrerLaBaseSous, {}))
    return;
  FermerBase();
  try {
    service->ConvertirEtChangerDeBaseEnService(base, nouveau, parametres, conservation);
  } catch (const Exception& e) {
    AfficherEchec(e, u"", RS_ConversionImpossible);
  }
  // Reached after a failed conversion too, since AfficherEchec does not leave the method: the
  // screens must show whichever base the server holds now.
  DemanderActualisation();
}

// The place decides who names and who writes the file. Local server: the annex dialog gives the
// name and the server writes. Remote server's machine: the name is chosen among its files and it
// writes. This workstation: the server sends bytes, written here under nom.
void TGestionASFichierBase::FabriquerArchive(bool ACompressee) {
  const TypeFichiersAnnexesArchives proposes = FFournisseurInfosFichier->GetFichiersAnnexesProposes();
  TypeFichiersAnnexesArchives choisis;
  TypeLieuArchive lieu = TypeLieuArchive::ServeurLocal;
  // For a local server the && stops before the form, so lieu keeps ServeurLocal and choisis stays
  // empty until the annex dialog fills it.
  if (!FGestionServeurAdministre->EstLocal() && !ConfirmerLieuArchive(RS_ArchiverEtCompacter, proposes, choisis, lieu))
    return;
  const StringView extension = ACompressee ? StringView(u".zip") : StringView(u".archs");
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(ACompressee ? RS_FiltreFichiersArchives : RS_FiltreFichiersArchivesSecurisees,
                                    extension)},
      false);
  const String propose = NomAvecExtension(FInfosBaseChargee.NomFichier, extension);
  const Ref<IServiceASFichierBase> service = Service();
  String nom;
  String nomArchive;
  if (lieu == TypeLieuArchive::MachineServeur) {
    if (!ChoisirNomFichierAEnregistrer(false, propose, RS_EnregistrerSous, filtres, extension, nom)) return;
    nomArchive = nom;
  } else {
    const Ref<IDialogueSauvegardeFichiersAnnexes> dialogue = FenetreFichierBase<IDialogueSauvegardeFichiersAnnexes>();
    if (!dialogue) return;
    nom = propose;
    // The files of a remote server's archive were chosen in its form.
    const bool serveurLocal = lieu == TypeLieuArchive::ServeurLocal;
    TypeFichiersAnnexesArchives choixDialogue;
    // For a remote server the dialog is given an empty set of annexes and serves only to choose
    // the destination; its choice is then ignored, so that choisis keeps what the form returned.
    if (!dialogue->ChoisirFichiersExternesEtDestination(
            nom, DossierFichierBase(propose), extension, filtres, {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing},
            serveurLocal ? proposes : TypeFichiersAnnexesArchives{}, choixDialogue))
      return;
    // nomArchive is what tells the server where to write. It is filled here for a local server
    // only; for an archive coming back to this workstation it stays unset, and nom is used for the
    // local write alone.
    if (serveurLocal) {
      choisis = choixDialogue;
      nomArchive = nom;
    }
  }
  // The mandatory annexes are joined here, after all the choices, so no dialog can leave them out.
  const TypeFichiersAnnexesArchives annexes = choisis + FFournisseurInfosFichier->GetFichiersAnnexesObligatoires();
  try {
    // The format comes from the name finally chosen, not from ACompressee, which only set the
    // proposed extension and the filter.
    const TBytes octets = service->FabriquerArchiveBase(FInfosBaseChargee.NomFichier, FormatArchiveDeFichier(nom),
                                                        nomArchive, annexes, 0);
    // The old file stays whole until the new one is complete, and a failure to write is shown.
    if (!octets.empty()) EcrireFichierLocal(nom, octets);
  } catch (const Exception& e) {
    AfficherEchec(e, RS_ArchivageImpossible, RS_ArchivageImpossible);
  }
}

void TGestionASFichierBase::PreparerAnneeSuivante() {
  const Ref<IServiceASFichierBase> service = Service();
  // Shown after Service(), so that a server without the service raises before the administrator
  // reads the warning. It asks nothing: backing out is done in the dialogs that follow.
  AfficherErreur(RS_AvertissementAnneeSuivante);
  TypeLieuArchive lieu = TypeLieuArchive::ServeurLocal;
  TypeFichiersAnnexesArchives aucun;
  // No annex is proposed for next year's file, so the form only settles the place and aucun is not
  // read afterwards.
  if (!FGestionServeurAdministre->EstLocal() && !ConfirmerLieuArchive(RS_PreparerAnneeSuivante, {}, aucun, lieu))
    return;
  String nom;
  // The choice is forced to this workstation unless the remote server writes the file itself: true
  // for ServeurLocal and PosteAdministration, false for MachineServeur.
  if (!ChoisirNomFichierAEnregistrer(lieu != TypeLieuArchive::MachineServeur,
                                     NomFichierAnneeSuivante(FInfosBaseChargee.NomFichier), RS_EnregistrerSous, {},
                                     u".zip", nom))
    return;
  try {
    if (lieu == TypeLieuArchive::PosteAdministration) {
      const TBytes octets = service->RecupererFichierPreparerAnneeSuivante();
      if (!octets.empty()) EcrireFichierLocal(nom, octets);
    } else {
      // Covers both places where the server writes: its own machine when remote, and this one when
      // local.
      service->EnregistrerFichierPreparerAnneeSuivante(nom);
    }
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
}

void TGestionASFichierBase::CreerUneCopieDeLaBase() {
  const Ref<IServiceASFichierBase> service = Service();
  try {
    // The copy is fetched before a name is asked, so a refusal by the server comes before any
    // dialog. Cancelling the name simply drops the bytes.
    const TBytes octets = service->CreerCopieDeLaBase();
    String nom;
    if (ChoisirNomFichierAEnregistrer(true, u"", RS_EnregistrerSous, {}, FFournisseurInfosFichier->GetExtensionBase(),
                                      nom))
      EcrireFichierLocal(nom, octets);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
}

// ANomBase is overwritten even when the answer is false, first with the proposed name and then
// with the chosen one: callers may use it only after true. Failures are shown here, so callers
// just stop.
bool TGestionASFichierBase::DecompacterArchive(StringView AArchive, String& ANomBase) {
  const String extension = FFournisseurInfosFichier->GetExtensionBase();
  ANomBase = NomBaseDecompactee(AArchive, extension);
  if (!ChoisirFichierAEnregistrer(false, ANomBase, {}, extension, DossierFichierBase(ANomBase), u"", {})) return false;
  const Ref<IServiceASFichierBase> service = Service();
  try {
    return service->DecompacterArchiveBase(String(AArchive), ANomBase, extension);
  } catch (const Exception& e) {
    AfficherEchec(e, u"", u"");
    return false;
  }
}

void TGestionASFichierBase::RecupererBaseChiffree() {
  // The result is dropped on purpose: the call is there to raise before any dialog when the server
  // lacks the service.
  Service();
  const String extension = FFournisseurInfosFichier->GetExtensionBase();
  String propose = CheminParDefautDerniereBase(extension, u"Exemples/", true);
  if (propose.empty()) propose = FInfosBaseChargee.NomFichier;
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(RS_FiltreArchives, u".archs"),
                                     TypeDefinitionFiltre::Create(RS_FiltreSauvegardes, u".sauvs"),
                                     TypeDefinitionFiltre::Create(RS_FiltreFichiersArchivesSecurisees, u".zips")},
                                    true);
  const Ref<IGUIChoixFichier> choix = FGestionServeurAdministre->ChoisirFichier(false, kOptionsOuvertureArchive);
  if (!choix) return;
  String fichier = propose;
  if (!choix->ChoisirFichierAOuvrir(fichier, true, RS_OuvrirSauvegardeOuArchive, u"", DossierFichierBase(propose),
                                    u"orv", filtres, false))
    return;
  // An archive that is not compressed is put in service directly, with no new base file to name.
  // The other formats are first unpacked into a base file, and that file is the one opened.
  if (FormatArchiveDeFichier(fichier) == FA_ArchiveNonCompressee) {
    OuvrirFichierBase(fichier);
    return;
  }
  String base;
  if (DecompacterArchive(fichier, base)) OuvrirFichierBase(base);
}

void TGestionASFichierBase::RecupererBaseCompactee(StringView AFichier) {
  Service();
  String archive;
  if (!AFichier.empty() && FichierExiste(AFichier)) {
    archive = String(AFichier);
  } else {
    const Ref<IGUIChoixFichier> choix = FGestionServeurAdministre->ChoisirFichier(false, kOptionsOuvertureArchive);
    if (!choix) return;
    const TypeDefinitionsFiltre filtres =
        TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(RS_FiltreFichiersArchives, u".zip")}, false);
    if (!choix->ChoisirFichierAOuvrir(archive, true, RS_ChoixArchiveARecuperer, u"", u"", u".zip", filtres, false))
      return;
  }
  String base;
  // The && order matters: base names a usable file only once the server has answered that the
  // unpacking succeeded.
  if (DecompacterArchive(archive, base)) OuvrirFichierBase(base);
}

void TGestionASFichierBase::DechiffrerSeulement() {
  const Ref<IServiceASFichierBase> service = Service();
  const TypeDefinitionsFiltre filtres =
      TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(RS_FiltreSauvegardes, u".sauvs"),
                                     TypeDefinitionFiltre::Create(RS_FiltreArchives, u".archs"),
                                     TypeDefinitionFiltre::Create(RS_FiltreFichiersArchivesSecurisees, u".zips")},
                                    true);
  const Ref<IGUIChoixFichier> choix = FGestionServeurAdministre->ChoisirFichier(false, kOptionsOuvertureArchive);
  if (!choix) return;
  String fichier;
  if (!choix->ChoisirFichierAOuvrir(fichier, true, RS_DechiffrerSauvegardeOuArchive, u"", u"", u"orv", filtres, false))
    return;
  // The filters also offer backups and uncompressed archives, so the format is checked before a
  // destination is asked: only a compressed and encrypted archive goes on, and its decrypted form
  // is saved as a ".zip".
  if (FormatArchiveDeFichier(fichier) != FA_ArchiveCompresseeChiffree) {
    AfficherInformation(RS_PasUneArchiveSecurisee, u"");
    return;
  }
  String dechiffre;
  if (!ChoisirFichierAEnregistrer(false, dechiffre, {}, u".zip", u"", u"", {})) return;
  try {
    // The server receives both names and does the work; no base is put in service, hence no
    // refresh is requested.
    service->DechiffrerArchiveBase(fichier, dechiffre);
  } catch (const Exception& e) {
    AfficherEchec(e, u"", u"");
  }
}

}  // namespace orv
