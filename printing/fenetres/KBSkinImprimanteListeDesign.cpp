/*
 * Runs the print settings panel: wires its controls to the owner's events, fills its lists and
 * captions, and works out its layout and height. The constructor builds and wires everything with
 * the layout suspended. Afterwards a switch stores its flag and goes through
 * MettreAJourVisibilites, which derives the visibility of the groups from the flags and ends in
 * MettreEnPage. RemplirListes loads the fonts, sizes, copies and columns. HauteurNecessaire adds
 * up whatever is visible at the time, so it must be asked after the switches are set and the
 * layout is done.
 */
#include "printing/fenetres/KBSkinImprimanteListeDesign.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "lists/colonnes/KBSkinTransfert.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Printers.h"
#include "platform/win/Ressources.h"
#include "printing/dessin/ConvertisseurUnitesImp.h"
#include "printing/fenetres/Chaines_ImpressionListe.h"
#include "printing/fenetres/KBSkinListeParametrable.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// RemplirCopies offers 1 to this number, without gaps, so a list index is the number of copies
// minus one.
constexpr int kNombreCopiesMax = 50;
// Upper bound accepted by both font size setters; the default maximum of 40 lies just above it.
constexpr int kTailleFontLimite = 39;
// The size RemplirTailles selects when the offered range contains it.
constexpr int kTaillePreferee = 8;
// The frame the tab control draws around its pages, top and bottom together.
constexpr int kCadreOnglets = 4;

// The static lives inside the function, so it is built on first use, whatever the order in which
// other globals are initialised. One supplier serves all the panels of the process.
TFournisseurLibelleOnglet& FournisseurOptions() {
  static TFournisseurLibelleOnglet fournisseur;
  return fournisseur;
}

TFournisseurLibelleOnglet& FournisseurAutresOptions() {
  static TFournisseurLibelleOnglet fournisseur;
  return fournisseur;
}

String GroupeCaption(StringView ATexte) { return u" " + LoadResString(ATexte) + u" "; }

// The height a control takes in its parent's stacking: its height and, aligned with margins,
// its vertical margins.
int HauteurEmpilee(const TControl& AControle) {
  return AControle.Height() +
         (AControle.AlignWithMargins() ? AControle.Margins().Top() + AControle.Margins().Bottom() : 0);
}

// Adds the children up as if they were stacked one under the other, hidden ones left out. Two
// visible children of 100 and 60, each aligned with margins of 3 above and below, give 106 + 66 =
// 172. Children placed side by side would each be counted in full.
int HauteurEnfantsVisibles(const TWinControl& AConteneur) {
  int hauteur = 0;
  for (int i = 0; i < AConteneur.ControlCount(); ++i) {
    const TControl* enfant = AConteneur.Controls(i);
    if (enfant->Visible()) hauteur += HauteurEmpilee(*enfant);
  }
  return hauteur;
}

// The index of AElement in the transfer control's destination; -1 when absent.
int PositionDestination(TKBSkinTransfert& ATransfert, uint32_t AElement) {
  // Kept in a local so that begin, end and the found iterator all belong to the same vector.
  const std::vector<uint32_t> destination = ATransfert.GetDestination();
  const auto it = std::find(destination.begin(), destination.end(), AElement);
  return it == destination.end() ? -1 : static_cast<int>(it - destination.begin());
}

}  // namespace

// Panels read the suppliers in InitialiserTextes, so one already built keeps its tab captions
// until that runs again. An empty function brings the panel's own text back.
void DefinirFournisseursLibellesOnglets(TFournisseurLibelleOnglet AOptions, TFournisseurLibelleOnglet AAutresOptions) {
  FournisseurOptions() = std::move(AOptions);
  FournisseurAutresOptions() = std::move(AAutresOptions);
}

TKBSkinImprimanteListeDesign::TKBSkinImprimanteListeDesign(TComponent* AOwner) : TKBCustomSkinPanel(AOwner) {
  SetBounds(0, 0, 600, 560);
  SetBevelOuter(bvNone);
  SetShowCaption(false);
  SetAlignWithMargins(true);
  Margins().SetBounds(3, 3, 3, 3);
  // Holds the layout counter above 0 until the last line. The switch setters below suspend and
  // resume on their own, but only bring the counter back to 1, so nothing is laid out before the
  // panel is complete.
  SuspendreMiseEnPage();
  // The four creation steps come before the wiring and the texts, which go straight through the
  // control pointers; those fields have no initial value of their own.
  CreerChoixDonnees();
  CreerSortie();
  CreerOnglets();
  CreerBoutons();
  CablerEvenements();
  CablerTransfert();
  // Inside a constructor this virtual call reaches this class's version only. A subclass that
  // overrides it gets its texts set at the next call, for instance from RemplirListes.
  InitialiserTextes();
  // These five values equal the field defaults; what the calls add is MettreAJourVisibilites,
  // which brings the new controls in line with all the flags.
  SetAffichageUnDocumentParRessource(false);
  SetAffichagePDFUnDocumentParRessource(false);
  SetAffichageEmailApercuDansLeCorpsDuMail(true);
  SetAffichageAdapterLisibiliteNoirEtBlanc(false);
  SetB_DetailRessources(false);
  ReprendreMiseEnPage();
}

TKBSkinImprimanteListeDesign::~TKBSkinImprimanteListeDesign() = default;

// Connects the controls to the panel's events. The handlers keep a pointer to the event member and
// look at it at the time of the click, so the owner may assign, replace or clear an event after
// construction; an empty one is skipped. The sender passed on is the panel, not the control
// clicked.
void TKBSkinImprimanteListeDesign::CablerEvenements() {
  auto relais = [this](TNotifyEvent TKBSkinImprimanteListeDesign::*AEvenement) {
    return [this, AEvenement](TComponent&) {
      if (this->*AEvenement) (this->*AEvenement)(*this);
    };
  };
  // The three main buttons share OnClickButton and are told apart by the numeric value of
  // TypeBouton, so reordering that enumeration changes the numbers owners receive.
  auto bouton = [this](TypeBouton ABouton) {
    return [this, ABouton](TComponent&) {
      if (OnClickButton) OnClickButton(*this, static_cast<uint32_t>(ABouton));
    };
  };
  BoutonPrint->OnClick = bouton(TypeBouton::BoutonImprimer);
  BoutonPreview->OnClick = bouton(TypeBouton::BoutonApercu);
  BoutonQuitter->OnClick = bouton(TypeBouton::BoutonFermer);
  // Unlike the three buttons above, this one has an event of its own and does not reach
  // OnClickButton.
  BoutonFormatImpression->OnClick = relais(&TKBSkinImprimanteListeDesign::FormatImpressionOnClickButton);
  Portrait->OnClick = relais(&TKBSkinImprimanteListeDesign::PortraitOnClickButton);
  Paysage->OnClick = relais(&TKBSkinImprimanteListeDesign::PaysageOnClickButton);
  // The dependent check box is enabled or disabled first, so the owner's handler already sees the
  // new state.
  ImpressionNoirEtBlanc->OnClick = [this](TComponent&) {
    MettreAJourOptionsImprimante();
    if (NoirEtBlancOnClickButton) NoirEtBlancOnClickButton(*this);
  };
  AdapterLisibiliteNoirEtBlanc->OnClick = relais(&TKBSkinImprimanteListeDesign::AdapterLisibiliteOnClickButton);
  CopiesTriees->OnClick = relais(&TKBSkinImprimanteListeDesign::CopiesTrieesOnClickButton);
  // Refreshes the collating check box only; the owner gets no event for a change in the number of
  // copies.
  ELabelCopies->OnChange = [this](TComponent&) { MettreAJourOptionsImprimante(); };
  // The margins are reported when the field loses the focus, not at each key, so the owner does
  // not see half-typed values.
  EHaut->OnExit = relais(&TKBSkinImprimanteListeDesign::MargeHautOnExit);
  EDroite->OnExit = relais(&TKBSkinImprimanteListeDesign::MargeDroiteOnExit);
  EBas->OnExit = relais(&TKBSkinImprimanteListeDesign::MargeBasOnExit);
  EGauche->OnExit = relais(&TKBSkinImprimanteListeDesign::MargeGaucheOnExit);
  RBSelection->OnClick = relais(&TKBSkinImprimanteListeDesign::OnChkSelectionClick);
  RBExtraction->OnClick = relais(&TKBSkinImprimanteListeDesign::OnChkExtractionClick);
  RBTout->OnClick = relais(&TKBSkinImprimanteListeDesign::OnChkToutClick);
  for (TKBRadioButton* radio : {RBSortieImprimante, RBSortieEmail, RBSortiePDF, RBSortieIcal, RBSortieMaileva})
    radio->OnClick = [this](TComponent&) {
      // The order matters: the settings panel of the chosen output is shown, the layout refits the
      // group around it, and only then is the owner told, so that it can ask HauteurNecessaire and
      // get the new height.
      MettreAJourSortie();
      MettreEnPage();
      if (ChangeCibleOnClick) ChangeCibleOnClick(*this);
    };
  PDFBtnOptionsPDFAvancees->OnClick = relais(&TKBSkinImprimanteListeDesign::OptionsPDFOnClick);
  EmailBtnPDFOptionsAvancees->OnClick = relais(&TKBSkinImprimanteListeDesign::OptionsMailOnClick);
  BoutonImprimante->OnClick = relais(&TKBSkinImprimanteListeDesign::ConfigurationOnClickButton);
  CBUnDocumentParRessource->OnClick = relais(&TKBSkinImprimanteListeDesign::OnClickUnDocumentParRessource);
  PDFCBUnDocumentParRessource->OnClick = relais(&TKBSkinImprimanteListeDesign::OnClickUnDocumentParRessourcePDF);
  ImpressionNomEtablissement->OnClick = relais(&TKBSkinImprimanteListeDesign::OnClickAvecEtab);
}

// Each notice of the transfer control goes to one receiver: the panel's own event when assigned,
// otherwise the FContenuColonnes interface. The choice is made anew at each notice, and an
// assigned event replaces the interface rather than adding to it.
void TKBSkinImprimanteListeDesign::CablerTransfert() {
  TKBSkinTransfert& ziz = *ZizSelection;
  ziz.SetOnListeChange([this](TComponent&) {
    if (OnZizSelectionListeChange)
      OnZizSelectionListeChange(*this, *ZizSelection);
    else if (FContenuColonnes)
      FContenuColonnes->ListeChange(*ZizSelection);
  });
  // With neither an event nor an interface, the answer is true and the item may pass; the two
  // arrow questions below follow the same default.
  ziz.SetSurRequetePassage([this](TComponent&, uint32_t AElement, TypeRequete) {
    if (OnZizSelectionSurRequetePassage) return OnZizSelectionSurRequetePassage(*this, *ZizSelection, AElement);
    if (FContenuColonnes) return FContenuColonnes->RequetePassage(*ZizSelection, AElement);
    return true;
  });
  ziz.SetSurAutoriserBoutonBas([this](TComponent&) {
    if (OnZizSelectionSurAutoriserBoutonBas) return OnZizSelectionSurAutoriserBoutonBas(*this, *ZizSelection);
    if (FContenuColonnes) return FContenuColonnes->AutoriserBoutonBas(*ZizSelection);
    return true;
  });
  ziz.SetSurAutoriserBoutonHaut([this](TComponent&) {
    if (OnZizSelectionSurAutoriserBoutonHaut) return OnZizSelectionSurAutoriserBoutonHaut(*this, *ZizSelection);
    if (FContenuColonnes) return FContenuColonnes->AutoriserBoutonHaut(*ZizSelection);
    return true;
  });
  // The transfer control tells one move notice; where the item goes says which arrow it was.
  ziz.SetOnMoveItem([this](TComponent&, uint32_t AInf, uint32_t ASup) {
    // Compares positions after the move. With a destination of 10, 20, 30, AInf 10 is at 0 and
    // ASup 20 at 1, so the move counts as down; with the two swapped it counts as up. An absent
    // element has position -1, and equal positions count as up.
    const bool versLeBas = PositionDestination(*ZizSelection, ASup) > PositionDestination(*ZizSelection, AInf);
    if (versLeBas) {
      if (OnZizSelectionClickBoutonBas)
        OnZizSelectionClickBoutonBas(*this, *ZizSelection, AInf, ASup);
      else if (FContenuColonnes)
        FContenuColonnes->ClickBoutonBas(*ZizSelection, AInf, ASup);
    } else if (OnZizSelectionClickBoutonHaut) {
      OnZizSelectionClickBoutonHaut(*this, *ZizSelection, AInf, ASup);
    } else if (FContenuColonnes) {
      FContenuColonnes->ClickBoutonHaut(*ZizSelection, AInf, ASup);
    }
  });
}

// --- Switches ---

void TKBSkinImprimanteListeDesign::SetListeParametrable(TKBSkinListeParametrable* AListe) {
  // MettreEnPage and HauteurNecessaire read through this pointer later, so the list must stay
  // alive for as long as it is set here; pass nullptr before it goes away.
  FListeParametrable = AListe;
  if (!AListe) {
    MettreEnPage();
    return;
  }
  AListe->SetParent(this);
  // A hidden list gets neither alignment nor height. MettreEnPage stacks it only when it is
  // aligned alBottom, so a list shown later has to be passed to this setter again.
  if (AListe->Visible()) {
    AListe->SetAlign(alBottom);
    AListe->SetHeight(AListe->HauteurNecessaire());
  }
  MettreEnPage();
}

// Writes one switch setter. The name must match both a Set declaration and an F field of the
// class. The refresh covers all the groups and runs even when the value does not change; to change
// several switches with a single layout, enclose the calls between SuspendreMiseEnPage and
// ReprendreMiseEnPage.
#define ORV_INTERRUPTEUR(Nom)                                 \
  void TKBSkinImprimanteListeDesign::Set##Nom(bool AValeur) { \
    F##Nom = AValeur;                                         \
    MettreAJourVisibilites();                                 \
  }
ORV_INTERRUPTEUR(AvecChoixOrientation)
ORV_INTERRUPTEUR(AvecChoixMarges)
ORV_INTERRUPTEUR(AvecChoixPolice)
ORV_INTERRUPTEUR(AvecChoixDonnees)
ORV_INTERRUPTEUR(AvecChoixCible)
ORV_INTERRUPTEUR(AvecChoixInfosPageEntete)
ORV_INTERRUPTEUR(AvecChoixInfosPageTitreDePage)
ORV_INTERRUPTEUR(AvecChoixInfosPagePiedDePage)
ORV_INTERRUPTEUR(AvecOnglets)
ORV_INTERRUPTEUR(AffichageUnDocumentParRessource)
ORV_INTERRUPTEUR(AffichagePDFUnDocumentParRessource)
ORV_INTERRUPTEUR(AffichageEmailApercuDansLeCorpsDuMail)
ORV_INTERRUPTEUR(AffichageAdapterLisibiliteNoirEtBlanc)
ORV_INTERRUPTEUR(Contenu_Affichage)
ORV_INTERRUPTEUR(Options_Affichage)
ORV_INTERRUPTEUR(Options2_Affichage)
ORV_INTERRUPTEUR(B_DetailRessources)
#undef ORV_INTERRUPTEUR

void TKBSkinImprimanteListeDesign::SetBoutonsVisible(TypeBoutons AValeur) {
  // An empty set hides the whole button bar, not just its buttons, so the bar no longer counts in
  // the needed height.
  FBoutonsVisible = AValeur;
  MettreAJourVisibilites();
}

int TKBSkinImprimanteListeDesign::HauteurPanelSurChoixDonnees() const { return PanelSurChoixDonnees->Height(); }
int TKBSkinImprimanteListeDesign::HauteurPanelSousChoixDonnees() const { return PanelSousChoixDonnees->Height(); }
int TKBSkinImprimanteListeDesign::HauteurPanelSousChoixCible() const { return PanelSousChoixCible->Height(); }
int TKBSkinImprimanteListeDesign::HauteurPanelSousOnglet() const { return PanelSousOnglet->Height(); }

void TKBSkinImprimanteListeDesign::SetHauteurPanelSurChoixDonnees(int AValeur) {
  DefinirHauteurEspaceur(*PanelSurChoixDonnees, AValeur);
}
void TKBSkinImprimanteListeDesign::SetHauteurPanelSousChoixDonnees(int AValeur) {
  DefinirHauteurEspaceur(*PanelSousChoixDonnees, AValeur);
}
void TKBSkinImprimanteListeDesign::SetHauteurPanelSousChoixCible(int AValeur) {
  DefinirHauteurEspaceur(*PanelSousChoixCible, AValeur);
}

// Negative heights become 0. A spacer set to 10 with margins of 3 above and below takes 16 in
// HauteurNecessaire; set to 0 it takes nothing.
void TKBSkinImprimanteListeDesign::DefinirHauteurEspaceur(TKBSkinPanel& AEspaceur, int AValeur) {
  AValeur = std::max(0, AValeur);
  // A spacer of no height takes no room at all, its margins included.
  AEspaceur.SetAlignWithMargins(AValeur > 0);
  AEspaceur.SetHeight(AValeur);
  MettreEnPage();
}

// A value outside 1 to 39 is ignored without notice, and one above the maximum is brought down to
// it: with a maximum of 20, asking for 30 stores 20. The size list itself changes only when
// RemplirListes runs again.
void TKBSkinImprimanteListeDesign::SetTailleFontMin(int AValeur) {
  if (AValeur < 1 || AValeur > kTailleFontLimite) return;
  FTailleFontMin = std::min(AValeur, FTailleFontMax);
}

void TKBSkinImprimanteListeDesign::SetTailleFontMax(int AValeur) {
  if (AValeur < 1 || AValeur > kTailleFontLimite) return;
  // Mirror of the minimum: with a minimum of 12, asking for 8 stores 12. When both bounds move,
  // set first the one that widens the range, or the other is clamped against the old bound.
  FTailleFontMax = std::max(AValeur, FTailleFontMin);
}

// --- Loading and parent ---

void TKBSkinImprimanteListeDesign::Loaded() {
  TKBCustomSkinPanel::Loaded();
  RemplirListes();
}

// May be called again, but the font, size and copies lists are emptied and refilled, so the user's
// choices there return to the defaults.
void TKBSkinImprimanteListeDesign::RemplirListes() {
  RemplirPolices();
  RemplirTailles();
  RemplirCopies();
  if (OnDefinirContenuListe) OnDefinirContenuListe(*this, *ZizSelection);
  InitialiserTextes();
  // The copies list is back on its first entry, so this leaves the collating check box disabled.
  MettreAJourOptionsImprimante();
}

void TKBSkinImprimanteListeDesign::SetParent(TWinControl* AParent) {
  TKBCustomSkinPanel::SetParent(AParent);
  // A null parent means the panel is being detached; there is nothing to lay out.
  if (!AParent) return;
  // Done once only: a later change of parent must not put the units the user has chosen back to
  // millimetres, the entry at index 0.
  if (!FUnitesRemplies) {
    for (TKBComboBox* liste : {EmailComboL, EmailComboH, PDFComboL, PDFComboH}) {
      liste->Items().Clear();
      liste->Items().Add(LoadResString(RS_UniteMm));
      liste->Items().Add(LoadResString(RS_UnitePx));
      liste->SetItemIndex(0);
    }
    FUnitesRemplies = true;
  }
  PageControle->SetAlign(alClient);
  // The tabs are shown or hidden before the active page is set; the page chosen is the one
  // MettreAJourOnglets keeps visible whatever the switches.
  MettreAJourOnglets();
  PageControle->SetActivePage(OngletMiseEnPage);
  MettreEnPage();
}

void TKBSkinImprimanteListeDesign::CreateWnd() {
  TKBCustomSkinPanel::CreateWnd();
  // MettreEnPage fits the group heights only once a window handle exists, so earlier layouts
  // skipped that step and it is made up for here.
  MettreEnPage();
}

// --- Texts ---

void TKBSkinImprimanteListeDesign::InitialiserTextes() {
  // Safe to repeat, since it only replaces captions and hints. The printer name in LabelImp2 is
  // not set here but in RemplirPolices, which has to ask the printer.
  GBRessAImprimer->SetCaption(GroupeCaption(RS_DonneesAImprimer));
  RBSelection->SetCaption(LoadResString(RS_Selection));
  RBExtraction->SetCaption(LoadResString(RS_Extraction));
  RBTout->SetCaption(LoadResString(RS_Tout));
  LabelTitreDetailRessources->SetCaption(LoadResString(RS_DetailDonnees));
  LabelTypeSortie->SetCaption(LoadResString(RS_TypeDeSortie));
  RBSortieImprimante->SetCaption(LoadResString(RS_Imprimante));
  RBSortieEmail->SetCaption(LoadResString(RS_EMail));
  RBSortiePDF->SetCaption(LoadResString(RS_PDF));
  RBSortieIcal->SetCaption(LoadResString(RS_ICal));
  RBSortieMaileva->SetCaption(LoadResString(RS_Maileva));

  LabelImp1->SetCaption(LoadResString(RS_NomImprimante));
  LabelFormat->SetCaption(LoadResString(RS_Format));
  LabelCopies->SetCaption(LoadResString(RS_NbDeCopies));
  CopiesTriees->SetCaption(LoadResString(RS_CopiesTriees));
  ImpressionNoirEtBlanc->SetCaption(LoadResString(RS_ImpressionNoirEtBlanc));
  AdapterLisibiliteNoirEtBlanc->SetCaption(LoadResString(RS_AmeliorerLisibilite));
  CBUnDocumentParRessource->SetCaption(LoadResString(RS_UnDocumentParRessource));
  BoutonImprimante->SetHint(LoadResString(RS_Configuration));

  EmailLabelJoindre->SetCaption(LoadResString(RS_Joindre));
  EmailCBAvecPDF->SetCaption(LoadResString(RS_ExtensionPdf));
  for (TKBCheckBox* protege : {EmailCBProtegerPDF, PDFCBProtegerPDF}) {
    protege->SetCaption(LoadResString(RS_Protege));
    protege->SetHint(LoadResString(RS_HintProtege));
  }
  for (TKBCheckBox* imprimable : {EmailCBPDFImprimable, PDFCBPDFImprimable}) {
    imprimable->SetCaption(LoadResString(RS_Imprimable));
    imprimable->SetHint(LoadResString(RS_HintImprimable));
  }
  EmailCBAvecMhtml->SetCaption(LoadResString(RS_ExtensionMhtml));
  EmailCBApercu->SetCaption(LoadResString(RS_ApercuDansLeCorpsDuMail));
  EmailCBAjusterDansEditeur->SetCaption(LoadResString(RS_AjusterDansEditeur));
  EmailLabelFormat->SetCaption(LoadResString(RS_Format));
  EmailModeCBAvecImpression->SetCaption(LoadResString(RS_ImprimerUnExemplaire));
  EmailModeRBDoubleImpression->SetCaption(LoadResString(RS_ATousLesDestinataires));
  EmailModeRBImpressionSiAucunMail->SetCaption(LoadResString(RS_UniquementSansEmail));
  // The e-mail and PDF panels carry the same six texts. The tuples are matched by position, so
  // both must list A5, A4, A3, custom, width and height in that order.
  for (auto [a5, a4, a3, perso, l, h] :
       {std::tuple{EmailRBA5, EmailRBA4, EmailRBA3, EmailRBPersonnalise, EmailLabelL, EmailLabelH},
        std::tuple{PDFRBA5, PDFRBA4, PDFRBA3, PDFRBPersonnalise, PDFLabelL, PDFLabelH}}) {
    a5->SetCaption(LoadResString(RS_A5));
    a4->SetCaption(LoadResString(RS_A4));
    a3->SetCaption(LoadResString(RS_A3));
    perso->SetCaption(LoadResString(RS_Personnalise));
    l->SetCaption(LoadResString(RS_LargeurL));
    h->SetCaption(LoadResString(RS_HauteurH));
  }
  EmailCBAvecIcal->SetCaption(LoadResString(RS_ExtensionIcs));
  EmailRBIcalAvecFuseauHoraire->SetCaption(LoadResString(RS_AvecFuseauHoraire));
  EmailRBIcalSansFuseauHoraire->SetCaption(LoadResString(RS_SansFuseauHoraire));
  PDFCBUnDocumentParRessource->SetCaption(LoadResString(RS_UnDocumentPdfParRessource));
  PDFCBOuvertureDossier->SetCaption(LoadResString(RS_OuvrirDossier));
  PDFLabelFormat->SetCaption(LoadResString(RS_Format));
  IcalCBAvecDateDansNomFichier->SetCaption(LoadResString(RS_DateDansNomFichier));
  IcalCBOuvertureDossier->SetCaption(LoadResString(RS_OuvrirDossier));

  OngletMiseEnPage->SetCaption(LoadResString(RS_MiseEnPage));
  OngletContenu->SetCaption(LoadResString(RS_Contenu));
  // The supplier is called each time the texts are set, so its answer may change from one call to
  // the next.
  OngletOptions->SetCaption(FournisseurOptions() ? FournisseurOptions()() : LoadResString(RS_OptionsImpression));
  OngletAutresOptions->SetCaption(FournisseurAutresOptions() ? FournisseurAutresOptions()()
                                                             : LoadResString(RS_AutresOptions));
  OngletParametresEmail->SetCaption(LoadResString(RS_ParametresEmail));
  GBPolice->SetCaption(GroupeCaption(RS_Police));
  TailleFont->SetCaption(LoadResString(RS_TailleStandard));
  GBOrientation->SetCaption(GroupeCaption(RS_Orientation));
  Portrait->SetCaption(LoadResString(RS_Portrait));
  Paysage->SetCaption(LoadResString(RS_Paysage));
  GBMarges->SetCaption(GroupeCaption(RS_MargesCm));
  LabelHaut->SetCaption(LoadResString(RS_Haut));
  LabelBas->SetCaption(LoadResString(RS_Bas));
  LabelGauche->SetCaption(LoadResString(RS_Gauche));
  LabelDroite->SetCaption(LoadResString(RS_Droite));
  GBTitrePage->SetCaption(GroupeCaption(RS_EnteteEtPiedDePage));
  LabelEntete->SetCaption(LoadResString(RS_Entete) + LoadResString(RS_DeuxPoints));
  ImpressionDateEtHeure->SetCaption(LoadResString(RS_DateEtHeure));
  ImpressionNumeroPage->SetCaption(LoadResString(RS_NumeroDePage));
  AvecNomBase->SetCaption(LoadResString(RS_NomDeBase));
  ImpressionNomEtablissement->SetCaption(LoadResString(RS_NomEtablissement));
  LabelTitrePage->SetCaption(LoadResString(RS_TitreDePage));
  LabelChoixEntete->SetCaption(LoadResString(RS_ChoixEntete));
  LabelPiedDePage->SetCaption(LoadResString(RS_PiedDePage));
  LabelChoixPiedDePage->SetCaption(LoadResString(RS_ChoixPiedDePage));
  GBContenu->SetCaption(GroupeCaption(RS_PersonnalisationColonnes));

  BoutonPrint->SetCaption(LoadResString(RS_Imprimer));
  BoutonPreview->SetCaption(LoadResString(RS_Apercu));
  BoutonQuitter->SetCaption(LoadResString(RS_FermerImpression));
  BoutonFormatImpression->SetCaption(LoadResString(RS_GestionParametresImpression));
  // Does nothing when called from the constructor, where the layout is still suspended.
  MettreEnPage();
}

// --- Lists ---

void TKBSkinImprimanteListeDesign::RemplirPolices() {
  EFont->Items().Clear();
  String nom;
  try {
    // A printer that answers gives its name and its fonts; without one the list stays empty.
    if (TConvertisseurUnitesImp::GetPrinterHandle()) {
      const int index = Printer().PrinterIndex();
      // Guards against an index of -1, when no printer is selected, and against one past the end
      // of the list. The name then stays empty and the fonts are not read.
      if (index >= 0 && index < static_cast<int>(Printer().Printers().size()))
        nom = Printer().Printers()[static_cast<size_t>(index)];
      if (!nom.empty())
        for (const String& police : Printer().Fonts()) EFont->Items().Add(police);
    }
  } catch (const Exception&) {
    // A printer failure does not reach the caller: the name is dropped and the label below says
    // there is none. Fonts added before the failure stay in the list.
    nom.clear();
  }
  if (nom.empty()) nom = LoadResString(RS_Aucune);
  LabelImp2->SetCaption(nom);
  LabelImp2->SetHint(nom);
  if (EFont->Items().Count() == 0) return;
  // Arial when the printer has it, otherwise the first font; the return above ensures there is at
  // least one.
  const int arial = EFont->Items().IndexOf(u"Arial");
  EFont->SetItemIndex(arial >= 0 ? arial : 0);
}

// With the default range of 1 to 40, size 8 is selected at index 7. With 10 to 20 it is not
// offered, so index 0, size 10, is selected instead.
void TKBSkinImprimanteListeDesign::RemplirTailles() {
  ETailleFont->Items().Clear();
  for (int taille = FTailleFontMin; taille <= FTailleFontMax; ++taille) ETailleFont->Items().Add(IntToStr(taille));
  if (FTailleFontMax < FTailleFontMin) {
    ETailleFont->SetItemIndex(-1);
  } else if (kTaillePreferee < FTailleFontMin || kTaillePreferee > FTailleFontMax) {
    ETailleFont->SetItemIndex(0);
  } else {
    ETailleFont->SetItemIndex(ETailleFont->Items().IndexOf(IntToStr(kTaillePreferee)));
  }
}

void TKBSkinImprimanteListeDesign::RemplirCopies() {
  ELabelCopies->Items().Clear();
  for (int copies = 1; copies <= kNombreCopiesMax; ++copies) ELabelCopies->Items().Add(IntToStr(copies));
  ELabelCopies->SetItemIndex(0);
}

void TKBSkinImprimanteListeDesign::MettreAJourOptionsImprimante() {
  // Index 0 is one copy, with nothing to collate; index 2 is three copies and enables the box. No
  // selection, -1, disables it too.
  CopiesTriees->SetEnabled(ELabelCopies->ItemIndex() > 0);
  // Reads the visibility of the box itself, so this must run after the switch has been applied, as
  // MettreAJourVisibilites does.
  AdapterLisibiliteNoirEtBlanc->SetEnabled(AdapterLisibiliteNoirEtBlanc->Visible() && ImpressionNoirEtBlanc->Checked());
}

// --- Visibility and layout ---

void TKBSkinImprimanteListeDesign::MettreAJourSortie() {
  // Shows the settings of the checked output and hides the others. With no radio button checked,
  // all five are hidden.
  PanelImprimante->SetVisible(RBSortieImprimante->Checked());
  PanelEmail->SetVisible(RBSortieEmail->Checked());
  PanelPDF->SetVisible(RBSortiePDF->Checked());
  PanelIcal->SetVisible(RBSortieIcal->Checked());
  PanelMaileva->SetVisible(RBSortieMaileva->Checked());
}

void TKBSkinImprimanteListeDesign::MettreAJourOnglets() {
  // Tab visibility comes from the switches alone: a tab shown or hidden directly by an owner is
  // overwritten at the next refresh. The e-mail settings tab is kept hidden here.
  OngletMiseEnPage->SetTabVisible(true);
  OngletContenu->SetTabVisible(FContenu_Affichage);
  OngletOptions->SetTabVisible(FOptions_Affichage);
  OngletAutresOptions->SetTabVisible(FOptions2_Affichage);
  OngletParametresEmail->SetTabVisible(false);
}

void TKBSkinImprimanteListeDesign::MettreAJourVisibilites() {
  // Suspended so that the many changes below end in one layout, made by the resume on the last
  // line, or in none if a caller holds its own suspension.
  SuspendreMiseEnPage();
  GBRessAImprimer->SetVisible(FAvecChoixDonnees);
  PanelDetailRessAImprimer->SetVisible(FB_DetailRessources);
  GBSortieImpression->SetVisible(FAvecChoixCible);
  MettreAJourSortie();
  CBUnDocumentParRessource->SetVisible(FAffichageUnDocumentParRessource);
  PDFPanelDocParRess->SetVisible(FAffichagePDFUnDocumentParRessource);
  EmailCBApercu->SetVisible(FAffichageEmailApercuDansLeCorpsDuMail);
  EmailCBAjusterDansEditeur->SetVisible(FAffichageEmailApercuDansLeCorpsDuMail);
  AdapterLisibiliteNoirEtBlanc->SetVisible(FAffichageAdapterLisibiliteNoirEtBlanc);

  GBPolice->SetVisible(FAvecChoixPolice);
  GBOrientation->SetVisible(FAvecChoixOrientation);
  // The left margin separates the orientation group from the font group, and drops to 0 when the
  // font group is hidden.
  GBOrientation->Margins().SetLeft(FAvecChoixPolice ? 3 : 0);
  GBMarges->SetVisible(FAvecChoixMarges);
  // The frame around the font, orientation and margin groups disappears with the last of them, so
  // it leaves no empty band.
  CadreMMP->SetVisible(FAvecChoixPolice || FAvecChoixOrientation || FAvecChoixMarges);
  PanelEntete->SetVisible(FAvecChoixInfosPageEntete);
  PanelTitrePage->SetVisible(FAvecChoixInfosPageTitreDePage);
  PanelPiedDePage->SetVisible(FAvecChoixInfosPagePiedDePage);
  GBContenu->SetVisible(FContenu_Affichage);
  PageControle->SetVisible(FAvecOnglets);
  MettreAJourOnglets();

  BoutonPrint->SetVisible(FBoutonsVisible.Contient(TypeBouton::BoutonImprimer));
  BoutonPreview->SetVisible(FBoutonsVisible.Contient(TypeBouton::BoutonApercu));
  BoutonQuitter->SetVisible(FBoutonsVisible.Contient(TypeBouton::BoutonFermer));
  BoutonFormatImpression->SetVisible(FBoutonsVisible.Contient(TypeBouton::BoutonFormatImpression));
  PanelBoutons->SetVisible(!FBoutonsVisible.EstVide());
  MettreAJourOptionsImprimante();
  ReprendreMiseEnPage();
}

// Suspensions nest: after two, the first resume only lowers the counter and the second lays out.
// The test keeps an unmatched resume from taking the counter below 0, which would cancel part of a
// later suspension.
void TKBSkinImprimanteListeDesign::ReprendreMiseEnPage() {
  if (FMiseEnPageSuspendue > 0) --FMiseEnPageSuspendue;
  MettreEnPage();
}

void TKBSkinImprimanteListeDesign::MettreEnPage() {
  if (FMiseEnPageSuspendue > 0) return;
  // The button sticks to the right edge and the printer name takes the room left before it, less a
  // gap of 4. With a width of 500, a button of 24 and a label starting at 100, the button goes to
  // 476 and the label gets 372; a narrow panel gives 0, not a negative width.
  BoutonImprimante->SetLeft(PanelImprimante->ClientWidth() - BoutonImprimante->Width());
  LabelImp2->SetWidth(std::max(0, BoutonImprimante->Left() - LabelImp2->Left() - 4));
  // The header and footer group has no switch of its own: it shows as long as one of its three
  // panels does.
  GBTitrePage->SetVisible(PanelEntete->Visible() || PanelTitrePage->Visible() || PanelPiedDePage->Visible());
  // Hiding an empty strip also removes its margins from HauteurNecessaire, which counts visible
  // parts only.
  PanelSousOnglet->SetVisible(PanelSousOnglet->Height() > 0);
  PanelSousListe->SetVisible(PanelSousListe->Height() > 0);
  if (HandleAllocated()) {
    // Done after the visibility changes above, so the groups are fitted to what they now show.
    for (TKBGroupBox* groupe : {GBRessAImprimer, GBSortieImpression, GBTitrePage})
      if (groupe->Visible()) groupe->AjusterHauteurAuContenu();
  }
  OrdonnerControlesAlignes(
      {PanelSurChoixDonnees, GBRessAImprimer, PanelSousChoixDonnees, GBSortieImpression, PanelSousChoixCible});
  std::vector<TControl*> bas{PanelBoutons, PanelSousListe};
  // The list may have been moved to another parent or aligned otherwise since it was set; it then
  // stays out of this stack. When it belongs, it sits between PanelSousListe and PanelSousOnglet.
  if (FListeParametrable && FListeParametrable->Parent() == this && FListeParametrable->Align() == alBottom)
    bas.push_back(FListeParametrable);
  bas.push_back(PanelSousOnglet);
  OrdonnerControlesAlignes(bas);
  OrdonnerControlesAlignes({BoutonPrint, BoutonPreview, BoutonQuitter});
}

// Adds the panel's own padding and margins, the visible stacked parts, the tab control and the
// column list. It changes nothing and reads the current heights, so the groups must already have
// been fitted by MettreEnPage.
int TKBSkinImprimanteListeDesign::HauteurNecessaire() {
  int hauteur = Padding().Top() + Padding().Bottom() + Margins().Top() + Margins().Bottom();
  for (TControl* partie : std::initializer_list<TControl*>{PanelSurChoixDonnees, GBRessAImprimer, PanelSousChoixDonnees,
                                                           GBSortieImpression, PanelSousChoixCible, PanelSousOnglet,
                                                           PanelSousListe, PanelBoutons})
    if (partie->Visible()) hauteur += HauteurEmpilee(*partie);
  if (FAvecOnglets && PageControle->Visible()) {
    // Takes the tallest of the pages whose tab is visible, not the active one, so changing tabs
    // does not call for another window height. Pages of 220 and 310 give 310; with tabs of 24, the
    // frame of 4 and margins of 3 above and below, the tab control adds 344.
    int contenu = 0;
    for (int i = 0; i < PageControle->PageCount(); ++i) {
      TTabSheet* page = PageControle->Pages(i);
      if (page->TabVisible()) contenu = std::max(contenu, HauteurEnfantsVisibles(*page));
    }
    hauteur +=
        contenu + PageControle->HauteurOnglets() + kCadreOnglets +
        (PageControle->AlignWithMargins() ? PageControle->Margins().Top() + PageControle->Margins().Bottom() : 0);
  }
  // Counted whenever it is a visible child of this panel, whatever its alignment, which is looser
  // than the test in MettreEnPage.
  if (FListeParametrable && FListeParametrable->Visible() && FListeParametrable->Parent() == this)
    hauteur += HauteurEmpilee(*FListeParametrable);
  return hauteur;
}

}  // namespace orv
