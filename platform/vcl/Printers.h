// The print queues of the machine as the console's printing sees them: their names, the default one,
// the current one (PrinterIndex) and, for the current one, its resolution and its page with the part
// of it the printer can reach. The queues are those of the CUPS server the process talks to
// (CUPS_SERVER, else the local one); the list is read on first use and again by Rafraichir.
// A job's settings (copies, paper, orientation...) are a record of the job, TParametresImprimante,
// never a state of the printer object: nothing a printout sets outlives it. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

// A printer that does not exist, or a request the printer object cannot serve.
ORV_EXCEPTION(EPrinter, Exception);

inline constexpr char16_t RS_IndexImprimanteHorsLimites[] = u"Index d'imprimante hors limites";
inline constexpr char16_t RS_AucuneImprimanteSelectionnee[] = u"Aucune imprimante sélectionnée";
inline constexpr char16_t RS_ImpressionNonEnCours[] = u"Impression non en cours";

enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// The paper numbers options store ("FormatPapier"): the numbers printer drivers have always used.
inline constexpr int kPapierChoixImprimante = 0;  // the printer's own paper
inline constexpr int kPapierLettre = 1;
inline constexpr int kPapierA3 = 8;
inline constexpr int kPapierA4 = 9;
inline constexpr int kPapierA5 = 11;
inline constexpr int kPapierPersonnalise = 256;  // a size given by the user

// The size in tenths of a millimetre (portrait) of a stored paper number; nothing for 0, 256 or a
// number the table does not know.
std::optional<TSize> TaillePapier10eMm(int ANumeroPapier);

// The settings of one print job, read from the printer then changed by the printout.
struct TParametresImprimante {
  String Imprimante;  // the queue
  int Copies = 1;
  bool CopiesTriees = false;  // each copy whole before the next
  bool Couleur = true;
  int FormatPapier = kPapierA4;
  TPrinterOrientation Orientation = poPortrait;
  // The paper of FormatPapier kPapierPersonnalise, in tenths of a millimetre (portrait).
  TSize PapierPersonnalise10eMm;
};

// A paper a queue offers: its name as the driver gives it and its stored number
// (kPapierPersonnalise for a size the table does not know).
struct TPapierImprimante {
  String Nom;
  int Numero = kPapierPersonnalise;
};

class TMetafile;

// The printer object of the process (Printer()).
class TPrinter {
public:
  TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;
  ~TPrinter();

  // The queues' names, in the server's order.
  const std::vector<String>& Printers();
  // Reads the queues again; the current number is kept as it is, even past the list's end.
  void Rafraichir();

  // The current printer's number: the default printer's until another is chosen, -1 while there
  // is no default.
  int PrinterIndex();
  // -1 goes back to the default printer; any other number must be in the list (EPrinter
  // otherwise).
  void SetPrinterIndex(int AIndex);
  // The default printer's number, -1 when none.
  int IndexImprimanteParDefaut();

  // The settings a job on the current printer starts from (its name, its default paper and
  // colour); EPrinter when the current number is not in the list or the queue is gone.
  TParametresImprimante ParametresParDefaut();
  // Dots per inch of the current printer, horizontally and vertically (EPrinter as above).
  TSize Resolution();
  // The current printer's page in its pixels, (0, 0) at the sheet's corner, and the part the
  // printer reaches, for these settings (EPrinter as above).
  TRect RectPage(const TParametresImprimante& AParametres);
  TRect RectImprimable(const TParametresImprimante& AParametres);
  // The papers of a queue in the driver's order (EPrinter when the queue is gone).
  std::vector<TPapierImprimante> Papiers(StringView AImprimante);
  // The font families a printout may use, in the font database's order: the pages reach the
  // printer drawn, so it prints every face the process can draw with.
  std::vector<String> Fonts();

private:
  void Lire();

  std::vector<String> FNoms;
  int FParDefaut = -1;
  int FIndex = -1;
  bool FLu = false;
};

// The printer object of the process.
TPrinter& Printer();

// One print job on a queue, with its settings and title, fed sheet by sheet with recorded pages.
// Drawing starts at the corner of the part of the sheet the printer reaches. A job left unfinished
// is abandoned when the object goes.
class TTravailImpression {
public:
  // EPrinter when the queue is gone.
  TTravailImpression(const TParametresImprimante& AParametres, StringView ATitre);
  TTravailImpression(const TTravailImpression&) = delete;
  TTravailImpression& operator=(const TTravailImpression&) = delete;
  ~TTravailImpression();

  // EPrinter (RS_ImpressionNonEnCours) when the job cannot start.
  void Commencer();
  bool EnCours() const;
  void NouvelleFeuille();
  // The page, recorded at AResolution dots per inch, drawn at the sheet's resolution; AQuartDeTour
  // +1 turns it by 90 degrees clockwise, -1 counter-clockwise, and the turned page is brought back
  // wholly onto the sheet.
  void DessinerPage(const TMetafile& APage, int AResolution, int AQuartDeTour);
  // Sends the job (EPrinter when it is not printing).
  void Terminer();
  void Abandonner();

private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
