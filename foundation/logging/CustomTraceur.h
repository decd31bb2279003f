// The tracer of one operation: numbered, dated and indented lines written to a
// file or to memory, handed to the components that trace a whole exchange (the
// SMTP test of the e-mail settings, the OAuth token retriever). A tracer never
// raises for its output: a file it cannot open turns it into a memory tracer,
// a line it cannot write is lost.
//
// Every line passes through the tracer's redaction (SetCaviardage) before it
// is written, so that a tracer given to a protocol that carries secrets can be
// made unable to write them (see Caviardage.h).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "foundation/object/ClassInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"

namespace orv {

class TCustomTraceur;

// Called after each line is written, with the complete line (prefixes and the
// final CR LF included).
using TTraceChangeEvent = std::function<void(TCustomTraceur& ASender, const String& AChaine)>;

// Gives the text to write in place of a traced text (the text itself when it
// holds nothing to hide).
using TCaviardage = std::function<String(StringView AChaine)>;

class TCustomTraceur : public TObject {
  ORV_CLASSE(TCustomTraceur, TObject)
public:
  // An empty name traces into memory. An existing file is continued at its
  // end, a missing one created; either is held open, other writers denied,
  // for the tracer's life. When the file cannot be opened or created the
  // tracer traces into memory, without a word.
  explicit TCustomTraceur(const String& AFileName);
  ~TCustomTraceur() override;

  // Each returns the line written, or the empty string when nothing was.
  virtual String TracerDebutParagraphe(StringView ANomParagraphe);
  virtual String TracerChaine(StringView AChaine);
  // Formats, then traces; a pattern that does not format traces nothing.
  virtual String TracerChaine(StringView AChaine, std::initializer_list<FormatArg> AArgs);
  virtual String TracerFinParagraphe(int ATypeParagraphe);
  virtual String TracerAttribut(StringView ANomAttribut, StringView AValeur);

  // Empties the output; the next line starts it again with the byte-order mark.
  void Effacer();

  bool Actif() const { return FActif; }
  void SetActif(bool AValeur) { FActif = AValeur; }
  int Indentation() const { return FIndentation; }
  // Below 0 gives 0.
  void SetIndentation(int AValeur);
  int TailleIndent() const { return FTailleIndent; }
  // Kept within 1..8.
  void SetTailleIndent(int AValeur);
  TStream& Stream() { return *FStream; }
  // Lines written so far, numbered or not.
  int LigneCourante() const { return FLigneCourante; }
  bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
  void SetAvecNumerosDeLigne(bool AValeur) { FAvecNumerosDeLigne = AValeur; }
  bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
  void SetAvecDateEtHeure(bool AValeur) { FAvecDateEtHeure = AValeur; }
  const TTraceChangeEvent& OnTraceChangeEvent() const { return FOnTraceChangeEvent; }
  void SetOnTraceChangeEvent(TTraceChangeEvent AEvenement) { FOnTraceChangeEvent = std::move(AEvenement); }

  // Installs the redaction every traced text goes through (none: texts are
  // written as given). A redaction that raises drops the line.
  void SetCaviardage(TCaviardage ACaviardage) { FCaviardage = std::move(ACaviardage); }

protected:
  // Writes one line of text with the prefixes, the margin and CR LF; the
  // common end of every tracing operation.
  String EcrireLigne(StringView AChaine);

private:
  bool FActif = true;
  int FIndentation = 0;
  int FTailleIndent = 2;
  std::unique_ptr<TStream> FStream;
  int FLigneCourante = 0;
  bool FAvecNumerosDeLigne = false;
  bool FAvecDateEtHeure = false;
  TTraceChangeEvent FOnTraceChangeEvent;
  TCaviardage FCaviardage;
};

// A tracer whose paragraphs indent the lines they hold.
class TTraceurTexte : public TCustomTraceur {
  ORV_CLASSE(TTraceurTexte, TCustomTraceur)
public:
  using TCustomTraceur::TCustomTraceur;

  // Writes the name, then indents the following lines one level deeper.
  String TracerDebutParagraphe(StringView ANomParagraphe) override;
  // Goes back one level (not below 0); writes nothing.
  String TracerFinParagraphe(int ATypeParagraphe) override;
};

}  // namespace orv
