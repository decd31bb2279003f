// The small icons the desktop shows for files, for the lists that show files found on this
// machine: one shared image list of 16 x 16 images, and the index in it of the icon of a path,
// told by the file's type (an icon is added once per type). The list belongs to the platform and
// lives as long as the program: a list view borrows it. GUI thread only.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

class TCustomImageList;

TCustomImageList& PetitesIconesSysteme();
// The index of the icon of the file at AChemin in PetitesIconesSysteme (the type is told by the
// name first, then by the content when the name says nothing).
int IndexPetiteIconeSysteme(StringView AChemin);

}  // namespace orv
