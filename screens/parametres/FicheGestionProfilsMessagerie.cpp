/*
 * Edits the profiles in FTable, a working table where each row carries a status, and turns those
 * statuses into service calls once the window is validated. The grid holds no names: drawing,
 * renaming and selection convert a grid row or a selected rank into a table number through the
 * name index. The settings of the selected profile live in the frame on the right until
 * EnregistrerProfilCourant copies them into their row, so that call has to come before the
 * selection moves or the window closes. Deleted rows leave the table, and only the identifiers the
 * server knows are kept for sending.
 */
#include "screens/parametres/FicheGestionProfilsMessagerie.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ParametresMessagerie.h"
#include "screens/parametres/FrameParametresMessagerie.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLignesFixesProfils = 2;  // the title and the creation row
constexpr int32_t kLongueurNomProfil = 100;
constexpr int kLargeurPanelListe = 281;
constexpr int kHauteurBoutons = 28;

TKBSkinPanel& CreerPanneauProfils(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  return panneau;
}

}  // namespace

// ---- Column

TInfoColProfilMessagerie* TInfoColProfilMessagerie::CreateCol(TFicheGestionProfilsMessagerie& AFiche,
                                                              TKBSkinListe& AListe) {
  TObjetsColonneClient objets;
  objets.Liste = &AListe;
  TInfoColProfilMessagerie* colonne = CreateNom<TInfoColProfilMessagerie>(
      AListe, objets, LoadResString(RS_NomProfilMessagerie), 100, LoadResString(RS_NomProfilMessagerie));
  // The column draws and edits only through the window, so FFiche must be set before the list uses
  // the column.
  colonne->FFiche = &AFiche;
  colonne->FEditable = true;
  return colonne;
}

void TInfoColProfilMessagerie::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  FFiche->DessinerCellule(ARow, ARect, AEtat);
}

void TInfoColProfilMessagerie::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  FFiche->DessinerCelluleTitre(ARect);
}

bool TInfoColProfilMessagerie::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                         bool& AContinuer) {
  // NommerProfil runs the whole entry itself, so AContinuer is false whether the name is accepted
  // or not, and the validation key is not passed back.
  AContinuer = false;
  return FFiche->NommerProfil(ARow);
}

// ---- Window

void TFicheGestionProfilsMessagerie::Executer(const Ref<IInformationApplication>& AInformationApplication,
                                              const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                              const Ref<IAttente>& AAttente,
                                              const Ref<IServiceProfilsMessagerie>& AService) {
  if (!AService) return;
  auto fiche =
      std::make_unique<TFicheGestionProfilsMessagerie>(nullptr, AInformationApplication, ASessionsHttp, AAttente);
  // AjouterProfilLu fills only the table; the grid gets its row count later, when ShowModal leads
  // to DoShow.
  for (const TypeProfilMessagerie& profil : AService->RecupererListe()) fiche->AjouterProfilLu(profil);
  if (fiche->ShowModal() != mrOk) return;
  // The window is closed but not yet freed, so its table and its list of deletions can still be
  // read.
  const String echecs = fiche->EnvoyerModifications(*AService);
  if (!echecs.empty()) AfficherErreur(echecs);
}

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(
    TComponent* AOwner, const Ref<IInformationApplication>& AInformationApplication,
    const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente)
    : TKBSkinForm(AOwner, 1), FTable(CreerPossede<TAffichageProfilMessagerie>()) {
  SetPosition(poMainFormCenter);
  SetCaption(LoadResString(RS_TitreGestionProfilsMessagerie));

  PanelBoutons = &CreerPanneauProfils(*this, *this, alBottom);
  PanelBoutons->SetHeight(kHauteurBoutons);
  const TRect marges{4, 3, 6, 3};
  BtnAnnuler = &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_Annuler), mrCancel, alRight, marges);
  BtnAnnuler->SetCancel(true);
  BtnValider = &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_Valider), mrNone, alRight, marges);
  // The last edits of the selected profile exist only in the frame at this point; without this
  // call they would be missing from what is sent.
  BtnValider->OnClick = [this](TComponent&) {
    EnregistrerProfilCourant();
    SetModalResult(mrOk);
  };

  PanelListe = &CreerPanneauProfils(*this, *this, alLeft);
  PanelListe->SetWidth(kLargeurPanelListe);
  PanelListe->SetBorderWidth(5);
  PanelParametres = &CreerPanneauProfils(*this, *this, alClient);
  // CreerPanneauProfils hides the caption. This panel shows it again because its text is what the
  // user sees while the frame is hidden, when no profile is selected.
  PanelParametres->SetShowCaption(true);
  PanelParametres->SetCaption(LoadResString(RS_SelectionnerProfilMessagerie));

  TypeParametresSmtp parametres;
  parametres.CompleterValeursParDefaut();
  FrameSmtp = &Creer<TFrameParametresMessagerie>(*this, AInformationApplication, ASessionsHttp, AAttente, parametres);
  // The window takes the frame's designed size before the panel's alignment changes it.
  DefinirTailleClient(*this, kLargeurPanelListe + FrameSmtp->ClientWidth(),
                      FrameSmtp->ClientHeight() + PanelBoutons->Height());
  FrameSmtp->SetParent(PanelParametres);
  FrameSmtp->SetAlign(alClient);
  FrameSmtp->SetVisible(false);

  ListeProfils = CreerSkinListe<TKBSkinListe>(this);
  ListeProfils->SetParent(PanelListe);
  ListeProfils->SetAlign(alClient);
  ListeProfils->SetScrollBars(ssVertical);
  ListeProfils->SetAvecBouton(bExport, false);
  ListeProfils->SetShowHint(true);
  TKerbelListe& liste = ListeProfils->Liste();
  liste.SetFixedCols(0);
  liste.SetDefaultMinColWidth(0);
  ListeProfils->SetLibellesCreation(LoadResString(RS_NouveauProfilMessagerie),
                                    LoadResString(RS_NouveauProfilMessagerie));
  liste.SetZiZOptions(TZiZOptions{AvecCreation, AvecSuppression, AvecModification});
  liste.ViderColonnes();
  liste.AnnulerSelection();
  TInfoColProfilMessagerie::CreateCol(*this, *ListeProfils);
  liste.SetDimensions(1, kLignesFixesProfils, false);
  liste.SetFixedRows(kLignesFixesProfils);
  FModele = Creer<TInterfaceurListeLignes>(true);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));

  // The settings being edited go into their row before anything moves away from it.
  ListeProfils->SurRequeteSelectionEvt = [this](TComponent&, const TListCoord&) {
    EnregistrerProfilCourant();
    return true;
  };
  ListeProfils->SurRequeteCreationEvt = [this](TComponent&, const TListCoord&) {
    EnregistrerProfilCourant();
    return true;
  };
  // The profile is created by NommerProfil once its name has been accepted, so this event adds
  // nothing.
  ListeProfils->SurCreationEvt = [](TComponent&) { return false; };
  ListeProfils->SurSelection = [this](TComponent&) { SurSelectionChangee(); };
  ListeProfils->SurSuppressionEvt = [this](TComponent&) { SurSuppression(); };
  ListeProfils->OnDragTitle = [this](TComponent&, int32_t, int32_t) -> String {
    const uint32_t numero = NumeroSelectionne();
    return numero == 0 ? String() : FTable->LireArticle(numero).Profil.Nom;
  };
  ListeProfils->OnResize = [this](TComponent&) { ElargirColonne(); };
  // The list took its panel's size before it had a column.
  ElargirColonne();
}

// FTable is a member and is destroyed as soon as this body ends, before the base class destructor
// runs, while SurSelection and SurRequeteSelectionEvt both read it.
TFicheGestionProfilsMessagerie::~TFicheGestionProfilsMessagerie() {
  // The list goes after this body: its events must not reach what is gone.
  ListeProfils->OnResize = nullptr;
  ListeProfils->SurSelection = nullptr;
  ListeProfils->SurRequeteSelectionEvt = nullptr;
  ListeProfils->Liste().Terminer();
}

void TFicheGestionProfilsMessagerie::ElargirColonne() {
  TKerbelListe& grille = ListeProfils->Liste();
  const int32_t largeur = ListeProfils->Width() - ListeProfils->LargeurHorsCellules();
  // Nothing is done while the list has no column or no room for cells, and a width already in
  // place is not set again.
  if (grille.ColCount() > 0 && largeur > 0 && grille.GetLargeurColonneAffichee(0) != largeur)
    grille.SetLargeurColonneAffichee(0, largeur);
}

void TFicheGestionProfilsMessagerie::DoShow() {
  TKBSkinForm::DoShow();
  ActualiserNombreLignes();
}

void TFicheGestionProfilsMessagerie::AjouterProfilLu(const TypeProfilMessagerie& AProfil) {
  // The row starts as SMP_NonModifie, and EnvoyerModifications sends nothing for it unless an edit
  // or a renaming changes that status.
  FTable->AjouterArticle(TypeAffProfilMessagerie{AProfil, SMP_NonModifie});
}

void TFicheGestionProfilsMessagerie::ActualiserNombreLignes() {
  TKerbelListe& liste = ListeProfils->Liste();
  // The model counts the profiles alone, while the grid also counts its fixed rows: three profiles
  // give 3 here and 5 for SetRowCount.
  FModele->DefinirNombre(FTable->NombreArticles());
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  liste.SetRowCount(FTable->NombreArticles() + kLignesFixesProfils);
  liste.Invalidate();
}

uint32_t TFicheGestionProfilsMessagerie::NumeroDeLigne(int32_t ARow) const {
  // Ranks in the name index start at 1 and the first profile is on grid row 2, so row 2 gives 2 -
  // 2 + 1 = 1 and row 4 gives 3. Rows 0 and 1 give -1 and 0, which match no profile.
  return FTable->NumeroAuRangNom(ARow - kLignesFixesProfils + 1);
}

uint32_t TFicheGestionProfilsMessagerie::NumeroSelectionne() const {
  if (ListeProfils->NombreLignesSelectionnees() < 1) return 0;
  // The list's selection already counts profiles from 1, so it serves as a rank directly, without
  // the fixed-row shift of NumeroDeLigne. A result of 0 means that nothing is selected.
  return FTable->NumeroAuRangNom(static_cast<int32_t>(ListeProfils->Liste().LigneSelectionnee(1)));
}

void TFicheGestionProfilsMessagerie::EnregistrerProfilCourant() {
  const uint32_t numero = NumeroSelectionne();
  if (numero == 0) return;
  TypeAffProfilMessagerie ligne = FTable->LireArticle(numero);
  const TypeConfigSmtp config = FrameSmtp->GetConfigSmtp();
  // Identical settings leave the status alone, so merely selecting a profile and moving on does
  // not cause it to be sent.
  if (config.Equals(ligne.Profil.ConfigSmtp)) return;
  ligne.Profil.ConfigSmtp = config;
  // A profile created in this window stays SMP_Cree however often it is edited: the server does
  // not have it yet, so it must go through AjouterProfil and not ModifierProfil.
  if (ligne.Statut != SMP_Cree) ligne.Statut = SMP_Modifie;
  FTable->ModifierArticle(numero, ligne);
}

// Loads the frame from the table, replacing whatever the frame held. Edits of the previous profile
// must therefore have been stored already, which the selection and creation requests do.
void TFicheGestionProfilsMessagerie::SurSelectionChangee() {
  const uint32_t numero = NumeroSelectionne();
  FrameSmtp->SetVisible(numero != 0);
  if (numero != 0) FrameSmtp->ChargerConfig(FTable->LireArticle(numero).Profil.ConfigSmtp);
}

// Any row above the first profile means a creation, which starts from an empty text; other rows
// start from the current name. An abandoned or empty entry returns false without a message. The
// table has the last word on the name: a refused addition returns 0 and a refused change returns
// false, and both are reported as an existing profile.
bool TFicheGestionProfilsMessagerie::NommerProfil(int32_t ARow) {
  TKerbelListe& liste = ListeProfils->Liste();
  const bool creation = ARow < kLignesFixesProfils;
  const uint32_t numero = creation ? 0 : NumeroDeLigne(ARow);
  if (!creation && numero == 0) return false;
  String texte = creation ? String() : FTable->LireArticle(numero).Profil.Nom;
  TypeToucheDeValidation touche{};
  if (!SaisirTexteCellule(liste, kLongueurNomProfil, true, false, ToucheValidationEntreeTabulation, touche, texte) ||
      texte.empty())
    return false;
  bool accepte = false;
  if (creation) {
    TypeAffProfilMessagerie ligne;
    ligne.Profil.Nom = texte;
    // The new profile gets default settings at once, so the frame has a complete configuration to
    // load when the row is selected below.
    ligne.Profil.ConfigSmtp.CompleterValeursParDefaut();
    ligne.Statut = SMP_Cree;
    const uint32_t nouveau = FTable->AjouterArticle(ligne);
    accepte = nouveau != 0;
    // The grid must have its extra row before that row can be selected.
    ActualiserNombreLignes();
    if (accepte) {
      liste.AnnulerSelection();
      // The new row is found by its rank because names are sorted: adding B to A and C puts it at
      // rank 2, not at the end.
      ListeProfils->SelectionnerLigne(FTable->IndexNom()->RangDuNumero(nouveau));
      // Called directly so that the frame shows the new profile whether or not SelectionnerLigne
      // raises SurSelection.
      SurSelectionChangee();
    }
  } else {
    TypeAffProfilMessagerie ligne = FTable->LireArticle(numero);
    if (ligne.Statut != SMP_Cree) ligne.Statut = SMP_Modifie;
    ligne.Profil.Nom = texte;
    accepte = FTable->ModifierArticle(numero, ligne);
  }
  if (!accepte) AfficherErreur(LoadResString(RS_ProfilMessagerieExistant));
  ActualiserNombreLignes();
  return accepte;
}

void TFicheGestionProfilsMessagerie::SurSuppression() {
  const uint32_t numero = NumeroSelectionne();
  if (numero != 0) {
    const TypeAffProfilMessagerie ligne = FTable->LireArticle(numero);
    // A profile that was only created here is unknown to the server, so its deletion leaves
    // nothing to send.
    if (ligne.Statut != SMP_Cree) FProfilsSupprimes.push_back(ligne.Profil.Identifiant);
    FTable->SupprimerArticle(numero);
    // Once the row is gone its rank belongs to the next name: with A, B and C, deleting B makes
    // rank 2 mean C. Dropping the selection keeps B's settings, still in the frame, from being
    // stored into C.
    ListeProfils->Liste().AnnulerSelection();
    ActualiserNombreLignes();
  }
  FrameSmtp->SetVisible(false);
}

void TFicheGestionProfilsMessagerie::DessinerCellule(int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  TKerbelListe& liste = ListeProfils->Liste();
  const uint32_t numero = NumeroDeLigne(ARow);
  // A row without a profile gets only its background; LireArticle needs a valid number.
  if (numero == 0) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  liste.DrawStdCell(ARect, FTable->LireArticle(numero).Profil.Nom, AEtat, taLeftJustify, TFontStyles{},
                    liste.CouleurTexteCellule(AEtat, clNone), bsSolid, taVerticalCenter);
}

void TFicheGestionProfilsMessagerie::DessinerCelluleTitre(const TRect& ARect) {
  TKerbelListe& liste = ListeProfils->Liste();
  liste.DrawFixedCell(ARect, LoadResString(RS_NomProfilMessagerie), TListZiZDrawState{gdFixed}, taLeftJustify,
                      TFontStyles{fsBold}, liste.GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
}

// Runs on the table and the deletion list alone, without touching the controls. As deletions go
// first, a profile created under the name of a deleted one reaches the service after that
// deletion.
String TFicheGestionProfilsMessagerie::EnvoyerModifications(IServiceProfilsMessagerie& AService) {
  int32_t echecs = 0;
  String messages;
  const auto compter = [&echecs, &messages](const std::exception& AErreur) {
    ++echecs;
    // Each message brings its own leading line break, so two failures add two lines below the line
    // that gives the count.
    messages += u"\r\n" + MessageDe(AErreur);
  };
  // The try surrounds the whole loop: if the second of three deletions fails, the third is not
  // sent and one failure is counted. The rows below are still sent.
  try {
    for (const String& identifiant : FProfilsSupprimes) AService.SupprimerProfil(identifiant);
  } catch (const EAbort&) {
    // Caught ahead of the general handler so that an abort leaves the method at once, with no
    // further row sent and no failure counted.
    throw;
  } catch (const std::exception& e) {
    compter(e);
  }
  for (const uint32_t numero : FTable->GetNumeros()) {
    const TypeAffProfilMessagerie ligne = FTable->LireArticle(numero);
    // Here the try is inside the loop, so a refused profile does not hold back the ones after it.
    try {
      // SMP_NonModifie matches neither branch and sends nothing. A change is addressed by
      // identifier because the name may be the very thing that changed.
      if (ligne.Statut == SMP_Cree)
        AService.AjouterProfil(ligne.Profil);
      else if (ligne.Statut == SMP_Modifie)
        AService.ModifierProfil(ligne.Profil.Identifiant, ligne.Profil);
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      compter(e);
    }
  }
  if (echecs == 0) return {};
  return Format(LoadResString(RS_EchecsProfilsMessagerie), {echecs}) + messages;
}

}  // namespace orv
