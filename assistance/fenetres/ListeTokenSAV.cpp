#include "assistance/fenetres/ListeTokenSAV.h"

#include <algorithm>

#include "foundation/text/TypesUtiles.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr StringView kTitres[] = {RS_LTS_Genre, RS_LTS_Nom, RS_LTS_Prenom, RS_LTS_Validite};

int32_t Comparer(const TypeTokenSAV& AA, const TypeTokenSAV& AB, TypeColonneListe AColonne) {
  int32_t r = 0;
  switch (AColonne) {
    case colGenre: ComparerTextesSansCasse(AA.GenreRessource, AB.GenreRessource, r); break;
    case colNom: ComparerTextesSansCasse(AA.Nom, AB.Nom, r); break;
    case colPrenom: ComparerTextesSansCasse(AA.Prenom, AB.Prenom, r); break;
    case colValidite: r = AA.DateFinValidite < AB.DateFinValidite ? -1 : AA.DateFinValidite > AB.DateFinValidite; break;
  }
  return r;
}

}  // namespace

// --- The table ---

void TTableAffTokenSAV::Ajouter(const TypeTokenSAV& AToken) {
  FTokens.push_back(AToken);
  Trier();
}

void TTableAffTokenSAV::SetColonneTri(TypeColonneListe AColonne, int32_t ASens) {
  FColonneTri = AColonne;
  FSens = ASens < 0 ? -1 : 1;
  Trier();
}

void TTableAffTokenSAV::Trier() {
  FAffichage.clear();
  for (size_t i = 0; i < FTokens.size(); ++i)
    if (FTokens[i].Visible) FAffichage.push_back(i);
  // Equal accesses keep their order: names differing only by case stay as they came.
  std::stable_sort(FAffichage.begin(), FAffichage.end(), [this](size_t AA, size_t AB) {
    return Comparer(FTokens[AA], FTokens[AB], FColonneTri) * FSens < 0;
  });
}

void TTableAffTokenSAV::Retirer(const std::vector<uint32_t>& ALignes) {
  std::vector<size_t> indices;
  for (uint32_t ligne : ALignes)
    if (ligne >= 1 && ligne <= FAffichage.size()) indices.push_back(FAffichage[ligne - 1]);
  for (size_t i : indices) {
    FTokens[i].Statut = TypeTokenSAV::supprime;
    FTokens[i].Visible = false;
    ++NbSupprimes;
  }
  Trier();
}

// --- The window ---

TInfoColonneToken::TInfoColonneToken(TFicheListeTokenSAV& AFiche, TypeColonneListe AType)
    : TInfoColonne(LoadResString(kTitres[AType]), 125), FFiche(AFiche), FType(AType) {}

void TInfoColonneToken::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  FFiche.DessinerCellule(FType, ARow, ARect, AEtat);
}

void TInfoColonneToken::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  FFiche.DessinerTitre(FType, ARect);
}

TFicheListeTokenSAV::TFicheListeTokenSAV(TComponent* AOwner)
    : TKBSkinForm(AOwner, 1), FModele(Creer<TInterfaceurListeLignes>(true)) {
  SetCaption(LoadResString(RS_LTS_Titre));
  SetBorderWidth(1);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poOwnerFormCenter);
  SetKeyPreview(true);
  TKBSkinPanel& bas = CreerPanneauDialogue(*this, *this, alBottom, 26);
  const TRect marges{0, 2, 6, 2};
  BtnAnnuler = &CreerBoutonDialogue(*this, bas, LoadResString(RS_LTS_Annuler), mrCancel, alRight, marges);
  BtnAnnuler->SetWidth(69);
  BtnValider = &CreerBoutonDialogue(*this, bas, LoadResString(RS_LTS_Valider), mrOk, alRight, marges);
  BtnValider->SetWidth(69);
  ListeTokenSAV = CreerSkinListe<TKBSkinListe>(this);
  ListeTokenSAV->SetAlign(alClient);
  ListeTokenSAV->SetParent(this);
  TKerbelListe& liste = ListeTokenSAV->Liste();
  liste.SetFixedCols(0);
  liste.ViderColonnes();
  for (TypeColonneListe colonne : {colGenre, colNom, colPrenom, colValidite})
    liste.AjouterColonne(CreerColonne<TInfoColonneToken>(*this, colonne));
  liste.SetDimensions(4, 1, false);
  liste.SetFixedRows(1);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  ListeTokenSAV->SurSuppressionEvt = [this](TComponent&) { SupprimerSelection(); };
  // One sort level, on the validity first; the title clicks move it.
  ListeTokenSAV->SetNombreTris(1);
  ListeTokenSAV->SetColonneTri(1, LoadResString(RS_LTS_Validite));
  ListeTokenSAV->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    const String nom = ListeTokenSAV->GetColonneTri(1);
    for (TypeColonneListe colonne : {colGenre, colNom, colPrenom, colValidite})
      if (nom == LoadResString(kTitres[colonne])) {
        FTable.SetColonneTri(colonne, ListeTokenSAV->SensTri(1));
        break;
      }
    Actualiser();
  };
  ListeTokenSAV->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  OnShow = [this](TComponent&) { FormShow(); };
  DefinirTailleClient(*this, 530, 417);
}

TFicheListeTokenSAV::~TFicheListeTokenSAV() {
  if (ListeTokenSAV) ListeTokenSAV->Liste().Terminer();
}

void TFicheListeTokenSAV::FormShow() {
  if (FGestionnaire) FGestionnaire->RemplirTable(FTable);
  FTable.NbModifies = 0;
  FTable.NbSupprimes = 0;
  Actualiser();
}

bool TFicheListeTokenSAV::AppliquerModifications() {
  return FGestionnaire && FGestionnaire->AppliquerModifications(FTable);
}

void TFicheListeTokenSAV::SupprimerSelection() {
  TKerbelListe& liste = ListeTokenSAV->Liste();
  std::vector<uint32_t> lignes;
  for (int32_t i = 1; i <= liste.NombreLignesSelectionnees(); ++i) lignes.push_back(liste.LigneSelectionnee(i));
  FTable.Retirer(lignes);
  liste.AnnulerSelection();
  Actualiser();
}

void TFicheListeTokenSAV::Actualiser() {
  FTable.Trier();
  TKerbelListe& liste = ListeTokenSAV->Liste();
  const int32_t nombre = static_cast<int32_t>(FTable.Affichage().size());
  FModele->DefinirNombre(nombre);
  liste.SetRowCount(nombre + liste.FixedRows());
  Resize();
  liste.Invalidate();
  BtnAnnuler->SetEnabled(FTable.NbModifies + FTable.NbSupprimes > 0);
}

void TFicheListeTokenSAV::Resize() {
  TKBSkinForm::Resize();
  if (!ListeTokenSAV) return;
  TKerbelListe& liste = ListeTokenSAV->Liste();
  if (liste.ColCount() < 4) return;
  const int32_t largeur = std::max(4 * 5, liste.ClientWidth() - 1);
  for (int32_t c = 0; c < 4; ++c) liste.SetLargeurColonneAffichee(c, largeur / 4);
}

void TFicheListeTokenSAV::DessinerTitre(TypeColonneListe AColonne, const TRect& ARect) {
  TKerbelListe& liste = ListeTokenSAV->Liste();
  liste.DrawFixedCell(ARect, LoadResString(kTitres[AColonne]), TListZiZDrawState{gdFixed}, taLeftJustify,
                      TFontStyles{fsBold}, liste.GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
}

void TFicheListeTokenSAV::DessinerCellule(TypeColonneListe AColonne, int32_t ARow, const TRect& ARect,
                                          TListZiZDrawState AEtat) {
  TKerbelListe& liste = ListeTokenSAV->Liste();
  const int32_t rang = ARow - liste.FixedRows();
  if (rang < 0 || static_cast<size_t>(rang) >= FTable.Affichage().size()) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  const TypeTokenSAV& t = FTable.Tokens()[FTable.Affichage()[static_cast<size_t>(rang)]];
  AEtat.Inclure(rang % 2 == 0 ? gdAlternate1 : gdAlternate2);
  const String texte = AColonne == colGenre    ? t.GenreRessource
                       : AColonne == colNom    ? t.Nom
                       : AColonne == colPrenom ? t.Prenom
                                               : FormatDateTime(u"dd/mm/yyyy", t.DateFinValidite);
  liste.DrawStdCell(ARect, texte, AEtat, taLeftJustify, TFontStyles{}, liste.CouleurTexteCellule(AEtat, clNone),
                    bsSolid, taVerticalCenter);
}

}  // namespace orv
