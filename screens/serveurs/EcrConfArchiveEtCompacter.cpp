/*
 * Builds a modal confirmation window and turns the user's answers into a yes or no, a place and a
 * set of file kinds. Confirmer creates the window, fills it with the offered kinds, shows it and
 * reads the answers back only after a validation. The window is laid out at full height, then
 * folded until DefinirFichiersAnnexes brings kinds to show. FCases links a kind to its box, for
 * the filling and the reading alike.
 */
#include "screens/serveurs/EcrConfArchiveEtCompacter.h"

#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ArchiveFichiersExternes.h"
#include "screens/serveurs/FichiersExternesArchive.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kLargeurConfArchive = 523;
constexpr int kHauteurConfArchive = 248;
constexpr int kHauteurQuestionConfArchive = 80;
constexpr int kHauteurBoutonsConfArchive = 34;

// Bounds come before the alignment because panels aligned to the same edge are stacked by
// position. The panel belongs to AProprietaire; the caller only borrows the reference.
TKBSkinPanel& PanneauConfArchive(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int AHaut,
                                 int AHauteur) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetBounds(0, AHaut, AParent.ClientWidth(), AHauteur);
  panneau.SetAlign(AAlign);
  return panneau;
}

}  // namespace

TFicheOVParametresArchiveEtCompacter::TFicheOVParametresArchiveEtCompacter(TComponent* AOwner)
    : TKBSkinForm(AOwner, 1) {
  DefinirTailleClient(*this, kLargeurConfArchive, kHauteurConfArchive);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poMainFormCenter);
  SetCaption(LoadResString(RS_AFE_ArchiverEtCompacter));

  PanelQuestion = &PanneauConfArchive(*this, *this, alTop, 0, kHauteurQuestionConfArchive);
  Label1 = &CreerLibelleDialogue(*this, *PanelQuestion, LoadResString(RS_AFE_ConfirmezGeneration), 12, 8);
  RBServeur = &Creer<TKBRadioButton>(*this);
  RBServeur->SetParent(PanelQuestion);
  RBServeur->SetBounds(24, 30, kLargeurConfArchive - 36, 20);
  RBServeur->SetCaption(LoadResString(RS_AFE_SurServeur));
  RBAdminServeur = &Creer<TKBRadioButton>(*this);
  RBAdminServeur->SetParent(PanelQuestion);
  RBAdminServeur->SetBounds(24, 52, kLargeurConfArchive - 36, 20);
  RBAdminServeur->SetCaption(LoadResString(RS_AFE_SurAdministration));

  PanelBoutton = &PanneauConfArchive(*this, *this, alBottom, kHauteurConfArchive - kHauteurBoutonsConfArchive,
                                     kHauteurBoutonsConfArchive);
  OKBtn = &CreerBoutonDialogue(*this, *PanelBoutton, LoadResString(RS_AFE_Valider), mrOk, alNone, TRect{},
                               kLargeurConfArchive - 2 * 86, 6);
  CancelBtn = &CreerBoutonDialogue(*this, *PanelBoutton, LoadResString(RS_AFE_Annuler), mrCancel, alNone, TRect{},
                                   kLargeurConfArchive - 86, 6);
  CancelBtn->SetCancel(true);
  // Anchored to the right, the buttons keep their distance from that edge when the window is
  // resized.
  for (TKBButton* bouton : {OKBtn, CancelBtn}) bouton->SetAnchors(TAnchors{akTop, akRight});

  PanelParametres = &PanneauConfArchive(*this, *this, alClient, kHauteurQuestionConfArchive,
                                        kHauteurConfArchive - kHauteurQuestionConfArchive - kHauteurBoutonsConfArchive);
  LabelParametres = &Creer<TKBLabel>(*this);
  LabelParametres->SetParent(PanelParametres);
  LabelParametres->SetAlign(alTop);
  LabelParametres->SetWordWrap(true);
  LabelParametres->SetAlignWithMargins(true);
  LabelParametres->Margins().SetBounds(12, 4, 12, 4);
  LabelParametres->SetCaption(LoadResString(RS_AFE_AjouterFichiersExternes));
  KBSkinPanel1 = &PanneauConfArchive(*this, *PanelParametres, alTop, 40, 0);
  KBSkinPanel1->SetAutoSize(true);
  KBSkinPanel1->SetAlignWithMargins(true);
  KBSkinPanel1->Margins().SetBounds(24, 0, 12, 0);

  // The external files show only when some are offered.
  FHauteurParametres = PanelParametres->Height();
  PanelParametres->SetVisible(false);
  // With the panel at 248 - 80 - 34 = 134, the client height drops from 248 to 114.
  // FHauteurParametres keeps the amount removed so that DefinirFichiersAnnexes can add it back.
  DefinirTailleClient(*this, ClientWidth(), ClientHeight() - FHauteurParametres);
  RBAdminServeur->SetChecked(true);
}

// Expects to run once, before the window shows: a call with a non-empty set adds the height and
// creates new boxes each time. An empty set leaves the window folded and creates nothing.
void TFicheOVParametresArchiveEtCompacter::DefinirFichiersAnnexes(TypeFichiersAnnexesArchives AFichiers) {
  if (!AFichiers.EstVide()) {
    PanelParametres->SetVisible(true);
    DefinirTailleClient(*this, ClientWidth(), ClientHeight() + FHauteurParametres);
  }
  int haut = 0;
  for (int f = FAA_Photos; f <= FAA_ImagePageEtablissement; ++f) {
    const auto fichier = static_cast<TypeFichierAnnexeArchive>(f);
    if (!AFichiers.Contient(fichier)) continue;
    auto& cas = Creer<TKBCheckBox>(*this);
    cas.SetParent(KBSkinPanel1);
    cas.SetName(NomCaseFichierAnnexeArchive(fichier));
    cas.SetCaption(LibelleFichierAnnexeArchive(fichier));
    // Each box is placed below the previous one before it is aligned, so they stack in the order
    // of the enumeration: the third one offered gets top 40.
    cas.SetBounds(0, haut, KBSkinPanel1->ClientWidth(), 20);
    cas.SetAlign(alTop);
    haut += 20;
    FCases[fichier] = &cas;
  }
}

bool TFicheOVParametresArchiveEtCompacter::SurServeur() const { return RBServeur->Checked(); }

// A kind that was not offered has a null entry and is skipped, so the result is a subset of the
// offered kinds.
TypeFichiersAnnexesArchives TFicheOVParametresArchiveEtCompacter::FichiersAnnexesChoisis() const {
  TypeFichiersAnnexesArchives choisis;
  for (int f = FAA_Photos; f <= FAA_ImagePageEtablissement; ++f)
    if (FCases[f] && FCases[f]->Checked()) choisis.Inclure(static_cast<TypeFichierAnnexeArchive>(f));
  return choisis;
}

// AChoisis and ASurServeur are written only on mrOk; after a false result the caller's values are
// untouched. An empty label keeps the constructor's caption, whereas ATitre replaces the title in
// every case.
bool TFicheParametresArchive::Confirmer(StringView ATitre, StringView ALibelleServeur,
                                        StringView ALibelleAdministration, TypeFichiersAnnexesArchives AProposes,
                                        TypeFichiersAnnexesArchives& AChoisis, bool& ASurServeur) {
  // The window belongs to this local owner, which frees it on the early return as well.
  TComponent proprietaire(nullptr);
  auto& fiche = Creer<TFicheOVParametresArchiveEtCompacter>(proprietaire);
  fiche.SetCaption(ATitre);
  if (!ALibelleServeur.empty()) fiche.RBServeur->SetCaption(ALibelleServeur);
  if (!ALibelleAdministration.empty()) fiche.RBAdminServeur->SetCaption(ALibelleAdministration);
  fiche.DefinirFichiersAnnexes(AProposes);
  if (fiche.ShowModal() != mrOk) return false;
  ASurServeur = fiche.SurServeur();
  AChoisis = fiche.FichiersAnnexesChoisis();
  return true;
}

bool TDialogueSauvegardeFichiersAnnexes::ChoisirFichiersExternesEtDestination(
    String& AFichier, StringView ARepertoire, StringView AExtension, const TypeDefinitionsFiltre& AFiltres,
    TOpenOptions AOptions, TypeFichiersAnnexesArchives AProposes, TypeFichiersAnnexesArchives& AChoisis) {
  // The qualification is needed: inside this method the bare name finds the method itself, which
  // hides the free function.
  return orv::ChoisirFichiersExternesEtDestination(AFichier, AProposes, AChoisis, AFiltres, AExtension, ARepertoire,
                                                   u"", AOptions, nullptr);
}

}  // namespace orv
