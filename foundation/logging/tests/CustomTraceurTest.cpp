/*
 * Checks the text tracer line by line: byte order mark, prefixes, margins, change event,
 * paragraphs, the fall back to memory and the masking of secrets. TracerChaine returns the text it
 * wrote, line break included, or an empty string when it wrote nothing, so most checks need no
 * file. An empty file name gives a tracer in memory, whose bytes are read through its stream.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "foundation/logging/Caviardage.h"
#include "foundation/logging/CustomTraceur.h"
#include "platform/rtl/FileStream.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// The UTF-8 byte order mark, expected once, ahead of the first line.
const std::string kBom = "\xEF\xBB\xBF";

// Reads the whole output while the tracer is still in use. The stream position is saved and put
// back, so that later lines are still written where they would have been.
std::string ContenuCustomTraceur(TCustomTraceur& AT) {
  TStream& flux = AT.Stream();
  const int64_t position = flux.Position();
  std::string octets(static_cast<size_t>(flux.Size()), '\0');
  flux.Seek(0, soBeginning);
  flux.Read(octets.data(), static_cast<int64_t>(octets.size()));
  flux.Seek(position, soBeginning);
  return octets;
}

TEST(CustomTraceur, ByteOrderMarkOnlyAtTheStartOfTheOutput) {
  test::DossierTemporaire dossier;
  const String nom = dossier.Sous("trace.log");
  {
    // The inner block destroys the tracer and so closes the file before it is read and before the
    // next tracer opens it.
    TCustomTraceur t(nom);
    EXPECT_EQ(t.TracerChaine(u"un"), u"un\r\n");
    t.TracerChaine(u"deux");
  }
  EXPECT_EQ(dossier.Lire("trace.log"), kBom + "un\r\ndeux\r\n");
  {
    // An existing file is continued without a second mark.
    TCustomTraceur t(nom);
    t.TracerChaine(u"trois");
  }
  EXPECT_EQ(dossier.Lire("trace.log"), kBom + "un\r\ndeux\r\ntrois\r\n");
  {
    TCustomTraceur t(nom);
    // Emptying the file makes the next line the first one again, so the mark is written anew.
    t.Effacer();
    t.TracerChaine(u"é");
  }
  EXPECT_EQ(dossier.Lire("trace.log"), kBom + "\xC3\xA9\r\n");
}

TEST(CustomTraceur, NothingWrittenNorCountedForAnEmptyTextOrWhileInactive) {
  TCustomTraceur t(u"");
  EXPECT_EQ(t.TracerChaine(u""), u"");
  t.SetActif(false);
  EXPECT_EQ(t.TracerChaine(u"x"), u"");
  EXPECT_EQ(t.LigneCourante(), 0);
  // The size is zero, without even the mark: it goes out with the first line, not when the tracer
  // is created.
  EXPECT_EQ(t.Stream().Size(), 0);
  t.SetActif(true);
  t.TracerChaine(u"x");
  EXPECT_EQ(t.LigneCourante(), 1);
}

// The prefixes come in a fixed order: number, date and time, a bar, then the margin and the text.
TEST(CustomTraceur, NumberDateAndMarginPrefixes) {
  TCustomTraceur t(u"");
  t.SetAvecNumerosDeLigne(true);
  t.SetAvecDateEtHeure(true);
  t.SetIndentation(1);
  // Eleven lines go first, so the one checked is number 12 and shows the alignment of a two-digit
  // number.
  for (int i = 1; i < 12; ++i) t.TracerChaine(u"x");
  const String ligne = t.TracerChaine(u"texte");
  // "[ %5d ] ": the number right-aligned in five places.
  EXPECT_THAT(UTF8Encode(ligne),
              testing::MatchesRegex(R"(\[ {4}12 \] [0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \|   texte)"
                                    "\r\n"));

  TCustomTraceur numeros(u"");
  numeros.SetAvecNumerosDeLigne(true);
  EXPECT_EQ(numeros.TracerChaine(u"a"), u"[     1 ] a\r\n");
}

// The margin is the indentation times its width, 2 x 3 = 6 blanks, and is repeated after line
// breaks inside the text so that a block stays aligned.
TEST(CustomTraceur, MarginAfterEveryLineBreakOfTheText) {
  TCustomTraceur t(u"");
  t.SetIndentation(2);
  t.SetTailleIndent(3);
  EXPECT_EQ(t.TracerChaine(u"a\r\nb\r\nc"), u"      a\r\n      b\r\n      c\r\n");
}

// The width stays between 1 and 8 here: 12 leaves it at 8 and 0 gives 1. A negative indentation
// becomes 0.
TEST(CustomTraceur, IndentationBounds) {
  TCustomTraceur t(u"");
  t.SetTailleIndent(8);
  t.SetTailleIndent(12);
  EXPECT_EQ(t.TailleIndent(), 8);
  t.SetTailleIndent(0);
  EXPECT_EQ(t.TailleIndent(), 1);
  t.SetIndentation(-5);
  EXPECT_EQ(t.Indentation(), 0);
}

// The event receives the finished line with its line break. It is raised for the two lines
// written, but not for the pattern that fails to format nor for the end of paragraph, which write
// nothing.
TEST(CustomTraceur, AttributesFormatsAndTheChangeEvent) {
  TCustomTraceur t(u"");
  std::vector<String> vues;
  t.SetOnTraceChangeEvent([&](TCustomTraceur& AS, const String& AL) {
    EXPECT_EQ(&AS, &t);
    vues.push_back(AL);
  });
  EXPECT_EQ(t.TracerAttribut(u"Port", u"587"), u"Port = 587\r\n");
  EXPECT_EQ(t.TracerChaine(u"%s:%d", {u"a", 5}), u"a:5\r\n");
  EXPECT_EQ(t.TracerChaine(u"%d", {u"pas un nombre"}), u"");  // never raises
  EXPECT_EQ(t.TracerFinParagraphe(0), u"");
  EXPECT_EQ(vues, (std::vector<String>{u"Port = 587\r\n", u"a:5\r\n"}));
}

// The title is written at the current margin and the indentation grows after it. One end too many
// is harmless: the indentation stops at 0.
TEST(CustomTraceur, TextTracerParagraphsIndent) {
  TTraceurTexte t(u"");
  t.TracerChaine(u"avant");
  EXPECT_EQ(t.TracerDebutParagraphe(u"Connexion"), u"Connexion\r\n");
  EXPECT_EQ(t.TracerChaine(u"dedans"), u"  dedans\r\n");
  t.TracerFinParagraphe(0);
  t.TracerFinParagraphe(0);
  EXPECT_EQ(t.Indentation(), 0);
  EXPECT_EQ(t.TracerChaine(u"après"), u"après\r\n");
}

TEST(CustomTraceur, FileHeldByAnotherWriterGivesAMemoryTracer) {
  test::DossierTemporaire dossier;
  const String nom = dossier.Sous("trace.log");
  TCustomTraceur premier(nom);
  // The first tracer must stay alive here, as it is what keeps the file held. The second one works
  // as usual but in memory, without reporting an error.
  TCustomTraceur second(nom);  // the first denies writes to others
  EXPECT_EQ(second.TracerChaine(u"en mémoire"), u"en mémoire\r\n");
  EXPECT_EQ(ContenuCustomTraceur(second), kBom + "en mémoire\r\n");
  // The file is still empty: the first tracer has written no line, hence no mark, and the text of
  // the second went elsewhere.
  EXPECT_EQ(dossier.Lire("trace.log"), "");
  // A folder that does not exist: memory too.
  TCustomTraceur absent(dossier.Sous("absent/trace.log"));
  EXPECT_EQ(absent.TracerChaine(u"x"), u"x\r\n");
}

// An SMTP session traced as the mail client traces it: the secrets never reach the output.
TEST(CustomTraceur, RedactionKeepsSecretsOutOfTheOutput) {
  TCustomTraceur t(u"");
  t.SetCaviardage(TCaviardageSecrets());
  // The order of the cases is part of the test, because one tracer sees them all as a single
  // session. After AUTH LOGIN the client's answers are masked, even with an unrelated line in
  // between, until the server's 235 reply; MAIL FROM is then left as it is. Command and mechanism
  // names, server prompts and field names stay readable.
  const std::vector<std::pair<String, String>> cas = {
      {u">> EHLO poste<cr><lf>", u">> EHLO poste<cr><lf>"},
      {u">> AUTH LOGIN<cr><lf>", u">> AUTH LOGIN<cr><lf>"},
      {u"<< 334 VXNlcm5hbWU6<cr><lf>", u"<< 334 VXNlcm5hbWU6<cr><lf>"},
      {u">> dXNlcg==<cr><lf>", u">> ********<cr><lf>"},
      {u"-> 10 octets émis", u"-> 10 octets émis"},
      {u"<< 334 UGFzc3dvcmQ6<cr><lf>", u"<< 334 UGFzc3dvcmQ6<cr><lf>"},
      {u">> c2VjcmV0<cr><lf>", u">> ********<cr><lf>"},
      {u"<< 235 2.7.0 Accepted<cr><lf>", u"<< 235 2.7.0 Accepted<cr><lf>"},
      {u">> MAIL FROM:<a@b.fr><cr><lf>", u">> MAIL FROM:<a@b.fr><cr><lf>"},
      {u">> auth plain AGEAYg==<cr><lf>", u">> auth plain ********<cr><lf>"},
      {u"<< 535 5.7.8 refusé<cr><lf>", u"<< 535 5.7.8 refusé<cr><lf>"},
      {u">> AUTH XOAUTH2 dXNlcj1hAWF1dGg9QmVhcmVy<cr><lf>", u">> AUTH XOAUTH2 ********<cr><lf>"},
      {u"<< 235 ok<cr><lf>", u"<< 235 ok<cr><lf>"},
      {u">> QUIT<cr><lf>", u">> QUIT<cr><lf>"},
      {u"Authorization: Bearer eyJhbGciOi.x.y", u"Authorization: Bearer ********"},
      {u"{\"token_type\":\"Bearer\", \"access_token\" : \"ya29.a0\\\"b\", \"refresh_token\":\"1//0g\"}",
       u"{\"token_type\":\"Bearer\", \"access_token\" : \"********\", \"refresh_token\":\"********\"}"},
      {u"grant_type=refresh_token&refresh_token=1//0g&client_secret=GOCSPX",
       u"grant_type=refresh_token&refresh_token=********&client_secret=********"},
      // Authorisation and device codes; the user code is shown to the user anyway.
      {u"code=Zx81q&state=abc", u"code=********&state=abc"},
      {u"grant_type=authorization_code&code=Zx81q&code_verifier=Vq3",
       u"grant_type=authorization_code&code=********&code_verifier=********"},
      {u"{\"device_code\":\"Dv77\",\"user_code\":\"WDJB-MJHT\",\"code\": \"Zx81q\"}",
       u"{\"device_code\":\"********\",\"user_code\":\"WDJB-MJHT\",\"code\": \"********\"}"},
      {u"device_code=Dv77&grant_type=x", u"device_code=********&grant_type=x"},
  };
  // The returned text is masked too, not just what goes to the stream.
  for (const auto& [trace, attendu] : cas) EXPECT_EQ(t.TracerChaine(trace), attendu + u"\r\n");
  const std::string sortie = ContenuCustomTraceur(t);
  // Looks for fragments of the secrets in the whole output, so that one left partly unmasked would
  // also be found.
  for (const char* secret :
       {"dXNlcg", "c2VjcmV0", "AGEAYg", "ya29", "1//0g", "GOCSPX", "eyJhbG", "Zx81q", "Dv77", "Vq3"})
    EXPECT_EQ(sortie.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace orv
