// The IP block lists and the window that enters a block or a range: the masks offered for an
// address (never one that would move the address off the start of its block), the indication of
// the chosen block, a range turned into its aligned blocks and kept in one family, an invalid text
// refused with nothing changed, and a list's block changed or added through the window.
#include <gtest/gtest.h>

#include "platform/vcl/essais/Simulation.h"
#include "screens/parametres/EditionBlocsIp.h"
#include "screens/parametres/Fiche_AjoutPlageIP.h"
#include "screens/tests/EcransEssai.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBListBox.h"

namespace orv {
namespace {

std::vector<std::string> TextesElements(const TStrings& AListe) {
  std::vector<std::string> textes;
  for (int i = 0; i < AListe.Count(); ++i) textes.push_back(UTF8Encode(AListe.Strings(i)));
  return textes;
}

TBytes AdresseDeTexte(StringView ATexte) {
  TBytes adresse;
  EXPECT_TRUE(TexteVersAdresseIp(ATexte, adresse)) << UTF8Encode(ATexte);
  return adresse;
}

using EditionBlocsIp = test::EcransEssai;

TEST_F(EditionBlocsIp, TheMasksOfferedStopWhereTheAddressWouldNoLongerStartItsBlock) {
  struct Cas {
    const char16_t* Adresse;
    size_t Nombre;          // masks offered
    const char* Premier;    // the first entry
    const char* Dernier;    // the last entry
    const char16_t* Texte;  // shown in the field
  };
  for (const Cas& c :
       {Cas{u"10.0.0.0", 26, "/32;255.255.255.255;(Cette adresse seulement)", "/7;254.0.0.0", u"10.0.0.0"},
        Cas{u"192.168.1.1", 1, "/32;255.255.255.255;(Cette adresse seulement)",
            "/32;255.255.255.255;(Cette adresse seulement)", u"192.168.1.1"},
        Cas{u"0.0.0.0", 33, "/32;255.255.255.255;(Cette adresse seulement)", "/0;0.0.0.0;(Toutes les adresses)",
            u"0.0.0.0"},
        Cas{u"2001:0DB8:0:0:0:0:0:1", 1, "/128", "/128", u"2001:db8::1"},
        Cas{u"2001:db8::", 100, "/128", "/29", u"2001:db8::"}}) {
    TFicheAjoutePlageIP fiche(nullptr);
    ASSERT_TRUE(fiche.SaisirAdresseBloc(c.Adresse));
    const std::vector<std::string> masques = TextesElements(fiche.icmbxMasque->Items());
    ASSERT_EQ(masques.size(), c.Nombre) << UTF8Encode(c.Adresse);
    EXPECT_EQ(masques.front(), c.Premier);
    EXPECT_EQ(masques.back(), c.Dernier);
    EXPECT_EQ(fiche.KBPanelEditIPDebut->Caption(), c.Texte);
    EXPECT_TRUE(fiche.btnOk->Enabled());
    EXPECT_EQ(fiche.BlocCourant().NombreBits, static_cast<int32_t>(fiche.BlocCourant().Plage.Debut.size() * 8))
        << "the full length is chosen first";
  }
  EXPECT_TRUE(TextesMessages().empty());
}

TEST_F(EditionBlocsIp, ChoosingAMaskShowsTheBlockItCovers) {
  TFicheAjoutePlageIP fiche(nullptr);
  ASSERT_TRUE(fiche.SaisirAdresseBloc(u"10.0.0.0"));
  EXPECT_EQ(fiche.lblIndicationPlageAutorisee->Caption(), u"Uniquement l'adresse IP 10.0.0.0");
  EXPECT_EQ(UTF8Encode(fiche.icmbxMasque->Items().Strings(24)), "/8;255.0.0.0;(Adresse classe A)");
  fiche.icmbxMasque->SetItemIndex(24);
  fiche.icmbxMasqueSelect();
  EXPECT_EQ(fiche.lblIndicationPlageAutorisee->Caption(), u"Adresses IP de 10.0.0.0 à 10.255.255.255");
  EXPECT_EQ(fiche.BlocsSaisis(), (TypeBlocsIp{TypeBlocIp::Create({10, 0, 0, 0}, 8)}));

  // An IPv6 block's hint writes its addresses in full.
  ASSERT_TRUE(fiche.SaisirAdresseBloc(u"2001:db8::"));
  fiche.icmbxMasque->SetItemIndex(128 - 32);
  fiche.icmbxMasqueSelect();
  EXPECT_EQ(fiche.lblIndicationPlageAutorisee->Caption(),
            u"Adresses IP de 2001:0db8:0000:0000:0000:0000:0000:0000 à "
            u"2001:0db8:ffff:ffff:ffff:ffff:ffff:ffff");
}

TEST_F(EditionBlocsIp, ARangeBecomesItsAlignedBlocksAndStaysInOneFamily) {
  TFicheAjoutePlageIP fiche(nullptr);
  fiche.irdbtnConfigPlage->SetChecked(true);
  EXPECT_FALSE(fiche.btnOk->Enabled());
  EXPECT_FALSE(fiche.KBPanelEditPlageFin->Enabled());
  ASSERT_TRUE(fiche.SaisirDebutPlage(u"10.0.0.0"));
  EXPECT_EQ(TextesElements(fiche.ilstbxMasquesAAjouter->Items()), (std::vector<std::string>{"10.0.0.0/32"}));
  EXPECT_TRUE(fiche.KBPanelEditPlageFin->Enabled());
  ASSERT_TRUE(fiche.SaisirFinPlage(u"10.0.0.5"));
  EXPECT_EQ(TextesElements(fiche.ilstbxMasquesAAjouter->Items()),
            (std::vector<std::string>{"10.0.0.0/30", "10.0.0.4/31"}));
  EXPECT_EQ(fiche.BlocsSaisis().size(), 2u);
  EXPECT_TRUE(fiche.btnOk->Enabled());

  // A first address past the last one pulls the last one with it.
  ASSERT_TRUE(fiche.SaisirDebutPlage(u"10.0.0.9"));
  EXPECT_EQ(fiche.KBPanelEditPlageFin->Caption(), u"10.0.0.9");
  // A last address of the other family moves the first one to it.
  ASSERT_TRUE(fiche.SaisirFinPlage(u"2001:db8::1"));
  EXPECT_EQ(fiche.KBPanelEditPlageDebut->Caption(), u"2001:db8::1");
  EXPECT_EQ(TextesElements(fiche.ilstbxMasquesAAjouter->Items()), (std::vector<std::string>{"2001:db8::1/128"}));

  // The whole of each family is one block, with no step past its last address.
  ASSERT_TRUE(fiche.SaisirDebutPlage(u"0.0.0.0"));
  ASSERT_TRUE(fiche.SaisirFinPlage(u"255.255.255.255"));
  EXPECT_EQ(TextesElements(fiche.ilstbxMasquesAAjouter->Items()), (std::vector<std::string>{"0.0.0.0/0"}));
  ASSERT_TRUE(fiche.SaisirFinPlage(u"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"));
  ASSERT_TRUE(fiche.SaisirDebutPlage(u"::"));
  EXPECT_EQ(TextesElements(fiche.ilstbxMasquesAAjouter->Items()), (std::vector<std::string>{"::/0"}));

  // Back on the block page the button waits for an address again.
  fiche.irdbtnConfigMasque->SetChecked(true);
  EXPECT_FALSE(fiche.btnOk->Enabled());
  EXPECT_TRUE(fiche.pnlConfigMasque->Visible());
  EXPECT_FALSE(fiche.pnlConfigPlage->Visible());
}

TEST_F(EditionBlocsIp, AnInvalidAddressIsRefusedAndChangesNothing) {
  TFicheAjoutePlageIP fiche(nullptr);
  ASSERT_TRUE(fiche.SaisirAdresseBloc(u"172.16.0.0"));
  fiche.irdbtnConfigPlage->SetChecked(true);
  ASSERT_TRUE(fiche.SaisirDebutPlage(u"172.16.0.1"));
  for (const char16_t* texte : {u"", u"172.16.0", u"300.1.1.1", u"1:2:3", u"serveur", u"::1%eth0"}) {
    EXPECT_FALSE(fiche.SaisirAdresseBloc(texte));
    EXPECT_FALSE(fiche.SaisirFinPlage(texte));
  }
  EXPECT_EQ(fiche.KBPanelEditIPDebut->Caption(), u"172.16.0.0");
  EXPECT_EQ(fiche.BlocCourant(), TypeBlocIp::Create({172, 16, 0, 0}, 32));
  EXPECT_EQ(fiche.PlageCourante().Fin, (TBytes{172, 16, 0, 1}));
  const std::vector<String> messages = TextesMessages();
  ASSERT_EQ(messages.size(), 12u);
  EXPECT_EQ(messages.front(), u"Adresse invalide");
}

TEST_F(EditionBlocsIp, TheListsTextsFollowItsBlocksThroughChangesAndDeletions) {
  TypeEditionBlocsIp liste;
  liste.BlocsIp = {TypeBlocIp::Create({10, 0, 0, 0}, 8), TypeBlocIp::Create({192, 168, 1, 7}, 32),
                   TypeBlocIp::Create(AdresseDeTexte(u"fe80::"), 64)};
  liste.ConstruireDonneesAffichage();
  EXPECT_EQ(liste.NombreBlocsIp, 3);
  EXPECT_EQ(liste.NomsBlocsIp, (std::vector<String>{u"10.0.0.0/8", u"192.168.1.7/32", u"fe80::/64"}));
  EXPECT_EQ(liste.HintsBlocsIp[0], u"Adresses IP de 10.0.0.0 à 10.255.255.255");
  EXPECT_EQ(liste.HintsBlocsIp[1], u"Uniquement l'adresse IP 192.168.1.7");
  EXPECT_EQ(liste.HintsBlocsIp[2],
            u"Adresses IP de fe80:0000:0000:0000:0000:0000:0000:0000 à fe80:0000:0000:0000:ffff:ffff:ffff:ffff");

  // Changing a block removes the old one before merging: 10/8 becomes 11.0.0.0/8, which joins
  // nothing; a new block touching 11/8 is joined with it.
  liste.IntegrerBlocs(0, {TypeBlocIp::Create({11, 0, 0, 0}, 8)});
  EXPECT_EQ(liste.NomsBlocsIp, (std::vector<String>{u"11.0.0.0/8", u"192.168.1.7/32", u"fe80::/64"}));
  liste.IntegrerBlocs(liste.NombreBlocsIp, {TypeBlocIp::Create({10, 0, 0, 0}, 8)});
  EXPECT_EQ(liste.NomsBlocsIp, (std::vector<String>{u"10.0.0.0/7", u"192.168.1.7/32", u"fe80::/64"}));

  for (const int32_t indice : {-1, 3, 99}) liste.SupprimerBlocIp(indice);
  EXPECT_EQ(liste.NombreBlocsIp, 3);
  liste.SupprimerBlocIp(1);
  EXPECT_EQ(liste.NombreBlocsIp, 2);
  EXPECT_EQ(liste.BlocsIp.size(), 2u);
  EXPECT_EQ(liste.HintsBlocsIp, (std::vector<String>{u"Adresses IP de 10.0.0.0 à 11.255.255.255",
                                                     u"Adresses IP de fe80:0000:0000:0000:0000:0000:0000:0000 à "
                                                     u"fe80:0000:0000:0000:ffff:ffff:ffff:ffff"}));
}

// Types AText into the in-place field once it is open, then Enter.
void TaperAdresse(String ATexte, int ATours = 1000) {
  BoucleEssais().Poster([ATexte = std::move(ATexte), ATours]() mutable {
    TraiterEvenements();
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    auto* champ = editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
    if (!champ) {
      if (ATours > 0)
        TaperAdresse(std::move(ATexte), ATours - 1);
      else
        ADD_FAILURE() << "aucun champ ne s'est ouvert";
      return;
    }
    champ->SelectAll();
    SimulerCaracteres(ATexte);
    SimulerTouche(VK_RETURN);
  });
}

TEST_F(EditionBlocsIp, AnExistingBlockIsChangedThroughTheWindowByClicksAndKeys) {
  TypeEditionBlocsIp liste;
  liste.BlocsIp = {TypeBlocIp::Create({10, 9, 0, 0}, 16)};
  liste.ConstruireDonneesAffichage();
  bool vue = false;
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheAjoutePlageIP&>(AFiche);
    vue = true;
    // Loaded with the block: its address and its mask.
    EXPECT_EQ(fiche.KBPanelEditIPDebut->Caption(), u"10.9.0.0");
    EXPECT_EQ(UTF8Encode(fiche.icmbxMasque->Items().Strings(fiche.icmbxMasque->ItemIndex())),
              "/16;255.255.0.0;(Adresse classe B)");
    TaperAdresse(u"10.8.0.0");
    AvancerTemps(2000);
    SimulerClic(*fiche.KBPanelEditIPDebut, TPoint{20, 8});
    TraiterEvenements();
    EXPECT_EQ(fiche.KBPanelEditIPDebut->Caption(), u"10.8.0.0");
    fiche.icmbxMasque->SetItemIndex(32 - 15);
    fiche.icmbxMasqueSelect();
    SimulerClic(*fiche.btnOk, TPoint{10, 10});
  });
  ASSERT_TRUE(liste.EditerBlocIp(nullptr, 0));
  EXPECT_TRUE(vue);
  EXPECT_EQ(liste.NomsBlocsIp, (std::vector<String>{u"10.8.0.0/15"}));

  // Cancelled: nothing changes.
  test::QuandModale([](TCustomForm& AFiche) {
    SimulerClic(*dynamic_cast<TFicheAjoutePlageIP&>(AFiche).btnAnnuler, TPoint{10, 10});
  });
  EXPECT_FALSE(liste.EditerBlocIp(nullptr, -1));
  EXPECT_EQ(liste.NombreBlocsIp, 1);
}

}  // namespace
}  // namespace orv
