// The error codes the channels report. Codes are errno values; where the gravity or the text of a
// failure depends on which failure it is, these names say which errno stands for it. Each name
// keeps the number the failure had on the original system in its comment.
#pragma once

#include <cerrno>

namespace orv {

inline constexpr int kErreurFichierIntrouvable = ENOENT;  // 2: no socket at the path (a refused local
                                                         // connection is reported as ECONNREFUSED)
inline constexpr int kErreurAccesRefuse = EACCES;        // 5
inline constexpr int kErreurCanalInvalide = EBADF;       // 6
inline constexpr int kErreurCanalRompu = EPIPE;          // 109: the local peer went away
inline constexpr int kErreurCanalNonConnecte = ENOTCONN;  // 233
inline constexpr int kErreurCanalOccupe = EAGAIN;        // 231: every instance is taken
inline constexpr int kErreurOperationAbandonnee = ECANCELED;  // 995
inline constexpr int kErreurNomInvalide = EINVAL;        // 123
inline constexpr int kErreurConnexionAbandonnee = ECONNABORTED;  // 10053
inline constexpr int kErreurConnexionReinitialisee = ECONNRESET;  // 10054
inline constexpr int kErreurConnexionRefusee = ECONNREFUSED;      // 10061
inline constexpr int kErreurDelaiDepasse = ETIMEDOUT;             // 10060
inline constexpr int kErreurReseauInaccessible = ENETUNREACH;     // 10051
inline constexpr int kErreurHoteInaccessible = EHOSTUNREACH;      // 10065

}  // namespace orv
