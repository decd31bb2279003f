// TIFF files from outside (HTML data images), read with a small pixel limit so that fuzzing stays
// quick.
#include "platform/rtl/ImageTiff.h"
#include "fuzz/LecteurImage.h"

ORV_FUZZ_LECTEUR_IMAGE(32, orv::LireTiff(AOctets, int64_t{1} << 20))
