// The PDF writer of printouts: a document whose pages are recorded pictures (TMetafile), each on a
// page of its own size in points, replayed at the resolution it was recorded at; the fonts drawn
// are embedded as subsets. The document's producer and author are set as given (UTF-8 in the
// file). With protection asked, the document is rewritten with 256-bit AES encryption: an owner
// password, a user password when one is given, printing allowed only when asked and nothing else
// (no modification, no copy of its content, no annotation, no assembly). The passwords are never
// written in an error text.
//
// GUI thread only (the pages are painted by the toolkit's PDF writer).
#pragma once

#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TMetafile;
class TStream;

// Writing the document failed (the file cannot be written, the library refused the document).
ORV_EXCEPTION(EPdfExport, Exception);

class TPdfExport {
public:
  TPdfExport();
  TPdfExport(const TPdfExport&) = delete;
  TPdfExport& operator=(const TPdfExport&) = delete;
  ~TPdfExport();

  String Producteur;
  String Auteur;
  String Titre;
  bool Chiffrer = false;
  String MotDePasseProprietaire;
  // Empty: the document opens without password.
  String MotDePasseUtilisateur;
  bool Imprimable = true;

  // Adds a page of ALargeur x AHauteur points on which APage is replayed, its pixels taken at
  // AResolution dots per inch from the page's top-left corner.
  void AjouterPage(const TMetafile& APage, double ALargeur, double AHauteur, int AResolution);
  int NombrePages() const;
  // The document, with its information and protection. At least one page.
  TBytes Terminer();
  // The same written into a file (replaced) or appended to a stream; EPdfExport when it cannot be.
  void TerminerVersFichier(const String& ANomFichier);
  void TerminerVersFlux(TStream& AFlux);

private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
