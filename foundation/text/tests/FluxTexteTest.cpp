/*
 * Checks reading and writing whole texts through file and memory streams. On reading, a byte order
 * mark decides the encoding and the caller's choice serves when there is none; on writing, the
 * mark of the chosen encoding comes first. The file tests go through raw bytes on the other side,
 * so that the text classes are not checked against themselves.
 */
#include <gtest/gtest.h>

#include "foundation/text/FluxTexte.h"
#include "platform/rtl/Encodages.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

class FluxTexte : public ::testing::Test {
protected:
  String Chemin() const { return FDossier.Sous("texte.txt"); }
  void Ecrire(const TBytes& AOctets) {
    // The stream is local, so the file is closed on return and can be opened again by the test.
    TFileStream f(Chemin(), fmCreate);
    f.WriteBuffer(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  }
  TBytes Lire() {
    TBytesStream b;
    b.LoadFromFile(Chemin());
    return b.Bytes();
  }

  test::DossierTemporaire FDossier;
};

TEST_F(FluxTexte, MarkChoosesTheEncoding) {
  struct Cas {
    TBytes octets;
    const TEncoding& defaut;
    String attendu;
  } cas[] = {
      {{0xEF, 0xBB, 0xBF, 'a', 'b', 'c'}, TEncoding::ANSI(), u"abc"},
      {{0xC3, 0xA9}, TEncoding::UTF8(), u"é"},
      {{0xC3, 0xA9}, TEncoding::ANSI(), u"Ã©"},
      {{0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, TEncoding::UTF8(), u"😀"},
      {{0xFE, 0xFF, 0x00, 0xE9}, TEncoding::UTF8(), u"é"},
      {{}, TEncoding::UTF8(), u""},
  };
  for (const auto& c : cas) {
    Ecrire(c.octets);
    TFichierTexte f(Chemin(), fmOpenRead);
    f.Seek(0, soEnd);  // the read starts from the beginning whatever the position
    String texte = u"avant";
    // The result counts the bytes read, mark included: 6 for the first case, which yields three
    // characters.
    EXPECT_EQ(f.LireContenu(texte, c.defaut), static_cast<int32_t>(c.octets.size()));
    EXPECT_EQ(texte, c.attendu);
  }
}

TEST_F(FluxTexte, WritesTheMarkOfItsEncoding) {
  {
    TFichierTexte f(Chemin(), fmCreate);
    // 3 bytes of mark and 18 letters and spaces make 21. The shorter second text then replaces the
    // first one entirely, leaving 3 + 2 = 5 bytes.
    EXPECT_EQ(f.EcrireContenu(u"un texte plus long", TEncoding::UTF8()), 21);
    EXPECT_EQ(f.EcrireContenu(u"é", TEncoding::UTF8()), 5);
  }
  EXPECT_EQ(Lire(), (TBytes{0xEF, 0xBB, 0xBF, 0xC3, 0xA9}));
  {
    TFichierTexte f(Chemin(), fmOpenReadWrite);
    // ANSI has no mark, so the single byte of the letter is all that remains.
    EXPECT_EQ(f.EcrireContenu(u"é", TEncoding::ANSI()), 1);
  }
  EXPECT_EQ(Lire(), (TBytes{0xE9}));
  {
    TFichierTexte f(Chemin(), fmOpenReadWrite);
    // An empty text writes no mark either and leaves the file empty.
    EXPECT_EQ(f.EcrireContenu(u"", TEncoding::UTF8()), 0);
  }
  EXPECT_EQ(Lire(), TBytes{});
}

TEST(FluxMemoireTexte, ReadsWithTheDefault) {
  TFluxMemoireTexte m(TBytes{'a', 0xE9});
  String texte;
  EXPECT_EQ(m.LireContenu(texte, TEncoding::ANSI()), 2);
  EXPECT_EQ(texte, u"aé");
}

}  // namespace
}  // namespace orv
