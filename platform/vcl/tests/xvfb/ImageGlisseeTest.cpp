/*
 * Checks the picture that follows the mouse during a drag, under a real X server. The outer test
 * starts a session and runs the inner one there by its filter. The inner one begins a drag on a
 * control that supplies its own image, waits for the follower window to be exposed, compares its
 * picture with the reference and ends the drag.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/DragObjectQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"

namespace orv {
namespace {

// A list's drag image: a white box with a grey frame and rounded corners on
// magenta, the colour that shows nothing.
class SourceImageGlissee : public TCustomControl {
public:
  explicit SourceImageGlissee(TComponent* AOwner) : TCustomControl(AOwner) {
    FImages.SetWidth(150);
    FImages.SetHeight(30);
    TBitmap image;
    image.SetSize(150, 30);
    TCanvas& c = image.Canvas();
    c.Brush().SetColor(clFuchsia);
    c.FillRect(Rect(0, 0, 150, 30));
    c.Brush().SetColor(clWhite);
    c.Pen().SetColor(TColor(0x767679));
    c.RoundRect(0, 0, 150, 30, 12, 12);
    c.Font().SetName(u"DejaVu Sans");
    c.Font().SetSize(9);
    // A clear brush keeps the text from painting a box of its own over the white one.
    c.Brush().SetStyle(bsClear);
    c.TextOut(8, 7, u"Déplacer au-dessus");
    FImages.AddMasked(image, clFuchsia);
    FImages.SetDragImage(0, -4, -4);
  }
  TDragImageList* GetDragImages() override { return &FImages; }

protected:
  void DoStartDrag(TDragObject*& ADragObject) override {
    auto objet = std::make_unique<TDragControlObjectEx>(*this);
    objet->SetAlwaysShowDragImages(true);
    ADragObject = objet.release();  // the drag frees it
  }

private:
  TDragImageList FImages;
};

// Run by the test below, in a program of its own under Xvfb.
TEST(ImageGlisseeSousXvfb, TheFollowerWindowsPictureMatchesTheReference) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  SourceImageGlissee source(nullptr);
  source.BeginDrag(true);
  QWidget* fenetre = FenetreImageGlissee();
  ASSERT_NE(fenetre, nullptr);
  // The native handle may not exist yet, so it is tested before its exposure on each turn.
  ASSERT_TRUE(AttendreServeurX([fenetre] { return fenetre->windowHandle() && fenetre->windowHandle()->isExposed(); }))
      << "la fenêtre de l'image n'a pas été exposée en 10 s";
  EXPECT_FALSE(fenetre->isActiveWindow());
  EXPECT_TRUE(ComparerAvecReference(fenetre->grab().toImage().convertToFormat(QImage::Format_ARGB32), "image-glissee"));
  source.EndDrag(false);
  // Ending the drag must also take the follower window away.
  EXPECT_EQ(FenetreImageGlissee(), nullptr);
}

TEST(ImageGlisseeXvfb, TheFollowerWindowUnderARealServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("ImageGlisseeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // A filter that matches no test also exits with 0, so the count of passed tests is checked too.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
