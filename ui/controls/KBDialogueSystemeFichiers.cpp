/*
 * Runs the file and folder dialogs and the path work around them. PreparerDialogue fills each file
 * dialog, turning the filter string and the older options into the dialog's own types, and the
 * caller's argument is written only once Execute has confirmed. EnregistrerLeFichierSous wraps the
 * save dialog in a life cycle: it makes a missing folder, remembers the highest one it made, asks,
 * then removes what it made if the choice lies elsewhere. No state is kept between calls.
 */
#include "ui/controls/KBDialogueSystemeFichiers.h"

#include <filesystem>
#include <system_error>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/win/Ressources.h"
#include "system/windows/Fichiers.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/controls/Chaines_DialogueFichiers.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

fs::path VersChemin(StringView AChemin) { return fs::path(UTF8Encode(AChemin)); }
String DepuisChemin(const fs::path& AChemin) { return UTF8ToString(AChemin.string()); }

// The size test keeps a lone "/" as it is, since the root without its slash would become an empty
// path; "/a//" gives "/a".
String SansSeparateurFinal(StringView AChemin) {
  String s(AChemin);
  while (s.size() > 1 && s.back() == u'/') s.pop_back();
  return s;
}

String AvecSeparateurFinal(StringView AChemin) {
  String s(AChemin);
  if (s.empty() || s.back() != u'/') s += u'/';
  return s;
}

TWinControl* FenetreDesDialogues() { return FicheDuDessus(nullptr); }

// What the open and save dialogs share: the button, the extension, the types, where the dialog
// starts and with which name, the title and the options.
void PreparerDialogue(TCustomFileDialog& ADialogue, StringView ANomFile, StringView AFilter, StringView AExtension,
                      StringView AInitialRep, StringView ATitre, StringView ALabelButton, TOpenOptions AOptions) {
  if (!ALabelButton.empty()) ADialogue.SetOkButtonLabel(ALabelButton);
  ADialogue.SetDefaultExtension(AExtension);
  ADialogue.FileTypes() = TypesFichiersDuFiltre(AFilter);
  // The folder of the proposed name wins over AInitialRep: with "/a/b.txt" and "/c" the dialog
  // starts in "/a" and proposes "b.txt".
  const String dossier = DossierDuChemin(ANomFile);
  ADialogue.SetDefaultFolder(dossier.empty() ? AInitialRep : StringView(dossier));
  ADialogue.SetFileName(NomDuChemin(ANomFile));
  if (!ATitre.empty()) ADialogue.SetTitle(ATitre);
  ADialogue.SetOptions(ConvertirOptionsOuverture(AOptions));
}

// The folder that stands in for one that cannot be created: the extension's folder of the
// application's own tree, created; empty when there is none.
String DossierDeRemplacement(StringView AExtension) {
  Ref<IDossierSpecial> dossiers;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(dossiers) || !dossiers) return {};
  // Leading dots go first, so ".pdf" names the folder "pdf"; "../x" is left as "/x" and is refused
  // for its slash.
  String nom(AExtension);
  while (!nom.empty() && nom.front() == u'.') nom.erase(0, 1);
  // The extension names one folder: nothing in it may lead elsewhere.
  if (nom.empty() || nom.find(u'/') != String::npos || nom == u"..") return {};
  const String dossier = dossiers->GetDossier(kRacineDocuments, NDS_Application, kDossierCreer, nom);
  return DossierExiste(dossier) ? dossier : String();
}

// The highest missing folder of the path (the one whose removal undoes a creation); the path
// itself when its parent exists, empty when the path exists.
String PremierDossierManquant(StringView AChemin) {
  // The trailing slash must go first: parent_path of "/a/b/" is "/a/b", the same folder again.
  fs::path p = VersChemin(SansSeparateurFinal(AChemin));
  if (DossierExiste(DepuisChemin(p))) return {};
  fs::path manquant = p;
  // Climbs while the parent is missing too. With only "/a" present, "/a/b/c" moves manquant to
  // "/a/b" and stops there. The root is its own parent, which the comparison with manquant
  // catches; a relative path ends on an empty parent.
  for (fs::path parent = p.parent_path(); !parent.empty() && parent != manquant; parent = parent.parent_path()) {
    if (DossierExiste(DepuisChemin(parent))) break;
    manquant = parent;
  }
  return DepuisChemin(manquant);
}

// Removes the empty folders from AFeuille up to ARacine included (those the dialog made).
void RetirerDossiersCrees(StringView AFeuille, StringView ARacine) {
  fs::path p = VersChemin(SansSeparateurFinal(AFeuille));
  const fs::path racine = VersChemin(ARacine);
  for (;;) {
    // A non-zero result ends the climb: a folder that could not be removed keeps its parent from
    // being empty, so going on would gain nothing.
    if (SupprimerDossierVide(DepuisChemin(p)) != 0) return;
    // Tested after the removal, so that ARacine goes too.
    if (p == racine || p.parent_path() == p) return;
    p = p.parent_path();
  }
}

// Compares text, not the disk. The added slash keeps siblings apart: "/a/bc/f" is not inside
// "/a/b", since the prefix looked for is "/a/b/".
bool EstDansDossier(StringView AChemin, StringView ADossier) {
  const String dossier = AvecSeparateurFinal(ADossier);
  return AChemin.size() >= dossier.size() && AChemin.substr(0, dossier.size()) == dossier;
}

}  // namespace

// Builds the set from the table alone, so an option absent from it is dropped silently:
// ofHideReadOnly and ofEnableSizing, which EnregistrerLeFichierSous passes, add nothing to the
// result.
TFileDialogOptions ConvertirOptionsOuverture(TOpenOptions AOptions) {
  static constexpr std::pair<TOpenOption, TFileDialogOption> kCorrespondances[] = {
      {ofOverwritePrompt, fdoOverWritePrompt},
      {ofNoChangeDir, fdoNoChangeDir},
      {ofNoValidate, fdoNoValidate},
      {ofAllowMultiSelect, fdoAllowMultiSelect},
      {ofExtensionDifferent, fdoStrictFileTypes},
      {ofPathMustExist, fdoPathMustExist},
      {ofFileMustExist, fdoFileMustExist},
      {ofCreatePrompt, fdoCreatePrompt},
      {ofShareAware, fdoShareAware},
      {ofNoReadOnlyReturn, fdoNoReadOnlyReturn},
      {ofNoTestFileCreate, fdoNoTestFileCreate},
      {ofNoDereferenceLinks, fdoNoDereferenceLinks},
      {ofDontAddToRecent, fdoDontAddToRecent},
      {ofForceShowHidden, fdoForceShowHidden}};
  TFileDialogOptions resultat;
  for (const auto& [ouverture, dialogue] : kCorrespondances)
    if (AOptions.Contient(ouverture)) resultat.Inclure(dialogue);
  return resultat;
}

// Splits at each bar, then pairs the parts. "A|*.a|B" gives three parts and one type, as index 2
// has no partner; the empty part after a closing bar stays unpaired in the same way.
std::vector<TFileTypeItem> TypesFichiersDuFiltre(StringView AFiltre) {
  std::vector<String> parties;
  size_t debut = 0;
  for (;;) {
    const size_t barre = AFiltre.find(u'|', debut);
    parties.emplace_back(AFiltre.substr(debut, barre == StringView::npos ? StringView::npos : barre - debut));
    if (barre == StringView::npos) break;
    debut = barre + 1;
  }
  std::vector<TFileTypeItem> types;
  if (AFiltre.empty()) return types;
  for (size_t i = 0; i + 1 < parties.size(); i += 2) types.push_back({parties[i], parties[i + 1]});
  return types;
}

String CheminComplet(StringView AChemin) {
  if (AChemin.empty()) return {};
  std::error_code erreur;
  // With the error_code overloads a failure does not throw; if no absolute form can be had, the
  // text comes back unchanged.
  fs::path p = fs::absolute(VersChemin(AChemin), erreur);
  if (erreur) return String(AChemin);
  const bool dossier = AChemin.back() == u'/';
  // Links are followed in the part that exists and the rest is tidied as text. If that fails, ".."
  // is resolved by text alone: "/a/l/../b" becomes "/a/b" even when l is a link.
  fs::path canonique = fs::weakly_canonical(p, erreur);
  if (erreur) canonique = p.lexically_normal();
  String resultat = DepuisChemin(canonique);
  return dossier ? AvecSeparateurFinal(resultat) : resultat;
}

bool TKBDialogueFichiers::ChoisirRepertoire(String& ANomPath, StringView ATitre, StringView ALabelButton,
                                            TComponent* AOwner, bool AActualiseCurrentDir) {
  (void)AOwner;  // the dialog opens over the top-most form, whoever asks
  TFileOpenDialog dialogue(nullptr);
  dialogue.SetOptions({fdoPickFolders, fdoForceFileSystem, fdoPathMustExist});
  if (!ATitre.empty()) dialogue.SetTitle(ATitre);
  if (!ALabelButton.empty()) dialogue.SetOkButtonLabel(ALabelButton);
  dialogue.SetDefaultFolder(ANomPath);
  if (!dialogue.Execute(FenetreDesDialogues())) return false;
  ANomPath = AvecSeparateurFinal(dialogue.FileName());
  if (AActualiseCurrentDir) {
    std::error_code erreur;
    // A failed change of folder is not reported: the choice itself stands and the result remains
    // true.
    fs::current_path(VersChemin(ANomPath), erreur);
  }
  return true;
}

bool TKBDialogueFichiers::ChoisirFichier(String& ANomFile, StringView AFilter, StringView AExtension,
                                         StringView AInitialRep, StringView ATitre, StringView ALabelButton,
                                         TOpenOptions AOptions, TComponent* AOwner) {
  (void)AOwner;
  TFileOpenDialog dialogue(nullptr);
  PreparerDialogue(dialogue, ANomFile, AFilter, AExtension, AInitialRep, ATitre, ALabelButton, AOptions);
  if (!dialogue.Execute(FenetreDesDialogues())) return false;
  ANomFile = dialogue.FileName();
  return true;
}

bool TKBDialogueFichiers::ChoisirFichiers(TStrings& AFiles, StringView AFilter, StringView AExtension,
                                          StringView AInitialRep, StringView ATitre, StringView ALabelButton,
                                          TOpenOptions AOptions, TComponent* AOwner) {
  (void)AOwner;
  TFileOpenDialog dialogue(nullptr);
  const String premier = AFiles.Count() > 0 ? AFiles.Strings(0) : String();
  PreparerDialogue(dialogue, DossierDuChemin(premier), AFilter, AExtension, AInitialRep, ATitre, ALabelButton,
                   AOptions);
  if (!dialogue.Execute(FenetreDesDialogues())) return false;
  // The old first entry set the starting folder, so the list is replaced only here; a cancelled
  // dialog leaves it untouched.
  AFiles.Assign(dialogue.Files());
  return true;
}

bool TKBDialogueFichiers::ChoisirFichierPourSauvegarde(String& ANomFile, StringView AFilter, StringView AExtension,
                                                       StringView AInitialRep, StringView ATitre,
                                                       StringView ALabelButton, TOpenOptions AOptions,
                                                       TComponent* AOwner) {
  (void)AOwner;
  TFileSaveDialog dialogue(nullptr);
  // Only the first dot is taken out: ".pdf" becomes "pdf" and ".tar.gz" becomes "tar.gz".
  StringView extension = AExtension;
  if (const size_t point = extension.find(u'.'); point != StringView::npos) {
    String sansPoint(extension.substr(0, point));
    sansPoint += extension.substr(point + 1);
    // Called inside this block because sansPoint, which the argument views, dies at its end.
    PreparerDialogue(dialogue, ANomFile, AFilter, sansPoint, AInitialRep, ATitre, ALabelButton, AOptions);
  } else {
    PreparerDialogue(dialogue, ANomFile, AFilter, extension, AInitialRep, ATitre, ALabelButton, AOptions);
  }
  if (!dialogue.Execute(FenetreDesDialogues())) return false;
  ANomFile = dialogue.FileName();
  return true;
}

// With "/d" present and "/d/x/y/" asked for, both folders are made and dossierCree is "/d/x".
// Cancelling removes "y", then "x"; choosing "/d/x/f.pdf" keeps both, even though "y" stays empty.
bool TKBDialogueFichiers::EnregistrerLeFichierSous(String& ANomRepertoire, String& ANomFichier,
                                                   bool AConfirmationEcrasement, StringView AExtension,
                                                   StringView ASuffixeMasque) {
  try {
    // Written back before anything is asked, so the caller's name stays converted even after a
    // cancel.
    ANomFichier = ConvertirEnNomFichierAscii(ANomFichier);

    String dossier = SansSeparateurFinal(ANomRepertoire);
    String dossierCree;  // the highest folder made here, to undo
    if (!dossier.empty() && !DossierExiste(dossier)) {
      // Must be worked out before CreateDirectory: once the folder exists there is no missing one
      // left to find, and the undo would have no root.
      const String manquant = PremierDossierManquant(dossier);
      if (TDirectory::CreateDirectory(dossier)) {
        dossierCree = manquant;
      } else {
        // dossierCree stays empty on this branch, so the replacement folder is not removed
        // afterwards.
        const String remplacement = DossierDeRemplacement(AExtension);
        dossier = SansSeparateurFinal(remplacement);
      }
    }

    TOpenOptions options{ofHideReadOnly, ofEnableSizing};
    if (AConfirmationEcrasement) options.Inclure(ofOverwritePrompt);
    String filtre = LoadResString(RS_Fichiers) + u" " + MajusculesInvariant(AExtension) + u"|*";
    filtre += ASuffixeMasque;
    String titre = LoadResString(RS_EnregistrerFichiers) + u" *";
    titre += ASuffixeMasque;
    titre += u" " + LoadResString(RS_Sous) + u" :";

    String nom = ANomFichier;
    const bool confirme =
        ChoisirFichierPourSauvegarde(nom, filtre, AExtension, AvecSeparateurFinal(dossier), titre, {}, options);
    String dossierChoisi;
    if (confirme) {
      dossierChoisi = SansSeparateurFinal(DossierDuChemin(nom));
      ANomFichier = CheminSansExtension(nom);
    }
    if (!dossierCree.empty() && DossierExiste(dossierCree) && !(confirme && EstDansDossier(nom, dossierCree)))
      RetirerDossiersCrees(dossier, dossierCree);
    ANomRepertoire = dossierChoisi;
    return confirme;
  } catch (...) {
    // An exception from the steps before the final assignment leaves ANomRepertoire as the caller
    // gave it, unlike a cancel, which empties it.
    return false;
  }
}

bool TKBDialogueFichiers::SupprimerFichierExistant(StringView ANomFichier) {
  if (ANomFichier.empty() || !FichierExiste(ANomFichier)) return false;
  // The path itself goes: a link, never the file behind it.
  std::error_code erreur;
  // remove gives false without an error when the file vanished after the check, so only a deletion
  // made here counts as success.
  return fs::remove(VersChemin(ANomFichier), erreur) && !erreur;
}

void TKBDialogueFichiers::OuvertureExplorateur(StringView ARepertoire) {
  LancerProcessusExterne(ARepertoire, {}, {}, u"explore", false, AffichageFenetreNormale, false);
}

}  // namespace orv
