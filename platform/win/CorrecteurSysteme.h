// The system's spell checking: the Hunspell dictionaries installed on the
// machine (those of the hunspell-* packages), found by language tag
// ("fr-FR" is the dictionary fr_FR), and a checker made from one of them.
// Words added to a checker live as long as it does. A tag is a few letters,
// digits, hyphens or underscores: any other name finds no dictionary, so
// that a name read from a folder never leaves the dictionaries' folders.
// One thread at a time for each object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TVerificateurOrthographe {
public:
  ~TVerificateurOrthographe();
  TVerificateurOrthographe(const TVerificateurOrthographe&) = delete;
  TVerificateurOrthographe& operator=(const TVerificateurOrthographe&) = delete;

  // Whether the dictionary (or the words added) knows AMot; a word its
  // encoding cannot write is unknown.
  bool EstCorrect(StringView AMot) const;
  // The dictionary's suggestions for AMot, best first.
  std::vector<String> Suggerer(StringView AMot) const;
  // AMot is known from now on.
  void Ajouter(StringView AMot);

private:
  friend class TDictionnairesOrthographe;
  struct Impl;
  explicit TVerificateurOrthographe(std::unique_ptr<Impl> AImpl);
  std::unique_ptr<Impl> FImpl;
};

class TDictionnairesOrthographe {
public:
  // The folders searched, in order: ADossiers when given, else those of
  // the variable DICPATH (separated by ":") then /usr/share/hunspell.
  // Raises EOSError when none of them exists: the machine has no spell
  // checking.
  explicit TDictionnairesOrthographe(std::vector<std::string> ADossiers = {});

  // Whether a dictionary of the tag exists ("fr-FR", "FR-FR" and "fr_FR"
  // alike) in an encoding the checker can write.
  bool EstPrisEnCharge(StringView ATag) const;
  // A checker of the tag's dictionary; nullptr when there is none.
  std::unique_ptr<TVerificateurOrthographe> Creer(StringView ATag) const;

  const std::vector<std::string>& Dossiers() const { return FDossiers; }

private:
  // The dictionary's path without its extension; empty when there is none.
  std::string Chemin(StringView ATag) const;

  std::vector<std::string> FDossiers;
};

}  // namespace orv
