// Character entities of markup texts: one entity (its character, its named
// and numeric forms) and the tables of the SGML base set and of XML. HTML
// mail, support requests, translation files and error reports go between
// plain text and markup through them.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

// One character entity, read-only, shareable between threads.
class IEntiteSgml : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E1265D89-4288-477E-87DF-36A585748A28}");

  virtual uint32_t Caractere() = 0;
  // The character as UTF-16 (a surrogate pair above U+FFFF).
  virtual String Texte() = 0;
  // "&name;" when the entity has a name, else the numeric form.
  virtual String FormeNommee() = 0;
  // "&#" + decimal code point + ";".
  virtual String FormeNumerique() = 0;

protected:
  ~IEntiteSgml() = default;
};

// A table of entities by code point and by name (names match exactly).
class TEntitesSgml {
public:
  // The SGML base set: quot, amp, lt, gt.
  TEntitesSgml();
  virtual ~TEntitesSgml();
  TEntitesSgml(const TEntitesSgml&) = delete;
  TEntitesSgml& operator=(const TEntitesSgml&) = delete;

  void AjouterEntite(uint32_t ACaractere, StringView ANom);
  // The table's entity, or a new unnamed one (not added) for that code point.
  Ref<IEntiteSgml> ChercherEntiteParCaractere(uint32_t ACaractere) const;
  // A name starting with "#" is a code point, in decimal or, after "x", in
  // hexadecimal. False (aEntite nil) for an unknown name or a number that is
  // not a Unicode scalar value.
  bool TryChercherEntiteParNom(StringView ANom, Ref<IEntiteSgml>& AEntite) const;
  // Raises Exception (RS_EntiteInconnue_S) when not found.
  Ref<IEntiteSgml> ChercherEntiteParNom(StringView ANom) const;

private:
  std::unordered_map<uint32_t, Ref<IEntiteSgml>> FDictParCaractere;
  std::unordered_map<String, Ref<IEntiteSgml>> FDictParNom;
};

// The SGML base set and apos.
class TEntitesXml : public TEntitesSgml {
public:
  TEntitesXml();
};

}  // namespace orv
