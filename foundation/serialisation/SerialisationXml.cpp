#include "foundation/serialisation/SerialisationXml.h"

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

constexpr StringView kAttributMetaInfo = u"metainfo";

template <Interface I>
Ref<I> Exiger(IInterface* AInterface) {
  Ref<I> resultat = Interroger<I>(AInterface);
  if (!resultat) throw EIntfCastError(String(SIntfCastError));
  return resultat;
}

}  // namespace

void TFSSerialisationXml::SerialiserDansXml(TNoeudXml ANoeudPere, IInterface* AInterface) {
  if (!AInterface) return;
  {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfoClasse> info = Exiger<IAvecMetaInfoClasse>(AInterface)->GetMetaInfoClasse();
    ANoeudPere.SetAttribut(kAttributMetaInfo, info->GetNom());
  }
  Exiger<IFSSerialisableXml>(AInterface)->SerialiserDansXml(ANoeudPere);
}

Ref<IInterface> TFSSerialisationXml::DeserialiserDepuisXml(TNoeudXml ANoeudPere) {
  const String nom = ANoeudPere.GetAttribut(kAttributMetaInfo);
  if (nom.empty()) return nullptr;
  Ref<IInterface> objet;
  {
    TVerrouMetaInfo verrou;
    Ref<IMetaInfo> info = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    if (!info) throw Exception(String(RS_MetaInfoInconnue) + nom);
    objet = Exiger<IInstanciateur>(info.get())->InstancierInterface();
  }
  Exiger<IFSSerialisableXml>(objet.get())->DeserialiserDepuisXml(ANoeudPere);
  return objet;
}

}  // namespace orv
