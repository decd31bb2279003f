/*
 * Lets the user browse a server's file system in a modal form and, when a choice is asked for,
 * hands back the chosen path. The free functions at the end each build a form on the stack, adapt
 * its captions and buttons, pass the request through Initialiser and show it. The explorer starts
 * later, from AvantAjustement, once the options and filters are known. It then reports paths
 * through SurChangementChemin, and BtnValiderClick decides whether the form may close with mrOk.
 */
#include "screens/serveurs/FicheChoixRepertoireOuFichierADistance.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_FichiersADistance.h"
#include "screens/serveurs/ChoixFichiersADistance.h"
#include "screens/serveurs/FrameExplorateurADistance.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFicheChoixRepertoireOuFichierADistance::TFicheChoixRepertoireOuFichierADistance(TComponent* AOwner)
    : TKBSkinForm(AOwner, 1) {
  SetCaption(LoadResString(RS_TitreChoixRepertoireADistance));
  DefinirTailleClient(*this, 734, 361);
  SetBorderStyle(bsSizeable);
  SetBorderIcons({biSystemMenu, biMinimize, biMaximize});
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  Padding().SetTop(3);

  PanelBoutons = &Creer<TKBSkinPanel>(*this);
  PanelBoutons->SetParent(this);
  PanelBoutons->SetBevelOuter(bvNone);
  PanelBoutons->SetShowCaption(false);
  PanelBoutons->SetHeight(36);
  PanelBoutons->SetAlign(alBottom);

  BtnValider = &Creer<TKBButton>(*this);
  BtnValider->SetParent(PanelBoutons);
  BtnValider->SetCaption(LoadResString(RS_SelectionnerADistance));
  BtnValider->SetTop(6);
  // This button has a handler and no modal result because the path must pass a check before the
  // form may close; BtnAnnuler closes it through its modal result alone.
  BtnValider->OnClick = [this](TComponent&) { BtnValiderClick(); };

  BtnAnnuler = &Creer<TKBButton>(*this);
  BtnAnnuler->SetParent(PanelBoutons);
  BtnAnnuler->SetCaption(LoadResString(RS_Annuler));
  BtnAnnuler->SetTop(6);
  BtnAnnuler->SetCancel(true);
  BtnAnnuler->SetModalResult(mrCancel);

  FFrame = &Creer<TFrameExplorateurADistance>(*this);
  FFrame->SetParent(this);
  // The minimum size is half the larger of the form's and the explorer's own sizes, so the
  // explorer is measured before alClient stretches it. With a client width of 734 and an explorer
  // no wider, the minimum width is 367.
  Constraints().SetMinWidth(std::max(ClientWidth(), FFrame->Width()) / 2);
  Constraints().SetMinHeight(std::max(ClientHeight(), FFrame->Height() + PanelBoutons->Height()) / 2);
  FFrame->SetAlign(alClient);
}

// Stores the request and gives the explorer its service, without starting it. The strings and
// filters are copied, but AAppels and ASansControle are kept as pointers. It must run before the
// form is shown: AvantAjustement starts no explorer without FAppels, and BtnValiderClick
// dereferences it unchecked.
void TFicheChoixRepertoireOuFichierADistance::Initialiser(TAppelsSystemeFichiersADistance& AAppels,
                                                          const TypeEnsemble<String>& ASansControle, StringView AChemin,
                                                          StringView AExtensionParDefaut,
                                                          const TypeDefinitionsFiltre& AFiltres, bool ASauvegarde,
                                                          bool AFichiersCaches) {
  FAppels = &AAppels;
  FCheminsSansControle = &ASansControle;
  FChemin = String(AChemin);
  FExtensionParDefaut = String(AExtensionParDefaut);
  FFiltres = AFiltres;
  FOptions = static_cast<uint8_t>((ASauvegarde ? cOptionChoixSauvegarde : 0) |
                                  (AFichiersCaches ? cOptionChoixFichiersCaches : 0));
  FFrame->DefinirService(AAppels);
}

void TFicheChoixRepertoireOuFichierADistance::DefinirTableMontages(String AFichier) {
  FFrame->DefinirTableMontages(std::move(AFichier));
}

void TFicheChoixRepertoireOuFichierADistance::AvantAjustement() {
  TKBSkinForm::AvantAjustement();
  for (TKBButton* bouton : {BtnValider, BtnAnnuler}) bouton->AjusterTaille();
  // Places the buttons from the right edge once their widths are final. With a panel 734 wide and
  // buttons of 100 and 80, BtnValider starts at 629 and BtnAnnuler at 544; if BtnValider is
  // hidden, BtnAnnuler takes the edge and starts at 649. The anchors come last so that they hold
  // these positions on later resizes.
  const int droite = PanelBoutons->ClientWidth() - 5;
  BtnValider->SetLeft(droite - BtnValider->Width());
  BtnAnnuler->SetLeft((BtnValider->Visible() ? BtnValider->Left() : droite) - 5 - BtnAnnuler->Width());
  BtnValider->SetAnchors({akRight, akTop});
  BtnAnnuler->SetAnchors({akRight, akTop});
  // Later passes only lay out the buttons again; a second Init would restart the explorer. Without
  // a service the flag stays false, so a pass after Initialiser can still start it.
  if (FInitialisee || FAppels == nullptr) return;
  FInitialisee = true;
  // A choice with filters is a file choice, one without a folder choice.
  if (FFiltres.NombreFiltres() > 0) FOptions |= cOptionChoixFichiers;
  FFrame->Init(FChemin, FOptions, FFiltres,
               [this](const String& AChemin, bool AValider) { SurChangementChemin(AChemin, AValider); });
}

void TFicheChoixRepertoireOuFichierADistance::SurChangementChemin(const String& AChemin, bool AValider) {
  FChemin = AChemin;
  BtnValider->SetEnabled(!AChemin.empty());
  if (AValider) BtnValiderClick();
}

void TFicheChoixRepertoireOuFichierADistance::BtnValiderClick() {
  static const TypeEnsemble<String> aucun;
  const bool accepte = AccepterCheminChoisiADistance(*FAppels, FChemin, FExtensionParDefaut, FOptions,
                                                     FCheminsSansControle ? *FCheminsSansControle : aucun, Caption());
  // mrNone keeps the modal loop running, so after a refusal the user can pick another path in the
  // same form.
  SetModalResult(accepte ? mrOk : mrNone);
}

namespace {

// Shows the form modally: true, with the path in AChemin, on OK.
bool MontrerChoix(TFicheChoixRepertoireOuFichierADistance& AFiche, String& AChemin) {
  // On any other result AChemin keeps the value the caller passed in.
  if (AFiche.ShowModal() != mrOk) return false;
  AChemin = AFiche.Chemin();
  return true;
}

}  // namespace

bool ChoisirRepertoireADistance(TAppelsSystemeFichiersADistance& AAppels, StringView ATitre, StringView ALibelleBouton,
                                String& AChemin) {
  static const TypeEnsemble<String> aucun;
  TFicheChoixRepertoireOuFichierADistance fiche(Application() ? Application()->MainForm() : nullptr);
  fiche.SetCaption(ATitre.empty() ? LoadResString(RS_TitreSelectionRepertoire) : String(ATitre));
  if (!ALibelleBouton.empty()) fiche.BtnValider->SetCaption(ALibelleBouton);
  // Initialiser keeps only the address of the set, so a temporary passed here would dangle while
  // the form is shown. The empty filter list is what makes this a folder choice.
  fiche.Initialiser(AAppels, aucun, AChemin, u"", TypeDefinitionsFiltre{}, false, false);
  return MontrerChoix(fiche, AChemin);
}

void ExplorerADistance(TAppelsSystemeFichiersADistance& AAppels, StringView AChemin) {
  static const TypeEnsemble<String> aucun;
  TFicheChoixRepertoireOuFichierADistance fiche(Application() ? Application()->MainForm() : nullptr);
  fiche.SetCaption(LoadResString(RS_TitreExplorateur));
  fiche.BtnValider->SetVisible(false);
  fiche.BtnAnnuler->SetCaption(LoadResString(RS_Fermer));
  // The single filter raises the filter count above 0, so AvantAjustement adds the file option and
  // the explorer works with files as well as folders. The modal result is ignored, as no path goes
  // back to the caller.
  fiche.Initialiser(AAppels, aucun, AChemin, u"",
                    TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create(u"", u".*")}, false), false, false);
  fiche.ShowModal();
}

bool ChoisirFichierADistance(TAppelsSystemeFichiersADistance& AAppels, const TypeEnsemble<String>& ASansControle,
                             StringView ATitre, StringView ALibelleBouton, const TypeDefinitionsFiltre& AFiltres,
                             String& AChemin, StringView AExtensionParDefaut, bool ASauvegarde, bool AFichiersCaches) {
  TFicheChoixRepertoireOuFichierADistance fiche(Application() ? Application()->MainForm() : nullptr);
  fiche.SetCaption(ATitre.empty() ? LoadResString(RS_TitreSelectionFichier) : String(ATitre));
  if (!ALibelleBouton.empty()) fiche.BtnValider->SetCaption(ALibelleBouton);
  fiche.Initialiser(AAppels, ASansControle, AChemin, AExtensionParDefaut, AFiltres, ASauvegarde, AFichiersCaches);
  return MontrerChoix(fiche, AChemin);
}

}  // namespace orv
