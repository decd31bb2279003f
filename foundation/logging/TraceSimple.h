// Named trace files with an activation level. Every simple trace is entered in
// the process-wide list when it is created, so that any code can write to it
// by name without holding it; each line opens the file, appends and closes it,
// so the file can be read, copied or deleted at any time. Owners create their
// traces at start-up and set the level (the state changes of the controller
// link read theirs from the machine registry, update mode from its command
// line).
//
// The list and the lines are guarded by one lock, so traces are written from
// any thread: lines of one process never interleave nor push each other out.
// A line meets another process's open of the file (an exclusive file lock)
// only to be dropped. Nothing here raises for a file problem.
#pragma once

#include <initializer_list>
#include <memory>

#include "foundation/logging/Chaines_Journalisation.h"
#include "foundation/object/ClassInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/String.h"

namespace orv {

class TTraceSimple : public TObject {
  ORV_CLASSE(TTraceSimple, TObject)
public:
  // Level 0 (off), indentation 0; appended to the process-wide list.
  TTraceSimple(StringView ANomTrace, StringView ANomFichier, bool ATraceDatee, int ANbNiveaux, bool ATracesDeControle);
  // Deactivates, then leaves the list.
  ~TTraceSimple() override;

  // Stores the level, then calls ChangementNiveau(previous, new).
  void Activer(int ANiveau);
  static void Activer(StringView ANomTrace, int ANiveau);
  // Writes "Trace désactivée." when it has control lines and is on, then
  // turns the trace off (without ChangementNiveau).
  void Desactiver();
  void Indenter();
  // Only when the indentation is above 1.
  void Desindenter();

  // A line of level aNiveau is written while the trace's level is at least aNiveau.
  void Tracer(StringView ATrace, int ANiveau);
  static void Tracer(StringView ANomTrace, StringView ATrace, int ANiveau);
  // Formats only when the line is to be written; a pattern that does not
  // format writes nothing.
  void FormatterEtTracer(StringView AFormatTrace, std::initializer_list<FormatArg> AArgs, int ANiveau);
  static void FormatterEtTracer(StringView ANomTrace, StringView AFormatTrace, std::initializer_list<FormatArg> AArgs,
                                int ANiveau);
  void TracerSi(StringView ATrace, bool ACond, int ANiveau);

  // The first trace created under that exact name (case counts), or nil. The
  // pointer is good only while its owner keeps the trace: the class-level
  // operations above hold the list's lock around lookup and writing, and
  // are the way to reach a trace owned by another thread.
  static TTraceSimple* ChercherTrace(StringView ANomTrace);

  int Niveau() const { return FNiveauActivation; }
  String NomFichier() const { return GetNomFichier(); }
  const String& NomTrace() const { return FNomTrace; }
  int NbNiveaux() const { return FNbNiveaux; }
  int NiveauIndentation() const { return FNiveauIndentation; }
  bool TraceDatee() const { return FTraceDatee; }
  void SetTraceDatee(bool AValeur) { FTraceDatee = AValeur; }

  // For the program's end (late finalisers): switches off the traces still in
  // the list and takes them out of it, then frees the list. A trace has one
  // owner, the one that created it (CreerTrace* hand it over in a unique_ptr),
  // which alone destroys it.
  static void Finaliser();

protected:
  // The file every line goes to.
  virtual String GetNomFichier() const { return FNomFichierTrace; }
  // Writes the control line of the new level when control lines are on and
  // the level changed.
  virtual void ChangementNiveau(int AAncien, int ANouveau);
  // Appends one line to the file, whatever the level (the control lines go
  // straight here).
  void EcrireLigne(StringView ATrace);

private:
  String FNomTrace;
  String FNomFichierTrace;
  int FNbNiveaux;
  int FNiveauActivation = 0;
  int FNiveauIndentation = 0;
  bool FTraceDatee;
  bool FTracesControle;
};

// The traces of the program that other parts know by name.
inline constexpr StringView kCleRegistreTraces = u"Software\\Kerbel\\Traces";
inline constexpr StringView kNomTraceEtatsServeur = u"EtatsServeur";
inline constexpr StringView kNomTraceMisesAJour = u"TracesMaJ";
inline constexpr StringView kFichierTestConfigurationEmail = u"TestConfigurationEmailServeur.log";

// The level of a trace set on the machine: the integer value named after the
// trace under HKEY_LOCAL_MACHINE "Software\Kerbel\Traces"; 0 when it is
// missing or unreadable.
int NiveauTraceRegistre(StringView ANomTrace);

// The trace of the controller link's state changes: "EtatsServeur" on
// <instance folder>/Debug/Etats.traces, dated lines, two levels, no control
// lines, activated at the level the registry sets.
std::unique_ptr<TTraceSimple> CreerTraceEtatsServeur(StringView ADossierInstance);
// The trace of update mode: "TracesMaJ" on
// <instance folder>/Journaux/TracesMaj/MisesAJour.traces, dated lines, one
// level, control lines, activated at level 1 when asked (the "traces" switch).
std::unique_ptr<TTraceSimple> CreerTraceMisesAJour(StringView ADossierInstance, bool AActiver);

}  // namespace orv
