/*
 * Checks how a serialisation format chooses the method to call on an object. A format asks the
 * object for its own interface and, when that is not offered, falls back on the format it derives
 * from, still passing itself as the argument. The test object offers a chosen set of interfaces
 * and records the calls it gets, so a table can compare writing and reading for several
 * combinations. Nothing reaches the stream, since the recorded methods write nothing.
 */
#include "foundation/serialisation/FormatSerialisation.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/serialisation/BinaryFormatter.h"

namespace orv {
namespace {

// The method tells which interface was chosen, the format which one was asked for; after a
// fallback the two differ.
struct Appel {
  std::string methode;
  TypeClasseFormatSerialisation format;
  bool operator==(const Appel&) const = default;
};

// Answers the selecting interfaces it is told to, and notes each call.
class TSelectionEssai : public TObjetInterfacable,
                        public IFSTout,
                        public IFSPourTrace,
                        public IFSSerialisationGeneriqueV1,
                        public IFSSerialisationGeneriqueV1SousParametre,
                        public IFSElements {
  ORV_CLASSE(TSelectionEssai, TObjetInterfacable, IFSTout, IFSPourTrace, IFSSerialisationGeneriqueV1,
             IFSSerialisationGeneriqueV1SousParametre, IFSElements)
public:
  // Not reference counted, because the test creates it on the stack and passes temporary
  // references to it.
  explicit TSelectionEssai(std::set<Guid> AOffertes) : TObjetInterfacable(false), FOffertes(std::move(AOffertes)) {}

  // Filters the five selecting interfaces alone: one that is not in FOffertes is reported as
  // unsupported with a null result. Other identifiers, such as that of IInterface, go to the base
  // so the object stays usable.
  bool ObtenirInterface(const Guid& AIid, void** AObj) override {
    for (const Guid& selection : {IFSTout::IID, IFSPourTrace::IID, IFSSerialisationGeneriqueV1::IID,
                                  IFSSerialisationGeneriqueV1SousParametre::IID, IFSElements::IID})
      if (AIid == selection && !FOffertes.contains(AIid)) {
        *AObj = nullptr;
        return false;
      }
    return TObjetInterfacable::ObtenirInterface(AIid, AObj);
  }

  // Reading methods note the same name with a leading minus, so a call in the wrong direction
  // shows up in the comparison.
  void Serialiser(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("Tout", AF); }
  void Deserialiser(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("-Tout", AF); }
  void SerialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("Trace", AF); }
  void DeserialiserPourTrace(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("-Trace", AF); }
  void SerialiserGeneriqueV1(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("V1", AF); }
  void DeserialiserGeneriqueV1(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("-V1", AF); }
  void SerialiserSousParametre(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("Sous", AF); }
  void DeserialiserSousParametre(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("-Sous", AF); }
  void SerialiserElements(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("Elements", AF); }
  void DeserialiserElements(IFormatter&, TypeClasseFormatSerialisation AF) override { Noter("-Elements", AF); }

  std::vector<Appel> FAppels;

private:
  void Noter(std::string AMethode, TypeClasseFormatSerialisation AFormat) {
    FAppels.push_back({std::move(AMethode), AFormat});
  }
  std::set<Guid> FOffertes;
};

TEST(FormatSerialisation, AFormatFallsBackOnItsParentPassingItselfOn) {
  const auto tout = TFSTout::Classe(), trace = TFSPourTrace::Classe(), v1 = TFSSerialisationGeneriqueV1::Classe(),
             sous = TFSSerialisationGeneriqueV1SousParametre::Classe(), elements = TFSElements::Classe();
  const std::set<Guid> seulementTout{IFSTout::IID};
  const std::set<Guid> toutEtV1{IFSTout::IID, IFSSerialisationGeneriqueV1::IID};
  const std::set<Guid> chacune{IFSTout::IID, IFSPourTrace::IID, IFSSerialisationGeneriqueV1::IID,
                               IFSSerialisationGeneriqueV1SousParametre::IID, IFSElements::IID};
  struct Cas {
    std::set<Guid> offertes;
    TypeClasseFormatSerialisation format;
    std::vector<Appel> ecriture, lecture;
  };
  // With Tout and V1 offered, asking for sous finds no interface of its own, goes up to V1 and
  // records V1 with the format sous. With Tout alone it goes up twice. With nothing offered the
  // object is skipped without an error.
  const Cas cas[] = {
      {seulementTout, tout, {{"Tout", tout}}, {{"-Tout", tout}}},
      {seulementTout, trace, {{"Tout", trace}}, {}},  // the trace form is never read
      {seulementTout, elements, {{"Tout", elements}}, {{"-Tout", elements}}},
      {seulementTout, sous, {{"Tout", sous}}, {{"-Tout", sous}}},
      {toutEtV1, sous, {{"V1", sous}}, {{"-V1", sous}}},
      {toutEtV1, v1, {{"V1", v1}}, {{"-V1", v1}}},
      {{}, tout, {}, {}},
      {{}, sous, {}, {}},
      {chacune, trace, {{"Trace", trace}}, {}},
      {chacune, sous, {{"Sous", sous}}, {{"-Sous", sous}}},
      {chacune, elements, {{"Elements", elements}}, {{"-Elements", elements}}},
  };
  TBytesStream flux;
  // The last argument leaves the stream to the test, which declares it first so that it outlives
  // the formatter.
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IFormatter& f = static_cast<IBinaryFormatter&>(*formateur);
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.format->ClassName()) + " over " + std::to_string(c.offertes.size()) + " interfaces");
    TSelectionEssai objet(c.offertes);
    c.format->Serialiser(objet.CommeIInterface(), f);
    EXPECT_EQ(objet.FAppels, c.ecriture);
    // Emptied so that the reading calls are compared on their own.
    objet.FAppels.clear();
    // Writing went through the interface and reading goes through the object, so both entry points
    // are covered.
    c.format->DeserialiserObjet(&objet, f);
    EXPECT_EQ(objet.FAppels, c.lecture);
  }
  // An object without IInterface and nil are skipped.
  TObject simple;
  // The format skips such an object silently, whereas the formatter's EcrireObjet raises for one
  // without IInterface.
  TFSTout::Classe()->SerialiserObjet(&simple, f);
  TFSTout::Classe()->Serialiser(nullptr, f);
  EXPECT_EQ(flux.Size(), 0);
  // The fallback from sous to V1 in the table follows this class derivation.
  EXPECT_TRUE(sous->InheritsFrom(TFSSerialisationGeneriqueV1::StaticClassType()));
}

}  // namespace
}  // namespace orv
