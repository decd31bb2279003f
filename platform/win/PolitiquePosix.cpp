/*
 * Turns a security descriptor into the owner, group, mode and named entries of a POSIX file. Owner
 * and group are settled first, because the class tests and the named entries compare against them.
 * Each class then gets its own walk over the entries, which differs from the others only in the
 * test that says whether a SID names the class. The result is built in a local and moved to the
 * caller's variable at the end, so a refusal leaves that variable untouched.
 */
#include "platform/win/PolitiquePosix.h"

#include <algorithm>
#include <cerrno>
#include <functional>

namespace orv {

namespace {

constexpr uint32_t kLecture = 4;
constexpr uint32_t kEcriture = 2;
constexpr uint32_t kExecution = 1;

bool EstRoot(const TypeSid& ASid) {
  return ASid == SidSysteme() || ASid == SidServiceLocal() || ASid == SidServiceReseau();
}

bool EstToutUtilisateurLocal(const TypeSid& ASid) {
  return ASid == SidMonde() || ASid == SidUtilisateursAuthentifies() || ASid == SidInteractif();
}

std::optional<uint32_t> UidDe(const TypeSid& ASid) {
  if (EstRoot(ASid)) return 0u;
  return UidDeSidLocal(ASid);
}

std::optional<uint32_t> GidDe(const TypeSid& ASid, const TypeGroupesProduit& AGroupes) {
  if (ASid == SidUtilisateurs()) return AGroupes.Utilisateurs;
  if (ASid == SidAdministrateurs()) return AGroupes.Administrateurs;
  return GidDeSidLocal(ASid);
}

uint32_t DroitsPosix(uint32_t AMasque) {
  uint32_t droits = 0;
  if (AMasque & (GENERIC_ALL | GENERIC_READ | FILE_READ_DATA)) droits |= kLecture;
  if (AMasque & (GENERIC_ALL | GENERIC_WRITE | FILE_WRITE_DATA | FILE_APPEND_DATA)) droits |= kEcriture;
  if (AMasque & (GENERIC_ALL | GENERIC_EXECUTE | FILE_EXECUTE)) droits |= kExecution;
  return droits;
}

// The rights of a member of a class: each right is decided by the first entry that mentions it
// among those naming the class or every local user.
uint32_t DroitsDeLaClasse(const std::vector<TypeAce>& AAces,
                          const std::function<bool(const TypeSid&)>& ANommeLaClasse) {
  uint32_t accordes = 0;
  uint32_t refuses = 0;
  for (const TypeAce& ace : AAces) {
    if ((ace.Drapeaux & INHERIT_ONLY_ACE) || !(EstToutUtilisateurLocal(ace.Sid) || ANommeLaClasse(ace.Sid))) continue;
    const uint32_t droits = DroitsPosix(ace.Masque);
    // A right that is already settled is masked out, so a later entry cannot change it: read
    // granted, then read and write denied, leaves accordes = 4 and refuses = 2.
    if (ace.Type == ACCESS_DENIED_ACE_TYPE)
      refuses |= droits & ~accordes;
    else
      accordes |= droits & ~refuses;
  }
  return accordes;
}

void AjouterSiNouveau(std::vector<uint32_t>& AIds, uint32_t AId) {
  if (std::find(AIds.begin(), AIds.end(), AId) == AIds.end()) AIds.push_back(AId);
}

}  // namespace

int PolitiquePosixDepuisDescripteur(const TypeDescripteurSecurite& ADescripteur, const TypeGroupesProduit& AGroupes,
                                    TypePolitiquePosix& APolitique) {
  const TypeDescripteurSecurite& d = ADescripteur;
  TypePolitiquePosix p;
  if (d.Proprietaire) {
    // As an owner the administrators' group stands for root; in the entries it is matched as a
    // group, through GidDe.
    p.Proprietaire = *d.Proprietaire == SidAdministrateurs() ? 0u : UidDe(*d.Proprietaire);
    if (!p.Proprietaire) return EINVAL;
  }
  if (d.Groupe) {
    p.Groupe = *d.Groupe == SidSysteme() ? 0u : GidDe(*d.Groupe, AGroupes);
    if (!p.Groupe) return EINVAL;
  }
  if (d.EtatDacl == ED_Absente) {
    p.Mode = 0700;
  } else if (d.EtatDacl == ED_Nulle) {
    p.Mode = 0777;
  } else {
    // AUid is tested first because two empty optionals compare equal: with no owner in the
    // descriptor, every SID that is no user would otherwise match the owner class.
    auto estUid = [](const TypeSid& ASid, std::optional<uint32_t> AUid) { return AUid && UidDe(ASid) == AUid; };
    auto estGid = [&](const TypeSid& ASid, std::optional<uint32_t> AGid) {
      return AGid && GidDe(ASid, AGroupes) == AGid;
    };
    const uint32_t proprietaire =
        DroitsDeLaClasse(d.Aces, [&](const TypeSid& ASid) { return estUid(ASid, p.Proprietaire); });
    const uint32_t groupe = DroitsDeLaClasse(d.Aces, [&](const TypeSid& ASid) { return estGid(ASid, p.Groupe); });
    const uint32_t autres = DroitsDeLaClasse(d.Aces, [](const TypeSid&) { return false; });
    // Three bits for each class: rights 7, 5 and 0 give 0750.
    p.Mode = proprietaire << 6 | groupe << 3 | autres;

    std::vector<uint32_t> uids;
    std::vector<uint32_t> gids;
    for (const TypeAce& ace : d.Aces) {
      if (ace.Drapeaux & INHERIT_ONLY_ACE) continue;
      // The owner's rights are already in the mode, so that uid gets no named entry. Without an
      // owner the comparison is with an empty optional, and each uid found is listed.
      if (std::optional<uint32_t> uid = UidDe(ace.Sid); uid && uid != p.Proprietaire) AjouterSiNouveau(uids, *uid);
      if (std::optional<uint32_t> gid = GidDe(ace.Sid, AGroupes); gid && gid != p.Groupe)
        AjouterSiNouveau(gids, *gid);
    }
    for (uint32_t uid : uids)
      p.Entrees.push_back(
          {false, uid, DroitsDeLaClasse(d.Aces, [&](const TypeSid& ASid) { return estUid(ASid, uid); })});
    for (uint32_t gid : gids)
      p.Entrees.push_back(
          {true, gid, DroitsDeLaClasse(d.Aces, [&](const TypeSid& ASid) { return estGid(ASid, gid); })});
  }
  APolitique = std::move(p);
  return 0;
}

}  // namespace orv
