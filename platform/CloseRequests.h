#pragma once

namespace keyloom
{

// A request to close the program from outside (taskkill, an installer) reaches every top-level
// window of the program, JUCE's hidden message window too. That window would take it as its own
// close and go, and with it every timer, asynchronous call and quit: the program would hang with
// its window open. Once the message manager exists, this keeps that window through such requests;
// the program's own windows still take them.
void keepMessageWindowThroughCloseRequests();

} // namespace keyloom
