/*
 * Keeps one process-wide record of sample options and binds its fields by hand, nested ones under
 * a dotted path such as "MesOptions.MaChaine". The wrapper points to that live record and holds
 * its own copy of the defaults. Lier runs one list of bindings for both directions, so a path
 * cannot differ between reading and writing.
 */
#include "shell/options/TestOptionsParametrables.h"

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

namespace {
TInstanceGlobale<TypeTestOptionsParametrables> GTestOptionsParametrables;
}  // namespace

TypeTestOptionsParametrables& TestOptionsParametrables() { return GTestOptionsParametrables.Obtenir(); }

const TypeTestOptionsParametrables& TestOptionsParametrablesParDefaut() {
  // Built at the first call from the member initialisers, then constant.
  static const TypeTestOptionsParametrables defaut;
  return defaut;
}

TOptionsWrapperTest::TOptionsWrapperTest()
    : FOptions(&TestOptionsParametrables()), FDefaut(TestOptionsParametrablesParDefaut()) {
  FNom = u"TestOptionsParametrables";
}

void TOptionsWrapperTest::Lier(bool ALire) {
  TypeTestOptionsParametrables& o = *FOptions;
  const TypeTestOptionsParametrables& d = FDefaut;
  LierBoolean(u"NotreBool", o.NotreBool, d.NotreBool, u"ce que fait ce booleen", ALire);
  LierInteger(u"NotreInt", o.NotreInt, d.NotreInt, u"une valeur entière", ALire);
  // The group is put in both trees before its members, and only when they are being filled;
  // reading uses the tree as it is.
  if (!ALire) AjouterGroupe(u"MesOptions");
  LierString(u"MesOptions.MaChaine", o.MesOptions.MaChaine, d.MesOptions.MaChaine, u"chaine pour test", ALire);
  LierEnum(u"MesOptions.MonEnum", &o.MesOptions.MonEnum, &d.MesOptions.MonEnum, TypeInfo<TypeEnumTestOptions>(),
           u"enum pour test", ALire);
  // The 8 is the byte count of MesSemaines and must change with it.
  LierSet(u"MesOptions.MesSemaines", o.MesOptions.MesSemaines.data(), d.MesOptions.MesSemaines.data(), 8, nullptr,
          u"des semaines", ALire);
  LierCardinal(u"MesOptions.UnCardinal", o.MesOptions.UnCardinal, d.MesOptions.UnCardinal, u"un cardinal", ALire);
  LierInt64(u"MesOptions.UnInt64", o.MesOptions.UnInt64, d.MesOptions.UnInt64, u"un Int64", ALire);
  LierDouble(u"MesOptions.UnDouble", o.MesOptions.UnDouble, d.MesOptions.UnDouble, u"un Double", ALire);
  if (!ALire) AjouterGroupe(u"TesOptions");
  // Here the size comes from the set type, whose descriptor also supplies the element names.
  LierSet(u"TesOptions.TonSetOfType", o.TesOptions.TonSetOfType.Octets().data(),
          d.TesOptions.TonSetOfType.Octets().data(), static_cast<int32_t>(TypeSetTestOptions::Taille),
          TypeInfo<TypeSetTestOptions>(), u"set of typé", ALire);
  LierSet(u"TesOptions.TonSetOfNonType", o.TesOptions.TonSetOfNonType.data(), d.TesOptions.TonSetOfNonType.data(), 4,
          nullptr, u"set of non typé", ALire);
  LierDateTime(u"TesOptions.UneDate", o.TesOptions.UneDate, d.TesOptions.UneDate, u"une date", ALire);
}

}  // namespace orv
