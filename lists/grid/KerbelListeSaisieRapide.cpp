// The type-ahead search: characters typed in a row over the grid are looked
// for in the column the list is sorted on (or given to the owner's parser),
// and the best matching row becomes the selection. What was typed is kept
// until a pause that grows with its length.
#include <algorithm>
#include <vector>

#include "foundation/properties/OptionsLibrairies.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Unicode.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

constexpr char16_t kRetourChariot = u'\r';
constexpr char16_t kRetourArriere = 0x08;
constexpr char16_t kEchappement = 0x1B;
constexpr char16_t kTraitUnionConditionnel = 0x00AD;

bool CaractereRecherche(char16_t AC) {
  return EstLettre(AC) || EstChiffreDecimal(AC) || EstPonctuation(AC) || AC == kTraitUnionConditionnel ||
         EstSymbole(AC) || AC == kRetourArriere || AC == kEchappement || AC == u' ';
}

// The cell kinds whose text says nothing a user would type.
bool GenreSansRecherche(TypeDrawCell AGenre) {
  return AGenre == dwDefault || AGenre == dwImage || AGenre == dwPiktFont || AGenre == dwCoche;
}

// The grid row showing AArticle; -1 when none does.
int32_t LigneArticle(TKerbelListe& AListe, uint32_t AArticle) {
  for (int32_t ligne = AListe.FixedRows(); ligne < AListe.RowCount(); ++ligne) {
    uint32_t a = 0;
    if (AListe.ArticleDeLigne(ligne, a) && a == AArticle) return ligne;
  }
  return -1;
}

}  // namespace

bool TKerbelListe::ChercherColonneTriee(int32_t ADebut, bool ADebutSelection, TMatchParse& AResultat) {
  AResultat = TMatchParse{};
  TAbstractInfoColonne* colonne = ColonneTriee();
  const int32_t col = colonne ? RangAffichageColonne(colonne->Numero) - 1 : -1;
  if (col < 0) return false;

  // A grouped list: the rows around the start row, at its level.
  int32_t ligneDebut = ADebut;
  if (!ADebutSelection) {
    TListCoord c{FCurrent.X, FFixedRows};
    ligneDebut = LigneSuivante(c) ? c.Y : -1;
  }
  uint32_t article = 0;
  bool groupe = false;
  int32_t niveau = 0;
  if (ligneDebut >= 0 && FInterfaceurListe && FInterfaceurListe->AvecRegroupement() &&
      ArticleDeLigne(ligneDebut, article, true)) {
    groupe = true;
    TypeInfoCumul cumul;
    TypeInfosCell infos;
    const bool estCumul = InfosCumulLigne(ligneDebut, cumul, infos);
    niveau = cumul.FLevel;
    // A plain row, a row of the deepest level or a selectable grouped row is
    // searched among its siblings; any other grouped row among its children.
    const bool freres = !estCumul || cumul.FLevel >= cumul.FLevelMax || cumul.OptionsCumul.Contient(ocSelectionnable);
    const uint32_t pere = freres ? FInterfaceurListe->GetParent(article) : article;
    std::vector<uint32_t> enfants;
    FInterfaceurListe->GetEnfants(enfants, pere, false, true);
    const int32_t lignePere = pere == 0 ? FFixedRows - 1 : LigneArticle(*this, pere);
    const int32_t derniere = enfants.empty() ? -1 : LigneArticle(*this, enfants.back());
    if (derniere >= 0 && lignePere + 1 <= derniere) {
      FPremiereLigneRecherche = lignePere + 1;
      FDerniereLigneRecherche = derniere;
    } else {
      FPremiereLigneRecherche = FDerniereLigneRecherche = ligneDebut;
    }
    if (!freres) niveau = cumul.FLevel + 1;
  }

  // The records of the sorted column, kept until the data changes; those of
  // another column (the statistics keep theirs there too) are made again.
  const size_t fixes = static_cast<size_t>(std::max(0, FFixedRows));
  if (FInfosCellsMemorisees.empty() ||
      (FInfosCellsMemorisees.size() > fixes && FInfosCellsMemorisees[fixes].FCellPos.X != col))
    CollecterInfosColonne(col, false, iceParseur);
  if (static_cast<int32_t>(FInfosCellsMemorisees.size()) < FPremiereLigneRecherche) return false;
  FDerniereLigneRecherche = std::min(FDerniereLigneRecherche, static_cast<int32_t>(FInfosCellsMemorisees.size()) - 1);

  std::vector<TypeInfosCell> candidats;
  for (int32_t ligne = FPremiereLigneRecherche; ligne <= FDerniereLigneRecherche; ++ligne) {
    const TypeInfosCell& infos = FInfosCellsMemorisees[static_cast<size_t>(ligne)];
    bool retenue = infos.Level == niveau;
    if (!groupe && !retenue) {
      // Outside a grouping: grouped rows count at their deepest level only.
      TypeInfoCumul cumul;
      TypeInfosCell rien;
      retenue = InfosCumulLigne(ligne, cumul, rien) && cumul.FLevel >= cumul.FLevelMax;
    }
    if (retenue) candidats.push_back(infos);
  }
  const TypeDrawCell genre = TypeCelluleMajoritaire(candidats);
  if (GenreSansRecherche(genre)) return false;
  if (FInterfaceurListe && (FInterfaceurListe->GetEtatTri() & 0xFF) == 0xFF)
    std::reverse(candidats.begin(), candidats.end());
  if (candidats.empty()) return false;
  FEtatSaisieRapide = 1;
  AResultat = ParserListe(FTexteRechercheClavier, candidats, genre);
  return true;
}

void TKerbelListe::KeyPress(char16_t& AKey) {
  TCustomControl::KeyPress(AKey);
  if (AKey == 0 || FShiftClavier.Contient(ssCtrl) || FShiftClavier.Contient(ssAlt)) return;
  if (AKey == kRetourChariot) {
    if (FZiZOptions.Contient(AvecCreation) || FZiZOptions.Contient(AvecModification)) AKey = 0;
    ReinitialiserSaisieRapide();
    return;
  }
  if (!CaractereRecherche(AKey) || FRowCount <= FFixedRows) return;
  if (AKey == kRetourArriere) {
    if (!FTexteRechercheClavier.empty()) FTexteRechercheClavier.pop_back();
  } else if (AKey == kEchappement) {
    if (!FRectsSurbrillance.empty()) SetRectsSurbrillance({});
    if (!FTexteRechercheClavier.empty()) ReinitialiserSaisieRapide();
    AKey = 0;
    return;
  } else {
    FTexteRechercheClavier.push_back(AKey);
  }

  ArreterMinuterie(kMinuterieRecherche);
  FPremiereLigneRecherche = FFixedRows;
  FDerniereLigneRecherche = FRowCount - 1;
  const bool modeCellule = FOptions.Contient(goCellSelect);
  TListCoord debut = FCurrent;
  bool debutSelection = false;
  if (!modeCellule && FSelection.Count() != 0) {
    debut.Y = static_cast<int32_t>(FSelection.Elements()[0]) + FFixedRows - 1;
    debutSelection = true;
  } else if (modeCellule && !FSelectionCellules.EstVide()) {
    debut.Y = FSelectionCellules[0].Y;
    debutSelection = true;
  }
  FResultatSaisieRapide = TMatchParse{};

  TMatchParse resultat;
  const TypeOptionsLibrairies& options = OptionsLibrairies();
  int32_t ligne = -1;
  if (!options.ForcerParseurListeAutomatique && FListePanneau &&
      FListePanneau->SurParseur(FTexteRechercheClavier, ligne)) {
    FEtatSaisieRapide = 2;
    if (ligne >= 0) {
      resultat.Index = ligne + FFixedRows - 1;
      resultat.Methode = apValeur;
      resultat.Ponderation = 4;
      resultat.Avant = false;
    }
  }
  if (options.AutoriserParseurListeAutomatique && resultat.Index < 0) {
    // Nothing to search: what was typed stays, without a pause to end it.
    if (!ChercherColonneTriee(debut.Y, debutSelection, resultat)) return;
  }

  if (resultat.Index >= 0) {
    resultat.Index = std::clamp(resultat.Index, FFixedRows, FRowCount - 1);
    FResultatSaisieRapide = resultat;
    const bool rienSelectionne = modeCellule ? FSelectionCellules.EstVide() : FSelection.Count() == 0;
    if (resultat.Index != debut.Y || rienSelectionne) {
      const TListCoord cible{debut.X, resultat.Index};
      if (modeCellule) {
        FSelectionCellules.Vider();
        FSelectionCellules.Ajouter(cible);
      } else {
        DeselectionnerTout();
        SelectionnerLigne(static_cast<uint32_t>(cible.Y - FFixedRows + 1));
      }
      if (FListePanneau) FListePanneau->ActualiserAffichageSelection();
      ClampInView(cible);
      AllerCellule(cible.X, cible.Y);
      if (CanFocus() && !Focused()) DonnerFocus(this);
    }
  }
  DemarrerMinuterie(kMinuterieRecherche, IntervalleFinRecherche(static_cast<int32_t>(FTexteRechercheClavier.size())));
  Invalidate();
}

}  // namespace orv
