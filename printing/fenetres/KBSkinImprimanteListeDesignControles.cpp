// The controls of the list print design panel, built in code part by part, top to bottom.
#include "foundation/properties/PiktFontCodes.h"
#include "lists/colonnes/KBSkinTransfert.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/PageControl.h"
#include "printing/fenetres/KBSkinImprimanteListeDesign.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"

namespace orv {

namespace {

// Pitch of the rows. Panels made of rows are multiples of it, such as 3 * 24 = 72 for the printer
// panel, and a field 20 high leaves 4 pixels before the next row.
constexpr int kHauteurLigne = 24;
constexpr int kHauteurCase = 19;
constexpr int kEcartRadios = 5;
// Below the caption of a group box, where its unaligned content starts.
constexpr int kHautGroupe = 18;

// A control about to be aligned goes after its aligned siblings: its parent stacks aligned
// controls in the order of their places.
void PlacerApres(TControl& AControle, TWinControl& AParent, TAlign AAlign) {
  // The 10000 puts the control past its siblings even when together they exceed the parent's size.
  // Other alignments leave the position alone, so their order does not come from here.
  if (AAlign == alTop) AControle.SetTop(AParent.Height() + 10000);
  if (AAlign == alLeft) AControle.SetLeft(AParent.Width() + 10000);
}

// Sets a height but no width: a panel aligned to the top or bottom gets its width from the parent,
// while one made with alNone needs SetBounds from the caller, as EmailPanelTailleFormat does.
TKBSkinPanel& Panneau(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int AHauteur) {
  auto& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  // Must come before SetAlign: the parent orders its aligned children by where they stand at that
  // moment, and a panel still at 0 could slip in above earlier ones.
  PlacerApres(panneau, AParent, AAlign);
  panneau.SetHeight(AHauteur);
  panneau.SetAlign(AAlign);
  return panneau;
}

// Both sizes are given, but alignment overrides one of them: the width with alTop, the height with
// alLeft.
TKBGroupBox& Groupe(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int ALargeur, int AHauteur) {
  auto& groupe = Creer<TKBGroupBox>(AProprietaire);
  groupe.SetParent(&AParent);
  groupe.SetBounds(0, 0, ALargeur, AHauteur);
  PlacerApres(groupe, AParent, AAlign);
  groupe.SetAlign(AAlign);
  groupe.SetAlignWithMargins(true);
  return groupe;
}

// The 3 pixels centre a text of 14 in a field of 20 (3 + 14 + 3), so callers pass the same AHaut
// as for the list or edit beside it. The width of 10 is a start that auto-size adjusts to the
// caption.
TKBLabel& Libelle(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut) {
  auto& libelle = Creer<TKBLabel>(AProprietaire);
  libelle.SetParent(&AParent);
  libelle.SetAutoSize(true);
  libelle.SetBounds(AGauche, AHaut + 3, 10, 14);
  return libelle;
}

template <class T>
T& Case(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut) {
  auto& c = Creer<T>(AProprietaire);
  c.SetParent(&AParent);
  c.SetBounds(AGauche, AHaut + 2, 20, kHauteurCase);
  return c;
}

// A radio button of a row of them, left-aligned after the previous one.
TKBRadioButton& RadioAligne(TComponent& AProprietaire, TWinControl& AParent, const TMargins& AMarges) {
  auto& radio = Creer<TKBRadioButton>(AProprietaire);
  radio.SetParent(&AParent);
  // Starting at the parent's right edge puts the new radio after those already stacked at the
  // left. Alignment then replaces this position and stretches the height to the parent's, less the
  // margins.
  radio.SetBounds(AParent.ClientWidth(), 0, 20, kHauteurCase);
  radio.SetAlign(alLeft);
  radio.SetAlignWithMargins(true);
  // The four sides are passed on as numbers, so the caller's margins may be a temporary, as
  // MargesRadios() is.
  radio.Margins().SetBounds(AMarges.Left(), AMarges.Top(), AMarges.Right(), AMarges.Bottom());
  return radio;
}

TKBComboBox& Liste(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut, int ALargeur) {
  auto& liste = Creer<TKBComboBox>(AProprietaire);
  liste.SetParent(&AParent);
  liste.SetStyle(csDropDownList);
  liste.SetBounds(AGauche, AHaut, ALargeur, 20);
  return liste;
}

TKBEdit& Saisie(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut, int ALargeur) {
  auto& saisie = Creer<TKBEdit>(AProprietaire);
  saisie.SetParent(&AParent);
  saisie.SetBounds(AGauche, AHaut, ALargeur, 20);
  return saisie;
}

TKBFlatBoutonImage& BoutonPictoDesign(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut,
                                      TypeCodeChar ACode) {
  auto& bouton = Creer<TKBFlatBoutonImage>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetBounds(AGauche, AHaut, 20, 20);
  bouton.DefinirPicto(ACode, GetCouleurGrisFonce());
  return bouton;
}

// Takes 0 to 99 with two decimals, such as 12.50; the lower bound keeps out negative margins.
TKBNumericEdit& Marge(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut) {
  auto& saisie = Creer<TKBNumericEdit>(AProprietaire);
  saisie.SetParent(&AParent);
  saisie.SetBounds(AGauche, AHaut, 50, 20);
  saisie.SetValueType(vtFloat);
  saisie.SetDecimal(2);
  saisie.SetShowDigits(true);
  saisie.SetMinValue(0);
  saisie.SetMaxValue(99);
  return saisie;
}

// A picture of the program's resources at its stored size; none when the resource is missing.
TImage& ImageRessource(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut, StringView ANom) {
  auto& image = Creer<TImage>(AProprietaire);
  image.SetParent(&AParent);
  image.SetBounds(AGauche, AHaut, 24, 24);
  TKBPngImage png;
  // Loading throws when the resource is not found. Caught here, that costs the window one picture;
  // let through, it would stop the building of the panel half way.
  try {
    png.LoadFromResourceNameNoDPI(ANom);
    image.Picture().SetGraphic(&png);
  } catch (const Exception&) {
    image.Picture().SetGraphic(nullptr);
  }
  return image;
}

// With nothing on top and 5 at the bottom, a radio in a row of 24 keeps 24 - 5 = 19 pixels, which
// is kHauteurCase. Neighbours stand 10 apart, the right margin of one plus the left margin of the
// next.
TMargins MargesRadios() {
  TMargins marges;
  marges.SetBounds(5, 0, 5, 5);
  return marges;
}

}  // namespace

// The two panels of height 0 hold a place directly above and below the group, and take no room
// until they are given a height.
void TKBSkinImprimanteListeDesign::CreerChoixDonnees() {
  PanelSurChoixDonnees = &Panneau(*this, *this, alTop, 0);
  // Fits the caption and one row, 18 + 24 = 42 of 45. Showing the detail panel of 20 pixels under
  // that row therefore takes a taller group.
  GBRessAImprimer = &Groupe(*this, *this, alTop, Width(), 45);
  GBRessAImprimer->Margins().SetBottom(8);
  PanelRessAImprimer = &Panneau(*this, *GBRessAImprimer, alTop, kHauteurLigne);
  RBSelection = &RadioAligne(*this, *PanelRessAImprimer, MargesRadios());
  RBExtraction = &RadioAligne(*this, *PanelRessAImprimer, MargesRadios());
  RBTout = &RadioAligne(*this, *PanelRessAImprimer, MargesRadios());
  // Set without its event, so that no handler runs while later members of the panel are still
  // unset.
  RBSelection->SetCheckedSansEvenement(true);
  PanelDetailRessAImprimer = &Panneau(*this, *GBRessAImprimer, alTop, 20);
  LabelTitreDetailRessources = &Libelle(*this, *PanelDetailRessAImprimer, 5, 0);
  LabelDetailRessources = &Libelle(*this, *PanelDetailRessAImprimer, 60, 0);
  PanelDetailRessAImprimer->SetVisible(false);
  PanelSousChoixDonnees = &Panneau(*this, *this, alTop, 0);
}

void TKBSkinImprimanteListeDesign::CreerSortie() {
  // The 120 pixels fit the caption, the row of types and the printer panel, 18 + 24 + 72 = 114.
  // The e-mail panel alone takes 168, so the group's height has to follow the panel on view.
  GBSortieImpression = &Groupe(*this, *this, alTop, Width(), 120);
  PanelTypeSortie = &Panneau(*this, *GBSortieImpression, alTop, kHauteurLigne);
  // Not made with Libelle, which places at fixed coordinates: this label is aligned, so that it
  // pushes the radios to the right when its text grows.
  LabelTypeSortie = &Creer<TKBLabel>(*this);
  LabelTypeSortie->SetParent(PanelTypeSortie);
  LabelTypeSortie->SetAlign(alLeft);
  LabelTypeSortie->SetAlignWithMargins(true);
  LabelTypeSortie->Margins().SetBounds(0, 3, kEcartRadios, 0);
  TMargins marges;
  // A gap on the right alone sets these radios 5 apart, closer than the 10 that MargesRadios
  // gives, in a row that holds five of them and a label.
  marges.SetBounds(0, 0, kEcartRadios, 0);
  RBSortieImprimante = &RadioAligne(*this, *PanelTypeSortie, marges);
  RBSortieEmail = &RadioAligne(*this, *PanelTypeSortie, marges);
  RBSortiePDF = &RadioAligne(*this, *PanelTypeSortie, marges);
  RBSortieIcal = &RadioAligne(*this, *PanelTypeSortie, marges);
  RBSortieMaileva = &RadioAligne(*this, *PanelTypeSortie, marges);
  RBSortieIcal->SetVisible(false);
  RBSortieMaileva->SetVisible(false);
  RBSortieImprimante->SetCheckedSansEvenement(true);
  // These need GBSortieImpression, and their order matters: a panel aligned to the top goes under
  // the ones made before it.
  CreerPanelImprimante();
  CreerPanelEmail();
  CreerPanelPDF();
  PanelIcal = &Panneau(*this, *GBSortieImpression, alTop, 2 * kHauteurLigne);
  IcalCBAvecDateDansNomFichier = &Case<TKBCheckBox>(*this, *PanelIcal, 0, 0);
  IcalCBOuvertureDossier = &Case<TKBCheckBox>(*this, *PanelIcal, 0, kHauteurLigne);
  PanelMaileva = &Panneau(*this, *GBSortieImpression, alTop, 0);
  PanelSousChoixCible = &Panneau(*this, *this, alTop, 0);
}

void TKBSkinImprimanteListeDesign::CreerPanelImprimante() {
  PanelImprimante = &Panneau(*this, *GBSortieImpression, alTop, 3 * kHauteurLigne);
  LabelImp1 = &Libelle(*this, *PanelImprimante, 0, 0);
  LabelImp2 = &Libelle(*this, *PanelImprimante, 40, 0);
  // Undoes the auto-size set by Libelle: the width no longer follows the text, so a long one is
  // cut and the hint can give it in full.
  LabelImp2->SetAutoSize(false);
  LabelImp2->SetShowHint(true);
  BoutonImprimante = &BoutonPictoDesign(*this, *PanelImprimante, 0, 0, C_icon_parametre);
  LabelFormat = &Libelle(*this, *PanelImprimante, 0, kHauteurLigne);
  ELabelFormat = &Liste(*this, *PanelImprimante, 60, kHauteurLigne, 185);
  // A sorted list inserts entries by their text, so an entry's index can change while others are
  // being added.
  ELabelFormat->SetSorted(true);
  LabelCopies = &Libelle(*this, *PanelImprimante, 260, kHauteurLigne);
  ELabelCopies = &Liste(*this, *PanelImprimante, 360, kHauteurLigne, 50);
  CopiesTriees = &Case<TKBCheckBox>(*this, *PanelImprimante, 420, kHauteurLigne);
  ImpressionNoirEtBlanc = &Case<TKBCheckBox>(*this, *PanelImprimante, 0, 2 * kHauteurLigne);
  AdapterLisibiliteNoirEtBlanc = &Case<TKBCheckBox>(*this, *PanelImprimante, 200, 2 * kHauteurLigne);
  CBUnDocumentParRessource = &Case<TKBCheckBox>(*this, *PanelImprimante, 380, 2 * kHauteurLigne);
}

// Seven rows of 24 pixels, 168 in all, placed by hand. The size radios and the printing mode
// radios each have a panel of their own, because radio buttons exclude one another within a
// parent: without it, choosing A5 would clear the printing mode.
void TKBSkinImprimanteListeDesign::CreerPanelEmail() {
  PanelEmail = &Panneau(*this, *GBSortieImpression, alTop, 7 * kHauteurLigne);
  TKBSkinPanel& p = *PanelEmail;
  EmailLabelJoindre = &Libelle(*this, p, 0, 0);
  EmailCBAvecPDF = &Case<TKBCheckBox>(*this, p, 60, 0);
  EmailCBProtegerPDF = &Case<TKBCheckBox>(*this, p, 130, 0);
  EmailBtnPDFProtegerAvance = &BoutonPictoDesign(*this, p, 210, 0, C_icon_parametre);
  EmailCBPDFImprimable = &Case<TKBCheckBox>(*this, p, 240, 0);
  EmailCBAvecMhtml = &Case<TKBCheckBox>(*this, p, 340, 0);
  EmailBtnPDFOptionsAvancees = &BoutonPictoDesign(*this, p, 430, 0, C_icon_font);
  EmailCBApercu = &Case<TKBCheckBox>(*this, p, 60, kHauteurLigne);
  EmailCBAjusterDansEditeur = &Case<TKBCheckBox>(*this, p, 60, 2 * kHauteurLigne);
  EmailLabelFormat = &Libelle(*this, p, 0, 3 * kHauteurLigne);
  EmailPanelTailleFormat = &Panneau(*this, p, alNone, kHauteurLigne);
  // Positions inside are relative to this panel, which starts at 60: the A4 radio at 45 stands at
  // 105 in the e-mail panel, the same x as PDFRBA4 in its row.
  EmailPanelTailleFormat->SetBounds(60, 3 * kHauteurLigne, 470, kHauteurLigne);
  TKBSkinPanel& t = *EmailPanelTailleFormat;
  EmailRBA5 = &Case<TKBRadioButton>(*this, t, 0, 0);
  EmailRBA4 = &Case<TKBRadioButton>(*this, t, 45, 0);
  EmailRBA3 = &Case<TKBRadioButton>(*this, t, 90, 0);
  EmailRBPersonnalise = &Case<TKBRadioButton>(*this, t, 135, 0);
  EmailRBA4->SetCheckedSansEvenement(true);
  EmailLabelL = &Libelle(*this, t, 240, 0);
  EmailEditL = &Saisie(*this, t, 260, 0, 45);
  EmailComboL = &Liste(*this, t, 308, 0, 45);
  EmailLabelH = &Libelle(*this, t, 360, 0);
  EmailEditH = &Saisie(*this, t, 380, 0, 45);
  EmailComboH = &Liste(*this, t, 428, 0, 45);
  EmailPanelMode = &Panneau(*this, p, alNone, 2 * kHauteurLigne);
  EmailPanelMode->SetBounds(0, 4 * kHauteurLigne, 530, 2 * kHauteurLigne);
  EmailModeCBAvecImpression = &Case<TKBCheckBox>(*this, *EmailPanelMode, 0, 0);
  EmailModeRBDoubleImpression = &Case<TKBRadioButton>(*this, *EmailPanelMode, 20, kHauteurLigne);
  EmailModeRBImpressionSiAucunMail = &Case<TKBRadioButton>(*this, *EmailPanelMode, 200, kHauteurLigne);
  EmailModeRBDoubleImpression->SetCheckedSansEvenement(true);
  EmailCBAvecIcal = &Case<TKBCheckBox>(*this, p, 0, 6 * kHauteurLigne);
  EmailCBAvecIcal->SetVisible(false);
  EmailPanelIcal = &Panneau(*this, p, alNone, 2 * kHauteurLigne);
  EmailPanelIcal->SetBounds(20, 6 * kHauteurLigne, 500, 2 * kHauteurLigne);
  EmailRBIcalAvecFuseauHoraire = &Case<TKBRadioButton>(*this, *EmailPanelIcal, 0, 0);
  EmailRBIcalSansFuseauHoraire = &Case<TKBRadioButton>(*this, *EmailPanelIcal, 0, kHauteurLigne);
  EmailPanelIcal->SetVisible(false);
}

// Nested stacks: three option rows in PDFPanelOptions, then the format row, 4 * 24 = 96 in all.
// Hiding an option row moves up the ones below it, but the panels around it keep their height
// until that is changed too.
void TKBSkinImprimanteListeDesign::CreerPanelPDF() {
  PanelPDF = &Panneau(*this, *GBSortieImpression, alTop, 4 * kHauteurLigne);
  PDFPanelOptions = &Panneau(*this, *PanelPDF, alTop, 3 * kHauteurLigne);
  PDFPanelDocParRess = &Panneau(*this, *PDFPanelOptions, alTop, kHauteurLigne);
  PDFCBUnDocumentParRessource = &Case<TKBCheckBox>(*this, *PDFPanelDocParRess, 0, 0);
  // No member keeps this row: its owner frees it, and other code can reach it as the parent of
  // PDFCBProtegerPDF.
  TKBSkinPanel& protection = Panneau(*this, *PDFPanelOptions, alTop, kHauteurLigne);
  PDFCBProtegerPDF = &Case<TKBCheckBox>(*this, protection, 0, 0);
  PDFBtnProtegerAvance = &BoutonPictoDesign(*this, protection, 80, 0, C_icon_parametre);
  PDFCBPDFImprimable = &Case<TKBCheckBox>(*this, protection, 110, 0);
  PDFBtnOptionsPDFAvancees = &BoutonPictoDesign(*this, protection, 210, 0, C_icon_font);
  PDFPanelDossier = &Panneau(*this, *PDFPanelOptions, alTop, kHauteurLigne);
  PDFCBOuvertureDossier = &Case<TKBCheckBox>(*this, *PDFPanelDossier, 0, 0);
  PDFPanelFormat = &Panneau(*this, *PanelPDF, alTop, kHauteurLigne);
  TKBSkinPanel& f = *PDFPanelFormat;
  PDFLabelFormat = &Libelle(*this, f, 0, 0);
  PDFRBA5 = &Case<TKBRadioButton>(*this, f, 60, 0);
  PDFRBA4 = &Case<TKBRadioButton>(*this, f, 105, 0);
  PDFRBA3 = &Case<TKBRadioButton>(*this, f, 150, 0);
  PDFRBPersonnalise = &Case<TKBRadioButton>(*this, f, 195, 0);
  PDFRBA4->SetCheckedSansEvenement(true);
  PDFLabelL = &Libelle(*this, f, 300, 0);
  PDFEditL = &Saisie(*this, f, 320, 0, 45);
  PDFComboL = &Liste(*this, f, 368, 0, 45);
  PDFLabelH = &Libelle(*this, f, 420, 0);
  PDFEditH = &Saisie(*this, f, 440, 0, 45);
  PDFComboH = &Liste(*this, f, 488, 0, 45);
}

void TKBSkinImprimanteListeDesign::CreerOnglets() {
  PageControle = &Creer<TKBPageControl>(*this);
  PageControle->SetParent(this);
  PageControle->SetAlign(alClient);
  auto onglet = [this]() -> TTabSheet* {
    auto& page = Creer<TTabSheet>(*this);
    page.SetPageControl(PageControle);
    return &page;
  };
  // The order of these calls is the order of the tabs, from index 0 to 4.
  OngletMiseEnPage = onglet();
  OngletContenu = onglet();
  OngletOptions = onglet();
  OngletAutresOptions = onglet();
  OngletParametresEmail = onglet();
  // CreerMiseEnPage goes before CreerEnteteEtPied because both stack on the same page, and the
  // header and footer group belongs under the frame with font, orientation and margins.
  CreerMiseEnPage();
  CreerEnteteEtPied();
  CreerContenu();
}

void TKBSkinImprimanteListeDesign::CreerMiseEnPage() {
  // With the VCL's default margins of 3, the groups inside get 92 - 3 - 3 = 86 pixels, the height
  // they ask for.
  CadreMMP = &Panneau(*this, *OngletMiseEnPage, alTop, 92);
  CadreMMP->SetAlignWithMargins(true);
  GBPolice = &Groupe(*this, *CadreMMP, alLeft, 190, 86);
  EFont = &Liste(*this, *GBPolice, 8, kHautGroupe + 4, 160);
  TailleFont = &Libelle(*this, *GBPolice, 8, kHautGroupe + 32);
  ETailleFont = &Liste(*this, *GBPolice, 113, kHautGroupe + 32, 45);
  GBOrientation = &Groupe(*this, *CadreMMP, alLeft, 140, 86);
  ImagePortrait = &ImageRessource(*this, *GBOrientation, 8, kHautGroupe + 4, u"ImpPortrait");
  Portrait = &Case<TKBRadioButton>(*this, *GBOrientation, 36, kHautGroupe + 6);
  ImagePaysage = &ImageRessource(*this, *GBOrientation, 8, kHautGroupe + 6 + kHauteurLigne, u"ImpPaysage");
  Paysage = &Case<TKBRadioButton>(*this, *GBOrientation, 36, kHautGroupe + 6 + kHauteurLigne);
  Portrait->SetCheckedSansEvenement(true);
  // Two columns of label and field, the second 110 pixels to the right of the first. Its fields
  // end at 170 + 50 = 220, inside the group's 230.
  GBMarges = &Groupe(*this, *CadreMMP, alLeft, 230, 86);
  LabelHaut = &Libelle(*this, *GBMarges, 8, kHautGroupe + 4);
  EHaut = &Marge(*this, *GBMarges, 60, kHautGroupe + 4);
  LabelBas = &Libelle(*this, *GBMarges, 8, kHautGroupe + 4 + kHauteurLigne);
  EBas = &Marge(*this, *GBMarges, 60, kHautGroupe + 4 + kHauteurLigne);
  LabelGauche = &Libelle(*this, *GBMarges, 118, kHautGroupe + 4);
  EGauche = &Marge(*this, *GBMarges, 170, kHautGroupe + 4);
  LabelDroite = &Libelle(*this, *GBMarges, 118, kHautGroupe + 4 + kHauteurLigne);
  EDroite = &Marge(*this, *GBMarges, 170, kHautGroupe + 4 + kHauteurLigne);
}

void TKBSkinImprimanteListeDesign::CreerEnteteEtPied() {
  GBTitrePage = &Groupe(*this, *OngletMiseEnPage, alTop, Width(), 3 * kHauteurLigne + 20);
  PanelEntete = &Panneau(*this, *GBTitrePage, alTop, kHauteurLigne);
  LabelEntete = &Libelle(*this, *PanelEntete, 0, 0);
  ImpressionDateEtHeure = &Case<TKBCheckBox>(*this, *PanelEntete, 95, 0);
  ImpressionNumeroPage = &Case<TKBCheckBox>(*this, *PanelEntete, 200, 0);
  AvecNomBase = &Case<TKBCheckBox>(*this, *PanelEntete, 320, 0);
  ImpressionNomEtablissement = &Case<TKBCheckBox>(*this, *PanelEntete, 420, 0);

  // Builds one row and stores its controls in the members passed in. They are references to
  // pointers, so the title and the footer share a layout but keep their own controls.
  auto ligne = [this](TKBSkinPanel*& APanneau, TKBLabel*& ALibelle, TKBCheckBox*& ACase, TKBEdit*& ASaisie,
                      TKBLabel*& ALibelleChoix, TKBComboBox*& AChoix) {
    APanneau = &Panneau(*this, *GBTitrePage, alTop, kHauteurLigne);
    AChoix = &Liste(*this, *APanneau, 0, 0, 140);
    AChoix->SetAlign(alRight);
    ALibelleChoix = &Creer<TKBLabel>(*this);
    ALibelleChoix->SetParent(APanneau);
    ALibelleChoix->SetAlign(alRight);
    ALibelleChoix->SetAlignment(taRightJustify);
    ALibelleChoix->SetAlignWithMargins(true);
    ALibelleChoix->Margins().SetBounds(8, 3, 5, 0);
    // Right-aligned controls line up by position, so moving the label to 0 puts it to the left of
    // the list rather than at the panel's edge.
    ALibelleChoix->SetLeft(0);
    ALibelle = &Libelle(*this, *APanneau, 0, 0);
    ACase = &Case<TKBCheckBox>(*this, *APanneau, 95, 0);
    // Starts where the check box ends, 95 + 20 = 115.
    ASaisie = &Saisie(*this, *APanneau, 115, 0, 200);
    ASaisie->SetMaxLength(250);
  };
  ligne(PanelTitrePage, LabelTitrePage, ChkTitre, ETitre, LabelChoixEntete, ChoixEnteteEtablissement);
  ligne(PanelPiedDePage, LabelPiedDePage, ChkPied, EPied, LabelChoixPiedDePage, ChoixPiedDePagePersonnalise);
  ChkTitre->SetCaption(u"");
  ChkPied->SetCaption(u"");
}

void TKBSkinImprimanteListeDesign::CreerContenu() {
  GBContenu = &Groupe(*this, *OngletContenu, alTop, Width(), 190);
  // The height of 0 has no effect: alClient stretches the panel over the group, and the transfer
  // control over the panel, so the group's 190 pixels decide the size of both.
  PanelSelection = &Panneau(*this, *GBContenu, alClient, 0);
  ZizSelection = &Creer<TKBSkinTransfert>(*this);
  ZizSelection->SetParent(PanelSelection);
  ZizSelection->SetAlign(alClient);
}

// The two panels of height 0 reserve places at the bottom beside the row of buttons, and take no
// room until given a height.
void TKBSkinImprimanteListeDesign::CreerBoutons() {
  PanelSousOnglet = &Panneau(*this, *this, alBottom, 0);
  PanelSousListe = &Panneau(*this, *this, alBottom, 0);
  PanelBoutons = &Panneau(*this, *this, alBottom, 30);
  auto bouton = [this]() -> TKBButton* {
    auto& b = Creer<TKBButton>(*this);
    b.SetParent(PanelBoutons);
    b.SetAlign(alRight);
    b.SetAlignWithMargins(true);
    // Margins of 4 above and below leave a button 30 - 8 = 22 pixels.
    b.Margins().SetBounds(3, 4, 3, 4);
    return &b;
  };
  BoutonPrint = bouton();
  BoutonPreview = bouton();
  BoutonQuitter = bouton();
  // A button with a modal result ends the modal form by itself, so quitting needs no click handler
  // and the form returns mrCancel.
  BoutonQuitter->SetModalResult(mrCancel);
  // Made apart from the others because it goes to the left edge; hidden at first, it moves none of
  // them when shown.
  BoutonFormatImpression = &Creer<TKBButton>(*this);
  BoutonFormatImpression->SetParent(PanelBoutons);
  BoutonFormatImpression->SetAlign(alLeft);
  BoutonFormatImpression->SetAlignWithMargins(true);
  BoutonFormatImpression->Margins().SetBounds(3, 4, 3, 4);
  BoutonFormatImpression->SetVisible(false);
}

}  // namespace orv
