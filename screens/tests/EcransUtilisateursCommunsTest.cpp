// What the users screens share: the looks of a user's state and the double-authentication glyphs,
// the controller guard, the new PIN confirmation, the tables of the tabs' frame makers and the
// registration of the screens' windows for the layers below.
#include <gtest/gtest.h>

#include "administration/entites/MoteurAffichageAS.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/KBSelec.h"
#include "screens/DeclarerClassesEcrans.h"
#include "screens/communs/ChoixStatutUtilisateur.h"
#include "screens/communs/ConfirmationCodePIN.h"
#include "screens/communs/EtatUtilisateur.h"
#include "screens/communs/TablesOnglets.h"
#include "screens/tests/EcransEssai.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "ui/messages/KBMessagesNCheckBox.h"

namespace orv {
namespace {

// Each mode is asked for its font colour and its styles on their own, then the helper that writes
// both into a cell's options is run once. Colours follow the VCL's blue-green-red order, so 255 is
// pure red, and 0x1FFFFFFF is its clNone.
TEST(EtatUtilisateur, FontColoursStylesAndGlyphs) {
  using M = TEtatUTIBase::TMode;
  EXPECT_EQ(TEtatUTIBase::NewFontColor(M::desactive), 255);
  EXPECT_EQ(TEtatUTIBase::NewFontColor(M::supprime), 0xC0C0C0);
  EXPECT_EQ(TEtatUTIBase::NewFontColor(M::ras), 0x1FFFFFFF);
  const TFontStyles gras{fsBold, fsItalic};
  // Bold and italic go in together so that a style dropped or added by any of the three modes
  // breaks the equality.
  for (const M mode : {M::desactive, M::supprime, M::ras}) EXPECT_EQ(TEtatUTIBase::NewFontStyles(mode, gras), gras);
  EXPECT_EQ(TEtatUTIBase::EstDesactiveCouleurPastille(), 255);

  TypeOptionsAffichageCellule options;
  options.FontStyles = gras;
  // The starting colour differs from the expected 255, so the check below passes only if the
  // helper really overwrites it.
  options.FontColor = 0x123456;
  TEtatUTIDessin::TSetTypeOptionsAffichageCellule::Desactive(options);
  EXPECT_EQ(options.FontColor, 255);
  EXPECT_EQ(options.FontStyles, gras) << "a deactivated user's cells keep their own styles";

  // 0 stands for no glyph at all, the answer while the user has not chosen a mode yet. The other
  // codes lie in Unicode's private use area, so what they draw depends on the font.
  const std::pair<TypeModeGestionDoubleAuthentification, uint16_t> glyphes[] = {{MGDA_PasEncoreChoisi, 0},
                                                                                {MGDA_Inactive, 0xE98A},
                                                                                {MGDA_NotificationSeulement, 0xE996},
                                                                                {MGDA_SaisieCodePIN, 0xE997}};
  for (const auto& [mode, glyphe] : glyphes) EXPECT_EQ(PictoModeDoubleAuthentification(mode), glyphe) << int(mode);
}

class EcransUtilisateursCommuns : public test::EcransEssai {};

// The fixture connects no controller. One function only answers, the other also shows the box; the
// count is taken after both calls, so it fails if the plain question speaks too.
TEST_F(EcransUtilisateursCommuns, WithoutTheControllerTheGuardSaysSoAndRefuses) {
  EXPECT_FALSE(ControleurConnecte());
  EXPECT_FALSE(VerifierControleurConnecte());
  // An ASSERT, because the two lines below index the first message and must not run on an empty
  // list.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Le controleur est désactivé");
  EXPECT_EQ(FMessages->Appels()[0].Titre, u"Modification impossible !");
  EXPECT_EQ(EControleurDeconnecte().Message(), u"Le controleur est désactivé");
}

// The status values do not follow the rows: row 0 is 6, row 1 is 2 and row 2 is 0. Each case opens
// the window on a starting value, clicks another row or cancels, and checks both the answer and
// the value written back.
TEST_F(EcransUtilisateursCommuns, TheStatusWindowOpensOnTheValuesRowAndAnswersTheChosenStatus) {
  struct Cas {
    uint8_t Depart;
    int32_t LigneOuverte;
    int32_t Choix;  // -1: cancelled
    bool Choisi;
    uint8_t Arrivee;
  };
  // Read the first case as: value 6 opens on row 0, a click on row 2 answers true and writes 0. In
  // the last one, 9 belongs to no row, so the window opens on the last row, and Escape must leave
  // the 9 untouched.
  const Cas cas[] = {{6, 0, 2, true, 0}, {2, 1, 0, true, 6}, {0, 2, 1, true, 2}, {9, 2, -1, false, 9}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.Depart));
    // -2 means the handler never ran, which keeps that failure apart from -1, a window opened with
    // nothing selected.
    int32_t ouverte = -2;
    String titre;
    std::vector<String> lignes;
    std::vector<String> aides;
    // Registered before the call that opens the window, since that call returns only once the
    // window is closed. The handler just gathers what it sees; the expectations come after.
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& fenetre = dynamic_cast<TKBSelec&>(AFiche);
      titre = fenetre.Caption();
      TListeSelec& liste = fenetre.Liste();
      const std::vector<int32_t> selection = liste.GetLignesSelectionnees();
      ouverte = selection.empty() ? -1 : selection.front();
      for (int32_t ligne = 0; ligne < liste.NombreLignes(); ++ligne) {
        bool forcer = false;
        lignes.push_back(liste.Contenu()->GetTexteCellule(liste, 0, ligne));
        aides.push_back(liste.Contenu()->GetHintCellule(liste, 0, ligne, forcer));
      }
      if (c.Choix < 0) {
        SimulerTouche(VK_ESCAPE);
      } else {
        // The row of the contents is converted to a row of the grid before its rectangle is asked
        // for, and the click lands in the middle of the cell.
        const TRect r = liste.Grille().CellRect(0, liste.GetLigneListe(c.Choix), false);
        SimulerClic(liste.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
        // The click on the row is processed before the button is pressed, so that the validation
        // finds the new selection.
        TraiterEvenements();
        SimulerClic(*fenetre.BoutonValider,
                    TPoint{fenetre.BoutonValider->Width() / 2, fenetre.BoutonValider->Height() / 2});
      }
    });
    uint8_t statut = c.Depart;
    EXPECT_EQ(ChoisirStatutUtilisateur(statut), c.Choisi);
    EXPECT_EQ(statut, c.Arrivee);
    EXPECT_EQ(ouverte, c.LigneOuverte);
    EXPECT_EQ(titre, u"Statut de l'utilisateur");
    EXPECT_EQ(lignes, (std::vector<String>{u"Superadministrateur", u"Administrateur de base", u"Utilisateur"}));
    ASSERT_EQ(aides.size(), 3u);
    EXPECT_EQ(aides[2],
              u"Utilisateur qui a des droits en consultation et/ou en modification en fonction des droits "
              u"de son groupe");
  }
  TContenuSelecEnumStatutUtilisateur contenu;
  TForm forme(nullptr);
  // Created with the form as owner, which deletes it; no delete is needed here.
  auto* liste = new TListeSelec(&forme);
  TypeOptionsAffichageImageCellule options;
  const uint16_t glyphes[] = {0xEA45, 0xE96B, 0xF2C0};
  for (int32_t ligne = 0; ligne < 3; ++ligne)
    EXPECT_EQ(contenu.GetInfoCharCellule(*liste, 0, ligne, options).CodeChar(), glyphes[ligne]);
}

TEST_F(EcransUtilisateursCommuns, TheNewPinConfirmationOpensCheckedAndAnswersYesOrNo) {
  // The question is escaped before it enters the markup: <Jean> must come out as &lt;Jean&gt;,
  // while accented letters pass as they are.
  EXPECT_EQ(HtmlConfirmationNouveauCodePIN(u"Générer un code pour <Jean> ?"),
            u"<p>Générer un code pour &lt;Jean&gt; ?</p><input type=\"checkbox\" value=\"1\" id=\"CB_Suppression\" "
            u"checked><label for=\"CB_Suppression\">Supprimer également tous les appareils ou navigateurs enregistrés "
            u"<span style=\"font-style: italic; color: #444444;\">(l'utilisateur devra saisir à nouveau le nouveau "
            u"code PIN sur tous ses appareils)</span></label>");
  for (const TModalResult reponse : {mrYes, mrNo}) {
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& boite = dynamic_cast<TKBConfirmationNCheckBox&>(AFiche);
      // The box is found by the id written in the HTML above, so the markup and the code reading
      // the state must keep the same name.
      EXPECT_TRUE(boite.NCheckBox().GetHtmlNodeChecked(u"CB_Suppression"));
      SimulerClic(*boite.Bouton(reponse == mrYes ? KBBYes : KBBNo), TPoint{5, 5});
    });
    // Starts at false while the box opens checked, so a true afterwards proves that the state was
    // written back, for No as well as for Yes.
    bool supprimer = false;
    EXPECT_EQ(ConfirmerNouveauCodePIN(u"Générer un nouveau code ?", supprimer), reponse == mrYes);
    EXPECT_TRUE(supprimer);
  }
}

// The least a maker needs to be instantiated: it builds no frame, as the test compares only which
// maker comes back.
class TInstanciateurFrameMarque : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameMarque, TInstanciateurFrameAS)
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  TControl* CreerFrame(TComponent*) override { return nullptr; }
};

TEST(TablesOnglets, TheRegisteredMakerAnswersForItsTabAndNilForAnother) {
  // Both tables are this one, over their own arguments.
  TTableCreateursOnglets<int, const String&> table;
  // Kept here for the whole test; the lambda captures it by reference and hands back the same
  // object, which is why the pointers can be compared.
  Ref<IInstanciateurFrameAS> fait(Creer<TInstanciateurFrameMarque>(nullptr).get());
  std::vector<String> appels;
  table.Ajouter(u"UTILISATEURS", [&](int ANumero, const String& ATexte) {
    appels.push_back(IntToStr(ANumero) + u" " + ATexte);
    return fait;
  });
  // A tab registered with an empty function must answer nil like an unknown tab, and not be
  // called.
  table.Ajouter(u"VIDE", nullptr);
  EXPECT_EQ(table.Creer(u"UTILISATEURS", 7, u"a").get(), fait.get());
  EXPECT_EQ(table.Creer(u"LISTEPLANNINGS", 7, u"a"), nullptr);
  EXPECT_EQ(table.Creer(u"VIDE", 7, u"a"), nullptr);
  // A single entry shows that the two nil answers were reached without running the registered
  // maker.
  EXPECT_EQ(appels, std::vector<String>{u"7 a"});

  // The windows are registered where none is, and only what was registered goes.
  {
    TEnregistrementFenetresEcrans enregistrement;
    for (const Guid& iid :
         {IFabriqueInstanciateursFramesClientControleur::IID, IFabriqueInstanciateursFramesServeurOV::IID,
          IFabriqueDialogueVerificationMDP::IID, IDialogueLoginAS::IID, IFormulaireCreationUtilisateurAS::IID})
      EXPECT_TRUE(TSingletonDictionnaireExtensions::Connait(iid));
    // Built while the first one is alive, so it finds the windows already registered. It is
    // destroyed first, in reverse order of declaration, and the first one follows at the end of
    // the block.
    TEnregistrementFenetresEcrans seconde;
  }
  EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(IFabriqueDialogueVerificationMDP::IID));
  EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(IFabriqueInstanciateursFramesServeurOV::IID));
}

}  // namespace
}  // namespace orv
