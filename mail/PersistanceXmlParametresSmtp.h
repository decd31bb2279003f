// The XML element form in which the sender account, the SMTP settings and the OAuth settings are
// kept in the parameter files. Each writer appends child elements to a node the storage chooses;
// each reader reads the same children of such a node. Booleans are "true"/"false" (read true for
// "true" in any case or "1"), integers decimal (a missing or non-numeric text reads 0), secrets
// only in their obfuscated storage form, never in clear, and the access token's expiry, a tick
// count in memory, as a UTC date text "2026-12-10T07:15:00.000Z".
//
// The node read comes from a file: a malformed obfuscated value or expiry raises the error of its
// conversion and stops the reading of that node (what was read before stays in the record).
#pragma once

#include "foundation/text/XmlDom.h"
#include "mail/ParametresSmtp.h"

namespace orv {

void EcrireInfoExpediteurXml(const Ref<IDOMNode>& ANoeud, const TypeInfoExpediteurSmtp& AInfoExpediteur);
// The seven elements written; the name and address go through TypeNomEtAdresseEMail::Create.
// The account's other fields are left as they were.
void LireInfoExpediteurXml(const Ref<IDOMNode>& ANoeud, TypeInfoExpediteurSmtp& AInfoExpediteur);

// The OAuth elements are siblings of the server's; Confirmes is not written.
void EcrireConfigSmtpXml(const Ref<IDOMNode>& ANoeud, const TypeConfigSmtp& AConfig);
// The kind of authentication and the OAuth part are read only when the kind's element holds one
// of the two names; otherwise they are left as they were.
void LireConfigSmtpXml(const Ref<IDOMNode>& ANoeud, TypeConfigSmtp& AConfig);

// The tokens are written only with tokens.
void EcrireConfigOAuthXml(const Ref<IDOMNode>& ANoeud, const TypeConfigOAuthSmtp& AConfig);
// The tokens are read only when the access token's element carries an expiry; otherwise they are
// left as they were. The scenario is read only when it holds one of the two names.
void LireConfigOAuthXml(const Ref<IDOMNode>& ANoeud, TypeConfigOAuthSmtp& AConfig);

}  // namespace orv
