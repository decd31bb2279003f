// A click on a column title and what it does to the panel's sort cursors;
// the edition of a cell, part by part for a split cell; the sort arrows of
// the titles, the rectangle of a line of text, the displayed column names and
// the panel's layout after a change of the counts.
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// The parts of a split cell in order: a part split again gives its own
// parts first, then itself.
void CollecterParties(std::vector<TypeInfosCell>& AInfos, std::vector<const TypeInfosCell*>& AParties) {
  for (const TypeInfosCell& partie : AInfos) {
    if (partie.FDrawCell == dwSplittedCell) {
      std::vector<const TypeInfosCell*> sous;
      CollecterParties(const_cast<std::vector<TypeInfosCell>&>(partie.FSplittedCells), sous);
      AParties.insert(AParties.end(), sous.begin(), sous.end());
    }
    AParties.push_back(&partie);
  }
}

bool Intersectent(const TRect& AA, const TRect& AB) {
  return AA.Left < AB.Right && AB.Left < AA.Right && AA.Top < AB.Bottom && AB.Top < AA.Bottom;
}

}  // namespace

void TKerbelListe::ClicTitreTri(StringView ANomColonne, int32_t AX, int32_t AY) {
  if (!FListePanneau || !FListePanneau->SurAutoriserTri(AX, AY, ANomColonne)) return;
  const int32_t numero = NumeroColonne(ANomColonne);
  FListePanneau->SetColonneTriCourante(numero);
  const int32_t curseurs = FListePanneau->NombreTris();
  if (curseurs == 1) {
    const int32_t courante = FListePanneau->NumeroColonneTri(1);
    if (numero == courante) {
      // Only a list that sorts through its data turns round.
      if (FInterfaceurListe) FListePanneau->PlacerCurseurTri(1, numero, FListePanneau->SensTri(1) == 1 ? -1 : 1);
    } else {
      FListePanneau->PlacerCurseurTri(1, numero, 1);
    }
  } else if (curseurs == 2) {
    FListePanneau->OuvrirMenuTri(ClientToScreen(TPoint{AX, AY}));
  }
}

void TKerbelListe::AppliquerEditionCellule(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t ARow,
                                           TypeToucheDeValidation& AResultat, bool& AContinuer, int32_t AMode,
                                           const TRect& ARect, std::vector<int32_t>& AIds) {
  // The panel's pop-up menu stays away from the editor, and comes back in every case.
  if (FListePanneau) FListePanneau->SuspendreMenuContextuel();
  try {
    bool appliquee = false;
    uint32_t article = 0;
    if (ArticleDeLigne(ARow, article)) {
      const TRect rect = FRectsEdition.empty() ? CellRectInfo(ACol, ARow, FDrawInfo, false) : FRectsEdition.front();
      TypeInfosCell infos;
      TListZiZDrawState etat;
      infos.FCellRect = rect;
      if (AColonne.GetInfosCell(article, etat, infos)) {
        if (infos.FDrawCell == dwSplittedCell) {
          DecoupageCellule(rect, infos);
          std::vector<const TypeInfosCell*> parties;
          CollecterParties(infos.FSplittedCells, parties);
          for (const TypeInfosCell* partie : parties) {
            const int32_t id = partie->CustomIdEditionSplitted;
            bool choisie = AMode == 0;
            if (AMode == 1 && Intersectent(partie->FCellRect, ARect)) {
              choisie = true;
              AIds.push_back(id);
            } else if (AMode == 2) {
              choisie = std::find(AIds.begin(), AIds.end(), id) != AIds.end();
            }
            if (!choisie) continue;
            FRectsEdition.assign(1, partie->FCellRect);
            Invalidate();
            if (id >= 0 && AColonne.AppliquerProcedureEditionInfosCell(article, *partie, AResultat, AContinuer))
              appliquee = true;
          }
        } else {
          appliquee = AColonne.AppliquerProcedureEditionInfosCell(article, infos, AResultat, AContinuer);
        }
      }
    }
    if (!appliquee) AColonne.AppliquerProcedureEdition(ACol, ARow, AResultat, AContinuer);
    Invalidate();
  } catch (...) {
    if (FListePanneau) FListePanneau->RetablirMenuContextuel();
    throw;
  }
  if (FListePanneau) FListePanneau->RetablirMenuContextuel();
}

int32_t TKerbelListe::TailleFlecheTri(const TRect& ARect, int32_t& AY) {
  const int32_t h = GetCanvasDessin().TextHeight(u"0");
  const int32_t taille = std::max(1, AuDpi(static_cast<int32_t>(std::lround(h * 3.0 / 4.0))));
  AY = ARect.Bottom - taille * 3 / 4 + 1;
  return taille;
}

void TKerbelListe::DessinerFlecheTri(const TRect& ARect, int32_t ANiveau) {
  int32_t y = 0;
  const int32_t taille = TailleFlecheTri(ARect, y);
  // The directions come from the data; a list without data shows them up.
  uint8_t sens = 1;
  if (FInterfaceurListe) {
    const uint16_t etat = FInterfaceurListe->GetEtatTri();
    sens = static_cast<uint8_t>(ANiveau == 1 ? etat & 0xFF : etat >> 8);
  }
  const uint8_t orientation = sens == 1 ? otrHaut : otrBas;
  TCanvas& canvas = GetCanvasDessin();
  const TColor cadre = GetCouleurSurbrillance();
  if (ANiveau == 1) {
    DessinerTriangle(canvas, ARect.Left + (ARect.Width() - taille) / 2, y, taille, orientation, clWhite, cadre);
  } else {
    // Hollow (white) where white shows on the title's ground, else filled.
    const int32_t petite = std::max(1, taille - 2);
    DessinerTriangle(canvas, ARect.Left + (ARect.Width() - petite) / 2, y, petite, orientation, cadre,
                     ChoisirCouleurTexteLisible(FCouleurFondTitre, clWhite, cadre));
  }
}

TRect TKerbelListe::RectLigneTexte(const TRect& ARect, int32_t AMarge) {
  if (AMarge <= 0) return ARect;
  MesurerZero();
  const int32_t hauteur = FTailleZero.cy;
  TRect r = ARect;
  if (ARect.Height() >= hauteur + 2 * AMarge)
    r.Top += AMarge;
  else
    r.Top = ARect.Top + (ARect.Height() - hauteur) / 2;
  r.Left += AMarge;
  r.Right -= AMarge;
  r.Bottom = r.Top + hauteur;
  return r;
}

std::vector<String> TKerbelListe::NomsColonnesAffichees() const {
  std::vector<String> noms;
  noms.reserve(FColonnesAffichees.size());
  for (TAbstractInfoColonne* colonne : FColonnesAffichees) noms.push_back(colonne ? colonne->Nom : String());
  return noms;
}

void TKerbelListe::DimensionsChangees(int32_t /*AAncienColCount*/, int32_t /*AAncienRowCount*/) {
  if (FListePanneau) FListePanneau->Redisposer();
}

void TKerbelListe::LargeurCellulesBas(const TListZiZDrawInfo& /*ADrawInfo*/, TAbstractInfoColonne* AColonne,
                                      int32_t ACol, int32_t& ALargeur, int32_t& ADisponible) {
  ADisponible = FListePanneau ? FListePanneau->LargeurDisponibleCellules() : -1;
  if (ADisponible < 0) ADisponible = ClientWidth();
  const int32_t nombre = FListePanneau ? FListePanneau->NombreLignesFixesBas() : 0;
  if (!AColonne || nombre <= 0) return;
  // The bottom band's caption spans the leading columns it leaves out: their
  // own bottom cells are not shown.
  const int32_t decalage = std::max(0, FListePanneau->DecalageColonnes());
  if (decalage > 0 && ACol > 0 && ACol < decalage) return;
  // Within a measuring pass its recording canvas is used, else one of its own.
  const bool avecCanvas = FCanvasExportCSV == nullptr;
  TCanvasExportCSV& canvas = avecCanvas ? CreerCanvasExport(meCalcSize) : *FCanvasExportCSV;
  struct Fin {
    TKerbelListe& Liste;
    bool Liberer;
    ~Fin() {
      if (Liberer) Liste.LibererCanvasExport();
    }
  } fin{*this, avecCanvas};
  for (int32_t bas = 0; bas < nombre; ++bas) {
    const TRect r = Rect(0, 0, GetLargeurColonneAffichee(ACol), FListePanneau->HauteurLigneFixeBas(bas));
    TMetaInfosCell meta;
    meta.AssignPosCellRect(ACol, FRowCount + bas, r);
    meta.FInfoCol = AColonne;
    meta.FCadran = cBottom;
    meta.FInitialized = true;
    canvas.PrepareNextCellExportCSV(r);
    // A failing filler or renderer gives its cell no width; the others count.
    try {
      meta.FResultatGetInfosCell = AColonne->GetFixedInfosCell(0, fckFixedBottomRow, bas, meta.FState, meta.Infos());
      if (meta.FResultatGetInfosCell) meta.FState = meta.FState + EtatDessinInfos(meta.Infos(), 1);
      DessinerMetaCellule(meta);
    } catch (const std::exception&) {
      continue;
    }
    ALargeur = std::max(ALargeur, canvas.GetWidth());
  }
}

}  // namespace orv
