/*
 * Checks the list types by their stored form: option sets by their exact bytes, enumerations by
 * ordinal and by printed name, records by what their factories and reset methods leave behind.
 * Each test builds its own objects and shares no state, so the order of the tests does not matter.
 * An enumerator inserted before a tested one shifts its ordinal and breaks the checks.
 */
#include "lists/cells/InfosCell.h"
#include "lists/cells/TypesListeKerbel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "foundation/object/TypeInfo.h"

namespace orv {
namespace {

TEST(TypesListeKerbel, OptionSetsKeepTheirBitPlacement) {
  // Bits 0, 1, 2, 3 and 12 of a 16-bit word: 4111.
  EXPECT_EQ(kOptionsListeDefaut.Octets(), (std::array<uint8_t, 2>{0x0F, 0x10}));
  // Bytes run from low to high: 0x40 in the first byte is bit 6, and 0x08 in the second byte, one
  // line below, is bit 8 + 3 = 11.
  EXPECT_EQ(TListOptions{goColSizing}.Octets(), (std::array<uint8_t, 2>{0x40, 0x00}));
  EXPECT_EQ(TListOptions{goCellSelect}.Octets(), (std::array<uint8_t, 2>{0x00, 0x08}));
  EXPECT_EQ(TZiZOptions{AvecMultiSelec}.Octets(), (std::array<uint8_t, 1>{0x01}));
  EXPECT_EQ(TZiZOptions{AvecSelectionFixedCol}.Octets(), (std::array<uint8_t, 1>{0x80}));
  EXPECT_EQ((TypeOptionsCumul{ocSelectionnable, ocEditable, ocDeployable, ocDraggable}.Octets()),
            (std::array<uint8_t, 1>{0x0F}));
  EXPECT_EQ(TypeOptionsCumul{ocDeployable}.Octets(), (std::array<uint8_t, 1>{0x04}));
  EXPECT_EQ(TListZiZDrawState{gdDeactivate}.Octets(), (std::array<uint8_t, 1>{0x20}));
}

TEST(TypesListeKerbel, EnumerationsKeepTheirOrder) {
  EXPECT_EQ(dwSplittedCell, 24);
  EXPECT_EQ(dwDrawCtrl, 18);
  EXPECT_EQ(dwNote, 19);
  EXPECT_EQ(goThumbTracking, 12);
  EXPECT_EQ(csCocheVideInactiveAvecCadre, 6);
  EXPECT_EQ(iceCsv, 3);
  // The names the debug reports print.
  EXPECT_EQ(GetEnumName(TypeInfo<TypeDrawCell>(), dwSplittedCell), u"dwSplittedCell");
  EXPECT_EQ(GetEnumName(TypeInfo<TypeDessinCumul>(), dcCustom), u"dcCustom");
}

TEST(TypesListeKerbel, GroupedRowRecords) {
  const TypeInfoCumul niveau = TypeInfoCumul::CreateLevel(true, 2, 3, dcTitre);
  EXPECT_TRUE(niveau.FEstDeploye);
  EXPECT_EQ(niveau.FLevel, 2);
  EXPECT_EQ(niveau.FLevelMax, 3);
  EXPECT_EQ(niveau.DessinCumul, dcTitre);
  EXPECT_EQ(niveau.CustomColIndex, -1);
  EXPECT_TRUE(niveau.AvecCouleurs);
  EXPECT_TRUE(niveau.EstDeployable());
  const TypeInfoCumul seule = TypeInfoCumul::CreateLigneSeule(true, dcLigne);
  EXPECT_EQ(seule.FLevel, 1);
  EXPECT_EQ(seule.FLevelMax, 2);
  EXPECT_TRUE(seule.EstDeployable());
}

TEST(TypesListeKerbel, GeometryRecordsResetToMinusOne) {
  TListZiZDrawInfo info;
  info.ReinitialiserColonnes();
  EXPECT_EQ(info.GetIndexCol(pcRight, vPartielle), -1);
  // Resetting the columns does not reset the rows: this row index still reads 0, and the rows need
  // their own call before -1 is expected.
  EXPECT_EQ(info.GetIndexRow(plTopFixed, vComplete), 0);
  info.ReinitialiserRows();
  EXPECT_EQ(info.GetIndexRow(plBottomFixed, vPartielle), -1);

  TypeDelimiteurCadranMatrix limites;
  limites.Reinitialiser();
  EXPECT_EQ(limites.GetLimite(cmVertNormal, lFin), -1);
  limites.SetLimites(cmTopFixed, 2, 7);
  EXPECT_EQ(limites.GetLimite(cmTopFixed, lDebut), 2);
  EXPECT_EQ(limites.GetLimite(cmTopFixed, lFin), 7);
}

TEST(TypesListeKerbel, CoordinatesAndLevelCaption) {
  EXPECT_EQ(TListCoord::Create(3, 4), (TListCoord{3, 4}));
  EXPECT_NE(TListCoord::Create(3, 4), (TListCoord{4, 3}));
  EXPECT_EQ(TexteBoutonNiveauCumul(12), String(u"\uE95D12"));
}

}  // namespace
}  // namespace orv
