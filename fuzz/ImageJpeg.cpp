// JPEG files from outside (resources, HTML data images); decoding also never jumps over a
// destructor.
#include "platform/rtl/ImageJpeg.h"
#include "fuzz/LecteurImage.h"

ORV_FUZZ_LECTEUR_IMAGE(24, orv::LireJpeg(AOctets))
