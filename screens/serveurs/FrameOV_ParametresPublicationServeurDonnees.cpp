/*
 * Shows and edits how a data server is published: its public name, its addresses, name and port on
 * the internal network, and its address and port from outside. Afficher reads the record from the
 * users base and sets captions, visible panels and enabled controls from the mode, the user's
 * rights and the number of local addresses. A click handler ends any other input, opens an entry
 * over the field, sends the value through the users base's service, then shows what the record
 * holds. The radio buttons choose between a one-card and a several-card view of the same record,
 * and code that only displays checks them without raising their events.
 */
#include "screens/serveurs/FrameOV_ParametresPublicationServeurDonnees.h"

#include <algorithm>

#include "comm/channels/Ports.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Image.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ParametresPublication.h"
#include "screens/serveurs/SupContenuAdressesIP.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/SaisiePort.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// Given to the in-place entry of the names and addresses; the ports go through their own entry,
// SaisirPortSurPlace.
constexpr int kLongueurSaisiePublication = 100;
// Shared by the list's panel, the list's column (172 - 40 = 132) and the left edge of the settings
// beside it (32 + 172 + 10 = 214), so the three move together when it changes.
constexpr int kLargeurListeAdresses = 172;
constexpr StringView kImageExplicationPublication = u"EvenementInformation";

TKBSkinPanel& PanneauPublication(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int AHauteur) {
  TKBSkinPanel& panneau = CreerPanneauMiseEnPage(AProprietaire, AParent, AAlign);
  panneau.SetHeight(AHauteur);
  return panneau;
}

// The height stays the one the control gives itself; callers choose only the position and the
// width.
TKBPanelEdit& ChampPublication(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut, int ALargeur) {
  auto& champ = Creer<TKBPanelEdit>(AProprietaire);
  champ.SetParent(&AParent);
  champ.SetBounds(AGauche, AHaut, ALargeur, champ.Height());
  champ.SetCaption(u"");
  return champ;
}

// The automatic size matters beyond looks: Disposer places the address box after the right edge of
// its radio button, whatever length the caption has.
TKBRadioButton& BoutonRadioPublication(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut,
                                       int AGroupe) {
  auto& bouton = Creer<TKBRadioButton>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetLeft(AGauche);
  bouton.SetTop(AHaut);
  bouton.SetGroupeIndex(AGroupe);
  bouton.SetAutoSize(true);
  return bouton;
}

// A control wider than its parent allows (its left margin kept on the right too) is narrowed, its
// whole text in its hint.
template <class T>
void AjusterLargeur(T& AControle, StringView ATexte) {
  // A hidden control is left as it is. Of each label and radio button pair that shares a caption,
  // Afficher shows one at a time, so it sets the visibility before this runs.
  if (!AControle.Visible() || AControle.Parent() == nullptr) return;
  // Back to the natural width first: a control narrowed by an earlier display would otherwise be
  // measured at its cut width and never grow again.
  AControle.SetAutoSize(true);
  // With a parent 720 wide and a control at left 16, the limit is 720 - 32 = 688: a control of 700
  // is cut to 688 and gets the hint, one of 600 keeps its size. A limit of zero or less, in a
  // parent still too narrow, cuts nothing.
  const int limite = AControle.Parent()->ClientWidth() - 2 * AControle.Left();
  if (AControle.Width() > limite && limite > 0) {
    AControle.SetAutoSize(false);
    AControle.SetWidth(limite);
    AControle.SetHint(ATexte);
    AControle.SetShowHint(true);
  } else {
    AControle.SetShowHint(false);
  }
}

}  // namespace

// The list's notices: a change made through the list re-reads the record.
class TFrameParametresPublicationServeurDonnees::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THote, TObjetInterfacable, IContainerListeSelec)
public:
  explicit THote(TFrameParametresPublicationServeurDonnees& AFrame) : TObjetInterfacable(false), FFrame(AFrame) {}
  void SurChangementSelection(TListeSelec&) override {}
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  // The one notice this frame reacts to: an address edited in the list can change the choices of
  // the listening address box, which the list knows nothing about.
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override { FFrame.SurModificationListe(); }
  void SurEditionEnCours(TListeSelec&, bool) override {}
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}

private:
  TFrameParametresPublicationServeurDonnees& FFrame;
};

TFrameParametresPublicationServeurDonnees::TFrameParametresPublicationServeurDonnees(
    TComponent* AOwner, Ref<IGestionBaseUtilisateurs> AGestionBase)
    : TKBSkinFrame(AOwner), FGestionBase(std::move(AGestionBase)), FHote(std::make_unique<THote>(*this)) {
  SetBounds(0, 0, 720, 420);
}

// The list was given bare pointers to the content and to the host, so it is detached and freed
// while both still exist. The content goes next, and the host last, with the frame's members.
TFrameParametresPublicationServeurDonnees::~TFrameParametresPublicationServeurDonnees() {
  // An entry still open sits over one of this frame's fields, so it is ended before the controls
  // go.
  TSingletonGestionSaisies::SortirSiEnSaisie(true);
  if (FListe) {
    FListe->DetacherContenu();
    FListe->SetParent(nullptr);
    Liberer(FListe);
    FListe = nullptr;
  }
  FContenu.reset();
}

// The handlers begin with this call and give up when it returns true. It is static, so the
// mouse-down handlers set at the end of ApresCreation need no frame.
bool TFrameParametresPublicationServeurDonnees::SortieSiEnSaisie() {
  return TSingletonGestionSaisies::SortirSiEnSaisie(false);
}

// Makes every control once, without data: the captions that name the server stay empty until
// Afficher. Afficher uses the panels without testing them, so it must come after this.
void TFrameParametresPublicationServeurDonnees::ApresCreation() {
  TKBSkinFrame::ApresCreation();
  // The name.
  PanelNomPublication = &PanneauPublication(*this, *this, alTop, 52);
  LabelNomPublication = &CreerLibelleDialogue(*this, *PanelNomPublication, LoadResString(RS_PPS_NomPublication), 8, 8);
  ImageExplication = &Creer<TImage>(*this);
  ImageExplication->SetParent(PanelNomPublication);
  ImageExplication->SetBounds(PanelNomPublication->ClientWidth() - 24, 6, 16, 16);
  // Anchored on the right, the picture keeps its margin when the panel widens: it starts 24 before
  // the edge and is 16 wide, which leaves 8.
  ImageExplication->SetAnchors({akTop, akRight});
  // Without the resource the picture stays empty, and the rest of the frame is built all the same.
  if (ImageRessourceExiste(kImageExplicationPublication, RT_RCDATA)) {
    const std::unique_ptr<TKBPngImage> image = ChargerPngDepuisRessource(kImageExplicationPublication);
    ImageExplication->Picture().SetGraphic(image.get());
  }
  ImageExplication->SetShowHint(true);
  EditNomPublication = &ChampPublication(*this, *PanelNomPublication, 8, 26, 300);
  EditNomPublication->OnClick = [this](TComponent&) { EditNomPublicationClick(); };

  // The internal network.
  PanelReseauInterne = &PanneauPublication(*this, *this, alTop, 240);
  // Top-aligned panels stack by their Top, so the new panel is put under the previous one; left at
  // 0 it could land above the name.
  PanelReseauInterne->SetTop(PanelNomPublication->Top() + PanelNomPublication->Height());
  LabelReseauInterne = &CreerLibelleDialogue(*this, *PanelReseauInterne, LoadResString(RS_PPS_ReseauInterne), 8, 6);
  LabelReseauInterne->Font().SetStyle(TFontStyles{fsBold});

  // Not aligned: Disposer places the two card panels itself, since either can be hidden.
  PanelUneCarteReseau = &PanneauPublication(*this, *PanelReseauInterne, alNone, 56);
  // The two mode buttons sit on different panels and carry different group numbers, 1 and 2, so
  // the click handler of each one unchecks the other itself.
  RBUneCarteReseau = &BoutonRadioPublication(*this, *PanelUneCarteReseau, 16, 4, 1);
  RBUneCarteReseau->OnClick = [this](TComponent&) { RBUneCarteReseauClick(); };
  // Same place and same caption as the radio button: Afficher shows the button while the server is
  // stopped and there is a choice to make, and the plain label otherwise.
  LabelUneCarteReseau = &CreerLibelleDialogue(*this, *PanelUneCarteReseau, u"", 16, 6);
  Label1CRAdresseIP = &CreerLibelleDialogue(*this, *PanelUneCarteReseau, LoadResString(RS_PPS_AdresseIP), 32, 31);
  Edit1CRAdresseIP = &ChampPublication(*this, *PanelUneCarteReseau, 110, 28, 130);
  Edit1CRAdresseIP->OnClick = [this](TComponent&) { Edit1CRAdresseIPClick(); };
  Label1CRNom = &CreerLibelleDialogue(*this, *PanelUneCarteReseau, LoadResString(RS_PPS_Nom), 252, 31);
  Edit1CRNom = &ChampPublication(*this, *PanelUneCarteReseau, 286, 28, 150);
  Edit1CRNom->OnClick = [this](TComponent&) { EditNomPosteClick(*Edit1CRNom); };
  Label1CRPort = &CreerLibelleDialogue(*this, *PanelUneCarteReseau, LoadResString(RS_PPS_PortEcoute), 450, 31);
  Edit1CRPort = &ChampPublication(*this, *PanelUneCarteReseau, 540, 28, 60);
  Edit1CRPort->OnClick = [this](TComponent&) { EditPortEcouteClick(*Edit1CRPort); };

  // The list and the settings start at 28 and are 124 high, so they end at 152 and leave 4 below
  // them in the 156.
  PanelPlusieursCartesReseau = &PanneauPublication(*this, *PanelReseauInterne, alNone, 156);
  RBPlusieursCartesReseau = &BoutonRadioPublication(*this, *PanelPlusieursCartesReseau, 16, 4, 2);
  RBPlusieursCartesReseau->OnClick = [this](TComponent&) { RBPlusieursCartesReseauClick(); };
  LabelPlusieursCartesReseau = &CreerLibelleDialogue(*this, *PanelPlusieursCartesReseau, u"", 16, 6);
  PanelPCRListe = &PanneauPublication(*this, *PanelPlusieursCartesReseau, alNone, 124);
  PanelPCRListe->SetBounds(32, 28, kLargeurListeAdresses, 124);
  PanelPCRParametres = &PanneauPublication(*this, *PanelPlusieursCartesReseau, alNone, 124);
  // The width of 400 is provisional: Disposer stretches the panel to the right edge of its parent.
  PanelPCRParametres->SetBounds(32 + kLargeurListeAdresses + 10, 28, 400, 124);
  LabelPCRNom = &CreerLibelleDialogue(*this, *PanelPCRParametres, LoadResString(RS_PPS_NomPoste), 0, 3);
  EditPCRNom = &ChampPublication(*this, *PanelPCRParametres, 40, 0, 200);
  EditPCRNom->OnClick = [this](TComponent&) { EditNomPosteClick(*EditPCRNom); };
  LabelPCREcouterSur = &CreerLibelleDialogue(*this, *PanelPCRParametres, LoadResString(RS_PPS_EcouterSur), 0, 31);
  // This button and the next share group 3 on one panel. Both clicks go to RBEcouterSurClick,
  // which looks at which of the two is checked.
  RBPCRToutesLesAdresses = &BoutonRadioPublication(*this, *PanelPCRParametres, 12, 50, 3);
  RBPCRToutesLesAdresses->SetCaption(LoadResString(RS_PPS_ToutesLesAdresses));
  RBPCRToutesLesAdresses->OnClick = [this](TComponent&) { RBEcouterSurClick(); };
  RBPCRUniquementAdresse = &BoutonRadioPublication(*this, *PanelPCRParametres, 12, 74, 3);
  RBPCRUniquementAdresse->SetCaption(LoadResString(RS_PPS_UniquementAdresse));
  RBPCRUniquementAdresse->OnClick = [this](TComponent&) { RBEcouterSurClick(); };
  CBPCRUniquementAdresse = &Creer<TKBComboBox>(*this);
  CBPCRUniquementAdresse->SetParent(PanelPCRParametres);
  CBPCRUniquementAdresse->SetBounds(170, 72, 150, 20);
  CBPCRUniquementAdresse->OnChange = [this](TComponent&) { CBPCRUniquementAdresseChange(); };
  LabelPCRPortEcoute = &CreerLibelleDialogue(*this, *PanelPCRParametres, LoadResString(RS_PPS_PortEcoute), 0, 103);
  EditPCRPortEcoute = &ChampPublication(*this, *PanelPCRParametres, 90, 100, 60);
  EditPCRPortEcoute->OnClick = [this](TComponent&) { EditPortEcouteClick(*EditPCRPortEcoute); };

  // From outside.
  PanelAccesExterieur = &PanneauPublication(*this, *this, alTop, 78);
  PanelAccesExterieur->SetTop(PanelReseauInterne->Top() + PanelReseauInterne->Height());
  LabelAccesExterieur = &CreerLibelleDialogue(*this, *PanelAccesExterieur, LoadResString(RS_PPS_AccesExterieur), 8, 6);
  LabelAccesExterieur->Font().SetStyle(TFontStyles{fsBold});
  LabelURLPubliqueServeur = &CreerLibelleDialogue(*this, *PanelAccesExterieur, u"", 32, 28);
  EditURLServeurExterne = &ChampPublication(*this, *PanelAccesExterieur, 32, 46, 250);
  EditURLServeurExterne->OnClick = [this](TComponent&) { EditURLServeurExterneClick(); };
  LabelPortTCPServeur = &CreerLibelleDialogue(*this, *PanelAccesExterieur, LoadResString(RS_PPS_PortEcoute), 296, 49);
  EditTCPServeurExterne = &ChampPublication(*this, *PanelAccesExterieur, 386, 46, 60);
  EditTCPServeurExterne->OnClick = [this](TComponent&) { EditTCPServeurExterneClick(); };

  // Without the users base.
  PanelErreur = &CreerPanneauMiseEnPage(*this, *this, alClient);
  LabelErreur = &CreerLibelleDialogue(*this, *PanelErreur, LoadResString(RS_PPS_ConnexionControleurRequise), 0, 40);
  LabelErreur->SetAutoSize(false);
  LabelErreur->SetAlignment(taCenter);
  LabelErreur->SetWordWrap(true);
  LabelErreur->SetBounds(8, 40, PanelErreur->ClientWidth() - 16, 40);
  LabelErreur->SetAnchors({akLeft, akTop, akRight});
  PanelErreur->SetVisible(false);

  // A press on a field first ends an input in progress elsewhere.
  for (TKBPanelEdit* champ : {EditNomPublication, Edit1CRAdresseIP, Edit1CRNom, Edit1CRPort, EditPCRNom,
                              EditPCRPortEcoute, EditURLServeurExterne, EditTCPServeurExterne})
    champ->OnMouseDown = [](TComponent&, TMouseButton, TShiftState, int, int) { SortieSiEnSaisie(); };
}

// False without a manager as well as with a manager that holds no users base; Afficher then shows
// the error panel alone.
bool TFrameParametresPublicationServeurDonnees::BaseChargee() const {
  return FGestionBase && FGestionBase->GetBaseXiUTI() != nullptr;
}

// Reads the record afresh on each call, and no handler keeps one for the next, so the fields
// follow what the base holds now. Without a base the result is a default record, not an error.
TypeServeurDonnees TFrameParametresPublicationServeurDonnees::LireServeur() const {
  TypeServeurDonnees serveur;
  if (TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr)
    base->GetTable<TXiServeurDonnees>()->LireServeurDonnees(FNumeroServeurDonnees, serveur);
  return serveur;
}

// Needs a base, an open session and a user of type TQuiUTI; if one is lacking the answer is no. A
// super administrator may edit any server, another user only a server he administers.
bool TFrameParametresPublicationServeurDonnees::EditionAutorisee() const {
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  auto* qui = base != nullptr && base->GetSession() ? dynamic_cast<TQuiUTI*>(base->GetQui()) : nullptr;
  if (qui == nullptr) return false;
  return qui->EstSuperAdministrateur() || qui->EstAdministrateurServeurDonnees(FNumeroServeurDonnees);
}

// Same number and same mode, so on a stopped server the card choice the user has just made
// survives the refresh.
void TFrameParametresPublicationServeurDonnees::Actualiser() { Afficher(FNumeroServeurDonnees, FMode); }

void TFrameParametresPublicationServeurDonnees::Afficher(uint32_t ANumero, uint8_t AMode) {
  if (!BaseChargee()) {
    PanelAccesExterieur->SetVisible(false);
    PanelReseauInterne->SetVisible(false);
    PanelNomPublication->SetVisible(false);
    PanelErreur->SetVisible(true);
    // The visibility has changed and no size has, so the realignment is asked for here to give the
    // error panel the freed room.
    Realign();
    return;
  }
  PanelErreur->SetVisible(false);
  PanelNomPublication->SetVisible(true);
  PanelReseauInterne->SetVisible(true);
  PanelAccesExterieur->SetVisible(true);
  // Made on the first display that finds a base, then kept: the content needs the manager's data,
  // and the later displays only give it another server number in PreparerListe.
  if (!FContenu) {
    FContenu = std::make_unique<TContenuAffAdresseIP>(FGestionBase);
    FListe = new TListeSelec(this, FHote.get());
    FListe->SetParent(PanelPCRListe);
    FListe->SetColonnesEditables({0}, {0});
    FListe->SetColonnes({0}, {kLargeurListeAdresses - 40}, {}, {});
    FListe->SetNombreLignesFixes(1);
    FListe->SetAlign(alClient);
  }
  // Compared before the number is stored; afterwards the two would always be equal.
  const bool numeroChange = ANumero != FNumeroServeurDonnees;
  FNumeroServeurDonnees = ANumero;
  FMode = AMode;
  FEditionAutorisee = EditionAutorisee();
  const bool r = FEditionAutorisee;

  // The hint explains why fields refuse a change, so a stopped server, where nothing is locked by
  // the mode, has no picture.
  ImageExplication->SetVisible(FMode != kModePublicationArrete);
  ImageExplication->SetHint(FMode == kModePublicationEnService ? LoadResString(RS_PPS_ServeurEnService)
                                                               : LoadResString(RS_PPS_ServeurUtilise));

  const TypeServeurDonnees serveur = LireServeur();
  const TypeParametresPublication& publication = serveur.ParametresPublication;
  // This count decides between the two views: none or one address means one card, two or more mean
  // several.
  const size_t nombreAdresses = publication.AdressesIPLocale.size();
  LabelUneCarteReseau->SetCaption(Format(LoadResString(RS_PPS_UneCarteReseau), {serveur.NomSysteme}));
  LabelPlusieursCartesReseau->SetCaption(Format(LoadResString(RS_PPS_PlusieursCartesReseau), {serveur.NomSysteme}));
  LabelURLPubliqueServeur->SetCaption(LoadResString(RS_PPS_AdressePublique) + u" \"" + serveur.NomSysteme + u"\"");
  RBUneCarteReseau->SetCaption(LabelUneCarteReseau->Caption());
  RBPlusieursCartesReseau->SetCaption(LabelPlusieursCartesReseau->Caption());

  // True for any mode but stopped, so for a server in use as well as for one in service.
  const bool enMarche = FMode != kModePublicationArrete;
  LabelUneCarteReseau->SetVisible(enMarche);
  LabelPlusieursCartesReseau->SetVisible(enMarche);
  RBUneCarteReseau->SetVisible(!enMarche);
  RBPlusieursCartesReseau->SetVisible(!enMarche);
  // Stopped, both panels show so that the user can choose. Otherwise exactly one does: with 1
  // address the first, with 2 the second.
  PanelUneCarteReseau->SetVisible(!enMarche || nombreAdresses <= 1);
  PanelPlusieursCartesReseau->SetVisible(!enMarche || nombreAdresses > 1);
  // On a stopped server already displayed, the buttons are left alone. A user who chose several
  // cards while the record holds one address would otherwise be sent back to one card by a
  // refresh, before adding the second address.
  if (enMarche || numeroChange) {
    // Without the event, because the click handler of this button writes to the server: it empties
    // the listening address and cuts the address list.
    RBUneCarteReseau->SetCheckedSansEvenement(nombreAdresses <= 1);
    RBPlusieursCartesReseau->SetCheckedSansEvenement(nombreAdresses > 1);
  }

  EditNomPublication->SetCaption(serveur.NomPublie);
  EditURLServeurExterne->SetCaption(publication.AdressePublique);
  EditTCPServeurExterne->SetCaption(TexteDePort(publication.PortTcpPublic));
  // The record holds one machine name and one listening port for both views; they are shown in the
  // chosen view and blank in the other.
  if (RBUneCarteReseau->Checked()) {
    Edit1CRAdresseIP->SetCaption(nombreAdresses > 0 ? publication.AdressesIPLocale.front() : String());
    Edit1CRPort->SetCaption(TexteDePort(publication.PortTcpEcoute));
    Edit1CRNom->SetCaption(publication.NomMachineLocal);
    EditPCRNom->SetCaption(u"");
    EditPCRPortEcoute->SetCaption(u"");
  } else {
    EditPCRNom->SetCaption(publication.NomMachineLocal);
    EditPCRPortEcoute->SetCaption(TexteDePort(publication.PortTcpEcoute));
    Edit1CRPort->SetCaption(u"");
    Edit1CRNom->SetCaption(u"");
  }
  // An empty listening address in the record means that the server listens on all its addresses.
  RBPCRToutesLesAdresses->SetCheckedSansEvenement(publication.AdresseIPEcoute.empty());
  RBPCRUniquementAdresse->SetCheckedSansEvenement(!publication.AdresseIPEcoute.empty());
  // Comes before the enabling below: with fewer than two addresses it checks the "all addresses"
  // button again, and the address box is enabled from the state of these buttons.
  RemplirComboAdresses(serveur, publication.AdresseIPEcoute, false);

  const bool une = RBUneCarteReseau->Checked();
  const bool plusieurs = RBPlusieursCartesReseau->Checked();
  const bool horsService = FMode != kModePublicationEnService;
  RBUneCarteReseau->SetEnabled(r);
  RBPlusieursCartesReseau->SetEnabled(r);
  // Enabled here depends on the rights and the view, not on the mode: the click handlers test the
  // mode themselves, so an enabled field can still ignore a click.
  for (TKBPanelEdit* champ : {Edit1CRAdresseIP, Edit1CRNom, Edit1CRPort}) champ->SetEnabled(r && une);
  EditPCRNom->SetEnabled(r && plusieurs);
  EditPCRPortEcoute->SetEnabled(r && plusieurs);
  RBPCRToutesLesAdresses->SetEnabled(r && plusieurs && horsService);
  // Listening on a single address is a choice only when there are at least two.
  RBPCRUniquementAdresse->SetEnabled(r && plusieurs && horsService && nombreAdresses > 1);
  CBPCRUniquementAdresse->SetEnabled(r && plusieurs && RBPCRUniquementAdresse->Checked() && horsService);
  EditNomPublication->SetEnabled(r);
  EditURLServeurExterne->SetEnabled(r);
  EditTCPServeurExterne->SetEnabled(r);
  PreparerListe();

  AjusterLibelles();
  Disposer();
}

// Attaches the list to the current server. The number is set before the content is attached and
// the list refreshed, or the list would show the addresses of the previous server.
void TFrameParametresPublicationServeurDonnees::PreparerListe() {
  if (!FListe || !FContenu) return;
  FContenu->SetNumeroServeurDonnees(FNumeroServeurDonnees);
  TypeOptionsListeSelec options;
  // The new line, the editing and the deletion exist only for a stopped server; in the other modes
  // the options stay empty and the list just shows the addresses.
  if (FMode == kModePublicationArrete)
    options = TypeOptionsListeSelec{cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprAvecInfoFantome};
  FListe->SetContenu(FContenu.get(), options);
  FListe->Actualiser(false);
  // A visible and checked one-card button disables the list, since the address then has its own
  // field. When the button is hidden, on a server that is not stopped, the rights alone decide.
  FListe->SetEnabled(FEditionAutorisee && (!RBUneCarteReseau->Visible() || !RBUneCarteReseau->Checked()));
}

// Fills the address box from AServeur and selects AAdresse. AAvecEvenement tells whether falling
// back to "all addresses" may also be sent to the server.
void TFrameParametresPublicationServeurDonnees::RemplirComboAdresses(const TypeServeurDonnees& AServeur,
                                                                     StringView AAdresse, bool AAvecEvenement) {
  const std::vector<String>& adresses = AServeur.ParametresPublication.AdressesIPLocale;
  CBPCRUniquementAdresse->Items().Clear();
  // In the one-card view the box stays empty: there is no address to choose.
  if (!RBUneCarteReseau->Checked()) {
    for (const String& adresse : adresses) CBPCRUniquementAdresse->Items().Add(adresse);
    // The first address is the fallback when AAdresse is empty or no longer in the list. With
    // three addresses and AAdresse the third, the index goes from 0 to 2.
    if (!adresses.empty()) CBPCRUniquementAdresse->SetItemIndex(0);
    const auto trouvee = std::find(adresses.begin(), adresses.end(), AAdresse);
    if (trouvee != adresses.end()) CBPCRUniquementAdresse->SetItemIndex(static_cast<int>(trouvee - adresses.begin()));
  }
  // With two addresses or more the buttons keep the state the caller gave them.
  if (adresses.size() > 1) return;
  // With one address or none, the server listens on all of them. Only a change the user made
  // sends it (when the record still names one address); a display only shows the choice.
  RBPCRToutesLesAdresses->SetCheckedSansEvenement(true);
  RBPCRUniquementAdresse->SetCheckedSansEvenement(false);
  // The buttons are set first because RBEcouterSurClick reads them: it finds the single address
  // unchecked and sends an empty one.
  if (AAvecEvenement && !AServeur.ParametresPublication.AdresseIPEcoute.empty()) RBEcouterSurClick();
}

// Runs after an edit in the list, hence true: when the user leaves fewer than two addresses, a
// listening address still recorded is emptied on the server too.
void TFrameParametresPublicationServeurDonnees::SurModificationListe() {
  const TypeServeurDonnees serveur = LireServeur();
  RemplirComboAdresses(serveur, serveur.ParametresPublication.AdresseIPEcoute, true);
  // Going from one address to two makes the single-address choice possible without waiting for the
  // next display.
  if (RBPlusieursCartesReseau->Checked() && FMode != kModePublicationEnService &&
      serveur.ParametresPublication.AdressesIPLocale.size() > 1)
    RBPCRUniquementAdresse->SetEnabled(true);
}

// Passes both the buttons and the labels that double them; AjusterLargeur skips those that are
// hidden.
void TFrameParametresPublicationServeurDonnees::AjusterLibelles() {
  AjusterLargeur(*RBUneCarteReseau, RBUneCarteReseau->Caption());
  AjusterLargeur(*RBPlusieursCartesReseau, RBPlusieursCartesReseau->Caption());
  AjusterLargeur(*LabelUneCarteReseau, LabelUneCarteReseau->Caption());
  AjusterLargeur(*LabelPlusieursCartesReseau, LabelPlusieursCartesReseau->Caption());
  AjusterLargeur(*LabelURLPubliqueServeur, LabelURLPubliqueServeur->Caption());
}

// Places by hand what alignment cannot: the visible card panels one under the other, the height of
// their parent, and the fields that follow a text. Called after each display and on each resize.
void TFrameParametresPublicationServeurDonnees::Disposer() {
  // A resize can arrive before ApresCreation has made the panels.
  if (!PanelReseauInterne) return;
  int haut = LabelReseauInterne->Top() + LabelReseauInterne->Height() + AdapterAuDPIEcran(4);
  // Hidden panels take no room. On a stopped server with heights of 56 and 156, the parent ends
  // 212 below the starting point; with the one-card panel alone, 56 below it.
  for (TKBSkinPanel* panneau : {PanelUneCarteReseau, PanelPlusieursCartesReseau}) {
    if (!panneau->Visible()) continue;
    panneau->SetBounds(0, haut, PanelReseauInterne->ClientWidth(), panneau->Height());
    haut += panneau->Height();
  }
  PanelReseauInterne->SetHeight(haut);
  // The outside access panel follows the new height, which also keeps it below in the order of the
  // top-aligned panels.
  PanelAccesExterieur->SetTop(PanelReseauInterne->Top() + PanelReseauInterne->Height());
  PanelPCRParametres->SetWidth(std::max(0, PanelPlusieursCartesReseau->ClientWidth() - PanelPCRParametres->Left()));
  const int ecart = AdapterAuDPIEcran(5);
  // The captions come from the resources, so their width is not known in advance: each field
  // starts one gap after the right edge of its caption.
  EditPCRNom->SetLeft(LabelPCRNom->Left() + LabelPCRNom->Width() + ecart);
  // At least 40 wide, so that a narrow frame never gives the field a zero or negative width.
  EditPCRNom->SetWidth(std::max(40, PanelPCRParametres->ClientWidth() - AdapterAuDPIEcran(3) - EditPCRNom->Left()));
  CBPCRUniquementAdresse->SetLeft(RBPCRUniquementAdresse->Left() + RBPCRUniquementAdresse->Width() + ecart);
  EditPCRPortEcoute->SetLeft(LabelPCRPortEcoute->Left() + LabelPCRPortEcoute->Width() + ecart);
}

void TFrameParametresPublicationServeurDonnees::Resize() {
  TKBSkinFrame::Resize();
  Disposer();
}

// --- Changes

bool TFrameParametresPublicationServeurDonnees::Envoyer(StringView AMessage,
                                                        const std::function<void(IServiceServeurDonnees&)>& AAppel) {
  // Nearly all changes pass here. A refusal by the service becomes a message, AMessage being the
  // resource of its text, and false; the exception goes no further, so callers can go on and show
  // the field again.
  try {
    AAppel(*ServiceServeurDonneesDeBase(FGestionBase.get()));
    return true;
  } catch (const Exception&) {
    AfficherInformation(LoadResString(AMessage), LoadResString(RS_PPS_ModificationImpossible));
    return false;
  }
}

// Recognises the field by its address and shows the recorded value again, which also undoes a
// refused entry. The fields that double each other in the two views share a branch, since the
// record has one value for both.
void TFrameParametresPublicationServeurDonnees::RafraichirChamp(TKBPanelEdit& AChamp) {
  const TypeServeurDonnees serveur = LireServeur();
  const TypeParametresPublication& publication = serveur.ParametresPublication;
  if (&AChamp == EditNomPublication)
    AChamp.SetCaption(serveur.NomPublie);
  else if (&AChamp == Edit1CRNom || &AChamp == EditPCRNom)
    AChamp.SetCaption(publication.NomMachineLocal);
  else if (&AChamp == Edit1CRAdresseIP)
    AChamp.SetCaption(publication.AdressesIPLocale.empty() ? String() : publication.AdressesIPLocale.front());
  else if (&AChamp == Edit1CRPort || &AChamp == EditPCRPortEcoute)
    AChamp.SetCaption(TexteDePort(publication.PortTcpEcoute));
  else if (&AChamp == EditURLServeurExterne)
    AChamp.SetCaption(publication.AdressePublique);
  else if (&AChamp == EditTCPServeurExterne)
    AChamp.SetCaption(TexteDePort(publication.PortTcpPublic));
}

void TFrameParametresPublicationServeurDonnees::EditNomPublicationClick() {
  // The published name can change as long as the server is not in service. The machine name and
  // the local address are stricter: their handlers want a stopped server.
  if (SortieSiEnSaisie() || FMode == kModePublicationEnService) return;
  TypeToucheDeValidation touche = tvAucune;
  String texte = EditNomPublication->Caption();
  if (!OuvrirChampSaisieSurControle(EditNomPublication, kLongueurSaisiePublication, true, false,
                                    ToucheValidationEntreeTabulation, touche, texte, nullptr))
    return;
  const String nom(Trim(texte));
  // Tested after trimming, so a name made of blanks is refused like an empty one and the recorded
  // name comes back.
  if (nom.empty()) {
    AfficherInformation(LoadResString(RS_PPS_NomPublicationObligatoire), LoadResString(RS_PPS_ModificationImpossible));
    RafraichirChamp(*EditNomPublication);
    return;
  }
  const uint32_t numero = FNumeroServeurDonnees;
  if (Envoyer(RS_PPS_NomPublicationNonModifie,
              [&](IServiceServeurDonnees& AService) { AService.ModifierNomPublie(numero, nom); }))
    EditNomPublication->SetCaption(nom);
  else
    RafraichirChamp(*EditNomPublication);
}

// Serves the name field of both views. The answer of Envoyer is not needed: accepted or refused,
// the field is read again from the record.
void TFrameParametresPublicationServeurDonnees::EditNomPosteClick(TKBPanelEdit& AChamp) {
  if (SortieSiEnSaisie() || FMode != kModePublicationArrete) return;
  TypeToucheDeValidation touche = tvAucune;
  String texte = AChamp.Caption();
  if (!OuvrirChampSaisieSurControle(&AChamp, kLongueurSaisiePublication, true, false, ToucheValidationEntreeTabulation,
                                    touche, texte, nullptr))
    return;
  const uint32_t numero = FNumeroServeurDonnees;
  Envoyer(RS_PPS_NomPosteNonModifie,
          [&](IServiceServeurDonnees& AService) { AService.ModifierNomMachineLocale(numero, texte); });
  RafraichirChamp(AChamp);
}

void TFrameParametresPublicationServeurDonnees::Edit1CRAdresseIPClick() {
  if (SortieSiEnSaisie() || FMode != kModePublicationArrete) return;
  TypeToucheDeValidation touche = tvAucune;
  String texte = Edit1CRAdresseIP->Caption();
  if (!OuvrirChampSaisieSurControle(Edit1CRAdresseIP, kLongueurSaisiePublication, true, false,
                                    ToucheValidationEntreeTabulation, touche, texte, nullptr))
    return;
  const String adresse = SansBlancsAdresse(texte);
  // An empty entry is accepted and sends an empty list, which removes the address; any other text
  // must be an IP address once its blanks are gone.
  if (!adresse.empty() && !EstAdresseIP(adresse)) {
    AfficherInformation(LoadResString(RS_PPS_AdresseIPInvalide), u"");
    RafraichirChamp(*Edit1CRAdresseIP);
    return;
  }
  // The service takes the whole list, not one address: what is sent here replaces it with one
  // entry or none.
  std::vector<String> adresses;
  if (!adresse.empty()) adresses.push_back(adresse);
  const uint32_t numero = FNumeroServeurDonnees;
  Envoyer(RS_PPS_AdresseNonModifiee,
          [&](IServiceServeurDonnees& AService) { AService.ModifierAdressesIpLocales(numero, adresses); });
  RafraichirChamp(*Edit1CRAdresseIP);
}

void TFrameParametresPublicationServeurDonnees::EditPortEcouteClick(TKBPanelEdit& AChamp) {
  if (SortieSiEnSaisie() || FMode == kModePublicationEnService) return;
  uint16_t port = 0;
  // A server without port yet shows an empty field: its entry starts at nothing.
  if (!AChamp.Caption().empty()) {
    try {
      // A caption that does not read as a port throws: its message is shown and no entry opens.
      port = PortDeTexte(AChamp.Caption());
    } catch (const Exception& e) {
      AfficherErreur(e.Message());
      return;
    }
  }
  TypeToucheDeValidation touche = tvAucune;
  // The port goes in as the starting value and comes back as the one typed; when the entry is
  // abandoned nothing is sent.
  if (!SaisirPortSurPlace(port, &AChamp, AChamp.RectangleTexte(0), touche, true, false, true, true, {})) return;
  const uint32_t numero = FNumeroServeurDonnees;
  Envoyer(RS_PPS_PortNonModifie,
          [&](IServiceServeurDonnees& AService) { AService.ModifierPortTcpEcoute(numero, port); });
  RafraichirChamp(AChamp);
}

void TFrameParametresPublicationServeurDonnees::EditURLServeurExterneClick() {
  if (SortieSiEnSaisie() || FMode == kModePublicationEnService) return;
  TypeToucheDeValidation touche = tvAucune;
  String texte = EditURLServeurExterne->Caption();
  if (!OuvrirChampSaisieSurControle(EditURLServeurExterne, kLongueurSaisiePublication, true, false,
                                    ToucheValidationEntreeTabulation, touche, texte, nullptr))
    return;
  // The public address may be an IP address or a name. Blanks are dropped only when what remains
  // is an IP address; otherwise the text goes as typed, and the service judges it.
  const String sansBlancs = SansBlancsAdresse(texte);
  const String adresse = EstAdresseIP(sansBlancs) ? sansBlancs : texte;
  const uint32_t numero = FNumeroServeurDonnees;
  Envoyer(RS_PPS_AdresseNonModifiee,
          [&](IServiceServeurDonnees& AService) { AService.ModifierAdressePublique(numero, adresse); });
  RafraichirChamp(*EditURLServeurExterne);
}

void TFrameParametresPublicationServeurDonnees::EditTCPServeurExterneClick() {
  if (SortieSiEnSaisie() || FMode == kModePublicationEnService) return;
  uint16_t port = 0;
  // Unlike the listening port, an unreadable caption raises no message here: a result ranked below
  // npReserve, such as for an empty field, just starts the entry at 0.
  if (LirePort(EditTCPServeurExterne->Caption(), port) < npReserve) port = 0;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirPortSurPlace(port, EditTCPServeurExterne, EditTCPServeurExterne->RectangleTexte(0), touche, true, false,
                          true, true, {}))
    return;
  const uint32_t numero = FNumeroServeurDonnees;
  Envoyer(RS_PPS_PortNonModifie,
          [&](IServiceServeurDonnees& AService) { AService.ModifierPortTcpPublic(numero, port); });
  RafraichirChamp(*EditTCPServeurExterne);
}

// Serves both listening buttons, and RemplirComboAdresses calls it too. It sends the selected
// address, or an empty one for all addresses.
void TFrameParametresPublicationServeurDonnees::RBEcouterSurClick() {
  if (SortieSiEnSaisie()) return;
  const bool uniquement = RBPCRUniquementAdresse->Checked();
  CBPCRUniquementAdresse->SetEnabled(uniquement);
  String adresse;
  if (uniquement) {
    const TypeServeurDonnees serveur = LireServeur();
    const std::vector<String>& adresses = serveur.ParametresPublication.AdressesIPLocale;
    // The index is used on the record's list, which works because RemplirComboAdresses adds the
    // addresses in that order.
    const int indice = CBPCRUniquementAdresse->ItemIndex();
    // The index is -1 when nothing is selected, and the list read just now may be shorter than
    // when the box was filled: index 1 with one address left sends nothing.
    if (indice < 0 || indice >= static_cast<int>(adresses.size())) return;
    adresse = adresses[static_cast<size_t>(indice)];
  }
  const uint32_t numero = FNumeroServeurDonnees;
  if (Envoyer(RS_PPS_AdresseNonModifiee,
              [&](IServiceServeurDonnees& AService) { AService.ModifierAdresseIpEcoute(numero, adresse); }))
    return;
  // The buttons show again what the server listens on.
  const bool toutes = LireServeur().ParametresPublication.AdresseIPEcoute.empty();
  // Without events, or setting the buttons back would send a change again.
  RBPCRToutesLesAdresses->SetCheckedSansEvenement(toutes);
  RBPCRUniquementAdresse->SetCheckedSansEvenement(!toutes);
  CBPCRUniquementAdresse->SetEnabled(!toutes);
}

void TFrameParametresPublicationServeurDonnees::CBPCRUniquementAdresseChange() {
  if (SortieSiEnSaisie()) return;
  // The items are the recorded addresses themselves, so the text can be sent without going through
  // the index.
  const String adresse = CBPCRUniquementAdresse->Text();
  const uint32_t numero = FNumeroServeurDonnees;
  if (Envoyer(RS_PPS_AdresseNonModifiee,
              [&](IServiceServeurDonnees& AService) { AService.ModifierAdresseIpEcoute(numero, adresse); }))
    return;
  RBPCRToutesLesAdresses->SetCheckedSansEvenement(true);
  RBPCRUniquementAdresse->SetCheckedSansEvenement(false);
  CBPCRUniquementAdresse->SetEnabled(false);
}

// Switches to the one-card view. More than a display change: when the record has addresses, it
// also empties the listening address and keeps only the first local one.
void TFrameParametresPublicationServeurDonnees::RBUneCarteReseauClick() {
  if (SortieSiEnSaisie()) return;
  RBPlusieursCartesReseau->SetCheckedSansEvenement(false);
  for (TKBPanelEdit* champ : {EditPCRNom, EditPCRPortEcoute}) {
    // The fields of the other view are blanked and locked, so that the name and the port appear in
    // one place only.
    champ->SetEnabled(false);
    champ->SetCaption(u"");
  }
  RBPCRToutesLesAdresses->SetEnabled(false);
  RBPCRUniquementAdresse->SetEnabled(false);
  CBPCRUniquementAdresse->SetEnabled(false);
  CBPCRUniquementAdresse->Items().Clear();
  const bool modifiable = FMode != kModePublicationEnService;
  for (TKBPanelEdit* champ : {Edit1CRAdresseIP, Edit1CRPort, Edit1CRNom}) champ->SetEnabled(modifiable);
  const TypeServeurDonnees serveur = LireServeur();
  const std::vector<String>& adresses = serveur.ParametresPublication.AdressesIPLocale;
  if (!adresses.empty()) {
    // One card: the server listens on its only address.
    const uint32_t numero = FNumeroServeurDonnees;
    try {
      const Ref<IServiceServeurDonnees> service = ServiceServeurDonneesDeBase(FGestionBase.get());
      // The listening address goes first, so the record never names one that has left the list.
      // With three addresses and the third listened on, the first call makes it all addresses and
      // the second leaves the first address alone.
      service->ModifierAdresseIpEcoute(numero, u"");
      service->ModifierAdressesIpLocales(numero, std::vector<String>{adresses.front()});
    } catch (const Exception&) {
      // Each is a tidying of what the other mode left: the record keeps it on a refusal.
    }
  }
  // Read after the two calls, so the fields show what the record really kept, even when one of
  // them was refused.
  RafraichirChamp(*Edit1CRAdresseIP);
  RafraichirChamp(*Edit1CRNom);
  RafraichirChamp(*Edit1CRPort);
  // The list does not exist until a display has found the users base.
  if (FListe) FListe->SetEnabled(false);
}

// Switches to the several-card view from the current record. Only the listening address can be
// sent from here, through RemplirComboAdresses, when fewer than two addresses remain and one is
// still recorded.
void TFrameParametresPublicationServeurDonnees::RBPlusieursCartesReseauClick() {
  if (SortieSiEnSaisie()) return;
  // Must come before the box is filled and the list prepared: both read this button, and would
  // leave the box empty and the list disabled.
  RBUneCarteReseau->SetCheckedSansEvenement(false);
  const TypeServeurDonnees serveur = LireServeur();
  const TypeParametresPublication& publication = serveur.ParametresPublication;
  const bool horsService = FMode != kModePublicationEnService;
  EditPCRNom->SetCaption(publication.NomMachineLocal);
  EditPCRPortEcoute->SetCaption(TexteDePort(publication.PortTcpEcoute));
  EditPCRNom->SetEnabled(horsService);
  EditPCRPortEcoute->SetEnabled(horsService);
  RBPCRUniquementAdresse->SetEnabled(horsService && publication.AdressesIPLocale.size() > 1);
  RBPCRToutesLesAdresses->SetEnabled(horsService);
  for (TKBPanelEdit* champ : {Edit1CRAdresseIP, Edit1CRPort, Edit1CRNom}) {
    champ->SetEnabled(false);
    champ->SetCaption(u"");
  }
  if (publication.AdresseIPEcoute.empty()) {
    RBPCRToutesLesAdresses->SetCheckedSansEvenement(true);
    RBPCRUniquementAdresse->SetCheckedSansEvenement(false);
  }
  RemplirComboAdresses(serveur, publication.AdresseIPEcoute, true);
  // Set after the filling, which may have moved the choice back to all addresses.
  CBPCRUniquementAdresse->SetEnabled(RBPCRUniquementAdresse->Checked() && horsService);
  // Attaches the addresses again and enables the list that the one-card view had disabled, if the
  // rights allow it.
  PreparerListe();
}

}  // namespace orv
