/*
 * Turns traced texts into lines and appends them to one stream, a file or memory, chosen once at
 * construction. The tracing calls that have something to write end in EcrireLigne, which redacts
 * the text, adds number, date and margin, then encodes the result as UTF-8. TTraceurTexte only
 * moves the indentation around the base calls. The stream position is shared state: at 0 it tells
 * EcrireLigne that the byte-order mark is due.
 */
#include "foundation/logging/CustomTraceur.h"

#include <algorithm>

#include "foundation/logging/FormatSansErreur.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"

namespace orv {

namespace {

constexpr uint8_t kMarqueUtf8[] = {0xEF, 0xBB, 0xBF};

// A writer denies writes to every other open: on the file locks that is the
// exclusive lock (a reader that denies writes, as a viewer does, takes the
// shared lock and would refuse an open writer anyway).
std::unique_ptr<TStream> OuvrirSortie(const String& ANomFichier) {
  if (ANomFichier.empty()) return std::make_unique<TBytesStream>();
  try {
    if (CheminExiste(ANomFichier)) {
      // Moving to the end keeps what the file already holds. A non-empty file then has a position
      // above 0 and gets no second byte-order mark.
      auto flux = std::make_unique<TFileStream>(ANomFichier, fmOpenWrite | fmShareExclusive);
      flux->Seek(0, soEnd);
      return flux;
    }
    return std::make_unique<TFileStream>(ANomFichier, fmCreate | fmShareExclusive);
  } catch (const std::exception&) {
    return std::make_unique<TBytesStream>();
  }
}

}  // namespace

TCustomTraceur::TCustomTraceur(const String& AFileName) : FStream(OuvrirSortie(AFileName)) {}

TCustomTraceur::~TCustomTraceur() = default;

String TCustomTraceur::TracerDebutParagraphe(StringView ANomParagraphe) {
  return TracerChaine(ANomParagraphe);
}

String TCustomTraceur::TracerChaine(StringView AChaine) { return EcrireLigne(AChaine); }

String TCustomTraceur::TracerChaine(StringView AChaine, std::initializer_list<FormatArg> AArgs) {
  const auto texte = FormatSansErreur(AChaine, AArgs);
  // Goes back through the virtual one-text version, so a class that overrides it also receives the
  // formatted texts.
  return texte ? TracerChaine(*texte) : String();
}

String TCustomTraceur::TracerFinParagraphe(int) { return {}; }

String TCustomTraceur::TracerAttribut(StringView ANomAttribut, StringView AValeur) {
  String ligne(ANomAttribut);
  ligne += u" = ";
  ligne += AValeur;
  return TracerChaine(ligne);
}

void TCustomTraceur::Effacer() {
  try {
    FStream->SetSize(0);
    // The position has to be 0 again for the next line to write the byte-order mark. The line
    // counter is not reset and numbering goes on.
    FStream->Seek(0, soBeginning);
  } catch (const std::exception&) {
  }
}

void TCustomTraceur::SetIndentation(int AValeur) { FIndentation = std::max(AValeur, 0); }

void TCustomTraceur::SetTailleIndent(int AValeur) { FTailleIndent = std::clamp(AValeur, 1, 8); }

String TCustomTraceur::EcrireLigne(StringView AChaine) {
  if (!FActif || AChaine.empty()) return {};
  String texte;
  try {
    // Redaction sees the bare text, before the prefixes and before the counter moves: a line
    // dropped here uses up no number.
    texte = FCaviardage ? FCaviardage(AChaine) : String(AChaine);
  } catch (const std::exception&) {
    return {};
  }
  ++FLigneCourante;

  String ligne;
  if (FAvecNumerosDeLigne) ligne = Format(u"[ %5d ] ", {FLigneCourante});
  if (FAvecDateEtHeure) {
    ligne += FormatDateTime(u"dd/mm/yy hh:nn:ss", Now());
    ligne += u" | ";
  }
  if (FIndentation != 0) {
    // Indentation 2 with a size of 2 gives 4 spaces. A text holding CR LF has the margin repeated
    // after each break, so "a", CR LF, "b" stays aligned; number and date stand on the first line
    // only. A lone LF is not taken as a break.
    const String marge(static_cast<size_t>(FIndentation) * static_cast<size_t>(FTailleIndent), u' ');
    String separateur = u"\r\n" + marge;
    ligne += marge;
    for (size_t debut = 0;;) {
      const size_t fin = texte.find(u"\r\n", debut);
      if (fin == String::npos) {
        ligne.append(texte, debut);
        break;
      }
      ligne.append(texte, debut, fin - debut);
      ligne += separateur;
      debut = fin + 2;
    }
  } else {
    ligne += texte;
  }
  ligne += u"\r\n";

  try {
    const std::string octets = UTF8Encode(ligne);
    if (FStream->Position() == 0) FStream->Write(kMarqueUtf8, sizeof kMarqueUtf8);
    FStream->Write(octets.data(), static_cast<int64_t>(octets.size()));
  } catch (const std::exception&) {
    // The output failed (disk full, file gone): the line is lost.
  }
  if (FOnTraceChangeEvent) FOnTraceChangeEvent(*this, ligne);
  return ligne;
}

String TTraceurTexte::TracerDebutParagraphe(StringView ANomParagraphe) {
  String ligne = TCustomTraceur::TracerDebutParagraphe(ANomParagraphe);
  // Raised after the name is written, so the name stays at the outer level and only what follows
  // is indented.
  SetIndentation(Indentation() + 1);
  return ligne;
}

String TTraceurTexte::TracerFinParagraphe(int) {
  SetIndentation(Indentation() - 1);
  return {};
}

}  // namespace orv
