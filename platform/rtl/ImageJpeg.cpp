#include "platform/rtl/ImageJpeg.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <new>
#include <vector>

namespace orv {

namespace {

// A progressive picture may announce any number of scans: more than this is
// refused (each scan walks the whole picture again).
constexpr int kBalayagesMax = 500;

// libjpeg reports its errors by a jump back to the setjmp of DecoderJpeg,
// which holds no object with a destructor of its own.
struct ErreurJpeg {
  jpeg_error_mgr Gestionnaire;
  jmp_buf Retour;
};

[[noreturn]] void SortieErreurJpeg(j_common_ptr AInfo) {
  auto* erreur = reinterpret_cast<ErreurJpeg*>(AInfo->err);
  std::longjmp(erreur->Retour, 1);
}

// Warnings (corrupt or truncated data) fail the picture as errors do.
void MessageJpeg(j_common_ptr AInfo, int ANiveau) {
  if (ANiveau < 0) SortieErreurJpeg(AInfo);
}

void ProgressionJpeg(j_common_ptr AInfo) {
  if (AInfo->is_decompressor) {
    auto* info = reinterpret_cast<j_decompress_ptr>(AInfo);
    if (info->input_scan_number > kBalayagesMax) SortieErreurJpeg(AInfo);
  }
}

struct ContexteJpeg {
  jpeg_decompress_struct Info{};
  ErreurJpeg Erreur{};
  jpeg_progress_mgr Progression{};
  bool Cree = false;
  bool TropGrande = false;
  int64_t PixelsMax = kPixelsImageMax;
  TPixelsBmp* Pixels = nullptr;

  ~ContexteJpeg() {
    if (Cree) jpeg_destroy_decompress(&Info);
  }
};

bool DecoderJpeg(ContexteJpeg& AC, const uint8_t* AOctets, size_t ATaille) {
  AC.Info.err = jpeg_std_error(&AC.Erreur.Gestionnaire);
  AC.Erreur.Gestionnaire.error_exit = SortieErreurJpeg;
  AC.Erreur.Gestionnaire.emit_message = MessageJpeg;
  if (setjmp(AC.Erreur.Retour)) return false;
  jpeg_create_decompress(&AC.Info);
  AC.Cree = true;
  AC.Progression.progress_monitor = ProgressionJpeg;
  AC.Info.progress = &AC.Progression;
  jpeg_mem_src(&AC.Info, AOctets, static_cast<unsigned long>(ATaille));
  jpeg_read_header(&AC.Info, TRUE);
  if (AC.Info.image_width > static_cast<JDIMENSION>(kCoteImageMax) ||
      AC.Info.image_height > static_cast<JDIMENSION>(kCoteImageMax) ||
      int64_t{AC.Info.image_width} * AC.Info.image_height > AC.PixelsMax) {
    AC.TropGrande = true;
    return false;
  }
  if (AC.Info.jpeg_color_space == JCS_CMYK || AC.Info.jpeg_color_space == JCS_YCCK) return false;
  AC.Info.out_color_space = JCS_EXT_BGR;
  // What the decoded picture holds, and beside it what libjpeg may keep for the whole picture (the
  // coefficients of a progressive file, allocated before any scan is read): it has the rest of the
  // limit, and a picture that needs more is refused (libjpeg has no backing store to turn to).
  const uint64_t pixels = uint64_t{AC.Info.image_width} * AC.Info.image_height * 3;
  if (pixels >= static_cast<uint64_t>(kOctetsImageMax)) {
    AC.TropGrande = true;
    return false;
  }
  AC.Info.mem->max_memory_to_use = static_cast<long>(static_cast<uint64_t>(kOctetsImageMax) - pixels);
  jpeg_start_decompress(&AC.Info);
  if (AC.Info.output_components != 3) return false;
  TPixelsBmp& p = *AC.Pixels;
  p.Largeur = static_cast<int32_t>(AC.Info.output_width);
  p.Hauteur = static_cast<int32_t>(AC.Info.output_height);
  p.BitsParPixel = 24;
  // The rows grow as the scanlines come: data that ends early (a warning, which fails the picture)
  // costs the rows it held.
  const size_t pas = static_cast<size_t>(p.OctetsParLigne());
  const size_t total = pas * static_cast<size_t>(p.Hauteur);
  while (AC.Info.output_scanline < AC.Info.output_height) {
    const size_t y = AC.Info.output_scanline;
    AgrandirParLignes(p.Octets, (y + 1) * pas, total);
    JSAMPROW ligne = p.Octets.data() + y * pas;
    jpeg_read_scanlines(&AC.Info, &ligne, 1);
  }
  jpeg_finish_decompress(&AC.Info);
  return true;
}

}  // namespace

TPixelsBmp LireJpeg(std::span<const uint8_t> AOctets, int64_t APixelsMax) {
  if (AOctets.empty()) throw EInvalidGraphic(RS_JpegNonValide);
  TPixelsBmp pixels;
  ContexteJpeg c;
  c.PixelsMax = std::min(APixelsMax, kPixelsImageMax);
  c.Pixels = &pixels;
  if (!DecoderJpeg(c, AOctets.data(), AOctets.size())) {
    const bool tropGrande = c.TropGrande || c.Erreur.Gestionnaire.msg_code == JERR_NO_BACKING_STORE;
    throw EInvalidGraphic(tropGrande ? RS_ImageTropGrande : RS_JpegNonValide);
  }
  return pixels;
}

}  // namespace orv
