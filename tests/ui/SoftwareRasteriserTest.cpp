/*
 * Checks that a renderer's name is enough to tell CPU rasterisers from graphics drivers. A match
 * on LLVM alone would not do: the radeonsi row carries it and is hardware. An empty name counts as
 * not software.
 */
#include "ui/SoftwareRasteriserFallback.h"

#include <gtest/gtest.h>

TEST (SoftwareRasteriser, TellsTheCpuRasterisersFromGraphicsDrivers)
{
    struct Case { const char* name; bool software; };
    const Case cases[] { { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
                         { "softpipe", true },
                         { "Software Rasterizer (swrast)", true },
                         { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
                         { "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false },
                         { "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false },
                         { "", false } };
    for (const auto& c : cases)
        EXPECT_EQ (quarlow::ui::isSoftwareRasteriser (c.name), c.software) << c.name;
}
