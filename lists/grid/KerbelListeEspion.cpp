// The developer's paint spy of the grids: while it is on, each cell of a
// paint shows how many renderers drew it, green for one, orange for two or
// three, red above, and the cell drawn by the most is kept to be shown; the
// grid's commands of the debugging tools switch it and show that cell, and
// open the sources of its columns and data interface.
#include <memory>
#include <set>

#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Format.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

void TKerbelListe::DessinerBadgeEspion(const TMetaInfosCell& ACellule) {
  const auto n = static_cast<int32_t>(FProcsPeinture.size());
  TCanvas& canvas = GetCanvasDessin();
  if (!canvas.HandleAllocated()) return;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(n <= 1 ? GetCouleurVerte() : n <= 3 ? GetCouleurOrange() : GetCouleurRouge());
  canvas.Font().SetColor(static_cast<TColor>(0xFFFFFF));
  DessinerTexteCentreDansRect(canvas, ACellule.FCellRect, Format(u" %d ", {n}), atDroite, TypeOptionsTexte{}, clNone);
  if (n > FMaxProcsPeinture) {
    FMaxProcsPeinture = n;
    FPireCellule = TPoint{ACellule.FPositionCell.X, ACellule.FPositionCell.Y};
  }
}

void TKerbelListe::BasculerEspion(int32_t ATag) {
  SetEspionPeinture(ATag > 0);
  Invalidate();
}

void TKerbelListe::MontrerPireCellule() {
  SetEspionPeinture(true);
  FMaxProcsPeinture = 0;
  if (FListePanneau) {
    // The export menu runs its own loop: the grid may be gone after it.
    const std::weak_ptr<const bool> vivant = JetonVie();
    FListePanneau->CliquerBoutonExport();
    if (vivant.expired()) return;
  }
  const TListCoord cellule{FPireCellule.X, FPireCellule.Y};
  ClampInView(cellule);
  if (cellule.Y >= FFixedRows)
    DefinirSelection(TypeEnsemble<uint32_t>{static_cast<uint32_t>(cellule.Y - FFixedRows + 1)});
  Invalidate();
}

std::unique_ptr<TDbgCommandList> TKerbelListe::CommandesDebug() {
  auto commandes = std::make_unique<TDbgCommandList>();
  const auto basculer = [this](const TDbgCommand& ACommande) { BasculerEspion(ACommande.Tag); };
  commandes->AjouterCommande(u"Activer espion structure peintures", basculer, 1);
  commandes->AjouterCommande(u"Désactiver espion structure peintures", basculer, 0);
  commandes->AjouterCommande(
      u"ClampInView pire cellule", [this](const TDbgCommand&) { MontrerPireCellule(); }, 0);
  std::set<String> classes;
  for (const TAbstractInfoColonne* c : FColonnesOrdreCreation) classes.insert(c->NomClasse());
  for (const String& classe : classes) commandes->AjouterCommandeClasse(u"Ouvrir unité infocolonne " + classe, classe);
  if (FInterfaceurListe) {
    const String unite = FInterfaceurListe->GetNomUnite();
    commandes->AjouterCommandeClasse(u"Ouvrir unité table affichage " + unite, unite);
  }
  if (FListePanneau && FListePanneau->AvecSurAccederHint())
    commandes->AjouterCommande(
        u"Exporter le rapport éradication SurAccederHint",
        [this](const TDbgCommand&) { ExporterRapportSurAccederHint(); }, 0);
  return commandes;
}

}  // namespace orv
