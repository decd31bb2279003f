// TIFF files from outside (HTML data images), read with the real picture limit: an
// allocation beyond what the bytes justify is a finding.
#include "platform/rtl/ImageTiff.h"
#include "fuzz/LecteurImage.h"

ORV_FUZZ_LECTEUR_IMAGE(32, orv::LireTiff(AOctets))
