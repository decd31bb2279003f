/*
 * Turns a dialog's settings into a request, has it answered by the toolkit's dialog or by an
 * installed responder, and checks the answer before keeping it. Demande builds the request once
 * per Execute, and both roads pass through Conclure, which alone writes the chosen paths and type
 * index back. A refused choice is explained to a person and asked again, while for a responder it
 * simply ends Execute with false. The responder is shared by the whole process, not held by each
 * dialog.
 */
#include "platform/vcl/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <utility>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

namespace {

// Empty means a person answers; Execute tests it at each call.
TRepondeurDialogueFichiers gRepondeur;

// Why a choice is refused.
constexpr char16_t RS_AucunFichierChoisi[] = u"Aucun fichier n'a été choisi.";
constexpr char16_t RS_UnSeulFichier[] = u"Un seul fichier peut être choisi.";
constexpr char16_t RS_DossierAbsent[] = u"Le dossier « %s » n'existe pas.";
constexpr char16_t RS_FichierAbsent[] = u"Le fichier « %s » n'existe pas.";
constexpr char16_t RS_EstUnDossier[] = u"« %s » est un dossier.";

// AModele must contain "%s". Only the first one is replaced, so a "%s" inside a file name stays
// plain text.
String Motif(StringView AModele, const String& ANom) {
  String motif(AModele);
  motif.replace(motif.find(u"%s"), 2, ANom);
  return motif;
}

// Both types hold UTF-16, so the units are copied without conversion.
String DepuisQString(const QString& ATexte) {
  return String(reinterpret_cast<const char16_t*>(ATexte.utf16()), static_cast<size_t>(ATexte.size()));
}

// The toolkit's filter of a file type: "Texte (*.txt *.csv)".
QString FiltreQt(const TFileTypeItem& AType) {
  QString masques = VersQString(AType.FileMask);
  // "*.txt; *.csv" would now hold two spaces in a row; simplified() brings them back to one.
  masques.replace(u';', u' ');
  return VersQString(AType.DisplayName) + QStringLiteral(" (") + masques.simplified() + u')';
}

// A chosen path made absolute against the dialog's folder, with the default
// extension when its name has none.
QString CheminComplet(const TDemandeDialogueFichiers& ADemande, const String& AChemin) {
  // An absolute choice ignores the folder; a relative one is joined to it and cleaned: "../c.txt"
  // from "/a/b" gives "/a/c.txt".
  QString chemin = QDir::cleanPath(QDir(VersQString(ADemande.Dossier)).absoluteFilePath(VersQString(AChemin)));
  if (ADemande.Options.Contient(fdoPickFolders) || ADemande.ExtensionParDefaut.empty()) return chemin;
  // Any dot in the last part counts as an extension: with "csv", "rapport" becomes "rapport.csv"
  // but "rapport.v2" stays. A dot in a folder's name does not count.
  if (QFileInfo(chemin).fileName().contains(u'.')) return chemin;
  return chemin + u'.' + VersQString(ADemande.ExtensionParDefaut);
}

// The person's own answer, in the toolkit's dialog.
TReponseDialogueFichiers DemanderALaPersonne(const TDemandeDialogueFichiers& ADemande, QWidget* AParent) {
  QFileDialog dialogue(AParent);
  dialogue.setOption(QFileDialog::DontUseNativeDialog);
  if (!ADemande.Titre.empty()) dialogue.setWindowTitle(VersQString(ADemande.Titre));
  if (!ADemande.LibelleOk.empty()) dialogue.setLabelText(QFileDialog::Accept, VersQString(ADemande.LibelleOk));
  const TFileDialogOptions o = ADemande.Options;
  dialogue.setAcceptMode(ADemande.Enregistrement ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The order decides: folder picking wins over multiple selection, and saving falls through to
  // AnyFile so that a new name can be typed.
  if (o.Contient(fdoPickFolders)) {
    dialogue.setFileMode(QFileDialog::Directory);
    dialogue.setOption(QFileDialog::ShowDirsOnly);
  } else if (!ADemande.Enregistrement && o.Contient(fdoAllowMultiSelect)) {
    dialogue.setFileMode(QFileDialog::ExistingFiles);
  } else if (!ADemande.Enregistrement && o.Contient(fdoFileMustExist)) {
    dialogue.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialogue.setFileMode(QFileDialog::AnyFile);
  }
  // The toolkit's option is the negative of ours, hence the inversion. Conclure has no overwrite
  // check, so a responder's answer never meets this prompt.
  dialogue.setOption(QFileDialog::DontConfirmOverwrite, !o.Contient(fdoOverWritePrompt));
  dialogue.setOption(QFileDialog::DontResolveSymlinks, o.Contient(fdoNoDereferenceLinks));
  if (o.Contient(fdoForceShowHidden)) dialogue.setFilter(dialogue.filter() | QDir::Hidden);
  QStringList filtres;
  for (const TFileTypeItem& t : ADemande.Types) filtres << FiltreQt(t);
  if (!filtres.isEmpty() && !o.Contient(fdoPickFolders)) {
    dialogue.setNameFilters(filtres);
    // 1-based: 2 selects filtres[1]. An index out of range leaves the toolkit's own selection.
    if (ADemande.IndexType >= 1 && ADemande.IndexType <= filtres.size())
      dialogue.selectNameFilter(filtres[ADemande.IndexType - 1]);
  }
  if (!ADemande.ExtensionParDefaut.empty()) dialogue.setDefaultSuffix(VersQString(ADemande.ExtensionParDefaut));
  if (!ADemande.Dossier.empty()) dialogue.setDirectory(VersQString(ADemande.Dossier));
  if (!ADemande.NomFichier.empty()) dialogue.selectFile(VersQString(ADemande.NomFichier));

  TReponseDialogueFichiers reponse;
  if (dialogue.exec() != QDialog::Accepted) return reponse;
  reponse.Confirme = true;
  for (const QString& f : dialogue.selectedFiles()) reponse.Chemins.push_back(DepuisQString(f));
  // The type is found again by its filter text. Text that is not in the list leaves IndexType at
  // 0, which Conclure takes as unchanged.
  const qsizetype index = filtres.indexOf(dialogue.selectedNameFilter());
  if (index >= 0) reponse.IndexType = static_cast<int>(index) + 1;
  return reponse;
}

}  // namespace

TDemandeDialogueFichiers TCustomFileDialog::Demande() const {
  TDemandeDialogueFichiers d;
  d.Enregistrement = Enregistrement();
  d.Titre = FTitle;
  d.Types = FFileTypes;
  d.IndexType = FFileTypeIndex;
  d.ExtensionParDefaut = FDefaultExtension;
  // CheminComplet adds the dot itself, so ".csv" and "csv" must both arrive as "csv".
  if (!d.ExtensionParDefaut.empty() && d.ExtensionParDefaut.front() == u'.') d.ExtensionParDefaut.erase(0, 1);
  d.LibelleOk = FOkButtonLabel;
  d.Options = FOptions;
  // A name given with its folder starts the dialog in that folder.
  const QFileInfo nom(VersQString(FFileName));
  // QFileInfo gives "." as the path of a bare name, which is how the test below tells "x.csv" from
  // "/data/x.csv".
  const QString dossierDuNom = FFileName.empty() ? QString() : nom.path();
  if (!FFileName.empty() && dossierDuNom != QStringLiteral(".") && QDir(dossierDuNom).exists()) {
    d.Dossier = DepuisQString(QDir(dossierDuNom).absolutePath());
    d.NomFichier = DepuisQString(nom.fileName());
  } else {
    // Also reached when the name's folder does not exist: that folder is dropped and only the last
    // part is proposed, in the default or current folder.
    d.Dossier = FDefaultFolder.empty() ? DepuisQString(QDir::currentPath()) : FDefaultFolder;
    d.NomFichier = FFileName.empty() ? String() : DepuisQString(nom.fileName());
  }
  return d;
}

// An empty result means accepted. Paths gather in a local list and the fields change only after
// the loop, so a bad third file leaves the previous choice whole.
String TCustomFileDialog::Conclure(const TDemandeDialogueFichiers& ADemande, const TReponseDialogueFichiers& AReponse) {
  if (AReponse.Chemins.empty()) return RS_AucunFichierChoisi;
  const TFileDialogOptions o = ADemande.Options;
  // Multiple selection counts only for opening, in step with the file mode set in
  // DemanderALaPersonne.
  const bool plusieurs = o.Contient(fdoAllowMultiSelect) && !ADemande.Enregistrement;
  if (AReponse.Chemins.size() > 1 && !plusieurs) return RS_UnSeulFichier;
  std::vector<String> chemins;
  for (const String& c : AReponse.Chemins) {
    // Tested before completion, which would turn an empty path into the starting folder itself.
    if (c.empty()) return RS_AucunFichierChoisi;
    const QString chemin = CheminComplet(ADemande, c);
    const QFileInfo info(chemin);
    const String nom = DepuisQString(chemin);
    if (o.Contient(fdoPickFolders)) {
      // A folder dialog gives only folders that exist.
      if (!info.isDir()) return Motif(RS_DossierAbsent, nom);
    } else {
      if (info.isDir()) return Motif(RS_EstUnDossier, nom);
      // Comes before the folder test, so with fdoFileMustExist a file in a missing folder is
      // reported as a missing file. The folder message then serves fdoPathMustExist alone.
      if (o.Contient(fdoFileMustExist) && !info.exists()) return Motif(RS_FichierAbsent, nom);
      if ((o.Contient(fdoPathMustExist) || o.Contient(fdoFileMustExist)) && !info.dir().exists())
        return Motif(RS_DossierAbsent, DepuisQString(info.path()));
    }
    chemins.push_back(nom);
  }
  FFiles.BeginUpdate();
  FFiles.Clear();
  for (const String& c : chemins) FFiles.Add(c);
  FFiles.EndUpdate();
  // There is at least one path here: an empty answer was refused at the top, and each path that
  // passed was added.
  FFileName = chemins.front();
  if (AReponse.IndexType >= 1 && AReponse.IndexType <= static_cast<int>(FFileTypes.size()))
    FFileTypeIndex = AReponse.IndexType;
  return String();
}

bool TCustomFileDialog::Execute(TWinControl* AOwner) {
  const TDemandeDialogueFichiers demande = Demande();
  if (gRepondeur) {
    // The answer may install the next one: it is taken before it runs.
    TRepondeurDialogueFichiers repondeur = gRepondeur;
    const TReponseDialogueFichiers reponse = repondeur(demande);
    // A refused answer gives false with no message and no second question, so a responder cannot
    // loop.
    return reponse.Confirme && Conclure(demande, reponse).empty();
  }
  QWidget* parent = nullptr;
  if (AOwner)
    parent = WidgetQt(*AOwner).window();
  else if (TCustomForm* active = Screen().ActiveForm())
    parent = WidgetQt(*active).window();
  // The request stays the same at each turn: after a refusal the dialog reopens on the original
  // folder and name, not on the refused choice.
  for (;;) {
    const TReponseDialogueFichiers reponse = DemanderALaPersonne(demande, parent);
    if (!reponse.Confirme) return false;
    const String motif = Conclure(demande, reponse);
    if (motif.empty()) return true;
    QMessageBox::warning(parent, VersQString(demande.Titre), VersQString(motif));
  }
}

void RemplacerDialogueFichiers(TRepondeurDialogueFichiers ARepondeur) { gRepondeur = std::move(ARepondeur); }

}  // namespace orv
