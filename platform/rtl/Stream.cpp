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

std::unique_ptr<uint8_t[]> Allouer(int64_t taille) {
  return std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(taille));
}
}  // namespace

// ---- TStream

TStream::~TStream() = default;

int64_t TStream::Size() {
  const int64_t position = Seek(0, soCurrent);
  const int64_t taille = Seek(0, soEnd);
  Seek(position, soBeginning);
  return taille;
}

void TStream::ErreurLecture() { throw EReadError(RS_ErreurLectureFlux); }
void TStream::ErreurEcriture() { throw EWriteError(RS_ErreurEcritureFlux); }

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count <= 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (count == 0) return 0;
  const int64_t piece = std::min(count, kTaillePieceCopie);
  const auto tampon = Allouer(piece);
  for (int64_t reste = count; reste > 0;) {
    const int64_t n = std::min(reste, piece);
    source.ReadBuffer(tampon.get(), n);
    WriteBuffer(tampon.get(), n);
    reste -= n;
  }
  return count;
}

void TStream::AjusterCapacite(int64_t) {}

// ---- TMemoryStream

TMemoryStream::TMemoryStream() = default;
TMemoryStream::~TMemoryStream() = default;

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  switch (origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = FPosition; break;
    case soEnd: base = FSize; break;
    default: throw EStreamError(RS_PositionFluxInvalide);
  }
  int64_t position;
  if (__builtin_add_overflow(base, offset, &position) || position < 0)
    throw EStreamError(RS_PositionFluxInvalide);
  FPosition = position;
  return position;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError(RS_PositionFluxInvalide);
  if (size > FCapacity) Reallouer(size);
  if (size > FSize) std::memset(FMemory.get() + FSize, 0, static_cast<size_t>(size - FSize));
  FSize = size;
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::AjusterCapacite(int64_t capacite) {
  if (capacite > FCapacity) Reallouer(capacite);
}

void TMemoryStream::Clear() {
  FMemory.reset();
  FSize = FPosition = FCapacity = 0;
}

void TMemoryStream::Agrandir(int64_t count) {
  int64_t fin;
  if (__builtin_add_overflow(FPosition, count, &fin)) throw EWriteError(RS_ErreurEcritureFlux);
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

void TMemoryStream::LibererBloc::operator()(uint8_t* ABloc) const noexcept { std::free(ABloc); }

void TMemoryStream::Reallouer(int64_t capacite) {
  void* bloc = std::realloc(FMemory.get(), static_cast<size_t>(capacite));
  if (!bloc) throw std::bad_alloc();
  (void)FMemory.release();  // moved (or kept) by realloc
  FMemory.reset(static_cast<uint8_t*>(bloc));
  FCapacity = capacite;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  const int64_t taille = source.Size();
  if (taille < 0) throw EReadError(RS_ErreurLectureFlux);
  // Read into a new block, so that a failed read leaves the content as it was.
  std::unique_ptr<uint8_t[], LibererBloc> memoire(
      static_cast<uint8_t*>(std::malloc(static_cast<size_t>(std::max<int64_t>(taille, 1)))));
  if (!memoire) throw std::bad_alloc();
  source.ReadBuffer(memoire.get(), taille);
  FMemory = std::move(memoire);
  FCapacity = std::max<int64_t>(taille, 1);
  FSize = taille;
  if (FPosition > FSize) FPosition = FSize;
}

void TMemoryStream::SaveToStream(TStream& destination) {
  destination.WriteBuffer(FMemory.get(), FSize);
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  TFileStream fichier(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fichier);
}

void TMemoryStream::SaveToFile(const String& fileName) {
  TFileStream fichier(fileName, fmCreate);
  SaveToStream(fichier);
}

// ---- TBytesStream

TBytesStream::TBytesStream(const TBytes& bytes) {
  if (bytes.empty()) return;
  WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  SetPosition(0);
}

TBytes TBytesStream::Bytes() {
  const uint8_t* debut = Memory();
  return debut ? TBytes(debut, debut + Size()) : TBytes();
}

}  // namespace orv
