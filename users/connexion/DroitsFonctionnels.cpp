/*
 * Converts functional rights between three forms: stored bytes, a set of positions, and the array
 * of authorisations the console edits, one table linking the last two. Reading a group goes from
 * bytes to set, through the mask of the group's kind, then to authorisations; writing goes back
 * without the mask. The class at the end applies this to a group, or to a user on a data server,
 * and asks FGestionBase for the base at each call rather than keeping the pointer.
 */
#include "users/connexion/DroitsFonctionnels.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "platform/win/Ressources.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// The one table of the authorisations' positions, read both ways.
constexpr std::array<int16_t, cNombreAutorisationsFonctionnellesAdmin> cPositionsAutorisations = {
    1,   3,   4,   5,  100, 102, 101, 50,  51,  52,  53,  6,   7,   8,   9,   10,  11, 192, 182, 181,  // 0-19
    12,  13,  14,  15, 16,  17,  18,  19,  20,  190, 21,  22,  23,  24,  25,  26,  27, 33,  28,  103,  // 20-39
    55,  30,  31,  32, 56,  57,  58,  59,  34,  35,  42,  67,  60,  68,  61,  62,  63, 64,  65,  36,   // 40-59
    37,  38,  39,  40, 191, 66,  41,  69,  43,  44,  45,  46,  153, 47,  70,  48,  49, 71,  72,  85,   // 60-79
    151, 73,  152, 74, 154, 155, 156, 157, 158, 159, 160, 161, 75,  76,  77,  78,  79, 162, 163, 164,  // 80-99
    80,  165, 166, 81, 167, 168, 169, 170, 82,  171, 172, 220, 173, 174, 175, 104, 83, 176, 179, 177,  // 100-119
    178, 84,  -1,  -1, 184, 185, 186, 187, 188, 189, 86,  87,  193, 194, 195};                         // 120-134

using TPlages = std::initializer_list<std::pair<int, int>>;

// Both ends of a range are included: {{1, 3}, {5, 5}} gives 1, 2, 3 and 5. Bounds must stay within
// 0 to 255, as each position is cast to a byte; the int counter lets a range end at 255 without
// wrapping.
TypeDroitsFonctionnels Plages(TPlages APlages) {
  TypeDroitsFonctionnels droits;
  for (const auto& [premier, dernier] : APlages)
    for (int position = premier; position <= dernier; ++position) droits.Inclure(static_cast<uint8_t>(position));
  return droits;
}

// Built at the first call, then shared by reference. Position 220, held by authorisation 111, is
// all that this mask has beyond mask M.
const TypeDroitsFonctionnels& MasqueA() {
  static const TypeDroitsFonctionnels masque = Plages({{1, 87}, {150, 195}, {220, 220}});
  return masque;
}
const TypeDroitsFonctionnels& MasqueM() {
  static const TypeDroitsFonctionnels masque = Plages({{1, 87}, {150, 195}});
  return masque;
}
// Not a plain subset of the other two masks: positions 100 to 104 are in this one alone.
const TypeDroitsFonctionnels& MasqueC() {
  static const TypeDroitsFonctionnels masque = Plages({{50, 58}, {60, 87}, {100, 104}, {185, 185}});
  return masque;
}

}  // namespace

TypeDroitsFonctionnels DroitsFonctionnelsDeOctets(const TBytes& AOctets) {
  TypeDroitsFonctionnels droits;
  // A shorter array leaves the remaining positions unset, and bytes beyond the set's size are
  // ignored.
  const size_t taille = std::min(AOctets.size(), cTailleDroitsFonctionnels);
  std::copy_n(AOctets.begin(), taille, droits.Octets().begin());
  return droits;
}

TBytes OctetsDeDroitsFonctionnels(const TypeDroitsFonctionnels& ADroits) {
  return TBytes(ADroits.Octets().begin(), ADroits.Octets().end());
}

std::span<const int16_t, cNombreAutorisationsFonctionnellesAdmin> PositionsAutorisationsFonctionnellesAdmin() {
  return cPositionsAutorisations;
}

// Authorisation 4, when true, sets position 100. Authorisations 122 and 123 have -1 in the table
// and are skipped; without the sign test, the cast would turn -1 into position 255.
TypeDroitsFonctionnels DroitsFonctionnelsDAutorisations(const TypeAutorisationsFonctionnellesAdmin& AAutorisations) {
  TypeDroitsFonctionnels droits;
  for (size_t i = 0; i < cNombreAutorisationsFonctionnellesAdmin; ++i)
    if (AAutorisations.Valeurs[i] && cPositionsAutorisations[i] >= 0)
      droits.Inclure(static_cast<uint8_t>(cPositionsAutorisations[i]));
  return droits;
}

// The reverse reading: an authorisation without a position comes out false. A position absent from
// the table, such as 2, has no authorisation to carry it, so a round trip through this form drops
// it.
TypeAutorisationsFonctionnellesAdmin AutorisationsDeDroitsFonctionnels(const TypeDroitsFonctionnels& ADroits) {
  TypeAutorisationsFonctionnellesAdmin autorisations;
  for (size_t i = 0; i < cNombreAutorisationsFonctionnellesAdmin; ++i)
    autorisations.Valeurs[i] =
        cPositionsAutorisations[i] >= 0 && ADroits.Contient(static_cast<uint8_t>(cPositionsAutorisations[i]));
  return autorisations;
}

// The widest set a group of this kind can hold, whatever its stored bytes say. Restricted
// modification shares the consultation mask, and a value outside the enumeration gets the empty
// set.
TypeDroitsFonctionnels MasqueDroitsFonctionnels(TypeGenreAutorisation AAutorisation) {
  switch (AAutorisation) {
    case GA_Admin: return MasqueA();
    case GA_Modif: return MasqueM();
    case GA_ModifRestreinte:
    case GA_Consult: return MasqueC();
  }
  return {};
}

// Starting rights, each kept within the mask of the same kind, so that reading them back removes
// nothing. An administrator starts with mask M: 220 is allowed by its mask but not given by
// default.
TypeDroitsFonctionnels DroitsFonctionnelsParDefaut(TypeGenreAutorisation AAutorisation) {
  switch (AAutorisation) {
    case GA_Admin: return MasqueM();
    case GA_Modif:
      return Plages({{1, 33},
                     {38, 40},
                     {42, 65},
                     {67, 71},
                     {73, 73},
                     {75, 87},
                     {150, 153},
                     {155, 161},
                     {164, 172},
                     {175, 178},
                     {180, 180},
                     {183, 183},
                     {190, 192},
                     {194, 194}});
    case GA_ModifRestreinte:
    case GA_Consult: return Plages({{50, 55}, {62, 65}, {67, 71}, {75, 87}, {100, 104}, {185, 185}});
  }
  return {};
}

String LibelleItemAutorisationUA(const TypeItemAutorisationUA& AItem) { return LoadResString(AItem.Libelle); }

bool LireItemAutorisationUA(const TypeAutorisationsFonctionnellesAdmin& AAutorisations,
                            const TypeItemAutorisationUA& AItem) {
  // A negative index marks an item tied to no authorisation; it is tested before the cast, which
  // would make it a huge index.
  return AItem.Autorisation >= 0 && AAutorisations[static_cast<size_t>(AItem.Autorisation)];
}

void EcrireItemAutorisationUA(TypeAutorisationsFonctionnellesAdmin& AAutorisations, const TypeItemAutorisationUA& AItem,
                              bool AValeur) {
  if (AItem.Autorisation < 0) return;
  AAutorisations[static_cast<size_t>(AItem.Autorisation)] = AValeur;
  // Granting also grants the implied authorisation, one level deep. Withdrawing leaves the implied
  // one as it was.
  if (AValeur && AItem.AutorisationImpliquee >= 0)
    AAutorisations[static_cast<size_t>(AItem.AutorisationImpliquee)] = true;
}

// ---- TGestionDroitsFonctionnelsAdmin

TGestionDroitsFonctionnelsAdmin::TGestionDroitsFonctionnelsAdmin(bool AAutoLiberation,
                                                                 Ref<IGestionBaseUtilisateurs> AGestionBase)
    : TObjetInterfacable(AAutoLiberation), FGestionBase(std::move(AGestionBase)) {}

void TGestionDroitsFonctionnelsAdmin::DroitsGroupe(TypeAutorisationsFonctionnellesAdmin& AAutorisations,
                                                   uint32_t ANumeroGroupe) {
  // Cleared first, so that without a base the caller gets all refusals and not its former values.
  AAutorisations = {};
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  if (base == nullptr) return;
  TypeDroitsFonctionnels droits;
  if (auto* groupes = base->GetTable<TXiGroupeUtilisateurs>()) {
    const TypeGroupeUtilisateurs groupe = groupes->GetGroupe(ANumeroGroupe);
    // The product keeps the positions present in both sets. A GA_Consult group storing 3, 50 and
    // 100 keeps 50 and 100, which become authorisations 7 and 4.
    droits = DroitsFonctionnelsDeOctets(groupe.Droits) * MasqueDroitsFonctionnels(groupe.Autorisations);
  } else {
    // Every position but 0, kept within mask M: mask M itself.
    droits = MasqueM();
  }
  AAutorisations = AutorisationsDeDroitsFonctionnels(droits);
}

// False covers a missing base, a missing service and any exception alike; the caller can't tell
// them apart.
bool TGestionDroitsFonctionnelsAdmin::ModifierDroitsGroupe(uint32_t ANumeroGroupe,
                                                           const TypeAutorisationsFonctionnellesAdmin& AAutorisations) {
  try {
    TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
    if (base == nullptr) return false;
    const Ref<IServiceGroupeUtilisateurs> service =
        Interroger<IServiceGroupeUtilisateurs>(base->GetServiceDeGuid(IServiceGroupeUtilisateurs::IID));
    if (!service) return false;
    // The whole byte string is rebuilt from the authorisations, not merged with the stored one. No
    // mask applies here: DroitsGroupe does that on reading, so an authorisation outside the
    // group's mask reads back false.
    service->ModifierDroits(ANumeroGroupe,
                            OctetsDeDroitsFonctionnels(DroitsFonctionnelsDAutorisations(AAutorisations)));
    return true;
  } catch (...) {
    return false;
  }
}

// Three cases in order: a reserved user, an assignment to this server, then the default. The first
// that matches decides alone; rights are never combined.
void TGestionDroitsFonctionnelsAdmin::DroitsUtilisateurServeur(TypeAutorisationsFonctionnellesAdmin& AAutorisations,
                                                               uint32_t ANumeroUtilisateur,
                                                               uint32_t ANumeroServeurDonnees) {
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  auto* utilisateurs = base ? base->GetTable<TXiUtilisateur>() : nullptr;
  // Tested before the assignments, so a group can't narrow a reserved user's rights. Number 0 is
  // never looked up as reserved.
  if (utilisateurs != nullptr && ANumeroUtilisateur != 0 && utilisateurs->EstUtilisateurReserve(ANumeroUtilisateur)) {
    AAutorisations = AutorisationsDeDroitsFonctionnels(MasqueA());
    return;
  }
  if (auto* affectations = base ? base->GetTable<TXiAffectationUtilisateur>() : nullptr) {
    TypeAffectationUtilisateur affectation;
    // A non-zero result means found, and only then is the group number read.
    if (affectations->ChercherAffectation(ANumeroUtilisateur, ANumeroServeurDonnees, affectation) != 0) {
      DroitsGroupe(AAutorisations, affectation.NumeroGroupeUtilisateurs);
      return;
    }
  }
  // Reached without an assignment, and also without a base or its assignment table.
  AAutorisations = AutorisationsDeDroitsFonctionnels(MasqueM());
}

}  // namespace orv
