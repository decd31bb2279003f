// Streams over files: THandleStream over a descriptor that someone else owns,
// TFileStream over a file it opens by name with the console's open modes.
// The share flags become advisory locks, checked between the opens that ask
// for a share mode, in this process or another: flock by default, or the
// open-file-description record locks of fcntl, which network file systems
// pass on to the server (the base files, which may lie on a share).
#pragma once

#include <cstdint>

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

}  // namespace orv
