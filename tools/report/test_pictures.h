// A small picture of one test, as inline SVG: the segments themselves while
// there are few enough to tell apart, the distributions of their lengths and
// nesting depths beyond that.
#pragma once

#include <string>

#include "test_features.h"

// Up to this many segments a test is drawn segment by segment.
constexpr int kMostDrawnSegments = 300;

// Each segment a bar in the row of its nesting depth (1 at the top), so that
// its containers are the bars above it. The x axis holds the distinct ends
// in order, evenly spaced: a segment of length 1 shows beside one of 10^9.
// Bars whose claimed answer is wrong have the class "wrong".
std::string nestedBarsSvg(const TestShape& shape);

// Two histograms: segments by length (a bin per power of ten) and by
// nesting depth (the features' bins).
std::string distributionsSvg(const TestFeatures& features);
