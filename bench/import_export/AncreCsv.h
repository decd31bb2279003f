// The anchor of the import benchmarks: a plain CSV parse of a file's bytes, ICU decoding them to
// UTF-16 (as a text source decodes the whole file) then libcsv splitting them at ';', each field
// copied out. Processor time in seconds.
#pragma once

#include <benchmark/benchmark.h>
#include <csv.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

#include "bench/foundation/Ancre.h"

namespace orv::bench {

inline double ParseLibcsv(const std::string& AOctets) {
  return ChronometrerCpu([&] {
    std::vector<UChar> utf16(AOctets.size() + 1);
    int32_t longueur = 0;
    UErrorCode erreur = U_ZERO_ERROR;
    u_strFromUTF8(utf16.data(), static_cast<int32_t>(utf16.size()), &longueur, AOctets.data(),
                  static_cast<int32_t>(AOctets.size()), &erreur);
    benchmark::DoNotOptimize(utf16.data());
    struct Etat {
      std::vector<std::string> Champs;
      size_t Lignes = 0;
    } etat;
    csv_parser parseur;
    csv_init(&parseur, CSV_APPEND_NULL);
    csv_set_delim(&parseur, ';');
    const auto champ = [](void* ADonnees, size_t ATaille, void* AEtat) {
      static_cast<Etat*>(AEtat)->Champs.emplace_back(static_cast<const char*>(ADonnees), ATaille);
    };
    const auto ligne = [](int, void* AEtat) {
      auto* e = static_cast<Etat*>(AEtat);
      ++e->Lignes;
      e->Champs.clear();
    };
    csv_parse(&parseur, AOctets.data(), AOctets.size(), champ, ligne, &etat);
    csv_fini(&parseur, champ, ligne, &etat);
    csv_free(&parseur);
    benchmark::DoNotOptimize(etat.Lignes);
  });
}

}  // namespace orv::bench
