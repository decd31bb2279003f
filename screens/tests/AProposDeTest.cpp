// The about box (its pictures by application kind and country, a missing picture hidden rather than
// replaced, its width), the legal notices (the rows of a mask, the explanation, the links and the
// rows without address) and the recently opened bases menu with its setting window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/vcl/Image.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/win/Ressources.h"
#include "screens/communs/FicheAProposDe.h"
#include "screens/communs/FicheMentionsLegales.h"
#include "screens/communs/MenuDernieresBasesOuvertes.h"
#include "screens/tests/EcransEssai.h"
#include "system/environnement/InformationApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// The console's pictures the box loads, declared once for the program from their files (flagMA is
// left out: a country whose flag the program does not carry).
void DeclarerImagesAPropos() {
  // The fixture's constructor calls this function for each test. The static initialiser runs the
  // lambda on the first call alone, so the pictures are not declared twice.
  static const bool declarees = [] {
    // Both vectors are static so that the bytes and the resource entries built from them outlive
    // this call.
    static std::vector<std::vector<uint8_t>> octets;
    static std::vector<TRessourceIntegree> ressources;
    const std::filesystem::path dossier = std::filesystem::path(RacineSourcesEssais()) / "app/fenetres/ressources";
    const std::pair<const char16_t*, const char*> images[] = {
        {u"APropos_OV", "APropos_OV.jpg"},
        {u"flagBE", "flagBE.png"},
        {u"IdentificationApplicationServeurOV", "IdentificationApplicationServeurOV.png"},
        {u"IdentificationApplicationClientOV", "IdentificationApplicationClientOV.png"}};
    // Room for the four pictures is taken at once, so adding one never moves the elements from
    // which earlier entries were built.
    octets.reserve(std::size(images));
    for (const auto& [nom, fichier] : images) {
      // A file that cannot be opened raises nothing here: its bytes come out empty and the picture
      // is still declared under its name.
      std::ifstream flux(dossier / fichier, std::ios::binary);
      octets.emplace_back(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
      // The resource type follows the name's prefix: APropos_OV is declared as JPEG, the flag and
      // the two icons as RCDATA.
      ressources.push_back({StringView(nom).starts_with(u"APropos") ? u"JPEG" : u"RCDATA", nom, 0, octets.back()});
    }
    DeclarerRessourcesModule(HInstance(), ressources);
    return true;
  }();
  (void)declarees;
}

// The kind and the country are the caller's, the rest is fixed. The version 2026.1.0.5 differs
// from the one given to the administered server in a later test, so the two cannot be confused.
Ref<IInformationApplication> InformationAPropos(TypeGenreApplicationKerbel AGenre, TypePaysDistribution APays) {
  return Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, AGenre, TypeVersion{2026, 1, 0, 5}, 1, APays, 0);
}

class AProposDe : public test::EcransEssai {
protected:
  AProposDe() { DeclarerImagesAPropos(); }
};

// Four kind and country pairs go through Preparer without the window being shown. The name of the
// icon is checked apart from its visibility, because a name can be known while its picture is not
// among the declared ones.
TEST_F(AProposDe, TheIconFollowsTheKindTheFlagTheCountryAndAMissingPictureIsHidden) {
  struct Cas {
    TypeGenreApplicationKerbel Genre;
    TypePaysDistribution Pays;
    StringView Icone;
    bool IconeVisible;
    bool DrapeauVisible;
  };
  // flagBE is the one flag declared, so only the BELGIQUE case expects a flag. GAI_Quelvor has no
  // icon name at all, while GAI_AdminControleur has a name without a picture; both end with a
  // hidden icon.
  for (const Cas& c : {Cas{GAI_AdminServeurDonnees, FRANCE, u"IdentificationApplicationServeurOV", true, false},
                       Cas{GAI_Client, BELGIQUE, u"IdentificationApplicationClientOV", true, true},
                       Cas{GAI_Quelvor, FRANCE, u"", false, false},
                       // Neither picture among the program's: both hidden, no stand-in.
                       Cas{GAI_AdminControleur, MAROC, u"IdentificationApplicationControleurOV", false, false}}) {
    SCOPED_TRACE(std::to_string(c.Genre));
    TFicheAProposDeOV fiche(nullptr);
    const Ref<IInformationApplication> information = InformationAPropos(c.Genre, c.Pays);
    fiche.Preparer(information);
    EXPECT_EQ(fiche.GetNomIconeProduit(c.Genre), c.Icone);
    EXPECT_EQ(fiche.ImageIconeProduit->Visible(), c.IconeVisible);
    // The graphic must be null as well as the control hidden: an image hidden while still holding
    // another picture would pass the visibility check alone.
    EXPECT_EQ(fiche.ImageIconeProduit->Picture().Graphic() != nullptr, c.IconeVisible);
    EXPECT_EQ(fiche.ImageFlagPays->Visible(), c.DrapeauVisible);
    EXPECT_EQ(fiche.ImageFlagPays->Picture().Graphic() != nullptr, c.DrapeauVisible);
    EXPECT_EQ(fiche.Caption(), u"A propos");
    // The expected text comes from the same information object, so this checks that the label
    // shows it, not how LibelleVersion words it.
    EXPECT_EQ(fiche.LabelNomApplication->Caption(), information->LibelleVersion(4, 18));
    EXPECT_TRUE(fiche.LabelNomApplication->Font().Style().Contient(fsBold));
    EXPECT_EQ(fiche.LabelWebML->Caption(), u"Crédits aux composants");
    // The width and the main picture's height stay the same in the four cases, whether or not the
    // icon and the flag are there.
    EXPECT_EQ(fiche.ClientWidth(), 411);
    EXPECT_TRUE(fiche.Image1->Visible());
    EXPECT_EQ(fiche.Image1->Height(), 201);
  }
  TFicheAProposDeOV fiche(nullptr);
  Ref<IAProposDe> produit;
  // The reference is empty when its address is handed over, so no earlier pointer is overwritten.
  // It is declared after the form and therefore released before the form is destroyed.
  ASSERT_EQ(fiche.QueryInterface(IAProposDe::IID, reinterpret_cast<void**>(&produit)), S_OK);
  EXPECT_EQ(static_cast<IAProposDe*>(&fiche)->GetNomImageAPropos(), u"APropos_OV");
}

TEST_F(AProposDe, TheBoxAsShown) {
  // The comparison with the reference picture depends on the fonts, so a wrong set of fonts stops
  // the test here with its message instead of showing up as a difference in the drawing.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // The callback must be registered before AfficherAProposDe, which shows the window modally. It
  // makes the checks while the window is open, and its last click closes it so that the call below
  // can return.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheAProposDeOV&>(AFiche);
    EXPECT_EQ(fiche.ActiveControl(), fiche.BtnFermer);
    // The flag in the picture's top right corner, the icon left of the name.
    EXPECT_EQ(fiche.ImageFlagPays->Top(), 2);
    // A picture 401 pixels wide centred in the 411 of the window ends at (411 + 401) / 2 = 406;
    // the flag stops 2 pixels before, at 404.
    EXPECT_EQ(fiche.ImageFlagPays->Left() + fiche.ImageFlagPays->Width(), (411 + 401) / 2 - 2);
    EXPECT_EQ(fiche.ImageIconeProduit->Left() + fiche.ImageIconeProduit->Width() + 5,
              fiche.LabelNomApplication->Left());
    // Pending events are handled first so that the capture shows the window once its painting is
    // done.
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "a-propos"));
    SimulerClic(*fiche.BtnFermer, TPoint{5, 5});
  });
  AfficherAProposDe(InformationAPropos(GAI_AdminServeurDonnees, BELGIQUE));
  EXPECT_EQ(test::FicheModale(), nullptr);
}

TEST_F(AProposDe, TheServerAdministeredOnALineOfItsOwnUnderTheConsolesName) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // The server's version ends in 3.7 and the console's in 0.5: a context line built from the
  // console's information would not match.
  const Ref<IInformationApplication> serveur = Creer<TInformationApplication>(
      true, u"ORVALIS", PKB_OV, GAI_ServeurDonnees, TypeVersion{2026, 1, 3, 7}, 1, FRANCE, 0);
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheAProposDeOV&>(AFiche);
    EXPECT_TRUE(fiche.LabelContexte->Visible());
    EXPECT_EQ(fiche.LabelContexte->Caption(), u"Lycée Jean Moulin : " + serveur->LibelleVersion(4, 18));
    // The credits link must start at or below the bottom of the context line, which would
    // otherwise overlap it.
    EXPECT_GE(fiche.LabelWebML->Top(), fiche.LabelContexte->Top() + fiche.LabelContexte->Height());
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "a-propos-serveur"));
    SimulerClic(*fiche.BtnFermer, TPoint{5, 5});
  });
  AfficherAProposDe(InformationAPropos(GAI_AdminServeurDonnees, FRANCE), u"Lycée Jean Moulin", serveur);
  EXPECT_EQ(test::FicheModale(), nullptr);
}

// Lists the names of the rows a mask shows.
std::vector<String> NomsLignes(uint8_t AMasque, StringView AProduit = u"Orvalis") {
  // The window is never shown: Preparer alone builds the rows, and their labels can be read at
  // once.
  TFicheMentionsLegales fiche(nullptr);
  fiche.Preparer(AMasque, AProduit);
  std::vector<String> noms;
  for (const TypeLigneMentionLegale& ligne : fiche.Lignes()) noms.push_back(ligne.LabelNom->Caption());
  return noms;
}

TEST_F(AProposDe, TheLegalNoticesListTheRowsOfTheMask) {
  // Mask 7 combines the bits 1, 2 and 4 and gives 30 rows; mask 1 alone keeps the eleven listed
  // below.
  EXPECT_EQ(NomsLignes(7).size(), 30u);
  std::vector<String> attendus;
  // The ranks are positions in TableMentionsLegales, in rising order. Comparing whole vectors thus
  // checks the order of the rows as well as their choice.
  for (int rang : {3, 4, 9, 19, 21, 22, 23, 24, 25, 26, 29}) attendus.push_back(String(TableMentionsLegales[rang].Nom));
  EXPECT_EQ(NomsLignes(1), attendus);
  // The expected names are read from the table itself; this literal ties the first one, rank 3, to
  // a known text.
  EXPECT_EQ(NomsLignes(1).front(), u"ICU");

  // The licence of a row without address is plain black text that opens nothing.
  TFicheMentionsLegales fiche(nullptr);
  fiche.Preparer(7, u"Orvalis");
  for (size_t rang : {24u, 29u}) {
    const TKBLabel& info = *fiche.Lignes()[rang].LabelInfo;
    EXPECT_EQ(info.Font().Color(), clBlack) << rang;
    EXPECT_FALSE(info.Font().Style().Contient(fsUnderline)) << rang;
    EXPECT_FALSE(info.OnClick) << rang;
    EXPECT_NE(info.Cursor(), crHandPoint) << rang;
  }
  // The counterpart of the rows above: a name with an address is blue, underlined and under the
  // hand cursor, and keeps its bold.
  const TKBLabel& nom = *fiche.Lignes()[4].LabelNom;
  EXPECT_EQ(nom.Font().Color(), clBlue);
  EXPECT_TRUE(nom.Font().Style().Contient(fsUnderline));
  EXPECT_TRUE(nom.Font().Style().Contient(fsBold));
  EXPECT_EQ(nom.Cursor(), crHandPoint);
}

// The desktop opener replaced, for the test's process, by a program that writes down what it opens.
class OuvreurEssai {
public:
  // The script appends its first argument to the file ouverts, one line per call. Its folder goes
  // at the head of PATH, so a search for xdg-open finds it before the desktop's own.
  OuvreurEssai() {
    const std::filesystem::path programme = FDossier / "xdg-open";
    // The stream is a temporary, closed at the end of the statement: the script is complete before
    // it is made executable and run.
    std::ofstream(programme) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << (FDossier / "ouverts").string() << "\"\n";
    std::filesystem::permissions(programme, std::filesystem::perms::owner_all);
    const char* chemin = std::getenv("PATH");
    // getenv gives null when PATH is not set, and a string cannot be built from null.
    FAncien = chemin ? chemin : "";
    setenv("PATH", (FDossier.Chemin().string() + ":" + FAncien).c_str(), 1);
  }
  ~OuvreurEssai() { setenv("PATH", FAncien.c_str(), 1); }
  std::string Ouverts() const { return FDossier.Lire("ouverts"); }

private:
  // The folder is created before the constructor's body writes into it, and removed after the
  // destructor's body has put PATH back.
  test::DossierTemporaire FDossier;
  std::string FAncien;
};

TEST_F(AProposDe, TheNoticesAsShownAndTheirLinks) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // Placed before any window opens, so that the clicks on the links reach the script and not a
  // real browser.
  OuvreurEssai ouvreur;
  struct Cas {
    uint8_t Masque;
    StringView Produit;
    StringView Explication;
  };
  for (const Cas& c : {Cas{1, u"Orvalis", u"Dans Orvalis, Kerbel utilise les composants suivants :"},
                       Cas{7, u"Orvalis", u"Dans Orvalis, Kerbel utilise les composants suivants :"}}) {
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& fiche = dynamic_cast<TFicheMentionsLegales&>(AFiche);
      EXPECT_EQ(fiche.LabelExplication->Caption(), c.Explication);
      EXPECT_EQ(fiche.Caption(), u"Mentions légales");
      EXPECT_EQ(fiche.ActiveControl(), fiche.BtnFermer);
      const TypeLigneMentionLegale& derniere = fiche.Lignes().back();
      // The last row must end above the button's panel, with 30 rows as with eleven.
      EXPECT_LE(derniere.LabelNom->Top() + derniere.LabelNom->Height(), fiche.PanelFermer->Top());
      EXPECT_EQ(fiche.BtnFermer->Left() + fiche.BtnFermer->Width() + 10, fiche.PanelFermer->Width());
      // The picture and the link clicks belong to the first pass alone; a second series of clicks
      // would double the lines that the opener writes down.
      if (c.Masque == 1) {
        TraiterEvenements();
        EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "mentions-legales"));
        // ICU's name and licence, then the memory manager's licence (no address).
        SimulerClic(*fiche.Lignes()[0].LabelNom, TPoint{3, 3});
        SimulerClic(*fiche.Lignes()[0].LabelInfo, TPoint{3, 3});
        SimulerClic(*fiche.Lignes().back().LabelInfo, TPoint{3, 3});
      }
      SimulerClic(*fiche.BtnFermer, TPoint{5, 5});
    });
    TFicheMentionsLegales::Afficher(c.Masque, c.Produit);
  }
  // The exact text proves three things: the name and the licence open different addresses, in the
  // order of the clicks, and the row without address opens nothing.
  EXPECT_EQ(ouvreur.Ouverts(), "https://icu.unicode.org\nhttps://www.unicode.org/copyright.html\n");

  // One row (no family's mask selects a single row of the table: a table of one row), with and
  // without product.
  for (const std::pair<StringView, StringView>& cas :
       {std::pair<StringView, StringView>{u"", u"Kerbel utilise le composant suivant dans ses applications :"},
        {u"Orvalis", u"Dans Orvalis, Kerbel utilise le composant suivant :"}}) {
    const StringView produit = cas.first, attendu = cas.second;
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& fiche = dynamic_cast<TFicheMentionsLegales&>(AFiche);
      EXPECT_EQ(fiche.LabelExplication->Caption(), attendu);
      SimulerClic(*fiche.BtnFermer, TPoint{5, 5});
    });
    TFicheMentionsLegales fiche(nullptr);
    // The third argument replaces the whole table by the single row of rank 3, ICU, which mask 7
    // keeps. One row is what turns the explanation to the singular.
    fiche.Preparer(7, produit, std::span(TableMentionsLegales).subspan(3, 1));
    ASSERT_EQ(fiche.Lignes().size(), 1u);
    fiche.ShowModal();
  }
}

// The recent bases of a server, as the base-file client gives them.
class TDernieresBasesEssai : public TObjetInterfacable, public IGestionDernieresBasesOuvertes {
  ORV_CLASSE(TDernieresBasesEssai, TObjetInterfacable, IGestionDernieresBasesOuvertes)
public:
  TDernieresBasesEssai() : TObjetInterfacable(true) {}
  int32_t GetMaxBasesOuvertesVisibles() override { return FVisibles; }
  // The number is recorded but FVisibles is left alone, so a setting window opened later starts
  // again from 5.
  void SetMaxBasesOuvertesVisibles(int32_t AMax) override { FReglages.push_back(AMax); }
  int32_t GetMaxBasesOuvertesMemorisees() override { return 9; }
  int32_t GetNombreBasesOuvertes() override { return static_cast<int32_t>(FBases.size()); }
  // A rank outside the list gives an empty string instead of reading past the vector.
  String GetBaseOuverte(int32_t ARang) override {
    return ARang >= 0 && ARang < GetNombreBasesOuvertes() ? FBases[ARang] : String();
  }
  TInvocateurEvenementsBasesOuvertes& GetInvocateurEvenements() override {
    // The menus under test are expected to work without these events; a call would surface as an
    // exception.
    throw std::logic_error("pas d'événements ici");
  }
  void Reserve() override {}

  int32_t FVisibles = 5;
  std::vector<String> FBases;
  std::vector<int32_t> FReglages;
};

class DernieresBases : public test::EcransEssai {
protected:
  // FListe, although declared further down, is already created when this body runs, since member
  // initialisers come first. The order of the names here is the order of the bases in the list.
  DernieresBases() {
    for (const char* nom : {"Lycee.orv", "College.orv", "Ecole.orv"}) {
      const std::filesystem::path chemin = FDossier / nom;
      std::ofstream(chemin) << "base";
      // Noon, 14 March 2026: the same day in every time zone the tests run in.
      using namespace std::chrono;
      // The file clock has its own epoch, hence the conversion from the system clock. The fixed
      // date is what lets the menu tests expect 14/03/2026.
      std::filesystem::last_write_time(
          chemin,
          file_clock::from_sys(time_point_cast<system_clock::duration>(sys_days{year{2026} / March / 14} + hours{12})));
      FListe->FBases.push_back(FDossier.Sous(nom));
    }
  }
  // The captions of the menu's visible items.
  static std::vector<String> Visibles(const TMenuItem& AMenu) {
    std::vector<String> captions;
    for (int i = 0; i < AMenu.Count(); ++i)
      if (AMenu.Items(i)->Visible()) captions.push_back(AMenu.Items(i)->Caption());
    return captions;
  }

  test::DossierTemporaire FDossier;
  Ref<TDernieresBasesEssai> FListe = Creer<TDernieresBasesEssai>();
  // The owner is declared before the two menus because their creation takes it as argument.
  TComponent FProprietaire{nullptr};
  TMenuItem& FReouvrir = Creer<TMenuItem>(FProprietaire);
  TPopupMenu& FPopup = Creer<TPopupMenu>(FProprietaire);
  std::vector<String> FCliques;
};

TEST_F(DernieresBases, OneItemPerShownBaseALineWhenOneExistsAndTheSetting) {
  // Built without options and not refreshed before the end of the test, where it serves to check
  // the suspension.
  TGestionMenuDernieresBasesOuvertes gestion(FListe, {&FReouvrir}, {&FPopup}, {}, nullptr);
  const String date = u"14/03/2026: ";
  struct Cas {
    int32_t Visibles;
    bool Manquants;
    TypeOptionsMenuDernieresBasesOuvertes Options;
    std::vector<String> Attendus;
  };
  const std::vector<String>& b = FListe->FBases;
  // The order of the cases matters: the third deletes the files and nothing restores them, so the
  // fourth finds them missing too. With the existence check, missing bases leave the setting
  // alone; without it, the bases appear undated and with no line before the setting.
  const std::vector<Cas> cas = {
      {5, false, {}, {date + b[0], date + b[1], date + b[2], u"-", u"Paramétrage..."}},
      {2, false, {}, {date + b[0], date + b[1], u"-", u"Paramétrage..."}},
      {5, true, {}, {u"Paramétrage..."}},
      {5, true, {ODB_SansVerifierExistanceFichier}, {b[0], b[1], b[2], u"Paramétrage..."}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Visibles);
    // Removing a file already gone returns false without throwing, so the fourth case can go
    // through this again.
    if (c.Manquants)
      for (const String& base : b) std::filesystem::remove(std::filesystem::path(UTF8Encode(base)));
    FListe->FVisibles = c.Visibles;
    // A new manager for each case works on the same two menus, so the comparison also shows that
    // nothing visible remains from the case before.
    TGestionMenuDernieresBasesOuvertes menus(FListe, {&FReouvrir}, {&FPopup}, c.Options, nullptr);
    menus.ActualiserMenus();
    EXPECT_EQ(Visibles(FReouvrir), c.Attendus);
    EXPECT_EQ(Visibles(FPopup.Items()), c.Attendus);
  }
  // Suspended, nothing changes.
  gestion.BloquerActualisation(true);
  // This manager checks that files exist and all are deleted: a refresh that went through would
  // leave only the setting. The three names still there prove that it was held back.
  gestion.ActualiserMenus();
  EXPECT_EQ(Visibles(FReouvrir), (std::vector<String>{b[0], b[1], b[2], u"Paramétrage..."}));
}

TEST_F(DernieresBases, AnItemGivesItsBaseBackAndItsClickGoesToTheOwner) {
  TGestionMenuDernieresBasesOuvertes gestion(FListe, {&FReouvrir}, {&FPopup}, {}, [this](TComponent& ASender) {
    FCliques.push_back(dynamic_cast<TMenuItem&>(ASender).Caption());
  });
  gestion.ActualiserMenus();
  TMenuItem& deuxieme = *FPopup.Items().Items(1);
  // The item is looked up by itself, whichever menu holds it: one from the popup here, one from
  // the reopen menu on the next line.
  EXPECT_EQ(gestion.GetBaseDuMenuReouvrir(deuxieme), FListe->FBases[1]);
  EXPECT_EQ(gestion.GetBaseDuMenuReouvrir(*FReouvrir.Items(2)), FListe->FBases[2]);
  deuxieme.Click();
  ASSERT_EQ(FCliques.size(), 1u);
  // The caption starts with the file's date, so only its end is compared with the path.
  EXPECT_TRUE(FCliques[0].ends_with(FListe->FBases[1]));
}

// The first pass goes back to the current number and cancels, the second picks another and
// validates. A single recorded setting at the end shows that the cancelled pass stored nothing.
TEST_F(DernieresBases, TheSettingWindowValidatesOnlyAnotherNumber) {
  TGestionMenuDernieresBasesOuvertes gestion(FListe, {&FReouvrir}, {}, {}, nullptr);
  gestion.ActualiserMenus();
  // The setting comes last in the menu, after the bases and the line, so its position is taken
  // from the count.
  TMenuItem& parametrage = *FReouvrir.Items(FReouvrir.Count() - 1);
  for (const bool valider : {false, true}) {
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& fiche = dynamic_cast<TFicheNombreBases&>(AFiche);
      EXPECT_EQ(fiche.Caption(), u"Paramétrage");
      EXPECT_EQ(fiche.LabelNombreBases->Caption(), u"Nombre de bases précédemment ouvertes");
      EXPECT_EQ(fiche.LabelAfficherMenuRouvrir->Caption(), u"à afficher dans le menu rouvrir.");
      EXPECT_EQ(fiche.ClientWidth(), 334);
      EXPECT_EQ(fiche.ClientHeight(), 85);
      ASSERT_EQ(fiche.ComboNombreBases->Items().Count(), 9);
      EXPECT_EQ(fiche.ComboNombreBases->Items().Strings(8), u"9");
      // The list starts at 1, so the current number 5 is at index 4, and the maximum of 9 gives
      // the nine items.
      EXPECT_EQ(fiche.ComboNombreBases->ItemIndex(), 4);
      EXPECT_FALSE(fiche.BtnValider->Enabled());
      EXPECT_EQ(fiche.ActiveControl(), fiche.BtnAnnuler);
      // Another number: Valider enabled and focused (the next key goes to the list again).
      fiche.ComboNombreBases->SetFocus();
      // When cancelling, down then up goes from index 4 to 5 and back to 4. When validating, two
      // ups go from 4 to 3, then 2.
      SimulerTouche(valider ? VK_UP : VK_DOWN);
      EXPECT_TRUE(fiche.BtnValider->Enabled());
      EXPECT_EQ(fiche.ActiveControl(), fiche.BtnValider);
      // The change has moved the focus to Valider; without this line the second key would not
      // reach the list.
      fiche.ComboNombreBases->SetFocus();
      SimulerTouche(VK_UP);
      if (!valider) {
        // Back on the current number.
        EXPECT_FALSE(fiche.BtnValider->Enabled());
        SimulerClic(*fiche.BtnAnnuler, TPoint{5, 5});
        return;
      }
      EXPECT_EQ(fiche.ComboNombreBases->ItemIndex(), 2);
      EXPECT_TRUE(fiche.BtnValider->Enabled());
      SimulerClic(*fiche.BtnValider, TPoint{5, 5});
    });
    parametrage.Click();
  }
  // Index 2 is the number 3, stored once.
  EXPECT_EQ(FListe->FReglages, std::vector<int32_t>{3});
}

}  // namespace
}  // namespace orv
