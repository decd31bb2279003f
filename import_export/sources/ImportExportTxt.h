// The text sources of an import: a text file with a separator (CSV included) and the text pasted
// on the clipboard. Their columns are numbered from 1; each line is split at the separator only
// (a value in double quotes may hold it, "" stands for one quote), empty lines are skipped, the
// header lines dropped. The file is outside input: it is refused whole above the size limit, its
// encoding comes from its byte-order mark, else UTF-8 when its bytes are valid UTF-8, else
// Windows-1252; a line over the length limit is reported as an error line and the run goes on.
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "import_export/moteur/ImportExport.h"
#include "import_export/moteur/ImportExportView.h"
#include "import_export/sources/LimitesSourceTexte.h"

namespace orv {

class TEncoding;
class TMemoryStream;
class TStream;
class TTextStreamReader;

class TSourceImportTxt : public TSourceImport {
  ORV_CLASSE(TSourceImportTxt, TSourceImport)
public:
  // The stream and the options stay with the caller (nil options: defaults of the source's
  // own). AEncodingSiPasBOM nil: the rule above. Raises EExceptionImportExport naming
  // ANomFichier when the stream is above the size limit.
  TSourceImportTxt(TStream& AStream, char16_t ASeparateur, int32_t ANbLignesEntete,
                   TOptionsFormatImportExport* AOptions, const TEncoding* AEncodingSiPasBOM,
                   StringView ANomFichier = {});
  ~TSourceImportTxt() override;

  void Ouvrir() override;
  bool LigneSuivante() override;
  void LireLigne(TCorrespondanceImport& ACorresp) override;
  void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorresp) override;
  void GetLigneCourante(TStrings& AListe) const override;
  int32_t GetNumeroLigne() const override;

  char16_t FSeparateur;
  // -1: no limit; a limited source delivers FLimite + 1 lines.
  int32_t FLimite = -1;
  int32_t FNbLignesLues = 0;
  // The last line read, as it stands in the file.
  String FLigneCourante;
  // The number of columns is taken from the first data line only.
  bool FPremiereLigneSeule = true;
  int32_t FNbLignesEntete;
  TLimitesSourceTexte FLimites;

  // The most columns a source names (a line's further values are dropped).
  static constexpr int32_t kMaxColonnes = 4096;

protected:
  // For a source that owns its stream.
  TSourceImportTxt(std::unique_ptr<TStream> AStream, char16_t ASeparateur, int32_t ANbLignesEntete,
                   TOptionsFormatImportExport* AOptions, const TEncoding* AEncodingSiPasBOM);

private:
  void Preparer(int32_t ANbLignesEntete, const TEncoding* AEncodingSiPasBOM, StringView ANomFichier);
  void SauterEntete();
  // The next line that gives values (or the end); false when the line is over the length limit.
  bool LireValeurs();

  std::unique_ptr<TStream> FFluxPossede;
  TStream& FStream;
  std::unique_ptr<TTextStreamReader> FLecteur;
  std::unique_ptr<TOptionsFormatImportExport> FOptionsPropres;
  // The values of the last line read: the first FNombreValeurs entries (the others keep their
  // storage for the next lines).
  std::vector<String> FValeurs;
  size_t FNombreValeurs = 0;
  int32_t FLongueurLigneLue = 0;
  // The field of each column of the correspondence being read, found once a run.
  const TCorrespondanceImport* FCorrespCache = nullptr;
  std::vector<TChampImport*> FChampsParColonne;
};

class TSourceImportClipboard : public TSourceImportTxt {
  ORV_CLASSE(TSourceImportClipboard, TSourceImportTxt)
public:
  // Takes the clipboard's text (within the size limit) as UTF-16 little-endian units.
  TSourceImportClipboard(char16_t ASeparateur, int32_t ANbLignesEntete, TOptionsFormatImportExport* AOptions);

private:
  static std::unique_ptr<TStream> FluxPressePapiers();
};

// Splits a line at ASeparateur only, as the delimited texts of the string lists do with a strict
// delimiter: a value that begins with a double quote runs to its closing quote ("" inside stands
// for one), a separator at the end gives a last empty value, a NUL ends the line. The values go
// into the first ANombre entries of AValeurs, whose other entries keep their storage.
void DecouperLigneStricte(StringView ALigne, char16_t ASeparateur, std::vector<String>& AValeurs, size_t& ANombre);

class TViewSourceImportTxt : public TViewImportSource {
  ORV_CLASSE(TViewSourceImportTxt, TViewImportSource)
public:
  TViewSourceImportTxt();

  TSourceImportTxt* SourceTxt() const { return dynamic_cast<TSourceImportTxt*>(FSource); }

  char16_t FSeparateurChamps = u';';
};

}  // namespace orv
