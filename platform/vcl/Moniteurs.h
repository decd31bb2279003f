// The monitors of the desktop and the mouse cursor, as the windows place
// themselves: each monitor's bounds, work area (the bounds less the panels of
// the desktop) and resolution, in device pixels, and the cursor's position on
// the desktop. The values come from the toolkit's screens; its own high-DPI
// scaling is off, so every length here is a device pixel. Tests replace what
// the platform reports (RemplacerMoniteurs, RemplacerPositionCurseur) to place
// windows on monitors the machine does not have. GUI thread only.
#pragma once

#include <optional>
#include <vector>

#include "platform/rtl/Types.h"

namespace orv {

class TControl;

// What a search for a monitor answers when no monitor holds the point or the
// rectangle: the nearest one, the primary one, or none.
enum TMonitorDefaultTo : uint8_t { mdNearest, mdNull, mdPrimary };

// One monitor as the platform reports it.
struct TDescriptionMoniteur {
  TRect Bords;
  TRect ZoneTravail;
  int Dpi = 96;
  bool Principal = false;
};

class TMonitor {
public:
  explicit TMonitor(int ANumero, const TDescriptionMoniteur& ADescription)
      : FNumero(ANumero), FDescription(ADescription) {}

  // Its place in the screen's order, from 0.
  int MonitorNum() const { return FNumero; }
  bool Primary() const { return FDescription.Principal; }
  TRect BoundsRect() const { return FDescription.Bords; }
  TRect WorkareaRect() const { return FDescription.ZoneTravail; }
  int PixelsPerInch() const { return FDescription.Dpi; }
  int Left() const { return FDescription.Bords.Left; }
  int Top() const { return FDescription.Bords.Top; }
  int Width() const { return FDescription.Bords.Width(); }
  int Height() const { return FDescription.Bords.Height(); }

private:
  friend class TScreen;
  int FNumero;
  TDescriptionMoniteur FDescription;
};

// The mouse as the windows see it.
class TMouse {
public:
  // The cursor in screen coordinates; (0, 0) when it cannot be read.
  TPoint CursorPos() const;
};

TMouse& Mouse();

// The cursor in screen coordinates into APoint; false (APoint unchanged) when
// it cannot be read.
bool GetCursorPos(TPoint& APoint);

// --- For tests ---
// The monitors every screen query reports from now on, in screen order
// (nullopt: the toolkit's screens again). Raises EArgumentException for an
// empty list.
void RemplacerMoniteurs(std::optional<std::vector<TDescriptionMoniteur>> AMoniteurs);
// The cursor position Mouse() reports from now on (nullopt: the real one).
void RemplacerPositionCurseur(std::optional<TPoint> APosition);
// What the two above were last given.
std::optional<std::vector<TDescriptionMoniteur>> MoniteursRemplaces();
std::optional<TPoint> PositionCurseurRemplacee();

}  // namespace orv
