// A value as a remote call carries it: read and written through its parameter serialiser and a
// container, as the services' proxies do. For the fuzz targets of what a server answers.
#pragma once

#include <cstddef>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "platform/rtl/Stream.h"

namespace orv::fuzz {

// Reads a value of type R from AOctets at APosition (moved past it); false on the formatter's
// expected errors.
template <class R>
bool LireValeurParametre(const TBytes& AOctets, size_t& APosition, R& AValeur) {
  static const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<R>());
  TBytesStream flux(TBytes(AOctets.begin() + static_cast<std::ptrdiff_t>(APosition), AOctets.end()));
  TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
  try {
    serialisateur->LireValeur(*conteneur, static_cast<IBinaryFormatter&>(formateur), TFSTout::Classe(), false);
  } catch (const Exception&) {
    serialisateur->LibererConteneur(conteneur, true);
    return false;
  }
  serialisateur->CopierValeur(conteneur->AdresseValeur(), &AValeur, false);
  serialisateur->LibererConteneur(conteneur, false);
  APosition += static_cast<size_t>(flux.Position());
  return true;
}

template <class R>
TBytes EcrireValeurParametre(const R& AValeur) {
  static const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<R>());
  TBytesStream flux;
  {
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
    serialisateur->CopierValeur(&AValeur, conteneur->AdresseValeur(), false);
    serialisateur->EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(formateur), TFSTout::Classe(), false);
    serialisateur->LibererConteneur(conteneur, false);
  }
  return flux.Bytes();
}

}  // namespace orv::fuzz
