// Files and bytes as tests write them by hand: whole files read and written,
// byte fixtures given as hexadecimal text or as plain text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/rtl/String.h"

namespace orv::test {

// The bytes of a file (empty when it is missing).
TBytes LireFichier(const std::filesystem::path& AFichier);
std::string LireFichierTexte(const std::filesystem::path& AFichier);
// Writes the file whole, creating its folders.
void EcrireFichier(const std::filesystem::path& AFichier, std::span<const uint8_t> AOctets);
void EcrireFichier(const std::filesystem::path& AFichier, std::string_view ATexte);

// "FF 00 01" gives the three bytes (pairs of digits, one separator between them).
TBytes Hex(std::string_view ATexte);
// The bytes of a text as they are.
TBytes Octets(std::string_view ATexte);

}  // namespace orv::test
