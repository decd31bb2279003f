/*
 * Shows the servers found by a network search in a list and returns the one the user picks.
 * RechercherServeurParUDP builds the window, starts it with Initialiser, runs it modally and
 * copies out the selected row. The search object calls ActualiserListe when its results change;
 * that method copies them into FLignes, which the drawing and the selection both read. The columns
 * hold no data and send their drawing and validation back to the window. The choice button is the
 * single gate for closing with OK, whether by click, Enter or double click.
 */
#include "screens/communs/FicheRechercheServeurParUDP.h"

#include <cstring>

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/Ports.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/PiktFontCodes.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_ConnexionServeur.h"
#include "screens/communs/FicheParametrageRechercheUDP.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The three widths add up to 782; the window opens 40 pixels wider, at 822, and the first column
// then takes up the room the others leave.
constexpr int32_t kLargeurColonnePoste = 162;
constexpr int32_t kLargeurColonneNomBase = 390;
constexpr int32_t kLargeurColonneVersion = 230;
constexpr int32_t kEcartConsigne = 5;

const char16_t* NomColonne(TypeColListeServeursUDP AColonne) {
  switch (AColonne) {
    case colNomPoste: return u"NomPoste";
    case colNomBase: return u"NomBase";
    case colVersion: return u"Version";
  }
  // Reached for a value outside the enumeration. A new column needs a case here and in
  // LargeurColonne, or it gets an empty name and a width of 0.
  return u"";
}

int32_t LargeurColonne(TypeColListeServeursUDP AColonne) {
  switch (AColonne) {
    case colNomPoste: return kLargeurColonnePoste;
    case colNomBase: return kLargeurColonneNomBase;
    case colVersion: return kLargeurColonneVersion;
  }
  return 0;
}

// The form is both owner and parent of the strip, which is docked to one edge so that the list can
// fill what remains between the two strips.
TKBSkinPanel& Bande(TKBSkinForm& AFiche, TAlign AAlign, int32_t AHauteur) {
  auto& panneau = Creer<TKBSkinPanel>(AFiche);
  panneau.SetParent(&AFiche);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  panneau.SetHeight(AHauteur);
  return panneau;
}

// Whether the version may be used: as it is, or after an update.
bool VersionTolere(TypeCompatibiliteApplications AVerdict) {
  // An allow-list: a verdict that is not named here, including one added later, leaves the choice
  // button disabled.
  return AVerdict == CA_MiseAJourInutile || AVerdict == CA_MiseAJourPossible || AVerdict == CA_MiseAJourObligatoire ||
         AVerdict == CA_VersionsCompatibles;
}

}  // namespace

// ---- Column

TInfoColonneListeServeursUDP::TInfoColonneListeServeursUDP(TFicheRechercheServeurParUDP& AFiche,
                                                           TypeColListeServeursUDP AColonne)
    : TInfoColonne(NomColonne(AColonne), LargeurColonne(AColonne)), FFiche(AFiche), FColonne(AColonne) {}

void TInfoColonneListeServeursUDP::DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                   TListZiZDrawState AEtat) {
  FFiche.DessinerCellule(FColonne, ACol, ARow, ARect, AEtat);
}

void TInfoColonneListeServeursUDP::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  // The title cell is drawn in the fixed state whatever the row or column, which is why both
  // indexes are ignored.
  FFiche.DessinerCelluleTitre(FColonne, ARect, TListZiZDrawState{gdFixed});
}

bool TInfoColonneListeServeursUDP::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&,
                                                             bool& AContinuer) {
  // Stops the edit before it starts: the gesture is turned into a validation of the row, and
  // ValiderLigne may set the modal result.
  AContinuer = false;
  FFiche.ValiderLigne();
  return true;
}

// ---- Window

TFicheRechercheServeurParUDP::TFicheRechercheServeurParUDP(TComponent* AOwner, SourceTickCount AHorloge)
    : TKBSkinForm(AOwner, 1),
      FRecherche(Application()->Boucle(), AHorloge),
      FModele(Creer<TInterfaceurListeLignes>(true)) {
  // The controls and callbacks are set up here, but the columns and the search wait for
  // Initialiser, which knows whether the base name is shown.
  SetBorderWidth(1);
  DefinirTailleClient(*this, kLargeurColonnePoste + kLargeurColonneNomBase + kLargeurColonneVersion + 40, 330);
  Constraints().SetMinWidth(420);
  Constraints().SetMinHeight(200);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreRechercheServeurUDP));

  TKBSkinPanel& haut = Bande(*this, alTop, 34);
  LabelConsigne = &Creer<TKBLabel>(*this);
  LabelConsigne->SetParent(&haut);
  LabelConsigne->SetAutoSize(true);
  LabelConsigne->SetLeft(8);
  LabelConsigne->SetTop(10);
  LabelConsigne->SetCaption(LoadResString(RS_ConsigneRechercheServeurUDP));
  EditPortUDP = &Creer<TKBEdit>(*this);
  EditPortUDP->SetParent(&haut);
  // The left position is provisional, here and for the settings button: PlacerChampPort sets both
  // once the instruction text is final.
  EditPortUDP->SetBounds(0, 6, 60, EditPortUDP->Height());
  EditPortUDP->SetMaxLength(32);
  EditPortUDP->OnExit = [this](TComponent&) { EditPortUDPExit(); };
  BoutonParametrage = &Creer<TKBFlatBoutonImage>(*this);
  BoutonParametrage->SetParent(&haut);
  BoutonParametrage->SetBounds(0, 6, 22, 22);
  BoutonParametrage->DefinirPicto(C_icon_search, clNone);
  BoutonParametrage->OnClick = [this](TComponent&) { BoutonParametrageClick(); };

  PanelBoutons = &Bande(*this, alBottom, 34);
  const TRect marges{0, 6, 6, 6};
  BoutonFermer = &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_FermerRechercheServeurUDP), mrCancel,
                                      alRight, marges);
  BoutonFermer->SetWidth(90);
  BoutonFermer->SetCancel(true);
  BoutonCreer = &CreerBoutonDialogue(*this, *PanelBoutons, u"", mrOk, alRight, marges);
  BoutonCreer->SetWidth(90);
  // Disabled until a server with a usable version is selected; MettreAJourBoutonCreer is what
  // enables it.
  BoutonCreer->SetEnabled(false);

  ListeServeursUDP = CreerSkinListe<TKBSkinListe>(this);
  // Aligned before it is placed: its first size makes no scroll range for the window.
  ListeServeursUDP->SetAlignWithMargins(true);
  ListeServeursUDP->Margins().SetBounds(6, 0, 6, 0);
  ListeServeursUDP->SetAlign(alClient);
  ListeServeursUDP->SetParent(this);
  TKerbelListe& liste = ListeServeursUDP->Liste();
  liste.SetFixedCols(0);
  // The modification option is on although no cell is edited: the columns answer an edit request
  // with ValiderLigne.
  liste.SetZiZOptions(TZiZOptions{AvecModification});
  ListeServeursUDP->SurSelection = [this](TComponent&) { MettreAJourBoutonCreer(); };
  ListeServeursUDP->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };

  // Connected before the search is started, so that a change or a send error reported during its
  // start already finds a handler.
  FRecherche.SurChangementListe = [this] { ActualiserListe(); };
  FRecherche.SurErreurEnvoi = [this](const String& AMessage) { AfficherInformation(AMessage, Caption()); };
}

TFicheRechercheServeurParUDP::~TFicheRechercheServeurParUDP() {
  // The callbacks are cut before the search is ended, so that nothing it reports while stopping
  // can reach a window that is being destroyed.
  FRecherche.SurChangementListe = nullptr;
  FRecherche.SurErreurEnvoi = nullptr;
  FRecherche.Terminer();
  // The list is ended while FLignes and the model still exist, since its columns draw through this
  // window and the members are destroyed as soon as this body finishes.
  if (ListeServeursUDP) ListeServeursUDP->Liste().Terminer();
}

void TFicheRechercheServeurParUDP::Initialiser(TBytes ADemande, const TypeIdentiteApplication& ALocale,
                                               const TypeCriteresCompatibilite& ACriteres,
                                               const TypeParametresRechercheUDP& AParametres,
                                               const TypeParametresRechercheUDP& ADefauts, bool AAvecNomBase,
                                               StringView ACaptionChoix, StringView ATitre, StringView AConsigne) {
  // Set before the columns are made, because it decides their number here and the span of the
  // unknown-server text later. Call this method once per window: a second call would add the
  // columns again.
  FAvecNomBase = AAvecNomBase;
  if (!ATitre.empty()) SetCaption(ATitre);
  if (!AConsigne.empty()) LabelConsigne->SetCaption(AConsigne);
  // Done after the instruction may have been replaced, as its width decides where the port field
  // goes.
  PlacerChampPort();

  TKerbelListe& liste = ListeServeursUDP->Liste();
  liste.AjouterColonne(CreerColonne<TInfoColonneListeServeursUDP>(*this, colNomPoste));
  if (FAvecNomBase) liste.AjouterColonne(CreerColonne<TInfoColonneListeServeursUDP>(*this, colNomBase));
  liste.AjouterColonne(CreerColonne<TInfoColonneListeServeursUDP>(*this, colVersion));
  // The single row is the title, made fixed on the next line; server rows come with
  // ActualiserListe.
  liste.SetDimensions(FAvecNomBase ? 3 : 2, 1, false);
  liste.SetFixedRows(1);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));

  EditPortUDP->SetText(TexteDePort(AParametres.Port));
  BoutonCreer->SetCaption(ACaptionChoix);
  AjusterColonnePoste();
  // Comes last because it can raise and can report rows: by then the columns, the model and the
  // fields are ready to show them.
  FRecherche.Initialiser(std::move(ADemande), ALocale, ACriteres, AParametres, ADefauts);
}

void TFicheRechercheServeurParUDP::PlacerChampPort() {
  TRect taille;
  // The rectangle filled here is not read; the positions below use the label's own Left and Width
  // after the call. With a label at 8 that is 200 wide, the field goes to 213 and, being 60 wide,
  // puts the button at 278.
  LabelConsigne->CalculerTailleAuto(taille, 0, true);
  EditPortUDP->SetLeft(LabelConsigne->Left() + LabelConsigne->Width() + kEcartConsigne);
  BoutonParametrage->SetLeft(EditPortUDP->Left() + EditPortUDP->Width() + kEcartConsigne);
}

void TFicheRechercheServeurParUDP::EnvoyerDemande(TypeCibleRechercheUDP ACible) { FRecherche.EnvoyerDemande(ACible); }

const TypeAffichageServeurUDP* TFicheRechercheServeurParUDP::LigneDeRang(int32_t ARow) const {
  // Ranks start at 1, so rank 1 is FLignes[0]. Rank 0 must be refused before the subtraction,
  // which would wrap round to a huge unsigned index.
  if (ARow < 1 || static_cast<size_t>(ARow) > FLignes.size()) return nullptr;
  return &FLignes[static_cast<size_t>(ARow) - 1];
}

bool TFicheRechercheServeurParUDP::ServeurSelectionne(TypeAffichageServeurUDP& ALigne) const {
  const TKerbelListe& liste = ListeServeursUDP->Liste();
  if (liste.NombreLignesSelectionnees() != 1) return false;
  // The argument 1 asks for the first selected row. The answer is a data rank that does not count
  // the title, and it is still checked against FLignes by LigneDeRang.
  const TypeAffichageServeurUDP* ligne = LigneDeRang(static_cast<int32_t>(liste.LigneSelectionnee(1)));
  if (!ligne) return false;
  // The row is copied out because the pointer leads into FLignes and stops being valid when
  // ActualiserListe replaces the vector.
  ALigne = *ligne;
  return true;
}

void TFicheRechercheServeurParUDP::ActualiserListe() {
  TypeAffichageServeurUDP choisie;
  // Must be read before FLignes is replaced: the selection is a rank, and the same rank may belong
  // to another server in the new rows.
  const bool avecChoix = ServeurSelectionne(choisie);
  FLignes = FRecherche.Lignes();
  TKerbelListe& liste = ListeServeursUDP->Liste();
  FModele->DefinirNombre(static_cast<int32_t>(FLignes.size()));
  liste.AnnulerSelection();
  // The count includes the title row: three servers give four rows, and no server leaves the title
  // alone.
  liste.SetRowCount(static_cast<int32_t>(FLignes.size()) + liste.FixedRows());
  if (avecChoix) {
    // The server is found again by its address and no longer by its rank. The whole stored address
    // is compared, port included, so two servers on one host stay distinct. If it has gone,
    // nothing is selected.
    for (size_t i = 0; i < FLignes.size(); ++i)
      if (std::memcmp(&FLignes[i].Adresse, &choisie.Adresse, sizeof(sockaddr_storage)) == 0) {
        liste.SelectionnerLigne(static_cast<uint32_t>(i + 1));
        break;
      }
  }
  liste.Invalidate();
  // Needed even when the same server is selected again, since its version verdict may have
  // changed, and also when the selection was lost.
  MettreAJourBoutonCreer();
}

void TFicheRechercheServeurParUDP::MettreAJourBoutonCreer() {
  TypeAffichageServeurUDP ligne;
  BoutonCreer->SetEnabled(ServeurSelectionne(ligne) && VersionTolere(ligne.VersionCompatible));
}

void TFicheRechercheServeurParUDP::ValiderLigne() {
  // The button is refreshed first so that the decision rests on the current selection and not on
  // an earlier state.
  MettreAJourBoutonCreer();
  if (BoutonCreer->Enabled()) SetModalResult(mrOk);
}

void TFicheRechercheServeurParUDP::EditPortUDPExit() {
  const String texte(Trim(EditPortUDP->Text()));
  // An empty field is left alone and the search keeps the port it has.
  if (texte.empty()) return;
  String message;
  uint16_t port = 0;
  if (VerifierTextePort(texte, true, {}, port, message)) {
    // The port is passed on only when it differs, so merely going through the field does not
    // disturb the search.
    if (port != FRecherche.Parametres().Port) FRecherche.ChangerPort(port);
  } else {
    if (!message.empty()) AfficherInformation(message, Caption());
    if (EditPortUDP->CanFocus()) EditPortUDP->SetFocus();
  }
  // The text is rewritten from the search in both cases: an accepted entry takes its standard
  // form, and a refused one gives way to the port still in use.
  EditPortUDP->SetText(TexteDePort(FRecherche.Parametres().Port));
}

void TFicheRechercheServeurParUDP::BoutonParametrageClick() {
  // The dialog works on a copy, so cancelling leaves the search and the port field as they were.
  TypeParametresRechercheUDP parametres = FRecherche.Parametres();
  if (!ParametrerRechercheUDP(parametres, FRecherche.ParametresParDefaut())) return;
  EditPortUDP->SetText(TexteDePort(parametres.Port));
  FRecherche.ChangerParametres(parametres);
}

void TFicheRechercheServeurParUDP::Resize() {
  TKBSkinForm::Resize();
  AjusterColonnePoste();
}

void TFicheRechercheServeurParUDP::AjusterColonnePoste() {
  // A resize can come before the list is created or before Initialiser has added the columns; both
  // cases leave nothing to adjust.
  if (!ListeServeursUDP) return;
  TKerbelListe& liste = ListeServeursUDP->Liste();
  if (liste.ColCount() == 0) return;
  int32_t autres = 0;
  for (int32_t col = 1; col < liste.ColCount(); ++col) autres += liste.GetLargeurColonneAffichee(col);
  // Column 0 gets what the others leave, less one pixel. With a client width of 800 and the other
  // two at 390 and 230, it becomes 179. Without the base-name column it would be 569.
  const int32_t reste = liste.ClientWidth() - autres - 1;
  // In a window too narrow the last width is kept: at a client width of 600 the remainder is -21,
  // which is no usable width.
  if (reste > 20) liste.SetLargeurColonneAffichee(0, reste);
}

void TFicheRechercheServeurParUDP::DessinerCelluleTitre(TypeColListeServeursUDP AColonne, const TRect& ARect,
                                                        TListZiZDrawState AEtat) {
  StringView titre = RS_TitreColonnePoste;
  if (AColonne == colNomBase) titre = RS_TitreColonneNomBase;
  if (AColonne == colVersion) titre = RS_TitreColonneVersion;
  TKerbelListe& liste = ListeServeursUDP->Liste();
  liste.DrawFixedCell(ARect, LoadResString(titre), AEtat, taLeftJustify, TFontStyles{fsBold},
                      liste.GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
}

void TFicheRechercheServeurParUDP::DessinerCellule(TypeColListeServeursUDP AColonne, int32_t ACol, int32_t ARow,
                                                   const TRect& ARect, TListZiZDrawState AEtat) {
  TKerbelListe& liste = ListeServeursUDP->Liste();
  // Turns a grid row into a data rank: with one title row, grid row 1 gives rank 1. A row without
  // a server behind it is filled with the background alone.
  const TypeAffichageServeurUDP* ligne = LigneDeRang(ARow - liste.FixedRows() + 1);
  if (!ligne) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  const TColor couleurTexte = liste.CouleurTexteCellule(AEtat, clNone);
  if (ligne->GenreProduit == PKB_NONASSIGNE) {
    // An unknown product: its address, then one text across the two right cells.
    const TFontStyles italique{fsItalic};
    if (AColonne == colNomPoste) {
      liste.DrawStdCell(ARect, AdresseSocketVersTexte(ligne->Adresse), AEtat, taLeftJustify, italique, couleurTexte,
                        bsSolid, taVerticalCenter);
      return;
    }
    // Each of the two cells paints its own background and then its part of the shared text, so
    // either can be redrawn without the other.
    liste.FillStdCell(ARect, AEtat);
    TRect etendue = ARect;
    // The version cell starts the text where the base-name cell starts. If that one begins at 162
    // and this one at 552, both write from 162 plus the margin. Without the base-name column the
    // text begins in the version cell itself.
    if (AColonne == colVersion && FAvecNomBase && ACol > 0) etendue.Left = liste.CellRect(ACol - 1, ARow, false).Left;
    if (AColonne == colNomBase && ACol + 1 < liste.ColCount())
      etendue.Right = liste.CellRect(ACol + 1, ARow, false).Right;
    TCanvas& canvas = liste.GetCanvasDessin();
    canvas.Font().SetStyle(italique);
    canvas.Font().SetColor(couleurTexte);
    canvas.Brush().SetStyle(bsClear);
    const String texte = LoadResString(RS_ServeurIndetermine);
    const int32_t y = etendue.Top + (etendue.Height() - canvas.TextHeight(texte)) / 2;
    // Clipping to ARect, not to the widened area, is what makes the two halves join up: the same
    // text is written twice from one origin and each cell shows its own slice.
    canvas.TextRect(ARect, etendue.Left + liste.MargeCellule(), y, texte);
    return;
  }
  String texte;
  TColor couleur = couleurTexte;
  switch (AColonne) {
    case colNomPoste:
      // Without a host name the socket address is shown; otherwise the host is shown with the
      // server's TCP port, which is not the UDP port of the search.
      texte = ligne->Hote.empty() ? AdresseSocketVersTexte(ligne->Adresse)
                                  : Format(LoadResString(RS_HotePort_SD), {ligne->Hote, ligne->PortTCP});
      break;
    case colNomBase: texte = ligne->NomBase; break;
    case colVersion:
      texte = ligne->StrVersion;
      // These two colours replace the row's text colour for the version cell alone. An optional
      // update keeps the ordinary colour, as does a compatible version.
      if (ligne->VersionCompatible == CA_MiseAJourObligatoire) couleur = kCouleurVersionMiseAJourObligatoire;
      if (ligne->VersionCompatible == CA_VersionsIncompatibles ||
          ligne->VersionCompatible == CA_ApplicationsIncompatibles)
        couleur = kCouleurVersionIncompatible;
      break;
  }
  liste.DrawStdCell(ARect, texte, AEtat, taLeftJustify, TFontStyles{}, couleur, bsSolid, taVerticalCenter);
}

// ---- Running the window

bool RechercherServeurParUDP(TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& ADefauts,
                             IInformationApplication& AInformation, bool AAvecNomBase, int32_t ANombreNumeros,
                             uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes, StringView ACaptionChoix,
                             TypeAffichageServeurUDP& AServeur, StringView ATitre, StringView AConsigne) {
  TFicheRechercheServeurParUDP fiche(nullptr);
  TypeCriteresCompatibilite criteres;
  criteres.NombreNumeros = ANombreNumeros;
  criteres.ProduitsAcceptes = AProduitsAcceptes;
  criteres.GenresAcceptes = AGenresAcceptes;
  bool choisi = false;
  try {
    // The request and the local identity both come from AInformation, so the versions are compared
    // with those of the application that opened the window.
    fiche.Initialiser(ConstruireDemandePresence(TexteVersionDemandePresence(AInformation)),
                      IdentiteApplication(AInformation), criteres, AParametres, ADefauts, AAvecNomBase, ACaptionChoix,
                      ATitre, AConsigne);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), fiche.Caption());
    // The parameters are handed back on this path too, so the caller gets the same outcome as
    // after a cancelled window, which here is not shown at all.
    AParametres = fiche.Parametres();
    return false;
  }
  // The row is read while the window still exists. OK alone is not enough: if no single row is
  // selected at that moment, the result stays false and AServeur is left untouched.
  if (fiche.ShowModal() == mrOk) choisi = fiche.ServeurSelectionne(AServeur);
  AParametres = fiche.Parametres();
  return choisi;
}

}  // namespace orv
