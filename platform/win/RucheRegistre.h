// A registry hive as the console keeps it on Linux: a tree of keys, each with named typed values
// (the value types and byte forms of the Windows registry), and its text file form. The file is
// outside input (an administrator may edit the machine hive by hand), so reading it checks every
// size against a limit and refuses anything it does not understand.
//
// File form, UTF-8, one item per line (version 1):
//
//   KerbelRegistre 1
//   ; comment (also "#")
//   [Software\Kerbel\Traces]
//   "EtatsServeur"=dword:00000002
//   "Nom"="texte avec \"guillemets\", \\ et \u0001"
//   "Dossier"=expand:"%HOME%/Documents"
//   "Liste"=multi:"un","deux"
//   "Grand"=qword:0000000100000000
//   "Octets"=hex:01,ab,ff
//   "Autre"=hex(5):00,01
//
// A key line names the full path of a key (components separated by "\"), its values follow it.
// Texts escape "\" "\"" and control characters (\n \r \t \uXXXX, one UTF-16 unit). "hex(N)" (N in
// hexadecimal) carries any type as raw bytes. A header with a higher version is not read (a newer
// program wrote it), anything else that does not parse makes the file corrupt.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Value types, numbered as the Windows registry numbers them.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

// Limits of a hive; the names ones are those of the Windows registry.
constexpr size_t kTailleMaxFichierRuche = 16u << 20;
constexpr size_t kTailleMaxNomCle = 255;
constexpr size_t kProfondeurMaxCle = 512;
constexpr size_t kTailleMaxNomValeur = 16383;
constexpr size_t kTailleMaxDonneesValeur = 1u << 20;

// One value: its type and its bytes in the Windows form (texts in UTF-16 little-endian ending with
// one null character; a multi-string is its texts each ending with a null, then one more null).
struct TValeurRegistre {
  uint32_t Type = REG_NONE;
  TBytes Donnees;

  static TValeurRegistre Chaine(StringView ATexte);
  static TValeurRegistre ChaineExpansible(StringView ATexte);
  static TValeurRegistre MultiChaine(const std::vector<String>& ATextes);
  static TValeurRegistre Entier32(uint32_t AValeur);
  static TValeurRegistre Entier64(uint64_t AValeur);
  static TValeurRegistre Binaire(TBytes AOctets);
  // From the bytes a caller gives with a type, as the Windows registry takes them. Texts are kept
  // up to their first null character and stored with their terminator, so that every reader finds
  // one (an odd last byte is dropped); other types keep their bytes as they are.
  static TValeurRegistre DepuisOctets(uint32_t AType, const uint8_t* ADonnees, size_t ATaille);

  // Typed reads: false when the value is not of that type (and size, for integers).
  bool LireChaine(String& ATexte) const;  // REG_SZ or REG_EXPAND_SZ
  bool LireMultiChaine(std::vector<String>& ATextes) const;
  bool LireEntier32(uint32_t& AValeur) const;
  bool LireEntier64(uint64_t& AValeur) const;

  // Reads as a query into a caller's zero-filled buffer receives the value, whatever its type:
  // the bytes as UTF-16 text up to the first null character (an odd last byte is the low byte of
  // a last character), or the bytes as a little-endian 32-bit integer (false when there are more
  // than 4).
  String TexteTampon() const;
  bool LireEntierTampon(uint32_t& AValeur) const;

  friend bool operator==(const TValeurRegistre&, const TValeurRegistre&) = default;
};

class TRucheRegistre {
public:
  // Key paths are compared without regard to case; leading and trailing "\" are ignored.
  bool CleExiste(StringView AChemin) const;
  // Creates the key and its missing parents. EINVAL for an invalid path (empty component, a
  // control character, too long or too deep).
  int CreerCle(StringView AChemin);
  // The value, or null when the key or the value is missing. Value names ignore case too.
  const TValeurRegistre* Valeur(StringView AChemin, StringView ANom) const;
  // Writes a value of an existing key (ENOENT when the key is missing, EINVAL for a name or data
  // beyond the limits).
  int EcrireValeur(StringView AChemin, StringView ANom, TValeurRegistre AValeur);
  // 0, or ENOENT when the key or the value does not exist.
  int SupprimerValeur(StringView AChemin, StringView ANom);
  bool Vide() const { return FCles.empty(); }

  std::string EnTexte() const;

  enum class ResultatLecture { Lue, Corrompue, VersionInconnue };
  // An empty text (or only blanks and comments) is an empty hive. On failure the hive is left
  // empty and Erreur says where the text went wrong.
  static ResultatLecture DepuisTexte(std::string_view ATexte, TRucheRegistre& ARuche, std::string* AErreur = nullptr);

  static constexpr int kVersion = 1;

private:
  struct Valeur_ {
    String Nom;
    TValeurRegistre Donnee;
  };
  struct Cle {
    String Chemin;                          // as first written
    std::map<String, Valeur_> Valeurs;      // by folded name
  };
  // By folded path: a parent sorts before its children, so the file lists keys in tree order.
  std::map<String, Cle> FCles;

  Cle* TrouverCle(StringView AChemin);
  const Cle* TrouverCle(StringView AChemin) const;
};

// Splits a key path into its components; false when the path is not valid (see CreerCle).
bool DecouperCheminCle(StringView AChemin, std::vector<String>& AComposants);

}  // namespace orv
