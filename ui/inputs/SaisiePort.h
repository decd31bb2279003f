// The port entry of the administration screens (the search port, the data
// server's publication, the remote administration, the remote servers'
// list): a TCP or UDP port typed in place, over a list cell or a rectangle
// of a control, as a number or, in text mode, a number or a service name,
// and checked before it is accepted. Every refusal is explained through the
// simple-message service; the caller's port changes only when the port is
// accepted. GUI thread only.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBChampsSaisie.h"

namespace orv {

// A list's in-place text entry over the cell being edited: the list
// implements it (the lists sit above this layer). True when the text was
// validated, ATexte then holding it; ATouche says which key ended it.
class ISaisieTexteCellule {
public:
  virtual bool SaisirTexteCellule(int ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide,
                                  TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, String& ATexte,
                                  IFiltreCaractereSaisie* AFiltre) = 0;

protected:
  ~ISaisieTexteCellule() = default;
};

// Checks a port and shows what there is to say about it (an information,
// modal as AModal asks): false for 0 and for a port of APortsInterdits; a
// reserved port (1 to 1023) is accepted with a warning unless
// ASansAvertissementReserve.
bool ValiderNumeroPort(uint16_t APort, bool ASansAvertissementReserve, bool AModal,
                       std::span<const uint16_t> APortsInterdits);
// The same for a typed text, a number or a service name; the caller's text
// loses its spaces. APort receives the port only when it is accepted.
bool ValiderTextePort(String& ATexte, bool ASansAvertissementReserve, std::span<const uint16_t> APortsInterdits,
                      uint16_t& APort, bool AModal);
// Over the cell being edited in AListe: a number or a service name, Enter
// and Tab validating. False at once when the input in progress cannot be
// left.
bool SaisirPortCellule(uint16_t& APort, ISaisieTexteCellule& AListe, TypeToucheDeValidation& ATouche,
                       bool AAnnulerSiVide, std::span<const uint16_t> APortsInterdits);
// Over ARect of AControle: in text mode a number or a service name, else a
// number from 1 to 65535 (an optional port, AAnnulerSiVide false, may be left
// at 0). False at once when the input in progress cannot be left.
bool SaisirPortSurPlace(uint16_t& APort, TWinControl* AControle, TRect ARect, TypeToucheDeValidation& ATouche,
                        bool AModeTexte, bool ASansAvertissementReserve, bool AModal, bool AAnnulerSiVide,
                        std::span<const uint16_t> APortsInterdits);

}  // namespace orv
