// A security descriptor as the console's rights are written: an owner, a group and a
// discretionary access list (absent, null — everybody has every access — or a list of allowing and
// denying entries). The SDDL text codec (Sddl.h) and the binary self-relative codec
// (DescripteurAutoRelatif.h) read and write it; PolitiquePosix.h turns it into the owner, mode and
// ACL entries of a file. The rights, flags and controls keep their Windows names and values: they
// are written in texts and bytes that other programs share.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win/Sid.h"

namespace orv {

// Access rights.
inline constexpr uint32_t GENERIC_READ = 0x80000000;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000;
inline constexpr uint32_t GENERIC_EXECUTE = 0x20000000;
inline constexpr uint32_t GENERIC_ALL = 0x10000000;
inline constexpr uint32_t FILE_READ_DATA = 0x0001;
inline constexpr uint32_t FILE_WRITE_DATA = 0x0002;
inline constexpr uint32_t FILE_APPEND_DATA = 0x0004;
inline constexpr uint32_t FILE_EXECUTE = 0x0020;
inline constexpr uint32_t FILE_ALL_ACCESS = 0x001F01FF;

// Entry types and flags.
inline constexpr uint8_t ACCESS_ALLOWED_ACE_TYPE = 0;
inline constexpr uint8_t ACCESS_DENIED_ACE_TYPE = 1;
inline constexpr uint8_t OBJECT_INHERIT_ACE = 0x01;
inline constexpr uint8_t CONTAINER_INHERIT_ACE = 0x02;
inline constexpr uint8_t NO_PROPAGATE_INHERIT_ACE = 0x04;
inline constexpr uint8_t INHERIT_ONLY_ACE = 0x08;
inline constexpr uint8_t INHERITED_ACE = 0x10;
inline constexpr uint8_t kDrapeauxAceConnus = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE |
                                              NO_PROPAGATE_INHERIT_ACE | INHERIT_ONLY_ACE | INHERITED_ACE;

// Descriptor controls.
inline constexpr uint16_t SE_DACL_PRESENT = 0x0004;
inline constexpr uint16_t SE_DACL_AUTO_INHERIT_REQ = 0x0100;
inline constexpr uint16_t SE_DACL_AUTO_INHERITED = 0x0400;
inline constexpr uint16_t SE_DACL_PROTECTED = 0x1000;
inline constexpr uint16_t SE_SELF_RELATIVE = 0x8000;
// The controls of the access list the texts can carry ("P", "AR", "AI").
inline constexpr uint16_t kControlesDacl = SE_DACL_PROTECTED | SE_DACL_AUTO_INHERIT_REQ | SE_DACL_AUTO_INHERITED;

// Which parts of a descriptor an operation reads or writes.
inline constexpr uint32_t OWNER_SECURITY_INFORMATION = 0x1;
inline constexpr uint32_t GROUP_SECURITY_INFORMATION = 0x2;
inline constexpr uint32_t DACL_SECURITY_INFORMATION = 0x4;
inline constexpr uint32_t kToutesInformationsSecurite =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

struct TypeAce {
  uint8_t Type = ACCESS_ALLOWED_ACE_TYPE;  // allowed or denied
  uint8_t Drapeaux = 0;                    // among kDrapeauxAceConnus
  uint32_t Masque = 0;
  TypeSid Sid;
  bool operator==(const TypeAce&) const = default;
};

enum TypeEtatDacl : uint8_t {
  ED_Absente,  // no access list: the creator's default applies
  ED_Nulle,    // a null list: everybody has every access
  ED_Liste,    // the entries, possibly none (nobody has access)
};

struct TypeDescripteurSecurite {
  std::optional<TypeSid> Proprietaire;
  std::optional<TypeSid> Groupe;
  TypeEtatDacl EtatDacl = ED_Absente;
  uint16_t ControlesDacl = 0;  // among kControlesDacl, only when the list is present (null or not)
  std::vector<TypeAce> Aces;   // only with ED_Liste
  bool operator==(const TypeDescripteurSecurite&) const = default;
};

}  // namespace orv
