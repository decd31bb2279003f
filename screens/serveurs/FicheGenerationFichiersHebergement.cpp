/*
 * Asks for a hosting number and a folder, has the files generated there and reports the outcome.
 * Executer shows the form; its Valider button runs the whole sequence of default folder, folder
 * choice and generation, then sets the modal result that closes the form. The type of the folder
 * chooser decides whether folders are tested and made on the server or on this machine. The chosen
 * folder, the details and the success flag stay in the form, where Executer reads them after
 * ShowModal to open the folder or show the counts.
 */
#include "screens/serveurs/FicheGenerationFichiersHebergement.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_FichiersADistance.h"
#include "screens/serveurs/CheminsADistance.h"
#include "screens/serveurs/ChoixFichiersADistance.h"
#include "system/windows/Fichiers.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

// ---- The statistics

std::vector<TypeLigneMessage> TFrameMessageStatsHebergement::Lignes(const TArrayDetailFichierGenereH& ADetails) {
  // The list gives the order of the message lines. Kinds without elements are included too;
  // ConstruireMessage drops them.
  std::vector<TypeLigneMessage> lignes;
  for (const TypeGenreFichierHebergement genre :
       {GFH_ArchivesCourriers, GFH_DocumentsJoints, GFH_DocumentsJointsEtablissement, GFH_DocumentsJointsEleves,
        GFH_Photos})
    lignes.push_back(TypeLigneMessage{ADetails[genre].NomFichier, ADetails[genre].NombreElements});
  return lignes;
}

String TFrameMessageStatsHebergement::ConstruireMessage(const std::vector<TypeLigneMessage>& ALignes) {
  static constexpr std::pair<StringView, StringView> cTextes[] = {
      {u".HPhotos", RS_PhotosGenerees},
      {u".HCourriers", RS_CourriersGeneres},
      {u".HDocJoints", RS_DocumentsJointsGeneres},
      {u".HDocJointEtablissement", RS_DocumentsEtablissementGeneres},
      {u".HDocJointEleve", RS_DocumentsEleveGeneres},
  };
  // Each kept line ends with a line break, and the final Trim removes the last one. Counts of 12,
  // 0 and 3 give two lines; if no count is above 0 the message is empty.
  String message;
  for (const TypeLigneMessage& ligne : ALignes) {
    if (ligne.FNombreElements <= 0) continue;
    const String extension = ExtensionADistance(ligne.FNomFichier);
    // An extension missing from the table keeps this general text, so the file is still reported
    // with its count and name.
    StringView texte = RS_ElementsInconnus;
    for (const auto& [ext, modele] : cTextes)
      if (extension == ext) texte = modele;
    message += u"- " + Format(LoadResString(texte), {ligne.FNombreElements, ligne.FNomFichier}) + u"\r\n";
  }
  return String(Trim(message));
}

// ---- The form

TFicheGenerationFichiersHebergement::TFicheGenerationFichiersHebergement(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 491, 142);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poOwnerFormCenter);
  SetKeyPreview(true);
  SetBorderIcons({biSystemMenu, biMinimize});

  FPanelNumeroHebergement = &Creer<TKBSkinPanel>(*this);
  FPanelNumeroHebergement->SetParent(this);
  FPanelNumeroHebergement->SetBevelOuter(bvNone);
  FPanelNumeroHebergement->SetShowCaption(false);
  FPanelNumeroHebergement->SetHeight(25);
  FPanelNumeroHebergement->SetAlignWithMargins(true);
  FPanelNumeroHebergement->Margins().SetBounds(5, 5, 5, 5);
  FPanelNumeroHebergement->SetAlign(alTop);

  FLabelNumeroHebergement = &Creer<TKBLabel>(*this);
  FLabelNumeroHebergement->SetParent(FPanelNumeroHebergement);
  FLabelNumeroHebergement->SetCaption(LoadResString(RS_NumeroHebergement));
  FLabelNumeroHebergement->SetLayout(tlCenter);
  FLabelNumeroHebergement->SetAlign(alLeft);

  FEditNumeroHebergement = &Creer<TKBEdit>(*this);
  FEditNumeroHebergement->SetParent(FPanelNumeroHebergement);
  FEditNumeroHebergement->SetAlignWithMargins(true);
  FEditNumeroHebergement->Margins().SetBounds(5, 2, 0, 2);
  FEditNumeroHebergement->SetAlign(alClient);

  FLabelExplications = &Creer<TKBLabel>(*this);
  FLabelExplications->SetParent(this);
  // Controls aligned to the top are stacked by their Top value. The number panel takes 35 with its
  // margins (5 + 25 + 5), so 40 puts this label below it.
  FLabelExplications->SetTop(40);
  FLabelExplications->SetAlignWithMargins(true);
  FLabelExplications->Margins().SetBounds(8, 8, 8, 8);
  FLabelExplications->SetAlign(alTop);
  FLabelExplications->SetWordWrap(true);
  FLabelExplications->SetCaption(LoadResString(RS_ExplicationsHebergement));

  FCBOuvrirDossier = &Creer<TKBCheckBox>(*this);
  FCBOuvrirDossier->SetParent(this);
  FCBOuvrirDossier->SetCaption(LoadResString(RS_OuvrirDossierApresGeneration));
  FCBOuvrirDossier->SetBounds(8, 112, 300, 17);
  FCBOuvrirDossier->SetChecked(true);

  FBoutonValider = &Creer<TKBButton>(*this);
  FBoutonValider->SetParent(this);
  FBoutonValider->SetCaption(LoadResString(RS_BoutonValiderHebergement));
  // In a client area of 491 by 142 this gives a left of 416 and a top of 112, leaving 6 at the
  // right edge. BtnAnnuler's counterpart below starts 75 further left, at 341, which leaves 6
  // between the two. The anchors are set after the bounds so that these distances are kept when
  // the form is resized.
  FBoutonValider->SetBounds(ClientWidth() - 75, ClientHeight() - 30, 69, 22);
  FBoutonValider->SetAnchors({akRight, akBottom});
  FBoutonValider->OnClick = [this](TComponent&) { FBoutonValiderClick(); };

  FBoutonAnnuler = &Creer<TKBButton>(*this);
  FBoutonAnnuler->SetParent(this);
  FBoutonAnnuler->SetCaption(LoadResString(RS_BoutonAnnulerHebergement));
  FBoutonAnnuler->SetBounds(FBoutonValider->Left() - 75, ClientHeight() - 30, 69, 22);
  FBoutonAnnuler->SetAnchors({akRight, akBottom});
  FBoutonAnnuler->SetCancel(true);
  FBoutonAnnuler->SetModalResult(mrCancel);
}

// Must run before the form is shown: FBoutonValiderClick uses both references without testing
// them.
void TFicheGenerationFichiersHebergement::Initialiser(const Ref<ITraitementGenerationFichiersHebergement>& ATraitement,
                                                      const Ref<IGUIChoixRepertoire>& AChoixRepertoire,
                                                      bool AAvecProgression) {
  FTraitement = ATraitement;
  FChoixRepertoire = AChoixRepertoire;
  FAvecProgression = AAvecProgression;
}

// Swaps the base's file name for the folder name and keeps its directory. For a base
// D:\Bases\Ecole.dat the name is cut to Ecole, and the result lies in D:\Bases. The remote path
// functions are used whichever machine holds the base.
String TFicheGenerationFichiersHebergement::DossierParDefaut(StringView ACheminBase) {
  const String nomBase = ChangerExtensionADistance(PartieNomADistance(ACheminBase), u"");
  return JoindreADistance(PartieRepertoireADistance(ACheminBase), Format(RS_DossierHebergement_S, {nomBase}));
}

bool TFicheGenerationFichiersHebergement::DossierExiste(StringView ADossier) {
  if (auto* distant = dynamic_cast<TGUIChoixRepertoireADistance*>(FChoixRepertoire.get()))
    return distant->VerifierRepertoire(ADossier, false);
  return TDirectory::Exists(ADossier);
}

// The remote service takes the parent folder, without its final delimiter, and the new name
// separately. That branch returns true once the call has come back; a failure raised as an
// exception is caught by FBoutonValiderClick.
bool TFicheGenerationFichiersHebergement::CreerDossier(StringView ADossier) {
  if (auto* distant = dynamic_cast<TGUIChoixRepertoireADistance*>(FChoixRepertoire.get())) {
    distant->CreerDossier(SansDelimiteurFinalADistance(PartieRepertoireADistance(ADossier)),
                          PartieNomADistance(ADossier));
    return true;
  }
  return TDirectory::CreateDirectory(ADossier);
}

// Meant for a folder that the same click has just made; the false asks for a deletion that is not
// recursive.
void TFicheGenerationFichiersHebergement::SupprimerDossier(StringView ADossier) {
  // The server's file service removes nothing: a folder made there stays.
  if (dynamic_cast<TGUIChoixRepertoireADistance*>(FChoixRepertoire.get()) == nullptr)
    TDirectory::Delete(ADossier, false);
}

// Runs the steps in a fixed order: make the default folder, let the user choose, drop the default
// folder if it was made for nothing, then generate. Apart from an exception raised outside the
// guarded parts, each path sets a modal result, so the form closes even when the user gives up the
// folder choice.
void TFicheGenerationFichiersHebergement::FBoutonValiderClick() {
  const String dossierDefaut = DossierParDefaut(FTraitement->GetCheminBase());
  bool dossierFait = false;
  try {
    // The folder is made first so that the chooser can open on it. dossierFait becomes true only
    // for a folder made here, which protects one that already existed from the removal below.
    if (!DossierExiste(dossierDefaut)) dossierFait = CreerDossier(dossierDefaut);
  } catch (const Exception&) {
    // The chooser then opens where it can.
  }
  String dossier = dossierDefaut;
  if (!FChoixRepertoire->ChoisirRepertoire(dossier, true, LoadResString(RS_ChoisirDestinationHebergement),
                                           LoadResString(RS_BoutonValiderHebergement)) ||
      dossier.empty()) {
    SetModalResult(mrCancel);
    return;
  }
  // The paths are compared without case or final delimiter, so the default folder returned with a
  // trailing backslash still counts as the same one and is not removed just before the generation.
  if (dossierFait && !EgalSansCasse(SansDelimiteurFinalADistance(dossier), SansDelimiteurFinalADistance(dossierDefaut)))
    SupprimerDossier(dossierDefaut);
  const Ref<IProgression> progression = FAvecProgression ? CreerProgression({}, Caption()) : nullptr;
  if (progression) progression->Afficher();
  // Set before the generation, so a chosen folder alone does not mean success; Executer also tests
  // FGenerationReussie.
  FDossierChoisi = dossier;
  // Stays mrCancel unless the generation succeeds, which covers a refusal to replace the existing
  // files and any other status.
  TModalResult resultat = mrCancel;
  try {
    const String numero(Trim(FEditNumeroHebergement->Text()));
    TArrayDetailFichierGenereH details;
    // The first call passes false for replacing, so files already there come back as a status. The
    // second call, with true, is made only after the user has agreed.
    TypeStatutRetourGeneration statut = FTraitement->Generer(dossier, numero, false, progression, details);
    if (statut == SRG_FichiersExistants) {
      if (PoserQuestionOuiNon(LoadResString(RS_FichiersHebergementExistants)) == mrYes) {
        // Clears what the first call may have filled in, so that its counts do not mix with those
        // of the second.
        details = {};
        FTraitement->Generer(dossier, numero, true, progression, details);
        statut = SRG_OK;
      }
    }
    if (statut == SRG_OK) {
      FDetails = details;
      FGenerationReussie = true;
      resultat = mrOk;
    }
  } catch (const Exception& e) {
    // The progress window is hidden before the message so that it does not stay up while the user
    // reads it.
    if (progression) progression->Masquer();
    AfficherInformation(e.Message(), u"");
    SetModalResult(mrCancel);
    return;
  }
  if (progression) progression->Masquer();
  SetModalResult(resultat);
}

bool TFicheGenerationFichiersHebergement::Executer(const Ref<ITraitementGenerationFichiersHebergement>& ATraitement,
                                                   const Ref<IGUIChoixRepertoire>& AChoixRepertoire,
                                                   StringView ANomFichier, bool AAvecProgression,
                                                   bool AAvecStatistiques) {
  TFicheGenerationFichiersHebergement fiche(nullptr);
  fiche.SetCaption(Format(LoadResString(RS_TitreGenerationHebergement), {ANomFichier}));
  fiche.Initialiser(ATraitement, AChoixRepertoire, AAvecProgression);
  if (fiche.ShowModal() == mrOk) {
    // Opening the folder takes precedence over the counts: with the box ticked, as it is by
    // default, no statistics appear even if AAvecStatistiques is true. The explorer receives the
    // path of the main file inside the chosen folder.
    if (fiche.FGenerationReussie && fiche.FCBOuvrirDossier->Checked() && !fiche.FDossierChoisi.empty())
      AChoixRepertoire->OuvrirDansExplorateur(JoindreADistance(fiche.FDossierChoisi, ANomFichier));
    else if (AAvecStatistiques)
      AfficherErreurAvecTitre(
          TFrameMessageStatsHebergement::ConstruireMessage(TFrameMessageStatsHebergement::Lignes(fiche.FDetails)),
          LoadResString(RS_GenerationTerminee));
  }
  return true;
}

}  // namespace orv
