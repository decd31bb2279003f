// The e-mail address screens: the invalid addresses a server sends back read and listed in their
// order (damaged bytes refused cleanly), the red of ill-formed addresses with its hint, and the
// address entry frame.
#include <gtest/gtest.h>

#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/communs/FicheAdressesIncorrectes.h"
#include "screens/communs/FrameSaisieAdresseEMail.h"
#include "screens/tests/EcransEssai.h"
#include "ui/dialogs/UtilitaireAdresseEmail.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// Two entries as the server writes them: a value, then the address and the message in UTF-8.
constexpr uint8_t kDeuxAdresses[] = {
    0x01, 0x00, 0x00, 0x00,                                                                        // value
    0x0B, 0x00, 0x00, 0x00, 0xC3, 0xA9, 'l',  0xC3, 0xA8, 'v', 'e', '@', 'x', '.', 'f',            // "élève@x.f"
    0x0D, 0x00, 0x00, 0x00, 'B',  'o',  0xC3, 0xAE, 't',  'e', ' ', 'p', 'l', 'e', 'i', 'n', 'e',  // "Boîte pleine"
    0x02, 0x00, 0x00, 0x00,                                                                        // value
    0x03, 0x00, 0x00, 0x00, 'a',  '@',  'b',                                                       // "a@b"
    0x0E, 0x00, 0x00, 0x00, 'D',  'o',  'm',  'a',  'i',  'n', 'e', ' ', 'a', 'b', 's', 'e', 'n',
    't'};  // "Domaine absent"

class AdressesEmail : public test::EcransEssai {};

TEST_F(AdressesEmail, TheServersInvalidAddressesAreListedInTheirOrderAndDamagedBytesRefused) {
  const TBytes octets(std::begin(kDeuxAdresses), std::end(kDeuxAdresses));
  TFicheAdressesIncorrectes fiche(nullptr);
  fiche.Charger(octets);
  ASSERT_NE(fiche.Affichage(), nullptr);
  ASSERT_EQ(fiche.Affichage()->Nombre(), 2);
  EXPECT_EQ(fiche.Affichage()->GetArticle(0)->AdresseEMail, u"élève@x.f");
  EXPECT_EQ(fiche.Affichage()->GetArticle(0)->Message, u"Boîte pleine");
  EXPECT_EQ(fiche.Affichage()->GetArticle(1)->AdresseEMail, u"a@b");
  TKerbelListe& liste = fiche.lstAdressesIncorrectes->Liste();
  EXPECT_EQ(liste.RowCount(), 3);
  EXPECT_EQ(liste.ColCount(), 2);
  EXPECT_EQ(fiche.Caption(), u"Liste des adresses e-mails incorrectes");

  // A length beyond the bytes left, a cut value: a clean error, the list as it was.
  TBytes trop = octets;
  trop[4] = 0xFF;
  TBytes coupe(octets.begin(), octets.begin() + 2);
  for (const TBytes& abime : {trop, coupe}) {
    EXPECT_THROW(fiche.Charger(abime), Exception);
    EXPECT_EQ(fiche.Affichage()->Nombre(), 2);
  }
}

TEST_F(AdressesEmail, IllFormedAddressesShowRedWithTheirHint) {
  struct Cas {
    const char16_t* Texte;
    bool Valide;
    const char16_t* Aide;
  };
  const Cas cas[] = {{u"", true, u""},
                     {u"jean@lycee.fr", true, u""},
                     {u"a@b.fr;x", false, u"Au moins une des adresses e-mail est mal formée."},
                     {u"jean@lycee", false, u"Adresse e-mail est mal formée."},
                     {u"a@b.fr ; c@d.fr", true, u""}};
  TForm forme(nullptr);
  auto& champ = Creer<TKBEdit>(forme);
  champ.SetParent(&forme);
  for (const Cas& c : cas) {
    TUtilitaireAdresseEmail::EditerDesAdresses(c.Texte, champ);
    EXPECT_EQ(champ.Text(), c.Texte);
    EXPECT_EQ(champ.Font().Color(), c.Valide ? clWindowText : kCouleurAdresseMalFormee) << UTF8Encode(c.Texte);
    EXPECT_EQ(champ.Hint(), c.Aide) << UTF8Encode(c.Texte);
    EXPECT_EQ(champ.ShowHint(), !c.Valide);
    TColor couleur = 0x123456;
    EXPECT_EQ(TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(c.Texte, couleur), c.Valide);
    EXPECT_EQ(couleur, c.Valide ? 0x123456 : kCouleurAdresseMalFormee);
  }
  // One address alone: the empty one is ill formed; in a cell the colour is left when it is well formed.
  TFont police;
  police.SetColor(0x123456);
  EXPECT_FALSE(TUtilitaireAdresseEmail::SetFontPourAdresseMail(u"", police, false));
  EXPECT_EQ(police.Color(), kCouleurAdresseMalFormee);
  police.SetColor(0x123456);
  EXPECT_TRUE(TUtilitaireAdresseEmail::SetFontPourAdresseMail(u"a@b.fr", police, false));
  EXPECT_EQ(police.Color(), 0x123456);
}

TEST_F(AdressesEmail, TheEntryFrameGivesBackARejectedAddressInRed) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 500, 120);
  auto& cadre = Creer<TFrameSaisieAdresseEMail>(forme);
  cadre.SetParent(&forme);
  const TColor avant = cadre.zizSaisieAdresse->Font().Color();
  cadre.SetAdresse(u"");
  EXPECT_EQ(cadre.zizSaisieAdresse->Font().Color(), avant);
  cadre.SetAdresse(u"jean@lycee");
  EXPECT_EQ(cadre.GetAdresse(), u"jean@lycee");
  EXPECT_EQ(cadre.zizSaisieAdresse->Font().Color(), 255);
  EXPECT_EQ(cadre.zizSaisieAdresse->Left(), 23);
  EXPECT_GT(cadre.zizSaisieAdresse->Top(), cadre.lblSaisieAdresse->Top() + cadre.lblSaisieAdresse->Height() - 1);
  EXPECT_EQ(cadre.Height(), cadre.zizSaisieAdresse->Top() + cadre.zizSaisieAdresse->Height() +
                                cadre.zizSaisieAdresse->Margins().Bottom());
}

}  // namespace
}  // namespace orv
