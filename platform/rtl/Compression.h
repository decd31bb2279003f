// The zip format's codec: the CRC-32 that checks every entry (and the
// checksums the console computes elsewhere with the same polynomial), and raw
// deflate streams (no zlib header or trailer) compressed and inflated piece
// by piece through buffers of the caller, and whole zlib streams (header and
// checksum) as the TCP link with the network controller carries them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orv {

// The CRC-32 (ISO 3309, as zip and PNG use it) of the bytes, continuing ACrc
// (0 to start).
uint32_t Crc32(std::span<const uint8_t> AOctets, uint32_t ACrc = 0);

// What one step of a stream gave.
struct TEtapeCompression {
  size_t Produit = 0;    // bytes written into the output buffer
  bool Termine = false;  // the stream's end has been written or read
  bool Erreur = false;   // the stream is corrupt (inflating) or misused
};

// Compresses at the default level. Give input with Entree, then call
// Compresser again as long as it fills the output buffer (input remains);
// with AFin, until Termine.
class TDeflateur {
public:
  // Raises std::bad_alloc when the stream cannot be set up.
  TDeflateur();
  ~TDeflateur();
  TDeflateur(const TDeflateur&) = delete;
  TDeflateur& operator=(const TDeflateur&) = delete;

  // The next input; it must stay in place until consumed.
  void Entree(const uint8_t* AOctets, size_t ATaille);
  // AFin: no input follows what has been given.
  TEtapeCompression Compresser(uint8_t* ASortie, size_t ATaille, bool AFin);

private:
  struct TFlux;
  std::unique_ptr<TFlux> FFlux;
};

// Inflates. Give input with Entree when EntreeRestante is 0, and call
// Decompresser until Termine; a step that produces nothing while no input
// remains means that the data ended before the stream did.
class TInflateur {
public:
  // Raises std::bad_alloc when the stream cannot be set up.
  TInflateur();
  ~TInflateur();
  TInflateur(const TInflateur&) = delete;
  TInflateur& operator=(const TInflateur&) = delete;

  void Entree(const uint8_t* AOctets, size_t ATaille);
  size_t EntreeRestante() const;
  TEtapeCompression Decompresser(uint8_t* ASortie, size_t ATaille);

private:
  struct TFlux;
  std::unique_ptr<TFlux> FFlux;
};

// A zlib stream (header, deflate at the default level, Adler-32 checksum) of
// the bytes. Raises std::bad_alloc when the stream cannot be set up.
std::vector<uint8_t> CompresserZlib(std::span<const uint8_t> AOctets);

// What inflating a whole zlib stream gave.
enum class TResultatZlib : uint8_t { Correct, Corrompu, TropGrand };
// Inflates a zlib stream into ASortie, never holding more than ATailleMax
// bytes of output: a stream that would inflate beyond is TropGrand. A stream
// that is corrupt, fails its checksum or ends before its end is Corrompu;
// bytes after its end are ignored.
TResultatZlib DecompresserZlib(std::span<const uint8_t> AOctets, size_t ATailleMax, std::vector<uint8_t>& ASortie);

}  // namespace orv
