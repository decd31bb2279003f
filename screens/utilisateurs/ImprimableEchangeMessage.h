// The letter of a message handed to a user (a new PIN) as a PDF to print: a printable that draws
// the letter's HTML into the free lines of its block, and the console's PDF maker that runs a
// portrait report of it (the establishment's name, no page numbers, 2 cm side margins) into the
// private file the message's utility prepared, then opens that file with the desktop's viewer.
// Registered at start by the screens' registrar; GUI thread.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "printing/rapport/Imprimable.h"
#include "ui/dialogs/GenerateurPdfHtml.h"

namespace orv {

class TImprimableEchangeMessage : public TImprimable {
  ORV_CLASSE(TImprimableEchangeMessage, TImprimable)
public:
  bool ImprimerBloc(TBlocImpression& ABloc, bool ADebutDePage) override;
  void Executer() override;
  // The letter is whole once its block is drawn.
  void Avancer() override { FImprime = true; }
  bool EstTermine() override { return FImprime; }

private:
  template <class T, class... A>
  friend T& CreerImprimable(TRapport& ARapport, A&&... AArgs);
  TImprimableEchangeMessage(TRapport& ARapport, StringView AHtml) : TImprimable(ARapport), FHtml(AHtml) {}

  String FHtml;
  bool FImprime = false;
};

class TGenerateurPdfHtmlRapport : public TObjetInterfacable, public IGenerateurPdfHtml {
  ORV_CLASSE(TGenerateurPdfHtmlRapport, TObjetInterfacable, IGenerateurPdfHtml)
public:
  TGenerateurPdfHtmlRapport() : TObjetInterfacable(true) {}

  // AFichier must exist: it is written in place, so that it keeps the owner and mode it was
  // made with.
  void GenererPdf(StringView ANomDuJob, StringView AHtml, StringView AFichier) override;
};

}  // namespace orv
