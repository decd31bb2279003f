/*
 * Computes the check state of rights for a group of profiles edited together, and writes changes
 * back to each of them. A row of the section maps to positions in a profile's rights record, which
 * is read through FDroits on demand and not cached here. Etat merges the profiles' values,
 * Cliquabilite decides whether a row may be changed, and Appliquer runs ModifierDroit on each
 * existing profile, then saves its record. Because states are reread, they can shift while
 * Appliquer is still going through the profiles.
 */
#include "screens/utilisateurs/ModeleDroitsProfil.h"

#include <utility>

namespace orv {

namespace {

constexpr StringView kSectionAcces = u"TypeUA_GTr";
constexpr StringView kDroitMotsDePasse = u"TUAAAdm_Mdp";

// The row's positions take AValeur, with what checking or unchecking it also does.
void EcrirePositions(TypeAutorisationsFonctionnellesAdmin& ADroits, const TypeLigneDroitProfil& ALigne, bool AValeur) {
  // A negative PoseeAuCochage means no extra position. Unchecking does not undo that extra one
  // unless it is also among the written or cleared positions.
  for (const uint8_t position : ALigne.PositionsEcrites()) ADroits[position] = AValeur;
  if (AValeur && ALigne.PoseeAuCochage >= 0) ADroits[static_cast<size_t>(ALigne.PoseeAuCochage)] = true;
  if (!AValeur)
    for (const uint8_t position : ALigne.PositionsEffacees()) ADroits[position] = false;
}

}  // namespace

TModeleDroitsProfil::TModeleDroitsProfil(Ref<IGestionDroitsFonctionnelsAdmin> ADroits,
                                         std::function<bool(uint32_t)> AExiste,
                                         const TypeEnumerationDroitsProfil& ASection, std::vector<uint32_t> AProfils)
    : FDroits(std::move(ADroits)), FExiste(std::move(AExiste)), FSection(ASection), FProfils(std::move(AProfils)) {}

// Existence is tested again at each call, so a profile deleted meanwhile drops out; with no
// FExiste all are kept.
std::vector<uint32_t> TModeleDroitsProfil::ProfilsExistants() const {
  std::vector<uint32_t> profils;
  for (const uint32_t profil : FProfils)
    if (!FExiste || FExiste(profil)) profils.push_back(profil);
  return profils;
}

// With values true, true, false the third profile differs and the result is cEtatMixte at once; an
// invalid position or an empty group gives cEtatDecoche.
TypeEtatCoche TModeleDroitsProfil::EtatPosition(int32_t APosition) const {
  if (APosition < 0 || APosition >= kNombrePositionsDroitsProfil) return cEtatDecoche;
  bool premier = true;
  TypeEtatCoche etat = cEtatDecoche;
  for (const uint32_t profil : ProfilsExistants()) {
    TypeAutorisationsFonctionnellesAdmin droits;
    FDroits->DroitsGroupe(droits, profil);
    const TypeEtatCoche celui = droits[static_cast<size_t>(APosition)] ? cEtatCoche : cEtatDecoche;
    if (premier)
      etat = celui;
    else if (celui != etat)
      return cEtatMixte;
    premier = false;
  }
  return etat;
}

TypeEtatCoche TModeleDroitsProfil::Etat(const TypeLigneDroitProfil& ALigne) const {
  return ALigne.Genre == GLD_Entete ? cEtatDecoche : EtatPosition(ALigne.PositionLue);
}

TypeCliquabiliteDroit TModeleDroitsProfil::Cliquabilite(const TypeLigneDroitProfil& ALigne,
                                                        const TypeContexteDroitsProfil& AContexte) const {
  if (ALigne.Genre == GLD_Entete) return TypeCliquabiliteDroit::NonSelectionnable;
  if (AContexte.Monoposte && ALigne.Marque(MLD_SansMonoposte)) return TypeCliquabiliteDroit::NonSelectionnable;
  TypeCliquabiliteDroit resultat = TypeCliquabiliteDroit::Libre;
  if (AContexte.AvecProfil) {
    // With SuperAdministrateur true and AutorisationPremier at GA_Admin, libre is false and only
    // the kDroitMotsDePasse row escapes Imposee here.
    const bool exception = ALigne.Nom == kDroitMotsDePasse && AContexte.SuperAdministrateur;
    const bool libre =
        AContexte.AutorisationPremier != GA_Admin && (AContexte.SuperAdministrateur || !AContexte.PremierAffecte);
    if (!libre && !exception) resultat = TypeCliquabiliteDroit::Imposee;
  }
  // Tested last, so it overrides that exception too; a mixed prerequisite is not enough.
  if (ALigne.Marque(MLD_DependConsultationEnseignants) && EtatPosition(ALigne.PositionRequise) != cEtatCoche)
    resultat = TypeCliquabiliteDroit::Imposee;
  return resultat;
}

// Rows are matched by address, so ALigne must be an element of FSection.Lignes, not a copy. In the
// order right A, sub-right B, right C, sub-right D, the parent of D is C, the nearest right above.
const TypeLigneDroitProfil* TModeleDroitsProfil::Parent(const TypeLigneDroitProfil& ALigne) const {
  if (ALigne.Genre != GLD_SousDroit) return nullptr;
  const TypeLigneDroitProfil* parent = nullptr;
  for (const TypeLigneDroitProfil& ligne : FSection.Lignes) {
    if (&ligne == &ALigne) return parent;
    if (ligne.Genre == GLD_Droit) parent = &ligne;
  }
  return nullptr;
}

std::vector<const TypeLigneDroitProfil*> TModeleDroitsProfil::SousDroits(const TypeLigneDroitProfil& ALigne) const {
  std::vector<const TypeLigneDroitProfil*> sousDroits;
  for (const TypeLigneDroitProfil& ligne : FSection.Lignes)
    if (Parent(ligne) == &ALigne) sousDroits.push_back(&ligne);
  return sousDroits;
}

bool TModeleDroitsProfil::ModifierDroit(TypeAutorisationsFonctionnellesAdmin& ADroits,
                                        const TypeLigneDroitProfil& ALigne, bool AValeur) const {
  const TypeEtatCoche etat = Etat(ALigne);
  if ((AValeur && etat == cEtatCoche) || (!AValeur && etat == cEtatDecoche)) return true;
  // One access right always stays granted: another one granted to every profile allows the change.
  if (!AValeur && FSection.Nom == kSectionAcces) {
    // A right held by only some of the profiles is mixed and does not count as the other one.
    bool autre = false;
    for (const TypeLigneDroitProfil& ligne : FSection.Lignes)
      if (&ligne != &ALigne && Etat(ligne) == cEtatCoche) {
        autre = true;
        break;
      }
    if (!autre) return false;
  }
  // Looked up in this profile's own record, so the same change can pass for one profile and be
  // refused for another.
  if (ALigne.PositionRequise >= 0 && !ADroits[static_cast<size_t>(ALigne.PositionRequise)]) return false;
  EcrirePositions(ADroits, ALigne, AValeur);
  return true;
}

// Returns how many profiles could not be saved; a change refused by ModifierDroit is not counted.
// A failed save does not stop the loop: with three profiles and one failure, the other two are
// still written and the result is 1.
int32_t TModeleDroitsProfil::Appliquer(const TypeLigneDroitProfil& ALigne, bool AValeur) {
  if (ALigne.Genre == GLD_Entete) return 0;
  // The sub-rights to clear with their right are those granted somewhere before the change.
  std::vector<const TypeLigneDroitProfil*> aEffacer;
  if (ALigne.Genre == GLD_Droit && !AValeur)
    for (const TypeLigneDroitProfil* sousDroit : SousDroits(ALigne))
      if (Etat(*sousDroit) != cEtatDecoche) aEffacer.push_back(sousDroit);
  const TypeLigneDroitProfil* parent = AValeur ? Parent(ALigne) : nullptr;
  int32_t echecs = 0;
  for (const uint32_t profil : ProfilsExistants()) {
    TypeAutorisationsFonctionnellesAdmin droits;
    FDroits->DroitsGroupe(droits, profil);
    // A refused change leaves the record as it was; it is written back all the same.
    if (ModifierDroit(droits, ALigne, AValeur)) {
      for (const TypeLigneDroitProfil* sousDroit : aEffacer) EcrirePositions(droits, *sousDroit, false);
      // A sub-right granted needs its right in this very profile, whatever the others hold.
      if (parent != nullptr && !droits[static_cast<size_t>(parent->PositionLue)])
        EcrirePositions(droits, *parent, true);
    }
    if (!FDroits->ModifierDroitsGroupe(profil, droits)) ++echecs;
  }
  return echecs;
}

}  // namespace orv
