/*
 * Formats the process's memory, descriptor and window counters into one line of text; reading the
 * live values is kept apart from the formatting, which works on any values given.
 */
#include "debug/espion/CompteursEspion.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/vcl/EtatFenetres.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

String FormaterCompteursEspion(uint64_t AOctets, int ADescripteurs, int ALimite, int AFenetres, int APic) {
  // Bytes are divided by 2^20 and shown without decimals: 157286400 gives 150.
  return Format(u" RAM: %.fMo - Handles: %d/%d - Handles GDI: %d/%d ",
                {static_cast<double>(AOctets) / 1048576.0, ADescripteurs, ALimite, AFenetres, APic});
}

String LigneCompteursEspion() {
  return FormaterCompteursEspion(TMemory::ProcessMemory(), NombreDescripteursOuverts(), LimiteDescripteursOuverts(),
                                 NombreFenetresVivantes(), PicFenetresVivantes());
}

}  // namespace orv
