// Base parameters and their events, and the kinds of archive files told by their names.
#include "database/base/ParametresBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/base/BaseXi.h"
#include "database/base/Chaines_ParametresBase.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

// Both element methods only log their name, so a test can see which of the two a serialisation
// entry point ends up calling.
class TParametresBaseEssai : public TParametresBase {
  ORV_CLASSE(TParametresBaseEssai, TParametresBase)
public:
  TParametresBaseEssai() : TParametresBase(false) {}
  void EcrireElements(IFormatter&, TypeClasseFormatSerialisation) override { FAppels.push_back(u"écrire"); }
  void LireElements(IFormatter&, TypeClasseFormatSerialisation) override { FAppels.push_back(u"lire"); }
  void AppliquerModification(int32_t, const TDictionnaireParametresBase&) override {}
  std::vector<String> FAppels;
};

// The path below "PARAMBASE" of every notification received.
class ParametresBaseEvenementsTest : public testing::Test {
protected:
  // The subscription is on the root path, and the callback joins the segments it receives with
  // "/". The separator is added only once the text is non-empty, so segments A, B, C give "A/B/C"
  // with no leading slash.
  ParametresBaseEvenementsTest() {
    FPublisher.Abonner(CheminEvenement(FRacine), [this](TPublisher&, CheminEvenement AEvenement, void*) {
      String texte;
      for (StringView segment : AEvenement) texte += String(texte.empty() ? u"" : u"/") + String(segment);
      FRecus.push_back(texte);
    });
  }

  const std::vector<StringView> FRacine{cRacineParamBase};
  TPublisherParametresBase FPublisher;
  TParametresBaseEssai FParametres;
  std::vector<String> FRecus;
};

// A generic notification stops at the class name and drops the parameter name even when one is
// given. Other operations add their own segment, then the name if it is not empty: "Seuil" gives
// ".../ApresModification/Seuil", while an empty name leaves no trailing segment.
TEST_F(ParametresBaseEvenementsTest, CheminSelonOperationEtNom) {
  struct Cas {
    TypeOperation Operation;
    const char16_t* Nom;
    const char16_t* Chemin;
  };
  const Cas cas[] = {
      {cNotifGenerique, u"Seuil", u"TParametresBaseEssai"},
      {cNotifGenerique, u"", u"TParametresBaseEssai"},
      {cNotifApresModification, u"Seuil", u"TParametresBaseEssai/ApresModification/Seuil"},
      {cNotifAvantSuppression, u"", u"TParametresBaseEssai/AvantSuppression"},
  };
  for (const Cas& c : cas) {
    // The fixture lives through the whole table, so the paths of the previous case must go first.
    FRecus.clear();
    FPublisher.NotifierParametreBase(&FParametres, c.Operation, c.Nom, nullptr);
    // Comparing the whole vector also requires exactly one notification per call; none or two
    // would fail.
    EXPECT_EQ(FRecus, std::vector<String>{c.Chemin});
  }
}

// Inhibitions count: after two inhibitions and one release, notifications are still dropped, and
// only the second release lets them through.
TEST_F(ParametresBaseEvenementsTest, InhibitionsImbriqueesDeParamBase) {
  FPublisher.InhiberEvenementsBase();
  FPublisher.InhiberEvenementsBase();
  FPublisher.DesinhiberEvenementsBase();
  FPublisher.NotifierParametreBase(&FParametres, cNotifGenerique, u"", nullptr);
  EXPECT_TRUE(FRecus.empty());
  FPublisher.DesinhiberEvenementsBase();
  FPublisher.NotifierParametreBase(&FParametres, cNotifGenerique, u"", nullptr);
  // A size of 1 also shows that the notification sent during the inhibition was lost, not queued
  // for later.
  EXPECT_EQ(FRecus.size(), 1u);
}

// Elements, rollback and persistence are three interfaces over one pair of methods: each write
// must reach EcrireElements and each read LireElements.
TEST(ParametresBaseTest, LesFormatsReviennentAEcrireEtLire) {
  TParametresBaseEssai parametres;
  TBytesStream flux;
  // The formatter works on the address of the stream, so the stream is declared first and outlives
  // it.
  auto binaire = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& formateur = *binaire;
  parametres.SerialiserElements(formateur, nullptr);
  parametres.DeserialiserElements(formateur, nullptr);
  parametres.SerialiserRollback(formateur, nullptr);
  parametres.DeserialiserRollback(formateur, nullptr);
  parametres.SerialiserPersistance(formateur, nullptr);
  parametres.DeserialiserPersistance(formateur, nullptr);
  EXPECT_EQ(parametres.FAppels, (std::vector<String>{u"écrire", u"lire", u"écrire", u"lire", u"écrire", u"lire"}));
  for (const Guid& iid : {IFSElements::IID, IFSRollbackTransaction::IID, IFSPersistanceParametresBase::IID}) {
    void* interface = nullptr;
    EXPECT_EQ(parametres.QueryInterface(iid, &interface), S_OK);
    // A successful QueryInterface hands over a reference, which is given back here. The pointer
    // starts at null so that a refused interface is reported by the check above without being
    // dereferenced.
    if (interface != nullptr) static_cast<IInterface*>(interface)->_Release();
  }
}

// Case is ignored and the last extension decides: "x.Arch.Zip" is compressed although ".arch"
// comes before. A name without a dot, such as "zip", or an empty one falls back to the
// uncompressed format.
TEST(FichiersArchivesTest, FormatSelonLaFinDuNom) {
  struct Cas {
    const char16_t* Nom;
    TypeFormatFichierArchive Format;
  };
  const Cas cas[] = {
      {u"x.SAUV.ZIP", FA_ArchiveCompressee},
      {u"x.archs", FA_ArchiveCompresseeChiffree},
      {u"x.orv", FA_ArchiveNonCompressee},
      {u"x.sauv", FA_ArchiveNonCompressee},
      {u"x.HTBZ", FA_ArchiveCompressee},
      {u"x.Arch.Zip", FA_ArchiveCompressee},
      {u"x.sauvs", FA_ArchiveCompresseeChiffree},
      {u"x.horvs", FA_ArchiveCompresseeChiffree},
      {u"x.hvaq", FA_ArchiveCompressee},
      {u"zip", FA_ArchiveNonCompressee},
      {u"", FA_ArchiveNonCompressee},
  };
  for (const Cas& c : cas) EXPECT_EQ(FormatArchiveDeFichier(c.Nom), c.Format) << UTF8Encode(c.Nom);
}

// The extension must match whole, dot included and case aside: "zip" and ".zip " with its trailing
// space are neither. An encrypted extension such as ".ARCHS" does not count as compressed here,
// although the format found from a file name combines both.
TEST(FichiersArchivesTest, ExtensionsChiffreesEtCompressees) {
  struct Cas {
    const char16_t* Extension;
    bool Chiffre;
    bool Compresse;
  };
  const Cas cas[] = {
      {u".ZIP", false, true},     {u".ARCHS", true, false},
      {u".hphotos", false, true}, {u".HDOCJOINTETABLISSEMENT", false, true},
      {u".Zips", true, false},    {u".arch", false, false},
      {u"zip", false, false},     {u".zip ", false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Extension));
    EXPECT_EQ(EstFichierChiffre(c.Extension), c.Chiffre);
    EXPECT_EQ(EstFichierCompresse(c.Extension), c.Compresse);
  }
}

// The flag narrows the filter: true keeps only *.archs, false offers *.sauvs as well.
TEST(FichiersArchivesTest, FiltreDesArchivesChiffrees) {
  EXPECT_EQ(FiltreArchivesChiffrees(true), u"chiffrée (*.archs) ...");
  EXPECT_EQ(FiltreArchivesChiffrees(false), u"chiffrée (*.archs, *.sauvs) ...");
}

}  // namespace
}  // namespace orv
