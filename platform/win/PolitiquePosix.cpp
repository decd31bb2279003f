#include "platform/win/PolitiquePosix.h"

#include <algorithm>
#include <cerrno>
#include <functional>

namespace orv {

namespace {

constexpr uint32_t kLecture = 4;
constexpr uint32_t kEcriture = 2;
constexpr uint32_t kExecution = 1;

bool EstRoot(const TypeSid& sid) {
  return sid == SidSysteme() || sid == SidServiceLocal() || sid == SidServiceReseau();
}

bool EstToutUtilisateurLocal(const TypeSid& sid) {
  return sid == SidMonde() || sid == SidUtilisateursAuthentifies() || sid == SidInteractif();
}

std::optional<uint32_t> UidDe(const TypeSid& sid) {
  if (EstRoot(sid)) return 0u;
  return UidDeSidLocal(sid);
}

std::optional<uint32_t> GidDe(const TypeSid& sid, const TypeGroupesProduit& groupes) {
  if (sid == SidUtilisateurs()) return groupes.Utilisateurs;
  if (sid == SidAdministrateurs()) return groupes.Administrateurs;
  return GidDeSidLocal(sid);
}

uint32_t DroitsPosix(uint32_t masque) {
  uint32_t droits = 0;
  if (masque & (GENERIC_ALL | GENERIC_READ | FILE_READ_DATA)) droits |= kLecture;
  if (masque & (GENERIC_ALL | GENERIC_WRITE | FILE_WRITE_DATA | FILE_APPEND_DATA)) droits |= kEcriture;
  if (masque & (GENERIC_ALL | GENERIC_EXECUTE | FILE_EXECUTE)) droits |= kExecution;
  return droits;
}

// The rights of a member of a class: each right is decided by the first entry that mentions it
// among those naming the class or every local user.
uint32_t DroitsDeLaClasse(const std::vector<TypeAce>& aces, const std::function<bool(const TypeSid&)>& nommeLaClasse) {
  uint32_t accordes = 0;
  uint32_t refuses = 0;
  for (const TypeAce& ace : aces) {
    if ((ace.Drapeaux & INHERIT_ONLY_ACE) || !(EstToutUtilisateurLocal(ace.Sid) || nommeLaClasse(ace.Sid)))
      continue;
    const uint32_t droits = DroitsPosix(ace.Masque);
    if (ace.Type == ACCESS_DENIED_ACE_TYPE)
      refuses |= droits & ~accordes;
    else
      accordes |= droits & ~refuses;
  }
  return accordes;
}

void AjouterSiNouveau(std::vector<uint32_t>& ids, uint32_t id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

int PolitiquePosixDepuisDescripteur(const TypeDescripteurSecurite& ADescripteur, const TypeGroupesProduit& AGroupes,
                                    TypePolitiquePosix& APolitique) {
  const TypeDescripteurSecurite& d = ADescripteur;
  TypePolitiquePosix p;
  if (d.Proprietaire) {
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
    auto estUid = [](const TypeSid& sid, std::optional<uint32_t> uid) { return uid && UidDe(sid) == uid; };
    auto estGid = [&](const TypeSid& sid, std::optional<uint32_t> gid) {
      return gid && GidDe(sid, AGroupes) == gid;
    };
    const uint32_t proprietaire =
        DroitsDeLaClasse(d.Aces, [&](const TypeSid& sid) { return estUid(sid, p.Proprietaire); });
    const uint32_t groupe = DroitsDeLaClasse(d.Aces, [&](const TypeSid& sid) { return estGid(sid, p.Groupe); });
    const uint32_t autres = DroitsDeLaClasse(d.Aces, [](const TypeSid&) { return false; });
    p.Mode = proprietaire << 6 | groupe << 3 | autres;

    std::vector<uint32_t> uids;
    std::vector<uint32_t> gids;
    for (const TypeAce& ace : d.Aces) {
      if (ace.Drapeaux & INHERIT_ONLY_ACE) continue;
      if (std::optional<uint32_t> uid = UidDe(ace.Sid); uid && uid != p.Proprietaire) AjouterSiNouveau(uids, *uid);
      if (std::optional<uint32_t> gid = GidDe(ace.Sid, AGroupes); gid && gid != p.Groupe)
        AjouterSiNouveau(gids, *gid);
    }
    for (uint32_t uid : uids)
      p.Entrees.push_back({false, uid, DroitsDeLaClasse(d.Aces, [&](const TypeSid& sid) { return estUid(sid, uid); })});
    for (uint32_t gid : gids)
      p.Entrees.push_back({true, gid, DroitsDeLaClasse(d.Aces, [&](const TypeSid& sid) { return estGid(sid, gid); })});
  }
  APolitique = std::move(p);
  return 0;
}

}  // namespace orv
