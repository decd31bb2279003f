/*
 * Puts the file dialogs and whole-file reading and writing behind the chooser interfaces. A caller
 * asks for a name, may check it for reading or writing, then reads or writes the content in one
 * block. The steps are independent: no chosen path is remembered here, it travels through the
 * caller's string, and only the constructor's options are kept. LireFichier and EcrireFichier turn
 * exceptions into false, so the caller learns that the operation failed but not why.
 */
#include "ui/controls/ChoixFichiersLocaux.h"

#include <filesystem>
#include <system_error>

#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "system/windows/Fichiers.h"
#include "ui/controls/KBDialogueSystemeFichiers.h"

namespace orv {

namespace {

// The largest file the chooser reads whole into memory.
constexpr int64_t kTailleMaxLecture = int64_t{1} << 30;

}  // namespace

bool TGUIChoixFichierLocal::ChoisirFichierAOuvrir(String& AFichier, bool AEtendreNom, StringView ATitre,
                                                  StringView ALibelleBouton, StringView ARepertoireInitial,
                                                  StringView AExtension, const TypeDefinitionsFiltre& AFiltres,
                                                  bool AAvecFichiersCaches) {
  (void)AAvecFichiersCaches;  // the local dialog shows what the person asks it to
  const bool choisi = TKBDialogueFichiers::ChoisirFichier(AFichier, AFiltres.ConstruireChaineFiltre(), AExtension,
                                                          ARepertoireInitial, ATitre, ALibelleBouton, FOptions);
  // Done even when the answer is false, so the caller must go by the answer and not by a change in
  // the name.
  if (AEtendreNom) AFichier = CheminComplet(AFichier);
  return choisi;
}

// For reading, the file has to exist. For writing, a file not yet there is accepted if its folder
// can be written to, while a read-only file or the name of a folder is refused.
bool TGUIChoixFichierLocal::VerifierFichier(StringView AFichier, bool APourEcrire) {
  if (AFichier.empty()) return false;
  if (!APourEcrire) return FichierExiste(AFichier);
  // A link counts by its target: FichierEnLectureSeule follows it.
  if (FichierExiste(AFichier) && FichierEnLectureSeule(AFichier)) return false;
  if (DossierExiste(AFichier)) return false;
  // The path is completed first because a bare name such as "a.pdf" has no folder part to test.
  String dossier = DossierDuChemin(CheminComplet(AFichier));
  return TFile::DroitReelDEcrireDansRepertoire(dossier);
}

bool TGUIChoixFichierLocal::LireFichier(StringView AFichier, TBytes& AContenu) {
  try {
    TFileStream flux{String(AFichier), static_cast<uint16_t>(fmOpenRead | fmShareDenyWrite)};
    // Writers are shut out while the stream is open, so the size read here still holds for the
    // read below.
    const int64_t taille = flux.Size();
    if (taille < 0 || taille > kTailleMaxLecture) return false;
    TBytes contenu(static_cast<size_t>(taille));
    flux.ReadBuffer(contenu.data(), taille);
    // Handed over only after a full read: on failure the caller's buffer keeps its old content.
    AContenu = std::move(contenu);
    return true;
  } catch (...) {
    return false;
  }
}

bool TGUIChoixFichierLocal::ChoisirFichierAEnregistrer(String& AFichier, bool AEtendreNom, StringView ATitre,
                                                       StringView ALibelleBouton, StringView ARepertoireInitial,
                                                       StringView AExtension, const TypeDefinitionsFiltre& AFiltres) {
  // The options are fixed here because FOptions serves only the opening dialog; ofOverwritePrompt
  // asks before an existing file is replaced.
  const bool choisi = TKBDialogueFichiers::ChoisirFichierPourSauvegarde(
      AFichier, AFiltres.ConstruireChaineFiltre(), AExtension, ARepertoireInitial, ATitre, ALibelleBouton,
      TOpenOptions{ofHideReadOnly, ofOverwritePrompt, ofEnableSizing});
  if (AEtendreNom) AFichier = CheminComplet(AFichier);
  return choisi;
}

bool TGUIChoixFichierLocal::EcrireFichier(StringView AFichier, const TBytes& AContenu) {
  try {
    if (AFichier.empty()) return false;
    const String dossier = DossierDuChemin(AFichier);
    // An empty folder part means a bare name, with nothing to create.
    if (!dossier.empty() && !DossierExiste(dossier) && !TDirectory::CreateDirectory(dossier)) return false;
    TFileStream flux{String(AFichier), static_cast<uint16_t>(fmCreate | fmShareExclusive)};
    flux.WriteBuffer(AContenu.data(), static_cast<int64_t>(AContenu.size()));
    return true;
  } catch (...) {
    return false;
  }
}

bool TGUIChoixRepertoireLocal::ChoisirRepertoire(String& ARepertoire, bool AEtendreNom, StringView ATitre,
                                                 StringView ALibelleBouton) {
  const bool choisi =
      TKBDialogueFichiers::ChoisirRepertoire(ARepertoire, ATitre, ALibelleBouton, nullptr, FActualiseCurrentDir);
  if (AEtendreNom) ARepertoire = CheminComplet(ARepertoire);
  return choisi;
}

bool TGUIChoixRepertoireLocal::VerifierRepertoire(StringView ARepertoire, bool APourEcrire) {
  if (ARepertoire.empty() || !DossierExiste(ARepertoire)) return false;
  return !APourEcrire || TFile::DroitReelDEcrireDansRepertoire(ARepertoire);
}

void TGUIChoixRepertoireLocal::OuvrirDansExplorateur(StringView AChemin) {
  TKBDialogueFichiers::OuvertureExplorateur(DossierDuChemin(AChemin));
}

}  // namespace orv
