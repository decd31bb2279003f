// A datagram socket standing for the machine's log socket, to read what the
// program sends to the system journal.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace orv::test {

class JournalSystemeFactice {
public:
  explicit JournalSystemeFactice(const std::filesystem::path& AChemin) : FChemin(AChemin.string()) {
    FSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, FChemin.c_str(), sizeof adresse.sun_path - 1);
    if (bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0)
      ADD_FAILURE() << "bind " << FChemin;
    timeval delai{2, 0};
    setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  }
  ~JournalSystemeFactice() { close(FSocket); }

  const std::string& Chemin() const { return FChemin; }
  // The next datagram, or empty after two seconds.
  std::string Recevoir() {
    char tampon[65536];
    const ssize_t n = recv(FSocket, tampon, sizeof tampon, 0);
    return n > 0 ? std::string(tampon, static_cast<size_t>(n)) : std::string();
  }
  // Whether a datagram waits.
  bool Vide() {
    char c;
    return recv(FSocket, &c, 1, MSG_DONTWAIT | MSG_PEEK) < 0;
  }

private:
  std::string FChemin;
  int FSocket;
};

}  // namespace orv::test
