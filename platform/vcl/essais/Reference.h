// Comparison of a rendered image with its reference PNG, for the drawing
// tests: a reference lives in the references/ folder beside the test source
// that names it. A failure leaves the image obtained and a difference image
// under resultats-essais/ in the build folder and names them in its message.
// ORV_MAJ_REFERENCES=1 rewrites the references instead (for a developer who
// changed a drawing on purpose; CI never sets it): a reference so written is
// committed only once someone has looked at it, since the comparison then
// takes whatever it shows as right.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

class QImage;

namespace orv {

class TBitmap;

// A pixel differs when one of its channels (alpha included) differs by more
// than ATolerance; the comparison fails when more than APartMaximale of the
// pixels differ, when the sizes differ or when the reference is missing. By
// default no pixel may differ: the renders are the same on every machine with
// the pinned fonts, and a share of slack would hide a missing glyph (a few
// dozen pixels of an image). A test that needs slack passes its own share and
// says why.
// The caller's file (where its references/ folder is) is the compiler's.
testing::AssertionResult ComparerAvecReference(const QImage& AImage, std::string_view ANom, int ATolerance = 8,
                                               double APartMaximale = 0,
                                               const char* AFichierAppelant = __builtin_FILE());

// The same for the pixels of a bitmap, for the test programs above the
// platform that see no Qt type.
testing::AssertionResult ComparerAvecReference(const TBitmap& ABitmap, std::string_view ANom, int ATolerance = 8,
                                               double APartMaximale = 0,
                                               const char* AFichierAppelant = __builtin_FILE());

// The same with the references folder given.
testing::AssertionResult ComparerAvecReferenceDans(const std::filesystem::path& ADossier, const QImage& AImage,
                                                   std::string_view ANom, int ATolerance = 8, double APartMaximale = 0);

// The references/ folder beside a test source file, as the compiler named it.
std::filesystem::path DossierReferences(const char* AFichierSource);

}  // namespace orv
