// The client lists' columns: attached and registered at once, or made from a display utility for
// the caller to add, the utility found among the shared interfaces.
#include <gtest/gtest.h>

#include <memory>

#include "lists/colonnes/InfoColonneClientGraphique.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

// Gives fixed answers for a column's properties. The two titles include the name received, so a
// test can tell that the column passed its own name and did not mix up the short and long titles.
class TUtilitaireColonnesEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneStr {
  ORV_CLASSE(TUtilitaireColonnesEssai, TObjetInterfacable, IUtilitaireAffichageColonneStr)
public:
  TUtilitaireColonnesEssai() : TObjetInterfacable(true) {}
  String GetTitreLong(StringView ANom) override { return String(u"Long ") + String(ANom); }
  String GetTitreCourt(StringView ANom) override { return String(u"Court ") + String(ANom); }
  std::shared_ptr<TGraphic> GetImage(StringView) override { return nullptr; }
  int32_t GetLargeur(StringView) override { return 77; }
  String GetChaineLargeurInitiale(StringView) override { return u"XXXXXX"; }
  String GetHint(StringView) override { return u"Aide"; }
  bool GetToujoursVisible(StringView) override { return true; }
  bool GetEditable(StringView) override { return true; }
};

TEST(ColonneClient, MadeFromAUtilityOrRegisteredAtOnce) {
  auto forme = std::make_unique<TForm>(nullptr);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  TKerbelListe& l = panneau->Liste();

  // Without a utility: the name and the defaults, not allowed, in no grid.
  auto seule = TKBInfoColonneClientGraphique::CreateIO(u"Ip", {}, {});
  EXPECT_EQ(seule->Nom, u"Ip");
  EXPECT_FALSE(seule->Autorisee);
  EXPECT_EQ(seule->Liste(), nullptr);
  EXPECT_EQ(l.NombreColonnes(), 0);

  auto utilitaire = Creer<TUtilitaireColonnesEssai>();
  // The map is searched by interface identifier. The class has two bases, so the cast picks the
  // one that matches the key before it is held as a plain IInterface.
  const TInterfacesColonneClient interfaces{
      {IUtilitaireAffichageColonneStr::IID,
       Ref<IInterface>(static_cast<IUtilitaireAffichageColonneStr*>(utilitaire.get()))}};
  auto io = TKBInfoColonneClientGraphique::CreateIO(u"Port", {}, interfaces);
  // Having a utility is what allows the column here: the one made without any stayed not allowed.
  EXPECT_TRUE(io->Autorisee);
  EXPECT_EQ(io->TitreLong, u"Long Port");
  EXPECT_EQ(io->TitreCourt, u"Court Port");
  EXPECT_EQ(io->Largeur, 77);
  EXPECT_EQ(io->FLargeurDefautDPI96, 77);
  EXPECT_TRUE(io->FEditable);
  EXPECT_TRUE(io->ToujoursVisible);
  EXPECT_EQ(io->ChaineLargeurInitialeUC, u"XXXXXX");
  EXPECT_EQ(io->UtilColStr(), utilitaire.get());

  // Given a grid, the column is attached to it but not registered: it knows its list while the
  // grid still counts no column.
  auto util = TKBInfoColonneClientGraphique::CreateUtil(l, u"Nom", *utilitaire, {});
  EXPECT_EQ(util->Liste(), &l);
  EXPECT_EQ(util->HintCelluleTitre(), u"Aide");
  EXPECT_EQ(l.NombreColonnes(), 0);

  // Registered at once; a list among the objects does not replace an owner grid.
  auto autre = std::make_unique<TForm>(nullptr);
  TKBSkinListe* autrePanneau = CreerSkinListe<TKBSkinListe>(autre.get());
  TObjetsColonneClient objets;
  objets.Liste = autrePanneau;
  // The objects name the other panel's list, yet the column must go to the grid of the panel
  // passed as owner.
  TKBInfoColonneClientGraphique* nom = TKBInfoColonneClientGraphique::CreateNom(*panneau, objets, u"Nom", 60, u"");
  EXPECT_EQ(nom->Liste(), &l);
  EXPECT_EQ(l.NombreColonnes(), 1);
  TKBInfoColonneClientGraphique* titre =
      TKBInfoColonneClientGraphique::CreateTitre(*panneau, {}, u"Prenom", u"P.", u"Prénom", 80, u"", false, nullptr);
  // Numbers follow registration from 1. The column made by CreateUtil took none, so this one is
  // second after the name column.
  EXPECT_EQ(titre->Numero, 2);
  EXPECT_EQ(titre->TitreLong, u"Prénom");
  // Receiving the objects later does not move an attached column to the other list either.
  util->RecupererObjetsClient(objets);
  EXPECT_EQ(util->Liste(), &l);
  // Both panels are deleted while their forms are still alive.
  delete panneau;
  delete autrePanneau;
}

}  // namespace
}  // namespace orv
