#pragma once
#include <string>
#include <vector>

#include "app/edition.h"

namespace jx {

struct HomePageButton {
    std::string key;  // normal picture; its highlighted twin is key + "2"
    double left = 0, top = 0;  // twips inside the home page box
};

constexpr double kHomeButtonWidth = 3300, kHomeButtonHeight = 1755;

// The picture buttons of the home page in a box of the given size (twips): two rows, centred when they fit.
std::vector<HomePageButton> HomePageLayout(double boxWidth, double boxHeight, Edition edition);

// The vertical splitter stays 500 twips from either window edge.
double ClampSplitter(double x, double windowWidth);

}  // namespace jx
