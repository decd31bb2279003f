// Test support for the zip archives: paths as the archive's strings hold them,
// small data, an entry's data, and a hand-built archive whose entry carries an
// Info-ZIP Unicode path record. Folders, files and external programs come from
// the test-support library.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Zip.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

inline String VersString(const std::filesystem::path& AP) { return UTF8ToString(AP.string()); }

// n bytes of repeated text.
inline TBytes Texte(size_t AN) {
  const std::string_view phrase = "Le cours de mathematiques a lieu en salle 12. ";
  TBytes b;
  while (b.size() < AN) b.push_back(uint8_t(phrase[b.size() % phrase.size()]));
  return b;
}

// The data of an entry.
inline TBytes Lire(TZipFile& AZip, int AIndex) {
  TBytesStream flux;
  AZip.Read(AIndex, flux);
  return flux.Bytes();
}

// An archive of one stored entry "abc" whose name bytes (no UTF-8 flag) are
// `nom`, with an Info-ZIP Unicode path record (version 1) naming it `unicode`
// and holding `crcNom` as the CRC-32 of the name, in both headers.
inline TBytes ArchiveAvecNomUnicode(const TBytes& ANom, std::string_view AUnicode, uint32_t ACrcNom) {
  const TBytes donnees = Octets("abc");
  TBytes extra;
  AjouterLE16(extra, kExtraNomUnicode);
  AjouterLE16(extra, uint16_t(5 + AUnicode.size()));
  extra.push_back(1);
  AjouterLE32(extra, ACrcNom);
  AjouterOctets(extra, Octets(AUnicode));
  const uint32_t crc = Crc32(donnees);
  TBytes a;
  AjouterLE32(a, kSignatureEnteteLocale);
  AjouterLE16(a, 10);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE32(a, 0x5A8C0000);  // 2025-04-12 00:00
  AjouterLE32(a, crc);
  AjouterLE32(a, 3);
  AjouterLE32(a, 3);
  AjouterLE16(a, uint16_t(ANom.size()));
  AjouterLE16(a, uint16_t(extra.size()));
  AjouterOctets(a, ANom);
  AjouterOctets(a, extra);
  AjouterOctets(a, donnees);
  const uint32_t repertoire = uint32_t(a.size());
  AjouterLE32(a, 0x02014B50);
  AjouterLE16(a, 20);  // made by MS-DOS
  AjouterLE16(a, 10);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE32(a, 0x5A8C0000);
  AjouterLE32(a, crc);
  AjouterLE32(a, 3);
  AjouterLE32(a, 3);
  AjouterLE16(a, uint16_t(ANom.size()));
  AjouterLE16(a, uint16_t(extra.size()));
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE32(a, 0x20);
  AjouterLE32(a, 0);
  AjouterOctets(a, ANom);
  AjouterOctets(a, extra);
  const uint32_t taille = uint32_t(a.size()) - repertoire;
  AjouterLE32(a, 0x06054B50);
  AjouterLE16(a, 0);
  AjouterLE16(a, 0);
  AjouterLE16(a, 1);
  AjouterLE16(a, 1);
  AjouterLE32(a, taille);
  AjouterLE32(a, repertoire);
  AjouterLE16(a, 0);
  return a;
}

}  // namespace orv::test
