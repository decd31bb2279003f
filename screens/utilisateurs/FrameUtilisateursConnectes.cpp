/*
 * Lists the sessions connected to a server, with sorting, grouping by mode, hints and a menu to
 * disconnect them or ask for client information. Actualiser has the model read the service and
 * then gives the grid its number of rows; each column draws its cell from the row that the frame
 * finds for a grid line. The commands work on copies of the selected rows and go through FAction,
 * which calls the frame back through FRelais when the display must be refreshed. SetAction and
 * SetGestionColonneApplication may come after construction and may receive null.
 */
#include "screens/utilisateurs/FrameUtilisateursConnectes.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "screens/communs/RelaisActualisation.h"
#include "screens/utilisateurs/ActionUtilisateursConnectesAS.h"
#include "screens/utilisateurs/Chaines_UtilisateursConnectes.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

namespace {

// The grid's emphasis of the console's own session.
constexpr TZiZDrawState kEtatMisEnAvant = gdNotEditable;

constexpr StringView kImageModeExclusif = u"ConnexionModeExclusif";
constexpr StringView kImageModeExclusifVerrouille = u"ConnexionModeExclusifVerrouille";

// The order in which CreerColonnes makes the columns. TCUC_Appli is skipped while no application
// column manager is set.
constexpr TypeColonneUtilisateurConnecte kOrdreColonnes[] = {TCUC_Poste,   TCUC_Appli, TCUC_EtatCnx, TCUC_Mode,
                                                             TCUC_NomUtil, TCUC_Base,  TCUC_DureeCnx};

// A picture of the interface's image cache; nil without a cache.
TGraphic* ImageInterface(StringView ANom) {
  const Ref<IGestionCacheImages> cache =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionCacheImages>(true);
  return cache ? cache->GetImage(ANom) : nullptr;
}

}  // namespace

// ---- Columns

TInfoColUtilisateurConnecte* TInfoColUtilisateurConnecte::CreateCol(TKBSkinListe& AListe,
                                                                    TFrameUtilisateurConnecte& AFrame,
                                                                    const TObjetsColonneClient& AObjets,
                                                                    TypeColonneUtilisateurConnecte AColonne) {
  TInfoColUtilisateurConnecte* colonne = CreateTitre<TInfoColUtilisateurConnecte>(
      AListe, AObjets, NomColonneUtilisateurConnecte(AColonne), TitreCourtColonneUtilisateurConnecte(AColonne),
      TitreLongColonneUtilisateurConnecte(AColonne), LargeurColonneUtilisateurConnecte(AColonne),
      TitreLongColonneUtilisateurConnecte(AColonne), false, nullptr);
  // Set only once CreateTitre has returned, which is why the drawing methods test FFrame. The
  // column borrows the frame and does not own it.
  colonne->FFrame = &AFrame;
  colonne->FTypeCol = AColonne;
  return colonne;
}

// The column number is ignored, as FTypeCol already says what to draw; DessinerCumulPersonnalise
// relies on this when it passes -1. A grid row without a model row is filled with the plain
// background.
void TInfoColUtilisateurConnecte::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  TKerbelListe* liste = Liste();
  if (!liste || !FFrame) return;
  const TypeAffUtilisateurConnecte* ligne = FFrame->LigneDeGrille(ARow);
  if (!ligne) {
    liste->FillStdCell(ARect, AEtat);
    return;
  }
  // AEtat is received by value, so the emphasis applies to this cell alone. It must be added
  // before the text colour is computed, as that colour depends on the state.
  if (ligne->IdSession == FFrame->IdSessionReference()) AEtat.Inclure(kEtatMisEnAvant);
  // A session that does not connect directly is drawn in italics in the columns that have text.
  // Only the user name and the connection state are also indented, by two spaces.
  const bool parRelais = !ligne->ConnexionDirecte;
  const TFontStyles style = parRelais ? TFontStyles{fsItalic} : TFontStyles{};
  const String prefixe = parRelais ? String(u"  ") : String();
  const TColor couleur = liste->CouleurTexteCellule(AEtat, clNone);
  const auto texte = [&](const String& ATexte, const TRect& ARectTexte) {
    liste->DrawStdCell(ARectTexte, ATexte, AEtat, taLeftJustify, style, couleur, bsSolid, taVerticalCenter);
  };
  switch (FTypeCol) {
    case TCUC_Poste: {
      TRect rect = ARect;
      // A row under a group starts where the group's text does.
      TAffichageListeUtilisateurConnecte& modele = FFrame->Modele();
      TypeInfoCumul cumul;
      // Only an ordinary row with a parent is shifted; a group row, or a row without a parent,
      // uses the whole cell.
      if (ligne->GenreCumul == gcuc_aucun && ligne->Pere != 0 && modele.GetInfosCumul(ligne->Pere, cumul)) {
        // The whole cell is painted first, because the text then covers only the part to the right
        // of the indent.
        liste->FillStdCell(ARect, AEtat);
        // The start is kept inside the cell. In a cell from 0 to 100, a group text starting at 130
        // gives 100: an empty rectangle rather than an inverted one.
        rect.Left = std::clamp(liste->DebutTexteCumul(cumul), ARect.Left, ARect.Right);
      }
      texte(ligne->StrAffiche[TCUC_Poste], rect);
      break;
    }
    case TCUC_NomUtil: texte(prefixe + ligne->StrAffiche[TCUC_NomUtil], ARect); break;
    case TCUC_Base:
    case TCUC_Mode:
    case TCUC_DureeCnx: texte(ligne->StrAffiche[FTypeCol], ARect); break;
    case TCUC_EtatCnx: {
      // The locked picture is tested first, so it wins when both flags are set. With neither flag
      // the picture is null and only the text is given.
      TGraphic* image = ligne->ModeExclusifVerrouille ? ImageInterface(kImageModeExclusifVerrouille)
                        : ligne->ModeExclusif         ? ImageInterface(kImageModeExclusif)
                                                      : nullptr;
      liste->DrawPicCell(ARect, image, AEtat, taLeftJustify, taVerticalCenter,
                         prefixe + ligne->StrAffiche[TCUC_EtatCnx], taLeftJustify, style, couleur, bsSolid);
      break;
    }
    case TCUC_Appli: {
      // The manager is optional; without it the name is empty and the cell is left blank, text
      // included.
      IGestionColonneApplication* gestion = FFrame->GestionColonneApplication();
      const String nom = gestion ? gestion->GetImage(ligne->Produit, ligne->GenreClient) : String();
      // A picture the program does not carry is left out rather than stood in for.
      if (nom.empty() || !ImageRessourceExiste(nom, RT_RCDATA)) {
        liste->FillStdCell(ARect, AEtat);
        break;
      }
      // The picture is loaded for this one drawing and freed at the end of the block, so it must
      // stay in scope until DrawPicCell returns.
      const std::unique_ptr<TKBPngImage> image = ChargerPngDepuisRessource(nom);
      liste->DrawPicCell(ARect, image.get(), AEtat, taLeftJustify, taVerticalCenter, ligne->StrAffiche[TCUC_Appli],
                         taLeftJustify, style, couleur, bsSolid);
      break;
    }
  }
}

// Draws a group's cell in the same way as an ordinary one, by turning the article into a grid row.
// It returns false, having drawn nothing, when the list or the frame is missing or the article has
// no rank in the model.
bool TInfoColUtilisateurConnecte::DessinerCumulPersonnalise(uint32_t AArticle, const TRect& ARectTexte,
                                                            const TRect& ARectBande, TListZiZDrawState AEtat,
                                                            TypeInfoCumul&) {
  TKerbelListe* liste = Liste();
  if (!liste || !FFrame) return false;
  const int32_t rang = FFrame->Modele().RangArticle(AArticle);
  if (rang <= 0) return false;
  TRect rect = ARectTexte;
  // In the first column the cell starts at the left edge of the band. The min keeps Left from
  // passing Right when the band begins further to the right.
  if (FTypeCol == TCUC_Poste) rect.Left = std::min(ARectBande.Left, ARectTexte.Right);
  // The inverse of LigneDeGrille: with one fixed row, rank 3 becomes grid row 3 + 1 - 1 = 3, which
  // LigneDeGrille turns back into rank 3.
  DessinerCellule(-1, rang + liste->FixedRows() - 1, rect, AEtat);
  return true;
}

// ---- Frame

TFrameUtilisateurConnecte::TFrameUtilisateurConnecte(TComponent* AOwner, const Ref<IServiceInfosServeur>& AService,
                                                     TAffichageListeUtilisateurConnecte::THorloge AMaintenant)
    : TKBSkinFrame(AOwner),
      FService(AService),
      FRelais(Creer<TRelaisActualisation>([this] { Actualiser(); })),
      FModele(std::make_unique<TAffichageListeUtilisateurConnecte>(std::move(AMaintenant))) {
  SetBounds(0, 0, 451, 278);
  ListeConnections = CreerSkinListe<TKBSkinListe>(this);
  ListeConnections->SetParent(this);
  ListeConnections->SetAlign(alClient);
  TKerbelListe& liste = ListeConnections->Liste();
  liste.SetDefaultMinColWidth(0);
  liste.SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecSuppression, AvecModification});
  TListOptions options = liste.Options();
  options.Inclure(goColSizing);
  options.Inclure(goColMoving);
  liste.SetOptions(options);
  ListeConnections->SetShowHintTitre(true);
  ListeConnections->SetAvecBouton(bRecherche, true);
  ListeConnections->SetAvecBouton(bCumulEnListe, true);
  ListeConnections->SetAvecBouton(bExport, false);
  TKBFlatBoutonImage& grouper = ListeConnections->GetBoutonInterne(bCumulEnListe);
  // The same text is given for the general hint and for both positions of the button, so the hint
  // does not change when it is pressed.
  grouper.TControl::SetHint(LoadResString(RS_OrdonnerMode));
  grouper.SetHintNonEnfonce(LoadResString(RS_OrdonnerMode));
  grouper.SetHintEnfonce(LoadResString(RS_OrdonnerMode));

  ListeConnections->OnBoutonFamillesClick = [this](TComponent&) { ListeConnectionsBoutonFamillesClick(); };
  ListeConnections->SurAccederHintEvt = [this](TComponent&, int32_t, int32_t ALigne, StringView ANom, int32_t&) {
    return ListeConnectionsSurAccederHint(ALigne, ANom);
  };
  ListeConnections->SurForcerHint = [this](TComponent&, int32_t ALigne, StringView ANom) {
    return ListeConnectionsSurForcerHint(ALigne, ANom);
  };
  ListeConnections->OnDragTitle = [this](TComponent&, int32_t, int32_t) {
    return ListeConnectionsSurAccederInfoFantome();
  };
  ListeConnections->SurSuppressionEvt = [this](TComponent&) { ListeConnectionsSurSuppression(); };
  // Creation requests are refused: the rows come from the model alone and cannot be typed in.
  ListeConnections->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  ListeConnections->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    ListeConnectionsSurTrierColonnes();
  };

  FMenu = &Creer<TKBPopupMenu>(*this);
  // The user texts are shown as they stand: no access key is added, an "&" stays visible.
  FMenu->SetAutoHotkeys(maManual);
  // The menu is filled just before it opens, because its entries depend on the selection at that
  // moment.
  FMenu->OnInitBeforePopup = [this](TComponent&) { InitialiserMenu(); };
  // The columns come first, as they also connect the grid to the model; only then can Actualiser
  // give it a number of rows.
  CreerColonnes();
  Actualiser();
}

// The relay is cut first, so that a late notification no longer reaches the frame. The action then
// loses its observer, and the list is ended while the model it reads still exists, since the
// members are destroyed after this body.
TFrameUtilisateurConnecte::~TFrameUtilisateurConnecte() {
  FRelais->Couper();
  if (FAction) FAction->SetObservateur(nullptr);
  if (ListeConnections) ListeConnections->Liste().Terminer();
}

// The previous action is released before it is replaced, otherwise it would go on refreshing this
// frame. A null action is accepted: the reference session goes back to the empty Guid and the
// commands do nothing.
void TFrameUtilisateurConnecte::SetAction(const Ref<IActionAffichageUtilisateurConnecte>& AAction) {
  if (FAction) FAction->SetObservateur(nullptr);
  FAction = AAction;
  FIdSessionReference = Guid();
  if (FAction) {
    FAction->SetObservateur(FRelais.get());
    FIdSessionReference = FAction->IdSessionReference();
  }
  Actualiser();
}

// The application column exists only with a manager, so setting or removing one means making all
// the columns again.
void TFrameUtilisateurConnecte::SetGestionColonneApplication(const Ref<IGestionColonneApplication>& AGestion) {
  FGestionColonneApplication = AGestion;
  if (FGestionColonneApplication) FGestionColonneApplication->InitialiserImages();
  CreerColonnes();
  Actualiser();
}

// Can be called again at any time after construction. The sort names are read before the columns
// are cleared, and the columns, the model link, the menus and the sorts are then set up anew.
void TFrameUtilisateurConnecte::CreerColonnes() {
  TKerbelListe& liste = ListeConnections->Liste();
  // The cursors follow their columns by name: the numbers change when the columns are made again.
  const String tri1 = ListeConnections->GetColonneTri(1);
  const String tri2 = ListeConnections->GetColonneTri(2);
  liste.SetFixedCols(0);
  liste.ViderColonnes();
  TObjetsColonneClient objets;
  objets.Liste = ListeConnections;
  int32_t nombre = 0;
  for (const TypeColonneUtilisateurConnecte colonne : kOrdreColonnes) {
    if (colonne == TCUC_Appli && !FGestionColonneApplication) continue;
    TInfoColUtilisateurConnecte::CreateCol(*ListeConnections, *this, objets, colonne);
    ++nombre;
  }
  liste.SetDimensions(nombre, 1, false);
  liste.SetFixedRows(1);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele->Interfaceur().get()));
  ListeConnections->SetPopupMenuListe(FMenu);
  liste.SetPopupMenu(FMenu);

  // The number of sorts is held at 0 while both cursors get their names and the model its columns,
  // then goes to 2 once they agree. On the first call the names are empty, so the sort is by
  // TCUC_Poste, then TCUC_NomUtil.
  ListeConnections->SetNombreTris(0);
  ListeConnections->SetColonneTri(1, tri1.empty() ? NomColonneUtilisateurConnecte(TCUC_Poste) : tri1);
  ListeConnections->SetColonneTri(2, tri2.empty() ? NomColonneUtilisateurConnecte(TCUC_NomUtil) : tri2);
  FModele->SetColonnesTri({ColonneDuCurseur(1), ColonneDuCurseur(2)});
  ListeConnections->SetNombreTris(2);
  // New columns take their default widths: they are shared out again.
  KBSkinFramePostResize();
}

// Null when the column was not made, as for TCUC_Appli without a manager. KBSkinFramePostResize
// uses it as a test of existence.
TInfoColUtilisateurConnecte* TFrameUtilisateurConnecte::Colonne(TypeColonneUtilisateurConnecte AColonne) const {
  return dynamic_cast<TInfoColUtilisateurConnecte*>(
      ListeConnections->InfoColonneParNom(NomColonneUtilisateurConnecte(AColonne)));
}

// Cursors are numbered from 1; 1 is the main sort and 2 decides between equal rows.
TypeColonneUtilisateurConnecte TFrameUtilisateurConnecte::ColonneDuCurseur(int32_t ACurseur) const {
  return ColonneUtilisateurConnecteDepuisNom(ListeConnections->GetColonneTri(ACurseur));
}

// Without a service the model is not read again, but the row count and the display are still
// brought into line with it. Do not keep a pointer from LigneDeGrille across this call, as the
// model may have replaced its rows.
void TFrameUtilisateurConnecte::Actualiser() {
  if (!FModele) return;
  if (FService) FModele->Actualiser(FService.get());
  ListeConnections->DefinirNombreLignes(FModele->NombreArticlesIndex(), 0, 0);
  ListeConnections->Invalidate();
}

const TypeAffUtilisateurConnecte* TFrameUtilisateurConnecte::LigneDeGrille(int32_t ARow) const {
  // Ranks start at 1 and fixed rows do not count. With one fixed row, grid row 1 gives rank 1 and
  // the title row 0 gives rank 0, which is refused. The row returned belongs to the model.
  const int32_t rang = ARow - ListeConnections->Liste().FixedRows() + 1;
  if (rang < 1 || rang > FModele->NombreArticlesIndex()) return nullptr;
  return FModele->Contenu(FModele->ArticleAuRang(rang));
}

// Returns copies, so the caller may show a question or cause a refresh without losing its rows.
// The list already gives ranks here, with no correction for fixed rows; a rank beyond the model's
// index or an article without content is skipped.
std::vector<TypeAffUtilisateurConnecte> TFrameUtilisateurConnecte::LignesSelectionnees() const {
  std::vector<TypeAffUtilisateurConnecte> lignes;
  const TKerbelListe& liste = ListeConnections->Liste();
  for (int32_t i = 1; i <= liste.NombreLignesSelectionnees(); ++i) {
    const int32_t rang = static_cast<int32_t>(liste.LigneSelectionnee(i));
    if (rang < 1 || rang > FModele->NombreArticlesIndex()) continue;
    if (const TypeAffUtilisateurConnecte* ligne = FModele->Contenu(FModele->ArticleAuRang(rang)))
      lignes.push_back(*ligne);
  }
  return lignes;
}

// ---- Handlers

void TFrameUtilisateurConnecte::ListeConnectionsBoutonFamillesClick() {
  FModele->FGroupeParMode = ListeConnections->GetBoutonInterne(bCumulEnListe).EstEnfonce();
  ListeConnections->Liste().AnnulerSelection();
  Actualiser();
}

String TFrameUtilisateurConnecte::ListeConnectionsSurAccederHint(int32_t ALigne, StringView ANomColonne) {
  const TypeAffUtilisateurConnecte* ligne = LigneDeGrille(ALigne + ListeConnections->Liste().FixedRows() - 1);
  if (!ligne) return {};
  // Some hints give more than the cell does: the identity for the user name, the version for the
  // application. Columns without a hint return an empty string.
  switch (ColonneUtilisateurConnecteDepuisNom(ANomColonne)) {
    case TCUC_Poste: return ligne->Poste;
    case TCUC_NomUtil: return ligne->StrIdentite;
    case TCUC_Base: return ligne->StrBase;
    case TCUC_EtatCnx:
      if (ligne->ModeExclusif) return LoadResString(RS_HintModeExclusif);
      if (ligne->ModeExclusifVerrouille) return LoadResString(RS_HintModeExclusifVerrouille);
      return {};
    case TCUC_Appli: return ligne->StrVersion;
    default: return {};
  }
}

// Asks for the hint in the two columns that rely on pictures: always for the application, and for
// the connection state only when an exclusive mode explains the picture.
bool TFrameUtilisateurConnecte::ListeConnectionsSurForcerHint(int32_t ALigne, StringView ANomColonne) {
  const TypeAffUtilisateurConnecte* ligne = LigneDeGrille(ALigne + ListeConnections->Liste().FixedRows() - 1);
  if (!ligne) return false;
  const TypeColonneUtilisateurConnecte colonne = ColonneUtilisateurConnecteDepuisNom(ANomColonne);
  // The name is compared as well as the converted value, so that an unknown name does not pass,
  // whatever column the conversion gives for it.
  if (colonne == TCUC_Appli && ANomColonne == NomColonneUtilisateurConnecte(TCUC_Appli)) return true;
  return colonne == TCUC_EtatCnx && ANomColonne == NomColonneUtilisateurConnecte(TCUC_EtatCnx) &&
         (ligne->ModeExclusif || ligne->ModeExclusifVerrouille);
}

// The text that goes with the pointer during a drag: the user name of the first selected row,
// however many are selected, or a placeholder when there is none.
String TFrameUtilisateurConnecte::ListeConnectionsSurAccederInfoFantome() {
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  return lignes.empty() ? String(u"???") : lignes.front().StrAffiche[TCUC_NomUtil];
}

// Sorting works on the rows the model already has: the service is not read and the number of rows
// does not change, so redrawing is enough.
void TFrameUtilisateurConnecte::ListeConnectionsSurTrierColonnes() {
  FModele->SetColonnesTri({ColonneDuCurseur(1), ColonneDuCurseur(2)});
  ListeConnections->Liste().Invalidate();
}

void TFrameUtilisateurConnecte::InitialiserMenu() {
  TMenuItem& racine = FMenu->Items();
  // The entries are rebuilt at each opening; with nothing selected the menu stays empty.
  racine.Clear();
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.empty()) return;
  TMenuItem& deconnecter = racine.Add(std::make_unique<TMenuItem>(nullptr));
  if (lignes.size() == 1) {
    const TypeAffUtilisateurConnecte& ligne = lignes.front();
    // The general wording, with the user name, is kept for client kinds other than the relay and
    // the HTTP server.
    StringView texte = RS_DeconnecterLUtilisateur_S;
    if (ligne.GenreClient == GAI_Relais) texte = RS_DeconnecterLeRelais_S;
    if (ligne.GenreClient == GAI_ServeurHttp) texte = RS_DeconnecterLeServeurHttp_S;
    deconnecter.SetCaption(Format(LoadResString(texte), {ligne.StrAffiche[TCUC_NomUtil]}));
    // The entry stays visible but disabled when this session may not be disconnected, a test that
    // also takes the console's own reference session into account.
    deconnecter.SetEnabled(PeutEtreDeconnecte(ligne, FIdSessionReference));
  } else {
    deconnecter.SetCaption(LoadResString(RS_DeconnecterLesUtilisateurs));
  }
  // The menu and the list's deletion event share one handler, so the same checks and the same
  // question apply to both.
  deconnecter.OnClick = [this](TComponent&) { ListeConnectionsSurSuppression(); };
  TMenuItem& infos = racine.Add(std::make_unique<TMenuItem>(nullptr));
  infos.SetCaption(LoadResString(RS_DemanderInfosClients));
  infos.OnClick = [this](TComponent&) { ListeConnectionsSurDemanderInfosClients(); };
}

void TFrameUtilisateurConnecte::ListeConnectionsSurSuppression() {
  // The copies are taken before the question: the rows disconnected are those the user was asked
  // about, even if the list is refreshed while he answers.
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.empty() || !FAction) return;
  if (lignes.size() == 1) {
    const TypeAffUtilisateurConnecte& ligne = lignes.front();
    // Tested again here, because the list's deletion event does not pass through the menu and its
    // disabled entry.
    if (!PeutEtreDeconnecte(ligne, FIdSessionReference)) return;
    String question;
    switch (ligne.GenreClient) {
      case GAI_Client:
        question = LoadResString(RS_DecoUtilisateur) + u" '" + ligne.StrAffiche[TCUC_NomUtil] + u"' ?";
        break;
      case GAI_Relais: question = LoadResString(RS_DecoRelais); break;
      case GAI_ServeurHttp: question = LoadResString(RS_DecoHttp); break;
      case GAI_ServiceWeb: question = LoadResString(RS_DecoSvcW); break;
      case GAI_ClientEchangeData: question = LoadResString(RS_DecoClientEchangeData); break;
      // A client kind without a question of its own is not disconnected.
      default: return;
    }
    if (PoserQuestionOuiNon(question) != mrYes) return;
  } else if (PoserQuestionOuiNon(LoadResString(RS_DecoUtilisateurs)) != mrYes) {
    return;
  }
  // The action object refreshes the frame after each one: the rows were copied before.
  const Ref<IActionAffichageUtilisateurConnecte> action = FAction;
  // The local reference keeps the action alive until the last row is done, even if SetAction
  // replaces FAction during one of the refreshes.
  DeconnecterLignes(*action, lignes);
}

// The request is sent without a confirmation, unlike a disconnection.
void TFrameUtilisateurConnecte::ListeConnectionsSurDemanderInfosClients() {
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.empty() || !FAction) return;
  FAction->DemanderInfosClients(SessionsClients(lignes));
}

void TFrameUtilisateurConnecte::Resize() {
  TKBSkinFrame::Resize();
  KBSkinFramePostResize();
}

// The mode, state and duration columns keep their widths, and the other columns share what remains
// in proportion to their present widths. Widths of 100, 100 and 200 with 800 available become 200,
// 200 and 400. Starting from the present widths keeps the proportions the user has set by
// dragging, apart from rounding.
void TFrameUtilisateurConnecte::KBSkinFramePostResize() {
  // A first sizing can arrive before the list has been made.
  if (!ListeConnections) return;
  TKerbelListe& liste = ListeConnections->Liste();
  int32_t fixes = 0;
  for (const TypeColonneUtilisateurConnecte colonne : {TCUC_Mode, TCUC_EtatCnx, TCUC_DureeCnx})
    if (Colonne(colonne)) fixes += liste.GetLargeurColonne(NomColonneUtilisateurConnecte(colonne));
  std::vector<std::pair<String, int32_t>> variables;
  int64_t somme = 0;
  for (const TypeColonneUtilisateurConnecte colonne : {TCUC_Poste, TCUC_Base, TCUC_NomUtil, TCUC_Appli}) {
    if (!Colonne(colonne)) continue;
    const String nom = NomColonneUtilisateurConnecte(colonne);
    variables.emplace_back(nom, liste.GetLargeurColonne(nom));
    somme += variables.back().second;
  }
  const int32_t reste = Width() - fixes - ListeConnections->LargeurHorsCellules();
  // Nothing is changed when the frame is too narrow to leave any room, or when the variable
  // columns add up to 0, which would be a division by zero.
  if (somme <= 0 || reste <= 0) return;
  // The product is computed in 64 bits so that it cannot overflow before the division. Each width
  // is rounded down, so up to three pixels may remain unused with four columns, and the total
  // never exceeds the room available.
  for (const auto& [nom, largeur] : variables)
    liste.SetLargeurColonne(nom, static_cast<int32_t>(static_cast<int64_t>(largeur) * reste / somme));
}

}  // namespace orv
