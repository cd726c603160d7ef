/*
 * Tests how the text of KEYLOOM_SIMULATE becomes a list of units. Two tables drive
 * parseSimulateSetting directly, one with text it must accept and one with text it must refuse;
 * the last test goes through readSimulateSetting, which takes the text from the process
 * environment. Both functions return whether the text was good and hand back the units through the
 * vector passed in.
 */
#include "SimulateSetting.h"
#include <gtest/gtest.h>

#include "../ScopedEnvironmentVariable.h"

namespace keyloom
{

namespace test
{
    TEST (SimulateSetting, ReadsModelNamesInTheOrderGiven)
    {
        struct Case
        {
            const char* text;
            std::vector<UnitModel> units;
        };

        const Case cases[] = {
            { "vantor", { UnitModel::vantor } },
            { "surel", { UnitModel::surel } },
            { "vantor,surel", { UnitModel::vantor, UnitModel::surel } },
            { "surel,vantor", { UnitModel::surel, UnitModel::vantor } },
            { " VANTOR ,\tSurel ", { UnitModel::vantor, UnitModel::surel } },
            { "", {} },
            { "  ", {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            // Filled beforehand, so a parser that appends, or leaves the vector alone on empty
            // text, fails the comparison.
            std::vector<UnitModel> units { UnitModel::surel, UnitModel::surel, UnitModel::surel };
            const auto result = parseSimulateSetting (c.text, units);

            EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_EQ (units, c.units);
        }
    }

    TEST (SimulateSetting, NamesWhatIsWrongWithOtherText)
    {
        struct Case
        {
            const char* text;
            const char* problem;
        };

        // Only commas separate names, and blanks are dropped only around a name, so "van tor"
        // stays one unknown name. Duplicates are found whatever their case, yet the message quotes
        // the name as written.
        const Case cases[] = {
            { "vanto", "\"vanto\" is not a unit" },
            { "vantor;surel", "\"vantor;surel\" is not a unit" },
            { "van tor", "\"van tor\" is not a unit" },
            { "vantor,surel,extender", "\"extender\" is not a unit" },
            { "vantor,", "a unit name is missing in \"vantor,\"" },
            { ",surel", "a unit name is missing" },
            { "vantor,,surel", "a unit name is missing" },
            { "surel,Surel", "\"Surel\" is named twice" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            // Starts with a unit in it because a failure must also clear the list, even where good
            // names come before the bad one, as in "vantor,surel,extender".
            std::vector<UnitModel> units { UnitModel::vantor };
            const auto result = parseSimulateSetting (c.text, units);

            ASSERT_TRUE (result.failed());
            EXPECT_TRUE (result.getErrorMessage().startsWith ("KEYLOOM_SIMULATE: ")) << result.getErrorMessage();
            EXPECT_TRUE (result.getErrorMessage().contains (c.problem)) << result.getErrorMessage();
            EXPECT_TRUE (result.getErrorMessage().endsWith ("use vantor, surel or vantor,surel")) << result.getErrorMessage();
            EXPECT_TRUE (units.empty());
        }
    }

    TEST (SimulateSetting, ReadsTheProcessEnvironment)
    {
        std::vector<UnitModel> units;

        {
            const ScopedEnvironmentVariable surel (simulateVariable, "surel");
            EXPECT_TRUE (readSimulateSetting (units).wasOk());
            EXPECT_EQ (units, std::vector<UnitModel> { UnitModel::surel });
        }
        {
            const ScopedEnvironmentVariable nothing (simulateVariable, "nothing");
            EXPECT_TRUE (readSimulateSetting (units).failed());
        }
        {
            // A null value leaves the variable unset, which must count as success with no units,
            // not as an error.
            const ScopedEnvironmentVariable unset (simulateVariable, nullptr);
            EXPECT_TRUE (readSimulateSetting (units).wasOk());
            EXPECT_TRUE (units.empty());
        }
    }
} // namespace test

} // namespace keyloom
