/*
 * Builds the window that writes a mail to the support service, fills it from a
 * TCourrierAssistanceUtile and refuses to close on Send until the mail is fit to go. The
 * constructor only lays out the panels and hooks the events; Initialiser must follow before the
 * window is used, because the handlers write straight into the mail it receives. Fields pass their
 * text to the mail when they are left, ticks and choices do so at once, and Afficher carries the
 * values the other way. Closing with mrOk runs VerifierFermeture, which reads the text fields and
 * boxes again and stops at the first refusal.
 */
#include "assistance/fenetres/FicheEnvoiCourrierAssistance.h"

#include <cstdint>
#include <filesystem>

#include "assistance/fenetres/CourrierAssistanceUtile.h"
#include "assistance/fenetres/FichesParametresCourrierAssistance.h"
#include "assistance/fenetres/ListeTokenSAV.h"
#include "assistance/modele/TicketAssistance.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/logging/CheminParDefautDerniereBase.h"
#include "mail/OutilsAdresseMail.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/OptionsDialogues.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBDialogueSystemeFichiers.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/dialogs/UtilitaireAdresseEmail.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBSpinEdit.h"
#include "ui/inputs/KBTelephones.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kGauche = 10;
constexpr int kLargeurClient = 590;
constexpr int kColonneChamps = 150;
// The fields run from their column to 20 pixels before the right edge: 590 - 150 - 20 = 420.
constexpr int kLargeurChamps = kLargeurClient - kColonneChamps - 20;
// The description's panel keeps this height whichever panels above it show.
constexpr int kHauteurDescription = 214;

// The red mark of a field that must be filled in.
void MarqueObligatoire(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut) {
  TKBLabel& marque = CreerLibelleDialogue(AProprietaire, AParent, u"*", AGauche, AHaut);
  marque.Font().SetColor(clRed);
}

// A line of the form written in HTML: a short text, an aside in italics.
String TexteAvecAparte(StringView ATexte, StringView AAparte) {
  // Both resource texts go into the HTML as they are, so a translation holding a markup character
  // would change how the line shows.
  return LoadResString(ATexte) + u" (<i>" + LoadResString(AAparte) + u")</i>";
}

// The viewer is owned by AProprietaire, which frees it; the reference returned is for use, not for
// deletion. Both scroll bars are hidden because the line is only 20 pixels high.
TKBHTMLViewer& CreerLigneHtml(TComponent& AProprietaire, TWinControl& AParent, const String& AHtml, int AGauche,
                              int AHaut, int ALargeur) {
  TKBHTMLViewer* vue = new TKBHTMLViewer(&AProprietaire);
  vue->SetParent(&AParent);
  vue->SetBounds(AGauche, AHaut, ALargeur, 20);
  vue->VertScrollBar().SetVisible(false);
  vue->HorzScrollBar().SetVisible(false);
  vue->ChargerHtml(AHtml);
  return *vue;
}

// The height a panel takes in its parent's alignment. Margins count only when AlignWithMargins is
// on, since the alignment ignores them otherwise. Used both for the first size of the window and
// for each later change, so the two stay in step.
int HauteurAvecMarges(const TControl& AControle) {
  return AControle.Height() +
         (AControle.AlignWithMargins() ? AControle.Margins().Top() + AControle.Margins().Bottom() : 0);
}

// Keeps the last component of the path, so a folder "donnees" holding "base.dat" gives just
// "base.dat".
String NomSeul(StringView AChemin) { return String(std::filesystem::path(UTF8Encode(AChemin)).filename().u16string()); }

}  // namespace

// Each name is closed by a semicolon and separated from the one before by a space: "a.txt" and
// "b.pdf" give "a.txt; b.pdf;". FichiersSousSelection recomputes positions in this text from the
// names alone, so a change of separator must be made in both. An empty list gives an empty text.
String TexteFichiersLibres(const std::vector<String>& ANoms) {
  String texte;
  for (size_t i = 0; i < ANoms.size(); ++i) texte += (i == 0 ? u"" : u" ") + ANoms[i] + u";";
  return texte;
}

// Gives the indices of the names touched by a selection in the text of TexteFichiersLibres. With
// "a.txt; b.pdf;" the spans are 0 to 6 and 6 to 13: a selection from 2 of length 6 ends at 8 and
// takes both, while a bare caret at 8 takes only index 1. The indices come out in ascending order.
std::vector<size_t> FichiersSousSelection(const std::vector<String>& ANoms, int ADebut, int ALongueur) {
  std::vector<size_t> pris;
  // Added in 64 bits so that a large start plus a large length cannot overflow an int.
  const int64_t fin = static_cast<int64_t>(ADebut) + ALongueur;
  int64_t position = 0;
  for (size_t i = 0; i < ANoms.size(); ++i) {
    // The first name brings one extra character, its semicolon; the following ones bring two, the
    // leading space and the semicolon. The spans therefore touch without gaps.
    const int64_t finSpan = position + static_cast<int64_t>(ANoms[i].size()) + (i == 0 ? 1 : 2);
    if (ADebut < finSpan && fin >= position) pris.push_back(i);
    position = finSpan;
  }
  return pris;
}

// The four builders run before anything is measured, because the loop below needs every panel with
// its final height. No mail is known yet, so nothing here may read FCourrier.
TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetCaption(LoadResString(RS_FECA_Titre));
  SetBorderWidth(3);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  ConstruireExpediteur();
  ConstruireAcces();
  ConstruireDemande();
  ConstruireBas();
  // The panels at the top in the order they were made.
  int haut = 0;
  // Starts from the description's share: that panel is aligned to the client area and takes what
  // the others leave.
  int hauteur = kHauteurDescription;
  for (TKBSkinPanel* panel :
       {PanelExpediteur, PanelDestinataire, PanelAccesSupport, PanelPiecesJointes, PanelFonction, PanelBas}) {
    // Panels aligned to the top are stacked by their Top, so rising values of 1000, 2000 and so on
    // fix the order whatever the creation left. The alignment then sets the real positions.
    panel->SetTop(haut += 1000);
    hauteur += HauteurAvecMarges(*panel);
  }
  DefinirTailleClient(*this, kLargeurClient, hauteur);
}

// Makes the sender's panel and the recipient's panel. The sender's edits reach the mail on
// leaving; the telephones report each change by genre instead, which is why VerifierFermeture does
// not need to read them again.
void TFicheEnvoiCourrierAssistance::ConstruireExpediteur() {
  PanelExpediteur = &CreerPanneauDialogue(*this, *this, alTop, 160);
  TKBSkinPanel& p = *PanelExpediteur;
  LabelCompte = &CreerLibelleDialogue(*this, p, u"", kGauche, 6);
  TFont gras;
  // The bold font is derived from the label's own, so that only the style differs from the
  // dialog's font. It serves again for the recipient label.
  gras.Assign(LabelCompte->Font());
  gras.SetStyle(TFontStyles{fsBold});
  LabelCompte->Font().Assign(gras);
  // Adds one row: caption, red mark when required, and edit. The caption and mark sit 3 pixels
  // lower than the edit so that their text lines up with what is typed.
  const auto ligne = [&](StringView ALibelle, int AHaut, bool AObligatoire) -> TKBEdit& {
    CreerLibelleDialogue(*this, p, LoadResString(ALibelle), kGauche, AHaut + 3);
    if (AObligatoire) MarqueObligatoire(*this, p, kColonneChamps - 10, AHaut + 3);
    return CreerChampDialogue(*this, p, kColonneChamps, AHaut, kLargeurChamps, 255);
  };
  EditNom = &ligne(RS_FECA_VotreNom, 28, true);
  EditEmail = &ligne(RS_FECA_VotreEmail, 54, true);
  EditEtablissement = &ligne(RS_FECA_VotreEtablissement, 80, false);
  PanelTelephone = new TKBTelephonesEdit(this);
  PanelTelephone->SetParent(&p);
  PanelTelephone->SetGenreTelephones(TypeGenresTelephones{TGTFixe, TGTMobile});
  PanelTelephone->SetGestionSMS(false);
  PanelTelephone->SetLeft(kGauche);
  PanelTelephone->SetBounds(kGauche, 104, 300, 56);
  // After the telephones' title, above their panel.
  MarqueObligatoire(*this, p, kGauche + 64, 106);

  EditNom->OnExit = [this](TComponent&) {
    FCourrier->SetNomExpediteur(EditNom->Text());
    // The database access attachment keeps its own copy of the requester's name, so it has to
    // follow the mail's.
    if (FPieceJointeAccesBase) FPieceJointeAccesBase->SetNomDemandeur(EditNom->Text());
  };
  EditEmail->OnExit = [this](TComponent&) {
    // The address is trimmed first, so the mail and the edit receive the same text without stray
    // spaces.
    const String adresse(Trim(EditEmail->Text()));
    TUtilitaireAdresseEmail::EditerDesAdresses(adresse, *EditEmail);
    FCourrier->SetAdresseExpediteur(adresse);
  };
  EditEtablissement->OnExit = [this](TComponent&) { FCourrier->SetNomEtablissement(EditEtablissement->Text()); };
  // Number and dialling prefix arrive by separate events and go to separate setters. Genres other
  // than landline and mobile are ignored.
  PanelTelephone->NumeroDuGenreChanged = [this](TypeGenreTelephone AGenre, const String& AValeur) {
    if (AGenre == TGTFixe) FCourrier->SetTelephone(Trim(AValeur));
    if (AGenre == TGTMobile) FCourrier->SetPortable(Trim(AValeur));
  };
  PanelTelephone->IndicatifDuGenreChanged = [this](TypeGenreTelephone AGenre, const String& AValeur) {
    if (AGenre == TGTFixe) FCourrier->SetTelephoneInd(Trim(AValeur));
    if (AGenre == TGTMobile) FCourrier->SetPortableInd(Trim(AValeur));
  };

  PanelDestinataire = &CreerPanneauDialogue(*this, *this, alTop, 86);
  TKBSkinPanel& d = *PanelDestinataire;
  LabelDestinataire = &CreerLibelleDialogue(*this, d, u"", kGauche, 4);
  LabelDestinataire->Font().Assign(gras);
  // The maker's staff change the support address: a double click with Shift and Ctrl held.
  LabelDestinataire->OnMouseDown = [this](TComponent&, TMouseButton, TShiftState AShift, int, int) {
    if (!AShift.Contient(ssDouble) || !AShift.Contient(ssShift) || !AShift.Contient(ssCtrl)) return;
    // The dialog works on its own copy of the address: unless it is closed with mrOk, the mail and
    // the label stay as they were.
    TFicheChangementAdresseContact fiche(nullptr);
    fiche.Initialiser(FCourrier->EmailContact());
    if (fiche.ShowModal() != mrOk) return;
    FCourrier->SetEmailContact(fiche.Adresse());
    // The caption was formatted from the address, so it has to be rebuilt by hand after the
    // change.
    LabelDestinataire->SetCaption(Format(LoadResString(RS_FECA_Destinataire), {FCourrier->EmailContact()}));
  };
  CreerLibelleDialogue(*this, d, LoadResString(RS_FECA_NumeroTicket), kGauche, 29);
  EditNumTicket = &CreerChampDialogue(*this, d, kColonneChamps + 60, 26, kLargeurChamps - 60, 50);
  CreerLibelleDialogue(*this, d, LoadResString(RS_FECA_Objet), kGauche, 57);
  EditObjet = &CreerChampDialogue(*this, d, kColonneChamps, 54, kLargeurChamps, 255);
  EditNumTicket->OnExit = [this](TComponent&) { FCourrier->SetNumTicket(EditNumTicket->Text()); };
  EditObjet->OnExit = [this](TComponent&) { FCourrier->SetObjetDemande(EditObjet->Text()); };
}

// Nests two panels in PanelAccesSupport, the database to join and the access to grant, so that
// AfficherPanneau can show either one without the other.
void TFicheEnvoiCourrierAssistance::ConstruireAcces() {
  PanelAccesSupport = &CreerPanneauDialogue(*this, *this, alTop, 0);
  PanelBase = &CreerPanneauDialogue(*this, *PanelAccesSupport, alTop, 82);
  CBAvecBase = new TKBCheckBox(this);
  CBAvecBase->SetParent(PanelBase);
  CBAvecBase->SetCaption(LoadResString(RS_FECA_JoindreFichier));
  CBAvecBase->SetBounds(kGauche, 5, 130, 20);
  EditNomFichier = &CreerChampDialogue(*this, *PanelBase, kColonneChamps, 4, kLargeurChamps - 90, 200);
  BtnParcourir = &CreerBoutonDialogue(*this, *PanelBase, LoadResString(RS_FECA_Parcourir), mrNone, alNone,
                                      TRect{0, 0, 0, 0}, kLargeurClient - 100, 3);
  HtmlCopieBase = &CreerLigneHtml(*this, *PanelBase, TexteAvecAparte(RS_FECA_CopieBase, RS_FECA_BaseIllisible),
                                  kGauche - 3, 32, kLargeurClient - 2 * kGauche);
  LabelAutorisation = &CreerLibelleDialogue(*this, *PanelBase, u"", kGauche, 60);
  EditJours = new TKBSpinEdit(this);
  EditJours->SetParent(PanelBase);
  EditJours->SetMinValue(1);
  EditJours->SetMaxValue(10);
  EditJours->SetIncrement(1);
  // Sets the default without firing the change event; the range of 1 to 10 days is in place before
  // it.
  EditJours->SetValueSansEvenement(kJoursValiditeBaseParDefaut);
  EditJours->SetBounds(380, 56, 50, 22);
  EditJours->OnChange = [this](TComponent&) {
    // The number of days is kept in the window as well, since the access attachment may be absent;
    // when present, it is told at once.
    FNombreJours = static_cast<int32_t>(EditJours->Value());
    if (FPieceJointeAccesBase) FPieceJointeAccesBase->SetNombreJours(FNombreJours);
  };
  CreerLibelleDialogue(*this, *PanelBase, LoadResString(RS_FECA_Jours), 436, 60);
  // The data-protection badge: white bold text on the maker's blue.
  LabelRgpd = &CreerLibelleDialogue(*this, *PanelBase, LoadResString(RS_FECA_Rgpd), 474, 57);
  LabelRgpd->SetTransparent(false);
  LabelRgpd->SetColor(RGB(76, 99, 136));
  LabelRgpd->Font().SetColor(clWhite);
  LabelRgpd->Font().SetSize(12);
  LabelRgpd->Font().SetStyle(TFontStyles{fsBold});
  BtnAide = new TKBFlatBoutonImage(this);
  BtnAide->SetParent(PanelBase);
  BtnAide->SetBounds(kLargeurClient - 32, 57, 20, 20);
  DefinirAide(kAideFicheEnvoiBase, BtnAide);
  EditNomFichier->OnExit = [this](TComponent&) { QuitterNomFichier(); };
  BtnParcourir->OnClick = [this](TComponent&) { Parcourir(); };
  CBAvecBase->OnClick = [this](TComponent&) {
    // The tick is stored in the mail first because the two lines after it read it back. The name
    // can be typed only when the user chooses the database and it is not sent from memory.
    FCourrier->AvecBase = CBAvecBase->Checked();
    EditNomFichier->SetEnabled(FCourrier->AvecBase && !FCourrier->EnvoiBaseMemoire &&
                               FOptionBaseJointe == objBaseJointeAChoisir);
    BtnParcourir->SetEnabled(FCourrier->AvecBase);
  };

  PanelAcces = &CreerPanneauDialogue(*this, *PanelAccesSupport, alTop, 76);
  // Places the panel just below PanelBase, so that the top alignment keeps it second.
  PanelAcces->SetTop(PanelBase->Top() + PanelBase->Height() + 1);
  TKBSkinPanel& a = *PanelAcces;
  CBMoiMeme = new TKBCheckBox(this);
  CBMoiMeme->SetParent(&a);
  CBMoiMeme->SetCaption(LoadResString(RS_FECA_EnTantQueMoiMeme));
  CBMoiMeme->SetBounds(kGauche, 29, 150, 20);
  HtmlAccesTemporaire = &CreerLigneHtml(*this, a, TexteAvecAparte(RS_FECA_AccesTemporaire, RS_FECA_AccesIllisible),
                                        kGauche - 3, 4, kLargeurClient - 2 * kGauche);
  CBAutreUtilisateur = new TKBCheckBox(this);
  CBAutreUtilisateur->SetParent(&a);
  CBAutreUtilisateur->SetCaption(LoadResString(RS_FECA_AutreUtilisateur));
  CBAutreUtilisateur->SetBounds(170, 29, 200, 20);
  PopupGenresUtilisateurs = new TPopupMenu(this);
  // The menu opens only through the button's click, not by a right click.
  PopupGenresUtilisateurs->SetAutoPopup(false);
  BtnGenresUtilisateurs = &CreerBoutonDialogue(*this, a, u"...", mrNone, alNone, TRect{0, 0, 0, 0}, 370, 28);
  BtnGenresUtilisateurs->SetAutoSize(false);
  BtnGenresUtilisateurs->SetWidth(30);
  BtnGenresUtilisateurs->SetEnabled(false);
  BtnGenresUtilisateurs->OnClick = [this](TComponent&) {
    // The menu opens at the button's lower left corner; Popup expects screen coordinates, hence
    // the conversion.
    const TPoint bas = BtnGenresUtilisateurs->ClientToScreen(TPoint{0, BtnGenresUtilisateurs->Height()});
    PopupGenresUtilisateurs->Popup(bas.X, bas.Y);
  };
  PanelListePersonnes = &CreerPanneauDialogue(*this, a, alNone, 0);
  PanelListePersonnes->SetBounds(406, 28, kLargeurClient - 416, 22);
  MarqueAttestation = &CreerLibelleDialogue(*this, a, u"*", kGauche, 54);
  MarqueAttestation->Font().SetColor(clRed);
  MarqueAttestation->SetVisible(false);
  CBAttestation = new TKBCheckBox(this);
  CBAttestation->SetParent(&a);
  CBAttestation->SetCaption(LoadResString(RS_FECA_Attestation));
  CBAttestation->SetBounds(kGauche + 10, 52, 320, 20);
  CBAttestation->SetEnabled(false);
  LienRevoquer = &CreerLibelleDialogue(*this, a, LoadResString(RS_FECA_RevoquerAcces), 390, 54);
  LienRevoquer->SetLblStyle(lHyperText);
  LienRevoquer->SetVisible(false);
  LienRevoquer->OnClick = [this](TComponent&) { RevoquerAcces(); };
  // Ticking grants access in the user's own name and unticking withdraws it. Initialiser relies on
  // this handler when it ticks the box, and without an access attachment a click changes nothing.
  CBMoiMeme->OnClick = [this](TComponent&) {
    if (!FPieceJointeAccesBase) return;
    if (CBMoiMeme->Checked())
      FPieceJointeAccesBase->AutoriserEnTantQueMoiMeme();
    else
      FPieceJointeAccesBase->InterdireEnTantQueMoiMeme();
  };
  CBAutreUtilisateur->OnClick = [this](TComponent&) { AutreUtilisateurClic(); };
  // The container was made with no height and takes here the sum of its two panels, 82 + 76 = 158
  // before margins. This must be done before the constructor adds up the window's height.
  PanelAccesSupport->SetHeight(HauteurAvecMarges(*PanelBase) + HauteurAvecMarges(*PanelAcces));
}

// Everything that concerns other people follows the one tick: the choice of user genres, the
// attestation box and its red mark. The controls are updated even when there is no attachment to
// authorise. The attestation itself is demanded later, in VerifierFermeture.
void TFicheEnvoiCourrierAssistance::AutreUtilisateurClic() {
  const bool autres = CBAutreUtilisateur->Checked();
  BtnGenresUtilisateurs->SetEnabled(autres);
  CBAttestation->SetEnabled(autres);
  MarqueAttestation->SetVisible(autres);
  if (!FPieceJointeAccesBase) return;
  if (autres)
    FPieceJointeAccesBase->AutoriserAutresPersonnes();
  else
    FPieceJointeAccesBase->InterdireAutresPersonnes();
}

void TFicheEnvoiCourrierAssistance::RevoquerAcces() {
  // Without a token manager there is nothing to revoke; Initialiser also hides the link in that
  // case.
  if (!FGestionnaireListeToken) return;
  TFicheListeTokenSAV fiche(nullptr);
  fiche.DefinirGestionnaire(FGestionnaireListeToken);
  // Changes made in the list take effect only when its window closes with mrOk; Cancel drops them.
  if (fiche.ShowModal() == mrOk) fiche.AppliquerModifications();
}

// Shows or hides a panel and resizes the window by the same amount, so the description keeps its
// height. Hiding PanelBase, for instance, brings its container from 158 to 76 and the window down
// by 82, margins aside.
void TFicheEnvoiCourrierAssistance::AfficherPanneau(TKBSkinPanel& APanneau, bool AVisible) {
  // Nothing may happen when the state is already right, or repeated calls would grow or shrink the
  // window each time.
  if (APanneau.Visible() == AVisible) return;
  const int ecart = HauteurAvecMarges(APanneau);
  APanneau.SetVisible(AVisible);
  if (TWinControl* conteneur = APanneau.Parent(); conteneur && conteneur != this) {
    // A nested panel's container does not resize by itself, so its height is summed again from the
    // children still visible. It falls to 0 when none is left.
    int hauteur = 0;
    for (int i = 0; i < conteneur->ControlCount(); ++i)
      if (conteneur->Controls(i)->Visible()) hauteur += HauteurAvecMarges(*conteneur->Controls(i));
    conteneur->SetHeight(hauteur);
  }
  SetHeight(Height() + (AVisible ? ecart : -ecart));
}

// Makes the attachments panel and the function choice. The boxes get no caption and no attachment
// here, since these depend on the mail given to Initialiser.
void TFicheEnvoiCourrierAssistance::ConstruireDemande() {
  PanelPiecesJointes = &CreerPanneauDialogue(*this, *this, alTop, 84);
  TKBSkinPanel& p = *PanelPiecesJointes;
  CreerLibelleDialogue(*this, p, LoadResString(RS_FECA_DetailDemande), kGauche, 4);
  for (int i = 0; i < 2; ++i) {
    TKBCheckBox* cb = new TKBCheckBox(this);
    cb->SetParent(&p);
    cb->SetBounds(kGauche, 24 + 20 * i, 300, 20);
    // The box's rank is captured by value, and its attachment is looked up through FIndicesCases
    // at the click, after Initialiser has linked the two.
    const size_t k = CBPiecesJointes.size();
    cb->OnClick = [this, cb, k](TComponent&) {
      const size_t indice = FIndicesCases[k];
      if (indice < FCourrier->PiecesJointes().size()) FCourrier->PiecesJointes()[indice]->SetCochee(cb->Checked());
    };
    CBPiecesJointes.push_back(cb);
    // SIZE_MAX means that no attachment is linked; it fails the range test in the click handler
    // and in VerifierFermeture, so an unused box does nothing.
    FIndicesCases.push_back(SIZE_MAX);
  }
  LabelJoindre = &CreerLibelleDialogue(*this, p, LoadResString(RS_FECA_Joindre), kGauche, 65);
  BtnTrombone = new TKBFlatBoutonImage(this);
  BtnTrombone->SetParent(&p);
  BtnTrombone->DefinirPicto(0xF0C6, clBlack);
  BtnTrombone->SetBounds(84, 63, 20, 20);
  BtnTrombone->SetHint(LoadResString(RS_FECA_SelectionnerFichiers));
  BtnTrombone->OnClick = [this](TComponent&) { ChoisirFichiersLibres(); };
  EditFichiersLibres = &CreerChampDialogue(*this, p, 110, 62, kLargeurClient - 130, 0);
  // The text mirrors the list of files and must not be typed over: FichiersSousSelection depends
  // on its exact form. Deletion is handled below by whole files.
  EditFichiersLibres->SetReadOnly(true);
  EditFichiersLibres->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState) {
    if (AKey != VK_DELETE && AKey != VK_BACK) return;
    SupprimerFichiersSelectionnes();
    // Clears the key so that the edit does not treat it as well.
    AKey = 0;
  };
  EditFichiersLibres->OnDblClick = [this](TComponent&) { EditFichiersLibres->SelectAll(); };

  PanelFonction = &CreerPanneauDialogue(*this, *this, alTop, 30);
  MarqueObligatoire(*this, *PanelFonction, kGauche, 7);
  CreerLibelleDialogue(*this, *PanelFonction, LoadResString(RS_FECA_FonctionConcernee), kGauche + 10, 7);
  ComboFonction = new TKBComboBox(this);
  ComboFonction->SetParent(PanelFonction);
  ComboFonction->SetBounds(kColonneChamps, 4, kLargeurChamps, 22);
  ComboFonction->OnChange = [this](TComponent&) {
    const int i = ComboFonction->ItemIndex();
    // The combo's index serves directly as an index into FCodesFonctions, so the items and the
    // codes must stay in the same order. An index of -1, for no choice, leaves the mail unchanged.
    if (i >= 0 && static_cast<size_t>(i) < FCodesFonctions.size())
      FCourrier->SetCodeFonctionDemande(FCodesFonctions[static_cast<size_t>(i)]);
  };
}

// Makes the button bar and the description, which fills the space left between the panels. Send
// and Cancel close the window through their modal results, whereas the advanced settings button
// has mrNone and leaves it open.
void TFicheEnvoiCourrierAssistance::ConstruireBas() {
  PanelBas = &CreerPanneauDialogue(*this, *this, alBottom, 30);
  TKBSkinPanel& bas = *PanelBas;
  const TRect marges{0, 3, 6, 3};
  BtnEnvoyer = &CreerBoutonDialogue(*this, bas, LoadResString(RS_FECA_Envoyer), mrOk, alRight, marges);
  BtnAnnuler = &CreerBoutonDialogue(*this, bas, LoadResString(RS_FECA_Annuler), mrCancel, alRight, marges);
  // Escape acts as a click on this button.
  BtnAnnuler->SetCancel(true);
  BtnParamAvances = &CreerBoutonDialogue(*this, bas, LoadResString(RS_FCPA_Titre), mrNone, alRight, marges);
  BtnParamAvances->SetWidth(130);
  BtnParamAvances->OnClick = [this](TComponent&) {
    TFicheCourrierParamAvances fiche(nullptr);
    fiche.Initialiser(FCourrier->MethodeEnvoi());
    if (fiche.ShowModal() == mrOk) FCourrier->SetMethodeEnvoi(fiche.Methode());
  };
  TKBLabel& legende = CreerLibelleDialogue(*this, bas, LoadResString(RS_FECA_ChampsObligatoires), kGauche, 8);
  legende.Font().SetColor(clRed);

  TKBSkinPanel& description = CreerPanneauDialogue(*this, *this, alClient, 0);
  MarqueObligatoire(*this, description, kGauche, 4);
  CreerLibelleDialogue(*this, description, LoadResString(RS_FECA_DescriptionProbleme), kGauche + 10, 4);
  MemoDescription = new TMemo(this);
  MemoDescription->SetParent(&description);
  // The memo takes 214 - 58 = 156 pixels from 24, so it ends at 180, just above the warning placed
  // at 186.
  MemoDescription->SetBounds(kGauche, 24, kLargeurClient - 2 * kGauche, kHauteurDescription - 58);
  MemoDescription->OnExit = [this](TComponent&) {
    FCourrier->Description().SetText(MemoDescription->Text());
    // The access attachment holds its own description, which has to match the mail's.
    if (FPieceJointeAccesBase) FPieceJointeAccesBase->SetDescription(MemoDescription->Text());
  };
  CreerLibelleDialogue(*this, description, LoadResString(RS_FECA_ProposInappropries), kGauche,
                       kHauteurDescription - 28);
}

// Links the window to the mail and shows only the panels this mail needs, then calls Afficher. The
// mail is kept by address and not owned, so it must outlive the window. Call this once per window:
// attachments found are kept, and boxes hidden here are not shown again.
void TFicheEnvoiCourrierAssistance::Initialiser(TCourrierAssistanceUtile& ACourrier,
                                                TypeOptionBaseJointe AOptionBaseJointe,
                                                const Ref<IGestionnaireListeTokenSAV>& AGestionnaireListeToken) {
  FCourrier = &ACourrier;
  FOptionBaseJointe = AOptionBaseJointe;
  FGestionnaireListeToken = AGestionnaireListeToken;
  // The link needs both a manager and at least one temporary access to revoke.
  LienRevoquer->SetVisible(FGestionnaireListeToken && FGestionnaireListeToken->ExisteAccesTemporaires());
  LabelAutorisation->SetCaption(Format(LoadResString(RS_FECA_Autorisation), {ACourrier.NomSocieteKB()}));
  BtnParamAvances->SetVisible(ACourrier.StrategieMethodeEnvoi() == SME_PermettreChoix);
  AfficherPanneau(*PanelBase, AOptionBaseJointe != objSansBaseJointe);
  if (AOptionBaseJointe != objBaseJointeAChoisir) {
    EditNomFichier->SetEnabled(false);
    BtnParcourir->SetEnabled(false);
    BtnParcourir->SetVisible(false);
  }
  AfficherPanneau(*PanelPiecesJointes, !ACourrier.PiecesJointes().empty());
  // Hidden first, then shown again by the loop below if an attachment gives access to the
  // database.
  AfficherPanneau(*PanelAcces, false);
  PanelFonction->SetVisible(!ACourrier.FonctionsDemandes().empty());
  ComboFonction->Items().Clear();
  FCodesFonctions.clear();
  for (const TypeFonctionDemandeWDI& fonction : ACourrier.FonctionsDemandes()) {
    ComboFonction->Items().Add(fonction.Libelle);
    FCodesFonctions.push_back(fonction.CodeWDI);
  }
  // Counts the boxes already given out. Each attachment goes one way: a box if it asks for one,
  // otherwise the first that offers database access, otherwise the first that accepts free files.
  size_t caseSuivante = 0;
  TypePiecesJointesCourrierAssistance& pieces = ACourrier.PiecesJointes();
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i]->AfficherCaseACocher()) {
      // With both boxes taken, a further attachment of this kind gets none; the loop goes on
      // because the others may still need their controls.
      if (caseSuivante >= CBPiecesJointes.size()) continue;
      // The index in the mail's list is stored rather than the box's rank, because attachments
      // without a box may lie between. With boxes wanted by attachments 0 and 2, the second box
      // stores 2.
      FIndicesCases[caseSuivante] = i;
      TKBCheckBox& cb = *CBPiecesJointes[caseSuivante++];
      cb.SetCaption(pieces[i]->GetLibelle());
      cb.SetEnabled(pieces[i]->EstDisponible());
      // Set without its event, as the state comes from the attachment and need not be written
      // back.
      cb.SetCheckedSansEvenement(pieces[i]->EstCochee());
    } else if (!FPieceJointeAccesBase &&
               (FPieceJointeAccesBase = Interroger<IPieceJointeInfosAccesBaseClient>(pieces[i]))) {
      AfficherPanneau(*PanelAcces, true);
      // The user selector is optional: the same attachment is asked whether it offers one, and
      // only then are the menu, the list panel and the box handed to it.
      FSelecteurUtilisateur = Interroger<ISelecteurUtilisateur>(pieces[i]);
      if (FSelecteurUtilisateur)
        FSelecteurUtilisateur->InitialiserSelection(*PopupGenresUtilisateurs, *PanelListePersonnes, *CBMoiMeme);
    } else if (!FPieceJointeFichiersLibres) {
      FPieceJointeFichiersLibres = Interroger<IPieceJointeFichiersLibres>(pieces[i]);
      // Dropped files are accepted only once there is an attachment to receive them.
      if (FPieceJointeFichiersLibres) AccepterFichiersDeposes(true);
    }
  }
  LabelJoindre->SetVisible(FPieceJointeFichiersLibres != nullptr);
  BtnTrombone->SetVisible(FPieceJointeFichiersLibres != nullptr);
  EditFichiersLibres->SetVisible(FPieceJointeFichiersLibres != nullptr);
  // Own access is granted by default. The plain setter is used so that the box's click handler
  // also tells the attachment.
  if (FPieceJointeAccesBase) CBMoiMeme->SetChecked(true);
  for (size_t i = caseSuivante; i < CBPiecesJointes.size(); ++i) CBPiecesJointes[i]->SetVisible(false);
  Afficher();
}

// Copies the mail's values into the controls. It runs at the end of Initialiser because the state
// of the database controls depends on the option and on the access attachment found there.
void TFicheEnvoiCourrierAssistance::Afficher() {
  TCourrierAssistanceUtile& c = *FCourrier;
  LabelCompte->SetCaption(Format(LoadResString(RS_FECA_NumeroCompte), {c.NumeroClient()}));
  LabelDestinataire->SetCaption(Format(LoadResString(RS_FECA_Destinataire), {c.EmailContact()}));
  EditNom->SetText(c.NomExpediteur());
  TUtilitaireAdresseEmail::EditerDesAdresses(c.AdresseExpediteur(), *EditEmail);
  EditEtablissement->SetText(c.NomEtablissement());
  PanelTelephone->SetNumero(TGTFixe, c.Telephone().Numero());
  PanelTelephone->SetIndicatif(TGTFixe, c.Telephone().Indicatif());
  PanelTelephone->SetNumero(TGTMobile, c.Portable().Numero());
  PanelTelephone->SetIndicatif(TGTMobile, c.Portable().Indicatif());
  EditNumTicket->SetText(c.NumTicket());
  EditObjet->SetText(c.ObjetDemande());
  MemoDescription->SetText(c.Description().Text());
  const bool baseExiste = TCourrierAssistance::VerificationExistenceBase(c.NomBase);
  // Joining a copy is not ticked in advance when access can be granted instead, or when no
  // database is named. The event is skipped so that showing the state does not alter the mail's
  // AvecBase.
  CBAvecBase->SetCheckedSansEvenement(c.AvecBase && !FPieceJointeAccesBase && !c.NomBase.empty());
  // The box can be used when the user may pick a file, when the named one exists or when the
  // database is sent from memory.
  CBAvecBase->SetEnabled(FOptionBaseJointe == objBaseJointeAChoisir || baseExiste || c.EnvoiBaseMemoire);
  // A database in memory shows its file name only, one to be chosen shows its full path, and the
  // other options leave the field blank.
  EditNomFichier->SetText(FOptionBaseJointe == objBaseJointeEnMemoire  ? NomSeul(c.NomBase)
                          : FOptionBaseJointe == objBaseJointeAChoisir ? c.NomBase
                                                                       : String());
  // These two lines read the box's state, so they must come after it has been ticked and enabled
  // above.
  EditNomFichier->SetEnabled(c.AvecBase && !c.EnvoiBaseMemoire && CBAvecBase->Enabled() && CBAvecBase->Checked());
  BtnParcourir->SetEnabled(c.AvecBase && CBAvecBase->Enabled() && CBAvecBase->Checked());
  ActualiserFichiersLibres();
  PanelTelephone->MettreEnPage();
}

// Lists the ticked files in the order of the attachment. When AChemins is given, each path is
// added at the same moment as its name, so with an empty vector on entry one index serves both.
std::vector<String> TFicheEnvoiCourrierAssistance::NomsFichiersCoches(std::vector<String>* AChemins) {
  std::vector<String> noms;
  if (!FPieceJointeFichiersLibres) return noms;
  for (const Ref<IPieceJointeCourrierAssistance>& fichier : FPieceJointeFichiersLibres->GetFichiers()) {
    if (!fichier->EstCochee()) continue;
    noms.push_back(fichier->GetLibelle());
    if (AChemins) AChemins->push_back(fichier->GetNomFichier());
  }
  return noms;
}

void TFicheEnvoiCourrierAssistance::ActualiserFichiersLibres() {
  if (!FPieceJointeFichiersLibres) return;
  const std::vector<String> noms = NomsFichiersCoches();
  const bool vide = FPieceJointeFichiersLibres->GetFichiers().empty();
  // The invitation to drop files appears when the list itself is empty, not merely when every file
  // is unticked. The field is then centred and disabled, so the invitation cannot be selected or
  // deleted as if it were a file.
  EditFichiersLibres->SetText(vide ? LoadResString(RS_FECA_GlisserFichiers) : TexteFichiersLibres(noms));
  EditFichiersLibres->SetHint(EditFichiersLibres->Text());
  EditFichiersLibres->SetAlignment(vide ? taCenter : taLeftJustify);
  EditFichiersLibres->SetEnabled(!vide);
}

void TFicheEnvoiCourrierAssistance::SupprimerFichiersSelectionnes() {
  if (!FPieceJointeFichiersLibres) return;
  // A caret at the very start with nothing selected deletes nothing. Elsewhere a bare caret stands
  // for the file it lies in.
  if (EditFichiersLibres->SelStart() == 0 && EditFichiersLibres->SelLength() == 0) return;
  std::vector<String> chemins;
  // Names and paths are taken from one call, so the indices found under the selection are valid
  // for the paths too.
  const std::vector<String> noms = NomsFichiersCoches(&chemins);
  const std::vector<size_t> pris =
      FichiersSousSelection(noms, EditFichiersLibres->SelStart(), EditFichiersLibres->SelLength());
  // Files are removed by path, from a list copied beforehand, so the removals do not shift the
  // remaining indices.
  for (size_t i : pris) FPieceJointeFichiersLibres->RetirerFichier(chemins[i]);
  if (!pris.empty()) ActualiserFichiersLibres();
}

// Shared by the file dialog and by drag and drop. The text is refreshed once, after the last file.
void TFicheEnvoiCourrierAssistance::AjouterFichiers(const std::vector<String>& AChemins) {
  if (!FPieceJointeFichiersLibres) return;
  for (const String& chemin : AChemins) FPieceJointeFichiersLibres->AjouterFichier(chemin);
  ActualiserFichiersLibres();
}

bool TFicheEnvoiCourrierAssistance::FichiersEntrent(const std::vector<String>&, TShiftState, TPoint, TEffetDepot&) {
  return FPieceJointeFichiersLibres != nullptr;
}

bool TFicheEnvoiCourrierAssistance::FichiersDeposes(const std::vector<String>& AFichiers, TShiftState, TPoint,
                                                    TEffetDepot&) {
  AjouterFichiers(AFichiers);
  return FPieceJointeFichiersLibres != nullptr;
}

// An empty name or an existing database goes into the mail; any other name is reported and leaves
// the mail's database as it was. The version is read again only when there is a name.
void TFicheEnvoiCourrierAssistance::QuitterNomFichier() {
  if (FOptionBaseJointe != objBaseJointeAChoisir) return;
  const String nom(Trim(EditNomFichier->Text()));
  if (nom.empty() || TCourrierAssistance::VerificationExistenceBase(nom)) {
    FCourrier->NomBase = nom;
    if (!nom.empty()) FCourrier->ActualiserVersionBase();
    return;
  }
  // Leaving for the file dialog or for Cancel is no mistake.
  TWinControl* suivant = ActiveControl();
  // By the time the exit event runs, ActiveControl already designates the control that takes the
  // focus.
  if (suivant == BtnParcourir || suivant == BtnAnnuler) return;
  AfficherErreurAvecTitre(LoadResString(RS_FECA_VerifierNomBase), LoadResString(RS_FECA_BaseInexistanteTitre));
  if (EditNomFichier->CanFocus()) EditNomFichier->SetFocus();
}

void TFicheEnvoiCourrierAssistance::Parcourir() {
  String nom(Trim(EditNomFichier->Text()));
  String dossier;
  // The dialog gets a starting folder only when the field is empty: that of the default path for
  // the last database. Otherwise the name already typed is passed on.
  if (nom.empty())
    dossier = String(std::filesystem::path(UTF8Encode(CheminParDefautDerniereBase(
                                               FCourrier->ExtensionBase, FCourrier->EmplacementBaseParDefaut, false)))
                         .parent_path()
                         .u16string());
  // Cancelling returns before anything is changed. On success the dialog has put the chosen file
  // into nom.
  if (!TKBDialogueFichiers::ChoisirFichier(nom, FCourrier->FiltreRecherche, FCourrier->ExtensionBase, dossier, u"", u"",
                                           TOpenOptions{ofFileMustExist}, this))
    return;
  FCourrier->NomBase = nom;
  FCourrier->ActualiserVersionBase();
  EditNomFichier->SetText(nom);
  CBAvecBase->SetEnabled(TCourrierAssistance::VerificationExistenceBase(nom));
}

void TFicheEnvoiCourrierAssistance::ChoisirFichiersLibres() {
  if (!FPieceJointeFichiersLibres) return;
  TStringList fichiers;
  if (!TKBDialogueFichiers::ChoisirFichiers(fichiers, FPieceJointeFichiersLibres->GetFiltreFichiers(), u"", u"",
                                            LoadResString(RS_FECA_SelectionnerFichiers), u"",
                                            TOpenOptions{ofAllowMultiSelect, ofFileMustExist}, this))
    return;
  std::vector<String> chemins;
  for (int i = 0; i < fichiers.Count(); ++i) chemins.push_back(fichiers.Strings(i));
  AjouterFichiers(chemins);
  // Only a warning at this stage: the result is ignored and the files stay in the list, so the
  // user can remove some. VerifierFermeture makes the same test again and then refuses to send.
  TailleAcceptable(u"");
}

// True as well when the mail takes no free files. Otherwise an excess is reported before returning
// false.
bool TFicheEnvoiCourrierAssistance::TailleAcceptable(StringView ATitre) {
  if (!FPieceJointeFichiersLibres || FPieceJointeFichiersLibres->TailleAcceptable()) return true;
  AfficherErreurAvecTitre(
      Format(LoadResString(RS_CA_TaillePiecesJointes), {FPieceJointeFichiersLibres->GetTailleMaximum() / 1000000}),
      ATitre);
  return false;
}

void TFicheEnvoiCourrierAssistance::Refuser(StringView AMessage, TWinControl* AFocus) {
  AfficherErreurAvecTitre(AMessage, LoadResString(RS_FECA_EnvoiImpossible));
  // A hidden or disabled control cannot take the focus, so it is tested first. AFocus may be null,
  // in which case only the message shows.
  if (AFocus && AFocus->CanFocus()) AFocus->SetFocus();
}

// Brings the mail up to date, then checks the connection, the database, the address, the ticket,
// the required fields and the size, in that order. The first failure is shown, moves the focus
// where it can and returns false. The fields are copied first because the checks read the mail,
// not the controls.
bool TFicheEnvoiCourrierAssistance::VerifierFermeture() {
  TCourrierAssistanceUtile& c = *FCourrier;
  // What was typed and not yet left goes to the mail first.
  c.SetNomExpediteur(EditNom->Text());
  c.SetAdresseExpediteur(Trim(EditEmail->Text()));
  c.SetNomEtablissement(EditEtablissement->Text());
  c.SetNumTicket(EditNumTicket->Text());
  c.SetObjetDemande(EditObjet->Text());
  c.Description().SetText(MemoDescription->Text());
  if (FPieceJointeAccesBase) {
    FPieceJointeAccesBase->SetNomDemandeur(EditNom->Text());
    FPieceJointeAccesBase->SetDescription(MemoDescription->Text());
  }
  if (!c.VerifierConnectionInternet()) return false;
  c.SetEmailContact(c.EmailContact());
  // A tick counts only if the user could see and use the box; one left on a hidden panel or a
  // disabled box does not join the database.
  c.AvecBase = PanelBase->Visible() && CBAvecBase->Enabled() && CBAvecBase->Checked();
  // Same rule for the attachments: a disabled box counts as unticked. Hidden boxes are skipped, so
  // their attachments keep their state.
  for (size_t k = 0; k < CBPiecesJointes.size(); ++k)
    if (CBPiecesJointes[k]->Visible() && FIndicesCases[k] < c.PiecesJointes().size())
      c.PiecesJointes()[FIndicesCases[k]]->SetCochee(CBPiecesJointes[k]->Checked() && CBPiecesJointes[k]->Enabled());
  // The file is checked only when the user had to choose it and it will be read from disk.
  if (c.AvecBase && !c.EnvoiBaseMemoire && !TCourrierAssistance::VerificationExistenceBase(c.NomBase) &&
      FOptionBaseJointe == objBaseJointeAChoisir && PanelBase->Visible()) {
    Refuser(LoadResString(c.NomBase.empty() ? RS_FECA_NomBaseVide : RS_FECA_BaseInexistante), EditNomFichier);
    return false;
  }
  if (!TOutilsAdresseMail::SontCorrectementFormees(c.AdresseExpediteur())) {
    Refuser(LoadResString(RS_FECA_FormatEmail), EditEmail);
    return false;
  }
  if (String message; !VerifierFormatTicketAssistance(c.NumTicket(), c.NumeroClient(), false, message)) {
    Refuser(message, EditNumTicket);
    return false;
  }
  TypeErreurConformiteInfos erreur = c.VerificationConformiteInfos();
  // The attestation is known to the window only, not to the mail, so it is added here, and only if
  // the mail itself reports no error.
  if (erreur == TECIAucun && FPieceJointeAccesBase && FPieceJointeAccesBase->AttestationRequise() &&
      !CBAttestation->Checked())
    erreur = TECIAutorisationsPersonnes;
  if (erreur != TECIAucun) {
    TWinControl* focus = nullptr;
    // Finds the control to complete for each error; the telephone error leads to the landline
    // number. An error without a control of its own still shows the message.
    switch (erreur) {
      case TECIDescription: focus = MemoDescription; break;
      case TECINomExpediteur: focus = EditNom; break;
      case TECITelephone: focus = &PanelTelephone->Ligne(TGTFixe).ChampNumero(); break;
      case TECIEmail: focus = EditEmail; break;
      case TECIAutorisationsPersonnes: focus = CBAttestation; break;
      case TECIFonctionDemande: focus = ComboFonction; break;
      default: break;
    }
    Refuser(LoadResString(RS_FECA_ChampObligatoire), focus);
    return false;
  }
  if (!TailleAcceptable(LoadResString(RS_FECA_EnvoiImpossible))) {
    if (EditFichiersLibres->CanFocus()) EditFichiersLibres->SetFocus();
    return false;
  }
  return true;
}

// The base class decides first. The checks then run only for mrOk, so Cancel or the close box
// leaves without them; a refusal returns false and keeps the window open.
bool TFicheEnvoiCourrierAssistance::CloseQuery() {
  if (!TKBSkinForm::CloseQuery()) return false;
  return ModalResult() != mrOk || VerifierFermeture();
}

}  // namespace orv
