// The socket calls under the channels of the communication layer, all non-blocking: local
// (Unix domain) sockets for what were named pipes, TCP sockets for the remote servers, the peer's
// credentials and the checks of the folder the local sockets live in. Each call returns 0 or the
// errno of the failure; EAGAIN means "would block, wait for readiness".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/Sockets.h"

namespace orv {

inline constexpr int kTypeSocketPaquets = 5;  // SOCK_SEQPACKET: one read is one message
// Longest path a local socket address holds (sun_path without its final NUL).
inline constexpr size_t kLongueurMaxCheminSocket = 107;

// A non-blocking, close-on-exec socket of the given type (kTypeSocketFlux or kTypeSocketPaquets).
int CreerSocketLocal(int AType, int& ASocket);
int CreerSocketTcp(uint16_t AFamille, int& ASocket);
// A connected pair of local sockets (tests and in-process peers).
int CreerPaireSockets(int AType, int& ASocket1, int& ASocket2);
int FermerSocket(int ASocket);

int LierSocketLocal(int ASocket, const std::string& AChemin);
int EcouterSocket(int ASocket, int ALongueurFile);
// A connection of a local socket completes at once or fails (EAGAIN: the listener's queue is full).
int ConnecterSocketLocal(int ASocket, const std::string& AChemin);
// 0, EINPROGRESS (completes with readiness for writing; then ErreurSocketEnAttente) or errno.
int ConnecterSocket(int ASocket, const sockaddr_storage& AAdresse);
int LierSocket(int ASocket, const sockaddr_storage& AAdresse);
int ErreurSocketEnAttente(int ASocket, int& ACode);
int AccepterSocket(int AEcoute, int& ASocket);

int RecevoirSocket(int ASocket, void* ATampon, size_t ATaille, size_t& ALus);
// Never raises SIGPIPE: a closed peer gives EPIPE.
int EnvoyerSocket(int ASocket, const void* ATampon, size_t ATaille, size_t& AEcrits);
// How many bytes of a stream socket are waiting to be read (FIONREAD).
int OctetsEnAttenteSocket(int ASocket, int32_t& ANombre);
// The size of the next message of a message socket without taking it (0 at the end of the stream).
int TailleMessageSuivant(int ASocket, size_t& ATaille);

int NomLocalSocket(int ASocket, sockaddr_storage& AAdresse);
int NomPairSocket(int ASocket, sockaddr_storage& AAdresse);
// The credentials the kernel recorded for the peer of a connected local socket.
int IdentitePairSocket(int ASocket, uint32_t& AUid, uint32_t& AGid);
// Whether the peer of a connected local socket is this process (for a client, the process that
// listens).
int PairSocketEstCeProcessus(int ASocket, bool& ACeProcessus);
// Who listens on the local socket file AChemin, found through the kernel's socket table without
// connecting (a connection would open a channel on the listener's side): nobody (a file left by an
// ended process, or none), this process or another one. An error (the table cannot be read)
// leaves the answer to a connection.
enum class TypeEcouteSocketLocal { Aucune, CeProcessus, AutreProcessus };
int EcouteSocketLocal(const std::string& AChemin, TypeEcouteSocketLocal& AEcoute);
// Closes so that the peer sees a reset rather than an end of stream.
int InterrompreSocket(int ASocket);

// The owner of a file (not followed when it is a link) and whether it is a socket. ENOENT when absent.
int ProprietaireSocketLocal(const std::string& AChemin, uint32_t& AUid, bool& AEstSocket);
int SupprimerFichier(const std::string& AChemin);
// Makes the socket folder: created with AMode and the group AGid when missing (its parent must exist);
// refused (EACCES) when it is a link, not a folder, or owned by another user than the effective one
// and root. An existing folder of ours is given the group and mode.
int PreparerDossierSockets(const std::string& AChemin, uint32_t AGid, uint32_t AMode);
int DonnerModeEtGroupe(const std::string& AChemin, uint32_t AGid, uint32_t AMode);

// Whether the user AUid (primary group AGidPair) is the effective user, root, or a member of the
// group AGroupe (primary or supplementary; AGroupe < 0: no group). 0 or errno.
int UtilisateurAutoriseCanal(uint32_t AUid, uint32_t AGidPair, int64_t AGroupe, bool& AAutorise);

}  // namespace orv
