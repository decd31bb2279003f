// The network shares this workstation mounts, read from its mount table: the remote explorer
// offers them to the server as share paths it may reach. Only the network kinds count (cifs, smb3,
// nfs, nfs4); the table is read bounded, and a line that is not a mount of those kinds is skipped.
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// A share this workstation mounts: "\\host\share" and where it is mounted.
struct TypeMontageReseau {
  String Partage;
  String PointMontage;
};

// The network mounts of the mount table AContenu, in its order. "//host/share" and "host:/export"
// become "\\host\share" and "\\host\export"; a source naming no share is skipped.
std::vector<TypeMontageReseau> LireMontagesReseau(StringView AContenu);
// The same from the file (nothing when it cannot be read or is larger than a mount table can be).
std::vector<TypeMontageReseau> LireTableMontagesReseau(const String& AFichier);

}  // namespace orv
