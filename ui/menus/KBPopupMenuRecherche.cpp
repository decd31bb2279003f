// The search window of a long popup menu: a small borderless window at the
// menu's point, with its caption, a search box listing every command of the
// menu by its path, and a close button. Built afresh at each use, modal,
// freed when it closes.
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/Dpi.h"
#include "ui/forms/KBForwardEvent.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/inputs/KBSmartSearch.h"
#include "ui/menus/Chaines_PopupMenu.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The cross of the close button.
constexpr TypeCodeChar kPictoFermer = 0xE98A;
constexpr int kMargeFenetre = 6;

// The commands under AParent, each as its path from the menu's top.
void RemplirCandidats(const TMenuItem& AParent, const String& APrefixe, TStrings& ACandidats) {
  for (int i = 0; i < AParent.Count(); ++i) {
    TMenuItem* element = AParent.Items(i);
    if (!element->Visible() || !element->Enabled() || element->IsLine()) continue;
    String chemin = element->Caption();
    if (const size_t p = chemin.find(u'&'); p != String::npos) chemin.erase(p, 1);
    if (!APrefixe.empty()) chemin = APrefixe + u" > " + chemin;
    if (element->Count() > 0)
      RemplirCandidats(*element, chemin, ACandidats);
    else if (element->Tag() != kTagEntreeRecherche && element->OnClick)
      ACandidats.AddObject(chemin, element);
  }
}

// Whether AObjet is still an entry of the tree under AParent: the window is
// modal, and what runs meanwhile (a timer, a refresh) may have rebuilt the
// menu.
bool EstEntreeDe(const TMenuItem& AParent, const void* AObjet) {
  for (int i = 0; i < AParent.Count(); ++i) {
    const TMenuItem* element = AParent.Items(i);
    if (element == AObjet || EstEntreeDe(*element, AObjet)) return true;
  }
  return false;
}

// Frees the window however the modal run ends.
struct LiberationFiche {
  TComponent* Fiche;
  ~LiberationFiche() { Liberer(Fiche); }
};

}  // namespace

void TKBPopupMenu::DoMnuSearchPopupItem(TComponent& /*ASender*/) {
  TApplication* application = Application();
  if (!application) throw EInvalidOperation(RS_ControleSansApplication);
  TCustomForm* principale = application->MainForm();
  TKBSkinForm& fiche = TKBSkinForm::CreateSansRessource(principale ? *principale : ComposantApplication(), u"", 1);
  const LiberationFiche liberation{&fiche};
  fiche.SetSansBordure(true);
  fiche.Constraints().SetMinHeight(0);
  fiche.SetCadre(true);
  fiche.SetTabStop(false);
  fiche.PlacerEn(PopupPoint());
  fiche.SetShowCaption(LoadResString(RS_FindMenuItem));
  fiche.SetShowCaptionHAlign(taLeftJustify);
  fiche.SetShowCaptionVAlign(taAlignTop);
  fiche.SetShowCaptionFormat(pcfMainInformation);
  fiche.Padding().SetBounds(kMargeFenetre, kMargeFenetre, kMargeFenetre, kMargeFenetre);

  auto& panneau = Creer<TKBSkinPanel>(fiche);
  panneau.SetParent(&fiche);
  auto& recherche = Creer<TKBSmartSearch>(fiche);
  recherche.SetParent(&panneau);
  recherche.SetAlign(alClient);
  recherche.RemplirListe = true;
  recherche.SetMaxResults(10);
  recherche.MinSearchLength = 1;
  recherche.SetTexteAide(LoadResString(RS_Validate));
  recherche.SetAlwaysShowButton(false);
  recherche.OnItemSelected = CreerEvenementRelais(fiche, [this, vivant = JetonVie(), &recherche, &fiche](TComponent&) {
    if (!vivant.expired()) return ChoisirDansRecherche(recherche, fiche);
    // The menu went while the window was up: there is nothing left to run.
    fiche.MasquerEnFondu();
    fiche.SetModalResult(mrCancel);
  });
  const int hauteur = recherche.Height();
  panneau.SetHeight(hauteur);
  panneau.SetAlign(alBottom);

  const TPadding& marges = fiche.Padding();
  DefinirTailleClient(fiche, 20 * hauteur, 2 * hauteur + marges.Top() + marges.Bottom());

  // Made last, so that it lies above the other children.
  auto& fermer = Creer<TKBFlatBoutonImage>(fiche);
  fermer.SetParent(&fiche);
  fermer.DefinirPictoInfoChar(TypeInfoChar::CreateBasic(kPictoFermer, clNone, efsNormal, rNormal));
  fermer.SetDrawButtonFace(false);
  const int cote = EchelleDPI(14, fiche.PixelsPerInch());
  fermer.SetBounds(fiche.ClientWidth() - cote - marges.Left(), marges.Top(), cote, cote);
  fermer.OnClick = CreerEvenementRelais(fiche, [&fiche](TComponent&) { fiche.SetModalResult(mrCancel); });

  TStrings& candidats = recherche.GetElements();
  candidats.BeginUpdate();
  RemplirCandidats(Items(), String(), candidats);
  candidats.EndUpdate();

  recherche.SetTabOrder(0);
  recherche.SetTabStop(true);
  fiche.ShowModal();
}

void TKBPopupMenu::ChoisirDansRecherche(TKBSmartSearch& ARecherche, TKBCustomForm& AFiche) {
  AFiche.MasquerEnFondu();
  void* objet = ARecherche.SelectedObject();
  if (objet && EstEntreeDe(Items(), objet)) {
    // The command may free the menu: nothing of it is touched after.
    static_cast<TMenuItem*>(objet)->Click();
    AFiche.SetModalResult(mrOk);
  } else {
    AFiche.SetModalResult(mrCancel);
  }
}

}  // namespace orv
