/*
 * Provides the operations common to streams, and a stream held in one growing heap block. Size and
 * CopyFrom are built on seeking and on buffered reads and writes; file loading and saving go
 * through the stream versions. In the memory stream, FSize never exceeds FCapacity, while
 * FPosition may lie beyond FSize until a write fills the gap. Growth passes through Reallouer,
 * which changes the block and its capacity together.
 */
#include "platform/rtl/Stream.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"

namespace orv {

namespace {
constexpr int64_t kTaillePieceCopie = 1 << 20;
constexpr int64_t kCapaciteMinimale = 256;

// The bytes are left uninitialised, since CopyFrom reads into them before writing them out.
std::unique_ptr<uint8_t[]> Allouer(int64_t ATaille) {
  return std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(ATaille));
}
}  // namespace

// ---- TStream

TStream::~TStream() = default;

// Measured by seeking to the end, so the position must be saved and put back.
int64_t TStream::Size() {
  const int64_t position = Seek(0, soCurrent);
  const int64_t taille = Seek(0, soEnd);
  Seek(position, soBeginning);
  return taille;
}

void TStream::ErreurLecture() { throw EReadError(RS_ErreurLectureFlux); }
void TStream::ErreurEcriture() { throw EWriteError(RS_ErreurEcritureFlux); }

int64_t TStream::CopyFrom(TStream& ASource, int64_t ACount) {
  // A count of zero or less means the whole source from its start; a positive count copies from
  // the source's current position.
  if (ACount <= 0) {
    ASource.SetPosition(0);
    ACount = ASource.Size();
  }
  if (ACount == 0) return 0;
  // The buffer is never larger than the copy. For 2.5 MiB, the pieces are 1, 1 and 0.5 MiB.
  const int64_t piece = std::min(ACount, kTaillePieceCopie);
  const auto tampon = Allouer(piece);
  for (int64_t reste = ACount; reste > 0;) {
    const int64_t n = std::min(reste, piece);
    ASource.ReadBuffer(tampon.get(), n);
    WriteBuffer(tampon.get(), n);
    reste -= n;
  }
  return ACount;
}

void TStream::AjusterCapacite(int64_t) {}

// ---- TMemoryStream

TMemoryStream::TMemoryStream() = default;
TMemoryStream::~TMemoryStream() = default;

int64_t TMemoryStream::Seek(int64_t AOffset, TSeekOrigin AOrigin) {
  int64_t base = 0;
  switch (AOrigin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = FPosition; break;
    case soEnd: base = FSize; break;
    default: throw EStreamError(RS_PositionFluxInvalide);
  }
  int64_t position;
  // Going beyond the end is allowed, before the start is not: with a size of 10, soEnd and -3 give
  // 7, while -11 throws. FPosition changes only after this test.
  if (__builtin_add_overflow(base, AOffset, &position) || position < 0) throw EStreamError(RS_PositionFluxInvalide);
  FPosition = position;
  return position;
}

void TMemoryStream::SetSize(int64_t ASize) {
  if (ASize < 0) throw EStreamError(RS_PositionFluxInvalide);
  if (ASize > FCapacity) Reallouer(ASize);
  // realloc leaves added bytes indeterminate, and a former shrink may have left old data here.
  // Shrinking keeps the capacity.
  if (ASize > FSize) std::memset(FMemory.get() + FSize, 0, static_cast<size_t>(ASize - FSize));
  FSize = ASize;
  if (FPosition > ASize) FPosition = ASize;
}

void TMemoryStream::AjusterCapacite(int64_t ACapacite) {
  if (ACapacite > FCapacity) Reallouer(ACapacite);
}

void TMemoryStream::PreparerRemplissage(int64_t ACount) {
  if (ACount < 0) throw EStreamError(RS_PositionFluxInvalide);
  FSize = FPosition = 0;
  // Nothing of the old content is kept: a block too small is replaced rather than moved.
  if (ACount > FCapacity) {
    FMemory.reset();
    // Cleared before allocating, so that a failed allocation leaves a consistent empty stream.
    FCapacity = 0;
    Reallouer(std::max<int64_t>(ACount, 1));
  }
}

void TMemoryStream::Clear() {
  FMemory.reset();
  FSize = FPosition = FCapacity = 0;
}

void TMemoryStream::Agrandir(int64_t ACount) {
  int64_t fin;
  if (__builtin_add_overflow(FPosition, ACount, &fin)) throw EWriteError(RS_ErreurEcritureFlux);
  // Doubling keeps runs of small writes from reallocating each time: with 256 bytes, writing 10 at
  // position 250 needs 260 and allocates 512. Near the int64_t limit, where doubling would
  // overflow, the exact need is used.
  if (fin > FCapacity)
    Reallouer(std::max({fin, FCapacity > INT64_MAX / 2 ? fin : FCapacity * 2, kCapaciteMinimale}));
  RemplirEcart();
}

// After a seek beyond the end, the bytes between the end and the position
// read as zeros once something is written there.
void TMemoryStream::RemplirEcart() {
  if (FPosition > FSize)
    std::memset(FMemory.get() + FSize, 0, static_cast<size_t>(FPosition - FSize));
}

// The block comes from malloc or realloc, so it must go back through free, not delete[].
void TMemoryStream::LibererBloc::operator()(uint8_t* ABloc) const noexcept { std::free(ABloc); }

void TMemoryStream::Reallouer(int64_t ACapacite) {
  void* bloc = std::realloc(FMemory.get(), static_cast<size_t>(ACapacite));
  // A failed realloc leaves the old block valid and still owned, so the content survives the
  // exception.
  if (!bloc) throw std::bad_alloc();
  (void)FMemory.release();  // moved (or kept) by realloc
  // Ownership had to be released first, otherwise reset would free a block realloc had already
  // dealt with.
  FMemory.reset(static_cast<uint8_t*>(bloc));
  FCapacity = ACapacite;
}

void TMemoryStream::LoadFromStream(TStream& ASource) {
  ASource.SetPosition(0);
  const int64_t taille = ASource.Size();
  if (taille < 0) throw EReadError(RS_ErreurLectureFlux);
  // Read into a new block, so that a failed read leaves the content as it was.
  std::unique_ptr<uint8_t[], LibererBloc> memoire(
      static_cast<uint8_t*>(std::malloc(static_cast<size_t>(std::max<int64_t>(taille, 1)))));
  if (!memoire) throw std::bad_alloc();
  ASource.ReadBuffer(memoire.get(), taille);
  FMemory = std::move(memoire);
  // An empty source still gets one byte, because malloc(0) may return null and would look like a
  // failure.
  FCapacity = std::max<int64_t>(taille, 1);
  FSize = taille;
  if (FPosition > FSize) FPosition = FSize;
}

// Writes the whole content whatever the position, which does not move.
void TMemoryStream::SaveToStream(TStream& ADestination) { ADestination.WriteBuffer(FMemory.get(), FSize); }

void TMemoryStream::LoadFromFile(const String& AFileName) {
  TFileStream fichier(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fichier);
}

void TMemoryStream::SaveToFile(const String& AFileName) {
  TFileStream fichier(AFileName, fmCreate);
  SaveToStream(fichier);
}

// ---- TBytesStream

TBytesStream::TBytesStream(const TBytes& ABytes) {
  if (ABytes.empty()) return;
  WriteBuffer(ABytes.data(), static_cast<int64_t>(ABytes.size()));
  // Writing left the position at the end; reading must start at the first byte.
  SetPosition(0);
}

TBytes TBytesStream::Bytes() {
  const uint8_t* debut = Memory();
  // Returns a copy, so later writes to the stream do not affect it.
  return debut ? TBytes(debut, debut + Size()) : TBytes();
}

}  // namespace orv
