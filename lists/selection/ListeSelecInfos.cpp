// The selection list's labels under its grid (the counts of the extraction and of the checked
// rows, a free zone) and its context menu, filled by the screen when it opens.
#include "foundation/time/GroupementMilliers.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/InfosLibelle.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/panel/ZoneLibre.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

namespace {

// The selection label of a check list without any checked row.
constexpr TColor kCouleurLibelleSansCoche = static_cast<TColor>(0x808080);

bool EtatCoche(TypeEtatCoche AEtat) { return AEtat != cEtatDecoche; }

}  // namespace

String TListeSelec::GetLibelleSelectionAvecCheck() {
  if (FContenu == nullptr) return IntToStr(FChangements.Selectionnees().Count());
  // The rows the content checks, then the difference the user's changes make, which follows each
  // change while the content's states keep their stamp.
  int32_t nombre = FContenu->GetNombreLignesCocheesContenu(*this);
  if (nombre < 0) {
    nombre = 0;
    for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne)
      if (EtatCoche(FContenu->GetEtatCoche(*this, ligne))) ++nombre;
  }
  nombre += FChangements.Ecart(FContenu->GetVersionEtatsCoches(*this), FNombreLignes);
  return IntToStr(nombre);
}

void TListeSelec::ListeChoixSurAfficherInfos() {
  TInfosLibelle& extraction = FListeChoix->LibelleExtraction();
  TInfosLibelle& selection = FListeChoix->LibelleSelection();
  if (extraction.Visible() && extraction.Automatique() && FContenu != nullptr) {
    FLibelleExtractionListe = FContenu->FLibelleExtraction;
    if (FLibelleExtractionListe) extraction.SetAutomatique(false);
  }
  if (selection.Visible() && selection.Automatique() && FContenu != nullptr) {
    FLibelleSelectionListe = FContenu->FLibelleSelection;
    if (!FLibelleSelectionListe && AvecOption(cSelecAvecCheck))
      FLibelleSelectionListe = [this] { return GetLibelleSelectionAvecCheck(); };
    if (FLibelleSelectionListe) selection.SetAutomatique(false);
  }
  if (FLibelleExtractionListe) {
    extraction.SetCaption(FLibelleExtractionListe());
    if (FHintExtractionListe) extraction.SetHint(FHintExtractionListe());
  }
  if (FLibelleZoneLibreListe) FListeChoix->GetZoneLibre().SetCaption(FLibelleZoneLibreListe());
  if (FLibelleSelectionListe) selection.SetCaption(FLibelleSelectionListe());
  if (AvecOption(cSelecAvecCheck)) {
    const TypeEtatsCoche coches{cEtatCoche, cEtatMixte, cEtatPseudoCoche, cEtatPseudoMixte};
    // Grey while nothing is checked; the skin's colour otherwise.
    selection.SetFontColor(AucuneLigneDEtatsCoches(coches) ? kCouleurLibelleSansCoche : clNone);
  }
}

void TListeSelec::AfficherNombreSelectionnees() {
  TInfosLibelle& selection = FListeChoix->LibelleSelection();
  if (AvecOption(cSelecAvecCheck) && selection.Visible() && !selection.Automatique())
    selection.SetCaption(FormaterEntierAvecSeparateurMilliers(FChangements.Selectionnees().Count()));
}

void TListeSelec::SetFournisseurMenuContextuel(TypeFournisseurMenuContextuel AFournisseur) {
  FFournisseurMenuContextuel = std::move(AFournisseur);
  FListeChoix->GetPopupMenu().OnPopup = [this](TComponent&) { RemplirMenuContextuel(); };
}

void TListeSelec::RemplirMenuContextuel() {
  if (FFournisseurMenuContextuel) FFournisseurMenuContextuel(FListeChoix->GetPopupMenu(), *this, GetLignesATraiter());
}

}  // namespace orv
