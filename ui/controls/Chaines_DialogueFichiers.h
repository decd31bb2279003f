// The texts of the dialog that saves produced documents (PDF files) under a name: its file type
// and its title.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_Fichiers = u"Fichiers";
inline constexpr StringView RS_EnregistrerFichiers = u"Enregistrer les fichiers";
inline constexpr StringView RS_Sous = u"sous";

}  // namespace orv
