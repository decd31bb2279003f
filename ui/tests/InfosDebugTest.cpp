/*
 * Checks the debug helpers: texts grouped by category, the strings built for rectangles and
 * errors, and an ordered command list. The three tests share no state, but inside the dictionary
 * test each expectation builds on the earlier calls to the same object.
 */
#include "ui/skin/InfosDebug.h"

#include <gtest/gtest.h>

#include <memory>

namespace orv {
namespace {

TEST(TypeDicoDebug, ASecondTextOfACategoryComesAfterABreakAndMergingEmptiesTheOther) {
  TypeDicoDebug dico;
  dico.Ajouter(dgInfos, u"un");
  dico.Ajouter(dgInfos, u"deux");
  dico.Ajouter(dgErreur, u"Y");
  EXPECT_EQ(dico.Texte(dgInfos), u"un<br>deux");
  EXPECT_FALSE(dico.Contient(dgRecommande));

  auto autre = std::make_unique<TypeDicoDebug>();
  autre->Ajouter(dgErreur, u"X");
  autre->Ajouter(dgSurAccederHint, u"H");
  // The pointer is passed as an lvalue and comes back null, so the caller must not use it
  // afterwards. Merged texts go after those already held, hence Y before X.
  dico.Fusionner(autre);
  EXPECT_EQ(autre, nullptr);
  EXPECT_EQ(dico.Texte(dgErreur), u"Y<br>X");
  EXPECT_EQ(dico.Texte(dgSurAccederHint), u"H");
  std::unique_ptr<TypeDicoDebug> aucun;
  dico.Fusionner(aucun);
  // dgInfos, dgErreur and dgSurAccederHint hold text; merging a null pointer added nothing.
  EXPECT_EQ(dico.Textes().size(), 3u);
}

TEST(InfosDebug, TheRectangleAndTheErrorWrapperAreWrittenAsTheToolsShowThem) {
  EXPECT_EQ(RectEnChaine(Rect(1, 2, 30, 40)), u"(1,2) (30,40)");
  EXPECT_EQ(RectEnChaine(Rect(-5, 0, 0, -1)), u"(-5,0) (0,-1)");
  EXPECT_EQ(FormaterErreurDebug(u"KBSkinInformations NIL"),
            u"<div style=\"color: red; font-weight: bold;\">KBSkinInformations NIL</div>");
  // One byte, bit n for the n-th category, as the spy passes them.
  EXPECT_EQ(TypeDebugGeneriques::Taille, 1u);
  EXPECT_EQ(kNomsDebugGenerique[dgInfosColonnes], u"InfoColonnes");
}

TEST(TDbgCommandList, CommandsKeepTheirOrderNameTagAndHandler) {
  TDbgCommandList liste;
  // Differs from the tag 7, so only a handler that ran can make the check pass.
  int recu = -1;
  liste.AjouterCommande(
      u"Premier", [&](const TDbgCommand& ACmd) { recu = ACmd.Tag; }, 7);
  liste.AjouterCommandeClasse(u"Source", u"TKBSkinPanel");
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.Items(0).Name, u"Premier");
  EXPECT_TRUE(liste.Items(0).ClassName.empty());
  liste.Items(0).Execute(liste.Items(0));
  EXPECT_EQ(recu, 7);
  EXPECT_EQ(liste.Items(1).ClassName, u"TKBSkinPanel");
  EXPECT_FALSE(liste.Items(1).Execute);
  EXPECT_FALSE(liste.Items(1).Event);
}

}  // namespace
}  // namespace orv
