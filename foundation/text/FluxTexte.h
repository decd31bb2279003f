// Whole-text reading and writing of files, memory streams and resources with
// their byte-order mark: XML documents, the HTTP client configuration and the
// translation files are written with the mark of their encoding (UTF-8 in
// practice), and a mark found when reading chooses the encoding; without one
// the caller's default applies.
#pragma once

#include <cstdint>

#include "platform/rtl/FileStream.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"
#include "platform/win/Ressources.h"

namespace orv {

class TEncoding;

// Reads the whole stream from its beginning into aContenu; returns the number
// of bytes read, mark included (0 for an empty stream).
int32_t LireContenuTexte(TStream& AFlux, String& AContenu, const TEncoding& AEncodageParDefaut);

class TFichierTexte : public TFileStream {
public:
  using TFileStream::TFileStream;

  int32_t LireContenu(String& AContenu, const TEncoding& AEncodageParDefaut);
  // Replaces the file's content by the encoding's mark and the encoded text,
  // in one write; an empty text leaves an empty file. Returns the bytes written.
  int32_t EcrireContenu(StringView AContenu, const TEncoding& AEncodage);
};

class TFluxMemoireTexte : public TBytesStream {
public:
  using TBytesStream::TBytesStream;

  int32_t LireContenu(String& AContenu, const TEncoding& AEncodageParDefaut);
};

// A module's resource read as text (the listing of its resource strings).
class TRessourceTexte : public TResourceStream {
public:
  using TResourceStream::TResourceStream;

  int32_t LireContenu(String& AContenu, const TEncoding& AEncodageParDefaut);
};

}  // namespace orv
