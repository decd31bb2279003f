// The PDF of a short HTML document (a letter to print), as the printing part of the console makes
// it: registered in the application's extension dictionary by the part that prints; the screens
// that offer a PDF look it up and offer none without it.
#pragma once

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class IGenerateurPdfHtml : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5E1C7A92-4B3D-4F80-9D26-A07C3E58B1F4}");
  // Writes AHtml into the existing file AFichier as a PDF document named ANomDuJob (portrait, 2 cm
  // left and right margins, the establishment's name, no page numbers), then opens it with the
  // desktop's viewer. Raises on failure.
  virtual void GenererPdf(StringView ANomDuJob, StringView AHtml, StringView AFichier) = 0;

protected:
  ~IGenerateurPdfHtml() = default;
};

}  // namespace orv
