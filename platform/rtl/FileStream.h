// Streams over files: THandleStream over a descriptor that someone else owns,
// TFileStream over a file it opens by name with the console's open modes.
// The share flags become advisory locks, checked between the opens that ask
// for a share mode, in this process or another: flock by default, or the
// open-file-description record locks of fcntl, which network file systems
// pass on to the server (the base files, which may lie on a share).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Stream.h"

namespace orv {

// Open modes: one access mode, or fmCreate, combined with one share flag.
inline constexpr uint16_t fmCreate = 0xFF00;  // create or empty the file, read and write
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareExclusive = 0x0010;  // exclusive lock
inline constexpr uint16_t fmShareDenyWrite = 0x0020;  // shared lock
inline constexpr uint16_t fmShareDenyRead = 0x0030;   // exclusive lock (nothing finer exists)
inline constexpr uint16_t fmShareDenyNone = 0x0040;   // no lock

// How the share flags lock. vpDescription: deny-write is a read lock (the
// open must allow reading), exclusive and deny-read a write lock (the open
// must allow writing). The two kinds never see each other: every opener of a
// file uses the same.
enum class TypeVerrouPartage : uint8_t { vpFlock, vpDescription };

inline constexpr char16_t RS_ImpossibleCreerFichier[] = u"Impossible de créer le fichier %s";
inline constexpr char16_t RS_ImpossibleOuvrirFichier[] = u"Impossible d'ouvrir le fichier %s";

// Reads and writes go straight to the descriptor (no buffering); a system
// error raises EReadError / EWriteError with the system's reason.
class THandleStream : public TStream {
public:
  // Does not take ownership of the descriptor.
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}

  int64_t Read(void* ABuffer, int64_t ACount) override;
  int64_t Write(const void* ABuffer, int64_t ACount) override;
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override;
  void SetSize(int64_t ASize) override;

  int Handle() const { return FHandle; }

protected:
  int FHandle;
};

class TFileStream : public THandleStream {
public:
  // Raises EFCreateError (fmCreate) or EFOpenError naming the file and the
  // system's reason.
  TFileStream(const String& AFileName, uint16_t AMode, TypeVerrouPartage AVerrou = TypeVerrouPartage::vpFlock);
  ~TFileStream() override;

  const String& FileName() const { return FFileName; }

private:
  String FFileName;
};

// The lock of a file kept beside it, in AChemin + ".verrou" (created on first use, never removed:
// another program may hold it), so that the file itself can be replaced by a rename while the
// lock stays held. An advisory open-file-description lock on the whole lock file, shared or
// exclusive, taken without waiting; it binds every program that asks for it. Returns the
// descriptor that holds it (closing it releases the lock). Raises EFOpenError "Impossible
// d'ouvrir le fichier <AChemin> : <reason>", the usual text when another program holds it.
int VerrouillerFichierCompagnon(const String& AChemin, bool AExclusif);
inline constexpr char16_t kExtensionFichierVerrou[] = u".verrou";

// A new content for a file, written into a hidden file beside it (same folder, same access mode)
// and put in the file's place in one step: until Remplacer succeeds the file is untouched, and a
// crash at any point leaves the old content or the new one whole, never a mix.
class TRemplacementFichier {
public:
  // Raises EFCreateError naming AChemin.
  explicit TRemplacementFichier(const String& AChemin);
  // Removes the new file unless it took the file's place.
  ~TRemplacementFichier();
  TRemplacementFichier(const TRemplacementFichier&) = delete;
  TRemplacementFichier& operator=(const TRemplacementFichier&) = delete;

  // Where the new content is written.
  TStream& Flux() { return *FFlux; }
  // Puts the new content on disk, renames it over the file and puts the folder's entry on disk;
  // then AHandle (-1: none), a descriptor open on the old file, is made to refer to the new one
  // with the same access. Raises EWriteError with the system's reason; the file is then the old
  // one, unless the failure came after the rename (only the folder's sync or the reopening).
  void Remplacer(int AHandle);

private:
  String FChemin;
  std::string FCheminTemporaire;
  int FHandle = -1;
  std::unique_ptr<THandleStream> FFlux;
};

}  // namespace orv
