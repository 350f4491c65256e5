// A Qt view off screen over a fresh program directory, for pictures of the
// fundamentals panels after a run.
#pragma once

#include "tests/common/qt_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class PanelScreens : public QtFixture<> {
  protected:
    void SetUp() override;
    // Opens calculator `calculator` of part 1 through its tab.
    void open_part1(int tab);
    // Saves a picture of the whole panel as QEX_SHOT_DIR/<name>.png; returns its size.
    std::uintmax_t shoot(int panel, const std::string& name);
    // Counts the pixels of the panel's picture close to `rgb`.
    int pixels_of(int panel, int control, int rgb);
};
