/*
 * Builds the remote-administration tab and keeps its controls in step with the entity's client.
 * Data comes in through Actualiser, which copies the client's settings and blocks into the frame's
 * fields and then into the controls. Activation, port and default values go out through the
 * service and are followed by a reread, while block edits change FBlocs first and then send the
 * list. The list's column calls back into the frame, which turns a grid row into a block index and
 * draws from FBlocs. A relay subscribed to the entity runs Actualiser again when the entity
 * refreshes.
 */
#include "screens/onglets/FrameAS_AdministrationADistance.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASAdministrationADistance.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/onglets/Chaines_OngletsServeur.h"
#include "screens/parametres/Chaines_EditionBlocsIp.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/SaisiePort.h"

namespace orv {

namespace {

// TColor keeps red in its low byte and blue in its high one, so 0x0000FF is pure red, not blue as
// in web notation.
constexpr TColor kRougeAdministration = 0x0000FF;

}  // namespace

// ---- Column

TInfoColonneKBSkinListe1* TInfoColonneKBSkinListe1::CreateCol(TFrameAdministrationADistance& AFiche,
                                                              TKBSkinListe& AListe, int32_t ALargeur,
                                                              StringView ADefaultHintCelluleTitre) {
  TObjetsColonneClient objets;
  objets.Liste = &AListe;
  TInfoColonneKBSkinListe1* colonne =
      CreateNom<TInfoColonneKBSkinListe1>(AListe, objets, u"BlocIp", ALargeur, ADefaultHintCelluleTitre);
  // The column is built through the inherited constructor, which knows nothing of the frame.
  // FFiche must be set here, before the list draws or edits a cell, because the overrides below
  // use it without a null check.
  colonne->FFiche = &AFiche;
  colonne->FEditable = true;
  return colonne;
}

void TInfoColonneKBSkinListe1::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  FFiche->DessinerCellule(ARow, ARect, AEtat);
}

void TInfoColonneKBSkinListe1::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  FFiche->DessinerCelluleTitre(ARect);
}

// Returns true only when the frame's editor changed something and the blocks were sent. AContinuer
// is false in both cases, and the validation key is left as received.
bool TInfoColonneKBSkinListe1::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                         bool& AContinuer) {
  AContinuer = false;
  return FFiche->EditerBloc(ARow);
}

// ---- Frame

TFrameAdministrationADistance::TFrameAdministrationADistance(TComponent* AOwner, TGestionServeurAdministre& AEntite)
    : TKBSkinFrame(AOwner),
      FEntite(AEntite),
      FGestion(AEntite.Get<TGestionASAdministrationADistance>()),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })) {
  // Checked before the subscription is made: a constructor that throws never runs its destructor,
  // so nothing may be registered with the entity at this point. The rest of the frame then uses
  // FGestion without testing it.
  if (!FGestion) throw Exception(u"Erreur interne : le serveur n'a pas d'administration à distance.");
  SetBounds(0, 0, 600, 400);
  SetAlign(alClient);
  CreerControles();
  // Subscribed only once the controls exist, because a refresh runs Actualiser, which uses them
  // without a check.
  FEntite.AbonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  Actualiser();
}

TFrameAdministrationADistance::~TFrameAdministrationADistance() {
  // The relay's callback captures this, and the entity outlives the frame. The subscription
  // therefore has to end here with the same arguments that made it, or a later refresh would reach
  // a destroyed frame.
  FEntite.DesabonnerActualisation(Ref<IActualisable>(FRelais.get()), false);
  FRelais->Couper();
}

void TFrameAdministrationADistance::CreerControles() {
  LabelExplication = &CreerLibelleDialogue(*this, *this, u"", 0, 0);
  LabelExplication->SetAlign(alBottom);
  LabelExplication->SetWordWrap(true);
  KBPanelTitre = &Creer<TKBPanelTitre>(*this);
  KBPanelTitre->SetParent(this);
  KBPanelTitre->SetAlign(alTop);
  KBPanelTitre->SetHeight(26);
  KBPanelTitre->SetCaption(u"");
  chkAutoriser = &Creer<TKBCheckBox>(*this);
  chkAutoriser->SetParent(KBPanelTitre);
  chkAutoriser->SetBounds(8, 4, 400, 17);
  chkAutoriser->SetCaption(LoadResString(RS_AutoriserAdministrationDistance));
  // The title panel has an empty caption: the check box stands in its place and borrows its font
  // style to look like the title.
  chkAutoriser->Font().SetStyle(KBPanelTitre->Font().Style());
  chkAutoriser->OnClick = [this](TComponent&) { chkActiverClick(); };

  PanelPrincipal = &Creer<TKBSkinPanel>(*this);
  PanelPrincipal->SetParent(this);
  PanelPrincipal->SetAlign(alClient);
  PanelPrincipal->SetBevelOuter(bvNone);
  PanelPrincipal->SetShowCaption(false);
  PanelPrincipal->SetParentColor(true);

  // The same hint serves the port panel and the list; Actualiser shows the panel's only while the
  // panel is disabled.
  const String hint = LoadResString(RS_HintConfigurerAdministration);
  lblPort = &CreerLibelleDialogue(*this, *PanelPrincipal, LoadResString(RS_PortAdministrationTCP), 10, 14);
  KBPanelEditPort = &Creer<TKBPanelEdit>(*this);
  KBPanelEditPort->SetParent(PanelPrincipal);
  KBPanelEditPort->SetBounds(170, 10, 80, KBPanelEditPort->Height());
  KBPanelEditPort->SetCaption(u"");
  KBPanelEditPort->SetHint(hint);
  KBPanelEditPort->OnClick = [this](TComponent&) { KBPanelEditPortClick(); };
  // The button goes down before OnClick comes, so an entry already open elsewhere is left before
  // the port's own entry starts.
  KBPanelEditPort->OnMouseDown = [](TComponent&, TMouseButton, TShiftState, int, int) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  };
  btnDefaut = &CreerBoutonDialogue(*this, *PanelPrincipal, LoadResString(RS_ValeursParDefautAdministration), mrNone,
                                   alNone, TRect{}, 270, 9);
  btnDefaut->SetWidth(140);
  btnDefaut->OnClick = [this](TComponent&) { btnDefautClick(); };
  lblPolitique =
      &CreerLibelleDialogue(*this, *PanelPrincipal, LoadResString(RS_PolitiqueAdministrationDistance), 10, 48);
  lblPolitique->Font().SetStyle(TFontStyles{fsBold});
  lblInfoSecurite = &CreerLibelleDialogue(*this, *PanelPrincipal, LoadResString(RS_InfoSecuriteAdministration), 10, 70);
  CreerListe();
  LabelAucuneAdresseDefinie =
      &CreerLibelleDialogue(*this, *PanelPrincipal, LoadResString(RS_AucuneAdresseDefinie), 10, 250);
  // With automatic sizing off, the fixed width makes the text wrap. The list ends at 92 + 150 =
  // 242, this label covers 250 to 280 and the error label 282 to 312, so a change of one height
  // means moving what lies below.
  LabelAucuneAdresseDefinie->SetAutoSize(false);
  LabelAucuneAdresseDefinie->SetWordWrap(true);
  LabelAucuneAdresseDefinie->SetBounds(10, 250, 560, 30);
  LabelAucuneAdresseDefinie->Font().SetColor(kRougeAdministration);
  // Hidden until Actualiser knows both the number of blocks and whether administration is allowed.
  LabelAucuneAdresseDefinie->SetVisible(false);
  LabelErreurActivation = &CreerLibelleDialogue(*this, *PanelPrincipal, u"", 10, 282);
  LabelErreurActivation->SetAutoSize(false);
  LabelErreurActivation->SetWordWrap(true);
  LabelErreurActivation->SetBounds(10, 282, 560, 30);
  LabelErreurActivation->Font().SetColor(kRougeAdministration);
}

void TFrameAdministrationADistance::CreerListe() {
  KBSkinListe1 = CreerSkinListe<TKBSkinListe>(this);
  KBSkinListe1->SetParent(PanelPrincipal);
  KBSkinListe1->SetBounds(10, 92, 380, 150);
  KBSkinListe1->SetScrollBars(ssVertical);
  KBSkinListe1->SetAvecBouton(bExport, false);
  KBSkinListe1->SetHint(LoadResString(RS_HintConfigurerAdministration));
  TKerbelListe& liste = KBSkinListe1->Liste();
  liste.SetFixedCols(0);
  liste.SetDefaultMinColWidth(0);
  KBSkinListe1->SetLibellesCreation(LoadResString(RS_AjouterBlocIp), LoadResString(RS_AjouterBlocIp));
  liste.SetZiZOptions(TZiZOptions{AvecCreation, AvecSuppression, AvecModification});
  liste.ViderColonnes();
  // The single column takes the whole width left for cells. It reads the list's width, so it must
  // come after SetBounds.
  TInfoColonneKBSkinListe1::CreateCol(*this, *KBSkinListe1, KBSkinListe1->Width() - KBSkinListe1->LargeurHorsCellules(),
                                      LoadResString(RS_BlocsIp));
  // Starts with the two fixed rows and no data row; ActualiserNombreLignes adds the blocks' rows
  // later.
  liste.SetDimensions(1, kLignesFixes, false);
  liste.SetFixedRows(kLignesFixes);
  FModele = Creer<TInterfaceurListeLignes>(true);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  KBSkinListe1->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return true; };
  KBSkinListe1->SurCreationEvt = [](TComponent&) { return false; };
  KBSkinListe1->SurSuppressionEvt = [this](TComponent&) { ListesSurSuppression(); };
  // The hint event numbers data rows from 1, whereas OnDragTitle below passes a grid row that
  // counts the fixed rows. Each therefore has its own conversion, and the two handlers can't be
  // swapped.
  KBSkinListe1->SurAccederHintEvt = [this](TComponent&, int32_t, int32_t ALigne, StringView, int32_t&) {
    return HintLigne(ALigne);
  };
  KBSkinListe1->SurForcerHint = [](TComponent&, int32_t, StringView) { return true; };
  KBSkinListe1->OnDragTitle = [this](TComponent&, int32_t, int32_t ARow) { return InfoFantome(ARow); };
}

// Fields are filled first and controls afterwards, since the row count and the labels are worked
// out from the fields. Nothing is asked of the server here: RelireServeur does that beforehand
// when a fresh reading is needed.
void TFrameAdministrationADistance::Actualiser() {
  const TypeParametresAdministrationDistance& parametres = FGestion->ParametresAdministration();
  FActiver = parametres.Activer;
  FAdresseEcoute = parametres.AdresseEcoute;
  FPortTCP = parametres.PortTCP;
  FBlocs.BlocsIp = FGestion->BlocsIpAutorisees();
  // Must follow the assignment of BlocsIp: the names and hints that the drawing and hint methods
  // index are display data built from it.
  FBlocs.ConstruireDonneesAffichage();
  LabelErreurActivation->SetCaption(FGestion->Message());
  // Port 0 stands for no port and gives an empty panel; 8080, for example, gives "8080".
  KBPanelEditPort->SetCaption(FPortTCP == 0 ? String() : IntToStr(static_cast<int64_t>(FPortTCP)));
  // Set without raising OnClick. Otherwise showing the server's state would call chkActiverClick,
  // which would send the settings back and refresh again.
  chkAutoriser->SetCheckedSansEvenement(FActiver);
  const bool autorise = chkAutoriser->Checked();
  KBPanelEditPort->SetEnabled(autorise);
  KBSkinListe1->SetEnabled(autorise);
  btnDefaut->SetEnabled(autorise);
  KBPanelEditPort->SetShowHint(!autorise);
  ActualiserNombreLignes();
  // An empty block list is worth a warning only while remote administration is allowed.
  LabelAucuneAdresseDefinie->SetVisible(FBlocs.NombreBlocsIp == 0 && autorise);
}

void TFrameAdministrationADistance::ActualiserNombreLignes() {
  TKerbelListe& liste = KBSkinListe1->Liste();
  // The model counts blocks only, while the grid also counts its fixed rows: 3 blocks give 3 here
  // and 3 + 2 = 5 rows below.
  FModele->DefinirNombre(FBlocs.NombreBlocsIp);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  liste.SetRowCount(FBlocs.NombreBlocsIp + kLignesFixes);
  // The selected row may no longer exist, or may now show another block, so the selection is
  // dropped.
  liste.AnnulerSelection();
  // Repaints even when the count is unchanged, because an edited block alters the text and not the
  // number of rows.
  liste.Invalidate();
}

void TFrameAdministrationADistance::RelireServeur() {
  // The client has to read first: Actualiser only copies what the client holds and would otherwise
  // show the earlier state.
  FGestion->Actualiser();
  Actualiser();
}

void TFrameAdministrationADistance::AppliquerParametres(bool AActiver, uint16_t APort) {
  try {
    // The service takes the three settings together. The listening address can't be edited in this
    // frame, so the one last read goes back unchanged.
    FEntite.GetService<IServiceASAdministrationDistance>()->SetParametresAdministration(AActiver, FAdresseEcoute,
                                                                                        APort);
  } catch (const EAbort&) {
    // EAbort is a silent cancellation. Its clause stands before the general one so that no message
    // box appears for it.
    throw;
  } catch (const std::exception& e) {
    // The title is chosen from the check box, which still shows what the user asked for because
    // the reread comes later. A refused attempt to tick it thus gets the "activer" title.
    AfficherInformation(MessageDe(e), LoadResString(chkAutoriser->Checked() ? RS_ImpossibleActiverAdministration
                                                                            : RS_ImpossibleDesactiverAdministration));
  }
  // Reached after a success and after a reported refusal alike; in the second case it puts the
  // check box and the port back to the server's values.
  RelireServeur();
}

// The box already holds its new state when the click arrives, while the port is the one last read.
void TFrameAdministrationADistance::chkActiverClick() { AppliquerParametres(chkAutoriser->Checked(), FPortTCP); }

void TFrameAdministrationADistance::KBPanelEditPortClick() {
  // Actualiser enables the panel only while administration is allowed, so the port can't be
  // changed when it is off.
  if (!KBPanelEditPort->Enabled()) return;
  TypeToucheDeValidation touche = tvAucune;
  // The entry works on a copy, so abandoning it leaves FPortTCP untouched.
  uint16_t port = FPortTCP;
  // When the entry is not accepted nothing is sent, and Actualiser restores the panel from the
  // client's values.
  if (SaisirPortSurPlace(port, KBPanelEditPort, KBPanelEditPort->RectangleTexte(0), touche, true, false, true, true,
                         {}))
    AppliquerPort(port);
  else
    Actualiser();
}

void TFrameAdministrationADistance::AppliquerPort(uint16_t APort) { AppliquerParametres(FActiver, APort); }

void TFrameAdministrationADistance::btnDefautClick() {
  try {
    // The default values are chosen on the server's side; the frame learns them only through the
    // reread that follows.
    FEntite.GetService<IServiceASAdministrationDistance>()->InitialiserParametres();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
  RelireServeur();
}

// Sends the complete list rather than the one change, so adding, editing and deleting all end in
// the same call.
void TFrameAdministrationADistance::EnvoyerBlocs() {
  FEntite.GetService<IServiceASAdministrationDistance>()->AffecterBlocsIpAutorisees(FBlocs.BlocsIp);
}

bool TFrameAdministrationADistance::EditerBloc(int32_t ARow) {
  // Row 2 is block 0 and row 3 is block 1, while the creation row, row 1, passes -1. A false
  // result means there is nothing to send, and the list stays as it is.
  if (!FBlocs.EditerBlocIp(this, IndiceBlocDeLigne(ARow))) return false;
  EnvoyerBlocs();
  ActualiserNombreLignes();
  return true;
}

// Deletes one block per call, the first selected. With data row 3 selected, index 3 - 1 = 2 is
// removed.
void TFrameAdministrationADistance::ListesSurSuppression() {
  if (KBSkinListe1->NombreLignesSelectionnees() < 1) return;
  // The selection numbers the data rows from 1.
  FBlocs.SupprimerBlocIp(static_cast<int32_t>(KBSkinListe1->Liste().LigneSelectionnee(1)) - 1);
  // Cleared only after the index has been read from it, and before the rows are renumbered.
  KBSkinListe1->Liste().AnnulerSelection();
  EnvoyerBlocs();
  ActualiserNombreLignes();
}

String TFrameAdministrationADistance::HintLigne(int32_t ALigneDonnees) const {
  // Goes from data row to grid row and then to index: data row 1 is grid row 1 + 2 - 1 = 2, hence
  // block 0.
  const int32_t indice = IndiceBlocDeLigne(ALigneDonnees + kLignesFixes - 1);
  // The hints have a size check of their own besides the index check, so a missing hint gives an
  // empty string and not a read past the end.
  if (!FBlocs.EstIndiceValide(indice) || static_cast<size_t>(indice) >= FBlocs.HintsBlocsIp.size()) return {};
  return FBlocs.HintsBlocsIp[static_cast<size_t>(indice)];
}

String TFrameAdministrationADistance::InfoFantome(int32_t ALigneGrille) const {
  // Already a grid row, so no shift is needed: the titles give -2 and the creation row -1, both
  // answered with an empty string.
  const int32_t indice = IndiceBlocDeLigne(ALigneGrille);
  return FBlocs.EstIndiceValide(indice) ? FBlocs.NomsBlocsIp[static_cast<size_t>(indice)] : String();
}

void TFrameAdministrationADistance::DessinerCellule(int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  TKerbelListe& liste = KBSkinListe1->Liste();
  const int32_t indice = IndiceBlocDeLigne(ARow);
  // A row without a block still has its background painted, so nothing drawn earlier remains in
  // the cell.
  if (!FBlocs.EstIndiceValide(indice)) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  liste.DrawStdCell(ARect, FBlocs.NomsBlocsIp[static_cast<size_t>(indice)], AEtat, taLeftJustify, TFontStyles{fsBold},
                    clWindowText, bsSolid, taAlignTop, 2);
}

void TFrameAdministrationADistance::DessinerCelluleTitre(const TRect& ARect) {
  TKerbelListe& liste = KBSkinListe1->Liste();
  liste.DrawFixedCell(ARect, LoadResString(RS_BlocsIp), TListZiZDrawState{gdFixed}, taLeftJustify, TFontStyles{fsBold},
                      liste.GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
}

TInstanciateurFrameAdministrationADistance::TInstanciateurFrameAdministrationADistance(
    TGestionServeurAdministre& AEntite)
    : TInstanciateurFrameAS(&AEntite), FServeur(AEntite) {}

TControl* TInstanciateurFrameAdministrationADistance::CreerFrame(TComponent* AOwner) {
  // AOwner is dereferenced and so must not be null; it becomes the frame's owner, and the caller
  // gets a plain pointer.
  return &Creer<TFrameAdministrationADistance>(*AOwner, FServeur);
}

}  // namespace orv
