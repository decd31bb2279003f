// The grid's column layout between sessions and the user's column choice:
// what is written to the column store and in which order, how a saved
// order is merged with the columns there are now, and how a choice of
// names (shown or not, in the chosen order) is applied. The store decides
// the keys; the grid decides the content.
#include <algorithm>
#include <cstdint>

#include "lists/grid/KerbelListe.h"
#include "ui/drawing/Dpi.h"

namespace orv {

namespace {

// Everything but the availability and the editability, which belong to the
// list's own settings.
constexpr uint32_t kSauverOrdre = 231;

}  // namespace

std::vector<String> TKerbelListe::FusionnerOrdreColonnes(std::vector<String> ANoms,
                                                         const std::vector<String>& ASauves) {
  ptrdiff_t position = -1;
  for (const String& nom : ASauves) {
    const auto trouve = std::find(ANoms.begin(), ANoms.end(), nom);
    if (trouve != ANoms.end()) {
      position = std::max(position, trouve - ANoms.begin());
    } else {
      ++position;
      ANoms.insert(ANoms.begin() + position, nom);
    }
  }
  return ANoms;
}

void TKerbelListe::SauverOrdreColonnes() {
  if (!FPersistanceColonnes) return;
  IPersistanceColonnes* persistance = FPersistanceColonnes->GetPersistance();
  if (!persistance) return;
  std::vector<String> noms;
  noms.reserve(FColonnesOrdonnees.size());
  for (const TAbstractInfoColonne* colonne : FColonnesOrdonnees) noms.push_back(colonne->Nom);
  const std::vector<String> fusion = FusionnerOrdreColonnes(std::move(noms), FPersistanceColonnes->GetOrdreColonnes());
  for (size_t i = 0; i < fusion.size(); ++i) persistance->SetRang(fusion[i], static_cast<int32_t>(i + 1));
  SauverColonnes(*persistance, kSauverOrdre);
}

void TKerbelListe::SauverColonnes(IPersistanceColonnes& APersistance, uint32_t AFlags) {
  APersistance.SetDPIMemorise(DPICourant());
  const uint16_t etatTri = FInterfaceurListe ? FInterfaceurListe->GetEtatTri() : 0;
  const int32_t nombreTris = FListePanneau ? FListePanneau->NombreTris() : 0;
  for (int32_t i = 0; i < FColonnesOrdonnees.Count(); ++i) {
    const TAbstractInfoColonne* colonne = FColonnesOrdonnees[static_cast<size_t>(i)];
    if (!colonne) break;
    const String& nom = colonne->Nom;
    // With a provider the ranks are the merged order it was given.
    if ((AFlags & kSauverRang) && !FPersistanceColonnes) APersistance.SetRang(nom, i + 1);
    if ((AFlags & kSauverLargeur) && FOptions.Contient(goColSizing)) {
      APersistance.SetTailleEnPX(nom, colonne->Largeur);
      APersistance.SetTailleEnMM(nom, colonne->LargeurMM);
    }
    if (AFlags & kSauverVisible) APersistance.SetVisible(nom, FColonnesAffichees.IndexOf(colonne) >= 0);
    if (AFlags & kSauverDisponible) APersistance.SetDisponible(nom, colonne->Autorisee);
    if (AFlags & kSauverEditable) APersistance.SetEditable(nom, colonne->Editable());
    if (AFlags & kSauverTri) {
      int32_t niveau = -1;
      for (int32_t n = 1; n <= nombreTris && niveau < 0; ++n)
        if (FListePanneau->NumeroColonneTri(n) == colonne->Numero) niveau = n;
      // The data interface keeps one byte per level, level 1 the low byte.
      const int32_t sens = niveau >= 1 && niveau <= 2 ? (etatTri >> (8 * (niveau - 1))) & 0xFF : 0;
      APersistance.SetTri(nom, niveau > 0, niveau, FInterfaceurListe != nullptr,
                          static_cast<int8_t>(static_cast<uint8_t>(sens)));
    }
  }
  if (AFlags & kSauverCumul) APersistance.SetCumul(FListePanneau ? FListePanneau->ModeCumul() : 0);
  if (AFlags & kSauverNiveaux)
    APersistance.SetNiveaux(FNombreNiveaux, FListePanneau ? FListePanneau->NiveauCourant() : 0);
}

void TKerbelListe::AppliquerChoixColonnes(const std::vector<std::pair<String, bool>>& AChoix) {
  std::vector<std::pair<String, bool>> choix = AChoix;
  // The fixed columns are always shown: the first hidden choices make up
  // for the missing ones.
  if (FFixedCols > 0) {
    int32_t visibles = static_cast<int32_t>(
        std::count_if(choix.begin(), choix.end(), [](const std::pair<String, bool>& AC) { return AC.second; }));
    for (auto& [nom, visible] : choix) {
      if (visibles >= FFixedCols) break;
      if (!visible) {
        visible = true;
        ++visibles;
      }
    }
  }
  bool visibiliteChangee = false;
  {
    if (FListePanneau) FListePanneau->DebutMiseAJour();
    struct Fermeture {
      IPanneauListe* Panneau;
      ~Fermeture() {
        if (Panneau) Panneau->FinMiseAJour();
      }
    } fermeture{FListePanneau};
    for (size_t i = 0; i < choix.size(); ++i) {
      const auto& [nom, visible] = choix[i];
      const int32_t rang = static_cast<int32_t>(i) + 1;
      if (TAbstractInfoColonne* colonne = FColonnesOrdreCreation.ColonneParNom(nom)) {
        const bool affichee = FColonnesAffichees.IndexOf(colonne) >= 0;
        visibiliteChangee = visibiliteChangee || affichee != visible;
        SetColonneVisibleNumero(colonne->Numero, visible);
        const int32_t ancien = RangColonne(colonne->Numero);
        if (ancien > 0 && ancien != rang) {
          DeplacerColonneNumero(colonne->Numero, rang);
          if (FListePanneau) FListePanneau->GrilleColonneDeplacee(ancien - 1, static_cast<int32_t>(i));
        }
        continue;
      }
      // A column the list did not show yet: made by the list's factory,
      // with what the store knows of it.
      if (!FPersistanceColonnes) continue;
      std::unique_ptr<TAbstractInfoColonneBase> base = FPersistanceColonnes->CreerColonne(nom);
      if (!dynamic_cast<TAbstractInfoColonne*>(base.get())) continue;
      std::unique_ptr<TAbstractInfoColonne> nouvelle(static_cast<TAbstractInfoColonne*>(base.release()));
      bool editable = false;
      if (FPersistanceColonnes->EstColonneEditable(nom, editable)) nouvelle->FEditable = editable;
      int32_t largeurMM = 0;
      if (FPersistanceColonnes->GetLargeurMMColonne(nom, largeurMM)) nouvelle->LargeurMM = largeurMM;
      const int32_t numero = AjouterColonne(std::move(nouvelle));
      visibiliteChangee = visibiliteChangee || !visible;
      SetColonneVisibleNumero(numero, visible);
      DeplacerColonneNumero(numero, rang);
    }
  }
  if (!visibiliteChangee || !FInterfaceurListe) return;
  if (TSurOrdreColonnes surOrdre = FInterfaceurListe->GetSurOrdreColonnes()) {
    std::vector<String> noms;
    for (const TAbstractInfoColonne* colonne : FColonnesAffichees) noms.push_back(colonne->Nom);
    surOrdre(noms);
  }
}

}  // namespace orv
