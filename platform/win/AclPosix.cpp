/*
 * Builds access control lists in memory with libacl and writes them to a path once they are
 * complete. One entry point replaces the access list from a policy, one merges a named group entry
 * into the lists already there, and one works with a plain mode and group only. The helpers share
 * one convention: they return 0 or an errno, and a search that finds nothing is a success with a
 * null entry. A list that may grow is passed as its owning pointer, because growing can move it.
 */
#include "platform/win/AclPosix.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <type_traits>

namespace orv {

namespace {

struct LibererAcl {
  void operator()(acl_t AAcl) const { acl_free(AAcl); }
};
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, LibererAcl>;

constexpr acl_perm_t kToutesPermissions[] = {ACL_READ, ACL_WRITE, ACL_EXECUTE};

// A failed call that left errno at 0 would otherwise be returned as success.
int ErreurOu(int ACode) { return ACode ? ACode : EIO; }

// The entry with the tag (and, for named entries, the id); null when there is none.
int TrouverEntree(acl_t AAcl, acl_tag_t ATag, uint32_t AId, acl_entry_t& ATrouvee) {
  // Null from the start, so that a caller sees no stale entry after an error or a search without a
  // match.
  ATrouvee = nullptr;
  acl_entry_t entree;
  for (int r = acl_get_entry(AAcl, ACL_FIRST_ENTRY, &entree); r != 0;
       r = acl_get_entry(AAcl, ACL_NEXT_ENTRY, &entree)) {
    if (r < 0) return ErreurOu(errno);
    acl_tag_t t;
    if (acl_get_tag_type(entree, &t) != 0) return ErreurOu(errno);
    if (t != ATag) continue;
    // Only named entries carry a qualifier; asking for one on the owner, mask or other entries
    // fails, so AId is ignored for those tags.
    if (ATag == ACL_USER || ATag == ACL_GROUP) {
      void* q = acl_get_qualifier(entree);
      if (!q) return ErreurOu(errno);
      const uint32_t qualifiant = ATag == ACL_USER ? *static_cast<uid_t*>(q) : *static_cast<gid_t*>(q);
      // The qualifier is an allocated copy, freed as soon as its value has been read.
      acl_free(q);
      if (qualifiant != AId) continue;
    }
    ATrouvee = entree;
    return 0;
  }
  return 0;
}

// A permission that can't be read counts as missing, so doubt leads to the entry being rewritten.
bool PermetTout(acl_entry_t AEntree) {
  acl_permset_t permissions;
  if (acl_get_permset(AEntree, &permissions) != 0) return false;
  for (acl_perm_t p : kToutesPermissions)
    if (acl_get_perm(permissions, p) != 1) return false;
  return true;
}

// The named group entry gives rwx and the mask, when there is one, lets it all through.
bool AccordeToutAuGroupe(acl_t AAcl, uint32_t AGid) {
  acl_entry_t entree;
  acl_entry_t masque;
  if (TrouverEntree(AAcl, ACL_GROUP, AGid, entree) != 0 || !entree || !PermetTout(entree)) return false;
  if (TrouverEntree(AAcl, ACL_MASK, 0, masque) != 0) return false;
  return !masque || PermetTout(masque);
}

// ADroits uses the octal digit of a mode: 6 is 4 + 2, so read and write. The old permissions are
// cleared first, so rewriting an entry can also take rights away.
int PoserPermissions(acl_entry_t AEntree, uint32_t ADroits) {
  acl_permset_t permissions;
  if (acl_get_permset(AEntree, &permissions) != 0 || acl_clear_perms(permissions) != 0) return ErreurOu(errno);
  if (((ADroits & 4) && acl_add_perm(permissions, ACL_READ) != 0) ||
      ((ADroits & 2) && acl_add_perm(permissions, ACL_WRITE) != 0) ||
      ((ADroits & 1) && acl_add_perm(permissions, ACL_EXECUTE) != 0) || acl_set_permset(AEntree, permissions) != 0)
    return ErreurOu(errno);
  return 0;
}

// Sets (or adds) the named entry with these rights.
int PoserEntreeNommee(Acl& AAcl, acl_tag_t ATag, uint32_t AId, uint32_t ADroits) {
  acl_entry_t entree;
  if (int code = TrouverEntree(AAcl.get(), ATag, AId, entree)) return code;
  if (!entree) {
    // Creating an entry may reallocate the list and change its address. Ownership is therefore
    // given up for the call and taken back afterwards, whether or not it worked.
    acl_t brut = AAcl.release();
    const int r = acl_create_entry(&brut, &entree);
    AAcl.reset(brut);
    if (r != 0) return ErreurOu(errno);
    if (acl_set_tag_type(entree, ATag) != 0) return ErreurOu(errno);
    const uid_t uid = AId;
    const gid_t gid = AId;
    if (acl_set_qualifier(entree, ATag == ACL_USER ? static_cast<const void*>(&uid) : &gid) != 0)
      return ErreurOu(errno);
  }
  return PoserPermissions(entree, ADroits);
}

int CalculerMasque(Acl& AAcl) {
  acl_t brut = AAcl.release();
  const int r = acl_calc_mask(&brut);
  AAcl.reset(brut);
  return r != 0 ? ErreurOu(errno) : 0;
}

// A folder's default list; when it has none, one started from the access list's owner, owning
// group and other entries.
int ListeParDefaut(const std::string& AChemin, acl_t AAcces, Acl& AParDefaut) {
  AParDefaut.reset(acl_get_file(AChemin.c_str(), ACL_TYPE_DEFAULT));
  if (!AParDefaut) return ErreurOu(errno);
  if (acl_entries(AParDefaut.get()) > 0) return 0;
  for (acl_tag_t tag : {ACL_USER_OBJ, ACL_GROUP_OBJ, ACL_OTHER}) {
    acl_entry_t source;
    acl_entry_t copie;
    if (int code = TrouverEntree(AAcces, tag, 0, source)) return code;
    if (!source) return EINVAL;
    acl_t brut = AParDefaut.release();
    const int r = acl_create_entry(&brut, &copie);
    AParDefaut.reset(brut);
    if (r != 0 || acl_copy_entry(copie, source) != 0) return ErreurOu(errno);
  }
  return 0;
}

}  // namespace

int AppliquerPolitiquePosix(const std::string& AChemin, const TypePolitiquePosix& APolitique) {
  struct stat etat{};
  if (lstat(AChemin.c_str(), &etat) != 0) return errno;
  if (S_ISLNK(etat.st_mode)) return ELOOP;
  if ((APolitique.Proprietaire || APolitique.Groupe) &&
      lchown(AChemin.c_str(), APolitique.Proprietaire ? *APolitique.Proprietaire : static_cast<uid_t>(-1),
             APolitique.Groupe ? *APolitique.Groupe : static_cast<gid_t>(-1)) != 0)
    return errno;
  // The mode gives the three base entries; the set-id and sticky bits have no place in a list and
  // are masked off.
  Acl acl(acl_from_mode(APolitique.Mode & 0777));
  if (!acl) return ErreurOu(errno);
  for (const TypeEntreeAclPosix& e : APolitique.Entrees)
    if (int code = PoserEntreeNommee(acl, e.EstGroupe ? ACL_GROUP : ACL_USER, e.Id, e.Droits)) return code;
  // Named entries make a mask mandatory, or the list is invalid. It becomes the union of the group
  // class: with mode 0640 and a named user given 6, r-- and rw- give the mask rw-.
  if (!APolitique.Entrees.empty())
    if (int code = CalculerMasque(acl)) return code;
  if (acl_set_file(AChemin.c_str(), ACL_TYPE_ACCESS, acl.get()) == 0) return 0;
  const int code = errno;
  // Without ACL support a policy without named entries is still a plain mode.
  if ((code == ENOTSUP || code == EOPNOTSUPP) && APolitique.Entrees.empty())
    return chmod(AChemin.c_str(), APolitique.Mode & 0777) == 0 ? 0 : errno;
  return code;
}

int DonnerModeEtGroupeDossier(const std::string& AChemin, uint32_t AMode, int64_t AGid) {
  struct stat etat {};
  if (lstat(AChemin.c_str(), &etat) != 0) return errno;
  if (S_ISLNK(etat.st_mode)) return ELOOP;
  bool groupe = false;
  if (AGid >= 0) {
    const auto gid = static_cast<gid_t>(AGid);
    groupe = etat.st_gid == gid || lchown(AChemin.c_str(), static_cast<uid_t>(-1), gid) == 0;
  }
  // Asked for 02770, a folder that has the group gets 02770; one that doesn't gets 0700, since
  // 07707 drops the group digit and ~02000 the set-group-id bit.
  const mode_t mode = static_cast<mode_t>(groupe ? AMode & 07777 : AMode & 07707 & ~02000u);
  return chmod(AChemin.c_str(), mode) == 0 ? 0 : errno;
}

int AccorderControleTotalAuGroupe(const std::string& AChemin, uint32_t AGid, bool AForcer) {
  struct stat etat{};
  if (stat(AChemin.c_str(), &etat) != 0) return errno;
  const bool dossier = S_ISDIR(etat.st_mode);
  // Both lists are finished in memory before the first write, so a failure while building them
  // leaves the file as it was.
  Acl acces(acl_get_file(AChemin.c_str(), ACL_TYPE_ACCESS));
  if (!acces) return ErreurOu(errno);
  Acl parDefaut;
  if (dossier)
    if (int code = ListeParDefaut(AChemin, acces.get(), parDefaut)) return code;
  // A default list just started from the base entries holds no named group, so a folder without
  // one of its own goes on to be written.
  if (!AForcer && AccordeToutAuGroupe(acces.get(), AGid) && (!dossier || AccordeToutAuGroupe(parDefaut.get(), AGid)))
    return 0;
  if (int code = PoserEntreeNommee(acces, ACL_GROUP, AGid, 7)) return code;
  if (int code = CalculerMasque(acces)) return code;
  if (dossier) {
    if (int code = PoserEntreeNommee(parDefaut, ACL_GROUP, AGid, 7)) return code;
    if (int code = CalculerMasque(parDefaut)) return code;
  }
  if (acl_set_file(AChemin.c_str(), ACL_TYPE_ACCESS, acces.get()) != 0) return errno;
  if (dossier && acl_set_file(AChemin.c_str(), ACL_TYPE_DEFAULT, parDefaut.get()) != 0) return errno;
  return 0;
}

}  // namespace orv
