#pragma once

#include "dsp/maths/SameBits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace quarlow::test::blockform
{
// Consecutive block lengths as the voice's chunks may come: single samples, odd and even
// lengths, an empty block, and runs across the phaser's eight-sample segments.
inline const std::vector<int> blockLengths { 1, 1, 7, 8, 9, 0, 64, 33, 2, 1, 128, 5, 250, 3 };

inline int totalOfBlocks (int rounds = 1)
{
    int total = 0;
    for (const int n : blockLengths)
        total += n;
    return total * rounds;
}

// Feeds a unit the input one sample at a time and a copy of it in blocks of blockLengths (taken
// `rounds` times over, for units whose memory outlasts one round), with
// move (unit, block) applied to both before each block (the voice moves settings between chunks
// only). Every output must agree to the bit, and so must sameState (a, b) after each block; the
// rest of the input, fed to both one sample at a time, must give the same outputs too, which
// holds only where the block left behind the state the samples did.
template <typename Unit, typename Move, typename SameState>
void expectBlocksMatchSamples (const Unit& start, const std::vector<float>& input, Move&& move, SameState&& sameState,
                               const std::string& label, int rounds = 1)
{
    ASSERT_GT ((int) input.size(), totalOfBlocks (rounds)) << label;
    Unit bySample = start;
    Unit byBlock = start;
    std::vector<float> block;
    std::size_t at = 0;
    for (std::size_t b = 0; b < blockLengths.size() * (std::size_t) rounds; ++b)
    {
        move (bySample, (int) b);
        move (byBlock, (int) b);
        const auto n = (std::size_t) blockLengths[b % blockLengths.size()];
        block.assign (input.begin() + (std::ptrdiff_t) at, input.begin() + (std::ptrdiff_t) (at + n));
        byBlock.processBlock (block.data(), (int) n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const float expected = bySample.process (input[at + i]);
            if (! dsp::sameBits (block[i], expected))
            {
                ADD_FAILURE() << label << ": block " << b << " sample " << i << " gives " << block[i] << ", one by one "
                              << expected;
                return;
            }
        }
        EXPECT_TRUE (sameState (bySample, byBlock)) << label << ": state after block " << b;
        at += n;
    }
    for (; at < input.size(); ++at)
    {
        const float expected = bySample.process (input[at]);
        const float actual = byBlock.process (input[at]);
        if (! dsp::sameBits (actual, expected))
        {
            ADD_FAILURE() << label << ": after the blocks, sample " << at << " gives " << actual << " against " << expected;
            return;
        }
    }
}
} // namespace quarlow::test::blockform
