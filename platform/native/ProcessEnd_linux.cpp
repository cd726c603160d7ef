#include "../ProcessEnd.h"

#include <cstdlib>

namespace keyloom
{
// Static destructors run as after a return from main, so the sanitizers still check the whole run.
void endProcess (int status) { std::exit (status); }
} // namespace keyloom
