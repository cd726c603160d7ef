/*
 * Saves the map of each of the modes 0 to 4 and prints the start and end of the first file, every
 * file's size and the spread of five control properties; only the success of each save is
 * asserted.
 */
#include "FileTestSupport.h"
#include <iostream>
TEST_F (MappingFileTest, Probe)
{
    for (int m = 0; m < 5; ++m)
    {
        auto mode = (ControlMode) m;
        model->setCurrentMode (mode);
        auto f = fileNamed (toText (mode) + ".keyloom");
        ASSERT_TRUE (model->saveMapping (f).wasOk());
        auto t = f.loadFileAsString();
        if (m == 0) std::cout << t.substring (0, 900).replace ("\r", "<CR>") << "\n....\n" << t.substring (t.length() - 300).replace ("\r", "<CR>") << "\n";
        std::cout << toText (mode) << " size " << f.getSize() << "\n";
        // ranges
        for (auto p : { "chan", "value", "value1", "value2", "velo" })
        {
            int lo = 1000, hi = -1000;
            // The bounds start crossed, so a map without controls prints 1000..-1000.
            for (auto c : model->getCurrentMap().getChildWithName ("controls")) { int v = c[p]; lo = std::min (lo, v); hi = std::max (hi, v); }
            std::cout << "  " << p << " " << lo << ".." << hi << "\n";
        }
    }
}
