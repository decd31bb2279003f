// GIF files from outside (HTML data images), read with a small pixel limit so that fuzzing stays
// quick.
#include "platform/rtl/ImageGif.h"
#include "fuzz/LecteurImage.h"

ORV_FUZZ_LECTEUR_IMAGE(32, orv::LireGif(AOctets, int64_t{1} << 20))
