// Start-up declarations of the logging layer: the interfaces of this folder
// that multicast invokers broadcast.
#pragma once

namespace orv {

void DeclarerClassesJournalisation();

}  // namespace orv
