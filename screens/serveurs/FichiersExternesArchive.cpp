/*
 * Runs a two-step choice: a box of check boxes for the extra files, then the save dialog, with the
 * chosen path rewritten when it lies on a mounted share. The check boxes are created and read back
 * by the same enumerator names, which tie the two loops together. Cancelling either step returns
 * false.
 */
#include "screens/serveurs/FichiersExternesArchive.h"

#include "foundation/object/TypeInfo.h"
#include "foundation/text/KBPath.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ArchiveFichiersExternes.h"
#include "screens/serveurs/MontagesReseau.h"
#include "ui/controls/KBDialogueSystemeFichiers.h"
#include "ui/messages/KBMessagesNCheckBox.h"

namespace orv {

namespace {

// A file under a mounted network share, in the share's "\\host\share\..." form; else unchanged.
String FormeReseau(const String& AFichier, const String& AMontages) {
  // The first entry whose mount point holds the file wins. With \\srv\base mounted on /mnt/b,
  // /mnt/b/x/a.orv becomes \\srv\base\x\a.orv.
  for (const TypeMontageReseau& montage : LireTableMontagesReseau(AMontages)) {
    // The added slash keeps /mnt/b from matching /mnt/bis/a.orv.
    const String racine = montage.PointMontage + u"/";
    if (AFichier.rfind(racine, 0) != 0) continue;
    String reste = AFichier.substr(racine.size());
    for (char16_t& c : reste)
      if (c == u'/') c = u'\\';
    return montage.Partage + u"\\" + reste;
  }
  return AFichier;
}

}  // namespace

String LibelleFichierAnnexeArchive(TypeFichierAnnexeArchive AFichier) {
  switch (AFichier) {
    case FAA_Photos: return LoadResString(RS_AFE_Photos);
    case FAA_LettresTypes:
    case FAA_ModelesDocuments: return LoadResString(RS_AFE_ModelesDocuments);
    case FAA_EnvoiDocumentArchive: return LoadResString(RS_AFE_HistoriqueDocumentsEnvoyes);
    case FAA_DocumentsJoints: return LoadResString(RS_AFE_DocumentsJoints);
    case FAA_JournalEvt: return LoadResString(RS_AFE_JournalEvenements);
    case FAA_QCM: return LoadResString(RS_AFE_QCM);
    case FAA_FormatImp: return LoadResString(RS_AFE_ModelesImpression);
    case FAA_FormatImpExp: return LoadResString(RS_AFE_ParametresImportExport);
    case FAA_ImageFondEcran: return LoadResString(RS_AFE_ImagesFondEspaces);
    // Kinds not listed above, such as FAA_ImagePageEtablissement, get an empty label.
    default: return {};
  }
}

String NomCaseFichierAnnexeArchive(TypeFichierAnnexeArchive AFichier) {
  return GetEnumName(TypeInfo<TypeFichierAnnexeArchive>(), AFichier);
}

bool ChoisirFichiersExternesEtDestination(String& AFichier, TypeFichiersAnnexesArchives AProposes,
                                          TypeFichiersAnnexesArchives& AChoisis, const TypeDefinitionsFiltre& AFiltres,
                                          StringView AExtension, StringView ARepertoire, StringView ATitre,
                                          TOpenOptions AOptions, TComponent* AOwner, const String& AMontages) {
  if (!AProposes.EstVide()) {
    TComponent proprietaire(nullptr);
    auto& boite = Creer<TKBConfirmationNCheckBox>(proprietaire, TKBBDBoutons{KBBOK, KBBCancel});
    boite.SetTitreMessage(u"");
    boite.SetTexteMessage(u"");
    boite.SetTitreQuestion(u"");
    boite.SetTexteQuestion(LoadResString(RS_AFE_AjouterFichiersExternes));
    int position = 0;
    // The loop relies on FAA_Photos and FAA_ImagePageEtablissement bounding the kinds; one
    // declared outside that range would be neither offered here nor read below. The position grows
    // only for offered kinds, so FAA_Photos and FAA_QCM alone take 0 and 1.
    for (int f = FAA_Photos; f <= FAA_ImagePageEtablissement; ++f) {
      const auto fichier = static_cast<TypeFichierAnnexeArchive>(f);
      if (AProposes.Contient(fichier))
        boite.AjouterUneCheckBox(LibelleFichierAnnexeArchive(fichier), 0, NomCaseFichierAnnexeArchive(fichier),
                                 position++, false, nullptr);
    }
    if (boite.ShowModal() != mrOk) return false;
    // Cleared only after the box is confirmed. The ticks are then stored before the save dialog
    // opens, so AChoisis is meaningful to the caller only when the result is true.
    AChoisis = {};
    for (int f = FAA_Photos; f <= FAA_ImagePageEtablissement; ++f) {
      const auto fichier = static_cast<TypeFichierAnnexeArchive>(f);
      // Testing AProposes first means that only boxes actually created are looked up by name.
      if (AProposes.Contient(fichier) && boite.GetCheckBoxChecked(NomCaseFichierAnnexeArchive(fichier)))
        AChoisis.Inclure(fichier);
    }
  }
  if (!TKBDialogueFichiers::ChoisirFichierPourSauvegarde(AFichier, AFiltres.ConstruireChaineFiltre(), AExtension,
                                                         ARepertoire, ATitre, u"", AOptions, AOwner))
    return false;
  // The path is made full before the mount lookup, which compares it from its first character with
  // the mount points.
  AFichier = FormeReseau(TPath::Make(u"", AFichier, true), AMontages);
  return true;
}

}  // namespace orv
