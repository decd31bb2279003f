// The plain panels the users screens' dialogs are laid out in (no bevel, no caption, the parent's
// colour, aligned as asked), their password fields and their link to the password policy. GUI thread only.
#pragma once

#include "foundation/object/Interface.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"

namespace orv {

class IInformationApplication;
class TCustomForm;
class TKBEditPassword;
class TLabelLienPolitiqueMdP;
class TKBSkinPanel;

// Owned by AProprietaire, in AParent, aligned AAlign; ATaille is its width for a left or right
// alignment, its height otherwise.
TKBSkinPanel& CreerPanneauDialogue(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int ATaille);

// A masked password field whose eye shows the text while it is held down; ALongueurMax characters
// at most.
TKBEditPassword& CreerChampMotDePasse(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut,
                                      int ALargeur, int ALongueurMax);

// Aligned at the top of AParent under the controls already there, with the margins given.
void AlignerEnHautDialogue(TControl& AControle, TWinControl& AParent, const TRect& AMarges);

// The link to the password policy page, owned by AFiche, in AParent.
TLabelLienPolitiqueMdP& CreerLienPolitique(TCustomForm& AFiche, TWinControl& AParent,
                                           const Ref<IInformationApplication>& AInformation);

}  // namespace orv
