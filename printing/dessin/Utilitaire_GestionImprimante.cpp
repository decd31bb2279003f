/*
 * Checks that printing is possible before anything is drawn, and shows the user a French message
 * when it is not. ImprimanteDisponible runs three tests in order: the printer list, the current
 * index, then the current printer's default settings. Printer() is shared state, and the tests can
 * move its current index as they go, so code that runs afterwards may find another printer
 * selected.
 */
#include "printing/dessin/Utilitaire_GestionImprimante.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "printing/dessin/Chaines_Impression.h"

namespace orv {

namespace {

void Informer(StringView ATexte) { AfficherInformation(ATexte, RS_ImpressionImpossible); }

}  // namespace

bool TUtilitaireGestionImprimante::ImprimanteDisponible() {
  // Starts as true so that an exception while the list is read counts as no printer.
  bool aucune = true;
  try {
    aucune = Printer().Printers().empty();
  } catch (const std::exception&) {
  }
  if (aucune) {
    Informer(RS_AucuneImprimanteDisponible);
    return false;
  }
  if (!ImprimanteParDefautExiste()) {
    Informer(RS_AucuneImprimanteParDefaut);
    return false;
  }
  TParametresImprimante parametres;
  const bool obtenus = GetPrinterHandle(parametres);
  if (!obtenus) Informer(RS_ErreurRecuperationDriver);
  return obtenus;
}

bool TUtilitaireGestionImprimante::ImprimanteParDefautExiste() {
  try {
    TPrinter& imprimante = Printer();
    const int nombre = static_cast<int>(imprimante.Printers().size());
    const int index = imprimante.PrinterIndex();
    const bool existe = nombre > 0 && index >= 0;
    // With 3 printers, an index of 3 or more becomes -1, the default printer, and the answer is
    // still True.
    if (existe && index >= nombre) imprimante.SetPrinterIndex(-1);
    return existe;
  } catch (const std::exception&) {
    return false;
  }
}

bool TUtilitaireGestionImprimante::GetPrinterHandle(TParametresImprimante& AParametres) {
  try {
    TPrinter& imprimante = Printer();
    const int nombre = static_cast<int>(imprimante.Printers().size());
    if (imprimante.PrinterIndex() < nombre) {
      AParametres = imprimante.ParametresParDefaut();
      return true;
    }
    if (nombre > 0) imprimante.SetPrinterIndex(0);
    return false;
  } catch (const std::exception& e) {
    String texte(RS_ErreurRecuperationDriver);
    texte += u":\r\n";
    texte += MessageDe(e);
    Informer(texte);
    return false;
  }
}

}  // namespace orv
