/*
 * Builds a dialog around a journal frame: a strip at the bottom carries the button that closes it
 * with mrOk, and the frame fills the rest. The frame exists from the constructor on but has no
 * source until Charger hands it one, and Initialiser is Charger followed by ShowModal.
 */
#include "screens/parametres/Fiche_JournalEvenements.h"

#include "lists/panel/KBSkinListe.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_JournalEvenements.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFicheModaleJournalEvenements::TFicheModaleJournalEvenements(TComponent* AOwner,
                                                             TTableAffEvenement::THorloge AMaintenant)
    : TKBSkinForm(AOwner, 1) {
  SetCaption(LoadResString(RS_TitreFicheJournal));
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  SetBorderIcons({biSystemMenu, biMinimize});
  Constraints().SetMinWidth(600);
  Constraints().SetMinHeight(230);
  DefinirTailleClient(*this, 601, 351);
  Panel1 = &Creer<TKBSkinPanel>(*this);
  Panel1->SetParent(this);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetShowCaption(false);
  Panel1->SetParentColor(true);
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(32);
  BtnFermer = &CreerBoutonDialogue(*this, *Panel1, LoadResString(RS_FermerJournal), mrOk, alRight, TRect{4, 5, 6, 5});
  // Takes the clock over by move, so AMaintenant must not be used after this line.
  Frame = &Creer<TFrameJournalDesEvenements>(*this, std::move(AMaintenant));
  Frame->SetParent(this);
  Frame->SetAlign(alClient);
}

void TFicheModaleJournalEvenements::Charger(Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories,
                                            std::vector<String> ADescripteurs, TEntiteAdministrable* AEntite) {
  Frame->Initialiser(std::move(ASource), std::move(ACategories), std::move(ADescripteurs), AEntite);
  // Asked after the frame's Initialiser, so that the width is that of the journal just loaded. A
  // width of 0 or less keeps the constructor's 601 pixels; the height is handed back as it stands,
  // so only the width changes.
  const int largeur = Frame->ListeEvenements->LargeurTotale();
  if (largeur > 0) DefinirTailleClient(*this, largeur, ClientHeight());
}

TModalResult TFicheModaleJournalEvenements::Initialiser(Ref<ISourceJournalEvenements> ASource,
                                                        TypeCategories ACategories, std::vector<String> ADescripteurs,
                                                        TEntiteAdministrable* AEntite) {
  Charger(std::move(ASource), std::move(ACategories), std::move(ADescripteurs), AEntite);
  return ShowModal();
}

}  // namespace orv
