/*
 * Runs zlib over the caller's buffers, step by step (TDeflateur, TInflateur) or on a whole stream
 * at once (CompresserZlib, DecompresserZlib). Input waits in a TReserve and moves to the z_stream
 * one slice at a time; output room is cut to the same limit. A step can therefore stop before all
 * the input is used, and its result tells the caller whether to go on. The step classes handle raw
 * deflate and the whole-stream functions the zlib format, so neither reads the other's data.
 */
#include "platform/rtl/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace orv {

namespace {

// zlib counts in 32 bits: larger buffers are given in slices.
constexpr size_t kTrancheMax = size_t(1) << 30;

uInt Tranche(size_t ATaille) { return static_cast<uInt>(std::min(ATaille, kTrancheMax)); }

// Input beyond what zlib holds at once, handed over as it consumes.
struct TReserve {
  const uint8_t* Octets = nullptr;
  size_t Taille = 0;

  void Alimenter(z_stream& AZ) {
    // Refills only once zlib has used up its slice; setting next_in earlier would drop the unread
    // bytes.
    if (AZ.avail_in != 0 || Taille == 0) return;
    AZ.next_in = const_cast<uint8_t*>(Octets);
    AZ.avail_in = Tranche(Taille);
    Octets += AZ.avail_in;
    Taille -= AZ.avail_in;
  }
};

}  // namespace

uint32_t Crc32(std::span<const uint8_t> AOctets, uint32_t ACrc) {
  const uint8_t* p = AOctets.data();
  // An empty span skips the loop and returns ACrc unchanged, whereas zlib's crc32 given a null
  // pointer returns its starting value.
  for (size_t reste = AOctets.size(); reste > 0;) {
    const uInt n = Tranche(reste);
    ACrc = static_cast<uint32_t>(::crc32(ACrc, p, n));
    p += n;
    reste -= n;
  }
  return ACrc;
}

// ---- Compression

struct TDeflateur::TFlux {
  // zlib's internal state points back to its z_stream, so the stream must keep its address;
  // holding TFlux by unique_ptr sees to that.
  z_stream z{};
  TReserve Reserve;
};

TDeflateur::TDeflateur() : FFlux(std::make_unique<TFlux>()) {
  if (deflateInit2(&FFlux->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
}

TDeflateur::~TDeflateur() { deflateEnd(&FFlux->z); }

void TDeflateur::Entree(const uint8_t* AOctets, size_t ATaille) {
  // Replaces whatever input was left, so the previous input must be consumed first or its tail is
  // lost.
  FFlux->Reserve = {AOctets, ATaille};
  FFlux->z.avail_in = 0;
  FFlux->Reserve.Alimenter(FFlux->z);
}

TEtapeCompression TDeflateur::Compresser(uint8_t* ASortie, size_t ATaille, bool AFin) {
  z_stream& z = FFlux->z;
  TReserve& reserve = FFlux->Reserve;
  z.next_out = ASortie;
  z.avail_out = Tranche(ATaille);
  int ret;
  do {
    reserve.Alimenter(z);
    // The end is asked only once zlib holds all the input.
    ret = ::deflate(&z, AFin && reserve.Taille == 0 ? Z_FINISH : Z_NO_FLUSH);
  } while (ret == Z_OK && z.avail_out > 0 && reserve.Taille > 0);
  TEtapeCompression etape;
  // Cut again with Tranche because avail_out started from the cut size, not from ATaille.
  etape.Produit = Tranche(ATaille) - z.avail_out;
  etape.Termine = ret == Z_STREAM_END;
  // Z_BUF_ERROR is left out on purpose: it only says that no progress was possible, for want of
  // input or room.
  etape.Erreur = ret == Z_STREAM_ERROR;
  return etape;
}

// ---- Decompression

struct TInflateur::TFlux {
  z_stream z{};
  TReserve Reserve;
};

TInflateur::TInflateur() : FFlux(std::make_unique<TFlux>()) {
  if (inflateInit2(&FFlux->z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
}

TInflateur::~TInflateur() { inflateEnd(&FFlux->z); }

void TInflateur::Entree(const uint8_t* AOctets, size_t ATaille) {
  FFlux->Reserve = {AOctets, ATaille};
  FFlux->z.avail_in = 0;
  FFlux->Reserve.Alimenter(FFlux->z);
}

// Adds the slice zlib holds to what waits behind it; once the stream has ended, this is the number
// of bytes that follow it.
size_t TInflateur::EntreeRestante() const { return FFlux->z.avail_in + FFlux->Reserve.Taille; }

TEtapeCompression TInflateur::Decompresser(uint8_t* ASortie, size_t ATaille) {
  z_stream& z = FFlux->z;
  TReserve& reserve = FFlux->Reserve;
  z.next_out = ASortie;
  z.avail_out = Tranche(ATaille);
  int ret;
  do {
    reserve.Alimenter(z);
    ret = ::inflate(&z, Z_NO_FLUSH);
  } while (ret == Z_OK && z.avail_out > 0 && reserve.Taille > 0);
  TEtapeCompression etape;
  etape.Produit = Tranche(ATaille) - z.avail_out;
  etape.Termine = ret == Z_STREAM_END;
  etape.Erreur = ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR;
  return etape;
}

// ---- Whole zlib streams

std::vector<uint8_t> CompresserZlib(std::span<const uint8_t> AOctets) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
  // The bound is enough for input of one slice; beyond that the loop enlarges the buffer, 1000
  // bytes becoming 1564.
  std::vector<uint8_t> sortie(deflateBound(&z, static_cast<uLong>(std::min(AOctets.size(), kTrancheMax))));
  TReserve reserve{AOctets.data(), AOctets.size()};
  size_t produit = 0;
  int ret = Z_OK;
  while (ret != Z_STREAM_END) {
    if (produit == sortie.size()) sortie.resize(sortie.size() + sortie.size() / 2 + 64);
    reserve.Alimenter(z);
    z.next_out = sortie.data() + produit;
    z.avail_out = Tranche(sortie.size() - produit);
    const uInt avant = z.avail_out;
    ret = ::deflate(&z, reserve.Taille == 0 ? Z_FINISH : Z_NO_FLUSH);
    produit += avant - z.avail_out;
    if (ret == Z_STREAM_ERROR) {
      deflateEnd(&z);
      throw std::bad_alloc();
    }
  }
  deflateEnd(&z);
  sortie.resize(produit);
  return sortie;
}

TResultatZlib DecompresserZlib(std::span<const uint8_t> AOctets, size_t ATailleMax, std::vector<uint8_t>& ASortie) {
  ASortie.clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw std::bad_alloc();
  TReserve reserve{AOctets.data(), AOctets.size()};
  // A first guess from the input (text compresses about four times), grown by halves, never
  // beyond the cap plus one byte (which tells a stream that goes beyond it).
  const size_t plafond = ATailleMax < SIZE_MAX ? ATailleMax + 1 : ATailleMax;
  // With 100 input bytes and a cap of 1000 the first size is 1001; with a large cap it is 4096,
  // then 6144.
  ASortie.resize(std::min(plafond, std::max<size_t>(AOctets.size() * 4, 4096)));
  size_t produit = 0;
  TResultatZlib resultat = TResultatZlib::Corrompu;
  for (;;) {
    if (produit == ASortie.size()) {
      // Full at the cap plus one means too much output. A stream of exactly ATailleMax bytes
      // leaves one byte free, so inflate can still read on to the checksum and the end.
      if (ASortie.size() == plafond) {
        resultat = TResultatZlib::TropGrand;
        break;
      }
      ASortie.resize(std::min(plafond, ASortie.size() + ASortie.size() / 2));
    }
    reserve.Alimenter(z);
    z.next_out = ASortie.data() + produit;
    z.avail_out = Tranche(ASortie.size() - produit);
    const uInt avant = z.avail_out;
    const int ret = ::inflate(&z, Z_NO_FLUSH);
    produit += avant - z.avail_out;
    if (ret == Z_STREAM_END) {
      // The call that reaches the end may also fill the extra byte, so the cap is tested here too.
      resultat = produit > ATailleMax ? TResultatZlib::TropGrand : TResultatZlib::Correct;
      break;
    }
    if (ret == Z_MEM_ERROR) {
      inflateEnd(&z);
      throw std::bad_alloc();
    }
    // No progress with input exhausted: the stream ended early.
    if (ret != Z_OK && !(ret == Z_BUF_ERROR && z.avail_out == 0)) break;
  }
  inflateEnd(&z);
  // Partial output is dropped: ASortie comes back empty unless the result is Correct.
  if (resultat != TResultatZlib::Correct) produit = 0;
  ASortie.resize(produit);
  return resultat;
}

}  // namespace orv
