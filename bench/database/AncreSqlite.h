// What the benchmarks that measure a base of ours against SQLite share: a failure that ends the
// run, the check of SQLite's answers, the engine's comparison of texts registered as a collation
// (so that both sides sort the names with the same rule), a prepared statement, and the heap the
// process holds.
#pragma once

#include <malloc.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/GrandesPages.h"

namespace orv::bench {

// A benchmark never times two sides that do different work: the message, then exit code 1.
[[noreturn]] inline void EchecBancBase(const std::string& AMessage) {
  std::fprintf(stderr, "%s\n", AMessage.c_str());
  std::fflush(stderr);
  std::exit(1);
}

inline void VerifierSqliteBanc(int ACode, sqlite3* ABase, const char* AQuoi) {
  if (ACode != SQLITE_OK && ACode != SQLITE_DONE && ACode != SQLITE_ROW)
    EchecBancBase(std::string("SQLite, ") + AQuoi + " : " + sqlite3_errmsg(ABase));
}

// SQLite hands the texts of its index pages at any byte address: a misaligned one is copied first.
inline StringView TexteAligneBancBase(const void* AOctets, int ALongueur, String& ACopie) {
  const size_t unites = static_cast<size_t>(ALongueur) / 2;
  if (reinterpret_cast<uintptr_t>(AOctets) % alignof(char16_t) == 0)
    return StringView(static_cast<const char16_t*>(AOctets), unites);
  ACopie.resize(unites);
  std::memcpy(ACopie.data(), AOctets, unites * 2);
  return ACopie;
}

// The engine's comparison of texts (that of its comparer of String fields).
inline int CollationBancBase(void*, int ALongueurA, const void* AA, int ALongueurB, const void* AB) {
  thread_local String copieA, copieB;
  int32_t r;
  ComparerTextesSansCasse(TexteAligneBancBase(AA, ALongueurA, copieA), TexteAligneBancBase(AB, ALongueurB, copieB), r);
  return r;
}

// The collation "ORV" of a database in UTF-16le.
inline void EnregistrerCollationBanc(sqlite3* ABase) {
  VerifierSqliteBanc(sqlite3_create_collation16(ABase, u"ORV", SQLITE_UTF16LE, nullptr, &CollationBancBase), ABase,
                     "collation");
}

class TRequeteSqliteBanc {
public:
  TRequeteSqliteBanc(sqlite3* ABase, const char* ASql) : FBase(ABase) {
    VerifierSqliteBanc(sqlite3_prepare_v3(ABase, ASql, -1, SQLITE_PREPARE_PERSISTENT, &FRequete, nullptr), ABase, ASql);
  }
  ~TRequeteSqliteBanc() { sqlite3_finalize(FRequete); }
  TRequeteSqliteBanc(const TRequeteSqliteBanc&) = delete;
  TRequeteSqliteBanc& operator=(const TRequeteSqliteBanc&) = delete;

  TRequeteSqliteBanc& Entier(int AIndice, int64_t AValeur) {
    sqlite3_bind_int64(FRequete, AIndice, AValeur);
    return *this;
  }
  TRequeteSqliteBanc& Reel(int AIndice, double AValeur) {
    sqlite3_bind_double(FRequete, AIndice, AValeur);
    return *this;
  }
  TRequeteSqliteBanc& Texte(int AIndice, const String& AValeur) {
    sqlite3_bind_text16(FRequete, AIndice, AValeur.data(), static_cast<int>(AValeur.size() * 2), SQLITE_STATIC);
    return *this;
  }
  // A prepared sort key, compared by SQLite as bytes (its binary collation). The key outlives the step.
  TRequeteSqliteBanc& Cle(int AIndice, const std::string& AValeur) {
    sqlite3_bind_blob(FRequete, AIndice, AValeur.data(), static_cast<int>(AValeur.size()), SQLITE_STATIC);
    return *this;
  }
  TRequeteSqliteBanc& Octets(int AIndice, const TBytes& AValeur) {
    sqlite3_bind_blob(FRequete, AIndice, AValeur.data(), static_cast<int>(AValeur.size()), SQLITE_STATIC);
    return *this;
  }
  bool Ligne() {
    const int code = sqlite3_step(FRequete);
    VerifierSqliteBanc(code, FBase, sqlite3_sql(FRequete));
    return code == SQLITE_ROW;
  }
  void Executer() {
    while (Ligne()) {
    }
    sqlite3_reset(FRequete);
  }
  // The first column of the first row (0: none), the statement reset.
  uint32_t Premier() {
    const uint32_t valeur = Ligne() ? static_cast<uint32_t>(sqlite3_column_int64(FRequete, 0)) : 0;
    sqlite3_reset(FRequete);
    return valeur;
  }
  // The first column of every row, the statement reset.
  std::vector<uint32_t> Tous() {
    std::vector<uint32_t> valeurs;
    while (Ligne()) valeurs.push_back(static_cast<uint32_t>(sqlite3_column_int64(FRequete, 0)));
    sqlite3_reset(FRequete);
    return valeurs;
  }
  int64_t Colonne(int AIndice) const { return sqlite3_column_int64(FRequete, AIndice); }
  String ColonneTexte(int AIndice) const {
    const void* texte = sqlite3_column_text16(FRequete, AIndice);
    String copie;
    const StringView vue = TexteAligneBancBase(texte, sqlite3_column_bytes16(FRequete, AIndice), copie);
    return String(vue);
  }
  void Reinitialiser() { sqlite3_reset(FRequete); }

private:
  sqlite3* FBase;
  sqlite3_stmt* FRequete = nullptr;
};

// The bytes the process holds from the allocator (small blocks and mapped large ones) and in the
// regions of huge pages of large indexes, which the allocator does not count.
inline double TasOccupeBancBase() {
  const struct mallinfo2 infos = mallinfo2();
  return static_cast<double>(infos.uordblks) + static_cast<double>(infos.hblkhd) +
         static_cast<double>(OctetsGrandesPages());
}

}  // namespace orv::bench
