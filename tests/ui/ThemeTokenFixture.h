#pragma once

#include "tessik/theme/Theme.h"
#include "ui/themes/ThemeTokens.h"

#include <gtest/gtest.h>

#include <array>

namespace quarlow::test
{
// The tokens and the active widget theme are process-wide: each test starts from the program's
// initial values and leaves them so for the next.
class ThemeTokenFixture : public ::testing::Test
{
protected:
    void SetUp() override { restoreInitialTheme(); }
    void TearDown() override { restoreInitialTheme(); }

    static void restoreInitialTheme()
    {
        for (int i = 0; i < static_cast<int> (ui::Token::count); ++i)
            ui::setToken (static_cast<ui::Token> (i), ui::initialTokenValue (static_cast<ui::Token> (i)));
        tessik::theme::activeTheme().assign (tessik::theme::makeDefaultTheme());
    }
};
} // namespace quarlow::test
