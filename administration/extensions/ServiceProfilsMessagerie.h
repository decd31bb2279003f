// The mail profiles a server keeps: named SMTP configurations offered to several users. The
// profiles window reads them and sends its creations, changes and deletions; each operation raises
// with a message on failure.
#pragma once

#include "foundation/serialisation/InterfaceInvocable.h"
#include "mail/ParametresSmtp.h"
#include "platform/rtl/String.h"

namespace orv {

class TGestionServeurAdministre;

ORV_INTERFACE_INVOCABLE(IServiceProfilsMessagerie, IInterface, "{A7D2F4C9-5B31-4E86-9C0A-1F6E8B3D5A27}",
                        (TArrayProfilMessagerie, RecupererListe),
                        (void, AjouterProfil, (const, TypeProfilMessagerie, AProfil)),
                        (void, ModifierProfil, (const, String, AIdentifiant), (const, TypeProfilMessagerie, AProfil)),
                        (void, SupprimerProfil, (const, String, AIdentifiant)));

// The server's service among AEntite's proxies; nil when the server offers none.
Ref<IServiceProfilsMessagerie> ServiceProfilsMessagerie(TGestionServeurAdministre& AEntite);

// Declares the interface (the folder's start-up declarations).
inline void DeclarerServiceProfilsMessagerie() { DeclarerInterfaceInvocable<IServiceProfilsMessagerie>(); }

}  // namespace orv
