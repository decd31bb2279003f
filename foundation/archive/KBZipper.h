// Reading and writing zip archives through interfaces: TKBUnZipper checks and
// extracts archives (by filter, by name or by index, with the entries' dates,
// a selection of entries and progress in percent); TKBZipper packs files,
// streams and raw-copied entries into an archive. The support requests use
// them to check an attached archive and to pack their attachments.
//
// Filters are lists of patterns separated by ';'. A pattern has an optional
// folder part and a file part, compared with the entry's without regard to
// case; '*' stands for any run of characters and '?' for one. A leading drive
// ("C:\") or share ("\\serveur\partage\") is ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/archive/KBZipFile.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

// Progress of the entry being read or written, in percent.
using TEvenementProgression = std::function<void(TObject* ASender, int32_t APourcentage)>;
using TNotifyEventArchive = std::function<void(TObject* ASender)>;

// Extraction options (a set of bits).
inline constexpr uint8_t kExtraireAussiRepertoires = 1;  // a filter also extracts folder entries
inline constexpr uint8_t kGarderSousDossiers = 2;        // entries keep their folders

class IUnZipper : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E72A62E4-438D-4017-A4BC-3A1BEDEB7A7A}");

  virtual void OuvrirFichier(const String& AZipFileName) = 0;
  // The stream is read from its beginning and must outlive the reader's use.
  virtual void OuvrirFlux(TStream* AZipFileStream) = 0;
  virtual void ChargerFlux(TStream* AZipFileStream) = 0;
  // Closes the archive, unless it was opened on a stream.
  virtual void Fermer() = 0;
  virtual void ExtraireTout() = 0;
  virtual void ExtraireFiltre(const String& AFiltre) = 0;
  virtual void ExtraireFichier(const String& AFileName) = 0;
  virtual void ExtraireIndex(int32_t AIndex) = 0;
  // The entry's data, its CRC-32 checked.
  virtual void LireFichierDansFlux(const String& AFileName, TStream& AStream) = 0;
  virtual void LireIndexDansFlux(int32_t AIndex, TStream& AStream) = 0;
  virtual void ExtraireIndexSous(int32_t AIndex, const String& ANomFichierRelatifImpose) = 0;
  virtual std::unique_ptr<TMemoryStream> RecupererFluxCompresse(int32_t AIndex) = 0;
  virtual void Selectionner(const String& AFiltre, bool AMotifUnique) = 0;
  virtual void ViderSelection() = 0;
  virtual int32_t NombreFichiers() = 0;
  virtual int32_t IndexOf(const String& AFileName) = 0;
  // The entry's name with '\' separators.
  virtual String NomFichier(int32_t AIndex) = 0;
  virtual int32_t IndexDansSelection(int32_t AIndex) = 0;
  virtual bool EstOuvert() = 0;
  virtual std::vector<int32_t> IndexSelectionnes() = 0;
  virtual String GetRepertoireDestination() = 0;
  virtual void SetRepertoireDestination(const String& AValeur) = 0;
  virtual void SetOptions(uint8_t AOptions) = 0;
  virtual TEvenementProgression GetOnProgression() = 0;
  virtual void SetOnProgression(const TEvenementProgression& AValeur) = 0;
  virtual TNotifyEventArchive GetEvenementReserve1() = 0;
  virtual void SetEvenementReserve1(const TNotifyEventArchive& AValeur) = 0;
  virtual TNotifyEventArchive GetEvenementReserve2() = 0;
  virtual void SetEvenementReserve2(const TNotifyEventArchive& AValeur) = 0;
};

class IZipper : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{EB58BD8A-18F3-4803-B14D-7D2153CA361A}");

  // Updates the file when it exists, else creates it.
  virtual void OuvrirFichier(const String& AZipFileName) = 0;
  // Starts a new archive in the stream, which must outlive the writer's use.
  virtual void OuvrirFlux(TStream* AStream) = 0;
  virtual void ChargerFlux(TStream* AStream) = 0;
  virtual void Fermer() = 0;
  virtual void AjouterOctets(const String& ANomDansArchive, const TBytes& AOctets) = 0;
  virtual void AjouterFlux(const String& ANomDansArchive, TStream& AStream) = 0;
  // Adds nothing when the archive has an entry of that name.
  virtual void AjouterFichier(const String& ANomFichier, const String& ANomDansArchive) = 0;
  virtual void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) = 0;
  virtual void AjouterFluxCompresse(const String& ANomFichier, TStream& AStream) = 0;
  virtual void OperationReservee1() = 0;
  virtual std::unique_ptr<TMemoryStream> RecupererFluxCompresse(int32_t AIndex) = 0;
  virtual int64_t Size() = 0;
  virtual int32_t NombreFichiers() = 0;
  virtual int32_t IndexOf(const String& AFileName) = 0;
  virtual uint32_t Crc32Fichier(int32_t AIndex) = 0;
  virtual uint32_t PositionEnteteLocale(int32_t AIndex) = 0;
  virtual bool GereFluxCompresses() = 0;
  virtual bool EstOuvert() = 0;
  virtual void ChangerDateDerniereModification(int32_t AIndex, int32_t ADerniereModification) = 0;
  virtual void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) = 0;
  virtual void OperationReservee2() = 0;
};

class TKBUnZipper : public TObjetInterfacable, public IUnZipper {
  ORV_CLASSE(TKBUnZipper, TObjetInterfacable, IUnZipper)
public:
  explicit TKBUnZipper(bool AAutoLiberation);
  ~TKBUnZipper() override;

  void OuvrirFichier(const String& AZipFileName) override;
  void OuvrirFlux(TStream* AZipFileStream) override;
  void ChargerFlux(TStream* AZipFileStream) override;
  void Fermer() override;
  void ExtraireTout() override;
  void ExtraireFiltre(const String& AFiltre) override;
  void ExtraireFichier(const String& AFileName) override;
  void ExtraireIndex(int32_t AIndex) override;
  void LireFichierDansFlux(const String& AFileName, TStream& AStream) override;
  void LireIndexDansFlux(int32_t AIndex, TStream& AStream) override;
  void ExtraireIndexSous(int32_t AIndex, const String& ANomFichierRelatifImpose) override;
  std::unique_ptr<TMemoryStream> RecupererFluxCompresse(int32_t AIndex) override;
  void Selectionner(const String& AFiltre, bool AMotifUnique) override;
  void ViderSelection() override;
  int32_t NombreFichiers() override;
  int32_t IndexOf(const String& AFileName) override;
  String NomFichier(int32_t AIndex) override;
  int32_t IndexDansSelection(int32_t AIndex) override;
  bool EstOuvert() override;
  std::vector<int32_t> IndexSelectionnes() override;
  String GetRepertoireDestination() override;
  void SetRepertoireDestination(const String& AValeur) override;
  void SetOptions(uint8_t AOptions) override;
  TEvenementProgression GetOnProgression() override;
  void SetOnProgression(const TEvenementProgression& AValeur) override;
  TNotifyEventArchive GetEvenementReserve1() override;
  void SetEvenementReserve1(const TNotifyEventArchive& AValeur) override;
  TNotifyEventArchive GetEvenementReserve2() override;
  void SetEvenementReserve2(const TNotifyEventArchive& AValeur) override;

private:
  // Checks the entries (names, links, total size), then extracts them.
  void ExtraireEntrees(const std::vector<int>& AIndex);

  std::unique_ptr<TKBZipFile> FZipFile;
  String FRepertoireDestination;
  uint8_t FOptionsExtraction = 0;
  std::vector<TZipHeader> FSelectionEntetes;
  std::vector<int32_t> FSelectionIndex;
  bool FOuvertSurFlux = false;
  TEvenementProgression FOnProgression;
  TNotifyEventArchive FEvenementReserve1;
  TNotifyEventArchive FEvenementReserve2;
};

class TKBZipper : public TObjetInterfacable, public IZipper {
  ORV_CLASSE(TKBZipper, TObjetInterfacable, IZipper)
public:
  explicit TKBZipper(bool AAutoLiberation);
  ~TKBZipper() override;

  void OuvrirFichier(const String& AZipFileName) override;
  void OuvrirFlux(TStream* AStream) override;
  void ChargerFlux(TStream* AStream) override;
  void Fermer() override;
  void AjouterOctets(const String& ANomDansArchive, const TBytes& AOctets) override;
  void AjouterFlux(const String& ANomDansArchive, TStream& AStream) override;
  void AjouterFichier(const String& ANomFichier, const String& ANomDansArchive) override;
  void GererPreAllocation(int64_t ATailleMajoreeProchainementAjoutee) override;
  void AjouterFluxCompresse(const String& ANomFichier, TStream& AStream) override;
  void OperationReservee1() override {}
  std::unique_ptr<TMemoryStream> RecupererFluxCompresse(int32_t AIndex) override;
  int64_t Size() override;
  int32_t NombreFichiers() override;
  int32_t IndexOf(const String& AFileName) override;
  uint32_t Crc32Fichier(int32_t AIndex) override;
  uint32_t PositionEnteteLocale(int32_t AIndex) override;
  bool GereFluxCompresses() override { return true; }
  bool EstOuvert() override;
  void ChangerDateDerniereModification(int32_t AIndex, int32_t ADerniereModification) override;
  void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) override;
  void OperationReservee2() override {}

private:
  std::unique_ptr<TKBZipFile> FZipFile;
};

// The message of the error result returned to callers, in this process or
// another, that read the content of an archive that cannot be read
// (TErreurExtracteurArchiveInconnu, foundation/archive/ErreurExtracteurArchiveInconnu.h).
inline constexpr StringView RS_ExtracteurArchiveInconnu = u"Le contenu du fichier est corrompu";

// ---- Filters and progress

// A folder entry: attribute bit 0x10, or a name ending with '/' or '\'.
bool EstRepertoireArchive(const TZipHeader& AHeader, StringView ANom);
// Whether one of the ';'-separated patterns of AFiltre (trimmed) matches the
// entry; an empty filter matches nothing.
bool FiltreCorrespond(StringView AFiltre, StringView ANomEntree, bool AEstRepertoire);
// One pattern against an entry name ('/' or '\' separators).
bool MotifCorrespond(StringView AMotif, StringView ANomEntree, bool AEstRepertoire);
// Splits a pattern ('\' separators) into its drive or share prefix, its folder
// part (with its final '\') and its file part.
void DecouperCheminFiltre(StringView AMotif, String& APrefixe, String& ADossier, String& AFichier);
// Folder part (when the pattern has one) and file part, without regard to case.
bool CorrespondChemin(StringView ANom, StringView AMotif);
// '*' and '?' wildcards. An empty text matches only an empty pattern; "*" and
// "*.*" match any other text. Takes at most text length x pattern length steps.
bool CorrespondJoker(StringView ATexte, StringView AMotif);
// 0 at the start or for an empty entry, 100 at the end.
int32_t PourcentageProgression(int64_t APosition, int64_t ATaille);

}  // namespace orv
