// Every test of the editor's programs starts from the default theme and no well light. The theme
// is one object for the whole process and an editor takes the theme its settings name, so a test
// sharing its process with others (a sharded run) would otherwise see an earlier test's theme.
#include "UiTestSupport.h"

namespace
{
class DefaultThemeOnTestStart : public ::testing::EmptyTestEventListener
{
    void OnTestStart (const ::testing::TestInfo&) override
    {
        tessik::theme::activeTheme().assign (tessik::theme::makeDefaultTheme());
        tessik::theme::wellLight = {};
    }
};

[[maybe_unused]] const bool defaultThemeOnTestStartRegistered = []
{
    ::testing::UnitTest::GetInstance()->listeners().Append (new DefaultThemeOnTestStart);
    return true;
}();
} // namespace
