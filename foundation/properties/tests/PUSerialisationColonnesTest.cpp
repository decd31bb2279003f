/*
 * Tests the saved column layout of a list: widths, ranks, visibility, sorts, and the resolution
 * the widths refer to. It is reached in two ways, through Colonnes(), whose width getter falls
 * back on a reference resolution, and through IPersistanceColonnes, which refuses a pixel width
 * when no resolution is stored. Registries here show how a layout is made per list key, and a
 * memory stream stands for the store when a layout is written and read again. Order counts within
 * a test, as later checks build on the columns left by earlier ones.
 */
#include <gtest/gtest.h>

#include <limits>

#include "foundation/properties/PUSerialisationColonnes.h"
#include "foundation/properties/SauvegardeurTLV.h"

namespace orv {
namespace {

class RegistreColonnes : public TPersonnalisationsUtilisateurSimple {
protected:
  void Declarer() override {
    // Supplies an instantiator instead of finished layouts, which is what lets GetColonnes create
    // one for a key it meets for the first time.
    DeclarerPUMultiple(TPUSerialisationColonnes::StaticClassType(), {},
                       Ref<IInstanciateurPU>(Creer<TInstanciateurPUSerialisationColonnes>().get()));
  }
};

// Declares no layout class, so GetColonnes has nothing to create from and must throw.
class RegistreVide : public TPersonnalisationsUtilisateurSimple {
protected:
  void Declarer() override {}
};

TEST(PUSerialisationColonnes, WidthsAreConvertedFromTheSavedDpiByTruncation) {
  struct Cas {
    int32_t Largeur, DPIMemorise, DPILu, Attendu;
  };
  // The result is width * read DPI / saved DPI, cut towards zero: 101 * 144 / 96 = 151.5 gives
  // 151, and 7 * 96 / 144 = 4.67 gives 4. A read DPI of 0 returns the stored 100 unconverted.
  const Cas cas[] = {
      {150, 144, 96, 100}, {100, 96, 120, 125}, {101, 96, 144, 151}, {175, 120, 96, 140},
      {175, 96, 96, 175},  {7, 144, 96, 4},     {100, 96, 0, 100},
  };
  for (const Cas& c : cas) {
    auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
    // Set before the width, because SetLargeur converts to the resolution saved at that moment.
    pu->Colonnes().SetDPIMemorise(c.DPIMemorise);
    pu->Colonnes().SetLargeur(u"Col", c.Largeur, c.DPIMemorise);
    int32_t largeur = -1;
    ASSERT_TRUE(pu->Colonnes().GetLargeur(u"Col", c.DPILu, largeur));
    EXPECT_EQ(largeur, c.Attendu) << c.Largeur << " at " << c.DPIMemorise << " read at " << c.DPILu;
  }
  // A width given at another DPI than the saved one is stored at the saved one.
  auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
  pu->Colonnes().SetDPIMemorise(144);
  pu->Colonnes().SetLargeur(u"Col", 100, 96);
  int32_t largeur = 0;
  ASSERT_TRUE(pu->Colonnes().GetLargeur(u"Col", 144, largeur));
  // 100 * 144 / 96 = 150, and reading at 144 converts nothing further.
  EXPECT_EQ(largeur, 150);
  // Kept in range rather than wrapped.
  EXPECT_EQ(TImplPersistanceColonnes::ConvertirLargeur(std::numeric_limits<int32_t>::max(), 1, 600),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TImplPersistanceColonnes::ConvertirLargeur(std::numeric_limits<int32_t>::min(), 1, 600),
            std::numeric_limits<int32_t>::min());
}

TEST(PUSerialisationColonnes, AbsentValuesAndANonPositiveDpiLeaveTheDefaults) {
  auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
  TImplPersistanceColonnes& colonnes = pu->Colonnes();
  // Starting values that no getter would produce here, so the checks below prove that a failed
  // read leaves its output alone.
  int32_t rang = 7, largeur = 7;
  bool visible = false;
  EXPECT_FALSE(colonnes.GetRang(u"Col", rang));
  EXPECT_FALSE(colonnes.GetVisible(u"Col", visible));
  EXPECT_FALSE(colonnes.GetLargeur(u"Col", 96, largeur));
  EXPECT_EQ(rang, 7);
  EXPECT_EQ(largeur, 7);
  EXPECT_FALSE(visible);
  EXPECT_EQ(colonnes.GetTri(u"Col"), 0);
  EXPECT_EQ(colonnes.GetDPIMemorise(), kDPIReferenceColonnes);

  // A resolution of 0 or less is stored as it is, and read as no resolution.
  colonnes.SetDPIMemorise(120);
  EXPECT_EQ(colonnes.GetDPIMemorise(), 120);
  colonnes.SetDPIMemorise(0);
  EXPECT_EQ(colonnes.GetDPIMemorise(), kDPIReferenceColonnes);

  colonnes.SetRang(u"Col", 3);
  colonnes.SetVisible(u"Col", false);
  colonnes.SetTri(u"Col", 1);
  // Set to the opposite of the stored value, so that false can only come from the read.
  visible = true;
  EXPECT_TRUE(colonnes.GetRang(u"Col", rang));
  EXPECT_TRUE(colonnes.GetVisible(u"Col", visible));
  EXPECT_EQ(rang, 3);
  EXPECT_FALSE(visible);
  EXPECT_EQ(colonnes.GetTri(u"Col"), 1);
  // Keys are the columns' own: one column's values are not another's, even with a slash in the key.
  EXPECT_FALSE(colonnes.GetRang(u"Col/12", rang));
  colonnes.SetRang(u"Col/12", 9);
  EXPECT_TRUE(colonnes.GetRang(u"Col/12", rang));
  EXPECT_EQ(rang, 9);

  // Empties the layout in place: the reference taken at the start is still used afterwards, and
  // the saved resolution goes along with the columns.
  pu->Initialiser();
  EXPECT_FALSE(colonnes.GetRang(u"Col", rang));
  EXPECT_EQ(colonnes.GetDPIMemorise(), kDPIReferenceColonnes);
}

TEST(PUSerialisationColonnes, OneLayoutPerListKeyMadeOnDemand) {
  auto registre = CreerPossede<RegistreColonnes>();
  TPUSerialisationColonnes& utilisateurs = GetColonnes(*registre, u"ListeUtilisateurs");
  EXPECT_EQ(utilisateurs.Nom(), u"ListeUtilisateurs");
  // Same address, so a second request finds the existing layout instead of replacing it and losing
  // its values.
  EXPECT_EQ(&GetColonnes(*registre, u"ListeUtilisateurs"), &utilisateurs);
  TPUSerialisationColonnes& autre = GetColonnes(*registre, u"{35E21361-99BD-4A3E-85A1-B99117D7A009}");
  EXPECT_NE(&autre, &utilisateurs);
  utilisateurs.Colonnes().SetRang(u"Col", 2);
  int32_t rang = 0;
  EXPECT_FALSE(autre.Colonnes().GetRang(u"Col", rang));

  auto vide = CreerPossede<RegistreVide>();
  EXPECT_THROW(GetColonnes(*vide, u"ListeUtilisateurs"), Exception);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The stream a customisations store hands over.
class TFluxDispositionEssai : public TObjetInterfacable, public IFournisseurFluxPU {
  ORV_CLASSE(TFluxDispositionEssai, TObjetInterfacable, IFournisseurFluxPU)
public:
  TFluxDispositionEssai() : TObjetInterfacable(true) {}
  TStream& Flux() override { return FFlux; }
  // Public so that a test can rewind it between writing and reading.
  TMemoryStream FFlux;
};

// Turns a property tree into bytes, so that two layouts can be compared whole, names and value
// kinds included. The bytes are copied out before the local stream is destroyed.
std::vector<uint8_t> OctetsTLV(const TProprietes& AProprietes) {
  TMemoryStream flux;
  TSauvegardeurTLV::EcrireTLV(&AProprietes, flux);
  return {flux.Memory(), flux.Memory() + flux.Size()};
}

// What the grid and the display settings read through the layout's interface.
TEST(PUSerialisationColonnes, InterfaceReadsPixelWidthsAtTheCurrentDpiOnlyWithAStoredDpi) {
  struct Cas {
    int32_t Pixels, DPIMemorise, DPICourant;
    bool AvecDPI, Attendu;
    int32_t Largeur;
  };
  // 100 * 96 / 144 = 66.67 gives 66. A zero on either side, or no stored resolution at all, makes
  // the read fail and sets the width to 0, whereas GetLargeur leaves its output untouched.
  const Cas cas[] = {
      {120, 96, 144, true, true, 180}, {100, 144, 96, true, true, 66}, {100, 96, 120, true, true, 125},
      {100, 96, 0, true, false, 0},    {100, 0, 96, true, false, 0},   {100, 96, 96, false, false, 0},
  };
  for (const Cas& c : cas) {
    auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
    Ref<IPersistanceColonnes> p = Interroger<IPersistanceColonnes>(pu.get());
    ASSERT_TRUE(p);
    // Skipping the call is a case of its own: nothing is stored, which differs from storing 0.
    if (c.AvecDPI) p->SetDPIMemorise(c.DPIMemorise);
    p->SetTailleEnPX(u"Col", c.Pixels);
    int32_t largeur = -1;
    EXPECT_EQ(p->GetTailleEnPX(u"Col", largeur, c.DPICourant), c.Attendu) << c.Pixels << " " << c.DPICourant;
    EXPECT_EQ(largeur, c.Largeur);
  }
}

TEST(PUSerialisationColonnes, RanksSortsAndRemovals) {
  auto impl = Creer<TImplPersistanceColonnes>();
  IPersistanceColonnes& p = *impl;
  // A new layout answers nothing.
  EXPECT_TRUE(p.EstVide());
  int8_t sens = 0;
  EXPECT_EQ(p.GetColonneDeTri(1), u"");
  EXPECT_FALSE(p.GetSensDeTri(1, sens));
  // Even a failed read sets the direction, to 1, and GetNiveaux likewise sets its count to 0.
  EXPECT_EQ(sens, 1);
  EXPECT_TRUE(p.ListeColonnesParRang().empty());
  int32_t niveaux = 7, courant = 7;
  EXPECT_FALSE(p.GetNiveaux(niveaux, courant));
  EXPECT_EQ(niveaux, 0);

  // Rank 0 sorts as 1 but reads back as stored; ties by name code unit by code unit.
  p.SetRang(u"Prenom", 1);
  p.SetRang(u"Nom", 1);
  p.SetRang(u"Age", 0);
  p.SetRang(u"Ville", 3);
  // Age counts as rank 1 and so ties with Nom and Prenom. The three are then ordered by name,
  // although Prenom was stored first, and Ville follows with rank 3.
  EXPECT_EQ(p.ListeColonnesParRang(), (std::vector<String>{u"Age", u"Nom", u"Prenom", u"Ville"}));
  int32_t rang = 9;
  EXPECT_TRUE(p.GetRang(u"Age", rang));
  EXPECT_EQ(rang, 0);
  auto autre = Creer<TImplPersistanceColonnes>();
  autre->SetRang(u"nom", 1);
  autre->SetRang(u"Zone", 1);
  // Upper case Z is 0x5A and lower case n is 0x6E, so Zone comes first, which an ordering that
  // ignores case would reverse.
  EXPECT_EQ(autre->ListeColonnesParRang(), (std::vector<String>{u"Zone", u"nom"}));

  // A direction of -1 is written widened and read back as -1.
  p.SetTri(u"A", true, 1, true, -1);
  int32_t rangTri = 0;
  bool avecSens = false;
  sens = 0;
  EXPECT_TRUE(p.GetTri(u"A", rangTri, avecSens, sens));
  EXPECT_EQ(rangTri, 1);
  EXPECT_TRUE(avecSens);
  EXPECT_EQ(sens, -1);
  EXPECT_EQ(impl->GetProprietes().Get(u"Colonne_A.SensTri", int32_t{0}), -1);
  // Rank 1 given to B: A, which held nothing else, disappears.
  p.SetTri(u"B", true, 1, false, 0);
  EXPECT_FALSE(p.ColonneExiste(u"A"));
  EXPECT_EQ(p.GetColonneDeTri(1), u"B");
  sens = 0;
  EXPECT_TRUE(p.GetSensDeTri(1, sens));
  // B was sorted without a direction, so the default of 1 is reported.
  EXPECT_EQ(sens, 1);
  // Another column keeping other values only loses its sort.
  p.SetVisible(u"C", true);
  p.SetTri(u"C", true, 2, true, 1);
  p.SetTri(u"D", true, 2, false, 0);
  EXPECT_TRUE(p.ColonneExiste(u"C"));
  EXPECT_FALSE(p.GetTri(u"C", rangTri, avecSens, sens));
  EXPECT_EQ(p.ListeColonnesVisibles(), (std::vector<String>{u"C"}));
  // Not sorted any more: B's only value goes, and B with it.
  p.SetTri(u"B", false, 0, false, 0);
  EXPECT_FALSE(p.ColonneExiste(u"B"));

  p.SetTailleEnMM(u"C", 25);
  p.SetTailleEnPX(u"C", 80);
  p.SupprimerTailles(u"C");
  int32_t mm = 5;
  EXPECT_FALSE(p.GetTailleEnMM(u"C", mm));
  EXPECT_EQ(mm, 0);
  // An empty list removes nothing, and in the next call an unknown name does not prevent C from
  // being removed.
  p.SupprimerColonnes({});
  p.SupprimerColonnes({u"Absente", u"C"});
  EXPECT_FALSE(p.ColonneExiste(u"C"));
  EXPECT_TRUE(p.ColonneExiste(u"Ville"));
}

TEST(PUSerialisationColonnes, StoredFormRoundTripsAndAWrongKindRaisesTheTypeError) {
  auto pu = CreerPossede<TPUSerialisationColonnes>(u"Liste");
  Ref<IPersistanceColonnes> p = pu->Persistance();
  p->SetDPIMemorise(120);
  p->SetRang(u"Nom", 2);
  p->SetVisible(u"Nom", false);
  p->SetTri(u"Nom", true, 1, true, -1);
  p->SetNiveaux(2, 1);
  p->SetCumul(3);
  p->SetDisponible(u"Prenom", true);
  p->SetEditable(u"Prenom", false);

  auto flux = Creer<TFluxDispositionEssai>();
  pu->EcrireFlux(Ref<IFournisseurFluxPU>(flux.get()));
  auto relue = CreerPossede<TPUSerialisationColonnes>(u"Liste");
  // Writing leaves the position at the end of the stream, so without this the read would find no
  // data.
  flux->FFlux.SetPosition(0);
  ASSERT_TRUE(relue->LireFlux(Ref<IFournisseurFluxPU>(flux.get())));
  EXPECT_EQ(OctetsTLV(relue->Colonnes().GetProprietes()), OctetsTLV(pu->Colonnes().GetProprietes()));

  // A damaged stream leaves the layout as it was.
  auto autre = Creer<TFluxDispositionEssai>();
  const uint8_t octets[] = {1, 2, 3};
  autre->FFlux.WriteBuffer(octets, sizeof(octets));
  autre->FFlux.SetPosition(0);
  EXPECT_ANY_THROW(relue->LireFlux(Ref<IFournisseurFluxPU>(autre.get())));
  // Still equal to the source layout, so the failed read replaced nothing, not even in part.
  EXPECT_EQ(OctetsTLV(relue->Colonnes().GetProprietes()), OctetsTLV(pu->Colonnes().GetProprietes()));

  // A value of the wrong kind, or a column entry that is a plain value.
  TImplPersistanceColonnes& c = relue->Colonnes();
  // Visible is stored as a Boolean, so an integer there is an error and is not converted to true.
  c.GetProprietes().Affecter(u"Colonne_Nom.Visible", int32_t{1});
  c.GetProprietes().Affecter(u"Colonne_X", int32_t{1});
  bool visible = false;
  int32_t rang = 0;
  EXPECT_THROW(c.GetVisible(u"Nom", visible), EExceptionProprieteTypeMismatch);
  EXPECT_THROW(c.GetRang(u"X", rang), EExceptionProprieteTypeMismatch);
  // Listing goes through the columns one after another, so a single malformed entry makes the
  // whole call throw instead of being left out.
  EXPECT_THROW(c.ListeColonnesParRang(), EExceptionProprieteTypeMismatch);
  EXPECT_THROW(c.ListeColonnesVisibles(), EExceptionProprieteTypeMismatch);
}

}  // namespace
}  // namespace orv
