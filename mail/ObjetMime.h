// One part of a mail in MIME form: header lines and either a content or
// sub-parts between boundary lines. A mail is built as a tree of parts and
// written in one pass by EnChaine, whose text, pure ASCII once the content is
// (the header lines are encoded here), is what the SMTP client sends after
// "DATA". A part owns its sub-parts.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/containers/TypeListe.h"
#include "platform/rtl/String.h"

namespace orv {

class TObjetMime {
public:
  // The first header line is "Content-Type: " ATypeMedia, followed by
  // "Content-Transfer-Encoding: " ACodage when ACodage is not empty.
  TObjetMime(StringView ATypeMedia, StringView ACodage);
  virtual ~TObjetMime();
  TObjetMime(const TObjetMime&) = delete;
  TObjetMime& operator=(const TObjetMime&) = delete;

  // A whole header line (name, ": ", value), without line end (control
  // characters other than the tab are written as spaces).
  void AjouterEntete(StringView AEntete);
  // A new sub-part built like this one, appended; it stays owned by this part.
  TObjetMime& AjouterSection(StringView ATypeMedia, StringView ACodage);
  // Frees the sub-parts; the headers and the content stay.
  void Vider();

  // Base64 of the bytes with CR LF after every 76 characters, the last line
  // included when it is full (EnChaine trims that one away).
  static String EncoderEnBase64(std::span<const uint8_t> AContenu);

  // The part as mail text: its header lines and AEntetesSuplementaires (each
  // folded after every "; " and encoded), "MIME-Version: 1.0" first for the
  // outermost part (AConteneur), an empty line, then the content trimmed or
  // the sub-parts between boundaries. A part with the collapse flag and a
  // single sub-part writes that sub-part in its place, with the same arguments.
  virtual String EnChaine(std::span<const String> AEntetesSuplementaires, bool AConteneur) const;

  std::vector<String> Entetes() const { return FEntetes.EnTableau(); }
  const String& Contenu() const { return FContenu; }
  void SetContenu(StringView AContenu) { FContenu = String(AContenu); }
  int32_t NombreSections() const { return static_cast<int32_t>(FSections.size()); }
  // AIndice from 0 to NombreSections() - 1; raises ERangeError outside.
  TObjetMime& GetSection(int32_t AIndice) const;
  const String& Separateur() const { return FSeparateur; }
  void SetSeparateur(StringView ASeparateur) { FSeparateur = String(ASeparateur); }
  bool ReduireSiUneSeuleSection() const { return FReduireSiUneSeuleSection; }
  void SetReduireSiUneSeuleSection(bool AReduire) { FReduireSiUneSeuleSection = AReduire; }

private:
  TypeListe<String> FEntetes;
  String FContenu;
  std::vector<std::unique_ptr<TObjetMime>> FSections;
  String FSeparateur;  // without the leading "--"
  bool FReduireSiUneSeuleSection = false;
};

}  // namespace orv
