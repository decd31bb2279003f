// Start-up declarations of e-mail sending: the results that servers send back (their answer to a
// sending and the mail-sending events of their journals) are entered in the meta-information
// registry so that they can be read, after the communication layer's (DeclarerClassesComm), and
// the folder's resource strings are declared. Called once by the program's start-up and by the
// test programs.
#pragma once

namespace orv {

void DeclarerClassesMail();

}  // namespace orv
