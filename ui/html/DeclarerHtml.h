// Start-up declarations of the HTML engine: its resource strings (the texts of its refusals),
// declared after the drawing library's. Called once by the program's start-up.
#pragma once

namespace orv {

void DeclarerChainesHtml();

}  // namespace orv
