// Byte streams: the common ground of the formatters, archives and text files.
// TStream is the interface every reader and writer takes; TMemoryStream and
// TBytesStream keep their bytes in memory, file streams are in FileStream.h.
// Positions and sizes are 64-bit; reading past the end returns fewer bytes,
// while ReadBuffer and WriteBuffer insist on the whole count.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_ErreurLectureFlux[] = u"Erreur de lecture du flux";
inline constexpr char16_t RS_ErreurEcritureFlux[] = u"Erreur d'écriture dans le flux";
inline constexpr char16_t RS_PositionFluxInvalide[] = u"Position invalide dans le flux";

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream {
public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream();

  // Up to count bytes; fewer at the end of the stream. A negative count reads
  // or writes nothing.
  virtual int64_t Read(void* ABuffer, int64_t ACount) = 0;
  virtual int64_t Write(const void* ABuffer, int64_t ACount) = 0;
  // Returns the new position; a position before 0 raises EStreamError.
  virtual int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t APosition) { Seek(APosition, soBeginning); }
  virtual int64_t Size();
  // The position is kept unless it lies beyond the new size.
  virtual void SetSize(int64_t ASize) = 0;

  // The whole count or EReadError / EWriteError. Inline, so that on a memory
  // stream they reduce to its inline Read and Write.
  void ReadBuffer(void* ABuffer, int64_t ACount) {
    if (ACount != 0 && Read(ABuffer, ACount) != ACount) ErreurLecture();
  }
  void WriteBuffer(const void* ABuffer, int64_t ACount) {
    if (ACount != 0 && Write(ABuffer, ACount) != ACount) ErreurEcriture();
  }
  // Copies count bytes of source from its position; count <= 0 copies the
  // whole of source from its beginning. Returns the number of bytes copied.
  int64_t CopyFrom(TStream& ASource, int64_t ACount);

  // Asks the stream to make room for a total size of `capacite` bytes, so
  // that writing up to there does not grow it piece by piece. Memory streams
  // grow their capacity; other streams ignore the request.
  virtual void AjusterCapacite(int64_t ACapacite);

private:
  [[noreturn]] static void ErreurLecture();
  [[noreturn]] static void ErreurEcriture();
};

// A stream over a growable block of memory. Read and Write are inline: the
// binary formatters go through them once per value.
class TMemoryStream : public TStream {
public:
  TMemoryStream();
  ~TMemoryStream() override;

  int64_t Read(void* ABuffer, int64_t ACount) final {
    if (ACount <= 0 || FPosition >= FSize) return 0;
    if (ACount > FSize - FPosition) ACount = FSize - FPosition;
    std::memcpy(ABuffer, FMemory.get() + FPosition, static_cast<size_t>(ACount));
    FPosition += ACount;
    return ACount;
  }

  int64_t Write(const void* ABuffer, int64_t ACount) final {
    if (ACount <= 0) return 0;
    if (ACount > FCapacity - FPosition)
      Agrandir(ACount);
    else if (FPosition > FSize) RemplirEcart();
    std::memcpy(FMemory.get() + FPosition, ABuffer, static_cast<size_t>(ACount));
    FPosition += ACount;
    if (FPosition > FSize) FSize = FPosition;
    return ACount;
  }

  // Reading in place: the address of the next count bytes, the position
  // moved past them; nil (the position unchanged) when fewer remain.
  const uint8_t* LireEnPlace(int64_t ACount) {
    if (ACount < 0 || FPosition > FSize || ACount > FSize - FPosition) return nullptr;
    const uint8_t* place = FMemory.get() + FPosition;
    FPosition += ACount;
    return place;
  }

  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) final;
  int64_t Size() final { return FSize; }
  // New bytes read as zeros. The capacity is kept when the stream shrinks.
  void SetSize(int64_t ASize) final;
  // Grows the capacity to exactly `capacite` when it is below.
  void AjusterCapacite(int64_t ACapacite) final;
  // The content becomes ACount bytes that ARemplir writes at the address it is given, whole, in
  // place of the content (they are not zeroed first: a block read at once); the position goes to 0.
  // When ARemplir raises, the stream is left empty.
  template <class F>
  void Remplir(int64_t ACount, F&& ARemplir) {
    PreparerRemplissage(ACount);
    ARemplir(FMemory.get());
    FSize = ACount;
  }

  uint8_t* Memory() { return FMemory.get(); }
  const uint8_t* Memory() const { return FMemory.get(); }
  int64_t Capacity() const { return FCapacity; }
  // Empties the stream and releases its memory.
  void Clear();

  // The whole of source, from its beginning, becomes the content.
  void LoadFromStream(TStream& ASource);
  void SaveToStream(TStream& ADestination);
  void LoadFromFile(const String& AFileName);
  void SaveToFile(const String& AFileName);

private:
  // Makes room for count bytes at the position (and zeroes any gap between
  // the end and the position); the policy doubles so growth is amortised.
  void Agrandir(int64_t ACount);
  void RemplirEcart();
  // Empties the stream and makes room for ACount bytes.
  void PreparerRemplissage(int64_t ACount);
  void Reallouer(int64_t ACapacite);

  // The block comes from malloc, so that growing it may move its pages
  // instead of copying them (realloc).
  struct LibererBloc {
    void operator()(uint8_t* ABloc) const noexcept;
  };
  std::unique_ptr<uint8_t[], LibererBloc> FMemory;
  int64_t FSize = 0;
  int64_t FPosition = 0;
  int64_t FCapacity = 0;
};

// A memory stream made from a byte array, whose content can be taken back as
// a byte array.
class TBytesStream : public TMemoryStream {
public:
  explicit TBytesStream(const TBytes& ABytes = {});
  // The content, Size bytes.
  TBytes Bytes();
};

}  // namespace orv
