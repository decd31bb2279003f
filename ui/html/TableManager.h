// The manager that lays out and draws a table block of the HTML engine: the grid of its rows and
// cells, column widths and row heights. A table creates it on its first layout and owns it; here is
// what the table block reads of it, the layout the widths were settled by. GUI thread only.
#pragma once

#include <cstdint>

namespace orv {

class TTableManager {
public:
  // How the column widths were settled: shrunk to the area, spread over an explicit or percent
  // width, or kept at their natural size.
  enum TypeTableLayout : uint8_t { tlCollapsed, tlExpanded, tlFixed };

  TypeTableLayout Layout = tlFixed;
};

}  // namespace orv
