// What a security descriptor stands for on a file of this machine: its owner, its group, the
// permissions of owner, group and others, and the named entries of its access control list. The
// local channels and the certificate key files take their rights from it (AclPosix.h applies it).
//
// Accounts: "S-1-22-1-<uid>" is that user, and SY, LS and NS are root (services run as root here);
// "S-1-22-2-<gid>" is that group, BU the product's users group and BA its administrators' group
// (both given by the caller); WD, AU and IU are every local user; NU (network logons) is nobody, as
// is any other identifier. Each class of POSIX user (owner, owning group, each named user or group,
// others) gets the rights an access check would give a member: the entries that name it are read
// in order, a right decided by the first entry that mentions it. Read, write and execute come from
// the generic rights and from the file rights (read data; write or append data; execute); entries
// that are only inherited (IO) are skipped. A null list gives everybody everything (0777); an
// absent list leaves the creator's default, the owner alone (0700).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win/DescripteurSecurite.h"

namespace orv {

// Bits of a permission: 4 read, 2 write, 1 execute.
struct TypeEntreeAclPosix {
  bool EstGroupe = false;  // a named group, else a named user
  uint32_t Id = 0;         // uid or gid
  uint32_t Droits = 0;
  bool operator==(const TypeEntreeAclPosix&) const = default;
};

struct TypePolitiquePosix {
  std::optional<uint32_t> Proprietaire;  // uid, when the descriptor names an owner
  std::optional<uint32_t> Groupe;        // gid, when the descriptor names a group
  uint32_t Mode = 0;                     // owner, owning group and others (0777 at most)
  std::vector<TypeEntreeAclPosix> Entrees;  // named users then named groups, in order of appearance
  bool operator==(const TypePolitiquePosix&) const = default;
};

// The groups that BU and BA stand for; an entry for a group not given names nobody.
struct TypeGroupesProduit {
  std::optional<uint32_t> Utilisateurs;
  std::optional<uint32_t> Administrateurs;
};

// 0, or EINVAL when the owner or the group of the descriptor is no account of this machine.
int PolitiquePosixDepuisDescripteur(const TypeDescripteurSecurite& ADescripteur, const TypeGroupesProduit& AGroupes,
                                    TypePolitiquePosix& APolitique);

}  // namespace orv
