// The Qt side of the smooth graphics object: how a canvas over Qt paints one
// of its drawings. Included by .cpp files of platform/vcl and by its tests
// only.
#pragma once

#include <QPainter>
#include <QTransform>

#include "platform/vcl/GPGraphics.h"

namespace orv {

// Paints ADessin with APeintre, whose clip and transform stay as they are:
// AVersPeintre takes the canvas's coordinates to the painter's, pen widths
// are multiplied by AEchellePlume. The painter's render hints, pen and brush
// are left changed.
void PeindreDessinGP(QPainter& APeintre, const TDessinGP& ADessin, const QTransform& AVersPeintre,
                     double AEchellePlume);

}  // namespace orv
