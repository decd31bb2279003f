/*
 * Shows a server's recent connections in a list of four columns that the frame draws itself.
 * Charger takes the level and the workstations from the cache, ChargerPostes puts them in the
 * sorted table FTable, and ConstruireListe rebuilds the columns and the row count from it. When
 * the list paints, a column object passes the call back to the frame, which finds the record
 * through the index of the current sort and turns it into a text with its colours. FEtatTri ties
 * the two halves together: it is both the number of the sorted column and the number of the index
 * read.
 */
#include "screens/parametres/FrameCP_PanneauControleSecuriteClientServeur.h"

#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "comm/channels/AdressesIp.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/time/HeureSysteme.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_PanneauControleSecurite.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "users/sessions/IPPostesConnectes.h"

namespace orv {

namespace {

// A TColor holds blue, green and red from the high byte to the low one, so 0x0000FF is pure red.
constexpr TColor kRougeSuspension = 0x0000FF;

struct TypeDescriptionColonnePoste {
  StringView Nom;
  StringView Titre;
  int32_t Largeur;
  StringView Hint;
};
// Indexed by TypeColListIPPosteConnecte, so the rows must stay in the order of that enum. The
// position also gives the sort state, entry 0 being state 1, and Nom is what ConstruireListe
// compares with the sort column the list reports.
constexpr TypeDescriptionColonnePoste kColonnesPostes[] = {
    {u"ColPosteconnecteHeure", RS_Heure, 94, u""},
    {u"ColPosteconnecteIP", RS_IP, 240, RS_AdresseIPHint},
    {u"ColPosteconnecteEtat", RS_Etat, 54, RS_EtatHint},
    {u"ColPosteconnecteNbSusp", RS_NbSuspensions, 68, RS_NbSuspensionsHint},
};

TKBSkinPanel& CreerPanneauPostes(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  return panneau;
}

}  // namespace

TInfoColonneZiZSortedStringListIPPosteConnecte::TInfoColonneZiZSortedStringListIPPosteConnecte(
    TFrameCP_PanneauControleSecuriteClientServeur& AFiche, TypeColListIPPosteConnecte AColonne)
    : TInfoColonne(kColonnesPostes[AColonne].Nom, kColonnesPostes[AColonne].Largeur,
                   LoadResString(kColonnesPostes[AColonne].Hint)),
      FFiche(AFiche),
      FColonne(AColonne) {}

void TInfoColonneZiZSortedStringListIPPosteConnecte::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect,
                                                                     TListZiZDrawState AEtat) {
  FFiche.DessinerCellule(FColonne, ARow, ARect, AEtat);
}

void TInfoColonneZiZSortedStringListIPPosteConnecte::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  FFiche.DessinerCelluleTitre(FColonne, ARect);
}

TFrameCP_PanneauControleSecuriteClientServeur::TFrameCP_PanneauControleSecuriteClientServeur(
    TComponent* AOwner, TConversionTickCount AConversion)
    : TKBSkinFrame(AOwner),
      FConversion(std::move(AConversion)),
      FTable(std::make_unique<TXiIPPosteConnecte>()),
      FModele(Creer<TInterfaceurListeLignes>(true)) {
  // Without a conversion from the caller, the ticks are read against this machine's own clock. The
  // member is filled here once, so Cellule can call it without testing it.
  if (!FConversion)
    FConversion = [](int64_t ATick) { return TickCountEnDateTime(static_cast<uint64_t>(ATick), false); };
  SetWidth(560);
  SetHeight(320);
  PanelDerniereConnexion = &CreerPanneauPostes(*this, *this, alClient);
  Panel1 = &CreerPanneauPostes(*this, *PanelDerniereConnexion, alTop);
  Panel1->SetHeight(30);
  LabelDerniereConnexion = &CreerLibelleDialogue(*this, *Panel1, u"", 8, 8);
  LabelDerniereConnexion->Font().SetStyle({fsBold});
  ZiZSpeedButtonRafraichir =
      &CreerBoutonDialogue(*this, *Panel1, LoadResString(RS_RafraichirPostes), mrNone, alRight, TRect{4, 4, 4, 4});
  ZiZSpeedButtonRafraichir->OnClick = [this](TComponent&) { ZiZSpeedButtonRafraichirClick(); };

  ZiZPanelIPPosteConnecte = &CreerPanneauPostes(*this, *PanelDerniereConnexion, alClient);
  TKBSkinPanel& haut = CreerPanneauPostes(*this, *ZiZPanelIPPosteConnecte, alTop);
  haut.SetHeight(22);
  LabelIPPosteConnecte = &CreerLibelleDialogue(*this, haut, LoadResString(RS_AdressesIpConnectees), 8, 4);
  KBSkinPanel1 = &CreerPanneauPostes(*this, *ZiZPanelIPPosteConnecte, alBottom);
  KBSkinPanel1->SetHeight(34);
  KBbsSkinButtonViderListeIPSuspendues1 = &CreerBoutonDialogue(
      *this, *KBSkinPanel1, LoadResString(RS_ViderListeIPSuspendues), mrNone, alLeft, TRect{6, 6, 6, 6});
  KBbsSkinButtonViderListeIPSuspendues1->SetWidth(200);
  KBbsSkinButtonViderListeIPSuspendues1->OnClick = [this](TComponent&) {
    KBbsSkinButtonViderListeIPSuspendues1Click();
  };

  ZiZSortedStringListIPPosteConnecte = CreerSkinListe<TKBSkinListe>(this);
  ZiZSortedStringListIPPosteConnecte->SetParent(ZiZPanelIPPosteConnecte);
  ZiZSortedStringListIPPosteConnecte->SetAlign(alClient);
  TKerbelListe& liste = ZiZSortedStringListIPPosteConnecte->Liste();
  liste.SetFixedCols(0);
  liste.AnnulerSelection();
  liste.ViderColonnes();
  ZiZSortedStringListIPPosteConnecte->SetNombreTris(1);
  // Answers no to a request for a new row: the rows come from the server's records and are not
  // typed in.
  ZiZSortedStringListIPPosteConnecte->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  ZiZSortedStringListIPPosteConnecte->OnResize = [this](TComponent&) { ZiZSortedStringListIPPosteConnecteResize(); };
  // Comes last because it writes the heading label and uses the list and FModele, which must exist
  // by then. The table is still empty, so only the titles appear.
  ConstruireListe();
}

TFrameCP_PanneauControleSecuriteClientServeur::~TFrameCP_PanneauControleSecuriteClientServeur() {
  if (ZiZSortedStringListIPPosteConnecte) {
    // The handler captures this frame, and the list, a child, is destroyed after this body.
    // Detaching it keeps a late resize from reaching members that are already gone.
    ZiZSortedStringListIPPosteConnecte->OnResize = nullptr;
    ZiZSortedStringListIPPosteConnecte->Liste().Terminer();
  }
}

String TFrameCP_PanneauControleSecuriteClientServeur::TexteDerniereConnexion(int32_t ANiveauSecurite) {
  // Levels 2 and 3 share the 30 minute text; level 4 and a value outside 1 to 4 both get the 10
  // minute one.
  switch (ANiveauSecurite) {
    case 1: return LoadResString(RS_DernieresConnexions60Min);
    case 2:
    case 3: return LoadResString(RS_DernieresConnexions30Min);
    default: return LoadResString(RS_DernieresConnexions10Min);
  }
}

void TFrameCP_PanneauControleSecuriteClientServeur::Charger(TGestionCacheParametresSecurite& ACache) {
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  bool consistant = false;
  // GetParametres fills six results at once; only the level is used here, the others are there
  // because the call needs somewhere to put them.
  ACache.GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  ChargerPostes(niveau, ACache.GetListePostesConnectes());
}

void TFrameCP_PanneauControleSecuriteClientServeur::ChargerPostes(int32_t ANiveauSecurite,
                                                                  const TArrayIPsPosteConnecte& APostes) {
  FNiveauSecurite = ANiveauSecurite;
  FTable->Vider();
  for (const TypeIPPosteConnecte& poste : APostes) FTable->AjouterArticle(poste);
  // An address seen once with the machine's name and once without: only the named record stays.
  for (const uint32_t numero : FTable->IndexIP()->Numeros()) {
    const TypeIPPosteConnecte poste = FTable->LireArticle(numero);
    // The count includes the record itself, so 2 means one unnamed and one other record for the
    // address. With an unnamed record and two machines the count is 3 and the unnamed one stays:
    // Cellule then shows it as the heading of the group when the list is sorted by address.
    if (poste.IdentifiantMachine.empty() && NombreEnregistremenIPDansListeIPPosteConnecte(poste) == 2)
      FTable->SupprimerArticle(numero);
  }
  ConstruireListe();
}

int32_t TFrameCP_PanneauControleSecuriteClientServeur::NombreEnregistremenIPDansListeIPPosteConnecte(
    const TypeIPPosteConnecte& ARecord) {
  // ARecord is counted too when it is in the table, so a result of 1 means that no other record
  // shares its address.
  return static_cast<int32_t>(FTable->IndexIP()->ChercherTous(ARecord, 1).size());
}

int32_t TFrameCP_PanneauControleSecuriteClientServeur::NombrePostes() const { return FTable->IndexIP()->Nombre(); }

void TFrameCP_PanneauControleSecuriteClientServeur::ConstruireListe() {
  LabelDerniereConnexion->SetCaption(TexteDerniereConnexion(FNiveauSecurite));
  // Read before ViderColonnes, while the list still has its columns, so that a reload keeps the
  // sort the user chose.
  const String tri = ZiZSortedStringListIPPosteConnecte->GetColonneTri(1);
  FEtatTri = 1;
  // Turns the column name into the index number, for example the second entry into state 2. A name
  // found in no entry leaves state 1, the time column.
  for (int32_t i = 0; i < 4; ++i)
    if (tri == kColonnesPostes[i].Nom) FEtatTri = i + 1;
  TKerbelListe& liste = ZiZSortedStringListIPPosteConnecte->Liste();
  liste.AnnulerSelection();
  liste.ViderColonnes();
  for (const TypeColListIPPosteConnecte colonne :
       {colPosteconnecteHeure, colPosteconnecteIP, colPosteconnecteEtat, colPosteconnecteNbSusp})
    liste.AjouterColonne(CreerColonne<TInfoColonneZiZSortedStringListIPPosteConnecte>(*this, colonne));
  liste.SetDimensions(4, 1, false);
  liste.SetFixedRows(1);
  // Brings the list's sort mark in line with FEtatTri in the cases that fell back to 1: no sort
  // yet, or a name that is not in the table.
  if (tri.empty() || FEtatTri == 1) ZiZSortedStringListIPPosteConnecte->SetColonneTri(1, kColonnesPostes[0].Nom);
  // The model gets its count before the list receives the model, and the row count adds the title
  // line: 3 workstations make 4 rows.
  FModele->DefinirNombre(NombrePostes());
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  liste.SetRowCount(NombrePostes() + liste.FixedRows());
  ZiZSortedStringListIPPosteConnecteResize();
  liste.Invalidate();
}

void TFrameCP_PanneauControleSecuriteClientServeur::ZiZSortedStringListIPPosteConnecteResize() {
  TKerbelListe& liste = ZiZSortedStringListIPPosteConnecte->Liste();
  // A resize can come while the grid does not have its four columns yet; the widths read below
  // would then have no column behind them.
  if (liste.ColCount() < 4) return;
  // The grid is as wide as its columns: the room is the panel's.
  int32_t largeur =
      ZiZSortedStringListIPPosteConnecte->Width() - ZiZSortedStringListIPPosteConnecte->LargeurHorsCellules();
  // The address column takes what the other three leave, one more pixel being counted for each of
  // them. With 600 pixels of room and widths of 94, 54 and 68, 219 are used and 381 remain. With
  // 400 only 181 would remain, so the column keeps its minimum of 240.
  for (int32_t colonne = 0; colonne < 4; ++colonne)
    if (colonne != colPosteconnecteIP) largeur -= liste.GetLargeurColonneAffichee(colonne) + 1;
  liste.SetLargeurColonneAffichee(colPosteconnecteIP, std::max(largeur, kColonnesPostes[colPosteconnecteIP].Largeur));
}

const TypeIPPosteConnecte* TFrameCP_PanneauControleSecuriteClientServeur::PosteAuRang(int32_t ARang) {
  // The same rank means another record under another sort, since the index is chosen by FEtatTri.
  // Ranks run from 1 to the number of records; outside that range, or without an index for the
  // state, the answer is null, which Cellule and DessinerCellule both test.
  TIndexComparaison<TypeIPPosteConnecte>* index = FTable->GetIndex(FEtatTri);
  if (!index || ARang < 1 || ARang > index->Nombre()) return nullptr;
  return FTable->PointeurArticle(index->NumeroDuRang(ARang));
}

TypeCellulePosteConnecte TFrameCP_PanneauControleSecuriteClientServeur::Cellule(TypeColListIPPosteConnecte AColonne,
                                                                                int32_t ARang) {
  TypeCellulePosteConnecte cellule;
  const TypeIPPosteConnecte* poste = PosteAuRang(ARang);
  if (!poste) return cellule;
  const String adresse = AdresseIpVersTexte(poste->IP);
  const bool debug = OptionsLibrairies().debug;
  switch (AColonne) {
    case colPosteconnecteHeure:
      // The format "t" is the short time of the regional settings, so the date of the event is not
      // shown.
      cellule.Texte = FormatDateTime(u"t", FConversion(poste->TickcountDernierEvenement));
      break;
    case colPosteconnecteIP:
      // Records with one address stand together only in sort state 2, so the grouped look is kept
      // for it. Take address A with one unnamed record and the machines P and Q: state 2 gives A
      // in bold, then P and Q indented in italics with A in brackets. In the other states the same
      // records read "A", "A - P" and "A - Q". A named record that is alone on its address reads
      // "A - P" in state 2 as well.
      if (FEtatTri != 2 ||
          (!poste->IdentifiantMachine.empty() && NombreEnregistremenIPDansListeIPPosteConnecte(*poste) == 1)) {
        cellule.Texte = poste->IdentifiantMachine.empty() ? adresse : adresse + u" - " + poste->IdentifiantMachine;
      } else if (poste->IdentifiantMachine.empty()) {
        cellule.Texte = adresse;
        cellule.Style = {fsBold};
      } else {
        // The machines behind one address, indented under it.
        cellule.Texte = u"   " + poste->IdentifiantMachine + u" (" + adresse + u")";
        cellule.Style = {fsItalic};
      }
      break;
    case colPosteconnecteEtat:
      if (poste->EnBlackListe) {
        cellule.Texte = u"S";
        cellule.Fond = kRougeSuspension;
      }
      break;
    case colPosteconnecteNbSusp:
      // In debug mode the black list points follow in brackets: 3 suspensions and 12 points give
      // "3 (12)" in red, no suspension gives "(12)" in the default black. Outside debug mode a
      // workstation that was never suspended has an empty cell.
      if (poste->NombreSuspension > 0) {
        cellule.Couleur = kRougeSuspension;
        cellule.Texte = debug ? Format(u"%d (%d)", {static_cast<int64_t>(poste->NombreSuspension),
                                                    static_cast<int64_t>(poste->PointBlackList)})
                              : Format(u"%d", {static_cast<int64_t>(poste->NombreSuspension)});
      } else if (debug) {
        cellule.Texte = Format(u"(%d)", {static_cast<int64_t>(poste->PointBlackList)});
      }
      break;
  }
  return cellule;
}

void TFrameCP_PanneauControleSecuriteClientServeur::DessinerCellule(TypeColListIPPosteConnecte AColonne, int32_t ARow,
                                                                    const TRect& ARect, TListZiZDrawState AEtat) {
  TKerbelListe& liste = ZiZSortedStringListIPPosteConnecte->Liste();
  // Takes the title line off: with one fixed row, grid row 1 is rank 1.
  const int32_t rang = ARow - liste.FixedRows() + 1;
  if (!PosteAuRang(rang)) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  const TypeCellulePosteConnecte cellule = Cellule(AColonne, rang);
  TCanvas& canvas = liste.GetCanvasDessin();
  // The brush is solid for the background, then clear, so that TextOut does not paint its own box
  // over it. AEtat plays no part here: it is used only for rows without a record.
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(cellule.Fond);
  canvas.FillRect(ARect);
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetStyle(cellule.Style);
  canvas.Font().SetColor(cellule.Couleur);
  canvas.TextOut(ARect.Left + 2, ARect.Top + 2, cellule.Texte);
  // The canvas belongs to the list and serves its other cells too, so the font and the brush
  // colour go back to plain black on white.
  canvas.Font().SetColor(clBlack);
  canvas.Font().SetStyle({});
  canvas.Brush().SetColor(clWhite);
}

void TFrameCP_PanneauControleSecuriteClientServeur::DessinerCelluleTitre(TypeColListIPPosteConnecte AColonne,
                                                                         const TRect& ARect) {
  TKerbelListe& liste = ZiZSortedStringListIPPosteConnecte->Liste();
  liste.DrawFixedCell(ARect, LoadResString(kColonnesPostes[AColonne].Titre), TListZiZDrawState{gdFixed}, taLeftJustify,
                      TFontStyles{fsBold}, liste.GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
}

void TFrameCP_PanneauControleSecuriteClientServeur::ZiZSpeedButtonRafraichirClick() {
  // The list is hidden while the owner's callback reloads it, which keeps the intermediate states
  // of the rebuild off the screen.
  ZiZSortedStringListIPPosteConnecte->SetVisible(false);
  if (SurRafraichir) SurRafraichir(*this);
  ZiZSortedStringListIPPosteConnecte->SetVisible(true);
}

void TFrameCP_PanneauControleSecuriteClientServeur::KBbsSkinButtonViderListeIPSuspendues1Click() {
  if (SurDebloquer) SurDebloquer(*this);
  // Goes through the refresh button's path, so that the rows show the state after the clearing and
  // not the one the click was made on.
  ZiZSpeedButtonRafraichirClick();
}

}  // namespace orv
