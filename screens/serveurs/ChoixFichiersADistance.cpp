/*
 * Lets the user pick files and folders of a remote server and decides whether a picked path is
 * acceptable. Choisir builds the starting path, runs the chooser form and completes the result
 * with the default extension. AccepterCheminChoisiADistance applies the same completion before
 * testing a path, so the path tested is the one finally returned. Each chooser sends its requests
 * through its own FAppels, which also carries the target. Inside the acceptance check a server
 * failure becomes a message and a refusal, while the direct checks, reads and writes let it reach
 * the caller.
 */
#include "screens/serveurs/ChoixFichiersADistance.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "screens/serveurs/Chaines_FichiersADistance.h"
#include "screens/serveurs/CheminsADistance.h"
#include "screens/serveurs/FicheChoixRepertoireOuFichierADistance.h"

namespace orv {

namespace {

// The path the user's choice of AChemin stands for: the default extension (with or without its
// dot) added to a name that has none.
String AvecExtensionParDefaut(StringView AChemin, StringView AExtension) {
  String extension(AExtension);
  if (!extension.empty() && extension[0] == u'.') extension.erase(0, 1);
  // "export" with "txt" or ".txt" gives "export.txt". A name ending in a dot, such as "notes.",
  // already counts as having an extension and stays as it is.
  if (extension.empty() || !ExtensionADistance(AChemin).empty()) return String(AChemin);
  return String(AChemin) + u"." + extension;
}

// AFichier under ARepertoireInitial unless it is a full path already.
String CheminDeDepart(StringView AFichier, StringView ARepertoireInitial) {
  const bool complet =
      !AFichier.empty() && (EstDelimiteurADistance(AFichier[0]) || (AFichier.size() > 1 && AFichier[1] == u':'));
  // With the folder "C:\Bases", "a.txt" gives "C:\Bases\a.txt" and an empty file name gives
  // "C:\Bases\", so the form starts in that folder without a name. "D:\x" is kept whole.
  if (complet || ARepertoireInitial.empty()) return String(AFichier);
  return JoindreADistance(ARepertoireInitial, AFichier);
}

bool AccepterFichier(TAppelsSystemeFichiersADistance& AAppels, StringView AChemin, StringView AExtensionParDefaut,
                     bool ASauvegarde, const TypeEnsemble<String>& ASansControle, StringView ATitre) {
  const String chemin = AvecExtensionParDefaut(AChemin, AExtensionParDefaut);
  // The first flag asks for a file rather than a folder, the second for the right to write.
  // Reaching the file is enough for opening; for saving, a missing file leads to the checks on its
  // name and folder.
  if (!AAppels.TestAccesChemin(chemin, true, false)) {
    if (!ASauvegarde) {
      AfficherInformation(Format(RS_FichierInexistant, {chemin}), ATitre);
      return false;
    }
    // The name is taken from AChemin and not from chemin: for "C:\Bases\" the completed path would
    // be "C:\Bases\.txt", and the missing name would go unnoticed by the test further down.
    const String nom = PartieNomADistance(AChemin);
    if (ContientCaracteresInvalidesNom(nom)) {
      AfficherErreur(Format(RS_CaracteresInvalides_S, {cCaracteresInvalidesNom}));
      return false;
    }
    const String dossier = PartieRepertoireADistance(AChemin);
    if (!AAppels.TestAccesChemin(dossier, false, false, false)) {
      AfficherInformation(Format(RS_RepertoireInexistant, {dossier}), ATitre);
      return false;
    }
    // Tested after the folder, so a path with a wrong folder and no name is told about the folder
    // first.
    if (nom.empty()) {
      AfficherInformation(RS_SaisirNomDuFichier, ATitre);
      return false;
    }
    return true;
  }
  if (!ASauvegarde) return true;
  // The set is looked up first, and a path found there costs no call to the server. It holds
  // lower-case paths, hence the conversion of chemin before the lookup.
  const bool modifiable =
      ASansControle.Contient(MinusculesInvariant(chemin)) || AAppels.TestAccesChemin(chemin, true, true);
  if (!modifiable) {
    AfficherInformation(Format(RS_FichierNonModifiable, {chemin}), ATitre);
    return false;
  }
  // Any answer other than yes, closing the question included, refuses the path.
  return PoserQuestionOuiNon(Format(RS_VoulezvousRemplacer, {chemin}), ATitre) == mrYes;
}

}  // namespace

bool AccepterCheminChoisiADistance(TAppelsSystemeFichiersADistance& AAppels, StringView AChemin,
                                   StringView AExtensionParDefaut, uint8_t AOptions,
                                   const TypeEnsemble<String>& ASansControle, StringView ATitre) {
  // Without the files bit the choice is a folder, accepted with no call to the server.
  if ((AOptions & cOptionChoixFichiers) == 0) return true;
  try {
    return AccepterFichier(AAppels, AChemin, AExtensionParDefaut, (AOptions & cOptionChoixSauvegarde) != 0,
                           ASansControle, ATitre);
  } catch (const Exception& e) {
    // A failed check counts as a refusal, so the form stays open and the user can try again.
    AfficherInformation(e.Message(), ATitre);
    return false;
  }
}

// ---- Files

TGUIChoixFichierADistance::TGUIChoixFichierADistance(Ref<IServiceSystemeFichiersADistance> AService,
                                                     Ref<IAttente> AAttente)
    : TObjetInterfacable(true), FAppels(std::move(AService), String(), std::move(AAttente)) {}

bool TGUIChoixFichierADistance::Choisir(String& AFichier, StringView ATitre, StringView ALibelleBouton,
                                        StringView ARepertoireInitial, StringView AExtension,
                                        const TypeDefinitionsFiltre& AFiltres, bool ASauvegarde, bool ACaches) {
  String chemin = CheminDeDepart(AFichier, ARepertoireInitial);
  // Only a save is stopped here, before the form opens, by an exception and not by a message.
  // AFichier has not been changed at this point.
  if (ASauvegarde && ContientCaracteresInvalidesChemin(chemin))
    throw Exception(Format(RS_CaracteresInvalides_S, {cCaracteresInvalidesNom}));
  String extension(AExtension);
  if (!extension.empty() && extension[0] == u'.') extension.erase(0, 1);
  // The form works on chemin, a local copy, so a cancelled choice leaves the caller's AFichier as
  // it was.
  if (!ChoisirFichierADistance(FAppels, FCheminsSansControle, ATitre, ALibelleBouton, AFiltres, chemin, extension,
                               ASauvegarde, ACaches))
    return false;
  AFichier = AvecExtensionParDefaut(chemin, extension);
  return true;
}

bool TGUIChoixFichierADistance::ChoisirFichierAOuvrir(String& AFichier, bool, StringView ATitre,
                                                      StringView ALibelleBouton, StringView ARepertoireInitial,
                                                      StringView AExtension, const TypeDefinitionsFiltre& AFiltres,
                                                      bool AAvecFichiersCaches) {
  return Choisir(AFichier, ATitre, ALibelleBouton, ARepertoireInitial, AExtension, AFiltres, false,
                 AAvecFichiersCaches);
}

bool TGUIChoixFichierADistance::ChoisirFichierAEnregistrer(String& AFichier, bool, StringView ATitre,
                                                           StringView ALibelleBouton, StringView ARepertoireInitial,
                                                           StringView AExtension,
                                                           const TypeDefinitionsFiltre& AFiltres) {
  return Choisir(AFichier, ATitre, ALibelleBouton, ARepertoireInitial, AExtension, AFiltres, true, false);
}

bool TGUIChoixFichierADistance::VerifierFichier(StringView AFichier, bool APourEcrire) {
  // The file itself may be missing or read-only: what is tested is the right to write in its
  // folder.
  if (APourEcrire) return FAppels.TestAccesChemin(PartieRepertoireADistance(AFichier), false, true);
  return FAppels.TestAccesChemin(SansDelimiteurFinalADistance(AFichier), true, false);
}

bool TGUIChoixFichierADistance::LireFichier(StringView AFichier, TBytes& AContenu) {
  // Emptied before the call, so that a server failure cannot leave the caller with the bytes of an
  // earlier read.
  AContenu.clear();
  AContenu = FAppels.ContenuFichier(AFichier);
  return !AContenu.empty();
}

bool TGUIChoixFichierADistance::EcrireFichier(StringView AFichier, const TBytes& AContenu) {
  FAppels.EnregistrerContenuFichier(AFichier, AContenu);
  return true;
}

// ---- Folders

TGUIChoixRepertoireADistance::TGUIChoixRepertoireADistance(Ref<IServiceSystemeFichiersADistance> AService,
                                                           Ref<IAttente> AAttente)
    : TObjetInterfacable(true), FAppels(std::move(AService), String(), std::move(AAttente)) {}

bool TGUIChoixRepertoireADistance::ChoisirRepertoire(String& ARepertoire, bool, StringView ATitre,
                                                     StringView ALibelleBouton) {
  return ChoisirRepertoireADistance(FAppels, ATitre, ALibelleBouton, ARepertoire);
}

bool TGUIChoixRepertoireADistance::VerifierRepertoire(StringView ARepertoire, bool APourEcrire) {
  return FAppels.TestAccesChemin(ARepertoire, false, APourEcrire);
}

void TGUIChoixRepertoireADistance::OuvrirDansExplorateur(StringView AChemin) { ExplorerADistance(FAppels, AChemin); }

// ---- The factory

Ref<IGUIChoixFichier> TFabriqueChoixFichiersADistance::ChoixFichier(
    const Ref<IServiceSystemeFichiersADistance>& AService, const Ref<IAttente>& AAttente, TOpenOptions) {
  // The temporary owner made by Creer lives until the end of this expression, so the object still
  // exists when the interface reference is built on it.
  return Ref<IGUIChoixFichier>(Creer<TGUIChoixFichierADistance>(AService, AAttente).get());
}

Ref<IGUIChoixRepertoire> TFabriqueChoixFichiersADistance::ChoixRepertoire(
    const Ref<IServiceSystemeFichiersADistance>& AService, const Ref<IAttente>& AAttente, TOpenOptions) {
  return Ref<IGUIChoixRepertoire>(Creer<TGUIChoixRepertoireADistance>(AService, AAttente).get());
}

}  // namespace orv
